#pragma once

#include "calc/protokoll.h"

// The two titrations. Inputs are greater than 0; the order of the
// operations is part of the result (it fixes the last bit before rounding).

// Free fatty acids in per cent, counted as oleic acid, rounded to 2 places.
double ffa_berechnen(double einwaage_g, double normalitaet, double menge_ml);

// KOH content of a catalyst product in per cent, rounded to 2 places.
double kat_berechnen(double einwaage_g, double normalitaet, double menge_ml);

// What tells the two titrations apart wherever one is typed, shown, stored or printed: the
// calculation windows, the history, the batch window, its sheet and its store all take their
// captions, unit, formula and log file from here.
struct Titrationsart {
    const char* kuerzel;     // "ffa", "kat": the names of their controls and stored titrations
    const char* titel;       // "FFA-Titration"
    const char* einwaage;    // caption of the sample mass
    const char* normalitaet; // caption of the normality of the solution
    const char* menge;       // caption of the volume of solution used
    const char* einheit;     // unit of the result: "% FFA"
    double (*formel)(double einwaage_g, double normalitaet, double menge_ml);
    const char* logdatei; // the log of the calculation window
};

inline constexpr Titrationsart ffa_titration{"ffa",
                                             "FFA-Titration",
                                             "Einwaage Öl in g",
                                             "Normalität der KOH - Lösung",
                                             "verbrauchte KOH - Lösung in ml",
                                             "% FFA",
                                             &ffa_berechnen,
                                             ffa_logdatei};

inline constexpr Titrationsart kat_titration{"kat",
                                             "Katalysator-Titration",
                                             "Einwaage Katalysator in g",
                                             "Normalität der HCl - Lösung",
                                             "verbrauchte HCl - Lösung in ml",
                                             "% KOH",
                                             &kat_berechnen,
                                             kat_logdatei};
