/*
 * Builds the shared look of the windows: a fixed grey palette that ignores the desktop's colour
 * scheme, and small factories for captions, titles, buttons, result fields and lines.
 * fensterpalette computes the colours from a base palette, and fensterfarben applies them to a
 * window, whose children inherit them. Each factory creates its widget with eltern as parent and
 * sets its object name; vorlesename turns a caption into the name a screen reader speaks.
 */
#include "windows/bausteine.h"

#include "windows/Ergebnisfeld.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

QColor fenstergrau() {
    return QColor(192, 192, 192);
}

QPalette fensterpalette(const QPalette& basis) {
    QPalette p = basis;
    const QColor grau = fenstergrau();
    // Active and inactive get the same colours, so a window looks the same whether it has the
    // focus or not.
    for (auto gruppe : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(gruppe, QPalette::Window, grau);
        p.setColor(gruppe, QPalette::Button, grau);
        p.setColor(gruppe, QPalette::WindowText, Qt::black);
        p.setColor(gruppe, QPalette::ButtonText, Qt::black);
        p.setColor(gruppe, QPalette::Text, Qt::black);
        p.setColor(gruppe, QPalette::Base, Qt::white);
        p.setColor(gruppe, QPalette::AlternateBase, grau.lighter(110));
        p.setColor(gruppe, QPalette::PlaceholderText, grau.darker(160));
        p.setColor(gruppe, QPalette::Highlight, QColor(0, 0, 128));
        p.setColor(gruppe, QPalette::HighlightedText, Qt::white);
        p.setColor(gruppe, QPalette::Link, QColor(0, 0, 128));
        p.setColor(gruppe, QPalette::BrightText, Qt::white);
    }
    // Disabled: the same grey, the text dimmed but still legible.
    const QColor gedimmt = grau.darker(170);
    // Disabled text is the grey darkened by 170, about 113 per channel from 192, still readable on
    // the unchanged grey background.
    for (auto rolle : {QPalette::Window, QPalette::Button, QPalette::Base})
        p.setColor(QPalette::Disabled, rolle, grau);
    for (auto rolle : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        p.setColor(QPalette::Disabled, rolle, gedimmt);
    // The shades of frames, sunken labels and lines, from the grey.
    for (auto gruppe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // The disabled group gets the shades too, so frames and lines of locked controls keep the
        // same relief.
        p.setColor(gruppe, QPalette::Light, Qt::white);
        p.setColor(gruppe, QPalette::Midlight, grau.lighter(115));
        p.setColor(gruppe, QPalette::Mid, grau.darker(130));
        p.setColor(gruppe, QPalette::Dark, grau.darker(150));
        p.setColor(gruppe, QPalette::Shadow, Qt::black);
    }
    return p;
}

void fensterfarben(QWidget* fenster) {
    fenster->setPalette(fensterpalette(fenster->palette()));
    // Auto-fill makes the widget paint its Window colour as its own background.
    fenster->setAutoFillBackground(true);
}

QString vorlesename(const QString& beschriftung) {
    QString name;
    // Example: "&Speichern  :" gives "Speichern"; "A && B" gives "A & B"; a lone "&" at the very
    // end ends the loop and adds nothing.
    for (qsizetype i = 0; i < beschriftung.size(); ++i) {
        // "&&" is a literal "&", a single "&" marks the shortcut letter.
        if (beschriftung[i] == QLatin1Char('&') && ++i == beschriftung.size())
            break;
        name += beschriftung[i];
    }
    // Trailing blanks and colons go in any mix: "Glycerindichte in g/cm3:             :" becomes
    // "Glycerindichte in g/cm3".
    while (!name.isEmpty() && (name.back().isSpace() || name.back() == QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}

QLabel* beschriftung(const QString& name, const QString& text, QWidget* eltern) {
    auto* label = new QLabel(text, eltern);
    label->setObjectName(name);
    return label;
}

QLabel* ueberschrift(const QString& name, const QString& text, QWidget* eltern) {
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
    // Outside a dialog this means only: Return and Enter press the button when it has the focus.
    k->setAutoDefault(true);
    return k;
}

Ergebnisfeld* ergebnisfeld(const QString& name, const QString& vorlesename, QWidget* eltern) {
    auto* feld = new Ergebnisfeld(name, eltern);
    feld->setAccessibleName(vorlesename);
    return feld;
}

void warnfarbe(QLabel* label) {
    QFont fett = label->font();
    fett.setBold(true);
    label->setFont(fett);
    QPalette rot = label->palette();
    for (auto gruppe : {QPalette::Active, QPalette::Inactive})
        rot.setColor(gruppe, QPalette::WindowText, QColor(150, 0, 0));
    label->setPalette(rot);
    // The dynamic property lets a check of the window's colours recognise this label and skip it.
    label->setProperty("warnung", true);
}

QFrame* linie(const QString& name, QWidget* eltern) {
    auto* l = new QFrame(eltern);
    l->setObjectName(name);
    l->setFrameShape(QFrame::HLine);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}
