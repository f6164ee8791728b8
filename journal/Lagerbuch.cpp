/*
 * Reads and changes the stock tables of the journal through Chargenbuch: each read passes a
 * callback to Chargenbuch::lesen, each change one to Chargenbuch::aendern, and the callback
 * returns nothing on success or a reason text. Each access to abholung and lieferung checks the
 * schema first: on an old journal, reads give empty lists, and adds and deletes ask zuAlt before
 * the transaction and are refused inside it. After a failed lesen or aendern the journal's own
 * error is copied into m_fehler, which each read, add and delete clears first.
 */
#include "journal/Lagerbuch.h"

#include "calc/charge.h"
#include "calc/titration.h"
#include "journal/Chargenbuch.h"
#include "pfade/pfadtext.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

std::optional<double> zahl_oder_nichts(const QVariant& v) {
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

QString text_aus(const std::string& s) {
    return QString::fromStdString(s);
}

// Trims through QString: surrounding whitespace goes, inner blanks stay, so "  Nord  " becomes
// "Nord".
std::string ohne_rand(const std::string& s) {
    return text_aus(s).trimmed().toStdString();
}

} // namespace

Lagerbuch::Lagerbuch(Chargenbuch& buch)
    : m_buch(buch) {}

// The pick-up and delivery tables exist from schema version kraftstoff_ab on.
bool Lagerbuch::hatLagertabellen() const {
    return m_buch.version() >= Chargenbuch::kraftstoff_ab;
}

std::optional<QString> Lagerbuch::nichtEintragbar() const {
    // No message when the journal is not open, already has the tables, or is writable; only an
    // open, old and read-only journal gets the text.
    if (!m_buch.offen() || hatLagertabellen() || m_buch.schreibbar())
        return std::nullopt;
    return QStringLiteral("Das Chargenbuch '%1' stammt von einer älteren Version dieses Programms "
                          "und ist schreibgeschützt, so dass es nicht auf den neuen Stand gebracht "
                          "werden kann. Glycerinabholungen und Lieferungen lassen sich eintragen, "
                          "sobald die Datei beschrieben werden darf.")
        .arg(pfadtext(m_buch.datei()));
}

std::optional<QString> Lagerbuch::zuAlt(const QString& was) const {
    if (const std::optional<QString> grund = nichtEintragbar())
        return QStringLiteral("%1 %2").arg(was, *grund);
    return std::nullopt;
}

// ---- pick-ups ----------------------------------------------------------------------------

std::optional<std::vector<Lagerbuch::Abholeintrag>> Lagerbuch::abholungen() {
    m_fehler.clear();
    std::vector<Abholeintrag> liste;
    const bool gelesen = m_buch.lesen(
        [&](QSqlQuery& q) -> std::optional<QString> {
            // An old schema runs no query and reports no error, so the list comes back empty
            // instead of failing.
            if (!hatLagertabellen())
                return std::nullopt;
            // Within one date the higher id comes first, so a day's entries appear latest entered
            // first.
            if (!q.exec(QStringLiteral("SELECT id, datum, masse_kg, abholer FROM abholung "
                                       "ORDER BY datum DESC, id DESC")))
                return sqlite_grund(q.lastError());
            while (q.next())
                liste.push_back({q.value(0).toLongLong(),
                                 {q.value(1).toString().toStdString(), q.value(2).toDouble(),
                                  q.value(3).toString().toStdString()}});
            return std::nullopt;
        },
        QStringLiteral("Die Glycerinabholungen können nicht gelesen werden."));
    if (!gelesen) {
        m_fehler = m_buch.fehler();
        return std::nullopt;
    }
    return liste;
}

std::optional<long long> Lagerbuch::abholungHinzufuegen(const Glycerinabholung& abholung) {
    m_fehler.clear();
    const QString was = QStringLiteral("Die Abholung wurde nicht gespeichert.");
    // Validation runs before the schema check, so invalid data gets its own message even on an old
    // journal.
    if (const std::optional<std::string> falsch = abholung_pruefen(abholung)) {
        m_fehler = QStringLiteral("%1 %2").arg(was, text_aus(*falsch));
        return std::nullopt;
    }
    if (const std::optional<QString> alt = zuAlt(was)) {
        m_fehler = *alt;
        return std::nullopt;
    }
    long long id = 0;
    const bool gespeichert = m_buch.aendern(
        [&](QSqlQuery& q) -> std::optional<QString> {
            // zuAlt lets an old journal through when it is writable or not open, so the table
            // check is repeated inside the transaction, where it refuses with its own reason.
            if (!hatLagertabellen())
                return QStringLiteral("Das Chargenbuch hat noch keine Tabelle für Abholungen.");
            q.prepare(QStringLiteral("INSERT INTO abholung (datum, masse_kg, abholer) "
                                     "VALUES (:datum, :masse, :abholer)"));
            q.bindValue(QStringLiteral(":datum"), text_aus(abholung.datum));
            q.bindValue(QStringLiteral(":masse"), abholung.masse_kg);
            // Only the name is trimmed here; date and mass go in as abholung_pruefen accepted
            // them.
            q.bindValue(QStringLiteral(":abholer"), text_aus(ohne_rand(abholung.abholer)));
            if (!q.exec())
                return sqlite_grund(q.lastError());
            // The id of this INSERT, read inside the transaction, becomes the returned id.
            id = q.lastInsertId().toLongLong();
            return std::nullopt;
        },
        was);
    if (!gespeichert) {
        m_fehler = m_buch.fehler();
        return std::nullopt;
    }
    return id;
}

