// What every window opened from the main window shares, tested once over all of them: the way
// back by its button and by the window's frame, and a result that cannot be shown.
#include "app/info_fenster.h"
#include "app/version_fenster.h"
#include "numbers/Eingabefeld.h"
#include "tests/support/TestUmgebung.h"
#include "tests/support/Zeilenname.h"
#include "windows/Titrationsfenster.h"
#include "windows/Umesterungsfenster.h"
#include "windows/Verlaufsfenster.h"
#include "windows/chargen_fenster.h"
#include "windows/geschwindigkeit.h"
#include "windows/glycerin_berechnung.h"
#include "windows/glycerinsetup_fenster.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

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
    {"chargen", [](Fensterprobe& p) { return p.oeffnen<chargen_fenster>(); }, Rueckkehr::voll},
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
