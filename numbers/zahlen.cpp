/*
 * Reads and writes numbers in the German form: a comma before the decimals, and dots allowed only
 * between two digits and otherwise ignored. zerlegen checks and splits a text; ist_zahl asks
 * whether that succeeds, and zahl_lesen rebuilds the digits with a point and converts them.
 * zahl_anzeigen writes a double with up to 15 significant digits, without exponent or grouping.
 */
#include "numbers/zahlen.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace {

bool ist_ziffer(char c) {
    return c >= '0' && c <= '9';
}
bool ist_leerzeichen(char c) {
    return c == ' ' || c == '\t';
}

std::string_view ohne_leerzeichen(std::string_view text) {
    while (!text.empty() && ist_leerzeichen(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && ist_leerzeichen(text.back()))
        text.remove_suffix(1);
    return text;
}

struct Zerlegt {
    bool negativ = false;
    std::string ganz;  // digits before the comma, separators removed
    std::string bruch; // digits after the comma
};

// Sign, whole digits and decimal digits of a number in the form ist_zahl accepts.
std::optional<Zerlegt> zerlegen(std::string_view text) {
    text = ohne_leerzeichen(text);
    Zerlegt z;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        z.negativ = text[i] == '-';
        ++i;
    }
    while (i < text.size() && text[i] != ',') {
        const char c = text[i];
        if (ist_ziffer(c)) {
            z.ganz += c;
        } else if (c == '.') {
            // A dot needs a digit right before and after it: "1.234" gives ganz "1234", while
            // ".5", "1." and "-.5" are rejected.
            const bool ziffer_davor = i > 0 && ist_ziffer(text[i - 1]);
            const bool ziffer_danach = i + 1 < text.size() && ist_ziffer(text[i + 1]);
            if (!ziffer_davor || !ziffer_danach)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
        ++i;
    }
    if (i < text.size()) { // at the comma
        for (++i; i < text.size(); ++i) {
            if (!ist_ziffer(text[i]))
                return std::nullopt;
            z.bruch += text[i];
        }
    }
    // Either side may be empty, so "5," reads 5 and ",5" reads 0,5, but a lone sign or comma or an
    // empty text is no number.
    if (z.ganz.empty() && z.bruch.empty())
        return std::nullopt;
    return z;
}

} // namespace

std::string punkt_zu_komma(std::string_view text) {
    std::string ergebnis(text);
    for (char& c : ergebnis) {
        if (c == '.')
            c = ',';
    }
    return ergebnis;
}

bool ist_zahl(std::string_view text) {
    return zerlegen(text).has_value();
}

double zahl_lesen(std::string_view text) {
    const auto z = zerlegen(text);
    if (!z)
        return std::numeric_limits<double>::quiet_NaN();
    // from_chars is independent of the C locale, which a Qt program sets from the environment.
    const std::string ziffern = (z->ganz.empty() ? "0" : z->ganz) + "." + z->bruch;
    double wert = 0.0;
    const auto [ende, fehler] = std::from_chars(ziffern.data(), ziffern.data() + ziffern.size(),
                                                wert, std::chars_format::fixed);
    (void)ende;
    // from_chars leaves wert unchanged when out of range; a nonzero whole digit means overflow to
    // infinity, otherwise the value underflowed to 0.
    if (fehler == std::errc::result_out_of_range) {
        const bool zu_gross = z->ganz.find_first_not_of('0') != std::string::npos;
        wert = zu_gross ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return z->negativ ? -wert : wert;
}

double zahl_runden(double x, int n) {
    const double faktor = std::pow(10.0, n);
    const double skaliert = x * faktor;
    // A scaled value beyond the double range, or a NaN or infinite x, returns x unrounded.
    // Example: 0.125 at 2 places scales to 12.5, which rounds to the even 12, giving 0.12.
    if (!std::isfinite(skaliert))
        return x;
    // nearbyint rounds in the default mode, to nearest with halves to even.
    return std::nearbyint(skaliert) / faktor;
}

std::string zahl_anzeigen(double x) {
    // Non-finite values give an empty text.
    if (!std::isfinite(x))
        return {};
    // 15 significant digits, correctly rounded: "d.dddddddddddddde+XX".
    char puffer[64];
    const auto [ende, fehler] = std::to_chars(puffer, puffer + sizeof puffer, std::fabs(x),
                                              std::chars_format::scientific, 14);
    (void)fehler;
    std::string_view text(puffer, static_cast<std::size_t>(ende - puffer));
    std::size_t e_pos = text.find('e');
    std::string ziffern;
    for (char c : text.substr(0, e_pos)) {
        if (c != '.')
            ziffern += c;
    }
    // The largest doubles round up to a text beyond the largest double, which would read back
    // as infinity: their 15 digits are cut instead of rounded.
    double zurueck = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), zurueck).ec ==
        std::errc::result_out_of_range) {
        const auto genau = std::to_chars(puffer, puffer + sizeof puffer, std::fabs(x),
                                         std::chars_format::scientific, 16);
        text = std::string_view(puffer, static_cast<std::size_t>(genau.ptr - puffer));
        e_pos = text.find('e');
        ziffern.clear();
        for (char c : text.substr(0, e_pos)) {
            if (c != '.' && ziffern.size() < 15)
                ziffern += c;
        }
    }
    const int exponent = std::stoi(std::string(text.substr(e_pos + 1)));
    while (ziffern.size() > 1 && ziffern.back() == '0')
        ziffern.pop_back();
    // Zero of either sign gives "0", before any sign is added.
    if (ziffern == "0")
        return "0";

    std::string ganz;
    std::string bruch;
    // Example: 1234.5 gives the digits "12345" and exponent 3, so 4 whole digits and "1234,5";
    // 1e20 pads its one digit with 20 zeros; 0.0025 gives "25" with exponent -3, so two zeros
    // after the comma, "0,0025".
    if (exponent >= 0) {
        const auto stellen = static_cast<std::size_t>(exponent) + 1;
        if (ziffern.size() <= stellen) {
            ganz = ziffern + std::string(stellen - ziffern.size(), '0');
        } else {
            ganz = ziffern.substr(0, stellen);
            bruch = ziffern.substr(stellen);
        }
    } else {
        ganz = "0";
        bruch = std::string(static_cast<std::size_t>(-exponent - 1), '0') + ziffern;
    }
    std::string ergebnis = x < 0 ? "-" : "";
    ergebnis += ganz;
    if (!bruch.empty())
        ergebnis += "," + bruch;
    return ergebnis;
}
