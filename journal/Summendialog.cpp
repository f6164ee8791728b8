/*
 * Sums the batches of a date range for the "Summe eines Zeitraums" dialog. kostenLesen reads each
 * batch of the range through the journal's lesen callback and costs it from its stored quantities
 * and prices. rechnen takes the two date fields, calls kostenLesen, hands the list to
 * zeitraum_summieren, and fills the four result labels and the message line. The constructor
 * builds the grid and connects both date fields to rechnen, so the figures follow every change of
 * a date.
 */
#include "journal/Summendialog.h"

#include "journal/Chargenbuch.h"
#include "journal/Datumsfeld.h"
#include "journal/chargenblatt.h"
#include "windows/Ergebnisfeld.h"
#include "windows/bausteine.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

// An SQL NULL becomes nothing instead of 0, so a quantity or price that was never stored stays
// missing.
std::optional<double> zahl_oder_nichts(const QVariant& v) {
    return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
}

QDateEdit* datumsfeld(const QDate& datum, QWidget* eltern) {
    auto* feld = new Datumsfeld(datum, eltern);
    feld->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    feld->setCalendarPopup(true);
    // A German locale, so the calendar popup's names match the day format.
    feld->setLocale(QLocale(QLocale::German, QLocale::Germany));
    return feld;
}

} // namespace

std::optional<std::vector<Chargenkosten>>
Summendialog::kostenLesen(Chargenbuch& buch, const std::string& von, const std::string& bis) {
    std::vector<Chargenkosten> liste;
    // Costs are read when buch.offen() is false or the journal's version is at least
    // kraftstoff_ab. Otherwise the query selects only the dates, because an older journal has no
    // fuel and price columns.
    const bool mit_kosten = !buch.offen() || buch.version() >= Chargenbuch::kraftstoff_ab;
    const QString sql =
        mit_kosten ? QStringLiteral("SELECT datum, oel_liter, erste_meth, erste_kat, zweite_meth, "
                                    "zweite_kat, kraftstoff_liter, preis_oel, preis_methanol, "
                                    "preis_katalysator, preis_energie FROM charge "
                                    "WHERE datum BETWEEN :von AND :bis")
                   : QStringLiteral("SELECT datum FROM charge WHERE datum BETWEEN :von AND :bis");
    // The callback returns nothing on success or a reason from sqlite_grund. When lesen reports
    // false, kostenLesen returns nothing and rechnen shows buch.fehler().
    const bool gelesen = buch.lesen(
        [&](QSqlQuery& q) -> std::optional<QString> {
            q.prepare(sql);
            // BETWEEN includes both ends. rechnen passes ISO dates, which compare as text in date
            // order.
            q.bindValue(QStringLiteral(":von"), QString::fromStdString(von));
            q.bindValue(QStringLiteral(":bis"), QString::fromStdString(bis));
            if (!q.exec())
                return sqlite_grund(q.lastError());
            while (q.next()) {
                Chargenkosten k;
                k.datum = q.value(0).toString().toStdString();
                if (mit_kosten) {
                    // The stages as stored: their methanol and catalyst are what counts.
                    Charge c;
                    c.oel_liter = zahl_oder_nichts(q.value(1));
                    // Columns 2 and 3 hold the first stage's methanol and catalyst, 4 and 5 the
                    // second's. A stage is set only when both of its values are stored, and its
                    // other two fields are 0.
                    for (auto [stufe, spalte] : {std::pair{&c.erste, 2}, std::pair{&c.zweite, 4}})
                        if (!q.value(spalte).isNull() && !q.value(spalte + 1).isNull())
                            *stufe = Umesterung{q.value(spalte).toDouble(),
                                                q.value(spalte + 1).toDouble(), 0, 0};
                    // The fuel may be missing, and kosten_berechnen receives it as an optional.
                    k.kraftstoff_liter = zahl_oder_nichts(q.value(6));
                    Preise preise;
                    // From column 7 on, the prices in the order the query names them. Each missing
                    // price stays missing in Preise.
                    for (std::size_t i = 0; i < kostenartanzahl; ++i)
                        preise[i] = zahl_oder_nichts(q.value(7 + static_cast<int>(i)));
                    // As the batch window costs it: not without its oil.
                    if (c.oel_liter && *c.oel_liter > 0)
                        k.material =
                            kosten_berechnen(verbrauch_der_charge(c), preise, k.kraftstoff_liter)
                                .material;
                }
                // Every row gives an entry, costed or not, so zeitraum_summieren can count the
                // batches without cost.
                liste.push_back(std::move(k));
            }
            return std::nullopt;
        },
        QStringLiteral("Die Chargen des Zeitraums können nicht gelesen werden."));
    if (!gelesen)
        return std::nullopt;
    return liste;
}

