#include "journal/Chargenbuch.h"

#include "calc/chargenauswertung.h"
#include "calc/titration.h"
#include "pfade/pfadtext.h"
#include "settings/Dateisystem.h"
#include "settings/dateizugriff.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <limits>
#include <map>
#include <mutex>

namespace fs = std::filesystem;

namespace {

// ---- the schema --------------------------------------------------------------------------

// migrationen[v] takes a file of schema version v to v + 1. A released step is never changed:
// a new version adds a step.
const std::vector<std::vector<const char*>> migrationen = {
    // 0 -> 1: batches and their titrations.
    {
        R"(CREATE TABLE charge (
            id INTEGER PRIMARY KEY,
            nummer TEXT NOT NULL UNIQUE CHECK (length(trim(nummer)) > 0),
            datum TEXT NOT NULL,
            oelquelle TEXT NOT NULL DEFAULT '',
            oel_liter REAL,
            dichte REAL,
            notizen TEXT NOT NULL DEFAULT '',
            zustand INTEGER NOT NULL DEFAULT 0 CHECK (zustand BETWEEN 0 AND 3),
            peroxidzahl REAL,
            methanolfaktor REAL,
            temperatur_1 REAL,
            temperatur_2 REAL,
            glycerin_kg REAL,
            erste_meth REAL,
            erste_kat REAL,
            erste_methabsolout REAL,
            erste_kohabsolout REAL,
            zweite_meth REAL,
            zweite_kat REAL,
            zweite_methabsolout REAL,
            zweite_kohabsolout REAL))",
        R"(CREATE TABLE titration (
            id INTEGER PRIMARY KEY,
            charge_id INTEGER NOT NULL REFERENCES charge(id) ON DELETE CASCADE,
            art TEXT NOT NULL CHECK (art IN ('ffa', 'kat')),
            position INTEGER NOT NULL CHECK (position BETWEEN 1 AND 3),
            einwaage REAL NOT NULL,
            normalitaet REAL NOT NULL,
            menge REAL NOT NULL,
            ergebnis REAL NOT NULL,
            UNIQUE (charge_id, art, position)))",
        "CREATE INDEX charge_datum ON charge(datum)",
    },
    // 1 -> 2: the oil sources, each found by one step through the index.
    {
        "CREATE INDEX charge_oelquelle ON charge(oelquelle)",
    },
    // 2 -> 3: each titration names the log record that holds it (empty: in no log).
    {
        "ALTER TABLE titration ADD COLUMN logsatz TEXT NOT NULL DEFAULT ''",
    },
    // 3 -> 4: the way from oil to fuel. A batch's fuel tests, its fuel, the prices in force on
    // its date; the price list, the limits of the tests, the glycerin's pick-ups and the
    // deliveries of oil, methanol and catalyst. Stored batches keep every value; they were made
    // with KOH, the program's catalyst until now.
    {
        "ALTER TABLE charge ADD COLUMN katalysator INTEGER NOT NULL DEFAULT 0 "
        "CHECK (katalysator BETWEEN 0 AND 1)",
        "ALTER TABLE charge ADD COLUMN ausfall_ml REAL",
        "ALTER TABLE charge ADD COLUMN waschbild INTEGER CHECK (waschbild BETWEEN 0 AND 2)",
        "ALTER TABLE charge ADD COLUMN pruefnotizen TEXT NOT NULL DEFAULT ''",
        "ALTER TABLE charge ADD COLUMN kraftstoff_liter REAL",
        "ALTER TABLE charge ADD COLUMN preis_oel REAL",
        "ALTER TABLE charge ADD COLUMN preis_methanol REAL",
        "ALTER TABLE charge ADD COLUMN preis_katalysator REAL",
        "ALTER TABLE charge ADD COLUMN preis_energie REAL",
        R"(CREATE TABLE seifentitration (
            id INTEGER PRIMARY KEY,
            charge_id INTEGER NOT NULL REFERENCES charge(id) ON DELETE CASCADE,
            position INTEGER NOT NULL CHECK (position BETWEEN 1 AND 3),
            einwaage REAL NOT NULL,
            normalitaet REAL NOT NULL,
            menge REAL NOT NULL,
            UNIQUE (charge_id, position)))",
        // art: Kostenart; ab: JJJJ-MM-TT.
        R"(CREATE TABLE preis (
            id INTEGER PRIMARY KEY,
            art INTEGER NOT NULL CHECK (art BETWEEN 0 AND 3),
            ab TEXT NOT NULL,
            betrag REAL NOT NULL CHECK (betrag >= 0)))",
        // art: Grenze; a wash water limit is the number of the worst Waschbild accepted.
        R"(CREATE TABLE grenzwert (
            art INTEGER PRIMARY KEY CHECK (art BETWEEN 0 AND 3),
            wert REAL NOT NULL))",
        R"(CREATE TABLE abholung (
            id INTEGER PRIMARY KEY,
            datum TEXT NOT NULL,
            masse_kg REAL NOT NULL CHECK (masse_kg > 0),
            abholer TEXT NOT NULL DEFAULT ''))",
        "CREATE INDEX abholung_datum ON abholung(datum)",
        // stoff: 0 oil (litres), 1 methanol (kg), 2 catalyst (kg).
        R"(CREATE TABLE lieferung (
            id INTEGER PRIMARY KEY,
            datum TEXT NOT NULL,
            stoff INTEGER NOT NULL CHECK (stoff BETWEEN 0 AND 2),
            menge REAL NOT NULL CHECK (menge > 0),
            lieferant TEXT NOT NULL DEFAULT ''))",
        "CREATE INDEX lieferung_datum ON lieferung(datum)",
    },
};

QString aufzaehlung(const QString& muster, int version = Chargenbuch::schemaversion,
                    const QString& fehlt = {});

// Whether the journal's titrations name their log records (from schema version 3 on). An older
// journal that cannot be brought up to date now (write-protected, or another program writing)
// is read all the same, its titrations in no log.
bool hat_logsaetze(QSqlQuery& q) {
    const bool ja = q.exec(QStringLiteral(
                        "SELECT 1 FROM pragma_table_info('titration') WHERE name = 'logsatz'")) &&
                    q.next();
    q.finish();
    return ja;
}

// The journal files this process has open through SQLite, each with its number of
// connections. SQLite's locks on a file are locks of the whole process, and the system drops
// them all when any descriptor of that file is closed; so a file in this list is not opened
// by anything but SQLite.
class OffeneDateien {
public:
    void anmelden(const fs::path& datei) {
        const std::lock_guard sperre(m_mutex);
        ++m_anzahl[schluessel(datei)];
    }
    void abmelden(const fs::path& datei) {
        const std::lock_guard sperre(m_mutex);
        const auto it = m_anzahl.find(schluessel(datei));
        if (it != m_anzahl.end() && --it->second == 0)
            m_anzahl.erase(it);
    }
    bool offen(const fs::path& datei) {
        const std::lock_guard sperre(m_mutex);
        return m_anzahl.contains(schluessel(datei));
    }

private:
    // The same file named through another working folder or with "." and ".." is one key.
    static std::string schluessel(const fs::path& datei) { return ganzer_pfad(datei).string(); }
    std::mutex m_mutex;
    std::map<std::string, int> m_anzahl;
};

OffeneDateien& offene_dateien() {
    static OffeneDateien dateien;
    return dateien;
}

QString neuer_verbindungsname() {
    static std::atomic<unsigned long long> zaehler{0};
    return QStringLiteral("chargenbuch-%1").arg(++zaehler);
}

} // namespace

// The file as SQLite opens it: a "file:" URI whose path is the path's own bytes (on Windows its
// UTF-8, which SQLite takes there), every byte but a letter, a digit and "-._~/:" written as
// %XX. SQLite turns each %XX back into its byte, so a folder whose name is no text (Latin-1
// bytes on Linux) names this file, and its -wal and -shm files beside it, as the file system
// spells it.
QString sqlite_uri(const fs::path& datei, QLatin1StringView parameter) {
#ifdef _WIN32
    // file:///C:/Ordner/chargen.db, file:////server/freigabe/chargen.db
    const std::u8string text = datei.generic_u8string();
    const std::string bytes(text.begin(), text.end());
    const char* anfang = !datei.is_absolute()     ? "file:"
                         : bytes.starts_with('/') ? "file://"
                                                  : "file:///";
#else
    const std::string& bytes = datei.native();
    const char* anfang = datei.is_absolute() ? "file://" : "file:";
#endif
    static constexpr char hex[] = "0123456789ABCDEF";
    QByteArray uri(anfang);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
            std::string_view("-._~/:").find(c) != std::string_view::npos) {
            uri += c;
        } else {
            uri += '%';
            uri += hex[b >> 4];
            uri += hex[b & 15];
        }
    }
    if (!parameter.isEmpty())
        uri += '?' + QByteArray(parameter.data(), parameter.size());
    return QString::fromLatin1(uri);
}

