#pragma once

#include "numbers/kernbibliothek.h"

#include <QLineEdit>

// A single-line entry field of a calculation window. Enter and Tab confirm it (Tab is taken
// before Qt's focus chain sees it), Shift+Enter as well, since it is the same key; a mouse click
// is reported, so the first field of a window can start the entry over. The field never looks
// at its own state: what a confirmation means is up to the window. It takes text of any length.
// Its colours are its window's: the window's base colour while active, its grey otherwise.
class KARVOLEN_KERN Eingabefeld : public QLineEdit {
    Q_OBJECT

public:
    explicit Eingabefeld(const QString& name, QWidget* parent = nullptr);

    // Grey like its window (waiting or confirmed) or the platform's standard text-field colour
    // (active).
    void setGrau(bool grau);
    bool istGrau() const { return m_grau; }

    // Active: standard colour, editable. Waiting: grey and locked.
    void aktivieren();
    void warten();

    // The text as the number functions take it (UTF-8), and its value (NaN for no number).
    std::string inhalt() const { return text().toStdString(); }
    double zahl() const;
    // Every "." of the text becomes ",", so the user sees the comma it is read with.
    void punktZuKomma();

signals:
    void bestaetigt();
    void angeklickt();

protected:
    bool event(QEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;
    void mousePressEvent(QMouseEvent* ereignis) override;

private:
    bool m_grau = false;
};
