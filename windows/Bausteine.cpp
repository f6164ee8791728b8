/*
 * Factory functions for the controls every window shares. Each creates its widget under the given
 * parent, which owns it from then on. Each sets the object name that findChild looks it up by.
 * ergebnisfeld adds a sunken frame, a grey filled background, right alignment and selection by
 * mouse.
 */
#include "windows/Bausteine.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

QColor fenstergrau() {
    return QColor(192, 192, 192);
}

QLabel* beschriftung(const QString& name, const QString& text, QWidget* eltern) {
    auto* label = new QLabel(text, eltern);
    label->setObjectName(name);
    return label;
}

QLabel* ueberschrift(const QString& name, const QString& text, QWidget* eltern) {
    // Built on beschriftung, so name and parent are set the same way, then the font is made bold
    // at 12 points.
    QLabel* label = beschriftung(name, text, eltern);
    QFont schrift = label->font();
    schrift.setBold(true);
    schrift.setPointSize(12);
    label->setFont(schrift);
    return label;
}

QPushButton* knopf(const QString& name, const QString& text, QWidget* eltern) {
    auto* k = new QPushButton(text, eltern);
    k->setObjectName(name);
    return k;
}

QLabel* ergebnisfeld(const QString& name, QWidget* eltern) {
    auto* label = new QLabel(eltern);
    label->setObjectName(name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Without auto fill, the Window colour set below would not be painted behind the text.
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, fenstergrau());
    label->setPalette(p);
    label->setMinimumWidth(120);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QFrame* linie(const QString& name, QWidget* eltern) {
    auto* l = new QFrame(eltern);
    l->setObjectName(name);
    l->setFrameShape(QFrame::HLine);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}
