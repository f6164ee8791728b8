#include "app/QtUmgebung.h"

#include "app/Journallader.h"
#include "windows/Journal.h"

#include <QApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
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

// What a window manager puts into a title bar besides the title: icon, buttons, margins.
constexpr int titelleiste_zugabe = 120;

// The title as the box shows it. An empty title would be replaced by the program's name, so it
// becomes a blank that shows as nothing.
QString boxtitel(const QString& titel) {
    return titel.isEmpty() ? QStringLiteral(" ") : titel;
}

// The width the title needs in a window manager's title bar (its font is usually bold).
int titelbreite(const QString& titel) {
    QFont schrift = QApplication::font();
    schrift.setBold(true);
    return QFontMetrics(schrift).horizontalAdvance(titel) + titelleiste_zugabe;
}

// A message box at least as wide as its title, so a window manager does not cut the title.
QMessageBox* neue_box(QMessageBox::Icon symbol, const QString& titel, const QString& text,
                      QMessageBox::StandardButtons knoepfe, QWidget* eltern) {
    auto* box = new QMessageBox(symbol, boxtitel(titel), text, knoepfe, eltern);
    // The box sets its own size from its layout; a spacer across the bottom widens it.
    if (auto* raster = qobject_cast<QGridLayout*>(box->layout()))
        raster->addItem(
            new QSpacerItem(titelbreite(titel), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
            raster->rowCount(), 0, 1, raster->columnCount());
    return box;
}

// Runs the box and removes it. The box is the window's child, so that it stays over the window;
// if the window is deleted while the box is open, the box goes with it and exec returns: it is
// never deleted a second time. The keyboard goes back to the window (without a window manager
// nobody else would give it back).
template <typename Box> int ausfuehren(const QPointer<Box>& box) {
    QPointer<QWidget> eltern = box->parentWidget();
    const int antwort = box->exec();
    if (box)
        delete box.data();
    if (eltern && eltern->isVisible())
        eltern->activateWindow();
    return antwort;
}
} // namespace

void QtDialoge::meldung(QWidget* eltern, const QString& text, const QString& titel, Symbol symbol) {
    QPointer<QMessageBox> box = neue_box(qt_symbol(symbol), titel, text, QMessageBox::Ok, eltern);
    box->button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    ausfuehren(box);
}

bool QtDialoge::frage(QWidget* eltern, const QString& text, const QString& titel) {
    // The program's questions come without an icon.
    QPointer<QMessageBox> box =
        neue_box(QMessageBox::NoIcon, titel, text, QMessageBox::Yes | QMessageBox::No, eltern);
    box->button(QMessageBox::Yes)->setText(QStringLiteral("Ja"));
    box->button(QMessageBox::No)->setText(QStringLiteral("Nein"));
    box->setDefaultButton(QMessageBox::Yes);
    // Gone without an answer (the window went away) counts as No.
    return ausfuehren(box) == QMessageBox::Yes;
}

Aenderungswahl QtDialoge::aenderungenFrage(QWidget* eltern, const QString& text,
                                           const QString& titel) {
    QPointer<QMessageBox> box =
        neue_box(QMessageBox::NoIcon, titel, text, QMessageBox::NoButton, eltern);
    QPushButton* speichern = box->addButton(QStringLiteral("&Speichern"), QMessageBox::AcceptRole);
    QPushButton* verwerfen =
        box->addButton(QStringLiteral("&Verwerfen"), QMessageBox::DestructiveRole);
    QPushButton* abbrechen = box->addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    box->setDefaultButton(speichern);
    // Escape and the frame's close button press Abbrechen.
    box->setEscapeButton(abbrechen);
    // Read while the box is there; gone with its window, nothing was chosen.
    Aenderungswahl wahl = Aenderungswahl::abbrechen;
    QObject::connect(box, &QMessageBox::buttonClicked, [&](QAbstractButton* knopf) {
        if (knopf == speichern)
            wahl = Aenderungswahl::speichern;
        else if (knopf == verwerfen)
            wahl = Aenderungswahl::verwerfen;
    });
    ausfuehren(box);
    return wahl;
}

