#include "app/Programmstil.h"

#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QStyleFactory>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fusion, counting how often it is asked for the picture of an extension button.
class Zaehlstil : public QProxyStyle {
public:
    explicit Zaehlstil(int& anfragen)
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), m_anfragen(anfragen) {}

    QIcon standardIcon(StandardPixmap art, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (art == SP_ToolBarHorizontalExtensionButton)
            ++m_anfragen;
        return QProxyStyle::standardIcon(art, option, widget);
    }

private:
    int& m_anfragen;
};

// A menu bar makes its extension button at once; its picture is read the first time it is
// drawn, once, and it is the picture of the style underneath.
TEST(Programmstil, ErweiterungsknopfLiestSeinBildErstBeimZeichnen) {
    // The style stays the application's after the test: the counter it refers to outlives it.
    static int anfragen = 0;
    QApplication::setStyle(new Programmstil(new Zaehlstil(anfragen)));
    QMenuBar leiste;
    auto* knopf = leiste.findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    ASSERT_TRUE(knopf);
    EXPECT_FALSE(knopf->icon().isNull());
    EXPECT_EQ(anfragen, 0);

    const QImage bild = knopf->icon().pixmap(16, 16).toImage();
    EXPECT_EQ(anfragen, 1);
    knopf->icon().pixmap(16, 16);
    EXPECT_EQ(anfragen, 1);

    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const QImage erwartet =
        fusion->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(16, 16).toImage();
    ASSERT_FALSE(erwartet.isNull());
    EXPECT_EQ(bild.convertToFormat(QImage::Format_ARGB32),
              erwartet.convertToFormat(QImage::Format_ARGB32));
}

} // namespace