namespace {

// A file or folder the real user may not change counts as read-only, and so does one without
// any write permission, also for an administrator whom the system would let write.
bool schreibgeschuetzt(const fs::path& pfad) {
    Dateisystem& dateien = dateisystem();
    return dateien.art(pfad) != Dateisystem::Art::fehlt && !dateien.darf_schreiben(pfad);
}

// Sets up a read-only connection. A WAL file needs its shared-memory file beside it; in a
// folder we may not write, with no -wal file left over, the main file holds everything and is
// opened as immutable, which needs neither.
void lesend_verbinden(QSqlDatabase& db, const fs::path& datei,
                      std::chrono::milliseconds wartezeit) {
    fs::path wal = datei;
    wal += "-wal";
    const bool unveraenderlich =
        schreibgeschuetzt(datei.parent_path()) && dateisystem().art(wal) == Dateisystem::Art::fehlt;
    db.setDatabaseName(sqlite_uri(datei, unveraenderlich ? QLatin1StringView("immutable=1")
                                                         : QLatin1StringView()));
    db.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1")
            .arg(wartezeit.count()));
}

// Whether the first bytes of an open file are SQLite's header; nothing when they cannot be read.
std::optional<bool> sqlite_kopf(Dateisystem& dateien, Dateisystem::Griff griff) {
    static constexpr char kopf[] = "SQLite format 3"; // with its closing zero byte
    char gelesen[sizeof kopf] = {};
    std::size_t n = 0;
    while (n < sizeof gelesen) {
        const auto stueck = dateien.lesen(griff, n, gelesen + n, sizeof gelesen - n);
        if (!stueck)
            return std::nullopt;
        if (*stueck == 0)
            return false;
        n += *stueck;
    }
    return std::equal(std::begin(kopf), std::end(kopf), std::begin(gelesen));
}

// Why a file that is not our journal, or is damaged, is refused.
QString fremd_meldung(const fs::path& datei) {
    return QStringLiteral("Die Datei '%1' ist kein Chargenbuch dieses Programms oder ist "
                          "beschädigt. Sie bleibt unverändert; das Chargenbuch kann nicht benutzt "
                          "werden, bis die Datei ersetzt oder entfernt ist.")
        .arg(pfadtext(datei));
}

// Whether SQLite's check of every page (PRAGMA quick_check) on this query finds the file sound.
// A failure that is not the file's fault (locked, no memory) is in the query's lastError().
bool seiten_heil(QSqlQuery& q) {
    return q.exec(QStringLiteral("PRAGMA quick_check")) && q.next() &&
           q.value(0).toString() == QStringLiteral("ok") && !q.next();
}

// Whether a failed check says the file itself is damaged (or none at all), not something that
// may pass.
bool datei_schuld(int code) {
    return code == -1 || code == 11 || code == 26; // none, SQLITE_CORRUPT, SQLITE_NOTADB
}

// SQLite's primary result code of a failed statement, or -1 when the error is Qt's own.
int sqlite_code(const QSqlError& fehler) {
    bool ok = false;
    const int code = fehler.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xff) : -1;
}

// Whether the tables of a journal, with every column this program reads and writes, are in
// the database; the error of the first one that is not.
std::optional<QSqlError> tabellen_fehlen(const QSqlDatabase& db, int version) {
    QSqlQuery q(db);
    for (const QString& sql :
         {QStringLiteral("SELECT id, %1 FROM charge LIMIT 0")
              .arg(aufzaehlung(QStringLiteral("%1"), version)),
          QStringLiteral("SELECT id, charge_id, art, position, einwaage, normalitaet, menge, "
                         "ergebnis FROM titration LIMIT 0")})
        if (!q.exec(sql))
            return q.lastError();
    return std::nullopt;
}

