#pragma once

#include "windows/Kindfenster.h"

#include <string>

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
    // Writes one key of section "Setup"; tells the user when the file could not be written.
    bool schreiben(const char* schluessel, const std::string& wert);
    // True when min <= wert <= max; otherwise the user hears that "was" is too low or high.
    bool inGrenzen(double wert, double min, double max, const QString& was);
    void melden(const QString& text);

    QLineEdit* m_dichte;
    QLineEdit* m_gesamtmasse;
};
