#include "windows/Titrationsfenster.h"

#include "calc/protokoll.h"
#include "calc/titration.h"
#include "numbers/Eingabefeld.h"
#include "numbers/zahlen.h"
#include "pfade/pfadtext.h"
#include "windows/Eingabefolge.h"
#include "windows/Ergebnisfeld.h"
#include "windows/Formular.h"

#include <QLabel>
#include <QPushButton>

#include <array>

namespace {

// What the window adds to the titration's own captions, formula and log file.
struct Ausfuehrung {
    const Titrationsart& art;
    QString name;
    QString titel;
    QString einheit_name;
    QString ergebnis_name; // what the result is, for screen readers
};

const Ausfuehrung& ausfuehrung(Titrationsfenster::Art art) {
    static const Ausfuehrung ffa{ffa_titration, QStringLiteral("ffa_berechnung"),
                                 QStringLiteral("FFA-Berechnung"), QStringLiteral("Label4"),
                                 QStringLiteral("Gehalt an freien Fettsäuren")};
    static const Ausfuehrung kat{kat_titration, QStringLiteral("kat_berechnung"),
                                 QStringLiteral("Katalysator-Berechnung"), QStringLiteral("Label5"),
                                 QStringLiteral("KOH-Gehalt des Katalysators")};
    return art == Titrationsfenster::Art::ffa ? ffa : kat;
}

} // namespace

Titrationsfenster::Titrationsfenster(Art art, Umgebung& umgebung)
    : Kindfenster(umgebung, ausfuehrung(art).name, ausfuehrung(art).titel, Rueckkehr::voll)
    , m_art(art) {
    const Ausfuehrung& a = ausfuehrung(art);

    Formular formular(this, 120);
    m_einwaage = formular.eingabe(QStringLiteral("Label1"), QString::fromUtf8(a.art.einwaage),
                                  QStringLiteral("einwaage"));
    m_norm = formular.eingabe(QStringLiteral("Label2"), QString::fromUtf8(a.art.normalitaet),
                              QStringLiteral("norm"));
    m_menge = formular.eingabe(QStringLiteral("Label3"), QString::fromUtf8(a.art.menge),
                               QStringLiteral("menge"));
    formular.abstand();
    m_ergebnis = formular.ergebnisMitEinheit(QStringLiteral("ergebnis"), a.einheit_name,
                                             QString::fromUtf8(a.art.einheit), a.ergebnis_name);
    m_zurueck = formular.zurueck();

    // The mass stays unlocked once confirmed, normality and volume are locked.
    m_folge = new Eingabefolge({{m_einwaage, false}, {m_norm, true}, {m_menge, true}}, this);
    connect(m_folge, &Eingabefolge::letztesBestaetigt, this, &Titrationsfenster::mengeBestaetigt);
    connect(m_folge, &Eingabefolge::neuBegonnen, this, &Titrationsfenster::neuBegonnen);

    m_folge->neuBeginnen();
    m_einwaage->setFocus(Qt::OtherFocusReason);
}

void Titrationsfenster::mengeBestaetigt() {
    m_menge->warten();
    m_zurueck->setFocus(Qt::OtherFocusReason);
    berechnen();
}

void Titrationsfenster::neuBegonnen() {
    m_ergebnis->clear();
}

void Titrationsfenster::berechnen() {
    const std::array<Eingabefeld*, 3> felder{m_einwaage, m_norm, m_menge};

    // The user sees the comma that the numbers are read with, and the log gets it too.
    for (Eingabefeld* feld : felder)
        feld->punktZuKomma();

    // Not a number: the entry ends without a word and the fields stay as they are, until a
    // click into the first field starts over. An earlier result goes, since it does not belong
    // to these inputs.
    for (const Eingabefeld* feld : felder) {
        if (!ist_zahl(feld->inhalt())) {
            m_ergebnis->clear();
            return;
        }
    }

    for (const Eingabefeld* feld : felder) {
        if (!(feld->zahl() > 0)) {
            meldung(QStringLiteral("Mit diesen Zahlen kann man nicht rechnen !"),
                    QStringLiteral("guter Versuch - aber war nichts !"));
            // The focus stays on "Zurück" until the user clicks into the first field.
            m_folge->neuBeginnen();
            m_ergebnis->clear();
            return;
        }
    }

    const double prozent =
        ausfuehrung(m_art).art.formel(m_einwaage->zahl(), m_norm->zahl(), m_menge->zahl());
    // A result that cannot be shown is not logged either.
    if (ergebnisseZeigen({{m_ergebnis, prozent}}))
        protokollieren();
}

void Titrationsfenster::protokollieren() {
    const Umgebung& u = umgebung();
    const QString abschnitt = u.uhr.datum() + QLatin1Char(' ') + u.uhr.zeit();
    const std::filesystem::path datei = u.ablage.daten / ausfuehrung(m_art).art.logdatei;
    // The record takes the texts as the window shows them now, the result included.
    const bool geschrieben =
        log_schreiben(datei, abschnitt.toStdString(), m_einwaage->inhalt(), m_norm->inhalt(),
                      m_menge->inhalt(), m_ergebnis->text().toStdString());
    if (!geschrieben) {
        // The result stays on screen; the user learns only that it is missing from the log.
        meldung(
            QStringLiteral("Die Berechnung konnte nicht in die Logdatei '%1' eingetragen werden. "
                           "Bitte prüfen Sie, ob der Ordner beschreibbar ist und der Datenträger "
                           "noch Platz hat !")
                .arg(pfadtext(datei)),
            QStringLiteral("Fehler !"));
    }
}
