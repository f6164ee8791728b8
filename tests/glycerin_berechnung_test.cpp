#include "windows/glycerin_berechnung.h"

#include "numbers/Eingabefeld.h"
#include "settings/Speicher.h"
#include "tests/support/TestUmgebung.h"
#include "tests/support/Zeilenname.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

using Art = TestDialoge::Art;

const QString hoch =
    QStringLiteral("Das Leergewicht des Fahrzeugs ist sehr hoch, trotzdem fortfahren ?");
const QString niedrig =
    QStringLiteral("Das Leergewicht des Fahrzeugs ist sehr niedrig, trotzdem fortfahren ?");
const QString keine_zahl = QStringLiteral("Die Leermasse muss eine Zahl sein !");
const QString nicht_rechnen = QStringLiteral("Mit dieser Zahl kann man nicht rechnen");

// The window as the main window opens it, on a store with 40000 kg and 1,26 g/cm3 unless a
// test says otherwise.
class GlycerinFenster : public testing::Test, public Fensterprobe {
protected:
    void SetUp() override { t.speicherBelegen(); }

    void oeffnen() {
        Fensterprobe::oeffnen<glycerin_berechnung>();
        ASSERT_TRUE(aktiv);
    }

    Eingabefeld* leermasse() const { return feld(QStringLiteral("leermasse")); }
    QLabel* zuladung() const { return label(QStringLiteral("zuladung")); }
    QPushButton* zurueck() const { return knopf(QStringLiteral("zurück")); }

    // Types the text into the field and confirms it.
    void eingeben(const QString& text, Qt::Key taste = Qt::Key_Return) {
        QTest::keyClicks(leermasse(), text);
        QTest::keyClick(leermasse(), taste);
    }

    // After a calculation the focus is on "Zurück": Tab brings it back into the field without
    // a click (which would empty the result); the old text is selected and deleted.
    void zurueckInsFeld() {
        QTest::keyClick(zurueck(), Qt::Key_Tab);
        ASSERT_TRUE(leermasse()->hasFocus());
        QTest::keyClick(leermasse(), Qt::Key_Backspace);
        ASSERT_EQ(leermasse()->text(), "");
    }

    // A first result, 19841 litres for 15000 kg, so a test can see whether it stays.
    void ersteBerechnung() {
        eingeben("15000");
        ASSERT_EQ(zuladung()->text(), "19841");
        t.dialoge.aufrufe.clear();
        zurueckInsFeld();
    }

    // Exactly one message, with this text and title and no icon.
    void erwarteMeldung(const QString& text, const QString& titel) const {
        const auto meldungen = t.dialoge.nur(Art::meldung);
        ASSERT_EQ(meldungen.size(), 1u);
        EXPECT_EQ(meldungen[0].text, text);
        EXPECT_EQ(meldungen[0].titel, titel);
        EXPECT_EQ(meldungen[0].symbol, Symbol::keins);
    }
};

TEST_F(GlycerinFenster, BeimOeffnenLeeresAktivesFeldMitFokus) {
    t.speicherBelegen("3000", "1500");
    oeffnen();
    EXPECT_EQ(fenster->objectName(), "glycerin_berechnung");
    EXPECT_EQ(fenster->windowTitle(), "Glycerinverladung");
    EXPECT_EQ(fenster->rueckkehr(), Rueckkehr::voll);
    EXPECT_EQ(fenster->oben(), 3000);
    EXPECT_EQ(fenster->links(), 1500);
    EXPECT_EQ(fenster->findChild<QLabel*>("Label1")->text(), "Leergewicht des LKW in kg");
    EXPECT_EQ(fenster->findChild<QLabel*>("Label2")->text(), "mögliche Zuladung in Litern");
    ASSERT_NE(zurueck(), nullptr);
    EXPECT_EQ(zurueck()->text(), "Zurück");
    EXPECT_EQ(leermasse()->text(), "");
    EXPECT_FALSE(leermasse()->istGrau());
    EXPECT_FALSE(leermasse()->isReadOnly());
    EXPECT_TRUE(leermasse()->hasFocus());
    EXPECT_EQ(zuladung()->text(), "");
}

