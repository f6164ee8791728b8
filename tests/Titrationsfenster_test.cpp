/*
 * Tests the titration window for both kinds, free fatty acids (ffa) and catalyst (kat), as the
 * main window opens it. The window shows three input fields. Enter or Tab confirms the focused
 * one, greys and locks it, and opens the next. Confirming the volume computes a result with a
 * decimal comma and appends a record, stamped by the test clock, to ffa.ini or kat.ini in the data
 * folder. Texts that are no number end silently. A value that is not positive brings a message and
 * then empties the window. A record that cannot be written is reported only after the result is
 * shown. A click into the first field starts over.
 */
#include "windows/Titrationsfenster.h"

#include "calc/protokoll.h"
#include "numbers/Eingabefeld.h"
#include "numbers/zahlen.h"
#include "settings/Speicher.h"
#include "tests/support/Fehlerdateisystem.h"
#include "tests/support/Logsatz.h"
#include "tests/support/TestUmgebung.h"
#include "tests/support/Zeilenname.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using Art = Titrationsfenster::Art;

// Expected text and title of the message shown for inputs that are not positive.
const QString positiv_text = QStringLiteral("Mit diesen Zahlen kann man nicht rechnen !");
const QString positiv_titel = QStringLiteral("guter Versuch - aber war nichts !");

// The log file name each kind writes to.
const char* logname(Art art) {
    return art == Art::ffa ? ffa_logdatei : kat_logdatei;
}

// The window as the main window opens it.
class Titration : public Fensterprobe {
public:
    // Opens the window of the given kind and fetches the three fields, the result label and the
    // "Zurück" button by object name.
    explicit Titration(Art art)
        : art(art) {
        t.speicherBelegen();
        oeffnen<Titrationsfenster>(art);
        einwaage = feld(QStringLiteral("einwaage"));
        norm = feld(QStringLiteral("norm"));
        menge = feld(QStringLiteral("menge"));
        ergebnis = label(QStringLiteral("ergebnis"));
        zurueck = knopf(QStringLiteral("zurück"));
    }

    // Each tippen goes to whichever field has focus, so the three values land in order only
    // because every confirmation moves the focus on.
    void alleTippen(const QString& e, const QString& n, const QString& m) {
        tippen(e);
        tippen(n);
        tippen(m);
    }

    // Reads the log at the test folder's path for this kind, the place records go by default.
    std::string log() const { return datei_bytes(t.pfad(logname(art))); }
    bool logVorhanden() const { return std::filesystem::exists(t.pfad(logname(art))); }

    // After a calculation: every field grey, the mass open, normality and volume locked, the
    // focus on "Zurück".
    void erwarteBerechnet() const {
        EXPECT_TRUE(einwaage->istGrau());
        EXPECT_TRUE(norm->istGrau());
        EXPECT_TRUE(menge->istGrau());
        EXPECT_FALSE(einwaage->isReadOnly());
        EXPECT_TRUE(norm->isReadOnly());
        EXPECT_TRUE(menge->isReadOnly());
        EXPECT_TRUE(zurueck->hasFocus());
    }

    // As after loading: all empty, the mass open, the others grey and locked.
    void erwarteLeer() const {
        EXPECT_EQ(einwaage->text(), QString());
        EXPECT_EQ(norm->text(), QString());
        EXPECT_EQ(menge->text(), QString());
        EXPECT_EQ(ergebnis->text(), QString());
        EXPECT_FALSE(einwaage->istGrau());
        EXPECT_FALSE(einwaage->isReadOnly());
        EXPECT_TRUE(norm->istGrau());
        EXPECT_TRUE(norm->isReadOnly());
        EXPECT_TRUE(menge->istGrau());
        EXPECT_TRUE(menge->isReadOnly());
    }

    Art art;
    Eingabefeld* einwaage;
    Eingabefeld* norm;
    Eingabefeld* menge;
    QLabel* ergebnis;
    QPushButton* zurueck;
};

std::string artname(const testing::TestParamInfo<Art>& info) {
    return info.param == Art::ffa ? "ffa" : "kat";
}

class TitrationsfensterTest : public testing::TestWithParam<Art> {};

INSTANTIATE_TEST_SUITE_P(BeideArten, TitrationsfensterTest, testing::Values(Art::ffa, Art::kat),
                         artname);

