#pragma once

#include "calc/chargeneingabe.h"
#include "journal/Chargenanzeige.h"

#include <QList>
#include <QWidget>

#include <array>

class QComboBox;
class QCompleter;
class QDate;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The open batch in the batch window, from the oil's titrations to the glycerin drawn off: its
// fields laid out in groups (the batch, the two titrations, the stages, glycerin and notes), with
// the labels of the evaluation (Chargenanzeige) beside the inputs they come from. It hands out
// its texts as they are typed and fills itself from a stored batch; the rules of what the texts
// mean are calc's (charge_lesen).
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

    // The fields in the order Tab goes through them.
    QList<QWidget*> tabfolge() const;

signals:
    // An input was changed by the user.
    void geaendert();

private:
    using Zeilenfelder = std::array<QLineEdit*, 3>;
    using Tabellenfelder = std::array<Zeilenfelder, max_titrationen>;

    // Building, in this order.
    QWidget* kopfBauen();
    QWidget* titrationBauen(const Titrationsart& art, Tabellenfelder& felder);
    QWidget* stufenBauen();
    QWidget* restBauen();
    void verbinden();

    QLineEdit* zahlfeld(Zahlfeld feld, const QString& name, QGridLayout* raster, int zeile);
    QLineEdit*& feld(Zahlfeld feld);
    void aenderung();

    Chargenanzeige& m_anzeige;
    bool m_fuellen = false;

    QLineEdit* m_nummer;
    QDateEdit* m_datum;
    QLineEdit* m_oelquelle;
    QCompleter* m_quellen;
    QComboBox* m_zustand;
    std::array<QLineEdit*, zahlfeldanzahl> m_zahlen{};
    Tabellenfelder m_ffa{};
    Tabellenfelder m_kat{};
    QPlainTextEdit* m_notizen;
};
