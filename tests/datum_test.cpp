/*
 * Checks ist_datum against a table in which each DatumFall pairs a text with whether it must be
 * accepted as a day written as a four-digit year, two-digit month and two-digit day joined by
 * hyphens. The cases cover the leap rules (2000 is a leap year, 1900 and 2026 are not), month
 * lengths, zero or out-of-range parts, a year of zero, and every deviation from that exact layout,
 * down to a trailing space and the empty string.
 */
#include "calc/datum.h"

#include "tests/support/Zeilenname.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct DatumFall {
    const char* name;
    std::string text;
    bool datum;
};

// Lets gtest print a case by its short name in failure output instead of dumping its fields.
std::ostream& operator<<(std::ostream& os, const DatumFall& f) {
    return os << f.name;
}

class Datum : public testing::TestWithParam<DatumFall> {};

TEST_P(Datum, IstEinTag) {
    EXPECT_EQ(ist_datum(GetParam().text), GetParam().datum);
}

INSTANTIATE_TEST_SUITE_P(Faelle, Datum,
                         testing::Values(DatumFall{"gewoehnlich", "2026-12-13", true},
                                         DatumFall{"Schalttag_2024", "2024-02-29", true},
                                         DatumFall{"Schalttag_2000", "2000-02-29", true},
                                         DatumFall{"kein_Schalttag_2026", "2026-02-29", false},
                                         DatumFall{"kein_Schalttag_1900", "1900-02-29", false},
                                         DatumFall{"31_April", "2026-04-31", false},
                                         DatumFall{"31_Dezember", "2026-12-31", true},
                                         DatumFall{"Monat_13", "2026-13-01", false},
                                         DatumFall{"Monat_0", "2026-00-10", false},
                                         DatumFall{"Tag_0", "2026-01-00", false},
                                         DatumFall{"Jahr_0", "0000-01-01", false},
                                         DatumFall{"einstelliger_Monat", "2026-4-30", false},
                                         DatumFall{"Leerzeichen_dahinter", "2026-04-30 ", false},
                                         DatumFall{"Schraegstriche", "2026/04/30", false},
                                         DatumFall{"deutsch", "30.04.2026", false},
                                         DatumFall{"Buchstabe", "2026-0a-30", false},
                                         DatumFall{"leer", "", false}),
                         Zeilenname{});

} // namespace
