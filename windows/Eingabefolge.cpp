/*
 * Moves the entry from field to field: each field's confirmation is tied to its index, and a click
 * into the first field restarts the sequence. The order of the field list decides the order of
 * entry.
 */
#include "windows/Eingabefolge.h"

#include "numbers/Eingabefeld.h"

Eingabefolge::Eingabefolge(std::vector<Feld> felder, QObject* parent)
    : QObject(parent)
    , m_felder(std::move(felder)) {
    for (std::size_t i = 0; i < m_felder.size(); ++i) {
        // The index is captured by value, so each field confirms its own position.
        connect(m_felder[i].feld, &Eingabefeld::bestaetigt, this, [this, i] { bestaetige(i); });
    }
    connect(erstes(), &Eingabefeld::angeklickt, this, [this] {
        neuBeginnen();
        emit neuBegonnen();
    });
}

void Eingabefolge::neuBeginnen() {
    for (const Feld& f : m_felder) {
        f.feld->clear();
        f.feld->warten();
    }
    erstes()->aktivieren();
}

void Eingabefolge::bestaetige(std::size_t index) {
    // The last field is left as it is and only signals the window.
    if (index + 1 == m_felder.size()) {
        emit letztesBestaetigt();
        return;
    }
    Eingabefeld* feld = m_felder[index].feld;
    feld->setGrau(true);
    if (m_felder[index].gesperrt_wenn_bestaetigt)
        feld->setReadOnly(true);
    Eingabefeld* naechstes = m_felder[index + 1].feld;
    naechstes->aktivieren();
    naechstes->setFocus(Qt::OtherFocusReason);
}
