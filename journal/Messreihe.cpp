#include "journal/Messreihe.h"

#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

long long tagesschluessel(const QDate& tag) {
    return ((tag.year() * 100LL + tag.month()) * 100 + tag.day()) * 1'000'000;
}

// Local times as milliseconds since 1970. Asking the time zone for a local time costs some
// microseconds (a million records would take seconds); so each answer also brings the stretch
// of local time around it in which every local time stands for one point in time by the same
// offset from UTC (from a change of summer time to the next, without the hour a change makes
// ambiguous or skips), and the records in it are converted by that offset alone.
class Zeitskala {
public:
    double ms(const Zeitpunkt& z) {
        const QDate tag(z.jahr, z.monat, z.tag);
        const long long lokal =
            (tag.toJulianDay() - unix_jd) * 86400 + z.stunde * 3600 + z.minute * 60 + z.sekunde;
        if (lokal >= m_von && lokal < m_bis)
            return static_cast<double>(lokal - m_versatz) * 1000;
        return fragen(tag, QTime(z.stunde, z.minute, z.sekunde), lokal);
    }

private:
    static constexpr qint64 unix_jd = 2440588; // 01.01.1970

    double fragen(const QDate& tag, const QTime& zeit, long long lokal) {
        const QDateTime dt(tag, zeit);
        const qint64 ms = dt.toMSecsSinceEpoch();
        const QDateTime utc = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
        if (!m_zone)
            m_zone = QTimeZone::systemTimeZone();
        // A time that the change to summer time skips (02:30 on that day, written by a clock in
        // another zone or by hand) lies at the change itself.
        if (!dt.isValid() || dt.time() != zeit) {
            const QTimeZone::OffsetData wechsel = m_zone->previousTransition(utc.addMSecs(1));
            return static_cast<double>(wechsel.atUtc.isValid() ? wechsel.atUtc.toMSecsSinceEpoch()
                                                               : ms);
        }
        m_von = m_bis = 0;
        const int versatz = dt.offsetFromUtc();
        // Only where the zone's changes agree with the local time (they come from the same
        // time zone data).
        if (!m_zone->isValid() || m_zone->offsetFromUtc(utc) != versatz ||
            lokal - versatz != ms / 1000)
            return static_cast<double>(ms);
        // From the change before: local times after it that the offset before cannot name.
        const QTimeZone::OffsetData vorher = m_zone->previousTransition(utc.addMSecs(1));
        m_von = std::numeric_limits<long long>::min();
        if (vorher.atUtc.isValid()) {
            const long long wechsel = vorher.atUtc.toSecsSinceEpoch();
            const int davor = m_zone->offsetFromUtc(vorher.atUtc.addSecs(-1));
            m_von = wechsel + std::max(versatz, davor);
        }
        // To the change after: local times before it that the offset after cannot name.
        const QTimeZone::OffsetData nachher = m_zone->nextTransition(utc);
        m_bis = std::numeric_limits<long long>::max();
        if (nachher.atUtc.isValid())
            m_bis = nachher.atUtc.toSecsSinceEpoch() + std::min(versatz, nachher.offsetFromUtc);
        m_versatz = versatz;
        return static_cast<double>(ms);
    }

    std::optional<QTimeZone> m_zone;
    // Local seconds since 1970 in [m_von, m_bis) are m_versatz seconds ahead of UTC.
    long long m_von = 0;
    long long m_bis = 0;
    long long m_versatz = 0;
};

} // namespace

double ms_lokal(const QDate& tag, const QTime& zeit) {
    return static_cast<double>(QDateTime(tag, zeit).toMSecsSinceEpoch());
}

void Messreihe::setzen(std::span<const Titration> saetze) {
    m_punkte.clear();
    m_punkte.reserve(saetze.size());
    Zeitskala skala;
    for (const Titration& t : saetze) {
        if (std::isfinite(t.ergebnis_wert))
            m_punkte.push_back({t.zeitpunkt.schluessel(), skala.ms(t.zeitpunkt), t.ergebnis_wert});
    }
    ordnen();
}

void Messreihe::setzen(const Satzliste& saetze, const std::vector<bool>& ausgelassen) {
    m_punkte.clear();
    m_punkte.reserve(saetze.size());
    Zeitskala skala;
    for (std::size_t i = 0; i < saetze.size(); ++i) {
        const double wert = saetze.wert(i, Satzliste::ergebnis);
        if (std::isfinite(wert) && (i >= ausgelassen.size() || !ausgelassen[i]))
            m_punkte.push_back({saetze.schluessel(i), skala.ms(saetze.zeitpunkt(i)), wert});
    }
    ordnen();
}

