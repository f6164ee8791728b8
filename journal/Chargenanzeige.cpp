#include "journal/Chargenanzeige.h"

#include "journal/chargenblatt.h"
#include "windows/Ergebnisfeld.h"
#include "windows/bausteine.h"

#include <QLabel>

namespace {

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

QLabel* wertanzeige(const QString& name, const QString& bedeutung, QWidget* eltern) {
    QLabel* l = ergebnisfeld(name, bedeutung, eltern);
    l->setMinimumWidth(Chargenanzeige::feldbreite + 16);
    return l;
}

void setzen(QLabel* feld, const QString& text) {
    feld->setText(text);
    feld->setAccessibleDescription(text);
}

} // namespace

QString Chargenanzeige::stufentitel(Stufe stufe) {
    return stufe == Stufe::erste ? QStringLiteral("1. Umesterung")
                                 : QStringLiteral("2. Umesterung");
}

Chargenanzeige::Tabelle& Chargenanzeige::tabelle(const Titrationsart& art) {
    return &art == &ffa_titration ? m_ffa : m_kat;
}

// ---- the labels --------------------------------------------------------------------------

QLabel* Chargenanzeige::oelmasse(QWidget* eltern) {
    m_oelmasse = wertanzeige(QStringLiteral("oel_kg"), QStringLiteral("Ölmasse"), eltern);
    return m_oelmasse;
}

QLabel* Chargenanzeige::titrationsergebnis(const Titrationsart& art, std::size_t zeile,
                                           QWidget* eltern) {
    const QString nr = QString::number(zeile + 1);
    QLabel*& l = tabelle(art).ergebnisse.at(zeile);
    l = wertanzeige(QStringLiteral("%1_ergebnis_%2").arg(utf8(art.kuerzel), nr),
                    QStringLiteral("%1 %2: Ergebnis").arg(utf8(art.titel), nr), eltern);
    return l;
}

QLabel* Chargenanzeige::mittel(const Titrationsart& art, QWidget* eltern) {
    QLabel*& l = tabelle(art).mittel;
    l = wertanzeige(utf8(art.kuerzel) + QStringLiteral("_mittel"),
                    QStringLiteral("%1: Mittelwert in %2").arg(utf8(art.titel), utf8(art.einheit)),
                    eltern);
    return l;
}

QLabel* Chargenanzeige::warnung(const Titrationsart& art, QWidget* eltern) {
    QLabel*& l = tabelle(art).warnung;
    l = beschriftung(utf8(art.kuerzel) + QStringLiteral("_warnung"), QString(), eltern);
    l->setAccessibleName(QStringLiteral("%1: Warnung").arg(utf8(art.titel)));
    warnfarbe(l);
    l->setWordWrap(true);
    return l;
}

QLabel* Chargenanzeige::hinweis(QWidget* eltern) {
    m_hinweis = beschriftung(QStringLiteral("hinweis"), QString(), eltern);
    m_hinweis->setWordWrap(true);
    m_hinweis->setAccessibleName(QStringLiteral("Verfahrenshinweis"));
    return m_hinweis;
}

QLabel* Chargenanzeige::stufenmenge(Stufe stufe, std::size_t menge, QWidget* eltern) {
    const Stufenmenge& m = stufenmengen.at(menge);
    const QString praefix =
        stufe == Stufe::erste ? QStringLiteral("erste") : QStringLiteral("zweite");
    QLabel*& l = m_stufen[static_cast<std::size_t>(stufe)].at(menge);
    l = wertanzeige(QStringLiteral("%1_%2").arg(praefix, utf8(m.name)),
                    QStringLiteral("%1: %2").arg(stufentitel(stufe), utf8(m.bezeichnung)), eltern);
    l->setMinimumWidth(160);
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
    stufeZeigen(Stufe::erste, a.erste);
    stufeZeigen(Stufe::zweite, a.zweite);
}

void Chargenanzeige::tabelleZeigen(
    const Titrationsart& art, const Titrationsauswertung& auswertung,
    const std::array<std::optional<std::size_t>, max_titrationen>& zeilen) {
    const Tabelle& t = tabelle(art);
    const QString einheit = QLatin1Char(' ') + utf8(art.einheit);
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        const std::optional<double> ergebnis =
            zeilen[i] ? auswertung.ergebnisse.at(*zeilen[i]) : std::nullopt;
        setzen(t.ergebnisse[i], ergebnis ? zahl_text(*ergebnis) + einheit : QString());
    }
    setzen(t.mittel, auswertung.mittel ? zahl_text(*auswertung.mittel) + einheit : QString());
    setzen(t.warnung, auswertung.wiederholen
                          ? QStringLiteral("Titration wiederholen (Abweichung über 5 % "
                                           "vom Mittelwert)")
                          : QString());
}

void Chargenanzeige::stufeZeigen(Stufe stufe, const std::optional<Stufenauswertung>& werte) {
    const auto& labels = m_stufen[static_cast<std::size_t>(stufe)];
    for (std::size_t i = 0; i < stufenmengen.size(); ++i) {
        const Stufenmenge& m = stufenmengen[i];
        QString text;
        if (werte) {
            text = kg_aus_gramm(werte->gramm.*m.gramm);
            if (m.liter)
                text += QStringLiteral(" = %1 l").arg(zahl_text((*werte).*m.liter));
        }
        setzen(labels[i], text);
    }
}
