#pragma once

#include "settings/Dateisystem.h"
#include "settings/inizeilen.h"

#include <atomic>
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
    // The date and time a key stands for.
    static Zeitpunkt aus_schluessel(long long schluessel);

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

// The records of a log in little room, for a history of millions of them. A record takes 8
// bytes for its point in time, 32 for its four values and, in one buffer shared by all, its four
// texts, each after a byte with its length, and 4 bytes for where they begin: some 60 bytes for
// a record the program writes (a Titration takes some 190).
class Satzliste {
public:
    // The four values of a record, in the order of the log's keys.
    enum Feld { einwaage, normalitaet, titriermenge, ergebnis };

    // A text longer than this (a number of forty digits is nothing a person typed) is kept as
    // the number functions show its value, so that no record costs more room than a few dozen
    // bytes.
    static constexpr std::size_t laengster_text = 40;

    std::size_t size() const { return m_schluessel.size(); }
    bool empty() const { return m_schluessel.empty(); }
    void reservieren(std::size_t saetze);
    // The room the records take, in bytes.
    std::size_t speicherbedarf() const;

    // False, and nothing added, when the texts of all records would pass 4 GiB.
    bool anhaengen(const Zeitpunkt& zeitpunkt, const std::string_view (&texte)[4],
                   const double (&werte)[4]);
    bool anhaengen(const Titration& t);
    // Every record of another list after those of this one.
    void anhaengen(const Satzliste& andere);

    long long schluessel(std::size_t i) const { return m_schluessel[i]; }
    Zeitpunkt zeitpunkt(std::size_t i) const { return Zeitpunkt::aus_schluessel(m_schluessel[i]); }
    double wert(std::size_t i, Feld feld) const { return m_werte[4 * i + feld]; }
    std::string_view text(std::size_t i, Feld feld) const;
    Titration titration(std::size_t i) const;

private:
    std::vector<long long> m_schluessel;
    std::vector<double> m_werte;
    std::vector<std::uint32_t> m_textanfang;
    std::string m_texte;
};

// Why a record read whole may still not be what happened: it is shown marked, and left out of
// the chart and of the range of days a history opens with.
enum class Zweifel {
    keiner,
    zukunft,           // dated after `spaetester`
    ergebnis_negativ,  // a result below 0 %
    ergebnis_zu_gross, // a result above 100 %
};

// spaetester: the key of the last second that is no future (the window takes the end of
// tomorrow, so a clock a day ahead on another computer is no reason for doubt).
Zweifel zweifel(const Satzliste& saetze, std::size_t i, long long spaetester);
// German text for a doubt, for the user ("Datum liegt in der Zukunft").
std::string zweifel_text(Zweifel z);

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
    // A section name is kept with this many characters at most and "…" after them: a line
    // of megabytes costs no more in the list than a short one.
    static constexpr std::size_t laengster_name = 40;

    std::size_t zeile = 0; // line of the section header, counted from 1
    std::string abschnitt; // the section name, UTF-8, cut as above
    Schaden art = Schaden::kein_datum;

    bool operator==(const Beschaedigt&) const = default;
};

// The name as the list of damaged sections keeps it: the bytes of the file read as UTF-8 when
// they are valid UTF-8, as Windows-1252 otherwise, the first laengster_name characters and "…"
// after them when there are more.
std::string beschaedigt_name(std::string_view bytes);

struct Verlauf {
    std::vector<Titration> saetze;        // in the order of the file
    std::vector<Beschaedigt> beschaedigt; // skipped sections, in the order of the file
    bool lesefehler = false; // the file exists but could not be read (or not to its end)
};

// A log, or a stretch of one, read into little room.
struct Verlaufsdaten {
    // How many damaged sections are listed by name; the others are counted.
    static constexpr std::size_t genannte_schaeden = 100;

    Satzliste saetze;                     // in the order of the file
    std::vector<Beschaedigt> beschaedigt; // the first skipped sections, in the order of the file
    std::size_t schaeden = 0;             // every skipped section
    std::size_t zeilen = 0;               // lines read
    bool lesefehler = false;

