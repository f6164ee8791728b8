#pragma once

#include <QtPlugin>

class Kindfenster;
class QDialog;
class QPrinter;
class QWidget;
struct Umgebung;

// The history of the titrations, the batch journal and the print dialog: the only windows that
// need Qt SQL and Qt PrintSupport. They live in a plugin of their own (journal/), which the
// program loads when one of them is first asked for, so that a start loads none of those
// libraries. This is the whole of what the program knows of them.
class Journal {
public:
    virtual ~Journal() = default;

    // The window "Verlauf": both titration logs as tables and charts.
    virtual Kindfenster* verlaufsfenster(Umgebung& umgebung) = 0;
    // The window "Chargen": the batch journal.
    virtual Kindfenster* chargenfenster(Umgebung& umgebung) = 0;
    // Qt's print dialog for the printer, titled, not yet shown.
    virtual QDialog* druckdialog(QWidget* eltern, QPrinter& drucker) = 0;
};

#define Journal_iid "de.karvolen.Journal/1.0"
Q_DECLARE_INTERFACE(Journal, Journal_iid)
