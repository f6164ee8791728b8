/*
 * Tests the German number helpers. Points are turned into commas. A typed number is recognised and
 * read, with points grouping digits and one comma before the decimals. Values are rounded half to
 * even at a given number of places. Display uses at most 15 significant digits, never an exponent,
 * and reads back.
 */
#include "numbers/zahlen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Every point is replaced, whether or not the text is a number.
TEST(punkt_zu_komma, ErsetztJedenPunkt) {
    EXPECT_EQ(punkt_zu_komma("12.5"), "12,5");
    EXPECT_EQ(punkt_zu_komma("1.000.5"), "1,000,5");
    EXPECT_EQ(punkt_zu_komma("abc"), "abc");
    EXPECT_EQ(punkt_zu_komma(""), "");
}

// One typed text, whether it counts as a number, and its value.
struct Lesefall {
    const char* text;
    bool zahl;
    double wert; // only when zahl
};

// The row's text is the case: what a user may type, and whether it is a number.
const Lesefall lesefaelle[] = {
    {"12,5", true, 12.5},
    {"1.000", true, 1000},
    {"1.5", true, 15}, // a point between digits carries no value
    {"1,5", true, 1.5},
    {"0", true, 0},
    {"0,0", true, 0},
    {"-3", true, -3},
    {"+7,25", true, 7.25},
    {"  42  ", true, 42},
    {"\t8\t", true, 8},
    {"1.000,5", true, 1000.5},
    {"1.2.6", true, 126},
    {"000123", true, 123},
    {",5", true, 0.5}, // a comma with digits on one side only
    {"5,", true, 5},
    {"-,25", true, -0.25},
    {"40000,5", true, 40000.5},
    {"", false, 0},
    {"   ", false, 0},
    {"abc", false, 0},
    {"12a", false, 0},
    {"1,2,3", false, 0},   // a second comma
    {"1,000.5", false, 0}, // no point after the comma
    {"1..000", false, 0},
    {".5", false, 0},
    {"5.", false, 0},
    {",", false, 0},
    {"-", false, 0},
    {"+-1", false, 0},
    {"- 1", false, 0},
    {"1 000", false, 0},
    {"1e5", false, 0},
    {"0x1A", false, 0},
    {"(5)", false, 0},
    {"5 €", false, 0},
    {"1,260,5", false, 0}, // "1.260,5" after the point-to-comma step
};

class Lesen : public testing::TestWithParam<Lesefall> {};

// ist_zahl and zahl_lesen must agree: zahl_lesen gives NaN exactly for the texts ist_zahl rejects.
TEST_P(Lesen, ErkenntUndLiestDieDeutscheSchreibweise) {
    const Lesefall& f = GetParam();
    EXPECT_EQ(ist_zahl(f.text), f.zahl) << '"' << f.text << '"';
    if (f.zahl)
        EXPECT_DOUBLE_EQ(zahl_lesen(f.text), f.wert) << '"' << f.text << '"';
    else
        EXPECT_TRUE(std::isnan(zahl_lesen(f.text))) << '"' << f.text << '"';
}

INSTANTIATE_TEST_SUITE_P(Faelle, Lesen, testing::ValuesIn(lesefaelle));

// The exact comparison with the literal means the reading must round correctly, not build the
// value from its digits step by step.
TEST(zahl_lesen, LiestKorrektGerundetUndOhneLocale) {
    // Exactly the double nearest to the decimal text, as the compiler reads a literal.
    EXPECT_EQ(zahl_lesen("0,1"), 0.1);
    EXPECT_EQ(zahl_lesen("2038"), 2038.0);
    EXPECT_EQ(zahl_lesen("0,000056"), 0.000056);
    EXPECT_EQ(zahl_lesen("56,108"), 56.108);
}

