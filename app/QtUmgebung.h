#pragma once

#include "windows/Umgebung.h"

#include <filesystem>

class QTranslator;

// The real dialogs, shell and clock behind the windows.

class QtDialoge : public Dialoge {
public:
    void meldung(QWidget* eltern, const QString& text, const QString& titel,
                 Symbol symbol) override;
    bool frage(QWidget* eltern, const QString& text, const QString& titel) override;
    Aenderungswahl aenderungenFrage(QWidget* eltern, const QString& text,
                                    const QString& titel) override;
    std::optional<QString> eingabe(QWidget* eltern, const QString& aufforderung,
                                   const QString& titel) override;
    std::optional<QString> dateiSpeichern(QWidget* eltern, const QString& titel,
                                          const QString& vorschlag, const QString& filter) override;
    bool druckdialog(QWidget* eltern, QPrinter& drucker) override;
    std::optional<QString> ordnerWaehlen(QWidget* eltern, const QString& titel,
                                         const QString& vorschlag) override;
};

class QtShell : public Shell {
public:
    bool oeffnen(const QString& ziel) override;
};

class Systemuhr : public Uhr {
public:
    QString datum() const override;
    QString zeit() const override;
    int msBisZurNaechstenSekunde() const override;
};

// The folder that holds the running executable, as the bytes the file system names it (a
// folder name that is no valid UTF-8 stays as it is). Needs the application object.
std::filesystem::path programmordner();

// Loads Qt's own texts in German (such as the context menu of a text box) into the translator,
// which must live as long as the application, and installs it. False when they are missing.
bool qt_deutsch_laden(QTranslator& uebersetzer);
