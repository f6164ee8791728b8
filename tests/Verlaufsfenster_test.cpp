#include "journal/Verlaufsfenster.h"

#include "journal/Verlaufsdiagramm.h"
#include "journal/Verlaufsmodell.h"

#include "calc/protokoll.h"
#include "calc/verlauf.h"
#include "tests/support/TestUmgebung.h"

#include <QApplication>
#include <QAreaSeries>
#include <QDateEdit>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <map>
namespace {

struct Eintrag {
    const char* abschnitt;
    const char* einwaage;
    const char* norm;
    const char* menge;
    const char* ergebnis;
};

// A small FFA log, written as the titration window writes it. Not in the order of time (the
// clock was set back once), and with values whose order as text differs from their order as
// numbers, and days whose order as text differs from their order in time.
const Eintrag ffa_eintraege[] = {
    {"10.12.2025 09:00:00", "9", "0,1", "10", "3,13"},
    {"09.01.2026 10:30:00", "10,5", "0,1", "1,5", "0,4"},
    {"15.01.2026 08:15:00", "100", "0,25", "12", "0,85"},
    {"02.01.2026 23:59:59", "20", "0,1", "40", "5,64"},
    {"09.01.2026 07:45:00", "12,5", "0,05", "8", "0,9"},
};

class Verlaufsfenster_ : public testing::Test {
protected:
    void SetUp() override { u.speicherBelegen(); }

    void log(const char* datei, std::initializer_list<Eintrag> eintraege) {
        for (const Eintrag& e : eintraege)
            ASSERT_TRUE(
                log_schreiben(u.pfad(datei), e.abschnitt, e.einwaage, e.norm, e.menge, e.ergebnis));
    }
    void ffa_log() {
        for (const Eintrag& e : ffa_eintraege)
            ASSERT_TRUE(log_schreiben(u.pfad("ffa.ini"), e.abschnitt, e.einwaage, e.norm, e.menge,
                                      e.ergebnis));
    }

    void oeffnen() {
        fenster = p.oeffnen<Verlaufsfenster>();
        ASSERT_TRUE(p.aktiv);
    }

    template <typename T> T* in(const char* seite, const char* name) const {
        QWidget* s = fenster->findChild<QWidget*>(QString::fromUtf8(seite));
        return s ? s->findChild<T*>(QString::fromUtf8(name)) : nullptr;
    }
    QTableView* tabelle(const char* seite = "ffa") const {
        return in<QTableView>(seite, "tabelle");
    }
    Verlaufsdiagramm* diagramm(const char* seite = "ffa") const {
        return in<Verlaufsdiagramm>(seite, "diagramm");
    }
    QLabel* anzahl(const char* seite = "ffa") const { return in<QLabel>(seite, "anzahl"); }
    QPushButton* knopf(const char* name) const {
        return fenster->findChild<QPushButton*>(QString::fromUtf8(name));
    }

    // The table as the user sees it, row by row.
    std::vector<std::vector<QString>> zeilen(const char* seite = "ffa") const {
        std::vector<std::vector<QString>> z;
        const QAbstractItemModel* m = tabelle(seite)->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            std::vector<QString> zeile;
            for (int c = 0; c < m->columnCount(); ++c)
                zeile.push_back(m->index(r, c).data().toString());
            z.push_back(zeile);
        }
        return z;
    }
    // The section names of the rows, in the order shown.
    std::vector<std::string> reihenfolge(const char* seite = "ffa") const {
        std::vector<std::string> namen;
        for (const auto& z : zeilen(seite))
            namen.push_back((z[0] + QLatin1Char(' ') + z[1]).toStdString());
        return namen;
    }

    Fensterprobe p;
    TestUmgebung& u = p.t;
    Verlaufsfenster* fenster = nullptr;
};

