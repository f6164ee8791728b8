#include "calc/chargenauswertung.h"

#include "tests/support/Zeilenname.h"
#include "tests/support/beispielcharge.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

void erwarte_stufe(const std::optional<Stufenauswertung>& ist, const Umesterung& soll) {
    ASSERT_TRUE(ist.has_value());
    EXPECT_EQ(ist->gramm.meth, soll.meth);
    EXPECT_EQ(ist->gramm.kat, soll.kat);
    EXPECT_EQ(ist->gramm.methabsolout, soll.methabsolout);
    EXPECT_EQ(ist->gramm.kohabsolout, soll.kohabsolout);
}

using Ergebnisse = std::vector<std::optional<double>>;

// ---- the sample batch, everything at once ------------------------------------------------

// The values worked by hand in tests/support/beispielcharge.h.
TEST(Chargenauswertung, DerBeispielcharge) {
    const Chargenauswertung a = charge_auswerten(beispielcharge());
    EXPECT_EQ(a.oel_gramm, 1000500);
    EXPECT_EQ(a.ffa.ergebnisse, (Ergebnisse{2.82, 2.79, 2.79}));
    EXPECT_EQ(a.ffa.mittel, 2.8);
    EXPECT_FALSE(a.ffa.wiederholen);
    EXPECT_EQ(a.kat.ergebnisse, (Ergebnisse{8.98, 8.88}));
    EXPECT_EQ(a.kat.mittel, 8.93);
    EXPECT_FALSE(a.kat.wiederholen);
    EXPECT_EQ(a.verfahren, Verfahren::zweistufig);
    erwarte_stufe(a.erste, beispiel_erste_stufe);
    EXPECT_EQ(a.erste->meth_liter, 125.7);
    EXPECT_EQ(a.erste->methabsolout_liter, 278.62);
    erwarte_stufe(a.zweite, beispiel_zweite_stufe);
    EXPECT_EQ(a.zweite->meth_liter, 7.69);
    EXPECT_EQ(a.zweite->methabsolout_liter, 21.07);
}

TEST(Chargenauswertung, OhneEingabenIstNichtsDa) {
    const Chargenauswertung a = charge_auswerten(Charge{});
    EXPECT_FALSE(a.oel_gramm.has_value());
    EXPECT_TRUE(a.ffa.ergebnisse.empty());
    EXPECT_FALSE(a.ffa.mittel.has_value());
    EXPECT_FALSE(a.ffa.wiederholen);
    EXPECT_FALSE(a.kat.mittel.has_value());
    EXPECT_FALSE(a.verfahren.has_value());
    EXPECT_FALSE(a.erste.has_value());
    EXPECT_FALSE(a.zweite.has_value());
}

// ---- the titrations ----------------------------------------------------------------------

struct TitrationsFall {
    const char* name;
    const Titrationsart* art;
    std::vector<Titrationseingabe> titrationen;
    Ergebnisse ergebnisse;
    std::optional<double> mittel;
    bool wiederholen;
};

std::ostream& operator<<(std::ostream& os, const TitrationsFall& f) {
    return os << f.name;
}

class Titrationsauswertung_ : public testing::TestWithParam<TitrationsFall> {};

