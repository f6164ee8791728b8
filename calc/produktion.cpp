#include "calc/produktion.h"

#include "numbers/zahlen.h"

double geschwindigkeit_berechnen(double oel_liter, double zeit_stunden) {
    // 9 / 10 is the density of the oil in kg/l; multiplying first fixes the last bit.
    return zahl_runden(oel_liter * 9 / 10 / zeit_stunden, 0);
}
