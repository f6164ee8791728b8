/*
 * Writes the journal's CSV exports for batches, titrations, glycerin pick-ups and deliveries, and
 * builds the year's overview together with its table cells and its CSV. Every export starts with
 * utf8_bom and a header line from kopf, then adds one Zeile per record. A Zeile puts ';' between
 * fields, passes texts through csv_feld, and ends its line with CR LF when it is destroyed, so one
 * Zeile must be gone before the next one on the same string starts. Per-batch values such as
 * means, quality and costs are worked out on each export with charge_auswerten and
 * kosten_der_charge.
 */
#include "calc/journalexport.h"

#include "calc/chargenauswertung.h"
#include "calc/datum.h"
#include "calc/qualitaet.h"
#include "calc/titration.h"
#include "calc/verlauf.h"
#include "numbers/zahlen.h"
#include "settings/inizeilen.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

// A line of fields; each text field through csv_feld, numbers as they are.
// (The line ends when the object goes.)
class Zeile {
public:
    // Keeps a reference to the target string, so that string must outlive the Zeile.
    explicit Zeile(std::string& ziel)
        : m_ziel(ziel) {}
    // The line ends with the object's scope; two Zeilen alive on one string at the same time would
    // mix their fields.
    ~Zeile() { m_ziel += "\r\n"; }
    Zeile& text(std::string_view t) {
        trennen();
        m_ziel += csv_feld(t);
        return *this;
    }
    // An absent value still writes its separator, leaving an empty field so the later columns stay
    // in place.
    Zeile& zahl(std::optional<double> wert) {
        trennen();
        if (wert)
            m_ziel += zahl_anzeigen(*wert);
        return *this;
    }
    Zeile& zahl(double wert) { return zahl(std::optional<double>(wert)); }

private:
    // No ';' goes before the first field; every later field gets one.
    void trennen() {
        if (!m_erstes)
            m_ziel += ';';
        m_erstes = false;
    }
    std::string& m_ziel;
    bool m_erstes = true;
};

std::string kopf(std::initializer_list<std::string_view> spalten) {
    std::string bytes(utf8_bom);
    {
        // The inner block destroys the Zeile, so the header's CR LF is written before bytes is
        // returned.
        Zeile z(bytes);
        for (std::string_view s : spalten)
            z.text(s);
    }
    return bytes;
}

std::string mit_einheit(const char* name, const char* einheit) {
    return std::string(name) + " (" + einheit + ")";
}

std::string verbunden(const std::vector<std::string>& teile) {
    std::string s;
    for (const std::string& t : teile) {
        if (!s.empty())
            s += ", ";
        s += t;
    }
    return s;
}

// The singular is used only for exactly 1: 0 gives "0 Chargen", 1 gives "1 Charge".
std::string anzahl(int n, const char* eins, const char* mehr) {
    return std::to_string(n) + " " + (n == 1 ? eins : mehr);
}

} // namespace

// A valid day becomes TT.MM.JJJJ, with its parts reordered and joined by points; any other text is
// returned unchanged.
std::string tag_text(const std::string& iso) {
    if (!ist_datum(iso) || iso.size() != 10)
        return iso;
    return iso.substr(8, 2) + "." + iso.substr(5, 2) + "." + iso.substr(0, 4);
}

