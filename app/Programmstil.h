#pragma once

#include <QProxyStyle>

// The program's style: the platform's own, except that the icons of the extension buttons are
// only read when one is drawn. Every menu bar makes such a button at once, though it shows only
// when the menus do not fit (in the main window they always fit), and reading its pictures
// makes Qt load every image format it has a plugin for.
class Programmstil : public QProxyStyle {
public:
    Programmstil() = default;
    // Takes the style it draws with (for tests; otherwise the platform's).
    explicit Programmstil(QStyle* grundstil);

    QIcon standardIcon(StandardPixmap art, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
