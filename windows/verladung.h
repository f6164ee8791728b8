#pragma once

#include <QString>

#include <optional>

// The last load of glycerin the loading window computed in this run of the program, for a
// pick-up entered the same day to take its litres from. Nothing is stored beyond the run.
struct Verladung {
    QString tag;  // the day as the window's clock showed it ("06.12.2026")
    double liter; // the load it computed, above 0
};

// Keeps the load; a load of 0 litres or less (the lorry is full already) is no load and is not
// kept.
void verladung_merken(const Verladung& verladung);

// The load last kept, if any.
std::optional<Verladung> letzte_verladung();