// The calls in the loop must follow kopf's 20 columns in order, since each call fills exactly one
// field.
std::string chargen_csv(const std::vector<Charge>& chargen) {
    const std::string ffa = mit_einheit("FFA-Mittel", ffa_titration.einheit);
    const std::string kat = mit_einheit("Katalysator-Mittel", kat_titration.einheit);
    std::string bytes = kopf({"Nummer",
                              "Datum",
                              "Ölquelle",
                              "Zustand",
                              "Öl (l)",
                              "Dichte (kg/l)",
                              "Katalysator",
                              ffa,
                              kat,
                              "Seife (ppm)",
                              "Ausfall 3/27 (ml)",
                              "Umsetzungsprobe",
                              "Waschwasser",
                              "Kraftstoff (l)",
                              "Glycerin (kg)",
                              "Ausbeute (%)",
                              "Materialkosten (€)",
                              "Kosten je Liter (€/l)",
                              "Notizen",
                              "Prüfnotizen"});
    for (const Charge& c : chargen) {
        const Chargenauswertung auswertung = charge_auswerten(c);
        const Qualitaetsauswertung& qualitaet = auswertung.qualitaet;
        // The stored batch at its stored stages: those of its last save.
        const Kostenrechnung kosten = kosten_der_charge(c);
        Zeile z(bytes);
        z.text(c.nummer).text(tag_text(c.datum)).text(c.oelquelle).text(zustand_text(c.zustand));
        z.zahl(c.oel_liter).zahl(c.dichte).text(katalysator_text(c.katalysator));
        z.zahl(auswertung.ffa.mittel).zahl(auswertung.kat.mittel).zahl(qualitaet.seife.mittel);
        z.zahl(c.ausfall_ml);
        // Empty when the evaluation has no answer for the conversion test; otherwise passed or not
        // passed.
        z.text(!qualitaet.umsetzung_bestanden   ? ""
               : *qualitaet.umsetzung_bestanden ? "bestanden"
                                                : "nicht bestanden");
        z.text(c.waschbild ? waschbild_text(*c.waschbild) : "");
        z.zahl(c.kraftstoff_liter).zahl(c.glycerin_kg);
        z.zahl(ausbeute_prozent(c.kraftstoff_liter, c.oel_liter));
        z.zahl(kosten.material).zahl(kosten.je_liter);
        z.text(c.notizen).text(c.pruefnotizen);
    }
    return bytes;
}

// For each batch, lists the FFA rows, then the catalyst rows, then the soap rows, each kind
// numbered from 1.
std::string titrationen_csv(const std::vector<Charge>& chargen) {
    std::string bytes = kopf({"Charge", "Datum", "Art", "Nr.", "Einwaage (g)", "Normalität (mol/l)",
                              "Titriermenge (ml)", "Ergebnis", "Einheit", "Logeintrag"});
    for (const Charge& c : chargen) {
        // One loop serves both tables; the pointer chooses the batch's list, the label and the
        // unit.
        for (const Titrationsart* art : {&ffa_titration, &kat_titration}) {
            const std::vector<Titrationseingabe>& liste = art == &ffa_titration ? c.ffa : c.kat;
            const Titrationsauswertung a = titration_auswerten(*art, liste);
            for (std::size_t i = 0; i < liste.size(); ++i) {
                const Titrationseingabe& t = liste[i];
                Zeile z(bytes);
                z.text(c.nummer).text(tag_text(c.datum));
                z.text(art == &ffa_titration ? "FFA" : "Katalysator").zahl(double(i + 1));
                z.zahl(t.einwaage).zahl(t.normalitaet).zahl(t.menge);
                // A row with no matching entry among the results gets an empty field instead of
                // reading past the end.
                z.zahl(i < a.ergebnisse.size() ? a.ergebnisse[i] : std::nullopt);
                z.text(art->einheit).text(t.logsatz);
            }
        }
        const Seifenauswertung seife = seife_auswerten(c.seife, c.katalysator);
        for (std::size_t i = 0; i < c.seife.size(); ++i) {
            const Seifentitration& t = c.seife[i];
            Zeile z(bytes);
            z.text(c.nummer).text(tag_text(c.datum)).text("Seife").zahl(double(i + 1));
            z.zahl(t.einwaage).zahl(t.normalitaet).zahl(t.menge);
            z.zahl(i < seife.ergebnisse.size() ? std::optional(seife.ergebnisse[i]) : std::nullopt);
            // Soap rows carry no log record, so that column stays empty.
            z.text("ppm").text("");
        }
    }
    return bytes;
}

