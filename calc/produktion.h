#pragma once

// Oil to process per hour in kg/h, rounded to a whole number, so that the oil in stock is used
// up before the next delivery. Oil in litres (density 0,9 kg/l) and hours are whole numbers
// already and greater than 0.
double geschwindigkeit_berechnen(double oel_liter, double zeit_stunden);
