#pragma once

#include "calc/kosten.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What is on stock of the materials a batch uses: the deliveries of oil, methanol and catalyst
// less what the saved batches used, and whether methanol and catalyst still do for the next
// batch of the usual size.

// A material that is delivered. The numbers are what the journal stores.
enum class Stoff { oel = 0, methanol = 1, katalysator = 2 };
inline constexpr std::size_t stoffanzahl = 3;

// "Öl", "Methanol", "Katalysator".
const char* stoff_text(Stoff stoff);
// The unit its amounts are in: "l" for oil, "kg" for methanol and catalyst.
const char* stoff_einheit(Stoff stoff);

// One delivery: the day (JJJJ-MM-TT), the material, the amount in its unit, who delivered it.
struct Lieferung {
    std::string datum;
    Stoff stoff;
    double menge;
    std::string lieferant;
};

// An amount as typed into a window: blanks around it do not count, a point is read as the
// decimal comma ("450.5" is 450,5, as in the batch form). NaN for a text that is no number.
double menge_lesen(std::string_view text);

// What is wrong with a delivery: a day that is none, or an amount that is not a number above
// 0. Nothing when it is valid.
std::optional<std::string> lieferung_pruefen(const Lieferung& lieferung);

// One amount of each material, by Stoff: oil in litres, methanol and catalyst in kg.
using Stoffmengen = std::array<double, stoffanzahl>;

// The amounts of a batch's use (calc/kosten.h) by Stoff.
Stoffmengen stoffmengen(const Verbrauch& verbrauch);

struct Vorrat {
    Stoffmengen geliefert{};  // all deliveries
    Stoffmengen verbraucht{}; // all batches
    Stoffmengen bestand{};    // the difference; below 0 when deliveries were not entered
};

// The sums are rounded to 3 places (grams, millilitres), the stock computed from the rounded
// sums and rounded again, so amounts that cancel out leave exactly 0.
Vorrat vorrat_berechnen(const std::vector<Lieferung>& lieferungen,
                        const std::vector<Verbrauch>& verbraeuche);

// How many of the latest batches make the usual size.
inline constexpr std::size_t uebliche_chargen = 10;

// The usual batch: for each material the median of what the latest uebliche_chargen batches
// that used any of it used (of an even number, the mean of the two middle values), rounded to 3
// places. verbraeuche runs from the oldest batch to the newest. Nothing for a material no batch
// used.
std::array<std::optional<double>, stoffanzahl>
uebliche_charge(const std::vector<Verbrauch>& verbraeuche);

// The warnings for methanol and catalyst (in this order) when the stock is less than the usual
// batch needs: "Der Vorrat an Methanol (12,5 kg) reicht nicht für die nächste Charge üblicher
// Größe (20,75 kg). Bitte rechtzeitig nachbestellen." Empty when both do, or without a usual
// batch.
std::vector<std::string>
vorratswarnungen(const Vorrat& vorrat,
                 const std::array<std::optional<double>, stoffanzahl>& ueblich);
