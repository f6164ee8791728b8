/*
 * Reads and writes the journal's preis table through the Chargenbuch. Reads run inside
 * m_buch.lesen and each write inside one m_buch.aendern call; their query bodies return a reason
 * text on failure or nullopt on success. Every public call clears m_fehler first, so fehler()
 * speaks of the last call only.
 */
#include "journal/Preisliste.h"

#include "journal/Chargenbuch.h"

#include <QSqlError>
#include <QSqlQuery>

Preisliste::Preisliste(Chargenbuch& buch)
    : m_buch(buch) {}

std::optional<std::vector<Preisliste::Eintrag>> Preisliste::lesen() {
    m_fehler.clear();
    std::vector<Eintrag> liste;
    // An open journal older than kraftstoff_ab has no preis table; it reads as an empty list with
    // no error.
    if (m_buch.offen() && m_buch.version() < Chargenbuch::kraftstoff_ab)
        return liste;
    const bool gelesen = m_buch.lesen(
        [&](QSqlQuery& q) -> std::optional<QString> {
            if (!q.exec(QStringLiteral("SELECT id, art, ab, betrag FROM preis "
                                       "ORDER BY art, ab, id")))
                return sqlite_grund(q.lastError());
            while (q.next()) {
                const int art = q.value(1).toInt();
                // Rows whose stored kind lies outside the known kinds are skipped instead of being
                // cast to an invalid Kostenart.
                if (art < 0 || art >= static_cast<int>(kostenartanzahl))
                    continue;
                liste.push_back({q.value(0).toLongLong(),
                                 {static_cast<Kostenart>(art), q.value(2).toString().toStdString(),
                                  q.value(3).toDouble()}});
            }
            return std::nullopt;
        },
        QStringLiteral("Die Preisliste kann nicht gelesen werden."));
    if (!gelesen) {
        m_fehler = m_buch.fehler();
        return std::nullopt;
    }
    return liste;
}

std::vector<Preis> Preisliste::preise() {
    std::vector<Preis> preise;
    // On a read failure the result is empty, and the reason stays in fehler().
    if (const std::optional<std::vector<Eintrag>> liste = lesen())
        for (const Eintrag& e : *liste)
            preise.push_back(e.preis);
    return preise;
}

bool Preisliste::schreiben(const QString& sql, long long id, const Preis* preis,
                           const QString& was) {
    m_fehler.clear();
    // The entry is checked before the journal is touched; the message is `was` followed by the
    // reason preis_pruefen gives.
    if (preis)
        if (const std::optional<std::string> falsch = preis_pruefen(*preis)) {
            m_fehler = QStringLiteral("%1 %2").arg(was, QString::fromStdString(*falsch));
            return false;
        }
    const bool geschrieben = m_buch.aendern(
        [&](QSqlQuery& q) -> std::optional<QString> {
            q.prepare(sql);
            // An id of 0 binds no :id, as for the INSERT, which has no such placeholder.
            if (id != 0)
                q.bindValue(QStringLiteral(":id"), id);
            if (preis) {
                q.bindValue(QStringLiteral(":art"), static_cast<int>(preis->art));
                q.bindValue(QStringLiteral(":ab"), QString::fromStdString(preis->ab));
                q.bindValue(QStringLiteral(":betrag"), preis->betrag);
            }
            if (!q.exec())
                return sqlite_grund(q.lastError());
            // Exactly one row must change: an UPDATE or DELETE whose id has gone meanwhile matches
            // none, and that is reported rather than taken as success.
            if (q.numRowsAffected() != 1)
                return QStringLiteral("Der Eintrag ist nicht mehr in der Preisliste.");
            return std::nullopt;
        },
        was);
    if (!geschrieben)
        m_fehler = m_buch.fehler();
    return geschrieben;
}

bool Preisliste::hinzufuegen(const Preis& preis) {
    return schreiben(
        QStringLiteral("INSERT INTO preis (art, ab, betrag) VALUES (:art, :ab, :betrag)"), 0,
        &preis, QStringLiteral("Der Preis wurde nicht gespeichert."));
}

bool Preisliste::aendern(long long id, const Preis& preis) {
    return schreiben(
        QStringLiteral("UPDATE preis SET art = :art, ab = :ab, betrag = :betrag WHERE id = :id"),
        id, &preis, QStringLiteral("Der Preis wurde nicht gespeichert."));
}

bool Preisliste::loeschen(long long id) {
    return schreiben(QStringLiteral("DELETE FROM preis WHERE id = :id"), id, nullptr,
                     QStringLiteral("Der Preis wurde nicht gelöscht."));
}
