#pragma once

#include "calc/chargeneingabe.h"
#include "journal/Chargenanzeige.h"
#include "journal/Chargenblattausgabe.h"
#include "journal/Chargenbuch.h"
#include "journal/Schirmplatz.h"
#include "journal/Sicherung.h"
#include "windows/Kindfenster.h"

#include <QPointer>

#include <memory>
#include <optional>

class Chargenformular;
class Chargenliste;
class Logauswahl;
class QDate;
class QDialog;
class QHBoxLayout;
class QPushButton;
class Statuszeile;

// The batch journal window "Chargen": the list of all batches on the left (Chargenliste), the
// open batch on the right (Chargenformular, with the evaluation in Chargenanzeige), the batch's
// state and the commands below. Quantities follow every change of an input; "Speichern" writes
// the batch into chargen.db beside the logs, and logs the titrations typed into it as the
// titration windows log theirs; titrations already in a log are taken from it ("FFA aus dem
// Log …"). "Drucken …" and "Als PDF speichern …" put out its sheet (Chargenblattausgabe),
// "Charge löschen" takes a batch out of the journal after a question that names it. "Preise …",
// "Grenzwerte …" and "Summe eines Zeitraums …" open the journal's price list, the limits of the
// fuel's results and the totals of a period, each in its dialog. Opened from
// the main window like a calculation window, left by "Zurück", Escape or the frame; a batch
// with unsaved changes is not dropped without asking. Ctrl+N, Ctrl+S, Ctrl+P and Ctrl+F start a
// batch, save, print and go to the search. "Lager" opens the glycerin pick-ups, the stock of the
// materials and the supplier view over the window.
//
// The window takes the main window's place and moves from it only as far as it must to lie
// wholly on the screen's free area; it is no larger than that area (the batch scrolls).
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
    void loeschen();
    void drucken();
    void alsPdfSpeichern();
    void suchen();
    // Backups: one now, the restore of one chosen from the list, the folder they go to.
    void jetztSichern();
    void sicherungWiederherstellen();
    void sicherungsordnerWaehlen();
    // The journal as CSV files, the year's overview as PDF or CSV.
    void csvExportieren();
    void jahresuebersichtSpeichern();
    // The journal's prices and limits, and the totals of a period, each in its dialog.
    void preiseBearbeiten();
    void grenzwerteBearbeiten();
    void zeitraumSummieren();

protected:
    // Every way back asks first about unsaved changes.
    bool zurueckErlaubt() override;
    void showEvent(QShowEvent* ereignis) override;
    bool event(QEvent* ereignis) override;

private:
    QWidget* knoepfeBauen();
    QPushButton* lagerKnopf(QWidget* leiste);
    void anordnen(QWidget* knoepfe);
    void verbinden();
    void tastenBelegen();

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
    // True when the batch may be saved as it is: its titrations agree and hold no impossible
    // value, or the user wants it saved all the same.
    bool auffaelligesBestaetigt(const Chargenlesung& lesung);
    // Logs each titration the user typed into the batch since it was opened, as the titration
    // windows log theirs, and names its record in the batch.
    void titrationenProtokollieren(const Chargenlesung& lesung, Charge& charge);

    // Titrations from the logs.
    void logWaehlen(const Titrationsart& art);
    void logUebernehmen();

    // The list.
    // Shows the batch's line as stored, chosen.
    void listeZeigen(long long id);
    // Opens the batch chosen in the list, once unsaved changes are dealt with.
    void auswahlOeffnen(long long id);
    void quellenAuffrischen();

    // Prices and limits.
    QHBoxLayout* kraftstoffKnoepfeBauen(QWidget* leiste);
    // Reads the price list and the limits from the journal, and shows the batch with them.
    void kraftstoffLesen();
    // The prices the open batch is costed at: those it stored, while it is shown as stored;
    // else those in force on its date, which it gets when it is saved.
    Preise preiseFuer(const std::string& datum) const;
    // Opens a dialog of the window when none is open.
    bool dialogOeffnen(QDialog* dialog);

    QDate heute() const;

    // Has the journal's pages checked once the window is drawn (or half a second after it was
    // shown), and says what is wrong with a journal that cannot be used or written. Once.
    void buchPruefen();
    // The day's backup, before the first change of the day; a failure is said, the change goes
    // on.
    void taeglichSichern();
    // Restores the backup of that folder name after the questions.
    void wiederherstellen(const std::string& name);

    // For the sheet.
    bool druckerWaehlen(QPrinter& drucker) override;
    std::optional<QString> dateiWaehlen(const QString& titel, const QString& vorschlag,
                                        const QString& filter) override;
    void fehlerMelden(const QString& text) override;

    std::unique_ptr<Chargenbuch> m_buch;
    Sicherung m_sicherung;
    Chargenanzeige m_anzeige;
    Chargenblattausgabe m_ausgabe;
    Charge m_charge; // the batch as last loaded or saved; id 0 for a new one
    bool m_geaendert = false;
    bool m_zustand_gemeldet = false; // the journal is checked and its state said
    Schirmplatz m_schirmplatz;

    Chargenliste* m_liste;
    Chargenformular* m_formular;
    Statuszeile* m_status;
    QPushButton* m_neu;
    QPushButton* m_speichern;
    QPushButton* m_loeschen;
    QPushButton* m_drucken;
    QPushButton* m_pdf;
    QPushButton* m_mehr; // backups and export, as a menu
    QPushButton* m_zurueck;
    QPushButton* m_lager;
    QPointer<Logauswahl> m_logauswahl;
    QPointer<QDialog> m_sicherungsdialog;
    std::vector<Preis> m_preise;
    Grenzwerte m_grenzen;
    // Why the prices or limits could not be read; empty when they were.
    QString m_kraftstofffehler;
    QPushButton* m_preiseKnopf;
    QPushButton* m_grenzwerteKnopf;
    QPushButton* m_summeKnopf;
    QPointer<QDialog> m_kraftstoffdialog;
};
