/*
 * Works out what a batch yields, what its material costs at the prices of its day, and the totals
 * of a period. preise_am picks each kind's price in force on a day from a list.
 * verbrauch_der_charge turns a batch's stages into kg of methanol and catalyst. kosten_berechnen
 * prices those amounts and sums them. kosten_der_charge chains the last two for one batch with the
 * prices the batch keeps. zeitraum_summieren adds up finished per-batch results whose JJJJ-MM-TT
 * day, compared as text, lies in a period.
 */
#include "calc/kosten.h"

#include "calc/datum.h"
#include "numbers/zahlen.h"

#include <algorithm>
#include <cmath>

std::optional<double> ausbeute_prozent(std::optional<double> kraftstoff_liter,
                                       std::optional<double> oel_liter) {
    // The negated comparisons also turn NaN away, since a comparison with NaN is false.
    if (!kraftstoff_liter || !oel_liter || !(*oel_liter > 0) || !(*kraftstoff_liter >= 0))
        return std::nullopt;
    // Example: 93 l of fuel from 100 l of oil gives 93,0.
    const double prozent = zahl_runden(*kraftstoff_liter / *oel_liter * 100, 1);
    // A tiny oil volume can push the ratio to infinity; that gives nothing rather than an endless
    // yield.
    if (!std::isfinite(prozent))
        return std::nullopt;
    return prozent;
}

const char* kostenart_text(Kostenart art) {
    switch (art) {
    case Kostenart::oel:
        return "Öl je l";
    case Kostenart::methanol:
        return "Methanol je kg";
    case Kostenart::katalysator:
        return "Katalysator je kg";
    case Kostenart::energie:
        return "Energie je Charge";
    }
    // Reached only for a value outside the four named kinds.
    return "";
}

namespace {

std::size_t index(Kostenart art) {
    return static_cast<std::size_t>(art);
}

} // namespace

std::optional<std::string> preis_pruefen(const Preis& p) {
    if (!ist_datum(p.ab))
        return "Das Datum '" + p.ab + "' ist kein Tag der Form JJJJ-MM-TT.";
    if (!std::isfinite(p.betrag) || p.betrag < 0)
        return std::string("Im Feld '") + kostenart_text(p.art) +
               "' steht keine Zahl, die 0 oder größer ist.";
    return std::nullopt;
}

Preise preise_am(const std::vector<Preis>& liste, std::string_view datum) {
    Preise preise;
    // seit[i] points at the day of the entry chosen so far for kind i, null while none is; the
    // pointers go into liste and are used only in this call.
    std::array<const std::string*, kostenartanzahl> seit{};
    for (const Preis& p : liste) {
        if (preis_pruefen(p) || std::string_view(p.ab) > datum)
            continue;
        const std::size_t i = index(p.art);
        // JJJJ-MM-TT compares as text in the order of the days.
        if (!seit[i] || p.ab >= *seit[i]) {
            seit[i] = &p.ab;
            preise[i] = p.betrag;
        }
    }
    return preise;
}

Verbrauch verbrauch_der_charge(const Charge& c) {
    double meth_g = 0;
    double kat_g = 0;
    for (const std::optional<Umesterung>* stufe : {&c.erste, &c.zweite})
        if (*stufe) {
            // Methanol below 0 counts as 0; the catalyst is added as it stands.
            meth_g += std::max(0.0, (*stufe)->meth);
            kat_g += (*stufe)->kat;
        }
    Verbrauch v;
    v.oel_liter = c.oel_liter.value_or(0);
    // Five places keep hundredths of a gram, e.g. 12 345,67 g gives 12,34567 kg.
    v.methanol_kg = zahl_runden(meth_g / 1000, 5);
    v.katalysator_kg = zahl_runden(kat_g / 1000, 5);
    return v;
}

Kostenrechnung kosten_berechnen(const Verbrauch& v, const Preise& preise,
                                std::optional<double> kraftstoff_liter) {
    Kostenrechnung k;
    const std::pair<Kostenart, double> mengen[] = {{Kostenart::oel, v.oel_liter},
                                                   {Kostenart::methanol, v.methanol_kg},
                                                   {Kostenart::katalysator, v.katalysator_kg}};
    // Energy is not in this list: it is a price per batch with no amount, handled below.
    for (const auto& [art, menge] : mengen) {
        const std::optional<double>& preis = preise[index(art)];
        // Example: 100 l of oil at 0,85 gives 85,00. A kind without a price but with an amount of
        // 0 costs 0 and is not listed as missing.
        if (preis)
            k.posten[index(art)] = zahl_runden(menge * *preis, 2);
        else if (menge != 0)
            k.ohne_preis.push_back(art);
        else
            k.posten[index(art)] = 0.0;
    }
    if (const std::optional<double>& energie = preise[index(Kostenart::energie)])
        k.posten[index(Kostenart::energie)] = zahl_runden(*energie, 2);
    // The priced items stay filled, but material and je_liter stay empty.
    if (!k.ohne_preis.empty())
        return k;
    double summe = 0;
    // Only energy can still be empty here; it then counts as 0.
    for (const std::optional<double>& posten : k.posten)
        summe += posten.value_or(0);
    summe = zahl_runden(summe, 2);
    // A sum that overflowed leaves material and je_liter empty.
    if (!std::isfinite(summe))
        return k;
    k.material = summe;
    if (kraftstoff_liter && *kraftstoff_liter > 0) {
        // Example: 120,00 € over 96 l of fuel gives 1,25.
        const double je_liter = zahl_runden(summe / *kraftstoff_liter, 2);
        if (std::isfinite(je_liter))
            k.je_liter = je_liter;
    }
    return k;
}

Zeitraumsumme zeitraum_summieren(const std::vector<Chargenkosten>& chargen, std::string_view von,
                                 std::string_view bis) {
    Zeitraumsumme s;
    double liter_mit_kosten = 0;
    double kosten_mit_liter = 0;
    for (const Chargenkosten& c : chargen) {
        // Both ends are included, compared as JJJJ-MM-TT text.
        if (!ist_datum(c.datum) || std::string_view(c.datum) < von ||
            std::string_view(c.datum) > bis)
            continue;
        ++s.chargen;
        if (c.kraftstoff_liter)
            s.kraftstoff_liter += *c.kraftstoff_liter;
        if (c.material)
            s.material += *c.material;
        else
            ++s.ohne_kosten;
        // Only batches with both enter the rate, so one without cost does not make the fuel look
        // cheaper. Example: 90 l at 100 € and 50 l without cost give 140 l in total but 100 / 90 =
        // 1,11 per litre.
        if (c.material && c.kraftstoff_liter && *c.kraftstoff_liter > 0) {
            liter_mit_kosten += *c.kraftstoff_liter;
            kosten_mit_liter += *c.material;
        }
    }
    s.kraftstoff_liter = zahl_runden(s.kraftstoff_liter, 2);
    s.material = zahl_runden(s.material, 2);
    if (liter_mit_kosten > 0)
        s.je_liter = zahl_runden(kosten_mit_liter / liter_mit_kosten, 2);
    return s;
}

Kostenrechnung kosten_der_charge(const Charge& c) {
    Kostenrechnung k;
    // The negated comparison rejects NaN as well; the result is all empty, with nothing listed in
    // ohne_preis.
    if (!c.oel_liter || !(*c.oel_liter > 0))
        return k;
    if (!c.erste) {
        k.ohne_erste_stufe = true;
        return k;
    }
    return kosten_berechnen(verbrauch_der_charge(c), c.preise, c.kraftstoff_liter);
}
