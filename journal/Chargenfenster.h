#pragma once

#include "calc/chargeneingabe.h"
#include "journal/Chargenanzeige.h"
#include "journal/Chargenblattausgabe.h"
#include "journal/Chargenbuch.h"
#include "windows/Kindfenster.h"

#include <memory>
#include <optional>

class Chargenformular;
class Chargenliste;
class QDate;
class QLabel;
class QPushButton;

// The batch journal window "Chargen": the list of all batches on the left (Chargenliste), the
// open batch on the right (Chargenformular, with the evaluation in Chargenanzeige), the commands
// and the batch's state below. Quantities follow every change of an input; "Speichern" writes
// the batch into chargen.db beside the logs, "Drucken …" and "Als PDF speichern …" put out its
// sheet (Chargenblattausgabe). Opened from the main window like a calculation window, left by
// "Zurück", Escape or the frame; a batch with unsaved changes is not dropped without asking.
class Chargenfenster : public Kindfenster, private Chargenblattausgabe::Fenster {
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
    QWidget* knoepfeBauen();
    void anordnen(QWidget* knoepfe);
    void verbinden();

    // The open batch.
    // The form read for saving or printing; on an error the user is told, the field gets the
    // focus, and there is nothing.
    std::optional<Chargenlesung> gepruefteLesung();
    void formularFuellen(const Charge& charge);
    // Shows what the form comes to as it stands, read as while typing.
    void auswertungZeigen();
    void aenderung();
    void statusZeigen();
    // True when the open batch may be dropped: no changes, or the user let them go.
    bool verwerfenErlaubt(const QString& wozu);

    // The list.
    void listeFuellen(long long auswahl);
    // Opens the batch chosen in the list, once unsaved changes are dealt with.
    void auswahlOeffnen(long long id);
    void quellenAuffrischen();

    QDate heute() const;

    // For the sheet.
    bool druckerWaehlen(QPrinter& drucker) override;
    std::optional<QString> dateiWaehlen(const QString& titel, const QString& vorschlag,
                                        const QString& filter) override;
    void fehlerMelden(const QString& text) override;

    std::unique_ptr<Chargenbuch> m_buch;
    Chargenanzeige m_anzeige;
    Chargenblattausgabe m_ausgabe;
    Charge m_charge; // the batch as last loaded or saved; id 0 for a new one
    bool m_geaendert = false;
    bool m_zustand_gemeldet = false;

    Chargenliste* m_liste;
    Chargenformular* m_formular;
    QLabel* m_status;
    QPushButton* m_neu;
    QPushButton* m_speichern;
    QPushButton* m_drucken;
    QPushButton* m_pdf;
    QPushButton* m_zurueck;
};
