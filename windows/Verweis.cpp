/*
 * Makes a QLabel act as a link: underlined, in the highlight colour, reachable by Tab, and
 * emitting aktiviert on a left click released inside it, on Return, Enter or Space without
 * modifiers, and on a screen reader's press action. The screen-reader side is an interface class
 * that Qt builds through a factory, which the first Verweis constructed registers once. The focus
 * frame is drawn on top of the label's own painting.
 */
#include "windows/Verweis.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace {

// A link for screen readers: its text is its name, and it can be pressed.
class VerweisZugang : public QAccessibleWidget {
public:
    explicit VerweisZugang(Verweis* verweis)
        : QAccessibleWidget(verweis, QAccessible::Link) {}

    QString text(QAccessible::Text art) const override {
        // Only when no accessible name was set does the visible text serve as the name.
        if (art == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const Verweis*>(widget())->text();
        return QAccessibleWidget::text(art);
    }

    QStringList actionNames() const override {
        // The press action is listed before the actions the widget already offers.
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override {
        if (name == pressAction())
            emit static_cast<Verweis*>(widget())->aktiviert();
        else
            QAccessibleWidget::doAction(name);
    }
};

// Qt asks this factory, by class name, for the interface of a widget; null for any other class
// leaves that widget to the other factories and Qt's default.
QAccessibleInterface* zugang(const QString& klasse, QObject* objekt) {
    if (klasse == QLatin1String("Verweis"))
        return new VerweisZugang(static_cast<Verweis*>(objekt));
    return nullptr;
}

} // namespace

Verweis::Verweis(const QString& name, const QString& text, QWidget* eltern)
    : QLabel(text, eltern) {
    // The static is initialised once per program, so the factory is installed at the first
    // construction only, however many links follow.
    static const bool zugang_bekannt = (QAccessible::installFactory(&zugang), true);
    Q_UNUSED(zugang_bekannt);
    setObjectName(name);
    QFont schrift = font();
    schrift.setUnderline(true);
    setFont(schrift);
    QPalette p = palette();
    // Only the active and inactive groups take the highlight colour; a disabled link keeps the
    // palette's disabled text colour.
    for (auto gruppe : {QPalette::Active, QPalette::Inactive})
        p.setColor(gruppe, QPalette::WindowText, p.color(gruppe, QPalette::Highlight));
    setPalette(p);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Room for the focus frame around the text.
    setContentsMargins(2, 1, 2, 1);
}

void Verweis::keyPressEvent(QKeyEvent* ereignis) {
    switch (ereignis->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // The keypad modifier is masked out so that the keypad's Enter counts; with Shift, Ctrl or
        // Alt held the key goes on to QLabel.
        if ((ereignis->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            emit aktiviert();
            return;
        }
        break;
    default:
        break;
    }
    QLabel::keyPressEvent(ereignis);
}

void Verweis::mouseReleaseEvent(QMouseEvent* ereignis) {
    QLabel::mouseReleaseEvent(ereignis);
    // A press dragged off the link and released outside its rectangle does not activate it.
    if (ereignis->button() == Qt::LeftButton && rect().contains(ereignis->position().toPoint()))
        emit aktiviert();
}

void Verweis::paintEvent(QPaintEvent* ereignis) {
    QLabel::paintEvent(ereignis);
    if (!hasFocus())
        return;
    // A link reached by the keyboard shows where the focus is.
    QStylePainter maler(this);
    QStyleOptionFocusRect rahmen;
    rahmen.initFrom(this);
    rahmen.backgroundColor = palette().color(QPalette::Window);
    maler.drawPrimitive(QStyle::PE_FrameFocusRect, rahmen);
}
