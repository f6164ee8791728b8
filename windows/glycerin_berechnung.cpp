#include "windows/glycerin_berechnung.h"

#include "calc/glycerin.h"
#include "numbers/Eingabefeld.h"
#include "numbers/zahlen.h"
#include "windows/Eingabefolge.h"
#include "windows/Ergebnisfeld.h"
#include "windows/Formular.h"
#include "windows/verladung.h"

#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace {

// A store value the calculation can use: a number above 0.
bool positiv(double wert) {
    return std::isfinite(wert) && wert > 0;
}

} // namespace

glycerin_berechnung::glycerin_berechnung(Umgebung& umgebung)
    : Kindfenster(umgebung, QStringLiteral("glycerin_berechnung"),
                  QStringLiteral("Glycerinverladung"), Rueckkehr::voll) {
    Formular formular(this, 120);
    m_leermasse =
        formular.eingabe(QStringLiteral("Label1"), QStringLiteral("Leergewicht des LKW in kg"),
                         QStringLiteral("leermasse"));
    m_leermasse->setAlignment(Qt::AlignRight);
    m_zuladung =
        formular.ergebnis(QStringLiteral("Label2"), QStringLiteral("mögliche Zuladung in Litern"),
                          QStringLiteral("zuladung"));
    m_zurueck = formular.zurueck();

    // One field: Enter or Tab in it is the window's check-and-calculate step, a click into it
    // starts over.
    m_folge = new Eingabefolge({{m_leermasse, false}}, this);
    connect(m_folge, &Eingabefolge::letztesBestaetigt, this,
            &glycerin_berechnung::pruefenUndBerechnen);
    connect(m_folge, &Eingabefolge::neuBegonnen, this, &glycerin_berechnung::neuBegonnen);

    m_folge->neuBeginnen();
    m_leermasse->setFocus(Qt::OtherFocusReason);
}

void glycerin_berechnung::melden(const QString& text, const QString& titel) {
    meldung(text, titel);
}

void glycerin_berechnung::neuBegonnen() {
    m_zuladung->clear();
}

void glycerin_berechnung::neuBeginnen() {
    m_folge->neuBeginnen();
    m_zuladung->clear();
    m_leermasse->setFocus(Qt::OtherFocusReason);
}

void glycerin_berechnung::pruefenUndBerechnen() {
    // The numeric test runs on the text as typed, before its points become commas. A text
    // such as "1.000,5" passes it but is no number afterwards; it is refused the same way.
    const std::string getippt = m_leermasse->inhalt();
    const std::string mit_komma = punkt_zu_komma(getippt);
    if (!ist_zahl(getippt) || !ist_zahl(mit_komma)) {
        melden(QStringLiteral("Die Leermasse muss eine Zahl sein !"), QStringLiteral("Fehler !"));
        m_leermasse->clear();
        m_leermasse->aktivieren();
        return;
    }
    m_leermasse->setText(QString::fromStdString(mit_komma));

    // The checks and the calculation use the whole number the user sees in the field. A
    // weight beyond the range of a double has no display text; the field then keeps its text.
    const double leermasse = zahl_runden(zahl_lesen(mit_komma), 0);
    const std::string gerundet = zahl_anzeigen(leermasse);
    if (!gerundet.empty())
        m_leermasse->setText(QString::fromStdString(gerundet));

    if (leermasse <= 0) {
        melden(QStringLiteral("Mit dieser Zahl kann man nicht rechnen"),
               QStringLiteral("guter Versuch - aber war nichts !"));
        neuBeginnen();
        return;
    }
    if (!ungewoehnlichesGewichtBestaetigt(leermasse))
        return;

    const Speicher& speicher = umgebung().speicher;
    const double gesamtmasse = zahl_lesen(speicher.gesamtmasse);
    const double dichte = zahl_lesen(speicher.glycerindichte);
    if (!einstellungenBrauchbar(gesamtmasse, dichte)) {
        m_zuladung->clear();
        return;
    }

    const double liter = glycerin_berechnen(leermasse, gesamtmasse, dichte);
    if (!ergebnisseZeigen({{m_zuladung, liter}}))
        return;
    // A pick-up entered today in the batch journal may take this load.
    verladung_merken({umgebung().uhr.datum(), liter});
    m_leermasse->setGrau(true);
    m_zurueck->setFocus(Qt::OtherFocusReason);
}

bool glycerin_berechnung::ungewoehnlichesGewichtBestaetigt(double leermasse) {
    QString frage;
    if (leermasse > 20000)
        frage =
            QStringLiteral("Das Leergewicht des Fahrzeugs ist sehr hoch, trotzdem fortfahren ?");
    else if (leermasse < 10000)
        frage =
            QStringLiteral("Das Leergewicht des Fahrzeugs ist sehr niedrig, trotzdem fortfahren ?");
    else
        return true;
    if (Kindfenster::frage(frage, QStringLiteral("Frage")))
        return true;
    m_leermasse->clear();
    return false;
}

bool glycerin_berechnung::einstellungenBrauchbar(double gesamtmasse, double dichte) {
    // The loader leaves a faulty density unset, and a total mass out of its range only
    // reported; neither gives a load worth showing.
    QString was;
    if (!positiv(dichte) && !positiv(gesamtmasse))
        was = QStringLiteral("Die Glycerindichte und die zulässige Gesamtmasse sind");
    else if (!positiv(dichte))
        was = QStringLiteral("Die Glycerindichte ist");
    else if (!positiv(gesamtmasse))
        was = QStringLiteral("Die zulässige Gesamtmasse ist");
    else
        return true;
    melden(was + QStringLiteral(" nicht richtig eingestellt. Bitte stellen Sie im Hauptfenster "
                                "unter \"Einstellungen\" - \"Glycerineinstellungen\" gültige "
                                "Werte ein !"),
           QStringLiteral("Fehler !"));
    return false;
}
