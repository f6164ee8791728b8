/*
 * Validates the limits a producer types in and lists which results of a batch break them. Each
 * test in grenzen_verletzt runs only when both the result and its limit are present. It builds its
 * message from zahl_anzeigen or waschbild_text, in the order soap, fallout, wash water, yield.
 */
#include "calc/grenzwerte.h"

#include "numbers/zahlen.h"

#include <cmath>

namespace {

// An unset limit passes; a set one must be finite and at least 0.
bool nicht_negativ(const std::optional<double>& wert) {
    return !wert || (std::isfinite(*wert) && *wert >= 0);
}

std::string keine_zahl(const char* feld) {
    return std::string("Im Feld '") + feld + "' steht keine Zahl, die 0 oder größer ist.";
}

} // namespace

std::optional<std::string> grenzwerte_pruefen(const Grenzwerte& g) {
    if (!nicht_negativ(g.seife_ppm))
        return keine_zahl("Seife höchstens in ppm");
    if (!nicht_negativ(g.ausfall_ml))
        return keine_zahl("Ausfall höchstens in ml");
    // Only reached once the fallout limit is known to be finite and not negative. It is compared
    // against umsetzungsprobe_ml, the sample volume the message quotes.
    if (g.ausfall_ml && *g.ausfall_ml > umsetzungsprobe_ml)
        return std::string("Der Ausfall kann nicht mehr als die 3 ml der Probe sein.");
    if (!nicht_negativ(g.ausbeute_prozent))
        return keine_zahl("Ausbeute mindestens in %");
    return std::nullopt;
}

std::vector<Grenzverletzung> grenzen_verletzt(const Pruefwerte& w, const Grenzwerte& g) {
    std::vector<Grenzverletzung> liste;
    // The comparisons are strict, so a result exactly at its limit is no violation: 2000 ppm
    // against a limit of 2000 ppm is not listed.
    if (w.seife_ppm && g.seife_ppm && *w.seife_ppm > *g.seife_ppm)
        liste.push_back({Grenze::seife, "Seife " + zahl_anzeigen(*w.seife_ppm) +
                                            " ppm über dem Grenzwert von " +
                                            zahl_anzeigen(*g.seife_ppm) + " ppm"});
    if (w.ausfall_ml && g.ausfall_ml && *w.ausfall_ml > *g.ausfall_ml)
        liste.push_back({Grenze::ausfall, "Ausfall " + zahl_anzeigen(*w.ausfall_ml) +
                                              " ml über dem Grenzwert von " +
                                              zahl_anzeigen(*g.ausfall_ml) + " ml"});
    // Waschbild values are compared by their enum order, and a greater one is reported as the
    // worse wash water.
    if (w.waschbild && g.waschbild && *w.waschbild > *g.waschbild)
        liste.push_back({Grenze::waschbild, std::string("Waschwasser ") +
                                                waschbild_text(*w.waschbild) +
                                                " schlechter als der Grenzwert (" +
                                                waschbild_text(*g.waschbild) + ")"});
    // Yield is a minimum, so the comparison is turned around: 92 % against a limit of 95 % is
    // listed.
    if (w.ausbeute_prozent && g.ausbeute_prozent && *w.ausbeute_prozent < *g.ausbeute_prozent)
        liste.push_back({Grenze::ausbeute, "Ausbeute " + zahl_anzeigen(*w.ausbeute_prozent) +
                                               " % unter dem Mindestwert von " +
                                               zahl_anzeigen(*g.ausbeute_prozent) + " %"});
    return liste;
}
