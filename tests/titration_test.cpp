#include "calc/titration.h"
#include "tests/support/Zeilenname.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct Titration {
    const char* name;
    double einwaage;
    double norm;
    double menge;
    double erwartet;
};

std::ostream& operator<<(std::ostream& os, const Titration& t) {
    return os << t.name;
}

// The worked examples first. The rows after them depend on the order of the operations: another
// order lands on the other side of a half and rounds the other way.
const Titration ffa_faelle[] = {
    {"g10_n0_1_ml10", 10, 0.1, 10, 2.82},
    {"g5_n0_1_ml1_5", 5, 0.1, 1.5, 0.85},
    {"g20_n0_1_ml3", 20, 0.1, 3, 0.42},
    {"g28_2_n0_1_ml10_ganz", 28.2, 0.1, 10, 1},
    // Exactly 0,705 on paper: the product 0,1 x 0,05 x 282 comes out just above it.
    {"g0_2_n0_05_ml0_1_ordnung", 0.2, 0.05, 0.1, 0.71},
    // Multiplying 282 in first gives 2,12.
    {"g0_2_n0_01_ml1_5_ordnung", 0.2, 0.01, 1.5, 2.11},
    {"g0_2_n0_03_ml6_5_ordnung", 0.2, 0.03, 6.5, 27.5},
};

const Titration kat_faelle[] = {
    {"g1_n0_1_ml10", 1, 0.1, 10, 5.61},
    {"g0_5_n0_1_ml8", 0.5, 0.1, 8, 8.98},
    {"g2_n1_ml1", 2, 1, 1, 2.81},
    // Exactly 70,135 on paper; multiplying by 5,6108 instead of dividing by 10 / 56,108 gives
    // 70,14.
    {"g0_01_n0_01_ml12_5_ordnung", 0.01, 0.01, 12.5, 70.13},
    {"g0_01_n0_15_ml12_5_ordnung", 0.01, 0.15, 12.5, 1052.02},
};

class FfaBerechnen : public testing::TestWithParam<Titration> {};

TEST_P(FfaBerechnen, GibtDenGerundetenGehalt) {
    const Titration& t = GetParam();
    EXPECT_EQ(ffa_berechnen(t.einwaage, t.norm, t.menge), t.erwartet);
}

INSTANTIATE_TEST_SUITE_P(Beispiele, FfaBerechnen, testing::ValuesIn(ffa_faelle), Zeilenname());

class KatBerechnen : public testing::TestWithParam<Titration> {};

TEST_P(KatBerechnen, GibtDenGerundetenGehalt) {
    const Titration& t = GetParam();
    EXPECT_EQ(kat_berechnen(t.einwaage, t.norm, t.menge), t.erwartet);
}

INSTANTIATE_TEST_SUITE_P(Beispiele, KatBerechnen, testing::ValuesIn(kat_faelle), Zeilenname());

} // namespace
