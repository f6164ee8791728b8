#pragma once

#include <QString>

#include <functional>

class QPagedPaintDevice;
class QTextDocument;

// Lays a text document out on the pages of a printer or PDF writer, whose page layout the
// caller has set, each page with a footer line below it at 8 pt. The document is laid out in
// the device's own pixels and fonts (the pages counted are the pages printed), in DejaVu Sans
// at punkte without ligatures ("fi" stays two letters, for searching and copying from a PDF),
// with the style sheet stil. fuellen gives the document its content once its page size is
// set; fusszeile(seite, seiten) is the footer of each page, counted from 1.
void seiten_drucken(QPagedPaintDevice& geraet, qreal punkte, const QString& stil,
                    const std::function<void(QTextDocument&)>& fuellen,
                    const std::function<QString(int seite, int seiten)>& fusszeile);
