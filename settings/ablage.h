#pragma once

#include <filesystem>
#include <string>

// Where the program's files live. There are two layouts, told apart by what lies around the
// executable:
//
// - Portable: the folder that holds the executable holds system.ini. Every file lives in that
//   folder (the build folder, a copy on a USB stick, the tests).
// - Installed: the program's files lie where only an administrator may write, and the shipped
//   default settings lie among them; each user keeps a copy of the settings and the logs in
//   folders of the user's own. Nothing is ever written where the program is installed. Where
//   these are differs by platform (Ablageform):
//   - xdg (Unix): the executable lies in PREFIX/bin and PREFIX/share/karvolen/system.ini is the
//     shipped default. Settings in $XDG_CONFIG_HOME/karvolen (default ~/.config/karvolen), logs
//     in $XDG_DATA_HOME/karvolen (default ~/.local/share/karvolen); the help page is read from
//     PREFIX/share/karvolen.
//   - windows: the setup program puts the executable and the help page into one folder (under
//     Program Files) and the shipped default into its subfolder vorgabe\system.ini. Settings in
//     %APPDATA%\Karvolen (the user's roaming application data, which follows the user from PC
//     to PC in a domain), logs and chargen.db in %LOCALAPPDATA%\Karvolen (data of this PC).
//
// A folder beside the executable that holds system.ini always wins, so a portable copy can also
// live in some PREFIX/bin, or be made from an installed folder by putting a system.ini into it.
// Paths are never converted to text here: bytes on Unix, UTF-16 on Windows.

// What the rule reads of the process environment; empty for a variable that is not set.
struct Ordnervariablen {
    std::string home;                     // HOME
    std::string xdg_config_home;          // XDG_CONFIG_HOME
    std::string xdg_data_home;            // XDG_DATA_HOME
    std::filesystem::path appdata{};      // APPDATA (Windows), read as UTF-16 there
    std::filesystem::path localappdata{}; // LOCALAPPDATA (Windows), read as UTF-16 there
};

// The values of this process; without HOME, the home folder of the user's account (Unix) or
// USERPROFILE (Windows).
Ordnervariablen ordnervariablen_lesen();

// Which installed layout the rule looks for; the platform's own unless a test asks for another.
enum class Ablageform { xdg, windows };
#ifdef _WIN32
inline constexpr Ablageform ablageform_hier = Ablageform::windows;
#else
inline constexpr Ablageform ablageform_hier = Ablageform::xdg;
#endif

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
    systemdatei_fehlt, // no system.ini beside the program, none shipped with it
    kein_heimordner,   // installed, but no variable names an absolute folder for the user's files
    nicht_anlegbar,    // installed, but the user's settings could not be laid out
};

struct Ablageergebnis {
    Ablagefehler fehler = Ablagefehler::keiner;
    Ablage ablage;              // the layout when fehler is keiner
    std::filesystem::path pfad; // nicht_anlegbar: the folder or file that could not be made
    std::string variable{};     // kein_heimordner: the variable that is missing
};

// Decides the layout from the executable's folder and the environment. Looks only, writes
// nothing. Values that are not absolute paths are ignored, as the XDG base directory rules
// ask (a relative folder would depend on where the program happened to be started).
Ablageergebnis ablage_bestimmen(const std::filesystem::path& programmordner,
                                const Ordnervariablen& variablen,
                                Ablageform form = ablageform_hier);

// Decides the layout and, when installed, lays out the user's side: the settings and data
// folders (missing ones created for the user alone, 0700) and, when the settings folder holds
// no system.ini yet, a copy of the shipped default, put in place atomically and never over an
// existing file. A data folder that cannot be made does not stop the start: each log write
// then reports its own failure. Nothing is written for a portable layout or a failed one.
Ablageergebnis ablage_einrichten(const std::filesystem::path& programmordner,
                                 const Ordnervariablen& variablen,
                                 Ablageform form = ablageform_hier);

// The German text of the critical message for a failed result (title "kritischer fehler !");
// empty for keiner.
std::string ablagefehler_text(const Ablageergebnis& ergebnis);
