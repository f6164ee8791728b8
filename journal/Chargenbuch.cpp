#include "journal/Chargenbuch.h"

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
#include <map>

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
    // 1 -> 2: each titration names the log record that holds it (empty: in no log).
    {
        "ALTER TABLE titration ADD COLUMN logsatz TEXT NOT NULL DEFAULT ''",
    },
};

QString neuer_verbindungsname() {
    static std::atomic<unsigned long long> zaehler{0};
    return QStringLiteral("chargenbuch-%1").arg(++zaehler);
}

// The file as SQLite opens it: a "file:" URI whose path is the path's own bytes (on Windows its
// UTF-8, which SQLite takes there), every byte but a letter, a digit and "-._~/:" written as
// %XX. SQLite turns each %XX back into its byte, so a folder whose name is no text (Latin-1
// bytes on Linux) names this file, and its -wal and -shm files beside it, as the file system
// spells it.
QString sqlite_uri(const fs::path& datei, QLatin1StringView parameter = {}) {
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

// SQLite's primary result code of a failed statement.
int sqlite_code(const QSqlError& fehler) {
    bool ok = false;
    const int code = fehler.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xff) : -1;
}

QString grund_von(const QSqlError& fehler) {
    switch (sqlite_code(fehler)) {
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return QStringLiteral("Die Datei wird gerade von einem anderen Programm benutzt. Bitte "
                              "versuchen Sie es gleich noch einmal.");
    case 3:  // SQLITE_PERM
    case 8:  // SQLITE_READONLY
    case 23: // SQLITE_AUTH
        return QStringLiteral("Die Datei oder ihr Ordner ist schreibgeschützt.");
    case 13: // SQLITE_FULL
        return QStringLiteral("Der Datenträger ist voll.");
    case 10: // SQLITE_IOERR
        return QStringLiteral("Beim Schreiben auf den Datenträger ist ein Fehler aufgetreten.");
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return QStringLiteral("Die Datei ist beschädigt.");
    default:
        return QStringLiteral("Die Datenbank meldet: %1").arg(fehler.text());
    }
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
    if (!pruefen())
        return;
    m_offen = oeffnen();
    if (m_offen && m_nur_lesen)
        m_zustandsmeldung =
            QStringLiteral("Das Chargenbuch '%1' ist schreibgeschützt: Chargen können gelesen, "
                           "aber nicht gespeichert werden.")
                .arg(pfadtext(m_datei));
}

Chargenbuch::~Chargenbuch() {
    {
        QSqlDatabase db = QSqlDatabase::database(m_verbindung, false);
        if (db.isValid())
            db.close();
    }
    if (QSqlDatabase::contains(m_verbindung))
        QSqlDatabase::removeDatabase(m_verbindung);
}

