#pragma once

#include "Kindfenster.h"
#include "Twipsposition.h"
#include "Umgebung.h"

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

signals:
    // The position is saved; the program ends now.
    void programmende();

protected:
    void closeEvent(QCloseEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    enum class Oeffnung { verdeckend, ueberlagernd };

    void menues_bauen();
    void platzieren();
    void position_merken();
    void uhr_ticken();

    void kind_oeffnen(const std::function<Kindfenster*()>& erzeugen,
                      Oeffnung oeffnung = Oeffnung::verdeckend);
    void kind_zurueck(Rueckkehr rueckkehr);
    void focus_auf_text1();

    void ffa_klick();
    void kat_klick();
    void erste_klick();
    void zweite_klick();
    void glycerin_klick();
    void produktion_klick();
    void glycerinsetup_klick();
    void logloeschen_klick();
    void hilfe_klick();
    void ueber_klick();
    void version_klick();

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