Summendialog::Summendialog(Chargenbuch& buch, const QDate& von, const QDate& bis, QWidget* eltern)
    : QDialog(eltern)
    , m_buch(buch) {
    setObjectName(QStringLiteral("zeitraum"));
    setWindowTitle(QStringLiteral("Summe eines Zeitraums"));
    setWindowModality(Qt::WindowModal);
    fensterfarben(this);

    auto* spalte = new QVBoxLayout(this);
    auto* raster = new QGridLayout;
    int zeile = 0;
    // Each labelled row puts its caption in column 0 and the field in column 1, then moves zeile
    // on. The caption's mnemonic focuses the field, and the field's accessible name comes from
    // vorlesename of the caption.
    auto beschriftet = [&](QWidget* feld, const QString& name, const QString& text) {
        QLabel* titel = beschriftung(name + QStringLiteral("_text"), text, this);
        titel->setBuddy(feld);
        feld->setAccessibleName(vorlesename(text));
        raster->addWidget(titel, zeile, 0);
        raster->addWidget(feld, zeile++, 1);
    };
    m_von = datumsfeld(von, this);
    m_von->setObjectName(QStringLiteral("zeitraum_von"));
    beschriftet(m_von, QStringLiteral("zeitraum_von"), QStringLiteral("&von"));
    m_bis = datumsfeld(bis, this);
    m_bis->setObjectName(QStringLiteral("zeitraum_bis"));
    beschriftet(m_bis, QStringLiteral("zeitraum_bis"), QStringLiteral("&bis"));
    auto wert = [&](const QString& name, const QString& text) {
        Ergebnisfeld* feld = ergebnisfeld(name, text, this);
        // Sized by a sample text plus 16 pixels, so the grid keeps its width as the results
        // change.
        feld->setMinimumWidth(
            feld->fontMetrics().horizontalAdvance(QStringLiteral("1000 Chargen, 100 ohne Kosten")) +
            16);
        // Click focus only: a result can be clicked into and selected, while Tab passes by it.
        feld->setFocusPolicy(Qt::ClickFocus);
        raster->addWidget(beschriftung(name + QStringLiteral("_text"), text, this), zeile, 0);
        raster->addWidget(feld, zeile++, 1);
        return feld;
    };
    m_chargen = wert(QStringLiteral("zeitraum_chargen"), QStringLiteral("Chargen"));
    m_liter = wert(QStringLiteral("zeitraum_liter"), QStringLiteral("Kraftstoff"));
    m_material = wert(QStringLiteral("zeitraum_material"), QStringLiteral("Materialkosten"));
    m_je_liter = wert(QStringLiteral("zeitraum_je_liter"), QStringLiteral("Kosten je Liter"));
    spalte->addLayout(raster);
    m_meldung = beschriftung(QStringLiteral("zeitraum_meldung"), QString(), this);
    m_meldung->setAccessibleName(QStringLiteral("Meldung"));
    m_meldung->setWordWrap(true);
    warnfarbe(m_meldung);
    spalte->addWidget(m_meldung);
    auto* reihe = new QHBoxLayout;
    QPushButton* schliessen =
        knopf(QStringLiteral("zeitraum_schliessen"), QStringLiteral("&Schließen"), this);
    reihe->addStretch(1);
    reihe->addWidget(schliessen);
    spalte->addLayout(reihe);

    // Either date changing reruns the sum. The first run is the explicit call below, so the dialog
    // opens with figures.
    connect(m_von, &QDateEdit::dateChanged, this, &Summendialog::rechnen);
    connect(m_bis, &QDateEdit::dateChanged, this, &Summendialog::rechnen);
    connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);
    rechnen();
    m_von->setFocus();
}

void Summendialog::rechnen() {
    // ISO dates compare as strings in date order, so von > bis below is a date comparison:
    // "2026-12-14" > "2026-12-13".
    const std::string von = m_von->date().toString(Qt::ISODate).toStdString();
    const std::string bis = m_bis->date().toString(Qt::ISODate).toStdString();
    // Everything is cleared first, so an error message never stands beside figures from an earlier
    // range.
    for (QLabel* l : {m_chargen, m_liter, m_material, m_je_liter})
        l->clear();
    m_meldung->clear();
    if (von > bis) {
        m_meldung->setText(QStringLiteral("Das Datum 'von' liegt nach dem Datum 'bis'."));
        return;
    }
    const std::optional<std::vector<Chargenkosten>> kosten = kostenLesen(m_buch, von, bis);
    if (!kosten) {
        m_meldung->setText(m_buch.fehler());
        return;
    }
    const Zeitraumsumme s = zeitraum_summieren(*kosten, von, bis);
    // For example, 12 batches of which 2 had a missing price show "12, davon 2 ohne Kosten".
    m_chargen->setText(
        s.ohne_kosten == 0
            ? QString::number(s.chargen)
            : QStringLiteral("%1, davon %2 ohne Kosten").arg(s.chargen).arg(s.ohne_kosten));
    m_liter->setText(zahl_text(s.kraftstoff_liter) + QStringLiteral(" l"));
    m_material->setText(geld_text(s.material));
    // Without a cost per litre the field shows a dash.
    m_je_liter->setText(s.je_liter ? geld_text(*s.je_liter) : QStringLiteral("–"));
    // The note explains why the material cost can be lower than the batches suggest.
    if (s.ohne_kosten > 0)
        m_meldung->setText(QStringLiteral("Chargen ohne Kosten (ein Preis fehlte beim Speichern) "
                                          "fehlen in den Materialkosten."));
}