// Looks at an existing file without writing to it: the SQLite header first, then, through a
// read-only connection (which never checkpoints nor rolls back into the file), the
// application id, the schema version and the page structure.
bool Chargenbuch::pruefen() {
    const QString fremd =
        QStringLiteral("Die Datei '%1' ist kein Chargenbuch dieses Programms oder ist beschädigt. "
                       "Sie bleibt unverändert; das Chargenbuch kann nicht benutzt werden, bis "
                       "die Datei ersetzt oder entfernt ist.")
            .arg(pfadtext(m_datei));
    const QString unlesbar =
        QStringLiteral("Die Datei '%1' kann nicht gelesen werden.").arg(pfadtext(m_datei));
    Dateisystem& dateien = dateisystem();
    OffeneDatei offen(dateien);
    switch (offen.oeffnen(m_datei, false)) {
    case Dateisystem::Oeffnung::fehlt:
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
    offen.schliessen();

    const QString name = m_verbindung + QStringLiteral("-pruefung");
    bool gut = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        lesend_verbinden(db, m_datei, m_wartezeit);
        if (!db.isValid()) {
            m_zustandsmeldung = QStringLiteral("Der SQLite-Treiber von Qt fehlt (Paket "
                                               "libqt6sql6-sqlite); das Chargenbuch kann nicht "
                                               "geöffnet werden.");
        } else if (!db.open()) {
            m_zustandsmeldung = QStringLiteral("Die Datei '%1' kann nicht geöffnet werden. %2")
                                    .arg(pfadtext(m_datei), grund_von(db.lastError()));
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
            const bool heil = gelesen && q.exec(QStringLiteral("PRAGMA quick_check")) && q.next() &&
                              q.value(0).toString() == QStringLiteral("ok") && !q.next();
            const int code = sqlite_code(q.lastError());
            if (!heil && code != -1 && code != 11 && code != 26) {
                // Not the file's fault (locked, no permission to read, no room for the
                // shared-memory file): say why, and leave the file alone as well.
                m_zustandsmeldung = QStringLiteral("Die Datei '%1' kann nicht geöffnet werden. "
                                                   "%2 Sie bleibt unverändert.")
                                        .arg(pfadtext(m_datei), grund_von(q.lastError()));
            } else if (!heil) {
                m_zustandsmeldung = fremd;
            } else if (*kennung == anwendungskennung && *version > schemaversion) {
                m_zustandsmeldung =
                    QStringLiteral("Das Chargenbuch '%1' stammt von einer neueren Version dieses "
                                   "Programms. Es bleibt unverändert; bitte benutzen Sie die "
                                   "neuere Version.")
                        .arg(pfadtext(m_datei));
            } else if ((*kennung == anwendungskennung && *version >= 1) ||
                       (*kennung == 0 && *version == 0 && *objekte == 0)) {
                gut = true;
            } else {
                m_zustandsmeldung = fremd;
            }
            q.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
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
    if (m_nur_lesen) {
        lesend_verbinden(db, m_datei, m_wartezeit);
    } else {
        db.setDatabaseName(sqlite_uri(m_datei));
        db.setConnectOptions(
            QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(m_wartezeit.count()));
    }
    if (!db.open()) {
        m_zustandsmeldung = QStringLiteral("Das Chargenbuch '%1' kann nicht geöffnet werden. %2")
                                .arg(pfadtext(m_datei), grund_von(db.lastError()));
        return false;
    }
    QSqlQuery q(db);
    if (!m_nur_lesen) {
        // Readers never wait for the writer, and a crash never leaves a half-written batch.
        if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !q.next() ||
            q.value(0).toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0) {
            m_zustandsmeldung =
                QStringLiteral("Das Chargenbuch '%1' kann nicht geöffnet werden. %2")
                    .arg(pfadtext(m_datei), grund_von(q.lastError()));
            return false;
        }
        q.finish();
    }
    if (!q.exec(QStringLiteral("PRAGMA foreign_keys=ON"))) {
        m_zustandsmeldung = QStringLiteral("Das Chargenbuch '%1' kann nicht geöffnet werden. %2")
                                .arg(pfadtext(m_datei), grund_von(q.lastError()));
        return false;
    }
    if (m_nur_lesen) {
        if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next() ||
            q.value(0).toInt() != schemaversion) {
            m_zustandsmeldung =
                QStringLiteral("Das Chargenbuch '%1' ist schreibgeschützt und kann deshalb nicht "
                               "auf den Stand dieses Programms gebracht werden.")
                    .arg(pfadtext(m_datei));
            return false;
        }
        return true;
    }
    return migrieren();
}

// Brings the schema up to schemaversion in one transaction: all steps or none.
bool Chargenbuch::migrieren() {
    QSqlDatabase db = QSqlDatabase::database(m_verbindung, false);
    QSqlQuery q(db);
    auto fehlgeschlagen = [&](const QSqlError& fehler) {
        m_zustandsmeldung =
            QStringLiteral("Das Chargenbuch '%1' kann nicht eingerichtet werden. %2")
                .arg(pfadtext(m_datei), grund_von(fehler));
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return false;
    };
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return fehlgeschlagen(q.lastError());
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        return fehlgeschlagen(q.lastError());
    const int version = q.value(0).toInt();
    q.finish();
    if (version == schemaversion) {
        if (!q.exec(QStringLiteral("COMMIT")))
            return fehlgeschlagen(q.lastError());
        return true;
    }
    for (int v = version; v < schemaversion; ++v)
        for (const char* sql : migrationen[static_cast<std::size_t>(v)])
            if (!q.exec(QString::fromUtf8(sql)))
                return fehlgeschlagen(q.lastError());
    if (!q.exec(QStringLiteral("PRAGMA application_id = %1").arg(anwendungskennung)) ||
        !q.exec(QStringLiteral("PRAGMA user_version = %1").arg(schemaversion)) ||
        !q.exec(QStringLiteral("COMMIT")))
        return fehlgeschlagen(q.lastError());
    return true;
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
};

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
    };
    return alle;
}

