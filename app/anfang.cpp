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
    variablen_laden(m_umgebung.verzeichnis,
                    [&dialoge](const std::string& text, const std::string& titel, Symbol symbol) {
                        dialoge.meldung(nullptr, QString::fromStdString(text),
                                        QString::fromStdString(titel), symbol);
                    });
    auto hauptfenster = std::make_unique<start>(m_umgebung);
    hauptfenster->show();
    hauptfenster->activateWindow();
    return hauptfenster;
}
