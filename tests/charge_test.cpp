/*
 * Table-driven checks of the batch arithmetic: the mean of titration results rounded to two
 * places, the warning to repeat titrations whose spread exceeds five percent of their mean, the
 * process band chosen from an FFA value with its texts, oil mass and methanol volume, the next
 * batch number of a year, and the state texts. Each parameter struct prints as its name, and
 * Zeilenname uses that name to label the generated test.
 */
#include "calc/charge.h"

#include "tests/support/Zeilenname.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

// ---- the mean of the titrations ----------------------------------------------------------

struct MittelFall {
    const char* name;
    std::vector<double> ergebnisse;
    double mittel;
};

// Lets googletest print a failing case as its name instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const MittelFall& f) {
    return os << f.name;
}

class Titrationsmittel : public testing::TestWithParam<MittelFall> {};

TEST_P(Titrationsmittel, IstDerAufZweiStellenGerundeteDurchschnitt) {
    const MittelFall& f = GetParam();
    // The comparison is exact, so the mean must already be rounded to the double nearest two
    // decimals: 8.48 / 3 = 2.8266… must come back as 2.83.
    const std::optional<double> mittel = titrationsmittel(f.ergebnisse);
    ASSERT_TRUE(mittel.has_value());
    EXPECT_EQ(*mittel, f.mittel);
}

INSTANTIATE_TEST_SUITE_P(Faelle, Titrationsmittel,
                         testing::Values(MittelFall{"eine", {2.82}, 2.82},
                                         MittelFall{"zwei", {2.82, 2.86}, 2.84},
                                         // 8,48 / 3 = 2,8266...
                                         MittelFall{"drei_gerundet", {2.8, 2.85, 2.83}, 2.83},
                                         // 7 / 3 = 2,333...
                                         MittelFall{"drei_weit_auseinander", {1, 2, 4}, 2.33}),
                         Zeilenname());

TEST(Titrationsmittel, OhneTitrationGibtEsKeinenMittelwert) {
    EXPECT_FALSE(titrationsmittel({}).has_value());
}

// ---- the disagreement warning ------------------------------------------------------------

struct WarnFall {
    const char* name;
    std::vector<double> ergebnisse;
    bool wiederholen;
};

std::ostream& operator<<(std::ostream& os, const WarnFall& f) {
    return os << f.name;
}

class TitrationWiederholen : public testing::TestWithParam<WarnFall> {};

TEST_P(TitrationWiederholen, WarntErstUeberFuenfProzentDesMittels) {
    const WarnFall& f = GetParam();
    EXPECT_EQ(titration_wiederholen(f.ergebnisse), f.wiederholen);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, TitrationWiederholen,
    testing::Values(WarnFall{"eine_Titration", {2.82}, false},
                    WarnFall{"gleich", {2.82, 2.82, 2.82}, false},
                    // Mean 2, spread 0,10: exactly 5 %.
                    WarnFall{"genau_5_Prozent", {1.95, 2.05}, false},
                    WarnFall{"knapp_darueber", {1.94, 2.05}, true},
                    WarnFall{"knapp_darunter", {1.95, 2.04}, false},
                    // Exactly 5 % where the plain difference of the doubles lands above the limit:
                    // 1,23 - 1,17 is 0,06000000000000005 against 0,06.
                    WarnFall{"genau_5_Prozent_1_17_1_23", {1.17, 1.23}, false},
                    WarnFall{"genau_5_Prozent_2_34_2_46", {2.34, 2.46}, false},
                    WarnFall{"genau_5_Prozent_2_73_2_87", {2.73, 2.87}, false},
                    WarnFall{"knapp_darueber_1_17_1_24", {1.17, 1.24}, true},
                    // Three: mean 2, spread 0,10 exactly 5 %; one more hundredth is too much.
                    WarnFall{"drei_genau_5_Prozent", {2.05, 1.95, 2}, false},
                    WarnFall{"drei_knapp_darueber", {1.95, 2, 2.06}, true},
                    // The outlier in the middle of the list counts as well.
                    WarnFall{"drei_Ausreisser_in_der_Mitte", {4, 4.5, 4.1}, true},
                    WarnFall{"nullen", {0, 0}, false}, WarnFall{"null_und_mehr", {0, 0.01}, true}),
    Zeilenname());

