/*
 * Evaluates the tests of the finished fuel. seife_auswerten checks each soap titration in turn,
 * converts it to ppm with the molar mass of the catalyst's soap, and averages the results.
 * qualitaet_auswerten adds the conversion test's fallout to that. Where several inputs are
 * invalid, the soap titrations' error is the one reported, not the fallout's.
 */
#include "calc/qualitaet.h"

#include "calc/charge.h"
#include "numbers/zahlen.h"

#include <cmath>
#include <string>

const char* katalysator_text(Katalysator katalysator) {
    // Any value other than naoh gives "KOH".
    return katalysator == Katalysator::naoh ? "NaOH" : "KOH";
}

double seifen_molmasse(Katalysator katalysator) {
    return katalysator == Katalysator::naoh ? natriumoleat_molmasse : kaliumoleat_molmasse;
}

double seife_berechnen(const Seifentitration& t, Katalysator katalysator) {
    // Example with KOH: 0,5 ml × 0,1 × 320,56 × 1000 / 10 g = 1602,8, rounded to 1603 ppm.
    return zahl_runden(t.menge * t.normalitaet * seifen_molmasse(katalysator) * 1000 / t.einwaage,
                       0);
}

namespace {

// null_erlaubt chooses which bound the message names: 0 allowed or not.
std::string feldfehler(int nr, const char* feld, bool null_erlaubt) {
    return "Die " + std::to_string(nr) + ". Seifentitration ist ungültig: im Feld '" + feld +
           (null_erlaubt ? "' steht keine Zahl, die 0 oder größer ist."
                         : "' steht keine Zahl größer als 0.");
}

// (Written so that NaN fails as well.)
bool ueber_null(double wert) {
    return std::isfinite(wert) && wert > 0;
}

// Zero passes here, NaN and infinity do not.
bool nicht_negativ(double wert) {
    return std::isfinite(wert) && wert >= 0;
}

} // namespace

std::optional<std::string> seifentitration_pruefen(const Seifentitration& t, int nr) {
    // Checked in this order; the first field that fails names the message. An acid use of 0
    // passes.
    if (!ueber_null(t.einwaage))
        return feldfehler(nr, seifen_einwaage, false);
    if (!ueber_null(t.normalitaet))
        return feldfehler(nr, seifen_normalitaet, false);
    if (!nicht_negativ(t.menge))
        return feldfehler(nr, seifen_menge, true);
    return std::nullopt;
}

Seifenauswertung seife_auswerten(const std::vector<Seifentitration>& titrationen,
                                 Katalysator katalysator) {
    Seifenauswertung a;
    // Too many titrations are turned away before any is checked.
    if (titrationen.size() > static_cast<std::size_t>(max_titrationen)) {
        a.fehler = "Eine Charge nimmt höchstens " + std::to_string(max_titrationen) +
                   " Seifentitrationen auf.";
        return a;
    }
    std::vector<double> ergebnisse;
    double summe = 0;
    for (std::size_t i = 0; i < titrationen.size(); ++i) {
        const int nr = static_cast<int>(i) + 1;
        // The first invalid titration ends the run with ergebnisse and mittel left empty.
        if (auto fehler = seifentitration_pruefen(titrationen[i], nr)) {
            a.fehler = std::move(fehler);
            return a;
        }
        const double ppm = seife_berechnen(titrationen[i], katalysator);
        // Valid inputs can still overflow, e.g. a tiny sample mass.
        if (!std::isfinite(ppm)) {
            a.fehler = "Die " + std::to_string(nr) +
                       ". Seifentitration ergibt keine endliche Zahl: bitte die Eingaben prüfen.";
            return a;
        }
        ergebnisse.push_back(ppm);
        summe += ppm;
    }
    // Example: 1603 and 1581 ppm give a mean of 1592.
    if (!ergebnisse.empty())
        a.mittel = zahl_runden(summe / static_cast<double>(ergebnisse.size()), 0);
    // Whole ppm are 2-place values too, so the FFA titrations' rule applies unchanged.
    a.wiederholen = titration_wiederholen(ergebnisse);
    a.ergebnisse = std::move(ergebnisse);
    return a;
}

std::optional<std::string> ausfall_pruefen(double ausfall_ml) {
    if (!nicht_negativ(ausfall_ml))
        return std::string("Im Feld 'Ausfall in ml' steht keine Zahl, die 0 oder größer ist.");
    // Exactly 3 ml passes as a valid fallout.
    if (ausfall_ml > umsetzungsprobe_ml)
        return std::string("Der Ausfall kann nicht mehr als die 3 ml der Probe sein.");
    return std::nullopt;
}

const char* waschbild_text(Waschbild bild) {
    switch (bild) {
    case Waschbild::klar:
        return "klar";
    case Waschbild::trueb:
        return "trüb";
    case Waschbild::emulsion:
        return "Emulsion";
    }
    return "";
}

Qualitaetsauswertung qualitaet_auswerten(const Qualitaetspruefung& pruefung) {
    Qualitaetsauswertung a;
    a.seife = seife_auswerten(pruefung.seife, pruefung.katalysator);
    // A fallout error takes this field only while the soap titrations have none.
    a.fehler = a.seife.fehler;
    // Without a fallout, umsetzung_bestanden stays empty. The conversion result is computed even
    // when the soap titrations are invalid.
    if (pruefung.ausfall_ml) {
        if (auto fehler = ausfall_pruefen(*pruefung.ausfall_ml)) {
            if (!a.fehler)
                a.fehler = std::move(fehler);
        } else {
            // Only a fallout of exactly 0 passes; 0,1 ml fails and needs after-treatment.
            a.umsetzung_bestanden = *pruefung.ausfall_ml == 0;
            a.nachbehandlung_noetig = !*a.umsetzung_bestanden;
        }
    }
    return a;
}
