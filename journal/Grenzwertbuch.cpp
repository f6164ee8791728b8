/*
 * Reads and writes the limit values in the journal's grenzwert table through the Chargenbuch's
 * lesen and aendern, one row per limit that is set, keyed by the Grenze number. Reading skips rows
 * it cannot use instead of failing; writing checks the limits first and then replaces every row. A
 * failure leaves its message in m_fehler, which each call clears first.
 */
#include "journal/Grenzwertbuch.h"

#include "journal/Chargenbuch.h"

#include <QSqlError>
#include <QSqlQuery>

#include <cmath>
#include <utility>

namespace {

// The rows of the limits that are set: Grenze and value (a wash water by its number).
std::vector<std::pair<Grenze, double>> zeilen(const Grenzwerte& g) {
    // A limit that is not set gets no row; the wash water is stored as its enum number.
    std::vector<std::pair<Grenze, double>> z;
    if (g.seife_ppm)
        z.emplace_back(Grenze::seife, *g.seife_ppm);
    if (g.ausfall_ml)
        z.emplace_back(Grenze::ausfall, *g.ausfall_ml);
    if (g.waschbild)
        z.emplace_back(Grenze::waschbild, static_cast<double>(*g.waschbild));
    if (g.ausbeute_prozent)
        z.emplace_back(Grenze::ausbeute, *g.ausbeute_prozent);
    return z;
}

} // namespace

Grenzwertbuch::Grenzwertbuch(Chargenbuch& buch)
    : m_buch(buch) {}

std::optional<Grenzwerte> Grenzwertbuch::lesen() {
    m_fehler.clear();
    Grenzwerte g;
    // An open journal older than kraftstoff_ab gives no limits, without a query and without error.
    if (m_buch.offen() && m_buch.version() < Chargenbuch::kraftstoff_ab)
        return g;
    const bool gelesen = m_buch.lesen(
        [&](QSqlQuery& q) -> std::optional<QString> {
            if (!q.exec(QStringLiteral("SELECT art, wert FROM grenzwert")))
                return sqlite_grund(q.lastError());
            while (q.next()) {
                const double wert = q.value(1).toDouble();
                // A value that is not finite or negative is skipped; the rest are still read.
                if (!std::isfinite(wert) || wert < 0)
                    continue;
                switch (q.value(0).toInt()) {
                case static_cast<int>(Grenze::seife):
                    g.seife_ppm = wert;
                    break;
                case static_cast<int>(Grenze::ausfall):
                    // A precipitate limit above umsetzungsprobe_ml is dropped.
                    if (wert <= umsetzungsprobe_ml)
                        g.ausfall_ml = wert;
                    break;
                case static_cast<int>(Grenze::waschbild):
                    // Only a whole number up to emulsion is taken; negatives are already dropped
                    // above.
                    if (wert == std::floor(wert) && wert <= static_cast<int>(Waschbild::emulsion))
                        g.waschbild = static_cast<Waschbild>(static_cast<int>(wert));
                    break;
                case static_cast<int>(Grenze::ausbeute):
                    g.ausbeute_prozent = wert;
                    break;
                // A row of an unknown art is ignored.
                default:
                    break;
                }
            }
            return std::nullopt;
        },
        QStringLiteral("Die Grenzwerte können nicht gelesen werden."));
    if (!gelesen) {
        m_fehler = m_buch.fehler();
        return std::nullopt;
    }
    return g;
}

bool Grenzwertbuch::speichern(const Grenzwerte& grenzen) {
    m_fehler.clear();
    const QString was = QStringLiteral("Die Grenzwerte wurden nicht gespeichert.");
    if (const std::optional<std::string> falsch = grenzwerte_pruefen(grenzen)) {
        m_fehler = QStringLiteral("%1 %2").arg(was, QString::fromStdString(*falsch));
        return false;
    }
    const bool geschrieben = m_buch.aendern(
        [&](QSqlQuery& q) -> std::optional<QString> {
            // All rows are deleted first, so a limit cleared in grenzen loses its row.
            if (!q.exec(QStringLiteral("DELETE FROM grenzwert")))
                return sqlite_grund(q.lastError());
            q.prepare(QStringLiteral("INSERT INTO grenzwert (art, wert) VALUES (:art, :wert)"));
            // Prepared once, then bound and run per limit; the first failing insert returns its
            // reason.
            for (const auto& [art, wert] : zeilen(grenzen)) {
                q.bindValue(QStringLiteral(":art"), static_cast<int>(art));
                q.bindValue(QStringLiteral(":wert"), wert);
                if (!q.exec())
                    return sqlite_grund(q.lastError());
            }
            return std::nullopt;
        },
        was);
    if (!geschrieben)
        m_fehler = m_buch.fehler();
    return geschrieben;
}
