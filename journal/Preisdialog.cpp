/*
 * Builds the price dialog: a read-only table of the journal's price entries above three fields for
 * kind, start date and amount, with buttons to add, change and delete. Each change goes through
 * the Preisliste m_liste; only when it succeeds is the table read again from the journal and
 * geaendert() emitted, while a failure leaves the table as it was and shows the list's reason in
 * the message line. m_eintraege mirrors the table row for row, so the current row indexes it
 * directly, and lesen() rebuilds both together. Choosing a row copies its entry into the fields,
 * which are then the input for changing it.
 */
#include "journal/Preisdialog.h"

#include "journal/Chargenbuch.h"
#include "journal/Datumsfeld.h"
#include "journal/chargenblatt.h"
#include "numbers/zahlen.h"
#include "windows/bausteine.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

// A number as typed (a point read as the comma); nan when it is none.
double betrag_von(const QString& text) {
    const std::string zahl = punkt_zu_komma(text.trimmed().toStdString());
    if (zahl.empty() || !ist_zahl(zahl))
        return std::nan("");
    return zahl_lesen(zahl);
}

} // namespace

Preisdialog::Preisdialog(Chargenbuch& buch, const QDate& heute, QWidget* eltern)
    : QDialog(eltern)
    , m_liste(buch) {
    setObjectName(QStringLiteral("preise"));
    setWindowTitle(QStringLiteral("Preise"));
    setWindowModality(Qt::WindowModal);
    fensterfarben(this);

    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(beschriftung(
        QStringLiteral("preise_erklaerung"),
        QStringLiteral("Eine Charge erhält beim Speichern die Preise, die an ihrem Datum gelten. "
                       "Später geänderte Preise ändern gespeicherte Chargen nicht."),
        this));
    // The label that beschriftung created is found again by its object name, so that the long
    // explanation wraps within the dialog's width.
    findChild<QLabel*>(QStringLiteral("preise_erklaerung"))->setWordWrap(true);

    // Rows are never edited in the table (NoEditTriggers), only through the fields below. Single
    // row selection makes currentRow() the one entry that the change and delete buttons act on.
    m_tabelle = new QTableWidget(0, 3, this);
    m_tabelle->setObjectName(QStringLiteral("preisliste"));
    m_tabelle->setAccessibleName(QStringLiteral("Preisliste"));
    m_tabelle->setHorizontalHeaderLabels(
        {QStringLiteral("Kostenart"), QStringLiteral("ab Datum"), QStringLiteral("Betrag")});
    m_tabelle->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabelle->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabelle->verticalHeader()->hide();
    m_tabelle->horizontalHeader()->setStretchLastSection(true);
    // Without this, Tab would move between the cells. With it, Tab leaves the table for the next
    // widget in the tab order.
    m_tabelle->setTabKeyNavigation(false);
    m_tabelle->setMinimumSize(380, 180);
    spalte->addWidget(m_tabelle, 1);

    auto* raster = new QGridLayout;
    // Puts a caption above its field in column s of the grid: row 0 holds the captions, row 1 the
    // fields. The buddy lets the caption's & shortcut move focus to the field, and the field's
    // accessible name is derived from the caption text.
    auto beschriftet = [&](QWidget* feld, const QString& name, const QString& text, int s) {
        QLabel* titel = beschriftung(name + QStringLiteral("_text"), text, this);
        titel->setBuddy(feld);
        feld->setObjectName(name);
        feld->setAccessibleName(vorlesename(text));
        raster->addWidget(titel, 0, s);
        raster->addWidget(feld, 1, s);
    };
    m_art = new QComboBox(this);
    // Each item carries its Kostenart as int data; findData in zeileGewaehlt and currentData in
    // eingabe use it to go between entries and items.
    for (Kostenart art :
         {Kostenart::oel, Kostenart::methanol, Kostenart::katalysator, Kostenart::energie})
        m_art->addItem(utf8(kostenart_text(art)), static_cast<int>(art));
    beschriftet(m_art, QStringLiteral("preis_art"), QStringLiteral("&Kostenart"), 0);
    m_ab = new Datumsfeld(heute, this);
    m_ab->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_ab->setCalendarPopup(true);
    m_ab->setLocale(QLocale(QLocale::German, QLocale::Germany));
    beschriftet(m_ab, QStringLiteral("preis_ab"), QStringLiteral("&ab Datum"), 1);
    m_betrag = new QLineEdit(this);
    m_betrag->setAlignment(Qt::AlignRight);
    beschriftet(m_betrag, QStringLiteral("preis_betrag"), QStringLiteral("&Betrag in €"), 2);
    spalte->addLayout(raster);

    auto* reihe = new QHBoxLayout;
    m_hinzufuegen = knopf(QStringLiteral("preis_hinzufuegen"), QStringLiteral("&Hinzufügen"), this);
    m_aendern = knopf(QStringLiteral("preis_aendern"), QStringLiteral("Ä&ndern"), this);
    m_loeschen = knopf(QStringLiteral("preis_loeschen"), QStringLiteral("&Löschen"), this);
    QPushButton* schliessen =
        knopf(QStringLiteral("preise_schliessen"), QStringLiteral("&Schließen"), this);
    for (QPushButton* k : {m_hinzufuegen, m_aendern, m_loeschen})
        reihe->addWidget(k);
    reihe->addStretch(1);
    reihe->addWidget(schliessen);
    spalte->addLayout(reihe);
    m_meldung = beschriftung(QStringLiteral("preis_meldung"), QString(), this);
    m_meldung->setWordWrap(true);
    // Room for two lines is kept even while the message is empty.
    m_meldung->setMinimumHeight(m_meldung->fontMetrics().lineSpacing() * 2);
    m_meldung->setAccessibleName(QStringLiteral("Meldung"));
    spalte->addWidget(m_meldung);

    connect(m_tabelle, &QTableWidget::itemSelectionChanged, this, &Preisdialog::zeileGewaehlt);
    connect(m_hinzufuegen, &QPushButton::clicked, this, &Preisdialog::hinzufuegen);
    connect(m_aendern, &QPushButton::clicked, this, &Preisdialog::aendern);
    connect(m_loeschen, &QPushButton::clicked, this, &Preisdialog::loeschen);
    // Every change is already written when its button is pressed, so closing has nothing left to
    // save.
    connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);

    setTabOrder(m_tabelle, m_art);
    setTabOrder(m_art, m_ab);
    setTabOrder(m_ab, m_betrag);
    setTabOrder(m_betrag, m_hinzufuegen);
    setTabOrder(m_hinzufuegen, m_aendern);
    setTabOrder(m_aendern, m_loeschen);
    setTabOrder(m_loeschen, schliessen);
    // The table is filled before focus goes to the first field.
    lesen();
    m_art->setFocus();
}