std::optional<double> wert_oder_nichts(const QVariant& v) {
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

QVariant als_variant(std::optional<double> wert) {
    return wert ? QVariant(*wert) : QVariant(QMetaType::fromType<double>());
}

QString als_text(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

QString sqlite_grund(int code) {
    switch (code & 0xff) {
    case 1: // SQLITE_ERROR
        return QStringLiteral("Die Datenbank hat die Anfrage abgelehnt; die Datei hat nicht den "
                              "Aufbau, den dieses Programm erwartet.");
    case 2: // SQLITE_INTERNAL
        return QStringLiteral("In der Datenbank ist ein interner Fehler aufgetreten.");
    case 3:  // SQLITE_PERM
    case 23: // SQLITE_AUTH
        return QStringLiteral("Der Zugriff auf die Datei wurde verweigert.");
    case 4: // SQLITE_ABORT
        return QStringLiteral("Der Vorgang wurde abgebrochen.");
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return QStringLiteral("Die Datei wird gerade von einem anderen Programm benutzt. Bitte "
                              "versuchen Sie es gleich noch einmal.");
    case 7: // SQLITE_NOMEM
        return QStringLiteral("Der Arbeitsspeicher reicht nicht aus.");
    case 8: // SQLITE_READONLY
        return QStringLiteral("Die Datei oder ihr Ordner ist schreibgeschützt.");
    case 9: // SQLITE_INTERRUPT
        return QStringLiteral("Der Vorgang wurde unterbrochen.");
    case 10: // SQLITE_IOERR
        return QStringLiteral(
            "Beim Lesen oder Schreiben der Datei hat der Datenträger einen Fehler gemeldet.");
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return QStringLiteral("Die Datei ist beschädigt.");
    case 12: // SQLITE_NOTFOUND
        return QStringLiteral("Die Datenbank kennt den verlangten Vorgang nicht.");
    case 13: // SQLITE_FULL
        return QStringLiteral("Der Datenträger ist voll.");
    case 14: // SQLITE_CANTOPEN
        return QStringLiteral("Die Datei oder eine ihrer Begleitdateien (-wal, -shm) kann nicht "
                              "geöffnet oder angelegt werden.");
    case 15: // SQLITE_PROTOCOL
        return QStringLiteral("Die Sperren der Datei sind durcheinandergeraten, weil mehrere "
                              "Programme zugleich auf sie zugreifen. Bitte versuchen Sie es "
                              "noch einmal.");
    case 16: // SQLITE_EMPTY (not used by SQLite)
    case 24: // SQLITE_FORMAT (not used by SQLite)
    case 27: // SQLITE_NOTICE
    case 28: // SQLITE_WARNING
        return QStringLiteral("Die Datenbank hat einen Hinweis gemeldet, den dieses Programm "
                              "nicht erwartet.");
    case 17: // SQLITE_SCHEMA
        return QStringLiteral("Der Aufbau der Datei wurde währenddessen von einem anderen "
                              "Programm geändert. Bitte versuchen Sie es noch einmal.");
    case 18: // SQLITE_TOOBIG
        return QStringLiteral("Ein Eintrag ist zu groß für die Datenbank.");
    case 19: // SQLITE_CONSTRAINT
        return QStringLiteral("Die Angaben verstoßen gegen eine Regel des Chargenbuchs.");
    case 20: // SQLITE_MISMATCH
        return QStringLiteral("Ein Wert hat nicht die Art, die die Datei an seiner Stelle "
                              "erwartet.");
    case 21: // SQLITE_MISUSE
        return QStringLiteral("Die Datenbank wurde von diesem Programm falsch benutzt "
                              "(ein Programmfehler).");
    case 22: // SQLITE_NOLFS
        return QStringLiteral("Die Datei ist zu groß für dieses Dateisystem.");
    case 25: // SQLITE_RANGE
        return QStringLiteral("Ein Wert wurde an eine Stelle gegeben, die es in der Anfrage nicht "
                              "gibt (ein Programmfehler).");
    default:
        return QStringLiteral("Die Datenbank hat einen unbekannten Fehler gemeldet (SQLite-Fehler "
                              "%1).")
            .arg(code);
    }
}

QString sqlite_grund(const QSqlError& fehler) {
    const int code = sqlite_code(fehler);
    if (code == -1)
        return QStringLiteral("Die Datenbank konnte die Anfrage nicht ausführen.");
    return sqlite_grund(code);
}

Chargenbuch::Chargenbuch(const fs::path& ordner, std::chrono::milliseconds wartezeit)
    : m_datei(ordner / dateiname)
    , m_verbindung(neuer_verbindungsname())
    , m_wartezeit(wartezeit) {
    if (!ordner_anlegen(dateisystem(), ordner)) {
        m_zustandsmeldung =
            QStringLiteral("Der Ordner '%1' für das Chargenbuch kann nicht angelegt werden.")
                .arg(pfadtext(ordner));
        return;
    }
    m_nur_lesen = schreibgeschuetzt(ordner) || schreibgeschuetzt(m_datei);
    oeffnenVersuchen(m_wartezeit);
}

Chargenbuch::~Chargenbuch() {
    schliessen();
}

void Chargenbuch::schliessen() {
    {
        QSqlDatabase db = QSqlDatabase::database(m_verbindung, false);
        if (db.isValid())
            db.close();
    }
    if (QSqlDatabase::contains(m_verbindung))
        QSqlDatabase::removeDatabase(m_verbindung);
    if (m_angemeldet) {
        offene_dateien().abmelden(m_datei);
        m_angemeldet = false;
    }
    m_offen = false;
    m_eingerichtet = false;
}

void Chargenbuch::oeffnenVersuchen(std::chrono::milliseconds warten) {
    schliessen();
    m_erneut = false;
    m_zustandsmeldung.clear();
    m_versuchszeit = warten;
    if (!pruefen())
        return;
    m_offen = oeffnen();
    if (!m_offen) {
        schliessen();
        return;
    }
    if (warten != m_wartezeit)
        QSqlQuery(QSqlDatabase::database(m_verbindung, false))
            .exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(m_wartezeit.count()));
    if (m_nur_lesen)
        m_zustandsmeldung =
            QStringLiteral("Das Chargenbuch '%1' ist schreibgeschützt: Chargen können gelesen, "
                           "aber nicht gespeichert werden.")
                .arg(pfadtext(m_datei));
}

// A save, which the user asked for, waits for another program as long as a save does; a read,
// of which the window makes several in a row, does not wait at all.
bool Chargenbuch::bereit(bool warten) {
    if (!m_offen && m_erneut)
        oeffnenVersuchen(warten ? m_wartezeit : std::chrono::milliseconds(0));
    return m_offen;
}

bool Chargenbuch::pruefungAbschliessen() {
    if (!m_offen || m_geprueft)
        return m_offen;
    QSqlQuery q(QSqlDatabase::database(m_verbindung, false));
    const bool heil = seiten_heil(q);
    const QSqlError fehler = q.lastError();
    q.finish();
    if (!heil) {
        // Closed before anything was written; a failure that may pass is tried again at the
        // next use.
        schliessen();
        if (datei_schuld(sqlite_code(fehler))) {
            m_zustandsmeldung = fremd_meldung(m_datei);
        } else {
            m_zustandsmeldung = QStringLiteral("Die Datei '%1' kann nicht geöffnet werden. "
                                               "%2 Sie bleibt unverändert.")
                                    .arg(pfadtext(m_datei), sqlite_grund(fehler));
            m_erneut = true;
        }
        return false;
    }
    m_geprueft = true;
    if (m_nur_lesen)
        return true;
    // Sound: opened again for writing, and set up where it must be.
    oeffnenVersuchen(m_wartezeit);
    return m_offen;
}

// Looks at an existing file without writing to it: the SQLite header first, then, through a
// read-only connection (which never checkpoints nor rolls back into the file), the
// application id, the schema version and the tables; every page only of a file that opening
// sets up (an empty or an old one), since that writes.
bool Chargenbuch::pruefen() {
    const QString fremd = fremd_meldung(m_datei);
    const QString unlesbar =
        QStringLiteral("Die Datei '%1' kann nicht gelesen werden.").arg(pfadtext(m_datei));
    Dateisystem& dateien = dateisystem();
    if (offene_dateien().offen(m_datei)) {
        // SQLite has the file open in this process: closing a descriptor of our own would drop
        // its locks, so only SQLite looks at it (a non-SQLite file is refused below as well).
        if (dateien.art(m_datei) != Dateisystem::Art::datei) {
            m_zustandsmeldung = fremd;
            return false;
        }
    } else {
        OffeneDatei offen(dateien);
        switch (offen.oeffnen(m_datei, false)) {
        case Dateisystem::Oeffnung::fehlt:
            // Made new: there is nothing to check.
            m_geprueft = true;
            return true;
        case Dateisystem::Oeffnung::keine_datei:
            m_zustandsmeldung = fremd;
            return false;
        case Dateisystem::Oeffnung::verweigert:
            m_zustandsmeldung = unlesbar;
            return false;
        case Dateisystem::Oeffnung::offen:
            break;
        }
        const auto groesse = dateien.groesse(offen.griff());
        const auto kopf = groesse && *groesse >= 100 ? sqlite_kopf(dateien, offen.griff())
                                                     : std::optional<bool>(false);
        if (!groesse || !kopf) {
            m_zustandsmeldung = unlesbar;
            return false;
        }
        if (*groesse > 0 && !*kopf) {
            m_zustandsmeldung = fremd;
            return false;
        }
    }

    const QString name = m_verbindung + QStringLiteral("-pruefung");
    bool gut = false;
    bool seiten_geprueft = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        lesend_verbinden(db, m_datei, m_versuchszeit);
        // Not the file's fault (locked, no permission to read, no room for the shared-memory
        // file): say why, leave the file alone, and try again at the next use.
        auto voruebergehend = [&](const QSqlError& fehler) {
            m_zustandsmeldung = QStringLiteral("Die Datei '%1' kann nicht geöffnet werden. "
                                               "%2 Sie bleibt unverändert.")
                                    .arg(pfadtext(m_datei), sqlite_grund(fehler));
            m_erneut = true;
        };
        if (!db.isValid()) {
            m_zustandsmeldung = QStringLiteral("Der SQLite-Treiber von Qt fehlt (Paket "
                                               "libqt6sql6-sqlite); das Chargenbuch kann nicht "
                                               "geöffnet werden.");
        } else if (!db.open()) {
            voruebergehend(db.lastError());
        } else {
            QSqlQuery q(db);
            auto zahl = [&](const QString& sql) -> std::optional<long long> {
                if (!q.exec(sql) || !q.next())
                    return std::nullopt;
                return q.value(0).toLongLong();
            };
            const auto kennung = zahl(QStringLiteral("PRAGMA application_id"));
            const auto version = zahl(QStringLiteral("PRAGMA user_version"));
            const auto objekte = zahl(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            const bool gelesen = kennung && version && objekte;
            // Every page is read here only for a file that is set up on opening (an empty or
            // an old one); a journal read as it is has its pages checked after the first
            // reading, before anything is written (pruefungAbschliessen).
            const bool seiten = gelesen && !m_geprueft && *version < lesbar_ab;
            const bool heil = gelesen && (!seiten || seiten_heil(q));
            const QSqlError fehler = q.lastError();
            const int code = sqlite_code(fehler);
            q.finish();
            seiten_geprueft = heil && seiten;
            if (!heil && !datei_schuld(code)) {
                voruebergehend(fehler);
            } else if (!heil) {
                m_zustandsmeldung = fremd;
            } else if (*kennung == anwendungskennung && *version > schemaversion) {
                m_zustandsmeldung =
                    QStringLiteral("Das Chargenbuch '%1' stammt von einer neueren Version dieses "
                                   "Programms. Es bleibt unverändert; bitte benutzen Sie die "
                                   "neuere Version.")
                        .arg(pfadtext(m_datei));
            } else if (*kennung == anwendungskennung && *version >= 1) {
                // Our id and version are two numbers any program can write: the tables and
                // their columns must be there as well.
                const std::optional<QSqlError> fehlt =
                    tabellen_fehlen(db, static_cast<int>(*version));
                if (!fehlt)
                    gut = true;
                else if (sqlite_code(*fehlt) == 1)
                    m_zustandsmeldung = fremd;
                else
                    voruebergehend(*fehlt);
            } else if (*kennung == 0 && *version == 0 && *objekte == 0) {
                gut = true;
            } else {
                m_zustandsmeldung = fremd;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (gut && seiten_geprueft)
        m_geprueft = true;
    return gut;
}

bool Chargenbuch::oeffnen() {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_verbindung);
    if (!db.isValid()) {
        m_zustandsmeldung = QStringLiteral("Der SQLite-Treiber von Qt fehlt (Paket "
                                           "libqt6sql6-sqlite); das Chargenbuch kann nicht "
                                           "geöffnet werden.");
        return false;
    }
    const bool neu = dateisystem().art(m_datei) == Dateisystem::Art::fehlt;
    if (neu && m_nur_lesen) {
        m_zustandsmeldung = QStringLiteral("Das Chargenbuch '%1' kann nicht angelegt werden: "
                                           "der Ordner ist schreibgeschützt.")
                                .arg(pfadtext(m_datei));
        return false;
    }
    // Until its pages are checked the journal is read through a read-only connection, which
    // never writes into the file (no setup, no checkpoint on closing).
    const bool lesend = m_nur_lesen || !m_geprueft;
    if (lesend) {
        lesend_verbinden(db, m_datei, m_versuchszeit);
    } else {
        db.setDatabaseName(sqlite_uri(m_datei));
        db.setConnectOptions(
            QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(m_versuchszeit.count()));
    }
    auto nicht_geoeffnet = [&](const QSqlError& fehler) {
        m_zustandsmeldung = QStringLiteral("Das Chargenbuch '%1' kann nicht geöffnet werden. %2")
                                .arg(pfadtext(m_datei), sqlite_grund(fehler));
        m_erneut = true;
        return false;
    };
    if (!db.open())
        return nicht_geoeffnet(db.lastError());
    offene_dateien().anmelden(m_datei);
    m_angemeldet = true;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA foreign_keys=ON")))
        return nicht_geoeffnet(q.lastError());
    // Reading the version takes no write lock: a journal another program is writing in is
    // read all the same.
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        return nicht_geoeffnet(q.lastError());
    m_version = q.value(0).toInt();
    const bool lesbar = m_version >= lesbar_ab;
    q.finish();
    if (lesend) {
        if (lesbar)
            return true;
        if (m_nur_lesen) {
            m_zustandsmeldung =
                QStringLiteral("Das Chargenbuch '%1' ist schreibgeschützt und kann deshalb nicht "
                               "auf den Stand dieses Programms gebracht werden.")
                    .arg(pfadtext(m_datei));
            return false;
        }
        // Made older by another program since it was looked at: set up at the next use, once
        // its pages are checked.
        m_zustandsmeldung =
            QStringLiteral("Das Chargenbuch '%1' kann gerade nicht eingerichtet werden. Es wird "
                           "beim nächsten Speichern oder Lesen erneut versucht.")
                .arg(pfadtext(m_datei));
        m_erneut = true;
        return false;
    }
    const std::optional<QString> grund = einrichten();
    if (!grund || lesbar)
        return true;
    // A journal too old for the queries, or a new, empty one, is read only once its schema is
    // set up; that is tried again at the next use.
    m_zustandsmeldung =
        QStringLiteral("Das Chargenbuch '%1' kann gerade nicht eingerichtet werden. %2 Es wird "
                       "beim nächsten Speichern oder Lesen erneut versucht.")
            .arg(pfadtext(m_datei), *grund);
    m_erneut = true;
    return false;
}

// Switches the file to WAL (readers never wait for the writer, and a crash never leaves a
// half-written batch) and brings its schema up to schemaversion. Nothing is written when both
// are already so. The reason when it fails.
std::optional<QString> Chargenbuch::einrichten() {
    QSqlDatabase db = QSqlDatabase::database(m_verbindung, false);
    QSqlQuery q(db);
    auto wal = [&] {
        return q.next() &&
               q.value(0).toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) == 0;
    };
    if (!q.exec(QStringLiteral("PRAGMA journal_mode")))
        return sqlite_grund(q.lastError());
    if (!wal()) {
        q.finish();
        if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")))
            return sqlite_grund(q.lastError());
        if (!wal())
            return QStringLiteral("Die Datei kann nicht in die Schreibweise mit "
                                  "Vorschreibprotokoll (WAL) gebracht werden.");
    }
    q.finish();
    if (std::optional<QString> grund = migrieren())
        return grund;
    m_eingerichtet = true;
    m_version = schemaversion;
    return std::nullopt;
}

// Brings the schema up to schemaversion in one transaction: all steps or none. The write lock
// is taken only when a step is due.
std::optional<QString> Chargenbuch::migrieren() {
    QSqlDatabase db = QSqlDatabase::database(m_verbindung, false);
    QSqlQuery q(db);
    auto version = [&]() -> std::optional<int> {
        if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
            return std::nullopt;
        const int v = q.value(0).toInt();
        q.finish();
        return v;
    };
    auto fehlgeschlagen = [&](const QSqlError& fehler) {
        const QString grund = sqlite_grund(fehler);
        q.finish();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return grund;
    };
    std::optional<int> stand = version();
    if (!stand)
        return sqlite_grund(q.lastError());
    if (*stand == schemaversion)
        return std::nullopt;
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return sqlite_grund(q.lastError());
    // Another program may have set it up in the meantime.
    stand = version();
    if (!stand)
        return fehlgeschlagen(q.lastError());
    if (*stand == schemaversion)
        return q.exec(QStringLiteral("COMMIT")) ? std::nullopt
                                                : std::optional(fehlgeschlagen(q.lastError()));
    if (*stand > schemaversion) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return QStringLiteral("Das Chargenbuch stammt von einer neueren Version dieses "
                              "Programms.");
    }
    for (int v = *stand; v < schemaversion; ++v)
        for (const char* sql : migrationen[static_cast<std::size_t>(v)])
            if (!q.exec(QString::fromUtf8(sql)))
                return fehlgeschlagen(q.lastError());
    if (!q.exec(QStringLiteral("PRAGMA application_id = %1").arg(anwendungskennung)) ||
        !q.exec(QStringLiteral("PRAGMA user_version = %1").arg(schemaversion)) ||
        !q.exec(QStringLiteral("COMMIT")))
        return fehlgeschlagen(q.lastError());
    return std::nullopt;
}

bool Chargenbuch::schreibfehler(const QString& grund) {
    m_fehler = QStringLiteral("Die Charge wurde nicht gespeichert. %1").arg(grund);
    return false;
}

namespace {

// ---- the columns of a batch --------------------------------------------------------------

// One column of the table charge: its name, the value a batch writes into it, and how the value
// read from it goes back into a batch. The statements are made from this table, and values are
// bound and read by name. It names the columns the released schema creates (migrationen above,
// which stay as they were released).
struct Spalte {
    const char* name;
    QVariant (*schreiben)(const Charge&);
    void (*lesen)(Charge&, const QVariant&);
    // The schema version that added the column: a journal of an older version is read as if
    // it held nothing there.
    int seit = 1;
};

Spalte ab_version(Spalte spalte, int version) {
    spalte.seit = version;
    return spalte;
}

// A column holding an enum's number; nothing (or a number the enum does not have) reads as
// the enum's first value.
template <typename T, T Charge::*feld, int anzahl> Spalte artspalte(const char* name) {
    return {name, [](const Charge& c) { return QVariant(static_cast<int>(c.*feld)); },
            [](Charge& c, const QVariant& v) {
                const int n = v.toInt();
                c.*feld = !v.isNull() && n >= 0 && n < anzahl ? static_cast<T>(n) : T{};
            }};
}

template <std::optional<Waschbild> Charge::*feld> Spalte waschbildspalte(const char* name) {
    return {name,
            [](const Charge& c) {
                return c.*feld ? QVariant(static_cast<int>(*(c.*feld)))
                               : QVariant(QMetaType::fromType<int>());
            },
            [](Charge& c, const QVariant& v) {
                const int n = v.toInt();
                if (v.isNull() || n < 0 || n > static_cast<int>(Waschbild::emulsion))
                    (c.*feld).reset();
                else
                    c.*feld = static_cast<Waschbild>(n);
            }};
}

template <Kostenart art> Spalte preisspalte(const char* name) {
    return {name,
            [](const Charge& c) { return als_variant(c.preise[static_cast<std::size_t>(art)]); },
            [](Charge& c, const QVariant& v) {
                c.preise[static_cast<std::size_t>(art)] = wert_oder_nichts(v);
            }};
}

template <std::string Charge::*feld> Spalte textspalte(const char* name) {
    return {name, [](const Charge& c) { return QVariant(als_text(c.*feld)); },
            [](Charge& c, const QVariant& v) {
                c.*feld = v.toString().toStdString();
            }};
}

template <std::optional<double> Charge::*feld> Spalte zahlspalte(const char* name) {
    return {name, [](const Charge& c) { return als_variant(c.*feld); },
            [](Charge& c, const QVariant& v) {
                c.*feld = wert_oder_nichts(v);
            }};
}

// The four quantities of a stage are there together or not at all. Read in the table's order,
// the stage's first column (meth) decides whether it is there; the others fill it in.
template <std::optional<Umesterung> Charge::*stufe, double Umesterung::*wert>
Spalte stufenspalte(const char* name) {
    return {name,
            [](const Charge& c) {
                const std::optional<Umesterung>& s = c.*stufe;
                return als_variant(s ? std::optional((*s).*wert) : std::nullopt);
            },
            [](Charge& c, const QVariant& v) {
                std::optional<Umesterung>& s = c.*stufe;
                if constexpr (wert == &Umesterung::meth) {
                    if (v.isNull()) {
                        s.reset();
                        return;
                    }
                    s = Umesterung{};
                }
                if (s)
                    (*s).*wert = v.toDouble();
            }};
}

const std::vector<Spalte>& spalten() {
    static const std::vector<Spalte> alle = {
        textspalte<&Charge::nummer>("nummer"),
        textspalte<&Charge::datum>("datum"),
        textspalte<&Charge::oelquelle>("oelquelle"),
        zahlspalte<&Charge::oel_liter>("oel_liter"),
        zahlspalte<&Charge::dichte>("dichte"),
        textspalte<&Charge::notizen>("notizen"),
        {"zustand", [](const Charge& c) { return QVariant(static_cast<int>(c.zustand)); },
         [](Charge& c, const QVariant& v) {
             c.zustand = static_cast<Zustand>(v.toInt());
         }},
        zahlspalte<&Charge::peroxidzahl>("peroxidzahl"),
        zahlspalte<&Charge::methanolfaktor>("methanolfaktor"),
        zahlspalte<&Charge::temperatur_1>("temperatur_1"),
        zahlspalte<&Charge::temperatur_2>("temperatur_2"),
        zahlspalte<&Charge::glycerin_kg>("glycerin_kg"),
        stufenspalte<&Charge::erste, &Umesterung::meth>("erste_meth"),
        stufenspalte<&Charge::erste, &Umesterung::kat>("erste_kat"),
        stufenspalte<&Charge::erste, &Umesterung::methabsolout>("erste_methabsolout"),
        stufenspalte<&Charge::erste, &Umesterung::kohabsolout>("erste_kohabsolout"),
        stufenspalte<&Charge::zweite, &Umesterung::meth>("zweite_meth"),
        stufenspalte<&Charge::zweite, &Umesterung::kat>("zweite_kat"),
        stufenspalte<&Charge::zweite, &Umesterung::methabsolout>("zweite_methabsolout"),
        stufenspalte<&Charge::zweite, &Umesterung::kohabsolout>("zweite_kohabsolout"),
        ab_version(artspalte<Katalysator, &Charge::katalysator, 2>("katalysator"),
                   Chargenbuch::kraftstoff_ab),
        ab_version(zahlspalte<&Charge::ausfall_ml>("ausfall_ml"), Chargenbuch::kraftstoff_ab),
        ab_version(waschbildspalte<&Charge::waschbild>("waschbild"), Chargenbuch::kraftstoff_ab),
        ab_version(textspalte<&Charge::pruefnotizen>("pruefnotizen"), Chargenbuch::kraftstoff_ab),
        ab_version(zahlspalte<&Charge::kraftstoff_liter>("kraftstoff_liter"),
                   Chargenbuch::kraftstoff_ab),
        ab_version(preisspalte<Kostenart::oel>("preis_oel"), Chargenbuch::kraftstoff_ab),
        ab_version(preisspalte<Kostenart::methanol>("preis_methanol"), Chargenbuch::kraftstoff_ab),
        ab_version(preisspalte<Kostenart::katalysator>("preis_katalysator"),
                   Chargenbuch::kraftstoff_ab),
        ab_version(preisspalte<Kostenart::energie>("preis_energie"), Chargenbuch::kraftstoff_ab),
    };
    return alle;
}

// "a, b, c", each name of a column the schema version has in the form muster gives it (%1 is
// the name); a column it does not have yet in the form fehlt gives it, or not at all.
QString aufzaehlung(const QString& muster, int version, const QString& fehlt) {
    QString teile;
    for (const Spalte& s : spalten()) {
        const QString& form = s.seit <= version ? muster : fehlt;
        if (form.isEmpty())
            continue;
        if (!teile.isEmpty())
            teile += QStringLiteral(", ");
        teile += form.arg(QLatin1String(s.name));
    }
    return teile;
}

const QString& einfuegen_sql() {
    static const QString sql =
        QStringLiteral("INSERT INTO charge (%1) VALUES (%2)")
            .arg(aufzaehlung(QStringLiteral("%1")), aufzaehlung(QStringLiteral(":%1")));
    return sql;
}

const QString& aendern_sql() {
    static const QString sql = QStringLiteral("UPDATE charge SET %1 WHERE id = :id")
                                   .arg(aufzaehlung(QStringLiteral("%1 = :%1")));
    return sql;
}

// A journal of an older schema version that could not be brought up to date is read with
// nothing in the columns it does not have.
QString lesen_sql(int version) {
    return QStringLiteral("SELECT %1 FROM charge WHERE id = :id")
        .arg(aufzaehlung(QStringLiteral("%1"), version, QStringLiteral("NULL AS %1")));
}

// ---- the steps of saving -----------------------------------------------------------------

// What keeps the batch out of any journal; nothing when it may be stored.
std::optional<QString> nicht_speicherbar(const Charge& charge) {
    if (als_text(charge.nummer).trimmed().isEmpty())
        return QStringLiteral("Die Chargennummer fehlt.");
    if (!QDate::fromString(als_text(charge.datum), Qt::ISODate).isValid())
        return QStringLiteral("Das Datum '%1' ist kein gültiges Datum.")
            .arg(als_text(charge.datum));
    if (charge.ffa.size() > max_titrationen || charge.kat.size() > max_titrationen ||
        charge.seife.size() > max_titrationen)
        return QStringLiteral("Eine Charge hat höchstens %1 Titrationen je Art.")
            .arg(max_titrationen);
    return std::nullopt;
}

// Each step below runs in the open transaction and gives the reason when it fails.

std::optional<QString> nummer_frei(QSqlQuery& q, const Charge& charge) {
    q.prepare(QStringLiteral("SELECT id FROM charge WHERE nummer = :nummer AND id <> :id"));
    q.bindValue(QStringLiteral(":nummer"), als_text(charge.nummer));
    q.bindValue(QStringLiteral(":id"), charge.id);
    if (!q.exec())
        return sqlite_grund(q.lastError());
    const bool vergeben = q.next();
    q.finish();
    if (vergeben)
        return QStringLiteral("Die Chargennummer '%1' ist schon vergeben.")
            .arg(als_text(charge.nummer));
    return std::nullopt;
}

// Inserts a new batch (and gives it its id) or replaces the stored one.
std::optional<QString> charge_schreiben(QSqlQuery& q, Charge& charge) {
    const bool neu = charge.id == 0;
    q.prepare(neu ? einfuegen_sql() : aendern_sql());
    for (const Spalte& s : spalten())
        q.bindValue(QLatin1Char(':') + QLatin1String(s.name), s.schreiben(charge));
    if (!neu)
        q.bindValue(QStringLiteral(":id"), charge.id);
    if (!q.exec())
        return sqlite_grund(q.lastError());
    if (!neu && q.numRowsAffected() != 1)
        return QStringLiteral("Die Charge ist nicht mehr im Chargenbuch.");
    if (neu)
        charge.id = q.lastInsertId().toLongLong();
    return std::nullopt;
}

// Replaces the batch's soap titrations.
std::optional<QString> seifentitrationen_schreiben(QSqlQuery& q, const Charge& charge) {
    q.prepare(QStringLiteral("DELETE FROM seifentitration WHERE charge_id = :id"));
    q.bindValue(QStringLiteral(":id"), charge.id);
    if (!q.exec())
        return sqlite_grund(q.lastError());
    for (std::size_t i = 0; i < charge.seife.size(); ++i) {
        const Seifentitration& t = charge.seife[i];
        q.prepare(QStringLiteral(
            "INSERT INTO seifentitration (charge_id, position, einwaage, normalitaet, menge) "
            "VALUES (:charge_id, :position, :einwaage, :normalitaet, :menge)"));
        q.bindValue(QStringLiteral(":charge_id"), charge.id);
        q.bindValue(QStringLiteral(":position"), static_cast<int>(i) + 1);
        q.bindValue(QStringLiteral(":einwaage"), t.einwaage);
        q.bindValue(QStringLiteral(":normalitaet"), t.normalitaet);
        q.bindValue(QStringLiteral(":menge"), t.menge);
        if (!q.exec())
            return sqlite_grund(q.lastError());
    }
    return std::nullopt;
}

// Replaces the batch's titrations, each with its result.
std::optional<QString> titrationen_schreiben(QSqlQuery& q, const Charge& charge) {
    q.prepare(QStringLiteral("DELETE FROM titration WHERE charge_id = :id"));
    q.bindValue(QStringLiteral(":id"), charge.id);
    if (!q.exec())
        return sqlite_grund(q.lastError());
    for (const auto& [art, liste] :
         {std::pair{&ffa_titration, &charge.ffa}, std::pair{&kat_titration, &charge.kat}}) {
        for (std::size_t i = 0; i < liste->size(); ++i) {
            const Titrationseingabe& t = (*liste)[i];
            q.prepare(QStringLiteral(
                "INSERT INTO titration (charge_id, art, position, einwaage, normalitaet, menge, "
                "ergebnis, logsatz) VALUES (:charge_id, :art, :position, :einwaage, :normalitaet, "
                ":menge, :ergebnis, :logsatz)"));
            q.bindValue(QStringLiteral(":charge_id"), charge.id);
            q.bindValue(QStringLiteral(":art"), QString::fromLatin1(art->kuerzel));
            q.bindValue(QStringLiteral(":position"), static_cast<int>(i) + 1);
            q.bindValue(QStringLiteral(":einwaage"), t.einwaage);
            q.bindValue(QStringLiteral(":normalitaet"), t.normalitaet);
            q.bindValue(QStringLiteral(":menge"), t.menge);
            q.bindValue(QStringLiteral(":ergebnis"),
                        art->formel(t.einwaage, t.normalitaet, t.menge));
            q.bindValue(QStringLiteral(":logsatz"), als_text(t.logsatz));
            if (!q.exec())
                return sqlite_grund(q.lastError());
        }
    }
    return std::nullopt;
}

} // namespace

namespace {

// ---- the queries of the list ---------------------------------------------------------------

// Every batch with its FFA results, newest first: the batches in the order of the date index,
// each one's titrations found through the index of (charge_id, art, position).
const QString& liste_sql() {
    static const QString sql = QStringLiteral(
        "SELECT c.id, c.nummer, c.datum, c.oelquelle, c.zustand, t.ergebnis FROM charge c "
        "LEFT JOIN titration t ON t.charge_id = c.id AND t.art = :art "
        "ORDER BY c.datum DESC, c.id DESC, t.position");
    return sql;
}

// Batches with all their titrations, in the list's order: the batches through the date index
// from a place on (the date and id of the last batch of the page before), each one's
// titrations through the index of (charge_id, art, position). Read row by row, it stops after
// the batches of one page.
const QString& seite_sql() {
    static const QString sql = QStringLiteral(
        "SELECT c.id, c.nummer, c.datum, c.oelquelle, c.zustand, t.art, t.ergebnis FROM charge c "
        "LEFT JOIN titration t ON t.charge_id = c.id "
        "WHERE (c.datum, c.id) < (:datum, :id) "
        "ORDER BY c.datum DESC, c.id DESC, t.art, t.position");
    return sql;
}

// One batch of the list with its titrations.
const QString& zeile_sql() {
    static const QString sql = QStringLiteral(
        "SELECT c.id, c.nummer, c.datum, c.oelquelle, c.zustand, t.art, t.ergebnis FROM charge c "
        "LEFT JOIN titration t ON t.charge_id = c.id WHERE c.id = :id "
        "ORDER BY t.art, t.position");
    return sql;
}

// A line of the list from a row of these queries, which all begin with the batch's id, number,
// date, oil source and state.
Chargenzeile listenzeile(const QSqlQuery& q) {
    Chargenzeile z;
    z.id = q.value(0).toLongLong();
    z.nummer = q.value(1).toString().toStdString();
    z.datum = q.value(2).toString().toStdString();
    z.oelquelle = q.value(3).toString().toStdString();
    z.zustand = static_cast<Zustand>(q.value(4).toInt());
    return z;
}

// The fuel's results of the lines read: each batch's soap titrations, conversion test, wash
// water and yield, evaluated as the batch window does. One query for a page, through the key
// of charge and the index of (charge_id, position).
std::optional<QSqlError> kraftstoff_eintragen(const QSqlDatabase& db,
                                              std::vector<Chargenzeile>& zeilen) {
    if (zeilen.empty())
        return std::nullopt;
    QStringList ids;
    std::map<long long, Chargenzeile*> nach_id;
    for (Chargenzeile& z : zeilen) {
        ids << QString::number(z.id);
        nach_id[z.id] = &z;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT c.id, c.katalysator, c.oel_liter, c.kraftstoff_liter, "
                               "c.ausfall_ml, c.waschbild, s.einwaage, s.normalitaet, s.menge "
                               "FROM charge c LEFT JOIN seifentitration s ON s.charge_id = c.id "
                               "WHERE c.id IN (%1) ORDER BY c.id, s.position")
                    .arg(ids.join(QLatin1Char(',')))))
        return q.lastError();
    auto zahl = [&q](int spalte) {
        const QVariant v = q.value(spalte);
        return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
    };
    Charge c;
    auto abschliessen = [&] {
        const auto z = nach_id.find(c.id);
        if (z == nach_id.end())
            return;
        const Chargenauswertung a = charge_auswerten(c);
        z->second->pruefwerte = a.pruefwerte;
        z->second->nachbehandlung = a.qualitaet.nachbehandlung_noetig;
    };
    while (q.next()) {
        const long long id = q.value(0).toLongLong();
        if (id != c.id) {
            abschliessen();
            c = Charge{};
            c.id = id;
            c.katalysator = q.value(1).toInt() == 1 ? Katalysator::naoh : Katalysator::koh;
            c.oel_liter = zahl(2);
            c.kraftstoff_liter = zahl(3);
            c.ausfall_ml = zahl(4);
            const std::optional<double> bild = zahl(5);
            if (bild && *bild >= 0 && *bild <= static_cast<int>(Waschbild::emulsion))
                c.waschbild = static_cast<Waschbild>(static_cast<int>(*bild));
        }
        if (!q.value(6).isNull())
            c.seife.push_back(
                {q.value(6).toDouble(), q.value(7).toDouble(), q.value(8).toDouble()});
    }
    if (q.lastError().isValid())
        return q.lastError();
    abschliessen();
    return std::nullopt;
}

