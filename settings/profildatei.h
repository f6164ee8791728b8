#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Reader and writer of profile (INI) files. A line "[name]" opens a section; a line
// "key=value" inside it is one entry. Section and key names compare without regard to case,
// values come back without surrounding blanks. Files are Windows-1252 with CR LF; a file that
// starts with a UTF-8 byte-order mark (saved so by an editor) is read and written as UTF-8.
// All texts passed in and out are UTF-8; paths are passed on as they are.
//
// Nothing here throws on a file that cannot be read or written: a read gives its default and
// says why through a Dateizustand, a write gives false and leaves the file as it was.

// What reading a file found.
enum class Dateizustand {
    lesbar,       // a profile file that was read (an empty one too)
    fehlt,        // nothing at the path, or a link that leads nowhere
    keine_datei,  // a folder, a device, a pipe: something that is no plain file
    nicht_lesbar, // a plain file that could not be opened or read
    kein_profil,  // a plain file in a text form this program does not read (UTF-16, UTF-32)
};

// Reads the whole file once and tells whether it can be read as a profile file.
Dateizustand profil_pruefen(const std::filesystem::path& datei);

// The value of the key, at most platz - 1 characters of it; the default when the file, the
// section or the key is missing (cut the same way), and also when the file cannot be read:
// zustand, when given, then says why. The first section of the name counts, and in it the first
// entry of the key; the file is read only as far as needed.
std::string profil_text_lesen(const std::filesystem::path& datei, std::string_view abschnitt,
                              std::string_view schluessel, std::string_view vorgabe,
                              std::size_t platz, Dateizustand* zustand = nullptr);

// The value read as a whole number: leading blanks, an optional sign, digits up to the first
// other character ("40000,5" gives 40000, "abc" gives 0). The default when the key is missing
// or its value empty, or the file cannot be read (see profil_text_lesen). Values beyond the range
// of long long are held at its ends.
long long profil_zahl_lesen(const std::filesystem::path& datei, std::string_view abschnitt,
                            std::string_view schluessel, long long vorgabe,
                            Dateizustand* zustand = nullptr);

// Several values of one file from a single read: the file is read whole once, as
// profil_pruefen reads it, and the value of every asked key is kept by the rules of
// profil_text_lesen (the first section of the name, in it the first entry of the key). For a
// program that needs a handful of keys at start-up, however long the file.
class Profilauszug {
public:
    struct Frage {
        std::string_view abschnitt;
        std::string_view schluessel;
    };

    Profilauszug(const std::filesystem::path& datei, std::initializer_list<Frage> fragen);

    // What reading the file found; every value is the default unless the file was lesbar.
    Dateizustand zustand() const { return m_zustand; }
    // The value of the asked key number frage (counted from 0 in the order asked), as
    // profil_text_lesen and profil_zahl_lesen give it.
    std::string text(std::size_t frage, std::string_view vorgabe, std::size_t platz) const;
    long long zahl(std::size_t frage, long long vorgabe) const;

private:
    Dateizustand m_zustand = Dateizustand::lesbar;
    bool m_utf8 = false;
    std::vector<std::optional<std::string>> m_werte; // raw, in the file's encoding
};

using Eintraege = std::vector<std::pair<std::string, std::string>>;

// Writes the entries into the section, one after another, as one change of the file: an
// existing key's line is replaced by "key=value", a new key is added after the last line of
// the section, a missing section is added at the end of the file, a missing file is created.
// Every other line stays byte for byte. Line breaks in names and values become blanks.
//
// The file is replaced atomically (a temporary file in the same folder, renamed over it) while
// the folder is locked against other copies of the program; a symbolic link is followed and
// its target replaced, keeping the target's permissions. False when the write failed: the real
// user may not write the file or its folder, a file or folder carries no write permission at
// all (read-only also for an administrator), the file cannot be read as a profile file, the
// folder stays locked by another writer for longer than about two seconds, or a step of the
// write failed. The file then is exactly as it was.
bool profil_schreiben(const std::filesystem::path& datei, std::string_view abschnitt,
                      const Eintraege& eintraege);

inline bool profil_text_schreiben(const std::filesystem::path& datei, std::string_view abschnitt,
                                  std::string_view schluessel, std::string_view wert) {
    return profil_schreiben(datei, abschnitt, {{std::string(schluessel), std::string(wert)}});
}

// Adds a section with the entries at the end of a file that only grows (a log), in a time and
// memory that do not depend on the file's size: one write at the end and a sync, the file is
// not rewritten. The same rules of permission, links and locking as profil_schreiben.
//
// - When the file's last section has the same name, its entries take the new values in place as
//   profil_schreiben would set them (the file is then replaced atomically, as a whole). Only the
//   last section is looked at: a section of that name further up was written at another time
//   (a clock set back) and is kept. With Gleichnamig::anfuegen the section is added all the
//   same, so records written together in one second (a batch's titrations) are each kept.
// - A write killed halfway can leave the beginning of a section at the end of the file. A last
//   section made only of a beginning of such a record (its header and then lines in the form
//   this function writes, CR LF, with the keys of the entries in their order, not all of them),
//   and zero bytes at the end, are taken for such a rest and removed before the new section is
//   written. So after the next write the file holds every earlier record whole or not at all.
// - A failed write leaves the file as it was (apart from such a rest).
enum class Gleichnamig { ersetzen, anfuegen };
bool profil_anhaengen(const std::filesystem::path& datei, std::string_view abschnitt,
                      const Eintraege& eintraege, Gleichnamig gleichnamig = Gleichnamig::ersetzen);
