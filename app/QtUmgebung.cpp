#include "app/QtUmgebung.h"

#include <QApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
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

std::optional<QString> QtDialoge::dateiSpeichern(QWidget* eltern, const QString& titel,
                                                 const QString& vorschlag, const QString& filter) {
    // Qt's own dialog: the same German texts on every desktop, and it asks before it lets an
    // existing file be replaced.
    QFileDialog box(eltern, titel);
    box.setOption(QFileDialog::DontUseNativeDialog);
    box.setAcceptMode(QFileDialog::AcceptSave);
    box.setFileMode(QFileDialog::AnyFile);
    box.setLabelText(QFileDialog::Accept, QStringLiteral("Speichern"));
    box.setLabelText(QFileDialog::Reject, QStringLiteral("Abbrechen"));
    const QStringList filterliste = filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    box.setNameFilters(filterliste);
    // A name typed without an ending gets the one of the first filter, as on the users' desktops.
    static const QRegularExpression endung(QStringLiteral("\\*\\.(\\w+)"));
    if (const auto treffer = endung.match(filterliste.value(0)); treffer.hasMatch())
        box.setDefaultSuffix(treffer.captured(1));
    // A bare name opens in the user's documents, or the home folder where there is none.
    const QFileInfo angebot(vorschlag);
    QString ordner = angebot.isAbsolute()
                         ? angebot.absolutePath()
                         : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (ordner.isEmpty() || !QDir(ordner).exists())
        ordner = QDir::homePath();
    box.setDirectory(ordner);
    box.selectFile(vorschlag);
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return std::nullopt;
    return box.selectedFiles().constFirst();
}

bool QtDialoge::druckdialog(QWidget* eltern, QPrinter& drucker) {
    QPrintDialog box(&drucker, eltern);
    box.setWindowTitle(QStringLiteral("Drucken"));
    return box.exec() == QDialog::Accepted;
}

void QtShell::oeffnen(const QString& ziel) {
    // A mail address goes to the mail program as it stands; anything else is a local file.
    const QUrl url = ziel.startsWith(QStringLiteral("mailto:")) ? QUrl(ziel, QUrl::TolerantMode)
                                                                : QUrl::fromLocalFile(ziel);
    QDesktopServices::openUrl(url);
}

std::filesystem::path programmordner() {
#ifdef _WIN32
    // A path built from a narrow string means the ANSI code page there; the wide form keeps a
    // folder name in any script.
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdWString());
#else
    // Linux names the executable in /proc as bytes; Qt's form of the same path is text, which
    // may have lost bytes of a name that is no valid UTF-8.
    std::error_code fehler;
    const std::filesystem::path programm = std::filesystem::read_symlink("/proc/self/exe", fehler);
    if (!fehler && programm.is_absolute())
        return programm.parent_path();
    return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
#endif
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
