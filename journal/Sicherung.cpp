/*
 * Makes and restores backups of the journal. anlegen copies the open journal with VACUUM INTO to a
 * ".neu" file in a new folder, checks the copy with pruefen, forces it onto the disk, and only
 * then gives it its final name; any failure up to that point deletes the folder again. Log files
 * are copied and older backups thinned afterwards. taeglich makes at most one attempt per date.
 * zuruecklegen checks a backup, refuses while a write-ahead log lies beside the journal, keeps the
 * current journal under a new name beside it and replaces it with the copy. m_fehler holds the
 * reason of the last call, or a warning about logs after a success.
 */
#include "journal/Sicherung.h"

#include "journal/Chargenbuch.h"
#include "pfade/pfadtext.h"
#include "settings/Dateisystem.h"
#include "settings/dateizugriff.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <atomic>

namespace fs = std::filesystem;

namespace {

QString text_aus(const std::string& s) {
    return QString::fromStdString(s);
}

QString verbindungsname() {
    // Each check opens its own Qt connection under a name not used before; the atomic counter
    // keeps the names distinct even when checks run on different threads.
    static std::atomic<unsigned long long> zaehler{0};
    return QStringLiteral("sicherung-%1").arg(++zaehler);
}

// The name of the journal's copy while it is written and checked.
fs::path unfertig(const fs::path& ordner) {
    return ordner / (std::string(gesicherte_datenbank) + ".neu");
}

} // namespace

Sicherung::Sicherung(fs::path daten)
    : m_daten(std::move(daten)) {}

fs::path Sicherung::ordner() const {
    return sicherungsordner(m_daten, sicherungswahl_lesen(m_daten));
}

