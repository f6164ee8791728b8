/*
 * Builds a printable sheet for one batch as HTML from its inputs (Charge) and its evaluation
 * (Chargenauswertung), and prints it page by page. chargenblatt_html puts the sections together in
 * a fixed order: heading, oil, the FFA and catalyst titrations, the two stages, the fuel tests,
 * the cost, the notes and a signature line. Text entered by the user is HTML-escaped, and missing
 * values show as a dash. chargenblatt_ausgeben sets an A4 page and hands seiten_drucken a callback
 * that loads this HTML. The callback then calls unterschrift_bei_den_zahlen, which looks up the
 * "Umesterung" heading and the "Unterschrift" cell by their text and may put a page break before
 * the stages. The file also provides the shared helpers that format numbers, money, ppm and dates.
 */
#include "journal/chargenblatt.h"

#include "journal/Chargenanzeige.h"
#include "journal/seitendruck.h"
#include "numbers/zahlen.h"

#include <QAbstractTextDocumentLayout>
#include <QDate>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Escapes text entered by the user so it cannot add markup to the sheet.
QString html(const std::string& text) {
    return QString::fromStdString(text).toHtmlEscaped();
}

// With rechts set, the cell is aligned right; numbers use this.
QString zelle(const QString& text, bool rechts = false) {
    return QStringLiteral("<td%1>%2</td>")
        .arg(rechts ? QStringLiteral(" align=\"right\"") : QString(), text);
}

QString kopfzelle(const QString& text) {
    return QStringLiteral("<th align=\"left\">%1</th>").arg(text);
}

// Every table on the sheet is built here, so they all share one border and spacing.
QString tabelle(const QString& zeilen) {
    // Tight cells: a batch with three titrations of each kind, its fuel and its cost fits one
    // page.
    return QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" "
                          "width=\"100%\" style=\"border-collapse: collapse;\">") +
           zeilen + QStringLiteral("</table>");
}

// The unit is appended directly, so callers pass it with its leading space, as in " l".
QString wert_oder_leer(std::optional<double> wert, const QString& einheit = {}) {
    if (!wert)
        return QStringLiteral("–");
    return zahl_text(*wert) + einheit;
}

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

// Unlike wert_oder_leer, this adds the space before the unit itself.
QString mit_einheit(std::optional<double> wert, const char* einheit) {
    return wert ? zahl_text(*wert) + QLatin1Char(' ') + utf8(einheit) : QStringLiteral("–");
}

// Each row's result is taken from auswertung.ergebnisse at the same index, so that list is
// expected to hold an entry for each titration.
QString titrationsteil(const Titrationsart& art, const std::vector<Titrationseingabe>& titrationen,
                       const Titrationsauswertung& auswertung) {
    QString teil = QStringLiteral("<h2>%1</h2>").arg(utf8(art.titel));
    // With no titrations, only the heading and a short line appear; there is no table and no mean.
    if (titrationen.empty()) {
        teil += QStringLiteral("<p>keine Titration eingetragen</p>");
        return teil;
    }
    QString zeilen = QStringLiteral("<tr>") + kopfzelle(QStringLiteral("Nr.")) +
                     kopfzelle(utf8(art.einwaage)) + kopfzelle(utf8(art.normalitaet)) +
                     kopfzelle(utf8(art.menge)) + kopfzelle(QStringLiteral("Ergebnis")) +
                     QStringLiteral("</tr>");
    for (std::size_t i = 0; i < titrationen.size(); ++i) {
        const Titrationseingabe& t = titrationen[i];
        zeilen += QStringLiteral("<tr>") + zelle(QString::number(i + 1)) +
                  zelle(zahl_text(t.einwaage), true) + zelle(zahl_text(t.normalitaet), true) +
                  zelle(zahl_text(t.menge), true) +
                  zelle(mit_einheit(auswertung.ergebnisse[i], art.einheit), true) +
                  QStringLiteral("</tr>");
    }
    teil += tabelle(zeilen);
    teil +=
        QStringLiteral("<p><b>Mittelwert: %1</b>").arg(mit_einheit(auswertung.mittel, art.einheit));
    // The note to repeat the titration follows the mean in the same paragraph.
    if (auswertung.wiederholen)
        teil += QStringLiteral(" &nbsp; <b>Titration wiederholen</b> (die Ergebnisse weichen "
                               "mehr als 5 % vom Mittelwert ab)");
    teil += QStringLiteral("</p>");
    // What cannot be right about a titration, by its number in the table above.
    for (std::size_t i = 0; i < auswertung.auffaellig.size(); ++i)
        if (!auswertung.auffaellig[i].empty())
            teil += QStringLiteral("<p><b>Nr. %1:</b> %2</p>")
                        .arg(i + 1)
                        .arg(QString::fromStdString(auswertung.auffaellig[i]).toHtmlEscaped());
    return teil;
}