TEST_F(Verlaufsfenster_, TabelleZeigtJedenSatzNeuesterZuerst) {
    ffa_log();
    log("kat.ini", {{"06.12.2026 14:05:09", "1", "0,1", "10", "5,61"}});
    oeffnen();

    auto* seiten = fenster->findChild<QTabWidget*>(QStringLiteral("seiten"));
    ASSERT_TRUE(seiten);
    ASSERT_EQ(seiten->count(), 2);
    EXPECT_EQ(seiten->tabText(0), QStringLiteral("FFA"));
    EXPECT_EQ(seiten->tabText(1), QStringLiteral("Katalysator"));
    EXPECT_EQ(fenster->windowTitle(), QStringLiteral("Verlauf"));

    const QAbstractItemModel* m = tabelle()->model();
    const QStringList titel = {"Datum",      "Uhrzeit",      "Einwaage",
                               "Normalität", "Titriermenge", "Ergebnis"};
    ASSERT_EQ(m->columnCount(), titel.size());
    for (int c = 0; c < titel.size(); ++c)
        EXPECT_EQ(m->headerData(c, Qt::Horizontal).toString(), titel[c]);

    using Z = std::vector<QString>;
    const std::vector<Z> erwartet = {
        Z{"15.01.2026", "08:15:00", "100", "0,25", "12", "0,85"},
        Z{"09.01.2026", "10:30:00", "10,5", "0,1", "1,5", "0,4"},
        Z{"09.01.2026", "07:45:00", "12,5", "0,05", "8", "0,9"},
        Z{"02.01.2026", "23:59:59", "20", "0,1", "40", "5,64"},
        Z{"10.12.2025", "09:00:00", "9", "0,1", "10", "3,13"},
    };
    EXPECT_EQ(zeilen(), erwartet);
    EXPECT_EQ(anzahl()->text(), QStringLiteral("5 von 5 Einträgen angezeigt"));

    EXPECT_EQ(zeilen("kat"),
              (std::vector<Z>{Z{"06.12.2026", "14:05:09", "1", "0,1", "10", "5,61"}}));
    EXPECT_EQ(anzahl("kat")->text(), QStringLiteral("1 von 1 Eintrag angezeigt"));
}

TEST_F(Verlaufsfenster_, SortiertJedeSpalteNachIhremWert) {
    ffa_log();
    oeffnen();
    struct Fall {
        int spalte;
        Qt::SortOrder ordnung;
        std::vector<std::string> erwartet;
    };
    const std::string a = "10.12.2025 09:00:00", b = "09.01.2026 10:30:00",
                      c = "15.01.2026 08:15:00", d = "02.01.2026 23:59:59",
                      e = "09.01.2026 07:45:00";
    const Fall faelle[] = {
        {Verlaufsmodell::datum, Qt::AscendingOrder, {a, d, e, b, c}},
        {Verlaufsmodell::datum, Qt::DescendingOrder, {c, b, e, d, a}},
        {Verlaufsmodell::uhrzeit, Qt::AscendingOrder, {e, c, a, b, d}},
        {Verlaufsmodell::einwaage, Qt::AscendingOrder, {a, b, e, d, c}},
        {Verlaufsmodell::einwaage, Qt::DescendingOrder, {c, d, e, b, a}},
        {Verlaufsmodell::normalitaet, Qt::AscendingOrder, {e, a, d, b, c}},
        {Verlaufsmodell::titriermenge, Qt::AscendingOrder, {b, e, a, c, d}},
        {Verlaufsmodell::ergebnis, Qt::AscendingOrder, {b, c, e, a, d}},
        {Verlaufsmodell::ergebnis, Qt::DescendingOrder, {d, a, e, c, b}},
    };
    QHeaderView* kopf = tabelle()->horizontalHeader();
    for (const Fall& f : faelle) {
        tabelle()->sortByColumn(f.spalte, f.ordnung);
        EXPECT_EQ(reihenfolge(), f.erwartet) << f.spalte << " " << f.ordnung;
        EXPECT_EQ(kopf->sortIndicatorSection(), f.spalte);
    }
    // A click on a column header sorts by it, as the user does it.
    QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {},
                      QPoint(kopf->sectionViewportPosition(Verlaufsmodell::einwaage) + 5, 5));
    EXPECT_EQ(kopf->sortIndicatorSection(), Verlaufsmodell::einwaage);
    const auto nach_klick = reihenfolge();
    EXPECT_TRUE(nach_klick == faelle[3].erwartet || nach_klick == faelle[4].erwartet);
}

