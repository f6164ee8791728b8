#pragma once

#include "calc/glycerinbestand.h"
#include "calc/kosten.h"
#include "calc/lieferanten.h"
#include "calc/vorrat.h"

#include <QString>

#include <optional>
#include <vector>

class Chargenbuch;

// What the journal holds beside the batches for the stock: the glycerin's pick-ups and the
// deliveries of oil, methanol and catalyst, and what the batches drained, used and titrated,
// read for the stock and the supplier view. Each read is one read transaction, each change one
// write transaction of the journal (Chargenbuch::lesen, Chargenbuch::aendern).
//
// A journal of an older schema that could not be brought up to date (write-protected) has no
// tables for pick-ups and deliveries: their lists read as empty, and adding is refused with a
// message that says why.
class Lagerbuch {
public:
    explicit Lagerbuch(Chargenbuch& buch);

    struct Abholeintrag {
        long long id = 0;
        Glycerinabholung abholung;
    };
    struct Liefereintrag {
        long long id = 0;
        Lieferung lieferung;
    };

    // Newest first (day, then the order they were entered in); nothing when the journal cannot
    // be read (fehler()).
    std::optional<std::vector<Abholeintrag>> abholungen();
    std::optional<std::vector<Liefereintrag>> lieferungen();

    // Checks the entry (abholung_pruefen, lieferung_pruefen), stores it with the name of who
    // took or delivered it without surrounding blanks, and gives its id. Nothing, and fehler(),
    // when it is not valid or could not be stored.
    std::optional<long long> abholungHinzufuegen(const Glycerinabholung& abholung);
    std::optional<long long> lieferungHinzufuegen(const Lieferung& lieferung);

    // False, and fehler(), when the entry could not be deleted or is no longer there.
    bool abholungLoeschen(long long id);
    bool lieferungLoeschen(long long id);

    // The glycerin each batch drained (nothing where a batch has none).
    std::optional<std::vector<std::optional<double>>> abgelassen();
    // What each batch used (verbrauch_der_charge of its oil and stored stage quantities), from
    // the oldest batch (date, then the order of creation) to the newest.
    std::optional<std::vector<Verbrauch>> verbraeuche();
    // Each batch's oil source, day and FFA results, for the supplier view.
    std::optional<std::vector<Oelprobe>> oelproben();

    // Why pick-ups and deliveries cannot be entered in this journal: an older one that cannot be
    // brought up to date. Nothing when they can (or the journal is not open: adding says why).
    std::optional<QString> nichtEintragbar() const;

    // The message of the last operation that failed.
    const QString& fehler() const { return m_fehler; }

private:
    // True when the journal has the tables of pick-ups and deliveries.
    bool hatLagertabellen() const;
    // The refusal for an older journal, or nothing when it may take entries.
    std::optional<QString> zuAlt(const QString& was) const;
    bool zeileLoeschen(const QString& tabelle, long long id, const QString& was);

    Chargenbuch& m_buch;
    QString m_fehler;
};
