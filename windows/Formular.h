#pragma once

#include <QString>

class Eingabefeld;
class Ergebnisfeld;
class Kindfenster;
class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;

// The rows every calculation window is made of, laid out top to bottom in one grid of three
// columns: captions on the left, entry fields and results in the middle, units on the right.
// Each control gets its object name; the window keeps the pointers it needs. A screen reader
// names every entry field and result by its caption.
class Formular {
public:
    // feldbreite: the width of every entry field and the least width of every result.
    Formular(Kindfenster* fenster, int feldbreite);

    // A caption beside an entry field; the caption is the field's buddy.
    Eingabefeld* eingabe(const QString& beschriftungsname, const QString& beschriftung,
                         const QString& feldname);
    // A caption beside a result.
    Ergebnisfeld* ergebnis(const QString& beschriftungsname, const QString& beschriftung,
                           const QString& ergebnisname);
    // A result with its unit after it; vorlesename says what the value is.
    Ergebnisfeld* ergebnisMitEinheit(const QString& ergebnisname, const QString& einheitsname,
                                     const QString& einheit, const QString& vorlesename);
    // A caption across the whole row.
    void zeile(const QString& name, const QString& text);
    // A separator line under the fields or results before it.
    void linie(const QString& name);
    // Some air between the inputs and the results.
    void abstand();
    // The way back, at the right under the results.
    QPushButton* zurueck();

    QGridLayout* raster() const { return m_raster; }

private:
    // One row; the caption on the left and the unit on the right may be missing.
    void zeileMit(QWidget* links, QWidget* mitte, QWidget* rechts);

    Kindfenster* m_fenster;
    QGridLayout* m_raster;
    int m_feldbreite;
    int m_zeile = 0;
};
