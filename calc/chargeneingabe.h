#pragma once

#include "calc/chargenauswertung.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

// The rules of the batch form: which texts are numbers, which of them may be 0, when a titration
// row counts as empty or incomplete, how a number is read (blanks around it do not count, a point
// is read as the decimal comma), and the message for each rule broken. The window copies its
// texts in, shows what comes out, and puts the focus where the first error is.

// The number fields of the form besides the titrations.
enum class Zahlfeld {
    oel_liter,
    dichte,
    peroxidzahl,
    methanolfaktor,
    temperatur_1,
    temperatur_2,
    glycerin_kg,
    kraftstoff_liter
};
inline constexpr std::size_t zahlfeldanzahl = 8;

struct Zahlfeldregel {
    const char* beschriftung; // the field's caption, which its message names
    bool null_erlaubt;        // 0 is a value too; else only numbers above 0 are
};

const Zahlfeldregel& zahlfeldregel(Zahlfeld feld);

// The three inputs of a titration row, in this order (a soap titration's as well).
enum class Titrationsfeld { einwaage, normalitaet, menge };
using Titrationszeile = std::array<std::string, 3>;

// The conversion test as chosen in the form: not done, passed, or a fallout typed in ml.
enum class Umsetzungsprobe { nicht_gemacht, bestanden, ausfall };

// The form as typed. Texts are UTF-8.
struct Chargeneingabe {
    long long id = 0; // the batch the form shows; 0 for a new one
    std::string nummer;
    std::string datum; // JJJJ-MM-TT, from the date field
    std::string oelquelle;
    Zustand zustand = Zustand::angelegt;
    std::array<std::string, zahlfeldanzahl> zahlen; // by Zahlfeld
    std::array<Titrationszeile, max_titrationen> ffa;
    std::array<Titrationszeile, max_titrationen> kat;
    // For each row, the log record its titration was taken from or logged as (its section
    // name); empty where it is in no log. A row that is empty or incomplete takes none along.
    std::array<std::string, max_titrationen> ffa_logsatz;
    std::array<std::string, max_titrationen> kat_logsatz;
    std::string notizen;
    // The finished fuel (its litres are among zahlen).
    Katalysator katalysator = Katalysator::koh;
    std::array<Titrationszeile, max_titrationen> seife;
    Umsetzungsprobe umsetzung = Umsetzungsprobe::nicht_gemacht;
    std::string ausfall; // ml, read when umsetzung is ausfall
    std::optional<Waschbild> waschbild;
    std::string pruefnotizen;
    // Not typed: the prices the batch is costed at and the limits it is checked against.
    Preise preise;
    Grenzwerte grenzen;
};

enum class Pruefung {
    nachsichtig, // while typing: what is not (yet) a valid value counts as not typed
    streng       // for saving and printing: the first value that is not valid is an error
};

// The first rule broken: where the focus goes, and what the user is told.
struct Eingabefehler {
    enum class Ort { nummer, zahl, titration, seife, ausfall };
    Ort ort = Ort::nummer;
    Zahlfeld zahl = Zahlfeld::oel_liter;            // Ort::zahl: the field
    const Titrationsart* art = nullptr;             // Ort::titration: the table,
    std::size_t zeile = 0;                          // the row (from 0; Ort::seife too),
    Titrationsfeld feld = Titrationsfeld::einwaage; // its first field that is not valid
    std::string text;
};

struct Chargenlesung {
    // The batch, with the stage quantities of its evaluation; nothing after an error.
    std::optional<Charge> charge;
    // What the batch comes to; empty after an error.
    Chargenauswertung auswertung;
    // For each row of the two titration tables, the titration of the batch it became (its index
    // in charge->ffa or charge->kat); nothing for an empty or incomplete row.
    std::array<std::optional<std::size_t>, max_titrationen> ffa_zeilen;
    std::array<std::optional<std::size_t>, max_titrationen> kat_zeilen;
    // The same for the soap titrations (charge->seife).
    std::array<std::optional<std::size_t>, max_titrationen> seife_zeilen;
    // Pruefung::streng: the first rule broken.
    std::optional<Eingabefehler> fehler;
};

// Reads the form. Empty fields are no value. Fields are checked in the form's order: the number,
// oil in litres, density, the FFA rows, the catalyst rows, peroxide value, methanol factor, both
// temperatures, glycerin, the soap rows, the fallout of the conversion test, the fuel in litres.
// The batch takes the prices of the input, and is evaluated against its limits.
Chargenlesung charge_lesen(const Chargeneingabe& eingabe, Pruefung pruefung);
