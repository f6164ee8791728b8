#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Reader and writer of profile (INI) files. A line "[name]" opens a section; a line
// "key=value" inside it is one entry. Section and key names compare without regard to case,
// values come back without surrounding blanks. Files are Windows-1252 with CR LF; a file that
// starts with a UTF-8 byte-order mark (saved so by an editor) is read and written as UTF-8.
// All texts passed in and out are UTF-8.

// The value of the key, at most platz - 1 characters of it; the default when the file, the
// section or the key is missing (cut the same way).
std::string profil_text_lesen(const std::filesystem::path& datei, std::string_view abschnitt,
                              std::string_view schluessel, std::string_view vorgabe,
                              std::size_t platz);

// The value read as a whole number: leading blanks, an optional sign, digits up to the first
// other character ("40000,5" gives 40000, "abc" gives 0). The default when the key is missing
// or its value empty. Values beyond the range of long long are held at its ends.
long long profil_zahl_lesen(const std::filesystem::path& datei, std::string_view abschnitt,
                            std::string_view schluessel, long long vorgabe);

using Eintraege = std::vector<std::pair<std::string, std::string>>;

// Writes the entries into the section, one after another, as one change of the file: an
// existing key's line is replaced by "key=value", a new key is added after the last line of
// the section, a missing section is added at the end of the file, a missing file is created.
// Every other line stays byte for byte. Line breaks in names and values become blanks.
//
// The file is replaced atomically (a temporary file in the same folder, renamed over it) while
// the folder is locked against other copies of the program. False when the write failed; the
// file then is exactly as it was. A file or folder without any write permission counts as
// read-only and is not written, also for a user whom the system would let write.
bool profil_schreiben(const std::filesystem::path& datei, std::string_view abschnitt,
                      const Eintraege& eintraege);

inline bool profil_text_schreiben(const std::filesystem::path& datei, std::string_view abschnitt,
                                  std::string_view schluessel, std::string_view wert) {
    return profil_schreiben(datei, abschnitt, {{std::string(schluessel), std::string(wert)}});
}