TEST_P(Titrationsauswertung_, ErgebnisseMittelUndWarnung) {
    const TitrationsFall& f = GetParam();
    const Titrationsauswertung a = titration_auswerten(*f.art, f.titrationen);
    EXPECT_EQ(a.ergebnisse, f.ergebnisse);
    EXPECT_EQ(a.mittel, f.mittel);
    EXPECT_EQ(a.wiederholen, f.wiederholen);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Titrationsauswertung_,
    testing::Values(
        // 10 ml x 0,1 n x 282 / 10 / 10 g = 2,82; 3 x 0,1 x 282 / 10 / 20 = 0,423.
        TitrationsFall{
            "FFA_Formel", &ffa_titration, {{10, 0.1, 10}, {20, 0.1, 3}}, {2.82, 0.42}, 1.62, true},
        // 0,1 n x 10 ml / 1 g x 5,6108 = 5,6108; 1 x 1 / 2 x 5,6108 = 2,8054.
        TitrationsFall{
            "KAT_Formel", &kat_titration, {{1, 0.1, 10}, {2, 1, 1}}, {5.61, 2.81}, 4.21, true},
        // 10 ml of 0,1 n KOH on 14,1 g oil is 2 % FFA, on 5,64 g 5 %, on 5,6 g 5,04 %.
        TitrationsFall{"Kante_2_Prozent",
                       &ffa_titration,
                       {{14.1, 0.1, 10}, {14.1, 0.1, 10}},
                       {2, 2},
                       2,
                       false},
        TitrationsFall{"Kante_5_Prozent", &ffa_titration, {{5.64, 0.1, 10}}, {5}, 5, false},
        TitrationsFall{"knapp_ueber_5_Prozent",
                       &ffa_titration,
                       {{5.64, 0.1, 10}, {5.6, 0.1, 10}},
                       {5, 5.04},
                       5.02,
                       false},
        // A result beyond what a double holds is no result: the mean and the warning are
        // made of the others.
        TitrationsFall{"ein_Ergebnis_unendlich",
                       &ffa_titration,
                       {{10, 0.1, 10}, {1e-300, 1e300, 1e300}},
                       {2.82, std::nullopt},
                       2.82,
                       false},
        TitrationsFall{"keine", &kat_titration, {}, {}, std::nullopt, false}),
    Zeilenname());

// The process follows the FFA mean: the edges reached through real titrations.
TEST(Verfahren, FolgtDemFfaMittel) {
    Charge c;
    c.ffa = {{14.1, 0.1, 10}, {14.1, 0.1, 10}};
    EXPECT_EQ(charge_auswerten(c).verfahren, Verfahren::einstufig);
    c.ffa = {{5.64, 0.1, 10}};
    EXPECT_EQ(charge_auswerten(c).verfahren, Verfahren::zweistufig);
    c.ffa = {{5.64, 0.1, 10}, {5.6, 0.1, 10}}; // 5,02
    EXPECT_EQ(charge_auswerten(c).verfahren, Verfahren::vorbehandlung);
}

// Above 5 % FFA the stages' quantities hold only after the pre-treatment; at 5 % itself and
// without a mean there is nothing to mark.
TEST(Verfahren, ErstNachVorbehandlungUeberFuenfProzent) {
    Charge c;
    EXPECT_FALSE(charge_auswerten(c).erst_nach_vorbehandlung);
    c.ffa = {{5.64, 0.1, 10}}; // 5
    EXPECT_FALSE(charge_auswerten(c).erst_nach_vorbehandlung);
    c.ffa = {{5.63, 0.1, 10}}; // 28,2 / 5,63 = 5,009 -> 5,01
    EXPECT_TRUE(charge_auswerten(c).erst_nach_vorbehandlung);
}

// ---- values that cannot be right ---------------------------------------------------------

struct AuffaelligFall {
    const char* name;
    const Titrationsart* art;
    Titrationseingabe titration;
    const char* bemerkung;
};

std::ostream& operator<<(std::ostream& os, const AuffaelligFall& f) {
    return os << f.name;
}

class Auffaellig : public testing::TestWithParam<AuffaelligFall> {};

