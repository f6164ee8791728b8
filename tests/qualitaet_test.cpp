/*
 * Tests the quality-check arithmetic: soap in ppm from one HCl titration, the evaluation of up to
 * three titrations of a batch, the refusal of bad input with a numbered German message, the
 * conversion test judged from the fallout in ml, and the display texts. The ppm formula the cases
 * trace is ml × normality × soap molar mass × 1000 / weigh-in in g, rounded to a whole number. A
 * batch gives one rounded result per titration and a rounded mean, and asks for a repeat when the
 * spread is more than 5 % of the mean. Most tests are value-parameterised: each case struct names
 * itself through operator<<, and Zeilenname is passed to INSTANTIATE_TEST_SUITE_P as the name
 * generator.
 */
#include "calc/qualitaet.h"

#include "tests/support/Zeilenname.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// NaN and infinity feed the refusal cases: a weigh-in or fallout of NaN and an acid volume of
// infinity must each get the same message as a zero or negative value.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double unendlich = std::numeric_limits<double>::infinity();

// Short names for the two catalysts, so the case tables stay one line per case.
constexpr Katalysator koh = Katalysator::koh;
constexpr Katalysator naoh = Katalysator::naoh;

// ---- one soap titration ------------------------------------------------------------------

struct SeifenFall {
    const char* name;
    Katalysator katalysator;
    // In order: weigh-in in g, normality of the HCl, acid used in ml.
    Seifentitration titration; // g, n, ml
    // Expected whole ppm, compared exactly, so seife_berechnen must return an already rounded
    // double.
    double ppm;
};

// Prints only the case name, so gtest's failure output names the case instead of dumping the
// struct.
std::ostream& operator<<(std::ostream& os, const SeifenFall& f) {
    return os << f.name;
}

class Seife : public testing::TestWithParam<SeifenFall> {};

TEST_P(Seife, InPpm) {
    const SeifenFall& f = GetParam();
    // Exact equality works because the result is rounded, e.g. 961,68 becomes 962.
    EXPECT_EQ(seife_berechnen(f.titration, f.katalysator), f.ppm);
}

// Each comment traces the formula; the molar mass is 320,56 for KOH and 304,4 for NaOH, so the
// same titration gives 962 for KOH and 913 for NaOH.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Seife,
    testing::Values(
        // 3 ml x 0,01 n x 320,56 x 1000 / 10 g = 961,68 -> 962.
        SeifenFall{"KOH_g10_n0_01_ml3", koh, {10, 0.01, 3}, 962},
        // The same titration of a NaOH batch: 3 x 0,01 x 304,4 x 1000 / 10 = 913,2 -> 913.
        SeifenFall{"NaOH_g10_n0_01_ml3", naoh, {10, 0.01, 3}, 913},
        // 1,5 x 0,02 x 320,56 x 1000 / 20 = 480,84 -> 481.
        SeifenFall{"KOH_g20_n0_02_ml1_5", koh, {20, 0.02, 1.5}, 481},
        // 0,4 x 0,1 x 304,4 x 1000 / 5 = 2435,2 -> 2435.
        SeifenFall{"NaOH_g5_n0_1_ml0_4", naoh, {5, 0.1, 0.4}, 2435},
        // 0,5 x 0,01 x 304,4 x 1000 / 40 = 38,05 -> 38.
        SeifenFall{"NaOH_g40_n0_01_ml0_5", naoh, {40, 0.01, 0.5}, 38},
        // No acid used: no soap.
        SeifenFall{"KOH_ml0", koh, {10, 0.01, 0}, 0}),
    Zeilenname{});

// The molar masses checked here are the ones the ppm formula multiplies by, so changing either
// moves every ppm case above.
TEST(Katalysator, TexteUndOleate) {
    EXPECT_STREQ(katalysator_text(koh), "KOH");
    EXPECT_STREQ(katalysator_text(naoh), "NaOH");
    EXPECT_EQ(seifen_molmasse(koh), 320.56);
    EXPECT_EQ(seifen_molmasse(naoh), 304.4);
    // The program's default.
    EXPECT_EQ(Qualitaetspruefung{}.katalysator, koh);
}

