#pragma once

#include <array>
#include <filesystem>
#include <string>

// The two logs in the program's directory: the FFA titrations and the catalyst titrations.
inline constexpr const char* ffa_logdatei = "ffa.ini";
inline constexpr const char* kat_logdatei = "kat.ini";
inline constexpr std::array<const char*, 2> logdateien{ffa_logdatei, kat_logdatei};

// Writes one titration record into a log file: a section named abschnitt with the entries
// "Einwaage ", "Normalität ", "Titriermenge ", "Ergebnis " (each value a blank and the text)
// and a separator line, appended at the end of the file (profil_anhaengen). When the last
// section of the file has the same name (two calculations in one second), it takes the new
// values in place. False when the file could not be written; it then is as it was.
bool log_schreiben(const std::filesystem::path& datei, const std::string& abschnitt,
                   const std::string& einwaage, const std::string& norm, const std::string& menge,
                   const std::string& ergebnis);
