/*
 * Sums deliveries and batch use per material into a stock, takes the usual batch size as a median
 * over the latest batches, and words a shortfall of methanol or catalyst as a warning. Every
 * per-material array is indexed by the Stoff value, and both the sums and the median read batch
 * use through stoffmengen.
 */
#include "calc/vorrat.h"

#include "calc/datum.h"
#include "numbers/zahlen.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The enumerators are numbered 0 to 2, so this is the slot of the material in each Stoffmengen
// array.
std::size_t index(Stoff stoff) {
    return static_cast<std::size_t>(stoff);
}

} // namespace

const char* stoff_text(Stoff stoff) {
    switch (stoff) {
    case Stoff::oel:
        return "Öl";
    case Stoff::methanol:
        return "Methanol";
    case Stoff::katalysator:
        return "Katalysator";
    }
    return "";
}

const char* stoff_einheit(Stoff stoff) {
    return stoff == Stoff::oel ? "l" : "kg";
}

double menge_lesen(std::string_view text) {
    const std::size_t anfang = text.find_first_not_of(" \t");
    if (anfang == std::string_view::npos)
        return std::numeric_limits<double>::quiet_NaN();
    const std::size_t ende = text.find_last_not_of(" \t");
    // The trimmed text spans anfang to ende inclusive: "  450.5 " becomes "450.5" before the point
    // is turned into the decimal comma.
    const std::string zahl = punkt_zu_komma(text.substr(anfang, ende - anfang + 1));
    if (!ist_zahl(zahl))
        return std::numeric_limits<double>::quiet_NaN();
    return zahl_lesen(zahl);
}

std::optional<std::string> lieferung_pruefen(const Lieferung& l) {
    if (!ist_datum(l.datum))
        return "Das Datum '" + l.datum + "' ist kein Tag der Form JJJJ-MM-TT.";
    // isfinite rules out NaN and infinity; 0 and negative amounts fail the second test.
    if (!std::isfinite(l.menge) || !(l.menge > 0))
        return std::string("Im Feld 'Menge' steht keine Zahl größer als 0.");
    return std::nullopt;
}

Stoffmengen stoffmengen(const Verbrauch& v) {
    return {v.oel_liter, v.methanol_kg, v.katalysator_kg};
}

Vorrat vorrat_berechnen(const std::vector<Lieferung>& lieferungen,
                        const std::vector<Verbrauch>& verbraeuche) {
    Vorrat v;
    for (const Lieferung& l : lieferungen)
        v.geliefert[index(l.stoff)] += l.menge;
    for (const Verbrauch& c : verbraeuche) {
        const Stoffmengen m = stoffmengen(c);
        for (std::size_t i = 0; i < stoffanzahl; ++i)
            v.verbraucht[i] += m[i];
    }
    // Rounding the sums before the difference lets amounts that cancel give exactly 0: deliveries
    // 0.1 and 0.2 round to 0.3, and a use of 0.3 then leaves 0.
    for (std::size_t i = 0; i < stoffanzahl; ++i) {
        v.geliefert[i] = zahl_runden(v.geliefert[i], 3);
        v.verbraucht[i] = zahl_runden(v.verbraucht[i], 3);
        v.bestand[i] = zahl_runden(v.geliefert[i] - v.verbraucht[i], 3);
    }
    return v;
}

std::array<std::optional<double>, stoffanzahl>
uebliche_charge(const std::vector<Verbrauch>& verbraeuche) {
    std::array<std::optional<double>, stoffanzahl> ueblich;
    for (std::size_t i = 0; i < stoffanzahl; ++i) {
        // The latest batches that used the material, newest first.
        std::vector<double> werte;
        // Walks from the newest batch back until uebliche_chargen amounts are found; a batch with
        // 0, a negative or a non-finite amount of this material is skipped and does not count.
        for (auto c = verbraeuche.rbegin();
             c != verbraeuche.rend() && werte.size() < uebliche_chargen; ++c) {
            const double menge = stoffmengen(*c)[i];
            if (std::isfinite(menge) && menge > 0)
                werte.push_back(menge);
        }
        if (werte.empty())
            continue;
        std::sort(werte.begin(), werte.end());
        // For 1, 3, 9 mitte is 1 and the median 3; for 2, 4, 6, 8 mitte is 2 and the median (4 +
        // 6) / 2 = 5.
        const std::size_t mitte = werte.size() / 2;
        const double median =
            werte.size() % 2 == 1 ? werte[mitte] : (werte[mitte - 1] + werte[mitte]) / 2;
        ueblich[i] = zahl_runden(median, 3);
    }
    return ueblich;
}

std::vector<std::string>
vorratswarnungen(const Vorrat& vorrat,
                 const std::array<std::optional<double>, stoffanzahl>& ueblich) {
    std::vector<std::string> warnungen;
    for (Stoff stoff : {Stoff::methanol, Stoff::katalysator}) {
        const std::optional<double>& braucht = ueblich[index(stoff)];
        const double da = vorrat.bestand[index(stoff)];
        // Oil is never checked. A stock equal to the usual batch gives no warning, and a NaN stock
        // fails the comparison and gives none either.
        if (!braucht || !(da < *braucht))
            continue;
        const std::string einheit = stoff_einheit(stoff);
        warnungen.push_back(
            "Der Vorrat an " + std::string(stoff_text(stoff)) + " (" + zahl_anzeigen(da) + " " +
            einheit + ") reicht nicht für die nächste Charge üblicher Größe (" +
            zahl_anzeigen(*braucht) + " " + einheit + "). Bitte rechtzeitig nachbestellen.");
    }
    return warnungen;
}
