#pragma once

#include "windows/Kindfenster.h"

#include "settings/einstellungen.h"

#include <optional>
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
    // True when the value lies in the range; otherwise the user hears that "was" is too low or
    // too high.
    bool inGrenzen(double wert, const Bereich& bereich, const QString& was);
    // The input box's answer; nothing on Cancel and for an empty answer.
    std::optional<std::string> fragen(const QString& aufforderung, const QString& titel);
    // Tells the user whether the change was written; after a change the window shows it.
    void gespeichert(bool geschrieben);
    void melden(const QString& text);

    QLineEdit* m_dichte;
    QLineEdit* m_gesamtmasse;
};
