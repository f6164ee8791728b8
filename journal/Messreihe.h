#pragma once

#include "calc/verlauf.h"

#include <QDate>

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

// The results of a log as points in time, oldest first, kept for a chart that shows any stretch
// of them at any width: the records of a stretch are found by halving, and the lowest and the
// highest result of each block of records are kept, so a stretch of a million records is cut into
// pixel columns without visiting every record.
class Messreihe {
public:
    struct Punkt {
        long long schluessel; // the record's Zeitpunkt::schluessel()
        double zeit;          // when it was, in milliseconds since 1970 (UTC)
        double wert;          // its result
    };

    // The records of one pixel column, [erster, erster + anzahl): the one with the lowest and the
    // one with the highest result (the earliest of equal ones).
    struct Spalte {
        int spalte;
        std::size_t erster;
        std::size_t anzahl;
        std::size_t tief;
        std::size_t hoch;
    };

    // Takes the records in any order; those of the same time keep their order.
    void setzen(std::span<const Titration> saetze);
    // The same from the compact list, without the records marked in `ausgelassen` (by index;
    // a shorter vector leaves out none beyond its end).
    void setzen(const Satzliste& saetze, const std::vector<bool>& ausgelassen = {});

    std::size_t size() const { return m_punkte.size(); }
    bool empty() const { return m_punkte.empty(); }
    const Punkt& operator[](std::size_t i) const { return m_punkte[i]; }

    // The records of the days von to bis, both included, as [first, end); none when bis is
    // before von.
    std::pair<std::size_t, std::size_t> tage(const QDate& von, const QDate& bis) const;
    // The first record at zeit or later.
    std::size_t ab(double zeit) const;
    // The records with the lowest and the highest result within [a, b), a < b; the earliest of
    // equal ones.
    std::pair<std::size_t, std::size_t> extreme(std::size_t a, std::size_t b) const;
    // The records [a, b), which lie within the stretch of time [links, rechts), in spalten equal
    // columns of it: one entry for each column that holds a record, from left to right. The
    // work grows with the columns, not with the records.
    std::vector<Spalte> verdichten(std::size_t a, std::size_t b, double links, double rechts,
                                   int spalten) const;

    // The date and time a key stands for.
    static Zeitpunkt zeitpunkt(long long schluessel);

private:
    // Records of a block: the blocks' lowest and highest are kept.
    static constexpr std::size_t block = 64;

    std::size_t ab(double zeit, std::size_t von, std::size_t bis) const;
    // Sorts the points by time and builds the blocks.
    void ordnen();

    std::vector<Punkt> m_punkte;
    std::vector<std::size_t> m_block_tief;
    std::vector<std::size_t> m_block_hoch;
};

// Milliseconds since 1970 (UTC) of a local date and time.
double ms_lokal(const QDate& tag, const QTime& zeit);
