/*
 * Drives the batch window Chargenfenster through Fensterprobe, with the test clock t.uhr and
 * scripted dialogs t.dialoge standing in for the user. Buttons, actions, lists and settings fields
 * are looked up by object name and clicked or triggered as a user would. The tests check the daily
 * backup made on the first save of a day, a manual backup, and the selection dialog that restores
 * a backup after one or two questions. They also cover the settings dialog whose folder and count
 * are written to sicherung.ini. The test clock starts on 06.12.2026, which is the date in the
 * expected folder names.
 */
#include "journal/Chargenfenster.h"
#include "journal/Chargenliste.h"
#include "journal/Chargenmodell.h"
#include "journal/Sicherungsauswahl.h"
#include "journal/Sicherungseinstellung.h"

#include "calc/sicherung.h"
#include "tests/support/TestUmgebung.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>

namespace fs = std::filesystem;

namespace {

// The backups as the batch window makes and restores them, on the test's clock and scripted
// questions.
class Sicherungsfenster : public testing::Test, public Fensterprobe {
protected:
    void SetUp() override { t.speicherBelegen(); }

    // Processing events after opening lets queued work of the new window finish before the test
    // clicks anything.
    void oeffnen() {
        Fensterprobe::oeffnen<Chargenfenster>();
        ASSERT_TRUE(aktiv);
        QCoreApplication::processEvents();
    }
    fs::path standardordner() const { return t.ordner / "Sicherungen"; }

