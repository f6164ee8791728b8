/*
 * Tests the production-rate window by typing a stock and a time the way a user would, then
 * checking the rounded fields, the rate, the single error message, and which field is open, grey
 * or focused. Each test builds a Produktion, which fills the test store and opens the window
 * through Fensterprobe. The three tables drive the parameterized suites: numbers that compute,
 * values that end at zero or below, and texts that are no number. Dialog calls go into t.dialoge,
 * so a test can count them and read their text.
 */
#include "windows/geschwindigkeit.h"

#include "numbers/Eingabefeld.h"
#include "tests/support/TestUmgebung.h"
#include "tests/support/Zeilenname.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// The window as the main window opens it.
class Produktion : public Fensterprobe {
public:
    // The store is filled before the window opens, since the window may read from it while
    // loading; the widgets are then looked up by object name.
    Produktion() {
        t.speicherBelegen();
        oeffnen<geschwindigkeit>();
        oel = feld(QStringLiteral("öl"));
        zeit = feld(QStringLiteral("zeit"));
        speed = label(QStringLiteral("speed"));
        zurueck = knopf(QStringLiteral("zurück"));
    }

    // After a calculation or a text that is no number: both fields grey and locked, the focus
    // on "Zurück".
    void erwarteAbgeschlossen() const {
        EXPECT_TRUE(oel->istGrau());
        EXPECT_TRUE(oel->isReadOnly());
        EXPECT_TRUE(zeit->istGrau());
        EXPECT_TRUE(zeit->isReadOnly());
        EXPECT_TRUE(zurueck->hasFocus());
    }

    // As after loading, with the focus in the stock.
    void erwarteLeer() const {
        EXPECT_EQ(oel->text(), QString());
        EXPECT_EQ(zeit->text(), QString());
        EXPECT_EQ(speed->text(), QString());
        EXPECT_FALSE(oel->istGrau());
        EXPECT_FALSE(oel->isReadOnly());
        // Only the stock is open on a fresh start, which forces the order stock first, then time.
        EXPECT_TRUE(zeit->istGrau());
        EXPECT_TRUE(zeit->isReadOnly());
        EXPECT_TRUE(oel->hasFocus());
    }

    Eingabefeld* oel;
    Eingabefeld* zeit;
    QLabel* speed;
    QPushButton* zurueck;
};

TEST(geschwindigkeit, BeschriftungenUndLadezustand) {
    Produktion w;
    ASSERT_TRUE(w.aktiv);
    EXPECT_EQ(w.fenster->objectName(), "geschwindigkeit");
    EXPECT_EQ(w.fenster->windowTitle(), "Produktionsgeschwindigkeit");
    EXPECT_EQ(w.fenster->rueckkehr(), Rueckkehr::voll);

    auto text = [&w](const char* name) {
        return w.text(QString::fromUtf8(name));
    };
    EXPECT_EQ(text("Label1"), "vorrätiges Öl in Liter");
    EXPECT_EQ(text("Label2"), "Zeit bis zu nächsten Lieferung in Stunden");
    EXPECT_EQ(text("Label4"), "theoretische Produktionsgeschwindigkeit");
    EXPECT_EQ(text("Label3"), "kg/h");
    ASSERT_NE(w.zurueck, nullptr);
    EXPECT_EQ(w.zurueck->text(), "Zurück");

    w.erwarteLeer();
}

TEST(geschwindigkeit, EnterUndTabFuehrenDurchDieFelder) {
    Produktion w;
    ASSERT_TRUE(w.aktiv);

    // Tab confirms like Enter: the stock locks and greys, and the time field opens, but no rate
    // shows until the time is confirmed too.
    tippen("1000", Qt::Key_Tab);
    EXPECT_TRUE(w.oel->istGrau());
    EXPECT_TRUE(w.oel->isReadOnly());
    EXPECT_FALSE(w.zeit->istGrau());
    EXPECT_FALSE(w.zeit->isReadOnly());
    EXPECT_TRUE(w.zeit->hasFocus());
    EXPECT_EQ(w.speed->text(), QString());

    tippen("24", Qt::Key_Tab);
    // The table's values fit stock × 0,9 ÷ hours, rounded half to even: 1000 × 0,9 ÷ 24 = 37,5
    // gives 38.
    EXPECT_EQ(w.speed->text(), "38");
    w.erwarteAbgeschlossen();
}