// When the list cannot be read, the table is emptied rather than kept, and the reason is shown as
// an error. Since this message comes last, it replaces a success message that hinzufuegen, aendern
// or loeschen set just before calling here.
void Preisdialog::lesen() {
    const std::optional<std::vector<Preisliste::Eintrag>> liste = m_liste.lesen();
    m_eintraege = liste.value_or(std::vector<Preisliste::Eintrag>{});
    m_tabelle->setRowCount(static_cast<int>(m_eintraege.size()));
    for (int z = 0; z < static_cast<int>(m_eintraege.size()); ++z) {
        const Preis& p = m_eintraege[static_cast<std::size_t>(z)].preis;
        auto* betrag = new QTableWidgetItem(geld_text(p.betrag));
        betrag->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_tabelle->setItem(z, 0, new QTableWidgetItem(utf8(kostenart_text(p.art))));
        m_tabelle->setItem(z, 1, new QTableWidgetItem(datum_deutsch(p.ab)));
        m_tabelle->setItem(z, 2, betrag);
    }
    m_tabelle->resizeColumnsToContents();
    // With no selection, zeileGewaehlt disables change and delete and returns early, so the fields
    // keep what they hold.
    m_tabelle->clearSelection();
    zeileGewaehlt();
    if (!liste)
        melden(m_liste.fehler(), true);
}

