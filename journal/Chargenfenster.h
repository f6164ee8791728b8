#pragma once

#include "calc/charge.h"
#include "journal/Chargenbuch.h"
#include "windows/Kindfenster.h"

#include <array>
#include <memory>
#include <optional>

class QComboBox;
class QCompleter;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The batch journal window "Chargen": the list of all batches on the left, the open batch on
// the right, from the oil's titrations to the glycerin drawn off. Quantities follow every
// change of an input; "Speichern" writes the batch into chargen.db beside the logs. Opened from
// the main window like a calculation window, left by "Zurück", Escape or the frame; a batch
// with unsaved changes is not dropped without asking.
class Chargenfenster : public Kindfenster {
    Q_OBJECT

public:
    explicit Chargenfenster(Umgebung& umgebung);
    ~Chargenfenster() override;

    // The folder of chargen.db: where the logs are.
    static std::filesystem::path ordner(const Umgebung& umgebung);

    // Whether the open batch has changes that are not saved.
    bool geaendert() const { return m_geaendert; }

public slots:
    void neueCharge();
    bool speichern();
    void drucken();
    void alsPdfSpeichern();

protected:
    // Every way back asks first about unsaved changes.
    bool zurueckErlaubt() override;
    void showEvent(QShowEvent* ereignis) override;

private:
    struct Titrationszeile {
        QLineEdit* einwaage;
        QLineEdit* normalitaet;
        QLineEdit* menge;
        QLabel* ergebnis;
    };
    struct Titrationsblock {
        std::array<Titrationszeile, max_titrationen> zeilen;
        QLabel* mittel;
        QLabel* warnung;
    };
    struct Stufenanzeige {
        QLabel* meth;
        QLabel* kat;
        QLabel* methabsolout;
        QLabel* kohabsolout;
    };
    // A number field read: empty is no value; text that is no number is an error.
    struct Feldwert {
        bool gueltig = true;
        std::optional<double> wert;
    };
    enum class Pruefung { nachsichtig, streng };

    // Building, in this order.
    QWidget* listeBauen();
    QWidget* chargeBauen();
    QWidget* titrationBauen(const char* art, const QString& titel,
                            const std::array<QString, 3>& spalten, const QString& einheit,
                            Titrationsblock& block);
    QWidget* stufenBauen();
    QWidget* knoepfeBauen();
    void anordnen(QWidget* liste, QWidget* charge, QWidget* knoepfe);
    void verbinden();

    QLineEdit* zahlfeld(const QString& name, const QString& beschriftung, QGridLayout* raster,
                        int zeile, int spalte, const QString& einheit = {});
    QLabel* ergebnis(const QString& name, const QString& beschriftung);

    // The form and the batch.
    Feldwert feldLesen(QLineEdit* feld) const;
    std::optional<Charge> formularLesen(Pruefung pruefung);
    void formularFuellen(const Charge& charge);
    void neuRechnen();
    void stufeZeigen(const std::optional<Umesterung>& stufe, const Stufenanzeige& anzeige);
    void aenderung();
    void statusZeigen();
    // True when the open batch may be dropped: no changes, or the user let them go.
    bool verwerfenErlaubt(const QString& wozu);

    // The list.
    void listeFuellen(long long auswahl);
    void listeFiltern();
    void auswahlGeaendert();
    void quellenAuffrischen();

    std::optional<Charge> blattCharge();
    QDate heute() const;

    std::unique_ptr<Chargenbuch> m_buch;
    Charge m_charge; // the batch as last loaded or saved; id 0 for a new one
    bool m_geaendert = false;
    bool m_fuellen = false;
    bool m_zustand_gemeldet = false;

    QLineEdit* m_suche;
    QTreeWidget* m_liste;
    QLabel* m_status;

    QLineEdit* m_nummer;
    QDateEdit* m_datum;
    QLineEdit* m_oelquelle;
    QCompleter* m_quellen;
    QComboBox* m_zustand;
    QLineEdit* m_liter;
    QLineEdit* m_dichte;
    QLabel* m_oel_kg;

    Titrationsblock m_ffa;
    Titrationsblock m_kat;
    QLabel* m_hinweis;

    QLineEdit* m_poz;
    QLineEdit* m_mf;
    QLineEdit* m_temp1;
    QLineEdit* m_temp2;
    Stufenanzeige m_erste;
    Stufenanzeige m_zweite;
    QLineEdit* m_glycerin;
    QPlainTextEdit* m_notizen;

    QPushButton* m_neu;
    QPushButton* m_speichern;
    QPushButton* m_drucken;
    QPushButton* m_pdf;
    QPushButton* m_zurueck;
};
