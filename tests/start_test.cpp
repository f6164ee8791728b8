#include "app/start.h"

#include "app/anfang.h"
#include "numbers/Eingabefeld.h"
#include "settings/Speicher.h"
#include "tests/support/TestUmgebung.h"
#include "tests/support/Zeilenname.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const std::string systemini = "[Setup]\r\nglycerindichte=1260\r\ngesamtmasse=40000\r\n"
                              "farbe=gr\xFCn\r\n\r\n"
                              "[Fenster]\r\ntop=2040\r\nleft=1920\r\n";

// The open window of the given name, or nothing.
Kindfenster* fenster(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->objectName() == QString::fromUtf8(name))
            return qobject_cast<Kindfenster*>(w);
    }
    return nullptr;
}

void geschlossenesLoeschen() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class Hauptfenster : public testing::Test {
protected:
    void SetUp() override { u.speicherBelegen("Text1", "Text1", "Text1", "Text1"); }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<Kindfenster*>(w))
                delete w;
    }

    void starten(const std::string& inhalt = systemini) {
        datei_schreiben(u.pfad("system.ini"), inhalt);
        haupt = anfang(u.umgebung).starten();
        ASSERT_TRUE(haupt);
        QApplication::setActiveWindow(haupt.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(haupt.get()));
        text1 = haupt->findChild<QLineEdit*>(QStringLiteral("Text1"));
        ASSERT_TRUE(text1);
    }

    QAction* aktion(const char* name) {
        return haupt->findChild<QAction*>(QString::fromUtf8(name));
    }

    std::vector<QString> meldungstexte() const {
        std::vector<QString> texte;
        for (const auto& a : u.dialoge.aufrufe)
            texte.push_back(a.text);
        return texte;
    }

    TestUmgebung u;
    std::unique_ptr<start> haupt;
    QLineEdit* text1 = nullptr;
};

TEST_F(Hauptfenster, OhneSystemIniNurDieMeldungUndNichtsGeschrieben) {
    EXPECT_FALSE(anfang(u.umgebung).starten());
    ASSERT_EQ(u.dialoge.aufrufe.size(), 1u);
    EXPECT_EQ(u.dialoge.aufrufe[0].text, QStringLiteral("Die Datei 'system.ini' fehlt !"));
    EXPECT_EQ(u.dialoge.aufrufe[0].titel, QStringLiteral("kritischer fehler !"));
    EXPECT_TRUE(std::filesystem::is_empty(u.ordner.pfad()));
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
}

TEST_F(Hauptfenster, StartZeigtDieMeldungenDesLadensUndDasHauptfenster) {
    starten("[Fenster]\r\ntop=2040\r\nleft=1920\r\n");
    EXPECT_EQ(meldungstexte(),
              (std::vector<QString>{
                  QStringLiteral("Die Einstellung für die Glycerindichte ist fehlerhaft oder "
                                 "nicht vorhanden !"),
                  QStringLiteral("Bitte überprüfen Sie die Einstellung der zulässigen "
                                 "Gesamtmasse")}));
    EXPECT_TRUE(haupt->isVisible());
    EXPECT_EQ(haupt->windowTitle(), QStringLiteral("Karvolen"));
    EXPECT_TRUE(text1->hasFocus());
    EXPECT_EQ(haupt->oben(), 2040);
    EXPECT_EQ(haupt->links(), 1920);
    EXPECT_EQ(haupt->pos(), QPoint(128, 136));
    EXPECT_EQ(haupt->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
              QStringLiteral("06.12.2026"));
    EXPECT_EQ(haupt->findChild<QLabel*>(QStringLiteral("Label2"))->text(),
              QStringLiteral("14:05:09"));
}

TEST_F(Hauptfenster, OhnePositionZehnTwipsVomRand) {
    starten("[Setup]\r\nglycerindichte=1260\r\ngesamtmasse=40000\r\n");
    EXPECT_EQ(haupt->oben(), 10);
    EXPECT_EQ(haupt->links(), 10);
    EXPECT_EQ(haupt->pos(), QPoint(1, 1));
}

TEST_F(Hauptfenster, PositionAusserhalbJedesBildschirmsWirdSichtbarGemacht) {
    starten("[Setup]\r\nglycerindichte=1260\r\ngesamtmasse=40000\r\n"
            "[Fenster]\r\ntop=30000\r\nleft=-30000\r\n");
    const QRect schirm = haupt->screen()->availableGeometry();
    EXPECT_TRUE(schirm.contains(haupt->frameGeometry().topLeft()));
}

