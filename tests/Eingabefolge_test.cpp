#include "windows/Eingabefolge.h"

#include "numbers/Eingabefeld.h"
#include "tests/support/Zeilenname.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Three fields as a titration window has them: the first stays unlocked when confirmed.
class Folge : public testing::Test {
protected:
    void SetUp() override {
        // Waiting fields take the grey of their window.
        QPalette grau = fenster.palette();
        grau.setColor(QPalette::Window, QColor(192, 192, 192));
        fenster.setPalette(grau);
        auto* spalte = new QVBoxLayout(&fenster);
        for (auto* f : {eins, zwei, drei})
            spalte->addWidget(f);
        fenster.show();
        QApplication::setActiveWindow(&fenster);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
        folge.neuBeginnen();
        eins->setFocus();
    }

    static bool aktiv(const Eingabefeld* f) { return !f->istGrau() && !f->isReadOnly(); }
    static bool wartend(const Eingabefeld* f) { return f->istGrau() && f->isReadOnly(); }

    QWidget fenster;
    Eingabefeld* eins = new Eingabefeld(QStringLiteral("eins"), &fenster);
    Eingabefeld* zwei = new Eingabefeld(QStringLiteral("zwei"), &fenster);
    Eingabefeld* drei = new Eingabefeld(QStringLiteral("drei"), &fenster);
    Eingabefolge folge{{{eins, false}, {zwei, true}, {drei, true}}, &fenster};
    QSignalSpy letztes{&folge, &Eingabefolge::letztesBestaetigt};
    QSignalSpy neu{&folge, &Eingabefolge::neuBegonnen};
};

TEST_F(Folge, Ladezustand) {
    EXPECT_TRUE(aktiv(eins));
    EXPECT_TRUE(wartend(zwei));
    EXPECT_TRUE(wartend(drei));
    EXPECT_TRUE(eins->hasFocus());
    // The two looks differ in colour, not only in the lock.
    EXPECT_NE(eins->palette().color(QPalette::Base), zwei->palette().color(QPalette::Base));
    EXPECT_EQ(zwei->palette().color(QPalette::Base), QColor(192, 192, 192));
}

struct Taste {
    const char* name;
    Qt::Key taste;
    Qt::KeyboardModifiers umschalter = Qt::NoModifier;
};

class Bestaetigen : public Folge, public testing::WithParamInterface<Taste> {};

TEST_P(Bestaetigen, EnterUndTabFuehrenDurchDieFelder) {
    const Qt::Key taste = GetParam().taste;
    const Qt::KeyboardModifiers umschalter = GetParam().umschalter;
    QTest::keyClicks(eins, QStringLiteral("10"));
    QTest::keyClick(eins, taste, umschalter);
    EXPECT_TRUE(eins->istGrau());
    EXPECT_FALSE(eins->isReadOnly()); // this field stays unlocked
    EXPECT_TRUE(aktiv(zwei));
    EXPECT_TRUE(zwei->hasFocus());
    EXPECT_EQ(eins->text(), QStringLiteral("10")); // the text is not touched

    QTest::keyClicks(zwei, QStringLiteral("0.1"));
    QTest::keyClick(zwei, taste, umschalter);
    EXPECT_TRUE(wartend(zwei));
    EXPECT_TRUE(aktiv(drei));
    EXPECT_TRUE(drei->hasFocus());
    EXPECT_EQ(letztes.count(), 0);

    QTest::keyClicks(drei, QStringLiteral("10"));
    QTest::keyClick(drei, taste, umschalter);
    EXPECT_EQ(letztes.count(), 1);
    EXPECT_EQ(drei->text(), QStringLiteral("10")); // no tab character went into the field
}

// Shift+Enter gives the same character as Enter, so it confirms as well.
INSTANTIATE_TEST_SUITE_P(
    Tasten, Bestaetigen,
    testing::Values(Taste{"Return", Qt::Key_Return},
                    Taste{"Enter", Qt::Key_Enter, Qt::KeypadModifier}, Taste{"Tab", Qt::Key_Tab},
                    Taste{"Umschalt_Return", Qt::Key_Return, Qt::ShiftModifier},
                    Taste{"Umschalt_Enter", Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier}),
    Zeilenname());

// Ctrl or Alt with Enter is another key: it confirms nothing.
TEST_F(Folge, StrgUndAltMitEnterBestaetigenNicht) {
    QTest::keyClicks(eins, QStringLiteral("10"));
    QTest::keyClick(eins, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(eins, Qt::Key_Return, Qt::AltModifier);
    EXPECT_TRUE(eins->hasFocus());
    EXPECT_TRUE(wartend(zwei));
}

// No length limit: all that is pasted or typed stays, far beyond Qt's default of 32767.
TEST_F(Folge, FeldNimmtTextJederLaenge) {
    const QString lang(40000, QLatin1Char('7'));
    QApplication::clipboard()->setText(lang + QStringLiteral(",5"));
    QTest::keyClick(eins, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(eins->text().size(), 40002);
    eins->clear();
    eins->insert(lang);
    QTest::keyClicks(eins, QStringLiteral("12"));
    EXPECT_EQ(eins->text(), lang + QStringLiteral("12"));
}

TEST_F(Folge, GesperrtesFeldNimmtKeinenText) {
    QTest::keyClicks(zwei, QStringLiteral("5"));
    EXPECT_EQ(zwei->text(), QString());
}

TEST_F(Folge, TastenHandlerSchautNichtAufDenZustand) {
    // The last field, waiting, reached by a click: Enter acts as in the active field.
    QTest::mouseClick(drei, Qt::LeftButton);
    EXPECT_TRUE(drei->hasFocus());
    EXPECT_TRUE(wartend(drei)); // a click into a waiting field only moves the focus
    QTest::keyClick(drei, Qt::Key_Return);
    EXPECT_EQ(letztes.count(), 1);

    // A waiting middle field confirmed the same way opens the next one.
    QTest::mouseClick(zwei, Qt::LeftButton);
    QTest::keyClick(zwei, Qt::Key_Tab);
    EXPECT_TRUE(aktiv(drei));
    EXPECT_TRUE(drei->hasFocus());
}

TEST_F(Folge, KlickInsErsteFeldBeginntNeu) {
    QTest::keyClicks(eins, QStringLiteral("10"));
    QTest::keyClick(eins, Qt::Key_Return);
    QTest::keyClicks(zwei, QStringLiteral("0,1"));
    QTest::keyClick(zwei, Qt::Key_Return);
    QTest::keyClicks(drei, QStringLiteral("7"));

    QTest::mouseClick(eins, Qt::LeftButton);
    EXPECT_EQ(neu.count(), 1);
    for (auto* f : {eins, zwei, drei})
        EXPECT_EQ(f->text(), QString()) << f->objectName().toStdString();
    EXPECT_TRUE(aktiv(eins));
    EXPECT_TRUE(eins->hasFocus());
    EXPECT_TRUE(wartend(zwei));
    EXPECT_TRUE(wartend(drei));
}

TEST_F(Folge, KlickInEinAnderesFeldBeginntNichtNeu) {
    QTest::keyClicks(eins, QStringLiteral("10"));
    QTest::mouseClick(zwei, Qt::LeftButton);
    EXPECT_EQ(neu.count(), 0);
    EXPECT_EQ(eins->text(), QStringLiteral("10"));
}

} // namespace