    // The stretch that follows in the file after this one: its records after these, its damaged
    // sections with the lines counted from the start of this one.
    void anfuegen(const Verlaufsdaten& danach);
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
    // Called once, this or ende_kompakt.
    Verlauf ende();
    // The same in little room: the records as a Satzliste, the first damaged sections by name
    // and all of them counted.
    Verlaufsdaten ende_kompakt();

private:
    void zeilen_verarbeiten();
    void zeile_verarbeiten(const Zeilenleser::Zeile& zeile);
    void satz_abschliessen();
    void abschliessen();

    Zeilenleser m_zeilen;
    std::size_t m_zeile = 0;

    // The section being read.
    bool m_im_abschnitt = false;
    std::size_t m_kopfzeile = 0;
    std::string m_abschnitt;
    std::string m_werte[4];
    bool m_gefunden[4] = {};
    bool m_abgebrochen = false;

    Verlaufsdaten m_daten;
    // Every damaged section by name (for ende), or only the first (for ende_kompakt).
    std::vector<Beschaedigt> m_alle_schaeden;
};

// The history in a log file. A missing file is an empty history; a file that cannot be opened
// or read sets lesefehler and keeps what was read before the failure.
Verlauf verlauf_lesen(const std::filesystem::path& datei);

// A log opened to be read in stretches: its newest records first, which a window shows at once,
// the rest afterwards, on another thread if need be (one stretch at a time; the file layer is
// asked from the thread that reads).
class Logdatei {
public:
    // Opens the file; a missing one is an empty log.
    explicit Logdatei(const std::filesystem::path& datei);
    ~Logdatei();
    Logdatei(const Logdatei&) = delete;
    Logdatei& operator=(const Logdatei&) = delete;

    // The file exists but cannot be opened.
    bool lesefehler() const { return m_lesefehler; }
    std::uint64_t groesse() const { return m_groesse; }

    // Where the newest records begin: the start of the first section header line that begins
    // within the last `umfang` bytes; 0 when there is none (or the file is in a form this program
    // does not read), so the whole file is one stretch.
    std::uint64_t letzte_abschnitte(std::uint64_t umfang);

    // The bytes [von, bis) read as a log; von is 0 or a value of letzte_abschnitte. The bytes
    // read so far are counted in `gelesen`; with `abbrechen` set the reading stops early (what
    // was read is handed over, marked lesefehler).
    Verlaufsdaten lesen(std::uint64_t von, std::uint64_t bis,
                        std::atomic<std::uint64_t>* gelesen = nullptr,
                        const std::atomic<bool>* abbrechen = nullptr);

private:
    Dateisystem& m_dateien;
    Dateisystem::Griff m_griff = 0;
    bool m_offen = false;
    bool m_lesefehler = false;
    std::uint64_t m_groesse = 0;
};

// The records as CSV in the German spreadsheet convention: a UTF-8 byte-order mark, a header
// line naming each column with its unit, "Datum;Uhrzeit;Einwaage (g);Normalität (mol/l);
// Titriermenge (ml);Ergebnis (% FFA)" (the result's unit as given), one line per record with the
// date as TT.MM.JJJJ, the time as HH:MM:SS and each value as the number functions show it
// (decimal comma, no grouping, no trailing zeros, so every spreadsheet takes it for a number),
// fields split by ";", lines ended by CR LF.
std::string verlauf_csv(std::span<const Titration> saetze, std::string_view einheit);

// The same in pieces, for a history too long to be held as one text: the mark and the header
// line, then the line of one record at a time.
std::string csv_kopf(std::string_view einheit);
void csv_zeile(std::string& ziel, const Zeitpunkt& zeitpunkt, const double (&werte)[4]);

// A field of a CSV line: as it is, or, when it holds ";", a double quote, CR or LF, enclosed in
// double quotes with every double quote inside doubled (the rule spreadsheets read).
std::string csv_feld(std::string_view text);
