#include "journal/Abholungsfenster.h"
#include "journal/Chargenbuch.h"
#include "journal/Chargenfenster.h"
#include "journal/Lagerbuch.h"
#include "journal/Lieferantenfenster.h"
#include "journal/Vorratsfenster.h"
#include "windows/glycerin_berechnung.h"
#include "windows/verladung.h"

#include "tests/support/TestUmgebung.h"
#include "tests/support/beispielcharge.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The batch window opened as the main window opens it, and its stock's dialogs opened from its
// "Lager" menu.
class ImLager : public testing::Test, public Fensterprobe {
protected:
    void SetUp() override { t.speicherBelegen(); }

    std::filesystem::path ordner() const { return Chargenfenster::ordner(t.umgebung); }

    // Batches saved before the window opens.
    void chargenSpeichern(std::vector<Charge> chargen) {
        Chargenbuch buch(ordner());
        for (Charge& c : chargen)
            ASSERT_TRUE(buch.speichern(c)) << buch.fehler().toStdString();
    }

    // The menu entry's dialog, opened over the batch window and made the active window.
    template <typename Dialog> Dialog* dialogOeffnen(int eintrag) {
        Fensterprobe::oeffnen<Chargenfenster>();
        EXPECT_TRUE(aktiv);
        QPushButton* lager = fenster->findChild<QPushButton*>(QStringLiteral("lager"));
        EXPECT_NE(lager, nullptr);
        if (!lager)
            return nullptr;
        EXPECT_EQ(lager->text(), QStringLiteral("La&ger"));
        EXPECT_NE(lager->menu(), nullptr);
        if (!lager->menu())
            return nullptr;
        lager->menu()->actions().at(eintrag)->trigger();
        auto* dialog = fenster->findChild<Dialog*>();
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return nullptr;
        EXPECT_TRUE(dialog->isVisible());
        QApplication::setActiveWindow(dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        return dialog;
    }

    std::vector<QString> meldungen() const {
        std::vector<QString> texte;
        for (const auto& a : t.dialoge.nur(TestDialoge::Art::meldung))
            texte.push_back(a.text);
        return texte;
    }

    // The texts of a list's rows, their columns joined by "|".
    static std::vector<QString> zeilen(const QWidget* dialog, const char* name = "liste") {
        std::vector<QString> texte;
        const auto* liste = dialog->findChild<QTreeWidget*>(QString::fromUtf8(name));
        EXPECT_NE(liste, nullptr) << name;
        if (!liste)
            return texte;
        for (int i = 0; i < liste->topLevelItemCount(); ++i) {
            QStringList spalten;
            for (int s = 0; s < liste->columnCount(); ++s)
                spalten << liste->topLevelItem(i)->text(s);
            texte.push_back(spalten.join(QLatin1Char('|')));
        }
        return texte;
    }

    static QString text(const QWidget* dialog, const char* label) {
        const auto* l = dialog->findChild<QLabel*>(QString::fromUtf8(label));
        EXPECT_NE(l, nullptr) << label;
        return l ? l->text() : QString();
    }

    // Every input of the dialog is named for a screen reader.
    static void benannt(const QWidget* dialog) {
        for (const QWidget* w : dialog->findChildren<QWidget*>()) {
            if (qobject_cast<const QLineEdit*>(w) && qobject_cast<const QDateEdit*>(w->parent()))
                continue; // the date field's own line
            if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QDateEdit*>(w) ||
                qobject_cast<const QComboBox*>(w) || qobject_cast<const QTreeWidget*>(w)) {
                EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
            }
        }
    }

    // Types into the widget that has the focus, an umlaut as a German keyboard sends it.
    static void tippenMitUmlaut(const QString& text) {
        for (const QChar z : text) {
            QWidget* ziel = QApplication::focusWidget();
            ASSERT_NE(ziel, nullptr);
            if (z.unicode() < 128) {
                QTest::keyClicks(ziel, QString(z));
            } else {
                QKeyEvent druck(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(z));
                QApplication::sendEvent(ziel, &druck);
            }
        }
    }
};

