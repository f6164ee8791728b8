#include "app/start.h"

#include "app/QtUmgebung.h"
#include "app/anfang.h"
#include "numbers/Eingabefeld.h"
#include "settings/Speicher.h"
#include "tests/support/Fehlerdateisystem.h"
#include "tests/support/TestUmgebung.h"
#include "tests/support/Zeilenname.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>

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

// A system.ini the program cannot read as its settings ends the program with the reason, as a
// missing one does, and stays as it was: the program never writes to it.
TEST_F(Hauptfenster, UnlesbareSystemIniSagtWarumUndBleibtUnberuehrt) {
    const std::string utf16 = std::string("\xFF\xFE[\0S\0]\0\r\0\n\0", 12);
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path&)> anlegen;
        std::size_t fehlschritt; // a step of the file system that fails, or none
        QString text;
    } faelle[] = {
        {"Ordner", [](const auto& p) { std::filesystem::create_directory(p); }, SIZE_MAX,
         QStringLiteral("'system.ini' ist keine Datei, sondern ein Ordner oder ein Gerät !")},
        {"Geraet", [](const auto& p) { std::filesystem::create_symlink("/dev/null", p); }, SIZE_MAX,
         QStringLiteral("'system.ini' ist keine Datei, sondern ein Ordner oder ein Gerät !")},
        {"Utf16", [&](const auto& p) { datei_schreiben(p, utf16); }, SIZE_MAX,
         QStringLiteral("Die Datei 'system.ini' ist als UTF-16 gespeichert und kann nicht "
                        "gelesen werden. Bitte speichern Sie sie als ANSI- oder UTF-8-Datei !")},
        // The disk fails at the first read.
        {"Lesefehler", [](const auto& p) { datei_schreiben(p, systemini); }, 1,
         QStringLiteral("Die Datei 'system.ini' kann nicht gelesen werden !")},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        TestUmgebung umgebung;
        const auto pfad = umgebung.pfad("system.ini");
        f.anlegen(pfad);
        const std::string vorher = std::filesystem::is_regular_file(pfad) ? datei_bytes(pfad) : "";
        {
            Fehlerdateisystem dateien;
            dateien.bei_schritt(f.fehlschritt, Fehlerdateisystem::Folge::fehlschlag);
            EXPECT_FALSE(anfang(umgebung.umgebung).starten());
        }
        ASSERT_EQ(umgebung.dialoge.aufrufe.size(), 1u);
        EXPECT_EQ(umgebung.dialoge.aufrufe[0].text, f.text);
        EXPECT_EQ(umgebung.dialoge.aufrufe[0].titel, QStringLiteral("kritischer fehler !"));
        EXPECT_EQ(umgebung.dialoge.aufrufe[0].symbol, Symbol::kritisch);
        if (std::filesystem::is_regular_file(pfad)) {
            EXPECT_EQ(datei_bytes(pfad), vorher);
        }
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    }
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

// A window with at least 80 x 40 pixels of its frame on a screen can be reached and dragged back:
// it keeps the place the user gave it, even where most of it lies beyond the screen's edge.
TEST_F(Hauptfenster, TeilweiseSichtbarBleibtWoEsIst) {
    starten("[Setup]\r\nglycerindichte=1260\r\ngesamtmasse=40000\r\n");
    const QRect schirm = haupt->screen()->availableGeometry();
    const QSize rahmen = haupt->frameGeometry().size();
    // 90 x 50 pixels of it in the bottom right corner of the screen.
    const QPoint ecke = schirm.bottomRight() + QPoint(1, 1) - QPoint(90, 50);
    const std::string position = "[Fenster]\r\ntop=" + std::to_string(ecke.y() * 15) +
                                 "\r\nleft=" + std::to_string(ecke.x() * 15) + "\r\n";
    haupt.reset();
    starten("[Setup]\r\nglycerindichte=1260\r\ngesamtmasse=40000\r\n" + position);
    ASSERT_GT(rahmen.width(), 90);
    EXPECT_EQ(haupt->frameGeometry().topLeft(), ecke);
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
        {"verlauf", "&Verlauf"},
        {"chargen", "&Chargen"},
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
    // The history and the batch journal stand in the program menu above the end.
    const auto* programm = haupt->findChild<QMenu*>(QStringLiteral("leiste"));
    ASSERT_TRUE(programm);
    EXPECT_EQ(programm->actions(),
              (QList<QAction*>{aktion("verlauf"), aktion("chargen"), aktion("beenden")}));
}

