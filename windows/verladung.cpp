/*
 * Keeps the last load with a positive, finite litre count in one static inside gemerkt();
 * verladung_merken overwrites it and letzte_verladung returns a copy.
 */
#include "windows/verladung.h"

#include <cmath>

namespace {

std::optional<Verladung>& gemerkt() {
    static std::optional<Verladung> verladung;
    return verladung;
}

} // namespace

void verladung_merken(const Verladung& verladung) {
    // NaN and infinite litres fail isfinite and are dropped like zero or negative ones, so the
    // earlier load stays.
    if (std::isfinite(verladung.liter) && verladung.liter > 0)
        gemerkt() = verladung;
}

std::optional<Verladung> letzte_verladung() {
    return gemerkt();
}
