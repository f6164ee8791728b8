#include "app/QtUmgebung.h"
#include "app/anfang.h"
#include "app/start.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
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

    anfang startschritt(umgebung);
    const auto hauptfenster = startschritt.starten(programmordner(), umgebungswerte_lesen());
    if (!hauptfenster)
        return 1;
    QObject::connect(hauptfenster.get(), &start::programmende, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    return app.exec();
}
