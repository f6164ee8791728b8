#include "app/Einzelstart.h"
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

    // A second copy on the same folder writes nothing: it fetches the running one and ends.
    Einzelstart einzelstart(umgebung.verzeichnis);
    if (!einzelstart.alsErsterStarten()) {
        einzelstart.laufendesNachVorne();
        dialoge.meldung(nullptr,
                        QStringLiteral("Karvolen läuft bereits ! Bitte verwenden Sie das "
                                       "geöffnete Fenster."),
                        QStringLiteral("Hinweis"), Symbol::information);
        return 0;
    }

    anfang startschritt(umgebung);
    const auto hauptfenster = startschritt.starten();
    if (!hauptfenster)
        return 1;
    QObject::connect(&einzelstart, &Einzelstart::nachVorneGewuenscht, hauptfenster.get(),
                     &start::nachVorne);
    QObject::connect(hauptfenster.get(), &start::programmende, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    return app.exec();
}
