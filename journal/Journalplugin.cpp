/*
 * Plugin entry: each call creates a new window or a print dialog for the caller's printer, titled
 * "Drucken", and returns it.
 */
#include "journal/Journalplugin.h"

#include "journal/Chargenfenster.h"
#include "journal/Verlaufsfenster.h"

#include <QPrintDialog>

Kindfenster* Journalplugin::verlaufsfenster(Umgebung& umgebung) {
    return new Verlaufsfenster(umgebung);
}

Kindfenster* Journalplugin::chargenfenster(Umgebung& umgebung) {
    return new Chargenfenster(umgebung);
}

QDialog* Journalplugin::druckdialog(QWidget* eltern, QPrinter& drucker) {
    auto* box = new QPrintDialog(&drucker, eltern);
    box->setWindowTitle(QStringLiteral("Drucken"));
    return box;
}