// "a, b, c", each name in the form muster gives it (%1 is the name).
QString aufzaehlung(const QString& muster) {
    QString teile;
    for (const Spalte& s : spalten()) {
        if (!teile.isEmpty())
            teile += QStringLiteral(", ");
        teile += muster.arg(QLatin1String(s.name));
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

const QString& lesen_sql() {
    static const QString sql = QStringLiteral("SELECT %1 FROM charge WHERE id = :id")
                                   .arg(aufzaehlung(QStringLiteral("%1")));
    return sql;
}

// ---- the steps of saving -----------------------------------------------------------------

// What keeps the batch out of any journal; nothing when it may be stored.
std::optional<QString> nicht_speicherbar(const Charge& charge) {
    if (als_text(charge.nummer).trimmed().isEmpty())
        return QStringLiteral("Die Chargennummer fehlt.");
    if (!QDate::fromString(als_text(charge.datum), Qt::ISODate).isValid())
        return QStringLiteral("Das Datum '%1' ist kein gültiges Datum.")
            .arg(als_text(charge.datum));
    if (charge.ffa.size() > max_titrationen || charge.kat.size() > max_titrationen)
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
        return grund_von(q.lastError());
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
        return grund_von(q.lastError());
    if (!neu && q.numRowsAffected() != 1)
        return QStringLiteral("Die Charge ist nicht mehr im Chargenbuch.");
    if (neu)
        charge.id = q.lastInsertId().toLongLong();
    return std::nullopt;
}

// Replaces the batch's titrations, each with its result.
std::optional<QString> titrationen_schreiben(QSqlQuery& q, const Charge& charge) {
    q.prepare(QStringLiteral("DELETE FROM titration WHERE charge_id = :id"));
    q.bindValue(QStringLiteral(":id"), charge.id);
    if (!q.exec())
        return grund_von(q.lastError());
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
                return grund_von(q.lastError());
        }
    }
    return std::nullopt;
}

} // namespace

bool Chargenbuch::speichern(Charge& charge) {
    m_fehler.clear();
    if (!m_offen)
        return schreibfehler(m_zustandsmeldung);
    if (m_nur_lesen)
        return schreibfehler(
            QStringLiteral("Das Chargenbuch '%1' ist schreibgeschützt.").arg(pfadtext(m_datei)));
    if (const std::optional<QString> grund = nicht_speicherbar(charge))
        return schreibfehler(*grund);

    Charge neu = charge;
    neu.nummer = als_text(charge.nummer).trimmed().toStdString();
    QSqlDatabase db = QSqlDatabase::database(m_verbindung, false);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return schreibfehler(grund_von(q.lastError()));
    std::optional<QString> grund = nummer_frei(q, neu);
    if (!grund)
        grund = charge_schreiben(q, neu);
    if (!grund)
        grund = titrationen_schreiben(q, neu);
    if (!grund && !q.exec(QStringLiteral("COMMIT")))
        grund = grund_von(q.lastError());
    if (grund) {
        // Nothing of the batch stays half-written.
        q.finish();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return schreibfehler(*grund);
    }
    charge.id = neu.id;
    charge.nummer = neu.nummer;
    return true;
}

std::optional<Charge> Chargenbuch::laden(long long id) {
    m_fehler.clear();
    if (!m_offen) {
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
            return lesefehler(grund_von(anfang.lastError()));
    }
    struct Ende {
        QSqlDatabase& db;
        ~Ende() { QSqlQuery(db).exec(QStringLiteral("COMMIT")); }
    } ende{db};
    QSqlQuery q(db);

    q.prepare(lesen_sql());
    q.bindValue(QStringLiteral(":id"), id);
    if (!q.exec())
        return lesefehler(grund_von(q.lastError()));
    if (!q.next())
        return lesefehler(QStringLiteral("Es gibt sie nicht mehr."));
    Charge c;
    c.id = id;
    for (const Spalte& s : spalten())
        s.lesen(c, q.value(QLatin1String(s.name)));
    q.finish();

    q.prepare(QStringLiteral("SELECT art, einwaage, normalitaet, menge, logsatz FROM titration "
                             "WHERE charge_id = :id ORDER BY art, position"));
    q.bindValue(QStringLiteral(":id"), id);
    if (!q.exec())
        return lesefehler(grund_von(q.lastError()));
    while (q.next()) {
        const Titrationseingabe t{q.value(QStringLiteral("einwaage")).toDouble(),
                                  q.value(QStringLiteral("normalitaet")).toDouble(),
                                  q.value(QStringLiteral("menge")).toDouble(),
                                  q.value(QStringLiteral("logsatz")).toString().toStdString()};
        const bool ffa =
            q.value(QStringLiteral("art")).toString() == QLatin1String(ffa_titration.kuerzel);
        (ffa ? c.ffa : c.kat).push_back(t);
    }
    return c;
}

