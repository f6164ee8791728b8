/*
 * Tests charge_lesen, which turns a typed form (text number fields, fixed arrays of titration rows
 * and choices) into a Charge together with its evaluation, in two modes: with
 * Pruefung::nachsichtig (while typing) text that is not a valid value counts as empty and no error
 * is raised, while with Pruefung::streng (saving) the first broken rule in the form's order gives
 * an Eingabefehler that names its place, and no charge. beispieleingabe types the sample batch as
 * text; most tests change a field or two of it and compare the result with beispielcharge or with
 * an expected message. The row maps (ffa_zeilen, kat_zeilen, seife_zeilen) link each form row to
 * its position in the list that was read, or to nothing when the row was left out.
 */
#include "calc/chargeneingabe.h"

#include "tests/support/Zeilenname.h"
#include "tests/support/beispielcharge.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

using Zeilen = std::array<std::optional<std::size_t>, max_titrationen>;

// Uses the enum's underlying value as the index into e.zahlen, so a test can set any number field
// by its Zahlfeld; this holds only while the enumerators stay numbered like the slots of zahlen.
std::string& zahl(Chargeneingabe& e, Zahlfeld feld) {
    return e.zahlen[static_cast<std::size_t>(feld)];
}

// The sample batch as a user types it: a point for the decimal comma in one field, an empty
// third catalyst row.
Chargeneingabe beispieleingabe() {
    Chargeneingabe e;
    e.id = 7;
    e.nummer = "2026-001";
    e.datum = "2026-12-06";
    e.oelquelle = "Ölmühle Weber";
    e.zustand = Zustand::erste_stufe;
    zahl(e, Zahlfeld::oel_liter) = "1087,5";
    zahl(e, Zahlfeld::dichte) = "0,92";
    zahl(e, Zahlfeld::peroxidzahl) = "5";
    zahl(e, Zahlfeld::methanolfaktor) = "220";
    zahl(e, Zahlfeld::temperatur_1) = "50";
    zahl(e, Zahlfeld::temperatur_2) = "45";
    zahl(e, Zahlfeld::glycerin_kg) = "118,4";
    // The first FFA row is typed with a point ("0.1") and the others with commas; both must read
    // as the same numbers as the sample batch.
    e.ffa = {{{"10", "0.1", "10"}, {"10,2", "0,1", "10,1"}, {"9,9", "0,1", "9,8"}}};
    // The all-empty third catalyst row is skipped, not rejected, so kat_zeilen has no position for
    // it.
    e.kat = {{{"1", "0,1", "16"}, {"1,1", "0,1", "17,4"}, {"", "", ""}}};
    e.notizen = "Tank 2\nleicht trüb";
    return e;
}

// The size is asserted first so the loop never indexes past either vector; each check streams the
// row index so a failure names its row. Doubles are compared exactly, so the parsed text must give
// exactly the literal's value.
void erwarte_titrationen(const std::vector<Titrationseingabe>& ist,
                         const std::vector<Titrationseingabe>& soll) {
    ASSERT_EQ(ist.size(), soll.size());
    for (std::size_t i = 0; i < ist.size(); ++i) {
        EXPECT_EQ(ist[i].einwaage, soll[i].einwaage) << i;
        EXPECT_EQ(ist[i].normalitaet, soll[i].normalitaet) << i;
        EXPECT_EQ(ist[i].menge, soll[i].menge) << i;
    }
}

// ---- a whole batch -----------------------------------------------------------------------