// ---- the titrations of a batch -----------------------------------------------------------

// With 32,056 g and 0,01 n a KOH titration gives 100 ppm per ml, with 30,44 g and 0,01 n a NaOH
// titration too.
constexpr double g_koh = 32.056;
// These weigh-ins make ppm equal to ml × 100, e.g. 3,9 × 0,01 × 320,56 × 1000 / 32,056 = 390, so
// the spread cases read in round numbers.
constexpr double g_naoh = 30.44;

struct AuswertungsFall {
    const char* name;
    Katalysator katalysator;
    // Up to three titrations; none is a valid batch with no mean and no warning.
    std::vector<Seifentitration> titrationen;
    std::vector<double> ergebnisse;
    // Empty only when there are no titrations; otherwise the rounded mean.
    std::optional<double> mittel;
    bool wiederholen;
};

std::ostream& operator<<(std::ostream& os, const AuswertungsFall& f) {
    return os << f.name;
}

class Seifenauswertung_ : public testing::TestWithParam<AuswertungsFall> {};

TEST_P(Seifenauswertung_, ErgebnisseMittelUndWarnung) {
    const AuswertungsFall& f = GetParam();
    const Seifenauswertung a = seife_auswerten(f.titrationen, f.katalysator);
    // The text after << is evaluated only when the check fails, so *a.fehler is read only when an
    // error is present.
    EXPECT_FALSE(a.fehler.has_value()) << *a.fehler;
    EXPECT_EQ(a.ergebnisse, f.ergebnisse);
    // Compared as optional, so an empty batch must give nullopt, not 0.
    EXPECT_EQ(a.mittel, f.mittel);
    EXPECT_EQ(a.wiederholen, f.wiederholen);
}

// The cases mark the edges of the 5 % rule: a spread of exactly 5 % of the unrounded mean still
// agrees, anything above asks for a repeat; the mean is rounded half to even.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Seifenauswertung_,
    testing::Values(AuswertungsFall{"keine", koh, {}, {}, std::nullopt, false},
                    AuswertungsFall{"eine", koh, {{10, 0.01, 3}}, {962}, 962, false},
                    // 390, 400, 410: the spread 20 is exactly 5 % of the mean 400, still agreement.
                    AuswertungsFall{"drei_genau_5_Prozent",
                                    koh,
                                    {{g_koh, 0.01, 3.9}, {g_koh, 0.01, 4}, {g_koh, 0.01, 4.1}},
                                    {390, 400, 410},
                                    400,
                                    false},
                    // 390 and 411: 21 is more than 5 % of 400,5 (20,025). The mean 400,5 goes to
                    // the even 400.
                    AuswertungsFall{"zwei_knapp_ueber_5_Prozent",
                                    koh,
                                    {{g_koh, 0.01, 3.9}, {g_koh, 0.01, 4.11}},
                                    {390, 411},
                                    400,
                                    true},
                    // (390 + 391 + 400) / 3 = 393,67 -> 394; spread 10 of 19,7 allowed.
                    AuswertungsFall{"Mittel_gerundet",
                                    koh,
                                    {{g_koh, 0.01, 3.9}, {g_koh, 0.01, 3.91}, {g_koh, 0.01, 4}},
                                    {390, 391, 400},
                                    394,
                                    false},
                    // 1000 and 1200 ppm of sodium oleate: 200 is far above 5 % of 1100.
                    AuswertungsFall{"NaOH_weit_auseinander",
                                    naoh,
                                    {{g_naoh, 0.01, 10}, {g_naoh, 0.01, 12}},
                                    {1000, 1200},
                                    1100,
                                    true}),
    Zeilenname{});

// ---- inputs refused ----------------------------------------------------------------------

