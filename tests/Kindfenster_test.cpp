// What every window opened from the main window shares, tested once over all of them: the ways
// back (button, Escape, Return and Enter on the focused button, the frame), no way back while a
// box of the window is open, what a screen reader finds, legible colours under a dark desktop
// scheme, results that cannot be shown and results too long for their label.
#include "app/QtUmgebung.h"
#include "app/info_fenster.h"
#include "app/version_fenster.h"
#include "journal/Chargenfenster.h"
#include "journal/Verlaufsfenster.h"
#include "numbers/Eingabefeld.h"
#include "tests/support/TestUmgebung.h"
#include "tests/support/Zeilenname.h"
#include "windows/Ergebnisfeld.h"
#include "windows/Titrationsfenster.h"
#include "windows/Umesterungsfenster.h"
#include "windows/bausteine.h"
#include "windows/geschwindigkeit.h"
#include "windows/glycerin_berechnung.h"
#include "windows/glycerinsetup_fenster.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <set>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Art = TestDialoge::Art;

// Digits beyond the range of a double read as infinity.
const QString riesig = QStringLiteral("1") + QString(400, QLatin1Char('0'));

// ---- the way back ------------------------------------------------------------------------

struct Kind {
    const char* name;
    std::function<Kindfenster*(Fensterprobe&)> oeffnen;
    Rueckkehr rueckkehr;
    bool jedes_feld_beschriftet = true; // every entry field has a caption as its buddy
};

const Kind kinder[] = {
    {"ffa_berechnung",
     [](Fensterprobe& p) { return p.oeffnen<Titrationsfenster>(Titrationsfenster::Art::ffa); },
     Rueckkehr::voll},
    {"kat_berechnung",
     [](Fensterprobe& p) { return p.oeffnen<Titrationsfenster>(Titrationsfenster::Art::kat); },
     Rueckkehr::voll},
    {"erste_umest",
     [](Fensterprobe& p) {
         return p.oeffnen<Umesterungsfenster>(Umesterungsfenster::Stufe::erste);
     },
     Rueckkehr::voll},
    {"zweite_umest",
     [](Fensterprobe& p) {
         return p.oeffnen<Umesterungsfenster>(Umesterungsfenster::Stufe::zweite);
     },
     Rueckkehr::voll},
    {"glycerin_berechnung", [](Fensterprobe& p) { return p.oeffnen<glycerin_berechnung>(); },
     Rueckkehr::voll},
    {"geschwindigkeit", [](Fensterprobe& p) { return p.oeffnen<geschwindigkeit>(); },
     Rueckkehr::voll},
    {"glycerinsetup_fenster", [](Fensterprobe& p) { return p.oeffnen<glycerinsetup_fenster>(); },
     Rueckkehr::freigebend},
    {"info_fenster", [](Fensterprobe& p) { return p.oeffnen<info_fenster>(); },
     Rueckkehr::schlicht},
    {"version_fenster", [](Fensterprobe& p) { return p.oeffnen<version_fenster>(); },
     Rueckkehr::schlicht},
    {"verlauf_fenster", [](Fensterprobe& p) { return p.oeffnen<Verlaufsfenster>(); },
     Rueckkehr::voll},
    // The batch's titrations are a table of fields under column headings, each named by its
    // heading and row.
    {"chargen", [](Fensterprobe& p) { return p.oeffnen<Chargenfenster>(); }, Rueckkehr::voll,
     false},
};

class JedesKindfenster : public testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        p.t.speicherBelegen("2040", "1920", "40000", "1,26");
        fenster = GetParam().oeffnen(p);
        ASSERT_TRUE(p.aktiv);
        ASSERT_EQ(fenster->objectName(), GetParam().name);
        QObject::connect(fenster, &Kindfenster::zurueckgekehrt,
                         [this](Rueckkehr r) { rueckgaben.push_back(r); });
        // The user has moved the window before going back.
        fenster->move(200, 100);
    }

    // One way back of the window's kind; only the full return writes the window's position into
    // the store. No question, no message, and the window is gone.
    void erwarteZurueckgekehrt() {
        EXPECT_EQ(rueckgaben, std::vector<Rueckkehr>{GetParam().rueckkehr});
        const bool voll = GetParam().rueckkehr == Rueckkehr::voll;
        EXPECT_EQ(p.t.speicher.oben, voll ? "1500" : "2040");
        EXPECT_EQ(p.t.speicher.links, voll ? "3000" : "1920");
        EXPECT_EQ(p.t.speicher.gesamtmasse, "40000");
        EXPECT_EQ(p.t.speicher.glycerindichte, "1,26");
        EXPECT_TRUE(p.t.dialoge.aufrufe.empty());
        EXPECT_TRUE(QTest::qWaitFor([this] { return p.fenster.isNull(); }));
    }

    Fensterprobe p;
    Kindfenster* fenster = nullptr;
    std::vector<Rueckkehr> rueckgaben;
};

