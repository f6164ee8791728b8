#pragma once

#include "journal/Chargenbuch.h"

#include <QGroupBox>

class Chargenmodell;
class QLineEdit;
class QTimer;
class QTableView;

// The list of all batches in the batch window, newest first, with a search by number or oil
// source. Choosing a batch is announced (gewaehlt); what happens then is the window's affair.
//
// The list reads the journal a page at a time: the newest batches at once, the rest page by
// page whenever the window has no input to handle once it has been drawn, so a journal of many
// years opens as fast as a new one and keys are answered while it is read. A save or a deletion
// changes only its line.
class Chargenliste : public QGroupBox {
    Q_OBJECT

public:
    // Lines read at once, and then per step while the window waits for input.
    static constexpr int erste_seite = 100;
    static constexpr int weitere_seite = 500;

    explicit Chargenliste(QWidget* eltern);

    // Reads the batches of this journal anew; the batch with the id auswahl is chosen (0: none)
    // once its line is there and the search lets it through. Sends no gewaehlt(). The journal
    // is read until the list is complete, so it must outlive the list or a later lesen().
    void lesen(Chargenbuch& buch, long long auswahl);
    // Shows this line (after a save): in place of the batch's line, where the list's order
    // puts it.
    void zeigen(const Chargenzeile& zeile);
    // The batch's line is taken out (after a deletion).
    void entfernen(long long id);
    // Chooses the batch with this id (0: none). Sends no gewaehlt().
    void waehlen(long long id);
    void auswahlAufheben() { waehlen(0); }

    // The limits the lines' results are checked against (flagged in the hint column).
    void grenzenSetzen(const Grenzwerte& grenzen);

    // Whether every batch of the journal has been read.
    bool ganzGelesen() const;

    QLineEdit* suchfeld() const { return m_suche; }
    QTableView* tabelle() const { return m_liste; }
    const Chargenmodell& modell() const { return *m_modell; }

protected:
    // The list's first drawing starts the reading of the rest.
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

signals:
    // The user chose the batch with this id.
    void gewaehlt(long long id);

private:
    void weiterLesen();
    void filtern();
    void auswahlGeaendert();
    // Chooses the chosen batch's line in the view, where it is shown.
    void auswahlZeigen();

    QLineEdit* m_suche;
    QTableView* m_liste;
    Chargenmodell* m_modell;
    QTimer* m_leser;
    Chargenbuch* m_buch = nullptr;
    long long m_gewaehlt = 0;
    // The list chooses a line itself: not the user's choice.
    bool m_still = false;
    // Pages are still to be read; the list has been drawn.
    bool m_weiter = false;
    bool m_gezeichnet = false;
};