// Before every batch in the list's order: a date after any valid one, the highest id.
constexpr const char* seitenanfang_datum = "9999-99-99";
constexpr long long seitenanfang_id = std::numeric_limits<long long>::max();

// Each oil source once: from the smallest, the next larger one is one step through the index,
// so the cost is that of the number of sources, not of batches.
const QString& oelquellen_sql() {
    static const QString sql = QStringLiteral(
        "WITH RECURSIVE quelle(name) AS ("
        "SELECT min(oelquelle) FROM charge WHERE oelquelle > '' "
        "UNION ALL "
        "SELECT (SELECT min(oelquelle) FROM charge WHERE oelquelle > quelle.name) FROM quelle "
        "WHERE quelle.name IS NOT NULL) "
        "SELECT name FROM quelle WHERE name IS NOT NULL ORDER BY name COLLATE NOCASE");
    return sql;
}

// The highest number of the form JJJJ-NNN (three to nine digits) of a year: only the year's
// numbers are read, as a range of the number's index (":bis" is the prefix with "." for its
// "-", the next character).
const QString& hoechste_nummer_sql() {
    static const QString sql =
        QStringLiteral("SELECT nummer FROM charge WHERE nummer >= :von AND nummer < :bis "
                       "AND length(nummer) BETWEEN length(:von) + 3 AND length(:von) + 9 "
                       "AND substr(nummer, length(:von) + 1) NOT GLOB '*[^0-9]*' "
                       "ORDER BY CAST(substr(nummer, length(:von) + 1) AS INTEGER) DESC LIMIT 1");
    return sql;
}

} // namespace