struct FehlerFall {
    const char* name;
    std::vector<Seifentitration> titrationen;
    std::string text;
};

std::ostream& operator<<(std::ostream& os, const FehlerFall& f) {
    return os << f.name;
}

class Seifenfehler : public testing::TestWithParam<FehlerFall> {};

TEST_P(Seifenfehler, WirdAbgelehntOhneErgebnis) {
    const FehlerFall& f = GetParam();
    // The catalyst does not matter here, since every case is refused before any ppm is computed.
    const Seifenauswertung a = seife_auswerten(f.titrationen, koh);
    EXPECT_EQ(a.fehler, f.text);
    // A refusal leaves everything empty, even when the titrations before the bad one were valid,
    // as in Normalitaet_0_in_der_zweiten.
    EXPECT_TRUE(a.ergebnisse.empty());
    EXPECT_FALSE(a.mittel.has_value());
    EXPECT_FALSE(a.wiederholen);
}

// Zero, negative and NaN weigh-ins share one message; titrations are numbered from 1.
const std::string einwaage_fehler = "Die 1. Seifentitration ist ungültig: im Feld 'Einwaage "
                                    "Kraftstoff in g' steht keine Zahl größer als 0.";

// For Ergebnis_unendlich: 1e10 × 1 × 320,56 × 1000 / 1e-300 is about 3,2e315, beyond the largest
// double, so the result is infinite. A fourth titration is refused whatever its values.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Seifenfehler,
    testing::Values(
        FehlerFall{"Einwaage_0", {{0, 0.01, 3}}, einwaage_fehler},
        FehlerFall{"Einwaage_negativ", {{-10, 0.01, 3}}, einwaage_fehler},
        FehlerFall{"Einwaage_NaN", {{nan, 0.01, 3}}, einwaage_fehler},
        FehlerFall{"Normalitaet_0_in_der_zweiten",
                   {{10, 0.01, 3}, {10, 0, 3}},
                   "Die 2. Seifentitration ist ungültig: im Feld 'Normalität der HCl - Lösung' "
                   "steht keine Zahl größer als 0."},
        FehlerFall{"Menge_negativ_in_der_dritten",
                   {{10, 0.01, 3}, {10, 0.01, 3}, {10, 0.01, -0.1}},
                   "Die 3. Seifentitration ist ungültig: im Feld 'verbrauchte HCl - Lösung in "
                   "ml' steht keine Zahl, die 0 oder größer ist."},
        FehlerFall{"Menge_unendlich",
                   {{10, 0.01, unendlich}},
                   "Die 1. Seifentitration ist ungültig: im Feld 'verbrauchte HCl - Lösung in "
                   "ml' steht keine Zahl, die 0 oder größer ist."},
        // Valid inputs whose result no double holds.
        FehlerFall{"Ergebnis_unendlich",
                   {{1e-300, 1, 1e10}},
                   "Die 1. Seifentitration ergibt keine endliche Zahl: bitte die Eingaben "
                   "prüfen."},
        FehlerFall{"vier_Titrationen",
                   {{10, 0.01, 3}, {10, 0.01, 3}, {10, 0.01, 3}, {10, 0.01, 3}},
                   "Eine Charge nimmt höchstens 3 Seifentitrationen auf."}),
    Zeilenname{});

// ---- conversion test and the batch's tests together --------------------------------------

struct UmsetzungsFall {
    const char* name;
    // Empty means the conversion test was not done.
    std::optional<double> ausfall_ml;
    // Empty when the test was not done or its input was refused.
    std::optional<bool> bestanden;
    bool nachbehandlung;
    std::optional<std::string> fehler;
};

std::ostream& operator<<(std::ostream& os, const UmsetzungsFall& f) {
    return os << f.name;
}

class Umsetzung : public testing::TestWithParam<UmsetzungsFall> {};

