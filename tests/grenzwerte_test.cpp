/*
 * Tests two checks on soap, fallout, wash-water and yield values. grenzen_verletzt reports each
 * measured value beyond its limit, in the order soap, fallout, wash water, yield, each with a
 * German text in decimal-comma form. Soap and fallout fail above their limit, yield fails below it
 * and wash water fails when worse; a value exactly at its limit passes. A missing value or a
 * missing limit skips that check. grenzwerte_pruefen checks typed limits and returns an error text
 * or nothing.
 */
#include "calc/grenzwerte.h"

#include "tests/support/Zeilenname.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Verletzungen = std::vector<std::pair<Grenze, std::string>>;

// Turns each violation into a pair so whole lists compare with EXPECT_EQ and print on failure.
Verletzungen verletzt(const Pruefwerte& werte, const Grenzwerte& grenzen) {
    Verletzungen liste;
    for (const Grenzverletzung& v : grenzen_verletzt(werte, grenzen))
        liste.emplace_back(v.grenze, v.text);
    return liste;
}

// Soap 2000 ppm, fallout 0 ml, the wash water cloudy at worst, yield at least 90 %.
const Grenzwerte grenzen{2000.0, 0.0, Waschbild::trueb, 90.0};

struct GrenzFall {
    const char* name;
    Pruefwerte werte;
    Verletzungen verletzungen;
};

std::ostream& operator<<(std::ostream& os, const GrenzFall& f) {
    return os << f.name;
}

class Grenzen : public testing::TestWithParam<GrenzFall> {};

TEST_P(Grenzen, WasDarueberLiegt) {
    const GrenzFall& f = GetParam();
    // Compared as lists, so order and full text both count.
    EXPECT_EQ(verletzt(f.werte, grenzen), f.verletzungen);
}

// alle_vier shows the fixed order, and that 3 prints without decimals while 2000,5 keeps one.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Grenzen,
    testing::Values(
        GrenzFall{"alles_innerhalb", {1500.0, 0.0, Waschbild::klar, 96.5}, {}},
        // A result exactly at its limit is within it.
        GrenzFall{"alles_genau_am_Grenzwert", {2000.0, 0.0, Waschbild::trueb, 90.0}, {}},
        GrenzFall{"nichts_gemessen", {}, {}},
        GrenzFall{"Seife_darueber",
                  {2435.0, std::nullopt, std::nullopt, std::nullopt},
                  {{Grenze::seife, "Seife 2435 ppm über dem Grenzwert von 2000 ppm"}}},
        GrenzFall{"Ausfall_darueber",
                  {std::nullopt, 0.5, std::nullopt, std::nullopt},
                  {{Grenze::ausfall, "Ausfall 0,5 ml über dem Grenzwert von 0 ml"}}},
        GrenzFall{
            "Emulsion",
            {std::nullopt, std::nullopt, Waschbild::emulsion, std::nullopt},
            {{Grenze::waschbild, "Waschwasser Emulsion schlechter als der Grenzwert (trüb)"}}},
        GrenzFall{"Ausbeute_darunter",
                  {std::nullopt, std::nullopt, std::nullopt, 85.2},
                  {{Grenze::ausbeute, "Ausbeute 85,2 % unter dem Mindestwert von 90 %"}}},
        GrenzFall{"alle_vier",
                  {2000.5, 3.0, Waschbild::emulsion, 89.9},
                  {{Grenze::seife, "Seife 2000,5 ppm über dem Grenzwert von 2000 ppm"},
                   {Grenze::ausfall, "Ausfall 3 ml über dem Grenzwert von 0 ml"},
                   {Grenze::waschbild, "Waschwasser Emulsion schlechter als der Grenzwert (trüb)"},
                   {Grenze::ausbeute, "Ausbeute 89,9 % unter dem Mindestwert von 90 %"}}}),
    Zeilenname{});

TEST(Grenzen, OhneGrenzwertWirdNichtsGeprueft) {
    // These values exceed every limit in grenzen, yet with empty Grenzwerte nothing is reported.
    const Pruefwerte schlecht{99999.0, 3.0, Waschbild::emulsion, 1.0};
    EXPECT_EQ(verletzt(schlecht, Grenzwerte{}), Verletzungen{});
    // With only the wash-water limit set, only that check runs; trüb counts as worse than klar.
    Grenzwerte nur_klar;
    nur_klar.waschbild = Waschbild::klar;
    EXPECT_EQ(verletzt({std::nullopt, std::nullopt, Waschbild::trueb, std::nullopt}, nur_klar),
              (Verletzungen{
                  {Grenze::waschbild, "Waschwasser trüb schlechter als der Grenzwert (klar)"}}));
}

// ---- the limits the producer types -------------------------------------------------------

struct EinstellungsFall {
    const char* name;
    Grenzwerte grenzen;
    // nullopt means the limits are accepted; otherwise it holds the expected message in full.
    std::optional<std::string> fehler;
};

std::ostream& operator<<(std::ostream& os, const EinstellungsFall& f) {
    return os << f.name;
}

class Grenzwerteingabe : public testing::TestWithParam<EinstellungsFall> {};

TEST_P(Grenzwerteingabe, Pruefung) {
    const EinstellungsFall& f = GetParam();
    EXPECT_EQ(grenzwerte_pruefen(f.grenzen), f.fehler);
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The edges 0 ppm, 3 ml and 100 % are valid, and 3 ml is the sample size named in the fallout
// error. A NaN yield gets the same kind of field text as a negative value, and a yield above 100
// is accepted.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Grenzwerteingabe,
    testing::Values(
        EinstellungsFall{"keine", {}, std::nullopt},
        EinstellungsFall{"alle_gueltig", grenzen, std::nullopt},
        EinstellungsFall{"Raender_gueltig", {0.0, 3.0, Waschbild::klar, 100.0}, std::nullopt},
        EinstellungsFall{"Seife_negativ",
                         {-1.0, std::nullopt, std::nullopt, std::nullopt},
                         "Im Feld 'Seife höchstens in ppm' steht keine Zahl, die 0 oder größer "
                         "ist."},
        EinstellungsFall{"Ausfall_negativ",
                         {std::nullopt, -0.1, std::nullopt, std::nullopt},
                         "Im Feld 'Ausfall höchstens in ml' steht keine Zahl, die 0 oder größer "
                         "ist."},
        EinstellungsFall{"Ausfall_ueber_der_Probe",
                         {std::nullopt, 3.5, std::nullopt, std::nullopt},
                         "Der Ausfall kann nicht mehr als die 3 ml der Probe sein."},
        EinstellungsFall{"Ausbeute_NaN",
                         {std::nullopt, std::nullopt, std::nullopt, nan},
                         "Im Feld 'Ausbeute mindestens in %' steht keine Zahl, die 0 oder größer "
                         "ist."},
        EinstellungsFall{
            "Ausbeute_ueber_100", {std::nullopt, std::nullopt, std::nullopt, 101.0}, std::nullopt}),
    Zeilenname{});

} // namespace