struct Kuerzel {
    char taste;
    const char* fenster;
    // Where the window opens, in twips: at the main window's place (128, 136), unless the
    // test's screen (800 x 800) forces it to move.
    int oben = 2040;
    int links = 1920;
};

class Tastenkuerzel : public Hauptfenster, public testing::WithParamInterface<Kuerzel> {};

TEST_P(Tastenkuerzel, TasteInText1OeffnetDasFensterSeinesKnopfs) {
    starten();
    QTest::keyClick(text1, GetParam().taste);
    Kindfenster* kind = fenster(GetParam().fenster);
    ASSERT_TRUE(kind) << GetParam().fenster;
    EXPECT_FALSE(haupt->isVisible());
    EXPECT_EQ(kind->oben(), GetParam().oben);
    EXPECT_EQ(kind->links(), GetParam().links);
}

INSTANTIATE_TEST_SUITE_P(Faelle, Tastenkuerzel,
                         testing::Values(Kuerzel{'f', "ffa_berechnung"},
                                         Kuerzel{'k', "kat_berechnung"},
                                         Kuerzel{'1', "erste_umest"}, Kuerzel{'2', "zweite_umest"},
                                         Kuerzel{'g', "glycerin_berechnung"},
                                         Kuerzel{'p', "geschwindigkeit"},
                                         // 784 x 680 with room for a frame of 16 x 48
                                         // fits only from (0, 72).
                                         Kuerzel{'v', "verlauf_fenster", 1080, 0}));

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

// The history, opened by its menu entry (Alt+O, V) or its key, and left by each of its ways
// back: a full return to where the user last had it.
struct Verlaufsweg {
    const char* name;
    std::function<void(QWidget* haupt, QLineEdit* text1)> oeffnen;
    std::function<void(Kindfenster* kind)> zurueck;
};

const Verlaufsweg verlaufswege[] = {
    {"MenueUndZurueck",
     [](QWidget* haupt, QLineEdit*) {
         QTest::keyClick(haupt, Qt::Key_O, Qt::AltModifier);
         QMenu* menue = haupt->findChild<QMenu*>(QStringLiteral("leiste"));
         ASSERT_TRUE(QTest::qWaitFor([menue] { return menue->isVisible(); }));
         QTest::keyClick(menue, Qt::Key_V);
     },
     [](Kindfenster* kind) {
         QTest::mouseClick(kind->findChild<QPushButton*>(QStringLiteral("zurück")), Qt::LeftButton);
     }},
    {"TasteUndReturnAufZurueck", [](QWidget*, QLineEdit* text1) { QTest::keyClick(text1, 'v'); },
     [](Kindfenster* kind) {
         auto* zurueck = kind->findChild<QPushButton*>(QStringLiteral("zurück"));
         zurueck->setFocus();
         QTest::keyClick(zurueck, Qt::Key_Return);
     }},
    {"TasteUndEscape", [](QWidget*, QLineEdit* text1) { QTest::keyClick(text1, 'v'); },
     [](Kindfenster* kind) {
         // From wherever the focus is, the table included.
         QWidget* tabelle = kind->findChild<QWidget*>(QStringLiteral("tabelle"));
         tabelle->setFocus();
         QTest::keyClick(tabelle, Qt::Key_Escape);
     }},
    {"MenueUndRahmen",
     [](QWidget* haupt, QLineEdit*) {
         haupt->findChild<QAction*>(QStringLiteral("verlauf"))->trigger();
     },
     [](Kindfenster* kind) {
         kind->close();
     }},
};

std::ostream& operator<<(std::ostream& os, const Verlaufsweg& w) {
    return os << w.name;
}

class Verlaufswege : public Hauptfenster, public testing::WithParamInterface<Verlaufsweg> {};

TEST_P(Verlaufswege, OeffnenAnDerStelleDesHauptfenstersUndVolleRueckkehr) {
    starten();
    haupt->move(250, 150);
    GetParam().oeffnen(haupt.get(), text1);
    Kindfenster* kind = fenster("verlauf_fenster");
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->windowTitle(), QStringLiteral("Verlauf"));
    EXPECT_FALSE(haupt->isVisible());
    // The test's screen (800 x 800) holds the window, 784 x 680 with room for a frame of 16 x
    // 48, only from its left edge and at most 72 pixels down: it moves there from the main
    // window's place, as far as it must. (Where it fits it keeps that place: the test below,
    // and the end-to-end test fensterplatz.sh.)
    EXPECT_EQ(kind->pos(), QPoint(0, 72));
    EXPECT_EQ(kind->size(), QSize(784, 680));
    EXPECT_EQ(u.speicher.oben, "2250");
    EXPECT_EQ(u.speicher.links, "3750");

    kind->move(300, 200); // the user moves the window
    GetParam().zurueck(kind);
    geschlossenesLoeschen();
    EXPECT_FALSE(fenster("verlauf_fenster"));
    EXPECT_TRUE(haupt->isVisible());
    EXPECT_EQ(haupt->pos(), QPoint(300, 200));
    EXPECT_EQ(u.speicher.oben, "3000");
    EXPECT_EQ(u.speicher.links, "4500");
    QTRY_VERIFY(text1->hasFocus());
    EXPECT_TRUE(u.dialoge.aufrufe.empty());
}

