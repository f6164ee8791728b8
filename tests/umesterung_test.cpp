#include "calc/umesterung.h"
#include "tests/support/Zeilenname.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Every result is a number rounded to two places, so it must be exactly the double nearest to
// the two-place decimal: the comparisons are exact, not within a tolerance.
void erwarte(const Umesterung& ist, const Umesterung& soll) {
    EXPECT_EQ(ist.meth, soll.meth);
    EXPECT_EQ(ist.kat, soll.kat);
    EXPECT_EQ(ist.methabsolout, soll.methabsolout);
    EXPECT_EQ(ist.kohabsolout, soll.kohabsolout);
}

// ---- first stage -------------------------------------------------------------------------

struct ErsteFall {
    const char* name;
    double E, F, P, MF, K, T;
    Umesterung soll; // meth, kat, methabsolout, kohabsolout
};

std::ostream& operator<<(std::ostream& os, const ErsteFall& f) {
    return os << f.name;
}

class ErsteUmesterung : public testing::TestWithParam<ErsteFall> {};

TEST_P(ErsteUmesterung, GibtDieVierMengen) {
    const ErsteFall& f = GetParam();
    erwarte(erste_umest_berechnen(f.E, f.F, f.P, f.MF, f.K, f.T), f.soll);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, ErsteUmesterung,
    testing::Values(
        // The batch of 1000 g oil: A = 3,9716..., B = 0,28, C just below 6.
        ErsteFall{
            "E1000_F2_P5_MF220_K90_T50", 1000, 2, 5, 220, 90, 50, {218.86, 11.39, 220, 10.25}},
        ErsteFall{
            "E1000_F2_P5_MF220_K32_T50", 1000, 2, 5, 220, 32, 50, {198.22, 32.03, 220, 10.25}},
        // A small methanol factor leaves less methanol than the catalyst product brings in.
        ErsteFall{"E1000_F2_P5_MF1_K90_T50_meth_negativ",
                  1000,
                  2,
                  5,
                  1,
                  90,
                  50,
                  {-0.14, 11.39, 1, 10.25}},
        // T 20: catalyst share 0,93 % (the T² term counts); A 0,9929..., B 0,056.
        ErsteFall{"E500_F1_P2_MF200_K50_T20", 500, 1, 2, 200, 50, 20, {94.3, 11.4, 100, 5.7}},
        // Pure KOH (K 100) brings no methanol; T 100 gives a share of 0,65 %.
        ErsteFall{"E1000_F0_01_P0_01_MF100_K100_T100",
                  1000,
                  0.01,
                  0.01,
                  100,
                  100,
                  100,
                  {100, 6.52, 100, 6.52}},
        // "1.000" after the point-to-comma step reads as 1 g oil.
        ErsteFall{"E1_F2_P5_MF220_K90_T50", 1, 2, 5, 220, 90, 50, {0.22, 0.01, 0.22, 0.01}},
        ErsteFall{
            "E1000_F12_5_P5_MF220_K90_T50", 1000, 12.5, 5, 220, 90, 50, {216.54, 34.56, 220, 31.1}},
        // These rows tell the orders apart: the KOH sum taken as B + (A + C), A from left to
        // right, and meth from the rounded kat; any other order lands on another cent.
        ErsteFall{"E1200_F4_7_P6_MF220_K90_T31_reihenfolge_der_summe",
                  1200,
                  4.7,
                  6,
                  220,
                  90,
                  31,
                  {261.67, 23.26, 264, 20.93}},
        ErsteFall{"E1000_F2_P5_MF220_K40_T50_meth_aus_gerundetem_kat",
                  1000,
                  2,
                  5,
                  220,
                  40,
                  50,
                  {204.63, 25.62, 220, 10.25}}),
    Zeilenname());

// ---- second stage ------------------------------------------------------------------------

struct ZweiteFall {
    const char* name;
    double E, K, T;
    Umesterung soll;
};

std::ostream& operator<<(std::ostream& os, const ZweiteFall& f) {
    return os << f.name;
}

class ZweiteUmesterung : public testing::TestWithParam<ZweiteFall> {};

TEST_P(ZweiteUmesterung, GibtDieVierMengen) {
    const ZweiteFall& f = GetParam();
    erwarte(zweite_umest_berechnen(f.E, f.K, f.T), f.soll);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, ZweiteUmesterung,
    testing::Values(ZweiteFall{"E1000_K90_T50", 1000, 90, 50, {14.91, 0.91, 16.64, 0.82}},
                    ZweiteFall{"E1000_K32_T50", 1000, 32, 50, {13.26, 2.56, 16.64, 0.82}},
                    // 1,66 - 0,33 - 0,1 is 1,2299999999999998 in doubles; meth is rounded to 1,23.
                    ZweiteFall{"E100_K30_T30_meth_gerundet", 100, 30, 30, {1.23, 0.33, 1.66, 0.1}},
                    // Unrounded, 33,91 - 22,1 - 2,21 would be 9,599999999999994.
                    ZweiteFall{
                        "E2038_K10_T20_meth_gerundet", 2038, 10, 20, {9.6, 22.1, 33.91, 2.21}},
                    // 3,33 - 4,4 - 0,22 is below 0: meth stops at 0.
                    ZweiteFall{"E200_K5_T20_meth_null", 200, 5, 20, {0, 4.4, 3.33, 0.22}},
                    // At 145 the temperature factor is 0: no KOH, no catalyst, all methanol.
                    ZweiteFall{"E1000_K90_T145", 1000, 90, 145, {16.64, 0, 16.64, 0}},
                    // Above 145 KOH and catalyst turn negative and meth exceeds methabsolout.
                    ZweiteFall{"E1000_K90_T295", 1000, 90, 295, {19.38, -1.44, 16.64, -1.3}},
                    // "1.000" read as 1 g oil.
                    ZweiteFall{"E1_K90_T50", 1, 90, 50, {0.02, 0, 0.02, 0}}),
    Zeilenname());

} // namespace