std::optional<QString> QtDialoge::eingabe(QWidget* eltern, const QString& aufforderung,
                                          const QString& titel) {
    QPointer<QInputDialog> box = new QInputDialog(eltern);
    box->setInputMode(QInputDialog::TextInput);
    box->setWindowTitle(boxtitel(titel));
    box->setLabelText(aufforderung);
    box->setOkButtonText(QStringLiteral("OK"));
    box->setCancelButtonText(QStringLiteral("Abbrechen"));
    // The box takes its width from its controls; the prompt is made wide enough for the title.
    if (auto* aufforderungsfeld = box->findChild<QLabel*>())
        aufforderungsfeld->setMinimumWidth(titelbreite(titel));
    std::optional<QString> text;
    // Read before the box goes; the answer counts only when the box is still there.
    QObject::connect(box, &QInputDialog::textValueSelected,
                     [&text](const QString& wert) { text = wert; });
    if (ausfuehren(box) != QDialog::Accepted)
        text.reset();
    return text;
}

std::optional<QString> QtDialoge::dateiSpeichern(QWidget* eltern, const QString& titel,
                                                 const QString& vorschlag, const QString& filter) {
    // Qt's own dialog: the same German texts on every desktop, and it asks before it lets an
    // existing file be replaced.
    QPointer<QFileDialog> box = new QFileDialog(eltern, boxtitel(titel));
    box->setOption(QFileDialog::DontUseNativeDialog);
    box->setAcceptMode(QFileDialog::AcceptSave);
    box->setFileMode(QFileDialog::AnyFile);
    box->setLabelText(QFileDialog::Accept, QStringLiteral("Speichern"));
    box->setLabelText(QFileDialog::Reject, QStringLiteral("Abbrechen"));
    const QStringList filterliste = filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    box->setNameFilters(filterliste);
    // A name typed without an ending gets the one of the first filter, as on the users' desktops.
    static const QRegularExpression endung(QStringLiteral("\\*\\.(\\w+)"));
    if (const auto treffer = endung.match(filterliste.value(0)); treffer.hasMatch())
        box->setDefaultSuffix(treffer.captured(1));
    // A bare name opens in the user's documents, or the home folder where there is none.
    const QFileInfo angebot(vorschlag);
    QString ordner = angebot.isAbsolute()
                         ? angebot.absolutePath()
                         : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (ordner.isEmpty() || !QDir(ordner).exists())
        ordner = QDir::homePath();
    box->setDirectory(ordner);
    box->selectFile(vorschlag);
    std::optional<QString> datei;
    // Read before the box goes; the answer counts only when the box is still there.
    QObject::connect(box, &QFileDialog::fileSelected,
                     [&datei](const QString& gewaehlt) { datei = gewaehlt; });
    if (ausfuehren(box) != QDialog::Accepted)
        datei.reset();
    return datei;
}

std::optional<QString> QtDialoge::ordnerWaehlen(QWidget* eltern, const QString& titel,
                                                const QString& vorschlag) {
    // Qt's own dialog, with the same German texts on every desktop.
    QPointer<QFileDialog> box = new QFileDialog(eltern, boxtitel(titel));
    box->setOption(QFileDialog::DontUseNativeDialog);
    box->setOption(QFileDialog::ShowDirsOnly);
    box->setFileMode(QFileDialog::Directory);
    box->setAcceptMode(QFileDialog::AcceptOpen);
    box->setLabelText(QFileDialog::Accept, QStringLiteral("Auswählen"));
    box->setLabelText(QFileDialog::Reject, QStringLiteral("Abbrechen"));
    box->setDirectory(!vorschlag.isEmpty() && QDir(vorschlag).exists() ? vorschlag
                                                                       : QDir::homePath());
    std::optional<QString> ordner;
    // Read before the box goes; the answer counts only when the box is still there.
    QObject::connect(box, &QFileDialog::fileSelected,
                     [&ordner](const QString& gewaehlt) { ordner = gewaehlt; });
    if (ausfuehren(box) != QDialog::Accepted)
        ordner.reset();
    return ordner;
}

bool QtDialoge::druckdialog(QWidget* eltern, QPrinter& drucker) {
    // Qt's print dialog comes with the journal plugin, which is loaded when a window prints.
    Journal* plugin = journal(*this, eltern);
    if (!plugin)
        return false;
    QPointer<QDialog> box = plugin->druckdialog(eltern, drucker);
    return ausfuehren(box) == QDialog::Accepted;
}

bool QtShell::oeffnen(const QString& ziel) {
    // A mail address goes to the mail program as it stands; anything else is a local file.
    const QUrl url = ziel.startsWith(QStringLiteral("mailto:")) ? QUrl(ziel, QUrl::TolerantMode)
                                                                : QUrl::fromLocalFile(ziel);
    return QDesktopServices::openUrl(url);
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