// Any length of digits is still a number. Beyond the double range the result is infinity with the
// sign kept, and below the smallest double it is 0.
TEST(zahl_lesen, ZiffernJenseitsDesDoubleBereichs) {
    const std::string riesig(400, '9');
    EXPECT_TRUE(ist_zahl(riesig));
    EXPECT_EQ(zahl_lesen(riesig), std::numeric_limits<double>::infinity());
    EXPECT_EQ(zahl_lesen("-" + riesig), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(zahl_lesen("0," + std::string(400, '0') + "1"), 0.0);
}

struct Rundungsfall {
    double x;
    int stellen;
    double erwartet;
};

class Runden : public testing::TestWithParam<Rundungsfall> {};

// Ties go to the even neighbour. 2.5 gives 2 and 3.5 gives 4; 0.125 is exact in binary, so at 2
// places it is a true tie and gives 0.12. 14999.5 gives 15000 and 14998.5 gives 14998.
// 1.2299999999999998 at 2 places gives 1.23.
TEST_P(Runden, HalbeZurGeradenNachbarzahl) {
    const Rundungsfall& f = GetParam();
    EXPECT_EQ(zahl_runden(f.x, f.stellen), f.erwartet) << f.x << " at " << f.stellen;
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Runden,
    testing::Values(Rundungsfall{2.5, 0, 2}, Rundungsfall{3.5, 0, 4}, Rundungsfall{0.125, 2, 0.12},
                    Rundungsfall{0.375, 2, 0.38}, Rundungsfall{-2.5, 0, -2},
                    Rundungsfall{37.5, 0, 38}, Rundungsfall{14999.5, 0, 15000},
                    Rundungsfall{14998.5, 0, 14998}, Rundungsfall{0.846, 2, 0.85},
                    Rundungsfall{1.2299999999999998, 2, 1.23}, Rundungsfall{0.8994, 3, 0.899},
                    Rundungsfall{1.2504, 3, 1.25}, Rundungsfall{64.2857, 0, 64}));

// Infinity and NaN come back unchanged.
TEST(zahl_runden, NichtEndlicheWerteBleiben) {
    EXPECT_TRUE(std::isinf(zahl_runden(std::numeric_limits<double>::infinity(), 2)));
    EXPECT_TRUE(std::isnan(zahl_runden(std::nan(""), 2)));
    // Scaling the largest double by 100 would overflow: the value stays as it was.
    EXPECT_EQ(zahl_runden(std::numeric_limits<double>::max(), 2),
              std::numeric_limits<double>::max());
}

struct Anzeigefall {
    double x;
    const char* text;
};

class Anzeigen : public testing::TestWithParam<Anzeigefall> {};

// 9.599999999999994 cut to 15 significant digits gives 9,59999999999999. 123456789012345678 keeps
// 15 digits and fills the rest with zeros. -0.0 shows as plain 0, and -1e-20 is written out in
// full.
TEST_P(Anzeigen, DeutscheSchreibweiseMitHoechstens15Stellen) {
    EXPECT_EQ(zahl_anzeigen(GetParam().x), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Anzeigen,
    testing::Values(Anzeigefall{0.28, "0,28"}, Anzeigefall{4, "4"}, Anzeigefall{1234.5, "1234,5"},
                    Anzeigefall{0.1 + 0.2, "0,3"}, Anzeigefall{2.82, "2,82"},
                    Anzeigefall{-3968, "-3968"}, Anzeigefall{19841, "19841"}, Anzeigefall{0, "0"},
                    Anzeigefall{-0.0, "0"}, Anzeigefall{-1e-20, "-0,00000000000000000001"},
                    Anzeigefall{1.2299999999999998, "1,23"},
                    Anzeigefall{9.599999999999994, "9,59999999999999"},
                    Anzeigefall{2.220446049250313e-16, "0,000000000000000222044604925031"},
                    Anzeigefall{0.00126, "0,00126"}, Anzeigefall{1e15, "1000000000000000"},
                    Anzeigefall{123456789012345678.0, "123456789012346000"},
                    Anzeigefall{-0.14, "-0,14"}, Anzeigefall{1.26, "1,26"},
                    Anzeigefall{1260000, "1260000"}));

// A value that is not finite shows as an empty text.
TEST(zahl_anzeigen, NichtEndlichHatKeinenText) {
    EXPECT_EQ(zahl_anzeigen(std::numeric_limits<double>::infinity()), "");
    EXPECT_EQ(zahl_anzeigen(-std::numeric_limits<double>::infinity()), "");
    EXPECT_EQ(zahl_anzeigen(std::nan("")), "");
}

// Rounded to 15 digits the largest doubles would lie beyond the largest double and read back as
// infinity; their digits are cut instead.
TEST(zahl_anzeigen, GroessteZahlenLesenSichEndlichZurueck) {
    // Each of these three values shows as its first 15 digits followed by 294 zeros, 309 digits in
    // all, and reads back within a relative 1e-14.
    const double groesste = std::numeric_limits<double>::max();
    for (double x : {groesste, -groesste, std::nextafter(groesste, 0.0)}) {
        const std::string text = zahl_anzeigen(x);
        const std::string anfang = x < 0 ? "-179769313486231" : "179769313486231";
        EXPECT_EQ(text.substr(0, anfang.size()), anfang);
        EXPECT_EQ(text.size(), anfang.size() + 294);
        EXPECT_LE(std::fabs(zahl_lesen(text) - x), std::fabs(x) * 1e-14) << text;
    }
    // A value with only 14 significant digits shows those digits, then zeros up to 309 places.
    EXPECT_EQ(zahl_anzeigen(1.7976931348623e308), "17976931348623" + std::string(295, '0'));
}

// Each of these values shown and read again gives the very same double.
TEST(zahl_anzeigen, AngezeigterTextWirdWiederGelesen) {
    for (double x : {0.28, 1234.5, -3968.0, 0.00126, 5.61, 19841.27})
        EXPECT_EQ(zahl_lesen(zahl_anzeigen(x)), x) << x;
}

} // namespace
