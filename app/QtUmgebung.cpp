#include "app/QtUmgebung.h"

#include <QApplication>
#include <QDate>
#include <QDesktopServices>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTime>
#include <QTranslator>
#include <QUrl>

namespace {
QMessageBox::Icon qt_symbol(Symbol symbol) {
    switch (symbol) {
    case Symbol::information:
        return QMessageBox::Information;
    case Symbol::warnung:
        return QMessageBox::Warning;
    case Symbol::kritisch:
        return QMessageBox::Critical;
    case Symbol::keins:
        break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

void QtDialoge::meldung(QWidget* eltern, const QString& text, const QString& titel, Symbol symbol) {
    QMessageBox box(qt_symbol(symbol), titel, text, QMessageBox::Ok, eltern);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

bool QtDialoge::frage(QWidget* eltern, const QString& text, const QString& titel) {
    // The program's questions come without an icon.
    QMessageBox box(QMessageBox::NoIcon, titel, text, QMessageBox::Yes | QMessageBox::No, eltern);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Nein"));
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtDialoge::eingabe(QWidget* eltern, const QString& aufforderung,
                                          const QString& titel) {
    QInputDialog box(eltern);
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(titel);
    box.setLabelText(aufforderung);
    box.setOkButtonText(QStringLiteral("OK"));
    box.setCancelButtonText(QStringLiteral("Abbrechen"));
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

void QtShell::oeffnen(const QString& ziel) {
    // A mail address goes to the mail program as it stands; anything else is a local file.
    const QUrl url = ziel.startsWith(QStringLiteral("mailto:")) ? QUrl(ziel, QUrl::TolerantMode)
                                                                : QUrl::fromLocalFile(ziel);
    QDesktopServices::openUrl(url);
}

QString Systemuhr::datum() const {
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

QString Systemuhr::zeit() const {
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

int Systemuhr::msBisZurNaechstenSekunde() const {
    return 1000 - QTime::currentTime().msec();
}

bool qt_deutsch_laden(QTranslator& uebersetzer) {
    if (!uebersetzer.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QApplication::installTranslator(&uebersetzer);
}
