#pragma once

#include "calc/charge.h"
#include "calc/grenzwerte.h"

#include <QString>
#include <QVariant>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// One line of the batch list.
struct Chargenzeile {
    long long id = 0;
    std::string nummer;
    std::string datum; // JJJJ-MM-TT
    std::string oelquelle;
    Zustand zustand = Zustand::angelegt;
    std::optional<double> ffa_mittel;
    // The results of a kind disagree by more than 5 % of their mean (merkmaleEintragen).
    bool ffa_wiederholen = false;
    bool kat_wiederholen = false;
    // The finished fuel's results that limits are checked against, and whether its conversion
    // test failed (seite() and zeile(); none from a journal older than version 4).
    Pruefwerte pruefwerte;
    bool nachbehandlung = false;
};

// A place in the batch list, whose order is the date, then the order of creation, newest first:
// a page of the list begins after the batch with this date and id.
struct Listenstelle {
    std::string datum;
    long long id = 0;
};

// A titration of a batch that came from a log or was logged: the record's name, its values,
// and the batch that holds it.
struct Logverweis {
    std::string logsatz;
    Titrationseingabe werte;
    std::string nummer;
};

struct Titrationsart;
class QSqlError;
class QSqlQuery;

// Why SQLite refused, in German, for one of its result codes (primary or extended).
QString sqlite_grund(int code);
// Why a query failed, in German, from the error Qt reports for it.
QString sqlite_grund(const QSqlError& fehler);

// The file as a "file:" URI for SQLite (for a connection opened with QSQLITE_OPEN_URI), its
// bytes kept whatever the folder is called; parameter, when given, follows a "?".
QString sqlite_uri(const std::filesystem::path& datei, QLatin1StringView parameter = {});

// The batch journal: the SQLite file chargen.db in a folder the caller names.
//
// The file is ours only when SQLite says so: our application id, a schema version this
// program knows, the tables with their columns, and every page sound. Anything else (not SQLite
// at all, damaged pages, another program's database, a newer schema) is refused before a single
// byte is written, and the journal stays closed. Reading every page takes time that grows with
// the journal, so a journal that needs no setup is opened without it, through a read-only
// connection: its first batches can be read at once, and its pages are checked
// (pruefungAbschliessen) before the first write, or earlier when the caller asks. A file or folder
// without write permission is opened for reading only; the check is on the permission bits, so that
// it holds for root as well.
//
// Every change is one transaction. A failed write rolls back, leaves what was stored as it was,
// and leaves a German message in fehler().
class Chargenbuch {
public:
    static constexpr const char* dateiname = "chargen.db";
    // PRAGMA application_id of our files: "KaCh".
    static constexpr std::int32_t anwendungskennung = 0x4B614368;
    // PRAGMA user_version after all migrations.
    static constexpr int schemaversion = 4;
    // The oldest schema version this program's queries read correctly: a journal of that
    // version or newer is read (also when it cannot be brought up to date now, being read-only
    // or busy). A step that adds a table or a column the queries need raises it; the log
    // records of step 3 are read as absent from an older journal.
    static constexpr int lesbar_ab = 1;
    // The schema version that holds the way from oil to fuel: a batch's tests, fuel and prices,
    // the price list, the limits, the pick-ups and the deliveries. An older journal that could
    // not be brought up to date has none of them.
    static constexpr int kraftstoff_ab = 4;

    // How long a save waits for another program's write to end before it says the file is in
    // use. It runs on the window's thread, so it is short.
    static constexpr std::chrono::milliseconds standardwartezeit{250};

    // Opening reads what it needs without a write lock. A journal that is busy (another
    // program writing in one that must first be set up, a full disk) is opened again at the
    // next save or read.
    explicit Chargenbuch(const std::filesystem::path& ordner,
                         std::chrono::milliseconds wartezeit = standardwartezeit);
    ~Chargenbuch();
    Chargenbuch(const Chargenbuch&) = delete;
    Chargenbuch& operator=(const Chargenbuch&) = delete;

    // Checks every page of the journal (SQLite's quick_check) if that is still to be done, and
    // opens it for writing once it is sound. A damaged journal is closed then, with the same
    // message as on opening, and nothing of it was written. Every write does this first; the
    // window does it once it is drawn, to say at once what is wrong. True when the journal is
    // open (and checked).
    bool pruefungAbschliessen();
    // Whether every page of the journal is known to be sound (or it is made new).
    bool geprueft() const { return m_geprueft; }

    // True when batches can be read.
    bool offen() const { return m_offen; }
    // True when batches can also be written (for a journal whose pages are not checked yet:
    // unless the check finds it damaged).
    bool schreibbar() const { return m_offen && !m_nur_lesen; }
    // Why the journal is closed or read-only, else empty.
    const QString& zustandsmeldung() const { return m_zustandsmeldung; }
    // The message of the last operation that failed.
    const QString& fehler() const { return m_fehler; }

    const std::filesystem::path& datei() const { return m_datei; }
    // The name of this instance's Qt SQL connection (one per instance).
    const QString& verbindungsname() const { return m_verbindung; }

