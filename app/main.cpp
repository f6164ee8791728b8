#include "app/Einzelstart.h"
#include "app/Endesignal.h"
#include "app/Programmstil.h"
#include "app/QtUmgebung.h"
#include "app/anfang.h"
#include "app/start.h"

#include "settings/Dateisystem.h"
#include "settings/dateizugriff.h"

#include <QApplication>
#include <QTranslator>

#ifdef _WIN32
#include <QFont>
#include <QFontDatabase>
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // On Windows the platform's style is windowsvista (the plugin beside the program).
    QApplication::setStyle(new Programmstil);
#ifdef _WIN32
    // The font of Windows' own windows. Qt takes the system's message font, which is Segoe UI
    // unless a theme or an older setting names another.
    if (QFontDatabase::hasFamily(QStringLiteral("Segoe UI"))) {
        QFont schrift = QApplication::font();
        schrift.setFamilies({QStringLiteral("Segoe UI")});
        QApplication::setFont(schrift);
    }
#endif
    QApplication::setApplicationName(QStringLiteral("Karvolen"));
    // The desktop matches the windows with the menu entry karvolen.desktop and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("karvolen"));
    // The program ends through its main window only, never because a child window closed.
    QApplication::setQuitOnLastWindowClosed(false);

    QTranslator qt_deutsch;
    qt_deutsch_laden(qt_deutsch);

    QtDialoge dialoge;
    QtShell shell;
    Systemuhr uhr;
    Speicher speicher;
    // Where the files live is settled by the start-up.
    Umgebung umgebung{dialoge, shell, uhr, speicher, {}};

    // A second copy with the same settings writes nothing: it fetches the running one and ends.
    // Where the settings live is known before anything is written; each user of an installed
    // program has settings of their own.
    const std::filesystem::path ordner = programmordner();
    const Ordnervariablen werte = ordnervariablen_lesen();
    const Ablageergebnis lage = ablage_bestimmen(ordner, werte);
    // The lock lies in the settings folder, which the first start of an installed program has
    // yet to make: without it that start would run unguarded, and a second one beside it.
    if (lage.fehler == Ablagefehler::keiner && lage.ablage.installiert)
        ordner_anlegen(dateisystem(), lage.ablage.einstellungen);
    Einzelstart einzelstart(lage.fehler == Ablagefehler::keiner ? lage.ablage.einstellungen
                                                                : ordner);
    if (!einzelstart.alsErsterStarten()) {
        einzelstart.laufendesNachVorne();
        dialoge.meldung(nullptr,
                        QStringLiteral("Karvolen läuft bereits ! Bitte verwenden Sie das "
                                       "geöffnete Fenster."),
                        QStringLiteral("Hinweis"), Symbol::information);
        return 0;
    }

    anfang startschritt(umgebung);
    const auto hauptfenster = startschritt.starten(ordner, werte);
    if (!hauptfenster)
        return 1;
    QObject::connect(&einzelstart, &Einzelstart::nachVorneGewuenscht, hauptfenster.get(),
                     &start::nachVorne);
    QObject::connect(hauptfenster.get(), &start::programmende, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    // Asked to end by the system (the session ends): as when the window is closed.
    Endesignal ende;
    QObject::connect(&ende, &Endesignal::empfangen, hauptfenster.get(), &QWidget::close);
    return app.exec();
}
