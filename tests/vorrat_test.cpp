/*
 * Tests the stock bookkeeping: the text and unit of each substance, the check of a delivery, the
 * reading of a typed quantity, the sums of deliveries and batches with the stock left, the usual
 * batch as a median of recent batches, and the warnings when methanol or catalyst would not last
 * one more usual batch. Each parameterised suite prints a failing case by its name through
 * operator<< and names its rows with Zeilenname. Amounts are always in the order oil, methanol,
 * catalyst.
 */
#include "calc/vorrat.h"

#include "tests/support/Zeilenname.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Ueblich = std::array<std::optional<double>, stoffanzahl>;
// Marks a substance for which no batch gives a usual amount.
constexpr std::optional<double> nichts = std::nullopt;

TEST(Stoff, TexteUndEinheiten) {
    EXPECT_STREQ(stoff_text(Stoff::oel), "Öl");
    EXPECT_STREQ(stoff_text(Stoff::methanol), "Methanol");
    EXPECT_STREQ(stoff_text(Stoff::katalysator), "Katalysator");
    EXPECT_STREQ(stoff_einheit(Stoff::oel), "l");
    EXPECT_STREQ(stoff_einheit(Stoff::methanol), "kg");
    EXPECT_STREQ(stoff_einheit(Stoff::katalysator), "kg");
}

// A valid delivery gives no message. A quantity of 0, below 0 or infinite gives the quantity
// message, and a day that does not exist gives the date message quoting the text as typed.
TEST(Lieferung, Pruefung) {
    EXPECT_EQ(lieferung_pruefen({"2026-12-13", Stoff::methanol, 200, "Chemiehandel Ost"}),
              std::nullopt);
    const std::string menge = "Im Feld 'Menge' steht keine Zahl größer als 0.";
    EXPECT_EQ(lieferung_pruefen({"2026-12-13", Stoff::oel, 0, ""}), menge);
    EXPECT_EQ(lieferung_pruefen({"2026-12-13", Stoff::oel, -5, ""}), menge);
    EXPECT_EQ(
        lieferung_pruefen({"2026-12-13", Stoff::oel, std::numeric_limits<double>::infinity(), ""}),
        menge);
    EXPECT_EQ(lieferung_pruefen({"2026-02-30", Stoff::katalysator, 25, ""}),
              "Das Datum '2026-02-30' ist kein Tag der Form JJJJ-MM-TT.");
}

// A comma or a point is taken as the decimal separator and blanks around the number are dropped. A
// negative number is still read, since rejecting it is lieferung_pruefen's job. Anything else
// gives NaN, including "1.000,5" with a grouping point.
TEST(Menge, Lesen) {
    EXPECT_EQ(menge_lesen("450"), 450);
    EXPECT_EQ(menge_lesen(" 450,5\t"), 450.5);
    EXPECT_EQ(menge_lesen("450.5"), 450.5);
    EXPECT_EQ(menge_lesen("-3"), -3);
    for (const char* keine : {"", "  ", "abc", "4 50", "1.000,5", "12kg"})
        EXPECT_TRUE(std::isnan(menge_lesen(keine))) << keine;
}

// One row: the deliveries and batches put in, and the three sums expected from them.
struct VorratsFall {
    const char* name;
    std::vector<Lieferung> lieferungen;
    std::vector<Verbrauch> chargen;
    Stoffmengen geliefert;
    Stoffmengen verbraucht;
    Stoffmengen bestand;
};

// Lets gtest show a failing row by its name instead of its bytes.
std::ostream& operator<<(std::ostream& os, const VorratsFall& f) {
    return os << f.name;
}

class Vorratsrechnung : public testing::TestWithParam<VorratsFall> {};