INSTANTIATE_TEST_SUITE_P(Wege, Verlaufswege, testing::ValuesIn(verlaufswege), Zeilenname());

// Where the history window fits on the screen it takes the main window's place exactly.
TEST_F(Hauptfenster, VerlaufOeffnetAnDerStelleDesHauptfenstersWoErPasst) {
    starten();
    haupt->move(0, 50);
    QTest::keyClick(text1, 'v');
    Kindfenster* kind = fenster("verlauf_fenster");
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->pos(), QPoint(0, 50));
    EXPECT_EQ(kind->oben(), 750);
    EXPECT_EQ(kind->links(), 0);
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
                                         Kindoeffnung{"version_fenster", 0, "version"},
                                         Kindoeffnung{"verlauf_fenster", 'v', nullptr}),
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
        datei_schreiben(u.pfad(datei), std::string("[") + datei + "]\r\n");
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
    // Gone from their place, not destroyed: in the archive, named by the clock's day and time.
    const auto archiv = u.pfad("Archiv") / "2026-12-06 14-05-09";
    for (const char* datei : GetParam())
        EXPECT_EQ(datei_bytes(archiv / datei), std::string("[") + datei + "]\r\n") << datei;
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

// A folder where a log should be is no log that went away: it is named, not called deleted.
TEST_F(Hauptfenster, OrdnerStattLogdateiWirdGenannt) {
    starten();
    std::filesystem::create_directory(u.pfad("ffa.ini"));
    std::filesystem::create_directory(u.pfad("kat.ini"));
    aktion("loglöschen")->trigger();
    ASSERT_EQ(u.dialoge.aufrufe.size(), 1u);
    EXPECT_EQ(u.dialoge.aufrufe[0].text,
              QStringLiteral("Die Logdateien 'ffa.ini' und 'kat.ini' konnten nicht gelöscht "
                             "werden !"));
    EXPECT_TRUE(std::filesystem::is_directory(u.pfad("ffa.ini")));
}

