#pragma once

#include "calc/chargeneingabe.h"
#include "journal/Chargenanzeige.h"

#include <QList>
#include <QWidget>

#include <array>
#include <string>
#include <vector>

class QComboBox;
class QCompleter;
class QDate;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The open batch in the batch window, from the oil's titrations to the fuel: its fields laid out
// in two columns of groups (the batch, the stages and the cost on the left, the two titrations,
// glycerin and notes and the fuel's tests and yield on the right), with the labels of the
// evaluation (Chargenanzeige) beside the inputs they come from. It hands out its texts as they
// are typed and fills itself from a stored batch; the rules of what the texts mean are calc's
// (charge_lesen).
//
// Each titration row knows where its titration comes from: a log record it was taken from or
// logged as, or typed by the user since the batch was opened (which the window logs when it
// saves). A row changed by the user is typed again, whatever it held before.
class Chargenformular : public QWidget {
    Q_OBJECT

public:
    Chargenformular(Chargenanzeige& anzeige, QWidget* eltern);

    // The texts as typed (id 0: the form does not know which batch it shows).
    Chargeneingabe eingabe() const;

    // Shows the batch; a batch without a valid date gets ersatzdatum. Sends no geaendert().
    void fuellen(const Charge& charge, const QDate& ersatzdatum);

    // Puts the focus on the field of the error and selects its text.
    void fehlerZeigen(const Eingabefehler& fehler);

    // The oil sources offered while the user types one.
    void quellenAnbieten(const QStringList& quellen);

    // The batch number as typed, without the blanks around it.
    QString nummer() const;
    void nummerFokussieren();
    // The batch's date as the field shows it.
    QDate datum() const;

    // The fields in the order Tab goes through them.
    QList<QWidget*> tabfolge() const;

    // ---- the titration rows and the logs ----

    // The rows of the table whose three fields are empty.
    std::size_t freieZeilen(const Titrationsart& art) const;
    // Writes the titrations, each with its log record, into the empty rows in their order (as
    // many as there are empty rows) and sends geaendert().
    void titrationenEintragen(const Titrationsart& art,
                              const std::vector<Titrationseingabe>& titrationen);
    // True when the user typed the row since the batch was opened and it is in no log yet.
    bool getippt(const Titrationsart& art, std::size_t zeile) const;
    // The row's titration is now in the log as this record. Sends no geaendert(): the window
    // does this while it saves.
    void protokolliert(const Titrationsart& art, std::size_t zeile, const std::string& logsatz);

signals:
    // An input was changed by the user.
    void geaendert();
    // The user asked to take titrations of this kind from its log.
    void ausLogWaehlen(const Titrationsart& art);

private:
    using Zeilenfelder = std::array<QLineEdit*, 3>;
    // One titration table: its fields and, for each row, where its titration comes from.
    struct Tabelle {
        std::array<Zeilenfelder, max_titrationen> felder{};
        std::array<std::string, max_titrationen> logsatz;
        std::array<bool, max_titrationen> getippt{};
        QPushButton* ausLog = nullptr;
    };

    // Building, in this order.
    QWidget* kopfBauen();
    QWidget* titrationBauen(const Titrationsart& art, Tabelle& tabelle);
    QWidget* stufenBauen();
    QWidget* restBauen();
    QWidget* kraftstoffBauen();
    QWidget* kostenBauen();
    void verbinden();

    // A number field with its caption, the caption over so many columns of the row.
    QLineEdit* zahlfeld(Zahlfeld feld, const QString& name, QGridLayout* raster, int zeile,
                        int spalten = 1);
    QLineEdit*& feld(Zahlfeld feld);
    Tabelle& tabelle(const Titrationsart& art);
    const Tabelle& tabelle(const Titrationsart& art) const;
    void aenderung();
    void zeileGeaendert(Tabelle& tabelle, std::size_t zeile);
    void zeileAnzeigen(const Tabelle& tabelle, std::size_t zeile);

    Chargenanzeige& m_anzeige;
    bool m_fuellen = false;

    QLineEdit* m_nummer;
    QDateEdit* m_datum;
    QLineEdit* m_oelquelle;
    QCompleter* m_quellen;
    QComboBox* m_zustand;
    std::array<QLineEdit*, zahlfeldanzahl> m_zahlen{};
    Tabelle m_ffa;
    Tabelle m_kat;
    QPlainTextEdit* m_notizen;
    QComboBox* m_katalysator;
    std::array<Zeilenfelder, max_titrationen> m_seife{};
    QComboBox* m_umsetzung;
    QLineEdit* m_ausfall;
    QComboBox* m_waschbild;
    QPlainTextEdit* m_pruefnotizen;
};
