/*
 * Reads the batch form's texts into a Charge. It has a strict mode, which stops at the first wrong
 * field with a message naming it, and a lenient mode for typing, which passes over wrong values.
 * Every number text is trimmed and put through punkt_zu_komma, and must read as a finite number. A
 * Leser carries the form, the mode and a reference to the result's single error slot, and each of
 * its reads returns nothing once that slot is filled. charge_lesen reads the fields in a fixed
 * order and records which form row each kept titration became. Only when no error was found does
 * it evaluate the batch and store the computed stages in it.
 */
#include "calc/chargeneingabe.h"

#include "numbers/zahlen.h"

#include <cmath>
#include <string_view>
#include <utility>

namespace {

// One rule per Zahlfeld, indexed by its numeric value, so this order must match the enum's. The
// flag allows exactly 0 as a value.
constexpr std::array<Zahlfeldregel, zahlfeldanzahl> regeln{{
    {"Öl in l", false},
    {"Dichte in kg/l", false},
    {"Peroxidzahl", true},
    {"Methanolfaktor", false},
    {"Temperatur 1. Umesterung", false},
    {"Temperatur 2. Umesterung", false},
    {"Glycerin abgelassen in kg", true},
    {"Kraftstoff gewonnen in l", true},
}};

// The blanks around a text that do not count: Unicode's white space, as the window's own text
// fields trim it (control characters 9 to 13, the space, NEL, the no-break space and the other
// spaces and separators), in UTF-8.
constexpr std::string_view leerzeichen[] = {
    "\t",           "\n",           "\v",           "\f",           "\r",           " ",
    "\xc2\x85",     "\xc2\xa0",     "\xe1\x9a\x80", "\xe2\x80\x80", "\xe2\x80\x81", "\xe2\x80\x82",
    "\xe2\x80\x83", "\xe2\x80\x84", "\xe2\x80\x85", "\xe2\x80\x86", "\xe2\x80\x87", "\xe2\x80\x88",
    "\xe2\x80\x89", "\xe2\x80\x8a", "\xe2\x80\xa8", "\xe2\x80\xa9", "\xe2\x80\xaf", "\xe2\x81\x9f",
    "\xe3\x80\x80",
};

// Strips one listed blank at a time from the front until none matches, then from the back, so "
// 3,5\t" becomes "3,5". Multi-byte blanks are matched and removed as whole sequences.
std::string ohne_rand(std::string_view text) {
    auto abschneiden = [&](bool vorne) {
        for (std::string_view z : leerzeichen) {
            if (vorne ? text.starts_with(z) : text.ends_with(z)) {
                vorne ? text.remove_prefix(z.size()) : text.remove_suffix(z.size());
                return true;
            }
        }
        return false;
    };
    while (abschneiden(true)) {
    }
    while (abschneiden(false)) {
    }
    return std::string(text);
}

// A number field: empty is no value; a text that is no number, or no finite one, is not valid.
struct Feldwert {
    bool gueltig = true;
    std::optional<double> wert;
};

Feldwert feldwert(std::string_view text) {
    // Trimming comes first, so a field of blanks alone counts as empty: no value, yet valid.
    const std::string zahl = punkt_zu_komma(ohne_rand(text));
    if (zahl.empty())
        return {};
    if (!ist_zahl(zahl))
        return {false, std::nullopt};
    const double wert = zahl_lesen(zahl);
    // A non-finite reading is treated like a text that is no number.
    if (!std::isfinite(wert))
        return {false, std::nullopt};
    return {true, wert};
}

// One reading of the form; after the first error it reads no further values.
class Leser {
public:
    Leser(const Chargeneingabe& eingabe, Pruefung pruefung, std::optional<Eingabefehler>& fehler)
        : m_eingabe(eingabe)
        , m_streng(pruefung == Pruefung::streng)
        , m_fehler(fehler) {}

    // Once an error is recorded, no later field is read, so the first error found is the one
    // reported.
    std::optional<double> zahl(Zahlfeld feld) {
        if (m_fehler)
            return std::nullopt;
        const Zahlfeldregel& regel = zahlfeldregel(feld);
        const Feldwert f = feldwert(m_eingabe.zahlen[static_cast<std::size_t>(feld)]);
        // Accepted values are empty (nothing), above 0, or exactly 0 where the rule allows it. For
        // example, "0" passes for Peroxidzahl but not for Dichte. Anything else yields nothing,
        // and in strict mode it also sets the error.
        if (f.gueltig && (!f.wert || *f.wert > 0 || (regel.null_erlaubt && *f.wert == 0)))
            return f.wert;
        if (m_streng) {
            Eingabefehler fehler;
            fehler.ort = Eingabefehler::Ort::zahl;
            fehler.zahl = feld;
            fehler.text = std::string("Im Feld '") + regel.beschriftung +
                          (regel.null_erlaubt ? "' steht keine Zahl, die 0 oder größer ist."
                                              : "' steht keine Zahl größer als 0.");
            m_fehler = std::move(fehler);
        }
        return std::nullopt;
    }

