/*
 * Builds and fills the value and warning labels of the batch window. While the form lays itself
 * out, it calls each label maker once, and the maker stores its label in the member or array slot
 * that zeigen() later writes. Every label that zeigen() reaches must therefore have been made
 * first. Widths come from the current font's metrics of a sample text, and the warnings keep the
 * height of their lines. zeigen() walks the evaluation in a fixed order: the titration tables, the
 * hint, the oil mass and both stages, then the fuel through kraftstoffZeigen(). Each text goes
 * through setzen() or sets the accessible description itself.
 */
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
    // The advance of muster in eltern's font plus rand: a sample 86 pixels wide gives 100.
    return eltern->fontMetrics().horizontalAdvance(muster) + rand;
}

// A value label as wide as the longest usual value muster.
QLabel* wertanzeige(const QString& name, const QString& bedeutung, const QString& muster,
                    QWidget* eltern) {
    Ergebnisfeld* l = ergebnisfeld(name, bedeutung, eltern);
    // The label is at least 16 pixels wider than a number field, and wider when its sample needs
    // it. With feldbreite 70 and a sample of 120 pixels, the floor is 86 and the sample gives 134,
    // so the label gets 134.
    l->setMinimumWidth(std::max(Chargenanzeige::feldbreite(eltern) + 16, breite_fuer(l, muster)));
    // Read and copied with the mouse; Tab goes on to the next input.
    l->setFocusPolicy(Qt::ClickFocus);
    return l;
}

void setzen(QLabel* feld, const QString& text) {
    feld->setText(text);
    // The accessible description repeats the shown text, so a screen reader hears the value and
    // not only the label's name.
    feld->setAccessibleDescription(text);
}

// A warning that keeps the room of so many lines while it is empty, so that the boxes below it
// do not move when it comes and goes.
void zeilen_freihalten(QLabel* l, int zeilen) {
    // Two lines at a line spacing of 17 with margin 0 reserve 34 pixels, whether the label holds
    // text or not.
    l->setMinimumHeight(l->fontMetrics().lineSpacing() * zeilen + 2 * l->margin());
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

} // namespace

