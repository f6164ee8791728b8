#include "app/info_fenster.h"

#include "tests/support/TestUmgebung.h"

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
    ASSERT_EQ(u.shell.geoeffnet.size(), 2u);
    for (const QString& adresse : u.shell.geoeffnet) {
        EXPECT_TRUE(adresse.startsWith(QStringLiteral("mailto:")));
        EXPECT_TRUE(adresse.endsWith(QStringLiteral("?Subject=Karvolen&body=")));
    }
    EXPECT_NE(u.shell.geoeffnet[0], u.shell.geoeffnet[1]);
    EXPECT_TRUE(info->isVisible()); // the window stays open
    EXPECT_EQ(info_fenster::mailadresse(QStringLiteral("a@example.org")),
              QStringLiteral("mailto:a@example.org?Subject=Karvolen&body="));
    delete info;
}

} // namespace
