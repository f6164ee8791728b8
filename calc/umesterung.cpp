#include "calc/umesterung.h"

#include "numbers/zahlen.h"

#include <cmath>

Umesterung erste_umest_berechnen(double E, double F, double P, double MF, double K, double T) {
    // KOH neutralising the free fatty acids: 56 for KOH over 282 for the acid, 100 for per cent.
    const double A = E * F * 56 / 28200;
    // KOH for the peroxide number.
    const double B = E * P * 0.000056;
    // MF grams of methanol per kilogram of oil.
    const double methabsolout = zahl_runden(E * (MF / 1000), 2);
    // Catalyst share, 1,3 - 0,0215 T + 0,00015 T² per cent of the oil; the powers of ten are
    // computed as powers, which fixes the last bit.
    const double C =
        (T * (-215 * std::pow(10.0, -4)) + T * T * (15 * std::pow(10.0, -5)) + 1.3) * (E / 100);
    const double kohabsolout = zahl_runden(B + (A + C), 2);
    const double kat = zahl_runden(kohabsolout / K * 100, 2);
    const double meth = zahl_runden(methabsolout - kat / 100 * (100 - K), 2);
    return {meth, kat, methabsolout, kohabsolout};
}

Umesterung zweite_umest_berechnen(double E, double K, double T) {
    // Pure KOH of the second stage: 0,13 per cent of the oil, scaled by the temperature factor
    // (145 - T) / 150, which is 0 at 145 degrees and negative above.
    const double koh_prozent = 0.13;
    const double temperaturfaktor = (145 - T) / 150;
    const double kohabsolout = zahl_runden(temperaturfaktor * ((E / 100) * koh_prozent), 2);
    const double kat = zahl_runden(kohabsolout / K * 100, 2);
    // Methanol of the second stage: 1,664 per cent of the oil.
    const double methanol_anteil = 0.01664;
    const double methabsolout = zahl_runden(E * methanol_anteil, 2);
    // Rounded like every other result: the bare difference of rounded values shows digits
    // such as 9,59999999999999.
    double meth = zahl_runden((methabsolout - kat) - kohabsolout, 2);
    if (meth < 0)
        meth = 0;
    return {meth, kat, methabsolout, kohabsolout};
}