bool Lagerbuch::abholungLoeschen(long long id) {
    return zeileLoeschen(QStringLiteral("abholung"), id,
                         QStringLiteral("Die Abholung wurde nicht gelöscht."));
}

// Deletes the row of the table in one transaction; false and fehler() (was and the reason)
// when it fails or the row is no longer there.
bool Lagerbuch::zeileLoeschen(const QString& tabelle, long long id, const QString& was) {
    m_fehler.clear();
    if (const std::optional<QString> alt = zuAlt(was)) {
        m_fehler = *alt;
        return false;
    }
    const QString fehlt = QStringLiteral("Sie ist nicht mehr im Chargenbuch.");
    const bool geloescht = m_buch.aendern(
        [&](QSqlQuery& q) -> std::optional<QString> {
            // An old journal without the table cannot hold the row, so it gets the same reason as
            // an id that is gone.
            if (!hatLagertabellen())
                return fehlt;
            // A table name cannot be a bound parameter, so tabelle goes into the SQL text; it is
            // only ever "abholung" or "lieferung".
            q.prepare(QStringLiteral("DELETE FROM %1 WHERE id = :id").arg(tabelle));
            q.bindValue(QStringLiteral(":id"), id);
            if (!q.exec())
                return sqlite_grund(q.lastError());
            // No row deleted means the id is gone, for instance deleted already; returning a
            // reason makes aendern fail, so the caller sees false.
            if (q.numRowsAffected() != 1)
                return fehlt;
            return std::nullopt;
        },
        was);
    if (!geloescht)
        m_fehler = m_buch.fehler();
    return geloescht;
}

// ---- deliveries --------------------------------------------------------------------------

std::optional<std::vector<Lagerbuch::Liefereintrag>> Lagerbuch::lieferungen() {
    m_fehler.clear();
    std::vector<Liefereintrag> liste;
    const bool gelesen = m_buch.lesen(
        [&](QSqlQuery& q) -> std::optional<QString> {
            if (!hatLagertabellen())
                return std::nullopt;
            if (!q.exec(QStringLiteral("SELECT id, datum, stoff, menge, lieferant FROM lieferung "
                                       "ORDER BY datum DESC, id DESC")))
                return sqlite_grund(q.lastError());
            while (q.next()) {
                // The table admits only the three materials.
                const int stoff = q.value(2).toInt();
                // Rows with a material outside 0 to stoffanzahl - 1 are skipped rather than cast
                // to a Stoff that does not exist.
                if (stoff < 0 || stoff >= static_cast<int>(stoffanzahl))
                    continue;
                liste.push_back({q.value(0).toLongLong(),
                                 {q.value(1).toString().toStdString(), static_cast<Stoff>(stoff),
                                  q.value(3).toDouble(), q.value(4).toString().toStdString()}});
            }
            return std::nullopt;
        },
        QStringLiteral("Die Lieferungen können nicht gelesen werden."));
    if (!gelesen) {
        m_fehler = m_buch.fehler();
        return std::nullopt;
    }
    return liste;
}

std::optional<long long> Lagerbuch::lieferungHinzufuegen(const Lieferung& lieferung) {
    m_fehler.clear();
    const QString was = QStringLiteral("Die Lieferung wurde nicht gespeichert.");
    if (const std::optional<std::string> falsch = lieferung_pruefen(lieferung)) {
        m_fehler = QStringLiteral("%1 %2").arg(was, text_aus(*falsch));
        return std::nullopt;
    }
    if (const std::optional<QString> alt = zuAlt(was)) {
        m_fehler = *alt;
        return std::nullopt;
    }
    long long id = 0;
    const bool gespeichert = m_buch.aendern(
        [&](QSqlQuery& q) -> std::optional<QString> {
            if (!hatLagertabellen())
                return QStringLiteral("Das Chargenbuch hat noch keine Tabelle für Lieferungen.");
            q.prepare(QStringLiteral("INSERT INTO lieferung (datum, stoff, menge, lieferant) "
                                     "VALUES (:datum, :stoff, :menge, :lieferant)"));
            q.bindValue(QStringLiteral(":datum"), text_aus(lieferung.datum));
            // The material is stored as its int value, the number lieferungen range-checks when
            // reading.
            q.bindValue(QStringLiteral(":stoff"), static_cast<int>(lieferung.stoff));
            q.bindValue(QStringLiteral(":menge"), lieferung.menge);
            q.bindValue(QStringLiteral(":lieferant"), text_aus(ohne_rand(lieferung.lieferant)));
            if (!q.exec())
                return sqlite_grund(q.lastError());
            id = q.lastInsertId().toLongLong();
            return std::nullopt;
        },
        was);
    if (!gespeichert) {
        m_fehler = m_buch.fehler();
        return std::nullopt;
    }
    return id;
}

