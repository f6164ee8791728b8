#pragma once

#include "calc/chargeneingabe.h"

#include <QString>

#include <array>
#include <cstddef>

class QLabel;
class QWidget;

// The labels of the batch window that show the batch's evaluation: the oil mass, each
// titration's result, the means and their warnings, the process hint and both stages'
// quantities with the mark that they hold only after the pre-treatment; of the fuel, each soap
// titration's result with their mean and warning, the conversion test, the yield, each cost
// item, the material cost and the cost per litre, and the results beyond the limits. The form makes
// each label where it stands beside its inputs, while it builds its layout; zeigen() fills them all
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
    // The fuel.
    QLabel* seifenergebnis(std::size_t zeile, QWidget* eltern);
    QLabel* seifenmittel(QWidget* eltern);
    QLabel* seifenwarnung(QWidget* eltern);
    QLabel* umsetzung(QWidget* eltern);
    QLabel* nachbehandlung(QWidget* eltern);
    QLabel* ausbeute(QWidget* eltern);
    QLabel* kostenposten(Kostenart art, QWidget* eltern);
    QLabel* materialkosten(QWidget* eltern);
    QLabel* kostenJeLiter(QWidget* eltern);
    // The kinds used without a price, and the results beyond the limits.
    QLabel* ohnePreis(QWidget* eltern);
    QLabel* grenzverletzungen(QWidget* eltern);

    // Shows the evaluation of this reading, each titration's result in the row it was typed in.
    void zeigen(const Chargenlesung& lesung);

    // "1. Umesterung", "2. Umesterung".
    static QString stufentitel(Stufe stufe);
    // What the mark under a stage says above 5 % FFA.
    static QString vorbehandlungstext();
    // The conversion test's result as window and sheet say it; empty while it is not done.
    static QString umsetzungstext(const Qualitaetsauswertung& qualitaet,
                                  std::optional<double> ausfall_ml);
    // "Ohne Preis: Methanol je kg, Katalysator je kg"; empty when every kind used has one.
    static QString ohnePreisText(const Kostenrechnung& kosten);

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
    void kraftstoffZeigen(const Chargenlesung& lesung);

    QLabel* m_oelmasse = nullptr;
    Tabelle m_ffa;
    Tabelle m_kat;
    QLabel* m_hinweis = nullptr;
    std::array<std::array<QLabel*, stufenmengen.size()>, 2> m_stufen{};
    std::array<QLabel*, 2> m_vorbehandlung{};
    std::array<QLabel*, max_titrationen> m_seife{};
    QLabel* m_seifenmittel = nullptr;
    QLabel* m_seifenwarnung = nullptr;
    QLabel* m_umsetzung = nullptr;
    QLabel* m_nachbehandlung = nullptr;
    QLabel* m_ausbeute = nullptr;
    std::array<QLabel*, kostenartanzahl> m_posten{};
    QLabel* m_material = nullptr;
    QLabel* m_je_liter = nullptr;
    QLabel* m_ohne_preis = nullptr;
    QLabel* m_grenzen = nullptr;
};
