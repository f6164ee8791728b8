#include "journal/Chargenfenster.h"

#include "app/anfang.h"
#include "app/start.h"
#include "calc/titration.h"
#include "calc/umesterung.h"
#include "journal/Chargenbuch.h"
#include "journal/chargenblatt.h"
#include "tests/support/TestUmgebung.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "tests/support/Zeilenname.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>

namespace fs = std::filesystem;

namespace {

class ImChargenfenster : public testing::Test {
protected:
    void SetUp() override { u.speicherBelegen(); }
    void TearDown() override { delete fenster.data(); }

    void oeffnen() {
        fenster = new Chargenfenster(u.umgebung);
        fenster->show();
        QApplication::setActiveWindow(fenster);
        ASSERT_TRUE(QTest::qWaitForWindowActive(fenster.data()));
        QCoreApplication::processEvents();
    }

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
    QTreeWidget* liste() const { return fenster->findChild<QTreeWidget*>(QStringLiteral("liste")); }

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

    // The batch of the examples: two FFA and two catalyst titrations, both stages.
    void beispielEintragen() {
        eintragen("oelquelle", QStringLiteral("Ölmühle Weber"));
        eintragen("oel_liter", QStringLiteral("1087,5"));
        eintragen("ffa_einwaage_1", QStringLiteral("10"));
        eintragen("ffa_norm_1", QStringLiteral("0.1"));
        eintragen("ffa_menge_1", QStringLiteral("10"));
        eintragen("ffa_einwaage_2", QStringLiteral("10,2"));
        eintragen("ffa_norm_2", QStringLiteral("0,1"));
        eintragen("ffa_menge_2", QStringLiteral("10,1"));
        eintragen("kat_einwaage_1", QStringLiteral("1"));
        eintragen("kat_norm_1", QStringLiteral("0,1"));
        eintragen("kat_menge_1", QStringLiteral("16"));
        eintragen("kat_einwaage_2", QStringLiteral("1,1"));
        eintragen("kat_norm_2", QStringLiteral("0,1"));
        eintragen("kat_menge_2", QStringLiteral("17,5"));
        eintragen("poz", QStringLiteral("5"));
        eintragen("mf", QStringLiteral("220"));
        eintragen("temp1", QStringLiteral("50"));
        eintragen("temp2", QStringLiteral("45"));
        eintragen("glycerin_kg", QStringLiteral("118,4"));
        fenster->findChild<QComboBox*>(QStringLiteral("zustand"))->setCurrentIndex(1);
        fenster->findChild<QPlainTextEdit*>(QStringLiteral("notizen"))
            ->setPlainText(QStringLiteral("Tank 2, leicht trüb"));
    }

    // What the calculations give for the example batch.
    static Charge beispielCharge() {
        Charge c;
        c.nummer = "2026-001";
        c.datum = "2026-12-06";
        c.oelquelle = "Ölmühle Weber";
        c.oel_liter = 1087.5;
        c.dichte = 0.92;
        c.zustand = Zustand::erste_stufe;
        c.ffa = {{10, 0.1, 10}, {10.2, 0.1, 10.1}};
        c.kat = {{1, 0.1, 16}, {1.1, 0.1, 17.5}};
        c.peroxidzahl = 5;
        c.methanolfaktor = 220;
        c.temperatur_1 = 50;
        c.temperatur_2 = 45;
        c.glycerin_kg = 118.4;
        c.notizen = "Tank 2, leicht trüb";
        return c;
    }

    std::vector<QString> meldungen() const {
        std::vector<QString> texte;
        for (const auto& a : u.dialoge.nur(TestDialoge::Art::meldung))
            texte.push_back(a.text);
        return texte;
    }

