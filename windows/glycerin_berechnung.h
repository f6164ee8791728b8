#pragma once

#include "windows/Kindfenster.h"

class Eingabefeld;
class Eingabefolge;
class QLabel;
class QPushButton;

// How many litres of glycerin a lorry may still take on: the user types its empty weight, the
// window takes the permissible total mass and the glycerin density from the store.
class glycerin_berechnung : public Kindfenster {
    Q_OBJECT

public:
    explicit glycerin_berechnung(Umgebung& umgebung);

private:
    void pruefenUndBerechnen();
    void neuBegonnen();
    // Empties the field and the result and puts the focus into the field, as a click does.
    void neuBeginnen();
    // True when the user lets an unusual weight stand; a No empties the field.
    bool ungewoehnlichesGewichtBestaetigt(double leermasse);
    // True when density and total mass in the store are positive numbers; says what is
    // missing otherwise.
    bool einstellungenBrauchbar(double gesamtmasse, double dichte);
    void melden(const QString& text, const QString& titel);

    Eingabefeld* m_leermasse;
    QLabel* m_zuladung;
    QPushButton* m_zurueck;
    Eingabefolge* m_folge;
};
