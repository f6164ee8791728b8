#pragma once

#include "calc/kosten.h"

#include <QDialog>

#include <optional>
#include <vector>

class Chargenbuch;
class QDate;
class QDateEdit;
class QLabel;

// "Summe eines Zeitraums": the batches dated from one day to another, both included, with the
// fuel they gave, their material cost at the prices each batch stored, and the cost per litre
// over the batches that have both (zeitraum_summieren). It follows the two dates as they change.
class Summendialog : public QDialog {
    Q_OBJECT

public:
    Summendialog(Chargenbuch& buch, const QDate& von, const QDate& bis, QWidget* eltern);

    // What the batches of the period cost, each from its stored quantities and prices; nothing
    // (and buch.fehler()) when they cannot be read. A journal too old to hold fuel and prices
    // gives its batches without either.
    static std::optional<std::vector<Chargenkosten>>
    kostenLesen(Chargenbuch& buch, const std::string& von, const std::string& bis);

private:
    void rechnen();

    Chargenbuch& m_buch;
    QDateEdit* m_von;
    QDateEdit* m_bis;
    QLabel* m_chargen;
    QLabel* m_liter;
    QLabel* m_material;
    QLabel* m_je_liter;
    QLabel* m_meldung;
};
