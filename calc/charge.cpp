/*
 * Holds the small calculations of a batch: the status text, the mean of titration results and
 * whether they agree, the oil's mass, methanol's volume, and the next batch number. Rounding goes
 * through zahl_runden, while the agreement check works in integer hundredths so its edge is exact.
 * The functions share no state and can be called in any order.
 */
#include "calc/charge.h"

#include "numbers/zahlen.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

const char* zustand_text(Zustand zustand) {
    switch (zustand) {
    case Zustand::angelegt:
        return "angelegt";
    case Zustand::erste_stufe:
        return "1. Stufe";
    case Zustand::zweite_stufe:
        return "2. Stufe";
    case Zustand::abgeschlossen:
        return "abgeschlossen";
    }
    // Reached only for a value that is none of the four enumerators.
    return "";
}

namespace {

// A 2-place value in whole hundredths.
long long hundertstel(double wert) {
    // Results are already 2-place values, so this turns, e.g., 12.35 into 1235 and drops the
    // binary error of the decimal.
    return std::llround(wert * 100);
}

bool positiv(std::optional<double> wert) {
    return wert && *wert > 0;
}

} // namespace

std::optional<double> titrationsmittel(const std::vector<double>& ergebnisse) {
    if (ergebnisse.empty())
        return std::nullopt;
    double summe = 0;
    for (double e : ergebnisse)
        summe += e;
    return zahl_runden(summe / static_cast<double>(ergebnisse.size()), 2);
}

bool titration_wiederholen(const std::vector<double>& ergebnisse) {
    if (ergebnisse.size() < 2)
        return false;
    // A non-finite result makes the spread meaningless, so it always asks for a repeat.
    for (double e : ergebnisse)
        if (!std::isfinite(e))
            return true;
    long long summe = 0;
    long long kleinster = hundertstel(ergebnisse.front());
    long long groesster = kleinster;
    for (double e : ergebnisse) {
        const long long h = hundertstel(e);
        summe += h;
        kleinster = std::min(kleinster, h);
        groesster = std::max(groesster, h);
    }
    // (max - min) > 5/100 * summe / n, multiplied through by 100 n.
    const long long n = static_cast<long long>(ergebnisse.size());
    // E.g. 10.00 and 10.60: spread 60 gives 60·100·2 = 12000 > 5·2060 = 10300, a repeat. With
    // 10.00 and 10.50, 10000 is not above 10250, so they agree.
    return (groesster - kleinster) * 100 * n > 5 * summe;
}

std::optional<double> oel_gramm(std::optional<double> liter, std::optional<double> dichte) {
    if (!positiv(liter) || !positiv(dichte))
        return std::nullopt;
    // Litres times kg per litre gives kg, and times 1000 gives grams: 100 l at 0.92 gives 92000 g.
    // A huge input can reach infinity, which the next check catches.
    const double gramm = zahl_runden(*liter * *dichte * 1000, 0);
    if (!std::isfinite(gramm))
        return std::nullopt;
    return gramm;
}

double methanol_liter(double gramm) {
    // Grams / 1000 gives kg, and dividing by the density gives litres: 7900 g gives 10.00 l.
    return zahl_runden(gramm / 1000 / methanol_dichte, 2);
}

std::string naechste_chargennummer(int jahr, const std::vector<std::string>& vorhandene) {
    const std::string praefix = std::to_string(jahr) + "-";
    long long hoechste = 0;
    for (const std::string& nummer : vorhandene) {
        if (nummer.size() <= praefix.size() || nummer.compare(0, praefix.size(), praefix) != 0)
            continue;
        const std::string_view rest = std::string_view(nummer).substr(praefix.size());
        // The count of NNN digits must be 3 to 9. The upper limit keeps the value and its
        // successor well inside long long.
        if (rest.size() < 3 || rest.size() > 9 ||
            !std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        long long wert = 0;
        std::from_chars(rest.data(), rest.data() + rest.size(), wert);
        hoechste = std::max(hoechste, wert);
    }
    char nnn[32];
    // With no match, hoechste is 0 and the result is "001". "%03lld" pads to three digits and
    // grows beyond: 999 is followed by "1000".
    std::snprintf(nnn, sizeof nnn, "%03lld", hoechste + 1);
    return praefix + nnn;
}