TEST_P(Auffaellig, WirdBeiDerTitrationGenannt) {
    const AuffaelligFall& f = GetParam();
    // Beside a titration with nothing remarkable, which keeps its empty remark.
    const Titrationsauswertung a = titration_auswerten(*f.art, {{10, 0.1, 10}, f.titration});
    ASSERT_EQ(a.auffaellig.size(), 2u);
    EXPECT_EQ(a.auffaellig[0], "");
    EXPECT_EQ(a.auffaellig[1], f.bemerkung);
    EXPECT_EQ(a.hatAuffaelliges(), *f.bemerkung != 0);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Auffaellig,
    testing::Values(
        AuffaelligFall{"FFA_ueblich", &ffa_titration, {10, 0.1, 10}, ""},
        AuffaelligFall{"KAT_ueblich", &kat_titration, {1, 0.1, 16}, ""},
        // 40 x 0,1 x 282 / 10 / 1 = 112,8 % FFA.
        AuffaelligFall{"FFA_ueber_100_Prozent",
                       &ffa_titration,
                       {1, 0.1, 40},
                       "Ergebnis 112,8 % FFA – über 100 % kann nicht stimmen"},
        // 0,1 x 0,1 x 282 / 10 / 0,05 = 5,64 % FFA: a usual result from an unusual mass.
        AuffaelligFall{"Einwaage_zu_klein",
                       &ffa_titration,
                       {0.05, 0.1, 0.1},
                       "Einwaage Öl in g 0,05 weit außerhalb des Üblichen (0,1 bis 200)"},
        // 5 x 16 / 1 x 5,6108 = 448,864: both the result and the normality.
        AuffaelligFall{"KAT_Normalitaet_und_Ergebnis",
                       &kat_titration,
                       {1, 5, 16},
                       "Ergebnis 448,86 % KOH – über 100 % kann nicht stimmen; Normalität der "
                       "HCl - Lösung 5 weit außerhalb des Üblichen (0,001 bis 2)"},
        AuffaelligFall{"KAT_Menge_zu_gross",
                       &kat_titration,
                       {1, 0.1, 150},
                       "verbrauchte HCl - Lösung in ml 150 weit außerhalb des Üblichen "
                       "(0,01 bis 100)"}),
    Zeilenname());

// ---- stage quantities --------------------------------------------------------------------

struct StufenFall {
    const char* name;
    double liter, dichte;
    std::vector<Titrationseingabe> ffa, kat;
    double poz, mf, t1, t2;
    Umesterung erste, zweite;
};

std::ostream& operator<<(std::ostream& os, const StufenFall& f) {
    return os << f.name;
}

class Stufenmengen : public testing::TestWithParam<StufenFall> {};

// The batch gives the quantities of the two transesterification calculations with its oil
// mass in grams, its FFA mean and its catalyst mean.
TEST_P(Stufenmengen, MitOelmasseUndMittelwerten) {
    const StufenFall& f = GetParam();
    Charge c;
    c.oel_liter = f.liter;
    c.dichte = f.dichte;
    c.ffa = f.ffa;
    c.kat = f.kat;
    c.peroxidzahl = f.poz;
    c.methanolfaktor = f.mf;
    c.temperatur_1 = f.t1;
    c.temperatur_2 = f.t2;
    const Chargenauswertung a = charge_auswerten(c);
    erwarte_stufe(a.erste, f.erste);
    erwarte_stufe(a.zweite, f.zweite);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Stufenmengen,
    testing::Values(
        StufenFall{"Beispielcharge",
                   1087.5,
                   0.92,
                   {{10, 0.1, 10}, {10.2, 0.1, 10.1}, {9.9, 0.1, 9.8}},
                   {{1, 0.1, 16}, {1.1, 0.1, 17.4}},
                   5,
                   220,
                   50,
                   45,
                   beispiel_erste_stufe,
                   beispiel_zweite_stufe},
        // E 1 000 040 g; F (2,82 + 2,79) / 2 = 2,805 -> 2,8; K (8,98 + 8,93) / 2 = 8,955 ->
        // 8,96. kohabsolout 5560,51 + 280,01 + 0,6 x 10000,4 = 11840,76; kat 11840,76 / 8,96
        // x 100 = 132151,34; methabsolout 220008,8; meth 220008,8 - 132151,34 x 0,9104.
        StufenFall{"Tank_1087_l",
                   1087,
                   0.92,
                   {{10, 0.1, 10}, {10.2, 0.1, 10.1}},
                   {{1, 0.1, 16}, {1.1, 0.1, 17.5}},
                   5,
                   220,
                   50,
                   45,
                   {99698.22, 132151.34, 220008.8, 11840.76},
                   {6100.98, 9672.99, 16640.67, 866.7}},
        // E 54 900 g; F (0,85 + 0,87 + 0,84) / 3 = 0,853 -> 0,85; K 2,81. The first stage's
        // methanol goes below 0 (it is not bounded); the second's stops at 0.
        StufenFall{"kleine_Charge_drei_Titrationen",
                   60,
                   0.915,
                   {{10, 0.1, 3}, {10, 0.1, 3.1}, {10.1, 0.1, 3}},
                   {{2, 1, 1}},
                   2,
                   200,
                   20,
                   20,
                   {-10097.09, 21686.48, 10980, 609.39},
                   {0, 2116.73, 913.54, 59.48}},
        // E 465 000 g; F 12 x 0,1 x 282 / 10 / 5 = 6,768 -> 6,77; K 8,98.
        StufenFall{"hohe_FFA",
                   500,
                   0.93,
                   {{5, 0.1, 12}},
                   {{1, 0.1, 16}},
                   10,
                   250,
                   60,
                   55,
                   {24324.36, 100994.99, 116250, 9069.35},
                   {3335.92, 4038.98, 7737.6, 362.7}}),
    Zeilenname());