    // The complete rows, in their order; an empty row is left out, and so is an incomplete
    // one while typing.
    std::vector<Titrationseingabe>
    titrationen(const Titrationsart& art,
                const std::array<Titrationszeile, max_titrationen>& zeilen,
                const std::array<std::string, max_titrationen>& logsaetze,
                std::array<std::optional<std::size_t>, max_titrationen>& zuordnung) {
        std::vector<Titrationseingabe> liste;
        // nr stays the form's row index even when earlier rows were skipped, so errors and
        // zuordnung refer to the row the user sees.
        for (std::size_t nr = 0; nr < zeilen.size() && !m_fehler; ++nr) {
            const Titrationszeile& zeile = zeilen[nr];
            bool leer = true;
            for (const std::string& text : zeile)
                leer = leer && ohne_rand(text).empty();
            if (leer)
                continue;
            std::array<double, 3> werte{};
            std::optional<std::size_t> falsch;
            // All three fields are read, and falsch keeps the first one not above 0. That field is
            // the one the error names.
            for (std::size_t i = 0; i < zeile.size(); ++i) {
                const Feldwert f = feldwert(zeile[i]);
                if (f.gueltig && f.wert && *f.wert > 0)
                    werte[i] = *f.wert;
                else if (!falsch)
                    falsch = i;
            }
            if (falsch) {
                if (m_streng)
                    unvollstaendig(art, nr, *falsch);
                continue;
            }
            // zuordnung maps a form row to its index in the returned list, and rows left out keep
            // nothing. With rows 1 and 3 filled, for example, it becomes {0, nothing, 1}.
            zuordnung[nr] = liste.size();
            liste.push_back({werte[0], werte[1], werte[2], logsaetze[nr]});
        }
        return liste;
    }

    // The soap rows that are complete, in their order. A row is wrong as the soap titration's
    // own check says (its acid may be 0 ml); while typing it is left out.
    std::vector<Seifentitration>
    seifentitrationen(const std::array<Titrationszeile, max_titrationen>& zeilen,
                      std::array<std::optional<std::size_t>, max_titrationen>& zuordnung) {
        std::vector<Seifentitration> liste;
        for (std::size_t nr = 0; nr < zeilen.size() && !m_fehler; ++nr) {
            const Titrationszeile& zeile = zeilen[nr];
            bool leer = true;
            for (const std::string& text : zeile)
                leer = leer && ohne_rand(text).empty();
            if (leer)
                continue;
            std::array<double, 3> werte{};
            for (std::size_t i = 0; i < zeile.size(); ++i) {
                const Feldwert f = feldwert(zeile[i]);
                // Missing or invalid fields become NaN, so seifentitration_pruefen reports them.
                // NaN also fails each "> 0" test in the field choice below.
                werte[i] = f.gueltig && f.wert ? *f.wert : std::nan("");
            }
            const Seifentitration t{werte[0], werte[1], werte[2]};
            if (std::optional<std::string> text =
                    seifentitration_pruefen(t, static_cast<int>(nr) + 1)) {
                if (m_streng) {
                    Eingabefehler fehler;
                    fehler.ort = Eingabefehler::Ort::seife;
                    fehler.zeile = nr;
                    // The field the message names: the checks' order.
                    fehler.feld = !(t.einwaage > 0)      ? Titrationsfeld::einwaage
                                  : !(t.normalitaet > 0) ? Titrationsfeld::normalitaet
                                                         : Titrationsfeld::menge;
                    fehler.text = std::move(*text);
                    m_fehler = std::move(fehler);
                }
                continue;
            }
            zuordnung[nr] = liste.size();
            liste.push_back(t);
        }
        return liste;
    }

