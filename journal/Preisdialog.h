#pragma once

#include "journal/Preisliste.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Preise": the journal's price list, each entry with its kind, the day it holds from and its
// amount; an entry is added, changed or deleted from the fields below the list. What is wrong
// with an entry (preis_pruefen) or why the journal refused it is said in the dialog. A batch
// takes the prices in force on its date when it is saved; batches stored before keep theirs.
//
// Opened with open(); geaendert() after every change of the list.
class Preisdialog : public QDialog {
    Q_OBJECT

public:
    Preisdialog(Chargenbuch& buch, const QDate& heute, QWidget* eltern);

signals:
    void geaendert();

private:
    void lesen();
    void zeileGewaehlt();
    // The entry as the fields hold it; the amount nan when it is no number.
    Preis eingabe() const;
    void hinzufuegen();
    void aendern();
    void loeschen();
    void melden(const QString& text, bool fehler);

    Preisliste m_liste;
    std::vector<Preisliste::Eintrag> m_eintraege; // in the order of the table
    QTableWidget* m_tabelle;
    QComboBox* m_art;
    QDateEdit* m_ab;
    QLineEdit* m_betrag;
    QPushButton* m_hinzufuegen;
    QPushButton* m_aendern;
    QPushButton* m_loeschen;
    QLabel* m_meldung;
};