// Alt+G opens the batch window's "Lager" menu, and its letters open the dialogs.
TEST_F(ImLager, MenueMitDerTastatur) {
    Fensterprobe::oeffnen<Chargenfenster>();
    ASSERT_TRUE(aktiv);
    auto* menue = fenster->findChild<QMenu*>(QStringLiteral("lagermenue"));
    ASSERT_NE(menue, nullptr);
    // The menu runs its own event loop while it is open: the letter is typed from a timer.
    QTimer waehlen;
    QObject::connect(&waehlen, &QTimer::timeout, [&] {
        if (menue->isVisible()) {
            waehlen.stop();
            QTest::keyClick(menue, Qt::Key_V);
        }
    });
    waehlen.start(10);
    QTest::keyClick(fenster->windowHandle(), Qt::Key_G, Qt::AltModifier);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return fenster->findChild<Vorratsfenster*>() != nullptr; }, 3000));
}

// ---- glycerin pick-ups -------------------------------------------------------------------

// The sample batch drained 118,4 kg: at 1,26 kg/l that is 93,97 -> 94 l.
TEST_F(ImLager, AbholungPerTastaturBestandUndWarnung) {
    chargenSpeichern({beispielcharge()});
    auto* d = dialogOeffnen<Abholungsfenster>(0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Glycerinabholungen"));
    benannt(d);
    lesbarkeitPruefen(*d);
    EXPECT_EQ(text(d, "bestand"), QString::fromUtf8("Glycerin vor Ort: 118,4 kg (94 l) – in den "
                                                    "Chargen abgelassen 118,4 kg, abgeholt 0 kg."));
    EXPECT_FALSE(d->findChild<QLabel*>(QStringLiteral("warnung"))->isVisible());
    EXPECT_EQ(d->findChild<QDateEdit*>(QStringLiteral("datum"))->date(), QDate(2026, 12, 6));

    // Tab leaves the date for the mass, Shift+Tab goes back, as in every field.
    auto* datum = d->findChild<QDateEdit*>(QStringLiteral("datum"));
    datum->setFocus();
    QTest::keyClick(datum, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), d->findChild<QLineEdit*>(QStringLiteral("masse")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), datum);
    QTest::keyClick(datum, Qt::Key_Tab);

    // The focus is in the mass: typed, Enter adds. 100 kg are 79,37 -> 79 l; 18,4 kg left are
    // 14,6 -> 15 l.
    ASSERT_EQ(QApplication::focusWidget(), d->findChild<QLineEdit*>(QStringLiteral("masse")));
    tippen(QStringLiteral("100"));
    EXPECT_TRUE(meldungen().empty());
    EXPECT_EQ(zeilen(d), std::vector<QString>{QStringLiteral("06.12.2026|100|79|")});
    EXPECT_EQ(text(d, "bestand"),
              QString::fromUtf8("Glycerin vor Ort: 18,4 kg (15 l) – in den "
                                "Chargen abgelassen 118,4 kg, abgeholt 100 kg."));

    // Mass, Tab, who took it, Enter: more than was drained. A point is the decimal comma.
    tippen(QStringLiteral("50.5"), Qt::Key_Tab);
    tippenMitUmlaut(QStringLiteral("Biogas Süd"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(zeilen(d), (std::vector<QString>{QString::fromUtf8("06.12.2026|50,5|40|Biogas Süd"),
                                               QStringLiteral("06.12.2026|100|79|")}));
    auto* warnung = d->findChild<QLabel*>(QStringLiteral("warnung"));
    EXPECT_TRUE(warnung->isVisible());
    EXPECT_EQ(
        warnung->text(),
        QString::fromUtf8("Der Glycerinbestand liegt bei -32,1 kg: es wurde mehr abgeholt als "
                          "in den Chargen abgelassen. Bitte die Abholungen und Chargen "
                          "prüfen."));
    EXPECT_TRUE(d->findChild<QLineEdit*>(QStringLiteral("masse"))->hasFocus());
    EXPECT_TRUE(d->findChild<QLineEdit*>(QStringLiteral("abholer"))->text().isEmpty());

    // In chargen.db, read by a store of its own.
    {
        Chargenbuch buch(ordner());
        Lagerbuch lager(buch);
        const auto gespeichert = lager.abholungen();
        ASSERT_TRUE(gespeichert.has_value());
        ASSERT_EQ(gespeichert->size(), 2u);
        EXPECT_EQ(gespeichert->front().abholung.masse_kg, 50.5);
        EXPECT_EQ(gespeichert->front().abholung.abholer, "Biogas Süd");
        EXPECT_EQ(gespeichert->front().abholung.datum, "2026-12-06");
    }

    // Deleted from the list with Del, after the question; No keeps it.
    auto* liste = d->findChild<QTreeWidget*>(QStringLiteral("liste"));
    liste->setFocus();
    liste->setCurrentItem(liste->topLevelItem(0));
    t.dialoge.antworten = {false, true};
    QTest::keyClick(liste, Qt::Key_Delete);
    EXPECT_EQ(zeilen(d).size(), 2u);
    QTest::keyClick(liste, Qt::Key_Delete);
    const auto fragen = t.dialoge.nur(TestDialoge::Art::frage);
    ASSERT_EQ(fragen.size(), 2u);
    EXPECT_EQ(fragen[1].text,
              QString::fromUtf8("Die Abholung vom 06.12.2026 über 50,5 kg (Biogas Süd) löschen?"));
    EXPECT_EQ(zeilen(d), std::vector<QString>{QStringLiteral("06.12.2026|100|79|")});
    EXPECT_FALSE(warnung->isVisible());

    // Escape closes the dialog; the batch window stays.
    QPointer<Abholungsfenster> zu(d);
    QTest::keyClick(liste, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return zu.isNull(); }));
    EXPECT_TRUE(fenster->isVisible());
}

