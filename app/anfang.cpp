#include "app/anfang.h"

#include "app/start.h"
#include "settings/einstellungen.h"
#include "settings/profildatei.h"

namespace {

// What is wrong with a system.ini the program cannot start from; empty when it can.
QString systemini_fehler(Dateizustand zustand) {
    const QString name = QString::fromLatin1(systemini::datei);
    switch (zustand) {
    case Dateizustand::lesbar:
        break;
    case Dateizustand::fehlt:
        return QStringLiteral("Die Datei '%1' fehlt !").arg(name);
    case Dateizustand::keine_datei:
        return QStringLiteral("'%1' ist keine Datei, sondern ein Ordner oder ein Gerät !")
            .arg(name);
    case Dateizustand::nicht_lesbar:
        return QStringLiteral("Die Datei '%1' kann nicht gelesen werden !").arg(name);
    case Dateizustand::kein_profil:
        return QStringLiteral("Die Datei '%1' ist als UTF-16 gespeichert und kann nicht "
                              "gelesen werden. Bitte speichern Sie sie als ANSI- oder "
                              "UTF-8-Datei !")
            .arg(name);
    }
    return {};
}

} // namespace

std::nullptr_t anfang::abbrechen(const Ablageergebnis& ergebnis) {
    m_umgebung.dialoge.meldung(nullptr, QString::fromStdString(ablagefehler_text(ergebnis)),
                               QStringLiteral("kritischer fehler !"), Symbol::kritisch);
    return nullptr;
}

std::unique_ptr<start> anfang::starten(const std::filesystem::path& programmordner,
                                       const Ordnervariablen& werte) {
    const Ablageergebnis ergebnis = ablage_einrichten(programmordner, werte);
    if (ergebnis.fehler != Ablagefehler::keiner)
        return abbrechen(ergebnis);
    m_umgebung.ablage = ergebnis.ablage;
    return starten();
}

std::unique_ptr<start> anfang::starten() {
    Dialoge& dialoge = m_umgebung.dialoge;
    // The file is read once whole before anything else, and the values come from that one read:
    // a file that cannot be read as the program's settings ends the program with the reason,
    // and nothing is ever written to it.
    const Profilauszug systemini = systemini_lesen(m_umgebung.ablage.einstellungen);
    const QString fehler = systemini_fehler(systemini.zustand());
    if (!fehler.isEmpty()) {
        dialoge.meldung(nullptr, fehler, QStringLiteral("kritischer fehler !"), Symbol::kritisch);
        return nullptr;
    }
    // A value that cannot be used is a warning, one out of the usual range a hint.
    variablen_laden(systemini, m_umgebung.speicher, [&dialoge](const Ladehinweis& hinweis) {
        dialoge.meldung(
            nullptr, QString::fromStdString(hinweis.text), QString::fromStdString(hinweis.titel),
            hinweis.art == Ladehinweis::Art::fehlerhaft ? Symbol::warnung : Symbol::information);
    });
    auto hauptfenster = std::make_unique<start>(m_umgebung);
    hauptfenster->show();
    hauptfenster->activateWindow();
    return hauptfenster;
}