INSTANTIATE_TEST_SUITE_P(Alle, JedesKindfenster, testing::ValuesIn(kinder), Zeilenname());

TEST_P(JedesKindfenster, SeinKnopfIstDerWegZurueck) {
    QTest::mouseClick(p.knopf(QStringLiteral("zurück")), Qt::LeftButton);
    erwarteZurueckgekehrt();
}

// Closing through the frame is the same way back, so the main window never stays hidden or
// disabled with nothing left to click.
TEST_P(JedesKindfenster, SchliessenDurchDenRahmenIstDerWegZurueck) {
    fenster->close();
    erwarteZurueckgekehrt();
}

// Escape where the focus is when the window opens (an entry field, a button) goes back.
TEST_P(JedesKindfenster, EscapeIstDerWegZurueck) {
    QWidget* fokus = QApplication::focusWidget();
    ASSERT_NE(fokus, nullptr);
    ASSERT_EQ(fokus->window(), fenster);
    QTest::keyClick(fokus, Qt::Key_Escape);
    erwarteZurueckgekehrt();
}

// Escape with Shift or Ctrl is no way back: the window stays as it was.
TEST_P(JedesKindfenster, EscapeMitUmschaltOderStrgBleibt) {
    QWidget* fokus = QApplication::focusWidget();
    ASSERT_NE(fokus, nullptr);
    for (Qt::KeyboardModifier taste : {Qt::ShiftModifier, Qt::ControlModifier}) {
        QTest::keyClick(fokus, Qt::Key_Escape, taste);
        EXPECT_TRUE(fenster->isVisible()) << taste;
    }
    EXPECT_TRUE(rueckgaben.empty());
    EXPECT_FALSE(p.fenster.isNull());
}

// Return and the keypad's Enter press the button that has the focus, as Space does.
TEST_P(JedesKindfenster, ReturnAufDemKnopfIstDerWegZurueck) {
    QPushButton* zurueck = p.knopf(QStringLiteral("zurück"));
    zurueck->setFocus(Qt::TabFocusReason);
    QTest::keyClick(zurueck, Qt::Key_Return);
    erwarteZurueckgekehrt();
}

TEST_P(JedesKindfenster, EnterDesZiffernblocksAufDemKnopfIstDerWegZurueck) {
    QPushButton* zurueck = p.knopf(QStringLiteral("zurück"));
    zurueck->setFocus(Qt::TabFocusReason);
    QTest::keyClick(zurueck, Qt::Key_Enter, Qt::KeypadModifier);
    erwarteZurueckgekehrt();
}

QString vorlesen(QObject* objekt, QAccessible::Text art = QAccessible::Name) {
    QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(objekt);
    return zugang ? zugang->text(art) : QStringLiteral("<kein Zugang>");
}

