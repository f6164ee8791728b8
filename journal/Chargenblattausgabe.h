#pragma once

#include "calc/chargenauswertung.h"

#include <QString>

#include <filesystem>
#include <optional>

class QPrinter;

// Prints the batch sheet or saves it as a PDF file. The dialogs and the messages go through the
// window it belongs to (Fenster), so that the window knows they are open.
class Chargenblattausgabe {
public:
    // What the sheet needs of its window.
    class Fenster {
    public:
        // The print dialog; false when the user cancelled it.
        virtual bool druckerWaehlen(QPrinter& drucker) = 0;
        // A file dialog for saving; nothing when the user cancelled it.
        virtual std::optional<QString> dateiWaehlen(const QString& titel, const QString& vorschlag,
                                                    const QString& filter) = 0;
        virtual void fehlerMelden(const QString& text) = 0;

    protected:
        ~Fenster() = default;
    };

    // ordner: where the PDF file is proposed.
    Chargenblattausgabe(Fenster& fenster, std::filesystem::path ordner);

    void drucken(const Charge& charge, const Chargenauswertung& auswertung);

    // The file written; nothing when the user cancelled or the file could not be written (which
    // the user has been told).
    std::optional<QString> alsPdfSpeichern(const Charge& charge,
                                           const Chargenauswertung& auswertung);

private:
    Fenster& m_fenster;
    std::filesystem::path m_ordner;
};
