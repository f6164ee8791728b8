#pragma once

#include "settings/Speicher.h"
#include "settings/ablage.h"

#include <QString>

#include <filesystem>
#include <optional>

class QPrinter;
class QWidget;

// What a window needs of the platform. Windows never open a message box, an input box or the
// shell, never read the clock and never look for the program's directory by themselves; they
// ask these objects, which the program fills with the real thing and a test with a script.

// How a message looks: its icon, or none.
enum class Symbol { keins, information, warnung, kritisch };

// The answer to a question about unsaved changes.
enum class Aenderungswahl { speichern, verwerfen, abbrechen };

class Dialoge {
public:
    virtual ~Dialoge() = default;
    // A modal message with one OK button.
    virtual void meldung(QWidget* eltern, const QString& text, const QString& titel,
                         Symbol symbol) = 0;
    // A modal question with Yes and No, without an icon; true for Yes.
    virtual bool frage(QWidget* eltern, const QString& text, const QString& titel) = 0;
    // A modal question about unsaved changes with "Speichern", "Verwerfen" and "Abbrechen",
    // without an icon. Escape, closing the box and a box gone with its window all mean
    // Abbrechen: nothing typed is lost by a key.
    virtual Aenderungswahl aenderungenFrage(QWidget* eltern, const QString& text,
                                            const QString& titel) = 0;
    // A modal input box without default text; nothing on Cancel.
    virtual std::optional<QString> eingabe(QWidget* eltern, const QString& aufforderung,
                                           const QString& titel) = 0;
    // A modal save dialog that offers vorschlag (a file name, opened in the user's documents, or
    // a whole path) and shows the files of filter ("PDF-Dateien (*.pdf)"); a name typed without
    // an ending gets the filter's, and an existing file is replaced only after the user agreed.
    // The path chosen, nothing on Cancel.
    virtual std::optional<QString> dateiSpeichern(QWidget* eltern, const QString& titel,
                                                  const QString& vorschlag,
                                                  const QString& filter) = 0;
    // The modal print dialog, which sets up the printer; true when the user chose to print.
    virtual bool druckdialog(QWidget* eltern, QPrinter& drucker) = 0;
    // A modal dialog that chooses an existing folder (a USB stick's), opened at vorschlag, or
    // in the user's home folder when vorschlag names none. The folder chosen, nothing on Cancel.
    virtual std::optional<QString> ordnerWaehlen(QWidget* eltern, const QString& titel,
                                                 const QString& vorschlag) = 0;
};

class Shell {
public:
    virtual ~Shell() = default;
    // Hands a file path or a mailto address to the user's default program; false when no
    // program could be started for it.
    virtual bool oeffnen(const QString& ziel) = 0;
};

// The texts of the main window's date and time labels.
class Uhr {
public:
    virtual ~Uhr() = default;
    virtual QString datum() const = 0; // 06.12.2026
    virtual QString zeit() const = 0;  // 14:05:09
    // Milliseconds until the shown second changes, so that a clock can sleep until then.
    virtual int msBisZurNaechstenSekunde() const = 0;
};

// Everything a window is handed at construction: the seams above, the settings store the
// windows share, and where the program's files live: the settings file, the logs and the help
// page (one folder for all beside a portable program, the user's own folders when installed).
struct Umgebung {
    Dialoge& dialoge;
    Shell& shell;
    const Uhr& uhr;
    Speicher& speicher;
    Ablage ablage;
};