// FFA and peroxide value 0 leave only the catalyst share: 0,6 x 10005 = 6003 g KOH,
// 6003 / 8,93 x 100 = 67222,84 g catalyst.
TEST(Stufenmengen, NullFfaUndNullPeroxidzahlSindErlaubt) {
    Charge c = beispielcharge();
    c.ffa = {{10, 0.1, 0.001}}; // rounds to 0 %
    c.peroxidzahl = 0;
    const Chargenauswertung a = charge_auswerten(c);
    ASSERT_EQ(a.ffa.mittel, 0);
    erwarte_stufe(a.erste, {158890.16, 67222.84, 220110, 6003});
}

struct LueckenFall {
    const char* name;
    void (*aendern)(Charge&);
    bool erste_fehlt, zweite_fehlt;
};

std::ostream& operator<<(std::ostream& os, const LueckenFall& f) {
    return os << f.name;
}

class StufenLuecken : public testing::TestWithParam<LueckenFall> {};

TEST_P(StufenLuecken, OhneEingabeKeineMengen) {
    Charge c = beispielcharge();
    GetParam().aendern(c);
    const Chargenauswertung a = charge_auswerten(c);
    EXPECT_EQ(!a.erste.has_value(), GetParam().erste_fehlt);
    EXPECT_EQ(!a.zweite.has_value(), GetParam().zweite_fehlt);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, StufenLuecken,
    testing::Values(
        LueckenFall{"vollstaendig", [](Charge&) {}, false, false},
        LueckenFall{"ohne_Liter", [](Charge& c) { c.oel_liter.reset(); }, true, true},
        LueckenFall{"ohne_Dichte", [](Charge& c) { c.dichte.reset(); }, true, true},
        LueckenFall{"ohne_FFA_Titration", [](Charge& c) { c.ffa.clear(); }, true, false},
        LueckenFall{"ohne_KAT_Titration", [](Charge& c) { c.kat.clear(); }, true, true},
        LueckenFall{"ohne_Peroxidzahl", [](Charge& c) { c.peroxidzahl.reset(); }, true, false},
        LueckenFall{"negative_Peroxidzahl", [](Charge& c) { c.peroxidzahl = -1; }, true, false},
        LueckenFall{"ohne_Methanolfaktor", [](Charge& c) { c.methanolfaktor.reset(); }, true,
                    false},
        LueckenFall{"Methanolfaktor_0", [](Charge& c) { c.methanolfaktor = 0; }, true, false},
        LueckenFall{"ohne_Temperatur_1", [](Charge& c) { c.temperatur_1.reset(); }, true, false},
        LueckenFall{"ohne_Temperatur_2", [](Charge& c) { c.temperatur_2.reset(); }, false, true},
        LueckenFall{"Temperatur_2_null", [](Charge& c) { c.temperatur_2 = 0; }, false, true},
        // A catalyst concentration that rounds to 0 would divide by 0.
        LueckenFall{"KAT_Mittel_0",
                    [](Charge& c) {
                        c.kat = {{1000, 0.1, 0.001}};
                    },
                    true, true},
        // Beyond the range of a double the quantities are not numbers.
        LueckenFall{"unendlich", [](Charge& c) { c.methanolfaktor = 1e308; }, true, false}),
    Zeilenname());