TEST_F(Hauptfenster, SteuerelementeUndMenues) {
    starten();
    const std::pair<const char*, const char*> knoepfe[] = {{"ffa", "&FFA - Berechnung"},
                                                           {"kat", "&KAT - Berechnung"},
                                                           {"erste", "&1. Umesterung"},
                                                           {"zweite", "&2. Umesterung"},
                                                           {"glycerin", "&Glycerinverladung"},
                                                           {"produktion", "&Produktionszeit"},
                                                           {"ende", "&Beenden"}};
    // The tab order runs row by row from Text1.
    auto naechstes = [](QWidget* w) {
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        return w;
    };
    QWidget* vorher = text1;
    for (const auto& [name, text] : knoepfe) {
        auto* k = haupt->findChild<QPushButton*>(QString::fromUtf8(name));
        ASSERT_TRUE(k) << name;
        EXPECT_EQ(k->text(), QString::fromUtf8(text));
        EXPECT_EQ(naechstes(vorher), k) << name;
        vorher = k;
    }
    auto* ffa = haupt->findChild<QPushButton*>(QStringLiteral("ffa"));
    for (const char* name : {"kat", "erste", "zweite", "glycerin", "produktion"})
        EXPECT_EQ(haupt->findChild<QPushButton*>(QString::fromUtf8(name))->size(), ffa->size());

    const std::pair<const char*, const char*> aktionen[] = {
        {"beenden", "be&enden"},
        {"glycerinsetup", "Glycerin&einstellungen"},
        {"loglöschen", "&Log-Dateien löschen"},
        {"hilfe", "&Hilfe"},
        {"über", "&über"},
        {"version", "&Version"}};
    for (const auto& [name, text] : aktionen) {
        ASSERT_TRUE(aktion(name)) << name;
        EXPECT_EQ(aktion(name)->text(), QString::fromUtf8(text));
    }
}

struct Kuerzel {
    char taste;
    const char* fenster;
};

class Tastenkuerzel : public Hauptfenster, public testing::WithParamInterface<Kuerzel> {};

TEST_P(Tastenkuerzel, TasteInText1OeffnetDasFensterSeinesKnopfs) {
    starten();
    QTest::keyClick(text1, GetParam().taste);
    Kindfenster* kind = fenster(GetParam().fenster);
    ASSERT_TRUE(kind) << GetParam().fenster;
    EXPECT_FALSE(haupt->isVisible());
    EXPECT_EQ(kind->oben(), 2040);
    EXPECT_EQ(kind->links(), 1920);
}

INSTANTIATE_TEST_SUITE_P(Faelle, Tastenkuerzel,
                         testing::Values(Kuerzel{'f', "ffa_berechnung"},
                                         Kuerzel{'k', "kat_berechnung"},
                                         Kuerzel{'1', "erste_umest"}, Kuerzel{'2', "zweite_umest"},
                                         Kuerzel{'g', "glycerin_berechnung"},
                                         Kuerzel{'p', "geschwindigkeit"}));

// Return and the keypad's Enter press the button that has the focus.
class KnopfMitTaste : public Hauptfenster,
                      public testing::WithParamInterface<std::pair<Qt::Key, Qt::KeyboardModifier>> {
};

TEST_P(KnopfMitTaste, OeffnetSeinFenster) {
    starten();
    auto* kat = haupt->findChild<QPushButton*>(QStringLiteral("kat"));
    kat->setFocus(Qt::TabFocusReason);
    QTest::keyClick(kat, GetParam().first, GetParam().second);
    EXPECT_TRUE(fenster("kat_berechnung"));
    EXPECT_FALSE(haupt->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Tasten, KnopfMitTaste,
                         testing::Values(std::pair{Qt::Key_Return, Qt::NoModifier},
                                         std::pair{Qt::Key_Enter, Qt::KeypadModifier}));

// Text1 tells a screen reader what it is for, and the keys typed into it do not pile up as text
// that a screen reader would read out; they still work.
TEST_F(Hauptfenster, Text1IstBenanntUndSammeltKeinenText) {
    starten();
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(text1)->text(QAccessible::Name).isEmpty());
    QTest::keyClicks(text1, QStringLiteral("xyzF"));
    EXPECT_EQ(text1->text(), QString());
    QTest::keyClick(text1, 'p');
    EXPECT_TRUE(fenster("geschwindigkeit"));
    EXPECT_EQ(text1->text(), QString());
}