// Both kinds share this test; names and texts are picked from the parameter.
TEST_P(TitrationsfensterTest, BeschriftungenUndLadezustand) {
    Titration w(GetParam());
    ASSERT_TRUE(w.aktiv);
    const bool ffa = GetParam() == Art::ffa;
    EXPECT_EQ(w.fenster->objectName(), ffa ? "ffa_berechnung" : "kat_berechnung");
    EXPECT_EQ(w.fenster->windowTitle(), ffa ? "FFA-Berechnung" : "Katalysator-Berechnung");
    EXPECT_EQ(w.fenster->rueckkehr(), Rueckkehr::voll);

    auto text = [&w](const char* name) {
        return w.text(QString::fromUtf8(name));
    };
    EXPECT_EQ(text("Label1"), ffa ? "Einwaage Öl in g" : "Einwaage Katalysator in g");
    EXPECT_EQ(text("Label2"), ffa ? "Normalität der KOH - Lösung" : "Normalität der HCl - Lösung");
    EXPECT_EQ(text("Label3"),
              ffa ? "verbrauchte KOH - Lösung in ml" : "verbrauchte HCl - Lösung in ml");
    // The catalyst window names its unit label Label5, the FFA window Label4.
    EXPECT_EQ(text(ffa ? "Label4" : "Label5"), ffa ? "% FFA" : "% KOH");
    // The unit label's other name must not exist in the window, so a swapped name fails here.
    EXPECT_EQ(w.fenster->findChild<QLabel*>(ffa ? "Label5" : "Label4"), nullptr);
    ASSERT_NE(w.zurueck, nullptr);
    EXPECT_EQ(w.zurueck->text(), "Zurück");

    w.erwarteLeer();
    // After loading, only the mass field is open and it has the focus.
    EXPECT_TRUE(w.einwaage->hasFocus());
}

TEST_P(TitrationsfensterTest, EnterUndTabFuehrenDurchDieFelder) {
    Titration w(GetParam());
    ASSERT_TRUE(w.aktiv);

    tippen("10");
    EXPECT_TRUE(w.einwaage->istGrau());
    EXPECT_FALSE(w.einwaage->isReadOnly()); // the mass stays open
    EXPECT_FALSE(w.norm->istGrau());
    EXPECT_FALSE(w.norm->isReadOnly());
    EXPECT_TRUE(w.norm->hasFocus());
    EXPECT_TRUE(w.menge->isReadOnly());

    // Tab is used instead of Enter to confirm.
    tippen("0,1", Qt::Key_Tab); // Tab confirms like Enter
    EXPECT_TRUE(w.norm->istGrau());
    EXPECT_TRUE(w.norm->isReadOnly());
    EXPECT_FALSE(w.menge->istGrau());
    EXPECT_FALSE(w.menge->isReadOnly());
    EXPECT_TRUE(w.menge->hasFocus());
    // No result before the volume is confirmed.
    EXPECT_EQ(w.ergebnis->text(), QString());

    tippen("10", Qt::Key_Tab);
    w.erwarteBerechnet();
    EXPECT_FALSE(w.ergebnis->text().isEmpty());
}

// The normality is typed with a point and shown and logged with a comma.
TEST(Titrationsfenster, ZehnNullPunktEinsZehnZeigt282UndSchreibtDenSatz) {
    Titration w(Art::ffa);
    ASSERT_TRUE(w.aktiv);
    w.alleTippen("10", "0.1", "10");

    EXPECT_EQ(w.ergebnis->text(), "2,82");
    EXPECT_EQ(w.norm->text(), "0,1");
    w.erwarteBerechnet();
    EXPECT_TRUE(w.t.dialoge.aufrufe.empty());
    // The record is a section headed by date and time, four lines with CRLF ends and a closing
    // separator; the "ä" is the single Latin-1 byte 0xE4.
    EXPECT_EQ(w.log(),
              "[06.12.2026 14:05:09]\r\n"
              "Einwaage = 10\r\n"
              "Normalit\xE4t = 0,1\r\n"
              "Titriermenge = 10\r\n"
              "Ergebnis = 2,82\r\n"
              " =------------------------------------------------------------------- \r\n");
    // Computing an ffa value does not touch the catalyst log.
    EXPECT_FALSE(std::filesystem::exists(w.t.pfad("kat.ini")));
}

