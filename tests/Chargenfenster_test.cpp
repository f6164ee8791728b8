#include "journal/Chargenfenster.h"
#include "journal/Chargenliste.h"
#include "journal/Chargenmodell.h"

#include "app/anfang.h"
#include "app/start.h"
#include "calc/chargenauswertung.h"
#include "journal/Chargenbuch.h"
#include "journal/Logauswahl.h"
#include "journal/chargenblatt.h"
#include "tests/support/Logsatz.h"
#include "tests/support/TestUmgebung.h"
#include "tests/support/beispielcharge.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include "tests/support/Zeilenname.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>

namespace fs = std::filesystem;

namespace {

// The batch window opened as the main window opens it, on the test's own environment.
class ImChargenfenster : public testing::Test, public Fensterprobe {
protected:
    void SetUp() override { t.speicherBelegen(); }

    void oeffnen() {
        Fensterprobe::oeffnen<Chargenfenster>();
        ASSERT_TRUE(aktiv);
        QCoreApplication::processEvents();
    }
    Chargenfenster* chargen() const { return qobject_cast<Chargenfenster*>(fenster.data()); }

    QLineEdit* feld(const char* name) const {
        auto* f = fenster->findChild<QLineEdit*>(QString::fromUtf8(name));
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    QString anzeige(const char* name) const {
        auto* l = fenster->findChild<QLabel*>(QString::fromUtf8(name));
        EXPECT_NE(l, nullptr) << name;
        return l ? l->text() : QString();
    }
    QPushButton* knopf(const char* name) const {
        auto* k = fenster->findChild<QPushButton*>(QString::fromUtf8(name));
        EXPECT_NE(k, nullptr) << name;
        return k;
    }
    QTableView* liste() const { return fenster->findChild<QTableView*>(QStringLiteral("liste")); }
    // The lines the list holds, shown or hidden by the search.
    int zeilen() const { return fenster->findChild<Chargenliste*>()->modell().anzahl(); }
    // A cell of a line shown.
    QString zelle(int zeile, int spalte, int rolle = Qt::DisplayRole) const {
        return liste()->model()->index(zeile, spalte).data(rolle).toString();
    }

    // Types into a field as a user does: clicks into it, replaces its text, leaves it.
    void eintragen(const char* name, const QString& text) {
        QLineEdit* f = feld(name);
        ASSERT_NE(f, nullptr);
        f->setFocus();
        f->selectAll();
        QTest::keyClick(f, Qt::Key_Delete);
        for (const QChar z : text) {
            // QTest types ASCII only; an umlaut comes as the key event of a German keyboard.
            if (z.unicode() < 128) {
                QTest::keyClicks(f, QString(z));
            } else {
                QKeyEvent druck(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(z));
                QApplication::sendEvent(f, &druck);
            }
        }
        ASSERT_EQ(f->text(), text);
        QTest::keyClick(f, Qt::Key_Tab);
    }

    // The sample batch (tests/support/beispielcharge.h), typed as a user does: a point for the
    // decimal comma in one field; the date is the clock's, the density the one proposed.
    void beispielEintragen() {
        eintragen("oelquelle", QStringLiteral("Ölmühle Weber"));
        eintragen("oel_liter", QStringLiteral("1087,5"));
        eintragen("ffa_einwaage_1", QStringLiteral("10"));
        eintragen("ffa_norm_1", QStringLiteral("0.1"));
        eintragen("ffa_menge_1", QStringLiteral("10"));
        eintragen("ffa_einwaage_2", QStringLiteral("10,2"));
        eintragen("ffa_norm_2", QStringLiteral("0,1"));
        eintragen("ffa_menge_2", QStringLiteral("10,1"));
        eintragen("ffa_einwaage_3", QStringLiteral("9,9"));
        eintragen("ffa_norm_3", QStringLiteral("0,1"));
        eintragen("ffa_menge_3", QStringLiteral("9,8"));
        eintragen("kat_einwaage_1", QStringLiteral("1"));
        eintragen("kat_norm_1", QStringLiteral("0,1"));
        eintragen("kat_menge_1", QStringLiteral("16"));
        eintragen("kat_einwaage_2", QStringLiteral("1,1"));
        eintragen("kat_norm_2", QStringLiteral("0,1"));
        eintragen("kat_menge_2", QStringLiteral("17,4"));
        eintragen("poz", QStringLiteral("5"));
        eintragen("mf", QStringLiteral("220"));
        eintragen("temp1", QStringLiteral("50"));
        eintragen("temp2", QStringLiteral("45"));
        eintragen("glycerin_kg", QStringLiteral("118,4"));
        fenster->findChild<QComboBox*>(QStringLiteral("zustand"))->setCurrentIndex(1);
        fenster->findChild<QPlainTextEdit*>(QStringLiteral("notizen"))
            ->setPlainText(QString::fromStdString(beispielcharge().notizen));
    }

    // The fuel of the sample batch, by keyboard: two soap titrations (641 and 657 ppm, mean
    // 649), a fallout of 0,5 ml, wash water "trüb", 1050 l of fuel (96,6 %).
    void kraftstoffEintragen() {
        eintragen("seife_einwaage_1", QStringLiteral("10"));
        eintragen("seife_norm_1", QStringLiteral("0,01"));
        eintragen("seife_menge_1", QStringLiteral("2"));
        eintragen("seife_einwaage_2", QStringLiteral("10"));
        eintragen("seife_norm_2", QStringLiteral("0.01"));
        eintragen("seife_menge_2", QStringLiteral("2,05"));
        auto* probe = fenster->findChild<QComboBox*>(QStringLiteral("umsetzung"));
        probe->setFocus();
        QTest::keyClick(probe, Qt::Key_Down); // bestanden
        QTest::keyClick(probe, Qt::Key_Down); // Ausfall in ml
        QTest::keyClick(probe, Qt::Key_Tab);
        ASSERT_TRUE(feld("ausfall")->hasFocus());
        eintragen("ausfall", QStringLiteral("0,5"));
        auto* wasser = fenster->findChild<QComboBox*>(QStringLiteral("waschbild"));
        ASSERT_TRUE(wasser->hasFocus());
        QTest::keyClick(wasser, Qt::Key_Down); // klar
        QTest::keyClick(wasser, Qt::Key_Down); // trüb
        QTest::keyClick(wasser, Qt::Key_Tab);
        eintragen("kraftstoff_liter", QStringLiteral("1050"));
    }

    // A price entered in the price dialog, which stays open.
    void preisEintragen(int art, const QDate& ab, const QString& betrag) {
        auto* dialog = fenster->findChild<QDialog*>(QStringLiteral("preise"));
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QComboBox*>(QStringLiteral("preis_art"))->setCurrentIndex(art);
        dialog->findChild<QDateEdit*>(QStringLiteral("preis_ab"))->setDate(ab);
        eintragen("preis_betrag", betrag);
        dialog->findChild<QPushButton*>(QStringLiteral("preis_hinzufuegen"))->click();
    }

    // Closes a dialog of the window as its button does, and lets it go.
    void dialogSchliessen(const char* name) {
        auto* dialog = fenster->findChild<QDialog*>(QString::fromUtf8(name));
        ASSERT_NE(dialog, nullptr) << name;
        dialog->accept();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(fenster->findChild<QDialog*>(QString::fromUtf8(name)), nullptr) << name;
    }

    // Lets the window's events run until the condition holds, five seconds at most.
    template <class Bedingung> static bool bis(Bedingung&& bedingung) {
        QElapsedTimer uhr;
        uhr.start();
        while (!bedingung() && uhr.elapsed() < 5000)
            QTest::qWait(5);
        return bedingung();
    }

    std::vector<QString> meldungen() const {
        std::vector<QString> texte;
        for (const auto& a : t.dialoge.nur(TestDialoge::Art::meldung))
            texte.push_back(a.text);
        return texte;
    }
};

// ---- what the window shows while the user types --------------------------------------------

TEST_F(ImChargenfenster, SchlaegtDieNaechsteFreieNummerUndHeuteVor) {
    {
        Chargenbuch buch(t.ordner.pfad());
        for (const char* n : {"2026-001", "2026-002", "2025-009"}) {
            Charge c;
            c.nummer = n;
            c.datum = "2026-01-05";
            ASSERT_TRUE(buch.speichern(c));
        }
    }
    oeffnen();
    EXPECT_EQ(feld("nummer")->text(), QStringLiteral("2026-003"));
    EXPECT_EQ(fenster->findChild<QDateEdit*>(QStringLiteral("datum"))->date(), QDate(2026, 12, 6));
    EXPECT_EQ(feld("dichte")->text(), QStringLiteral("0,92"));
    EXPECT_EQ(fenster->windowTitle(), QStringLiteral("Chargen"));
    EXPECT_TRUE(feld("nummer")->hasFocus());
    EXPECT_FALSE(chargen()->geaendert());
    EXPECT_TRUE(meldungen().empty());
}

// The sample's values, worked in tests/support/beispielcharge.h.
TEST_F(ImChargenfenster, RechnetMitJederEingabeNeu) {
    oeffnen();
    beispielEintragen();
    const std::pair<const char*, const char*> werte[] = {
        {"ffa_ergebnis_1", "2,82 % FFA"},
        {"ffa_ergebnis_2", "2,79 % FFA"},
        {"ffa_ergebnis_3", "2,79 % FFA"},
        {"ffa_mittel", "2,8 % FFA"},
        {"ffa_warnung", ""},
        {"kat_ergebnis_1", "8,98 % KOH"},
        {"kat_ergebnis_2", "8,88 % KOH"},
        {"kat_ergebnis_3", ""},
        {"kat_mittel", "8,93 % KOH"},
        {"kat_warnung", ""},
        {"oel_kg", "1000,5 kg"},
        {"hinweis", "Hinweis: FFA über 2 bis 5 %: zweistufige Umesterung"},
        {"erste_meth", "99,3 kg = 125,7 l"},
        {"erste_kat", "132,656 kg"},
        {"erste_methabsolout", "220,11 kg = 278,62 l"},
        {"erste_kohabsolout", "11,846 kg"},
        {"zweite_meth", "6,071 kg = 7,69 l"},
        {"zweite_kat", "9,71 kg"},
        {"zweite_methabsolout", "16,648 kg = 21,07 l"},
        {"zweite_kohabsolout", "0,867 kg"},
    };
    for (const auto& [name, text] : werte)
        EXPECT_EQ(anzeige(name), QString::fromUtf8(text)) << name;

    // A changed input changes the quantities at once; a missing one clears them.
    eintragen("mf", QStringLiteral("200"));
    EXPECT_EQ(anzeige("erste_methabsolout"), QStringLiteral("200,1 kg = 253,29 l"));
    eintragen("temp1", QString());
    EXPECT_EQ(anzeige("erste_methabsolout"), QString());
    EXPECT_EQ(anzeige("erste_meth"), QString());
    EXPECT_EQ(anzeige("zweite_kat"), QStringLiteral("9,71 kg"));
    // A row taken back leaves its place empty; the others keep theirs, the mean is theirs.
    eintragen("ffa_einwaage_1", QString());
    EXPECT_EQ(anzeige("ffa_ergebnis_1"), QString());
    EXPECT_EQ(anzeige("ffa_ergebnis_2"), QStringLiteral("2,79 % FFA"));
    EXPECT_EQ(anzeige("ffa_ergebnis_3"), QStringLiteral("2,79 % FFA"));
    EXPECT_EQ(anzeige("ffa_mittel"), QStringLiteral("2,79 % FFA"));
    // A point typed as decimal sign turns into the comma when the field is left.
    EXPECT_EQ(feld("ffa_norm_1")->text(), QStringLiteral("0,1"));
    EXPECT_TRUE(chargen()->geaendert());
}

struct WarnFall {
    const char* name;
    const char* menge_1;
    const char* menge_2;
    bool warnung;
};

std::ostream& operator<<(std::ostream& os, const WarnFall& f) {
    return os << f.name;
}

class Titrationswarnung : public ImChargenfenster, public testing::WithParamInterface<WarnFall> {};

// 28,2 g oil with 0,1 n KOH: each ml is 0,1 % FFA, so the volumes are the results.
TEST_P(Titrationswarnung, ErstUeberFuenfProzent) {
    oeffnen();
    eintragen("ffa_einwaage_1", QStringLiteral("28,2"));
    eintragen("ffa_norm_1", QStringLiteral("0,1"));
    eintragen("ffa_menge_1", QString::fromUtf8(GetParam().menge_1));
    eintragen("ffa_einwaage_2", QStringLiteral("28,2"));
    eintragen("ffa_norm_2", QStringLiteral("0,1"));
    eintragen("ffa_menge_2", QString::fromUtf8(GetParam().menge_2));
    EXPECT_EQ(anzeige("ffa_warnung").startsWith(QStringLiteral("Titration wiederholen")),
              GetParam().warnung)
        << anzeige("ffa_warnung").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Faelle, Titrationswarnung,
                         testing::Values(WarnFall{"genau_5_Prozent", "19,5", "20,5", false},
                                         WarnFall{"darueber", "19,4", "20,5", true},
                                         WarnFall{"genau_5_Prozent_1_17_1_23", "11,7", "12,3",
                                                  false},
                                         WarnFall{"weit_auseinander", "10", "30", true}),
                         Zeilenname());

struct HinweisFall {
    const char* name;
    const char* einwaage; // with 0,1 n KOH and 10 ml
    const char* teil;
};

std::ostream& operator<<(std::ostream& os, const HinweisFall& f) {
    return os << f.name;
}

class Verfahrenshinweis : public ImChargenfenster,
                          public testing::WithParamInterface<HinweisFall> {};

TEST_P(Verfahrenshinweis, NachDemFfaMittel) {
    oeffnen();
    eintragen("ffa_einwaage_1", QString::fromUtf8(GetParam().einwaage));
    eintragen("ffa_norm_1", QStringLiteral("0,1"));
    eintragen("ffa_menge_1", QStringLiteral("10"));
    EXPECT_NE(anzeige("hinweis").indexOf(QString::fromUtf8(GetParam().teil)), -1)
        << anzeige("hinweis").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Faelle, Verfahrenshinweis,
                         testing::Values(HinweisFall{"genau_2", "14,1", "einstufig"},
                                         HinweisFall{"knapp_ueber_2", "14", "zweistufig"},
                                         HinweisFall{"genau_5", "5,64", "zweistufig"},
                                         HinweisFall{"ueber_5", "5,6", "Vorbehandlung"}),
                         Zeilenname());

// ---- saving and loading ------------------------------------------------------------------

TEST_F(ImChargenfenster, GespeichertUndNachNeuemOeffnenWiederGeladen) {
    oeffnen();
    beispielEintragen();
    knopf("speichern")->click();
    EXPECT_TRUE(meldungen().empty()) << meldungen().front().toStdString();
    EXPECT_FALSE(chargen()->geaendert());
    ASSERT_EQ(zeilen(), 1);
    EXPECT_EQ(zelle(0, 0), QStringLiteral("2026-001"));

    // What the journal holds is what was typed, and the quantities as shown.
    {
        Chargenbuch buch(t.ordner.pfad());
        const auto zeilen = buch.liste();
        ASSERT_EQ(zeilen->size(), 1u);
        const auto c = buch.laden(zeilen->front().id);
        ASSERT_TRUE(c.has_value());
        EXPECT_EQ(c->nummer, "2026-001");
        EXPECT_EQ(c->datum, "2026-12-06");
        EXPECT_EQ(c->oelquelle, "Ölmühle Weber");
        EXPECT_EQ(c->oel_liter, 1087.5);
        EXPECT_EQ(c->dichte, 0.92);
        EXPECT_EQ(c->zustand, Zustand::erste_stufe);
        ASSERT_EQ(c->ffa.size(), 3u);
        EXPECT_EQ(c->ffa[1].menge, 10.1);
        EXPECT_EQ(c->ffa[2].einwaage, 9.9);
        ASSERT_EQ(c->kat.size(), 2u);
        EXPECT_EQ(c->kat[1].menge, 17.4);
        EXPECT_EQ(c->glycerin_kg, 118.4);
        EXPECT_EQ(c->notizen, "Tank 2\nleicht trüb");
        ASSERT_TRUE(c->erste.has_value());
        EXPECT_EQ(c->erste->meth, 99299.98);
        EXPECT_EQ(c->erste->kat, 132656.22);
        ASSERT_TRUE(c->zweite.has_value());
        EXPECT_EQ(c->zweite->kat, 9709.97);
    }

    delete fenster.data();
    oeffnen();
    EXPECT_EQ(feld("nummer")->text(), QStringLiteral("2026-002"));
    ASSERT_EQ(zeilen(), 1);
    EXPECT_EQ(zelle(0, 1), QStringLiteral("06.12.2026"));
    EXPECT_EQ(zelle(0, 2), QStringLiteral("Ölmühle Weber"));
    EXPECT_EQ(zelle(0, 3), QStringLiteral("2,8"));
    EXPECT_EQ(zelle(0, 4), QString()); // nothing to warn of
    EXPECT_EQ(zelle(0, 5), QStringLiteral("1. Stufe"));
    liste()->setCurrentIndex(liste()->model()->index(0, 0));
    EXPECT_EQ(feld("nummer")->text(), QStringLiteral("2026-001"));
    EXPECT_EQ(feld("oel_liter")->text(), QStringLiteral("1087,5"));
    EXPECT_EQ(feld("ffa_menge_2")->text(), QStringLiteral("10,1"));
    EXPECT_EQ(feld("kat_einwaage_2")->text(), QStringLiteral("1,1"));
    EXPECT_EQ(feld("glycerin_kg")->text(), QStringLiteral("118,4"));
    EXPECT_EQ(fenster->findChild<QPlainTextEdit*>(QStringLiteral("notizen"))->toPlainText(),
              QStringLiteral("Tank 2\nleicht trüb"));
    EXPECT_EQ(anzeige("oel_kg"), QStringLiteral("1000,5 kg"));
    EXPECT_FALSE(chargen()->geaendert());

    // Changed and saved again: still one batch.
    eintragen("glycerin_kg", QStringLiteral("120"));
    knopf("speichern")->click();
    EXPECT_EQ(zeilen(), 1);
    Chargenbuch buch(t.ordner.pfad());
    EXPECT_EQ(buch.laden(buch.liste()->front().id)->glycerin_kg, 120);
}

TEST_F(ImChargenfenster, NurNummerUndDatumGenuegen) {
    oeffnen();
    eintragen("dichte", QString());
    knopf("speichern")->click();
    EXPECT_TRUE(meldungen().empty());
    Chargenbuch buch(t.ordner.pfad());
    const auto zeilen = buch.liste();
    ASSERT_EQ(zeilen->size(), 1u);
    EXPECT_EQ(zeilen->front().nummer, "2026-001");
    EXPECT_EQ(zeilen->front().datum, "2026-12-06");
    EXPECT_FALSE(zeilen->front().ffa_mittel.has_value());
}

struct FehlerFall {
    const char* name;
    const char* feld;
    const char* text;
    const char* meldungsteil;
    const char* fokus; // the field that gets the focus with the message
};

std::ostream& operator<<(std::ostream& os, const FehlerFall& f) {
    return os << f.name;
}

class UngueltigeEingabe : public ImChargenfenster,
                          public testing::WithParamInterface<FehlerFall> {};

TEST_P(UngueltigeEingabe, WirdGemeldetUndNichtsGespeichert) {
    oeffnen();
    eintragen(GetParam().feld, QString::fromUtf8(GetParam().text));
    knopf("speichern")->click();
    const auto texte = meldungen();
    ASSERT_EQ(texte.size(), 1u);
    EXPECT_NE(texte[0].indexOf(QString::fromUtf8(GetParam().meldungsteil)), -1)
        << texte[0].toStdString();
    EXPECT_TRUE(feld(GetParam().fokus)->hasFocus());
    EXPECT_TRUE(zeilen() == 0);
    EXPECT_TRUE(chargen()->geaendert());
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, UngueltigeEingabe,
    testing::Values(
        FehlerFall{"Nummer_leer", "nummer", "", "Chargennummer", "nummer"},
        FehlerFall{"Liter_keine_Zahl", "oel_liter", "viel", "'Öl in l'", "oel_liter"},
        FehlerFall{"Dichte_null", "dichte", "0", "'Dichte in kg/l'", "dichte"},
        FehlerFall{"Peroxidzahl_negativ", "poz", "-1", "0 oder größer", "poz"},
        FehlerFall{"Tausenderpunkt_nach_Komma", "mf", "1.260,5", "Methanolfaktor", "mf"},
        // Only the mass typed: the normality is the first value missing.
        FehlerFall{"Titration_halb", "ffa_einwaage_2", "10", "2. FFA-Titration", "ffa_norm_2"}),
    Zeilenname());

TEST_F(ImChargenfenster, VergebeneNummerWirdAbgelehnt) {
    {
        Chargenbuch buch(t.ordner.pfad());
        Charge c;
        c.nummer = "2026-001";
        c.datum = "2026-12-01";
        c.oelquelle = "Hof Meier";
        ASSERT_TRUE(buch.speichern(c));
    }
    oeffnen();
    eintragen("nummer", QStringLiteral("2026-001"));
    eintragen("oelquelle", QStringLiteral("anders"));
    knopf("speichern")->click();
    const auto texte = meldungen();
    ASSERT_EQ(texte.size(), 1u);
    EXPECT_NE(texte[0].indexOf(QStringLiteral("schon vergeben")), -1);
    Chargenbuch buch(t.ordner.pfad());
    ASSERT_EQ(buch.liste()->size(), 1u);
    EXPECT_EQ(buch.liste()->front().oelquelle, "Hof Meier");
}

TEST_F(ImChargenfenster, SucheNachNummerUndOelquelle) {
    {
        Chargenbuch buch(t.ordner.pfad());
        const std::pair<const char*, const char*> chargen[] = {
            {"2026-001", "Hof Meier"}, {"2026-002", "Ölmühle Weber"}, {"2026-003", "hof Meier"}};
        for (const auto& [nummer, quelle] : chargen) {
            Charge c;
            c.nummer = nummer;
            c.datum = "2026-12-01";
            c.oelquelle = quelle;
            ASSERT_TRUE(buch.speichern(c));
        }
    }
    oeffnen();
    auto sichtbar = [&] {
        QStringList nummern;
        for (int i = 0; i < liste()->model()->rowCount(); ++i)
            nummern << zelle(i, 0);
        return nummern;
    };
    EXPECT_EQ(sichtbar(), (QStringList{"2026-003", "2026-002", "2026-001"}));
    eintragen("suche", QStringLiteral("MEIER"));
    EXPECT_EQ(sichtbar(), (QStringList{"2026-003", "2026-001"}));
    eintragen("suche", QStringLiteral("-002"));
    EXPECT_EQ(sichtbar(), (QStringList{"2026-002"}));
    eintragen("suche", QString());
    EXPECT_EQ(sichtbar().size(), 3);

    // A list filled anew while a search stands (after a save) shows only what the search lets
    // through, and all of it again once the search is taken back.
    eintragen("suche", QStringLiteral("weber"));
    EXPECT_EQ(sichtbar(), (QStringList{"2026-002"}));
    eintragen("nummer", QStringLiteral("2026-004"));
    eintragen("oelquelle", QStringLiteral("Raps"));
    knopf("speichern")->click();
    ASSERT_FALSE(chargen()->geaendert());
    EXPECT_EQ(zeilen(), 4);
    EXPECT_EQ(sichtbar(), (QStringList{"2026-002"}));
    eintragen("suche", QStringLiteral("2026-00"));
    EXPECT_EQ(sichtbar(), (QStringList{"2026-004", "2026-003", "2026-002", "2026-001"}));

    // The oil sources of earlier batches are offered while typing.
    QCompleter* vorschlag = feld("oelquelle")->completer();
    ASSERT_NE(vorschlag, nullptr);
    vorschlag->setCompletionPrefix(QStringLiteral("meier"));
    EXPECT_EQ(vorschlag->completionCount(), 2);
}

struct WechselFall {
    const char* name;
    Aenderungswahl wahl; // the answer to the question
};

std::ostream& operator<<(std::ostream& os, const WechselFall& f) {
    return os << f.name;
}

class UngespeicherteAenderung : public ImChargenfenster,
                                public testing::WithParamInterface<WechselFall> {};

TEST_P(UngespeicherteAenderung, NeueChargeFragtErst) {
    oeffnen();
    eintragen("oelquelle", QStringLiteral("Hof Meier"));
    t.dialoge.wahlen.push_back(GetParam().wahl);
    knopf("neu")->click();
    ASSERT_EQ(t.dialoge.nur(TestDialoge::Art::aenderungen).size(), 1u);
    EXPECT_NE(
        t.dialoge.nur(TestDialoge::Art::aenderungen)[0].text.indexOf(QStringLiteral("2026-001")),
        -1);
    const bool gespeichert = GetParam().wahl == Aenderungswahl::speichern;
    EXPECT_EQ(zeilen(), gespeichert ? 1 : 0);
    if (GetParam().wahl == Aenderungswahl::abbrechen) {
        // Nothing lost: the batch stays open with what was typed.
        EXPECT_EQ(feld("nummer")->text(), QStringLiteral("2026-001"));
        EXPECT_EQ(feld("oelquelle")->text(), QStringLiteral("Hof Meier"));
        EXPECT_TRUE(chargen()->geaendert());
        return;
    }
    EXPECT_EQ(feld("nummer")->text(),
              gespeichert ? QStringLiteral("2026-002") : QStringLiteral("2026-001"));
    EXPECT_EQ(feld("oelquelle")->text(), QString());
    EXPECT_FALSE(chargen()->geaendert());
}

TEST_P(UngespeicherteAenderung, ZurueckFragtErst) {
    oeffnen();
    eintragen("oelquelle", QStringLiteral("Hof Meier"));
    t.dialoge.wahlen.push_back(GetParam().wahl);
    QTest::keyClick(fenster.data(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const bool gespeichert = GetParam().wahl == Aenderungswahl::speichern;
    EXPECT_EQ(Chargenbuch(t.ordner.pfad()).liste()->size(), gespeichert ? 1u : 0u);
    if (GetParam().wahl == Aenderungswahl::abbrechen) {
        ASSERT_FALSE(fenster.isNull());
        EXPECT_TRUE(fenster->isVisible());
        EXPECT_EQ(feld("oelquelle")->text(), QStringLiteral("Hof Meier"));
        EXPECT_TRUE(chargen()->geaendert());
        return;
    }
    EXPECT_TRUE(fenster.isNull());
}

INSTANTIATE_TEST_SUITE_P(Antworten, UngespeicherteAenderung,
                         testing::Values(WechselFall{"speichern", Aenderungswahl::speichern},
                                         WechselFall{"verwerfen", Aenderungswahl::verwerfen},
                                         WechselFall{"abbrechen", Aenderungswahl::abbrechen}),
                         Zeilenname());

TEST_F(ImChargenfenster, WennSpeichernScheitertBleibtDasFensterOffen) {
    oeffnen();
    eintragen("nummer", QString());
    t.dialoge.wahlen.push_back(Aenderungswahl::speichern);
    fenster->close();
    EXPECT_FALSE(fenster.isNull());
    EXPECT_TRUE(fenster->isVisible());
    EXPECT_EQ(meldungen().size(), 1u);
}

// ---- keyboard and screen reader ----------------------------------------------------------

TEST_F(ImChargenfenster, ReturnAufEinemKnopfDruecktIhn) {
    oeffnen();
    eintragen("oelquelle", QStringLiteral("Hof Meier"));
    knopf("speichern")->setFocus();
    QTest::keyClick(knopf("speichern"), Qt::Key_Return);
    EXPECT_EQ(zeilen(), 1);
    knopf("neu")->setFocus();
    QTest::keyClick(knopf("neu"), Qt::Key_Enter);
    EXPECT_EQ(feld("nummer")->text(), QStringLiteral("2026-002"));
}

TEST_F(ImChargenfenster, FelderTragenDenNamenIhrerBeschriftung) {
    oeffnen();
    const std::pair<const char*, const char*> felder[] = {
        {"oel_liter", "Öl in l"},
        {"dichte", "Dichte in kg/l"},
        {"poz", "Peroxidzahl"},
        {"mf", "Methanolfaktor"},
        {"temp1", "Temperatur 1. Umesterung"},
        {"temp2", "Temperatur 2. Umesterung"},
        {"ffa_einwaage_1", "FFA-Titration 1: Einwaage Öl in g"},
        {"kat_menge_3", "Katalysator-Titration 3: verbrauchte HCl - Lösung in ml"},
        {"seife_einwaage_1", "Seifentitration 1: Einwaage Kraftstoff in g"},
        {"seife_norm_2", "Seifentitration 2: Normalität der HCl - Lösung"},
        {"ausfall", "Ausfall in ml"},
        {"kraftstoff_liter", "Kraftstoff gewonnen in l"}};
    for (const auto& [name, text] : felder)
        EXPECT_EQ(feld(name)->accessibleName(), QString::fromUtf8(text)) << name;
    for (const auto& [name, text] :
         {std::pair{"katalysator", "Katalysator"}, std::pair{"umsetzung", "Umsetzungsprobe 3/27"},
          std::pair{"waschbild", "Waschwasser"}}) {
        auto* box = fenster->findChild<QComboBox*>(QString::fromUtf8(name));
        ASSERT_NE(box, nullptr) << name;
        EXPECT_EQ(box->accessibleName(), QString::fromUtf8(text)) << name;
        EXPECT_EQ(
            fenster->findChild<QLabel*>(QString::fromUtf8(name) + QStringLiteral("_text"))->buddy(),
            box)
            << name;
    }
    for (const char* name :
         {"nummer", "oel_liter", "dichte", "poz", "glycerin_kg", "ausfall", "kraftstoff_liter"}) {
        auto* titel =
            fenster->findChild<QLabel*>(QString::fromUtf8(name) + QStringLiteral("_text"));
        ASSERT_NE(titel, nullptr) << name;
        EXPECT_EQ(titel->buddy(), feld(name)) << name;
    }
    // Every Alt key leads to one place only.
    std::map<QChar, QString> buchstaben;
    auto merken = [&](const QString& text) {
        const qsizetype i = text.indexOf(QLatin1Char('&'));
        if (i < 0 || i + 1 >= text.size())
            return;
        const QChar b = text.at(i + 1).toLower();
        EXPECT_EQ(buchstaben.count(b), 0u)
            << text.toStdString() << " and " << buchstaben[b].toStdString();
        buchstaben[b] = text;
    };
    for (const QPushButton* k : fenster->findChildren<QPushButton*>())
        merken(k->text());
    for (const QLabel* l : fenster->findChildren<QLabel*>())
        if (l->buddy())
            merken(l->text());
    EXPECT_GE(buchstaben.size(), 8u);

    EXPECT_EQ(fenster->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(fenster->palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(feld("poz")->palette().color(QPalette::Text), QColor(Qt::black));
}

// ---- the titrations and the logs --------------------------------------------------------

// What is typed into a batch goes into the logs once, as the titration windows write theirs,
// under the clock's second; saved again unchanged it is not logged again, and a row typed anew
// is logged on its own.
TEST_F(ImChargenfenster, GetippteTitrationenKommenEinmalInsLog) {
    oeffnen();
    beispielEintragen();
    knopf("speichern")->click();
    ASSERT_TRUE(meldungen().empty()) << meldungen().front().toStdString();
    const std::string ffa = logsatz("06.12.2026 14:05:09", "10", "0,1", "10", "2,82") +
                            logsatz("06.12.2026 14:05:09", "10,2", "0,1", "10,1", "2,79") +
                            logsatz("06.12.2026 14:05:09", "9,9", "0,1", "9,8", "2,79");
    const std::string kat = logsatz("06.12.2026 14:05:09", "1", "0,1", "16", "8,98") +
                            logsatz("06.12.2026 14:05:09", "1,1", "0,1", "17,4", "8,88");
    EXPECT_EQ(datei_bytes(t.pfad("ffa.ini")), ffa);
    EXPECT_EQ(datei_bytes(t.pfad("kat.ini")), kat);

    t.uhr.zeit_text = QStringLiteral("14:06:00");
    fenster->findChild<QPlainTextEdit*>(QStringLiteral("notizen"))->setPlainText("anders");
    knopf("speichern")->click();
    EXPECT_EQ(datei_bytes(t.pfad("ffa.ini")), ffa);
    EXPECT_EQ(datei_bytes(t.pfad("kat.ini")), kat);

    // 9,7 x 0,1 x 282 / 10 / 9,9 = 2,763.
    eintragen("ffa_menge_3", QStringLiteral("9,7"));
    knopf("speichern")->click();
    EXPECT_TRUE(meldungen().empty());
    EXPECT_EQ(datei_bytes(t.pfad("ffa.ini")),
              ffa + logsatz("06.12.2026 14:06:00", "9,9", "0,1", "9,7", "2,76"));
    EXPECT_EQ(datei_bytes(t.pfad("kat.ini")), kat);

    Chargenbuch buch(t.ordner.pfad());
    const std::optional<Charge> c = buch.laden(1);
    ASSERT_TRUE(c.has_value());
    ASSERT_EQ(c->ffa.size(), 3u);
    EXPECT_EQ(c->ffa[0].logsatz, "06.12.2026 14:05:09");
    EXPECT_EQ(c->ffa[2].logsatz, "06.12.2026 14:06:00");
    ASSERT_EQ(c->kat.size(), 2u);
    EXPECT_EQ(c->kat[1].logsatz, "06.12.2026 14:05:09");
}

// Titrations done in the titration window are taken from its log: the batch's day first, those
// no batch holds chosen already; taken into the batch, they are not logged a second time.
TEST_F(ImChargenfenster, TitrationenAusDemLogUebernommen) {
    const std::string log = logsatz("05.12.2026 09:00:00", "10", "0,1", "10", "2,82") +
                            logsatz("06.12.2026 08:00:00", "10,2", "0,1", "10,1", "2,79") +
                            logsatz("06.12.2026 08:10:00", "9,9", "0,1", "9,8", "2,79");
    datei_schreiben(t.pfad("ffa.ini"), log);
    oeffnen();
    knopf("ffa_aus_log")->click();
    auto* auswahl = fenster->findChild<Logauswahl*>();
    ASSERT_NE(auswahl, nullptr);
    auto* logliste = auswahl->findChild<QTreeWidget*>(QStringLiteral("logliste"));
    ASSERT_EQ(logliste->topLevelItemCount(), 3);
    QStringList zeilen;
    for (int i = 0; i < logliste->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* z = logliste->topLevelItem(i);
        zeilen << z->text(0) + " " + z->text(1) + " " + z->text(4) + " " + z->text(5) +
                      (z->isSelected() ? " gewählt" : "");
    }
    EXPECT_EQ(zeilen, (QStringList{"06.12.2026 08:10:00 9,8 2,79 % FFA gewählt",
                                   "06.12.2026 08:00:00 10,1 2,79 % FFA gewählt",
                                   "05.12.2026 09:00:00 10 2,82 % FFA"}));
    auswahl->findChild<QPushButton*>(QStringLiteral("uebernehmen"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(fenster->findChild<Logauswahl*>(), nullptr);

    // In the order they were titrated.
    EXPECT_EQ(feld("ffa_einwaage_1")->text(), QStringLiteral("10,2"));
    EXPECT_EQ(feld("ffa_menge_1")->text(), QStringLiteral("10,1"));
    EXPECT_EQ(feld("ffa_einwaage_2")->text(), QStringLiteral("9,9"));
    EXPECT_EQ(feld("ffa_menge_2")->text(), QStringLiteral("9,8"));
    EXPECT_EQ(feld("ffa_einwaage_3")->text(), QString());
    EXPECT_EQ(anzeige("ffa_mittel"), QStringLiteral("2,79 % FFA"));
    EXPECT_TRUE(chargen()->geaendert());

    knopf("speichern")->click();
    ASSERT_TRUE(meldungen().empty()) << meldungen().front().toStdString();
    EXPECT_EQ(datei_bytes(t.pfad("ffa.ini")), log);
    EXPECT_FALSE(fs::exists(t.pfad("kat.ini")));
    {
        Chargenbuch buch(t.ordner.pfad());
        const std::optional<Charge> c = buch.laden(1);
        ASSERT_TRUE(c.has_value());
        ASSERT_EQ(c->ffa.size(), 2u);
        EXPECT_EQ(c->ffa[0].logsatz, "06.12.2026 08:00:00");
        EXPECT_EQ(c->ffa[1].logsatz, "06.12.2026 08:10:00");
    }

    // Asked again, the records name the batch that holds them, and none is chosen for the one
    // row left.
    knopf("ffa_aus_log")->click();
    auswahl = fenster->findChild<Logauswahl*>();
    ASSERT_NE(auswahl, nullptr);
    logliste = auswahl->findChild<QTreeWidget*>(QStringLiteral("logliste"));
    ASSERT_EQ(logliste->topLevelItemCount(), 3);
    EXPECT_EQ(logliste->topLevelItem(0)->text(6), QStringLiteral("2026-001"));
    EXPECT_EQ(logliste->topLevelItem(1)->text(6), QStringLiteral("2026-001"));
    EXPECT_EQ(logliste->topLevelItem(2)->text(6), QString());
    EXPECT_TRUE(logliste->selectedItems().isEmpty());
    // Two rows chosen for one free row cannot be taken.
    logliste->topLevelItem(1)->setSelected(true);
    logliste->topLevelItem(2)->setSelected(true);
    EXPECT_FALSE(auswahl->findChild<QPushButton*>(QStringLiteral("uebernehmen"))->isEnabled());
    auswahl->reject();
}

// A row taken from a log and then changed is a titration of its own: it is logged.
TEST_F(ImChargenfenster, GeaenderteLogzeileWirdSelbstGeloggt) {
    const std::string log = logsatz("06.12.2026 08:00:00", "10", "0,1", "10", "2,82");
    datei_schreiben(t.pfad("ffa.ini"), log);
    oeffnen();
    knopf("ffa_aus_log")->click();
    auto* auswahl = fenster->findChild<Logauswahl*>();
    ASSERT_NE(auswahl, nullptr);
    auswahl->findChild<QPushButton*>(QStringLiteral("uebernehmen"))->click();
    QCoreApplication::processEvents();
    eintragen("ffa_menge_1", QStringLiteral("11"));
    knopf("speichern")->click();
    // 11 x 0,1 x 282 / 10 / 10 = 3,102.
    EXPECT_EQ(datei_bytes(t.pfad("ffa.ini")),
              log + logsatz("06.12.2026 14:05:09", "10", "0,1", "11", "3,1"));
}

// ---- what the window and the list warn of ---------------------------------------------------

TEST_F(ImChargenfenster, UeberFuenfProzentErstNachVorbehandlung) {
    oeffnen();
    beispielEintragen();
    EXPECT_EQ(anzeige("erste_vorbehandlung"), QString());
    EXPECT_EQ(anzeige("zweite_vorbehandlung"), QString());
    // 10 x 0,1 x 282 / 10 / 5 = 5,64; 10,1 -> 5,70; 9,8 -> 5,53: mean 5,62.
    for (const char* name : {"ffa_einwaage_1", "ffa_einwaage_2", "ffa_einwaage_3"})
        eintragen(name, QStringLiteral("5"));
    EXPECT_EQ(anzeige("ffa_mittel"), QStringLiteral("5,62 % FFA"));
    EXPECT_NE(anzeige("erste_meth"), QString());
    EXPECT_EQ(anzeige("erste_vorbehandlung"),
              QStringLiteral("Erst nach Vorbehandlung: FFA über 5 %"));
    EXPECT_EQ(anzeige("zweite_vorbehandlung"),
              QStringLiteral("Erst nach Vorbehandlung: FFA über 5 %"));
    auto* meth = fenster->findChild<QLabel*>(QStringLiteral("erste_meth"));
    EXPECT_TRUE(meth->accessibleDescription().endsWith(QStringLiteral(", erst nach Vorbehandlung")))
        << meth->accessibleDescription().toStdString();

    knopf("speichern")->click();
    ASSERT_TRUE(meldungen().empty()) << meldungen().front().toStdString();
    ASSERT_EQ(zeilen(), 1);
    EXPECT_EQ(zelle(0, 4), QStringLiteral("⚠ V"));
    EXPECT_EQ(zelle(0, 4, Qt::ToolTipRole),
              QStringLiteral("FFA über 5 %: Mengen erst nach Vorbehandlung"));
}

// Titrations that disagree are questioned when the batch is saved, once; the list marks them.
TEST_F(ImChargenfenster, AbweichendeTitrationenWerdenErstGefragt) {
    oeffnen();
    beispielEintragen();
    // 5 x 0,1 x 282 / 10 / 9,9 = 1,42 beside 2,82 and 2,79.
    eintragen("ffa_menge_3", QStringLiteral("5"));
    t.dialoge.antworten = {false};
    knopf("speichern")->click();
    const auto fragen = t.dialoge.nur(TestDialoge::Art::frage);
    ASSERT_EQ(fragen.size(), 1u);
    EXPECT_EQ(fragen[0].titel, QStringLiteral("Titrationen prüfen"));
    EXPECT_NE(fragen[0].text.indexOf(QStringLiteral("FFA-Titration weichen mehr als 5 %")), -1)
        << fragen[0].text.toStdString();
    EXPECT_NE(fragen[0].text.indexOf(QStringLiteral("Charge 2026-001 trotzdem")), -1);
    EXPECT_EQ(zeilen(), 0);
    EXPECT_FALSE(fs::exists(t.pfad("ffa.ini")));

    t.dialoge.antworten = {true};
    knopf("speichern")->click();
    ASSERT_EQ(zeilen(), 1);
    EXPECT_EQ(zelle(0, 4), QStringLiteral("⚠ T"));
    EXPECT_EQ(zelle(0, 4, Qt::ToolTipRole),
              QStringLiteral("FFA-Titration wiederholen (Abweichung über 5 % vom Mittelwert)"));

    // The same titrations saved again: not asked again (an unscripted question fails).
    eintragen("oelquelle", QStringLiteral("Hof Meier"));
    knopf("speichern")->click();
    EXPECT_EQ(t.dialoge.nur(TestDialoge::Art::frage).size(), 2u);
    EXPECT_EQ(zelle(0, 2), QStringLiteral("Hof Meier"));
}

// A warning that comes and goes in a titration table moves nothing in the batch's own box.
TEST_F(ImChargenfenster, KopfBehaeltSeineHoeheWennEineWarnungKommt) {
    oeffnen();
    beispielEintragen();
    auto* kopf = fenster->findChild<QWidget*>(QStringLiteral("kopf"));
    ASSERT_NE(kopf, nullptr);
    fenster->layout()->activate();
    const int hoehe = kopf->height();
    const QPoint oelmasse = fenster->findChild<QLabel*>(QStringLiteral("oel_kg"))->pos();
    // 1,42 beside 2,82 and 2,79: the FFA table warns, in more lines than before.
    eintragen("ffa_menge_3", QStringLiteral("5"));
    ASSERT_NE(anzeige("ffa_warnung"), QString());
    fenster->layout()->activate();
    EXPECT_EQ(kopf->height(), hoehe);
    EXPECT_EQ(fenster->findChild<QLabel*>(QStringLiteral("oel_kg"))->pos(), oelmasse);
}

// The fuel's warnings keep their room while they are empty: the cost below them does not move
// when the soap titrations disagree or the conversion test fails.
TEST_F(ImChargenfenster, KostenBleibenStehenWennKraftstoffWarnt) {
    oeffnen();
    beispielEintragen();
    auto* kosten = fenster->findChild<QWidget*>(QStringLiteral("kosten"));
    ASSERT_NE(kosten, nullptr);
    fenster->layout()->activate();
    const QPoint ort = kosten->pos();
    const QPoint material = fenster->findChild<QLabel*>(QStringLiteral("materialkosten"))->pos();
    kraftstoffEintragen();
    // 1 ml beside 2 and 2,05 ml: the soap results disagree.
    eintragen("seife_einwaage_3", QStringLiteral("10"));
    eintragen("seife_norm_3", QStringLiteral("0,01"));
    eintragen("seife_menge_3", QStringLiteral("1"));
    ASSERT_NE(anzeige("seife_warnung"), QString());
    ASSERT_NE(anzeige("nachbehandlung"), QString());
    fenster->layout()->activate();
    EXPECT_EQ(kosten->pos(), ort);
    EXPECT_EQ(fenster->findChild<QLabel*>(QStringLiteral("materialkosten"))->pos(), material);
}

// The list shows an oil source whole, however long: the column is as wide as its text.
TEST_F(ImChargenfenster, ListeZeigtDieOelquelleGanz) {
    const QString quelle = QStringLiteral("Genossenschaftliche Ölmühle Niederbayern-Süd, Lager "
                                          "Plattling, Tank 4 (Rapsöl kaltgepresst)");
    {
        Chargenbuch buch(t.ordner.pfad());
        Charge c;
        c.nummer = "2026-001";
        c.datum = "2026-12-01";
        c.oelquelle = quelle.toStdString();
        ASSERT_TRUE(buch.speichern(c));
    }
    oeffnen();
    ASSERT_EQ(zeilen(), 1);
    EXPECT_EQ(zelle(0, 2), quelle);
    EXPECT_GE(liste()->horizontalHeader()->sectionSize(2),
              liste()->fontMetrics().horizontalAdvance(quelle));

    // A longer one saved in the open window, and a number longer than any before: their
    // columns grow to them.
    const QString laenger = quelle + QStringLiteral(", zweite Lieferung");
    const QString nummer = QStringLiteral("2026-002 Nachlieferung Tank 4");
    eintragen("nummer", nummer);
    eintragen("oelquelle", laenger);
    knopf("speichern")->click();
    ASSERT_TRUE(meldungen().empty()) << meldungen().front().toStdString();
    ASSERT_EQ(zeilen(), 2);
    EXPECT_TRUE(bis([&] {
        return liste()->horizontalHeader()->sectionSize(2) >=
               liste()->fontMetrics().horizontalAdvance(laenger);
    })) << liste()->horizontalHeader()->sectionSize(2);
    EXPECT_TRUE(bis([&] {
        return liste()->horizontalHeader()->sectionSize(0) >=
               liste()->fontMetrics().horizontalAdvance(nummer);
    })) << liste()->horizontalHeader()->sectionSize(0);
}

// A peroxide value of 0 and no glycerin drawn off are values a batch may have: taken, stored
// and computed with.
TEST_F(ImChargenfenster, NullFuerPeroxidzahlUndGlycerin) {
    oeffnen();
    beispielEintragen();
    eintragen("poz", QStringLiteral("0"));
    eintragen("glycerin_kg", QStringLiteral("0"));
    EXPECT_NE(anzeige("erste_meth"), QString());
    knopf("speichern")->click();
    EXPECT_TRUE(meldungen().empty()) << meldungen().front().toStdString();
    Chargenbuch buch(t.ordner.pfad());
    const std::optional<Charge> c = buch.laden(1);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->peroxidzahl, 0);
    EXPECT_EQ(c->glycerin_kg, 0);
}

// With a 12-point desktop font every text of the window is shown whole: each label, button
// and value as wide as its text (a wrapping label as high as its lines), filled with the
// batch's longest texts.
TEST_F(ImChargenfenster, NichtsAbgeschnittenMitZwoelfPunktSchrift) {
    const QFont vorher = QApplication::font();
    QFont gross = vorher;
    gross.setPointSize(12);
    QApplication::setFont(gross);
    oeffnen();
    beispielEintragen();
    // Above 5 % and to be repeated: both warnings and the marks of the stages.
    eintragen("ffa_einwaage_1", QStringLiteral("5"));
    eintragen("ffa_einwaage_2", QStringLiteral("5"));
    eintragen("ffa_einwaage_3", QStringLiteral("3"));
    fenster->layout()->activate();
    QCoreApplication::processEvents();
    EXPECT_NE(anzeige("ffa_warnung"), QString());
    EXPECT_NE(anzeige("erste_vorbehandlung"), QString());
    for (const QLabel* l : fenster->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(fenster) || l->text().isEmpty())
            continue;
        if (l->wordWrap()) {
            EXPECT_GE(l->height(), l->heightForWidth(l->width())) << l->objectName().toStdString();
        } else {
            QString text = l->text();
            text.remove(QLatin1Char('&'));
            for (const QString& zeile : text.split(QLatin1Char('\n')))
                EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(zeile))
                    << l->objectName().toStdString() << ": " << zeile.toStdString();
        }
    }
    for (const QPushButton* k : fenster->findChildren<QPushButton*>()) {
        if (k->isVisibleTo(fenster)) {
            EXPECT_GE(k->width(), k->sizeHint().width()) << k->objectName().toStdString();
        }
    }
    QApplication::setFont(vorher);
}

// A journal longer than the first page: the window opens with the newest batches and reads the
// rest while it waits for input; the search finds a batch of the last page, a save and a
// deletion change only their lines, in the list's order.
TEST_F(ImChargenfenster, LangeListeWirdNachUndNachGelesen) {
    {
        Chargenbuch buch(t.ordner.pfad());
        for (int i = 1; i <= 130; ++i) {
            Charge c;
            c.nummer = QStringLiteral("2025-%1").arg(i, 3, 10, QLatin1Char('0')).toStdString();
            c.datum = "2025-06-01";
            c.oelquelle = i == 1 ? "Hof Fern" : "Hof Meier";
            ASSERT_TRUE(buch.speichern(c)) << buch.fehler().toStdString();
        }
    }
    oeffnen();
    const auto* chargenliste = fenster->findChild<Chargenliste*>();
    ASSERT_TRUE(bis([&] { return chargenliste->ganzGelesen(); }));
    ASSERT_EQ(zeilen(), 130);
    EXPECT_EQ(zelle(0, 0), QStringLiteral("2025-130"));
    EXPECT_EQ(zelle(99, 0), QStringLiteral("2025-031"));
    EXPECT_EQ(zelle(100, 0), QStringLiteral("2025-030"));
    EXPECT_EQ(zelle(129, 0), QStringLiteral("2025-001"));

    eintragen("suche", QStringLiteral("fern"));
    ASSERT_EQ(liste()->model()->rowCount(), 1);
    EXPECT_EQ(zelle(0, 0), QStringLiteral("2025-001"));
    eintragen("suche", QString());
    EXPECT_EQ(liste()->model()->rowCount(), 130);

    // A new batch of today: the newest line, chosen.
    eintragen("oelquelle", QStringLiteral("Hof Nah"));
    knopf("speichern")->click();
    ASSERT_TRUE(meldungen().empty()) << meldungen().front().toStdString();
    ASSERT_EQ(zeilen(), 131);
    EXPECT_EQ(zelle(0, 0), QStringLiteral("2026-001"));
    EXPECT_EQ(zelle(0, 2), QStringLiteral("Hof Nah"));
    EXPECT_EQ(zelle(1, 0), QStringLiteral("2025-130"));
    EXPECT_TRUE(liste()->selectionModel()->isRowSelected(0));

    // A batch from the middle opened, changed and saved: its line changes where it is.
    liste()->setCurrentIndex(liste()->model()->index(81, 0));
    ASSERT_EQ(feld("nummer")->text(), QStringLiteral("2025-050"));
    eintragen("oelquelle", QStringLiteral("Hof Mitte"));
    knopf("speichern")->click();
    ASSERT_TRUE(meldungen().empty()) << meldungen().front().toStdString();
    ASSERT_EQ(zeilen(), 131);
    EXPECT_EQ(zelle(81, 0), QStringLiteral("2025-050"));
    EXPECT_EQ(zelle(81, 2), QStringLiteral("Hof Mitte"));
    EXPECT_EQ(zelle(80, 0), QStringLiteral("2025-051"));
    EXPECT_EQ(zelle(82, 0), QStringLiteral("2025-049"));
    EXPECT_TRUE(liste()->selectionModel()->isRowSelected(81));

    t.dialoge.antworten = {true};
    knopf("loeschen")->click();
    ASSERT_EQ(zeilen(), 130);
    EXPECT_EQ(zelle(81, 0), QStringLiteral("2025-049"));
    EXPECT_FALSE(liste()->selectionModel()->hasSelection());
}

// ---- deleting a batch --------------------------------------------------------------------

TEST_F(ImChargenfenster, LoeschenFragtMitNummerUndDatum) {
    oeffnen();
    EXPECT_FALSE(knopf("loeschen")->isEnabled());
    eintragen("oelquelle", QStringLiteral("Hof Meier"));
    knopf("speichern")->click();
    ASSERT_EQ(zeilen(), 1);
    ASSERT_TRUE(knopf("loeschen")->isEnabled());

    t.dialoge.antworten = {false};
    knopf("loeschen")->click();
    auto fragen = t.dialoge.nur(TestDialoge::Art::frage);
    ASSERT_EQ(fragen.size(), 1u);
    EXPECT_EQ(fragen[0].titel, QStringLiteral("Charge löschen"));
    EXPECT_TRUE(fragen[0].text.startsWith(
        QStringLiteral("Soll die Charge 2026-001 vom 06.12.2026 gelöscht werden?")))
        << fragen[0].text.toStdString();
    EXPECT_EQ(zeilen(), 1);
    EXPECT_EQ(feld("nummer")->text(), QStringLiteral("2026-001"));

    t.dialoge.antworten = {true};
    knopf("loeschen")->click();
    EXPECT_EQ(zeilen(), 0);
    EXPECT_TRUE(meldungen().empty());
    // A new batch in its place, which may take the number again.
    EXPECT_EQ(feld("nummer")->text(), QStringLiteral("2026-001"));
    EXPECT_FALSE(knopf("loeschen")->isEnabled());
    EXPECT_TRUE(anzeige("status").startsWith(QStringLiteral("Charge 2026-001 wurde gelöscht.")))
        << anzeige("status").toStdString();
    EXPECT_FALSE(Chargenbuch(t.ordner.pfad()).laden(1).has_value());
}

// ---- keys --------------------------------------------------------------------------------

TEST_F(ImChargenfenster, StrgTastenAusJedemFeld) {
    oeffnen();
    eintragen("oelquelle", QStringLiteral("Hof Meier"));
    feld("oel_liter")->setFocus();
    QTest::keyClick(feld("oel_liter"), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(zeilen(), 1);
    EXPECT_EQ(anzeige("status"), QStringLiteral("Charge 2026-001 ist gespeichert"));

    QTest::keyClick(feld("oel_liter"), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(feld("suche")->hasFocus());

    t.dialoge.drucke = {std::nullopt};
    QTest::keyClick(feld("suche"), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(t.dialoge.nur(TestDialoge::Art::drucken).size(), 1u);

    QTest::keyClick(feld("suche"), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(feld("nummer")->text(), QStringLiteral("2026-002"));

    EXPECT_EQ(knopf("drucken")->text(), QStringLiteral("&Drucken …"));
    EXPECT_EQ(knopf("pdf")->text(), QStringLiteral("Als &PDF speichern …"));
}

// Tab goes from field to field: out of the date at once, past the values shown.
TEST_F(ImChargenfenster, TabGehtVonEingabeZuEingabe) {
    oeffnen();
    auto* datum = fenster->findChild<QDateEdit*>(QStringLiteral("datum"));
    feld("nummer")->setFocus();
    QTest::keyClick(feld("nummer"), Qt::Key_Tab);
    ASSERT_TRUE(datum->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(feld("oelquelle")->hasFocus())
        << QApplication::focusWidget()->objectName().toStdString();

    feld("ffa_menge_1")->setFocus();
    QTest::keyClick(feld("ffa_menge_1"), Qt::Key_Tab);
    EXPECT_TRUE(feld("ffa_einwaage_2")->hasFocus())
        << QApplication::focusWidget()->objectName().toStdString();
    for (const QLabel* l : fenster->findChildren<QLabel*>())
        EXPECT_FALSE(l->focusPolicy() & Qt::TabFocus) << l->objectName().toStdString();

    // The fuel after the notes: the catalyst, the soap rows, the conversion test, its fallout
    // only when there was one, the wash water, the fuel, the notes on the tests, the buttons.
    auto* notizen = fenster->findChild<QPlainTextEdit*>(QStringLiteral("notizen"));
    notizen->setFocus();
    auto weiter = [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return QApplication::focusWidget()->objectName().toStdString();
    };
    EXPECT_EQ(weiter(), "katalysator");
    EXPECT_EQ(weiter(), "seife_einwaage_1");
    feld("seife_menge_3")->setFocus();
    EXPECT_EQ(weiter(), "umsetzung");
    EXPECT_EQ(weiter(), "waschbild");
    EXPECT_EQ(weiter(), "kraftstoff_liter");
    EXPECT_EQ(weiter(), "pruefnotizen");
    EXPECT_EQ(weiter(), "neu");
    fenster->findChild<QComboBox*>(QStringLiteral("umsetzung"))->setCurrentIndex(2);
    fenster->findChild<QComboBox*>(QStringLiteral("umsetzung"))->setFocus();
    EXPECT_EQ(weiter(), "ausfall");
    EXPECT_EQ(weiter(), "waschbild");
}

// A screen reader meets the state as a status bar named by what it says, so the state is read
// out as it changes (the announcement itself needs a running screen reader).
TEST_F(ImChargenfenster, StandIstEineStatuszeile) {
    oeffnen();
    auto* status = fenster->findChild<QLabel*>(QStringLiteral("status"));
    ASSERT_NE(status, nullptr);
    QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(status);
    ASSERT_NE(zugang, nullptr);
    EXPECT_EQ(zugang->role(), QAccessible::StatusBar);
    EXPECT_EQ(zugang->text(QAccessible::Name),
              QStringLiteral("Neue Charge, noch nicht gespeichert"));
    eintragen("oelquelle", QStringLiteral("Hof Meier"));
    knopf("speichern")->click();
    EXPECT_EQ(zugang->text(QAccessible::Name), QStringLiteral("Charge 2026-001 ist gespeichert"));
    ASSERT_NE(zugang->textInterface(), nullptr);
    EXPECT_EQ(zugang->textInterface()->text(0, 6), QStringLiteral("Charge"));
}

// ---- a journal that cannot be written ----------------------------------------------------

struct DateiFall {
    enum Art { schreibgeschuetzt, kein_chargenbuch, zerstoerte_seite };
    const char* name;
    Art art;
    const char* meldungsteil;
};

std::ostream& operator<<(std::ostream& os, const DateiFall& f) {
    return os << f.name;
}

class UnbrauchbaresBuch : public ImChargenfenster, public testing::WithParamInterface<DateiFall> {};

TEST_P(UnbrauchbaresBuch, WirdGemeldetUndBleibtUnberuehrt) {
    const fs::path datei = t.pfad(Chargenbuch::dateiname);
    if (GetParam().art == DateiFall::kein_chargenbuch) {
        datei_schreiben(datei, "keine Datenbank\n");
    } else {
        {
            Chargenbuch buch(t.ordner.pfad());
            Charge c;
            c.nummer = "2026-001";
            c.datum = "2026-12-01";
            ASSERT_TRUE(buch.speichern(c));
        }
        if (GetParam().art == DateiFall::schreibgeschuetzt) {
            schreibschutz(datei);
        } else {
            // The journal's header and tables are whole, its second page is not: only the
            // check of every page, once the window is drawn, finds it.
            std::string b = datei_bytes(datei);
            ASSERT_GT(b.size(), 3 * 4096u);
            std::fill(b.begin() + 4096, b.begin() + 2 * 4096, '\xa5');
            datei_schreiben(datei, b);
        }
    }
    const std::string bytes = datei_bytes(datei);
    oeffnen();
    QTest::qWait(20);
    ASSERT_EQ(meldungen().size(), 1u);
    EXPECT_NE(meldungen()[0].indexOf(QString::fromUtf8(GetParam().meldungsteil)), -1)
        << meldungen()[0].toStdString();
    EXPECT_EQ(zeilen(), GetParam().art == DateiFall::schreibgeschuetzt ? 1 : 0);
    EXPECT_EQ(
        anzeige("status"),
        QStringLiteral("Neue Charge, noch nicht gespeichert (Chargenbuch nicht beschreibbar)"));

    eintragen("oelquelle", QStringLiteral("Hof Meier"));
    knopf("speichern")->click();
    ASSERT_EQ(meldungen().size(), 2u);
    EXPECT_NE(meldungen()[1].indexOf(QStringLiteral("nicht gespeichert")), -1);
    EXPECT_TRUE(chargen()->geaendert());
    EXPECT_TRUE(anzeige("status").endsWith(QStringLiteral(" (Chargenbuch nicht beschreibbar)")))
        << anzeige("status").toStdString();
    delete fenster.data();
    EXPECT_EQ(datei_bytes(datei), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, UnbrauchbaresBuch,
    testing::Values(DateiFall{"schreibgeschuetzt", DateiFall::schreibgeschuetzt,
                              "schreibgeschützt"},
                    DateiFall{"beschaedigt", DateiFall::kein_chargenbuch, "unverändert"},
                    DateiFall{"zerstoerte_Seite", DateiFall::zerstoerte_seite, "beschädigt"}),
    Zeilenname());

// Another program writes in the journal while the window opens: the window does not wait for
// it, lists the stored batches without a word, says why a save fails meanwhile, and saves the
// batch once the other program is done.
TEST_F(ImChargenfenster, BuchInBenutzungZeigtDieChargenUndSpeichertDanach) {
    const fs::path datei = t.pfad(Chargenbuch::dateiname);
    {
        Chargenbuch buch(t.ordner.pfad());
        Charge c;
        c.nummer = "2026-001";
        c.datum = "2026-12-01";
        ASSERT_TRUE(buch.speichern(c));
    }
    const QString name = QStringLiteral("anderes-programm");
    {
        QSqlDatabase anderes = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        anderes.setDatabaseName(QString::fromStdString(datei.string()));
        ASSERT_TRUE(anderes.open());
        ASSERT_TRUE(QSqlQuery(anderes).exec(QStringLiteral("BEGIN IMMEDIATE")));

        oeffnen();
        QTest::qWait(20);
        EXPECT_TRUE(meldungen().empty());
        EXPECT_EQ(zeilen(), 1);
        EXPECT_EQ(feld("nummer")->text(), QStringLiteral("2026-002"));
        EXPECT_EQ(anzeige("status"), QStringLiteral("Neue Charge, noch nicht gespeichert"));

        eintragen("oelquelle", QStringLiteral("Hof Meier"));
        knopf("speichern")->click();
        ASSERT_EQ(meldungen().size(), 1u);
        EXPECT_NE(meldungen()[0].indexOf(QStringLiteral("gerade von einem anderen Programm")), -1)
            << meldungen()[0].toStdString();
        EXPECT_TRUE(chargen()->geaendert());

        ASSERT_TRUE(QSqlQuery(anderes).exec(QStringLiteral("ROLLBACK")));
        anderes.close();
    }
    QSqlDatabase::removeDatabase(name);
    knopf("speichern")->click();
    EXPECT_EQ(meldungen().size(), 1u);
    EXPECT_FALSE(chargen()->geaendert());
    EXPECT_EQ(zeilen(), 2);
    EXPECT_EQ(anzeige("status"), QStringLiteral("Charge 2026-002 ist gespeichert"));
}

// ---- the batch sheet ---------------------------------------------------------------------

QString pdf_text(const fs::path& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QString::fromStdString(pdf.string()), QStringLiteral("-")});
    if (!p.waitForFinished(20000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext (Debian poppler-utils) failed: "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The sheet of the sample batch: its values worked in tests/support/beispielcharge.h.
void erwarte_blatt(const QString& text) {
    const char* const erwartet[] = {
        "Charge 2026-001 vom 06.12.2026",
        "Ölmühle Weber",
        "1087,5 l",
        "0,92 kg/l",
        "1000,5 kg",
        "1. Stufe",
        "10,2",
        "10,1",
        "9,8",
        "2,82 % FFA",
        "2,79 % FFA",
        "Mittelwert: 2,8 % FFA",
        "8,88 % KOH",
        "Mittelwert: 8,93 % KOH",
        "zweistufige Umesterung",
        "freie Fettsäure 2,8 % FFA",
        "Katalysatorkonzentration 8,93 % KOH",
        "99,3 kg",
        "125,7 l",
        "132,656 kg",
        "220,11 kg",
        "278,62 l",
        "11,846 kg",
        "6,071 kg",
        "7,69 l",
        "9,71 kg",
        "16,648 kg",
        "21,07 l",
        "0,867 kg",
        "118,4 kg", // glycerin drawn off
        "Tank 2",
        "leicht trüb",
        "Unterschrift",
        "Umsetzungsprobe 3/27",
        "nicht gemacht",
    };
    for (const char* teil : erwartet)
        EXPECT_NE(text.indexOf(QString::fromUtf8(teil)), -1) << teil;
    EXPECT_EQ(text.indexOf(QStringLiteral("Titration wiederholen")), -1);
}

// The signature stands on the page of the figures it signs: a batch with three titrations of
// each kind and notes of several lines does not leave it alone on a page of its own.
TEST_F(ImChargenfenster, UnterschriftStehtBeiDenMengen) {
    oeffnen();
    beispielEintragen();
    eintragen("kat_einwaage_3", QStringLiteral("1"));
    eintragen("kat_norm_3", QStringLiteral("0,1"));
    eintragen("kat_menge_3", QStringLiteral("16"));
    // Three soap titrations too, with every test, fuel and a note on the tests.
    kraftstoffEintragen();
    eintragen("seife_einwaage_3", QStringLiteral("12"));
    eintragen("seife_norm_3", QStringLiteral("0,01"));
    eintragen("seife_menge_3", QStringLiteral("2,4"));
    fenster->findChild<QPlainTextEdit*>(QStringLiteral("pruefnotizen"))
        ->setPlainText(QStringLiteral("Probe nach 24 h"));
    fenster->findChild<QPlainTextEdit*>(QStringLiteral("notizen"))
        ->setPlainText(QStringLiteral("Tank 2\nleicht trüb\nnach 2 Tagen abgelassen\nProbe im "
                                      "Kühlschrank\nWaschwasser klar"));
    const fs::path pdf = t.pfad("blatt.pdf");
    t.dialoge.dateien.push_back(QString::fromStdString(pdf.string()));
    knopf("pdf")->click();
    ASSERT_TRUE(meldungen().empty()) << meldungen().front().toStdString();
    const QStringList seiten = pdf_text(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(seiten.size(), 1);
    int mit_unterschrift = -1;
    for (int i = 0; i < seiten.size(); ++i)
        if (seiten[i].contains(QStringLiteral("Unterschrift")))
            mit_unterschrift = i;
    ASSERT_NE(mit_unterschrift, -1);
    const QString& seite = seiten[mit_unterschrift];
    // The stages' methanol in all and the notes on the same page.
    EXPECT_TRUE(seite.contains(QStringLiteral("220,11 kg"))) << seite.toStdString();
    EXPECT_TRUE(seite.contains(QStringLiteral("Waschwasser klar"))) << seite.toStdString();
    // The fuel's tests and its cost as well, all on one A4 page.
    EXPECT_TRUE(seite.contains(QStringLiteral("Materialkosten"))) << seite.toStdString();
    EXPECT_TRUE(seite.contains(QStringLiteral("Nachbehandlung nötig"))) << seite.toStdString();
    EXPECT_EQ(seiten.size(), 1) << pdf_text(pdf).toStdString();
}

// The sheet of a batch with its fuel, prices and a limit passed: each test, the yield, each
// cost item with price and quantity, the sums, and the limit, as worked by hand in the tests of
// the evaluation.
TEST_F(ImChargenfenster, BlattZeigtKraftstoffKostenUndGrenzwerte) {
    oeffnen();
    knopf("preise_knopf")->click();
    for (auto [art, betrag] :
         {std::pair{0, "0,80"}, std::pair{1, "0,6"}, std::pair{2, "1,5"}, std::pair{3, "25"}})
        preisEintragen(art, QDate(2026, 1, 1), QString::fromLatin1(betrag));
    dialogSchliessen("preise");
    knopf("grenzwerte_knopf")->click();
    eintragen("grenze_seife", QStringLiteral("500"));
    fenster->findChild<QPushButton*>(QStringLiteral("grenzwerte_speichern"))->click();
    beispielEintragen();
    kraftstoffEintragen();
    const fs::path pdf = t.pfad("blatt.pdf");
    t.dialoge.dateien.push_back(QString::fromStdString(pdf.string()));
    knopf("pdf")->click();
    ASSERT_TRUE(meldungen().empty()) << meldungen().front().toStdString();
    const QString text = pdf_text(pdf);
    for (const char* teil :
         {"Seife (KOH)", "641 ppm", "657 ppm", "Seife Mittelwert: 649 ppm",
          "nicht bestanden (Ausfall 0,5 ml)", "trüb", "1050 l", "96,6 %", "Nachbehandlung nötig",
          "0,80 €", "870,00 €", "63,22 €", "213,55 €", "25,00 €", "105,371 kg", "142,366 kg",
          "Materialkosten: 1171,77 €", "je Liter Kraftstoff: 1,12 €",
          "Seife 649 ppm über dem Grenzwert von 500 ppm"})
        EXPECT_NE(text.indexOf(QString::fromUtf8(teil)), -1) << teil << "\n" << text.toStdString();
}

// Above 5 % FFA the sheet says that its quantities hold only after the pre-treatment.
TEST(Chargenblatt, UeberFuenfProzentErstNachVorbehandlung) {
    Charge c = beispielcharge();
    EXPECT_EQ(chargenblatt_html(c, charge_auswerten(c)).indexOf(QStringLiteral("Vorbehandlung:")),
              -1);
    c.ffa = {{5, 0.1, 10}}; // 5,64 % FFA
    const QString html = chargenblatt_html(c, charge_auswerten(c));
    EXPECT_NE(html.indexOf(QStringLiteral("<b>Erst nach Vorbehandlung:</b>")), -1);
    EXPECT_NE(html.indexOf(QStringLiteral("1. Umesterung (erst nach Vorbehandlung)")), -1);
    EXPECT_NE(html.indexOf(QStringLiteral("2. Umesterung (erst nach Vorbehandlung)")), -1);
}

// The fuel's part of the sheet for a batch whose fuel is not tested yet, and for one whose soap
// titrations disagree and whose prices are partly missing: what is not there is said, not left
// out.
TEST(Chargenblatt, KraftstoffUngeprueftUndUnvollstaendig) {
    Charge c = beispielcharge();
    QString html = chargenblatt_html(c, charge_auswerten(c));
    for (const char* teil :
         {"Seifentitration (KOH): keine eingetragen", "nicht gemacht", "Kraftstoff gewonnen",
          "Materialkosten: –", "Ohne Preis: Öl je l, Methanol je kg, Katalysator je kg"})
        EXPECT_NE(html.indexOf(QString::fromUtf8(teil)), -1) << teil;
    EXPECT_EQ(html.indexOf(QStringLiteral("Nachbehandlung")), -1);
    EXPECT_EQ(html.indexOf(QStringLiteral("Grenzwert")), -1);

    c.katalysator = Katalysator::naoh;
    // 2 x 0,01 x 304,4 x 1000 / 10 = 608,8 -> 609 ppm; 1 ml: 304,4 -> 304 ppm.
    c.seife = {{10, 0.01, 2}, {10, 0.01, 1}};
    c.ausfall_ml = 0;
    c.preise = {0.8, std::nullopt, std::nullopt, std::nullopt};
    html = chargenblatt_html(c, charge_auswerten(c));
    for (const char* teil :
         {"Seife (NaOH)", "609 ppm", "304 ppm", "<b>Titration wiederholen</b>", "bestanden",
          "0,80 € × 1087,5 l", "870,00 €", "Ohne Preis: Methanol je kg, Katalysator je kg"})
        EXPECT_NE(html.indexOf(QString::fromUtf8(teil)), -1) << teil;
    EXPECT_EQ(html.indexOf(QStringLiteral("nicht bestanden")), -1);
}

// A tab or a line break in a batch number (pasted, or from a journal written elsewhere) is no
// part of the proposed file name: each becomes "_" as the other characters no file name holds.
TEST_F(ImChargenfenster, SteuerzeichenDerNummerNichtImPdfNamen) {
    oeffnen();
    feld("nummer")->setText(QStringLiteral("2026-0\t01\nB"));
    t.dialoge.dateien.push_back(std::nullopt);
    knopf("pdf")->click();
    ASSERT_EQ(t.dialoge.nur(TestDialoge::Art::datei).size(), 1u);
    EXPECT_EQ(t.dialoge.nur(TestDialoge::Art::datei)[0].text,
              QString::fromStdString(t.pfad("Charge 2026-0_01_B.pdf").string()));
}

TEST_F(ImChargenfenster, AlsPdfGespeichertHaeltDasBlattDieWerte) {
    oeffnen();
    beispielEintragen();
    const fs::path pdf = t.pfad("blatt");
    t.dialoge.dateien.push_back(QString::fromStdString(pdf.string()));
    knopf("pdf")->click();
    ASSERT_EQ(t.dialoge.nur(TestDialoge::Art::datei).size(), 1u);
    EXPECT_EQ(t.dialoge.nur(TestDialoge::Art::datei)[0].titel, QStringLiteral("Als PDF speichern"));
    EXPECT_EQ(t.dialoge.nur(TestDialoge::Art::datei)[0].text,
              QString::fromStdString(t.pfad("Charge 2026-001.pdf").string()));
    EXPECT_TRUE(meldungen().empty());
    const fs::path geschrieben = t.pfad("blatt.pdf");
    ASSERT_TRUE(fs::exists(geschrieben));
    EXPECT_EQ(datei_bytes(geschrieben).substr(0, 5), "%PDF-");
    erwarte_blatt(pdf_text(geschrieben));
}

TEST_F(ImChargenfenster, GedrucktHaeltDasBlattDieWerte) {
    oeffnen();
    beispielEintragen();
    const fs::path pdf = t.pfad("gedruckt.pdf");
    t.dialoge.drucke.push_back(QString::fromStdString(pdf.string()));
    knopf("drucken")->click();
    ASSERT_EQ(t.dialoge.nur(TestDialoge::Art::drucken).size(), 1u);
    ASSERT_TRUE(fs::exists(pdf));
    erwarte_blatt(pdf_text(pdf));
}

TEST_F(ImChargenfenster, AbgebrocheneDialogeSchreibenNichts) {
    oeffnen();
    t.dialoge.dateien.push_back(std::nullopt);
    t.dialoge.drucke.push_back(std::nullopt);
    knopf("pdf")->click();
    knopf("drucken")->click();
    EXPECT_TRUE(meldungen().empty());
    // Only the journal lives in the folder.
    for (const auto& eintrag : fs::directory_iterator(t.ordner.pfad()))
        EXPECT_EQ(eintrag.path().filename().string().rfind("chargen.db", 0), 0u) << eintrag.path();
}

TEST_F(ImChargenfenster, PdfInEinenFehlendenOrdnerWirdGemeldet) {
    oeffnen();
    const fs::path ziel = t.pfad("nicht/da/blatt.pdf");
    t.dialoge.dateien.push_back(QString::fromStdString(ziel.string()));
    knopf("pdf")->click();
    ASSERT_EQ(meldungen().size(), 1u);
    EXPECT_NE(meldungen()[0].indexOf(QStringLiteral("nicht geschrieben")), -1);
}

// ---- the fuel: tests, yield, prices, limits ------------------------------------------------

// The fuel's tests typed by keyboard are evaluated at once, stored with the batch and shown
// again when it is opened anew.
TEST_F(ImChargenfenster, KraftstoffGespeichertUndWiederGeladen) {
    oeffnen();
    beispielEintragen();
    // The fallout is typed only once the test is marked as one with a fallout.
    EXPECT_FALSE(feld("ausfall")->isEnabled());
    kraftstoffEintragen();
    auto* katalysator = fenster->findChild<QComboBox*>(QStringLiteral("katalysator"));
    EXPECT_EQ(katalysator->currentText(), QStringLiteral("KOH"));
    EXPECT_EQ(anzeige("seife_ergebnis_1"), QStringLiteral("641 ppm"));
    EXPECT_EQ(anzeige("seife_ergebnis_2"), QStringLiteral("657 ppm"));
    EXPECT_EQ(anzeige("seife_ergebnis_3"), QString());
    EXPECT_EQ(anzeige("seife_mittel"), QStringLiteral("649 ppm"));
    EXPECT_EQ(anzeige("seife_warnung"), QString());
    EXPECT_EQ(anzeige("umsetzung_ergebnis"), QStringLiteral("nicht bestanden (Ausfall 0,5 ml)"));
    EXPECT_EQ(anzeige("nachbehandlung"), QStringLiteral("Nachbehandlung nötig"));
    EXPECT_EQ(anzeige("ausbeute"), QStringLiteral("96,6 %"));
    // No prices yet: the oil and what the stages add are named.
    EXPECT_EQ(anzeige("materialkosten"), QString());
    EXPECT_EQ(anzeige("ohne_preis"),
              QStringLiteral("Ohne Preis: Öl je l, Methanol je kg, Katalysator je kg"));
    // NaOH makes sodium oleate: 2 x 0,01 x 304,4 x 1000 / 10 = 608,8 -> 609 ppm.
    katalysator->setFocus();
    QTest::keyClick(katalysator, Qt::Key_Down);
    EXPECT_EQ(anzeige("seife_ergebnis_1"), QStringLiteral("609 ppm"));
    QTest::keyClick(katalysator, Qt::Key_Up);
    fenster->findChild<QPlainTextEdit*>(QStringLiteral("pruefnotizen"))
        ->setPlainText(QStringLiteral("Probe nach 24 h"));
    knopf("speichern")->click();
    ASSERT_TRUE(meldungen().empty()) << meldungen().front().toStdString();
    {
        Chargenbuch buch(t.ordner.pfad());
        const auto c = buch.laden(buch.liste()->front().id);
        ASSERT_TRUE(c.has_value());
        EXPECT_EQ(c->katalysator, Katalysator::koh);
        ASSERT_EQ(c->seife.size(), 2u);
        EXPECT_EQ(c->seife[1].menge, 2.05);
        EXPECT_EQ(c->ausfall_ml, 0.5);
        EXPECT_EQ(c->waschbild, Waschbild::trueb);
        EXPECT_EQ(c->kraftstoff_liter, 1050);
        EXPECT_EQ(c->pruefnotizen, "Probe nach 24 h");
    }
    // The list flags the after-treatment, in a sign and in words.
    EXPECT_EQ(zelle(0, Chargenmodell::hinweis), QStringLiteral("⚠ N"));
    EXPECT_NE(zelle(0, Chargenmodell::hinweis, Qt::ToolTipRole)
                  .indexOf(QStringLiteral("Nachbehandlung nötig")),
              -1);

    delete fenster.data();
    oeffnen();
    EXPECT_EQ(zelle(0, Chargenmodell::hinweis), QStringLiteral("⚠ N"));
    liste()->setCurrentIndex(liste()->model()->index(0, 0));
    EXPECT_EQ(feld("seife_menge_2")->text(), QStringLiteral("2,05"));
    EXPECT_EQ(fenster->findChild<QComboBox*>(QStringLiteral("umsetzung"))->currentText(),
              QStringLiteral("Ausfall in ml"));
    EXPECT_TRUE(feld("ausfall")->isEnabled());
    EXPECT_EQ(feld("ausfall")->text(), QStringLiteral("0,5"));
    EXPECT_EQ(fenster->findChild<QComboBox*>(QStringLiteral("waschbild"))->currentText(),
              QStringLiteral("trüb"));
    EXPECT_EQ(feld("kraftstoff_liter")->text(), QStringLiteral("1050"));
    EXPECT_EQ(fenster->findChild<QPlainTextEdit*>(QStringLiteral("pruefnotizen"))->toPlainText(),
              QStringLiteral("Probe nach 24 h"));
    EXPECT_EQ(anzeige("seife_mittel"), QStringLiteral("649 ppm"));
    EXPECT_EQ(anzeige("ausbeute"), QStringLiteral("96,6 %"));
    EXPECT_FALSE(chargen()->geaendert());
}

// A fallout that cannot be is named on saving, with the focus in its field; nothing is stored.
TEST_F(ImChargenfenster, UngueltigerAusfallWirdGemeldet) {
    oeffnen();
    auto* probe = fenster->findChild<QComboBox*>(QStringLiteral("umsetzung"));
    probe->setCurrentIndex(2);
    eintragen("ausfall", QStringLiteral("3,5"));
    knopf("speichern")->click();
    ASSERT_EQ(meldungen().size(), 1u);
    EXPECT_EQ(meldungen()[0],
              QStringLiteral("Der Ausfall kann nicht mehr als die 3 ml der Probe sein."));
    EXPECT_TRUE(feld("ausfall")->hasFocus());
    EXPECT_EQ(zeilen(), 0);
}

// A batch keeps the prices in force on its date when it was saved: a later price moves the
// cost of the batches saved after it, not of those before.
TEST_F(ImChargenfenster, AlteChargeBehaeltIhreKosten) {
    oeffnen();
    knopf("preise_knopf")->click();
    for (auto [art, betrag] : {std::pair{0, "0,80"}, std::pair{1, "0,6"}, std::pair{2, "1,5"}})
        preisEintragen(art, QDate(2026, 1, 1), QString::fromLatin1(betrag));
    auto* dialog = fenster->findChild<QDialog*>(QStringLiteral("preise"));
    EXPECT_EQ(dialog->findChild<QTableWidget*>(QStringLiteral("preisliste"))->rowCount(), 3);
    // A price that is none is refused in the dialog.
    preisEintragen(0, QDate(2026, 1, 1), QStringLiteral("billig"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("preis_meldung"))->text(),
              QStringLiteral("Der Preis wurde nicht gespeichert. Im Feld 'Öl je l' steht keine "
                             "Zahl, die 0 oder größer ist."));
    dialogSchliessen("preise");

    beispielEintragen();
    kraftstoffEintragen();
    // 870,00 + 63,22 + 213,55 = 1146,77 €; / 1050 l = 1,092 -> 1,09 €.
    EXPECT_EQ(anzeige("kosten_oel"), QStringLiteral("870,00 €"));
    EXPECT_EQ(anzeige("kosten_methanol"), QStringLiteral("63,22 €"));
    EXPECT_EQ(anzeige("kosten_katalysator"), QStringLiteral("213,55 €"));
    EXPECT_EQ(anzeige("kosten_energie"), QString());
    EXPECT_EQ(anzeige("materialkosten"), QStringLiteral("1146,77 €"));
    EXPECT_EQ(anzeige("kosten_je_liter"), QStringLiteral("1,09 €"));
    EXPECT_EQ(anzeige("ohne_preis"), QString());
    knopf("speichern")->click();
    ASSERT_TRUE(meldungen().empty()) << meldungen().front().toStdString();

    // The oil dearer from the same day on: a correction of the list.
    knopf("preise_knopf")->click();
    preisEintragen(0, QDate(2026, 1, 1), QStringLiteral("1"));
    dialogSchliessen("preise");
    // The stored batch shows the cost it was saved with.
    EXPECT_EQ(anzeige("materialkosten"), QStringLiteral("1146,77 €"));

    knopf("neu")->click();
    beispielEintragen();
    kraftstoffEintragen();
    // 1087,5 + 63,22 + 213,55 = 1364,27 €.
    EXPECT_EQ(anzeige("materialkosten"), QStringLiteral("1364,27 €"));
    knopf("speichern")->click();
    ASSERT_EQ(zeilen(), 2);

    // Opened again, each batch with its own prices.
    delete fenster.data();
    oeffnen();
    for (int z = 0; z < 2; ++z) {
        liste()->setCurrentIndex(liste()->model()->index(z, 0));
        EXPECT_EQ(anzeige("materialkosten"), feld("nummer")->text() == QStringLiteral("2026-001")
                                                 ? QStringLiteral("1146,77 €")
                                                 : QStringLiteral("1364,27 €"));
    }
    Chargenbuch buch(t.ordner.pfad());
    std::map<std::string, Preise> preise;
    const auto gespeichert = buch.liste();
    ASSERT_TRUE(gespeichert.has_value());
    for (const Chargenzeile& z : *gespeichert)
        preise[z.nummer] = buch.laden(z.id)->preise;
    EXPECT_EQ(preise["2026-001"], (Preise{0.8, 0.6, 1.5, std::nullopt}));
    EXPECT_EQ(preise["2026-002"], (Preise{1, 0.6, 1.5, std::nullopt}));

    // The period's total: both batches, 2100 l, 2511,04 €, 1,20 € per litre.
    knopf("zeitraum_knopf")->click();
    EXPECT_EQ(anzeige("zeitraum_chargen"), QStringLiteral("2"));
    EXPECT_EQ(anzeige("zeitraum_liter"), QStringLiteral("2100 l"));
    EXPECT_EQ(anzeige("zeitraum_material"), QStringLiteral("2511,04 €"));
    EXPECT_EQ(anzeige("zeitraum_je_liter"), QStringLiteral("1,20 €"));
    fenster->findChild<QDateEdit*>(QStringLiteral("zeitraum_bis"))->setDate(QDate(2026, 12, 5));
    EXPECT_EQ(anzeige("zeitraum_chargen"), QStringLiteral("0"));
    EXPECT_EQ(anzeige("zeitraum_je_liter"), QStringLiteral("–"));
    fenster->findChild<QDateEdit*>(QStringLiteral("zeitraum_von"))->setDate(QDate(2026, 12, 6));
    EXPECT_EQ(anzeige("zeitraum_chargen"), QString());
    EXPECT_EQ(anzeige("zeitraum_meldung"),
              QStringLiteral("Das Datum 'von' liegt nach dem Datum 'bis'."));
}

// An entry of the price list is chosen, changed and deleted in the dialog; the buttons for it
// wait for a choice.
TEST_F(ImChargenfenster, PreisGeaendertUndGeloescht) {
    oeffnen();
    knopf("preise_knopf")->click();
    preisEintragen(1, QDate(2026, 1, 1), QStringLiteral("0,6"));
    preisEintragen(0, QDate(2026, 2, 1), QStringLiteral("0,8"));
    auto* dialog = fenster->findChild<QDialog*>(QStringLiteral("preise"));
    auto* tabelle = dialog->findChild<QTableWidget*>(QStringLiteral("preisliste"));
    auto* aendern = dialog->findChild<QPushButton*>(QStringLiteral("preis_aendern"));
    auto* loeschen = dialog->findChild<QPushButton*>(QStringLiteral("preis_loeschen"));
    ASSERT_EQ(tabelle->rowCount(), 2);
    EXPECT_FALSE(aendern->isEnabled());
    EXPECT_FALSE(loeschen->isEnabled());
    // By kind: the oil first.
    EXPECT_EQ(tabelle->item(0, 0)->text(), QStringLiteral("Öl je l"));
    EXPECT_EQ(tabelle->item(0, 1)->text(), QStringLiteral("01.02.2026"));
    EXPECT_EQ(tabelle->item(0, 2)->text(), QStringLiteral("0,80 €"));
    tabelle->selectRow(0);
    ASSERT_TRUE(aendern->isEnabled());
    EXPECT_EQ(feld("preis_betrag")->text(), QStringLiteral("0,8"));
    eintragen("preis_betrag", QStringLiteral("0,85"));
    aendern->click();
    EXPECT_EQ(tabelle->item(0, 2)->text(), QStringLiteral("0,85 €"));
    EXPECT_EQ(tabelle->item(0, 1)->text(), QStringLiteral("01.02.2026"));
    tabelle->selectRow(1);
    loeschen->click();
    ASSERT_EQ(tabelle->rowCount(), 1);
    EXPECT_EQ(tabelle->item(0, 0)->text(), QStringLiteral("Öl je l"));
    dialogSchliessen("preise");
    // A batch of that date with its oil alone is not costed yet: its first stage decides what
    // it takes of methanol and catalyst.
    eintragen("oel_liter", QStringLiteral("100"));
    EXPECT_EQ(anzeige("kosten_oel"), QString());
    EXPECT_EQ(fenster->findChild<QLabel*>(QStringLiteral("ohne_preis"))->text(),
              QStringLiteral("Kosten erst mit berechneter 1. Umesterung"));
    // With its stages it is costed at what is left: 100 l at 0,85 €.
    beispielEintragen();
    eintragen("oel_liter", QStringLiteral("100"));
    EXPECT_EQ(anzeige("kosten_oel"), QStringLiteral("85,00 €"));
}

// A price list that cannot be read is not taken for one without prices: the batch is not saved
// without them, and says why.
TEST_F(ImChargenfenster, UnlesbarePreislisteSpeichertNichtOhnePreise) {
    {
        Chargenbuch buch(t.ordner.pfad());
        Charge c;
        c.nummer = "2026-001";
        c.datum = "2026-12-01";
        ASSERT_TRUE(buch.speichern(c));
    }
    const QString name = QStringLiteral("anderes-programm");
    {
        QSqlDatabase anderes = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        anderes.setDatabaseName(QString::fromStdString(t.pfad(Chargenbuch::dateiname).string()));
        ASSERT_TRUE(anderes.open());
        ASSERT_TRUE(QSqlQuery(anderes).exec(QStringLiteral("DROP TABLE preis")));
        anderes.close();
    }
    QSqlDatabase::removeDatabase(name);
    oeffnen();
    EXPECT_NE(
        anzeige("status").indexOf(QStringLiteral("Die Preisliste kann nicht gelesen werden.")), -1)
        << anzeige("status").toStdString();
    eintragen("oel_liter", QStringLiteral("1000"));
    knopf("speichern")->click();
    ASSERT_EQ(meldungen().size(), 1u);
    EXPECT_EQ(meldungen()[0].indexOf(QStringLiteral("Die Charge wurde nicht gespeichert. Die "
                                                    "Preisliste kann nicht gelesen werden.")),
              0)
        << meldungen()[0].toStdString();
    EXPECT_TRUE(chargen()->geaendert());
    EXPECT_EQ(zeilen(), 1);
}

// A limit set in its dialog flags the batches beyond it: in the window, and in the list with a
// sign and the limit in words; lifted, the flag goes.
TEST_F(ImChargenfenster, GrenzwertMarkiertChargeUndListe) {
    oeffnen();
    beispielEintragen();
    kraftstoffEintragen();
    auto* probe = fenster->findChild<QComboBox*>(QStringLiteral("umsetzung"));
    probe->setCurrentIndex(1); // bestanden
    knopf("speichern")->click();
    EXPECT_EQ(zelle(0, Chargenmodell::hinweis), QString());
    EXPECT_EQ(anzeige("grenzverletzungen"), QString());

    knopf("grenzwerte_knopf")->click();
    eintragen("grenze_seife", QStringLiteral("-5"));
    fenster->findChild<QPushButton*>(QStringLiteral("grenzwerte_speichern"))->click();
    QPointer<QDialog> dialog = fenster->findChild<QDialog*>(QStringLiteral("grenzwerte"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("grenzwert_meldung"))->text(),
              QStringLiteral("Die Grenzwerte wurden nicht gespeichert. Im Feld 'Seife höchstens "
                             "in ppm' steht keine Zahl, die 0 oder größer ist."));
    eintragen("grenze_seife", QStringLiteral("500"));
    eintragen("grenze_ausbeute", QStringLiteral("95"));
    fenster->findChild<QPushButton*>(QStringLiteral("grenzwerte_speichern"))->click();
    EXPECT_TRUE(!dialog || !dialog->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(anzeige("grenzverletzungen"),
              QStringLiteral("Seife 649 ppm über dem Grenzwert von 500 ppm"));
    EXPECT_EQ(zelle(0, Chargenmodell::hinweis), QStringLiteral("⚠ G"));
    EXPECT_EQ(zelle(0, Chargenmodell::hinweis, Qt::ToolTipRole),
              QStringLiteral("Seife 649 ppm über dem Grenzwert von 500 ppm"));

    // Kept in the journal: a window opened anew flags the batch at once.
    delete fenster.data();
    oeffnen();
    EXPECT_EQ(zelle(0, Chargenmodell::hinweis), QStringLiteral("⚠ G"));
    knopf("grenzwerte_knopf")->click();
    EXPECT_EQ(feld("grenze_seife")->text(), QStringLiteral("500"));
    EXPECT_EQ(feld("grenze_ausbeute")->text(), QStringLiteral("95"));
    eintragen("grenze_seife", QString());
    fenster->findChild<QPushButton*>(QStringLiteral("grenzwerte_speichern"))->click();
    EXPECT_EQ(zelle(0, Chargenmodell::hinweis), QString());
}

// ---- opened from the main window ---------------------------------------------------------

const std::string systemini = "[Setup]\r\nglycerindichte=1260\r\ngesamtmasse=40000\r\n"
                              "[Fenster]\r\ntop=2040\r\nleft=1920\r\n";

enum class Oeffnen { menue, taste };
enum class Weg { zurueck, escape, rahmen };

struct HandFall {
    const char* name;
    Oeffnen oeffnen;
    Weg weg;
};

std::ostream& operator<<(std::ostream& os, const HandFall& f) {
    return os << f.name;
}

class AusDemHauptfenster : public testing::TestWithParam<HandFall> {
protected:
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<Kindfenster*>(w))
                delete w;
    }
    TestUmgebung u;
};

TEST_P(AusDemHauptfenster, OeffnetWieEinRechenfensterUndKehrtZurueck) {
    const HandFall& f = GetParam();
    u.speicherBelegen("Text1", "Text1", "Text1", "Text1");
    datei_schreiben(u.pfad("system.ini"), systemini);
    std::unique_ptr<start> haupt = anfang(u.umgebung).starten();
    ASSERT_TRUE(haupt);
    QApplication::setActiveWindow(haupt.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(haupt.get()));

    if (f.oeffnen == Oeffnen::menue) {
        QAction* eintrag = haupt->findChild<QAction*>(QStringLiteral("chargen"));
        ASSERT_NE(eintrag, nullptr);
        EXPECT_EQ(eintrag->text(), QStringLiteral("&Chargen"));
        eintrag->trigger();
    } else {
        QLineEdit* text1 = haupt->findChild<QLineEdit*>(QStringLiteral("Text1"));
        text1->setFocus();
        QTest::keyClick(text1, Qt::Key_C);
    }
    QPointer<Chargenfenster> kind;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<Chargenfenster*>(w); c && c->isVisible())
            kind = c;
    ASSERT_FALSE(kind.isNull());
    EXPECT_FALSE(haupt->isVisible());
    EXPECT_EQ(kind->objectName(), QStringLiteral("chargen"));
    // The test's screen (800 x 800) holds the window, 784 x 752 with room for a frame of 16 x
    // 48, only at its corner: it moves there from the main window's place, as far as it must.
    // (Where it fits it keeps that place: the end-to-end test fensterplatz.sh.)
    EXPECT_EQ(haupt->pos(), QPoint(128, 136));
    EXPECT_EQ(kind->pos(), QPoint(0, 0));
    EXPECT_EQ(kind->size(), QSize(784, 752));

    kind->move(kind->pos() + QPoint(30, 20));
    const QPoint zuletzt = kind->pos();
    switch (f.weg) {
    case Weg::zurueck:
        kind->findChild<QPushButton*>(QStringLiteral("zurück"))->click();
        break;
    case Weg::escape:
        QApplication::setActiveWindow(kind);
        QTest::keyClick(kind.data(), Qt::Key_Escape);
        break;
    case Weg::rahmen:
        kind->close();
        break;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(kind.isNull());
    EXPECT_TRUE(haupt->isVisible());
    EXPECT_EQ(haupt->pos(), zuletzt);
    EXPECT_TRUE(u.dialoge.nur(TestDialoge::Art::frage).empty());
    EXPECT_TRUE(u.dialoge.nur(TestDialoge::Art::aenderungen).empty());
}

INSTANTIATE_TEST_SUITE_P(Wege, AusDemHauptfenster,
                         testing::Values(HandFall{"Menue_Zurueck", Oeffnen::menue, Weg::zurueck},
                                         HandFall{"Menue_Escape", Oeffnen::menue, Weg::escape},
                                         HandFall{"Menue_Rahmen", Oeffnen::menue, Weg::rahmen},
                                         HandFall{"Taste_c_Zurueck", Oeffnen::taste, Weg::zurueck},
                                         HandFall{"Taste_c_Escape", Oeffnen::taste, Weg::escape},
                                         HandFall{"Taste_c_Rahmen", Oeffnen::taste, Weg::rahmen}),
                         Zeilenname());

} // namespace
