#pragma once

#include "windows/Twipsposition.h"
#include "windows/Umgebung.h"

#include <QWidget>

#include <initializer_list>

class QLabel;
class QPushButton;

// How a child window hands control back to the main window.
enum class Rueckkehr {
    voll,       // the main window moves to the child's position, is shown, Text1 gets the focus
    schlicht,   // the main window is shown (and enabled) where it was
    freigebend, // the main window, which stayed visible, is enabled; Text1 gets the focus
};

// What every window opened from the main window shares: the grey background, its place
// offset from the main window's stored position, and its way back. Closing the window through
// its frame is its way back too, so the main window never stays hidden or disabled.
class Kindfenster : public QWidget {
    Q_OBJECT

public:
    // The offsets are in twips from the store's oben and links.
    Kindfenster(Umgebung& umgebung, const QString& name, const QString& titel, Rueckkehr rueckkehr,
                int oben_versatz = 0, int links_versatz = 0);

    int oben() const { return m_position.oben(*this); }
    int links() const { return m_position.links(*this); }
    Rueckkehr rueckkehr() const { return m_rueckkehr; }

    // The message for a result that is no finite number and so cannot be shown.
    static QString nichtDarstellbarText();

    // A button named "zurück" that runs the way back.
    QPushButton* zurueckKnopf(const QString& beschriftung = QStringLiteral("Zurück"));

public slots:
    // The way back: for the full return the window's position goes into oben and links first.
    void zurueck();

signals:
    void zurueckgekehrt(Rueckkehr rueckkehr);

protected:
    Umgebung& umgebung() const { return m_umgebung; }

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

private:
    Umgebung& m_umgebung;
    Twipsposition m_position;
    Rueckkehr m_rueckkehr;
    int m_oben_versatz;
    int m_links_versatz;
    bool m_zurueckgekehrt = false;
};
