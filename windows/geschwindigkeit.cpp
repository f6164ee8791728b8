#include "windows/geschwindigkeit.h"

#include "calc/produktion.h"
#include "numbers/Eingabefeld.h"
#include "numbers/zahlen.h"
#include "windows/Eingabefolge.h"
#include "windows/Ergebnisfeld.h"
#include "windows/Formular.h"

#include <QEvent>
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
    Formular formular(this, 120);
    m_oel = formular.eingabe(QStringLiteral("Label1"), QStringLiteral("vorrätiges Öl in Liter"),
                             QStringLiteral("öl"));
    m_zeit = formular.eingabe(QStringLiteral("Label2"),
                              QStringLiteral("Zeit bis zu nächsten Lieferung in Stunden"),
                              QStringLiteral("zeit"));
    formular.abstand();
    formular.zeile(QStringLiteral("Label4"),
                   QStringLiteral("theoretische Produktionsgeschwindigkeit"));
    m_speed = formular.ergebnisMitEinheit(
        QStringLiteral("speed"), QStringLiteral("Label3"), QStringLiteral("kg/h"),
        QStringLiteral("theoretische Produktionsgeschwindigkeit"));
    m_zurueck = formular.zurueck();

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
    if (!ist_zahl(m_oel->inhalt()) || !ist_zahl(m_zeit->inhalt())) {
        m_speed->clear();
        return true;
    }

    auf_ganze_zahl(m_zeit);
    auf_ganze_zahl(m_oel);

    if (!(m_zeit->zahl() > 0) || !(m_oel->zahl() > 0)) {
        meldung(QStringLiteral("Mit diesen Zahlen kann man nicht rechnen !"),
                QStringLiteral("Fehler !"));
        m_folge->neuBeginnen();
        m_speed->clear();
        m_oel->setFocus(Qt::OtherFocusReason);
        return false;
    }

    ergebnisseZeigen({{m_speed, geschwindigkeit_berechnen(m_oel->zahl(), m_zeit->zahl())}});
    return true;
}