TEST(Chargeneingabe, DieBeispielchargeWieGetippt) {
    // Input that is valid must read the same way in both modes.
    for (Pruefung pruefung : {Pruefung::nachsichtig, Pruefung::streng}) {
        const Chargenlesung l = charge_lesen(beispieleingabe(), pruefung);
        EXPECT_FALSE(l.fehler.has_value());
        ASSERT_TRUE(l.charge.has_value());
        const Charge& c = *l.charge;
        const Charge soll = beispielcharge();
        EXPECT_EQ(c.id, 7);
        EXPECT_EQ(c.nummer, soll.nummer);
        EXPECT_EQ(c.datum, soll.datum);
        EXPECT_EQ(c.oelquelle, soll.oelquelle);
        EXPECT_EQ(c.zustand, soll.zustand);
        EXPECT_EQ(c.oel_liter, 1087.5);
        EXPECT_EQ(c.dichte, 0.92);
        erwarte_titrationen(c.ffa, soll.ffa);
        erwarte_titrationen(c.kat, soll.kat);
        EXPECT_EQ(c.peroxidzahl, 5);
        EXPECT_EQ(c.methanolfaktor, 220);
        EXPECT_EQ(c.temperatur_1, 50);
        EXPECT_EQ(c.temperatur_2, 45);
        EXPECT_EQ(c.glycerin_kg, 118.4);
        EXPECT_EQ(c.notizen, soll.notizen);
        // The stages to be stored with the batch are those of its evaluation.
        ASSERT_TRUE(c.erste.has_value());
        // 132656.22 g catalyst and 99299.98 g methanol are the sample batch's first stage, the
        // same figures the fuel costs in the evaluation tests are built on.
        EXPECT_EQ(c.erste->kat, 132656.22);
        EXPECT_EQ(c.erste->meth, 99299.98);
        ASSERT_TRUE(c.zweite.has_value());
        EXPECT_EQ(c.zweite->meth, 6071.25);
        EXPECT_EQ(l.auswertung.ffa.mittel, 2.8);
        EXPECT_EQ(l.auswertung.kat.mittel, 8.93);
        // Every FFA row was read, so row i sits at position i.
        EXPECT_EQ(l.ffa_zeilen, (Zeilen{0, 1, 2}));
        EXPECT_EQ(l.kat_zeilen, (Zeilen{0, 1, std::nullopt}));
    }
}

// In strict mode an empty number field is no value rather than an error; a form holding only its
// number and date still gives a charge, without stages.
TEST(Chargeneingabe, EinLeeresFormularIstEineChargeOhneWerte) {
    Chargeneingabe e;
    e.nummer = "2026-004";
    e.datum = "2026-01-02";
    const Chargenlesung l = charge_lesen(e, Pruefung::streng);
    ASSERT_TRUE(l.charge.has_value());
    EXPECT_FALSE(l.charge->oel_liter.has_value());
    EXPECT_FALSE(l.charge->dichte.has_value()); // an emptied density is none, not the default
    EXPECT_TRUE(l.charge->ffa.empty());
    EXPECT_FALSE(l.charge->erste.has_value());
    // A default Zeilen is all nullopt: no row was read.
    EXPECT_EQ(l.ffa_zeilen, Zeilen{});
}

// Blanks around the number and the oil source do not count; the notes stay as typed.
TEST(Chargeneingabe, LeerzeichenAmRandZaehlenNicht) {
    Chargeneingabe e = beispieleingabe();
    e.nummer = " \t2026-007 ";
    e.oelquelle = "\xc2\xa0Hof Meier\xe3\x80\x80"; // no-break space, ideographic space
    e.notizen = "  eingerückt  ";
    const Chargenlesung l = charge_lesen(e, Pruefung::streng);
    ASSERT_TRUE(l.charge.has_value());
    // Tab and space are trimmed from both ends, and so are the multi-byte spaces in the oil
    // source.
    EXPECT_EQ(l.charge->nummer, "2026-007");
    EXPECT_EQ(l.charge->oelquelle, "Hof Meier");
    EXPECT_EQ(l.charge->notizen, "  eingerückt  ");
}

// ---- a number field ----------------------------------------------------------------------

struct ZahlFall {
    const char* name;
    Zahlfeld feld;
    const char* text;
    std::optional<double> wert; // nothing: no value while typing, and for an error ...
    const char* meldung;        // ... this message on saving (nullptr: no error)
};

std::ostream& operator<<(std::ostream& os, const ZahlFall& f) {
    return os << f.name;
}

class Zahlfeldlesen : public testing::TestWithParam<ZahlFall> {};