// Both stages in one table: what to weigh in for each, in kg and, for methanol, in litres.
// Above 5 % FFA the quantities hold only for the oil after its pre-treatment, and the table's
// heads say so.
QString stufenteil(const std::optional<Stufenauswertung>& erste,
                   const std::optional<Stufenauswertung>& zweite, bool erst_nach_vorbehandlung) {
    // The stage's gram figure is reached through the pointer to member in menge.gramm. When the
    // stage was not computed, the cell shows a dash.
    auto kg = [](const std::optional<Stufenauswertung>& stufe, const Stufenmenge& menge) {
        return stufe ? kg_aus_gramm(stufe->gramm.*menge.gramm) : QStringLiteral("–");
    };
    // An empty menge.liter means the quantity has no litre figure, and its cell stays blank. A
    // dash appears only when the stage itself is missing.
    auto liter = [](const std::optional<Stufenauswertung>& stufe, const Stufenmenge& menge) {
        if (!menge.liter)
            return QString();
        return stufe ? zahl_text((*stufe).*menge.liter) + QStringLiteral(" l")
                     : QStringLiteral("–");
    };
    const QString zusatz =
        erst_nach_vorbehandlung ? QStringLiteral(" (erst nach Vorbehandlung)") : QString();
    // The first column holds the quantity names. Each stage heading spans its kg and litre
    // columns, and the %1 puts the pre-treatment note into both headings.
    QString zeilen = QStringLiteral("<tr>") + kopfzelle(QString()) +
                     QStringLiteral("<th colspan=\"2\" align=\"left\">1. Umesterung%1</th>"
                                    "<th colspan=\"2\" align=\"left\">2. Umesterung%1</th></tr>")
                         .arg(zusatz);
    for (const Stufenmenge& menge : stufenmengen)
        zeilen += QStringLiteral("<tr>") + zelle(utf8(menge.bezeichnung)) +
                  zelle(kg(erste, menge), true) + zelle(liter(erste, menge), true) +
                  zelle(kg(zweite, menge), true) + zelle(liter(zweite, menge), true) +
                  QStringLiteral("</tr>");
    return tabelle(zeilen);
}

// The tests of the finished fuel and its yield: the soap titrations with their mean, the
// conversion test, the wash water, the fuel obtained and the notes on the tests.
QString kraftstoffteil(const Charge& c, const Chargenauswertung& a) {
    const Seifenauswertung& seife = a.qualitaet.seife;
    QString teil = QStringLiteral("<h2>Kraftstoff</h2>");
    // With no soap titrations, only a line naming the catalyst appears.
    if (c.seife.empty()) {
        teil += QStringLiteral("<p>Seifentitration (%1): keine eingetragen</p>")
                    .arg(utf8(katalysator_text(c.katalysator)));
    } else {
        QString zeilen =
            QStringLiteral("<tr>") +
            kopfzelle(QStringLiteral("Seife (%1)").arg(utf8(katalysator_text(c.katalysator)))) +
            kopfzelle(utf8(seifen_einwaage)) + kopfzelle(utf8(seifen_normalitaet)) +
            kopfzelle(utf8(seifen_menge)) + kopfzelle(QStringLiteral("Ergebnis")) +
            QStringLiteral("</tr>");
        for (std::size_t i = 0; i < c.seife.size(); ++i) {
            const Seifentitration& t = c.seife[i];
            zeilen += QStringLiteral("<tr>") + zelle(QString::number(i + 1)) +
                      zelle(zahl_text(t.einwaage), true) + zelle(zahl_text(t.normalitaet), true) +
                      zelle(zahl_text(t.menge), true) +
                      zelle(i < seife.ergebnisse.size() ? ppm_text(seife.ergebnisse[i])
                                                        : QStringLiteral("–"),
                            true) +
                      QStringLiteral("</tr>");
        }
        teil += tabelle(zeilen);
        teil += QStringLiteral("<p><b>Seife Mittelwert: %1</b>")
                    .arg(seife.mittel ? ppm_text(*seife.mittel) : QStringLiteral("–"));
        if (seife.wiederholen)
            teil += QStringLiteral(" &nbsp; <b>Titration wiederholen</b> (die Ergebnisse weichen "
                                   "mehr als 5 % vom Mittelwert ab)");
        teil += QStringLiteral("</p>");
    }
    // An empty conversion text is shown as "nicht gemacht".
    const QString umsetzung = Chargenanzeige::umsetzungstext(a.qualitaet, c.ausfall_ml);
    auto paar = [](const QString& name, const QString& wert) {
        return zelle(QStringLiteral("<b>%1</b>").arg(name)) + zelle(wert);
    };
    teil +=
        tabelle(QStringLiteral("<tr>") +
                paar(QStringLiteral("Umsetzungsprobe 3/27"),
                     umsetzung.isEmpty() ? QStringLiteral("nicht gemacht") : umsetzung) +
                paar(QStringLiteral("Waschwasser"),
                     c.waschbild ? utf8(waschbild_text(*c.waschbild)) : QStringLiteral("–")) +
                QStringLiteral("</tr><tr>") +
                paar(QStringLiteral("Kraftstoff gewonnen"),
                     wert_oder_leer(c.kraftstoff_liter, QStringLiteral(" l"))) +
                paar(QStringLiteral("Ausbeute"), wert_oder_leer(a.ausbeute, QStringLiteral(" %"))) +
                QStringLiteral("</tr>"));
    if (a.qualitaet.nachbehandlung_noetig)
        teil += QStringLiteral("<p><b>%1</b></p>").arg(utf8(nachbehandlung_text));
    if (!c.pruefnotizen.empty())
        teil += QStringLiteral("<p style=\"white-space: pre-wrap;\"><b>Notizen zu den "
                               "Prüfungen:</b> %1</p>")
                    .arg(html(c.pruefnotizen));
    return teil;
}