int Chargenanzeige::feldbreite(const QWidget* eltern) {
    // 70 pixels is the floor for small fonts. Above it the width follows the sample text, so a
    // large desktop font widens every field and every value label built on it.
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
    // The table is chosen by the address of the Titrationsart. Only the ffa_titration object
    // itself selects m_ffa; any other object selects m_kat.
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
    // The form's row number counts from 1 and names the label and its accessible text.
    const QString nr = QString::number(zeile + 1);
    // at() throws std::out_of_range for a zeile at or past max_titrationen. The reference puts the
    // new label straight into the slot that tabelleZeigen() writes.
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
    // The label starts empty; tabelleZeigen() fills it with one line per warning.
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
    // menge indexes stufenmengen; at() refuses an index past its end before any label is made.
    const Stufenmenge& m = stufenmengen.at(menge);
    const QString praefix =
        stufe == Stufe::erste ? QStringLiteral("erste") : QStringLiteral("zweite");
    // The value of Stufe picks the stage's row of labels: erste is row 0 and zweite is row 1.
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

QLabel* Chargenanzeige::seifenergebnis(std::size_t zeile, QWidget* eltern) {
    const QString nr = QString::number(zeile + 1);
    QLabel*& l = m_seife.at(zeile);
    l = wertanzeige(QStringLiteral("seife_ergebnis_%1").arg(nr),
                    QStringLiteral("Seifentitration %1: Ergebnis").arg(nr),
                    QStringLiteral("100000 ppm"), eltern);
    return l;
}

QLabel* Chargenanzeige::seifenmittel(QWidget* eltern) {
    m_seifenmittel = wertanzeige(QStringLiteral("seife_mittel"),
                                 QStringLiteral("Seifentitration: Mittelwert in ppm"),
                                 QStringLiteral("100000 ppm"), eltern);
    return m_seifenmittel;
}

QLabel* Chargenanzeige::seifenwarnung(QWidget* eltern) {
    m_seifenwarnung = beschriftung(QStringLiteral("seife_warnung"), QString(), eltern);
    m_seifenwarnung->setAccessibleName(QStringLiteral("Seifentitration: Warnung"));
    warnfarbe(m_seifenwarnung);
    m_seifenwarnung->setWordWrap(true);
    zeilen_freihalten(m_seifenwarnung, 1);
    return m_seifenwarnung;
}

QLabel* Chargenanzeige::umsetzung(QWidget* eltern) {
    m_umsetzung = wertanzeige(QStringLiteral("umsetzung_ergebnis"),
                              QStringLiteral("Umsetzungsprobe: Ergebnis"),
                              QStringLiteral("nicht bestanden (Ausfall 0,25 ml)"), eltern);
    return m_umsetzung;
}

QLabel* Chargenanzeige::nachbehandlung(QWidget* eltern) {
    m_nachbehandlung = beschriftung(QStringLiteral("nachbehandlung"), QString(), eltern);
    m_nachbehandlung->setAccessibleName(QStringLiteral("Nachbehandlung"));
    warnfarbe(m_nachbehandlung);
    zeilen_freihalten(m_nachbehandlung, 1);
    m_nachbehandlung->setMinimumWidth(
        m_nachbehandlung->fontMetrics().horizontalAdvance(utf8(nachbehandlung_text)) + 4);
    return m_nachbehandlung;
}

QLabel* Chargenanzeige::ausbeute(QWidget* eltern) {
    m_ausbeute = wertanzeige(QStringLiteral("ausbeute"), QStringLiteral("Ausbeute in %"),
                             QStringLiteral("100,0 %"), eltern);
    return m_ausbeute;
}

QLabel* Chargenanzeige::kostenposten(Kostenart art, QWidget* eltern) {
    static const char* const namen[] = {"kosten_oel", "kosten_methanol", "kosten_katalysator",
                                        "kosten_energie"};
    const std::size_t i = static_cast<std::size_t>(art);
    // The object name is taken from namen by the Kostenart's number, and the accessible name from
    // kostenart_text(). at() checks the index against m_posten's size of kostenartanzahl.
    m_posten.at(i) = wertanzeige(QString::fromLatin1(namen[i]),
                                 QStringLiteral("Kosten %1").arg(utf8(kostenart_text(art))),
                                 QStringLiteral("100000,00 €"), eltern);
    return m_posten[i];
}

QLabel* Chargenanzeige::materialkosten(QWidget* eltern) {
    m_material = wertanzeige(QStringLiteral("materialkosten"), QStringLiteral("Materialkosten"),
                             QStringLiteral("100000,00 €"), eltern);
    return m_material;
}

QLabel* Chargenanzeige::kostenJeLiter(QWidget* eltern) {
    m_je_liter =
        wertanzeige(QStringLiteral("kosten_je_liter"), QStringLiteral("Kosten je Liter Kraftstoff"),
                    QStringLiteral("100,00 €"), eltern);
    return m_je_liter;
}

QLabel* Chargenanzeige::ohnePreis(QWidget* eltern) {
    m_ohne_preis = beschriftung(QStringLiteral("ohne_preis"), QString(), eltern);
    m_ohne_preis->setAccessibleName(QStringLiteral("Fehlende Preise"));
    warnfarbe(m_ohne_preis);
    m_ohne_preis->setWordWrap(true);
    zeilen_freihalten(m_ohne_preis, 2);
    return m_ohne_preis;
}

QLabel* Chargenanzeige::grenzverletzungen(QWidget* eltern) {
    m_grenzen = beschriftung(QStringLiteral("grenzverletzungen"), QString(), eltern);
    m_grenzen->setAccessibleName(QStringLiteral("Grenzwerte überschritten"));
    warnfarbe(m_grenzen);
    m_grenzen->setWordWrap(true);
    // One line for each limit there is.
    zeilen_freihalten(m_grenzen, 4);
    return m_grenzen;
}

QString Chargenanzeige::umsetzungstext(const Qualitaetsauswertung& q,
                                       std::optional<double> ausfall_ml) {
    // No value in umsetzung_bestanden means the test is not done yet, which gives the empty text.
    if (!q.umsetzung_bestanden)
        return QString();
    if (*q.umsetzung_bestanden)
        return QStringLiteral("bestanden");
    // A failed test with no recorded loss shows 0 as its loss, because ausfall_ml falls back
    // through value_or(0).
    return QStringLiteral("nicht bestanden (Ausfall %1 ml)").arg(zahl_text(ausfall_ml.value_or(0)));
}

QString Chargenanzeige::ohnePreisText(const Kostenrechnung& kosten) {
    // A missing first stage outranks the list of missing prices; only this sentence is shown then.
    if (kosten.ohne_erste_stufe)
        return QStringLiteral("Kosten erst mit berechneter 1. Umesterung");
    QStringList arten;
    for (Kostenart art : kosten.ohne_preis)
        arten << utf8(kostenart_text(art));
    // No kind without a price gives the empty text, and setzen() then clears the warning.
    return arten.isEmpty() ? QString()
                           : QStringLiteral("Ohne Preis: %1").arg(arten.join(QStringLiteral(", ")));
}

// ---- showing -----------------------------------------------------------------------------

void Chargenanzeige::zeigen(const Chargenlesung& lesung) {
    const Chargenauswertung& a = lesung.auswertung;
    // The FFA and catalyst tables come first, each from its own evaluation and the form's row
    // indices.
    tabelleZeigen(ffa_titration, a.ffa, lesung.ffa_zeilen);
    tabelleZeigen(kat_titration, a.kat, lesung.kat_zeilen);
    setzen(m_hinweis, a.verfahren
                          ? QStringLiteral("Hinweis: ") + utf8(verfahren_hinweis(*a.verfahren))
                          : QString());
    // The oil mass is held in grams and shown through kg_aus_gramm(); no mass clears the label.
    setzen(m_oelmasse, a.oel_gramm ? kg_aus_gramm(*a.oel_gramm) : QString());
    // Both stages get the same pre-treatment flag. stufeZeigen() marks a stage only when it also
    // has values.
    stufeZeigen(Stufe::erste, a.erste, a.erst_nach_vorbehandlung);
    stufeZeigen(Stufe::zweite, a.zweite, a.erst_nach_vorbehandlung);
    kraftstoffZeigen(lesung);
}

void Chargenanzeige::kraftstoffZeigen(const Chargenlesung& lesung) {
    const Chargenauswertung& a = lesung.auswertung;
    const Seifenauswertung& seife = a.qualitaet.seife;
    for (std::size_t i = 0; i < m_seife.size(); ++i) {
        // seife_zeilen maps each label row to an index into the soap results. A row without an
        // index, or an index past the results, is shown empty instead of being looked up.
        const std::optional<std::size_t> nr = lesung.seife_zeilen[i];
        setzen(m_seife[i],
               nr && *nr < seife.ergebnisse.size() ? ppm_text(seife.ergebnisse[*nr]) : QString());
    }
    setzen(m_seifenmittel, seife.mittel ? ppm_text(*seife.mittel) : QString());
    setzen(m_seifenwarnung,
           seife.wiederholen
               ? QStringLiteral("Titration wiederholen (Abweichung über 5 % vom Mittelwert)")
               : QString());
    const std::optional<double> ausfall =
        lesung.charge ? lesung.charge->ausfall_ml : std::optional<double>();
    setzen(m_umsetzung, umsetzungstext(a.qualitaet, ausfall));
    setzen(m_nachbehandlung,
           a.qualitaet.nachbehandlung_noetig ? utf8(nachbehandlung_text) : QString());
    setzen(m_ausbeute, a.ausbeute ? zahl_text(*a.ausbeute) + QStringLiteral(" %") : QString());
    // m_posten and kosten.posten are walked with the same index, one entry for each Kostenart.
    for (std::size_t i = 0; i < m_posten.size(); ++i)
        setzen(m_posten[i], a.kosten.posten[i] ? geld_text(*a.kosten.posten[i]) : QString());
    setzen(m_material, a.kosten.material ? geld_text(*a.kosten.material) : QString());
    setzen(m_je_liter, a.kosten.je_liter ? geld_text(*a.kosten.je_liter) : QString());
    setzen(m_ohne_preis, ohnePreisText(a.kosten));
    QStringList grenzen;
    for (const Grenzverletzung& v : a.grenzverletzungen)
        grenzen << QString::fromStdString(v.text);
    // Each limit breach goes on its own line. No breach gives the empty text, which clears the
    // label.
    setzen(m_grenzen, grenzen.join(QLatin1Char('\n')));
}

void Chargenanzeige::tabelleZeigen(
    const Titrationsart& art, const Titrationsauswertung& auswertung,
    const std::array<std::optional<std::size_t>, max_titrationen>& zeilen) {
    const Tabelle& t = tabelle(art);
    // Each number is followed by one space and the kind's unit.
    const QString einheit = QLatin1Char(' ') + utf8(art.einheit);
    QStringList warnungen;
    // The repeat warning, when it applies, comes before the warnings of the rows.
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
    // The mark needs both conditions. A stage without values shows neither quantities nor the
    // mark, even when the oil needs pre-treatment.
    const bool markiert = werte && erst_nach_vorbehandlung;
    for (std::size_t i = 0; i < stufenmengen.size(); ++i) {
        const Stufenmenge& m = stufenmengen[i];
        QString text;
        if (werte) {
            // Each Stufenmenge reaches its gram value through a pointer to member of werte->gramm.
            // Its litre value, when it has one, is read from the stage evaluation itself.
            text = kg_aus_gramm(werte->gramm.*m.gramm);
            if (m.liter)
                text += QStringLiteral(" = %1 l").arg(zahl_text((*werte).*m.liter));
        }
        // The text and the description are set apart here, not through setzen(), because the
        // description may carry the pre-treatment condition.
        labels[i]->setText(text);
        // A screen reader hears the condition with every quantity it holds for.
        labels[i]->setAccessibleDescription(
            markiert ? text + QStringLiteral(", erst nach Vorbehandlung") : text);
    }
    setzen(m_vorbehandlung[static_cast<std::size_t>(stufe)],
           markiert ? vorbehandlungstext() : QString());
}
