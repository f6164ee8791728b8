#pragma once

#include "settings/Speicher.h"
#include "settings/profildatei.h"

#include <filesystem>
#include <functional>
#include <string>

// The settings file system.ini: its sections and keys, the limits of the values the user may
// set, and loading and saving the store. Every other part of the program asks here.

namespace systemini {
inline constexpr const char* datei = "system.ini"; // the file's name
inline constexpr const char* setup = "Setup";      // glycerindichte, gesamtmasse
inline constexpr const char* fenster = "Fenster";  // top, left
inline constexpr const char* glycerindichte = "glycerindichte";
inline constexpr const char* gesamtmasse = "gesamtmasse";
inline constexpr const char* top = "top";
inline constexpr const char* left = "left";
} // namespace systemini

// The settings file in the program's directory.
std::filesystem::path systemdatei(const std::filesystem::path& verzeichnis);

// The file holds the glycerin density in kg/m3, the store in g/cm3 (1260 in the file is 1,26).
inline constexpr double kg_pro_m3_je_g_pro_cm3 = 1000;

struct Bereich {
    double min;
    double max;
    bool enthaelt(double wert) const { return wert >= min && wert <= max; }
};

// What the user may set: the density in kg/m3 and the permissible total mass in kg, both ends
// included.
inline constexpr Bereich dichte_bereich{900, 1250};
inline constexpr Bereich masse_bereich{38000, 42000};
// A total mass the loader takes without a word; outside it asks the user to check the setting.
inline constexpr Bereich masse_ladebereich{35000, 42000};

// A value the loader found faulty or worth a look, for the caller to show before the main
// window appears.
struct Ladehinweis {
    enum class Art {
        fehlerhaft, // unusable, the store field stays unset
        pruefen,    // loaded, but out of the usual range
    };
    std::string text;
    std::string titel;
    Art art;
};
using Ladehinweise = std::function<void(const Ladehinweis&)>;

// The settings file read once, whole: whether it can be read, and the values the loader needs.
Profilauszug systemini_lesen(const std::filesystem::path& verzeichnis);

// Fills the store from the settings file: glycerindichte, gesamtmasse, oben, links, in this
// order, reporting faulty values one after another.
void variablen_laden(const Profilauszug& systemini, Speicher& speicher, const Ladehinweise& melden);
// The same from the file in the folder, read once for it.
void variablen_laden(const std::filesystem::path& verzeichnis, Speicher& speicher,
                     const Ladehinweise& melden);

// Writes the store's oben and links as top and left of section "Fenster". False when the write
// failed; ending the program is the caller's step.
bool daten_speichern(const std::filesystem::path& verzeichnis, const Speicher& speicher);

// A new glycerin density, given as the text of kg/m3 the file holds: written to the file, then
// the store takes it in g/cm3. False when the file could not be written; store and file then
// stay as they were. The caller has checked the range.
bool glycerindichte_speichern(const std::filesystem::path& verzeichnis, Speicher& speicher,
                              const std::string& kg_pro_m3);

// A new permissible total mass in whole kilograms, as text: written to the file, then to the
// store. False when the file could not be written; store and file then stay as they were.
bool gesamtmasse_speichern(const std::filesystem::path& verzeichnis, Speicher& speicher,
                           const std::string& kg);

// True when a plain file (not a folder) exists at the path, and it carries no mark that hides
// it (on Windows the hidden or the system attribute).
bool Datei_check(const std::filesystem::path& pfad);

// Deletes a plain file. False when it is still there afterwards: a file the real user may not
// write, or one in a folder the real user may not write, is kept; a file or folder without any
// write permission counts as read-only, also for a user whom the system would let delete it.
bool datei_loeschen(const std::filesystem::path& pfad);
