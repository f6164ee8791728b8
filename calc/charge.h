#pragma once

#include "calc/kostenart.h"
#include "calc/qualitaet.h"
#include "calc/umesterung.h"
#include "calc/verfahren.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One production batch, from the oil's titration to the glycerin drawn off, and the arithmetic
// that ties the calculations together for it. Plain C++: the journal stores it, the batch window
// edits it, and everything here runs without either.

// Where a batch stands. The numbers are what the journal stores.
enum class Zustand { angelegt = 0, erste_stufe = 1, zweite_stufe = 2, abgeschlossen = 3 };

// "angelegt", "1. Stufe", "2. Stufe", "abgeschlossen".
const char* zustand_text(Zustand zustand);

// One titration: sample mass in g, normality of the solution, volume used in ml, and the log
// record that holds it.
struct Titrationseingabe {
    double einwaage;
    double normalitaet;
    double menge;
    // The name of its record in the titration's log ("06.12.2026 14:05:09"): taken from the log,
    // or logged when the batch was saved. Empty for a titration that is in no log (typed into a
    // batch that has not been saved since, or stored before batches logged their titrations).
    std::string logsatz = {};
};

// A batch takes at most this many titrations of the oil and of the catalyst.
inline constexpr int max_titrationen = 3;

// Oil density used when none is typed, kg per litre.
inline constexpr double standard_dichte = 0.92;
// Density of methanol, kg per litre.
inline constexpr double methanol_dichte = 0.79;

struct Charge {
    long long id = 0;      // the journal's key; 0 until the batch is first stored
    std::string nummer;    // JJJJ-NNN as proposed, or whatever the user made of it
    std::string datum;     // JJJJ-MM-TT
    std::string oelquelle; // supplier or origin of the oil
    std::optional<double> oel_liter;
    std::optional<double> dichte = standard_dichte; // kg per litre
    std::string notizen;
    Zustand zustand = Zustand::angelegt;
    std::vector<Titrationseingabe> ffa; // 0 to 3 titrations of the oil
    std::vector<Titrationseingabe> kat; // 0 to 3 titrations of the catalyst
    // Typed inputs of the two stages.
    std::optional<double> peroxidzahl;
    std::optional<double> methanolfaktor; // g methanol per kg oil
    std::optional<double> temperatur_1;
    std::optional<double> temperatur_2;
    std::optional<double> glycerin_kg; // glycerin drawn off
    // The stage quantities in grams as computed when the batch was last saved.
    std::optional<Umesterung> erste;
    std::optional<Umesterung> zweite;
    // The tests of the finished fuel (calc/qualitaet.h).
    Katalysator katalysator = Katalysator::koh;
    std::vector<Seifentitration> seife; // 0 to 3 soap titrations
    // The conversion test: nothing while it is not done, 0 when it passed, else the fallout.
    std::optional<double> ausfall_ml;
    std::optional<Waschbild> waschbild;
    std::string pruefnotizen;               // free notes on the tests
    std::optional<double> kraftstoff_liter; // fuel obtained
    // The prices in force on the batch's date when it was last saved: a later change of the
    // price list leaves the batch's cost as it was.
    Preise preise;
};

// ---- titrations --------------------------------------------------------------------------

// The mean of one to three results, rounded to 2 places; nothing for none.
std::optional<double> titrationsmittel(const std::vector<double>& ergebnisse);

// True when the results disagree: the largest less the smallest is more than 5 % of their mean.
// Exactly 5 % is still agreement. The results are 2-place values, and the comparison is made on
// whole hundredths, so the edge does not depend on how a decimal falls in binary.
bool titration_wiederholen(const std::vector<double>& ergebnisse);

// ---- oil and methanol --------------------------------------------------------------------

// The oil's mass in whole grams: litres times density in kg per litre, rounded to the gram.
// Nothing when a value is missing or not above 0, or the mass is not a finite number.
std::optional<double> oel_gramm(std::optional<double> liter, std::optional<double> dichte);

// Methanol in litres from grams, rounded to 2 places.
double methanol_liter(double gramm);

// What the window and the sheet show of a batch (results, means, hint, stage quantities) is
// computed in one place: calc/chargenauswertung.h.

// ---- numbering ---------------------------------------------------------------------------

// The next number of the year: JJJJ-NNN with NNN one above the highest number of that year among
// the given ones (numbers of other years or other forms do not count), from 001 on. NNN gets a
// fourth digit after 999.
std::string naechste_chargennummer(int jahr, const std::vector<std::string>& vorhandene);
