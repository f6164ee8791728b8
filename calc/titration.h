#pragma once

// The titrations and the production rate. Inputs are greater than 0; the order of the
// operations is part of the result (it fixes the last bit before rounding).

// Free fatty acids in per cent, counted as oleic acid, rounded to 2 places.
double ffa_berechnen(double einwaage_g, double normalitaet, double menge_ml);

// KOH content of a catalyst product in per cent, rounded to 2 places.
double kat_berechnen(double einwaage_g, double normalitaet, double menge_ml);

// Oil to process per hour in kg/h, rounded to a whole number. Oil in litres (density 0,9 kg/l)
// and hours are whole numbers already.
double geschwindigkeit_berechnen(double oel_liter, double zeit_stunden);
