/*
 * Tests the cost side of a batch: the yield as a share of the oil, checking prices and picking
 * them from a dated list, the cost of what a batch used, how that use is taken from its stages,
 * and the sums over a span of days. preise_am picks, for each kind, the price in force on a day.
 * kosten_berechnen multiplies those prices with a Verbrauch and divides by the fuel litres.
 * zeitraum_summieren adds up batch costs between two days. Money results are compared exactly, as
 * already rounded values.
 */
#include "calc/kosten.h"

#include "tests/support/Zeilenname.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Shorthand for an absent value in the tables below.
constexpr std::optional<double> nichts = std::nullopt;

// ---- yield -------------------------------------------------------------------------------

struct AusbeuteFall {
    const char* name;
    std::optional<double> kraftstoff_liter;
    std::optional<double> oel_liter;
    std::optional<double> prozent;
};

std::ostream& operator<<(std::ostream& os, const AusbeuteFall& f) {
    return os << f.name;
}

class Ausbeute : public testing::TestWithParam<AusbeuteFall> {};

TEST_P(Ausbeute, InProzentDesOels) {
    const AusbeuteFall& f = GetParam();
    // The result is a percentage with one decimal. It is absent when either input is missing, the
    // oil is 0, the fuel is negative, or the quotient is not finite.
    EXPECT_EQ(ausbeute_prozent(f.kraftstoff_liter, f.oel_liter), f.prozent);
}

INSTANTIATE_TEST_SUITE_P(Faelle, Ausbeute,
                         testing::Values(
                             // 188 / 200 = 94 %.
                             AusbeuteFall{"l188_von_200", 188.0, 200.0, 94.0},
                             // 143 / 150 = 95,333 % -> 95,3.
                             AusbeuteFall{"l143_von_150", 143.0, 150.0, 95.3},
                             // 205 / 200: the fuel may take more room than the oil.
                             AusbeuteFall{"l205_von_200", 205.0, 200.0, 102.5},
                             AusbeuteFall{"nichts_gewonnen", 0.0, 200.0, 0.0},
                             AusbeuteFall{"Kraftstoff_fehlt", nichts, 200.0, nichts},
                             AusbeuteFall{"Oel_fehlt", 188.0, nichts, nichts},
                             AusbeuteFall{"Oel_0", 188.0, 0.0, nichts},
                             AusbeuteFall{"Kraftstoff_negativ", -1.0, 200.0, nichts},
                             AusbeuteFall{"unendlich", 1e308, 1e-10, nichts}),
                         Zeilenname{});

// ---- the price list ----------------------------------------------------------------------

TEST(Preis, Pruefung) {
    // A price of 0 is accepted. The day must have the year-month-day form, and a negative value or
    // NaN is refused with a message naming the field.
    EXPECT_EQ(preis_pruefen({Kostenart::oel, "2026-06-01", 0.95}), std::nullopt);
    EXPECT_EQ(preis_pruefen({Kostenart::energie, "2026-06-01", 0}), std::nullopt);
    EXPECT_EQ(preis_pruefen({Kostenart::oel, "01.06.2026", 0.95}),
              "Das Datum '01.06.2026' ist kein Tag der Form JJJJ-MM-TT.");
    EXPECT_EQ(preis_pruefen({Kostenart::methanol, "2026-06-01", -0.1}),
              "Im Feld 'Methanol je kg' steht keine Zahl, die 0 oder größer ist.");
    EXPECT_EQ(preis_pruefen(
                  {Kostenart::katalysator, "2026-06-01", std::numeric_limits<double>::quiet_NaN()}),
              "Im Feld 'Katalysator je kg' steht keine Zahl, die 0 oder größer ist.");
}

// For each kind, the latest valid entry on or before the asked day wins, whatever its place in the
// list; entries with month 13 or a negative price are ignored.
const std::vector<Preis> preisliste{
    {Kostenart::oel, "2026-01-01", 0.80},
    {Kostenart::methanol, "2026-01-01", 0.55},
    {Kostenart::katalysator, "2026-01-01", 3.10},
    {Kostenart::energie, "2026-02-01", 5.00},
    {Kostenart::oel, "2026-06-01", 0.95},
    {Kostenart::methanol, "2026-03-15", 0.60},
    // Corrected the same day: the later entry counts.
    {Kostenart::methanol, "2026-03-15", 0.62},
    // Entered afterwards for an earlier day: its day counts, not its place.
    {Kostenart::katalysator, "2025-12-01", 2.90},
    // Not valid: never in force.
    {Kostenart::oel, "2026-13-01", 9.99},
    {Kostenart::katalysator, "2026-04-01", -1},
};

