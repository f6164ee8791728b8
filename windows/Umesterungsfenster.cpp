#include "windows/Umesterungsfenster.h"

#include "calc/umesterung.h"
#include "numbers/Eingabefeld.h"
#include "numbers/zahlen.h"
#include "windows/Bausteine.h"
#include "windows/Eingabefolge.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <cmath>
#include <initializer_list>

namespace {

struct Feldangabe {
    const char* label;
    const char* titel;
    const char* feld;
};

// The inputs of each stage, in the order they are filled.
const std::vector<Feldangabe>& feldangaben(Umesterungsfenster::Stufe stufe) {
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
    if (stufe == Umesterungsfenster::Stufe::erste)
        return erste_umest_berechnen(w[0], w[1], w[2], w[3], w[4], w[5]);
    return zweite_umest_berechnen(w[0], w[1], w[2]);
}

QString gramm(double wert) {
    return QString::fromStdString(zahl_anzeigen(wert) + " g");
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
    auto* raster = new QGridLayout(this);
    raster->setSizeConstraint(QLayout::SetFixedSize);
    raster->setHorizontalSpacing(16);
    int zeile = 0;

    std::vector<Eingabefolge::Feld> folge;
    for (const Feldangabe& angabe : feldangaben(stufe)) {
        auto* feld = new Eingabefeld(QString::fromUtf8(angabe.feld), this);
        feld->setFixedWidth(130);
        raster->addWidget(
            beschriftung(QString::fromUtf8(angabe.label), QString::fromUtf8(angabe.titel), this),
            zeile, 0);
        raster->addWidget(feld, zeile++, 1);
        m_felder.push_back(feld);
        // A confirmed field turns grey but stays editable.
        folge.push_back({feld, false});
    }
    m_folge = new Eingabefolge(std::move(folge), this);

    raster->addWidget(linie(QStringLiteral("Line1"), this), zeile++, 0, 1, 2);
    auto ergebniszeile = [&](const char* label, const char* titel, const char* name) {
        raster->addWidget(beschriftung(QString::fromUtf8(label), QString::fromUtf8(titel), this),
                          zeile, 0);
        QLabel* ergebnis = ergebnisfeld(QString::fromUtf8(name), this);
        raster->addWidget(ergebnis, zeile++, 1);
        return ergebnis;
    };
    m_meth = ergebniszeile("Label7", "Methanol", "meth");
    m_kat = ergebniszeile("Label9", "Katalysator", "kat");
    raster->addWidget(linie(QStringLiteral("Line2"), this), zeile++, 0, 1, 2);
    m_methabsolout = ergebniszeile("Label8", "Methanol gesamt", "methabsolout");
    m_kohabsolout = ergebniszeile("Label10", "KOH - Anteil", "kohabsolout");
    raster->addWidget(zurueckKnopf(), zeile, 1);

    connect(m_folge, &Eingabefolge::letztesBestaetigt, this,
            &Umesterungsfenster::letztesBestaetigt);
    // A click into the first field starts the window over from its load state.
    connect(m_folge, &Eingabefolge::neuBegonnen, this, &Umesterungsfenster::laden);

    laden();
    m_felder.front()->setFocus(Qt::OtherFocusReason);
}

void Umesterungsfenster::laden() {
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
        umgebung().dialoge.meldung(
            this, QString::fromUtf8("Mit diesen Zahlen ist keine Berechnung möglich !"),
            QStringLiteral("Fehler !"), Symbol::keins);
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

    std::vector<double> werte;
    for (const Eingabefeld* feld : m_felder)
        werte.push_back(feld->zahl());
    const Umesterung u = rechnen(m_stufe, werte);

    // Inputs of extreme size overflow; then no result is shown, not even the finite ones, so
    // nothing stale or partial stands beside the inputs.
    if (!std::isfinite(u.meth) || !std::isfinite(u.kat) || !std::isfinite(u.methabsolout) ||
        !std::isfinite(u.kohabsolout)) {
        ergebnisseLeeren();
        meldeNichtDarstellbar();
        return;
    }
    m_methabsolout->setText(gramm(u.methabsolout));
    m_kohabsolout->setText(gramm(u.kohabsolout));
    m_meth->setText(gramm(u.meth));
    m_kat->setText(gramm(u.kat));
}