TEST_F(ImLager, FalscheMasseWirdGemeldetUndBleibtStehen) {
    auto* d = dialogOeffnen<Abholungsfenster>(0);
    ASSERT_NE(d, nullptr);
    auto* masse = d->findChild<QLineEdit*>(QStringLiteral("masse"));
    for (const char* falsch : {"abc", "0", "-5", ""}) {
        t.dialoge.aufrufe.clear();
        masse->setFocus();
        masse->clear();
        tippen(QString::fromUtf8(falsch));
        EXPECT_EQ(meldungen(), std::vector<QString>{QString::fromUtf8(
                                   "Die Abholung wurde nicht gespeichert. Im Feld 'Masse in kg' "
                                   "steht keine Zahl größer als 0.")})
            << falsch;
        EXPECT_EQ(masse->text(), QString::fromUtf8(falsch));
        EXPECT_TRUE(masse->hasFocus());
    }
    EXPECT_TRUE(zeilen(d).empty());
    EXPECT_EQ(text(d, "bestand"), QString::fromUtf8("Glycerin vor Ort: 0 kg (0 l) – in den Chargen "
                                                    "abgelassen 0 kg, abgeholt 0 kg."));
}

// Without a glycerin density in the settings the litres are left out, and the dialog says why.
TEST_F(ImLager, OhneDichteKeineLiter) {
    t.speicher.glycerindichte = Speicher::unbelegt;
    auto* d = dialogOeffnen<Abholungsfenster>(0);
    ASSERT_NE(d, nullptr);
    tippen(QStringLiteral("80"));
    EXPECT_EQ(zeilen(d), std::vector<QString>{QStringLiteral("06.12.2026|80||")});
    EXPECT_TRUE(
        text(d, "dichte").startsWith(QStringLiteral("Die Glycerindichte ist nicht eingestellt")));
    EXPECT_EQ(text(d, "bestand"), QString::fromUtf8("Glycerin vor Ort: -80 kg – in den Chargen "
                                                    "abgelassen 0 kg, abgeholt 80 kg."));
}