struct Beispiel {
    const char* name;
    Art art;
    const char* einwaage;
    const char* norm;
    const char* menge;
    // The fields after the point-to-comma step, as shown and logged, and the result.
    const char* einwaage_danach;
    const char* norm_danach;
    const char* menge_danach;
    const char* ergebnis;
};

// Gives the row's name when gtest prints a parameter in failure messages.
std::ostream& operator<<(std::ostream& os, const Beispiel& b) {
    return os << b.name;
}

// The results fit volume × normality × 28.2 ÷ mass for ffa and × 5.61 for kat, rounded to two
// places: 1,5 × 0,1 × 28,2 ÷ 5 = 0,846 shows as "0,85", and 28,2 as the mass gives exactly 1,
// shown as "1" without places.
const Beispiel beispiele[] = {
    {"ffa_10_01_10", Art::ffa, "10", "0,1", "10", "10", "0,1", "10", "2,82"},
    {"ffa_5_01_15", Art::ffa, "5", "0,1", "1,5", "5", "0,1", "1,5", "0,85"},
    {"ffa_20_01_3", Art::ffa, "20", "0,1", "3", "20", "0,1", "3", "0,42"},
    {"ffa_ganze_zahl", Art::ffa, "28,2", "0,1", "10", "28,2", "0,1", "10", "1"},
    {"ffa_punkt_in_einwaage", Art::ffa, "12.5", "0.1", "10", "12,5", "0,1", "10", "2,26"},
    {"ffa_blanks_bleiben", Art::ffa, " 10 ", "0,1", "10", " 10 ", "0,1", "10", "2,82"},
    {"kat_1_01_10", Art::kat, "1", "0,1", "10", "1", "0,1", "10", "5,61"},
    {"kat_punkt_in_einwaage", Art::kat, "0.5", "0,1", "8", "0,5", "0,1", "8", "8,98"},
    {"kat_2_1_1", Art::kat, "2", "1", "1", "2", "1", "1", "2,81"},
};

class Beispiele : public testing::TestWithParam<Beispiel> {};

INSTANTIATE_TEST_SUITE_P(Titrationsfenster, Beispiele, testing::ValuesIn(beispiele), Zeilenname());

TEST_P(Beispiele, ZeigtUndProtokolliertWasDieFelderZeigen) {
    const Beispiel& b = GetParam();
    Titration w(b.art);
    ASSERT_TRUE(w.aktiv);
    w.alleTippen(b.einwaage, b.norm, b.menge);

    // Fields keep their text after point-to-comma, blanks included, as " 10 " shows.
    EXPECT_EQ(w.einwaage->text(), QString::fromUtf8(b.einwaage_danach));
    EXPECT_EQ(w.norm->text(), QString::fromUtf8(b.norm_danach));
    EXPECT_EQ(w.menge->text(), QString::fromUtf8(b.menge_danach));
    EXPECT_EQ(w.ergebnis->text(), QString::fromUtf8(b.ergebnis));
    w.erwarteBerechnet();
    EXPECT_TRUE(w.t.dialoge.aufrufe.empty());
    EXPECT_EQ(w.log(), logsatz("06.12.2026 14:05:09", b.einwaage_danach, b.norm_danach,
                               b.menge_danach, b.ergebnis));
    // Only the log of the computed kind may exist.
    const char* andere = b.art == Art::ffa ? "kat.ini" : "ffa.ini";
    EXPECT_FALSE(std::filesystem::exists(w.t.pfad(andere)));
}

struct Eingabe {
    const char* name;
    const char* einwaage;
    const char* norm;
    const char* menge;
};

std::ostream& operator<<(std::ostream& os, const Eingabe& e) {
    return os << e.name;
}

// Texts that are no number once the points have become commas.
const Eingabe keine_zahlen[] = {
    {"einwaage_leer", "", "0,1", "10"},
    {"norm_buchstaben", "10", "abc", "10"},
    {"menge_zwei_kommas", "10", "0,1", "1,2,3"},
    {"einwaage_punkt_und_komma", "1.260,5", "0,1", "10"},
    {"menge_mit_einheit", "10", "0,1", "10 ml"},
};

class KeineZahl : public testing::TestWithParam<Eingabe> {};

INSTANTIATE_TEST_SUITE_P(Titrationsfenster, KeineZahl, testing::ValuesIn(keine_zahlen),
                         Zeilenname());

