#pragma once

#include <QLabel>

// The line that says where the open batch stands ("Charge 2026-001 ist gespeichert"). A screen
// reader meets it as the window's status bar whose name is what it says, and hears every
// change: the line announces its new text as a change of its name and of its text, without
// taking the focus from where the user types.
class Statuszeile : public QLabel {
    Q_OBJECT

public:
    explicit Statuszeile(QWidget* eltern);

    // Shows the text and announces it when it is new.
    void melden(const QString& text);
};