// Each case writes its text into one field of the sample input. Read leniently, it must give no
// error and the expected value, or none; read strictly, it must give the same value, or, when a
// message is expected, an error placed at that field and no charge.
TEST_P(Zahlfeldlesen, WertOderMeldung) {
    const ZahlFall& f = GetParam();
    Chargeneingabe e = beispieleingabe();
    zahl(e, f.feld) = f.text;

    // Maps the case's field to the member of Charge it fills; every branch returns
    // std::optional<double>, and the return after the switch covers a value outside the listed
    // enumerators.
    auto wert = [&](const Charge& c) {
        switch (f.feld) {
        case Zahlfeld::oel_liter:
            return c.oel_liter;
        case Zahlfeld::dichte:
            return c.dichte;
        case Zahlfeld::peroxidzahl:
            return c.peroxidzahl;
        case Zahlfeld::methanolfaktor:
            return c.methanolfaktor;
        case Zahlfeld::temperatur_1:
            return c.temperatur_1;
        case Zahlfeld::temperatur_2:
            return c.temperatur_2;
        case Zahlfeld::glycerin_kg:
            return c.glycerin_kg;
        case Zahlfeld::kraftstoff_liter:
            return c.kraftstoff_liter;
        }
        return std::optional<double>();
    };

    // While typing, a text that is not a valid value counts as empty.
    const Chargenlesung nachsichtig = charge_lesen(e, Pruefung::nachsichtig);
    EXPECT_FALSE(nachsichtig.fehler.has_value());
    ASSERT_TRUE(nachsichtig.charge.has_value());
    EXPECT_EQ(wert(*nachsichtig.charge), f.wert);

    const Chargenlesung streng = charge_lesen(e, Pruefung::streng);
    if (!f.meldung) {
        // Googletest evaluates the streamed message only when the check fails, so fehler is
        // dereferenced only when it holds a value.
        EXPECT_FALSE(streng.fehler.has_value()) << streng.fehler->text;
        ASSERT_TRUE(streng.charge.has_value());
        EXPECT_EQ(wert(*streng.charge), f.wert);
        return;
    }
    ASSERT_TRUE(streng.fehler.has_value());
    EXPECT_EQ(streng.fehler->text, f.meldung);
    EXPECT_EQ(streng.fehler->ort, Eingabefehler::Ort::zahl);
    EXPECT_EQ(streng.fehler->zahl, f.feld);
    EXPECT_FALSE(streng.charge.has_value());
}

// The liter and density fields need a value above 0, the peroxide value (like glycerin, fallout
// and fuel) only 0 or more, hence two wordings.
const char* const liter_fehler = "Im Feld 'Öl in l' steht keine Zahl größer als 0.";
const char* const dichte_fehler = "Im Feld 'Dichte in kg/l' steht keine Zahl größer als 0.";
const char* const poz_fehler = "Im Feld 'Peroxidzahl' steht keine Zahl, die 0 oder größer ist.";
// A 1 followed by 400 zeros is 10^400, beyond the largest double of about 1.8 x 10^308, so it
// reads as no finite number.
const std::string riesig = "1" + std::string(400, '0');