// A screen reader meets the window as a window named by its title, every text field under the
// caption beside it, every result under a name, and no two buttons under the same name.
TEST_P(JedesKindfenster, EinBildschirmleserFindetAllesBenannt) {
    QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(fenster);
    ASSERT_NE(zugang, nullptr);
    EXPECT_EQ(zugang->role(), QAccessible::Window);
    EXPECT_EQ(zugang->text(QAccessible::Name), fenster->windowTitle());

    // A spin box (a date field) is named as a whole; the text field inside it is its own part.
    std::vector<QWidget*> felder;
    for (QLineEdit* feld : fenster->findChildren<QLineEdit*>())
        if (!qobject_cast<QAbstractSpinBox*>(feld->parentWidget()))
            felder.push_back(feld);
    for (QAbstractSpinBox* feld : fenster->findChildren<QAbstractSpinBox*>())
        felder.push_back(feld);
    std::set<QString> feldnamen;
    for (QWidget* feld : felder) {
        const QString name = vorlesen(feld);
        const std::string feldname = feld->objectName().toStdString();
        const QLabel* beschriftung = nullptr;
        for (const QLabel* l : fenster->findChildren<QLabel*>())
            if (l->buddy() == feld)
                beschriftung = l;
        EXPECT_FALSE(name.isEmpty()) << feldname;
        EXPECT_TRUE(feldnamen.insert(name).second) << "two fields named " << name.toStdString();
        if (!beschriftung) {
            EXPECT_FALSE(GetParam().jedes_feld_beschriftet)
                << feldname << " has no caption as its buddy";
            continue;
        }
        // The caption itself, or the caption with what it belongs to ("Zeitraum bis").
        const QString titel = vorlesename(beschriftung->text());
        EXPECT_TRUE(titel.startsWith(name) || name.endsWith(titel))
            << feldname << ": " << name.toStdString();
        EXPECT_FALSE(name.endsWith(QLatin1Char(':')) || name.endsWith(QLatin1Char(' ')))
            << feldname << ": " << name.toStdString();
    }
    for (Ergebnisfeld* ergebnis : fenster->findChildren<Ergebnisfeld*>())
        EXPECT_FALSE(vorlesen(ergebnis).isEmpty()) << ergebnis->objectName().toStdString();

    std::set<QString> knopfnamen;
    for (QPushButton* knopf : fenster->findChildren<QPushButton*>()) {
        const QString name = vorlesen(knopf);
        EXPECT_FALSE(name.isEmpty()) << knopf->objectName().toStdString();
        EXPECT_TRUE(knopfnamen.insert(name).second) << "two buttons named " << name.toStdString();
    }
}

class Lesbarkeit : public testing::TestWithParam<Kind> {};

INSTANTIATE_TEST_SUITE_P(Alle, Lesbarkeit, testing::ValuesIn(kinder), Zeilenname());

// The grey background is fixed, so its text colour is too: a dark desktop scheme must not put
// light text on it, nor a dark field or button into it.
TEST_P(Lesbarkeit, SchwarzeSchriftAufGrauAuchUnterDunklemSchema) {
    DunklesSchema dunkel;
    Fensterprobe p;
    p.t.speicherBelegen("2040", "1920", "40000", "1,26");
    Kindfenster* fenster = GetParam().oeffnen(p);
    lesbarkeitPruefen(*fenster);
    EXPECT_EQ(fenster->palette().color(QPalette::Window), QColor(192, 192, 192));
}

// ---- no way back while a box of the window is open ----------------------------------------

struct OffeneBox {
    const char* name;
    // Opens the window and runs a step that opens a box (with its answer scripted).
    std::function<void(Fensterprobe&)> bisZurBox;
};

const OffeneBox offene_boxen[] = {
    {"meldung_ffa",
     [](Fensterprobe& p) {
         p.oeffnen<Titrationsfenster>(Titrationsfenster::Art::ffa);
         tippen(QStringLiteral("0"));
         tippen(QStringLiteral("0"));
         tippen(QStringLiteral("0"));
     }},
    {"frage_glycerin",
     [](Fensterprobe& p) {
         p.oeffnen<glycerin_berechnung>();
         p.t.dialoge.antworten.push_back(false);
         tippen(QStringLiteral("5000"));
     }},
    {"eingabe_glycerinsetup",
     [](Fensterprobe& p) {
         p.oeffnen<glycerinsetup_fenster>();
         p.t.dialoge.eingaben.push_back(std::nullopt);
         QTest::mouseClick(p.knopf(QStringLiteral("g_ändern")), Qt::LeftButton);
     }},
};

class WaehrendEinerBox : public testing::TestWithParam<OffeneBox> {};

INSTANTIATE_TEST_SUITE_P(Faelle, WaehrendEinerBox, testing::ValuesIn(offene_boxen), Zeilenname());

