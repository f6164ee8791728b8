#include "journal/Chargenanzeige.h"

#include "journal/chargenblatt.h"
#include "windows/Ergebnisfeld.h"
#include "windows/bausteine.h"

#include <QLabel>

#include <algorithm>

namespace {

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

// Frame, margins and the blank at each end of a sunken label or a text field.
constexpr int rand = 14;

int breite_fuer(const QWidget* eltern, const QString& muster) {
    return eltern->fontMetrics().horizontalAdvance(muster) + rand;
}

// A value label as wide as the longest usual value muster.
QLabel* wertanzeige(const QString& name, const QString& bedeutung, const QString& muster,
                    QWidget* eltern) {
    Ergebnisfeld* l = ergebnisfeld(name, bedeutung, eltern);
    l->setMinimumWidth(std::max(Chargenanzeige::feldbreite(eltern) + 16, breite_fuer(l, muster)));
    // Read and copied with the mouse; Tab goes on to the next input.
    l->setFocusPolicy(Qt::ClickFocus);
    return l;
}

void setzen(QLabel* feld, const QString& text) {
    feld->setText(text);
    feld->setAccessibleDescription(text);
}

// A warning that keeps the room of so many lines while it is empty, so that the boxes below it
// do not move when it comes and goes.
void zeilen_freihalten(QLabel* l, int zeilen) {
    l->setMinimumHeight(l->fontMetrics().lineSpacing() * zeilen + 2 * l->margin());
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

} // namespace

int Chargenanzeige::feldbreite(const QWidget* eltern) {
    return std::max(70, breite_fuer(eltern, QStringLiteral("00000,000")));
}

QString Chargenanzeige::stufentitel(Stufe stufe) {
    return stufe == Stufe::erste ? QStringLiteral("1. Umesterung")
                                 : QStringLiteral("2. Umesterung");
}

QString Chargenanzeige::vorbehandlungstext() {
    return QStringLiteral("Erst nach Vorbehandlung: FFA über 5 %");
}

Chargenanzeige::Tabelle& Chargenanzeige::tabelle(const Titrationsart& art) {
    return &art == &ffa_titration ? m_ffa : m_kat;
}

// ---- the labels --------------------------------------------------------------------------

QLabel* Chargenanzeige::oelmasse(QWidget* eltern) {
    m_oelmasse = wertanzeige(QStringLiteral("oel_kg"), QStringLiteral("Ölmasse"),
                             QStringLiteral("100000,000 kg"), eltern);
    return m_oelmasse;
}

QLabel* Chargenanzeige::titrationsergebnis(const Titrationsart& art, std::size_t zeile,
                                           QWidget* eltern) {
    const QString nr = QString::number(zeile + 1);
    QLabel*& l = tabelle(art).ergebnisse.at(zeile);
    l = wertanzeige(QStringLiteral("%1_ergebnis_%2").arg(utf8(art.kuerzel), nr),
                    QStringLiteral("%1 %2: Ergebnis").arg(utf8(art.titel), nr),
                    QStringLiteral("100,00 ") + utf8(art.einheit), eltern);
    return l;
}

QLabel* Chargenanzeige::mittel(const Titrationsart& art, QWidget* eltern) {
    QLabel*& l = tabelle(art).mittel;
    l = wertanzeige(utf8(art.kuerzel) + QStringLiteral("_mittel"),
                    QStringLiteral("%1: Mittelwert in %2").arg(utf8(art.titel), utf8(art.einheit)),
                    QStringLiteral("100,00 ") + utf8(art.einheit), eltern);
    return l;
}

QLabel* Chargenanzeige::warnung(const Titrationsart& art, QWidget* eltern) {
    QLabel*& l = tabelle(art).warnung;
    l = beschriftung(utf8(art.kuerzel) + QStringLiteral("_warnung"), QString(), eltern);
    l->setAccessibleName(QStringLiteral("%1: Warnung").arg(utf8(art.titel)));
    warnfarbe(l);
    l->setWordWrap(true);
    zeilen_freihalten(l, 2);
    return l;
}

QLabel* Chargenanzeige::hinweis(QWidget* eltern) {
    m_hinweis = beschriftung(QStringLiteral("hinweis"), QString(), eltern);
    m_hinweis->setWordWrap(true);
    m_hinweis->setAccessibleName(QStringLiteral("Verfahrenshinweis"));
    zeilen_freihalten(m_hinweis, 2);
    return m_hinweis;
}

QLabel* Chargenanzeige::stufenmenge(Stufe stufe, std::size_t menge, QWidget* eltern) {
    const Stufenmenge& m = stufenmengen.at(menge);
    const QString praefix =
        stufe == Stufe::erste ? QStringLiteral("erste") : QStringLiteral("zweite");
    QLabel*& l = m_stufen[static_cast<std::size_t>(stufe)].at(menge);
    l = wertanzeige(QStringLiteral("%1_%2").arg(praefix, utf8(m.name)),
                    QStringLiteral("%1: %2").arg(stufentitel(stufe), utf8(m.bezeichnung)),
                    m.liter ? QStringLiteral("10000,000 kg = 10000,00 l")
                            : QStringLiteral("10000,000 kg"),
                    eltern);
    return l;
}

QLabel* Chargenanzeige::vorbehandlung(Stufe stufe, QWidget* eltern) {
    const QString praefix =
        stufe == Stufe::erste ? QStringLiteral("erste") : QStringLiteral("zweite");
    QLabel*& l = m_vorbehandlung[static_cast<std::size_t>(stufe)];
    l = beschriftung(praefix + QStringLiteral("_vorbehandlung"), QString(), eltern);
    l->setAccessibleName(QStringLiteral("%1: Voraussetzung").arg(stufentitel(stufe)));
    warnfarbe(l);
    zeilen_freihalten(l, 1);
    // As wide as its text, so that it is never cut.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(vorbehandlungstext()) + 4);
    return l;
}

// ---- showing -----------------------------------------------------------------------------

void Chargenanzeige::zeigen(const Chargenlesung& lesung) {
    const Chargenauswertung& a = lesung.auswertung;
    tabelleZeigen(ffa_titration, a.ffa, lesung.ffa_zeilen);
    tabelleZeigen(kat_titration, a.kat, lesung.kat_zeilen);
    setzen(m_hinweis, a.verfahren
                          ? QStringLiteral("Hinweis: ") + utf8(verfahren_hinweis(*a.verfahren))
                          : QString());
    setzen(m_oelmasse, a.oel_gramm ? kg_aus_gramm(*a.oel_gramm) : QString());
    stufeZeigen(Stufe::erste, a.erste, a.erst_nach_vorbehandlung);
    stufeZeigen(Stufe::zweite, a.zweite, a.erst_nach_vorbehandlung);
}

void Chargenanzeige::tabelleZeigen(
    const Titrationsart& art, const Titrationsauswertung& auswertung,
    const std::array<std::optional<std::size_t>, max_titrationen>& zeilen) {
    const Tabelle& t = tabelle(art);
    const QString einheit = QLatin1Char(' ') + utf8(art.einheit);
    QStringList warnungen;
    if (auswertung.wiederholen)
        warnungen << QStringLiteral("Titration wiederholen (Abweichung über 5 % vom Mittelwert)");
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        const std::optional<double> ergebnis =
            zeilen[i] ? auswertung.ergebnisse.at(*zeilen[i]) : std::nullopt;
        setzen(t.ergebnisse[i], ergebnis ? zahl_text(*ergebnis) + einheit : QString());
        // What cannot be right about a row, named by the row's number as the form shows it.
        if (zeilen[i] && *zeilen[i] < auswertung.auffaellig.size() &&
            !auswertung.auffaellig[*zeilen[i]].empty())
            warnungen << QStringLiteral("Zeile %1: %2")
                             .arg(i + 1)
                             .arg(QString::fromStdString(auswertung.auffaellig[*zeilen[i]]));
    }
    setzen(t.mittel, auswertung.mittel ? zahl_text(*auswertung.mittel) + einheit : QString());
    setzen(t.warnung, warnungen.join(QLatin1Char('\n')));
}

void Chargenanzeige::stufeZeigen(Stufe stufe, const std::optional<Stufenauswertung>& werte,
                                 bool erst_nach_vorbehandlung) {
    const auto& labels = m_stufen[static_cast<std::size_t>(stufe)];
    const bool markiert = werte && erst_nach_vorbehandlung;
    for (std::size_t i = 0; i < stufenmengen.size(); ++i) {
        const Stufenmenge& m = stufenmengen[i];
        QString text;
        if (werte) {
            text = kg_aus_gramm(werte->gramm.*m.gramm);
            if (m.liter)
                text += QStringLiteral(" = %1 l").arg(zahl_text((*werte).*m.liter));
        }
        labels[i]->setText(text);
        // A screen reader hears the condition with every quantity it holds for.
        labels[i]->setAccessibleDescription(
            markiert ? text + QStringLiteral(", erst nach Vorbehandlung") : text);
    }
    setzen(m_vorbehandlung[static_cast<std::size_t>(stufe)],
           markiert ? vorbehandlungstext() : QString());
}