// Where a message is expected, the lenient value is nothing, because invalid text counts as empty
// while typing. "-0" is accepted as 0 by the 0-or-more rule, and a fuel amount of 0 is valid while
// a density of 0 is not.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Zahlfeldlesen,
    testing::Values(
        ZahlFall{"Komma", Zahlfeld::dichte, "0,915", 0.915, nullptr},
        ZahlFall{"Punkt_als_Komma", Zahlfeld::dichte, "0.915", 0.915, nullptr},
        ZahlFall{"Leerzeichen_und_Tabulator", Zahlfeld::oel_liter, " \t1087,5 ", 1087.5, nullptr},
        ZahlFall{"geschuetzte_Leerzeichen", Zahlfeld::oel_liter,
                 "\xc2\xa0"
                 "1087,5\xe2\x80\x83",
                 1087.5, nullptr},
        ZahlFall{"Komma_ohne_Stellen", Zahlfeld::oel_liter, "1000,", 1000, nullptr},
        ZahlFall{"Komma_vorn", Zahlfeld::dichte, ",92", 0.92, nullptr},
        // The point is read as the comma before anything else, so it is never a thousands point.
        ZahlFall{"Punkt_vor_drei_Stellen", Zahlfeld::oel_liter, "1.087", 1.087, nullptr},
        ZahlFall{"leer", Zahlfeld::oel_liter, "", std::nullopt, nullptr},
        ZahlFall{"nur_Leerzeichen", Zahlfeld::methanolfaktor, "   ", std::nullopt, nullptr},
        ZahlFall{"Peroxidzahl_0", Zahlfeld::peroxidzahl, "0", 0, nullptr},
        ZahlFall{"Peroxidzahl_minus_0", Zahlfeld::peroxidzahl, "-0", 0, nullptr},
        ZahlFall{"Glycerin_0", Zahlfeld::glycerin_kg, "0", 0, nullptr},
        ZahlFall{"keine_Zahl", Zahlfeld::oel_liter, "viel", std::nullopt, liter_fehler},
        ZahlFall{"Dichte_0", Zahlfeld::dichte, "0", std::nullopt, dichte_fehler},
        ZahlFall{"Dichte_negativ", Zahlfeld::dichte, "-0,9", std::nullopt, dichte_fehler},
        ZahlFall{"Peroxidzahl_negativ", Zahlfeld::peroxidzahl, "-1", std::nullopt, poz_fehler},
        ZahlFall{"Peroxidzahl_keine_Zahl", Zahlfeld::peroxidzahl, "5 mg", std::nullopt, poz_fehler},
        // A thousands point after the comma: after the point becomes a comma, two commas.
        ZahlFall{"Tausenderpunkt_nach_Komma", Zahlfeld::methanolfaktor, "1.260,5", std::nullopt,
                 "Im Feld 'Methanolfaktor' steht keine Zahl größer als 0."},
        ZahlFall{"zwei_Punkte", Zahlfeld::methanolfaktor, "1.2.6", std::nullopt,
                 "Im Feld 'Methanolfaktor' steht keine Zahl größer als 0."},
        ZahlFall{"Exponent", Zahlfeld::temperatur_1, "5e1", std::nullopt,
                 "Im Feld 'Temperatur 1. Umesterung' steht keine Zahl größer als 0."},
        // Digits beyond the range of a double: no finite number.
        ZahlFall{"unendlich", Zahlfeld::temperatur_2, riesig.c_str(), std::nullopt,
                 "Im Feld 'Temperatur 2. Umesterung' steht keine Zahl größer als 0."},
        ZahlFall{"Glycerin_negativ", Zahlfeld::glycerin_kg, "-0,5", std::nullopt,
                 "Im Feld 'Glycerin abgelassen in kg' steht keine Zahl, die 0 oder größer ist."},
        ZahlFall{"Kraftstoff_0", Zahlfeld::kraftstoff_liter, "0", 0, nullptr},
        ZahlFall{"Kraftstoff_mit_Punkt", Zahlfeld::kraftstoff_liter, "1050.5", 1050.5, nullptr},
        ZahlFall{"Kraftstoff_negativ", Zahlfeld::kraftstoff_liter, "-1", std::nullopt,
                 "Im Feld 'Kraftstoff gewonnen in l' steht keine Zahl, die 0 oder größer ist."}),
    Zeilenname());

// ---- the titration rows ------------------------------------------------------------------

// While typing, an incomplete row is left out; each row's result stays with its row.
TEST(Titrationszeilen, UnvollstaendigeZeilenFehlenBeimTippen) {
    Chargeneingabe e = beispieleingabe();
    // The first FFA row is blank (a lone space counts as blank) and the third lacks its normality;
    // both are left out, so only the second row is read and becomes position 0.
    e.ffa = {{{"", " ", ""}, {"10,2", "0,1", "10,1"}, {"9,9", "", "9,8"}}};
    // A consumed amount of 0 leaves the first catalyst row incomplete, because titration values
    // must be above 0; the empty second row is skipped, so the third row becomes position 0.
    e.kat = {{{"1", "0,1", "0"}, {"", "", ""}, {"1,1", "0,1", "17,4"}}};
    const Chargenlesung l = charge_lesen(e, Pruefung::nachsichtig);
    ASSERT_TRUE(l.charge.has_value());
    erwarte_titrationen(l.charge->ffa, {{10.2, 0.1, 10.1}});
    erwarte_titrationen(l.charge->kat, {{1.1, 0.1, 17.4}});
    EXPECT_EQ(l.ffa_zeilen, (Zeilen{std::nullopt, 0, std::nullopt}));
    EXPECT_EQ(l.kat_zeilen, (Zeilen{std::nullopt, std::nullopt, 0}));
    // Only the second sample FFA row remains, with its result of 2.79.
    EXPECT_EQ(l.auswertung.ffa.ergebnisse, (std::vector<std::optional<double>>{2.79}));
    // With a single catalyst result, 8.88 is both that result and the mean.
    EXPECT_EQ(l.auswertung.kat.mittel, 8.88);
}

