#pragma once

#include "windows/Kindfenster.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <filesystem>

class QDateEdit;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class Verlaufsdiagramm;
class Verlaufsfilter;
class Verlaufsmodell;

// One log as a table over a chart of its results, both narrowed to a range of days.
class Verlaufsseite : public QWidget {
    Q_OBJECT

public:
    struct Art {
        const char* name;     // object name of the page: "ffa", "kat"
        const char* logdatei; // "ffa.ini"
        QString titel;        // of the tab
        QString inhalt;       // what the log holds, for the screen reader ("FFA-Titrationen")
        QString einheit;      // of the results ("% FFA")
        QStringList spaltenhilfe;
        QString exportname; // the file name offered for the export
        bool baender;       // the FFA bands under the chart
    };

    // heute: the day an empty log shows.
    Verlaufsseite(const Art& art, const std::filesystem::path& verzeichnis, const QDate& heute,
                  QWidget* eltern);

    const Art& art() const { return m_art; }
    Verlaufsfilter* filter() const { return m_filter; }
    Verlaufsdiagramm* diagramm() const { return m_diagramm; }
    int gezeigt() const;

signals:
    // The records shown changed (the range of days).
    void auswahlGeaendert();

private:
    // The steps of building the page, in their order.
    void lesen(const std::filesystem::path& verzeichnis);
    void zeitraumBauen(const QDate& heute);
    void tabelleBauen();
    void anordnen();

    void zeitraumGeaendert();
    void allesZeigen();
    void anzahlZeigen();

    Art m_art;
    int m_beschaedigt = 0;
    bool m_lesefehler = false;
    QString m_schadensliste;
    Verlaufsmodell* m_modell;
    Verlaufsfilter* m_filter;
    QLabel* m_von_text;
    QLabel* m_bis_text;
    QDateEdit* m_von;
    QDateEdit* m_bis;
    QPushButton* m_alles;
    QTableView* m_tabelle;
    Verlaufsdiagramm* m_diagramm;
    QLabel* m_anzahl;
};

// The history of the FFA and catalyst titrations, one tab per log, opened from the main window
// like a calculation window. "Exportieren …" writes the records shown as CSV, "Diagramm
// speichern …" the chart as a PNG picture or a PDF.
class Verlaufsfenster : public Kindfenster {
    Q_OBJECT

public:
    explicit Verlaufsfenster(Umgebung& umgebung);

    Verlaufsseite* seite() const; // the page in front

private:
    void exportieren();
    void diagrammSpeichern(Verlaufsseite* seite);
    void knoepfePruefen();

    QTabWidget* m_seiten;
    QPushButton* m_exportieren;
    QPushButton* m_diagramm_speichern;
    QLabel* m_meldung;
};
