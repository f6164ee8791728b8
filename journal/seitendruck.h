#pragma once

#include <QString>

#include <functional>

class QFont;
class QPagedPaintDevice;
class QPainter;
class QTextDocument;

// Lays a text document out on the pages of a printer or PDF writer, each page with a footer
// line below it in the document's font at 8 pt. fuellen gives the document its content once
// its page size is set (laid out in the device's own pixels: the pages counted are the pages
// printed); fusszeile(seite, seiten) is the footer of each page, counted from 1. The painter
// is begun on the device and is ended here.
void seiten_drucken(QTextDocument& dokument, QPagedPaintDevice& geraet, QPainter& maler,
                    const QFont& schrift, const std::function<void(QTextDocument&)>& fuellen,
                    const std::function<QString(int seite, int seiten)>& fusszeile);