// Which of the place fields count depends on ort: zahl for Ort::zahl; art, zeile and feld for
// Ort::titration. The other fields are filled with {}, nullptr or 0 and are not checked.
struct FehlerFall {
    const char* name;
    std::function<void(Chargeneingabe&)> aendern;
    const char* meldung;
    Eingabefehler::Ort ort;
    Zahlfeld zahl;            // Ort::zahl
    const Titrationsart* art; // Ort::titration
    std::size_t zeile;        // Ort::titration
    Titrationsfeld feld;      // Ort::titration
};

std::ostream& operator<<(std::ostream& os, const FehlerFall& f) {
    return os << f.name;
}

class ErsterFehler : public testing::TestWithParam<FehlerFall> {};

// Any strict error leaves no charge, empty row maps and an evaluation without stages.
TEST_P(ErsterFehler, WirdGenanntUndGezeigt) {
    const FehlerFall& f = GetParam();
    Chargeneingabe e = beispieleingabe();
    f.aendern(e);
    const Chargenlesung l = charge_lesen(e, Pruefung::streng);
    ASSERT_TRUE(l.fehler.has_value());
    EXPECT_EQ(l.fehler->text, f.meldung);
    EXPECT_EQ(l.fehler->ort, f.ort);
    if (f.ort == Eingabefehler::Ort::zahl) {
        EXPECT_EQ(l.fehler->zahl, f.zahl);
    }
    if (f.ort == Eingabefehler::Ort::titration) {
        EXPECT_EQ(l.fehler->art, f.art);
        EXPECT_EQ(l.fehler->zeile, f.zeile);
        EXPECT_EQ(l.fehler->feld, f.feld);
    }
    EXPECT_FALSE(l.charge.has_value());
    EXPECT_EQ(l.ffa_zeilen, Zeilen{});
    EXPECT_FALSE(l.auswertung.erste.has_value());
}

// The message counts rows from 1 ("2."), while the error's zeile counts from 0, so the cases below
// give 1.
const char* const zweite_ffa_unvollstaendig =
    "Die 2. FFA-Titration ist unvollständig: Einwaage, Normalität und verbrauchte Lösung müssen "
    "Zahlen größer als 0 sein.";

using Ort = Eingabefehler::Ort;
using TF = Titrationsfeld;

