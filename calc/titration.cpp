#include "calc/titration.h"

#include "numbers/zahlen.h"

double ffa_berechnen(double einwaage_g, double normalitaet, double menge_ml) {
    // 282 g/mol is the molar mass of oleic acid.
    return zahl_runden(menge_ml * normalitaet * 282 / 10 / einwaage_g, 2);
}

double kat_berechnen(double einwaage_g, double normalitaet, double menge_ml) {
    // 56,108 g/mol is the molar mass of KOH. Dividing by the factor, not multiplying by its
    // inverse, is what fixes the last bit.
    const double faktor = 10 / 56.108;
    return zahl_runden(normalitaet * menge_ml / einwaage_g / faktor, 2);
}
