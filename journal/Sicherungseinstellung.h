#pragma once

#include "calc/sicherung.h"

#include <QDialog>

#include <filesystem>

class QLineEdit;
class QSpinBox;

// Where the backups go and how many are kept: a folder typed or pasted (a USB stick's folder),
// empty for the folder "Sicherungen" beside the journal, and the number of backups to keep.
// Opened window-modal over the batch window; what was chosen is read after "OK".
class Sicherungseinstellung : public QDialog {
    Q_OBJECT

public:
    // daten: the folder of chargen.db, whose folder of backups is the default.
    Sicherungseinstellung(const Sicherungswahl& wahl, const std::filesystem::path& daten,
                          QWidget* eltern);

    Sicherungswahl wahl() const;

private:
    QLineEdit* m_ordner;
    QSpinBox* m_behalten;
};
