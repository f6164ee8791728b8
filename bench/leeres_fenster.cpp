// The floor the program's start-up is measured against: a bare Qt Widgets window with one
// button, built by the same CMake with the same flags, nothing else.
#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget fenster;
    fenster.setWindowTitle(QStringLiteral("Leeres Fenster"));
    auto* raster = new QVBoxLayout(&fenster);
    raster->addWidget(new QPushButton(QStringLiteral("&Beenden"), &fenster));
    fenster.show();
    return app.exec();
}
