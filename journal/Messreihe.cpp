#include "journal/Messreihe.h"

#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

long long tagesschluessel(const QDate& tag) {
    return ((tag.year() * 100LL + tag.month()) * 100 + tag.day()) * 1'000'000;
}

// Local times as milliseconds since 1970. Asking the time zone costs a lookup in the C library
// each time; a day with the same offset from UTC at its start and at its end takes that offset
// for all its records, and a day on which summer time begins or ends asks for each record.
class Zeitskala {
public:
    double ms(const Zeitpunkt& z) {
        if (z.jahr != m_jahr || z.monat != m_monat || z.tag != m_tag) {
            m_jahr = z.jahr;
            m_monat = z.monat;
            m_tag = z.tag;
            m_datum = QDate(z.jahr, z.monat, z.tag);
            m_jd = m_datum.toJulianDay();
            const int frueh = QDateTime(m_datum, QTime(0, 0)).offsetFromUtc();
            const int spaet = QDateTime(m_datum, QTime(23, 59, 59)).offsetFromUtc();
            m_versatz = frueh == spaet ? std::optional<int>(frueh) : std::nullopt;
        }
        if (!m_versatz) {
            const QTime zeit(z.stunde, z.minute, z.sekunde);
            const QDateTime lokal(m_datum, zeit);
            // A time that the change to summer time skips (02:30 on that day, written by a
            // clock in another zone or by hand) lies at the change itself.
            if (!lokal.isValid() || lokal.time() != zeit) {
                const QTimeZone::OffsetData wechsel =
                    QTimeZone::systemTimeZone().previousTransition(
                        QDateTime::fromMSecsSinceEpoch(lokal.toMSecsSinceEpoch()));
                if (wechsel.atUtc.isValid())
                    return static_cast<double>(wechsel.atUtc.toMSecsSinceEpoch());
            }
            return static_cast<double>(lokal.toMSecsSinceEpoch());
        }
        const long long sekunden =
            (m_jd - unix_jd) * 86400 + z.stunde * 3600 + z.minute * 60 + z.sekunde - *m_versatz;
        return static_cast<double>(sekunden) * 1000;
    }

private:
    static constexpr qint64 unix_jd = 2440588; // 01.01.1970
    int m_jahr = -1;
    int m_monat = -1;
    int m_tag = -1;
    QDate m_datum;
    qint64 m_jd = 0;
    std::optional<int> m_versatz;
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
    Zeitpunkt z;
    z.sekunde = static_cast<int>(schluessel % 100);
    z.minute = static_cast<int>(schluessel / 100 % 100);
    z.stunde = static_cast<int>(schluessel / 10'000 % 100);
    z.tag = static_cast<int>(schluessel / 1'000'000 % 100);
    z.monat = static_cast<int>(schluessel / 100'000'000 % 100);
    z.jahr = static_cast<int>(schluessel / 10'000'000'000);
    return z;
}
