#pragma once

// Litres of glycerin a lorry may still take on, rounded to a whole number; negative when the
// lorry is heavier than its permissible total mass. Masses in kg, density in g/cm3 (kg/l).
double glycerin_berechnen(double leermasse_kg, double gesamtmasse_kg, double dichte);
