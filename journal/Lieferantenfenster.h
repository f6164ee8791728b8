#pragma once

#include "journal/Lagerdialog.h"

class QLabel;
class QTreeWidget;

// "Lieferanten": how the oil of each source has been, from the batches and their FFA
// titrations: the number of batches, the mean FFA, its spread, the worst batch, the first and
// the last day. The table sorts by any column (a click on its caption, or the keys of the
// header); a source whose mean lies above the two-stage band is marked: its oil needs the acid
// pre-treatment as a rule.
class Lieferantenfenster : public Lagerdialog {
    Q_OBJECT

public:
    Lieferantenfenster(Umgebung& umgebung, Chargenbuch& buch, QWidget* eltern);

private:
    void fuellen();

    QTreeWidget* m_liste;
    QLabel* m_warnung;
};
