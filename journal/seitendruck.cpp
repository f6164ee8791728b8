/*
 * Prints one text document page by page. The document is laid out once with a page height that
 * leaves room for the footer. Each page is then drawn by shifting the painter up by that many page
 * heights and clipping to the page's slice, with the footer below it.
 */
#include "journal/seitendruck.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPalette>
#include <QTextDocument>

void seiten_drucken(QPagedPaintDevice& geraet, qreal punkte, const QString& stil,
                    const std::function<void(QTextDocument&)>& fuellen,
                    const std::function<QString(int seite, int seiten)>& fusszeile) {
    QPainter maler;
    // If the device cannot be painted on, nothing is laid out or printed.
    if (!maler.begin(&geraet))
        return;
    QTextDocument dokument;
    dokument.documentLayout()->setPaintDevice(&geraet);
    QFont schrift(QStringLiteral("DejaVu Sans"));
    schrift.setPointSizeF(punkte);
    schrift.setStyleStrategy(QFont::PreferNoShaping);
    dokument.setDefaultFont(schrift);
    dokument.setDefaultStyleSheet(stil);
    dokument.setDocumentMargin(0);

    QFont fussschrift = schrift;
    fussschrift.setPointSizeF(8);
    const QFontMetricsF fussmass(fussschrift, &geraet);
    const qreal breite = geraet.width();
    const qreal fuss = fussmass.height() * 2;
    const qreal seitenhoehe = geraet.height() - fuss;
    dokument.setPageSize(QSizeF(breite, seitenhoehe));
    fuellen(dokument);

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
        // Text is drawn black whatever the default palette holds.
        kontext.palette.setColor(QPalette::Text, Qt::black);
        dokument.documentLayout()->draw(&maler, kontext);
        // Restoring before the footer undoes the shift and clip, so the footer lands at the bottom
        // of the printed page.
        maler.restore();
        maler.setFont(fussschrift);
        maler.setPen(Qt::black);
        maler.drawText(QRectF(0, seitenhoehe, breite, fuss), Qt::AlignRight | Qt::AlignBottom,
                       fusszeile(seite + 1, seiten));
    }
    maler.end();
}
