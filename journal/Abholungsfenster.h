#pragma once

#include "journal/Lagerdialog.h"

#include <optional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// "Glycerinabholungen": the glycerin's way out. The list of pick-ups (day, mass from the
// weighbridge, its litres at the glycerin density of the settings, who took it), newest first;
// the glycerin on site (drained in the batches less picked up) with a warning when it is below
// zero. A pick-up is added with Enter ("Hinzufügen") and deleted after a question. When the
// glycerin loading window computed a load today, "Verladung von heute übernehmen" puts its mass
// at the density into the field, for the user to check against the weighbridge and add.
class Abholungsfenster : public Lagerdialog {
    Q_OBJECT

public:
    Abholungsfenster(Umgebung& umgebung, Chargenbuch& buch, QWidget* eltern);

    // Reads the pick-ups and the batches' glycerin again and shows them.
    void auffrischen();

private:
    void hinzufuegen();
    void loeschen();
    void verladungUebernehmen();
    // The glycerin density of the settings in kg per litre; nothing when it is not set.
    std::optional<double> dichte() const;

    QLabel* m_bestand;
    QLabel* m_warnung;
    QLabel* m_dichte;
    QTreeWidget* m_liste;
    QDateEdit* m_datum;
    QLineEdit* m_masse;
    QLineEdit* m_abholer;
    QPushButton* m_hinzufuegen;
    QPushButton* m_loeschen;
    QPushButton* m_verladung;
};