    // Stores the batch: a new one (id 0) is inserted and gets its id, a stored one replaced
    // together with its titrations. The number must not be empty nor another batch's, the date
    // a valid JJJJ-MM-TT, at most three titrations of each kind. The number and the oil source
    // are stored without surrounding blanks, and the batch takes them so.
    bool speichern(Charge& charge);

    std::optional<Charge> laden(long long id);

    // Every batch, newest first (date, then the order they were created in).
    std::optional<std::vector<Chargenzeile>> liste();

    // Up to anzahl lines of the list (its order and content as liste() with
    // merkmaleEintragen()) that come after the batch at nach, from the newest when there is
    // none. One query through the date index, each batch's titrations found through theirs:
    // a page costs the same in a journal of any size.
    std::optional<std::vector<Chargenzeile>> seite(const std::optional<Listenstelle>& nach,
                                                   int anzahl);

    // The list's line of one batch, as seite() makes it; none when the batch is not there
    // (fehler() empty) or cannot be read (fehler() says why).
    std::optional<Chargenzeile> zeile(long long id);

    // The oil sources of earlier batches, each once, alphabetically.
    std::vector<std::string> oelquellen();

    // The next free number of the year (JJJJ-NNN). Only that year's numbers are read.
    std::optional<std::string> naechsteNummer(int jahr);

    // Deletes the batch with its titrations; its number is free again. False (and fehler())
    // when it could not be deleted, or is no longer there.
    bool loeschen(long long id);

    // Marks in each line of the list whether the batch's stored FFA or catalyst results
    // disagree by more than 5 % of their mean. False (and fehler()) when they cannot be read.
    bool merkmaleEintragen(std::vector<Chargenzeile>& zeilen);

    // The titrations of this kind that name a log record, oldest batch first; empty when the
    // journal cannot be read.
    std::vector<Logverweis> logverweise(const Titrationsart& art);
    // For the parts of the journal beside the batches (prices, limits, pick-ups, deliveries):
    // schritt works on this journal's connection and gives the reason when it fails.
    using Schritt = std::function<std::optional<QString>(QSqlQuery&)>;
    // Runs schritt in one write transaction, the journal set up first when needed: all or
    // nothing. False when the journal cannot be written or schritt fails; fehler() is then
    // was followed by the reason ("Die Abholung wurde nicht gespeichert. …").
    bool aendern(const Schritt& schritt, const QString& was);
    // Runs schritt in one read transaction (its query reads forward only). False and fehler()
    // as aendern().
    bool lesen(const Schritt& schritt, const QString& was);
    // The schema version of the open journal: an older one that could not be brought up to
    // date (write-protected, busy) lacks the tables of the later versions.
    int version() const { return m_version; }
    // Runs before every change (speichern, aendern, loeschen) once the journal is known to be
    // writable, outside any transaction, with the journal as it is before the change: where
    // the window makes its daily backup. A failure there is the caller's, the change goes on.
    void vorAenderung(std::function<void()> tun) { m_vor_aenderung = std::move(tun); }
    // Closes the file, runs tun while this program has it no longer open (to put another file
    // in its place), and opens the file afresh as at construction. tun's answer.
    bool geschlossen(const std::function<bool()>& tun);

    // The queries of liste(), seite(), oelquellen() and naechsteNummer() with sample values
    // bound, for
    // looking at their query plans.
    struct Anfrage {
        const char* name;
        QString sql;
    };
    static std::vector<Anfrage> anfragen();

private:
    void oeffnenVersuchen(std::chrono::milliseconds warten);
    bool bereit(bool warten = false);
    void schliessen();
    bool pruefen();
    bool oeffnen();
    std::optional<QString> einrichten();
    std::optional<QString> migrieren();
    bool schreibfehler(const QString& grund);
    // The lines of the list that a query of batches with their titrations gives, at most
    // hoechstens of them.
    std::optional<std::vector<Chargenzeile>>
    zeilenLesen(const QString& sql, const std::vector<std::pair<QString, QVariant>>& werte,
                std::size_t hoechstens);

    std::filesystem::path m_datei;
    QString m_verbindung;
    std::chrono::milliseconds m_wartezeit;
    // How long the opening under way waits for another program.
    std::chrono::milliseconds m_versuchszeit{0};
    bool m_offen = false;
    bool m_nur_lesen = false;
    // Opening failed for a reason that may pass (a lock, a full disk): tried again at next use.
    bool m_erneut = false;
    // WAL and the schema are set up; until then the journal may be read, and a save first
    // sets them up.
    bool m_eingerichtet = false;
    // The schema version of the open journal (schemaversion once it is set up).
    int m_version = 0;
    // Every page of the file was found sound (or the file is made new): it may be written.
    bool m_geprueft = false;
    // The connection is counted among the process's open journal files.
    bool m_angemeldet = false;
    QString m_zustandsmeldung;
    QString m_fehler;
    std::function<void()> m_vor_aenderung;
};
