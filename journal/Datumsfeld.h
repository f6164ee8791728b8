#pragma once

#include <QDateEdit>

// A date field that Tab leaves as it leaves every other field, to the next one in the window;
// day, month and year are chosen with the cursor keys, the mouse or the calendar.
class Datumsfeld : public QDateEdit {
public:
    using QDateEdit::QDateEdit;

protected:
    bool focusNextPrevChild(bool weiter) override { return QWidget::focusNextPrevChild(weiter); }
};
