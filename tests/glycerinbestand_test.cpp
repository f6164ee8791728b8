/*
 * Tests the glycerin stock code. It covers conversion of a value between kg and litres at a given
 * density, the check of one pickup record, the stock as the sum of batch drains minus pickups, and
 * the warning text for a negative stock. The conversions return an empty optional instead of a
 * number for a density of zero, below zero or NaN, and for a result that is not finite. Litres
 * come out whole and kg to one decimal, as the worked rows show.
 */
#include "calc/glycerinbestand.h"

#include "tests/support/Zeilenname.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr std::optional<double> nichts = std::nullopt;

struct UmrechnungsFall {
    const char* name;
    double wert;
    double dichte;
    std::optional<double> liter; // of wert as kg
    std::optional<double> kg;    // of wert as litres
};

std::ostream& operator<<(std::ostream& os, const UmrechnungsFall& f) {
    return os << f.name;
}

class Umrechnung : public testing::TestWithParam<UmrechnungsFall> {};

TEST_P(Umrechnung, LiterUndKg) {
    const UmrechnungsFall& f = GetParam();
    // Each row checks both directions from the same wert; EXPECT_EQ on optionals needs equal
    // presence and an exactly equal value.
    EXPECT_EQ(glycerin_liter(f.wert, f.dichte), f.liter);
    EXPECT_EQ(glycerin_kg(f.wert, f.dichte), f.kg);
}

INSTANTIATE_TEST_SUITE_P(Faelle, Umrechnung,
                         testing::Values(
                             // 150 / 1,26 = 119,05 -> 119 l; 150 x 1,26 = 189 kg.
                             UmrechnungsFall{"w150_d1_26", 150, 1.26, 119.0, 189.0},
                             // 794 / 1,26 = 630,16 -> 630 l; 794 x 1,26 = 1000,44 -> 1000,4 kg.
                             UmrechnungsFall{"w794_d1_26", 794, 1.26, 630.0, 1000.4},
                             // 1000 / 1,26 = 793,65 -> 794 l.
                             UmrechnungsFall{"w1000_d1_26", 1000, 1.26, 794.0, 1260.0},
                             UmrechnungsFall{"w126_d1_2", 126, 1.2, 105.0, 151.2},
                             UmrechnungsFall{"Dichte_0", 150, 0, nichts, nichts},
                             UmrechnungsFall{"Dichte_negativ", 150, -1.26, nichts, nichts},
                             UmrechnungsFall{"Dichte_NaN", 150, nan, nichts, nichts}),
                         Zeilenname{});

TEST(Umrechnung, KeineEndlicheZahl) {
    // 1e308 / 1e-10 and 1e308 × 10 both exceed the largest double and become infinity, which must
    // yield nothing rather than an infinite amount.
    EXPECT_EQ(glycerin_liter(1e308, 1e-10), nichts);
    EXPECT_EQ(glycerin_kg(1e308, 10), nichts);
}

TEST(Abholung, Pruefung) {
    // A valid record gives no message; an invalid one gives its German text, which the rows below
    // compare in full.
    EXPECT_EQ(abholung_pruefen({"2026-12-13", 450, "Biogas Meier"}), std::nullopt);
    const std::string masse = "Im Feld 'Masse in kg' steht keine Zahl größer als 0.";
    EXPECT_EQ(abholung_pruefen({"2026-12-13", 0, ""}), masse);
    EXPECT_EQ(abholung_pruefen({"2026-12-13", -20, ""}), masse);
    // NaN is rejected with the same text as zero and a negative mass.
    EXPECT_EQ(abholung_pruefen({"2026-12-13", nan, ""}), masse);
    EXPECT_EQ(abholung_pruefen({"13.12.2026", 450, ""}),
              "Das Datum '13.12.2026' ist kein Tag der Form JJJJ-MM-TT.");
}

struct BestandsFall {
    const char* name;
    std::vector<std::optional<double>> abgelassen;
    std::vector<double> abgeholt;
    double summe_abgelassen;
    double summe_abgeholt;
    double bestand;
    bool unter_null;
};

std::ostream& operator<<(std::ostream& os, const BestandsFall& f) {
    return os << f.name;
}

class Bestand : public testing::TestWithParam<BestandsFall> {};

TEST_P(Bestand, AbgelassenMinusAbgeholt) {
    const BestandsFall& f = GetParam();
    std::vector<Glycerinabholung> abholungen;
    // Only the mass varies between pickups; date and collector are the same for each.
    for (double kg : f.abgeholt)
        abholungen.push_back({"2026-12-13", kg, "Abholer"});
    const Glycerinbestand b = glycerinbestand_berechnen(f.abgelassen, abholungen);
    // All four fields are compared exactly, not within a tolerance; unter_null must be true for
    // any stock below zero, even −0.01.
    EXPECT_EQ(b.abgelassen_kg, f.summe_abgelassen);
    EXPECT_EQ(b.abgeholt_kg, f.summe_abgeholt);
    EXPECT_EQ(b.bestand_kg, f.bestand);
    EXPECT_EQ(b.unter_null, f.unter_null);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Bestand,
    testing::Values(
        BestandsFall{"nichts", {}, {}, 0, 0, 0, false},
        // A batch without glycerin counts nothing.
        BestandsFall{"gewoehnlich", {120.5, nichts, 80.0}, {150}, 200.5, 150, 50.5, false},
        // 40,4 + 20,7 adds up to 61,099999... in binary: all of it picked up is still 0.
        BestandsFall{"genau_alles_abgeholt", {40.4, 20.7}, {61.1}, 61.1, 61.1, 0, false},
        BestandsFall{"unter_null", {40.0}, {30, 22.5}, 40, 52.5, -12.5, true},
        BestandsFall{"nur_abgeholt", {}, {0.01}, 0, 0.01, -0.01, true}),
    Zeilenname{});

TEST(Bestand, Warnung) {
    // 40 kg drained and 30 + 22.5 = 52.5 kg picked up give −12.5, which the warning writes with a
    // decimal comma.
    const Glycerinbestand b =
        glycerinbestand_berechnen({40.0}, {{"2026-12-01", 30, "A"}, {"2026-12-13", 22.5, "B"}});
    EXPECT_EQ(bestandswarnung(b),
              "Der Glycerinbestand liegt bei -12,5 kg: es wurde mehr abgeholt als in den Chargen "
              "abgelassen. Bitte die Abholungen und Chargen prüfen.");
}

} // namespace