// The field reported is the first one not valid in the order einwaage, normalitaet, menge:
// {"10","",""} gives normalitaet, {"","","10"} gives einwaage, and {"1","0,1","0"} gives menge,
// because 0 is not above 0.
INSTANTIATE_TEST_SUITE_P(
    Faelle, ErsterFehler,
    testing::Values(FehlerFall{"Nummer_leer",
                               [](Chargeneingabe& e) { e.nummer.clear(); },
                               "Bitte eine Chargennummer eingeben.",
                               Ort::nummer,
                               {},
                               nullptr,
                               0,
                               {}},
                    FehlerFall{"Nummer_nur_Leerzeichen",
                               [](Chargeneingabe& e) { e.nummer = " \t "; },
                               "Bitte eine Chargennummer eingeben.",
                               Ort::nummer,
                               {},
                               nullptr,
                               0,
                               {}},
                    // Only the mass typed: the normality is the first value missing.
                    FehlerFall{"Titration_halb",
                               [](Chargeneingabe& e) {
                                   e.ffa[1] = {"10", "", ""};
                               },
                               zweite_ffa_unvollstaendig,
                               Ort::titration,
                               {},
                               &ffa_titration,
                               1,
                               TF::normalitaet},
                    FehlerFall{"Titration_nur_Menge",
                               [](Chargeneingabe& e) {
                                   e.ffa[1] = {"", "", "10"};
                               },
                               zweite_ffa_unvollstaendig,
                               Ort::titration,
                               {},
                               &ffa_titration,
                               1,
                               TF::einwaage},
                    FehlerFall{
                        "Titration_mit_0",
                        [](Chargeneingabe& e) {
                            e.kat[2] = {"1", "0,1", "0"};
                        },
                        "Die 3. Katalysator-Titration ist unvollständig: Einwaage, Normalität und "
                        "verbrauchte Lösung müssen Zahlen größer als 0 sein.",
                        Ort::titration,
                        {},
                        &kat_titration,
                        2,
                        TF::menge},
                    // The first rule broken in the form's order is named: the density before the
                    // titrations, the titrations before the peroxide value.
                    FehlerFall{"Dichte_vor_Titration",
                               [](Chargeneingabe& e) {
                                   e.ffa[1] = {"10", "", ""};
                                   zahl(e, Zahlfeld::dichte) = "0";
                                   zahl(e, Zahlfeld::peroxidzahl) = "-1";
                               },
                               "Im Feld 'Dichte in kg/l' steht keine Zahl größer als 0.",
                               Ort::zahl,
                               Zahlfeld::dichte,
                               nullptr,
                               0,
                               {}},
                    FehlerFall{"Titration_vor_Peroxidzahl",
                               [](Chargeneingabe& e) {
                                   e.ffa[1] = {"10", "", ""};
                                   zahl(e, Zahlfeld::peroxidzahl) = "-1";
                               },
                               zweite_ffa_unvollstaendig,
                               Ort::titration,
                               {},
                               &ffa_titration,
                               1,
                               TF::normalitaet},
                    FehlerFall{"FFA_vor_Katalysator",
                               [](Chargeneingabe& e) {
                                   // The first catalyst row is also invalid, but the FFA rows are
                                   // checked first, so the second FFA row is reported.
                                   e.kat[0] = {"x", "", ""};
                                   e.ffa[1] = {"10", "", ""};
                               },
                               zweite_ffa_unvollstaendig,
                               Ort::titration,
                               {},
                               &ffa_titration,
                               1,
                               TF::normalitaet},
                    FehlerFall{"Nummer_vor_allem",
                               [](Chargeneingabe& e) {
                                   // The batch number comes before every number field, so the bad
                                   // oil amount is not the error reported.
                                   e.nummer.clear();
                                   zahl(e, Zahlfeld::oel_liter) = "viel";
                               },
                               "Bitte eine Chargennummer eingeben.",
                               Ort::nummer,
                               {},
                               nullptr,
                               0,
                               {}}),
    Zeilenname());

// ---- the finished fuel ---------------------------------------------------------------------

