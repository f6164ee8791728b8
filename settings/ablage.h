#pragma once

#include <filesystem>
#include <string>

// Where the program's files live. There are two layouts, told apart by what lies around the
// executable:
//
// - Portable: the folder that holds the executable holds system.ini. Every file lives in that
//   folder (the build folder, a copy on a USB stick, the tests).
// - Installed: the executable lies in PREFIX/bin and PREFIX/share/karvolen/system.ini is the
//   shipped default. Each user keeps the settings in $XDG_CONFIG_HOME/karvolen (default
//   ~/.config/karvolen) and the logs in $XDG_DATA_HOME/karvolen (default ~/.local/share/karvolen);
//   the help page is read from PREFIX/share/karvolen. Nothing is ever written under the prefix.
//
// A folder beside the executable that holds system.ini always wins, so a portable copy can also
// live in some PREFIX/bin. Paths stay bytes: nothing here converts them to text.

// What the rule reads of the process environment; empty for a variable that is not set.
struct Ordnervariablen {
    std::string home;            // HOME
    std::string xdg_config_home; // XDG_CONFIG_HOME
    std::string xdg_data_home;   // XDG_DATA_HOME
};

// The values of this process; without HOME, the home folder of the user's account.
Ordnervariablen ordnervariablen_lesen();

struct Ablage {
    bool installiert = false;
    std::filesystem::path einstellungen; // the folder of system.ini
    std::filesystem::path daten;         // the folder of the log files
    std::filesystem::path hilfe;         // the folder of index.htm
    std::filesystem::path vorgabe;       // installed: the shipped default settings; else empty
};

// The portable layout: every file in the one folder.
Ablage ablage_tragbar(const std::filesystem::path& ordner);

enum class Ablagefehler {
    keiner,
    systemdatei_fehlt, // no system.ini beside the program, none shipped under its prefix
    kein_heimordner,   // installed, but neither an absolute HOME nor XDG folder names a place
    nicht_anlegbar,    // installed, but the user's settings could not be laid out
};

struct Ablageergebnis {
    Ablagefehler fehler = Ablagefehler::keiner;
    Ablage ablage;              // the layout when fehler is keiner
    std::filesystem::path pfad; // nicht_anlegbar: the folder or file that could not be made
};

// Decides the layout from the executable's folder and the environment. Looks only, writes
// nothing. XDG values that are not absolute paths are ignored, as the XDG base directory rules
// ask.
Ablageergebnis ablage_bestimmen(const std::filesystem::path& programmordner,
                                const Ordnervariablen& variablen);

// Decides the layout and, when installed, lays out the user's side: the settings and data
// folders (missing ones created for the user alone, 0700) and, when the settings folder holds
// no system.ini yet, a copy of the shipped default, put in place atomically and never over an
// existing file. A data folder that cannot be made does not stop the start: each log write
// then reports its own failure. Nothing is written for a portable layout or a failed one.
Ablageergebnis ablage_einrichten(const std::filesystem::path& programmordner,
                                 const Ordnervariablen& variablen);

// The German text of the critical message for a failed result (title "kritischer fehler !");
// empty for keiner.
std::string ablagefehler_text(const Ablageergebnis& ergebnis);
