#pragma once

#include "windows/Journal.h"

#include <QObject>

// The plugin's entry: makes the history and batch windows and the print dialog for the program.
class Journalplugin : public QObject, public Journal {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID Journal_iid FILE "journal.json")
    Q_INTERFACES(Journal)

public:
    Kindfenster* verlaufsfenster(Umgebung& umgebung) override;
    Kindfenster* chargenfenster(Umgebung& umgebung) override;
    QDialog* druckdialog(QWidget* eltern, QPrinter& drucker) override;
};
