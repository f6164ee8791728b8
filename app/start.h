#pragma once

#include "windows/Kindfenster.h"
#include "windows/Twipsposition.h"
#include "windows/Umgebung.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The main window: date and clock, the six calculation buttons, the menus, and the hidden-
// looking text box Text1 that turns single keys into button clicks. It opens every other
// window and takes control back from it.
class start : public QMainWindow {
    Q_OBJECT

public:
    explicit start(Umgebung& umgebung);

    // Top and left in twips.
    int oben() const { return m_position.oben(*this); }
    int links() const { return m_position.links(*this); }

    // Brings the window the user works in to the front: an open box, else the open child
    // window, else the main window.
    void nachVorne();

signals:
    // The position is saved; the program ends now.
    void programmende();

protected:
    void closeEvent(QCloseEvent* ereignis) override;
    void showEvent(QShowEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    // How a child window is shown: in the main window's place, or over the main window, which
    // stays visible and is disabled.
    enum class Anzeigeart { verdeckend, ueberlagernd };

    // The steps of building the window, in their order.
    QWidget* flaecheBauen();
    void knoepfeBauen(QWidget* flaeche);
    void text1Bauen(QWidget* flaeche);
    void anordnen(QWidget* flaeche);
    void menuesBauen();
    void uhrStarten();

    void platzieren();
    void positionMerken();
    void uhrTicken();

    void kindOeffnen(const std::function<Kindfenster*()>& erzeugen,
                     Anzeigeart art = Anzeigeart::verdeckend);
    void kindZurueck(Rueckkehr rueckkehr);
    void fokusAufText1();

    void ffaKlick();
    void katKlick();
    void ersteKlick();
    void zweiteKlick();
    void glycerinKlick();
    void produktionKlick();
    void verlaufKlick();
    void glycerinsetupKlick();
    void logloeschenKlick();
    void hilfeKlick();
    void ueberKlick();
    void versionKlick();
    void chargenKlick();

    Umgebung& m_umgebung;
    Twipsposition m_position;
    QPointer<Kindfenster> m_kind;
    bool m_beendet = false;

    QLabel* m_datum;
    QLabel* m_zeit;
    QPushButton* m_ffa;
    QPushButton* m_kat;
    QPushButton* m_erste;
    QPushButton* m_zweite;
    QPushButton* m_glycerin;
    QPushButton* m_produktion;
    QPushButton* m_ende;
    QLineEdit* m_text1;
    QTimer* m_timer1;
};
