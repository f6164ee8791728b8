#pragma once

#include "settings/Dateisystem.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

// The steps every write of the program shares, built from the platform's file-system steps
// (settings/Dateisystem.h): following links, the real user's right to write, the folder lock,
// stale temporary files and the atomic replacement of a file.

// How long a write waits for the folder lock that another copy of the program holds before it
// gives up: long enough for any write of a profile file, short enough that the window does not
// seem frozen.
inline constexpr std::chrono::milliseconds sperrwartezeit{2000};

// The folder a file lies in ("." for a bare name).
std::filesystem::path ordner_von(const std::filesystem::path& datei);

// The same path from the root, through the process's working folder for a relative one, with
// "." and ".." taken out; as given, only with them taken out, when the working folder cannot be
// named.
std::filesystem::path ganzer_pfad(const std::filesystem::path& pfad);

// The path a chain of symbolic links finally names (it need not exist); a path that is no link
// comes back as it is. Nothing for a loop, a chain of more than 40 links or a link that
// could not be read.
std::optional<std::filesystem::path> ziel_aufloesen(Dateisystem& fs,
                                                    const std::filesystem::path& pfad);

// An open file that is closed when the object goes.
class OffeneDatei {
public:
    explicit OffeneDatei(Dateisystem& fs)
        : m_fs(fs) {}
    ~OffeneDatei();
    OffeneDatei(const OffeneDatei&) = delete;
    OffeneDatei& operator=(const OffeneDatei&) = delete;

    Dateisystem::Oeffnung oeffnen(const std::filesystem::path& pfad, bool aendern);
    // Takes over a file opened elsewhere (a new temporary file).
    void uebernehmen(Dateisystem::Griff griff);
    bool offen() const { return m_offen; }
    Dateisystem::Griff griff() const { return m_griff; }
    // Closes now; false when the system reports that something written was lost.
    bool schliessen();

private:
    Dateisystem& m_fs;
    Dateisystem::Griff m_griff = 0;
    bool m_offen = false;
};

// Holds a folder's lock while it lives. Waits up to sperrwartezeit when another writer holds it.
class Ordnersperre {
public:
    Ordnersperre(Dateisystem& fs, const std::filesystem::path& ordner);
    ~Ordnersperre();
    Ordnersperre(const Ordnersperre&) = delete;
    Ordnersperre& operator=(const Ordnersperre&) = delete;
    bool gehalten() const { return m_gehalten; }

private:
    Dateisystem& m_fs;
    Dateisystem::Griff m_griff = 0;
    bool m_gehalten = false;
};

// The name of ziel's temporary files without their six closing letters or digits:
// ".NAME." in ziel's folder.
std::filesystem::path temp_vorsilbe(const std::filesystem::path& ziel);

// True when name (without a folder) is one of ziel's temporary files.
bool ist_temp_von(const std::filesystem::path& name, const std::filesystem::path& ziel);

// The preparation every write shares, in this order: links followed to the file they name, the
// real user's right to write into its folder, the folder lock, and the removal of temporary
// files that a write of the same file left when it was killed (only files of the program's own
// pattern, only those older than this write). bereit() is false when any of it failed; nothing
// has been changed then.
class Schreibvorgang {
public:
    Schreibvorgang(Dateisystem& fs, const std::filesystem::path& datei);
    bool bereit() const { return m_bereit; }
    // The file the write goes to, links followed.
    const std::filesystem::path& ziel() const { return m_ziel; }

private:
    bool m_bereit = false;
    std::filesystem::path m_ziel;
    std::optional<Ordnersperre> m_sperre;
};

// Bytes written one after another into a file.
class Ausgabe {
public:
    Ausgabe(Dateisystem& fs, Dateisystem::Griff griff)
        : m_fs(fs)
        , m_griff(griff) {}
    bool schreiben(std::string_view bytes);
    // Copies the bytes [von, bis) of another open file, in pieces, without holding them all.
    bool kopieren(Dateisystem::Griff quelle, std::uint64_t von, std::uint64_t bis);

private:
    Dateisystem& m_fs;
    Dateisystem::Griff m_griff;
    std::uint64_t m_position = 0;
};

// Creates the folder and every missing folder above it; the folders made here are for the user
// alone (0700 on POSIX), folders that exist keep their permissions. True when the folder exists
// afterwards.
bool ordner_anlegen(Dateisystem& fs, const std::filesystem::path& ordner);

// The whole of an open file, read in pieces; nothing on a read error.
std::optional<std::string> ganz_lesen(Dateisystem& fs, Dateisystem::Griff griff);

// Puts a new content in ziel's place: inhalt writes it into a temporary file beside ziel, which
// takes over ziel's permissions when vorhanden, is synced and renamed over ziel. A reader sees
// the old file or the new one, never a mix. False when any step failed or inhalt gave up; ziel
// then is as it was and the temporary file is gone.
bool atomar_ersetzen(Dateisystem& fs, const std::filesystem::path& ziel, bool vorhanden,
                     const std::function<bool(Ausgabe&)>& inhalt);
