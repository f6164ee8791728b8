/*
 * Checks lieferanten_auswerten, which turns oil samples (source, date, titration values) into one
 * row per source. Each sample with titrations is one batch, counted by the mean of its values.
 * Samples without titrations add no batch and do not move the first or last date. Each row holds
 * the batch count, the mean of the batch means, and the sample standard deviation rounded to two
 * places, which is empty for a single batch. It also holds the worst batch mean, the date range
 * and whether the mean exceeds 5.
 */
#include "calc/lieferanten.h"

#include "tests/support/Zeilenname.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Compares field by field with exact equality, so rounded values must come out as the very doubles
// written in the expected rows; the trace names the source of a failing row.
void erwarte(const Lieferantenstatistik& ist, const Lieferantenstatistik& soll) {
    SCOPED_TRACE(soll.oelquelle);
    EXPECT_EQ(ist.oelquelle, soll.oelquelle);
    EXPECT_EQ(ist.chargen, soll.chargen);
    EXPECT_EQ(ist.mittel, soll.mittel);
    EXPECT_EQ(ist.streuung, soll.streuung);
    EXPECT_EQ(ist.schlechteste, soll.schlechteste);
    EXPECT_EQ(ist.erste, soll.erste);
    EXPECT_EQ(ist.letzte, soll.letzte);
    EXPECT_EQ(ist.vorbehandlung, soll.vorbehandlung);
}

TEST(Lieferanten, JeOelquelleAusDenMittelnDerChargen) {
    const std::vector<Oelprobe> proben = {
        {"Ölmühle Nord", "2026-03-01", {1.5, 1.7}},
        {"Frittierfett Süd", "2026-02-01", {6.1, 6.3}},
        {"Ölmühle Nord", "2026-01-10", {2.2}},
        {"", "2026-05-01", {3.0}},
        {"Ölmühle Nord", "2026-02-15", {1.0}},
        {"Frittierfett Süd", "2026-04-01", {4.8}},
        // Without titration: neither counted nor widening the days.
        {"Ölmühle Nord", "2026-06-01", {}},
        {"Nur geplant", "2026-01-01", {}},
    };
    const std::vector<Lieferantenstatistik> l = lieferanten_auswerten(proben);
    // A fatal check, since the rows are indexed below; the sample planned without titrations makes
    // no row, which leaves three.
    ASSERT_EQ(l.size(), 3u);
    // The batch without a source: one batch has no spread.
    erwarte(l[0], {"", 1, 3.0, std::nullopt, 3.0, "2026-05-01", "2026-05-01", false});
    // 6,2 and 4,8: mean 5,5 (above 5: pre-treatment); deviations 0,7 each, 0,98 / 1,
    // square root 0,98995 -> 0,99.
    erwarte(l[1], {"Frittierfett Süd", 2, 5.5, 0.99, 6.2, "2026-02-01", "2026-04-01", true});
    // 1,6 (of 1,5 and 1,7), 2,2 and 1,0: mean 1,6; deviations 0, 0,6, 0,6: 0,72 / 2 = 0,36,
    // square root 0,6.
    erwarte(l[2], {"Ölmühle Nord", 3, 1.6, 0.6, 2.2, "2026-01-10", "2026-03-01", false});
}

TEST(Lieferanten, OhneTitrationKeineZeile) {
    EXPECT_TRUE(lieferanten_auswerten({}).empty());
    EXPECT_TRUE(lieferanten_auswerten({{"Ölmühle Nord", "2026-01-01", {}}}).empty());
}

// Each inner vector is one batch's titrations, all filed under one source and one date.
struct GrenzFall {
    const char* name;
    std::vector<std::vector<double>> chargen;
    double mittel;
    std::optional<double> streuung;
    bool vorbehandlung;
};

std::ostream& operator<<(std::ostream& os, const GrenzFall& f) {
    return os << f.name;
}

class Vorbehandlungsgrenze : public testing::TestWithParam<GrenzFall> {};

TEST_P(Vorbehandlungsgrenze, MittelUeber5Prozent) {
    const GrenzFall& f = GetParam();
    std::vector<Oelprobe> proben;
    for (const std::vector<double>& ffa : f.chargen)
        proben.push_back({"Quelle", "2026-01-01", ffa});
    const std::vector<Lieferantenstatistik> l = lieferanten_auswerten(proben);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].mittel, f.mittel);
    EXPECT_EQ(l[0].streuung, f.streuung);
    EXPECT_EQ(l[0].vorbehandlung, f.vorbehandlung);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Vorbehandlungsgrenze,
    testing::Values(
        // 4,9 and 5,1: mean exactly 5, still the two-stage band; deviations 0,1: 0,02 / 1,
        // square root 0,1414 -> 0,14.
        GrenzFall{"genau_5", {{4.9}, {5.1}}, 5.0, 0.14, false},
        GrenzFall{"5_01", {{5.02}, {5.0}}, 5.01, 0.01, true},
        // One batch of three titrations 7, 8, 9: its mean 8 counts once.
        GrenzFall{"eine_Charge_drei_Titrationen", {{7, 8, 9}}, 8.0, std::nullopt, true},
        GrenzFall{"gleich", {{2.5}, {2.5}, {2.5}}, 2.5, 0.0, false}),
    Zeilenname{});

} // namespace