struct PreisFall {
    const char* name;
    const char* datum;
    Preise preise; // Öl, Methanol, Katalysator, Energie
};

std::ostream& operator<<(std::ostream& os, const PreisFall& f) {
    return os << f.name;
}

class PreiseAm : public testing::TestWithParam<PreisFall> {};

TEST_P(PreiseAm, DerPreisDesTages) {
    const PreisFall& f = GetParam();
    EXPECT_EQ(preise_am(preisliste, f.datum), f.preise);
}

// Energy has no price before its first entry, so the first day of the year has three prices; the
// oil entry with month 13 never replaces 0,95 later on.
INSTANTIATE_TEST_SUITE_P(
    Faelle, PreiseAm,
    testing::Values(PreisFall{"vor_allen", "2025-11-30", {nichts, nichts, nichts, nichts}},
                    PreisFall{"nur_Katalysator", "2025-12-31", {nichts, nichts, 2.90, nichts}},
                    PreisFall{"erster_Tag", "2026-01-01", {0.80, 0.55, 3.10, nichts}},
                    PreisFall{"Korrektur_am_Tag", "2026-03-15", {0.80, 0.62, 3.10, 5.00}},
                    PreisFall{"Tag_vor_Oelpreis", "2026-05-31", {0.80, 0.62, 3.10, 5.00}},
                    PreisFall{"Oelpreis_ab_Tag", "2026-06-01", {0.95, 0.62, 3.10, 5.00}},
                    PreisFall{"spaeter", "2027-01-01", {0.95, 0.62, 3.10, 5.00}}),
    Zeilenname{});

// ---- the cost of a batch -----------------------------------------------------------------

// 200 l oil, 44 kg methanol, 2,2 kg catalyst product, 190 l fuel.
const Verbrauch verbrauch{200, 44, 2.2};

TEST(Kosten, PreisaenderungZwischenZweiChargen) {
    // A copy, so the push_back below leaves the list shared by the other tests unchanged.
    std::vector<Preis> liste = preisliste;
    // 31 May: 200 x 0,80 = 160,00; 44 x 0,62 = 27,28; 2,2 x 3,10 = 6,82; energy 5,00.
    // 199,10 in all, 199,10 / 190 = 1,0479 -> 1,05 per litre.
    const Kostenrechnung mai = kosten_berechnen(verbrauch, preise_am(liste, "2026-05-31"), 190.0);
    EXPECT_EQ(mai.posten, (Preise{160.00, 27.28, 6.82, 5.00}));
    EXPECT_EQ(mai.material, 199.10);
    // The per-litre cost is rounded to cents.
    EXPECT_EQ(mai.je_liter, 1.05);
    EXPECT_TRUE(mai.ohne_preis.empty());
    // 1 June: the oil at 0,95: 190,00; 229,10 in all, 229,10 / 190 = 1,2058 -> 1,21.
    const Kostenrechnung juni = kosten_berechnen(verbrauch, preise_am(liste, "2026-06-01"), 190.0);
    EXPECT_EQ(juni.posten, (Preise{190.00, 27.28, 6.82, 5.00}));
    EXPECT_EQ(juni.material, 229.10);
    EXPECT_EQ(juni.je_liter, 1.21);
    // A price change after both leaves them as they were.
    liste.push_back({Kostenart::oel, "2026-09-01", 1.20});
    EXPECT_EQ(kosten_berechnen(verbrauch, preise_am(liste, "2026-05-31"), 190.0).material, 199.10);
    EXPECT_EQ(kosten_berechnen(verbrauch, preise_am(liste, "2026-06-01"), 190.0).material, 229.10);
}

TEST(Kosten, OhnePreisKeineSumme) {
    // Only the oil has a price: methanol and catalyst were used without one.
    const Kostenrechnung k = kosten_berechnen(verbrauch, {0.80, nichts, nichts, nichts}, 190.0);
    EXPECT_EQ(k.posten, (Preise{160.00, nichts, nichts, nichts}));
    EXPECT_EQ(k.ohne_preis, (std::vector<Kostenart>{Kostenart::methanol, Kostenart::katalysator}));
    EXPECT_FALSE(k.material.has_value());
    EXPECT_FALSE(k.je_liter.has_value());
}

