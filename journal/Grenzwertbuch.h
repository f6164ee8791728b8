#pragma once

#include "calc/grenzwerte.h"

#include <QString>

#include <optional>

class Chargenbuch;

// The limits of the batches' results, kept in the journal (table grenzwert, one row for each
// limit that is set). A journal too old to hold them reads as no limits set.
class Grenzwertbuch {
public:
    explicit Grenzwertbuch(Chargenbuch& buch);

    // The limits; nothing (and fehler()) when they cannot be read. A stored value the limits
    // cannot take (no number of 0 or more, a wash water beyond Emulsion) is not set.
    std::optional<Grenzwerte> lesen();
    // Replaces all limits in one transaction; false and fehler() when they are not valid
    // (grenzwerte_pruefen) or cannot be written.
    bool speichern(const Grenzwerte& grenzen);

    const QString& fehler() const { return m_fehler; }

private:
    Chargenbuch& m_buch;
    QString m_fehler;
};