// A screen reader can still press "Zurück" while the box is open, and a window manager can
// still close the window: the window stays until the box is answered, so nothing deletes it
// under its own box. Afterwards its way back works as always.
TEST_P(WaehrendEinerBox, SchliesstDasFensterNicht) {
    Fensterprobe p;
    p.t.speicherBelegen("2040", "1920", "40000", "1,26");
    std::vector<Rueckkehr> rueckgaben;
    int boxen = 0;
    p.t.dialoge.waehrend_offen = [&](const TestDialoge::Aufruf&) {
        ++boxen;
        QPointer<Kindfenster> fenster = p.fenster;
        QObject::connect(fenster, &Kindfenster::zurueckgekehrt,
                         [&](Rueckkehr r) { rueckgaben.push_back(r); });
        QAccessibleInterface* knopf =
            QAccessible::queryAccessibleInterface(p.knopf(QStringLiteral("zurück")));
        ASSERT_NE(knopf, nullptr);
        knopf->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        fenster->close();
        QTest::keyClick(fenster, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(fenster.isNull());
        EXPECT_TRUE(fenster->isVisible());
    };
    GetParam().bisZurBox(p);
    ASSERT_EQ(boxen, 1);
    EXPECT_TRUE(rueckgaben.empty());
    ASSERT_FALSE(p.fenster.isNull());

    p.t.dialoge.waehrend_offen = nullptr;
    QTest::keyClick(p.fenster, Qt::Key_Escape);
    EXPECT_EQ(rueckgaben.size(), 1u);
    EXPECT_TRUE(QTest::qWaitFor([&p] { return p.fenster.isNull(); }));
}

// The same with the real message box: the window, the box and the program come through it
// whole (a box owned by a window that is deleted under it was freed twice).
TEST(WaehrendEinerEchtenBox, SchliesstDasFensterNichtUndDieBoxGehtMitOk) {
    TestUmgebung t;
    t.speicherBelegen();
    QtDialoge echt;
    Umgebung umgebung{echt, t.shell, t.uhr, t.speicher, ablage_tragbar(t.ordner.pfad())};
    QPointer<Kindfenster> fenster = new Titrationsfenster(Titrationsfenster::Art::ffa, umgebung);
    fenster->show();
    QApplication::setActiveWindow(fenster);
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenster));

    bool geprueft = false;
    auto* zeitgeber = new QTimer;
    zeitgeber->setInterval(10);
    QObject::connect(zeitgeber, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        zeitgeber->stop();
        zeitgeber->deleteLater();
        auto* zurueck = fenster->findChild<QPushButton*>(QStringLiteral("zurück"));
        QAccessible::queryAccessibleInterface(zurueck)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        fenster->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        geprueft = !fenster.isNull() && fenster->isVisible();
        box->button(QMessageBox::Ok)->click();
    });
    zeitgeber->start();
    for (int i = 0; i < 3; ++i)
        tippen(QStringLiteral("0"));
    EXPECT_TRUE(geprueft);
    ASSERT_FALSE(fenster.isNull());
    // The entry started over, as after every refused value.
    EXPECT_EQ(fenster->findChild<Eingabefeld*>(QStringLiteral("einwaage"))->text(), QString());
    delete fenster.data();
}

// ---- what a screen reader reads of a result ------------------------------------------------

struct Vorlesen {
    const char* name;
    std::function<void(Fensterprobe&)> rechnen;
    const char* ergebnis;   // the result label
    const char* bedeutung;  // its accessible name
    const char* vorgelesen; // its text, with the unit shown beside it
};

const Vorlesen vorgelesene[] = {
    {"ffa",
     [](Fensterprobe& p) {
         p.oeffnen<Titrationsfenster>(Titrationsfenster::Art::ffa);
         for (const char* text : {"10", "0,1", "10"})
             tippen(QString::fromUtf8(text));
     },
     "ergebnis", "Gehalt an freien Fettsäuren", "2,82 % FFA"},
    {"kat",
     [](Fensterprobe& p) {
         p.oeffnen<Titrationsfenster>(Titrationsfenster::Art::kat);
         for (const char* text : {"1", "0,1", "10"})
             tippen(QString::fromUtf8(text));
     },
     "ergebnis", "KOH-Gehalt des Katalysators", "5,61 % KOH"},
    {"geschwindigkeit",
     [](Fensterprobe& p) {
         p.oeffnen<geschwindigkeit>();
         tippen(QStringLiteral("1000"));
         tippen(QStringLiteral("24"));
     },
     "speed", "theoretische Produktionsgeschwindigkeit", "38 kg/h"},
    {"erste_umest_methanol",
     [](Fensterprobe& p) {
         p.oeffnen<Umesterungsfenster>(Umesterungsfenster::Stufe::erste);
         for (const char* text : {"1000", "2", "5", "220", "90", "50"})
             tippen(QString::fromUtf8(text));
     },
     "meth", "Methanol", "218,86 g"},
    {"glycerin",
     [](Fensterprobe& p) {
         p.t.speicher.glycerindichte = "1,25";
         p.oeffnen<glycerin_berechnung>();
         tippen(QStringLiteral("15000"));
     },
     "zuladung", "mögliche Zuladung in Litern", "20000"},
};

