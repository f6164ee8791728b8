#include "journal/Statuszeile.h"

#include <QAccessibleWidget>

#include <algorithm>

namespace {

// What a screen reader gets of the line: a status bar named by its text, whose text can be read.
class StatusZugang : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit StatusZugang(QLabel* zeile)
        : QAccessibleWidget(zeile, QAccessible::StatusBar) {}

    void* interface_cast(QAccessible::InterfaceType art) override {
        if (art == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(art);
    }

    QString text(QAccessible::Text art) const override {
        if (art == QAccessible::Name || art == QAccessible::Value)
            return inhalt();
        return QAccessibleWidget::text(art);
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

private:
    QString inhalt() const { return static_cast<QLabel*>(widget())->text(); }
};

QAccessibleInterface* zugang(const QString& klasse, QObject* objekt) {
    if (klasse == QLatin1String("Statuszeile"))
        return new StatusZugang(static_cast<QLabel*>(objekt));
    return nullptr;
}

} // namespace

Statuszeile::Statuszeile(QWidget* eltern)
    : QLabel(eltern) {
    static const bool zugang_bekannt = (QAccessible::installFactory(&zugang), true);
    Q_UNUSED(zugang_bekannt);
    setObjectName(QStringLiteral("status"));
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void Statuszeile::melden(const QString& neu) {
    const QString alt = text();
    if (neu == alt)
        return;
    setText(neu);
    QAccessibleTextUpdateEvent text_neu(this, 0, alt, neu);
    QAccessible::updateAccessibility(&text_neu);
    QAccessibleEvent name_neu(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name_neu);
}
