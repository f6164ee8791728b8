/*
 * Sums up each oil source's free fatty acids over its samples. A first pass groups, by exact
 * source name in a std::map, the titration mean of each usable sample with the source's earliest
 * and latest day. A second pass walks the map in key order and gives each source its count, mean,
 * worst value, spread and the pre-treatment flag.
 */
#include "calc/lieferanten.h"

#include "calc/charge.h"
#include "calc/verfahren.h"
#include "numbers/zahlen.h"

#include <algorithm>
#include <cmath>
#include <map>

std::vector<Lieferantenstatistik> lieferanten_auswerten(const std::vector<Oelprobe>& proben) {
    struct Sammlung {
        std::vector<double> mittel;
        std::string erste;
        std::string letzte;
    };
    std::map<std::string, Sammlung> quellen;
    for (const Oelprobe& p : proben) {
        const std::optional<double> mittel = titrationsmittel(p.ffa);
        // A sample without a finite mean is skipped before the map is touched, so no source ends
        // up without values.
        if (!mittel || !std::isfinite(*mittel))
            continue;
        Sammlung& s = quellen[p.oelquelle];
        // On a source's first value both days are set; days compare as JJJJ-MM-TT text.
        if (s.mittel.empty() || p.datum < s.erste)
            s.erste = p.datum;
        if (s.mittel.empty() || p.datum > s.letzte)
            s.letzte = p.datum;
        s.mittel.push_back(*mittel);
    }

    std::vector<Lieferantenstatistik> ergebnis;
    for (const auto& [quelle, s] : quellen) {
        Lieferantenstatistik l;
        l.oelquelle = quelle;
        l.chargen = static_cast<int>(s.mittel.size());
        double summe = 0;
        // Each source in the map has at least one value, so front() exists.
        l.schlechteste = s.mittel.front();
        for (double m : s.mittel) {
            summe += m;
            l.schlechteste = std::max(l.schlechteste, m);
        }
        const double mittel = summe / static_cast<double>(s.mittel.size());
        if (s.mittel.size() > 1) {
            double quadrate = 0;
            for (double m : s.mittel)
                quadrate += (m - mittel) * (m - mittel);
            // Sample deviation with n − 1. Example: means 2 and 4 give mean 3, squares 2, 2 / 1,
            // root 1,41.
            l.streuung =
                zahl_runden(std::sqrt(quadrate / static_cast<double>(s.mittel.size() - 1)), 2);
        }
        l.mittel = zahl_runden(mittel, 2);
        l.erste = s.erste;
        l.letzte = s.letzte;
        // Decided on the rounded mean.
        l.vorbehandlung = verfahren_fuer(l.mittel) == Verfahren::vorbehandlung;
        ergebnis.push_back(std::move(l));
    }
    return ergebnis;
}