    // The fallout when the test is marked as one; 0 when it passed.
    std::optional<double> ausfall() {
        if (m_fehler || m_eingabe.umsetzung == Umsetzungsprobe::nicht_gemacht)
            return std::nullopt;
        if (m_eingabe.umsetzung == Umsetzungsprobe::bestanden)
            return 0.0;
        const Feldwert f = feldwert(m_eingabe.ausfall);
        // An empty or invalid text goes in as NaN, so ausfall_pruefen alone decides what is wrong,
        // and its message becomes the error.
        const double wert = f.gueltig && f.wert ? *f.wert : std::nan("");
        std::optional<std::string> text = ausfall_pruefen(wert);
        if (!text)
            return wert;
        if (m_streng) {
            Eingabefehler fehler;
            fehler.ort = Eingabefehler::Ort::ausfall;
            fehler.text = std::move(*text);
            m_fehler = std::move(fehler);
        }
        return std::nullopt;
    }

private:
    void unvollstaendig(const Titrationsart& art, std::size_t nr, std::size_t feld) {
        Eingabefehler fehler;
        fehler.ort = Eingabefehler::Ort::titration;
        fehler.art = &art;
        fehler.zeile = nr;
        // feld is the field's index 0 to 2 in the row, cast to Titrationsfeld, so the enum must
        // follow the order einwaage, normalitaet, menge.
        fehler.feld = static_cast<Titrationsfeld>(feld);
        fehler.text = "Die " + std::to_string(nr + 1) + ". " + art.titel +
                      " ist unvollständig: Einwaage, Normalität und verbrauchte Lösung müssen "
                      "Zahlen größer als 0 sein.";
        m_fehler = std::move(fehler);
    }

    // The Leser keeps references: the form must outlive it, and m_fehler is the result's error
    // slot, which it fills.
    const Chargeneingabe& m_eingabe;
    bool m_streng;
    std::optional<Eingabefehler>& m_fehler;
};

} // namespace

const Zahlfeldregel& zahlfeldregel(Zahlfeld feld) {
    return regeln[static_cast<std::size_t>(feld)];
}

Chargenlesung charge_lesen(const Chargeneingabe& eingabe, Pruefung pruefung) {
    Chargenlesung lesung;
    Charge c;
    c.id = eingabe.id;
    // In strict mode an empty number stops reading at once, before any other field is looked at.
    c.nummer = ohne_rand(eingabe.nummer);
    if (pruefung == Pruefung::streng && c.nummer.empty()) {
        Eingabefehler fehler;
        fehler.ort = Eingabefehler::Ort::nummer;
        fehler.text = "Bitte eine Chargennummer eingeben.";
        lesung.fehler = std::move(fehler);
        return lesung;
    }
    c.datum = eingabe.datum;
    c.oelquelle = ohne_rand(eingabe.oelquelle);
    c.zustand = eingabe.zustand;

    // The order of the reads below sets which field is reported when several are wrong. Lenient
    // mode never sets an error, so every read runs.
    Leser leser(eingabe, pruefung, lesung.fehler);
    c.oel_liter = leser.zahl(Zahlfeld::oel_liter);
    c.dichte = leser.zahl(Zahlfeld::dichte);
    c.ffa = leser.titrationen(ffa_titration, eingabe.ffa, eingabe.ffa_logsatz, lesung.ffa_zeilen);
    c.kat = leser.titrationen(kat_titration, eingabe.kat, eingabe.kat_logsatz, lesung.kat_zeilen);
    c.peroxidzahl = leser.zahl(Zahlfeld::peroxidzahl);
    c.methanolfaktor = leser.zahl(Zahlfeld::methanolfaktor);
    c.temperatur_1 = leser.zahl(Zahlfeld::temperatur_1);
    c.temperatur_2 = leser.zahl(Zahlfeld::temperatur_2);
    c.glycerin_kg = leser.zahl(Zahlfeld::glycerin_kg);
    c.notizen = eingabe.notizen;
    c.katalysator = eingabe.katalysator;
    c.seife = leser.seifentitrationen(eingabe.seife, lesung.seife_zeilen);
    c.ausfall_ml = leser.ausfall();
    c.kraftstoff_liter = leser.zahl(Zahlfeld::kraftstoff_liter);
    c.waschbild = eingabe.waschbild;
    c.pruefnotizen = eingabe.pruefnotizen;
    c.preise = eingabe.preise;
    // With an error, the row maps are cleared, and the charge and evaluation stay at their
    // defaults.
    if (lesung.fehler) {
        lesung.ffa_zeilen = {};
        lesung.kat_zeilen = {};
        lesung.seife_zeilen = {};
        return lesung;
    }

    // Stages are stored only where they could be computed. Otherwise c keeps none, so a stale
    // stage is never saved.
    lesung.auswertung = charge_auswerten(c, eingabe.grenzen);
    if (lesung.auswertung.erste)
        c.erste = lesung.auswertung.erste->gramm;
    if (lesung.auswertung.zweite)
        c.zweite = lesung.auswertung.zweite->gramm;
    lesung.charge = std::move(c);
    return lesung;
}