TEST_F(Verlaufsfenster_, BeschaedigteSaetzeWerdenGezaehltUndGenannt) {
    ffa_log();
    std::string bytes = datei_bytes(u.pfad("ffa.ini"));
    bytes += "[Notizen]\r\nEinwaage = 1\r\n";
    bytes += "[20.01.2026 10:00:00]\r\nEinwaage = zehn\r\nNormalit\xE4t = 0,1\r\n"
             "Titriermenge = 1\r\nErgebnis = 1\r\n";
    datei_schreiben(u.pfad("ffa.ini"), bytes);
    oeffnen();
    EXPECT_EQ(zeilen().size(), 5u);
    EXPECT_EQ(anzahl()->text(),
              QStringLiteral("5 von 5 Einträgen angezeigt, 2 beschädigte Einträge übersprungen"));
    EXPECT_EQ(anzahl()->toolTip(),
              QStringLiteral("Zeile 31 [Notizen]: Abschnittsname ist kein Datum mit Uhrzeit\n"
                             "Zeile 33 [20.01.2026 10:00:00]: Wert ist keine Zahl"));
}

TEST_F(Verlaufsfenster_, OhneLogsLeereSeitenUndNichtsZuExportieren) {
    oeffnen();
    for (const char* seite : {"ffa", "kat"}) {
        EXPECT_TRUE(zeilen(seite).empty());
        EXPECT_TRUE(diagramm(seite)->ergebnisse()->points().isEmpty());
        EXPECT_FALSE(in<QDateEdit>(seite, "von")->isEnabled());
    }
    EXPECT_EQ(anzahl("ffa")->text(), QStringLiteral("Noch keine Einträge in 'ffa.ini'"));
    EXPECT_EQ(anzahl("kat")->text(), QStringLiteral("Noch keine Einträge in 'kat.ini'"));
    EXPECT_FALSE(knopf("exportieren")->isEnabled());
}

TEST_F(Verlaufsfenster_, UnlesbaresLogWirdGemeldet) {
    std::filesystem::create_directory(u.pfad("ffa.ini"));
    oeffnen();
    EXPECT_TRUE(anzahl()->text().startsWith(
        QStringLiteral("Die Logdatei 'ffa.ini' konnte nicht vollständig gelesen werden !")))
        << anzahl()->text().toStdString();
}

// --- The chart ---------------------------------------------------------------------------------

double ms(const char* abschnitt) {
    return static_cast<double>(
        QDateTime::fromString(QString::fromUtf8(abschnitt), QStringLiteral("dd.MM.yyyy HH:mm:ss"))
            .toMSecsSinceEpoch());
}

TEST_F(Verlaufsfenster_, DiagrammZeigtDieErgebnisseZeitlichUeberDenFfaBaendern) {
    ffa_log();
    log("kat.ini", {{"06.12.2026 14:05:09", "1", "0,1", "10", "5,61"},
                    {"07.12.2026 14:05:09", "0,5", "0,1", "8", "8,98"}});
    oeffnen();

    const QList<QPointF> punkte = diagramm()->ergebnisse()->points();
    const QList<QPointF> erwartet = {{ms("10.12.2025 09:00:00"), 3.13},
                                     {ms("02.01.2026 23:59:59"), 5.64},
                                     {ms("09.01.2026 07:45:00"), 0.9},
                                     {ms("09.01.2026 10:30:00"), 0.4},
                                     {ms("15.01.2026 08:15:00"), 0.85}};
    EXPECT_EQ(punkte, erwartet);

    struct Band {
        QString name;
        double von;
        double bis; // < 0: the top of the value axis
    };
    const Band baender[] = {
        {QStringLiteral("bis 2 %: einstufiges Verfahren"), 0, 2},
        {QStringLiteral("2 bis 5 %: zweistufiges Verfahren"), 2, 5},
        {QStringLiteral("über 5 %: erst saure Vorbehandlung"), 5, -1},
    };
    const auto& flaechen = diagramm()->baender();
    ASSERT_EQ(flaechen.size(), std::size(baender));
    const double oben = diagramm()->wertachse()->max();
    EXPECT_GT(oben, 5.64);
    const double links = diagramm()->zeitachse()->min().toMSecsSinceEpoch();
    const double rechts = diagramm()->zeitachse()->max().toMSecsSinceEpoch();
    EXPECT_LE(links, erwartet.front().x());
    EXPECT_GE(rechts, erwartet.back().x());
    for (std::size_t i = 0; i < flaechen.size(); ++i) {
        const Band& b = baender[i];
        EXPECT_EQ(flaechen[i]->name(), b.name);
        const double bis = b.bis < 0 ? oben : b.bis;
        EXPECT_EQ(flaechen[i]->lowerSeries()->points(),
                  (QList<QPointF>{{links, b.von}, {rechts, b.von}}))
            << i;
        EXPECT_EQ(flaechen[i]->upperSeries()->points(),
                  (QList<QPointF>{{links, bis}, {rechts, bis}}))
            << i;
        // Drawn under the line of results.
        EXPECT_LT(diagramm()->chart()->series().indexOf(flaechen[i]),
                  diagramm()->chart()->series().indexOf(diagramm()->ergebnisse()));
    }
    EXPECT_EQ(diagramm()->wertachse()->titleText(), QStringLiteral("% FFA"));

    // The catalyst log has its results and no bands.
    EXPECT_TRUE(diagramm("kat")->baender().empty());
    EXPECT_EQ(
        diagramm("kat")->ergebnisse()->points(),
        (QList<QPointF>{{ms("06.12.2026 14:05:09"), 5.61}, {ms("07.12.2026 14:05:09"), 8.98}}));
    EXPECT_EQ(diagramm("kat")->wertachse()->titleText(), QStringLiteral("% KOH"));
}

