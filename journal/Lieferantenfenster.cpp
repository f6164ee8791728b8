/*
 * Builds the table of per-source FFA statistics. lager().oelproben() feeds
 * lieferanten_auswerten(), and each statistic becomes one Zeile. Every sortable column gets its
 * display text plus a Qt::UserRole value that Zeile compares. If the samples cannot be read, the
 * stock's error appears in the warning line and the table stays empty. The constructor lays out
 * the window, fills the table, then sorts it by source.
 */
#include "journal/Lieferantenfenster.h"

#include "calc/lieferanten.h"
#include "calc/verfahren.h"
#include "journal/chargenblatt.h"
#include "windows/bausteine.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The order must match the column captions. fuellen() right-aligns spalte_chargen through
// spalte_schlechteste as a range and colours 0 through spalte_hinweis, so inserting a column
// shifts both ranges.
enum Spalte {
    spalte_quelle,
    spalte_chargen,
    spalte_mittel,
    spalte_streuung,
    spalte_schlechteste,
    spalte_erste,
    spalte_letzte,
    spalte_hinweis
};

QString text_aus(const std::string& s) {
    return QString::fromStdString(s);
}

QString prozent(double wert) {
    return zahl_text(wert) + QStringLiteral(" %");
}

// The band above which the oil needs the pre-treatment: "über 5 %".
QString vorbehandlungsgrenze() {
    // The first band with the pre-treatment procedure gives the bound. Without such a band the
    // result is empty and the texts read "über " with nothing after it.
    for (const Verfahrensband& b : verfahrensbaender)
        if (b.verfahren == Verfahren::vorbehandlung)
            return QStringLiteral("über %1 %").arg(zahl_text(b.von));
    return {};
}

} // namespace

Lieferantenfenster::Lieferantenfenster(Umgebung& umgebung, Chargenbuch& buch, QWidget* eltern)
    : Lagerdialog(QStringLiteral("lieferanten"), QStringLiteral("Lieferanten"), umgebung, buch,
                  eltern) {
    auto* spalten = new QVBoxLayout(this);
    QLabel* titel = beschriftung(
        QStringLiteral("lieferanten_text"),
        QStringLiteral("&FFA je Ölquelle: jede Charge zählt mit dem Mittel ihrer "
                       "FFA-Titrationen, Chargen ohne FFA-Titration zählen nicht. Streuung: "
                       "Standardabweichung der Chargen. Markiert: Mittel %1, das Öl braucht in "
                       "der Regel die saure Vorbehandlung.")
            .arg(vorbehandlungsgrenze()),
        this);
    titel->setWordWrap(true);
    spalten->addWidget(titel);
    m_liste = liste(QStringLiteral("liste"), QStringLiteral("Ölquellen"),
                    {QStringLiteral("Ölquelle"), QStringLiteral("Chargen"),
                     QStringLiteral("FFA-Mittel"), QStringLiteral("Streuung"),
                     QStringLiteral("schlechteste"), QStringLiteral("erste Charge"),
                     QStringLiteral("letzte Charge"), QStringLiteral("Hinweis")});
    // Header clicks sort by that column; Zeile::operator< decides the order.
    m_liste->setSortingEnabled(true);
    m_liste->header()->setSectionsClickable(true);
    // The "&F" in the caption then moves focus to the table.
    titel->setBuddy(m_liste);
    spalten->addWidget(m_liste, 1);
    m_warnung = warnzeile(QStringLiteral("warnung"));
    spalten->addWidget(m_warnung);

    auto* reihe = new QHBoxLayout;
    reihe->addStretch(1);
    QPushButton* schliessen = schliessenKnopf();
    reihe->addWidget(schliessen);
    spalten->addLayout(reihe);

    fuellen();
    // Starts sorted by source name; with no UserRole in that column, Zeile compares the texts by
    // locale.
    m_liste->sortByColumn(spalte_quelle, Qt::AscendingOrder);
    // At least 880 × 400, larger if the content needs it.
    resize(sizeHint().expandedTo(QSize(880, 400)));
    m_liste->setFocus(Qt::OtherFocusReason);
}

void Lieferantenfenster::fuellen() {
    const std::optional<std::vector<Oelprobe>> proben = lager().oelproben();
    if (!proben) {
        // The error text from the stock is shown and nothing is listed.
        warnen(m_warnung, lager().fehler());
        return;
    }
    const std::vector<Lieferantenstatistik> statistik = lieferanten_auswerten(*proben);
    if (statistik.empty())
        warnen(m_warnung, QStringLiteral("Noch keine Charge mit FFA-Titration im Chargenbuch."));
    const QString grenze = vorbehandlungsgrenze();
    for (const Lieferantenstatistik& l : statistik) {
        auto* z = new Zeile(m_liste);
        z->setText(spalte_quelle,
                   l.oelquelle.empty() ? QStringLiteral("(ohne Angabe)") : text_aus(l.oelquelle));
        z->setText(spalte_chargen, QString::number(l.chargen));
        // Stored as double because Zeile compares numerically only when both values are doubles;
        // an int would sort as text, putting "10" before "9".
        z->setData(spalte_chargen, Qt::UserRole, static_cast<double>(l.chargen));
        z->setText(spalte_mittel, prozent(l.mittel));
        z->setData(spalte_mittel, Qt::UserRole, l.mittel);
        if (l.streuung) {
            z->setText(spalte_streuung, prozent(*l.streuung));
            z->setData(spalte_streuung, Qt::UserRole, *l.streuung);
        } else {
            // The dash carries no UserRole value, so ascending order puts these rows first.
            z->setText(spalte_streuung, QStringLiteral("–"));
        }
        z->setText(spalte_schlechteste, prozent(l.schlechteste));
        z->setData(spalte_schlechteste, Qt::UserRole, l.schlechteste);
        z->setText(spalte_erste, datum_deutsch(l.erste));
        // The sort value is the day string as given, not the German text shown; string order
        // follows the date for JJJJ-MM-TT.
        z->setData(spalte_erste, Qt::UserRole, text_aus(l.erste));
        z->setText(spalte_letzte, datum_deutsch(l.letzte));
        z->setData(spalte_letzte, Qt::UserRole, text_aus(l.letzte));
        for (int s = spalte_chargen; s <= spalte_schlechteste; ++s)
            z->setTextAlignment(s, Qt::AlignRight | Qt::AlignVCenter);
        if (l.vorbehandlung) {
            // Marked in words for every reader, and in the warning's dark red and bold.
            z->setText(spalte_hinweis, QStringLiteral("Mittel %1: Vorbehandlung").arg(grenze));
            // Starts from the row's column-0 font, so only the weight changes.
            QFont fett = z->font(0);
            fett.setBold(true);
            for (int s = 0; s <= spalte_hinweis; ++s) {
                // Every column, up to and including the hint, gets the dark red.
                z->setForeground(s, QBrush(QColor(150, 0, 0)));
                z->setFont(s, fett);
            }
        }
    }
    if (m_liste->topLevelItemCount() > 0)
        m_liste->setCurrentItem(m_liste->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
}
