/*
 * Tests the real Qt dialogs that QtDialoge opens, plus the German Qt translation, the clock text
 * and programmordner. Each dialog test first arms a polling timer with sobaldOffen, then makes the
 * blocking QtDialoge call. The timer fires inside the box's modal event loop, finds the box,
 * copies its title, text, icon, buttons or size into locals captured by reference, and closes it
 * the way a user would. The test then checks the copied values and the call's return. The order is
 * required: arming the timer after the call would run only once the box is already gone.
 */
#include "app/QtUmgebung.h"

#include "tests/support/Zeilenname.h"

#include <QApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

#include "tests/support/Testordner.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs pruefen on the modal box as soon as it is open; pruefen closes it.
template <typename Box> void sobaldOffen(std::function<void(Box*)> pruefen) {
    // The timer has no parent, because sobaldOffen returns before any box exists. It polls every
    // 10 ms until a matching box appears.
    auto* zeitgeber = new QTimer;
    zeitgeber->setInterval(10);
    QObject::connect(zeitgeber, &QTimer::timeout, [zeitgeber, pruefen] {
        // qobject_cast gives null while no modal widget is active or it is of another type, so the
        // timer simply tries again on the next tick. With Box = QDialog, any of the boxes matches,
        // since QMessageBox, QInputDialog, QFileDialog and QPrintDialog all derive from QDialog.
        if (auto* box = qobject_cast<Box*>(QApplication::activeModalWidget())) {
            // Stopping and scheduling deletion before pruefen runs keeps this timer from handling
            // a later box in the same test, which gets its own timer. deleteLater is used instead
            // of delete because this code is still running inside the timer's own timeout signal.
            zeitgeber->stop();
            zeitgeber->deleteLater();
            pruefen(box);
        }
    });
    zeitgeber->start();
}

// Collects the texts of the buttons in the box's QDialogButtonBox. Sorting makes the comparison
// independent of the platform's button order, so a question yields {"Ja", "Nein"} whichever button
// sits on the left.
QStringList knopftexte(QWidget* box) {
    QStringList texte;
    for (auto* knopf : box->findChild<QDialogButtonBox*>()->buttons())
        texte << knopf->text();
    texte.sort();
    return texte;
}

// Pairs the program's Symbol with the QMessageBox icon the box must show for it.
struct Symbolfall {
    Symbol symbol;
    QMessageBox::Icon erwartet;
};

class Meldung : public testing::TestWithParam<Symbolfall> {};

// A message box shows exactly the given title, text and icon and a single OK button, which the
// callback clicks to end the call.
TEST_P(Meldung, EchteBoxZeigtTitelTextSymbolUndOk) {
    QtDialoge dialoge;
    QString titel, text;
    QStringList knoepfe;
    QMessageBox::Icon symbol = QMessageBox::NoIcon;
    sobaldOffen<QMessageBox>([&](QMessageBox* box) {
        titel = box->windowTitle();
        text = box->text();
        symbol = box->icon();
        knoepfe = knopftexte(box);
        box->button(QMessageBox::Ok)->click();
    });
    // The call blocks until the box is closed, so the callback has filled titel, text, symbol and
    // knoepfe by the time the checks below run.
    dialoge.meldung(nullptr, QStringLiteral("Die Logdateien wurden gelöscht !"),
                    QStringLiteral("Hinweis"), GetParam().symbol);
    EXPECT_EQ(titel, QStringLiteral("Hinweis"));
    EXPECT_EQ(text, QStringLiteral("Die Logdateien wurden gelöscht !"));
    EXPECT_EQ(symbol, GetParam().erwartet);
    EXPECT_EQ(knoepfe, QStringList{QStringLiteral("OK")});
}

INSTANTIATE_TEST_SUITE_P(Symbole, Meldung,
                         testing::Values(Symbolfall{Symbol::keins, QMessageBox::NoIcon},
                                         Symbolfall{Symbol::information, QMessageBox::Information},
                                         Symbolfall{Symbol::warnung, QMessageBox::Warning},
                                         Symbolfall{Symbol::kritisch, QMessageBox::Critical}));

class Frage : public testing::TestWithParam<bool> {};