// The sample batch with its fuel tests typed: the soap rows in their order (an empty row between
// them keeps each result with its row), the fallout, the wash water, the notes and the fuel; the
// prices and limits that come with the input reach the batch and its evaluation.
TEST(Kraftstoffeingabe, TestsUndKraftstoffWieGetippt) {
    Chargeneingabe e = beispieleingabe();
    e.katalysator = Katalysator::naoh;
    // The middle soap row is blank and skipped; the third row's 0 ml is valid, since a soap amount
    // need only be 0 or more, so it reads as position 1.
    e.seife = {{{"10", "0,01", "2,2"}, {"", " ", ""}, {"10", "0.01", "0"}}};
    e.umsetzung = Umsetzungsprobe::ausfall;
    e.ausfall = " 0,5 ";
    e.waschbild = Waschbild::trueb;
    e.pruefnotizen = "nach 24 h";
    zahl(e, Zahlfeld::kraftstoff_liter) = "1050";
    // Prices are optional for each kind and must reach the batch as given, the missing ones
    // included.
    e.preise = {0.8, std::nullopt, 1.5, std::nullopt};
    e.grenzen.seife_ppm = 300;
    for (Pruefung pruefung : {Pruefung::nachsichtig, Pruefung::streng}) {
        const Chargenlesung l = charge_lesen(e, pruefung);
        ASSERT_FALSE(l.fehler.has_value()) << l.fehler->text;
        ASSERT_TRUE(l.charge.has_value());
        const Charge& c = *l.charge;
        EXPECT_EQ(c.katalysator, Katalysator::naoh);
        ASSERT_EQ(c.seife.size(), 2u);
        EXPECT_EQ(c.seife[1].einwaage, 10);
        EXPECT_EQ(c.seife[1].normalitaet, 0.01);
        EXPECT_EQ(c.seife[1].menge, 0);
        EXPECT_EQ(l.seife_zeilen, (Zeilen{0, std::nullopt, 1}));
        EXPECT_EQ(c.ausfall_ml, 0.5);
        EXPECT_EQ(c.waschbild, Waschbild::trueb);
        EXPECT_EQ(c.pruefnotizen, "nach 24 h");
        EXPECT_EQ(c.kraftstoff_liter, 1050);
        EXPECT_EQ(c.preise, (Preise{0.8, std::nullopt, 1.5, std::nullopt}));
        // 2,2 ml x 0,01 x 304,4 x 1000 / 10 g = 669,68 -> 670 ppm sodium oleate; and 0.
        EXPECT_EQ(l.auswertung.qualitaet.seife.ergebnisse, (std::vector<double>{670, 0}));
        // Results of 670 and 0 ppm lie far apart, which sets the repeat warning.
        EXPECT_TRUE(l.auswertung.qualitaet.seife.wiederholen);
        EXPECT_TRUE(l.auswertung.qualitaet.nachbehandlung_noetig);
        // The mean 335 ppm is over the limit of 300.
        ASSERT_EQ(l.auswertung.grenzverletzungen.size(), 1u);
        EXPECT_EQ(l.auswertung.grenzverletzungen[0].text,
                  "Seife 335 ppm über dem Grenzwert von 300 ppm");
    }
}

// The conversion test as chosen: not done is nothing (whatever the fallout field holds), passed
// is 0 ml, a fallout is what is typed; while typing, a fallout that is not valid is not done.
TEST(Kraftstoffeingabe, Umsetzungsprobe) {
    // nachsichtig is the expected fallout from the lenient reading, and also from the strict one
    // when meldung is nullptr.
    struct Fall {
        Umsetzungsprobe wahl;
        const char* text;
        std::optional<double> nachsichtig;
        const char* meldung; // nullptr: read so when saving as well
    };
    const char* const keine_zahl =
        "Im Feld 'Ausfall in ml' steht keine Zahl, die 0 oder größer ist.";
    // Not done ignores the text "2" and gives nothing; passed ignores the empty text and gives 0
    // ml. 3 ml is accepted and 3,1 is rejected as more than the sample holds. An empty field is an
    // error only when a fallout is chosen.
    const Fall faelle[] = {
        {Umsetzungsprobe::nicht_gemacht, "2", std::nullopt, nullptr},
        {Umsetzungsprobe::bestanden, "", 0, nullptr},
        {Umsetzungsprobe::ausfall, "0,25", 0.25, nullptr},
        {Umsetzungsprobe::ausfall, "3", 3, nullptr},
        {Umsetzungsprobe::ausfall, "0", 0, nullptr},
        {Umsetzungsprobe::ausfall, "", std::nullopt, keine_zahl},
        {Umsetzungsprobe::ausfall, "-0,1", std::nullopt, keine_zahl},
        {Umsetzungsprobe::ausfall, "3,1", std::nullopt,
         "Der Ausfall kann nicht mehr als die 3 ml der Probe sein."},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        Chargeneingabe e = beispieleingabe();
        e.umsetzung = f.wahl;
        e.ausfall = f.text;
        // The lenient reading always yields a charge, even when the fallout text would fail on
        // saving.
        const Chargenlesung locker = charge_lesen(e, Pruefung::nachsichtig);
        ASSERT_TRUE(locker.charge.has_value());
        EXPECT_EQ(locker.charge->ausfall_ml, f.nachsichtig);
        const Chargenlesung streng = charge_lesen(e, Pruefung::streng);
        if (!f.meldung) {
            ASSERT_TRUE(streng.charge.has_value());
            EXPECT_EQ(streng.charge->ausfall_ml, f.nachsichtig);
            continue;
        }
        // Fallout errors are placed at Ort::ausfall, which has no Zahlfeld, so only the place and
        // the text are checked.
        ASSERT_TRUE(streng.fehler.has_value());
        EXPECT_EQ(streng.fehler->ort, Eingabefehler::Ort::ausfall);
        EXPECT_EQ(streng.fehler->text, f.meldung);
    }
}

