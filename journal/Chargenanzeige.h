#pragma once

#include "calc/chargeneingabe.h"

#include <QString>

#include <array>
#include <cstddef>

class QLabel;
class QWidget;

// The labels of the batch window that show the batch's evaluation: the oil mass, each
// titration's result, the means and their warnings, the process hint and both stages'
// quantities with the mark that they hold only after the pre-treatment. The form makes each
// label where it stands beside its inputs, while it builds its layout; zeigen() fills them all
// from one reading of the form. Nothing is computed here.
//
// The values are for reading and copying with the mouse; Tab passes them by, so the keyboard
// goes from input to input. Every label is as wide as its longest usual value in the font it is
// shown in, and a warning keeps the room of its lines when it is empty, so nothing is cut with a
// large desktop font and nothing moves while the user types.
class Chargenanzeige {
public:
    // The width of the form's number fields in the font of eltern: room for "00000,000".
    static int feldbreite(const QWidget* eltern);

    enum class Stufe { erste, zweite };

    // The labels, each made in the place the form gives it.
    QLabel* oelmasse(QWidget* eltern);
    QLabel* titrationsergebnis(const Titrationsart& art, std::size_t zeile, QWidget* eltern);
    QLabel* mittel(const Titrationsart& art, QWidget* eltern);
    QLabel* warnung(const Titrationsart& art, QWidget* eltern);
    QLabel* hinweis(QWidget* eltern);
    QLabel* stufenmenge(Stufe stufe, std::size_t menge, QWidget* eltern);
    // The mark under a stage's title: its quantities hold only for the pre-treated oil.
    QLabel* vorbehandlung(Stufe stufe, QWidget* eltern);

    // Shows the evaluation of this reading, each titration's result in the row it was typed in.
    void zeigen(const Chargenlesung& lesung);

    // "1. Umesterung", "2. Umesterung".
    static QString stufentitel(Stufe stufe);
    // What the mark under a stage says above 5 % FFA.
    static QString vorbehandlungstext();

private:
    struct Tabelle {
        std::array<QLabel*, max_titrationen> ergebnisse{};
        QLabel* mittel = nullptr;
        QLabel* warnung = nullptr;
    };

    Tabelle& tabelle(const Titrationsart& art);
    void tabelleZeigen(const Titrationsart& art, const Titrationsauswertung& auswertung,
                       const std::array<std::optional<std::size_t>, max_titrationen>& zeilen);
    void stufeZeigen(Stufe stufe, const std::optional<Stufenauswertung>& werte,
                     bool erst_nach_vorbehandlung);

    QLabel* m_oelmasse = nullptr;
    Tabelle m_ffa;
    Tabelle m_kat;
    QLabel* m_hinweis = nullptr;
    std::array<std::array<QLabel*, stufenmengen.size()>, 2> m_stufen{};
    std::array<QLabel*, 2> m_vorbehandlung{};
};
