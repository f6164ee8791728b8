#pragma once

#include "journal/Lagerdialog.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// "Vorrat": the stock of oil (litres), methanol and catalyst (kg). Deliveries with day,
// material, amount and supplier are added with Enter ("Hinzufügen") and deleted after a
// question; each saved batch takes off what it used (its oil and the stored stage quantities).
// Above the deliveries the stock of each material beside the usual batch (the median of the
// latest batches), and a warning when methanol or catalyst is less than that batch needs.
class Vorratsfenster : public Lagerdialog {
    Q_OBJECT

public:
    Vorratsfenster(Umgebung& umgebung, Chargenbuch& buch, QWidget* eltern);

    // Reads the deliveries and the batches' use again and shows them.
    void auffrischen();

private:
    void hinzufuegen();
    void loeschen();
    void einheitZeigen();

    QTreeWidget* m_vorrat;
    QLabel* m_warnung;
    QTreeWidget* m_liste;
    QDateEdit* m_datum;
    QComboBox* m_stoff;
    QLineEdit* m_menge;
    QLabel* m_menge_text;
    QLineEdit* m_lieferant;
    QPushButton* m_hinzufuegen;
    QPushButton* m_loeschen;
};
