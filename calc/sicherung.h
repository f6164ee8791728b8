#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The backups of the batch journal and the logs: one folder per backup, named by the day and
// minute it was made ("2026-12-13_0712"), in a folder of backups that the user may point
// elsewhere (a USB stick). The journal's own copy is made by the journal (journal/Sicherung);
// here is what needs no database: the names, the choice of folder, the copies of the logs, the
// list and the rotation. Every file call goes through the file layer.

// The folder of backups beside chargen.db, unless the user chose another.
inline constexpr const char* sicherungen_standardordner = "Sicherungen";
// Where the choice is kept: beside chargen.db, not in it, so that the backups are found when
// the journal itself is damaged. A profile file in UTF-8 (with its byte-order mark).
inline constexpr const char* sicherungswahl_datei = "sicherung.ini";
// The file of the journal's copy in a backup folder. A folder without it is no finished backup.
inline constexpr const char* gesicherte_datenbank = "chargen.db";

struct Sicherungswahl {
    // Empty: sicherungen_standardordner beside the journal.
    std::filesystem::path ordner;
    // How many backups are kept; the oldest beyond go.
    int behalten = 10;
};
inline constexpr int behalten_hoechstens = 100;

// The choice kept in sicherungswahl_datei in the folder daten; the defaults where the file or a
// value is missing or no sensible value (behalten outside 1..behalten_hoechstens).
Sicherungswahl sicherungswahl_lesen(const std::filesystem::path& daten);
// False when the file could not be written (it is then as it was).
bool sicherungswahl_schreiben(const std::filesystem::path& daten, const Sicherungswahl& wahl);
// The folder the backups go to under that choice.
std::filesystem::path sicherungsordner(const std::filesystem::path& daten,
                                       const Sicherungswahl& wahl);

// The folder name of a backup made at the main window's date and time ("13.12.2026",
// "07:12:45" give "2026-12-13_0712"); nothing when they are no date and time.
std::optional<std::string> sicherungsname(const std::string& datum, const std::string& zeit);

// The day and minute a backup folder's name stands for, as the user reads them
// ("13.12.2026 07:12"); nothing for a name of another form. A second backup in the same minute
// is "<name>-2" and so on.
std::optional<std::string> sicherungszeit(const std::string& name);

// The names of the finished backups in the folder (ours by name, holding the journal's copy),
// newest first.
std::vector<std::string> sicherungen(const std::filesystem::path& ordner);

// A new folder for a backup made at that name in the folder of backups (created when missing):
// "<name>", or "<name>-2" ... when the minute has one already. Nothing when it cannot be made.
std::optional<std::filesystem::path> sicherungsordner_anlegen(const std::filesystem::path& ordner,
                                                              const std::string& name);

// Copies the logs ffa.ini and kat.ini of the folder daten, and the archived logs of its
// archive, into the backup folder ziel while no log is written. A log that is missing is passed
// over. The names of the files that could not be copied (empty when all were).
std::vector<std::string> logs_sichern(const std::filesystem::path& daten,
                                      const std::filesystem::path& ziel);

// Puts ffa.ini and kat.ini of the backup folder quelle in the place of those in daten, each
// replaced atomically; a log the backup does not hold is left as it is. The archive is not
// touched: it only ever grows. The names of the logs that could not be put back.
std::vector<std::string> logs_zuruecklegen(const std::filesystem::path& quelle,
                                           const std::filesystem::path& daten);

// Copies the file von to nach, atomically: nach is there whole or not at all. False when
// something stands at nach already (it stays as it is).
bool datei_kopieren(const std::filesystem::path& von, const std::filesystem::path& nach);

// Removes the oldest backups in the folder so that the newest behalten finished ones stay, and
// folders of ours that hold no finished backup and are older than the oldest one kept. Never the
// folder named ausser (the one being written), never a folder whose name is not ours, never a
// file we did not put there (a folder holding one stays). The names removed.
std::vector<std::string> sicherungen_ausduennen(const std::filesystem::path& ordner, int behalten,
                                                const std::string& ausser);
