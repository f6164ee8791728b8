/*
 * Tests the batch window's export actions end to end. The fixture fills the store, and
 * journal_fuellen adds batches and table rows before oeffnen shows the window. Scripted dialog
 * answers supply file names and a year, and ausloesen fires an action by its object name. The
 * tests then compare the written files byte for byte, along with the status label and the dialogs
 * that were recorded. PDF output is read back through the external pdftotext tool, and its form
 * feeds split the text into pages.
 */
#include "journal/Chargenfenster.h"
#include "journal/Journalexport.h"

#include "journal/Chargenbuch.h"
#include "tests/support/TestUmgebung.h"

#include <QAction>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The three-byte UTF-8 byte order mark that each exported CSV and the year overview start with,
// which is why headers are checked with substr(0, 3 + 6).
const std::string bom = "\xEF\xBB\xBF";

// Runs pdftotext with -layout and "-" as the output, so the text arrives on standard output rather
// than in a file.
QString pdf_text(const fs::path& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QString::fromStdString(pdf.string()), QStringLiteral("-")});
    // A timeout after 20 s or a non-zero exit adds a non-fatal failure and returns an empty
    // string, so the caller's page split finds no pages and its ASSERT_GE stops the test.
    if (!p.waitForFinished(20000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext (Debian poppler-utils) failed: "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A small journal: two batches stored out of order, a pick-up, a delivery and a limit.
void journal_fuellen(const fs::path& ordner) {
    // The Chargenbuch is a local, so it goes out of scope at the end of this function, before the
    // test opens the window.
    Chargenbuch buch(ordner);
    // This batch is stored first although it is dated later, so the export's oldest-first order
    // cannot come from the order of storing.
    Charge spaet;
    spaet.nummer = "2026-002";
    spaet.datum = "2026-05-02";
    spaet.oel_liter = 500;
    spaet.kraftstoff_liter = 480;
    spaet.preise = {1.0, std::nullopt, std::nullopt, std::nullopt};
    ASSERT_TRUE(buch.speichern(spaet)) << buch.fehler().toStdString();
    Charge frueh;
    frueh.nummer = "2026-001";
    frueh.datum = "2026-01-10";
    frueh.oelquelle = "Weber";
    frueh.seife = {{10, 0.01, 1}};
    ASSERT_TRUE(buch.speichern(frueh)) << buch.fehler().toStdString();
    // The callback returns an error text or std::nullopt for success. It writes rows straight into
    // the pick-up, delivery and limit tables, which have no Charge setter here.
    ASSERT_TRUE(buch.aendern(
        [](QSqlQuery& q) -> std::optional<QString> {
            for (const char* sql :
                 {"INSERT INTO abholung (datum, masse_kg, abholer) VALUES ('2026-06-01', 252, "
                  "'Biogas Nord')",
                  "INSERT INTO lieferung (datum, stoff, menge, lieferant) VALUES ('2026-01-02', "
                  "1, 200, 'Chemie AG')",
                  "INSERT INTO grenzwert (art, wert) VALUES (0, 300)"})
                if (!q.exec(QString::fromLatin1(sql)))
                    return QStringLiteral("nicht eingetragen");
            return std::nullopt;
        },
        QStringLiteral("Test:")));
}

// Combines a gtest fixture with Fensterprobe, so each test reaches the window through fenster and
// the dialog script through t.
class Exportfenster : public testing::Test, public Fensterprobe {
protected:
    // Each test starts with the store filled before any window is opened.
    void SetUp() override { t.speicherBelegen(); }
    void oeffnen() {
        Fensterprobe::oeffnen<Chargenfenster>();
        ASSERT_TRUE(aktiv);
    }
    void ausloesen(const char* aktion) {
        // Actions are looked up by object name, so a renamed QAction fails here with the name in
        // the message.
        auto* a = fenster->findChild<QAction*>(QString::fromLatin1(aktion));
        ASSERT_NE(a, nullptr) << aktion;
        a->trigger();
    }
    QString status() const { return fenster->findChild<QLabel*>(QStringLiteral("status"))->text(); }
};

TEST_F(Exportfenster, ChargenbuchAlsVierCsvDateien) {
    journal_fuellen(t.ordner.pfad());
    oeffnen();
    const fs::path ziel = t.ordner / "export";
    fs::create_directories(ziel);
    // Typed without its ending: it gets ".csv".
    t.dialoge.dateien = {QString::fromStdString((ziel / "Buch").string())};
    ausloesen("csv_export");

    // Only one file dialog is expected. Its text is the proposed path, Chargenbuch.csv in the
    // store folder, and not the name that was typed.
    const auto gefragt = t.dialoge.nur(TestDialoge::Art::datei);
    ASSERT_EQ(gefragt.size(), 1u);
    EXPECT_EQ(gefragt[0].text, QString::fromStdString((t.ordner / "Chargenbuch.csv").string()));
    EXPECT_TRUE(t.dialoge.nur(TestDialoge::Art::meldung).empty());
    EXPECT_EQ(status(), QStringLiteral("Chargenbuch exportiert nach '%1': Buch.csv, "
                                       "Buch-Titrationen.csv, Buch-Abholungen.csv, "
                                       "Buch-Lieferungen.csv")
                            .arg(QString::fromStdString(ziel.string())));
    // Oldest first. 2026-002: 480 / 500 l = 96 %; its stages are not computed, so it has no
    // cost (not the oil's alone). 2026-001: soap 1 x 0,01 x 320,56 x 1000 / 10 = 321 ppm; no
    // oil, no cost.
    const std::string chargen = datei_bytes(ziel / "Buch.csv");
    // The 3 bytes of the mark plus the 6 letters of "Nummer".
    EXPECT_EQ(chargen.substr(0, 3 + 6), bom + "Nummer");
    // Both rows sit inside one searched string that starts and ends with \r\n, so they must be
    // whole, adjacent lines in this order.
    EXPECT_NE(chargen.find("\r\n2026-001;10.01.2026;Weber;angelegt;;0,92;KOH;;;321;;;;;;;;;;"
                           "\r\n2026-002;02.05.2026;;angelegt;500;0,92;KOH;;;;;;;480;;96;;"
                           ";;\r\n"),
              std::string::npos)
        << chargen;
    // Only batch 2026-001 has a titration, its soap test, so this file holds exactly one data row.
    EXPECT_EQ(datei_bytes(ziel / "Buch-Titrationen.csv"),
              bom + "Charge;Datum;Art;Nr.;Einwaage (g);Normalität (mol/l);Titriermenge (ml);"
                    "Ergebnis;Einheit;Logeintrag\r\n"
                    "2026-001;10.01.2026;Seife;1;10;0,01;1;321;ppm;\r\n");
    // 252 kg at the store's density 1,26: 200 l.
    EXPECT_EQ(datei_bytes(ziel / "Buch-Abholungen.csv"),
              bom + "Datum;Masse (kg);Volumen (l);Abholer\r\n01.06.2026;252;200;Biogas Nord\r\n");
    EXPECT_EQ(datei_bytes(ziel / "Buch-Lieferungen.csv"),
              bom + "Datum;Stoff;Menge;Einheit;Lieferant\r\n"
                    "02.01.2026;Methanol;200;kg;Chemie AG\r\n");
    // Nothing left behind but the four files.
    int dateien = 0;
    // Counting entries catches any extra or temporary file written into the target folder.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(ziel))
        ++dateien;
    EXPECT_EQ(dateien, 4);
}

// The folder "fehlt" is never created, so writing into it fails and exactly one message naming the
// full path is expected.
TEST_F(Exportfenster, CsvInEinenNichtBeschreibbarenOrdnerWirdGemeldet) {
    journal_fuellen(t.ordner.pfad());
    oeffnen();
    t.dialoge.dateien = {QString::fromStdString((t.ordner / "fehlt" / "Buch.csv").string())};
    ausloesen("csv_export");
    const auto meldungen = t.dialoge.nur(TestDialoge::Art::meldung);
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_TRUE(meldungen[0].text.startsWith(
        QStringLiteral("Die Datei '%1' konnte nicht")
            .arg(QString::fromStdString((t.ordner / "fehlt" / "Buch.csv").string()))))
        << meldungen[0].text.toStdString();
}

// No journal is filled here. The link points to a file that does not exist yet, and the export
// must create that target while leaving the link a link.
TEST_F(Exportfenster, EinVerweisWirdDurchIhnHindurchGeschrieben) {
    oeffnen();
    fs::create_directories(t.ordner / "ziel");
    fs::create_symlink(t.ordner / "ziel" / "echt.csv", t.ordner / "Jahr.csv");
    t.dialoge.eingaben = {QStringLiteral("2026")};
    t.dialoge.dateien = {QString::fromStdString((t.ordner / "Jahr.csv").string())};
    ausloesen("jahresuebersicht");
    EXPECT_TRUE(fs::is_symlink(t.ordner / "Jahr.csv"));
    // Even with an empty journal the overview writes its header row, which is all this checks.
    EXPECT_EQ(datei_bytes(t.ordner / "ziel" / "echt.csv").substr(0, 9), bom + "Nummer");
}

// In the sum row, oil is 500 and fuel 480 (from 2026-002 alone), giving a yield of 96. Material
// cost sums to 0 because neither batch has a cost.
TEST_F(Exportfenster, JahresuebersichtAlsCsvMitGrenzwertAusDemChargenbuch) {
    journal_fuellen(t.ordner.pfad());
    oeffnen();
    t.dialoge.eingaben = {QStringLiteral("2026")};
    t.dialoge.dateien = {QString::fromStdString((t.ordner / "Jahr.csv").string())};
    ausloesen("jahresuebersicht");
    EXPECT_EQ(datei_bytes(t.ordner / "Jahr.csv"),
              bom + "Nummer;Datum;Ölquelle;Öl (l);FFA-Mittel (% FFA);Kraftstoff (l);Ausbeute (%);"
                    "Materialkosten (€);Kosten je Liter (€/l);Merkmale\r\n"
                    "2026-001;10.01.2026;Weber;;;;;;;Seife 321 ppm über dem Grenzwert von 300 "
                    "ppm\r\n"
                    "2026-002;02.05.2026;;500;;480;96;;;ohne Kosten: 1. Umesterung nicht "
                    "berechnet\r\n"
                    "Summe 2026;2 Chargen;;500;;480;96;0;;2 Chargen ohne Materialkosten\r\n");
    // The year prompt names 2026 as what an empty answer means.
    EXPECT_EQ(t.dialoge.nur(TestDialoge::Art::eingabe)[0].text,
              QStringLiteral("Für welches Jahr? (leer: 2026)"));
}

// A year that does not read as a number is refused with one message, and no file dialog follows.
TEST_F(Exportfenster, KeinJahrWirdGemeldet) {
    oeffnen();
    t.dialoge.eingaben = {QStringLiteral("zwanzig")};
    ausloesen("jahresuebersicht");
    const auto meldungen = t.dialoge.nur(TestDialoge::Art::meldung);
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0].text, QStringLiteral("'zwanzig' ist kein Jahr."));
    EXPECT_TRUE(t.dialoge.nur(TestDialoge::Art::datei).empty());
}