    // Saves a new batch with the number proposed, at the clock's time.
    void neueChargeSpeichern(const char* zeit) {
        t.uhr.zeit_text = QString::fromLatin1(zeit);
        fenster->findChild<QPushButton*>(QStringLiteral("neu"))->click();
        fenster->findChild<QPushButton*>(QStringLiteral("speichern"))->click();
        // No unsaved changes left means the save went through.
        ASSERT_FALSE(qobject_cast<Chargenfenster*>(fenster.data())->geaendert());
    }
    // Actions are found by object name; a missing one fails here instead of with a null
    // dereference.
    void ausloesen(const char* aktion) {
        auto* a = fenster->findChild<QAction*>(QString::fromLatin1(aktion));
        ASSERT_NE(a, nullptr) << aktion;
        a->trigger();
    }
    int zeilen() const { return fenster->findChild<Chargenliste*>()->modell().anzahl(); }
    QString status() const { return fenster->findChild<QLabel*>(QStringLiteral("status"))->text(); }
    // Only dialogs of the message kind, leaving out questions and folder choices.
    std::vector<TestDialoge::Aufruf> meldungen() const {
        return t.dialoge.nur(TestDialoge::Art::meldung);
    }
};

TEST_F(Sicherungsfenster, EinmalAmTagVorDerErstenAenderung) {
    oeffnen();
    neueChargeSpeichern("14:05:09");
    neueChargeSpeichern("15:30:00");
    // Both saves fall on one day, so only the first makes a backup, named after its time 14:05.
    EXPECT_EQ(sicherungen(standardordner()), std::vector<std::string>{"2026-12-06_1405"});
    // The next day's first save makes the next.
    t.uhr.datum_text = QStringLiteral("07.12.2026");
    // The first save on the new date makes the next backup, at 08:00.
    neueChargeSpeichern("08:00:00");
    EXPECT_EQ(sicherungen(standardordner()),
              (std::vector<std::string>{"2026-12-07_0800", "2026-12-06_1405"}));
    EXPECT_EQ(zeilen(), 3);
    EXPECT_TRUE(meldungen().empty());
}

TEST_F(Sicherungsfenster, FehlgeschlageneSicherungHaeltDasSpeichernNichtAuf) {
    // The chosen stick is not there: a file stands where its folder would be.
    datei_schreiben(t.ordner / "kein_stick", "x");
    // The backup folder is set below a file, so creating it must fail.
    ASSERT_TRUE(sicherungswahl_schreiben(t.ordner.pfad(), {t.ordner / "kein_stick" / "S", 10}));
    oeffnen();
    neueChargeSpeichern("14:05:09");
    // The second save on the same day brings no second warning, so exactly one message is
    // expected.
    neueChargeSpeichern("14:06:00");
    EXPECT_EQ(zeilen(), 2);
    ASSERT_EQ(meldungen().size(), 1u);
    EXPECT_EQ(meldungen()[0].titel, QStringLiteral("Sicherung"));
    EXPECT_TRUE(meldungen()[0].text.contains(QStringLiteral("trotzdem gespeichert")))
        << meldungen()[0].text.toStdString();
    // The message says the batch was saved anyway and carries the warning symbol.
    EXPECT_EQ(meldungen()[0].symbol, Symbol::warnung);
}

TEST_F(Sicherungsfenster, WiederherstellenNachFrageMitDatumUndUhrzeit) {
    oeffnen();
    neueChargeSpeichern("14:05:09"); // the day's backup: the journal still empty
    t.uhr.zeit_text = QStringLiteral("14:10:00");
    ausloesen("jetzt_sichern"); // one batch
    // The status line names the new folder "2026-12-06_1410".
    EXPECT_TRUE(status().contains(QStringLiteral("2026-12-06_1410"))) << status().toStdString();
    neueChargeSpeichern("14:20:00");
    ASSERT_EQ(zeilen(), 2);

    // Nein: nothing happens.
    t.dialoge.antworten = {false};
    // Queued answers are used by the questions in order; false answers "Nein" to the first.
    ausloesen("wiederherstellen");
    auto* auswahl = fenster->findChild<Sicherungsauswahl*>();
    ASSERT_NE(auswahl, nullptr);
    auto* liste = auswahl->findChild<QListWidget*>(QStringLiteral("sicherungen"));
    ASSERT_EQ(liste->count(), 2);
    // Entries are formatted from folder names as date and time to the minute, newest first.
    EXPECT_EQ(liste->item(0)->text(), QStringLiteral("06.12.2026 14:10"));
    EXPECT_EQ(liste->item(1)->text(), QStringLiteral("06.12.2026 14:05"));
    // No row is chosen by the test; the question names 14:10, so the newest entry is preselected.
    auswahl->findChild<QPushButton*>(QStringLiteral("wiederherstellen"))->click();
    // With "Nein" the journal keeps both batches.
    EXPECT_EQ(zeilen(), 2);
    const auto fragen = t.dialoge.nur(TestDialoge::Art::frage);
    ASSERT_EQ(fragen.size(), 1u);
    EXPECT_EQ(fragen[0].titel, QStringLiteral("Sicherung wiederherstellen"));
    EXPECT_TRUE(fragen[0].text.startsWith(
        QStringLiteral("Soll das Chargenbuch auf den Stand der Sicherung vom 06.12.2026 um "
                       "14:10 Uhr zurückgesetzt werden?")))
        << fragen[0].text.toStdString();
    // Waiting one millisecond lets queued events run before the next action.
    QTest::qWait(1);

    // Ja: the journal of 14:10 with its one batch, the one before kept aside and backed up.
    t.uhr.zeit_text = QStringLiteral("14:30:00");
    t.dialoge.antworten = {true};
    ausloesen("wiederherstellen");
    auswahl = fenster->findChild<Sicherungsauswahl*>();
    ASSERT_NE(auswahl, nullptr);
    // Row 0 is the newest, the 14:10 backup with its one batch.
    auswahl->findChild<QListWidget*>(QStringLiteral("sicherungen"))->setCurrentRow(0);
    auswahl->findChild<QPushButton*>(QStringLiteral("wiederherstellen"))->click();
    EXPECT_EQ(zeilen(), 1);
    EXPECT_TRUE(meldungen().empty()) << meldungen()[0].text.toStdString();
    // The replaced journal is kept beside the data as chargen-vorher-<stamp>.db, the stamp taken
    // from the clock at 14:30.
    EXPECT_TRUE(fs::exists(t.ordner / "chargen-vorher-2026-12-06_1430.db"));
    // Before restoring, a backup of the current journal is made at 14:30, so three folders now
    // exist.
    EXPECT_EQ(sicherungen(standardordner()),
              (std::vector<std::string>{"2026-12-06_1430", "2026-12-06_1410", "2026-12-06_1405"}));
    EXPECT_TRUE(status().startsWith(
        QStringLiteral("Die Sicherung vom 06.12.2026 um 14:10 Uhr wurde wiederhergestellt")))
        << status().toStdString();
    // The journal goes on from there.
    neueChargeSpeichern("14:40:00");
    EXPECT_EQ(zeilen(), 2);
}

// The logs are written before the first save, so the day's backup at 14:05 holds "alt" and the
// later edits give "neu".
TEST_F(Sicherungsfenster, LogsNurWennDieZweiteFrageJaSagt) {
    datei_schreiben(t.ordner / "ffa.ini", "ffa alt");
    datei_schreiben(t.ordner / "kat.ini", "kat alt");
    oeffnen();
    neueChargeSpeichern("14:05:09"); // the day's backup, with the logs as they were
    datei_schreiben(t.ordner / "ffa.ini", "ffa neu");
    datei_schreiben(t.ordner / "kat.ini", "kat neu");
    // Each call scripts the answers, opens the selection, restores the preselected entry and lets
    // events settle.
    auto waehlen = [&](std::deque<bool> antworten) {
        t.dialoge.antworten = std::move(antworten);
        ausloesen("wiederherstellen");
        auto* auswahl = fenster->findChild<Sicherungsauswahl*>();
        ASSERT_NE(auswahl, nullptr);
        auswahl->findChild<QPushButton*>(QStringLiteral("wiederherstellen"))->click();
        QTest::qWait(1);
    };

    t.uhr.zeit_text = QStringLiteral("14:10:00");
    // Yes to restoring the journal, no to the logs: the logs keep "neu".
    waehlen({true, false});
    EXPECT_EQ(datei_bytes(t.ordner / "ffa.ini"), "ffa neu");
    // The only backup, 14:05, holds the journal as it was before its first batch, so no row
    // remains.
    EXPECT_EQ(zeilen(), 0);
    const auto fragen = t.dialoge.nur(TestDialoge::Art::frage);
    ASSERT_EQ(fragen.size(), 2u);
    // The second question names both log files and the time of the chosen backup.
    EXPECT_EQ(fragen[1].titel, QStringLiteral("Logdateien wiederherstellen"));
    EXPECT_TRUE(fragen[1].text.startsWith(
        QStringLiteral("Sollen auch die Logdateien (ffa.ini, kat.ini) auf den Stand vom "
                       "06.12.2026 um 14:05 Uhr zurückgesetzt werden?")))
        << fragen[1].text.toStdString();

    // The list now holds the backup made before that restore too; the oldest is the first.
    t.uhr.zeit_text = QStringLiteral("14:20:00");
    t.dialoge.antworten = {true, true};
    ausloesen("wiederherstellen");
    auto* auswahl = fenster->findChild<Sicherungsauswahl*>();
    ASSERT_NE(auswahl, nullptr);
    auto* liste = auswahl->findChild<QListWidget*>(QStringLiteral("sicherungen"));
    ASSERT_EQ(liste->count(), 2);
    // The list is newest first, so row 1 is the 14:05 backup with the "alt" logs; the 14:10 one
    // was made after the logs were changed.
    liste->setCurrentRow(1);
    auswahl->findChild<QPushButton*>(QStringLiteral("wiederherstellen"))->click();
    EXPECT_EQ(datei_bytes(t.ordner / "ffa.ini"), "ffa alt");
    EXPECT_EQ(datei_bytes(t.ordner / "kat.ini"), "kat alt");
    EXPECT_TRUE(meldungen().empty());
}

TEST_F(Sicherungsfenster, EinRelativerOrdnerWirdNichtGemerkt) {
    oeffnen();
    ausloesen("sicherungsordner");
    auto* einstellung = fenster->findChild<Sicherungseinstellung*>();
    ASSERT_NE(einstellung, nullptr);
    // A path without a drive or root is refused.
    einstellung->findChild<QLineEdit*>(QStringLiteral("ordner"))->setText(QStringLiteral("stick"));
    einstellung->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    ASSERT_EQ(meldungen().size(), 1u);
    EXPECT_EQ(meldungen()[0].text, QStringLiteral("'stick' ist kein vollständiger Ordnerpfad. Die "
                                                  "Wahl des Sicherungsordners bleibt, wie sie "
                                                  "war."));
    // Nothing is stored, so sicherung.ini does not appear.
    EXPECT_FALSE(fs::exists(t.ordner / "sicherung.ini"));
}

TEST_F(Sicherungsfenster, OhneSicherungEinHinweis) {
    oeffnen();
    ausloesen("wiederherstellen");
    ASSERT_EQ(meldungen().size(), 1u);
    // The message names the folder that was searched, here the default one.
    EXPECT_EQ(meldungen()[0].text, QStringLiteral("Im Ordner '%1' gibt es keine Sicherung.")
                                       .arg(QString::fromStdString(standardordner().string())));
    // No selection dialog is left behind when there is nothing to choose.
    EXPECT_EQ(fenster->findChild<Sicherungsauswahl*>(), nullptr);
}

TEST_F(Sicherungsfenster, OrdnerUndAnzahlWerdenGemerkt) {
    oeffnen();
    ausloesen("sicherungsordner");
    auto* einstellung = fenster->findChild<Sicherungseinstellung*>();
    ASSERT_NE(einstellung, nullptr);
    auto* ordner = einstellung->findChild<QLineEdit*>(QStringLiteral("ordner"));
    // An empty field stands for the default folder.
    EXPECT_EQ(ordner->text(), QString());
    // "Durchsuchen …" opens at the folder in use; Cancel leaves the field as it was.
    auto* durchsuchen = einstellung->findChild<QPushButton*>(QStringLiteral("durchsuchen"));
    // Answers for the two folder dialogs: no value acts as Cancel, the second returns the Stick
    // path.
    t.dialoge.ordnerwahlen = {std::nullopt, QString::fromStdString((t.ordner / "Stick").string())};
    durchsuchen->click();
    EXPECT_EQ(ordner->text(), QString());
    durchsuchen->click();
    EXPECT_EQ(ordner->text(), QString::fromStdString((t.ordner / "Stick").string()));
    const auto gefragt = t.dialoge.nur(TestDialoge::Art::ordner);
    ASSERT_EQ(gefragt.size(), 2u);
    EXPECT_EQ(gefragt[0].titel, QStringLiteral("Sicherungsordner wählen"));
    // The folder dialog's text carries its start folder, which is the default backup folder.
    EXPECT_EQ(gefragt[0].text, QString::fromStdString(standardordner().string()));
    einstellung->findChild<QSpinBox*>(QStringLiteral("behalten"))->setValue(3);
    einstellung->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    // The choice is read back from the data folder, where the dialog stored it.
    const Sicherungswahl wahl = sicherungswahl_lesen(t.ordner.pfad());
    EXPECT_EQ(wahl.ordner, t.ordner / "Stick");
    EXPECT_EQ(wahl.behalten, 3);
    neueChargeSpeichern("14:05:09");
    // The next day's first save goes to the chosen folder.
    EXPECT_EQ(sicherungen(t.ordner / "Stick"), std::vector<std::string>{"2026-12-06_1405"});
}

} // namespace
