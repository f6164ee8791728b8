#include "journal/chargenblatt.h"

#include "numbers/zahlen.h"

#include <QAbstractTextDocumentLayout>
#include <QDate>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

QString html(const std::string& text) {
    return QString::fromStdString(text).toHtmlEscaped();
}

QString zelle(const QString& text, bool rechts = false) {
    return QStringLiteral("<td%1>%2</td>")
        .arg(rechts ? QStringLiteral(" align=\"right\"") : QString(), text);
}

QString kopfzelle(const QString& text) {
    return QStringLiteral("<th align=\"left\">%1</th>").arg(text);
}

QString tabelle(const QString& zeilen) {
    return QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" "
                          "width=\"100%\" style=\"border-collapse: collapse;\">") +
           zeilen + QStringLiteral("</table>");
}

QString wert_oder_leer(std::optional<double> wert, const QString& einheit = {}) {
    if (!wert)
        return QStringLiteral("–");
    return zahl_text(*wert) + einheit;
}

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

QString mit_einheit(std::optional<double> wert, const char* einheit) {
    return wert ? zahl_text(*wert) + QLatin1Char(' ') + utf8(einheit) : QStringLiteral("–");
}

QString titrationsteil(const Titrationsart& art, const std::vector<Titrationseingabe>& titrationen,
                       const Titrationsauswertung& auswertung) {
    QString teil = QStringLiteral("<h2>%1</h2>").arg(utf8(art.titel));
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
    auto kg = [](const std::optional<Stufenauswertung>& stufe, const Stufenmenge& menge) {
        return stufe ? kg_aus_gramm(stufe->gramm.*menge.gramm) : QStringLiteral("–");
    };
    auto liter = [](const std::optional<Stufenauswertung>& stufe, const Stufenmenge& menge) {
        if (!menge.liter)
            return QString();
        return stufe ? zahl_text((*stufe).*menge.liter) + QStringLiteral(" l")
                     : QStringLiteral("–");
    };
    const QString zusatz =
        erst_nach_vorbehandlung ? QStringLiteral(" (erst nach Vorbehandlung)") : QString();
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

} // namespace

QString zahl_text(double wert) {
    return QString::fromStdString(zahl_anzeigen(wert));
}

QString kg_aus_gramm(double gramm) {
    return zahl_text(zahl_runden(gramm / 1000, 3)) + QStringLiteral(" kg");
}

QString datum_deutsch(const std::string& iso) {
    const QDate datum = QDate::fromString(QString::fromStdString(iso), Qt::ISODate);
    return datum.isValid() ? datum.toString(QStringLiteral("dd.MM.yyyy"))
                           : QString::fromStdString(iso);
}

QString chargenblatt_html(const Charge& c, const Chargenauswertung& a) {
    QString s = QStringLiteral("<html><body>");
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
    if (a.verfahren)
        s += QStringLiteral("<p>Hinweis: %1</p>")
                 .arg(utf8(verfahren_hinweis(*a.verfahren)).toHtmlEscaped());
    s += titrationsteil(kat_titration, c.kat, a.kat);

    // The two stages, with the inputs they were computed from.
    const QString kat = mit_einheit(a.kat.mittel, kat_titration.einheit);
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

    s += QStringLiteral("<h2>Notizen</h2><p style=\"white-space: pre-wrap;\">%1</p>")
             .arg(c.notizen.empty() ? QStringLiteral("–") : html(c.notizen));

    s += QStringLiteral("<p>&nbsp;</p><table width=\"100%\" cellpadding=\"4\"><tr>"
                        "<td width=\"40%\">Datum: __________________</td>"
                        "<td>Unterschrift: ____________________________</td>"
                        "</tr></table>");
    s += QStringLiteral("</body></html>");
    return s;
}

namespace {

// The block of the document that begins with this text (a heading, the signature's cell).
QTextBlock block_mit(const QTextDocument& dokument, const QString& anfang, int ueberschrift = 0) {
    for (QTextBlock b = dokument.begin(); b.isValid(); b = b.next())
        if (b.text().startsWith(anfang) &&
            (ueberschrift == 0 || b.blockFormat().headingLevel() == ueberschrift))
            return b;
    const QTextCursor fund = dokument.find(anfang);
    return fund.isNull() ? QTextBlock() : fund.block();
}

int seite_von(const QTextDocument& dokument, const QTextBlock& block) {
    return static_cast<int>(dokument.documentLayout()->blockBoundingRect(block).top() /
                            dokument.pageSize().height());
}

// The signature signs the figures: when it would stand on a page without the stages'
// quantities, the stages begin a new page, so that quantities, notes and signature stand
// together (as far as they fit on one page).
void unterschrift_bei_den_zahlen(QTextDocument& dokument) {
    const QTextBlock stufen = block_mit(dokument, QStringLiteral("Umesterung"), 2);
    const QTextBlock unterschrift = block_mit(dokument, QStringLiteral("Unterschrift"));
    if (!stufen.isValid() || !unterschrift.isValid())
        return;
    const int stufenseite = seite_von(dokument, stufen);
    if (seite_von(dokument, unterschrift) == stufenseite)
        return;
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
    geraet.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(20, 15, 15, 15), QPageLayout::Millimeter));
    QPainter maler;
    if (!maler.begin(&geraet))
        return;
    QTextDocument dokument;
    // Laid out in the device's own pixels and fonts: the pages below are the pages printed.
    dokument.documentLayout()->setPaintDevice(&geraet);
    QFont schrift(QStringLiteral("DejaVu Sans"));
    schrift.setPointSizeF(9.5);
    // No ligatures: "fi" stays two letters, for searching and copying from the PDF.
    schrift.setStyleStrategy(QFont::PreferNoShaping);
    dokument.setDefaultFont(schrift);
    dokument.setDefaultStyleSheet(
        QStringLiteral("h1 { font-size: 16pt; } "
                       "h2 { font-size: 11pt; margin-top: 8px; margin-bottom: 2px; } "
                       "th { background-color: #e8e8e8; }"));
    dokument.setDocumentMargin(0);

    // Each page: the document's part, and below it a line with the batch and the page.
    QFont fussschrift = schrift;
    fussschrift.setPointSizeF(8);
    const QFontMetricsF fussmass(fussschrift, &geraet);
    const qreal breite = geraet.width();
    const qreal fuss = fussmass.height() * 2;
    const qreal seitenhoehe = geraet.height() - fuss;
    dokument.setPageSize(QSizeF(breite, seitenhoehe));
    dokument.setHtml(chargenblatt_html(charge, auswertung));
    unterschrift_bei_den_zahlen(dokument);

    const int seiten = dokument.pageCount();
    for (int seite = 0; seite < seiten; ++seite) {
        if (seite > 0)
            geraet.newPage();
        maler.save();
        const QRectF ausschnitt(0, seite * seitenhoehe, breite, seitenhoehe);
        maler.translate(0, -ausschnitt.top());
        maler.setClipRect(ausschnitt);
        QAbstractTextDocumentLayout::PaintContext kontext;
        kontext.clip = ausschnitt;
        kontext.palette.setColor(QPalette::Text, Qt::black);
        dokument.documentLayout()->draw(&maler, kontext);
        maler.restore();
        maler.setFont(fussschrift);
        maler.setPen(Qt::black);
        maler.drawText(QRectF(0, seitenhoehe, breite, fuss), Qt::AlignRight | Qt::AlignBottom,
                       QStringLiteral("Charge %1 – Seite %2 von %3")
                           .arg(QString::fromStdString(charge.nummer))
                           .arg(seite + 1)
                           .arg(seiten));
    }
    maler.end();
}
