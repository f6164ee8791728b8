#include "calc/chargenauswertung.h"

#include <cmath>

namespace {

bool positiv(std::optional<double> wert) {
    return wert && *wert > 0;
}

bool nicht_negativ(std::optional<double> wert) {
    return wert && *wert >= 0;
}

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
    return a;
}

Chargenauswertung charge_auswerten(const Charge& c) {
    Chargenauswertung a;
    a.oel_gramm = oel_gramm(c.oel_liter, c.dichte);
    a.ffa = titration_auswerten(ffa_titration, c.ffa);
    a.kat = titration_auswerten(kat_titration, c.kat);
    if (a.ffa.mittel)
        a.verfahren = verfahren_fuer(*a.ffa.mittel);

    const std::optional<double>& E = a.oel_gramm;
    const std::optional<double>& F = a.ffa.mittel;
    const std::optional<double>& K = a.kat.mittel;
    if (E && nicht_negativ(F) && nicht_negativ(c.peroxidzahl) && positiv(c.methanolfaktor) &&
        positiv(K) && positiv(c.temperatur_1))
        a.erste = stufe(
            erste_umest_berechnen(*E, *F, *c.peroxidzahl, *c.methanolfaktor, *K, *c.temperatur_1));
    if (E && positiv(K) && positiv(c.temperatur_2))
        a.zweite = stufe(zweite_umest_berechnen(*E, *K, *c.temperatur_2));
    return a;
}