// A long history is thinned out for drawing; its peaks, dips and ends stay.
TEST(Verlaufsdiagramm_, LangerVerlaufBehaeltSpitzenTaelerUndEnden) {
    for (const int anzahl : {4000, 4001, 25000}) {
        std::vector<Titration> saetze(static_cast<std::size_t>(anzahl));
        QDateTime zeit(QDate(2015, 3, 1), QTime(8, 0));
        for (int i = 0; i < anzahl; ++i) {
            const QDate d = zeit.date();
            const QTime t = zeit.time();
            saetze[i].zeitpunkt = {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
            saetze[i].ergebnis_wert = 1 + (i * 7919 % 300) / 100.0; // 1 to 3.99
            zeit = zeit.addSecs(3600 + i % 5000);
        }
        const int spitzen[] = {1, anzahl / 3, anzahl / 2 + 17, anzahl - 2};
        for (int i : spitzen) {
            saetze[i].ergebnis_wert = 9 + i % 7;
            saetze[i + 1].ergebnis_wert = 0.01 * (i % 5);
        }
        std::vector<const Titration*> zeiger;
        for (const Titration& t : saetze)
            zeiger.push_back(&t);

        Verlaufsdiagramm d(QStringLiteral("% FFA"), ffa_baender());
        d.zeigen(zeiger);
        const QList<QPointF> punkte = d.ergebnisse()->points();
        ASSERT_LE(punkte.size(), Verlaufsdiagramm::hoechstens_punkte) << anzahl;
        if (anzahl <= Verlaufsdiagramm::hoechstens_punkte) {
            EXPECT_EQ(punkte.size(), anzahl);
        }

        // Every point drawn is a record, in the order of time.
        std::map<double, double> echt;
        for (const Titration& t : saetze) {
            const Zeitpunkt& z = t.zeitpunkt;
            const QDateTime lokal(QDate(z.jahr, z.monat, z.tag),
                                  QTime(z.stunde, z.minute, z.sekunde));
            echt[static_cast<double>(lokal.toMSecsSinceEpoch())] = t.ergebnis_wert;
        }
        for (qsizetype i = 0; i < punkte.size(); ++i) {
            ASSERT_EQ(echt.count(punkte[i].x()), 1u) << i;
            EXPECT_EQ(echt[punkte[i].x()], punkte[i].y()) << i;
            if (i > 0) {
                EXPECT_LT(punkte[i - 1].x(), punkte[i].x()) << i;
            }
        }
        auto gezeichnet = [&](int i) {
            for (const QPointF& p : punkte) {
                if (p.y() == saetze[i].ergebnis_wert &&
                    datum_text(saetze[i].zeitpunkt) ==
                        QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(p.x()))
                            .toString(QStringLiteral("dd.MM.yyyy"))
                            .toStdString())
                    return true;
            }
            return false;
        };
        for (int i : spitzen) {
            EXPECT_TRUE(gezeichnet(i)) << anzahl << " Spitze " << i;
            EXPECT_TRUE(gezeichnet(i + 1)) << anzahl << " Tal " << i + 1;
        }
        EXPECT_TRUE(gezeichnet(0));
        EXPECT_TRUE(gezeichnet(anzahl - 1));
        EXPECT_EQ(punkte.front().x(), echt.begin()->first);
        EXPECT_EQ(punkte.back().x(), echt.rbegin()->first);
    }
}

