#pragma once

#include "numbers/kernbibliothek.h"
#include "windows/Twipsposition.h"
#include "windows/Umgebung.h"

#include <QWidget>

#include <initializer_list>
#include <optional>

class QLabel;
class QPrinter;
class QPushButton;

// How a child window hands control back to the main window.
enum class Rueckkehr {
    voll,       // the main window moves to the child's position, is shown, Text1 gets the focus
    schlicht,   // the main window is shown (and enabled) where it was
    freigebend, // the main window, which stayed visible, is enabled; Text1 gets the focus
};

// What every window opened from the main window shares:
// - the grey background with fixed black text (fensterfarben), so a dark desktop scheme cannot
//   put light text on it;
// - its place: the frame's outer corner at the store's position plus its offsets, also under a
//   window manager that draws frames, and its position read back the same way;
// - its way back: the window's button, Escape, and closing the window through its frame;
// - its messages, questions and input boxes (meldung, frage, eingabe): while one of them is
//   open the window does not close by any of its ways back, so nothing deletes the window
//   under its own box;
// - for screen readers it is a window (frame) named by its title.
class KARVOLEN_KERN Kindfenster : public QWidget {
    Q_OBJECT

public:
    // The offsets are in twips from the store's oben and links.
    Kindfenster(Umgebung& umgebung, const QString& name, const QString& titel, Rueckkehr rueckkehr,
                int oben_versatz = 0, int links_versatz = 0);

    int oben() const { return m_position.oben(*this); }
    int links() const { return m_position.links(*this); }
    Rueckkehr rueckkehr() const { return m_rueckkehr; }

    // True while one of the window's messages, questions or input boxes is open.
    bool dialogOffen() const { return m_offene_dialoge > 0; }

    // The window goes without a step of its own (the program ends): hidden and deleted at
    // once, or, while one of its boxes is open, once that box has returned, since the window's
    // code still runs under the box.
    void verwerfen();

    // The message for a result that is no finite number and so cannot be shown.
    static QString nichtDarstellbarText();

    // A button named "zurück" that runs the way back.
    QPushButton* zurueckKnopf(const QString& beschriftung = QStringLiteral("Zurück"));

public slots:
    // The way back: for the full return the window's position goes into oben and links first.
    // It does nothing while a box of the window is open.
    void zurueck();

signals:
    void zurueckgekehrt(Rueckkehr rueckkehr);

protected:
    Umgebung& umgebung() const { return m_umgebung; }

    // The window's boxes; a window asks through these, never through the dialogs directly.
    void meldung(const QString& text, const QString& titel, Symbol symbol = Symbol::keins);
    bool frage(const QString& text, const QString& titel);
    Aenderungswahl aenderungenFrage(const QString& text, const QString& titel);
    std::optional<QString> eingabe(const QString& aufforderung, const QString& titel);
    std::optional<QString> ordnerWaehlen(const QString& titel, const QString& vorschlag);
    std::optional<QString> dateiSpeichern(const QString& titel, const QString& vorschlag,
                                          const QString& filter);
    bool druckdialog(QPrinter& drucker);

    // Asked before every way back but the program's end; a window with something unsaved asks
    // the user here. False keeps the window open.
    virtual bool zurueckErlaubt() { return true; }

    // A result to show: its label, its value and the unit the label shows after the value.
    struct Anzeige {
        QLabel* feld;
        double wert;
        const char* einheit = "";
    };
    // Shows every value, or none of them when one is no finite number (inputs at the edge of
    // what a double holds): then the labels are emptied, so no earlier result stands beside
    // these inputs, and the user is told. True when the values are shown.
    bool ergebnisseZeigen(std::initializer_list<Anzeige> anzeigen);

    // Moves the window to the store's position plus its offsets.
    void platzieren();

    void closeEvent(QCloseEvent* ereignis) override;
    // Escape is the way back, the same step as the window's button.
    void keyPressEvent(QKeyEvent* ereignis) override;
    void showEvent(QShowEvent* ereignis) override;

private:
    // Counts the box as open while it runs.
    class OffenerDialog;

    // The way back itself, once it is allowed.
    void zurueckgehen();

    Umgebung& m_umgebung;
    Twipsposition m_position;
    Rueckkehr m_rueckkehr;
    int m_oben_versatz;
    int m_links_versatz;
    bool m_zurueckgekehrt = false;
    bool m_verworfen = false;
    int m_offene_dialoge = 0;
};
