#pragma once

#include "calc/sicherung.h"

#include <QString>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class Chargenbuch;

// The backups of the batch journal and the logs beside it (calc/sicherung.h for the folders).
//
// The journal is copied with SQLite's VACUUM INTO on the journal's own connection: one read
// transaction gives a consistent snapshot while the program runs, also in WAL mode and while
// another program writes. (The program reaches SQLite only through Qt's driver, which on Windows
// carries its own SQLite inside the plugin; its backup interface is out of reach there, VACUUM
// INTO is not.) The copy goes to a temporary name in the new backup folder and counts only once
// it has been opened read-only and checked (quick_check, our application id, a schema version we
// know); then it takes its name, and the logs are copied beside it.
class Sicherung {
public:
    // daten: the folder of chargen.db and the logs.
    explicit Sicherung(std::filesystem::path daten);

    const std::filesystem::path& daten() const { return m_daten; }
    // The folder the backups go to, as the user chose it (read afresh each time).
    std::filesystem::path ordner() const;

    // Makes a backup now, named by the main window's date and time ("13.12.2026", "07:12:45"),
    // and then, with ausduennen, takes away the oldest beyond the number to keep. The folder made;
    // nothing when the journal's copy could not be made or failed its check (fehler() says why, and
    // no unfinished folder is left). Logs that could not be copied are named in fehler() while the
    // backup still counts.
    std::optional<std::filesystem::path> anlegen(Chargenbuch& buch, const QString& datum,
                                                 const QString& zeit, bool ausduennen = true);

    // The daily backup, before the first change of a day: made when the folder of backups
    // holds none of that day and none was tried on that day in this run. False only when one
    // was due and failed (fehler() says why); it is not tried again that day.
    bool taeglich(Chargenbuch& buch, const QString& datum, const QString& zeit);

    // Puts the journal of the backup named name in the place of chargen.db, which nobody may
    // have open (the caller closes its journal first): the copy is checked, the file there kept
    // aside beside it ("chargen-vorher-<stempel>.db", stempel from sicherungsname), the copy
    // written beside chargen.db and renamed over it in one step. With logs also ffa.ini and
    // kat.ini. False and fehler() when it could not be done; chargen.db is then as it was.
    bool zuruecklegen(const std::string& name, bool logs, const std::string& stempel);

    // The file the journal was kept aside in by the last zuruecklegen (empty when none).
    const std::filesystem::path& beiseite() const { return m_beiseite; }

    // Why a copy of the journal is no good, nothing when it is: opened read-only, without
    // writing anything beside it.
    static std::optional<QString> pruefen(const std::filesystem::path& datei);

    const QString& fehler() const { return m_fehler; }

private:
    std::filesystem::path m_daten;
    QString m_versucht_am; // the day of the last daily backup tried in this run
    std::filesystem::path m_beiseite;
    QString m_fehler;
};
