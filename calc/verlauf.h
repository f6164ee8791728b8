#pragma once

#include "settings/inizeilen.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Reading the titration logs ffa.ini and kat.ini back as a history, and writing a history as
// CSV for a spreadsheet. Plain C++, no Qt.

// Date and time of a record, as the section name holds them ("06.12.2026 14:05:09").
struct Zeitpunkt {
    int jahr = 0;
    int monat = 0;
    int tag = 0;
    int stunde = 0;
    int minute = 0;
    int sekunde = 0;

    // The digits JJJJMMTTHHMMSS as one number: ordered as the points in time are.
    long long schluessel() const {
        return ((((jahr * 100LL + monat) * 100 + tag) * 100 + stunde) * 100 + minute) * 100 +
               sekunde;
    }
    bool operator==(const Zeitpunkt&) const = default;
    // Earlier. (No <=> here: Qt's moc cannot read the <compare> header it needs.)
    bool operator<(const Zeitpunkt& b) const { return schluessel() < b.schluessel(); }
};

// "TT.MM.JJJJ HH:MM:SS" with blanks around it allowed, a real calendar day (29.02. only in a
// leap year) and a time from 00:00:00 to 23:59:59; anything else is no date.
std::optional<Zeitpunkt> zeitpunkt_lesen(std::string_view text);
std::string datum_text(const Zeitpunkt& z);   // "06.12.2026"
std::string uhrzeit_text(const Zeitpunkt& z); // "14:05:09"

// One logged titration: the four texts as they stand in the log (UTF-8, without the blanks
// around them) and their values read with the number functions.
struct Titration {
    Zeitpunkt zeitpunkt;
    std::string einwaage;
    std::string norm;
    std::string menge;
    std::string ergebnis;
    double einwaage_wert = 0;
    double norm_wert = 0;
    double menge_wert = 0;
    double ergebnis_wert = 0;

    bool operator==(const Titration&) const = default;
};

// Why a section of a log is no record of the history.
enum class Schaden {
    kein_datum,       // the section name is no date and time
    abgebrochen,      // the file ends inside one of its values, without a line break: a torn write
    schluessel_fehlt, // one of the four keys of a record (calc/protokoll.h) is missing
    keine_zahl,       // one of the four values is no number (or beyond the range of a double)
};

// German text for a kind of damage, for lists the user reads.
std::string schaden_text(Schaden s);

struct Beschaedigt {
    std::size_t zeile = 0; // line of the section header, counted from 1
    std::string abschnitt; // the section name, UTF-8
    Schaden art = Schaden::kein_datum;

    bool operator==(const Beschaedigt&) const = default;
};

struct Verlauf {
    std::vector<Titration> saetze;        // in the order of the file
    std::vector<Beschaedigt> beschaedigt; // skipped sections, in the order of the file
    bool lesefehler = false; // the file exists but could not be read (or not to its end)
};

// Turns the bytes of a log into a history piece by piece, so a file of any size is read with
// one small buffer. The pieces may split lines, line endings and the byte-order mark anywhere.
//
// How a log is read: its lines are those of any profile file (settings/inizeilen.h). A line
// "[name]" opens a section and every section is one record; an entry is "key=value", keys
// compared without regard to case and both sides without surrounding blanks, the first of two
// equal keys counts; comment lines (";"), lines without "=", unknown keys and lines before the
// first section are passed over. The byte-order mark of a file saved as UTF-8 is passed over; a
// name that is valid UTF-8 is read as UTF-8, any other as Windows-1252, the program's own code
// page. So a log saved by an editor as UTF-8, with or without the mark, and then written on by
// the program reads right line by line. Two sections of the same name are two records. A line
// longer than Zeilenleser::laengste_zeile counts with its beginning only.
class Verlaufsleser {
public:
    // Room for the records of a log of this many bytes, so the list is not moved while it
    // grows (a record the program writes takes some 160 bytes).
    void erwarten(std::uintmax_t bytes);
    void lesen(std::string_view stueck);
    // Ends the input (a last line without a line break included) and hands over the history.
    // Called once.
    Verlauf ende();

private:
    void zeilen_verarbeiten();
    void zeile_verarbeiten(const Zeilenleser::Zeile& zeile);
    void satz_abschliessen();

    Zeilenleser m_zeilen;
    std::size_t m_zeile = 0;

    // The section being read.
    bool m_im_abschnitt = false;
    std::size_t m_kopfzeile = 0;
    std::string m_abschnitt;
    std::string m_werte[4];
    bool m_gefunden[4] = {};
    bool m_abgebrochen = false;

    Verlauf m_verlauf;
};

// The history in a log file. A missing file is an empty history; a file that cannot be opened
// or read sets lesefehler and keeps what was read before the failure.
Verlauf verlauf_lesen(const std::filesystem::path& datei);

// The records as CSV in the German spreadsheet convention: a UTF-8 byte-order mark, a header
// line "Datum;Uhrzeit;Einwaage;Normalität;Titriermenge;Ergebnis", one line per record with the
// date as TT.MM.JJJJ, the time as HH:MM:SS and each value as the number functions show it
// (decimal comma, no grouping, no trailing zeros, so every spreadsheet takes it for a number),
// fields split by ";", lines ended by CR LF.
std::string verlauf_csv(std::span<const Titration> saetze);

// A field of a CSV line: as it is, or, when it holds ";", a double quote, CR or LF, enclosed in
// double quotes with every double quote inside doubled (the rule spreadsheets read).
std::string csv_feld(std::string_view text);
