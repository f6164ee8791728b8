#pragma once

#include "calc/charge.h"
#include "calc/kostenart.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What came out of a batch and what it cost: the yield, the material cost from the prices in
// force on the batch's date, the cost per litre of fuel, and the totals of a period.

// Fuel in % of the oil's volume, rounded to 1 place. Nothing while a value is missing, the oil
// is not above 0, the fuel is below 0, or the result is no finite number.
std::optional<double> ausbeute_prozent(std::optional<double> kraftstoff_liter,
                                       std::optional<double> oel_liter);

// ---- prices ------------------------------------------------------------------------------

// What is paid for, its unit and Preise: calc/kostenart.h (a batch keeps its prices).

// One entry of the price list: from the day ab (JJJJ-MM-TT) on, art costs betrag per its unit.
struct Preis {
    Kostenart art;
    std::string ab;
    double betrag;
};

// What is wrong with a price entry: a day that is none, or an amount that is not a number of
// 0 or more. Nothing when it is valid.
std::optional<std::string> preis_pruefen(const Preis& preis);

// The price of each kind in force on a day, by Kostenart; nothing for a kind with no entry on or
// before it. The entry with the latest day on or before it counts; of two entries of the same
// kind and day, the later in the list (a correction). Entries that are not valid do not count.
Preise preise_am(const std::vector<Preis>& liste, std::string_view datum);

// ---- the cost of a batch -----------------------------------------------------------------

// What a batch used: oil in litres, methanol and catalyst product in kg.
struct Verbrauch {
    double oel_liter = 0;
    double methanol_kg = 0;
    double katalysator_kg = 0;
};

// The oil in litres and what both stages added: their methanol still to be added (a negative
// value adds nothing) and their catalyst product, from grams to kg. A stage not computed adds
// nothing.
Verbrauch verbrauch_der_charge(const Charge& charge);

struct Kostenrechnung {
    // Each kind's cost, rounded to cents, by Kostenart; nothing for energy without a price.
    std::array<std::optional<double>, kostenartanzahl> posten;
    // The sum of the items; nothing while something used has no price.
    std::optional<double> material;
    // The material cost per litre of fuel, rounded to cents; nothing without material cost or
    // without fuel above 0.
    std::optional<double> je_liter;
    // The kinds used without a price, in the order of Kostenart. Energy is optional: without a
    // price it costs nothing and is not listed.
    std::vector<Kostenart> ohne_preis;
    // The batch has its oil, but its first stage is not computed yet: what it used of methanol
    // and catalyst is not known, so nothing is costed (a cost of the oil alone would read as
    // the batch's whole cost).
    bool ohne_erste_stufe = false;
};

Kostenrechnung kosten_berechnen(const Verbrauch& verbrauch, const Preise& preise,
                                std::optional<double> kraftstoff_liter);

// The cost of a stored or typed batch from its oil, its stages (erste, zweite), its prices and
// its fuel. Nothing is costed without oil above 0 ("0,00 €" for a form not filled in yet), nor
// without the first stage (ohne_erste_stufe), whose methanol and catalyst are the batch's main
// use.
Kostenrechnung kosten_der_charge(const Charge& charge);

// ---- a period ----------------------------------------------------------------------------

// What the list knows of a batch for the totals.
struct Chargenkosten {
    std::string datum; // JJJJ-MM-TT
    std::optional<double> kraftstoff_liter;
    std::optional<double> material;
};

struct Zeitraumsumme {
    int chargen = 0;             // batches in the period
    int ohne_kosten = 0;         // of them without material cost
    double kraftstoff_liter = 0; // the fuel of all batches that have it, to 2 places
    double material = 0;         // the material cost of all batches that have it, to cents
    // Cost per litre over the batches that have both cost and fuel above 0, to cents; nothing
    // when none has.
    std::optional<double> je_liter;
};

// The batches dated from von to bis (JJJJ-MM-TT), both included; one without a valid date is in
// no period.
Zeitraumsumme zeitraum_summieren(const std::vector<Chargenkosten>& chargen, std::string_view von,
                                 std::string_view bis);
