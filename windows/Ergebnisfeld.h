#pragma once

#include <QLabel>

// A label that shows a calculated value. Its size is fixed by its window, never by its text, so
// no result makes the window grow past the screen: a value too long for the label is shown cut
// with "…", and in full in its tooltip and in what is copied. The value can be selected and
// copied with the mouse and the keyboard: Tab reaches it and selects it whole; Ctrl+C and the
// right-click menu's "Kopieren" copy the selection, or the whole value when nothing is selected.
//
// A screen reader hears its accessible name (what the value is, set by the window) and as its
// text the value followed by the unit the window shows beside it ("2,82 % FFA").
class Ergebnisfeld : public QLabel {
    Q_OBJECT

public:
    Ergebnisfeld(const QString& name, QWidget* eltern);

    // The unit shown beside the label, read out after the value.
    void setEinheit(const QString& einheit) { m_einheit = einheit; }
    // The value with its unit, as a screen reader reads it; empty while there is no value.
    QString vorlesetext() const;
    // True when the whole value fits into the label.
    bool passt() const;
    // Copies the selection, or the whole value when nothing is selected.
    void kopieren() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* ereignis) override;
    void contextMenuEvent(QContextMenuEvent* ereignis) override;
    void focusInEvent(QFocusEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;
    void paintEvent(QPaintEvent* ereignis) override;

private:
    QString m_einheit;
};
