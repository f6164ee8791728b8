// The windows of the module loaded at their first use.
#include "app/QtUmgebung.h"
#include "app/zusatzfenster.h"
#include "windows/Umgebung.h"

// Called whenever one of these windows is needed.
const Zusatzfenster* zusatzfenster(Dialoge& dialoge, QWidget* eltern) {
    // Kept across calls once the module has loaded; a failed load leaves it null, so the next call
    // tries again and warns again.
    static const Zusatzfenster* geladen = nullptr;
    if (geladen)
        return geladen;
    QString fehler;
    geladen = zusatzmodul_laden(zusatzmodul_orte(programmordner()), fehler);
    if (!geladen) {
        dialoge.meldung(
            eltern,
            QStringLiteral("Verlauf und Chargen können nicht geöffnet werden: %1").arg(fehler),
            QStringLiteral("Fehler !"), Symbol::warnung);
    }
    return geladen;
}