bool Lagerbuch::lieferungLoeschen(long long id) {
    return zeileLoeschen(QStringLiteral("lieferung"), id,
                         QStringLiteral("Die Lieferung wurde nicht gelöscht."));
}

// ---- what the batches drained, used and titrated ------------------------------------------

std::optional<std::vector<std::optional<double>>> Lagerbuch::abgelassen() {
    m_fehler.clear();
    std::vector<std::optional<double>> werte;
    // One entry for each row of charge, in no requested order.
    const bool gelesen = m_buch.lesen(
        [&](QSqlQuery& q) -> std::optional<QString> {
            if (!q.exec(QStringLiteral("SELECT glycerin_kg FROM charge")))
                return sqlite_grund(q.lastError());
            while (q.next())
                werte.push_back(zahl_oder_nichts(q.value(0)));
            return std::nullopt;
        },
        QStringLiteral("Das abgelassene Glycerin der Chargen kann nicht gelesen werden."));
    if (!gelesen) {
        m_fehler = m_buch.fehler();
        return std::nullopt;
    }
    return werte;
}

std::optional<std::vector<Verbrauch>> Lagerbuch::verbraeuche() {
    m_fehler.clear();
    std::vector<Verbrauch> werte;
    const bool gelesen = m_buch.lesen(
        [&](QSqlQuery& q) -> std::optional<QString> {
            // A stage is stored with all its quantities or none; its methanol tells which.
            if (!q.exec(QStringLiteral("SELECT oel_liter, erste_meth, erste_kat, zweite_meth, "
                                       "zweite_kat FROM charge ORDER BY datum, id")))
                return sqlite_grund(q.lastError());
            while (q.next()) {
                Charge c;
                c.oel_liter = zahl_oder_nichts(q.value(0));
                // Columns 1 and 2 hold the first stage's methanol and catalyst, 3 and 4 the
                // second's; spalte + 1 is the catalyst. A NULL methanol leaves that stage unset;
                // the last two values of Umesterung are 0.
                for (auto [stufe, spalte] :
                     {std::pair{&Charge::erste, 1}, std::pair{&Charge::zweite, 3}})
                    if (!q.value(spalte).isNull())
                        c.*stufe = Umesterung{q.value(spalte).toDouble(),
                                              q.value(spalte + 1).toDouble(), 0, 0};
                // Only the oil and the stage quantities are filled in; every other field of the
                // Charge keeps its default.
                werte.push_back(verbrauch_der_charge(c));
            }
            return std::nullopt;
        },
        QStringLiteral("Der Verbrauch der Chargen kann nicht gelesen werden."));
    if (!gelesen) {
        m_fehler = m_buch.fehler();
        return std::nullopt;
    }
    return werte;
}

std::optional<std::vector<Oelprobe>> Lagerbuch::oelproben() {
    m_fehler.clear();
    std::vector<Oelprobe> proben;
    const bool gelesen = m_buch.lesen(
        [&](QSqlQuery& q) -> std::optional<QString> {
            // Each batch once, its FFA results in their order after it.
            q.prepare(QStringLiteral("SELECT c.id, c.oelquelle, c.datum, t.ergebnis FROM charge c "
                                     "LEFT JOIN titration t ON t.charge_id = c.id AND t.art = :art "
                                     "ORDER BY c.id, t.position"));
            // Filtering by art in the JOIN condition, not in WHERE, keeps batches without FFA
            // titrations in the result.
            q.bindValue(QStringLiteral(":art"), QLatin1String(ffa_titration.kuerzel));
            if (!q.exec())
                return sqlite_grund(q.lastError());
            // Rows come grouped by c.id, so a new sample starts whenever the id changes, and the
            // empty check covers the first row. Example: rows (4, 0.8), (4, 1.1), (9, NULL) give
            // two samples with ffa [0.8, 1.1] and [].
            long long bisher = 0;
            while (q.next()) {
                const long long id = q.value(0).toLongLong();
                if (proben.empty() || id != bisher) {
                    proben.push_back({q.value(1).toString().toStdString(),
                                      q.value(2).toString().toStdString(),
                                      {}});
                    bisher = id;
                }
                if (!q.value(3).isNull())
                    proben.back().ffa.push_back(q.value(3).toDouble());
            }
            return std::nullopt;
        },
        QStringLiteral("Die FFA-Titrationen der Chargen können nicht gelesen werden."));
    if (!gelesen) {
        m_fehler = m_buch.fehler();
        return std::nullopt;
    }
    return proben;
}