TEST_P(KeineZahl, EndetStummUndNurEinKlickInsErsteFeldBelebtDasFenster) {
    const Eingabe& e = GetParam();
    Titration w(Art::ffa);
    ASSERT_TRUE(w.aktiv);
    // The texts go in unchanged, including the empty mass.
    w.alleTippen(e.einwaage, e.norm, e.menge);

    EXPECT_TRUE(w.t.dialoge.aufrufe.empty());
    EXPECT_EQ(w.ergebnis->text(), QString());
    EXPECT_FALSE(w.logVorhanden());
    // The window ends in the computed state, although there is no result and no record.
    w.erwarteBerechnet();
    // The fields show the texts after point-to-comma; "1.260,5" becomes "1,260,5", which has two
    // commas.
    EXPECT_EQ(w.einwaage->text(), QString::fromStdString(punkt_zu_komma(e.einwaage)));
    EXPECT_EQ(w.norm->text(), QString::fromStdString(punkt_zu_komma(e.norm)));
    EXPECT_EQ(w.menge->text(), QString::fromStdString(punkt_zu_komma(e.menge)));

    // Enter once more in the volume computes again on the same texts: still nothing.
    QTest::mouseClick(w.menge, Qt::LeftButton);
    // The click puts the focus in the locked volume field, and Enter computes again on the same
    // texts.
    QTest::keyClick(w.menge, Qt::Key_Return);
    EXPECT_TRUE(w.t.dialoge.aufrufe.empty());
    EXPECT_FALSE(w.logVorhanden());
    // A locked field takes no typing.
    QTest::keyClicks(w.menge, "5");
    // The locked field ignores the typed "5".
    EXPECT_EQ(w.menge->text(), QString::fromStdString(punkt_zu_komma(e.menge)));

    // Only a click in the mass field restores the loaded state.
    QTest::mouseClick(w.einwaage, Qt::LeftButton);
    w.erwarteLeer();
    EXPECT_TRUE(w.einwaage->hasFocus());
    w.alleTippen("10", "0,1", "10");
    EXPECT_EQ(w.ergebnis->text(), "2,82");
}

// The earlier result does not belong to the new inputs: it goes, everything else of the silent
// end stays.
TEST(Titrationsfenster, KeineZahlLeertDasAlteErgebnisUndSchreibtNichts) {
    Titration w(Art::ffa);
    ASSERT_TRUE(w.aktiv);
    w.alleTippen("10", "0,1", "10");
    ASSERT_EQ(w.ergebnis->text(), "2,82");
    const std::string vorher = w.log();

    // The mass stays open: Tab from "Zurück" reaches it without starting over.
    w.t.uhr.zeit_text = QStringLiteral("14:05:30");
    // From "Zurück", Tab reaches the open mass field without resetting the window.
    QTest::keyClick(w.zurueck, Qt::Key_Tab);
    ASSERT_TRUE(w.einwaage->hasFocus());
    // Normality and volume keep their texts and are only confirmed again.
    w.alleTippen("x", "", "");
    // Empty texts just confirm normality and volume as they stand.
    EXPECT_EQ(w.norm->text(), "0,1");
    EXPECT_EQ(w.menge->text(), "10");

    EXPECT_EQ(w.einwaage->text(), "x");
    EXPECT_EQ(w.ergebnis->text(), QString());
    // The invalid mass writes nothing, so the log keeps only the first record.
    EXPECT_EQ(w.log(), vorher);
    EXPECT_TRUE(w.t.dialoge.aufrufe.empty());
    w.erwarteBerechnet();
}

// "0.0" becomes "0,0"; the last row checks that three zero values bring just one message.
const Eingabe nicht_positiv[] = {
    {"einwaage_null", "0", "0,1", "10"},        {"norm_null_komma_null", "10", "0,0", "10"},
    {"norm_null_mit_punkt", "10", "0.0", "10"}, {"menge_minus_drei", "10", "0,1", "-3"},
    {"alle_null_eine_meldung", "0", "0", "0"},
};

class NichtPositiv : public testing::TestWithParam<Eingabe> {};

INSTANTIATE_TEST_SUITE_P(Titrationsfenster, NichtPositiv, testing::ValuesIn(nicht_positiv),
                         Zeilenname());

