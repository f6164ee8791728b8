/*
 * Gathers the journal's data for export and writes the files. chargen, abholungen, lieferungen and
 * grenzwerte each clear m_fehler, read through Chargenbuch or a short-lived Lagerbuch or
 * Grenzwertbuch, and copy that reader's error on failure. csvSchreiben runs the three reads, turns
 * them into four CSV texts and writes them one after another through schreiben. The year's
 * overview goes out as CSV, or as a PDF rendered into memory first and then written the same way.
 */
#include "journal/Journalexport.h"

#include "journal/Chargenbuch.h"
#include "journal/Grenzwertbuch.h"
#include "journal/Lagerbuch.h"
#include "journal/seitendruck.h"
#include "pfade/pfadtext.h"
#include "settings/Dateisystem.h"
#include "settings/dateizugriff.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTextDocument>

#include <algorithm>

namespace fs = std::filesystem;

namespace {

// Escapes the text for the HTML table, so a < or & in a cell prints as text.
QString html(const std::string& text) {
    return QString::fromStdString(text).toHtmlEscaped();
}

// The overview as a table whose head the layout repeats on every page.
QString uebersicht_html(const Jahresuebersicht& u) {
    QString s = QStringLiteral("<h1>Jahresübersicht %1</h1>").arg(u.jahr);
    s += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\" border=\"1\" "
                        "style=\"border-collapse: collapse;\"><thead><tr>");
    for (const std::string& spalte : jahresspalten())
        s += QStringLiteral("<th>%1</th>").arg(html(spalte));
    s += QStringLiteral("</tr></thead><tbody>");
    // Appends one row; fett wraps each cell in bold for the totals row. Alignment depends on
    // position, so cells must come in the order of jahresspalten.
    auto zeile = [&](const std::vector<std::string>& zellen, bool fett) {
        s += QStringLiteral("<tr>");
        for (std::size_t i = 0; i < zellen.size(); ++i) {
            // Numbers to the right: the columns from oil to cost per litre.
            const bool zahl = i >= 3 && i <= 8;
            s += QStringLiteral("<td%1>%2%3%4</td>")
                     .arg(zahl ? QStringLiteral(" align=\"right\"") : QString(),
                          fett ? QStringLiteral("<b>") : QString(), html(zellen[i]),
                          fett ? QStringLiteral("</b>") : QString());
        }
        s += QStringLiteral("</tr>");
    };
    for (const Jahreszeile& z : u.zeilen)
        zeile(jahreszellen(z), false);
    // The totals row comes last, after every year row.
    zeile(summenzellen(u), true);
    s += QStringLiteral("</tbody></table>");
    return s;
}

} // namespace

Journalexport::Journalexport(Chargenbuch& buch)
    : m_buch(buch) {}

// One laden call for each listed batch; the first that fails returns nothing and drops the batches
// already loaded.
std::optional<std::vector<Charge>> Journalexport::chargen() {
    m_fehler.clear();
    std::optional<std::vector<Chargenzeile>> liste = m_buch.liste();
    if (!liste) {
        m_fehler = m_buch.fehler();
        return std::nullopt;
    }
    // The list is newest first.
    std::reverse(liste->begin(), liste->end());
    std::vector<Charge> chargen;
    chargen.reserve(liste->size());
    for (const Chargenzeile& z : *liste) {
        std::optional<Charge> c = m_buch.laden(z.id);
        if (!c) {
            m_fehler = m_buch.fehler();
            return std::nullopt;
        }
        chargen.push_back(std::move(*c));
    }
    return chargen;
}

std::optional<std::vector<Glycerinabholung>> Journalexport::abholungen() {
    m_fehler.clear();
    // A Lagerbuch is made for each call; it holds only a reference to the journal and its own
    // error text.
    Lagerbuch lager(m_buch);
    const std::optional<std::vector<Lagerbuch::Abholeintrag>> eintraege = lager.abholungen();
    if (!eintraege) {
        m_fehler = lager.fehler();
        return std::nullopt;
    }
    // The store lists the newest first; the export the oldest.
    std::vector<Glycerinabholung> liste;
    // Walking backwards turns the store's newest-first order into oldest first; the ids are
    // dropped.
    for (auto e = eintraege->rbegin(); e != eintraege->rend(); ++e)
        liste.push_back(e->abholung);
    return liste;
}

std::optional<std::vector<Lieferung>> Journalexport::lieferungen() {
    m_fehler.clear();
    Lagerbuch lager(m_buch);
    const std::optional<std::vector<Lagerbuch::Liefereintrag>> eintraege = lager.lieferungen();
    if (!eintraege) {
        m_fehler = lager.fehler();
        return std::nullopt;
    }
    std::vector<Lieferung> liste;
    for (auto e = eintraege->rbegin(); e != eintraege->rend(); ++e)
        liste.push_back(e->lieferung);
    return liste;
}

