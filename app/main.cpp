#include "app/QtUmgebung.h"
#include "app/anfang.h"
#include "app/start.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Karvolen"));
    // The program ends through its main window only, never because a child window closed.
    QApplication::setQuitOnLastWindowClosed(false);

    QTranslator qt_deutsch;
    qt_deutsch_laden(qt_deutsch);

    QtDialoge dialoge;
    QtShell shell;
    Systemuhr uhr;
    Speicher speicher;
    Umgebung umgebung{dialoge, shell, uhr, speicher,
                      std::filesystem::path(QApplication::applicationDirPath().toStdString())};

    anfang startschritt(umgebung);
    const auto hauptfenster = startschritt.starten();
    if (!hauptfenster)
        return 1;
    QObject::connect(hauptfenster.get(), &start::programmende, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    return app.exec();
}
