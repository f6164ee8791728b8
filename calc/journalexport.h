#pragma once

#include "calc/charge.h"
#include "calc/glycerinbestand.h"
#include "calc/grenzwerte.h"
#include "calc/kosten.h"
#include "calc/vorrat.h"

#include <optional>
#include <string>
#include <vector>

// The batch journal as CSV for a spreadsheet, and the year's overview. The same convention as
// the history's CSV (calc/verlauf.h): a UTF-8 byte-order mark, a header line naming each column
// with its unit, fields split by ";" (a text holding ";", a quote or a line break in double
// quotes), numbers as the number functions show them (decimal comma, no grouping), days as
// TT.MM.JJJJ, lines ended by CR LF, an empty field for a value that is not there.
//
// One table per file: each opens in any spreadsheet as one table with one header, to be
// sorted and filtered; a file of several tables with different columns would not.

// "14.03.2026" from "2026-03-14"; a text of another form as it is.
std::string tag_text(const std::string& iso);

// The batches, one line each: its inputs, its test results, yield and cost.
std::string chargen_csv(const std::vector<Charge>& chargen);

// Every titration of the batches (FFA, catalyst, soap), one line each, with its result.
std::string titrationen_csv(const std::vector<Charge>& chargen);

// The glycerin's pick-ups, with their litres at the glycerin density (none when there is no
// valid density).
std::string abholungen_csv(const std::vector<Glycerinabholung>& abholungen,
                           std::optional<double> dichte);

// The deliveries of oil (litres), methanol and catalyst (kg).
std::string lieferungen_csv(const std::vector<Lieferung>& lieferungen);

// ---- the year's overview -----------------------------------------------------------------

// One batch of the year.
struct Jahreszeile {
    std::string nummer;
    std::string datum; // JJJJ-MM-TT
    std::string oelquelle;
    std::optional<double> oel_liter;
    std::optional<double> ffa_mittel;
    std::optional<double> kraftstoff_liter;
    std::optional<double> ausbeute;
    std::optional<double> material;
    std::optional<double> je_liter;
    // What is to be looked at, in words: titrations to repeat, the conversion test failed,
    // limits passed, prices missing.
    std::vector<std::string> merkmale;
};

struct Jahresuebersicht {
    int jahr = 0;
    std::vector<Jahreszeile> zeilen; // by date, then number
    double oel_liter = 0;            // the oil of the batches that have it, to 2 places
    Zeitraumsumme summe;             // fuel, cost, cost per litre (zeitraum_summieren)
    std::optional<double> ausbeute;  // fuel in % of the oil of the batches that have both
};

// The batches dated in the year, each checked against the limits.
Jahresuebersicht jahresuebersicht(const std::vector<Charge>& chargen, int jahr,
                                  const Grenzwerte& grenzen);

std::string jahresuebersicht_csv(const Jahresuebersicht& uebersicht);

// The column captions of the overview, shared by its CSV and its PDF.
const std::vector<std::string>& jahresspalten();
// The cells of a line and of the totals' line as shown (numbers with a decimal comma, empty
// where nothing is).
std::vector<std::string> jahreszellen(const Jahreszeile& zeile);
std::vector<std::string> summenzellen(const Jahresuebersicht& uebersicht);