// The optional is passed on as it is; m_fehler is set only when lesen gave nothing.
std::optional<Grenzwerte> Journalexport::grenzwerte() {
    m_fehler.clear();
    Grenzwertbuch buch(m_buch);
    std::optional<Grenzwerte> grenzen = buch.lesen();
    if (!grenzen)
        m_fehler = buch.fehler();
    return grenzen;
}

bool Journalexport::schreiben(const fs::path& ziel, const std::string& bytes) {
    Dateisystem& dateien = dateisystem();
    // As every write of the program: through a link to its target, only where the user may
    // write, never a half-written file.
    const Schreibvorgang vorgang(dateien, ziel);
    // When bereit() is false nothing is written. The flag says whether the resolved target is an
    // existing file; atomar_ersetzen gets the bytes through the callback.
    if (vorgang.bereit() && atomar_ersetzen(dateien, vorgang.ziel(),
                                            dateien.art(vorgang.ziel()) == Dateisystem::Art::datei,
                                            [&](Ausgabe& aus) { return aus.schreiben(bytes); }))
        return true;
    // One message for every cause, naming the path as given (ziel), not the resolved target.
    m_fehler = QStringLiteral("Die Datei '%1' konnte nicht geschrieben werden. Bitte prüfen Sie, "
                              "ob der Ordner beschreibbar ist und der Datenträger noch Platz "
                              "hat !")
                   .arg(pfadtext(ziel));
    return false;
}

std::optional<std::vector<fs::path>> Journalexport::csvSchreiben(const fs::path& ziel,
                                                                 std::optional<double> dichte) {
    // All three reads happen before any file is written, so a read failure leaves the disk
    // untouched; each read has already set m_fehler.
    const std::optional<std::vector<Charge>> alle = chargen();
    if (!alle)
        return std::nullopt;
    const std::optional<std::vector<Glycerinabholung>> abgeholt = abholungen();
    if (!abgeholt)
        return std::nullopt;
    const std::optional<std::vector<Lieferung>> geliefert = lieferungen();
    if (!geliefert)
        return std::nullopt;
    // A sibling path from ziel's stem and a suffix. Example: /x/journal.csv gives
    // /x/journal-Titrationen.csv.
    auto daneben = [&](const char* teil) {
        fs::path p = ziel;
        p.replace_filename(ziel.stem().native() + fs::path(teil).native());
        return p;
    };
    // The batches go into ziel first, then the three siblings; writing stops at the first failure,
    // and the files before it stay written.
    const std::pair<fs::path, std::string> dateien[] = {
        {ziel, chargen_csv(*alle)},
        {daneben("-Titrationen.csv"), titrationen_csv(*alle)},
        {daneben("-Abholungen.csv"), abholungen_csv(*abgeholt, dichte)},
        {daneben("-Lieferungen.csv"), lieferungen_csv(*geliefert)},
    };
    std::vector<fs::path> geschrieben;
    for (const auto& [datei, bytes] : dateien) {
        if (!schreiben(datei, bytes))
            return std::nullopt;
        geschrieben.push_back(datei);
    }
    return geschrieben;
}

bool Journalexport::uebersichtCsvSchreiben(const Jahresuebersicht& uebersicht,
                                           const fs::path& ziel) {
    m_fehler.clear();
    return schreiben(ziel, jahresuebersicht_csv(uebersicht));
}

bool Journalexport::uebersichtPdfSchreiben(const Jahresuebersicht& uebersicht,
                                           const fs::path& ziel) {
    m_fehler.clear();
    // Rendered into memory so the PDF goes through schreiben like the CSV files.
    QBuffer puffer;
    puffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter schreiber(&puffer);
        schreiber.setTitle(QStringLiteral("Jahresübersicht %1").arg(uebersicht.jahr));
        schreiber.setCreator(QStringLiteral("Karvolen"));
        schreiber.setResolution(300);
        uebersicht_ausgeben(uebersicht, schreiber);
    }
    const QByteArray& bytes = puffer.data();
    // Copied with an explicit length, since PDF data can contain zero bytes at which a C-string
    // copy would stop.
    return schreiben(ziel, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void Journalexport::uebersicht_ausgeben(const Jahresuebersicht& uebersicht,
                                        QPagedPaintDevice& geraet) {
    // Taking any paged device lets printing and the PDF export share one layout: A4 landscape with
    // 15 mm margins.
    geraet.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                     QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    // seiten_drucken gets a font size, a style sheet, a callback that fills the document and one
    // that gives the text for a page from its number and the page count, such as "Jahresübersicht
    // <jahr> – Seite 2 von 5".
    seiten_drucken(
        geraet, 8.5, QStringLiteral("h1 { font-size: 14pt; } th { background-color: #e8e8e8; }"),
        [&](QTextDocument& d) { d.setHtml(uebersicht_html(uebersicht)); },
        [&](int seite, int seiten) {
            return QStringLiteral("Jahresübersicht %1 – Seite %2 von %3")
                .arg(uebersicht.jahr)
                .arg(seite)
                .arg(seiten);
        });
}