// An empty speed means that no rate may be shown.
struct Fall {
    const char* name;
    const char* oel;
    const char* zeit;
    // The fields once rounded to whole numbers, and the rate.
    const char* oel_danach;
    const char* zeit_danach;
    const char* speed;
};

std::ostream& operator<<(std::ostream& os, const Fall& f) {
    return os << f.name;
}

// 415 × 0,9 ÷ 3 = 124,5 shows 124, and "1.5" is read as 15, so 15 × 0,9 ÷ 1 = 13,5 shows 14. For a
// time of 2,5, it is rounded to 2 first, so 90 × 0,9 ÷ 2 = 40,5 shows 40.
const Fall beispiele[] = {
    {"l1000_h24", "1000", "24", "1000", "24", "38"},
    {"l900_h10", "900", "10", "900", "10", "81"},
    {"l500_h7", "500", "7", "500", "7", "64"},
    // No point-to-comma step: the point separates thousands.
    {"tausenderpunkt", "1.000", "24", "1000", "24", "38"},
    {"punkt_liest_fuenfzehn", "1.5", "1", "15", "1", "14"},
    {"zeit_mit_punkt", "100", "1.5", "100", "15", "6"},
    {"oel_gerundet_vor_dem_rechnen", "12,7", "1", "13", "1", "12"},
    {"zeit_1_5_wird_2", "100", "1,5", "100", "2", "45"},
    {"zeit_2_5_wird_2", "90", "2,5", "90", "2", "40"},
    {"halb_zur_geraden", "415", "3", "415", "3", "124"},
};

class Beispiele : public testing::TestWithParam<Fall> {};

INSTANTIATE_TEST_SUITE_P(geschwindigkeit, Beispiele, testing::ValuesIn(beispiele), Zeilenname());

TEST_P(Beispiele, RundetDieFelderUndZeigtDieRate) {
    const Fall& f = GetParam();
    Produktion w;
    ASSERT_TRUE(w.aktiv);
    tippen(f.oel);
    tippen(f.zeit);

    EXPECT_EQ(w.oel->text(), QString::fromUtf8(f.oel_danach));
    EXPECT_EQ(w.zeit->text(), QString::fromUtf8(f.zeit_danach));
    EXPECT_EQ(w.speed->text(), QString::fromUtf8(f.speed));
    // A valid pair never opens a dialog.
    EXPECT_TRUE(w.t.dialoge.aufrufe.empty());
    w.erwarteAbgeschlossen();
}

// Rounding comes first, so 0,4 and 0,5 both become 0 and are refused. The message only comes after
// the time is confirmed, because the fields still hold the second value when it appears.
const Fall nicht_positiv[] = {
    {"zeit_0_4_wird_0", "100", "0,4", "100", "0", ""},
    {"zeit_0_5_wird_0", "100", "0,5", "100", "0", ""},
    {"zeit_null", "100", "0", "100", "0", ""},
    {"zeit_negativ", "100", "-1", "100", "-1", ""},
    {"oel_null", "0", "10", "0", "10", ""},
    {"oel_minus_drei", "-3", "10", "-3", "10", ""},
    {"oel_0_4_wird_0", "0,4", "10", "0", "10", ""},
    {"beide_null_eine_meldung", "0", "0", "0", "0", ""},
};

class NichtPositiv : public testing::TestWithParam<Fall> {};

INSTANTIATE_TEST_SUITE_P(geschwindigkeit, NichtPositiv, testing::ValuesIn(nicht_positiv),
                         Zeilenname());

TEST_P(NichtPositiv, MeldetMitFehlerUndBeginntImOelNeu) {
    const Fall& f = GetParam();
    Produktion w;
    ASSERT_TRUE(w.aktiv);
    QString oel_bei_meldung;
    QString zeit_bei_meldung;
    // The hook runs while the box is open, so it records the fields at that moment, before the
    // window clears them.
    w.t.dialoge.bei_meldung = [&](const TestDialoge::Aufruf&) {
        oel_bei_meldung = w.oel->text();
        zeit_bei_meldung = w.zeit->text();
    };
    tippen(f.oel);
    tippen(f.zeit);

    // Even with both values at zero there is just one message.
    ASSERT_EQ(w.t.dialoge.aufrufe.size(), 1u);
    const auto& meldung = w.t.dialoge.aufrufe[0];
    EXPECT_EQ(meldung.art, TestDialoge::Art::meldung);
    EXPECT_EQ(meldung.text, "Mit diesen Zahlen kann man nicht rechnen !");
    EXPECT_EQ(meldung.titel, "Fehler !");
    EXPECT_EQ(meldung.symbol, Symbol::keins);
    // The rounded values stand in the fields while the box is open.
    EXPECT_EQ(oel_bei_meldung, QString::fromUtf8(f.oel_danach));
    EXPECT_EQ(zeit_bei_meldung, QString::fromUtf8(f.zeit_danach));

    w.erwarteLeer();
    // The window takes a new entry at once.
    tippen("900");
    tippen("10");
    EXPECT_EQ(w.speed->text(), "81");
}