// --- The range of days ------------------------------------------------------------------------

TEST_F(Verlaufsfenster_, ZeitraumEngtTabelleUndDiagrammEin) {
    ffa_log();
    oeffnen();
    auto* von = in<QDateEdit>("ffa", "von");
    auto* bis = in<QDateEdit>("ffa", "bis");
    EXPECT_EQ(von->date(), QDate(2025, 12, 10));
    EXPECT_EQ(bis->date(), QDate(2026, 1, 15));

    struct Fall {
        QDate von, bis;
        std::vector<std::string> zeilen; // newest first
    };
    const Fall faelle[] = {
        // Both days included, the whole of each.
        {QDate(2026, 1, 2),
         QDate(2026, 1, 9),
         {"09.01.2026 10:30:00", "09.01.2026 07:45:00", "02.01.2026 23:59:59"}},
        {QDate(2026, 1, 9), QDate(2026, 1, 9), {"09.01.2026 10:30:00", "09.01.2026 07:45:00"}},
        {QDate(2026, 1, 3), QDate(2026, 1, 8), {}},
        {QDate(2026, 1, 10), QDate(2026, 1, 9), {}},
        {QDate(2020, 1, 1), QDate(2025, 12, 10), {"10.12.2025 09:00:00"}},
    };
    for (const Fall& f : faelle) {
        von->setDate(f.von);
        bis->setDate(f.bis);
        EXPECT_EQ(reihenfolge(), f.zeilen) << f.von.toString().toStdString();
        // The chart shows the same records, oldest first.
        QList<QPointF> punkte;
        for (auto it = f.zeilen.rbegin(); it != f.zeilen.rend(); ++it)
            punkte.append(QPointF(ms(it->c_str()), 0));
        const QList<QPointF> gezeigt = diagramm()->ergebnisse()->points();
        ASSERT_EQ(gezeigt.size(), punkte.size());
        for (qsizetype i = 0; i < punkte.size(); ++i)
            EXPECT_EQ(gezeigt[i].x(), punkte[i].x());
        EXPECT_EQ(anzahl()->text(),
                  QStringLiteral("%1 von 5 Einträgen angezeigt").arg(f.zeilen.size()));
        EXPECT_EQ(knopf("exportieren")->isEnabled(), !f.zeilen.empty());
    }

    // Typed as a user types a day: the field takes the digits section by section.
    bis->setDate(QDate(2026, 1, 9));
    von->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(von, QStringLiteral("09012026"));
    EXPECT_EQ(von->date(), QDate(2026, 1, 9));
    EXPECT_EQ(reihenfolge().size(), 2u);

    in<QPushButton>("ffa", "alles")->click();
    EXPECT_EQ(von->date(), QDate(2025, 12, 10));
    EXPECT_EQ(bis->date(), QDate(2026, 1, 15));
    EXPECT_EQ(reihenfolge().size(), 5u);
    EXPECT_EQ(diagramm()->ergebnisse()->points().size(), 5);
}

// --- Export -----------------------------------------------------------------------------------