class Ergebnisvorlesen : public testing::TestWithParam<Vorlesen> {};

INSTANTIATE_TEST_SUITE_P(Fenster, Ergebnisvorlesen, testing::ValuesIn(vorgelesene), Zeilenname());

TEST_P(Ergebnisvorlesen, NameSagtWasEsIstUndDerTextHatDieEinheit) {
    Fensterprobe p;
    p.t.speicherBelegen();
    GetParam().rechnen(p);
    ASSERT_TRUE(p.aktiv);
    auto* ergebnis = p.fenster->findChild<Ergebnisfeld*>(QString::fromUtf8(GetParam().ergebnis));
    ASSERT_NE(ergebnis, nullptr);
    QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(ergebnis);
    ASSERT_NE(zugang, nullptr);
    const QString vorgelesen = QString::fromUtf8(GetParam().vorgelesen);
    EXPECT_EQ(zugang->text(QAccessible::Name), QString::fromUtf8(GetParam().bedeutung));
    EXPECT_EQ(zugang->text(QAccessible::Value), vorgelesen);
    QAccessibleTextInterface* text = zugang->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()), vorgelesen);
}

// ---- results that are no finite number -----------------------------------------------------

// Types the text into the field that has the focus and confirms it.
void eingeben(Fensterprobe& p, const char* feld, const QString& text) {
    Eingabefeld* f = p.feld(QString::fromUtf8(feld));
    QTest::keyClicks(f, text);
    QTest::keyClick(f, Qt::Key_Return);
}

// Replaces the text of an editable field: a click into it, then erased and retyped.
void ueberschreiben(Fensterprobe& p, const char* feld, const QString& text) {
    Eingabefeld* f = p.feld(QString::fromUtf8(feld));
    QTest::mouseClick(f, Qt::LeftButton);
    QTest::keyClick(f, Qt::Key_End);
    for (qsizetype n = f->text().size(); n > 0; --n)
        QTest::keyClick(f, Qt::Key_Backspace);
    QTest::keyClicks(f, text);
    ASSERT_EQ(f->text(), text) << "the field did not take the text";
}

struct Ueberlauf {
    const char* name;
    // Opens the window and brings it to a result beyond the range of a double.
    std::function<void(Fensterprobe&)> rechnen;
    std::vector<const char*> ergebnisse; // the result labels, all of them emptied
    std::size_t fragen;                  // questions asked on the way
    // What else the window shows afterwards.
    std::function<void(Fensterprobe&)> danach;
};

// A titration: neither shown nor logged; the entry ends as after a calculation.
Ueberlauf titration(const char* name, Titrationsfenster::Art art, const char* logdatei) {
    return {name,
            [art](Fensterprobe& p) {
                p.oeffnen<Titrationsfenster>(art);
                eingeben(p, "einwaage", "1");
                eingeben(p, "norm", "1");
                eingeben(p, "menge", riesig);
            },
            {"ergebnis"},
            0,
            [logdatei](Fensterprobe& p) {
                EXPECT_EQ(p.feld("menge")->text(), riesig);
                EXPECT_FALSE(std::filesystem::exists(p.t.pfad(logdatei)));
                for (const char* name : {"einwaage", "norm", "menge"})
                    EXPECT_TRUE(p.feld(name)->istGrau()) << name;
                EXPECT_FALSE(p.feld("einwaage")->isReadOnly());
                EXPECT_TRUE(p.feld("norm")->isReadOnly());
                EXPECT_TRUE(p.feld("menge")->isReadOnly());
                EXPECT_TRUE(p.knopf("zurück")->hasFocus());
            }};
}

