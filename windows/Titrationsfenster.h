#pragma once

#include "windows/Kindfenster.h"

class Eingabefeld;
class Eingabefolge;
class QLabel;
class QPushButton;

// The FFA titration (ffa_berechnung) and the catalyst titration (kat_berechnung): one window
// with two sets of captions, formula and log file. Mass, normality and volume are typed one
// after the other; Enter in the last field computes, shows the content in per cent and appends
// a record to the log file beside the program.
class Titrationsfenster : public Kindfenster {
    Q_OBJECT

public:
    enum class Art { ffa, kat };

    Titrationsfenster(Art art, Umgebung& umgebung);

private:
    void mengeBestaetigt();
    void berechnen();
    void neuBegonnen();
    void protokollieren();

    Art m_art;
    Eingabefeld* m_einwaage;
    Eingabefeld* m_norm;
    Eingabefeld* m_menge;
    QLabel* m_ergebnis;
    QPushButton* m_zurueck;
    Eingabefolge* m_folge;
};
