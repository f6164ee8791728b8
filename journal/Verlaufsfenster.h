#pragma once

#include "windows/Kindfenster.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "journal/Messreihe.h"
#include "journal/Schirmplatz.h"
#include "journal/Verlaufsmodell.h"

#include "calc/verlauf.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

class QComboBox;
class QDateEdit;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;
class Verlaufsdiagramm;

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
    // Stops a reading still going on and waits for it.
    ~Verlaufsseite() override;

    const Art& art() const { return m_art; }
    Verlaufsfilter* filter() const { return m_filter; }
    Verlaufsdiagramm* diagramm() const { return m_diagramm; }
    int gezeigt() const;
    // The older part of a long log is still being read.
    bool liestNoch() const { return m_leser.joinable(); }

signals:
    // The records shown changed (the range of days, or the rest of a long log came in).
    void auswahlGeaendert();

private:
    // The steps of building the page, in their order.
    void lesen(const std::filesystem::path& verzeichnis);
    // A whole log, and for a long one what the other thread made of it already.
    struct Gelesen {
        Verlaufsdaten daten;
        Verlaufsmodell::Ordnungen ordnungen;
        Messreihe reihe;
    };
    // Takes a log read whole: the table, the chart, the damaged sections.
    void uebernehmen(Verlaufsdaten daten);
    void uebernehmen(Gelesen gelesen, bool vorbereitet);
    // The whole of a long log, read on another thread.
    void restGelesen(std::shared_ptr<Gelesen> ganz);
    void zeitraumBauen(const QDate& heute);
    void tabelleBauen();
    void anordnen();

    void zeitraumGeaendert();
    void allesZeigen();
    void anzahlZeigen();

    Art m_art;
    std::size_t m_beschaedigt = 0;
    // A long log: its file, the newest records already shown, and the reading of the rest.
    std::unique_ptr<Logdatei> m_datei;
    Verlaufsdaten m_neueste;
    std::uint64_t m_rest = 0; // bytes before the newest records
    std::atomic<std::uint64_t> m_rest_gelesen{0};
    std::atomic<bool> m_abbrechen{false};
    std::thread m_leser;
    QTimer* m_fortschritt = nullptr;
    // The user chose days while the rest was read: they stay.
    bool m_zeitraum_gewaehlt = false;
    bool m_zeitraum_setzen = false;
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
//
// The window takes the main window's place and moves from it only as far as it must to lie
// wholly on the screen's free area; it is no larger than that area.
class Verlaufsfenster : public Kindfenster {
    Q_OBJECT

public:
    explicit Verlaufsfenster(Umgebung& umgebung);

    Verlaufsseite* seite() const; // the page in front

protected:
    void showEvent(QShowEvent* ereignis) override;
    bool event(QEvent* ereignis) override;

private:
    // The FFA and the catalyst page on the logs in this folder (anew, the same page in front).
    void seitenBauen(const std::filesystem::path& verzeichnis);
    void exportieren();
    void diagrammSpeichern(Verlaufsseite* seite);
    void knoepfePruefen();

    QTabWidget* m_seiten;
    QDate m_heute;
    std::filesystem::path m_umgebung_daten;
    std::vector<std::filesystem::path> m_archive; // oldest first
    QComboBox* m_quelle = nullptr;
    QPushButton* m_exportieren;
    QPushButton* m_diagramm_speichern;
    QLabel* m_meldung;
    Schirmplatz m_schirmplatz;
};
