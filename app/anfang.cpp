#include "app/anfang.h"

#include "app/start.h"
#include "settings/einstellungen.h"

std::nullptr_t anfang::abbrechen(const Ablageergebnis& ergebnis) {
    m_umgebung.dialoge.meldung(nullptr, QString::fromStdString(ablagefehler_text(ergebnis)),
                               QStringLiteral("kritischer fehler !"), Symbol::kritisch);
    return nullptr;
}

std::unique_ptr<start> anfang::starten(const std::filesystem::path& programmordner,
                                       const Umgebungswerte& werte) {
    const Ablageergebnis ergebnis = ablage_einrichten(programmordner, werte);
    if (ergebnis.fehler != Ablagefehler::keiner)
        return abbrechen(ergebnis);
    m_umgebung.ablage = ergebnis.ablage;
    return starten();
}

std::unique_ptr<start> anfang::starten() {
    Dialoge& dialoge = m_umgebung.dialoge;
    if (!Datei_check(systemdatei(m_umgebung.ablage.einstellungen)))
        return abbrechen({Ablagefehler::systemdatei_fehlt, {}, {}});
    // A value that cannot be used is a warning, one out of the usual range a hint.
    variablen_laden(m_umgebung.ablage.einstellungen, m_umgebung.speicher,
                    [&dialoge](const Ladehinweis& hinweis) {
                        dialoge.meldung(nullptr, QString::fromStdString(hinweis.text),
                                        QString::fromStdString(hinweis.titel),
                                        hinweis.art == Ladehinweis::Art::fehlerhaft
                                            ? Symbol::warnung
                                            : Symbol::information);
                    });
    auto hauptfenster = std::make_unique<start>(m_umgebung);
    hauptfenster->show();
    hauptfenster->activateWindow();
    return hauptfenster;
}
