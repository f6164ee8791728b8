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
#ifdef _WIN32
    // A path built from a narrow string means the ANSI code page there; the wide form keeps a
    // folder name in any script.
    const std::filesystem::path verzeichnis(QApplication::applicationDirPath().toStdWString());
#else
    const std::filesystem::path verzeichnis(QApplication::applicationDirPath().toStdString());
#endif
    Umgebung umgebung{dialoge, shell, uhr, speicher, verzeichnis};

    anfang startschritt(umgebung);
    const auto hauptfenster = startschritt.starten();
    if (!hauptfenster)
        return 1;
    QObject::connect(hauptfenster.get(), &start::programmende, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    return app.exec();
}