// A transesterification stage: computed once, then one field overwritten so that a result
// leaves the range. No result is shown, not even those that stayed finite, and the inputs stay
// for correction with the focus in the last field.
Ueberlauf umesterung(const char* name, Umesterungsfenster::Stufe stufe,
                     std::vector<std::pair<const char*, QString>> eingaben, std::size_t index,
                     QString zu_gross) {
    return {name,
            [=](Fensterprobe& p) {
                p.oeffnen<Umesterungsfenster>(stufe);
                for (const auto& [feld, text] : eingaben)
                    eingeben(p, feld, text);
                ASSERT_FALSE(p.label("meth")->text().isEmpty());
                ASSERT_TRUE(p.t.dialoge.aufrufe.empty());
                ueberschreiben(p, eingaben[index].first, zu_gross);
                QTest::mouseClick(p.feld("temp"), Qt::LeftButton);
                QTest::keyClick(p.feld("temp"), Qt::Key_Return);
            },
            {"meth", "kat", "methabsolout", "kohabsolout"},
            0,
            [=](Fensterprobe& p) {
                for (std::size_t i = 0; i < eingaben.size(); ++i) {
                    EXPECT_EQ(p.feld(eingaben[i].first)->text(),
                              i == index ? zu_gross : eingaben[i].second);
                }
                EXPECT_EQ(QApplication::focusWidget(), p.feld("temp"));
            }};
}

// The glycerin loading, after a first result: the weight is confirmed with Yes, then the
// result cannot be shown.
Ueberlauf glycerin(const char* name, const char* dichte, QString leermasse) {
    return {name,
            [=](Fensterprobe& p) {
                p.t.speicher.glycerindichte = dichte;
                p.oeffnen<glycerin_berechnung>();
                eingeben(p, "leermasse", "15000");
                ASSERT_FALSE(p.label("zuladung")->text().isEmpty());
                p.t.dialoge.aufrufe.clear();
                // Tab from "Zurück" back into the field, which keeps the result (a click would
                // empty it).
                QTest::keyClick(p.knopf("zurück"), Qt::Key_Tab);
                ASSERT_TRUE(p.feld("leermasse")->hasFocus());
                QTest::keyClick(p.feld("leermasse"), Qt::Key_Backspace);
                p.t.dialoge.antworten.push_back(true);
                eingeben(p, "leermasse", leermasse);
            },
            {"zuladung"},
            1,
            [](Fensterprobe&) {
            }};
}

const Ueberlauf ueberlaeufe[] = {
    titration("ffa", Titrationsfenster::Art::ffa, "ffa.ini"),
    titration("kat", Titrationsfenster::Art::kat, "kat.ini"),
    // F of 10^400 reads as infinity: KOH and catalyst are infinite, meth not a number.
    umesterung("erste_ffa_unendlich", Umesterungsfenster::Stufe::erste,
               {{"einwaage", "1000"},
                {"ffa", "2"},
                {"poz", "5"},
                {"mf", "220"},
                {"katkonz", "90"},
                {"temp", "50"}},
               1, riesig),
    // E of 10^306 still computes; K 0,0001 then drives only kat past the largest double.
    umesterung("zweite_nur_kat_unendlich", Umesterungsfenster::Stufe::zweite,
               {{"einwaage", QStringLiteral("1") + QString(306, QLatin1Char('0'))},
                {"katkonz", "90"},
                {"temp", "50"}},
               1, QStringLiteral("0,0001")),
    // More digits than a double holds.
    glycerin("glycerin_leermasse_unendlich", "1,26", riesig),
    // A finite weight over the density 1.26 read with a point from the file (0,00126 g/cm3).
    glycerin("glycerin_ergebnis_unendlich", "0,00126",
             QStringLiteral("1") + QString(307, QLatin1Char('0'))),
    // The stock beyond a double keeps its text: there is no whole number to show for it.
    {"geschwindigkeit",
     [](Fensterprobe& p) {
         p.oeffnen<geschwindigkeit>();
         eingeben(p, "öl", riesig);
         eingeben(p, "zeit", "1");
     },
     {"speed"},
     0,
     [](Fensterprobe& p) {
         EXPECT_EQ(p.feld("öl")->text(), riesig);
         EXPECT_EQ(p.feld("zeit")->text(), "1");
         for (const char* name : {"öl", "zeit"}) {
             EXPECT_TRUE(p.feld(name)->istGrau()) << name;
             EXPECT_TRUE(p.feld(name)->isReadOnly()) << name;
         }
         EXPECT_TRUE(p.knopf("zurück")->hasFocus());
     }},
};

// ---- results too long for their label ----------------------------------------------------

