#pragma once

#include "numbers/kernbibliothek.h"

#include <QLabel>

// A text that looks and acts like a link: underlined, in the window's highlight colour, with a
// pointing hand. A click, Return, Enter or Space on it (Tab reaches it) and a screen reader's
// press action all activate it.
class KARVOLEN_KERN Verweis : public QLabel {
    Q_OBJECT

public:
    Verweis(const QString& name, const QString& text, QWidget* eltern);

signals:
    void aktiviert();

protected:
    void keyPressEvent(QKeyEvent* ereignis) override;
    void mouseReleaseEvent(QMouseEvent* ereignis) override;
    void paintEvent(QPaintEvent* ereignis) override;
};