// The loading window computed today: (40000 - 15000) / 1,26 = 19841,27 -> 19841 l, whose mass
// is 19841 x 1,26 = 24999,66 -> 24999,7 kg. The loading window shows what it always showed.
TEST_F(ImLager, AbholungNimmtDieVerladungVonHeute) {
    Fensterprobe::oeffnen<glycerin_berechnung>();
    ASSERT_TRUE(aktiv);
    tippen(QStringLiteral("15000"));
    EXPECT_EQ(text(fenster, "zuladung"), QStringLiteral("19841"));
    ASSERT_TRUE(letzte_verladung().has_value());
    EXPECT_EQ(letzte_verladung()->liter, 19841);
    delete fenster.data();

    auto* d = dialogOeffnen<Abholungsfenster>(0);
    ASSERT_NE(d, nullptr);
    auto* uebernehmen = d->findChild<QPushButton*>(QStringLiteral("verladung"));
    ASSERT_NE(uebernehmen, nullptr);
    EXPECT_TRUE(uebernehmen->isEnabled());
    auto* masse = d->findChild<QLineEdit*>(QStringLiteral("masse"));
    QTest::keyClick(masse, Qt::Key_V, Qt::AltModifier);
    // A mnemonic presses its button as a click seen on the screen, a moment later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !masse->text().isEmpty(); }, 2000));
    EXPECT_EQ(masse->text(), QStringLiteral("24999,7"));
    EXPECT_TRUE(masse->hasFocus());
    QTest::keyClick(masse, Qt::Key_Return);
    EXPECT_TRUE(meldungen().empty());
    EXPECT_EQ(zeilen(d), std::vector<QString>{QStringLiteral("06.12.2026|24999,7|19841|")});
    delete fenster.data();

    // A load of another day is not offered.
    t.uhr.datum_text = QStringLiteral("07.12.2026");
    d = dialogOeffnen<Abholungsfenster>(0);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->findChild<QPushButton*>(QStringLiteral("verladung"))->isEnabled());
}

// ---- stock -------------------------------------------------------------------------------

// The sample batch used 1087,5 l oil, 105,37123 -> 105,371 kg methanol and 142,36619 ->
// 142,366 kg catalyst product; being the only batch, it is the usual one.
TEST_F(ImLager, LieferungPerTastaturBestandUndWarnung) {
    Charge c = beispielcharge();
    c.erste = beispiel_erste_stufe;
    c.zweite = beispiel_zweite_stufe;
    chargenSpeichern({c});
    auto* d = dialogOeffnen<Vorratsfenster>(1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Vorrat"));
    benannt(d);
    lesbarkeitPruefen(*d);
    EXPECT_EQ(zeilen(d, "bestand"),
              (std::vector<QString>{
                  QString::fromUtf8("Öl|-1087,5 l|0 l|1087,5 l|1087,5 l"),
                  QStringLiteral("Methanol|-105,371 kg|0 kg|105,371 kg|105,371 kg"),
                  QStringLiteral("Katalysator|-142,366 kg|0 kg|142,366 kg|142,366 kg")}));
    auto* warnung = d->findChild<QLabel*>(QStringLiteral("warnung"));
    EXPECT_TRUE(warnung->isVisible());

    // Material with the cursor key, Tab, amount, Tab, supplier, Enter.
    auto* stoff = d->findChild<QComboBox*>(QStringLiteral("stoff"));
    ASSERT_EQ(QApplication::focusWidget(), stoff);
    QTest::keyClick(stoff, Qt::Key_Down);
    EXPECT_EQ(stoff->currentText(), QStringLiteral("Methanol"));
    EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("menge"))->accessibleName(),
              QStringLiteral("Menge in kg"));
    QTest::keyClick(stoff, Qt::Key_Tab);
    tippen(QStringLiteral("250"), Qt::Key_Tab);
    tippen(QStringLiteral("Chemiehandel Ost"));
    EXPECT_TRUE(meldungen().empty());
    EXPECT_EQ(zeilen(d),
              std::vector<QString>{QStringLiteral("06.12.2026|Methanol|250 kg|Chemiehandel Ost")});
    // Methanol does for the next batch (144,629 kg left); catalyst does not.
    EXPECT_EQ(zeilen(d, "bestand")[1],
              QStringLiteral("Methanol|144,629 kg|250 kg|105,371 kg|105,371 kg"));
    EXPECT_EQ(warnung->text(),
              QString::fromUtf8("Der Vorrat an Katalysator (-142,366 kg) reicht nicht für die "
                                "nächste Charge üblicher Größe (142,366 kg). Bitte rechtzeitig "
                                "nachbestellen."));
    EXPECT_TRUE(stoff->hasFocus());

    // A second delivery of catalyst, typed the same way: no warning left.
    QTest::keyClick(stoff, Qt::Key_Down);
    EXPECT_EQ(stoff->currentText(), QStringLiteral("Katalysator"));
    QTest::keyClick(stoff, Qt::Key_Tab);
    tippen(QStringLiteral("300"));
    EXPECT_FALSE(warnung->isVisible());
    EXPECT_EQ(zeilen(d).size(), 2u);

    // A wrong amount is told and stays; nothing stored.
    QTest::keyClick(stoff, Qt::Key_Tab);
    tippen(QStringLiteral("viel"));
    EXPECT_EQ(meldungen(), std::vector<QString>{
                               QString::fromUtf8("Die Lieferung wurde nicht gespeichert. Im "
                                                 "Feld 'Menge' steht keine Zahl größer als 0.")});
    EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("menge"))->text(), QStringLiteral("viel"));
    EXPECT_EQ(zeilen(d).size(), 2u);

    // Deleting the methanol after the question brings its warning back.
    auto* liste = d->findChild<QTreeWidget*>(QStringLiteral("liste"));
    liste->setCurrentItem(liste->topLevelItem(1));
    t.dialoge.antworten = {true};
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("loeschen")), Qt::LeftButton);
    EXPECT_EQ(t.dialoge.nur(TestDialoge::Art::frage).back().text,
              QString::fromUtf8("Die Lieferung vom 06.12.2026 über 250 kg Methanol von "
                                "Chemiehandel Ost löschen?"));
    EXPECT_EQ(zeilen(d), std::vector<QString>{
                             QStringLiteral("06.12.2026|Katalysator|300 kg|Chemiehandel Ost")});
    EXPECT_TRUE(warnung->text().startsWith(QStringLiteral("Der Vorrat an Methanol (-105,371 kg)")));
}

