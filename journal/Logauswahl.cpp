/*
 * Lets the user pick log titrations for a batch. The constructor orders the records (the chosen
 * day first, then newest first) and keeps at most hoechstens of them. It fills a multi-select list
 * whose rows each store their index into m_eintraege. It preselects the day's records that no
 * batch holds, up to m_frei. auswahlGeaendert() enables "Übernehmen" only for 1 to m_frei selected
 * rows. gewaehlt() maps the selected rows back through their stored indices and returns them
 * oldest first as Titrationseingabe.
 */
#include "journal/Logauswahl.h"

#include "calc/titration.h"
#include "journal/chargenblatt.h"
#include "windows/bausteine.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

QString text_aus(const std::string& s) {
    return QString::fromStdString(s);
}

enum Spalte {
    spalte_datum,
    spalte_zeit,
    spalte_einwaage,
    spalte_norm,
    spalte_menge,
    spalte_ergebnis,
    spalte_charge
};

// Compares only the calendar day; the time of day does not matter.
bool am_tag(const Zeitpunkt& z, const QDate& tag) {
    return z.jahr == tag.year() && z.monat == tag.month() && z.tag == tag.day();
}

} // namespace

std::string Logauswahl::satzname(const Titration& satz) {
    return datum_text(satz.zeitpunkt) + " " + uhrzeit_text(satz.zeitpunkt);
}

Logauswahl::Logauswahl(const Titrationsart& art, std::vector<Eintrag> eintraege, const QDate& tag,
                       std::size_t frei, QWidget* eltern)
    : QDialog(eltern)
    , m_art(art)
    , m_frei(frei) {
    setObjectName(QStringLiteral("logauswahl"));
    setWindowTitle(QStringLiteral("%1 aus dem Log").arg(utf8(art.titel)));
    setWindowModality(Qt::WindowModal);
    fensterfarben(this);

    // The day's records first, then the others; newest first in both. Stable, so two records
    // of the same second keep the order of the file.
    std::stable_sort(eintraege.begin(), eintraege.end(),
                     [&tag](const Eintrag& a, const Eintrag& b) {
                         // A record of the day comes before any other. Otherwise the newer one
                         // comes first: for the day 06.12, records 05.12 10:00, 06.12 09:00 and
                         // 06.12 14:00 become 06.12 14:00, 06.12 09:00, 05.12 10:00.
                         const bool a_heute = am_tag(a.satz.zeitpunkt, tag);
                         const bool b_heute = am_tag(b.satz.zeitpunkt, tag);
                         if (a_heute != b_heute)
                             return a_heute;
                         return b.satz.zeitpunkt < a.satz.zeitpunkt;
                     });
    // Truncating after the sort keeps the day's records and the newest ones, and drops the oldest.
    if (eintraege.size() > hoechstens)
        eintraege.resize(hoechstens);
    m_eintraege = std::move(eintraege);

    auto* spalten = new QVBoxLayout(this);
    QLabel* titel =
        beschriftung(QStringLiteral("logauswahl_text"),
                     QStringLiteral("&Titrationen aus %1, die vom %2 zuerst (höchstens %3 wählen):")
                         .arg(utf8(art.logdatei), tag.toString(QStringLiteral("dd.MM.yyyy")))
                         .arg(m_frei),
                     this);
    spalten->addWidget(titel);

    m_liste = new QTreeWidget(this);
    m_liste->setObjectName(QStringLiteral("logliste"));
    m_liste->setAccessibleName(QStringLiteral("Titrationen im Log"));
    m_liste->setHeaderLabels({QStringLiteral("Datum"), QStringLiteral("Uhrzeit"),
                              QStringLiteral("Einwaage"), QStringLiteral("Normalität"),
                              QStringLiteral("Titriermenge"), QStringLiteral("Ergebnis"),
                              QStringLiteral("in Charge")});
    m_liste->setRootIsDecorated(false);
    m_liste->setUniformRowHeights(true);
    m_liste->setAlternatingRowColors(true);
    // Extended selection allows several rows with Ctrl and Shift, up to the free rows of the
    // batch.
    m_liste->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_liste->setAllColumnsShowFocus(true);
    m_liste->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    titel->setBuddy(m_liste);
    spalten->addWidget(m_liste, 1);

    const QString einheit = QLatin1Char(' ') + utf8(art.einheit);
    std::size_t vorgewaehlt = 0;
    QTreeWidgetItem* erster = nullptr;
    for (std::size_t i = 0; i < m_eintraege.size(); ++i) {
        const Eintrag& e = m_eintraege[i];
        auto* zeile = new QTreeWidgetItem(m_liste);
        zeile->setText(spalte_datum, text_aus(datum_text(e.satz.zeitpunkt)));
        zeile->setText(spalte_zeit, text_aus(uhrzeit_text(e.satz.zeitpunkt)));
        zeile->setText(spalte_einwaage, zahl_text(e.satz.einwaage_wert));
        zeile->setText(spalte_norm, zahl_text(e.satz.norm_wert));
        zeile->setText(spalte_menge, zahl_text(e.satz.menge_wert));
        // The result is recomputed from the kind's formula with the record's three values.
        zeile->setText(spalte_ergebnis, zahl_text(art.formel(e.satz.einwaage_wert, e.satz.norm_wert,
                                                             e.satz.menge_wert)) +
                                            einheit);
        zeile->setText(spalte_charge, e.charge);
        for (int s = spalte_einwaage; s <= spalte_ergebnis; ++s)
            zeile->setTextAlignment(s, Qt::AlignRight | Qt::AlignVCenter);
        // The row's index into m_eintraege; gewaehlt() finds the record through it, whatever the
        // row order.
        zeile->setData(0, Qt::UserRole, static_cast<qulonglong>(i));
        if (!erster)
            erster = zeile;
        // Only unassigned records of the day, and only while free rows remain. With frei 2 and
        // three such records, the two newest are chosen; with frei 0, none are.
        if (am_tag(e.satz.zeitpunkt, tag) && e.charge.isEmpty() && vorgewaehlt < m_frei) {
            zeile->setSelected(true);
            ++vorgewaehlt;
        }
    }
    // The first row becomes current without changing the preselection.
    if (erster)
        m_liste->setCurrentItem(erster, 0, QItemSelectionModel::NoUpdate);

    m_hinweis = beschriftung(QStringLiteral("logauswahl_hinweis"), QString(), this);
    m_hinweis->setWordWrap(true);
    warnfarbe(m_hinweis);
    spalten->addWidget(m_hinweis);

    auto* knoepfe = new QDialogButtonBox(this);
    m_uebernehmen = knoepfe->addButton(QStringLiteral("Übernehmen"), QDialogButtonBox::AcceptRole);
    m_uebernehmen->setObjectName(QStringLiteral("uebernehmen"));
    // Default, so Enter takes the choice while the button is enabled.
    m_uebernehmen->setDefault(true);
    QPushButton* abbrechen =
        knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    abbrechen->setObjectName(QStringLiteral("abbrechen"));
    spalten->addWidget(knoepfe);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_liste, &QTreeWidget::itemSelectionChanged, this, &Logauswahl::auswahlGeaendert);
    // A double click takes the record it was on, when it is all that may be taken.
    connect(m_liste, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_uebernehmen->isEnabled())
            accept();
    });
    // The preselection happened before the signal was connected, so the button state and hint are
    // set here once by hand.
    auswahlGeaendert();
    m_liste->setFocus();

    const QSize bedarf = sizeHint();
    // Wide enough for all columns plus a margin, and at least 360 high.
    resize(std::max(bedarf.width(), m_liste->header()->length() + 40),
           std::max(bedarf.height(), 360));
}

