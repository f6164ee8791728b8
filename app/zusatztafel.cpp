/*
 * Builds the one table of makers that both the loadable module and the bound-in build hand out. It
 * is a function-local static, filled on the first call. Each maker creates its window or dialog
 * with new and returns it.
 */
#include "app/zusatzfenster.h"

#include "windows/Verlaufsfenster.h"
#include "windows/chargen_fenster.h"

#include <QPrintDialog>

namespace {

Kindfenster* verlauf_erzeugen(Umgebung& umgebung) {
    return new Verlaufsfenster(umgebung);
}

Kindfenster* chargen_erzeugen(Umgebung& umgebung) {
    return new chargen_fenster(umgebung);
}

QDialog* druckdialog_bauen(QWidget* eltern, QPrinter& drucker) {
    auto* box = new QPrintDialog(&drucker, eltern);
    box->setWindowTitle(QStringLiteral("Drucken"));
    return box;
}

} // namespace

const Zusatzfenster& zusatzfenster_tafel() {
    static const Zusatzfenster tafel{&verlauf_erzeugen, &chargen_erzeugen, &druckdialog_bauen};
    return tafel;
}