// ---- suppliers ---------------------------------------------------------------------------

TEST_F(ImLager, LieferantenSortierbarUndMarkiert) {
    auto charge = [](const char* nummer, const char* datum, const char* quelle,
                     std::vector<Titrationseingabe> ffa) {
        Charge c;
        c.nummer = nummer;
        c.datum = datum;
        c.oelquelle = quelle;
        c.ffa = std::move(ffa);
        return c;
    };
    // FFA = ml x 0,1 n x 282 / 10 / 10 g: 10 ml 2,82; 8 ml 2,256 -> 2,26; 25 ml 7,05;
    // 23 ml 6,486 -> 6,49.
    chargenSpeichern({
        charge("2026-001", "2025-12-15", "Ölmühle Weber", {{10, 0.1, 10}}),
        charge("2026-002", "2026-04-01", "Ölmühle Weber", {{10, 0.1, 8}}),
        charge("2026-003", "2026-02-01", "Frittenfett Kurz", {{10, 0.1, 25}}),
        charge("2026-004", "2026-05-01", "Frittenfett Kurz", {{10, 0.1, 23}}),
        charge("2026-005", "2026-05-02", "Frittenfett Kurz", {}),
    });
    auto* d = dialogOeffnen<Lieferantenfenster>(2);
    ASSERT_NE(d, nullptr);
    benannt(d);
    // Weber: 2,82 and 2,26, mean 2,54, deviations 0,28: root of 0,1568 / 1 = 0,396 -> 0,4.
    // Kurz: 7,05 and 6,49, mean 6,77, spread 0,4 as well; above 5 %: marked. The batch
    // without titration does not count.
    EXPECT_EQ(
        zeilen(d),
        (std::vector<QString>{
            QString::fromUtf8("Frittenfett Kurz|2|6,77 %|0,4 %|7,05 %|01.02.2026|"
                              "01.05.2026|Mittel über 5 %: Vorbehandlung"),
            QString::fromUtf8("Ölmühle Weber|2|2,54 %|0,4 %|2,82 %|15.12.2025|01.04.2026|")}));
    auto* liste = d->findChild<QTreeWidget*>(QStringLiteral("liste"));
    EXPECT_TRUE(liste->topLevelItem(0)->font(0).bold());
    EXPECT_FALSE(liste->topLevelItem(1)->font(0).bold());

    // A click on the caption of the mean sorts by it, a second click the other way round:
    // 6,77 % and 2,54 % change places each time.
    auto klick = [liste](int spalte) {
        QHeaderView* kopf = liste->header();
        const QPoint mitte(kopf->sectionViewportPosition(spalte) + kopf->sectionSize(spalte) / 2,
                           kopf->height() / 2);
        QTest::mouseClick(kopf->viewport(), Qt::LeftButton, Qt::NoModifier, mitte);
    };
    klick(2);
    EXPECT_EQ(liste->sortColumn(), 2);
    const QString zuerst = zeilen(d)[0];
    const Qt::SortOrder richtung = liste->header()->sortIndicatorOrder();
    EXPECT_TRUE(zuerst.startsWith(richtung == Qt::AscendingOrder
                                      ? QString::fromUtf8("Ölmühle Weber")
                                      : QStringLiteral("Frittenfett Kurz")))
        << zuerst.toStdString();
    klick(2);
    EXPECT_NE(liste->header()->sortIndicatorOrder(), richtung);
    EXPECT_NE(zeilen(d)[0], zuerst);
    // By the first day as days: 15.12.2025 before 01.02.2026, which their texts would turn
    // round.
    liste->sortByColumn(5, Qt::AscendingOrder);
    EXPECT_TRUE(zeilen(d)[0].startsWith(QString::fromUtf8("Ölmühle Weber")));
}

