#include "QtUmgebung.h"
#include "anfang.h"
#include "start.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Karvolen"));
    // The program ends through its main window only, never because a child window closed.
    QApplication::setQuitOnLastWindowClosed(false);

    // Qt's own texts in German, such as the context menu of a text box.
    QTranslator qt_deutsch;
    if (qt_deutsch.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qt_deutsch);

    QtDialoge dialoge;
    QtShell shell;
    Systemuhr uhr;
    Umgebung umgebung{dialoge, shell, uhr,
                      std::filesystem::path(QApplication::applicationDirPath().toStdString())};

    anfang startschritt(umgebung);
    const auto hauptfenster = startschritt.starten();
    if (!hauptfenster)
        return 1;
    QObject::connect(hauptfenster.get(), &start::programmende, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    return app.exec();
}