// "0," and 300 zeros and a 1: 1e-301, finite but tiny.
const QString winzig = QStringLiteral("0,") + QString(300, QLatin1Char('0')) + QLatin1Char('1');
// 1 and 300 zeros.
const QString gross = QStringLiteral("1") + QString(300, QLatin1Char('0'));

struct LangesErgebnis {
    const char* name;
    std::function<void(Fensterprobe&)> oeffnen;
    std::function<void(Fensterprobe&)> rechnen;
    std::vector<const char*> ergebnisse; // the labels that get a long value
};

const LangesErgebnis lange_ergebnisse[] = {
    // 1e-301 g gives a result of more than 300 digits.
    {"ffa_winzige_einwaage",
     [](Fensterprobe& p) { p.oeffnen<Titrationsfenster>(Titrationsfenster::Art::ffa); },
     [](Fensterprobe&) {
         tippen(winzig);
         tippen(QStringLiteral("0,1"));
         tippen(QStringLiteral("10"));
     },
     {"ergebnis"}},
    {"geschwindigkeit_riesiger_vorrat",
     [](Fensterprobe& p) { p.oeffnen<geschwindigkeit>(); },
     [](Fensterprobe&) {
         tippen(gross);
         tippen(QStringLiteral("24"));
     },
     {"speed"}},
    {"erste_umest_riesige_einwaage",
     [](Fensterprobe& p) { p.oeffnen<Umesterungsfenster>(Umesterungsfenster::Stufe::erste); },
     [](Fensterprobe&) {
         for (const QString& text :
              {gross, QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("220"),
               QStringLiteral("90"), QStringLiteral("50")})
             tippen(text);
     },
     {"meth", "kat", "methabsolout", "kohabsolout"}},
    {"glycerin_riesiges_leergewicht",
     [](Fensterprobe& p) { p.oeffnen<glycerin_berechnung>(); },
     [](Fensterprobe& p) {
         p.t.dialoge.antworten.push_back(true);
         tippen(gross);
     },
     {"zuladung"}},
};

class ZuLang : public testing::TestWithParam<LangesErgebnis> {};

INSTANTIATE_TEST_SUITE_P(Fenster, ZuLang, testing::ValuesIn(lange_ergebnisse), Zeilenname());

// The window keeps its size, the label too; the value is shown cut, and whole in the tooltip
// and in what is copied.
TEST_P(ZuLang, FensterBleibtGleichGrossUndDerWertGanzInTooltipUndKopie) {
    Fensterprobe p;
    p.t.speicherBelegen();
    GetParam().oeffnen(p);
    ASSERT_TRUE(p.aktiv);
    const QSize fenstergroesse = p.fenster->size();
    std::vector<QSize> labelgroessen;
    for (const char* name : GetParam().ergebnisse)
        labelgroessen.push_back(p.label(QString::fromUtf8(name))->size());

    GetParam().rechnen(p);
    QApplication::processEvents();
    ASSERT_TRUE(p.t.dialoge.nur(TestDialoge::Art::meldung).empty());
    EXPECT_EQ(p.fenster->size(), fenstergroesse);
    EXPECT_LE(p.fenster->frameGeometry().width(), p.fenster->screen()->geometry().width());

    for (std::size_t i = 0; i < GetParam().ergebnisse.size(); ++i) {
        auto* ergebnis =
            p.fenster->findChild<Ergebnisfeld*>(QString::fromUtf8(GetParam().ergebnisse[i]));
        ASSERT_NE(ergebnis, nullptr);
        const std::string name = ergebnis->objectName().toStdString();
        const QString wert = ergebnis->text();
        EXPECT_GT(wert.size(), 250) << name;
        EXPECT_EQ(ergebnis->size(), labelgroessen[i]) << name;
        EXPECT_FALSE(ergebnis->passt()) << name;

        QHelpEvent hilfe(QEvent::ToolTip, QPoint(5, 5), ergebnis->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(ergebnis, &hilfe);
        EXPECT_EQ(QToolTip::text(), wert) << name;
        QToolTip::hideText();

        // Tab reaches the value and selects it whole; Ctrl+C copies it.
        QApplication::clipboard()->clear();
        ergebnis->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(ergebnis->selectedText(), wert) << name;
        QTest::keyClick(ergebnis, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), wert) << name;
        // Without a selection (a click put the focus there) Ctrl+C copies the whole value too.
        ergebnis->setSelection(0, 0);
        QApplication::clipboard()->clear();
        QTest::keyClick(ergebnis, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), wert) << name;
    }
}