TEST_F(Verlaufsfenster_, ExportSchreibtDieGezeigtenSaetzeInIhrerReihenfolge) {
    ffa_log();
    oeffnen();
    in<QDateEdit>("ffa", "von")->setDate(QDate(2026, 1, 2));
    in<QDateEdit>("ffa", "bis")->setDate(QDate(2026, 1, 9));
    tabelle()->sortByColumn(Verlaufsmodell::ergebnis, Qt::AscendingOrder);

    const QString ziel = QString::fromStdString((u.ordner / "export.csv").string());
    u.dialoge.dateien.push_back(ziel);
    knopf("exportieren")->click();

    const auto fragen = u.dialoge.nur(TestDialoge::Art::datei);
    ASSERT_EQ(fragen.size(), 1u);
    EXPECT_EQ(fragen[0].titel, QStringLiteral("Verlauf exportieren"));
    EXPECT_EQ(fragen[0].text, QStringLiteral("FFA-Verlauf.csv"));
    EXPECT_TRUE(u.dialoge.nur(TestDialoge::Art::meldung).empty());
    EXPECT_EQ(datei_bytes(u.ordner / "export.csv"),
              "\xEF\xBB\xBF"
              "Datum;Uhrzeit;Einwaage;Normalit\xC3\xA4t;Titriermenge;Ergebnis\r\n"
              "09.01.2026;10:30:00;10,5;0,1;1,5;0,4\r\n"
              "09.01.2026;07:45:00;12,5;0,05;8;0,9\r\n"
              "02.01.2026;23:59:59;20;0,1;40;5,64\r\n");
    EXPECT_EQ(fenster->findChild<QLabel*>(QStringLiteral("meldung"))->text(),
              QStringLiteral("3 Einträge exportiert nach '%1'").arg(ziel));
}

TEST_F(Verlaufsfenster_, ExportDerKatalysatorSeite) {
    log("kat.ini", {{"06.12.2026 14:05:09", "1", "0,1", "10", "5,61"}});
    oeffnen();
    fenster->findChild<QTabWidget*>(QStringLiteral("seiten"))->setCurrentIndex(1);
    u.dialoge.dateien.push_back(QString::fromStdString((u.ordner / "kat.csv").string()));
    knopf("exportieren")->click();
    ASSERT_EQ(u.dialoge.nur(TestDialoge::Art::datei).size(), 1u);
    EXPECT_EQ(u.dialoge.nur(TestDialoge::Art::datei)[0].text,
              QStringLiteral("Katalysator-Verlauf.csv"));
    EXPECT_EQ(datei_bytes(u.ordner / "kat.csv"),
              "\xEF\xBB\xBF"
              "Datum;Uhrzeit;Einwaage;Normalit\xC3\xA4t;Titriermenge;Ergebnis\r\n"
              "06.12.2026;14:05:09;1;0,1;10;5,61\r\n");
}

TEST_F(Verlaufsfenster_, AbgebrochenerExportSchreibtNichts) {
    ffa_log();
    oeffnen();
    u.dialoge.dateien.push_back(std::nullopt);
    knopf("exportieren")->click();
    EXPECT_EQ(u.dialoge.nur(TestDialoge::Art::datei).size(), 1u);
    EXPECT_TRUE(u.dialoge.nur(TestDialoge::Art::meldung).empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(u.ordner.pfad()), {}), 1);
}

TEST_F(Verlaufsfenster_, FehlgeschlagenerExportWirdGemeldetUndLaesstDieDateiStehen) {
    ffa_log();
    oeffnen();
    struct Fall {
        const char* name;
        std::filesystem::path ziel;
    };
    std::filesystem::create_directory(u.ordner / "ordner.csv");
    const Fall faelle[] = {
        {"OrdnerFehlt", u.ordner / "fehlt" / "export.csv"},
        {"ZielIstEinOrdner", u.ordner / "ordner.csv"},
    };
    for (const Fall& f : faelle) {
        u.dialoge.aufrufe.clear();
        const QString ziel = QString::fromStdString(f.ziel.string());
        u.dialoge.dateien.push_back(ziel);
        knopf("exportieren")->click();
        const auto meldungen = u.dialoge.nur(TestDialoge::Art::meldung);
        ASSERT_EQ(meldungen.size(), 1u) << f.name;
        EXPECT_EQ(meldungen[0].titel, QStringLiteral("Fehler !"));
        EXPECT_EQ(meldungen[0].text,
                  QStringLiteral("Der Verlauf konnte nicht in die Datei '%1' geschrieben werden. "
                                 "Bitte prüfen Sie, ob der Ordner beschreibbar ist und der "
                                 "Datenträger noch Platz hat !")
                      .arg(ziel));
        EXPECT_TRUE(fenster->findChild<QLabel*>(QStringLiteral("meldung"))->text().isEmpty());
    }
    EXPECT_FALSE(std::filesystem::exists(u.ordner / "fehlt"));
    EXPECT_TRUE(std::filesystem::is_directory(u.ordner / "ordner.csv"));
}