// The material cost at the prices the batch stored: each kind with its price, what was used and
// what it cost; the sum and the cost per litre; the kinds without a price; the limits passed.
QString kostenteil(const Charge& c, const Chargenauswertung& a) {
    // The used amount for each cost kind, in Kostenart order. The last entry is 1 because that
    // kind is charged once per batch. einheiten is parallel to it, and both are read at every
    // index below kostenartanzahl.
    const double mengen[] = {a.verbrauch.oel_liter, a.verbrauch.methanol_kg,
                             a.verbrauch.katalysator_kg, 1};
    const char* const einheiten[] = {" l", " kg", " kg", " Charge"};
    QString kopf = QStringLiteral("<tr>") + kopfzelle(QStringLiteral("Kosten"));
    QString preise = QStringLiteral("<tr>") + zelle(QStringLiteral("<b>Preis × Verbrauch</b>"));
    QString posten = QStringLiteral("<tr>") + zelle(QStringLiteral("<b>Betrag</b>"));
    // Three rows are built side by side, one cell per cost kind in each: the headings, price times
    // use, and the amount. Their end tags are added when the table is put together.
    for (std::size_t i = 0; i < kostenartanzahl; ++i) {
        kopf += kopfzelle(utf8(kostenart_text(static_cast<Kostenart>(i))));
        preise += zelle((c.preise[i] ? geld_text(*c.preise[i]) : QStringLiteral("–")) +
                            QStringLiteral(" × ") + zahl_text(zahl_runden(mengen[i], 3)) +
                            utf8(einheiten[i]),
                        true);
        posten +=
            zelle(a.kosten.posten[i] ? geld_text(*a.kosten.posten[i]) : QStringLiteral("–"), true);
    }
    const QString ende = QStringLiteral("</tr>");
    QString teil = tabelle(kopf + ende + preise + ende + posten + ende);
    teil += QStringLiteral("<p><b>Materialkosten: %1</b> &nbsp; <b>je Liter Kraftstoff: %2</b>")
                .arg(a.kosten.material ? geld_text(*a.kosten.material) : QStringLiteral("–"),
                     a.kosten.je_liter ? geld_text(*a.kosten.je_liter) : QStringLiteral("–"));
    // The text naming the kinds without a price is escaped, because the HTML is built from it
    // here.
    const QString ohne = Chargenanzeige::ohnePreisText(a.kosten);
    if (!ohne.isEmpty())
        teil += QStringLiteral(" &nbsp; ") + ohne.toHtmlEscaped();
    teil += QStringLiteral("</p>");
    // Each limit that was passed gets its own paragraph.
    for (const Grenzverletzung& v : a.grenzverletzungen)
        teil += QStringLiteral("<p><b>Grenzwert überschritten:</b> %1</p>")
                    .arg(QString::fromStdString(v.text).toHtmlEscaped());
    return teil;
}

} // namespace