// A value that fits needs no tooltip.
TEST(ZuLang, EinPassenderWertHatKeinenTooltip) {
    Fensterprobe p;
    p.t.speicherBelegen();
    p.oeffnen<Titrationsfenster>(Titrationsfenster::Art::ffa);
    for (const char* text : {"10", "0,1", "10"})
        tippen(QString::fromUtf8(text));
    auto* ergebnis = p.fenster->findChild<Ergebnisfeld*>(QStringLiteral("ergebnis"));
    ASSERT_EQ(ergebnis->text(), "2,82");
    EXPECT_TRUE(ergebnis->passt());
    QHelpEvent hilfe(QEvent::ToolTip, QPoint(5, 5), ergebnis->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(ergebnis, &hilfe);
    EXPECT_FALSE(QToolTip::isVisible());
}

// A result offers German "Kopieren" and "Alles auswählen" on a right click, and they work.
TEST(ZuLang, DasKontextmenueEinesErgebnissesIstDeutschUndKopiert) {
    QWidget fenster;
    auto* ergebnis = new Ergebnisfeld(QStringLiteral("ergebnis"), &fenster);
    ergebnis->setText(QStringLiteral("2,82"));
    fenster.show();
    QApplication::clipboard()->clear();

    QStringList eintraege;
    for (const QString& wahl : {QStringLiteral("Alles auswählen"), QStringLiteral("&Kopieren")}) {
        QContextMenuEvent rechtsklick(QContextMenuEvent::Mouse, QPoint(5, 5),
                                      ergebnis->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(ergebnis, &rechtsklick);
        auto* menue = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menue, nullptr);
        QAction* gewaehlt = nullptr;
        for (QAction* a : menue->actions()) {
            eintraege << a->text();
            if (a->text() == wahl && a->isEnabled())
                gewaehlt = a;
        }
        ASSERT_NE(gewaehlt, nullptr) << wahl.toStdString();
        gewaehlt->trigger();
        menue->close();
        if (wahl == QStringLiteral("Alles auswählen")) {
            EXPECT_EQ(ergebnis->selectedText(), QStringLiteral("2,82"));
        }
    }
    EXPECT_TRUE(eintraege.contains(QStringLiteral("&Kopieren")))
        << eintraege.join('|').toStdString();
    EXPECT_TRUE(eintraege.contains(QStringLiteral("Alles auswählen")))
        << eintraege.join('|').toStdString();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("2,82"));
}

// An empty result has nothing to copy or select: both entries are offered but disabled.
TEST(ZuLang, LeeresErgebnisBietetNichtsZumKopieren) {
    QWidget fenster;
    auto* ergebnis = new Ergebnisfeld(QStringLiteral("ergebnis"), &fenster);
    fenster.show();
    QContextMenuEvent rechtsklick(QContextMenuEvent::Mouse, QPoint(5, 5),
                                  ergebnis->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(ergebnis, &rechtsklick);
    auto* menue = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menue, nullptr);
    ASSERT_EQ(menue->actions().size(), 2);
    for (QAction* a : menue->actions())
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    menue->close();
}

class NichtDarstellbar : public testing::TestWithParam<Ueberlauf> {};

INSTANTIATE_TEST_SUITE_P(JedesRechenfenster, NichtDarstellbar, testing::ValuesIn(ueberlaeufe),
                         Zeilenname());

TEST_P(NichtDarstellbar, MeldetUndZeigtKeinErgebnis) {
    Fensterprobe p;
    p.t.speicherBelegen();
    GetParam().rechnen(p);
    ASSERT_TRUE(p.aktiv);

    const auto meldungen = p.t.dialoge.nur(Art::meldung);
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0].text, Kindfenster::nichtDarstellbarText());
    EXPECT_EQ(meldungen[0].titel, "Fehler !");
    EXPECT_EQ(meldungen[0].symbol, Symbol::keins);
    EXPECT_EQ(p.t.dialoge.nur(Art::frage).size(), GetParam().fragen);
    for (const char* name : GetParam().ergebnisse)
        EXPECT_EQ(p.label(QString::fromUtf8(name))->text(), QString()) << name;
    GetParam().danach(p);
}

} // namespace
