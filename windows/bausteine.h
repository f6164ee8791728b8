#pragma once

#include <QColor>
#include <QString>

class Ergebnisfeld;
class QFrame;
class QLabel;
class QPalette;
class QPushButton;
class QWidget;

// The grey of every window, of its result labels and of its waiting fields.
QColor fenstergrau();

// The colours of every window: the grey background with black text on labels, fields and
// buttons, white active fields and a dark selection, whatever colour scheme the desktop uses, so
// every window reads the same under a dark scheme. The rest is taken from basis.
QPalette fensterpalette(const QPalette& basis);
// Gives the window those colours; its controls take them over.
void fensterfarben(QWidget* fenster);

// A caption as a screen reader reads it: without the "&" of a shortcut letter, and without the
// blanks and colons that only align it on screen.
QString vorlesename(const QString& beschriftung);

// Controls that look the same in every window; each gets its object name.

// A caption or prompt.
QLabel* beschriftung(const QString& name, const QString& text, QWidget* eltern);

// A title line: bold, 12 points.
QLabel* ueberschrift(const QString& name, const QString& text, QWidget* eltern);

// A command button; Return and Enter press it when it has the focus, as Space does.
QPushButton* knopf(const QString& name, const QString& text, QWidget* eltern);

// A label that shows a result: grey like the window, sunken, its width fixed by the window.
// vorlesename says what the value is, for screen readers.
Ergebnisfeld* ergebnisfeld(const QString& name, const QString& vorlesename, QWidget* eltern);

// A warning in the window: bold, in a fixed dark red that reads on the grey under any desktop
// colour scheme. Marked as such (property "warnung"), so a check of the window's colours knows
// it is not black on purpose.
void warnfarbe(QLabel* label);

// A horizontal separator line.
QFrame* linie(const QString& name, QWidget* eltern);
