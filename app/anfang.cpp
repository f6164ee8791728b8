#include "app/anfang.h"

#include "app/start.h"
#include "settings/einstellungen.h"

std::unique_ptr<start> anfang::starten() {
    Dialoge& dialoge = m_umgebung.dialoge;
    if (!Datei_check(systemdatei(m_umgebung.verzeichnis))) {
        dialoge.meldung(nullptr, QStringLiteral("Die Datei 'system.ini' fehlt !"),
                        QStringLiteral("kritischer fehler !"), Symbol::kritisch);
        return nullptr;
    }
    // A value that cannot be used is a warning, one out of the usual range a hint.
    variablen_laden(
        m_umgebung.verzeichnis, m_umgebung.speicher, [&dialoge](const Ladehinweis& hinweis) {
            dialoge.meldung(nullptr, QString::fromStdString(hinweis.text),
                            QString::fromStdString(hinweis.titel),
                            hinweis.art == Ladehinweis::Art::fehlerhaft ? Symbol::warnung
                                                                        : Symbol::information);
        });
    auto hauptfenster = std::make_unique<start>(m_umgebung);
    hauptfenster->show();
    hauptfenster->activateWindow();
    return hauptfenster;
}
