#include "windows/geschwindigkeit.h"

#include "calc/produktion.h"
#include "numbers/Eingabefeld.h"
#include "numbers/zahlen.h"
#include "windows/Bausteine.h"
#include "windows/Eingabefolge.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace {

// The field shows its value rounded to a whole number, and that is what is computed with.
// A value too large for a double keeps its text: there is no whole number to show for it.
void auf_ganze_zahl(Eingabefeld* feld) {
    const double gerundet = zahl_runden(feld->zahl(), 0);
    if (std::isfinite(gerundet))
        feld->setText(QString::fromStdString(zahl_anzeigen(gerundet)));
}

} // namespace

geschwindigkeit::geschwindigkeit(Umgebung& umgebung)
    : Kindfenster(umgebung, QStringLiteral("geschwindigkeit"),
                  QStringLiteral("Produktionsgeschwindigkeit"), Rueckkehr::voll) {
    m_oel = new Eingabefeld(QStringLiteral("öl"), this);
    m_zeit = new Eingabefeld(QStringLiteral("zeit"), this);
    m_speed = ergebnisfeld(QStringLiteral("speed"), this);
    m_zurueck = zurueckKnopf();

    QLabel* oel_text =
        beschriftung(QStringLiteral("Label1"), QStringLiteral("vorrätiges Öl in Liter"), this);
    QLabel* zeit_text =
        beschriftung(QStringLiteral("Label2"),
                     QStringLiteral("Zeit bis zu nächsten Lieferung in Stunden"), this);
    QLabel* ueberschrift = beschriftung(
        QStringLiteral("Label4"), QStringLiteral("theoretische Produktionsgeschwindigkeit"), this);
    QLabel* einheit = beschriftung(QStringLiteral("Label3"), QStringLiteral("kg/h"), this);

    auto* raster = new QGridLayout(this);
    raster->setSizeConstraint(QLayout::SetFixedSize);
    raster->addWidget(oel_text, 0, 0);
    raster->addWidget(m_oel, 0, 1);
    raster->addWidget(zeit_text, 1, 0);
    raster->addWidget(m_zeit, 1, 1);
    raster->setRowMinimumHeight(2, 8); // some air between the inputs and the result
    raster->addWidget(ueberschrift, 3, 0, 1, 3);
    raster->addWidget(m_speed, 4, 1);
    raster->addWidget(einheit, 4, 2);
    raster->addWidget(m_zurueck, 5, 1, 1, 2, Qt::AlignRight);
    for (Eingabefeld* feld : {m_oel, m_zeit})
        feld->setFixedWidth(m_speed->minimumWidth());

    m_folge = new Eingabefolge({{m_oel, true}, {m_zeit, true}}, this);
    connect(m_folge, &Eingabefolge::letztesBestaetigt, this, &geschwindigkeit::zeitBestaetigt);
    connect(m_folge, &Eingabefolge::neuBegonnen, this, &geschwindigkeit::neuBegonnen);

    m_folge->neuBeginnen();
    m_oel->setFocus(Qt::OtherFocusReason);
}

bool geschwindigkeit::event(QEvent* ereignis) {
    // Whenever the window becomes the active one, the user types into the stock first.
    if (ereignis->type() == QEvent::WindowActivate)
        m_oel->setFocus(Qt::ActiveWindowFocusReason);
    return Kindfenster::event(ereignis);
}

void geschwindigkeit::neuBegonnen() {
    m_speed->clear();
}

void geschwindigkeit::zeitBestaetigt() {
    if (!berechnen())
        return;
    m_zeit->warten();
    m_zurueck->setFocus(Qt::OtherFocusReason);
}

// False when the entry started over; the fields are then open for new input.
bool geschwindigkeit::berechnen() {
    // Not a number: no word, no result; the entry ends as after a calculation.
    if (!ist_zahl(m_oel->inhalt()) || !ist_zahl(m_zeit->inhalt()))
        return true;

    auf_ganze_zahl(m_zeit);
    auf_ganze_zahl(m_oel);

    if (!(m_zeit->zahl() > 0) || !(m_oel->zahl() > 0)) {
        umgebung().dialoge.meldung(this,
                                   QStringLiteral("Mit diesen Zahlen kann man nicht rechnen !"),
                                   QStringLiteral("Fehler !"), Symbol::keins);
        m_folge->neuBeginnen();
        m_speed->clear();
        m_oel->setFocus(Qt::OtherFocusReason);
        return false;
    }

    const double rate = geschwindigkeit_berechnen(m_oel->zahl(), m_zeit->zahl());
    if (!std::isfinite(rate)) {
        // Inputs too large for a double: no result to show, and no earlier one beside it.
        m_speed->clear();
        meldeNichtDarstellbar();
        return true;
    }
    m_speed->setText(QString::fromStdString(zahl_anzeigen(rate)));
    return true;
}