// A soap row that is not valid: while typing it is left out, the others keep their rows; on
// saving the first one is named with the field the focus goes to. Its rules are checked after
// the glycerin and before the fallout and the fuel.
TEST(Kraftstoffeingabe, Seifenzeilen) {
    struct Fall {
        Titrationszeile zeile;
        Titrationsfeld feld;
        const char* meldung;
    };
    // Mass and normality must be above 0 and the amount only 0 or more; a word in the amount field
    // gives the same message as a negative number.
    const Fall faelle[] = {
        {{"10", "", ""},
         Titrationsfeld::normalitaet,
         "Die 2. Seifentitration ist ungültig: im Feld 'Normalität der HCl - Lösung' steht keine "
         "Zahl größer als 0."},
        {{"0", "0,01", "2"},
         Titrationsfeld::einwaage,
         "Die 2. Seifentitration ist ungültig: im Feld 'Einwaage Kraftstoff in g' steht keine "
         "Zahl größer als 0."},
        {{"10", "0,01", "-2"},
         Titrationsfeld::menge,
         "Die 2. Seifentitration ist ungültig: im Feld 'verbrauchte HCl - Lösung in ml' steht "
         "keine Zahl, die 0 oder größer ist."},
        {{"10", "0,01", "zwei"},
         Titrationsfeld::menge,
         "Die 2. Seifentitration ist ungültig: im Feld 'verbrauchte HCl - Lösung in ml' steht "
         "keine Zahl, die 0 oder größer ist."},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.meldung);
        Chargeneingabe e = beispieleingabe();
        // The invalid row sits between two valid ones, so the lenient row map has to skip it while
        // keeping the third row's result.
        e.seife = {{{"10", "0,01", "2"}, f.zeile, {"20", "0,01", "4"}}};
        // Later fields that are wrong as well are not named first.
        e.umsetzung = Umsetzungsprobe::ausfall;
        // 9 ml exceeds the 3 ml sample and -5 l fuel is negative; both would be errors, but the
        // soap row must be reported before them.
        e.ausfall = "9";
        zahl(e, Zahlfeld::kraftstoff_liter) = "-5";
        const Chargenlesung locker = charge_lesen(e, Pruefung::nachsichtig);
        ASSERT_TRUE(locker.charge.has_value());
        // The invalid second row has no position; the third row moves up to position 1.
        EXPECT_EQ(locker.seife_zeilen, (Zeilen{0, std::nullopt, 1}));
        // 2 x 0,01 x 320,56 x 1000 / 10 = 641,12 and 4 x 0,01 x 320,56 x 1000 / 20 = 641,12.
        EXPECT_EQ(locker.auswertung.qualitaet.seife.ergebnisse, (std::vector<double>{641, 641}));
        const Chargenlesung streng = charge_lesen(e, Pruefung::streng);
        ASSERT_TRUE(streng.fehler.has_value());
        EXPECT_EQ(streng.fehler->ort, Eingabefehler::Ort::seife);
        // zeile counts from 0, so the second row is 1, while the message says "2.".
        EXPECT_EQ(streng.fehler->zeile, 1u);
        EXPECT_EQ(streng.fehler->feld, f.feld);
        EXPECT_EQ(streng.fehler->text, f.meldung);
        // A strict error empties the row maps, as it does for titrations.
        EXPECT_EQ(streng.seife_zeilen, Zeilen{});
    }
    // The glycerin before the soap.
    Chargeneingabe e = beispieleingabe();
    e.seife[0] = {"x", "", ""};
    // A negative glycerin amount and an invalid first soap row together: the error must be the
    // glycerin field's.
    zahl(e, Zahlfeld::glycerin_kg) = "-1";
    const Chargenlesung l = charge_lesen(e, Pruefung::streng);
    ASSERT_TRUE(l.fehler.has_value());
    EXPECT_EQ(l.fehler->ort, Eingabefehler::Ort::zahl);
    EXPECT_EQ(l.fehler->zahl, Zahlfeld::glycerin_kg);
}

} // namespace