void Messreihe::ordnen() {
    // A log is written in the order of time; a clock set back or a hand edit may break it.
    const auto frueher = [](const Punkt& a, const Punkt& b) {
        return a.schluessel < b.schluessel;
    };
    if (!std::is_sorted(m_punkte.begin(), m_punkte.end(), frueher))
        std::stable_sort(m_punkte.begin(), m_punkte.end(), frueher);
    // Local times in order are points in time in order; this holds it where the time zone has
    // gaps it does not report.
    for (std::size_t i = 1; i < m_punkte.size(); ++i)
        m_punkte[i].zeit = std::max(m_punkte[i].zeit, m_punkte[i - 1].zeit);

    const std::size_t bloecke = m_punkte.size() / block;
    m_block_tief.assign(bloecke, 0);
    m_block_hoch.assign(bloecke, 0);
    for (std::size_t k = 0; k < bloecke; ++k) {
        std::size_t tief = k * block;
        std::size_t hoch = tief;
        for (std::size_t i = tief + 1; i < (k + 1) * block; ++i) {
            if (m_punkte[i].wert < m_punkte[tief].wert)
                tief = i;
            if (m_punkte[i].wert > m_punkte[hoch].wert)
                hoch = i;
        }
        m_block_tief[k] = tief;
        m_block_hoch[k] = hoch;
    }
}

std::pair<std::size_t, std::size_t> Messreihe::tage(const QDate& von, const QDate& bis) const {
    const auto vor = [](const Punkt& p, long long s) {
        return p.schluessel < s;
    };
    const std::size_t erster =
        von.isValid() ? static_cast<std::size_t>(std::lower_bound(m_punkte.begin(), m_punkte.end(),
                                                                  tagesschluessel(von), vor) -
                                                 m_punkte.begin())
                      : 0;
    if (!bis.isValid())
        return {erster, m_punkte.size()};
    // The end of the day bis: the first record of the next day.
    const std::size_t ende = static_cast<std::size_t>(
        std::lower_bound(m_punkte.begin(), m_punkte.end(), tagesschluessel(bis) + 1'000'000, vor) -
        m_punkte.begin());
    return {erster, std::max(erster, ende)};
}

std::size_t Messreihe::ab(double zeit) const {
    return ab(zeit, 0, m_punkte.size());
}

std::size_t Messreihe::ab(double zeit, std::size_t von, std::size_t bis) const {
    const auto anfang = m_punkte.begin() + static_cast<std::ptrdiff_t>(von);
    const auto ende = m_punkte.begin() + static_cast<std::ptrdiff_t>(bis);
    return static_cast<std::size_t>(
        std::lower_bound(anfang, ende, zeit, [](const Punkt& p, double z) { return p.zeit < z; }) -
        m_punkte.begin());
}

std::pair<std::size_t, std::size_t> Messreihe::extreme(std::size_t a, std::size_t b) const {
    std::size_t tief = a;
    std::size_t hoch = a;
    const auto nehmen = [&](std::size_t t, std::size_t h) {
        if (m_punkte[t].wert < m_punkte[tief].wert)
            tief = t;
        if (m_punkte[h].wert > m_punkte[hoch].wert)
            hoch = h;
    };
    std::size_t i = a + 1;
    // Whole blocks by what is kept of them, the records before and after them one by one; in
    // the order of time, so the earliest of equal results stays.
    const std::size_t erster_block = (a + block - 1) / block;
    const std::size_t letzter_block = b / block;
    if (erster_block < letzter_block) {
        for (; i < erster_block * block; ++i)
            nehmen(i, i);
        for (std::size_t k = erster_block; k < letzter_block; ++k)
            nehmen(m_block_tief[k], m_block_hoch[k]);
        i = letzter_block * block;
    }
    for (; i < b; ++i)
        nehmen(i, i);
    return {tief, hoch};
}

std::vector<Messreihe::Spalte> Messreihe::verdichten(std::size_t a, std::size_t b, double links,
                                                     double rechts, int spalten) const {
    std::vector<Spalte> ergebnis;
    if (spalten <= 0 || !(rechts > links))
        return ergebnis;
    const double breite = (rechts - links) / spalten;
    std::size_t i = a;
    const std::size_t ende = std::min(b, m_punkte.size());
    while (i < ende) {
        // The column of the next record, so that empty columns cost nothing.
        const int spalte = std::clamp(
            static_cast<int>(std::floor((m_punkte[i].zeit - links) / breite)), 0, spalten - 1);
        std::size_t j = spalte == spalten - 1 ? ende : ab(links + (spalte + 1) * breite, i, ende);
        j = std::max(j, i + 1);
        const auto [tief, hoch] = extreme(i, j);
        if (!ergebnis.empty() && ergebnis.back().spalte == spalte) {
            // A record on the edge of its column that rounding put into the next one.
            Spalte& s = ergebnis.back();
            if (m_punkte[tief].wert < m_punkte[s.tief].wert)
                s.tief = tief;
            if (m_punkte[hoch].wert > m_punkte[s.hoch].wert)
                s.hoch = hoch;
            s.anzahl += j - i;
        } else {
            ergebnis.push_back({spalte, i, j - i, tief, hoch});
        }
        i = j;
    }
    return ergebnis;
}

Zeitpunkt Messreihe::zeitpunkt(long long schluessel) {
    return Zeitpunkt::aus_schluessel(schluessel);
}