// A question box has no icon and the buttons Ja and Nein. frage returns true only when Yes is
// clicked.
TEST_P(Frage, EchteBoxMitJaUndNein) {
    QtDialoge dialoge;
    QString titel, text;
    QStringList knoepfe;
    // symbol starts as Question, not NoIcon, so the NoIcon check below can pass only if the
    // callback really read the box.
    QMessageBox::Icon symbol = QMessageBox::Question;
    const bool ja = GetParam();
    sobaldOffen<QMessageBox>([&](QMessageBox* box) {
        titel = box->windowTitle();
        text = box->text();
        symbol = box->icon();
        knoepfe = knopftexte(box);
        box->button(ja ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    const bool antwort =
        dialoge.frage(nullptr, QStringLiteral("trotzdem fortfahren ?"), QStringLiteral("Frage"));
    EXPECT_EQ(antwort, ja);
    EXPECT_EQ(titel, QStringLiteral("Frage"));
    EXPECT_EQ(text, QStringLiteral("trotzdem fortfahren ?"));
    EXPECT_EQ(symbol, QMessageBox::NoIcon);
    EXPECT_EQ(knoepfe, (QStringList{QStringLiteral("Ja"), QStringLiteral("Nein")}));
}

// testing::Bool runs the test twice, once with false (click Nein) and once with true (click Ja).
INSTANTIATE_TEST_SUITE_P(Antworten, Frage, testing::Bool());

// The question about unsaved changes: each of its buttons, Escape and closing the box. Only
// Speichern and Verwerfen let the changes go anywhere; every other way out keeps them.
struct Aenderungsfall {
    const char* name;
    std::function<void(QMessageBox*)> antworten;
    Aenderungswahl wahl;
};

class Aenderungsfrage : public testing::TestWithParam<Aenderungsfall> {};

// Every way out of the box is tried against one expected Aenderungswahl. The box itself must
// always show the same title, text, no icon and three buttons.
TEST_P(Aenderungsfrage, EchteBoxMitSpeichernVerwerfenAbbrechen) {
    QtDialoge dialoge;
    QString titel, text;
    QStringList knoepfe;
    // Starts as Question for the same reason as in the Frage test: only a box that was really read
    // gives NoIcon.
    QMessageBox::Icon symbol = QMessageBox::Question;
    sobaldOffen<QMessageBox>([&](QMessageBox* box) {
        titel = box->windowTitle();
        text = box->text();
        symbol = box->icon();
        knoepfe = knopftexte(box);
        GetParam().antworten(box);
    });
    const Aenderungswahl wahl = dialoge.aenderungenFrage(
        nullptr, QStringLiteral("Änderungen speichern?"), QStringLiteral("Frage"));
    EXPECT_EQ(wahl, GetParam().wahl);
    EXPECT_EQ(titel, QStringLiteral("Frage"));
    EXPECT_EQ(text, QStringLiteral("Änderungen speichern?"));
    EXPECT_EQ(symbol, QMessageBox::NoIcon);
    // The button texts keep their '&' mnemonic markers. Sorting by code unit puts '&' (0x26)
    // before 'A' (0x41), so both marked texts come ahead of "Abbrechen".
    EXPECT_EQ(knoepfe, (QStringList{QStringLiteral("&Speichern"), QStringLiteral("&Verwerfen"),
                                    QStringLiteral("Abbrechen")}));
}

// Finds a button by its exact text, mnemonic '&' included, and returns nullptr when no button
// matches.
QAbstractButton* knopf_mit(QMessageBox* box, const QString& text) {
    for (QAbstractButton* k : box->buttons())
        if (k->text() == text)
            return k;
    return nullptr;
}

// Six cases. Escape and closing the window both map to abbrechen, just like the Abbrechen button,
// while only Return shares the answer speichern with its button.
INSTANTIATE_TEST_SUITE_P(
    Wege, Aenderungsfrage,
    testing::Values(
        Aenderungsfall{"Speichern",
                       [](QMessageBox* b) { knopf_mit(b, QStringLiteral("&Speichern"))->click(); },
                       Aenderungswahl::speichern},
        Aenderungsfall{"Verwerfen",
                       [](QMessageBox* b) { knopf_mit(b, QStringLiteral("&Verwerfen"))->click(); },
                       Aenderungswahl::verwerfen},
        Aenderungsfall{"Abbrechen",
                       [](QMessageBox* b) { knopf_mit(b, QStringLiteral("Abbrechen"))->click(); },
                       Aenderungswahl::abbrechen},
        Aenderungsfall{"Escape", [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); },
                       Aenderungswahl::abbrechen},
        Aenderungsfall{"Schliessen", [](QMessageBox* b) { b->close(); }, Aenderungswahl::abbrechen},
        // Return presses the default button: saving, the way that loses nothing.
        Aenderungsfall{"Return", [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Return); },
                       Aenderungswahl::speichern}),
    Zeilenname());

// First run: text is typed and accepted, and the call returns it. Second run: the same text is
// typed but the box is rejected, and the call must return nullopt rather than the typed text.
TEST(Eingabe, EchteBoxGibtDenTextOderBeiAbbrechenNichts) {
    QtDialoge dialoge;
    QString titel, aufforderung;
    QStringList knoepfe;
    sobaldOffen<QInputDialog>([&](QInputDialog* box) {
        titel = box->windowTitle();
        aufforderung = box->labelText();
        knoepfe = knopftexte(box);
        // Checked inside the callback, while the box is still open, because the field is gone once
        // the call returns.
        EXPECT_EQ(box->findChild<QLineEdit*>()->text(), QString()); // no default text
        box->findChild<QLineEdit*>()->setText(QStringLiteral("1,2"));
        box->accept();
    });
    const auto antwort =
        dialoge.eingabe(nullptr, QStringLiteral("Bitte geben Sie die neue Glycerindichte ein !"),
                        QStringLiteral("Dichte ändern !"));
    EXPECT_EQ(antwort, std::optional<QString>(QStringLiteral("1,2")));
    EXPECT_EQ(titel, QStringLiteral("Dichte ändern !"));
    EXPECT_EQ(aufforderung, QStringLiteral("Bitte geben Sie die neue Glycerindichte ein !"));
    EXPECT_EQ(knoepfe, (QStringList{QStringLiteral("Abbrechen"), QStringLiteral("OK")}));

    sobaldOffen<QInputDialog>([](QInputDialog* box) {
        box->findChild<QLineEdit*>()->setText(QStringLiteral("1,2"));
        // Text is entered before reject, so the nullopt below shows that cancelling discards typed
        // input.
        box->reject();
    });
    EXPECT_EQ(dialoge.eingabe(nullptr, QStringLiteral("?"), QStringLiteral("T")), std::nullopt);
}

// A save dialog pre-selects the proposed path and labels its accept button Speichern. The result
// is whatever file is selected when the dialog is accepted, not the proposal.
TEST(DateiSpeichern, EchterDialogMitVorschlagGibtDieGewaehlteDatei) {
    Testordner ordner;
    const QString vorschlag = QString::fromStdString((ordner / "Charge 2026-001.pdf").string());
    const QString gewaehlt = QString::fromStdString((ordner / "anders.pdf").string());
    QtDialoge dialoge;
    QString titel, datei, knopf;
    bool speichern = false;
    sobaldOffen<QFileDialog>([&](QFileDialog* box) {
        titel = box->windowTitle();
        speichern = box->acceptMode() == QFileDialog::AcceptSave;
        // value(0) yields an empty string instead of failing when nothing is selected, so a
        // missing pre-selection shows up as a failed comparison.
        datei = box->selectedFiles().value(0);
        knopf = box->labelText(QFileDialog::Accept);
        box->selectFile(gewaehlt);
        // The dialog's own accept step, as its "Speichern" button runs it.
        QMetaObject::invokeMethod(box, "accept");
    });
    const auto antwort = dialoge.dateiSpeichern(nullptr, QStringLiteral("Als PDF speichern"),
                                                vorschlag, QStringLiteral("PDF-Dateien (*.pdf)"));
    EXPECT_EQ(titel, QStringLiteral("Als PDF speichern"));
    EXPECT_TRUE(speichern);
    EXPECT_EQ(datei, vorschlag);
    EXPECT_EQ(knopf, QStringLiteral("Speichern"));
    EXPECT_EQ(antwort, gewaehlt);

    // Rejecting gives nullopt. The empty filter string shows that a filter is not required.
    sobaldOffen<QFileDialog>([](QFileDialog* box) { box->reject(); });
    EXPECT_EQ(dialoge.dateiSpeichern(nullptr, QStringLiteral("T"), vorschlag, QString()),
              std::nullopt);
}

// Folder mode with ShowDirsOnly, labelled Auswählen and Abbrechen. The dialog opens at the
// proposal and returns the folder selected at accept.
TEST(OrdnerWaehlen, EchterDialogFuerOrdnerGibtDenGewaehltenOderNichts) {
    Testordner ordner;
    std::filesystem::create_directories(ordner / "Stick");
    const QString vorschlag = QString::fromStdString(ordner.pfad().string());
    const QString gewaehlt = QString::fromStdString((ordner / "Stick").string());
    QtDialoge dialoge;
    QString titel, verzeichnis, knopf, abbrechen;
    bool nur_ordner = false;
    sobaldOffen<QFileDialog>([&](QFileDialog* box) {
        titel = box->windowTitle();
        // directory() is the folder the dialog opened in, which must be the proposed one.
        verzeichnis = box->directory().absolutePath();
        nur_ordner =
            box->fileMode() == QFileDialog::Directory && box->testOption(QFileDialog::ShowDirsOnly);
        knopf = box->labelText(QFileDialog::Accept);
        abbrechen = box->labelText(QFileDialog::Reject);
        box->selectFile(gewaehlt);
        QMetaObject::invokeMethod(box, "accept");
    });
    const auto antwort =
        dialoge.ordnerWaehlen(nullptr, QStringLiteral("Sicherungsordner wählen"), vorschlag);
    EXPECT_EQ(titel, QStringLiteral("Sicherungsordner wählen"));
    EXPECT_EQ(verzeichnis, vorschlag);
    EXPECT_TRUE(nur_ordner);
    EXPECT_EQ(knopf, QStringLiteral("Auswählen"));
    EXPECT_EQ(abbrechen, QStringLiteral("Abbrechen"));
    EXPECT_EQ(antwort, gewaehlt);

    // A folder that is not there opens the home folder; Cancel gives nothing.
    sobaldOffen<QFileDialog>([&](QFileDialog* box) {
        verzeichnis = box->directory().absolutePath();
        box->reject();
    });
    // Testordner holds only "Stick" here, so vorschlag + "/fehlt" does not exist. The dialog then
    // has to open in QDir::homePath(), which is checked after the call returns.
    EXPECT_EQ(dialoge.ordnerWaehlen(nullptr, QStringLiteral("T"), vorschlag + "/fehlt"),
              std::nullopt);
    EXPECT_EQ(verzeichnis, QDir::homePath());
}

// The print dialog must work on the caller's own QPrinter (pointer identity, not a copy).
// Rejecting it makes druckdialog return false.
TEST(Druckdialog, EchterDialogFuerDenDruckerUndAbbrechen) {
    QtDialoge dialoge;
    QPrinter drucker;
    QPrinter* gezeigt = nullptr;
    sobaldOffen<QPrintDialog>([&](QPrintDialog* box) {
        gezeigt = box->printer();
        box->reject();
    });
    EXPECT_FALSE(dialoge.druckdialog(nullptr, drucker));
    EXPECT_EQ(gezeigt, &drucker);
}

// A bare file name as proposal: the result lies in whatever folder the dialog opened in. For
// example, if it opened in /home/u/Dokumente, typing "bericht" and pressing Return must give
// /home/u/Dokumente/bericht.csv, with the ending taken from the first filter.
TEST(DateiSpeichern, EinNameOhneOrdnerBeginntInDenDokumentenUndBekommtDieEndung) {
    QtDialoge dialoge;
    const QString filter = QStringLiteral("CSV-Dateien (*.csv);;Alle Dateien (*)");
    QString titel, vorschlag;
    QStringList filterliste;
    QFileDialog::AcceptMode modus = QFileDialog::AcceptOpen;
    QString ordner;
    sobaldOffen<QFileDialog>([&](QFileDialog* box) {
        titel = box->windowTitle();
        modus = box->acceptMode();
        filterliste = box->nameFilters();
        // fileNameEdit is the name field of Qt's own widget-based file dialog. The ASSERT fails if
        // the dialog has no such field.
        auto* name = box->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        vorschlag = name->text();
        ordner = box->directory().absolutePath();
        // A name typed without an ending gets ".csv".
        name->setText(QStringLiteral("bericht"));
        // Return in the name field accepts the dialog with the typed name, as a user would.
        QTest::keyClick(name, Qt::Key_Return);
    });
    const auto antwort = dialoge.dateiSpeichern(nullptr, QStringLiteral("Verlauf exportieren"),
                                                QStringLiteral("FFA-Verlauf.csv"), filter);
    EXPECT_EQ(titel, QStringLiteral("Verlauf exportieren"));
    EXPECT_EQ(modus, QFileDialog::AcceptSave);
    // The filter string is split at ";;" into one name filter per entry.
    EXPECT_EQ(filterliste, (QStringList{QStringLiteral("CSV-Dateien (*.csv)"),
                                        QStringLiteral("Alle Dateien (*)")}));
    EXPECT_EQ(vorschlag, QStringLiteral("FFA-Verlauf.csv"));
    EXPECT_EQ(antwort, std::optional<QString>(ordner + QStringLiteral("/bericht.csv")));

    sobaldOffen<QFileDialog>([](QFileDialog* box) { box->reject(); });
    EXPECT_EQ(dialoge.dateiSpeichern(nullptr, QStringLiteral("T"), QStringLiteral("a.csv"), filter),
              std::nullopt);
}

// A window manager puts the title into a bar with an icon and buttons; the box is wide enough
// for the title in bold and them, also when its text is short. An empty title stays empty (not
// the program's name, which the platform puts in for an empty one).
struct Titelfall {
    const char* name;
    const char* titel;
    const char* text;
};

class Titelbreite : public testing::TestWithParam<Titelfall> {};

INSTANTIATE_TEST_SUITE_P(Boxen, Titelbreite,
                         testing::Values(Titelfall{"kurzer_text",
                                                   "guter Versuch - aber war nichts !",
                                                   "Mit diesen Zahlen kann man nicht rechnen !"},
                                         Titelfall{"leerer_titel", "", "Ok ?"}),
                         Zeilenname());

// noetig is the bold title's width plus 100 pixels for the title bar's icon and buttons. A
// 250-pixel title therefore needs a box at least 350 wide, and an empty title gives a width of 0
// and needs only 100. Pass 0 checks meldung, pass 1 checks frage.
TEST_P(Titelbreite, MeldungUndFrageSindSoBreitWieIhrTitel) {
    QtDialoge dialoge;
    const QString titel = QString::fromUtf8(GetParam().titel);
    QFont fett = QApplication::font();
    fett.setBold(true);
    const int noetig = QFontMetrics(fett).horizontalAdvance(titel) + 100;
    for (int art = 0; art < 2; ++art) {
        int breite = 0;
        QString gezeigt;
        sobaldOffen<QMessageBox>([&](QMessageBox* box) {
            breite = box->width();
            // The title is taken from the native window when one exists, since that is the text
            // the platform shows.
            gezeigt = box->windowHandle() ? box->windowHandle()->title() : box->windowTitle();
            // The first button is OK for meldung and Ja or Nein for frage. Any of them closes the
            // box, and the answer is not used here.
            box->buttons().front()->click();
        });
        if (art == 0)
            dialoge.meldung(nullptr, QString::fromUtf8(GetParam().text), titel, Symbol::keins);
        else
            dialoge.frage(nullptr, QString::fromUtf8(GetParam().text), titel);
        EXPECT_GE(breite, noetig) << art;
        // Together with the next check, an empty title passes only if the shown title is not empty
        // but trims to empty, that is, whitespace only.
        EXPECT_EQ(gezeigt.trimmed(), titel) << art;
        EXPECT_FALSE(gezeigt.isEmpty()) << art;
    }
}

// The same width rule for the input box, with one long title.
TEST(Titelbreite, EingabeIstSoBreitWieIhrTitel) {
    QtDialoge dialoge;
    const QString titel = QStringLiteral("Bitte eine sehr lange Überschrift für die Eingabe !");
    QFont fett = QApplication::font();
    fett.setBold(true);
    int breite = 0;
    sobaldOffen<QInputDialog>([&](QInputDialog* box) {
        breite = box->width();
        box->reject();
    });
    dialoge.eingabe(nullptr, QStringLiteral("Wert ?"), titel);
    EXPECT_GE(breite, QFontMetrics(fett).horizontalAdvance(titel) + 100);
}

// The window of a box goes away while the box is open (a window can be deleted by the program's
// end, or by a screen reader's action): the box goes with it, the call returns as after
// "Abbrechen" or "Nein", and nothing is freed twice.
struct Fensterweg {
    const char* name;
    std::function<void(QtDialoge&, QWidget*)> fragen;
};

class FensterVerschwindet : public testing::TestWithParam<Fensterweg> {};

INSTANTIATE_TEST_SUITE_P(
    Boxen, FensterVerschwindet,
    testing::Values(
        Fensterweg{"meldung",
                   [](QtDialoge& d, QWidget* w) {
                       d.meldung(w, QStringLiteral("Text"), QStringLiteral("Titel"), Symbol::keins);
                   }},
        Fensterweg{"frage",
                   [](QtDialoge& d, QWidget* w) {
                       EXPECT_FALSE(d.frage(w, QStringLiteral("Ja ?"), QStringLiteral("Frage")));
                   }},
        Fensterweg{"aenderungen",
                   [](QtDialoge& d, QWidget* w) {
                       EXPECT_EQ(d.aenderungenFrage(w, QStringLiteral("Speichern ?"),
                                                    QStringLiteral("Frage")),
                                 Aenderungswahl::abbrechen);
                   }},
        Fensterweg{"eingabe",
                   [](QtDialoge& d, QWidget* w) {
                       EXPECT_EQ(d.eingabe(w, QStringLiteral("Wert ?"), QStringLiteral("Titel")),
                                 std::nullopt);
                   }},
        Fensterweg{"ordner",
                   [](QtDialoge& d, QWidget* w) {
                       EXPECT_EQ(d.ordnerWaehlen(w, QStringLiteral("Ordner"), QString()),
                                 std::nullopt);
                   }}),
    Zeilenname());

// The parent window is deleted from inside the callback while the box is open. Afterwards both
// QPointers must be null and no modal widget may remain.
TEST_P(FensterVerschwindet, WaehrendDieBoxOffenIst) {
    QtDialoge dialoge;
    // QPointer becomes null when the widget is deleted, which is what lets the test see that the
    // window and the box are gone.
    QPointer<QWidget> fenster = new QWidget;
    fenster->show();
    QPointer<QDialog> offen;
    sobaldOffen<QDialog>([&](QDialog* box) {
        offen = box;
        delete fenster.data();
    });
    // The QPointer is passed as a plain QWidget*, valid at the moment the dialog is opened.
    GetParam().fragen(dialoge, fenster);
    EXPECT_TRUE(fenster.isNull());
    EXPECT_TRUE(offen.isNull());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// qt_deutsch_laden must succeed and install the translator. The context menu is then built while
// the translator is active.
TEST(QtDeutsch, DasKontextmenueEinesTextfeldsIstDeutsch) {
    QTranslator uebersetzer;
    ASSERT_TRUE(qt_deutsch_laden(uebersetzer));
    QLineEdit feld;
    // The caller owns the menu that createStandardContextMenu returns, so it is deleted once its
    // texts are read.
    QMenu* menue = feld.createStandardContextMenu();
    QStringList eintraege;
    for (const QAction* a : menue->actions())
        eintraege << a->text();
    delete menue;
    // The translator is removed before it goes out of scope, so it does not stay installed after
    // this test.
    QApplication::removeTranslator(&uebersetzer);
    // Joining with '|' lets each expected entry be found with contains. The texts include their
    // '&' mnemonic markers, such as "Einf&ügen".
    const QString alle = eintraege.join(QLatin1Char('|'));
    for (const QString& deutsch : {QStringLiteral("&Rückgängig"), QStringLiteral("Einf&ügen"),
                                   QStringLiteral("Alles auswählen")})
        EXPECT_TRUE(alle.contains(deutsch)) << alle.toStdString();
}

// Parsing proves that the fields have the form of the pattern. The lengths 10 and 8 rule out any
// extra text around them.
TEST(Systemuhr, DatumUndZeitInDerFormDerBeschriftungen) {
    const Systemuhr uhr;
    EXPECT_TRUE(QDate::fromString(uhr.datum(), QStringLiteral("dd.MM.yyyy")).isValid())
        << uhr.datum().toStdString();
    EXPECT_TRUE(QTime::fromString(uhr.zeit(), QStringLiteral("HH:mm:ss")).isValid())
        << uhr.zeit().toStdString();
    EXPECT_EQ(uhr.datum().size(), 10);
    EXPECT_EQ(uhr.zeit().size(), 8);
}

TEST(Programmordner, IstDerOrdnerDesLaufendenProgramms) {
    // The test program itself: its folder, not its file, and the same one Qt names.
    const std::filesystem::path ordner = programmordner();
    EXPECT_TRUE(std::filesystem::is_directory(ordner));
    // The test binary's name, as it must lie in the folder that programmordner returns.
    EXPECT_TRUE(std::filesystem::exists(ordner / "QtUmgebung_test"));
    EXPECT_EQ(ordner, std::filesystem::path(QApplication::applicationDirPath().toStdString()));
}

} // namespace
