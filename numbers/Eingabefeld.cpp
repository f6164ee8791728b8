#include "numbers/Eingabefeld.h"

#include "numbers/zahlen.h"

#include <QKeyEvent>

#include <limits>

Eingabefeld::Eingabefeld(const QString& name, QWidget* parent)
    : QLineEdit(parent) {
    setObjectName(name);
    // Qt cuts at 32767 characters by default; a field takes everything typed or pasted.
    setMaxLength(std::numeric_limits<int>::max());
}

void Eingabefeld::setGrau(bool grau) {
    m_grau = grau;
    QPalette p = palette();
    // Grey is the background of the window the field sits in, so that a waiting or confirmed
    // field looks like part of it; active, it has the window's colour for text fields.
    const QPalette fenster = parentWidget() ? parentWidget()->palette() : palette();
    const QColor farbe = fenster.color(QPalette::Active, grau ? QPalette::Window : QPalette::Base);
    for (auto gruppe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(gruppe, QPalette::Base, farbe);
    setPalette(p);
}

void Eingabefeld::aktivieren() {
    setGrau(false);
    setReadOnly(false);
}

void Eingabefeld::warten() {
    setGrau(true);
    setReadOnly(true);
}

double Eingabefeld::zahl() const {
    return zahl_lesen(inhalt());
}

void Eingabefeld::punktZuKomma() {
    setText(QString::fromStdString(punkt_zu_komma(inhalt())));
}

static bool ist_bestaetigung(const QKeyEvent* taste) {
    const auto k = taste->key();
    const auto mod = taste->modifiers();
    if (mod & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Shift+Enter gives the same character as Enter; Shift+Tab is the way backwards instead.
    if (k == Qt::Key_Return || k == Qt::Key_Enter)
        return true;
    return k == Qt::Key_Tab && !(mod & Qt::ShiftModifier);
}

bool Eingabefeld::event(QEvent* ereignis) {
    // QWidget::event moves the focus on Tab before keyPressEvent would see it.
    if (ereignis->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(ereignis)->key() == Qt::Key_Tab &&
        ist_bestaetigung(static_cast<QKeyEvent*>(ereignis))) {
        emit bestaetigt();
        return true;
    }
    return QLineEdit::event(ereignis);
}

void Eingabefeld::keyPressEvent(QKeyEvent* ereignis) {
    if (ist_bestaetigung(ereignis)) {
        emit bestaetigt();
        return;
    }
    QLineEdit::keyPressEvent(ereignis);
}

void Eingabefeld::mousePressEvent(QMouseEvent* ereignis) {
    QLineEdit::mousePressEvent(ereignis);
    if (ereignis->button() == Qt::LeftButton)
        emit angeklickt();
}
