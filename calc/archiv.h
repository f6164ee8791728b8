#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// "Logdateien löschen" takes the two logs out of the way without destroying them: they are the
// producer's record of every titration. They go into a folder of the archive beside them, one
// folder each time, named by the day and time it was done; the history can show them again.

// The archive beside the logs.
inline constexpr const char* archivordner = "Archiv";

// The folder of one archiving: "2026-12-06 14-05-09" from the main window's date and time
// ("06.12.2026", "14:05:09"); nothing when they are no date and time.
std::optional<std::string> archivname(const std::string& datum, const std::string& zeit);

// The day and time an archive folder's name stands for, as the user reads them
// ("06.12.2026 14:05:09"); nothing for a name of another form.
std::optional<std::string> archivzeit(const std::string& name);

// Moves ffa.ini and kat.ini from the folder daten into Archiv/<name>/ (a second archiving in
// the same second gets "<name> (2)"). A log that is missing is passed over. A log that cannot be
// moved (no plain file, read-only, the move refused) stays where it is and its file name is in
// the list returned; the others are moved all the same. Nothing is ever deleted.
std::vector<std::string> logs_archivieren(const std::filesystem::path& daten,
                                          const std::string& name);

// The archive folders beside the logs that hold a log, oldest first.
std::vector<std::filesystem::path> archive(const std::filesystem::path& daten);
