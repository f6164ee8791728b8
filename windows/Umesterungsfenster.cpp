/*
 * A window for the first or the second transesterification stage, built from that stage's field
 * table. The fields are filled one after the other by an Eingabefolge, and confirming the last
 * field runs berechnen. Input that is no positive number brings a message and a restart through
 * laden. Otherwise the four results are shown in grams, or none of them when one overflows.
 */
#include "windows/Umesterungsfenster.h"

#include "calc/umesterung.h"
#include "numbers/Eingabefeld.h"
#include "numbers/zahlen.h"
#include "windows/Eingabefolge.h"
#include "windows/Ergebnisfeld.h"
#include "windows/Formular.h"

#include <QLabel>
#include <QPushButton>

#include <initializer_list>

namespace {

// The caption's object name, the caption text, and the field's object name.
struct Feldangabe {
    const char* label;
    const char* titel;
    const char* feld;
};

// The inputs of each stage, in the order they are filled.
const std::vector<Feldangabe>& feldangaben(Umesterungsfenster::Stufe stufe) {
    // The order is the order of filling and of the arguments rechnen passes on, not the order of
    // the label numbers: Label4 comes before Label3.
    static const std::vector<Feldangabe> erste = {
        {"Label1", "Einwaage Öl in g", "einwaage"},
        {"Label2", "freie Fettsäure in %", "ffa"},
        {"Label4", "Peroxidzahl", "poz"},
        {"Label3", "Methanolfaktor", "mf"},
        {"Label5", "Katalysatorkonzentration", "katkonz"},
        {"Label6", "Temperatur 1. Umesterung", "temp"},
    };
    static const std::vector<Feldangabe> zweite = {
        {"Label1", "Einwaage von 1. Umesterung in g", "einwaage"},
        {"Label5", "Katalysatorkonzentration", "katkonz"},
        {"Label6", "Temperatur 2. Umesterung", "temp"},
    };
    return stufe == Umesterungsfenster::Stufe::erste ? erste : zweite;
}

// The values in field order, as feldangaben lists them.
Umesterung rechnen(Umesterungsfenster::Stufe stufe, const std::vector<double>& w) {
    // w must hold six values for the first stage and three for the second, in the table's order;
    // other lengths would read past its end.
    if (stufe == Umesterungsfenster::Stufe::erste)
        return erste_umest_berechnen(w[0], w[1], w[2], w[3], w[4], w[5]);
    return zweite_umest_berechnen(w[0], w[1], w[2]);
}

} // namespace

Umesterungsfenster::Umesterungsfenster(Stufe stufe, Umgebung& umgebung)
    : Kindfenster(umgebung,
                  stufe == Stufe::erste ? QStringLiteral("erste_umest")
                                        : QStringLiteral("zweite_umest"),
                  stufe == Stufe::erste ? QStringLiteral("Berechnung - erste Umesterung")
                                        : QStringLiteral("Berechnung - zweite Umesterung"),
                  Rueckkehr::voll)
    , m_stufe(stufe) {
    Formular formular(this, 130);
    std::vector<Eingabefolge::Feld> folge;
    for (const Feldangabe& angabe : feldangaben(stufe)) {
        Eingabefeld* feld =
            formular.eingabe(QString::fromUtf8(angabe.label), QString::fromUtf8(angabe.titel),
                             QString::fromUtf8(angabe.feld));
        // m_felder keeps the table order, which berechnen relies on when it collects the values.
        m_felder.push_back(feld);
        // A confirmed field turns grey but stays editable.
        folge.push_back({feld, false});
    }
    m_folge = new Eingabefolge(std::move(folge), this);

    formular.linie(QStringLiteral("Line1"));
    m_meth = formular.ergebnis(QStringLiteral("Label7"), QStringLiteral("Methanol"),
                               QStringLiteral("meth"));
    m_kat = formular.ergebnis(QStringLiteral("Label9"), QStringLiteral("Katalysator"),
                              QStringLiteral("kat"));
    formular.linie(QStringLiteral("Line2"));
    m_methabsolout = formular.ergebnis(QStringLiteral("Label8"), QStringLiteral("Methanol gesamt"),
                                       QStringLiteral("methabsolout"));
    m_kohabsolout = formular.ergebnis(QStringLiteral("Label10"), QStringLiteral("KOH - Anteil"),
                                      QStringLiteral("kohabsolout"));
    formular.zurueck();

    connect(m_folge, &Eingabefolge::letztesBestaetigt, this,
            &Umesterungsfenster::letztesBestaetigt);
    // A click into the first field starts the window over from its load state.
    connect(m_folge, &Eingabefolge::neuBegonnen, this, &Umesterungsfenster::laden);

    // laden runs the restart and so, like every later restart, also places the window again.
    laden();
    m_felder.front()->setFocus(Qt::OtherFocusReason);
}

void Umesterungsfenster::laden() {
    // Every restart, including a click into the first field, moves the window back to the store's
    // position plus its offsets.
    platzieren();
    m_folge->neuBeginnen();
    ergebnisseLeeren();
}

void Umesterungsfenster::ergebnisseLeeren() {
    for (QLabel* ergebnis : {m_meth, m_kat, m_methabsolout, m_kohabsolout})
        ergebnis->clear();
}

void Umesterungsfenster::letztesBestaetigt() {
    // The focus stays in the last field, so Enter there computes again after a correction.
    m_folge->letztes()->setGrau(true);
    m_folge->erstes()->aktivieren();
    berechnen();
}

bool Umesterungsfenster::eingabenPruefen() {
    for (Eingabefeld* feld : m_felder) {
        const std::string text = feld->inhalt();
        // NaN (no number) fails the comparison as well.
        if (ist_zahl(text) && zahl_lesen(text) > 0)
            continue;
        meldung(QStringLiteral("Mit diesen Zahlen ist keine Berechnung möglich !"),
                QStringLiteral("Fehler !"));
        // After the message the whole entry starts over and the results are emptied.
        laden();
        return false;
    }
    return true;
}

void Umesterungsfenster::berechnen() {
    // The user sees the comma that the numbers are read with.
    for (Eingabefeld* feld : m_felder)
        feld->punktZuKomma();
    if (!eingabenPruefen())
        return;

    // Filled in m_felder order, so the indexes in rechnen match the table.
    std::vector<double> werte;
    for (const Eingabefeld* feld : m_felder)
        werte.push_back(feld->zahl());
    const Umesterung u = rechnen(m_stufe, werte);

    // Inputs of extreme size overflow; then no result is shown, not even the finite ones.
    ergebnisseZeigen({{m_methabsolout, u.methabsolout, " g"},
                      {m_kohabsolout, u.kohabsolout, " g"},
                      {m_meth, u.meth, " g"},
                      {m_kat, u.kat, " g"}});
}
