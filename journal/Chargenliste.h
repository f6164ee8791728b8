#pragma once

#include "journal/Chargenbuch.h"

#include <QGroupBox>

#include <utility>
#include <vector>

class QLineEdit;
class QTreeWidget;

// The list of all batches in the batch window, newest first, with a search by number or oil
// source. Choosing a batch is announced (gewaehlt); what happens then is the window's affair.
class Chargenliste : public QGroupBox {
    Q_OBJECT

public:
    explicit Chargenliste(QWidget* eltern);

    // Shows these batches in their order, the one with the id auswahl chosen (0: none), as far
    // as the search lets them through. Sends no gewaehlt().
    void fuellen(const std::vector<Chargenzeile>& zeilen, long long auswahl);

    // No batch chosen. Sends no gewaehlt().
    void auswahlAufheben();

    QLineEdit* suchfeld() const { return m_suche; }
    QTreeWidget* tabelle() const { return m_liste; }

signals:
    // The user chose the batch with this id.
    void gewaehlt(long long id);

private:
    void filtern();
    void auswahlGeaendert();

    QLineEdit* m_suche;
    QTreeWidget* m_liste;
    // Row by row: the number and the oil source the search looks at, and whether the row is
    // hidden now.
    std::vector<std::pair<QString, QString>> m_suchtexte;
    std::vector<bool> m_verborgen;
};
