#pragma once

#include <QColor>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

// The grey of every window, of its result labels and of its waiting fields.
QColor fenstergrau();

// Controls that look the same in every window; each gets its object name.

// A caption or prompt.
QLabel* beschriftung(const QString& name, const QString& text, QWidget* eltern);

// A title line: bold, 12 points.
QLabel* ueberschrift(const QString& name, const QString& text, QWidget* eltern);

// A command button.
QPushButton* knopf(const QString& name, const QString& text, QWidget* eltern);

// A label that shows a result: grey like the window, sunken, wide enough for a long number.
QLabel* ergebnisfeld(const QString& name, QWidget* eltern);

// A horizontal separator line.
QFrame* linie(const QString& name, QWidget* eltern);