// ---- the process hint --------------------------------------------------------------------

struct HinweisFall {
    const char* name;
    double ffa;
    Verfahren verfahren;
};

std::ostream& operator<<(std::ostream& os, const HinweisFall& f) {
    return os << f.name;
}

class Prozesshinweis : public testing::TestWithParam<HinweisFall> {};

// Each limit belongs to the lower band: 2 is still einstufig, 2.01 is zweistufig, 5 is zweistufig,
// 5.01 is vorbehandlung.
TEST_P(Prozesshinweis, FolgtDemFfaBand) {
    EXPECT_EQ(verfahren_fuer(GetParam().ffa), GetParam().verfahren);
}

INSTANTIATE_TEST_SUITE_P(Faelle, Prozesshinweis,
                         testing::Values(HinweisFall{"null", 0, Verfahren::einstufig},
                                         HinweisFall{"genau_2", 2, Verfahren::einstufig},
                                         HinweisFall{"ueber_2", 2.01, Verfahren::zweistufig},
                                         HinweisFall{"genau_5", 5, Verfahren::zweistufig},
                                         HinweisFall{"ueber_5", 5.01, Verfahren::vorbehandlung},
                                         HinweisFall{"hoch", 15, Verfahren::vorbehandlung}),
                         Zeilenname());

// The bands' texts: the hint beside an FFA mean and the label of the history chart's band.
TEST(Prozesshinweis, JedesBandHatSeineTexte) {
    EXPECT_STREQ(verfahren_hinweis(Verfahren::einstufig),
                 "FFA bis 2 %: einstufige Umesterung genügt");
    EXPECT_STREQ(verfahren_hinweis(Verfahren::zweistufig),
                 "FFA über 2 bis 5 %: zweistufige Umesterung");
    EXPECT_STREQ(verfahren_hinweis(Verfahren::vorbehandlung),
                 "FFA über 5 %: vor der Umesterung saure Vorbehandlung (Veresterung)");
    EXPECT_STREQ(verfahrensband(1).bezeichnung, "bis 2 %: einstufiges Verfahren");
    EXPECT_STREQ(verfahrensband(3).bezeichnung, "2 bis 5 %: zweistufiges Verfahren");
    EXPECT_STREQ(verfahrensband(6).bezeichnung, "über 5 %: erst saure Vorbehandlung");
}

// The bands join without a gap, from 0 upwards, and each limit belongs to the band below it.
TEST(Prozesshinweis, BaenderSchliessenLueckenlosAn) {
    // Exactly three bands. The last one ends at infinity, so every finite value above 5 falls into
    // it, and NaN, which compares false with every limit, does as well.
    ASSERT_EQ(verfahrensbaender.size(), 3u);
    EXPECT_EQ(verfahrensbaender[0].von, 0);
    EXPECT_EQ(verfahrensbaender[0].bis, 2);
    EXPECT_EQ(verfahrensbaender[1].von, 2);
    EXPECT_EQ(verfahrensbaender[1].bis, 5);
    EXPECT_EQ(verfahrensbaender[2].von, 5);
    EXPECT_EQ(verfahrensbaender[2].bis, std::numeric_limits<double>::infinity());
    EXPECT_EQ(verfahrensband(2).verfahren, Verfahren::einstufig);
    EXPECT_EQ(verfahrensband(5).verfahren, Verfahren::zweistufig);
    EXPECT_EQ(verfahrensband(std::nan("")).verfahren, Verfahren::vorbehandlung);
}

// ---- oil mass and methanol volume --------------------------------------------------------