std::vector<Chargenbuch::Anfrage> Chargenbuch::anfragen() {
    QString liste = liste_sql();
    liste.replace(QStringLiteral(":art"), QStringLiteral("'ffa'"));
    QString nummer = hoechste_nummer_sql();
    nummer.replace(QStringLiteral(":von"), QStringLiteral("'2026-'"))
        .replace(QStringLiteral(":bis"), QStringLiteral("'2026.'"));
    QString seite = seite_sql();
    seite.replace(QStringLiteral(":datum"), QStringLiteral("'2026-06-01'"))
        .replace(QStringLiteral(":id"), QStringLiteral("5000"));
    return {{"liste", liste},
            {"seite", seite},
            {"oelquellen", oelquellen_sql()},
            {"naechsteNummer", nummer}};
}

bool Chargenbuch::aendern(const Schritt& schritt, const QString& was) {
    m_fehler.clear();
    auto fehlschlag = [&](const QString& grund) {
        m_fehler = QStringLiteral("%1 %2").arg(was, grund);
        return false;
    };
    if (!bereit(true) || !pruefungAbschliessen())
        return fehlschlag(m_zustandsmeldung);
    if (m_nur_lesen)
        return fehlschlag(
            QStringLiteral("Das Chargenbuch '%1' ist schreibgeschützt.").arg(pfadtext(m_datei)));
    if (m_vor_aenderung)
        m_vor_aenderung();
    if (!m_eingerichtet)
        if (const std::optional<QString> grund = einrichten())
            return fehlschlag(*grund);
    QSqlDatabase db = QSqlDatabase::database(m_verbindung, false);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return fehlschlag(sqlite_grund(q.lastError()));
    std::optional<QString> grund = schritt(q);
    if (!grund && !q.exec(QStringLiteral("COMMIT")))
        grund = sqlite_grund(q.lastError());
    if (grund) {
        // Nothing of the change stays half-written.
        q.finish();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return fehlschlag(*grund);
    }
    return true;
}

