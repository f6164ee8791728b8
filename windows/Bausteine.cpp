#include "Bausteine.h"

#include "Eingabefeld.h"

#include <QFrame>
#include <QLabel>

QLabel* beschriftung(const QString& name, const QString& text, QWidget* eltern) {
    auto* label = new QLabel(text, eltern);
    label->setObjectName(name);
    return label;
}

QLabel* ergebnisfeld(const QString& name, QWidget* eltern) {
    auto* label = new QLabel(eltern);
    label->setObjectName(name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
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
