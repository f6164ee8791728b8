#pragma once

#include "calc/charge.h"
#include "calc/grenzwerte.h"
#include "calc/kosten.h"
#include "calc/qualitaet.h"
#include "calc/titration.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// Everything the batch window and the batch sheet show of a batch, computed from the batch in
// one step: each titration's result, the means, the spread warnings, the process, the oil mass
// and both stages' quantities with their methanol in litres; then the finished fuel: its tests,
// the yield, the material cost from the batch's own prices, and the results beyond the limits.
// Window and sheet only show it.

// The titrations of one kind.
struct Titrationsauswertung {
    // The result of each titration, in the batch's order, rounded to 2 places; nothing where it
    // is no finite number (inputs at the edge of what a double holds).
    std::vector<std::optional<double>> ergebnisse;
    // The mean of the results there are; nothing without one.
    std::optional<double> mittel;
    // The results disagree by more than 5 % of their mean: the titration is to be repeated.
    bool wiederholen = false;
    // For each titration, in the same order, what cannot be right about it or lies far outside
    // what is usual ("Ergebnis über 100 % – das kann nicht stimmen"); empty where nothing is.
    std::vector<std::string> auffaellig;

    // True when a titration has such a remark.
    bool hatAuffaelliges() const;
};

// The range of a titration's input that is usual in practice; a value far outside it is most
// likely mistyped (a comma in the wrong place, grams typed as milligrams).
struct Uebliche {
    double von;
    double bis;
};

struct Titrationsspannen {
    Uebliche einwaage;    // g
    Uebliche normalitaet; // mol per litre
    Uebliche menge;       // ml
};

const Titrationsspannen& titrationsspannen(const Titrationsart& art);

// One stage: the quantities in grams, and its methanol in litres.
struct Stufenauswertung {
    Umesterung gramm;
    double meth_liter;
    double methabsolout_liter;
};

// The quantities of a stage in the order window and sheet list them: the name of the value (as
// in Umesterung), its caption, and for methanol where its litres are.
struct Stufenmenge {
    const char* name;
    const char* bezeichnung;
    double Umesterung::*gramm;
    double Stufenauswertung::*liter; // nullptr: shown in kg only
};

inline constexpr std::array<Stufenmenge, 4> stufenmengen{{
    {"meth", "Methanol", &Umesterung::meth, &Stufenauswertung::meth_liter},
    {"kat", "Katalysator", &Umesterung::kat, nullptr},
    {"methabsolout", "Methanol gesamt", &Umesterung::methabsolout,
     &Stufenauswertung::methabsolout_liter},
    {"kohabsolout", "KOH - Anteil", &Umesterung::kohabsolout, nullptr},
}};

struct Chargenauswertung {
    std::optional<double> oel_gramm;
    Titrationsauswertung ffa;
    Titrationsauswertung kat;
    // The process the FFA mean calls for; nothing without a mean.
    std::optional<Verfahren> verfahren;
    // The oil needs the acid pre-treatment first: the stages' quantities below hold only for
    // the oil after it, and window and sheet say so beside them.
    bool erst_nach_vorbehandlung = false;
    // The first stage: from the oil mass, the FFA mean, the peroxide value, the methanol factor,
    // the catalyst mean and the first temperature. Nothing while one of them is missing, the oil
    // mass, methanol factor, catalyst mean or temperature is not above 0, the FFA mean or
    // peroxide value is below 0, or a quantity is no finite number.
    std::optional<Stufenauswertung> erste;
    // The second stage: from the oil mass, the catalyst mean and the second temperature, under
    // the same conditions.
    std::optional<Stufenauswertung> zweite;

    // The finished fuel.
    // The soap titrations (with the batch's catalyst) and the conversion test.
    Qualitaetsauswertung qualitaet;
    // Fuel in % of the oil's volume; nothing while either is missing.
    std::optional<double> ausbeute;
    // What the batch used: the oil and the methanol and catalyst of the stages computed above
    // (a stage not computed adds nothing).
    Verbrauch verbrauch;
    // Its cost at the prices stored with the batch (Charge::preise); nothing (no item, no sum,
    // no kind without a price) while the oil in litres is not above 0.
    Kostenrechnung kosten;
    // The results the limits are checked against, and those beyond them.
    Pruefwerte pruefwerte;
    std::vector<Grenzverletzung> grenzverletzungen;
};

Titrationsauswertung titration_auswerten(const Titrationsart& art,
                                         const std::vector<Titrationseingabe>& titrationen);

// The batch with the limits its results are checked against (none set: nothing is beyond).
Chargenauswertung charge_auswerten(const Charge& charge, const Grenzwerte& grenzen = {});
