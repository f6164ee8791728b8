#pragma once

#include "calc/qualitaet.h"

#include <optional>
#include <string>
#include <vector>

// The limits a producer sets for a batch's results, and which results of a batch lie beyond
// them. A limit that is not set is not checked; a result exactly at its limit is within it.

struct Grenzwerte {
    std::optional<double> seife_ppm;        // soap at most, ppm
    std::optional<double> ausfall_ml;       // fallout of the conversion test at most, ml
    std::optional<Waschbild> waschbild;     // the wash water at worst
    std::optional<double> ausbeute_prozent; // yield at least, % of the oil's volume
};

// What the producer typed as limits is wrong: no number of 0 or more, or a fallout above the
// 3 ml sample. The message for the first one; nothing when all are valid. (A yield may pass
// 100 %: the fuel can take more room than the oil did.)
std::optional<std::string> grenzwerte_pruefen(const Grenzwerte& grenzen);

// The results of a batch that the limits are checked against; nothing for one not there.
struct Pruefwerte {
    std::optional<double> seife_ppm;
    std::optional<double> ausfall_ml;
    std::optional<Waschbild> waschbild;
    std::optional<double> ausbeute_prozent;
};

enum class Grenze { seife, ausfall, waschbild, ausbeute };

struct Grenzverletzung {
    Grenze grenze;
    std::string text; // "Seife 2435 ppm über dem Grenzwert von 2000 ppm"
};

// The results beyond their limits, in the order of Grenze.
std::vector<Grenzverletzung> grenzen_verletzt(const Pruefwerte& werte, const Grenzwerte& grenzen);