// Black text on the grey, also under a dark desktop scheme (Text1 is meant to be unseen).
TEST_F(Hauptfenster, SchwarzeSchriftAufGrauAuchUnterDunklemSchema) {
    DunklesSchema dunkel;
    starten();
    lesbarkeitPruefen(*haupt, {QStringLiteral("Text1")});
}

// Ending while a box of the open child window is up: the child's code still runs under that
// box, so the child goes only once the box has returned, never under it.
TEST_F(Hauptfenster, BeendenWaehrendEinerBoxDesKindesLoeschtEsErstDanach) {
    starten();
    QTest::keyClick(text1, 'f');
    QPointer<Kindfenster> kind = fenster("ffa_berechnung");
    ASSERT_TRUE(kind);
    QSignalSpy ende(haupt.get(), &start::programmende);
    bool lebte_unter_der_box = false;
    u.dialoge.bei_meldung = [&](const TestDialoge::Aufruf&) {
        haupt->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        lebte_unter_der_box = !kind.isNull();
    };
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(kind->focusWidget(), '0');
        QTest::keyClick(kind->focusWidget(), Qt::Key_Return);
    }
    EXPECT_TRUE(lebte_unter_der_box);
    EXPECT_EQ(ende.count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(kind.isNull());
}

TEST_F(Hauptfenster, GrossbuchstabenUndAndereTastenTunNichts) {
    starten();
    QSignalSpy ende(haupt.get(), &start::programmende);
    QTest::keyClick(text1, 'F', Qt::ShiftModifier);
    QTest::keyClick(text1, 'B', Qt::ShiftModifier);
    QTest::keyClicks(text1, QStringLiteral("xyz3"));
    EXPECT_TRUE(haupt->isVisible());
    EXPECT_EQ(ende.count(), 0);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<Kindfenster*>(w) && w->isVisible());
}

TEST_F(Hauptfenster, VolleRueckkehrAnDieLetztePositionDesKindfensters) {
    starten();
    QTest::keyClick(text1, 'f');
    Kindfenster* ffa = fenster("ffa_berechnung");
    ASSERT_TRUE(ffa);
    ffa->move(300, 200); // the user moves the window
    QTest::mouseClick(ffa->findChild<QPushButton*>(QStringLiteral("zurück")), Qt::LeftButton);
    geschlossenesLoeschen();

    EXPECT_FALSE(fenster("ffa_berechnung"));
    EXPECT_TRUE(haupt->isVisible());
    EXPECT_EQ(u.speicher.oben, "3000");
    EXPECT_EQ(u.speicher.links, "4500");
    EXPECT_EQ(haupt->pos(), QPoint(300, 200));
    QTRY_VERIFY(text1->hasFocus());

    // Ending now stores that position; every other line stays as it was.
    QSignalSpy ende(haupt.get(), &start::programmende);
    QTest::keyClick(text1, 'b');
    EXPECT_EQ(ende.count(), 1);
    std::string erwartet = systemini;
    erwartet.replace(erwartet.find("top=2040\r\nleft=1920"), 19, "top=3000\r\nleft=4500");
    EXPECT_EQ(datei_bytes(u.pfad("system.ini")), erwartet);
}

// Every child window, opened by its key or its menu entry.
struct Kindoeffnung {
    const char* name;  // the child window's object name
    char taste;        // its key in Text1, or 0
    const char* menue; // else its menu entry
};

class RahmenSchliessen : public Hauptfenster, public testing::WithParamInterface<Kindoeffnung> {
protected:
    void oeffnen() {
        if (GetParam().taste)
            QTest::keyClick(text1, GetParam().taste);
        else
            aktion(GetParam().menue)->trigger();
    }
};