// Under a dark desktop colour scheme every dialog keeps black text on its grey, and its warning
// its dark red.
TEST_F(ImLager, LesbarUnterDunklemSchema) {
    DunklesSchema dunkel;
    t.speicher.glycerindichte = Speicher::unbelegt;
    auto* abholungen = dialogOeffnen<Abholungsfenster>(0);
    ASSERT_NE(abholungen, nullptr);
    tippen(QStringLiteral("10"));
    ASSERT_TRUE(abholungen->findChild<QLabel*>(QStringLiteral("warnung"))->isVisible());
    lesbarkeitPruefen(*abholungen);
    // Each closed and gone before the next opens.
    auto schliessen = [](QDialog* dialog) {
        QPointer<QDialog> weg(dialog);
        dialog->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return weg.isNull(); }));
    };
    schliessen(abholungen);
    auto* menue = fenster->findChild<QMenu*>(QStringLiteral("lagermenue"));
    menue->actions().at(1)->trigger();
    auto* vorrat = fenster->findChild<Vorratsfenster*>();
    ASSERT_NE(vorrat, nullptr);
    lesbarkeitPruefen(*vorrat);
    schliessen(vorrat);
    menue->actions().at(2)->trigger();
    auto* lieferanten = fenster->findChild<Lieferantenfenster*>();
    ASSERT_NE(lieferanten, nullptr);
    lesbarkeitPruefen(*lieferanten);
}

// ---- an old journal ----------------------------------------------------------------------

TEST_F(ImLager, AltesBuchZeigtLeereListeUndSagtWarum) {
    chargenSpeichern({beispielcharge()});
    {
        const QString name = QStringLiteral("lagerfenster-test-direkt");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(
                QString::fromStdString((ordner() / Chargenbuch::dateiname).string()));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            for (const char* sql :
                 {"DROP TABLE abholung", "DROP TABLE lieferung", "PRAGMA user_version = 3"})
                ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << sql;
        }
        QSqlDatabase::removeDatabase(name);
    }
    schreibschutz(ordner() / Chargenbuch::dateiname);
    auto* d = dialogOeffnen<Abholungsfenster>(0);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(zeilen(d).empty());
    EXPECT_TRUE(text(d, "bestand").startsWith(QStringLiteral("Glycerin vor Ort: 118,4 kg")));
    // Said at once, before anything is typed.
    EXPECT_TRUE(text(d, "warnung").contains(QString::fromUtf8("älteren Version dieses Programms")))
        << text(d, "warnung").toStdString();
    t.dialoge.aufrufe.clear();
    tippen(QStringLiteral("100"));
    const std::vector<QString> m = meldungen();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_TRUE(m[0].contains(QString::fromUtf8("älteren Version dieses Programms")))
        << m[0].toStdString();
    EXPECT_TRUE(zeilen(d).empty());
}

} // namespace