std::optional<std::vector<Chargenzeile>> Chargenbuch::liste() {
    m_fehler.clear();
    if (!m_offen) {
        m_fehler = m_zustandsmeldung;
        return std::nullopt;
    }
    QSqlQuery q(QSqlDatabase::database(m_verbindung, false));
    q.prepare(QStringLiteral("SELECT c.id AS id, c.nummer AS nummer, c.datum AS datum, "
                             "c.oelquelle AS oelquelle, c.zustand AS zustand, "
                             "t.ergebnis AS ergebnis FROM charge c "
                             "LEFT JOIN titration t ON t.charge_id = c.id AND t.art = :art "
                             "ORDER BY c.datum DESC, c.id DESC, t.position"));
    q.bindValue(QStringLiteral(":art"), QString::fromLatin1(ffa_titration.kuerzel));
    if (!q.exec()) {
        m_fehler = QStringLiteral("Die Liste der Chargen kann nicht gelesen werden. %1")
                       .arg(grund_von(q.lastError()));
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
    while (q.next()) {
        const long long id = q.value(QStringLiteral("id")).toLongLong();
        if (zeilen.empty() || zeilen.back().id != id) {
            abschliessen();
            Chargenzeile z;
            z.id = id;
            z.nummer = q.value(QStringLiteral("nummer")).toString().toStdString();
            z.datum = q.value(QStringLiteral("datum")).toString().toStdString();
            z.oelquelle = q.value(QStringLiteral("oelquelle")).toString().toStdString();
            z.zustand = static_cast<Zustand>(q.value(QStringLiteral("zustand")).toInt());
            zeilen.push_back(std::move(z));
        }
        const QVariant ergebnis = q.value(QStringLiteral("ergebnis"));
        if (!ergebnis.isNull())
            ergebnisse.push_back(ergebnis.toDouble());
    }
    abschliessen();
    return zeilen;
}

std::vector<std::string> Chargenbuch::oelquellen() {
    std::vector<std::string> quellen;
    if (!m_offen)
        return quellen;
    QSqlQuery q(QSqlDatabase::database(m_verbindung, false));
    if (!q.exec(QStringLiteral("SELECT DISTINCT oelquelle FROM charge WHERE oelquelle <> '' "
                               "ORDER BY oelquelle COLLATE NOCASE")))
        return quellen;
    while (q.next())
        quellen.push_back(q.value(0).toString().toStdString());
    return quellen;
}

std::optional<std::string> Chargenbuch::naechsteNummer(int jahr) {
    m_fehler.clear();
    std::vector<std::string> nummern;
    if (m_offen) {
        QSqlQuery q(QSqlDatabase::database(m_verbindung, false));
        q.prepare(QStringLiteral("SELECT nummer FROM charge WHERE substr(nummer, 1, 5) = ?"));
        q.addBindValue(QStringLiteral("%1-").arg(jahr));
        if (!q.exec()) {
            m_fehler = QStringLiteral("Die Chargennummern können nicht gelesen werden. %1")
                           .arg(grund_von(q.lastError()));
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
    if (!m_offen)
        return fehlgeschlagen(m_zustandsmeldung);
    if (m_nur_lesen)
        return fehlgeschlagen(
            QStringLiteral("Das Chargenbuch '%1' ist schreibgeschützt.").arg(pfadtext(m_datei)));
    QSqlDatabase db = QSqlDatabase::database(m_verbindung, false);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return fehlgeschlagen(grund_von(q.lastError()));
    // The titrations first, by name: the batch and its titrations go in one transaction also
    // where a connection has foreign keys switched off.
    std::optional<QString> grund;
    for (const char* sql :
         {"DELETE FROM titration WHERE charge_id = :id", "DELETE FROM charge WHERE id = :id"}) {
        q.prepare(QString::fromLatin1(sql));
        q.bindValue(QStringLiteral(":id"), id);
        if (!q.exec()) {
            grund = grund_von(q.lastError());
            break;
        }
    }
    if (!grund && q.numRowsAffected() != 1)
        grund = QStringLiteral("Die Charge ist nicht mehr im Chargenbuch.");
    if (!grund && !q.exec(QStringLiteral("COMMIT")))
        grund = grund_von(q.lastError());
    if (grund) {
        q.finish();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return fehlgeschlagen(*grund);
    }
    return true;
}

bool Chargenbuch::merkmaleEintragen(std::vector<Chargenzeile>& zeilen) {
    m_fehler.clear();
    if (!m_offen) {
        m_fehler = m_zustandsmeldung;
        return false;
    }
    QSqlQuery q(QSqlDatabase::database(m_verbindung, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT charge_id, art, ergebnis FROM titration "
                               "ORDER BY charge_id, art, position"))) {
        m_fehler = QStringLiteral("Die Titrationen der Chargen können nicht gelesen werden. %1")
                       .arg(grund_von(q.lastError()));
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
    if (!m_offen)
        return verweise;
    QSqlQuery q(QSqlDatabase::database(m_verbindung, false));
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
