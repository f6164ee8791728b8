#pragma once

// The two titrations. Inputs are greater than 0; the order of the
// operations is part of the result (it fixes the last bit before rounding).

// Free fatty acids in per cent, counted as oleic acid, rounded to 2 places.
double ffa_berechnen(double einwaage_g, double normalitaet, double menge_ml);

// KOH content of a catalyst product in per cent, rounded to 2 places.
double kat_berechnen(double einwaage_g, double normalitaet, double menge_ml);