TEST(Oelmasse, LiterMalDichteAufDasGrammGerundet) {
    // Litres times density times 1000, rounded to the nearest gram with halves to even: 123.4 ×
    // 0.92 gives 113528, 918.5 gives 918, and 0.46 gives 0.
    EXPECT_EQ(oel_gramm(1000, 0.92), 920000);
    EXPECT_EQ(oel_gramm(123.4, 0.92), 113528);
    EXPECT_EQ(oel_gramm(0.0005, 0.92), 0); // 0,46 g
    EXPECT_EQ(oel_gramm(1, 0.9185), 918);  // 918,5 g: half to the even neighbour
}

// No mass without both inputs, for zero litres or a negative density, or where 1e308 × 1e10
// overflows the double to infinity.
TEST(Oelmasse, FehltOhneLiterOderDichte) {
    EXPECT_FALSE(oel_gramm(std::nullopt, 0.92));
    EXPECT_FALSE(oel_gramm(1000, std::nullopt));
    EXPECT_FALSE(oel_gramm(0, 0.92));
    EXPECT_FALSE(oel_gramm(1000, -0.92));
    EXPECT_FALSE(oel_gramm(1e308, 1e10));
}

// Grams divided by 790 g per litre, rounded to two places: 218860 / 790 = 277.037… gives 277.04. A
// negative mass is not rejected, so -140 gives -0.177…, which rounds to -0.18.
TEST(Methanol, LiterBeiNullKommaNeunundsiebzig) {
    EXPECT_EQ(methanol_liter(79000), 100);
    EXPECT_EQ(methanol_liter(218860), 277.04); // 277,037...
    EXPECT_EQ(methanol_liter(-140), -0.18);
}

// ---- numbering ---------------------------------------------------------------------------

struct NummerFall {
    const char* name;
    int jahr;
    std::vector<std::string> vorhandene;
    const char* naechste;
};

std::ostream& operator<<(std::ostream& os, const NummerFall& f) {
    return os << f.name;
}

class Chargennummer : public testing::TestWithParam<NummerFall> {};

TEST_P(Chargennummer, IstDieNaechsteFreieDesJahres) {
    const NummerFall& f = GetParam();
    // The next number is one above the numerically highest "<year>-<digits>" of that year, with at
    // least three digits. So {"2026-1000", "2026-998"} gives 1001 although "2026-998" sorts higher
    // as text, and "2026-01", letters or other separators do not count.
    EXPECT_EQ(naechste_chargennummer(f.jahr, f.vorhandene), f.naechste);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Chargennummer,
    testing::Values(
        NummerFall{"erste_des_Jahres", 2026, {}, "2026-001"},
        NummerFall{"folgt_der_hoechsten", 2026, {"2026-002", "2026-001"}, "2026-003"},
        NummerFall{"Zehnerstelle", 2026, {"2026-009"}, "2026-010"},
        // A gap left by a renamed batch is not filled: numbers keep the order of creation.
        NummerFall{"Luecke_bleibt", 2026, {"2026-001", "2026-005"}, "2026-006"},
        NummerFall{"anderes_Jahr_zaehlt_nicht", 2026, {"2025-017"}, "2026-001"},
        NummerFall{"fremde_Formen_zaehlen_nicht",
                   2026,
                   {"2026-ab1", "X-2026-004", "2026-01", "2026-", "2026-004a", "2026 007"},
                   "2026-001"},
        NummerFall{"nach_999", 2026, {"2026-999"}, "2026-1000"},
        NummerFall{"vierstellig_weiter", 2026, {"2026-1000", "2026-998"}, "2026-1001"}),
    Zeilenname());

// Each of the four states has its own display text, checked word for word.
TEST(Zustand, TexteDerVierZustaende) {
    EXPECT_STREQ(zustand_text(Zustand::angelegt), "angelegt");
    EXPECT_STREQ(zustand_text(Zustand::erste_stufe), "1. Stufe");
    EXPECT_STREQ(zustand_text(Zustand::zweite_stufe), "2. Stufe");
    EXPECT_STREQ(zustand_text(Zustand::abgeschlossen), "abgeschlossen");
}

} // namespace
