/*
 * Checks glycerin_berechnen against a table of empty mass, total mass and density, with each row
 * run as its own parameterised test. The expected result is (total − empty) / density as a whole
 * number, with exact halves going to the even neighbour, and it stays negative when the vehicle is
 * heavier than allowed.
 */
#include "calc/glycerin.h"
#include "tests/support/Zeilenname.h"

#include <gtest/gtest.h>

namespace {

struct Fall {
    const char* name;
    double leermasse;
    double gesamtmasse;
    double dichte;
    double erwartet;
};

// Names the case in test listings.
void PrintTo(const Fall& f, std::ostream* os) {
    *os << f.leermasse << " kg, " << f.gesamtmasse << " kg, " << f.dichte;
}

class GlycerinBerechnen : public testing::TestWithParam<Fall> {};

TEST_P(GlycerinBerechnen, LiterGanzzahligHalbZurGeraden) {
    const Fall& f = GetParam();
    // EXPECT_EQ compares the doubles exactly, so the result must already be the whole number, not
    // merely close to it.
    EXPECT_EQ(glycerin_berechnen(f.leermasse, f.gesamtmasse, f.dichte), f.erwartet);
}

// Density 2 makes the halves exact: 25001 / 2 = 12500.5 gives 12500 and −1 / 2 = −0.5 gives 0,
// where std::round would give 12501 and −1.
const Fall faelle[] = {
    // (40000 - 15000) / 1.26 = 19841.27
    {"beispiel_15000", 15000, 40000, 1.26, 19841},
    // heavier than allowed: (40000 - 45000) / 1.26 = -3968.25
    {"schwerer_als_erlaubt_45000", 45000, 40000, 1.26, -3968},
    {"grenze_20000", 20000, 40000, 1.26, 15873},    // 15873.02
    {"grenze_10000", 10000, 40000, 1.26, 23810},    // 23809.52
    {"aufrunden_14998", 14998, 40000, 1.26, 19843}, // 19842.86
    // exact halves go to the even neighbour
    {"halb_12500_5_zu_12500", 14999, 40000, 2, 12500},
    {"halb_12501_5_zu_12502", 14997, 40000, 2, 12502},
    {"halb_minus_0_5_zu_0", 40001, 40000, 2, 0},
    {"halb_minus_1_5_zu_minus_2", 40003, 40000, 2, -2},
    // the limits of the density setting
    {"dichte_0_9", 15000, 40000, 0.9, 27778},   // 27777.78
    {"dichte_1_25", 15000, 40000, 1.25, 20000}, // exact
    {"dichte_1_2", 15000, 40000, 1.2, 20833},   // 20833.33
    {"gleich_schwer", 40000, 40000, 1.26, 0},
};

INSTANTIATE_TEST_SUITE_P(Faelle, GlycerinBerechnen, testing::ValuesIn(faelle), Zeilenname());

} // namespace