std::string abholungen_csv(const std::vector<Glycerinabholung>& abholungen,
                           std::optional<double> dichte) {
    std::string bytes = kopf({"Datum", "Masse (kg)", "Volumen (l)", "Abholer"});
    for (const Glycerinabholung& a : abholungen) {
        Zeile z(bytes);
        z.text(tag_text(a.datum)).zahl(a.masse_kg);
        // Without a density, or when glycerin_liter returns nothing, the volume column stays
        // empty.
        z.zahl(dichte ? glycerin_liter(a.masse_kg, *dichte) : std::nullopt);
        z.text(a.abholer);
    }
    return bytes;
}

std::string lieferungen_csv(const std::vector<Lieferung>& lieferungen) {
    std::string bytes = kopf({"Datum", "Stoff", "Menge", "Einheit", "Lieferant"});
    for (const Lieferung& l : lieferungen) {
        Zeile z(bytes);
        z.text(tag_text(l.datum)).text(stoff_text(l.stoff)).zahl(l.menge);
        z.text(stoff_einheit(l.stoff)).text(l.lieferant);
    }
    return bytes;
}

// ---- the year's overview -----------------------------------------------------------------

Jahresuebersicht jahresuebersicht(const std::vector<Charge>& chargen, int jahr,
                                  const Grenzwerte& grenzen) {
    // The year's bounds are written as JJJJ-MM-TT texts. Valid days compare as text in the order
    // of their days, so the plain string comparisons below select the year.
    char von[16], bis[16];
    std::snprintf(von, sizeof von, "%04d-01-01", jahr);
    std::snprintf(bis, sizeof bis, "%04d-12-31", jahr);
    Jahresuebersicht u;
    u.jahr = jahr;
    std::vector<const Charge*> im_jahr;
    // A batch whose date is not a valid day is left out of the overview entirely.
    for (const Charge& c : chargen)
        if (ist_datum(c.datum) && c.datum >= von && c.datum <= bis)
            im_jahr.push_back(&c);
    // Sorted by day, then by number; stable_sort keeps the input order of batches that tie on
    // both.
    std::stable_sort(im_jahr.begin(), im_jahr.end(), [](const Charge* a, const Charge* b) {
        return a->datum != b->datum ? a->datum < b->datum : a->nummer < b->nummer;
    });
    std::vector<Chargenkosten> kostenliste;
    double oel = 0, oel_mit_kraftstoff = 0, kraftstoff_mit_oel = 0;
    bool ausbeute_da = false;
    for (const Charge* c : im_jahr) {
        const Chargenauswertung auswertung = charge_auswerten(*c);
        const Qualitaetsauswertung& qualitaet = auswertung.qualitaet;
        const Kostenrechnung kosten = kosten_der_charge(*c);
        Jahreszeile z;
        z.nummer = c->nummer;
        z.datum = c->datum;
        z.oelquelle = c->oelquelle;
        z.oel_liter = c->oel_liter;
        z.ffa_mittel = auswertung.ffa.mittel;
        z.kraftstoff_liter = c->kraftstoff_liter;
        z.ausbeute = ausbeute_prozent(c->kraftstoff_liter, c->oel_liter);
        z.material = kosten.material;
        z.je_liter = kosten.je_liter;
        if (auswertung.ffa.wiederholen)
            z.merkmale.emplace_back("FFA-Titration wiederholen");
        if (auswertung.kat.wiederholen)
            z.merkmale.emplace_back("Katalysator-Titration wiederholen");
        if (qualitaet.seife.wiederholen)
            z.merkmale.emplace_back("Seifentitration wiederholen");
        if (qualitaet.nachbehandlung_noetig)
            z.merkmale.emplace_back(nachbehandlung_text);
        // The braces fill Pruefwerte in its field order: soap mean, fallout, wash water, yield.
        for (const Grenzverletzung& v : grenzen_verletzt(
                 {qualitaet.seife.mittel, c->ausfall_ml, c->waschbild, z.ausbeute}, grenzen))
            z.merkmale.push_back(v.text);
        if (kosten.ohne_erste_stufe)
            z.merkmale.emplace_back("ohne Kosten: 1. Umesterung nicht berechnet");
        if (!kosten.ohne_preis.empty()) {
            std::vector<std::string> arten;
            for (const Kostenart k : kosten.ohne_preis)
                arten.emplace_back(kostenart_text(k));
            z.merkmale.push_back("ohne Preis: " + verbunden(arten));
        }
        // Every batch with oil counts towards the year's oil total, whether or not it has fuel.
        if (c->oel_liter)
            oel += *c->oel_liter;
        // The year's yield sums oil and fuel only over batches that have a yield. A batch with
        // 1000 l of oil but no fuel therefore does not pull the yield down.
        if (z.ausbeute) {
            ausbeute_da = true;
            oel_mit_kraftstoff += *c->oel_liter;
            kraftstoff_mit_oel += *c->kraftstoff_liter;
        }
        kostenliste.push_back({c->datum, c->kraftstoff_liter, kosten.material});
        u.zeilen.push_back(std::move(z));
    }
    // Rounded to 2 places after summing, not batch by batch.
    u.oel_liter = zahl_runden(oel, 2);
    // Fuel, material and per-litre totals come from zeitraum_summieren over the same year bounds.
    u.summe = zeitraum_summieren(kostenliste, von, bis);
    if (ausbeute_da)
        u.ausbeute = ausbeute_prozent(kraftstoff_mit_oel, oel_mit_kraftstoff);
    return u;
}

