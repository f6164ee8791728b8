#pragma once

#include "calc/kosten.h"

#include <QString>

#include <optional>
#include <vector>

class Chargenbuch;

// The price list of the journal (table preis): what oil, methanol, catalyst and energy cost from
// which day on. Each change is one transaction of the journal; a journal too old to hold the
// list (one that could not be brought up to date) reads as an empty list.
class Preisliste {
public:
    // An entry with its key in the journal.
    struct Eintrag {
        long long id = 0;
        Preis preis;
    };

    explicit Preisliste(Chargenbuch& buch);

    // Every entry, by kind, then by day, then in the order they were made; nothing (and
    // fehler()) when the list cannot be read.
    std::optional<std::vector<Eintrag>> lesen();
    // The entries as the calculations take them; empty when they cannot be read.
    std::vector<Preis> preise();

    // A valid entry (preis_pruefen) added, changed or taken out; false and fehler() when it is
    // not valid, no longer there or cannot be written.
    bool hinzufuegen(const Preis& preis);
    bool aendern(long long id, const Preis& preis);
    bool loeschen(long long id);

    const QString& fehler() const { return m_fehler; }

private:
    bool schreiben(const QString& sql, long long id, const Preis* preis, const QString& was);

    Chargenbuch& m_buch;
    QString m_fehler;
};
