/*
 * Builds a calculation window's grid row by row: each call puts its widgets at the current row
 * m_zeile and then moves it on, so rows appear in the order of the calls. Captions sit in column
 * 0, fields and results in column 1 and units in column 2, while whole-row captions and lines span
 * all three columns. The grid is installed on the window itself and fixes the window's size to its
 * rows.
 */
#include "windows/Formular.h"

#include "numbers/Eingabefeld.h"
#include "windows/Ergebnisfeld.h"
#include "windows/Kindfenster.h"
#include "windows/bausteine.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int spalte_beschriftung = 0;
constexpr int spalte_wert = 1;
constexpr int spalte_einheit = 2;
} // namespace

Formular::Formular(Kindfenster* fenster, int feldbreite)
    : m_fenster(fenster)
    , m_raster(new QGridLayout(fenster))
    , m_feldbreite(feldbreite) {
    // The window takes the size of its rows and keeps it.
    m_raster->setSizeConstraint(QLayout::SetFixedSize);
    m_raster->setHorizontalSpacing(16);
}

Eingabefeld* Formular::eingabe(const QString& beschriftungsname, const QString& text,
                               const QString& feldname) {
    auto* feld = new Eingabefeld(feldname, m_fenster);
    // Entry fields get exactly this width, while results only get it as a minimum.
    feld->setFixedWidth(m_feldbreite);
    QLabel* label = beschriftung(beschriftungsname, text, m_fenster);
    label->setBuddy(feld);
    feld->setAccessibleName(vorlesename(text));
    m_raster->addWidget(label, m_zeile, spalte_beschriftung);
    // Only the second addWidget advances m_zeile, so the caption and the field share one row.
    m_raster->addWidget(feld, m_zeile++, spalte_wert);
    return feld;
}

Ergebnisfeld* Formular::ergebnis(const QString& beschriftungsname, const QString& text,
                                 const QString& ergebnisname) {
    Ergebnisfeld* wert = ergebnisfeld(ergebnisname, vorlesename(text), m_fenster);
    // A minimum, not a fixed width, so a result label may be laid out wider than the entry fields
    // above it.
    wert->setMinimumWidth(m_feldbreite);
    m_raster->addWidget(beschriftung(beschriftungsname, text, m_fenster), m_zeile,
                        spalte_beschriftung);
    m_raster->addWidget(wert, m_zeile++, spalte_wert);
    return wert;
}

Ergebnisfeld* Formular::ergebnisMitEinheit(const QString& ergebnisname, const QString& einheitsname,
                                           const QString& einheit, const QString& vorlesename) {
    Ergebnisfeld* wert = ergebnisfeld(ergebnisname, vorlesename, m_fenster);
    wert->setMinimumWidth(m_feldbreite);
    wert->setEinheit(einheit);
    // Column 0 stays empty in this row; the unit caption goes to column 2 of the same row.
    m_raster->addWidget(wert, m_zeile, spalte_wert);
    m_raster->addWidget(beschriftung(einheitsname, einheit, m_fenster), m_zeile++, spalte_einheit);
    return wert;
}

void Formular::zeile(const QString& name, const QString& text) {
    // Spans one row and all three columns.
    m_raster->addWidget(beschriftung(name, text, m_fenster), m_zeile++, spalte_beschriftung, 1, 3);
}

void Formular::linie(const QString& name) {
    m_raster->addWidget(::linie(name, m_fenster), m_zeile++, spalte_beschriftung, 1, 3);
}

void Formular::abstand() {
    // Uses up a row index with no widget in it, only a minimum height of 8.
    m_raster->setRowMinimumHeight(m_zeile++, 8);
}

QPushButton* Formular::zurueck() {
    QPushButton* knopf = m_fenster->zurueckKnopf();
    // Spans the value and unit columns and sits at their right edge.
    m_raster->addWidget(knopf, m_zeile++, spalte_wert, 1, 2, Qt::AlignRight);
    return knopf;
}