std::optional<QString> Sicherung::pruefen(const fs::path& datei) {
    if (dateisystem().art(datei) != Dateisystem::Art::datei)
        return QStringLiteral("Die Kopie des Chargenbuchs fehlt.");
    const QString name = verbindungsname();
    std::optional<QString> grund;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // Immutable: nothing is written beside the copy, not even a lock file.
        db.setDatabaseName(sqlite_uri(datei, QLatin1StringView("immutable=1")));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        if (!db.open()) {
            grund = sqlite_grund(db.lastError());
        } else {
            QSqlQuery q(db);
            // Runs a query that yields one number and finishes it, so the statement is released
            // before the next query runs on the same QSqlQuery.
            auto zahl = [&](const char* sql) -> std::optional<long long> {
                if (!q.exec(QString::fromLatin1(sql)) || !q.next())
                    return std::nullopt;
                const long long wert = q.value(0).toLongLong();
                q.finish();
                return wert;
            };
            const std::optional<long long> kennung = zahl("PRAGMA application_id");
            const std::optional<long long> version = zahl("PRAGMA user_version");
            const bool heil = kennung && version && q.exec(QStringLiteral("PRAGMA quick_check")) &&
                              q.next() && q.value(0).toString() == QStringLiteral("ok") &&
                              !q.next();
            // The reasons are tried in order: a failed query first, then damage, then an
            // application id that differs or a schema version outside 1 to schemaversion.
            if (!kennung || !version)
                grund = sqlite_grund(q.lastError());
            else if (!heil)
                grund = QStringLiteral("Die Kopie des Chargenbuchs ist beschädigt.");
            else if (*kennung != Chargenbuch::anwendungskennung || *version < 1 ||
                     *version > Chargenbuch::schemaversion)
                grund = QStringLiteral("Die Kopie ist kein Chargenbuch dieses Programms.");
            q.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return grund;
}

std::optional<fs::path> Sicherung::anlegen(Chargenbuch& buch, const QString& datum,
                                           const QString& zeit, bool ausduennen) {
    m_fehler.clear();
    const fs::path sicherungen = ordner();
    auto fehlschlag = [&](const QString& grund) -> std::optional<fs::path> {
        m_fehler = QStringLiteral("Die Sicherung in den Ordner '%1' ist fehlgeschlagen. %2")
                       .arg(pfadtext(sicherungen), grund);
        return std::nullopt;
    };
    // A closed journal gives its own state message as the reason.
    if (!buch.offen())
        return fehlschlag(buch.zustandsmeldung());
    const std::optional<std::string> name = sicherungsname(datum.toStdString(), zeit.toStdString());
    if (!name)
        return fehlschlag(QStringLiteral("Datum und Uhrzeit sind unbekannt."));
    const std::optional<fs::path> ziel = sicherungsordner_anlegen(sicherungen, *name);
    if (!ziel)
        return fehlschlag(QStringLiteral("Der Ordner kann nicht angelegt werden; ist der "
                                         "Datenträger angeschlossen und beschreibbar?"));
    Dateisystem& dateien = dateisystem();
    // What failed is taken away again: a folder without the journal's copy is no backup.
    auto aufgeben = [&](const QString& grund) {
        dateien.loeschen(unfertig(*ziel));
        dateien.ordner_loeschen(*ziel);
        return fehlschlag(grund);
    };
    {
        // The journal's existing connection is used (false: it is not opened here). VACUUM INTO
        // writes a consistent copy into a new file; the single quotes in the path are doubled, as
        // an SQL string literal needs.
        QSqlQuery q(QSqlDatabase::database(buch.verbindungsname(), false));
        if (!q.exec(QStringLiteral("VACUUM INTO '%1'")
                        .arg(sqlite_uri(unfertig(*ziel))
                                 .replace(QLatin1Char('\''), QStringLiteral("''")))))
            return aufgeben(QStringLiteral("Das Chargenbuch konnte nicht kopiert werden. %1")
                                .arg(sqlite_grund(q.lastError())));
    }
    if (const std::optional<QString> grund = pruefen(unfertig(*ziel)))
        return aufgeben(*grund);
    // On the disk before it counts (a USB stick pulled right after the backup).
    {
        OffeneDatei kopie(dateien);
        if (kopie.oeffnen(unfertig(*ziel), true) != Dateisystem::Oeffnung::offen ||
            !dateien.sichern(kopie.griff()) || !kopie.schliessen())
            return aufgeben(QStringLiteral("Die Kopie des Chargenbuchs konnte nicht vollständig "
                                           "auf den Datenträger geschrieben werden."));
    }
    // Only here does the copy get its final name, and only after it was checked and written out
    // completely, so a folder holding that name holds a whole copy.
    if (!dateien.verschieben(unfertig(*ziel), *ziel / gesicherte_datenbank))
        return aufgeben(QStringLiteral("Die Kopie des Chargenbuchs konnte nicht umbenannt "
                                       "werden."));
    // Logs that could not be copied do not fail the backup: the folder is returned and m_fehler
    // lists them, so a caller has to look at fehler() even on success.
    const std::vector<std::string> logs = logs_sichern(m_daten, *ziel);
    if (ausduennen)
        sicherungen_ausduennen(sicherungen, sicherungswahl_lesen(m_daten).behalten,
                               ziel->filename().string());
    if (!logs.empty()) {
        QStringList namen;
        for (const std::string& log : logs)
            namen << text_aus(log);
        m_fehler = QStringLiteral("Das Chargenbuch wurde in '%1' gesichert, aber diese "
                                  "Logdateien nicht: %2.")
                       .arg(pfadtext(*ziel), namen.join(QStringLiteral(", ")));
    }
    return ziel;
}

bool Sicherung::taeglich(Chargenbuch& buch, const QString& datum, const QString& zeit) {
    m_fehler.clear();
    // The date is compared with the last date tried, so a failed backup is not tried again on the
    // same date.
    if (datum == m_versucht_am)
        return true;
    // The time "00:00:00" only serves to form a name whose first 11 characters are the day's
    // prefix; a date that cannot be named gives no backup and no error.
    const std::optional<std::string> tag = sicherungsname(datum.toStdString(), "00:00:00");
    if (!tag)
        return true;
    const std::string vorsilbe = tag->substr(0, 11); // "2026-12-13_"
    for (const std::string& name : sicherungen(ordner()))
        if (name.starts_with(vorsilbe)) {
            m_versucht_am = datum;
            return true;
        }
    // The date is noted before the attempt, so a failure also counts as today's try; the result is
    // false only when anlegen fails.
    m_versucht_am = datum;
    return anlegen(buch, datum, zeit).has_value();
}

bool Sicherung::zuruecklegen(const std::string& name, bool logs, const std::string& stempel) {
    m_fehler.clear();
    m_beiseite.clear();
    const fs::path quelle = ordner() / name;
    const fs::path journal = m_daten / Chargenbuch::dateiname;
    auto fehlschlag = [&](const QString& grund) {
        m_fehler = QStringLiteral("Die Sicherung vom %1 wurde nicht wiederhergestellt. %2")
                       .arg(text_aus(sicherungszeit(name).value_or(name)), grund);
        return false;
    };
    // The backup is checked before anything beside the journal is touched.
    if (const std::optional<QString> grund = pruefen(quelle / gesicherte_datenbank))
        return fehlschlag(*grund);
    Dateisystem& dateien = dateisystem();
    // A write-ahead log left beside the journal belongs to it: another program still has the
    // journal open, and the copy put in its place would be mixed with that log.
    fs::path wal = journal;
    wal += "-wal";
    if (dateien.art(wal) != Dateisystem::Art::fehlt)
        return fehlschlag(QStringLiteral("Das Chargenbuch ist noch von einem anderen Programm "
                                         "geöffnet. Bitte schließen Sie es und versuchen Sie "
                                         "es noch einmal."));
    const bool vorhanden = dateien.art(journal) == Dateisystem::Art::datei;
    if (vorhanden) {
        // The journal as it was stays beside it, whatever the backup holds.
        for (int n = 1; n < 100 && m_beiseite.empty(); ++n) {
            std::string name = "chargen-vorher-";
            name += stempel;
            if (n > 1)
                name += '-' + std::to_string(n);
            name += ".db";
            const fs::path ziel = m_daten / name;
            if (dateien.art(ziel) == Dateisystem::Art::fehlt && datei_kopieren(journal, ziel))
                m_beiseite = ziel;
            else if (dateien.art(ziel) == Dateisystem::Art::fehlt)
                break;
        }
        if (m_beiseite.empty())
            return fehlschlag(QStringLiteral("Das jetzige Chargenbuch konnte nicht beiseite "
                                             "gelegt werden; es bleibt unverändert."));
    }
    OffeneDatei von(dateien);
    // The size is read from the open handle of the backup; if the backup cannot be opened there is
    // no size, and the restore fails.
    const std::optional<std::uint64_t> groesse =
        von.oeffnen(quelle / gesicherte_datenbank, false) == Dateisystem::Oeffnung::offen
            ? dateien.groesse(von.griff())
            : std::nullopt;
    // atomar_ersetzen is given whether a journal file is there already, and a writer that copies
    // the backup's bytes from offset 0 to its size.
    if (!groesse || !atomar_ersetzen(dateien, journal, vorhanden, [&](Ausgabe& aus) {
            return aus.kopieren(von.griff(), 0, *groesse);
        }))
        return fehlschlag(QStringLiteral("Die Kopie konnte nicht an die Stelle von '%1' gelegt "
                                         "werden; die Datei ist unverändert.")
                              .arg(pfadtext(journal)));
    // Logs are restored only when asked; files that could not be put back leave the restore
    // successful, with their names in m_fehler.
    if (logs) {
        const std::vector<std::string> geblieben = logs_zuruecklegen(quelle, m_daten);
        if (!geblieben.empty()) {
            QStringList namen;
            for (const std::string& log : geblieben)
                namen << text_aus(log);
            m_fehler = QStringLiteral("Das Chargenbuch wurde wiederhergestellt, aber diese "
                                      "Logdateien nicht: %1.")
                           .arg(namen.join(QStringLiteral(", ")));
        }
    }
    return true;
}