// ---- the finished fuel ---------------------------------------------------------------------

// The sample batch made to fuel, worked by hand:
//   soap (KOH)  2 ml x 0,01 n x 320,56 x 1000 / 10 g   = 641,12 -> 641 ppm
//               2,05 x 0,01 x 320,56 x 1000 / 10        = 657,148 -> 657 ppm
//               mean 1298 / 2 = 649 (spread 16, under 5 % of 649)
//   yield       1050 l / 1087,5 l = 96,55 % -> 96,6 %
//   used        oil 1087,5 l; methanol 99299,98 + 6071,25 g = 105,37123 kg;
//               catalyst 132656,22 + 9709,97 g = 142,36619 kg
//   cost        oil 1087,5 x 0,80 = 870,00; methanol 105,37123 x 0,60 = 63,22;
//               catalyst 142,36619 x 1,50 = 213,55; energy 25,00
//               material 1171,77; per litre 1171,77 / 1050 = 1,116 -> 1,12
Charge kraftstoffcharge() {
    Charge c = beispielcharge();
    c.seife = {{10, 0.01, 2}, {10, 0.01, 2.05}};
    c.ausfall_ml = 0.5;
    c.waschbild = Waschbild::trueb;
    c.kraftstoff_liter = 1050;
    c.preise = {0.8, 0.6, 1.5, 25};
    return c;
}

TEST(Kraftstoffauswertung, DerBeispielcharge) {
    Grenzwerte grenzen;
    grenzen.seife_ppm = 500;
    grenzen.ausfall_ml = 0;
    grenzen.waschbild = Waschbild::klar;
    grenzen.ausbeute_prozent = 97;
    const Chargenauswertung a = charge_auswerten(kraftstoffcharge(), grenzen);
    EXPECT_EQ(a.qualitaet.seife.ergebnisse, (std::vector<double>{641, 657}));
    EXPECT_EQ(a.qualitaet.seife.mittel, 649);
    EXPECT_FALSE(a.qualitaet.seife.wiederholen);
    EXPECT_EQ(a.qualitaet.umsetzung_bestanden, false);
    EXPECT_TRUE(a.qualitaet.nachbehandlung_noetig);
    EXPECT_EQ(a.ausbeute, 96.6);
    EXPECT_EQ(a.verbrauch.oel_liter, 1087.5);
    EXPECT_EQ(a.verbrauch.methanol_kg, 105.37123);
    EXPECT_EQ(a.verbrauch.katalysator_kg, 142.36619);
    EXPECT_EQ(a.kosten.posten[0], 870);
    EXPECT_EQ(a.kosten.posten[1], 63.22);
    EXPECT_EQ(a.kosten.posten[2], 213.55);
    EXPECT_EQ(a.kosten.posten[3], 25);
    EXPECT_EQ(a.kosten.material, 1171.77);
    EXPECT_EQ(a.kosten.je_liter, 1.12);
    EXPECT_TRUE(a.kosten.ohne_preis.empty());
    std::vector<std::string> texte;
    for (const Grenzverletzung& v : a.grenzverletzungen)
        texte.push_back(v.text);
    EXPECT_EQ(texte, (std::vector<std::string>{
                         "Seife 649 ppm über dem Grenzwert von 500 ppm",
                         "Ausfall 0,5 ml über dem Grenzwert von 0 ml",
                         "Waschwasser trüb schlechter als der Grenzwert (klar)",
                         "Ausbeute 96,6 % unter dem Mindestwert von 97 %",
                     }));
}

// NaOH makes sodium oleate: 2 x 0,01 x 304,4 x 1000 / 10 = 608,8 -> 609 ppm.
TEST(Kraftstoffauswertung, SeifeMitNatronlauge) {
    Charge c = kraftstoffcharge();
    c.katalysator = Katalysator::naoh;
    c.seife = {{10, 0.01, 2}};
    EXPECT_EQ(charge_auswerten(c).qualitaet.seife.mittel, 609);
}

