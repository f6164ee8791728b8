#pragma once

#include "calc/charge.h"
#include "calc/verlauf.h"

#include <QDate>
#include <QDialog>

#include <cstddef>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;
struct Titrationsart;

// Chooses titrations of one kind from its log for the batch, so that what was titrated in the
// titration windows is not typed again: the records of the batch's day first, then the older
// ones, newest first, each with its date, time, values and the batch that holds it already.
// The day's records that no batch holds are chosen when the box opens, as many as the batch
// has free rows; "Übernehmen" takes the choice, at most that many.
//
// Opened with open(): it returns at once and says accepted() when the user took a choice.
class Logauswahl : public QDialog {
    Q_OBJECT

public:
    // A record of the log, and the number of the batch that holds it already (empty: none).
    struct Eintrag {
        Titration satz;
        QString charge;
    };

    // The newest records shown; a log holds many more after years.
    static constexpr std::size_t hoechstens = 1000;

    Logauswahl(const Titrationsart& art, std::vector<Eintrag> eintraege, const QDate& tag,
               std::size_t frei, QWidget* eltern);

    const Titrationsart& art() const { return m_art; }

    // The chosen titrations, oldest first, each naming its record.
    std::vector<Titrationseingabe> gewaehlt() const;

    // The record's name as the log's section names it ("06.12.2026 14:05:09").
    static std::string satzname(const Titration& satz);

private:
    void auswahlGeaendert();

    const Titrationsart& m_art;
    std::vector<Eintrag> m_eintraege; // in the order of the list
    std::size_t m_frei;
    QTreeWidget* m_liste;
    QLabel* m_hinweis;
    QPushButton* m_uebernehmen;
};
