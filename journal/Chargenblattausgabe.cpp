/*
 * Sends a batch sheet either to a printer the user picks or to a PDF file, drawing both through
 * chargenblatt_ausgeben(). Every dialog and every error message goes through the Fenster given at
 * construction.
 */
#include "journal/Chargenblattausgabe.h"

#include "journal/chargenblatt.h"
#include "pfade/pfadtext.h"

#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <utility>

namespace {

// Characters that no file name on the user's systems may hold.
QString dateiname_aus(const QString& nummer) {
    QString name = nummer.trimmed();
    // Each forbidden character, and each control character below 32, becomes '_': the number "A/7"
    // gives "Charge A_7.pdf". A blank number gives "Charge.pdf".
    for (QChar& z : name)
        if (QStringLiteral("/\\:*?\"<>|").contains(z) || z.unicode() < 32)
            z = QLatin1Char('_');
    return name.isEmpty() ? QStringLiteral("Charge.pdf")
                          : QStringLiteral("Charge %1.pdf").arg(name);
}

QString titel(const Charge& charge) {
    return QStringLiteral("Charge %1").arg(QString::fromStdString(charge.nummer));
}

} // namespace

Chargenblattausgabe::Chargenblattausgabe(Fenster& fenster, std::filesystem::path ordner)
    : m_fenster(fenster)
    , m_ordner(std::move(ordner)) {}

void Chargenblattausgabe::drucken(const Charge& charge, const Chargenauswertung& auswertung) {
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setPageSize(QPageSize(QPageSize::A4));
    drucker.setDocName(titel(charge));
    if (!m_fenster.druckerWaehlen(drucker))
        return;
    chargenblatt_ausgeben(charge, auswertung, drucker);
    // The printer's state is read only after the sheet is drawn. A cancelled dialog has already
    // returned by then, without a message.
    if (drucker.printerState() == QPrinter::Error)
        m_fenster.fehlerMelden(QStringLiteral("Das Chargenblatt konnte nicht gedruckt werden."));
}

std::optional<QString> Chargenblattausgabe::alsPdfSpeichern(const Charge& charge,
                                                            const Chargenauswertung& auswertung) {
    const QString vorschlag =
        pfadtext(m_ordner / pfad_aus(dateiname_aus(QString::fromStdString(charge.nummer))));
    std::optional<QString> ziel = m_fenster.dateiWaehlen(
        QStringLiteral("Als PDF speichern"), vorschlag, QStringLiteral("PDF-Dateien (*.pdf)"));
    if (!ziel || ziel->isEmpty())
        return std::nullopt;
    // The suffix is added only when no ".pdf" ends the name, in any letter case: "blatt" becomes
    // "blatt.pdf", while "blatt.PDF" stays as it is.
    if (!ziel->endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        *ziel += QStringLiteral(".pdf");

    // Written to a temporary file and renamed over the target: never a half-written sheet.
    QSaveFile datei(*ziel);
    bool gut = datei.open(QIODevice::WriteOnly);
    if (gut) {
        {
            // The writer lives only in this inner block, so it is gone before commit() is called.
            QPdfWriter schreiber(&datei);
            schreiber.setTitle(titel(charge));
            schreiber.setCreator(QStringLiteral("Karvolen"));
            schreiber.setResolution(300);
            chargenblatt_ausgeben(charge, auswertung, schreiber);
        }
        // commit() also fails when opening or writing failed. The target is then left as it was,
        // and the user is told.
        gut = datei.commit();
    }
    if (!gut) {
        m_fenster.fehlerMelden(QStringLiteral("Die Datei '%1' konnte nicht geschrieben werden. "
                                              "Das Chargenblatt wurde nicht gespeichert.")
                                   .arg(*ziel));
        return std::nullopt;
    }
    return ziel;
}
