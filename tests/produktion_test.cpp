#include "calc/produktion.h"
#include "tests/support/Zeilenname.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct Produktion {
    const char* name;
    double oel;
    double zeit;
    double erwartet;
};

std::ostream& operator<<(std::ostream& os, const Produktion& p) {
    return os << p.name;
}

const Produktion geschwindigkeit_faelle[] = {
    // 37,5 lies exactly between 37 and 38 and goes to the even one.
    {"l1000_h24_halb_zu_gerade", 1000, 24, 38},
    {"l900_h10", 900, 10, 81},
    {"l500_h7", 500, 7, 64},
    // 124,5 exactly, to the even 124; dividing by the hours before taking 0,9 gives 125.
    {"l415_h3_ordnung", 415, 3, 124},
    {"l15_h1_halb_zu_gerade", 15, 1, 14},
    {"l13_h1", 13, 1, 12},
    {"l1_h1000_null", 1, 1000, 0},
};

class GeschwindigkeitBerechnen : public testing::TestWithParam<Produktion> {};

TEST_P(GeschwindigkeitBerechnen, GibtGanzeKilogrammProStunde) {
    const Produktion& p = GetParam();
    EXPECT_EQ(geschwindigkeit_berechnen(p.oel, p.zeit), p.erwartet);
}

INSTANTIATE_TEST_SUITE_P(Beispiele, GeschwindigkeitBerechnen,
                         testing::ValuesIn(geschwindigkeit_faelle), Zeilenname());

} // namespace
