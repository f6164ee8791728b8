#pragma once

// The quantities of one transesterification stage, in grams, each rounded to 2 places.
struct Umesterung {
    double meth;         // methanol still to be added
    double kat;          // catalyst product to be added
    double methabsolout; // total methanol of the stage
    double kohabsolout;  // pure KOH of the stage
};

// E oil in g, F free fatty acids in %, P peroxide number, MF methanol factor in g per kg oil,
// K KOH content of the catalyst product in %, T temperature; all greater than 0.
Umesterung erste_umest_berechnen(double E, double F, double P, double MF, double K, double T);

// E oil of the first stage in g, K KOH content in %, T temperature; all greater than 0.
// meth does not go below 0.
Umesterung zweite_umest_berechnen(double E, double K, double T);