// --- Keyboard, screen reader, colours -----------------------------------------------------------

TEST_F(Verlaufsfenster_, TabFuehrtDurchAlleBedienelemente) {
    ffa_log();
    oeffnen();
    std::vector<QString> folge;
    QWidget* start = QApplication::focusWidget();
    ASSERT_TRUE(start);
    for (int i = 0; i < 12; ++i) {
        QWidget* w = QApplication::focusWidget();
        folge.push_back(w->objectName());
        QTest::keyClick(w, Qt::Key_Tab);
    }
    for (const char* name : {"von", "bis", "alles", "tabelle", "exportieren", "zurück"})
        EXPECT_NE(std::find(folge.begin(), folge.end(), QString::fromUtf8(name)), folge.end())
            << name;
}

TEST_F(Verlaufsfenster_, StrgTabWechseltDieSeite) {
    ffa_log();
    oeffnen();
    auto* seiten = fenster->findChild<QTabWidget*>(QStringLiteral("seiten"));
    tabelle()->setFocus();
    QTest::keyClick(tabelle(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(seiten->currentIndex(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(seiten->currentIndex(), 0);
}

TEST_F(Verlaufsfenster_, ReturnAufExportierenExportiert) {
    ffa_log();
    oeffnen();
    u.dialoge.dateien.push_back(std::nullopt);
    knopf("exportieren")->setFocus();
    QTest::keyClick(knopf("exportieren"), Qt::Key_Return);
    EXPECT_EQ(u.dialoge.nur(TestDialoge::Art::datei).size(), 1u);
}

TEST_F(Verlaufsfenster_, BedienelementeHabenNamenFuerDenBildschirmleser) {
    ffa_log();
    oeffnen();
    EXPECT_EQ(tabelle()->accessibleName(), QStringLiteral("Einträge der FFA-Titrationen"));
    EXPECT_EQ(tabelle("kat")->accessibleName(),
              QStringLiteral("Einträge der Katalysator-Titrationen"));
    EXPECT_EQ(in<QDateEdit>("ffa", "von")->accessibleName(), QStringLiteral("FFA Zeitraum von"));
    EXPECT_EQ(in<QDateEdit>("ffa", "bis")->accessibleName(), QStringLiteral("FFA Zeitraum bis"));
    EXPECT_EQ(diagramm()->accessibleName(),
              QStringLiteral("Diagramm der Ergebnisse über die Zeit"));
    EXPECT_EQ(diagramm()->accessibleDescription(),
              QStringLiteral("5 Ergebnisse vom 10.12.2025 bis 15.01.2026, kleinstes 0,4 % FFA, "
                             "größtes 5,64 % FFA"));
    EXPECT_EQ(anzahl()->accessibleName(), anzahl()->text());
}

TEST_F(Verlaufsfenster_, SchwarzeSchriftAufGrauAuchUnterDunklemSchema) {
    ffa_log();
    const QPalette vorher = QApplication::palette();
    QPalette dunkel = vorher;
    for (auto rolle : {QPalette::Window, QPalette::Base, QPalette::Button})
        dunkel.setColor(rolle, QColor(40, 40, 40));
    for (auto rolle : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dunkel.setColor(rolle, QColor(230, 230, 230));
    QApplication::setPalette(dunkel);
    oeffnen();
    const QColor schwarz(0, 0, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{fenster, tabelle(), anzahl(), knopf("zurück"),
                                                      in<QDateEdit>("ffa", "von")}) {
        EXPECT_EQ(w->palette().color(QPalette::WindowText), schwarz)
            << w->objectName().toStdString();
        EXPECT_EQ(w->palette().color(QPalette::Text), schwarz) << w->objectName().toStdString();
        EXPECT_EQ(w->palette().color(QPalette::ButtonText), schwarz)
            << w->objectName().toStdString();
    }
    EXPECT_EQ(fenster->palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(tabelle()->palette().color(QPalette::Base), QColor(Qt::white));
    QApplication::setPalette(vorher);
}

} // namespace
