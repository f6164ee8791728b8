#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

// The file system as the profile files see it: the few steps every file operation of the
// program is made of, one implementation per platform (dateisystem_posix.cpp). Every rule
// (atomic replacement, appending, repairing a record cut short by a crash, removing stale
// temporary files, waiting for the folder lock) is built above these steps in dateizugriff.cpp,
// the same on every platform. Tests put in an implementation that fails or stops at a chosen
// step.
//
// No step throws; each says through its result whether it worked. Paths stay
// std::filesystem::path from the caller to the system call, never converted to text, so a folder
// name in any encoding works.
class Dateisystem {
public:
    // An open file or a held folder lock. What the number means is the implementation's own
    // (a descriptor, a handle); it is given back to the same implementation only.
    using Griff = std::intptr_t;

    // What a path names, links followed. unbekannt: the question itself failed (no permission
    // to look into a folder, an I/O error).
    enum class Art { fehlt, datei, ordner, andere, unbekannt };

    enum class Oeffnung {
        offen,
        fehlt,       // nothing at the path
        keine_datei, // a folder, a device, a pipe: nothing to read or change as a file
        verweigert,  // the system refused (permissions, I/O error)
    };

    enum class Sperrversuch { erhalten, belegt, fehler };

    struct Eintrag {
        std::filesystem::path name; // the name alone, without the folder
        std::chrono::system_clock::time_point geaendert;
    };

    virtual ~Dateisystem() = default;

    // --- Questions about paths --------------------------------------------------------------

    virtual Art art(const std::filesystem::path& pfad) = 0;

    // True when a file carries a mark that hides it from the user (on Windows the hidden or the
    // system attribute); false where the platform has no such marks.
    virtual bool ausgeblendet(const std::filesystem::path& pfad) {
        (void)pfad;
        return false;
    }

    // True when the real user (not an effective identity the program may have been given) may
    // change the file, or add and remove the entries of the folder, and when it carries at
    // least one write permission: a file or folder without any counts as read-only for
    // everybody, also for an administrator whom the system would let write.
    virtual bool darf_schreiben(const std::filesystem::path& pfad) = 0;

    // When the path is a symbolic link, the target stored in it, as written there (it may be
    // relative to the link's folder); nothing in ziel when the path is no link. False when the
    // question failed.
    virtual bool verweis(const std::filesystem::path& pfad,
                         std::optional<std::filesystem::path>& ziel) = 0;

    // The plain files of a folder (no links, no folders), with the time of their last change.
    virtual std::vector<Eintrag> eintraege(const std::filesystem::path& ordner) = 0;

    // The names of the folders in a folder (no links, not "." and ".."), in no particular order.
    virtual std::vector<std::filesystem::path> unterordner(const std::filesystem::path& ordner) = 0;

    // --- Files --------------------------------------------------------------------------------

    // Opens an existing plain file for reading, or with aendern for reading and writing.
    // Nothing is created; a path that names no plain file is not opened at all.
    virtual Oeffnung oeffnen(const std::filesystem::path& pfad, bool aendern, Griff& griff) = 0;

    // Creates a new empty file for writing whose name is vorsilbe's last component followed by
    // six letters or digits, in vorsilbe's folder. It gets the permissions any new file of the
    // user gets (on POSIX those the umask leaves). The full path goes into pfad.
    virtual std::optional<Griff> temp_anlegen(const std::filesystem::path& vorsilbe,
                                              std::filesystem::path& pfad) = 0;

    virtual std::optional<std::uint64_t> groesse(Griff griff) = 0;

    // Reads up to n bytes from position ab. The count read, 0 at the end of the file, nothing
    // on an error. Fewer bytes than asked for may come back before the end.
    virtual std::optional<std::size_t> lesen(Griff griff, std::uint64_t ab, char* puffer,
                                             std::size_t n) = 0;

    // Writes all bytes at position ab; false when not all of them could be written (some may
    // have been).
    virtual bool schreiben(Griff griff, std::uint64_t ab, std::string_view bytes) = 0;

    // Cuts the file to the length.
    virtual bool kuerzen(Griff griff, std::uint64_t laenge) = 0;

    // Returns when what was written is on the disk.
    virtual bool sichern(Griff griff) = 0;

    // Gives the file the permissions of vorbild (and, as far as the system allows, its owner),
    // so that a file replaced by it keeps them.
    virtual bool rechte_uebernehmen(Griff griff, const std::filesystem::path& vorbild) = 0;

    // Closes the file; false when the system reports that something written was lost.
    virtual bool schliessen(Griff griff) = 0;

    // Puts the file von in the place of ziel in one step: a reader sees the old file or the new
    // one, never a mix and never none, also after a crash. Both lie in the same folder.
    virtual bool ersetzen(const std::filesystem::path& von, const std::filesystem::path& ziel) = 0;

    virtual bool loeschen(const std::filesystem::path& pfad) = 0;

    // Gives a file another name, also in another folder of the same file system, in one step;
    // never over something that stands at ziel already (false then, and nothing moved).
    virtual bool verschieben(const std::filesystem::path& von,
                             const std::filesystem::path& ziel) = 0;

    // --- Folders ------------------------------------------------------------------------------

    // Creates one folder (its parent must exist) that only its owner may enter (0700 on POSIX;
    // on Windows it inherits the rights of its parent, which are the user's in the user's
    // folders). True when it was created.
    virtual bool ordner_anlegen(const std::filesystem::path& ordner) = 0;

    // Removes an empty folder; false when it is not empty, no folder, or the system refused.
    // A link to a folder is not followed.
    virtual bool ordner_loeschen(const std::filesystem::path& ordner) = 0;

    // Holds a folder open, so that the folder can be named by a path of the process's own
    // (see pfadtext.h: a folder whose name is no text). Closed with schliessen. Only where the
    // platform can name a folder that way (Linux); elsewhere verweigert.
    virtual Oeffnung ordner_oeffnen(const std::filesystem::path& ordner, Griff& griff) {
        (void)ordner;
        (void)griff;
        return Oeffnung::verweigert;
    }
    // The name of a file in a folder held by ordner_oeffnen, through the process's descriptor
    // table ("/proc/self/fd/7/chargen.db"); spelled in ASCII whatever the folder is called.
    virtual std::filesystem::path name_im_griff(Griff ordner, const std::filesystem::path& datei) {
        (void)ordner;
        return datei;
    }

    // --- The folder lock ----------------------------------------------------------------------

    // Tries once, without waiting, to take the lock on a folder that keeps other copies of the
    // program from writing into it at the same time. The lock is held until entsperren.
    virtual Sperrversuch sperren(const std::filesystem::path& ordner, Griff& griff) = 0;
    virtual void entsperren(Griff griff) = 0;

    // Tries once, without waiting, to take a lock on a file, creating the file when it is
    // missing; held until entsperren (or the end of the process, also a killed one). Only those
    // who may write the file's folder can take it: the file is opened for writing, and a new one
    // may be written by exactly those who may write the folder, so a user who may only read the
    // folder cannot even open it (a lock can be taken on a file opened for reading only). The
    // holder may remove the file (loeschen) before it lets go; a lock taken on a file that was
    // removed meanwhile is not counted.
    virtual Sperrversuch dateisperre(const std::filesystem::path& datei, Griff& griff) = 0;
};

// The implementation in use: the platform's, or one a test has put in.
Dateisystem& dateisystem();

// The platform's own implementation.
Dateisystem& plattform_dateisystem();

// Puts in another implementation for every file operation that follows, nullptr the platform's
// again. For tests; the caller keeps the object alive while it is in use.
void dateisystem_einsetzen(Dateisystem* ersatz);