// A weight that is computed: the questions asked and answered Yes, the field as rounded and
// written back, the result.
struct Rechenfall {
    const char* name;
    const char* eingabe;
    std::vector<QString> fragen; // each answered Yes
    const char* feld;
    const char* zuladung;
    Qt::Key taste = Qt::Key_Return;
};

// Names the case in test listings.
void PrintTo(const Rechenfall& f, std::ostream* os) {
    *os << '"' << f.eingabe << '"';
}

class GlycerinRechnen : public GlycerinFenster, public testing::WithParamInterface<Rechenfall> {};

TEST_P(GlycerinRechnen, ZeigtDieZuladungUndGibtDenFokusAnZurueck) {
    const Rechenfall& f = GetParam();
    oeffnen();
    for (std::size_t i = 0; i < f.fragen.size(); ++i)
        t.dialoge.antworten.push_back(true);
    eingeben(f.eingabe, f.taste);

    const auto fragen = t.dialoge.nur(Art::frage);
    ASSERT_EQ(fragen.size(), f.fragen.size());
    for (std::size_t i = 0; i < fragen.size(); ++i) {
        EXPECT_EQ(fragen[i].text, f.fragen[i]);
        EXPECT_EQ(fragen[i].titel, "Frage");
    }
    EXPECT_TRUE(t.dialoge.nur(Art::meldung).empty());
    EXPECT_EQ(leermasse()->text(), f.feld);
    EXPECT_EQ(zuladung()->text(), f.zuladung);
    EXPECT_TRUE(leermasse()->istGrau());
    EXPECT_TRUE(zurueck()->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, GlycerinRechnen,
    testing::Values(
        // (40000 - 15000) / 1,26 = 19841,27
        Rechenfall{"beispiel_15000", "15000", {}, "15000", "19841"},
        Rechenfall{"tab_wie_enter", "15000", {}, "15000", "19841", Qt::Key_Tab},
        Rechenfall{"grenze_20000_ohne_frage", "20000", {}, "20000", "15873"},
        Rechenfall{"grenze_10000_ohne_frage", "10000", {}, "10000", "23810"},
        // rounded half to even before the tests
        Rechenfall{"halb_14999_5_zu_15000", "14999,5", {}, "15000", "19841"},
        Rechenfall{"halb_14998_5_zu_14998", "14998,5", {}, "14998", "19843"},
        Rechenfall{"halb_20000_5_zu_20000_ohne_frage", "20000,5", {}, "20000", "15873"},
        Rechenfall{"halb_9999_5_zu_10000_ohne_frage", "9999,5", {}, "10000", "23810"},
        Rechenfall{"punkt_wird_komma", "15000.4", {}, "15000", "19841"},
        // a Yes to the high question goes straight to the calculation
        Rechenfall{"hoch_20001_ja", "20001", {hoch}, "20001", "15872"},
        Rechenfall{"schwerer_als_erlaubt_45000_ja", "45000", {hoch}, "45000", "-3968"},
        Rechenfall{"niedrig_9999_ja", "9999", {niedrig}, "9999", "23810"},
        // 12.5 becomes 12,5 and is rounded to 12
        Rechenfall{"punkt_12_5_zu_12_ja", "12.5", {niedrig}, "12", "31737"},
        // a point typed for grouping becomes a decimal comma: 15 kg
        Rechenfall{"punkt_15_000_ist_15_kg_ja", "15.000", {niedrig}, "15", "31734"}),
    Zeilenname());

// A No empties the field only: an earlier result and the field's colour stay.
struct Neinfall {
    const char* name;
    const char* eingabe;
    QString frage;
};

// Names the case in test listings.
void PrintTo(const Neinfall& f, std::ostream* os) {
    *os << '"' << f.eingabe << '"';
}

class GlycerinNein : public GlycerinFenster, public testing::WithParamInterface<Neinfall> {};

TEST_P(GlycerinNein, LeertNurDasFeld) {
    const Neinfall& f = GetParam();
    oeffnen();
    ersteBerechnung();
    t.dialoge.antworten.push_back(false);
    eingeben(f.eingabe);

    const auto fragen = t.dialoge.nur(Art::frage);
    ASSERT_EQ(fragen.size(), 1u);
    EXPECT_EQ(fragen[0].text, f.frage);
    EXPECT_TRUE(t.dialoge.nur(Art::meldung).empty());
    EXPECT_EQ(leermasse()->text(), "");
    EXPECT_EQ(zuladung()->text(), "19841");
    EXPECT_TRUE(leermasse()->istGrau());
    EXPECT_FALSE(leermasse()->isReadOnly());
}

INSTANTIATE_TEST_SUITE_P(Faelle, GlycerinNein,
                         testing::Values(Neinfall{"hoch_25000", "25000", hoch},
                                         Neinfall{"schwerer_als_erlaubt_45000", "45000", hoch},
                                         Neinfall{"niedrig_5000", "5000", niedrig},
                                         Neinfall{"niedrig_12_5", "12.5", niedrig}),
                         Zeilenname());

TEST_F(GlycerinFenster, NeinOhneFruehereBerechnungLaesstDasFeldAktiv) {
    oeffnen();
    t.dialoge.antworten.push_back(false);
    eingeben("20001");
    EXPECT_EQ(leermasse()->text(), "");
    EXPECT_EQ(zuladung()->text(), "");
    EXPECT_FALSE(leermasse()->istGrau());
}

struct Textfall {
    const char* name;
    const char* eingabe;
};

// Names the case in test listings.
void PrintTo(const Textfall& f, std::ostream* os) {
    *os << '"' << f.eingabe << '"';
}

// Not a number, as typed or once its points became commas: the message, the field emptied
// and active again, the earlier result kept.
class GlycerinKeineZahl : public GlycerinFenster, public testing::WithParamInterface<Textfall> {};

TEST_P(GlycerinKeineZahl, MeldetUndLeertNurDasFeld) {
    oeffnen();
    ersteBerechnung();
    // No key is refused while typing.
    QTest::keyClicks(leermasse(), GetParam().eingabe);
    EXPECT_EQ(leermasse()->text(), GetParam().eingabe);
    QTest::keyClick(leermasse(), Qt::Key_Return);

    erwarteMeldung(keine_zahl, "Fehler !");
    EXPECT_TRUE(t.dialoge.nur(Art::frage).empty());
    EXPECT_EQ(leermasse()->text(), "");
    EXPECT_FALSE(leermasse()->istGrau());
    EXPECT_FALSE(leermasse()->isReadOnly());
    EXPECT_TRUE(leermasse()->hasFocus());
    EXPECT_EQ(zuladung()->text(), "19841");
}

INSTANTIATE_TEST_SUITE_P(Faelle, GlycerinKeineZahl,
                         testing::Values(Textfall{"buchstaben", "abc"}, Textfall{"leer", ""},
                                         Textfall{"zwei_kommas", "1,2,3"},
                                         // a number as typed, but none once the points are commas
                                         Textfall{"gruppiert_mit_komma", "1.000,5"},
                                         Textfall{"punkt_und_komma_12_000_5", "12.000,5"},
                                         // no number as typed, though one after the point-to-comma
                                         // step: the test runs on the text as typed
                                         Textfall{"punkt_am_ende", "15000."},
                                         Textfall{"punkt_am_anfang", ".5"}),
                         Zeilenname());

// 0 or below, after rounding: the message, then a fresh start with the result emptied.
class GlycerinNichtPositiv : public GlycerinFenster,
                             public testing::WithParamInterface<Textfall> {};

TEST_P(GlycerinNichtPositiv, MeldetUndBeginntNeu) {
    oeffnen();
    ersteBerechnung();
    eingeben(GetParam().eingabe);

    erwarteMeldung(nicht_rechnen, "guter Versuch - aber war nichts !");
    EXPECT_TRUE(t.dialoge.nur(Art::frage).empty());
    EXPECT_EQ(leermasse()->text(), "");
    EXPECT_FALSE(leermasse()->istGrau());
    EXPECT_FALSE(leermasse()->isReadOnly());
    EXPECT_TRUE(leermasse()->hasFocus());
    EXPECT_EQ(zuladung()->text(), "");
}

INSTANTIATE_TEST_SUITE_P(Faelle, GlycerinNichtPositiv,
                         testing::Values(Textfall{"null", "0"}, Textfall{"null_komma_null", "0,0"},
                                         Textfall{"minus_5", "-5"},
                                         // rounded half to even: 0
                                         Textfall{"halb_0_5_zu_0", "0,5"},
                                         Textfall{"minus_0_4_zu_0", "-0.4"}),
                         Zeilenname());

TEST_F(GlycerinFenster, KlickInsFeldLeertFeldUndErgebnis) {
    oeffnen();
    eingeben("15000");
    ASSERT_EQ(zuladung()->text(), "19841");
    QTest::mouseClick(leermasse(), Qt::LeftButton);
    EXPECT_EQ(leermasse()->text(), "");
    EXPECT_FALSE(leermasse()->istGrau());
    EXPECT_FALSE(leermasse()->isReadOnly());
    EXPECT_TRUE(leermasse()->hasFocus());
    EXPECT_EQ(zuladung()->text(), "");
    // and the next weight computes as before
    eingeben("20000");
    EXPECT_EQ(zuladung()->text(), "15873");
}

// Density or total mass in the store that the calculation cannot use: the user is sent to
// the glycerin settings and nothing is computed.
struct Speicherfall {
    const char* name;
    const char* gesamtmasse;
    const char* dichte;
    bool dichte_falsch;
    bool masse_falsch;
};

// Names the case in test listings.
void PrintTo(const Speicherfall& f, std::ostream* os) {
    *os << "gesamtmasse \"" << f.gesamtmasse << "\", glycerindichte \"" << f.dichte << '"';
}

class GlycerinEinstellungFehlt : public GlycerinFenster,
                                 public testing::WithParamInterface<Speicherfall> {};

TEST_P(GlycerinEinstellungFehlt, VerweistAufDieGlycerineinstellungen) {
    const Speicherfall& f = GetParam();
    t.speicherBelegen("2040", "1920", f.gesamtmasse, f.dichte);
    oeffnen();
    eingeben("15000");

    const auto meldungen = t.dialoge.nur(Art::meldung);
    ASSERT_EQ(meldungen.size(), 1u);
    const QString& text = meldungen[0].text;
    EXPECT_TRUE(text.contains("Glycerineinstellungen")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"Einstellungen\"")) << text.toStdString();
    EXPECT_FALSE(text.contains('&'));
    EXPECT_EQ(text.contains("Glycerindichte"), f.dichte_falsch) << text.toStdString();
    EXPECT_EQ(text.contains("Gesamtmasse"), f.masse_falsch) << text.toStdString();
    EXPECT_EQ(meldungen[0].titel, "Fehler !");
    EXPECT_EQ(meldungen[0].symbol, Symbol::keins);
    EXPECT_EQ(zuladung()->text(), "");
    // The store is left as it is.
    EXPECT_EQ(t.speicher.gesamtmasse, f.gesamtmasse);
    EXPECT_EQ(t.speicher.glycerindichte, f.dichte);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, GlycerinEinstellungFehlt,
    testing::Values(Speicherfall{"dichte_nicht_geladen", "40000", "Text1", true, false},
                    Speicherfall{"dichte_null", "40000", "0", true, false},
                    Speicherfall{"dichte_negativ", "40000", "-1,26", true, false},
                    Speicherfall{"masse_nicht_geladen", "Text1", "1,26", false, true},
                    Speicherfall{"masse_null", "0", "1,26", false, true},
                    Speicherfall{"masse_negativ", "-40000", "1,26", false, true},
                    Speicherfall{"beide_nicht_geladen", "Text1", "Text1", true, true}),
    Zeilenname());

} // namespace
