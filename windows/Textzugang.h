#pragma once

#include <QAccessibleWidget>

#include <algorithm>

// What a screen reader gets of a widget that shows a text the user cannot edit: the text
// interface over the text inhalt() names, read character by character, without a cursor and,
// unless a derived class offers the widget's own, without a selection.
class Textzugang : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    Textzugang(QWidget* widget, QAccessible::Role rolle)
        : QAccessibleWidget(widget, rolle) {}

    void* interface_cast(QAccessible::InterfaceType art) override {
        if (art == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(art);
    }

    void selection(int, int* anfang, int* ende) const override { *anfang = *ende = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}

    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int anfang, int ende) const override {
        return inhalt().mid(anfang, std::max(0, ende - anfang));
    }
    int characterCount() const override { return static_cast<int>(inhalt().size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* anfang, int* ende) const override {
        *anfang = 0;
        *ende = characterCount();
        return QString();
    }

    using QAccessibleWidget::text;

protected:
    virtual QString inhalt() const = 0;
};