TEST_P(NichtPositiv, MeldetUndBeginntNeuMitDemFokusAufZurueck) {
    const Eingabe& e = GetParam();
    // The same inputs are checked for both kinds in one test, with the kind named in each failure.
    for (Art art : {Art::ffa, Art::kat}) {
        SCOPED_TRACE(logname(art));
        Titration w(art);
        ASSERT_TRUE(w.aktiv);
        QString menge_bei_meldung;
        // The hook runs while the message is open and records what the volume field shows at that
        // moment.
        w.t.dialoge.bei_meldung = [&w, &menge_bei_meldung](const TestDialoge::Aufruf&) {
            menge_bei_meldung = w.menge->text();
        };
        w.alleTippen(e.einwaage, e.norm, e.menge);

        ASSERT_EQ(w.t.dialoge.aufrufe.size(), 1u);
        const auto& meldung = w.t.dialoge.aufrufe[0];
        EXPECT_EQ(meldung.art, TestDialoge::Art::meldung);
        EXPECT_EQ(meldung.text, positiv_text);
        EXPECT_EQ(meldung.titel, positiv_titel);
        EXPECT_EQ(meldung.symbol, Symbol::keins);
        // The fields are emptied only once the box is closed.
        EXPECT_EQ(menge_bei_meldung, QString::fromStdString(punkt_zu_komma(e.menge)));

        // After the box is closed, the window is back to its loaded state.
        w.erwarteLeer();
        // The focus is on "Zurück", not on the mass field as after a click.
        EXPECT_TRUE(w.zurueck->hasFocus());
        EXPECT_FALSE(w.logVorhanden());
    }
}

TEST(Titrationsfenster, NullNachEinemErgebnisLeertAuchDasErgebnis) {
    Titration w(Art::kat);
    ASSERT_TRUE(w.aktiv);
    w.alleTippen("1", "0,1", "10");
    ASSERT_EQ(w.ergebnis->text(), "5,61");

    QTest::keyClick(w.zurueck, Qt::Key_Tab);
    ASSERT_TRUE(w.einwaage->hasFocus());
    // Only the mass is new; the other two are confirmed as they stand.
    w.alleTippen("0", "", "");

    ASSERT_EQ(w.t.dialoge.aufrufe.size(), 1u);
    // The earlier 5,61 is emptied together with the fields.
    w.erwarteLeer();
}

TEST(Titrationsfenster, KlickInsErsteFeldBeginntNeu) {
    Titration w(Art::ffa);
    ASSERT_TRUE(w.aktiv);
    w.alleTippen("10", "0,1", "10");
    ASSERT_EQ(w.ergebnis->text(), "2,82");

    QTest::mouseClick(w.einwaage, Qt::LeftButton);
    w.erwarteLeer();
    EXPECT_TRUE(w.einwaage->hasFocus());

    // In the middle of an entry, the confirmed fields are emptied as well.
    tippen("10");
    // After "10" the focus has moved to the normality field, so the text goes there.
    QTest::keyClicks(QApplication::focusWidget(), "0,1");
    ASSERT_EQ(w.norm->text(), "0,1");
    // A click in the mass field mid-entry empties the confirmed fields as well.
    QTest::mouseClick(w.einwaage, Qt::LeftButton);
    w.erwarteLeer();
    EXPECT_TRUE(w.einwaage->hasFocus());
}

TEST(Titrationsfenster, EnterImLetztenFeldRechnetMitDenTextenWieSieStehen) {
    Titration w(Art::ffa);
    ASSERT_TRUE(w.aktiv);
    w.alleTippen("10", "0,1", "10");
    ASSERT_EQ(w.ergebnis->text(), "2,82");

    // The open mass is changed without Enter, then the volume is clicked and confirmed.
    QTest::keyClick(w.zurueck, Qt::Key_Tab);
    ASSERT_TRUE(w.einwaage->hasFocus());
    // Typing replaces the old text of the mass field, as the logged "100" shows.
    QTest::keyClicks(w.einwaage, "100");
    w.t.uhr.zeit_text = QStringLiteral("14:05:10");
    QTest::mouseClick(w.menge, Qt::LeftButton);
    ASSERT_TRUE(w.menge->hasFocus());
    // Confirming the volume computes with the mass as it stands, though it was never confirmed.
    QTest::keyClick(w.menge, Qt::Key_Return);

    // The mass is ten times larger, so 2,82 becomes 0,282, shown as "0,28".
    EXPECT_EQ(w.ergebnis->text(), "0,28");
    w.erwarteBerechnet();
    // A different second makes a new section after the first.
    EXPECT_EQ(w.log(), logsatz("06.12.2026 14:05:09", "10", "0,1", "10", "2,82") +
                           logsatz("06.12.2026 14:05:10", "100", "0,1", "10", "0,28"));
}