bool Chargenbuch::geschlossen(const std::function<bool()>& tun) {
    schliessen();
    const bool ergebnis = tun();
    // The file may be another one now: its pages are checked again before it is written.
    m_geprueft = false;
    oeffnenVersuchen(m_wartezeit);
    return ergebnis;
}

bool Chargenbuch::lesen(const Schritt& schritt, const QString& was) {
    m_fehler.clear();
    if (!bereit()) {
        m_fehler = QStringLiteral("%1 %2").arg(was, m_zustandsmeldung);
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(m_verbindung, false);
    {
        QSqlQuery anfang(db);
        if (!anfang.exec(QStringLiteral("BEGIN"))) {
            m_fehler = QStringLiteral("%1 %2").arg(was, sqlite_grund(anfang.lastError()));
            return false;
        }
    }
    std::optional<QString> grund;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        grund = schritt(q);
    }
    QSqlQuery(db).exec(QStringLiteral("COMMIT"));
    if (grund) {
        m_fehler = QStringLiteral("%1 %2").arg(was, *grund);
        return false;
    }
    return true;
}

bool Chargenbuch::speichern(Charge& charge) {
    m_fehler.clear();
    if (const std::optional<QString> grund = nicht_speicherbar(charge))
        return schreibfehler(*grund);
    Charge neu = charge;
    neu.nummer = als_text(charge.nummer).trimmed().toStdString();
    neu.oelquelle = als_text(charge.oelquelle).trimmed().toStdString();
    const bool gespeichert = aendern(
        [&](QSqlQuery& q) {
            std::optional<QString> grund = nummer_frei(q, neu);
            if (!grund)
                grund = charge_schreiben(q, neu);
            if (!grund)
                grund = titrationen_schreiben(q, neu);
            if (!grund)
                grund = seifentitrationen_schreiben(q, neu);
            return grund;
        },
        QStringLiteral("Die Charge wurde nicht gespeichert."));
    if (!gespeichert)
        return false;
    charge.id = neu.id;
    charge.nummer = neu.nummer;
    charge.oelquelle = neu.oelquelle;
    return true;
}

