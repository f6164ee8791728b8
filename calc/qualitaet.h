#pragma once

#include <optional>
#include <string>
#include <vector>

// The tests of the finished fuel: the soap titration, the 3/27 conversion test and the look of
// the wash water. Plain values in, plain values out; the batch window and its sheet show them.

// The catalyst a batch is made with; it decides which soap its fuel holds.
enum class Katalysator { koh, naoh };

// "KOH", "NaOH".
const char* katalysator_text(Katalysator katalysator);

// Molar masses of the soaps, g per mol: potassium oleate from KOH, sodium oleate from NaOH.
inline constexpr double kaliumoleat_molmasse = 320.56;
inline constexpr double natriumoleat_molmasse = 304.4;

double seifen_molmasse(Katalysator katalysator);

// ---- soap titration ----------------------------------------------------------------------

// One titration of the fuel with hydrochloric acid: sample mass in g, normality of the acid,
// acid used in ml.
struct Seifentitration {
    double einwaage;
    double normalitaet;
    double menge;
};

// Captions of the three inputs, which the messages name.
inline constexpr const char* seifen_einwaage = "Einwaage Kraftstoff in g";
inline constexpr const char* seifen_normalitaet = "Normalität der HCl - Lösung";
inline constexpr const char* seifen_menge = "verbrauchte HCl - Lösung in ml";

// Soap in ppm: ml × normality × molar mass × 1000 / sample mass, rounded to whole ppm.
// The inputs are valid (seifentitration_pruefen); the result may be no finite number at the
// edge of what a double holds.
double seife_berechnen(const Seifentitration& t, Katalysator katalysator);

// What is wrong with the titration numbered nr (from 1): the sample mass or the normality is
// not a number above 0, or the acid used is not a number of 0 or more. Nothing when it is valid.
std::optional<std::string> seifentitration_pruefen(const Seifentitration& t, int nr);

struct Seifenauswertung {
    // Each titration's result in ppm, in the batch's order.
    std::vector<double> ergebnisse;
    // Their mean in whole ppm; nothing without a titration.
    std::optional<double> mittel;
    // The results disagree as FFA titrations that are to be repeated do.
    bool wiederholen = false;
    // The first invalid input (or more titrations than a batch takes): the message, and nothing
    // above is computed.
    std::optional<std::string> fehler;
};

// Up to max_titrationen titrations of one batch.
Seifenauswertung seife_auswerten(const std::vector<Seifentitration>& titrationen,
                                 Katalysator katalysator);

// ---- conversion test ---------------------------------------------------------------------

// 3 ml of fuel in 27 ml of methanol: what settles out of the 3 ml is oil not converted.
inline constexpr double umsetzungsprobe_ml = 3;

// The state of a batch whose conversion test failed: a second stage or a reprocess.
inline constexpr const char* nachbehandlung_text = "Nachbehandlung nötig";

// What is wrong with a fallout in ml: not a number of 0 or more, or more than the 3 ml sample.
std::optional<std::string> ausfall_pruefen(double ausfall_ml);

// ---- wash water --------------------------------------------------------------------------

// From best to worst.
enum class Waschbild { klar, trueb, emulsion };

// "klar", "trüb", "Emulsion".
const char* waschbild_text(Waschbild bild);

// ---- the tests of one batch --------------------------------------------------------------

struct Qualitaetspruefung {
    Katalysator katalysator = Katalysator::koh;
    std::vector<Seifentitration> seife;
    // The conversion test: nothing while it is not done, 0 when it passed, else the fallout.
    std::optional<double> ausfall_ml;
    std::optional<Waschbild> waschbild;
};

struct Qualitaetsauswertung {
    Seifenauswertung seife;
    // Nothing while the conversion test is not done (or its fallout is invalid).
    std::optional<bool> umsetzung_bestanden;
    // The conversion test failed: the batch shows nachbehandlung_text.
    bool nachbehandlung_noetig = false;
    // The first invalid input of the soap titrations or the fallout; nothing is computed from
    // the input it names.
    std::optional<std::string> fehler;
};

Qualitaetsauswertung qualitaet_auswerten(const Qualitaetspruefung& pruefung);