const std::vector<std::string>& jahresspalten() {
    // Built once; its ten columns match the ten cells of jahreszellen and summenzellen in order.
    static const std::vector<std::string> spalten = {
        "Nummer",
        "Datum",
        "Ölquelle",
        "Öl (l)",
        mit_einheit("FFA-Mittel", ffa_titration.einheit),
        "Kraftstoff (l)",
        "Ausbeute (%)",
        "Materialkosten (€)",
        "Kosten je Liter (€/l)",
        "Merkmale"};
    return spalten;
}

std::vector<std::string> jahreszellen(const Jahreszeile& z) {
    // A missing number becomes an empty cell rather than 0.
    auto zahl = [](std::optional<double> w) {
        return w ? zahl_anzeigen(*w) : std::string();
    };
    return {z.nummer,           tag_text(z.datum),        z.oelquelle,      zahl(z.oel_liter),
            zahl(z.ffa_mittel), zahl(z.kraftstoff_liter), zahl(z.ausbeute), zahl(z.material),
            zahl(z.je_liter),   verbunden(z.merkmale)};
}

std::vector<std::string> summenzellen(const Jahresuebersicht& u) {
    std::string merkmale;
    // The note appears only when at least one batch lacks material costs.
    if (u.summe.ohne_kosten > 0)
        merkmale = anzahl(u.summe.ohne_kosten, "Charge", "Chargen") + " ohne Materialkosten";
    return {"Summe " + std::to_string(u.jahr),
            anzahl(u.summe.chargen, "Charge", "Chargen"),
            "",
            zahl_anzeigen(u.oel_liter),
            "",
            zahl_anzeigen(u.summe.kraftstoff_liter),
            u.ausbeute ? zahl_anzeigen(*u.ausbeute) : "",
            zahl_anzeigen(u.summe.material),
            u.summe.je_liter ? zahl_anzeigen(*u.summe.je_liter) : "",
            merkmale};
}

// Writes the header, one line per batch, and the sum line last, each through a Zeile so that every
// line ends with CR LF.
std::string jahresuebersicht_csv(const Jahresuebersicht& u) {
    std::string bytes(utf8_bom);
    auto zeile = [&](const std::vector<std::string>& zellen) {
        Zeile z(bytes);
        for (const std::string& zelle : zellen)
            z.text(zelle);
    };
    zeile(jahresspalten());
    for (const Jahreszeile& z : u.zeilen)
        zeile(jahreszellen(z));
    zeile(summenzellen(u));
    return bytes;
}
