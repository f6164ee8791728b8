/*
 * Checks that the version window, built on a test environment with its storage filled, shows the
 * version line centred within one pixel of the window's middle, the title "Version" and an OK
 * button.
 */
#include "app/version_fenster.h"

#include "tests/support/TestUmgebung.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(version_fenster, VersionszeileZentriertUndOk) {
    TestUmgebung u;
    u.speicherBelegen();
    auto* fenster = new version_fenster(u.umgebung);
    fenster->show();
    auto* version = fenster->findChild<QLabel*>(QStringLiteral("version"));
    ASSERT_TRUE(version);
    EXPECT_EQ(version->text(), QStringLiteral("Version: 1.1"));
    EXPECT_EQ(fenster->windowTitle(), QStringLiteral("Version"));
    EXPECT_LE(std::abs(version->geometry().center().x() - fenster->width() / 2), 1);
    EXPECT_EQ(fenster->findChild<QPushButton*>(QStringLiteral("zurück"))->text(),
              QStringLiteral("OK"));
    // The window has no parent, so the test deletes it itself.
    delete fenster;
}

} // namespace