QString zahl_text(double wert) {
    return QString::fromStdString(zahl_anzeigen(wert));
}

QString kg_aus_gramm(double gramm) {
    // The grams are divided by 1000 and then rounded by zahl_runden with 3; for example, 12345.6 g
    // becomes 12.3456 before rounding.
    return zahl_text(zahl_runden(gramm / 1000, 3)) + QStringLiteral(" kg");
}

QString geld_text(double betrag) {
    // No grouping, as every other number of the program.
    return QString::number(betrag, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')) +
           QStringLiteral(" €");
}

QString ppm_text(double ppm) {
    return zahl_text(ppm) + QStringLiteral(" ppm");
}

QString datum_deutsch(const std::string& iso) {
    // An ISO date becomes day.month.year. Text that is not a valid ISO date is returned unchanged,
    // so a bad stored date is still shown.
    const QDate datum = QDate::fromString(QString::fromStdString(iso), Qt::ISODate);
    return datum.isValid() ? datum.toString(QStringLiteral("dd.MM.yyyy"))
                           : QString::fromStdString(iso);
}

QString chargenblatt_html(const Charge& c, const Chargenauswertung& a) {
    QString s = QStringLiteral("<html><body>");
    // The batch number is escaped because it is entered text.
    s += QStringLiteral("<h1>Charge %1 vom %2</h1>").arg(html(c.nummer), datum_deutsch(c.datum));

    // The oil.
    const QString oel = a.oel_gramm ? kg_aus_gramm(*a.oel_gramm) : QStringLiteral("–");
    auto paar = [](const QString& name, const QString& wert) {
        return zelle(QStringLiteral("<b>%1</b>").arg(name)) + zelle(wert);
    };
    s += QStringLiteral("<h2>Öl</h2>") +
         tabelle(QStringLiteral("<tr>") +
                 paar(QStringLiteral("Ölquelle"),
                      c.oelquelle.empty() ? QStringLiteral("–") : html(c.oelquelle)) +
                 paar(QStringLiteral("Stand"), utf8(zustand_text(c.zustand))) +
                 QStringLiteral("</tr><tr>") +
                 paar(QStringLiteral("Menge"), wert_oder_leer(c.oel_liter, QStringLiteral(" l"))) +
                 paar(QStringLiteral("Dichte"), wert_oder_leer(c.dichte, QStringLiteral(" kg/l"))) +
                 QStringLiteral("</tr><tr>") + paar(QStringLiteral("Masse"), oel) +
                 paar(QStringLiteral("Glycerin abgelassen"),
                      wert_oder_leer(c.glycerin_kg, QStringLiteral(" kg"))) +
                 QStringLiteral("</tr>"));

    // The titrations and the hint drawn from the FFA mean.
    s += titrationsteil(ffa_titration, c.ffa, a.ffa);
    // The hint from the FFA mean appears only when the evaluation chose a procedure.
    if (a.verfahren)
        s += QStringLiteral("<p>Hinweis: %1</p>")
                 .arg(utf8(verfahren_hinweis(*a.verfahren)).toHtmlEscaped());
    s += titrationsteil(kat_titration, c.kat, a.kat);

    // The two stages, with the inputs they were computed from.
    const QString kat = mit_einheit(a.kat.mittel, kat_titration.einheit);
    // With QString::arg taking several values, each %n is replaced at every place it occurs, so %1
    // (the oil) and %5 (the catalyst) each fill both lines.
    s += QStringLiteral("<h2>Umesterung</h2><p>1. Umesterung: Öl %1, freie Fettsäure %2, "
                        "Peroxidzahl %3, Methanolfaktor %4, Katalysatorkonzentration %5, "
                        "Temperatur %6<br>2. Umesterung: Öl %1, Katalysatorkonzentration %5, "
                        "Temperatur %7</p>")
             .arg(oel, mit_einheit(a.ffa.mittel, ffa_titration.einheit),
                  wert_oder_leer(c.peroxidzahl), wert_oder_leer(c.methanolfaktor), kat,
                  wert_oder_leer(c.temperatur_1), wert_oder_leer(c.temperatur_2));
    if (a.erst_nach_vorbehandlung)
        s += QStringLiteral("<p><b>Erst nach Vorbehandlung:</b> das Öl hat über 5 % FFA. Die "
                            "Mengen gelten für das Öl nach der sauren Vorbehandlung "
                            "(Veresterung), nicht für das Öl, wie es ist.</p>");
    s += stufenteil(a.erste, a.zweite, a.erst_nach_vorbehandlung);

    s += kraftstoffteil(c, a);
    s += kostenteil(c, a);

    s += QStringLiteral("<h2>Notizen</h2><p style=\"white-space: pre-wrap;\">%1</p>")
             .arg(c.notizen.empty() ? QStringLiteral("–") : html(c.notizen));

    // The text "Unterschrift" at the start of this cell is what unterschrift_bei_den_zahlen
    // searches for, just as it searches for the level-2 heading "Umesterung". If either text
    // changes, the page-break step finds nothing and leaves the layout as it is.
    s += QStringLiteral("<table width=\"100%\" cellpadding=\"4\" style=\"margin-top: 12px;\"><tr>"
                        "<td width=\"40%\">Datum: __________________</td>"
                        "<td>Unterschrift: ____________________________</td>"
                        "</tr></table>");
    s += QStringLiteral("</body></html>");
    return s;
}

namespace {

// The block of the document that begins with this text (a heading, the signature's cell).
QTextBlock block_mit(const QTextDocument& dokument, const QString& anfang, int ueberschrift = 0) {
    // A block that begins with the text is preferred. When ueberschrift is not 0, the block must
    // also be a heading of that level.
    for (QTextBlock b = dokument.begin(); b.isValid(); b = b.next())
        if (b.text().startsWith(anfang) &&
            (ueberschrift == 0 || b.blockFormat().headingLevel() == ueberschrift))
            return b;
    // If no block begins with the text, the block holding its first occurrence anywhere is used;
    // this fallback does not check the heading level.
    const QTextCursor fund = dokument.find(anfang);
    return fund.isNull() ? QTextBlock() : fund.block();
}

int seite_von(const QTextDocument& dokument, const QTextBlock& block) {
    // The page is the block's top edge divided by the page height and truncated, counted from 0.
    // For example, a top of 1500 with a page height of 1000 gives page 1, the second page.
    return static_cast<int>(dokument.documentLayout()->blockBoundingRect(block).top() /
                            dokument.pageSize().height());
}

// The signature signs the figures: when it would stand on a page without the stages'
// quantities, the stages begin a new page, so that quantities, notes and signature stand
// together (as far as they fit on one page).
void unterschrift_bei_den_zahlen(QTextDocument& dokument) {
    const QTextBlock stufen = block_mit(dokument, QStringLiteral("Umesterung"), 2);
    const QTextBlock unterschrift = block_mit(dokument, QStringLiteral("Unterschrift"));
    // Without both blocks, the layout is left as it is.
    if (!stufen.isValid() || !unterschrift.isValid())
        return;
    const int stufenseite = seite_von(dokument, stufen);
    if (seite_von(dokument, unterschrift) == stufenseite)
        return;
    // A page break is placed before the stages heading.
    QTextCursor cursor(stufen);
    const QTextBlockFormat vorher = stufen.blockFormat();
    QTextBlockFormat umbruch = vorher;
    umbruch.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.setBlockFormat(umbruch);
    // No better when they do not fit on one page together: then as before.
    if (seite_von(dokument, block_mit(dokument, QStringLiteral("Unterschrift"))) !=
        seite_von(dokument, block_mit(dokument, QStringLiteral("Umesterung"), 2)))
        cursor.setBlockFormat(vorher);
}

} // namespace

void chargenblatt_ausgeben(const Charge& charge, const Chargenauswertung& auswertung,
                           QPagedPaintDevice& geraet) {
    // A4 portrait with margins in millimetres: 20 on the left and 15 on the top, right and bottom.
    geraet.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(20, 15, 15, 15), QPageLayout::Millimeter));
    // Each page: the document's part, and below it a line with the batch and the page.
    seiten_drucken(
        geraet, 9,
        QStringLiteral("h1 { font-size: 15pt; margin-top: 0px; margin-bottom: 4px; } "
                       "h2 { font-size: 10.5pt; margin-top: 6px; margin-bottom: 2px; } "
                       "p { margin-top: 2px; margin-bottom: 2px; } "
                       "th { background-color: #e8e8e8; font-size: 8pt; }"),
        [&](QTextDocument& d) {
            d.setHtml(chargenblatt_html(charge, auswertung));
            // The page break is decided on the document after its HTML is set, because the
            // decision measures the laid-out blocks.
            unterschrift_bei_den_zahlen(d);
        },
        [&](int seite, int seiten) {
            // The footer on each page, for example "Charge 12 – Seite 2 von 3".
            return QStringLiteral("Charge %1 – Seite %2 von %3")
                .arg(QString::fromStdString(charge.nummer))
                .arg(seite)
                .arg(seiten);
        });
}