std::optional<Charge> Chargenbuch::laden(long long id) {
    m_fehler.clear();
    if (!bereit()) {
        m_fehler = m_zustandsmeldung;
        return std::nullopt;
    }
    QSqlDatabase db = QSqlDatabase::database(m_verbindung, false);
    auto lesefehler = [&](const QString& grund) -> std::optional<Charge> {
        m_fehler = QStringLiteral("Die Charge kann nicht gelesen werden. %1").arg(grund);
        return std::nullopt;
    };
    // One read transaction, so the batch and its titrations are of the same moment.
    {
        QSqlQuery anfang(db);
        if (!anfang.exec(QStringLiteral("BEGIN")))
            return lesefehler(sqlite_grund(anfang.lastError()));
    }
    struct Ende {
        QSqlDatabase& db;
        ~Ende() { QSqlQuery(db).exec(QStringLiteral("COMMIT")); }
    } ende{db};
    QSqlQuery q(db);

    q.prepare(lesen_sql(m_version));
    q.bindValue(QStringLiteral(":id"), id);
    if (!q.exec())
        return lesefehler(sqlite_grund(q.lastError()));
    if (!q.next())
        return lesefehler(QStringLiteral("Es gibt sie nicht mehr."));
    Charge c;
    c.id = id;
    for (const Spalte& s : spalten())
        s.lesen(c, q.value(QLatin1String(s.name)));
    q.finish();

    q.prepare(
        QStringLiteral("SELECT art, einwaage, normalitaet, menge, %1 FROM titration "
                       "WHERE charge_id = :id ORDER BY art, position")
            .arg(hat_logsaetze(q) ? QStringLiteral("logsatz") : QStringLiteral("'' AS logsatz")));
    q.bindValue(QStringLiteral(":id"), id);
    if (!q.exec())
        return lesefehler(sqlite_grund(q.lastError()));
    while (q.next()) {
        const Titrationseingabe t{q.value(QStringLiteral("einwaage")).toDouble(),
                                  q.value(QStringLiteral("normalitaet")).toDouble(),
                                  q.value(QStringLiteral("menge")).toDouble(),
                                  q.value(QStringLiteral("logsatz")).toString().toStdString()};
        const bool ffa =
            q.value(QStringLiteral("art")).toString() == QLatin1String(ffa_titration.kuerzel);
        (ffa ? c.ffa : c.kat).push_back(t);
    }
    q.finish();
    if (m_version < kraftstoff_ab)
        return c;
    q.prepare(QStringLiteral("SELECT einwaage, normalitaet, menge FROM seifentitration "
                             "WHERE charge_id = :id ORDER BY position"));
    q.bindValue(QStringLiteral(":id"), id);
    if (!q.exec())
        return lesefehler(sqlite_grund(q.lastError()));
    while (q.next())
        c.seife.push_back({q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble()});
    return c;
}

std::optional<std::vector<Chargenzeile>> Chargenbuch::liste() {
    m_fehler.clear();
    if (!bereit()) {
        m_fehler = m_zustandsmeldung;
        return std::nullopt;
    }
    QSqlQuery q(QSqlDatabase::database(m_verbindung, false));
    // Each row once, in order: Qt keeps no copy of the rows already read.
    q.setForwardOnly(true);
    q.prepare(liste_sql());
    q.bindValue(QStringLiteral(":art"), QString::fromLatin1(ffa_titration.kuerzel));
    if (!q.exec()) {
        m_fehler = QStringLiteral("Die Liste der Chargen kann nicht gelesen werden. %1")
                       .arg(sqlite_grund(q.lastError()));
        return std::nullopt;
    }
    // One row per titration of a batch (or one without any): the FFA mean is made of the
    // batch's rows.
    std::vector<Chargenzeile> zeilen;
    std::vector<double> ergebnisse;
    auto abschliessen = [&] {
        if (!zeilen.empty())
            zeilen.back().ffa_mittel = titrationsmittel(ergebnisse);
        ergebnisse.clear();
    };
    // The columns in the order of liste_sql().
    enum { id_, nummer_, datum_, oelquelle_, zustand_, ergebnis_ };
    while (q.next()) {
        const long long id = q.value(id_).toLongLong();
        if (zeilen.empty() || zeilen.back().id != id) {
            abschliessen();
            zeilen.push_back(listenzeile(q));
        }
        const QVariant ergebnis = q.value(ergebnis_);
        if (!ergebnis.isNull())
            ergebnisse.push_back(ergebnis.toDouble());
    }
    abschliessen();
    return zeilen;
}