TEST(Titrationsfenster, DerAbschnittTraegtDatumUndZeitDerUhrBeimRechnen) {
    Titration w(Art::ffa);
    ASSERT_TRUE(w.aktiv);
    w.alleTippen("10", "0,1", "10");

    // Same second: the section takes the new values in place.
    QTest::mouseClick(w.einwaage, Qt::LeftButton);
    // The clock is unchanged, so the new values replace the section of the same date and time.
    w.alleTippen("20", "0,1", "3");
    EXPECT_EQ(w.log(), logsatz("06.12.2026 14:05:09", "20", "0,1", "3", "0,42"));

    // After midnight the main window's labels carry the new day.
    w.t.uhr.datum_text = QStringLiteral("07.12.2026");
    w.t.uhr.zeit_text = QStringLiteral("00:00:01");
    QTest::mouseClick(w.einwaage, Qt::LeftButton);
    w.alleTippen("5", "0,1", "1,5");
    // The new date and time make a second section after the first.
    EXPECT_EQ(w.log(), logsatz("06.12.2026 14:05:09", "20", "0,1", "3", "0,42") +
                           logsatz("07.12.2026 00:00:01", "5", "0,1", "1,5", "0,85"));
}

TEST(Titrationsfenster, FfaUndKatInDerselbenSekundeBehaltenBeideSaetze) {
    TestUmgebung gemeinsam;
    for (Art art : {Art::ffa, Art::kat}) {
        Titration w(art);
        ASSERT_TRUE(w.aktiv);
        // The data folder is changed after the window is open, and the record still lands there,
        // so the place is taken when the record is written.
        w.t.umgebung.ablage = ablage_tragbar(gemeinsam.ordner.pfad());
        w.alleTippen("1", "0,1", "10");
    }
    // Records of both kinds in the same second each keep their own file and section.
    EXPECT_EQ(datei_bytes(gemeinsam.pfad("ffa.ini")),
              logsatz("06.12.2026 14:05:09", "1", "0,1", "10", "28,2"));
    EXPECT_EQ(datei_bytes(gemeinsam.pfad("kat.ini")),
              logsatz("06.12.2026 14:05:09", "1", "0,1", "10", "5,61"));
}

TEST_P(TitrationsfensterTest, NichtGeschriebenerSatzWirdNachDemErgebnisGemeldet) {
    Titration w(GetParam());
    ASSERT_TRUE(w.aktiv);
    // The test folder is made read-only, so the log cannot be created there.
    schreibschutz(w.t.ordner.pfad());
    QString ergebnis_bei_meldung;
    w.t.dialoge.bei_meldung = [&w, &ergebnis_bei_meldung](const TestDialoge::Aufruf&) {
        ergebnis_bei_meldung = w.ergebnis->text();
    };
    w.alleTippen("2", "1", "1");

    const QString erwartet = GetParam() == Art::ffa ? "14,1" : "2,81";
    ASSERT_EQ(w.t.dialoge.aufrufe.size(), 1u);
    const auto& meldung = w.t.dialoge.aufrufe[0];
    EXPECT_EQ(meldung.titel, "Fehler !");
    EXPECT_TRUE(meldung.text.contains(QString::fromStdString(w.t.pfad(logname(GetParam())))))
        << meldung.text.toStdString();
    // The hook shows that the result was already visible when the error appeared.
    EXPECT_EQ(ergebnis_bei_meldung, erwartet);
    EXPECT_EQ(w.ergebnis->text(), erwartet);
    w.erwarteBerechnet();
    EXPECT_FALSE(w.logVorhanden());
}

