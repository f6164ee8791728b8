#pragma once

#include "windows/Kindfenster.h"

class Eingabefeld;
class Eingabefolge;
class QLabel;
class QPushButton;

// The production rate: from the oil in stock (litres) and the hours until the next delivery,
// the kilograms of oil to process per hour. Both inputs are rounded to whole numbers in their
// fields before anything is computed. No log.
class geschwindigkeit : public Kindfenster {
    Q_OBJECT

public:
    explicit geschwindigkeit(Umgebung& umgebung);

protected:
    bool event(QEvent* ereignis) override;

private:
    void zeitBestaetigt();
    bool berechnen();
    void neuBegonnen();

    Eingabefeld* m_oel;
    Eingabefeld* m_zeit;
    QLabel* m_speed;
    QPushButton* m_zurueck;
    Eingabefolge* m_folge;
};
