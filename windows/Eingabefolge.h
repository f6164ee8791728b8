#pragma once

#include "numbers/kernbibliothek.h"

#include <QObject>

#include <vector>

class Eingabefeld;

// The fields of a calculation window, filled one after the other. Enter or Tab in a field
// before the last turns it grey (and locks it, where the window says so) and opens the next
// one; Enter or Tab in the last field is the window's own step. A click into the first field
// starts the entry over.
class KARVOLEN_KERN Eingabefolge : public QObject {
    Q_OBJECT

public:
    struct Feld {
        Eingabefeld* feld;
        bool gesperrt_wenn_bestaetigt;
    };

    Eingabefolge(std::vector<Feld> felder, QObject* parent);

    // Every field emptied, the first active, the others waiting. The focus is not moved.
    void neuBeginnen();

    Eingabefeld* erstes() const { return m_felder.front().feld; }
    Eingabefeld* letztes() const { return m_felder.back().feld; }

signals:
    void letztesBestaetigt();
    // After a start over by a click into the first field, so the window empties its results.
    void neuBegonnen();

private:
    void bestaetige(std::size_t index);

    std::vector<Feld> m_felder;
};