TEST(Kosten, UnbenutztesBrauchtKeinenPreisUndEnergieIstFreiwillig) {
    // No catalyst used and none priced, no energy price: 160,00 + 27,28.
    const Kostenrechnung k = kosten_berechnen({200, 44, 0}, {0.80, 0.62, nichts, nichts}, 187.0);
    EXPECT_EQ(k.posten, (Preise{160.00, 27.28, 0.0, nichts}));
    EXPECT_TRUE(k.ohne_preis.empty());
    EXPECT_EQ(k.material, 187.28);
    // 187,28 / 187 = 1,0015 -> 1,00.
    EXPECT_EQ(k.je_liter, 1.00);
}

TEST(Kosten, OhneKraftstoffKeinLiterpreis) {
    const Preise preise{0.80, 0.62, 3.10, 5.00};
    // The material total needs no fuel, but the per-litre value needs more than 0 litres, so none
    // and 0 both give nothing.
    EXPECT_EQ(kosten_berechnen(verbrauch, preise, nichts).material, 199.10);
    EXPECT_FALSE(kosten_berechnen(verbrauch, preise, nichts).je_liter.has_value());
    EXPECT_FALSE(kosten_berechnen(verbrauch, preise, 0.0).je_liter.has_value());
}

TEST(Verbrauch, AusDenStufen) {
    Charge c;
    c.oel_liter = 200;
    // Methanol 40 000,5 g; the second stage's -0,14 g adds nothing. Catalyst 2 000,25 + 199,75.
    c.erste = Umesterung{40000.5, 2000.25, 40200, 1800};
    c.zweite = Umesterung{-0.14, 199.75, 20, 180};
    const Verbrauch v = verbrauch_der_charge(c);
    EXPECT_EQ(v.oel_liter, 200);
    EXPECT_EQ(v.methanol_kg, 40.0005);
    EXPECT_EQ(v.katalysator_kg, 2.2);

    // A fresh Charge uses nothing, so every amount is 0.
    const Verbrauch leer = verbrauch_der_charge(Charge{});
    EXPECT_EQ(leer.oel_liter, 0);
    EXPECT_EQ(leer.methanol_kg, 0);
    EXPECT_EQ(leer.katalysator_kg, 0);
}

// ---- a period ----------------------------------------------------------------------------

const std::vector<Chargenkosten> chargen{
    {"2026-01-10", 190.0, 199.10}, {"2026-01-31", 180.0, nichts}, {"2026-02-01", nichts, 50.00},
    {"2026-02-15", 200.0, 229.10}, {"2026-03-01", 100.0, 100.00}, {"", 100.0, 100.00},
};

// anzahl counts batches in the span, ohne_kosten those without a material cost, liter the fuel of
// those that have some, and material the known costs; je_liter uses only the batches that have
// both.
struct ZeitraumFall {
    const char* name;
    const char* von;
    const char* bis;
    int anzahl;
    int ohne_kosten;
    double liter;
    double material;
    std::optional<double> je_liter;
};

std::ostream& operator<<(std::ostream& os, const ZeitraumFall& f) {
    return os << f.name;
}

class Zeitraum : public testing::TestWithParam<ZeitraumFall> {};

TEST_P(Zeitraum, Summen) {
    const ZeitraumFall& f = GetParam();
    // The batch with an empty day falls in no span, so das_Jahr counts 5 of the 6.
    const Zeitraumsumme s = zeitraum_summieren(chargen, f.von, f.bis);
    EXPECT_EQ(s.chargen, f.anzahl);
    EXPECT_EQ(s.ohne_kosten, f.ohne_kosten);
    EXPECT_EQ(s.kraftstoff_liter, f.liter);
    EXPECT_EQ(s.material, f.material);
    EXPECT_EQ(s.je_liter, f.je_liter);
}

// nur_ohne_Kosten holds one batch without a cost, so the material sum is 0 and no per-litre value
// exists; a span with no batches gives zeros throughout.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Zeitraum,
    testing::Values(
        // Both ends included. 190 + 180 + 200 l; 199,10 + 50 + 229,10 = 478,20; per litre from
        // the batches with both: 428,20 / 390 = 1,098 -> 1,10.
        ZeitraumFall{"Januar_bis_Mitte_Februar", "2026-01-10", "2026-02-15", 4, 1, 570, 478.20,
                     1.10},
        // (199,10 + 229,10 + 100) / (190 + 200 + 100) = 528,20 / 490 = 1,078 -> 1,08.
        ZeitraumFall{"das_Jahr", "2026-01-01", "2026-12-31", 5, 1, 670, 578.20, 1.08},
        ZeitraumFall{"nur_ohne_Kosten", "2026-01-11", "2026-01-31", 1, 1, 180, 0, nichts},
        ZeitraumFall{"leer", "2026-03-02", "2026-12-31", 0, 0, 0, 0, nichts}),
    Zeilenname{});

} // namespace