void Preisdialog::zeileGewaehlt() {
    const int z = m_tabelle->currentRow();
    // Both tests are needed: after clearSelection the current row may still point at a row, so the
    // selection is what decides.
    const bool gewaehlt =
        !m_tabelle->selectedItems().isEmpty() && z >= 0 && z < static_cast<int>(m_eintraege.size());
    m_aendern->setEnabled(gewaehlt);
    m_loeschen->setEnabled(gewaehlt);
    if (!gewaehlt)
        return;
    const Preis& p = m_eintraege[static_cast<std::size_t>(z)].preis;
    m_art->setCurrentIndex(m_art->findData(static_cast<int>(p.art)));
    m_ab->setDate(QDate::fromString(QString::fromStdString(p.ab), Qt::ISODate));
    m_betrag->setText(zahl_text(p.betrag));
}

// The date goes out as ISO text, the same form that zeileGewaehlt reads back with Qt::ISODate.
Preis Preisdialog::eingabe() const {
    return {static_cast<Kostenart>(m_art->currentData().toInt()),
            m_ab->date().toString(Qt::ISODate).toStdString(), betrag_von(m_betrag->text())};
}

// After an error, a plain message gets the dialog's own font and palette back and the "warnung"
// property set to false, so it no longer has the look of the warning before it.
void Preisdialog::melden(const QString& text, bool fehler) {
    m_meldung->setText(text);
    m_meldung->setAccessibleDescription(text);
    if (fehler) {
        warnfarbe(m_meldung);
    } else {
        m_meldung->setFont(font());
        m_meldung->setPalette(palette());
        m_meldung->setProperty("warnung", false);
    }
}

void Preisdialog::hinzufuegen() {
    const Preis p = eingabe();
    // On failure the fields keep their input and focus goes to the amount, so the entry can be
    // corrected and tried again.
    if (!m_liste.hinzufuegen(p)) {
        melden(m_liste.fehler(), true);
        m_betrag->setFocus();
        return;
    }
    melden(QStringLiteral("Preis %1 ab %2 eingetragen.")
               .arg(utf8(kostenart_text(p.art)), datum_deutsch(p.ab)),
           false);
    lesen();
    // Only the amount is cleared; kind and date stay for the next entry.
    m_betrag->clear();
    emit geaendert();
}

void Preisdialog::aendern() {
    const int z = m_tabelle->currentRow();
    // No current row, or one beyond the entries, means there is nothing to change.
    if (z < 0 || z >= static_cast<int>(m_eintraege.size()))
        return;
    const Preis p = eingabe();
    // The entry's id, not its row, tells the list which record to update; all three values come
    // from the fields.
    if (!m_liste.aendern(m_eintraege[static_cast<std::size_t>(z)].id, p)) {
        melden(m_liste.fehler(), true);
        m_betrag->setFocus();
        return;
    }
    melden(QStringLiteral("Preis %1 ab %2 geändert.")
               .arg(utf8(kostenart_text(p.art)), datum_deutsch(p.ab)),
           false);
    lesen();
    emit geaendert();
}

void Preisdialog::loeschen() {
    const int z = m_tabelle->currentRow();
    if (z < 0 || z >= static_cast<int>(m_eintraege.size()))
        return;
    // The entry is copied so that its kind and date can name it in the message. Deleting asks for
    // no confirmation.
    const Preis p = m_eintraege[static_cast<std::size_t>(z)].preis;
    if (!m_liste.loeschen(m_eintraege[static_cast<std::size_t>(z)].id)) {
        melden(m_liste.fehler(), true);
        return;
    }
    melden(QStringLiteral("Preis %1 ab %2 gelöscht.")
               .arg(utf8(kostenart_text(p.art)), datum_deutsch(p.ab)),
           false);
    lesen();
    emit geaendert();
}