// Sixty batches of 100 l oil and 90 l fuel overflow the first PDF page.
TEST_F(Exportfenster, JahresuebersichtAlsPdfMitKopfAufJederSeite) {
    // Enough batches for a second page.
    {
        Chargenbuch buch(t.ordner.pfad());
        for (int i = 1; i <= 60; ++i) {
            Charge c;
            // Zero-padded to three digits, giving 2026-001 to 2026-060.
            c.nummer = QStringLiteral("2026-%1").arg(i, 3, 10, QLatin1Char('0')).toStdString();
            c.datum = "2026-03-01";
            c.oelquelle = "Quelle " + std::to_string(i);
            c.oel_liter = 100;
            c.kraftstoff_liter = 90;
            ASSERT_TRUE(buch.speichern(c));
        }
    }
    oeffnen();
    t.dialoge.eingaben = {QString()}; // empty: the current year
    // Typed without an ending, so the file is checked as Jahr.pdf.
    t.dialoge.dateien = {QString::fromStdString((t.ordner / "Jahr").string())};
    ausloesen("jahresuebersicht");
    ASSERT_TRUE(fs::exists(t.ordner / "Jahr.pdf"));
    const QString text = pdf_text(t.ordner / "Jahr.pdf");
    // pdftotext ends each page with a form feed. SkipEmptyParts drops the empty piece after the
    // last one.
    const QStringList seiten = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(seiten.size(), 2) << text.toStdString();
    // Only the first two pages are checked, and each must repeat a column heading and carry a page
    // label.
    for (const QString& seite : seiten.mid(0, 2)) {
        EXPECT_TRUE(seite.contains(QStringLiteral("Kraftstoff (l)"))) << seite.toStdString();
        EXPECT_TRUE(seite.contains(QStringLiteral("Seite"))) << seite.toStdString();
    }
    EXPECT_TRUE(text.contains(QStringLiteral("Jahresübersicht 2026")));
    EXPECT_TRUE(text.contains(QStringLiteral("Quelle 60")));
    // 60 x 100 l oil, 60 x 90 l fuel: 6000 and 5400, yield 90 %.
    EXPECT_TRUE(
        text.contains(QRegularExpression(QStringLiteral("Summe 2026 +60 Chargen +6000 +5400 +90"))))
        << text.toStdString();
}

} // namespace