// Which results reach the limits: a value exactly at its limit is within it; a test not done,
// or a fallout that is no valid one, is not checked; a passed test is 0 ml.
TEST(Kraftstoffauswertung, Grenzen) {
    struct Fall {
        const char* name;
        void (*aendern)(Charge&, Grenzwerte&);
        std::vector<Grenze> verletzt;
    };
    const Fall faelle[] = {
        {"am_Grenzwert",
         [](Charge&, Grenzwerte& g) {
             g.seife_ppm = 649;
             g.ausbeute_prozent = 96.6;
             g.waschbild = Waschbild::trueb;
             g.ausfall_ml = 0.5;
         },
         {}},
        {"ohne_Grenzwerte", [](Charge&, Grenzwerte&) {}, {}},
        {"ohne_Tests",
         [](Charge& c, Grenzwerte& g) {
             c.seife.clear();
             c.ausfall_ml.reset();
             c.waschbild.reset();
             c.kraftstoff_liter.reset();
             g = {0, 0, Waschbild::klar, 100};
         },
         {}},
        {"bestanden",
         [](Charge& c, Grenzwerte& g) {
             c.ausfall_ml = 0;
             g.ausfall_ml = 0;
         },
         {}},
        {"Ausfall_ungueltig",
         [](Charge& c, Grenzwerte& g) {
             c.ausfall_ml = 4;
             g.ausfall_ml = 0;
         },
         {}},
        {"Emulsion_und_Ausbeute",
         [](Charge& c, Grenzwerte& g) {
             c.waschbild = Waschbild::emulsion;
             g.waschbild = Waschbild::trueb;
             g.ausbeute_prozent = 96.7;
         },
         {Grenze::waschbild, Grenze::ausbeute}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Charge c = kraftstoffcharge();
        Grenzwerte g;
        f.aendern(c, g);
        std::vector<Grenze> verletzt;
        for (const Grenzverletzung& v : charge_auswerten(c, g).grenzverletzungen)
            verletzt.push_back(v.grenze);
        EXPECT_EQ(verletzt, f.verletzt);
    }
}

// Without its first stage the batch's methanol and catalyst are not known: nothing is costed,
// not the oil alone either, which would read as the whole cost. A kind used without a price is
// named and there is no material cost; energy without a price costs nothing.
TEST(Kraftstoffauswertung, KostenOhneStufenUndOhnePreis) {
    Charge c = kraftstoffcharge();
    c.ffa.clear();
    c.preise = {0.8, std::nullopt, std::nullopt, std::nullopt};
    Chargenauswertung a = charge_auswerten(c);
    EXPECT_FALSE(a.erste.has_value());
    EXPECT_EQ(a.verbrauch.methanol_kg, 6.07125);
    EXPECT_TRUE(a.kosten.ohne_erste_stufe);
    EXPECT_FALSE(a.kosten.posten[0].has_value());
    EXPECT_FALSE(a.kosten.material.has_value());
    EXPECT_FALSE(a.kosten.je_liter.has_value());
    c.kat.clear();
    a = charge_auswerten(c);
    EXPECT_TRUE(a.kosten.ohne_erste_stufe);
    EXPECT_FALSE(a.kosten.material.has_value());
    // With both stages: the kinds without a price are named, and there is no material cost.
    c = kraftstoffcharge();
    c.preise = {0.8, std::nullopt, std::nullopt, std::nullopt};
    a = charge_auswerten(c);
    EXPECT_FALSE(a.kosten.ohne_erste_stufe);
    EXPECT_EQ(a.kosten.posten[0], 870);
    EXPECT_FALSE(a.kosten.material.has_value());
    EXPECT_EQ(a.kosten.ohne_preis,
              (std::vector<Kostenart>{Kostenart::methanol, Kostenart::katalysator}));
    EXPECT_FALSE(a.kosten.posten[3].has_value());
    // Without the oil nothing is costed, not even at 0.
    c.oel_liter.reset();
    a = charge_auswerten(c);
    EXPECT_FALSE(a.kosten.posten[0].has_value());
    EXPECT_FALSE(a.kosten.material.has_value());
    EXPECT_FALSE(a.kosten.je_liter.has_value());
}

} // namespace
