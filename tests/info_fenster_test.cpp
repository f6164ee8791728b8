/*
 * Drives the info window in a test environment whose shell collects, in u.shell.geoeffnet, the
 * addresses it is asked to open, so each test reads the opened addresses back in order. One test
 * clicks the two mail labels. A parameterised test checks the settings and log folders shown for a
 * portable and an installed layout, and that clicking them opens the folders. A last test reaches
 * the mail labels by keyboard and through the accessibility interface. Each test calls
 * speicherBelegen before building the window and deletes the window at its end.
 */
#include "app/info_fenster.h"

#include "tests/support/TestUmgebung.h"
#include "tests/support/Zeilenname.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(info_fenster, MailverweiseAnAutorUndProgrammierer) {
    TestUmgebung u;
    u.speicherBelegen();
    auto* info = new info_fenster(u.umgebung);
    info->show();
    QTest::mouseClick(info->findChild<QLabel*>(QStringLiteral("Label2")), Qt::LeftButton);
    QTest::mouseClick(info->findChild<QLabel*>(QStringLiteral("Label5")), Qt::LeftButton);
    // Exactly two entries: one per label click, so no click is lost or counted twice.
    ASSERT_EQ(u.shell.geoeffnet.size(), 2u);
    for (const QString& adresse : u.shell.geoeffnet) {
        EXPECT_TRUE(adresse.startsWith(QStringLiteral("mailto:")));
        EXPECT_TRUE(adresse.endsWith(QStringLiteral("?Subject=Karvolen&body=")));
    }
    // The two labels lead to different addresses, so each label carries its own recipient.
    EXPECT_NE(u.shell.geoeffnet[0], u.shell.geoeffnet[1]);
    EXPECT_TRUE(info->isVisible()); // the window stays open
    // Checked directly with a sample address, this shows the exact link form that both clicks were
    // matched against above: the address between the mailto prefix and the fixed subject with an
    // empty body.
    EXPECT_EQ(info_fenster::mailadresse(QStringLiteral("a@example.org")),
              QStringLiteral("mailto:a@example.org?Subject=Karvolen&body="));
    delete info;
}

// One storage layout with the settings file path the window must display for it; PrintTo makes a
// failing parameter print by its name only.
struct Ort {
    const char* name;
    Ablage ablage;
    const char* einstellungen; // the text shown
};

void PrintTo(const Ort& ort, std::ostream* aus) {
    *aus << ort.name;
}

// The portable case derives its layout from one folder, so the shown settings file lies in that
// folder. The installed case lists its fields by hand, and the window must show system.ini under
// the first folder, not the path given in the last field.
const Ort orte[] = {
    {"NebenDemProgramm", ablage_tragbar("/media/stick/karvolen"),
     "/media/stick/karvolen/system.ini"},
    {"Installiert",
     {true, "/home/anna/.config/karvolen", "/home/anna/.local/share/karvolen",
      "/usr/share/karvolen", "/usr/share/karvolen/system.ini"},
     "/home/anna/.config/karvolen/system.ini"},
};

class Orte : public testing::TestWithParam<Ort> {};

TEST_P(Orte, ZeigtWoEinstellungenUndProtokolleLiegen) {
    TestUmgebung u;
    u.speicherBelegen();
    u.umgebung.ablage = GetParam().ablage;
    auto* info = new info_fenster(u.umgebung);
    info->show();
    auto* einstellungen = info->findChild<QLabel*>(QStringLiteral("einstellungsort"));
    auto* protokolle = info->findChild<QLabel*>(QStringLiteral("protokollort"));
    ASSERT_TRUE(einstellungen && protokolle);
    // The settings label shows the file itself, while the log label shows the data folder as it
    // stands.
    EXPECT_EQ(einstellungen->text(), QString::fromUtf8(GetParam().einstellungen));
    EXPECT_EQ(protokolle->text(), QString::fromStdString(GetParam().ablage.daten.string()));

    // A click opens the folder in the file manager.
    QTest::mouseClick(einstellungen, Qt::LeftButton);
    QTest::mouseClick(protokolle, Qt::LeftButton);
    // Clicks open folders, not files: the settings label opens the einstellungen folder although
    // it displays system.ini. The entries follow the click order.
    EXPECT_EQ(
        u.shell.geoeffnet,
        (std::vector<QString>{QString::fromStdString(GetParam().ablage.einstellungen.string()),
                              QString::fromStdString(GetParam().ablage.daten.string())}));
    delete info;
}

INSTANTIATE_TEST_SUITE_P(info_fenster, Orte, testing::ValuesIn(orte), Zeilenname());

// The links work without a mouse: Tab reaches them from "Zurück", Return and Space open the
// mail; a screen reader meets them as links named by their text and can press them.
TEST(info_fenster, MailverweiseMitTastaturUndBildschirmleser) {
    TestUmgebung u;
    u.speicherBelegen();
    auto* info = new info_fenster(u.umgebung);
    info->show();
    // Activating the window and waiting for it lets keyboard focus settle where the window puts
    // it; without this the hasFocus checks below would have nothing to test.
    QApplication::setActiveWindow(info);
    ASSERT_TRUE(QTest::qWaitForWindowActive(info));
    auto* zurueck = info->findChild<QWidget*>(QStringLiteral("zurück"));
    auto* autor = info->findChild<QLabel*>(QStringLiteral("Label2"));
    auto* programmierer = info->findChild<QLabel*>(QStringLiteral("Label5"));
    // Zurück holds the first focus, so a single Tab must land on the author label, and a second
    // Tab on the programmer label.
    ASSERT_TRUE(zurueck->hasFocus());

    QTest::keyClick(zurueck, Qt::Key_Tab);
    ASSERT_TRUE(autor->hasFocus());
    // Return on one label and Space on the other must each open that label's mail address, just as
    // a click does.
    QTest::keyClick(autor, Qt::Key_Return);
    QTest::keyClick(autor, Qt::Key_Tab);
    ASSERT_TRUE(programmierer->hasFocus());
    QTest::keyClick(programmierer, Qt::Key_Space);
    ASSERT_EQ(u.shell.geoeffnet.size(), 2u);
    EXPECT_TRUE(u.shell.geoeffnet[0].startsWith(QStringLiteral("mailto:berechnungen@")));
    EXPECT_TRUE(u.shell.geoeffnet[1].startsWith(QStringLiteral("mailto:programmierung@")));

    // The label must appear to assistive tools as a link named by its visible text, with a press
    // action. Pressing it opens the same address as the keyboard did and leaves the window open.
    QAccessibleInterface* verweis = QAccessible::queryAccessibleInterface(autor);
    ASSERT_NE(verweis, nullptr);
    EXPECT_EQ(verweis->role(), QAccessible::Link);
    EXPECT_EQ(verweis->text(QAccessible::Name), autor->text());
    ASSERT_NE(verweis->actionInterface(), nullptr);
    EXPECT_TRUE(verweis->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
    verweis->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(u.shell.geoeffnet.size(), 3u);
    EXPECT_EQ(u.shell.geoeffnet[2], u.shell.geoeffnet[0]);
    EXPECT_TRUE(info->isVisible());
    delete info;
}

} // namespace
