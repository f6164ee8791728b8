// The floor for what the main window shows: a bare Qt Widgets window with the same widgets (the
// menu bar and its menus, the two bold headings, the seven buttons, the tiny entry field, in
// the same grid) and a clock that sets the time once a second, the way any window that shows
// seconds must. No settings, no logs, no program logic: what it costs, the widgets cost.
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTime>
#include <QTimer>

namespace {

QLabel* ueberschrift(const QString& text, QWidget* eltern) {
    auto* label = new QLabel(text, eltern);
    QFont schrift = label->font();
    schrift.setBold(true);
    schrift.setPointSize(12);
    label->setFont(schrift);
    return label;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow fenster;
    fenster.setWindowTitle(QStringLiteral("Gleiches Fenster"));

    QMenuBar* leiste = fenster.menuBar();
    QMenu* programm = leiste->addMenu(QStringLiteral("Pr&ogramm"));
    for (const char* text : {"&Verlauf", "&Chargen", "be&enden"})
        programm->addAction(QString::fromUtf8(text));
    QMenu* einstellung = leiste->addMenu(QStringLiteral("&Einstellungen"));
    for (const char* text : {"Glycerin&einstellungen", "&Log-Dateien löschen"})
        einstellung->addAction(QString::fromUtf8(text));
    leiste->addAction(QStringLiteral("&Hilfe"));
    QMenu* info = leiste->addMenu(QStringLiteral("&Info"));
    for (const char* text : {"&über", "&Version"})
        info->addAction(QString::fromUtf8(text));

    auto* flaeche = new QWidget(&fenster);
    flaeche->setAutoFillBackground(true);
    fenster.setCentralWidget(flaeche);
    auto* raster = new QGridLayout(flaeche);
    raster->setContentsMargins(14, 10, 14, 4);
    raster->setHorizontalSpacing(12);
    raster->setVerticalSpacing(10);
    raster->addWidget(ueberschrift(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")),
                                   flaeche), 0, 0);
    QLabel* zeit = ueberschrift(QString(), flaeche);
    zeit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    raster->addWidget(zeit, 0, 1);
    const char* knoepfe[] = {"&FFA - Berechnung", "&KAT - Berechnung", "&1. Umesterung",
                             "&2. Umesterung", "&Glycerinverladung", "&Produktionszeit"};
    for (int i = 0; i < 6; ++i) {
        auto* knopf = new QPushButton(QString::fromUtf8(knoepfe[i]), flaeche);
        knopf->setMinimumSize(170, 34);
        raster->addWidget(knopf, 1 + i / 2, i % 2);
    }
    auto* ende = new QPushButton(QStringLiteral("&Beenden"), flaeche);
    ende->setMinimumSize(120, 34);
    raster->addWidget(ende, 4, 0, 1, 2, Qt::AlignHCenter);
    auto* feld = new QLineEdit(flaeche);
    feld->setFrame(false);
    feld->setFixedSize(6, 6);
    feld->setReadOnly(true);
    QPalette unsichtbar = feld->palette();
    unsichtbar.setColor(QPalette::Base, unsichtbar.color(QPalette::Window));
    feld->setPalette(unsichtbar);
    raster->addWidget(feld, 5, 0, Qt::AlignLeft | Qt::AlignBottom);
    raster->setRowMinimumHeight(4, 44);

    // Wakes when the shown second changes, and repaints the time label alone.
    QTimer uhr;
    uhr.setSingleShot(true);
    uhr.setTimerType(Qt::PreciseTimer);
    const auto ticken = [&] {
        const QTime jetzt = QTime::currentTime();
        zeit->setText(jetzt.toString(QStringLiteral("hh:mm:ss")));
        uhr.start(1000 - jetzt.msec() + 2);
    };
    QObject::connect(&uhr, &QTimer::timeout, ticken);
    ticken();

    fenster.setFixedSize(fenster.sizeHint());
    fenster.show();
    zeit->setFixedSize(zeit->size());
    return app.exec();
}
