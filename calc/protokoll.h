#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

// The two logs in the program's directory: the FFA titrations and the catalyst titrations.
inline constexpr const char* ffa_logdatei = "ffa.ini";
inline constexpr const char* kat_logdatei = "kat.ini";
inline constexpr std::array<const char*, 2> logdateien{ffa_logdatei, kat_logdatei};

// The keys of a titration record (UTF-8, as every text in the program), in the order the record
// holds them: the writer below and the reader of the history (calc/verlauf.h) take them from here.
namespace logschluessel {
inline constexpr std::string_view einwaage = "Einwaage";
inline constexpr std::string_view normalitaet = "Normalität";
inline constexpr std::string_view titriermenge = "Titriermenge";
inline constexpr std::string_view ergebnis = "Ergebnis";
inline constexpr std::array<std::string_view, 4> alle{einwaage, normalitaet, titriermenge,
                                                      ergebnis};
} // namespace logschluessel

// The line that closes a record: a key of one blank and this value.
inline constexpr std::string_view logtrenner =
    "------------------------------------------------------------------- ";

// Writes one titration record into a log file: a section named abschnitt with an entry for each
// key, in their order ("Einwaage = 10": the key, a blank, "=", a blank and the text), and the
// separator line, appended at the end of the file (profil_anhaengen). When the last
// section of the file has the same name (two calculations in one second), it takes the new
// values in place. False when the file could not be written; it then is as it was.
bool log_schreiben(const std::filesystem::path& datei, const std::string& abschnitt,
                   const std::string& einwaage, const std::string& norm, const std::string& menge,
                   const std::string& ergebnis);

// The same record, added at the end even when the last section has the same name: for
// titrations that are logged together in one second (those typed into a batch), each of which
// is a record of its own. Two sections of the same name are two records to every reader of a
// log (calc/verlauf.h).
bool log_anfuegen(const std::filesystem::path& datei, const std::string& abschnitt,
                  const std::string& einwaage, const std::string& norm, const std::string& menge,
                  const std::string& ergebnis);
