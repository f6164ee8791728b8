#pragma once

#include "calc/charge.h"

// The one sample batch of the tests: every field filled, three FFA and two catalyst titrations,
// a note of two lines. What it comes to, worked by hand:
//
//   oil       1087,5 l x 0,92 kg/l = 1000,5 kg = 1 000 500 g
//   FFA       10 ml x 0,1 n x 282 / 10 / 10 g      = 2,82
//             10,1 x 0,1 x 282 / 10 / 10,2         = 2,7924 -> 2,79
//             9,8 x 0,1 x 282 / 10 / 9,9           = 2,7915 -> 2,79
//             mean 8,40 / 3 = 2,8 (spread 0,03, under 5 % of the mean): two stages
//   catalyst  0,1 n x 16 ml / 1 g x 5,6108         = 8,977 -> 8,98
//             0,1 x 17,4 / 1,1 x 5,6108            = 8,875 -> 8,88
//             mean 17,86 / 2 = 8,93 (spread 0,10, under 5 %)
//   1st stage (E 1 000 500 g, F 2,8, P 5, MF 220, K 8,93, T 50)
//             KOH for the acids   E x F x 56 / 28200              =  5563,06 g
//             KOH for peroxide    E x P x 0,000056                 =   280,14 g
//             catalyst share      (1,3 - 0,0215 x 50 + 0,00015 x 2500) x E / 100 = 0,6 x 10005
//                                                                   =  6003 g
//             kohabsolout         11846,20 g   = 11,846 kg
//             kat                 11846,2 / 8,93 x 100 = 132656,22 g = 132,656 kg
//             methabsolout        E x 0,22 = 220110 g = 220,11 kg = 278,62 l
//             meth                220110 - 132656,22 x 0,9107 = 99299,98 g = 99,3 kg = 125,7 l
//   2nd stage (E, K 8,93, T 45)
//             kohabsolout         (145 - 45) / 150 x 10005 x 0,13 = 867,1 g = 0,867 kg
//             kat                 867,1 / 8,93 x 100 = 9709,97 g = 9,71 kg
//             methabsolout        E x 0,01664 = 16648,32 g = 16,648 kg = 21,07 l
//             meth                16648,32 - 9709,97 - 867,1 = 6071,25 g = 6,071 kg = 7,69 l
inline Charge beispielcharge() {
    Charge c;
    c.nummer = "2026-001";
    c.datum = "2026-12-06";
    c.oelquelle = "Ölmühle Weber";
    c.oel_liter = 1087.5;
    c.dichte = 0.92;
    c.zustand = Zustand::erste_stufe;
    c.ffa = {{10, 0.1, 10}, {10.2, 0.1, 10.1}, {9.9, 0.1, 9.8}};
    c.kat = {{1, 0.1, 16}, {1.1, 0.1, 17.4}};
    c.peroxidzahl = 5;
    c.methanolfaktor = 220;
    c.temperatur_1 = 50;
    c.temperatur_2 = 45;
    c.glycerin_kg = 118.4;
    c.notizen = "Tank 2\nleicht trüb";
    return c;
}

// The stages of the sample batch in grams, as worked above.
inline constexpr Umesterung beispiel_erste_stufe{99299.98, 132656.22, 220110, 11846.2};
inline constexpr Umesterung beispiel_zweite_stufe{6071.25, 9709.97, 16648.32, 867.1};
