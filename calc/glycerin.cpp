/*
 * Turns the mass a lorry may still take on into whole litres at a given density.
 */
#include "calc/glycerin.h"

#include "numbers/zahlen.h"

double glycerin_berechnen(double leermasse_kg, double gesamtmasse_kg, double dichte) {
    return zahl_runden((gesamtmasse_kg - leermasse_kg) / dichte, 0);
}
