#pragma once

#include "calc/sicherung.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <optional>

class QLineEdit;
class QSpinBox;

// Where the backups go and how many are kept: a folder chosen with "Durchsuchen …", typed or
// pasted (a USB stick's folder), empty for the folder "Sicherungen" beside the journal, and the
// number of backups to keep. Opened window-modal over the batch window; what was chosen is read
// after "OK".
class Sicherungseinstellung : public QDialog {
    Q_OBJECT

public:
    // The window's folder dialog: the folder chosen, nothing on Cancel.
    using Ordnerwahl = std::function<std::optional<QString>(const QString& vorschlag)>;

    // daten: the folder of chargen.db, whose folder of backups is the default.
    Sicherungseinstellung(const Sicherungswahl& wahl, const std::filesystem::path& daten,
                          Ordnerwahl waehlen, QWidget* eltern);

    Sicherungswahl wahl() const;

private:
    QLineEdit* m_ordner;
    QSpinBox* m_behalten;
};