TEST(Titrationsfenster, SchreibgeschuetzteLogdateiBleibtUnberuehrt) {
    Titration w(Art::ffa);
    ASSERT_TRUE(w.aktiv);
    const std::string vorher = logsatz("05.12.2026 09:00:00", "10", "0,1", "10", "2,82");
    datei_schreiben(w.t.pfad("ffa.ini"), vorher);
    // An existing log is read-only, so the append fails.
    schreibschutz(w.t.pfad("ffa.ini"));
    w.alleTippen("5", "0,1", "1,5");

    EXPECT_EQ(w.ergebnis->text(), "0,85");
    ASSERT_EQ(w.t.dialoge.aufrufe.size(), 1u);
    EXPECT_EQ(w.t.dialoge.aufrufe[0].titel, "Fehler !");
    // The earlier record stays byte for byte.
    EXPECT_EQ(w.log(), vorher);
}

TEST_P(TitrationsfensterTest, DerSatzGehtInDenDatenordner) {
    // Installed, the logs have a folder of their own beside the settings'.
    Titration w(GetParam());
    ASSERT_TRUE(w.aktiv);
    const auto konf = w.t.pfad("konf");
    const auto daten = w.t.pfad("daten");
    std::filesystem::create_directory(konf);
    std::filesystem::create_directory(daten);
    // Separate folders are set for the settings and the data, so a record written next to the
    // settings would be caught.
    w.t.umgebung.ablage = Ablage{true, konf, daten, w.t.pfad("hilfe"), {}};
    w.alleTippen("1", "0,1", "10");
    EXPECT_EQ(
        datei_bytes(daten / logname(GetParam())),
        logsatz("06.12.2026 14:05:09", "1", "0,1", "10", GetParam() == Art::ffa ? "28,2" : "5,61"));
    EXPECT_FALSE(std::filesystem::exists(konf / logname(GetParam())));
    // Nothing appears at the default place either.
    EXPECT_FALSE(w.logVorhanden());
    EXPECT_TRUE(w.t.dialoge.aufrufe.empty());
}

// A log folder whose name is no valid UTF-8 (a Latin-1 "ü") that cannot be written: the message
// names the file, and the program goes on.
TEST(Titrationsfenster, NichtGeschriebenerSatzInEinemOrdnerMitFremdemNamen) {
    Titration w(Art::ffa);
    ASSERT_TRUE(w.aktiv);
    // The name holds the byte 0xFC, which is not valid UTF-8 on its own.
    const std::filesystem::path ordner = w.t.pfad("Pr\xFC"
                                                  "fung");
    std::filesystem::create_directory(ordner);
    schreibschutz(ordner);
    w.t.umgebung.ablage.daten = ordner;
    w.alleTippen("10", "0,1", "10");
    EXPECT_EQ(w.ergebnis->text(), "2,82");
    ASSERT_EQ(w.t.dialoge.aufrufe.size(), 1u);
    // Only the part after that byte is matched, so the check does not depend on how the byte is
    // shown in the message.
    EXPECT_TRUE(w.t.dialoge.aufrufe[0].text.contains(QStringLiteral("fung/ffa.ini")))
        << w.t.dialoge.aufrufe[0].text.toStdString();
    EXPECT_FALSE(std::filesystem::exists(ordner / "ffa.ini"));
}

// A disk that fails to read while the record is written (a failing stick): the same message as
// for a write that fails, the result stays, the log as it was, and the program goes on.
TEST(Titrationsfenster, LesefehlerBeimProtokollWirdWieEinSchreibfehlerGemeldet) {
    Titration w(Art::ffa);
    ASSERT_TRUE(w.aktiv);
    const std::string vorher = logsatz("05.12.2026 09:00:00", "10", "0,1", "10", "2,82");
    datei_schreiben(w.t.pfad("ffa.ini"), vorher);
    {
        Fehlerdateisystem dateien;
        // The first read in this scope fails; the failing file system ends with the block.
        dateien.beim_ersten("lesen");
        w.alleTippen("5", "0,1", "1,5");
    }
    EXPECT_EQ(w.ergebnis->text(), "0,85");
    ASSERT_EQ(w.t.dialoge.aufrufe.size(), 1u);
    EXPECT_EQ(w.t.dialoge.aufrufe[0].titel, "Fehler !");
    EXPECT_TRUE(w.t.dialoge.aufrufe[0].text.contains(QStringLiteral("ffa.ini")));
    // The failed read leaves the log as it was.
    EXPECT_EQ(w.log(), vorher);
}

} // namespace
