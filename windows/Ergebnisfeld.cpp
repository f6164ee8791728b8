/*
 * Provides a result label that Tab can reach and whose value can be selected and copied by
 * keyboard, shortcut or context menu. When the value is wider than the label, it shows a tooltip
 * with the whole value and paints the value cut with "…". Screen readers get the value with its
 * unit through ErgebnisZugang. The first construction installs the accessibility factory once, and
 * passt decides between QLabel's own painting and the cut text.
 */
#include "windows/Ergebnisfeld.h"

#include "windows/Textzugang.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace {

// What a screen reader gets of a result: its name from the window, the value with its unit as
// its text and value.
class ErgebnisZugang : public Textzugang {
public:
    explicit ErgebnisZugang(Ergebnisfeld* feld)
        : Textzugang(feld, QAccessible::StaticText) {}

    // Only the Value kind gets the text with its unit; the other kinds come from Textzugang.
    QString text(QAccessible::Text art) const override {
        if (art == QAccessible::Value)
            return inhalt();
        return Textzugang::text(art);
    }
    using Textzugang::text;

    // The text is read only; a selection is the label's own.
    void selection(int index, int* anfang, int* ende) const override {
        *anfang = *ende = 0;
        // A label has at most one selection, so only index 0 reports one; its end is the start
        // plus the length of the selected text.
        if (index == 0 && feld()->hasSelectedText()) {
            *anfang = feld()->selectionStart();
            *ende = *anfang + static_cast<int>(feld()->selectedText().size());
        }
    }
    int selectionCount() const override { return feld()->hasSelectedText() ? 1 : 0; }
    void addSelection(int anfang, int ende) override { setSelection(0, anfang, ende); }
    void removeSelection(int) override { feld()->setSelection(0, 0); }
    // Both ends are clamped to the text. With a text of 5 characters, a request for −2 to 9
    // selects 0 to 5, and an end before the start selects nothing.
    void setSelection(int, int anfang, int ende) override {
        const int laenge = static_cast<int>(feld()->text().size());
        anfang = std::clamp(anfang, 0, laenge);
        feld()->setSelection(anfang, std::clamp(ende, anfang, laenge) - anfang);
    }

protected:
    QString inhalt() const override { return feld()->vorlesetext(); }

private:
    // The cast holds because zugang creates this interface only for Ergebnisfeld objects.
    Ergebnisfeld* feld() const { return static_cast<Ergebnisfeld*>(widget()); }
};

// Returning nullptr for other class names leaves those objects to the other factories and Qt's
// defaults.
QAccessibleInterface* zugang(const QString& klasse, QObject* objekt) {
    if (klasse == QLatin1String("Ergebnisfeld"))
        return new ErgebnisZugang(static_cast<Ergebnisfeld*>(objekt));
    return nullptr;
}

} // namespace

Ergebnisfeld::Ergebnisfeld(const QString& name, QWidget* eltern)
    : QLabel(eltern) {
    // A function-local static is initialised once, on the first construction; the comma operator
    // installs the factory and yields true.
    static const bool zugang_bekannt = (QAccessible::installFactory(&zugang), true);
    Q_UNUSED(zugang_bekannt);
    setObjectName(name);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);
    setMinimumWidth(120);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Tab reaches the value, so it can be copied without a mouse.
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

// The unit is added only to a non-empty value that has a unit, so "12,5" with "kg" reads as "12,5
// kg".
QString Ergebnisfeld::vorlesetext() const {
    if (text().isEmpty() || m_einheit.isEmpty())
        return text();
    return text() + QLatin1Char(' ') + m_einheit;
}

bool Ergebnisfeld::passt() const {
    // The room left after the margin and indent on both sides, never below 0. An empty text
    // therefore always fits.
    const int platz = contentsRect().width() - 2 * margin() - 2 * indent();
    return fontMetrics().horizontalAdvance(text()) <= std::max(platz, 0);
}

void Ergebnisfeld::kopieren() const {
    // Without a selection the whole value is copied; an empty value leaves the clipboard
    // untouched.
    const QString auswahl = hasSelectedText() ? selectedText() : text();
    if (!auswahl.isEmpty())
        QApplication::clipboard()->setText(auswahl);
}

QSize Ergebnisfeld::sizeHint() const {
    // The height of one line, the width the window gave: the text does not widen it.
    return QSize(minimumWidth(), QLabel::minimumSizeHint().height());
}

// The same as sizeHint, so a layout cannot shrink the label below its minimum width.
QSize Ergebnisfeld::minimumSizeHint() const {
    return sizeHint();
}

bool Ergebnisfeld::event(QEvent* ereignis) {
    // The event is consumed in both branches, so QLabel's own tooltip handling never runs.
    if (ereignis->type() == QEvent::ToolTip) {
        // The tooltip shows the whole value when the label cannot.
        if (text().isEmpty() || passt())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent*>(ereignis)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(ereignis);
}

void Ergebnisfeld::focusInEvent(QFocusEvent* ereignis) {
    QLabel::focusInEvent(ereignis);
    const auto grund = ereignis->reason();
    // Only keyboard focus selects the whole value; a mouse click keeps the selection the user
    // makes.
    if (grund == Qt::TabFocusReason || grund == Qt::BacktabFocusReason ||
        grund == Qt::ShortcutFocusReason)
        setSelection(0, static_cast<int>(text().size()));
}

void Ergebnisfeld::keyPressEvent(QKeyEvent* ereignis) {
    // Handled here so Copy takes the whole value when nothing is selected.
    if (ereignis == QKeySequence::Copy) {
        kopieren();
        ereignis->accept();
        return;
    }
    QLabel::keyPressEvent(ereignis);
}

void Ergebnisfeld::contextMenuEvent(QContextMenuEvent* ereignis) {
    // The menu deletes itself when closed, so a new one per right click does not pile up.
    auto* menue = new QMenu(this);
    menue->setAttribute(Qt::WA_DeleteOnClose);
    QAction* kopie = menue->addAction(QStringLiteral("&Kopieren"), this, &Ergebnisfeld::kopieren);
    kopie->setShortcut(QKeySequence::Copy);
    QAction* alles = menue->addAction(QStringLiteral("Alles auswählen"), this,
                                      [this] { setSelection(0, static_cast<int>(text().size())); });
    alles->setShortcut(QKeySequence::SelectAll);
    // Both actions are disabled while the label shows no value.
    kopie->setEnabled(!text().isEmpty());
    alles->setEnabled(!text().isEmpty());
    menue->popup(ereignis->globalPos());
    ereignis->accept();
}

void Ergebnisfeld::paintEvent(QPaintEvent* ereignis) {
    if (passt()) {
        QLabel::paintEvent(ereignis);
        return;
    }
    // Too long: the frame, then the beginning of the value up to "…", marked when selected.
    QFrame::paintEvent(ereignis);
    QPainter maler(this);
    // The area is inset two pixels beyond the margin at each side.
    const QRect flaeche = contentsRect().adjusted(margin() + 2, margin(), -margin() - 2, -margin());
    const QString gekuerzt = fontMetrics().elidedText(text(), Qt::ElideRight, flaeche.width());
    // The cut text cannot show part of a selection, so any selection highlights the whole area.
    if (hasSelectedText()) {
        maler.fillRect(flaeche, palette().brush(QPalette::Highlight));
        maler.setPen(palette().color(QPalette::HighlightedText));
    } else {
        maler.setPen(palette().color(QPalette::WindowText));
    }
    maler.drawText(flaeche, Qt::AlignLeft | Qt::AlignVCenter, gekuerzt);
}
