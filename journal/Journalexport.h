#pragma once

#include "calc/journalexport.h"

#include <QString>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class Chargenbuch;
class QPagedPaintDevice;

// Reads what the export needs from the journal (every batch, the pick-ups, the deliveries, the
// limits) and writes the CSV files and the year's overview as PDF, each through the file layer
// into a temporary file renamed over the target: never a half-written file. The tables
// themselves are made in calc/journalexport.h.
class Journalexport {
public:
    explicit Journalexport(Chargenbuch& buch);

    // Every batch, oldest first (by date, then as they were created); nothing when the journal
    // cannot be read (fehler() says why).
    std::optional<std::vector<Charge>> chargen();
    // The pick-ups and the deliveries (read through Lagerbuch), oldest first; empty for a
    // journal of an older schema.
    std::optional<std::vector<Glycerinabholung>> abholungen();
    std::optional<std::vector<Lieferung>> lieferungen();
    // The limits set; none set in a journal of an older schema.
    std::optional<Grenzwerte> grenzwerte();

    // The whole journal as four CSV files: the batches into ziel, and beside it
    // "<name>-Titrationen.csv", "<name>-Abholungen.csv", "<name>-Lieferungen.csv" (name: ziel
    // without its ending). dichte: the glycerin's density for the pick-ups' litres. The files
    // written; nothing when the journal could not be read or a file not be written (fehler()
    // names it; the files before it are written).
    std::optional<std::vector<std::filesystem::path>>
    csvSchreiben(const std::filesystem::path& ziel, std::optional<double> dichte);

    // The year's overview: as CSV, or as PDF on A4 landscape with the table's header on every
    // page. False and fehler() when the file could not be written.
    bool uebersichtCsvSchreiben(const Jahresuebersicht& uebersicht,
                                const std::filesystem::path& ziel);
    bool uebersichtPdfSchreiben(const Jahresuebersicht& uebersicht,
                                const std::filesystem::path& ziel);

    // Draws the overview onto a device (a PDF writer, a printer).
    static void uebersicht_ausgeben(const Jahresuebersicht& uebersicht, QPagedPaintDevice& geraet);

    const QString& fehler() const { return m_fehler; }

private:
    bool schreiben(const std::filesystem::path& ziel, const std::string& bytes);

    Chargenbuch& m_buch;
    QString m_fehler;
};