// Doubles are compared exactly, so the rounding of the consumption to three places must yield the
// very literals of the rows.
TEST_P(Vorratsrechnung, SummenUndBestand) {
    const VorratsFall& f = GetParam();
    const Vorrat v = vorrat_berechnen(f.lieferungen, f.chargen);
    EXPECT_EQ(v.geliefert, f.geliefert);
    EXPECT_EQ(v.verbraucht, f.verbraucht);
    EXPECT_EQ(v.bestand, f.bestand);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Vorratsrechnung,
    testing::Values(
        VorratsFall{"nichts", {}, {}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        // Oil 1000 + 500,5 = 1500,5 l, less 200 + 150,25 = 350,25 l: 1150,25 l.
        // Methanol 200 + 30 = 230 kg, less 24,56789 + 20,1 = 44,66789 -> 44,668 kg: 185,332 kg.
        // Catalyst 25 kg, less 1,23456 + 0,95 = 2,18456 -> 2,185 kg: 22,815 kg.
        VorratsFall{"Lieferungen_und_Chargen",
                    {{"2026-01-05", Stoff::oel, 1000, "Ölmühle Nord"},
                     {"2026-02-05", Stoff::oel, 500.5, "Ölmühle Nord"},
                     {"2026-01-05", Stoff::methanol, 200, "Chemiehandel"},
                     {"2026-03-01", Stoff::methanol, 30, "Chemiehandel"},
                     {"2026-01-05", Stoff::katalysator, 25, ""}},
                    {{200, 24.56789, 1.23456}, {150.25, 20.1, 0.95}, {0, 0, 0}},
                    {1500.5, 230, 25},
                    {350.25, 44.668, 2.185},
                    {1150.25, 185.332, 22.815}},
        // 0,1 + 0,2 is 0,30000000000000004 in binary; less 0,3 it leaves exactly 0.
        VorratsFall{
            "hebt_sich_auf",
            {{"2026-01-05", Stoff::methanol, 0.1, ""}, {"2026-01-06", Stoff::methanol, 0.2, ""}},
            {{0, 0.3, 0}},
            {0, 0.3, 0},
            {0, 0.3, 0},
            {0, 0, 0}},
        // Batches without the deliveries entered: the stock is below 0.
        VorratsFall{"ohne_Lieferungen",
                    {},
                    {{120, 15.5, 0.75}},
                    {0, 0, 0},
                    {120, 15.5, 0.75},
                    {-120, -15.5, -0.75}}),
    Zeilenname{});

// The expected usual amount per substance, nichts where no counted batch used that substance.
struct UeblichFall {
    const char* name;
    std::vector<Verbrauch> chargen; // oldest first
    Ueblich ueblich;
};

std::ostream& operator<<(std::ostream& os, const UeblichFall& f) {
    return os << f.name;
}

class UeblicheCharge : public testing::TestWithParam<UeblichFall> {};

// Compares all three optional medians at once, nichts included.
TEST_P(UeblicheCharge, Median) {
    EXPECT_EQ(uebliche_charge(GetParam().chargen), GetParam().ueblich);
}

// Twelve batches using 1 to 12 kg of methanol, oldest first; no oil, 0,5 kg catalyst each.
std::vector<Verbrauch> zwoelf_chargen() {
    std::vector<Verbrauch> v;
    for (int i = 1; i <= 12; ++i)
        v.push_back({0, static_cast<double>(i), 0.5});
    return v;
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, UeblicheCharge,
    testing::Values(
        UeblichFall{"keine_Charge", {}, {nichts, nichts, nichts}},
        // Oil 100, 300, 200: 200. Methanol 20, 30, 25: 25. Catalyst used by two: 1 and 3: 2.
        UeblichFall{"drei", {{100, 20, 1}, {300, 30, 0}, {200, 25, 3}}, {200.0, 25.0, 2.0}},
        // The latest ten are 3 to 12 kg: the middle two 7 and 8 give 7,5.
        UeblichFall{"nur_die_letzten_zehn", zwoelf_chargen(), {nichts, 7.5, 0.5}},
        // The two latest used no methanol: the two before them count, 10 and 20.
        UeblichFall{"ohne_Verbrauch_nicht_gezaehlt",
                    {{100, 10, 1}, {100, 20, 1}, {100, 0, 1}, {100, 0, 1}},
                    {100.0, 15.0, 1.0}},
        // (1,23456 + 1,23458) / 2 = 1,23457 -> 1,235.
        UeblichFall{"gerundet", {{0, 1.23456, 0}, {0, 1.23458, 0}}, {nichts, 1.235, nichts}}),
    Zeilenname{});

// Only the stock is set; the oil amount does not matter, since oil never warns.
Vorrat bestand(double methanol, double katalysator) {
    Vorrat v;
    v.bestand = {500, methanol, katalysator};
    return v;
}

// A warning comes only when the stock is strictly below the usual amount. The amounts are shown
// with a decimal comma and the unit kg, one message per substance that falls short.
TEST(Vorratswarnung, VorMethanolUndKatalysatorDieNichtReichen) {
    const Ueblich ueblich{200.0, 20.75, 0.8};
    EXPECT_EQ(vorratswarnungen(bestand(12.5, 0.8), ueblich),
              std::vector<std::string>{"Der Vorrat an Methanol (12,5 kg) reicht nicht für die "
                                       "nächste Charge üblicher Größe (20,75 kg). Bitte "
                                       "rechtzeitig nachbestellen."});
    EXPECT_EQ(vorratswarnungen(bestand(20.75, 0.799), ueblich),
              std::vector<std::string>{"Der Vorrat an Katalysator (0,799 kg) reicht nicht für "
                                       "die nächste Charge üblicher Größe (0,8 kg). Bitte "
                                       "rechtzeitig nachbestellen."});
    // A negative stock falls short for both substances.
    EXPECT_EQ(vorratswarnungen(bestand(-3, -0.1), ueblich).size(), 2u);
    // Exactly one batch on stock is enough.
    EXPECT_TRUE(vorratswarnungen(bestand(20.75, 0.8), ueblich).empty());
    // Oil is not warned about; without a usual batch there is nothing to compare.
    EXPECT_TRUE(vorratswarnungen(bestand(0, 0), {1000.0, nichts, nichts}).empty());
}

} // namespace
