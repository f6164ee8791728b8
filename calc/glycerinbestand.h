#pragma once

#include <optional>
#include <string>
#include <vector>

// The glycerin on site: what the batches drained, less what was picked up.

// One pick-up: the day (JJJJ-MM-TT), the mass from the weighbridge in kg, who took it.
struct Glycerinabholung {
    std::string datum;
    double masse_kg;
    std::string abholer;
};

// What is wrong with a pick-up: a day that is none, or a mass that is not a number above 0.
// Nothing when it is valid.
std::optional<std::string> abholung_pruefen(const Glycerinabholung& abholung);

// The litres of a mass at the glycerin density in kg per litre, rounded to whole litres as the
// loading window rounds. Nothing when the density is not a number above 0 or the result is no
// finite number.
std::optional<double> glycerin_liter(double masse_kg, double dichte);

// The mass of litres at the density, rounded to 1 place (a pick-up taking its value from a
// loading computed the same day). Nothing under the same conditions.
std::optional<double> glycerin_kg(double liter, double dichte);

struct Glycerinbestand {
    double abgelassen_kg = 0; // drained in the batches
    double abgeholt_kg = 0;   // picked up
    double bestand_kg = 0;    // on site: the difference
    // More was picked up than drained: the window warns.
    bool unter_null = false;
};

// From the glycerin each batch drained (nothing where a batch has none) and the pick-ups.
// The sums are rounded to 2 places, so amounts that cancel out leave exactly 0.
Glycerinbestand glycerinbestand_berechnen(const std::vector<std::optional<double>>& abgelassen_kg,
                                          const std::vector<Glycerinabholung>& abholungen);

// The warning for a stock below zero: "Der Glycerinbestand liegt bei -12,5 kg: es wurde mehr
// abgeholt als in den Chargen abgelassen. Bitte die Abholungen und Chargen prüfen."
std::string bestandswarnung(const Glycerinbestand& bestand);
