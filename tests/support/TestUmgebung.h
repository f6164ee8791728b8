#pragma once

#include "tests/support/Testordner.h"
#include "windows/Umgebung.h"

#include <QPalette>
#include <QPointer>
#include <QString>

#include <deque>
#include <functional>
#include <ostream>
#include <utility>
#include <vector>

class Eingabefeld;
class Kindfenster;
class QLabel;
class QPushButton;

// Readable failure output for texts.
void PrintTo(const QString& text, std::ostream* os);

// Dialogs answered from a script: every message, question and input box is recorded, questions
// and input boxes take the next scripted answer. An unscripted question or input box fails the
// test.
class TestDialoge : public Dialoge {
public:
    enum class Art { meldung, frage, aenderungen, eingabe, datei, drucken, ordner };
    struct Aufruf {
        Art art;
        QString text; // the message, question or prompt; the proposed file
        QString titel;
        Symbol symbol = Symbol::keins;
    };

    void meldung(QWidget* eltern, const QString& text, const QString& titel,
                 Symbol symbol) override;
    bool frage(QWidget* eltern, const QString& text, const QString& titel) override;
    Aenderungswahl aenderungenFrage(QWidget* eltern, const QString& text,
                                    const QString& titel) override;
    std::optional<QString> eingabe(QWidget* eltern, const QString& aufforderung,
                                   const QString& titel) override;
    std::optional<QString> dateiSpeichern(QWidget* eltern, const QString& titel,
                                          const QString& vorschlag, const QString& filter) override;
    // Prints into the next scripted PDF file, as the print dialog's "print to file" does.
    bool druckdialog(QWidget* eltern, QPrinter& drucker) override;
    std::optional<QString> ordnerWaehlen(QWidget* eltern, const QString& titel,
                                         const QString& vorschlag) override;

    // The calls of one kind, in their order.
    std::vector<Aufruf> nur(Art art) const;

    std::deque<bool> antworten;                  // for questions: true is Yes
    std::deque<Aenderungswahl> wahlen;           // for questions about unsaved changes
    std::deque<std::optional<QString>> eingaben; // for input boxes: nothing is Cancel
    std::deque<std::optional<QString>> dateien;  // for file questions: nothing is Cancel
    std::deque<std::optional<QString>> drucke;   // for print dialogs: a PDF file, nothing is Cancel
    std::deque<std::optional<QString>> ordnerwahlen; // for folder choices: nothing is Cancel
    std::vector<Aufruf> aufrufe;

    // Runs once when a message is shown, before it returns (the state of the window while the
    // modal box would be open can be checked there).
    std::function<void(const Aufruf&)> bei_meldung;
    // Runs for every message, question and input box while it is "open", before it returns.
    std::function<void(const Aufruf&)> waehrend_offen;
};

class TestShell : public Shell {
public:
    bool oeffnen(const QString& ziel) override {
        geoeffnet.push_back(ziel);
        return gelingt;
    }
    std::vector<QString> geoeffnet;
    bool gelingt = true; // false: no program can be started for what is opened
};

class TestUhr : public Uhr {
public:
    QString datum() const override { return datum_text; }
    QString zeit() const override { return zeit_text; }
    // A test's clock ticks often, so that a changed text shows at once.
    int msBisZurNaechstenSekunde() const override { return 10; }
    QString datum_text = QStringLiteral("06.12.2026");
    QString zeit_text = QStringLiteral("14:05:09");
};

// Fake dialogs, shell and clock, and an empty program directory of its own.
struct TestUmgebung {
    TestUmgebung();

    TestDialoge dialoge;
    TestShell shell;
    TestUhr uhr;
    Speicher speicher;
    Testordner ordner;
    Umgebung umgebung;

    std::filesystem::path pfad(const char* datei) const { return ordner / datei; }

    // The store as the loader leaves it for a typical settings file.
    void speicherBelegen(const char* oben = "2040", const char* links = "1920",
                         const char* gesamtmasse = "40000", const char* glycerindichte = "1,26");
};

// Types into the widget that has the focus, as a user does, and confirms with the key.
void tippen(const QString& text, Qt::Key taste = Qt::Key_Return);

// A child window opened as the main window opens it: made on the test's own environment (whose
// store the test fills first), shown and made the active window, so that the focus is real. The
// window is deleted with the probe when it is still there.
class Fensterprobe {
public:
    Fensterprobe() = default;
    ~Fensterprobe();
    Fensterprobe(const Fensterprobe&) = delete;
    Fensterprobe& operator=(const Fensterprobe&) = delete;

    // new Fenster(args..., umgebung); aktiv tells whether it became the active window.
    template <typename Fenster, typename... Args> Fenster* oeffnen(Args&&... args) {
        auto* neu = new Fenster(std::forward<Args>(args)..., t.umgebung);
        zeigen(neu);
        return neu;
    }

    // The controls of the open window by their object names; a missing one fails the test.
    Eingabefeld* feld(const QString& name) const;
    QLabel* label(const QString& name) const;
    QPushButton* knopf(const QString& name) const;
    // The text of a label, or "<fehlt>" when there is none of that name.
    QString text(const QString& labelname) const;

    TestUmgebung t;
    QPointer<Kindfenster> fenster;
    bool aktiv = false;

private:
    void zeigen(Kindfenster* neu);
};

// A dark desktop colour scheme for the application while it lives (light text on dark
// windows, fields and buttons); the earlier colours come back afterwards. Windows made meanwhile
// meet it as they would on such a desktop.
class DunklesSchema {
public:
    DunklesSchema();
    ~DunklesSchema();
    DunklesSchema(const DunklesSchema&) = delete;
    DunklesSchema& operator=(const DunklesSchema&) = delete;

private:
    QPalette m_vorher;
};

// The contrast ratio of two colours as the accessibility guidelines define it (1 to 21).
double kontrast(const QColor& a, const QColor& b);

// Every label, text field and button of the window has black text on its background with a
// contrast of at least 4.5 (links only the contrast, a hidden key catcher named in `ausser`
// nothing). Each failure names the control.
void lesbarkeitPruefen(const QWidget& fenster, const QStringList& ausser = {});