// These texts pass through unchanged and nothing is reported; the window just stops.
const Fall keine_zahlen[] = {
    {"zeit_buchstaben", "100", "abc", "100", "abc", ""},
    {"oel_buchstaben", "abc", "10", "abc", "10", ""},
    {"oel_leer", "", "10", "", "10", ""},
    {"zeit_leer", "100", "", "100", "", ""},
    // The numeric test comes before the rounding: nothing is rounded.
    {"oel_bleibt_ungerundet", "12,7", "2 h", "12,7", "2 h", ""},
};

class KeineZahl : public testing::TestWithParam<Fall> {};

INSTANTIATE_TEST_SUITE_P(geschwindigkeit, KeineZahl, testing::ValuesIn(keine_zahlen), Zeilenname());

TEST_P(KeineZahl, EndetStummMitDemFokusAufZurueck) {
    const Fall& f = GetParam();
    Produktion w;
    ASSERT_TRUE(w.aktiv);
    tippen(f.oel);
    tippen(f.zeit);

    EXPECT_TRUE(w.t.dialoge.aufrufe.empty());
    EXPECT_EQ(w.oel->text(), QString::fromUtf8(f.oel_danach));
    EXPECT_EQ(w.zeit->text(), QString::fromUtf8(f.zeit_danach));
    EXPECT_EQ(w.speed->text(), QString());
    w.erwarteAbgeschlossen();

    // Only a click into the stock starts over.
    QTest::mouseClick(w.oel, Qt::LeftButton);
    w.erwarteLeer();
}

TEST(geschwindigkeit, KlickInsOelBeginntNeu) {
    Produktion w;
    ASSERT_TRUE(w.aktiv);
    tippen("1000");
    tippen("24");
    ASSERT_EQ(w.speed->text(), "38");

    QTest::mouseClick(w.oel, Qt::LeftButton);
    w.erwarteLeer();

    // In the middle of an entry, the confirmed stock is emptied as well.
    tippen("500");
    // The time is typed but not confirmed, and the click still empties every field.
    QTest::keyClicks(w.zeit, "7");
    QTest::mouseClick(w.oel, Qt::LeftButton);
    w.erwarteLeer();
}

TEST(geschwindigkeit, EnterInDerZeitNachEinemKlickRechnetNochEinmal) {
    Produktion w;
    ASSERT_TRUE(w.aktiv);
    tippen("12,7");
    tippen("1");
    ASSERT_EQ(w.speed->text(), "12");

    // Return in the time field computes again from the rounded stock 13: 13 × 0,9 ÷ 1 = 11,7 shows
    // 12, and no message appears.
    QTest::mouseClick(w.zeit, Qt::LeftButton);
    ASSERT_TRUE(w.zeit->hasFocus());
    QTest::keyClick(w.zeit, Qt::Key_Return);
    EXPECT_EQ(w.oel->text(), "13");
    EXPECT_EQ(w.speed->text(), "12");
    EXPECT_TRUE(w.t.dialoge.aufrufe.empty());
    w.erwarteAbgeschlossen();
}

TEST(geschwindigkeit, WirdDasFensterAktivStehtDerFokusImOel) {
    Produktion w;
    ASSERT_TRUE(w.aktiv);
    tippen("1000");
    tippen("24");
    ASSERT_TRUE(w.zurueck->hasFocus());

    // The user switches to another window and comes back.
    QWidget anderes;
    anderes.setObjectName(QStringLiteral("anderes"));
    anderes.show();
    // Each activation is awaited before going on, so the focus is checked only after the window
    // has really become active again.
    QApplication::setActiveWindow(&anderes);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&anderes));
    QApplication::setActiveWindow(w.fenster);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.fenster));

    EXPECT_EQ(QApplication::focusWidget(), w.oel);
    // The stock stays locked: the focus alone does not start over.
    EXPECT_TRUE(w.oel->isReadOnly());
    EXPECT_EQ(w.speed->text(), "38");
}

} // namespace
