#pragma once

#include <optional>
#include <string>
#include <vector>

// How the oil of each source has been: the free fatty acids (FFA) of its batches over time.

// What one batch says about its oil: where it came from, the day, its FFA results in per cent
// (0 to 3 titrations).
struct Oelprobe {
    std::string oelquelle;
    std::string datum; // JJJJ-MM-TT
    std::vector<double> ffa;
};

// One oil source over its batches with an FFA mean (a batch without titration says nothing
// about its oil and is not counted).
struct Lieferantenstatistik {
    std::string oelquelle; // as the batches name it; empty for batches without a source
    int chargen = 0;
    double mittel = 0; // the mean of the batches' FFA means, rounded to 2 places
    // The sample standard deviation of the batches' FFA means, rounded to 2 places; nothing
    // for a single batch.
    std::optional<double> streuung;
    double schlechteste = 0; // the highest FFA mean of a batch
    std::string erste;       // the first day of a batch
    std::string letzte;      // the last day of a batch
    // The mean is above the band of the two-stage process: this oil needs the acid
    // pre-treatment as a rule.
    bool vorbehandlung = false;
};

// One line per oil source that has a batch with FFA results, in the order of the sources' names
// (as bytes). Each batch counts with the mean of its titrations (titrationsmittel). Sources are
// told apart by their exact name.
std::vector<Lieferantenstatistik> lieferanten_auswerten(const std::vector<Oelprobe>& proben);
