#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;
class QPushButton;

// The choice of a backup to restore: the finished backups of the folder, newest first, each by
// its day and minute ("13.12.2026 07:12", a second one of the same minute "(2)"). Opened
// window-modal over the batch window; "Wiederherstellen …" or a double click accepts.
class Sicherungsauswahl : public QDialog {
    Q_OBJECT

public:
    // namen: the backup folders' names, newest first; ordner: where they are, as shown.
    Sicherungsauswahl(const std::vector<std::string>& namen, const QString& ordner,
                      QWidget* eltern);

    // The name of the chosen backup's folder; empty when none is chosen.
    std::string gewaehlt() const;

private:
    QListWidget* m_liste;
    QPushButton* m_wiederherstellen;
};
