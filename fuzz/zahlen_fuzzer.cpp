// The number functions on arbitrary text and arbitrary doubles: ist_zahl and zahl_lesen agree
// on what is a number; a shown number is a number and reads back to itself within 15
// significant digits; showing what was read back gives the same text; nothing crashes.
#include "numbers/zahlen.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

void pruefen(bool bedingung, const char* was, const std::string& text) {
    if (!bedingung) {
        std::cerr << "violated: " << was << " for \"" << text << "\"\n";
        std::abort();
    }
}

// x shown and read back: a number, within 15 significant digits, and shown again the same.
void anzeigen_und_zuruecklesen(double x) {
    const std::string text = zahl_anzeigen(x);
    if (!std::isfinite(x)) {
        pruefen(text.empty(), "a value that is not finite has no text", text);
        return;
    }
    pruefen(ist_zahl(text), "a shown number is a number", text);
    const double zurueck = zahl_lesen(text);
    pruefen(std::isfinite(zurueck), "a shown number reads back finite", text);
    // 15 significant digits: half a unit in the 15th digit, and the reading's own rounding.
    pruefen(std::fabs(zurueck - x) <= std::fabs(x) * 5.1e-15 ||
                std::fabs(zurueck - x) <= 5e-324 * 2,
            "a shown number reads back within 15 digits", text);
    pruefen(zahl_anzeigen(zurueck) == text, "showing what was read gives the same text", text);
    pruefen(text != "-0", "zero has no sign", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    const std::string text(reinterpret_cast<const char*>(daten), groesse);
    const bool zahl = ist_zahl(text);
    const double wert = zahl_lesen(text);
    pruefen(zahl == !std::isnan(wert), "ist_zahl and zahl_lesen agree", text);
    (void)punkt_zu_komma(text);
    if (zahl)
        anzeigen_und_zuruecklesen(wert);

    // The same bytes as a double, and rounded to some places.
    if (groesse >= sizeof(double) + 1) {
        double x = 0;
        std::memcpy(&x, daten, sizeof x);
        anzeigen_und_zuruecklesen(x);
        const int stellen = daten[sizeof x] % 16;
        const double gerundet = zahl_runden(x, stellen);
        pruefen(std::isfinite(gerundet) == std::isfinite(x), "rounding keeps a value finite",
                zahl_anzeigen(x));
        if (std::isfinite(x))
            anzeigen_und_zuruecklesen(gerundet);
    }
    return 0;
}