// Twice in the same second: the second archive does not replace the first.
TEST_F(Hauptfenster, ZweimalInEinerSekundeZweiArchive) {
    starten();
    datei_schreiben(u.pfad("ffa.ini"), "[eins]\r\n");
    aktion("loglöschen")->trigger();
    datei_schreiben(u.pfad("ffa.ini"), "[zwei]\r\n");
    aktion("loglöschen")->trigger();
    EXPECT_EQ(datei_bytes(u.pfad("Archiv") / "2026-12-06 14-05-09" / "ffa.ini"), "[eins]\r\n");
    EXPECT_EQ(datei_bytes(u.pfad("Archiv") / "2026-12-06 14-05-09 (2)" / "ffa.ini"), "[zwei]\r\n");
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

// A desktop without a program for web pages opens nothing: the user is told where the page is.
TEST_F(Hauptfenster, HilfeOhneBrowserNenntDieDatei) {
    starten();
    datei_schreiben(u.pfad("index.htm"), "<html></html>");
    u.shell.gelingt = false;
    aktion("hilfe")->trigger();
    ASSERT_EQ(u.shell.geoeffnet.size(), 1u);
    ASSERT_EQ(u.dialoge.aufrufe.size(), 1u);
    EXPECT_EQ(u.dialoge.aufrufe[0].text,
              QStringLiteral("Es ließ sich kein Programm starten, das die Hilfe anzeigt.\n\n"
                             "Die Hilfe steht in der Datei\n") +
                  QString::fromStdString(u.pfad("index.htm").string()) +
                  QStringLiteral("\nund lässt sich mit jedem Webbrowser öffnen."));
    EXPECT_EQ(u.dialoge.aufrufe[0].titel, QStringLiteral("Hilfe"));
    EXPECT_EQ(u.dialoge.aufrufe[0].symbol, Symbol::information);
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

// With the system's clock the main window wakes once a second, when the shown second changes,
// and not in between; the time label shows the clock's second after every tick.
TEST_F(Hauptfenster, UhrWachtNurZumSekundenwechselAuf) {
    datei_schreiben(u.pfad("system.ini"), systemini);
    Systemuhr systemuhr;
    Umgebung mit_systemuhr{u.dialoge, u.shell, systemuhr, u.speicher,
                           ablage_tragbar(u.ordner.pfad())};
    auto fenster = anfang(mit_systemuhr).starten();
    ASSERT_TRUE(fenster);
    auto* timer = fenster->findChild<QTimer*>(QStringLiteral("Timer1"));
    ASSERT_TRUE(timer);
    auto* zeit = fenster->findChild<QLabel*>(QStringLiteral("Label2"));
    QSignalSpy ticks(timer, &QTimer::timeout);
    QStringList gezeigt;
    QObject::connect(timer, &QTimer::timeout, [&] { gezeigt << zeit->text(); });
    QTest::qWait(3500);
    // Three or four seconds change in 3.5 s (two on a machine too busy to wake in time); a
    // clock that polled every 100 ms would tick 35 times.
    EXPECT_GE(ticks.count(), 2);
    EXPECT_LE(ticks.count(), 4);
    gezeigt.removeDuplicates();
    EXPECT_EQ(gezeigt.size(), ticks.count()) << gezeigt.join(' ').toStdString();
}

// A new second repaints the time and lays nothing out again: the window looks as before, and
// the idle program does not rearrange its window once a second.
TEST_F(Hauptfenster, NeueSekundeLegtDasFensterNichtNeuAus) {
    starten();
    auto* zeit = haupt->findChild<QLabel*>(QStringLiteral("Label2"));
    QCoreApplication::sendPostedEvents();
    std::vector<QRect> vorher;
    const auto kinder = haupt->findChildren<QWidget*>();
    for (QWidget* w : kinder)
        vorher.push_back(w->geometry());

    struct Zaehler : QObject {
        int anordnungen = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            anordnungen += e->type() == QEvent::LayoutRequest;
            return false;
        }
    } zaehler;
    qApp->installEventFilter(&zaehler);
    for (const char* text : {"23:59:59", "0:00:00", "12:34:56"}) {
        u.uhr.zeit_text = QString::fromLatin1(text);
        QTRY_COMPARE_WITH_TIMEOUT(zeit->text(), u.uhr.zeit_text, 2000);
        QCoreApplication::sendPostedEvents();
    }
    qApp->removeEventFilter(&zaehler);

    EXPECT_EQ(zaehler.anordnungen, 0);
    for (qsizetype i = 0; i < kinder.size(); ++i)
        EXPECT_EQ(kinder[i]->geometry(), vorher[static_cast<std::size_t>(i)])
            << kinder[i]->objectName().toStdString();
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

// Installed: settings, logs and help page each in a folder of their own.
class Ablageorte : public Hauptfenster {
protected:
    void SetUp() override {
        Hauptfenster::SetUp();
        for (const auto& ordner : {konf, daten, hilfe})
            std::filesystem::create_directory(ordner);
        datei_schreiben(konf / "system.ini", systemini);
        u.umgebung.ablage = Ablage{true, konf, daten, hilfe, {}};
        haupt = anfang(u.umgebung).starten();
        ASSERT_TRUE(haupt);
    }
    QAction* aktion(const char* name) {
        return haupt->findChild<QAction*>(QString::fromUtf8(name));
    }

    const std::filesystem::path konf = u.pfad("konf");
    const std::filesystem::path daten = u.pfad("daten");
    const std::filesystem::path hilfe = u.pfad("hilfe");
};

TEST_F(Ablageorte, JedeDateiInIhremOrdner) {
    // A copy of each file in a wrong folder shows which folder a step used.
    for (const auto& ordner : {konf, daten})
        datei_schreiben(ordner / "index.htm", "<html></html>");
    datei_schreiben(hilfe / "index.htm", "<html></html>");
    for (const auto& ordner : {konf, daten, hilfe})
        datei_schreiben(ordner / "ffa.ini", "[x]\r\n");

    aktion("hilfe")->trigger();
    aktion("loglöschen")->trigger();
    haupt->move(20, 40);
    haupt->close();

    ASSERT_EQ(u.shell.geoeffnet.size(), 1u);
    EXPECT_EQ(u.shell.geoeffnet[0], QString::fromStdString((hilfe / "index.htm").string()));
    EXPECT_FALSE(std::filesystem::exists(daten / "ffa.ini"));
    EXPECT_TRUE(std::filesystem::exists(konf / "ffa.ini"));
    EXPECT_TRUE(std::filesystem::exists(hilfe / "ffa.ini"));
    EXPECT_NE(datei_bytes(konf / "system.ini").find("[Fenster]\r\ntop=600\r\nleft=300\r\n"),
              std::string::npos);
    for (const auto& ordner : {u.ordner.pfad(), daten, hilfe})
        EXPECT_FALSE(std::filesystem::exists(ordner / "system.ini")) << ordner;
}

// The start from the executable's folder and the environment: "@" stands for the test's folder.
struct Startort {
    const char* name;
    std::vector<const char*> ordner;  // folders to make
    std::vector<const char*> dateien; // files made with the bytes of a settings file
    const char* programmordner;
    const char* home;
    const char* meldung; // the critical message, or "" when the main window appears
    const char* einstellungen;
    const char* daten;
};

void PrintTo(const Startort& ort, std::ostream* aus) {
    *aus << ort.name;
}

const Startort startorte[] = {
    {"NebenDemProgramm", {"prog"}, {"prog/system.ini"}, "prog", "@/heim", "", "@/prog", "@/prog"},
    {"Installiert",
     {"praefix/bin", "praefix/share/karvolen", "heim"},
     {"praefix/share/karvolen/system.ini"},
     "praefix/bin",
     "@/heim",
     "",
     "@/heim/.config/karvolen",
     "@/heim/.local/share/karvolen"},
    {"OhneSystemIni",
     {"praefix/bin", "heim"},
     {},
     "praefix/bin",
     "@/heim",
     "Die Datei 'system.ini' fehlt !",
     "",
     ""},
    {"OhneHeimordner",
     {"praefix/bin", "praefix/share/karvolen"},
     {"praefix/share/karvolen/system.ini"},
     "praefix/bin",
     "",
     "Der Ordner für die eigenen Einstellungen ist unbekannt: HOME ist nicht gesetzt !",
     "",
     ""},
    {"HeimordnerIstEineDatei",
     {"praefix/bin", "praefix/share/karvolen"},
     {"praefix/share/karvolen/system.ini", "heim"},
     "praefix/bin",
     "@/heim",
     "Die eigenen Einstellungen können nicht angelegt werden: '@/heim/.config/karvolen' !",
     "",
     ""},
};

class Startorte : public Hauptfenster, public testing::WithParamInterface<Startort> {
protected:
    std::string einsetzen(const char* text) const {
        std::string s = text;
        if (const auto stelle = s.find('@'); stelle != std::string::npos)
            s.replace(stelle, 1, u.ordner.pfad().string());
        return s;
    }
};

TEST_P(Startorte, LegenFestWoDieDateienLiegen) {
    const Startort& ort = GetParam();
    for (const char* ordner : ort.ordner)
        std::filesystem::create_directories(u.pfad(ordner));
    for (const char* datei : ort.dateien)
        datei_schreiben(u.pfad(datei), systemini);

    haupt = anfang(u.umgebung).starten(u.pfad(ort.programmordner), {einsetzen(ort.home), "", ""});

    if (std::string(ort.meldung).empty()) {
        ASSERT_TRUE(haupt);
        EXPECT_TRUE(haupt->isVisible());
        EXPECT_TRUE(u.dialoge.aufrufe.empty());
        EXPECT_EQ(u.umgebung.ablage.einstellungen, einsetzen(ort.einstellungen));
        EXPECT_EQ(u.umgebung.ablage.daten, einsetzen(ort.daten));
        // Loaded from the settings the start found or made.
        EXPECT_EQ(datei_bytes(u.umgebung.ablage.einstellungen / "system.ini"), systemini);
        EXPECT_EQ(u.speicher.oben, "2040");
        return;
    }
    EXPECT_FALSE(haupt);
    ASSERT_EQ(u.dialoge.aufrufe.size(), 1u);
    EXPECT_EQ(u.dialoge.aufrufe[0].text, QString::fromStdString(einsetzen(ort.meldung)));
    EXPECT_EQ(u.dialoge.aufrufe[0].titel, QStringLiteral("kritischer fehler !"));
    EXPECT_EQ(u.dialoge.aufrufe[0].symbol, Symbol::kritisch);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Start, Startorte, testing::ValuesIn(startorte), Zeilenname());

} // namespace