    TestUmgebung u;
    QPointer<Chargenfenster> fenster;
};

// ---- what the window shows while the user types --------------------------------------------

TEST_F(ImChargenfenster, SchlaegtDieNaechsteFreieNummerUndHeuteVor) {
    {
        Chargenbuch buch(u.ordner.pfad());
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
    EXPECT_FALSE(fenster->geaendert());
    EXPECT_TRUE(meldungen().empty());
}

TEST_F(ImChargenfenster, RechnetMitJederEingabeNeu) {
    oeffnen();
    beispielEintragen();
    const Charge c = beispielCharge();
    const std::vector<double> ffa = ffa_ergebnisse(c.ffa);
    const std::vector<double> kat = kat_ergebnisse(c.kat);
    EXPECT_EQ(anzeige("ffa_ergebnis_1"), QStringLiteral("2,82 % FFA"));
    EXPECT_EQ(anzeige("ffa_ergebnis_2"), zahl_text(ffa[1]) + QStringLiteral(" % FFA"));
    EXPECT_EQ(anzeige("ffa_ergebnis_3"), QString());
    EXPECT_EQ(anzeige("ffa_mittel"), zahl_text(*titrationsmittel(ffa)) + QStringLiteral(" % FFA"));
    EXPECT_EQ(anzeige("kat_mittel"), zahl_text(*titrationsmittel(kat)) + QStringLiteral(" % KOH"));
    EXPECT_EQ(anzeige("oel_kg"), QStringLiteral("1000,5 kg"));
    EXPECT_NE(anzeige("hinweis").indexOf(QStringLiteral("zweistufig")), -1);

    // The quantities of the transesterification functions with the batch's grams and means.
    const Umesterung erste =
        erste_umest_berechnen(1000500, *titrationsmittel(ffa), 5, 220, *titrationsmittel(kat), 50);
    const Umesterung zweite = zweite_umest_berechnen(1000500, *titrationsmittel(kat), 45);
    EXPECT_EQ(anzeige("erste_kat"), kg_aus_gramm(erste.kat));
    EXPECT_EQ(anzeige("erste_kohabsolout"), kg_aus_gramm(erste.kohabsolout));
    EXPECT_EQ(anzeige("erste_methabsolout"), QStringLiteral("220,11 kg = 278,62 l"));
    EXPECT_EQ(anzeige("erste_meth"), kg_aus_gramm(erste.meth) + QStringLiteral(" = ") +
                                         zahl_text(methanol_liter(erste.meth)) +
                                         QStringLiteral(" l"));
    EXPECT_EQ(anzeige("zweite_kat"), kg_aus_gramm(zweite.kat));
    EXPECT_EQ(anzeige("zweite_methabsolout"),
              kg_aus_gramm(zweite.methabsolout) + QStringLiteral(" = ") +
                  zahl_text(methanol_liter(zweite.methabsolout)) + QStringLiteral(" l"));

    // A changed input changes the quantities at once; a missing one clears them.
    eintragen("mf", QStringLiteral("200"));
    EXPECT_EQ(anzeige("erste_methabsolout"), QStringLiteral("200,1 kg = 253,29 l"));
    eintragen("temp1", QString());
    EXPECT_EQ(anzeige("erste_methabsolout"), QString());
    EXPECT_EQ(anzeige("erste_meth"), QString());
    EXPECT_EQ(anzeige("zweite_kat"), kg_aus_gramm(zweite.kat));
    // A point typed as decimal sign turns into the comma when the field is left.
    EXPECT_EQ(feld("ffa_norm_1")->text(), QStringLiteral("0,1"));
    EXPECT_TRUE(fenster->geaendert());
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
    EXPECT_FALSE(fenster->geaendert());
    ASSERT_EQ(liste()->topLevelItemCount(), 1);
    EXPECT_EQ(liste()->topLevelItem(0)->text(0), QStringLiteral("2026-001"));

    // What the journal holds is what was typed, and the quantities as shown.
    {
        Chargenbuch buch(u.ordner.pfad());
        const auto zeilen = buch.liste();
        ASSERT_EQ(zeilen->size(), 1u);
        const auto c = buch.laden(zeilen->front().id);
        ASSERT_TRUE(c.has_value());
        const Charge soll = beispielCharge();
        EXPECT_EQ(c->nummer, soll.nummer);
        EXPECT_EQ(c->datum, soll.datum);
        EXPECT_EQ(c->oelquelle, soll.oelquelle);
        EXPECT_EQ(c->oel_liter, soll.oel_liter);
        EXPECT_EQ(c->zustand, soll.zustand);
        ASSERT_EQ(c->ffa.size(), 2u);
        EXPECT_EQ(c->ffa[1].menge, 10.1);
        ASSERT_EQ(c->kat.size(), 2u);
        EXPECT_EQ(c->glycerin_kg, 118.4);
        EXPECT_EQ(c->notizen, soll.notizen);
        ASSERT_TRUE(c->erste.has_value());
        EXPECT_EQ(c->erste->meth, erste_stufe(soll)->meth);
        ASSERT_TRUE(c->zweite.has_value());
        EXPECT_EQ(c->zweite->kat, zweite_stufe(soll)->kat);
    }

    delete fenster.data();
    oeffnen();
    EXPECT_EQ(feld("nummer")->text(), QStringLiteral("2026-002"));
    ASSERT_EQ(liste()->topLevelItemCount(), 1);
    QTreeWidgetItem* zeile = liste()->topLevelItem(0);
    EXPECT_EQ(zeile->text(1), QStringLiteral("06.12.2026"));
    EXPECT_EQ(zeile->text(2), QStringLiteral("Ölmühle Weber"));
    EXPECT_EQ(zeile->text(3), zahl_text(*titrationsmittel(ffa_ergebnisse(beispielCharge().ffa))));
    EXPECT_EQ(zeile->text(4), QStringLiteral("1. Stufe"));
    liste()->setCurrentItem(zeile);
    EXPECT_EQ(feld("nummer")->text(), QStringLiteral("2026-001"));
    EXPECT_EQ(feld("oel_liter")->text(), QStringLiteral("1087,5"));
    EXPECT_EQ(feld("ffa_menge_2")->text(), QStringLiteral("10,1"));
    EXPECT_EQ(feld("kat_einwaage_2")->text(), QStringLiteral("1,1"));
    EXPECT_EQ(feld("glycerin_kg")->text(), QStringLiteral("118,4"));
    EXPECT_EQ(fenster->findChild<QPlainTextEdit*>(QStringLiteral("notizen"))->toPlainText(),
              QStringLiteral("Tank 2, leicht trüb"));
    EXPECT_EQ(anzeige("oel_kg"), QStringLiteral("1000,5 kg"));
    EXPECT_FALSE(fenster->geaendert());

    // Changed and saved again: still one batch.
    eintragen("glycerin_kg", QStringLiteral("120"));
    knopf("speichern")->click();
    EXPECT_EQ(liste()->topLevelItemCount(), 1);
    Chargenbuch buch(u.ordner.pfad());
    EXPECT_EQ(buch.laden(buch.liste()->front().id)->glycerin_kg, 120);
}

TEST_F(ImChargenfenster, NurNummerUndDatumGenuegen) {
    oeffnen();
    eintragen("dichte", QString());
    knopf("speichern")->click();
    EXPECT_TRUE(meldungen().empty());
    Chargenbuch buch(u.ordner.pfad());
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
    EXPECT_TRUE(liste()->topLevelItemCount() == 0);
    EXPECT_TRUE(fenster->geaendert());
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
        Chargenbuch buch(u.ordner.pfad());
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
    Chargenbuch buch(u.ordner.pfad());
    ASSERT_EQ(buch.liste()->size(), 1u);
    EXPECT_EQ(buch.liste()->front().oelquelle, "Hof Meier");
}

TEST_F(ImChargenfenster, SucheNachNummerUndOelquelle) {
    {
        Chargenbuch buch(u.ordner.pfad());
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
        for (int i = 0; i < liste()->topLevelItemCount(); ++i)
            if (!liste()->topLevelItem(i)->isHidden())
                nummern << liste()->topLevelItem(i)->text(0);
        return nummern;
    };
    EXPECT_EQ(sichtbar(), (QStringList{"2026-003", "2026-002", "2026-001"}));
    eintragen("suche", QStringLiteral("MEIER"));
    EXPECT_EQ(sichtbar(), (QStringList{"2026-003", "2026-001"}));
    eintragen("suche", QStringLiteral("-002"));
    EXPECT_EQ(sichtbar(), (QStringList{"2026-002"}));
    eintragen("suche", QString());
    EXPECT_EQ(sichtbar().size(), 3);

    // The oil sources of earlier batches are offered while typing.
    QCompleter* vorschlag = feld("oelquelle")->completer();
    ASSERT_NE(vorschlag, nullptr);
    vorschlag->setCompletionPrefix(QStringLiteral("meier"));
    EXPECT_EQ(vorschlag->completionCount(), 2);
}

struct WechselFall {
    const char* name;
    bool speichern; // the answer to the question
};

std::ostream& operator<<(std::ostream& os, const WechselFall& f) {
    return os << f.name;
}

class UngespeicherteAenderung : public ImChargenfenster,
                                public testing::WithParamInterface<WechselFall> {};

TEST_P(UngespeicherteAenderung, NeueChargeFragtErst) {
    oeffnen();
    eintragen("oelquelle", QStringLiteral("Hof Meier"));
    u.dialoge.antworten.push_back(GetParam().speichern);
    knopf("neu")->click();
    ASSERT_EQ(u.dialoge.nur(TestDialoge::Art::frage).size(), 1u);
    EXPECT_NE(u.dialoge.nur(TestDialoge::Art::frage)[0].text.indexOf(QStringLiteral("2026-001")),
              -1);
    EXPECT_EQ(liste()->topLevelItemCount(), GetParam().speichern ? 1 : 0);
    EXPECT_EQ(feld("nummer")->text(),
              GetParam().speichern ? QStringLiteral("2026-002") : QStringLiteral("2026-001"));
    EXPECT_EQ(feld("oelquelle")->text(), QString());
    EXPECT_FALSE(fenster->geaendert());
}

TEST_P(UngespeicherteAenderung, ZurueckFragtErst) {
    oeffnen();
    eintragen("oelquelle", QStringLiteral("Hof Meier"));
    u.dialoge.antworten.push_back(GetParam().speichern);
    QTest::keyClick(fenster.data(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(fenster.isNull());
    EXPECT_EQ(Chargenbuch(u.ordner.pfad()).liste()->size(), GetParam().speichern ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Antworten, UngespeicherteAenderung,
                         testing::Values(WechselFall{"speichern", true},
                                         WechselFall{"verwerfen", false}),
                         Zeilenname());

TEST_F(ImChargenfenster, WennSpeichernScheitertBleibtDasFensterOffen) {
    oeffnen();
    eintragen("nummer", QString());
    u.dialoge.antworten.push_back(true);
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
    EXPECT_EQ(liste()->topLevelItemCount(), 1);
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
        {"kat_menge_3", "Katalysator-Titration 3: verbrauchte HCl - Lösung in ml"}};
    for (const auto& [name, text] : felder)
        EXPECT_EQ(feld(name)->accessibleName(), QString::fromUtf8(text)) << name;
    for (const char* name : {"nummer", "oel_liter", "dichte", "poz", "glycerin_kg"}) {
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

// ---- a journal that cannot be written ----------------------------------------------------

struct DateiFall {
    const char* name;
    bool beschaedigt; // else read-only
    const char* meldungsteil;
};

std::ostream& operator<<(std::ostream& os, const DateiFall& f) {
    return os << f.name;
}

class UnbrauchbaresBuch : public ImChargenfenster, public testing::WithParamInterface<DateiFall> {};

TEST_P(UnbrauchbaresBuch, WirdGemeldetUndBleibtUnberuehrt) {
    const fs::path datei = u.pfad(Chargenbuch::dateiname);
    if (GetParam().beschaedigt) {
        datei_schreiben(datei, "keine Datenbank\n");
    } else {
        {
            Chargenbuch buch(u.ordner.pfad());
            Charge c;
            c.nummer = "2026-001";
            c.datum = "2026-12-01";
            ASSERT_TRUE(buch.speichern(c));
        }
        schreibschutz(datei);
    }
    const std::string bytes = datei_bytes(datei);
    oeffnen();
    QTest::qWait(20);
    ASSERT_EQ(meldungen().size(), 1u);
    EXPECT_NE(meldungen()[0].indexOf(QString::fromUtf8(GetParam().meldungsteil)), -1)
        << meldungen()[0].toStdString();
    EXPECT_EQ(liste()->topLevelItemCount(), GetParam().beschaedigt ? 0 : 1);

    eintragen("oelquelle", QStringLiteral("Hof Meier"));
    knopf("speichern")->click();
    ASSERT_EQ(meldungen().size(), 2u);
    EXPECT_NE(meldungen()[1].indexOf(QStringLiteral("nicht gespeichert")), -1);
    EXPECT_TRUE(fenster->geaendert());
    delete fenster.data();
    EXPECT_EQ(datei_bytes(datei), bytes);
}

INSTANTIATE_TEST_SUITE_P(Faelle, UnbrauchbaresBuch,
                         testing::Values(DateiFall{"schreibgeschuetzt", false, "schreibgeschützt"},
                                         DateiFall{"beschaedigt", true, "unverändert"}),
                         Zeilenname());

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

void erwarte_blatt(const QString& text) {
    const Charge c = [] {
        Charge b;
        b.oel_liter = 1087.5;
        b.dichte = 0.92;
        b.ffa = {{10, 0.1, 10}, {10.2, 0.1, 10.1}};
        b.kat = {{1, 0.1, 16}, {1.1, 0.1, 17.5}};
        b.peroxidzahl = 5;
        b.methanolfaktor = 220;
        b.temperatur_1 = 50;
        b.temperatur_2 = 45;
        return b;
    }();
    const auto erste = erste_stufe(c);
    const auto zweite = zweite_stufe(c);
    const QString erwartet[] = {
        QStringLiteral("Charge 2026-001 vom 06.12.2026"),
        QStringLiteral("Ölmühle Weber"),
        QStringLiteral("1087,5 l"),
        QStringLiteral("0,92 kg/l"),
        QStringLiteral("1000,5 kg"),
        QStringLiteral("1. Stufe"),
        QStringLiteral("10,2"),
        QStringLiteral("10,1"),
        QStringLiteral("2,82 % FFA"),
        QStringLiteral("Mittelwert: ") + zahl_text(*titrationsmittel(ffa_ergebnisse(c.ffa))) +
            QStringLiteral(" % FFA"),
        QStringLiteral("Mittelwert: ") + zahl_text(*titrationsmittel(kat_ergebnisse(c.kat))) +
            QStringLiteral(" % KOH"),
        QStringLiteral("zweistufige Umesterung"),
        kg_aus_gramm(erste->meth),
        kg_aus_gramm(erste->kat),
        kg_aus_gramm(erste->methabsolout),
        zahl_text(methanol_liter(erste->methabsolout)) + QStringLiteral(" l"),
        kg_aus_gramm(erste->kohabsolout),
        kg_aus_gramm(zweite->meth),
        kg_aus_gramm(zweite->kat),
        kg_aus_gramm(zweite->kohabsolout),
        QStringLiteral("118,4 kg"), // glycerin drawn off
        QStringLiteral("Tank 2, leicht trüb"),
        QStringLiteral("Unterschrift"),
    };
    for (const QString& teil : erwartet)
        EXPECT_NE(text.indexOf(teil), -1) << teil.toStdString();
}

TEST_F(ImChargenfenster, AlsPdfGespeichertHaeltDasBlattDieWerte) {
    oeffnen();
    beispielEintragen();
    const fs::path pdf = u.pfad("blatt");
    u.dialoge.dateien.push_back(QString::fromStdString(pdf.string()));
    knopf("pdf")->click();
    ASSERT_EQ(u.dialoge.nur(TestDialoge::Art::datei).size(), 1u);
    EXPECT_EQ(u.dialoge.nur(TestDialoge::Art::datei)[0].titel, QStringLiteral("Als PDF speichern"));
    EXPECT_EQ(u.dialoge.nur(TestDialoge::Art::datei)[0].text,
              QString::fromStdString(u.pfad("Charge 2026-001.pdf").string()));
    EXPECT_TRUE(meldungen().empty());
    const fs::path geschrieben = u.pfad("blatt.pdf");
    ASSERT_TRUE(fs::exists(geschrieben));
    EXPECT_EQ(datei_bytes(geschrieben).substr(0, 5), "%PDF-");
    erwarte_blatt(pdf_text(geschrieben));
}

TEST_F(ImChargenfenster, GedrucktHaeltDasBlattDieWerte) {
    oeffnen();
    beispielEintragen();
    const fs::path pdf = u.pfad("gedruckt.pdf");
    u.dialoge.drucke.push_back(QString::fromStdString(pdf.string()));
    knopf("drucken")->click();
    ASSERT_EQ(u.dialoge.nur(TestDialoge::Art::drucken).size(), 1u);
    ASSERT_TRUE(fs::exists(pdf));
    erwarte_blatt(pdf_text(pdf));
}

TEST_F(ImChargenfenster, AbgebrocheneDialogeSchreibenNichts) {
    oeffnen();
    u.dialoge.dateien.push_back(std::nullopt);
    u.dialoge.drucke.push_back(std::nullopt);
    knopf("pdf")->click();
    knopf("drucken")->click();
    EXPECT_TRUE(meldungen().empty());
    // Only the journal lives in the folder.
    for (const auto& eintrag : fs::directory_iterator(u.ordner.pfad()))
        EXPECT_EQ(eintrag.path().filename().string().rfind("chargen.db", 0), 0u) << eintrag.path();
}

TEST_F(ImChargenfenster, PdfInEinenFehlendenOrdnerWirdGemeldet) {
    oeffnen();
    const fs::path ziel = u.pfad("nicht/da/blatt.pdf");
    u.dialoge.dateien.push_back(QString::fromStdString(ziel.string()));
    knopf("pdf")->click();
    ASSERT_EQ(meldungen().size(), 1u);
    EXPECT_NE(meldungen()[0].indexOf(QStringLiteral("nicht geschrieben")), -1);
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
    EXPECT_EQ(kind->pos(), haupt->pos());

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
