#pragma once

#include "journal/Grenzwertbuch.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

// "Grenzwerte": the limits of a batch's results, an empty field a limit not set. "Speichern"
// stores them in the journal when they are valid (grenzwerte_pruefen) and closes; what is wrong
// is said in the dialog, the focus on its field. Batches beyond a limit are flagged in the
// window, the list and on the sheet.
//
// Opened with open(); accepted() once the limits are stored.
class Grenzwertdialog : public QDialog {
    Q_OBJECT

public:
    Grenzwertdialog(Chargenbuch& buch, QWidget* eltern);

private:
    void speichern();

    Grenzwertbuch m_buch;
    QLineEdit* m_seife;
    QLineEdit* m_ausfall;
    QComboBox* m_waschbild;
    QLineEdit* m_ausbeute;
    QLabel* m_meldung;
};
