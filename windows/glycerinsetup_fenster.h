#pragma once

#include "windows/Kindfenster.h"

#include "settings/einstellungen.h"

class QLineEdit;

// Shows the glycerin density and the permissible total mass of the lorry and changes them,
// each within fixed limits, in the settings file and in the store.
class glycerinsetup_fenster : public Kindfenster {
    Q_OBJECT

public:
    explicit glycerinsetup_fenster(Umgebung& umgebung);

private:
    void laden();
    void dichteAendern();
    void masseAendern();
    // True when the value lies in the range; otherwise the user hears that "was" is too low or
    // too high.
    bool inGrenzen(double wert, const Bereich& bereich, const QString& was);
    // The settings file could not be written; nothing changed.
    void schreibfehlerMelden();
    void melden(const QString& text);

    QLineEdit* m_dichte;
    QLineEdit* m_gesamtmasse;
};