void Logauswahl::auswahlGeaendert() {
    const std::size_t anzahl = static_cast<std::size_t>(m_liste->selectedItems().size());
    // With frei 3, selecting 4 rows disables the button and the hint asks for at most 3; no
    // selection also disables it.
    m_uebernehmen->setEnabled(anzahl > 0 && anzahl <= m_frei);
    m_hinweis->setText(anzahl > m_frei ? QStringLiteral("Es sind nur %1 Zeilen frei: bitte "
                                                        "höchstens %1 Titrationen wählen.")
                                             .arg(m_frei)
                                       : QString());
}

std::vector<Titrationseingabe> Logauswahl::gewaehlt() const {
    std::vector<const Eintrag*> auswahl;
    for (const QTreeWidgetItem* zeile : m_liste->selectedItems())
        auswahl.push_back(&m_eintraege.at(zeile->data(0, Qt::UserRole).toULongLong()));
    // Into the batch's rows in the order they were titrated.
    std::stable_sort(auswahl.begin(), auswahl.end(), [](const Eintrag* a, const Eintrag* b) {
        return a->satz.zeitpunkt < b->satz.zeitpunkt;
    });
    std::vector<Titrationseingabe> titrationen;
    for (const Eintrag* e : auswahl)
        titrationen.push_back(
            {e->satz.einwaage_wert, e->satz.norm_wert, e->satz.menge_wert, satzname(e->satz)});
    return titrationen;
}
