/*
 * Checks glycerin pick-ups, converts between mass and litres at a density, and sums up the stock
 * on site. Both conversions turn a density that is not finite and above 0, or a non-finite result,
 * into nothing. The stock sums the drained and picked-up masses separately, rounds each to 2
 * places, then takes their difference.
 */
#include "calc/glycerinbestand.h"

#include "calc/datum.h"
#include "numbers/zahlen.h"

#include <cmath>

std::optional<std::string> abholung_pruefen(const Glycerinabholung& a) {
    if (!ist_datum(a.datum))
        return "Das Datum '" + a.datum + "' ist kein Tag der Form JJJJ-MM-TT.";
    // isfinite rules out infinities and NaN; the negated comparison then rules out 0 and negative
    // masses.
    if (!std::isfinite(a.masse_kg) || !(a.masse_kg > 0))
        return std::string("Im Feld 'Masse in kg' steht keine Zahl größer als 0.");
    return std::nullopt;
}

namespace {

// Turns a result that overflowed, such as a huge mass over a tiny density, into nothing instead of
// an infinite value.
std::optional<double> endlich(double wert) {
    if (!std::isfinite(wert))
        return std::nullopt;
    return wert;
}

bool dichte_gueltig(double dichte) {
    return std::isfinite(dichte) && dichte > 0;
}

} // namespace

std::optional<double> glycerin_liter(double masse_kg, double dichte) {
    if (!dichte_gueltig(dichte))
        return std::nullopt;
    return endlich(zahl_runden(masse_kg / dichte, 0));
}

std::optional<double> glycerin_kg(double liter, double dichte) {
    if (!dichte_gueltig(dichte))
        return std::nullopt;
    // Rounded to 1 place, unlike the whole litres: 100 l at 1,26 gives 126,0 kg.
    return endlich(zahl_runden(liter * dichte, 1));
}

Glycerinbestand glycerinbestand_berechnen(const std::vector<std::optional<double>>& abgelassen_kg,
                                          const std::vector<Glycerinabholung>& abholungen) {
    Glycerinbestand b;
    for (const std::optional<double>& kg : abgelassen_kg)
        b.abgelassen_kg += kg.value_or(0);
    for (const Glycerinabholung& a : abholungen)
        b.abgeholt_kg += a.masse_kg;
    b.abgelassen_kg = zahl_runden(b.abgelassen_kg, 2);
    b.abgeholt_kg = zahl_runden(b.abgeholt_kg, 2);
    // From the rounded sums, rounded again: 150,3 - 150,3 is 0 and no warning.
    b.bestand_kg = zahl_runden(b.abgelassen_kg - b.abgeholt_kg, 2);
    // The test runs on the rounded difference, so a leftover smaller than 0,005 kg rounds to 0 and
    // raises no warning.
    b.unter_null = b.bestand_kg < 0;
    return b;
}

std::string bestandswarnung(const Glycerinbestand& b) {
    return "Der Glycerinbestand liegt bei " + zahl_anzeigen(b.bestand_kg) +
           " kg: es wurde mehr abgeholt als in den Chargen abgelassen. Bitte die Abholungen und "
           "Chargen prüfen.";
}