// Closing a child through its frame hands back like its button: the main window is shown and
// enabled again, with the focus in Text1.
TEST_P(RahmenSchliessen, IstDerWegZurueck) {
    starten();
    oeffnen();
    Kindfenster* kind = fenster(GetParam().name);
    ASSERT_TRUE(kind);
    ASSERT_FALSE(haupt->isVisible() && haupt->isEnabled());
    kind->close();
    geschlossenesLoeschen();
    EXPECT_FALSE(fenster(GetParam().name));
    EXPECT_TRUE(haupt->isVisible());
    EXPECT_TRUE(haupt->isEnabled());
    QTRY_VERIFY(text1->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(JedesKindfenster, RahmenSchliessen,
                         testing::Values(Kindoeffnung{"ffa_berechnung", 'f', nullptr},
                                         Kindoeffnung{"kat_berechnung", 'k', nullptr},
                                         Kindoeffnung{"erste_umest", '1', nullptr},
                                         Kindoeffnung{"zweite_umest", '2', nullptr},
                                         Kindoeffnung{"glycerin_berechnung", 'g', nullptr},
                                         Kindoeffnung{"geschwindigkeit", 'p', nullptr},
                                         Kindoeffnung{"glycerinsetup_fenster", 0, "glycerinsetup"},
                                         Kindoeffnung{"info_fenster", 0, "über"},
                                         Kindoeffnung{"version_fenster", 0, "version"}),
                         Zeilenname());

// The hand-over stores where the main window is now, not where it was loaded.
TEST_F(Hauptfenster, KindOeffnetAnDerVonHandVerschobenenStelle) {
    starten();
    haupt->move(300, 200);
    QTest::keyClick(text1, 'f');
    Kindfenster* ffa = fenster("ffa_berechnung");
    ASSERT_TRUE(ffa);
    EXPECT_EQ(u.speicher.oben, "3000");
    EXPECT_EQ(u.speicher.links, "4500");
    EXPECT_EQ(ffa->pos(), QPoint(300, 200));
}

struct Schlicht {
    const char* aktion;
    const char* fenster;
    int oben;
    int links;
};

class SchlichteRueckkehr : public Hauptfenster, public testing::WithParamInterface<Schlicht> {};

TEST_P(SchlichteRueckkehr, VersetztGeoeffnetUndZurueckOhneBewegung) {
    starten();
    aktion(GetParam().aktion)->trigger();
    Kindfenster* kind = fenster(GetParam().fenster);
    ASSERT_TRUE(kind);
    EXPECT_FALSE(haupt->isVisible());
    EXPECT_EQ(kind->oben(), GetParam().oben);
    EXPECT_EQ(kind->links(), GetParam().links);

    kind->move(10, 10);
    QTest::mouseClick(kind->findChild<QPushButton*>(QStringLiteral("zurück")), Qt::LeftButton);
    geschlossenesLoeschen();
    EXPECT_TRUE(haupt->isVisible());
    EXPECT_EQ(haupt->oben(), 2040);
    EXPECT_EQ(haupt->links(), 1920);
    EXPECT_EQ(u.speicher.oben, "2040");
    EXPECT_EQ(u.speicher.links, "1920");
}

INSTANTIATE_TEST_SUITE_P(Faelle, SchlichteRueckkehr,
                         testing::Values(Schlicht{"über", "info_fenster", 4540, 4420},
                                         Schlicht{"version", "version_fenster", 3410, 3080}));

TEST_F(Hauptfenster, GlycerineinstellungenUeberDemGesperrtenHauptfenster) {
    starten();
    aktion("glycerinsetup")->trigger();
    Kindfenster* kind = fenster("glycerinsetup_fenster");
    ASSERT_TRUE(kind);
    EXPECT_TRUE(haupt->isVisible());
    EXPECT_FALSE(haupt->isEnabled());
    EXPECT_EQ(kind->oben(), 2040 + 945);
    EXPECT_EQ(kind->links(), 1920 + 60);

    kind->move(400, 400);
    QTest::mouseClick(kind->findChild<QPushButton*>(QStringLiteral("zurück")), Qt::LeftButton);
    geschlossenesLoeschen();
    EXPECT_TRUE(haupt->isEnabled());
    EXPECT_EQ(haupt->oben(), 2040);
    QTRY_VERIFY(text1->hasFocus());
}

class Logloeschen : public Hauptfenster,
                    public testing::WithParamInterface<std::vector<const char*>> {};

TEST_P(Logloeschen, MeldetAuchWennKeineDateiDaWar) {
    starten();
    for (const char* datei : GetParam())
        datei_schreiben(u.pfad(datei), "[x]\r\n");
    bool gesperrt_waehrend_meldung = false;
    u.dialoge.bei_meldung = [&](const TestDialoge::Aufruf&) {
        gesperrt_waehrend_meldung = !haupt->isEnabled();
    };
    aktion("loglöschen")->trigger();

    ASSERT_EQ(u.dialoge.aufrufe.size(), 1u);
    EXPECT_EQ(u.dialoge.aufrufe[0].text, QStringLiteral("Die Logdateien wurden gelöscht !"));
    EXPECT_EQ(u.dialoge.aufrufe[0].titel, QStringLiteral("Hinweis"));
    EXPECT_TRUE(gesperrt_waehrend_meldung);
    EXPECT_TRUE(haupt->isEnabled());
    EXPECT_TRUE(haupt->isVisible());
    EXPECT_FALSE(std::filesystem::exists(u.pfad("ffa.ini")));
    EXPECT_FALSE(std::filesystem::exists(u.pfad("kat.ini")));
    EXPECT_TRUE(std::filesystem::exists(u.pfad("system.ini")));
}

INSTANTIATE_TEST_SUITE_P(Faelle, Logloeschen,
                         testing::Values(std::vector<const char*>{},
                                         std::vector<const char*>{"ffa.ini"},
                                         std::vector<const char*>{"kat.ini"},
                                         std::vector<const char*>{"ffa.ini", "kat.ini"}));

TEST_F(Hauptfenster, LogdateiDieNichtGeloeschtWerdenKannWirdGenannt) {
    starten();
    datei_schreiben(u.pfad("ffa.ini"), "[x]\r\n");
    datei_schreiben(u.pfad("kat.ini"), "[x]\r\n");
    schreibschutz(u.pfad("kat.ini"));
    aktion("loglöschen")->trigger();
    ASSERT_EQ(u.dialoge.aufrufe.size(), 1u);
    EXPECT_EQ(u.dialoge.aufrufe[0].text,
              QStringLiteral("Die Logdatei 'kat.ini' konnte nicht gelöscht werden !"));
    EXPECT_FALSE(std::filesystem::exists(u.pfad("ffa.ini")));
    EXPECT_TRUE(std::filesystem::exists(u.pfad("kat.ini")));
    EXPECT_TRUE(haupt->isEnabled());
}

TEST_F(Hauptfenster, HilfeOeffnetDieSeiteOderMeldetIhrFehlen) {
    starten();
    aktion("hilfe")->trigger();
    ASSERT_EQ(u.dialoge.aufrufe.size(), 1u);
    EXPECT_EQ(u.dialoge.aufrufe[0].text,
              QStringLiteral("Die Hilfe-Datei kann nicht gefunden werden !"));
    EXPECT_EQ(u.dialoge.aufrufe[0].titel, QStringLiteral("Fehler"));
    EXPECT_TRUE(u.shell.geoeffnet.empty());

    datei_schreiben(u.pfad("index.htm"), "<html></html>");
    aktion("hilfe")->trigger();
    ASSERT_EQ(u.shell.geoeffnet.size(), 1u);
    EXPECT_EQ(u.shell.geoeffnet[0], QString::fromStdString(u.pfad("index.htm").string()));
    EXPECT_TRUE(haupt->isVisible());
    EXPECT_TRUE(haupt->isEnabled());
}

TEST_F(Hauptfenster, UhrLaeuftAuchVerstecktUndDasDatumFolgtIhr) {
    starten();
    QTest::keyClick(text1, 'p');
    ASSERT_FALSE(haupt->isVisible());
    u.uhr.datum_text = QStringLiteral("07.12.2026");
    u.uhr.zeit_text = QStringLiteral("00:00:01");
    auto* datum = haupt->findChild<QLabel*>(QStringLiteral("Label1"));
    auto* zeit = haupt->findChild<QLabel*>(QStringLiteral("Label2"));
    QTRY_COMPARE_WITH_TIMEOUT(zeit->text(), QStringLiteral("00:00:01"), 1000);
    EXPECT_EQ(datum->text(), QStringLiteral("07.12.2026"));
}

TEST_F(Hauptfenster, BeendenUeberMenueUndRahmenSpeichertDiePosition) {
    for (int weg = 0; weg < 2; ++weg) {
        starten();
        haupt->move(20, 40);
        QSignalSpy ende(haupt.get(), &start::programmende);
        if (weg == 0)
            aktion("beenden")->trigger();
        else
            haupt->close();
        EXPECT_EQ(ende.count(), 1) << weg;
        const std::string bytes = datei_bytes(u.pfad("system.ini"));
        EXPECT_NE(bytes.find("[Fenster]\r\ntop=600\r\nleft=300\r\n"), std::string::npos) << weg;
        EXPECT_EQ(bytes.substr(0, 60), systemini.substr(0, 60));
        haupt.reset();
    }
}

TEST_F(Hauptfenster, BeendenMitOffenemKindfensterLaesstEsVerschwinden) {
    starten();
    aktion("glycerinsetup")->trigger();
    QPointer<Kindfenster> kind = fenster("glycerinsetup_fenster");
    ASSERT_TRUE(kind);
    QSignalSpy ende(haupt.get(), &start::programmende);
    haupt->close();
    EXPECT_EQ(ende.count(), 1);
    EXPECT_TRUE(kind.isNull());
}

} // namespace