TEST_P(Umsetzung, BestandenOderNachbehandlung) {
    const UmsetzungsFall& f = GetParam();
    Qualitaetspruefung p;
    // Only the fallout is set; the soap list stays empty and the catalyst stays at its default.
    p.ausfall_ml = f.ausfall_ml;
    const Qualitaetsauswertung a = qualitaet_auswerten(p);
    EXPECT_EQ(a.umsetzung_bestanden, f.bestanden);
    EXPECT_EQ(a.nachbehandlung_noetig, f.nachbehandlung);
    EXPECT_EQ(a.fehler, f.fehler);
}

const std::string ausfall_keine_zahl =
    "Im Feld 'Ausfall in ml' steht keine Zahl, die 0 oder größer ist.";

// 0 ml passes; anything above 0 up to the 3 ml of the sample fails and needs after-treatment; 3,0
// is still accepted and only more is refused.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Umsetzung,
    testing::Values(UmsetzungsFall{"nicht_gemacht", std::nullopt, std::nullopt, false,
                                   std::nullopt},
                    UmsetzungsFall{"bestanden", 0.0, true, false, std::nullopt},
                    UmsetzungsFall{"Ausfall_0_1_ml", 0.1, false, true, std::nullopt},
                    UmsetzungsFall{"alles_ausgefallen", 3.0, false, true, std::nullopt},
                    UmsetzungsFall{"mehr_als_die_Probe", 3.1, std::nullopt, false,
                                   "Der Ausfall kann nicht mehr als die 3 ml der Probe sein."},
                    UmsetzungsFall{"negativ", -0.5, std::nullopt, false, ausfall_keine_zahl},
                    UmsetzungsFall{"NaN", nan, std::nullopt, false, ausfall_keine_zahl}),
    Zeilenname{});

TEST(Qualitaet, SeifeUndUmsetzungZusammen) {
    Qualitaetspruefung p;
    p.katalysator = naoh;
    // 3,1 × 0,01 × 304,4 × 1000 / 10 = 943,64, which rounds to 944.
    p.seife = {{10, 0.01, 3}, {10, 0.01, 3.1}}; // 913,2 and 943,64
    p.ausfall_ml = 0.2;
    p.waschbild = Waschbild::trueb;
    const Qualitaetsauswertung a = qualitaet_auswerten(p);
    EXPECT_FALSE(a.fehler.has_value());
    EXPECT_EQ(a.seife.ergebnisse, (std::vector<double>{913, 944}));
    // (913 + 944) / 2 = 928,5 -> 928 (to the even); 31 is within 5 % of 928,5 (46,4).
    EXPECT_EQ(a.seife.mittel, 928);
    EXPECT_FALSE(a.seife.wiederholen);
    EXPECT_EQ(a.umsetzung_bestanden, false);
    // After-treatment follows from the failed conversion test (0,2 ml of fallout).
    EXPECT_TRUE(a.nachbehandlung_noetig);
    EXPECT_STREQ(nachbehandlung_text, "Nachbehandlung nötig");
}

// Both the soap and the fallout are invalid here, and the soap's message is the one reported.
TEST(Qualitaet, ErsterFehlerIstDerSeife) {
    Qualitaetspruefung p;
    p.seife = {{10, -1, 3}};
    p.ausfall_ml = -1;
    EXPECT_EQ(qualitaet_auswerten(p).fehler,
              "Die 1. Seifentitration ist ungültig: im Feld 'Normalität der HCl - Lösung' steht "
              "keine Zahl größer als 0.");
    // A valid fallout is judged although a soap titration is not.
    p.ausfall_ml = 0;
    EXPECT_EQ(qualitaet_auswerten(p).umsetzung_bestanden, true);
}

TEST(Waschbild, Texte) {
    // The texts carry umlauts, so they are checked byte for byte with STREQ.
    EXPECT_STREQ(waschbild_text(Waschbild::klar), "klar");
    EXPECT_STREQ(waschbild_text(Waschbild::trueb), "trüb");
    EXPECT_STREQ(waschbild_text(Waschbild::emulsion), "Emulsion");
}

} // namespace
