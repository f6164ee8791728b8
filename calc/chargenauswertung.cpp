/*
 * Turns a Charge into the Chargenauswertung that window and sheet show. Each titration row goes
 * through its kind's formula. Finite results feed the mean and the agreement check, and every row
 * gets a remark text from checks against wide input ranges. charge_auswerten derives the process
 * from the FFA mean and computes each stage only when its inputs are present and in range. It then
 * evaluates the fuel tests and yield, prices what a Charge built from the freshly computed stages
 * used, and checks the results against the limits.
 */
#include "calc/chargenauswertung.h"

#include "numbers/zahlen.h"

#include <cmath>

namespace {

// Generous on purpose: only a value that no titration of this kind is done with is remarked.
constexpr Titrationsspannen ffa_spannen{{0.1, 200}, {0.001, 2}, {0.01, 100}};
// Differs from the FFA ranges only in the sample mass, which here may go down to 0.01 g.
constexpr Titrationsspannen kat_spannen{{0.01, 100}, {0.001, 2}, {0.01, 100}};

// Remarks are joined with "; ", so one row can carry several. The text is empty when nothing is
// remarkable.
std::string auffaelligkeiten(const Titrationsart& art, const Titrationseingabe& t,
                             std::optional<double> ergebnis) {
    std::string text;
    auto anfuegen = [&text](const std::string& teil) {
        if (!text.empty())
            text += "; ";
        text += teil;
    };
    // A content in per cent cannot be above 100.
    if (ergebnis && *ergebnis > 100)
        anfuegen("Ergebnis " + zahl_anzeigen(*ergebnis) + " " + art.einheit +
                 " – über 100 % kann nicht stimmen");
    const Titrationsspannen& spannen = titrationsspannen(art);
    // Values and ranges are paired in the same order as namen, so index i names the field that is
    // out of range.
    const std::pair<double, const Uebliche*> werte[] = {{t.einwaage, &spannen.einwaage},
                                                        {t.normalitaet, &spannen.normalitaet},
                                                        {t.menge, &spannen.menge}};
    const char* namen[] = {art.einwaage, art.normalitaet, art.menge};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& [wert, ueblich] = werte[i];
        // Both ends count as usual: a value equal to von or bis raises no remark.
        if (wert < ueblich->von || wert > ueblich->bis)
            anfuegen(std::string(namen[i]) + " " + zahl_anzeigen(wert) +
                     " weit außerhalb des Üblichen (" + zahl_anzeigen(ueblich->von) + " bis " +
                     zahl_anzeigen(ueblich->bis) + ")");
    }
    return text;
}

bool positiv(std::optional<double> wert) {
    return wert && *wert > 0;
}

bool nicht_negativ(std::optional<double> wert) {
    return wert && *wert >= 0;
}

// A stage with any non-finite quantity is dropped as a whole, so a partial stage is never shown.
std::optional<Stufenauswertung> stufe(const Umesterung& u) {
    if (!std::isfinite(u.meth) || !std::isfinite(u.kat) || !std::isfinite(u.methabsolout) ||
        !std::isfinite(u.kohabsolout))
        return std::nullopt;
    return Stufenauswertung{u, methanol_liter(u.meth), methanol_liter(u.methabsolout)};
}

} // namespace

Titrationsauswertung titration_auswerten(const Titrationsart& art,
                                         const std::vector<Titrationseingabe>& titrationen) {
    Titrationsauswertung a;
    std::vector<double> werte;
    for (const Titrationseingabe& t : titrationen) {
        // A non-finite result keeps its slot as nothing, so ergebnisse and auffaellig stay aligned
        // with the input rows. It is left out of the mean and the spread check.
        const double ergebnis = art.formel(t.einwaage, t.normalitaet, t.menge);
        if (std::isfinite(ergebnis)) {
            a.ergebnisse.emplace_back(ergebnis);
            werte.push_back(ergebnis);
        } else {
            a.ergebnisse.emplace_back(std::nullopt);
        }
    }
    a.mittel = titrationsmittel(werte);
    a.wiederholen = titration_wiederholen(werte);
    for (std::size_t i = 0; i < titrationen.size(); ++i)
        a.auffaellig.push_back(auffaelligkeiten(art, titrationen[i], a.ergebnisse[i]));
    return a;
}

bool Titrationsauswertung::hatAuffaelliges() const {
    for (const std::string& text : auffaellig)
        if (!text.empty())
            return true;
    return false;
}

const Titrationsspannen& titrationsspannen(const Titrationsart& art) {
    // Chosen by object identity: only the kat_titration object itself gets the catalyst ranges.
    // Any other kind, a copy of it included, gets the FFA ranges.
    return &art == &kat_titration ? kat_spannen : ffa_spannen;
}

Chargenauswertung charge_auswerten(const Charge& c, const Grenzwerte& grenzen) {
    Chargenauswertung a;
    a.oel_gramm = oel_gramm(c.oel_liter, c.dichte);
    a.ffa = titration_auswerten(ffa_titration, c.ffa);
    a.kat = titration_auswerten(kat_titration, c.kat);
    if (a.ffa.mittel) {
        // verfahren_fuer is only asked when there is a mean, so verfahren stays nothing without
        // FFA titrations.
        a.verfahren = verfahren_fuer(*a.ffa.mittel);
        a.erst_nach_vorbehandlung = *a.verfahren == Verfahren::vorbehandlung;
    }

    const std::optional<double>& E = a.oel_gramm;
    const std::optional<double>& F = a.ffa.mittel;
    const std::optional<double>& K = a.kat.mittel;
    if (E && nicht_negativ(F) && nicht_negativ(c.peroxidzahl) && positiv(c.methanolfaktor) &&
        positiv(K) && positiv(c.temperatur_1))
        a.erste = stufe(
            erste_umest_berechnen(*E, *F, *c.peroxidzahl, *c.methanolfaktor, *K, *c.temperatur_1));
    if (E && positiv(K) && positiv(c.temperatur_2))
        a.zweite = stufe(zweite_umest_berechnen(*E, *K, *c.temperatur_2));

    a.qualitaet = qualitaet_auswerten({c.katalysator, c.seife, c.ausfall_ml, c.waschbild});
    a.ausbeute = ausbeute_prozent(c.kraftstoff_liter, c.oel_liter);
    // The cost follows the quantities shown beside it, not those stored at the last save.
    Charge verbraucht;
    // Only the oil, prices, fuel and the stages computed above are set. The stages c stored at its
    // last save play no part here.
    verbraucht.oel_liter = c.oel_liter;
    verbraucht.preise = c.preise;
    verbraucht.kraftstoff_liter = c.kraftstoff_liter;
    if (a.erste)
        verbraucht.erste = a.erste->gramm;
    if (a.zweite)
        verbraucht.zweite = a.zweite->gramm;
    a.verbrauch = verbrauch_der_charge(verbraucht);
    a.kosten = kosten_der_charge(verbraucht);
    // The soap value checked against the limits is the mean over the valid soap titrations.
    a.pruefwerte.seife_ppm = a.qualitaet.seife.mittel;
    // A fallout that is no valid one is not checked: it was not measured.
    if (a.qualitaet.umsetzung_bestanden)
        a.pruefwerte.ausfall_ml = c.ausfall_ml;
    a.pruefwerte.waschbild = c.waschbild;
    // Ausbeute is nothing while fuel or oil litres are missing, and then it is not checked.
    a.pruefwerte.ausbeute_prozent = a.ausbeute;
    a.grenzverletzungen = grenzen_verletzt(a.pruefwerte, grenzen);
    return a;
}