std::optional<std::vector<Chargenzeile>>
Chargenbuch::zeilenLesen(const QString& sql, const std::vector<std::pair<QString, QVariant>>& werte,
                         std::size_t hoechstens) {
    m_fehler.clear();
    if (!bereit()) {
        m_fehler = m_zustandsmeldung;
        return std::nullopt;
    }
    QSqlQuery q(QSqlDatabase::database(m_verbindung, false));
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const auto& [name, wert] : werte)
        q.bindValue(name, wert);
    if (!q.exec()) {
        m_fehler = QStringLiteral("Die Liste der Chargen kann nicht gelesen werden. %1")
                       .arg(sqlite_grund(q.lastError()));
        return std::nullopt;
    }
    // One row per titration of a batch (or one without any), a batch's FFA results before
    // its catalyst results: the mean and the marks are made of the batch's rows.
    std::vector<Chargenzeile> zeilen;
    std::vector<double> ffa, kat;
    bool fertig = false;
    auto abschliessen = [&] {
        if (zeilen.empty() || fertig)
            return;
        Chargenzeile& z = zeilen.back();
        z.ffa_mittel = titrationsmittel(ffa);
        z.ffa_wiederholen = titration_wiederholen(ffa);
        z.kat_wiederholen = titration_wiederholen(kat);
        ffa.clear();
        kat.clear();
    };
    enum { id_, nummer_, datum_, oelquelle_, zustand_, art_, ergebnis_ };
    const QLatin1String ffa_kuerzel(ffa_titration.kuerzel);
    while (q.next()) {
        const long long id = q.value(id_).toLongLong();
        if (zeilen.empty() || zeilen.back().id != id) {
            abschliessen();
            // The first row of the batch after the page: the page is whole.
            if (zeilen.size() == hoechstens) {
                fertig = true;
                break;
            }
            zeilen.push_back(listenzeile(q));
        }
        const QVariant ergebnis = q.value(ergebnis_);
        if (!ergebnis.isNull())
            (q.value(art_).toString() == ffa_kuerzel ? ffa : kat).push_back(ergebnis.toDouble());
    }
    if (q.lastError().isValid()) {
        m_fehler = QStringLiteral("Die Liste der Chargen kann nicht gelesen werden. %1")
                       .arg(sqlite_grund(q.lastError()));
        return std::nullopt;
    }
    abschliessen();
    q.finish();
    // An older journal that could not be brought up to date holds no fuel.
    if (m_version >= kraftstoff_ab)
        if (const std::optional<QSqlError> fehler =
                kraftstoff_eintragen(QSqlDatabase::database(m_verbindung, false), zeilen)) {
            m_fehler = QStringLiteral("Die Liste der Chargen kann nicht gelesen werden. %1")
                           .arg(sqlite_grund(*fehler));
            return std::nullopt;
        }
    return zeilen;
}

std::optional<std::vector<Chargenzeile>> Chargenbuch::seite(const std::optional<Listenstelle>& nach,
                                                            int anzahl) {
    if (anzahl <= 0)
        return std::vector<Chargenzeile>{};
    const QVariant datum =
        nach ? QString::fromStdString(nach->datum) : QString::fromLatin1(seitenanfang_datum);
    const QVariant id = nach ? nach->id : seitenanfang_id;
    return zeilenLesen(seite_sql(),
                       {{QStringLiteral(":datum"), datum}, {QStringLiteral(":id"), id}},
                       static_cast<std::size_t>(anzahl));
}

std::optional<Chargenzeile> Chargenbuch::zeile(long long id) {
    std::optional<std::vector<Chargenzeile>> zeilen =
        zeilenLesen(zeile_sql(), {{QStringLiteral(":id"), id}}, 1);
    if (!zeilen || zeilen->empty())
        return std::nullopt;
    return std::move(zeilen->front());
}

std::vector<std::string> Chargenbuch::oelquellen() {
    std::vector<std::string> quellen;
    if (!bereit())
        return quellen;
    QSqlQuery q(QSqlDatabase::database(m_verbindung, false));
    q.setForwardOnly(true);
    if (!q.exec(oelquellen_sql()))
        return quellen;
    while (q.next())
        quellen.push_back(q.value(0).toString().toStdString());
    return quellen;
}

std::optional<std::string> Chargenbuch::naechsteNummer(int jahr) {
    m_fehler.clear();
    std::vector<std::string> nummern;
    if (bereit()) {
        const QString praefix = QStringLiteral("%1-").arg(jahr);
        QSqlQuery q(QSqlDatabase::database(m_verbindung, false));
        q.setForwardOnly(true);
        q.prepare(hoechste_nummer_sql());
        q.bindValue(QStringLiteral(":von"), praefix);
        q.bindValue(QStringLiteral(":bis"), praefix.chopped(1) + QLatin1Char('.'));
        if (!q.exec()) {
            m_fehler = QStringLiteral("Die Chargennummern können nicht gelesen werden. %1")
                           .arg(sqlite_grund(q.lastError()));
            return std::nullopt;
        }
        while (q.next())
            nummern.push_back(q.value(0).toString().toStdString());
    }
    return naechste_chargennummer(jahr, nummern);
}

// ---- deleting, the list's marks, the titrations taken from the logs ------------------------

bool Chargenbuch::loeschen(long long id) {
    m_fehler.clear();
    auto fehlgeschlagen = [this](const QString& grund) {
        m_fehler = QStringLiteral("Die Charge wurde nicht gelöscht. %1").arg(grund);
        return false;
    };
    if (!bereit(true) || !pruefungAbschliessen())
        return fehlgeschlagen(m_zustandsmeldung);
    if (m_nur_lesen)
        return fehlgeschlagen(
            QStringLiteral("Das Chargenbuch '%1' ist schreibgeschützt.").arg(pfadtext(m_datei)));
    if (m_vor_aenderung)
        m_vor_aenderung();
    QSqlDatabase db = QSqlDatabase::database(m_verbindung, false);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return fehlgeschlagen(sqlite_grund(q.lastError()));
    // The titrations first, by name: the batch and its titrations go in one transaction also
    // where a connection has foreign keys switched off.
    std::optional<QString> grund;
    for (const char* sql :
         {"DELETE FROM titration WHERE charge_id = :id", "DELETE FROM charge WHERE id = :id"}) {
        q.prepare(QString::fromLatin1(sql));
        q.bindValue(QStringLiteral(":id"), id);
        if (!q.exec()) {
            grund = sqlite_grund(q.lastError());
            break;
        }
    }
    if (!grund && q.numRowsAffected() != 1)
        grund = QStringLiteral("Die Charge ist nicht mehr im Chargenbuch.");
    if (!grund && !q.exec(QStringLiteral("COMMIT")))
        grund = sqlite_grund(q.lastError());
    if (grund) {
        q.finish();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return fehlgeschlagen(*grund);
    }
    return true;
}

bool Chargenbuch::merkmaleEintragen(std::vector<Chargenzeile>& zeilen) {
    m_fehler.clear();
    if (!bereit()) {
        m_fehler = m_zustandsmeldung;
        return false;
    }
    QSqlQuery q(QSqlDatabase::database(m_verbindung, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT charge_id, art, ergebnis FROM titration "
                               "ORDER BY charge_id, art, position"))) {
        m_fehler = QStringLiteral("Die Titrationen der Chargen können nicht gelesen werden. %1")
                       .arg(sqlite_grund(q.lastError()));
        return false;
    }
    std::map<long long, Chargenzeile*> nach_id;
    for (Chargenzeile& z : zeilen) {
        z.ffa_wiederholen = z.kat_wiederholen = false;
        nach_id[z.id] = &z;
    }
    // The results of one batch and kind follow each other.
    long long id = 0;
    QString art;
    std::vector<double> ergebnisse;
    auto abschliessen = [&] {
        const auto z = nach_id.find(id);
        if (z != nach_id.end() && titration_wiederholen(ergebnisse))
            (art == QLatin1String(ffa_titration.kuerzel) ? z->second->ffa_wiederholen
                                                         : z->second->kat_wiederholen) = true;
        ergebnisse.clear();
    };
    while (q.next()) {
        const long long neue_id = q.value(0).toLongLong();
        const QString neue_art = q.value(1).toString();
        if (neue_id != id || neue_art != art) {
            abschliessen();
            id = neue_id;
            art = neue_art;
        }
        ergebnisse.push_back(q.value(2).toDouble());
    }
    abschliessen();
    return true;
}

std::vector<Logverweis> Chargenbuch::logverweise(const Titrationsart& art) {
    std::vector<Logverweis> verweise;
    if (!bereit())
        return verweise;
    QSqlQuery q(QSqlDatabase::database(m_verbindung, false));
    if (!hat_logsaetze(q))
        return verweise;
    q.prepare(QStringLiteral("SELECT t.logsatz, t.einwaage, t.normalitaet, t.menge, c.nummer "
                             "FROM titration t JOIN charge c ON c.id = t.charge_id "
                             "WHERE t.art = :art AND t.logsatz <> '' ORDER BY c.id"));
    q.bindValue(QStringLiteral(":art"), QString::fromLatin1(art.kuerzel));
    if (!q.exec())
        return verweise;
    while (q.next())
        verweise.push_back({q.value(0).toString().toStdString(),
                            {q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble()},
                            q.value(4).toString().toStdString()});
    return verweise;
}
