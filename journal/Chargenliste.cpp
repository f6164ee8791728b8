#include "journal/Chargenliste.h"

#include "calc/titration.h"
#include "calc/verfahren.h"
#include "journal/chargenblatt.h"
#include "windows/bausteine.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

enum Spalte {
    spalte_nummer,
    spalte_datum,
    spalte_quelle,
    spalte_ffa,
    spalte_hinweis,
    spalte_zustand
};

// What a batch's line warns of, as the sign in its column (readable without colour) and as the
// sentences of its tooltip and of what a screen reader reads.
struct Warnung {
    QString zeichen;
    QStringList saetze;
};

Warnung warnung_von(const Chargenzeile& z) {
    Warnung w;
    if (z.ffa_mittel && verfahren_fuer(*z.ffa_mittel) == Verfahren::vorbehandlung) {
        w.zeichen += QStringLiteral("V");
        w.saetze << QStringLiteral("FFA über 5 %: Mengen erst nach Vorbehandlung");
    }
    if (z.ffa_wiederholen || z.kat_wiederholen) {
        w.zeichen += QStringLiteral("T");
        QStringList arten;
        if (z.ffa_wiederholen)
            arten << QString::fromUtf8(ffa_titration.titel);
        if (z.kat_wiederholen)
            arten << QString::fromUtf8(kat_titration.titel);
        w.saetze << QStringLiteral("%1 wiederholen (Abweichung über 5 % vom Mittelwert)")
                        .arg(arten.join(QStringLiteral(" und ")));
    }
    if (!w.zeichen.isEmpty())
        w.zeichen = QStringLiteral("⚠ ") + w.zeichen;
    return w;
}

} // namespace

Chargenliste::Chargenliste(QWidget* eltern)
    : QGroupBox(QStringLiteral("Alle Chargen"), eltern) {
    setObjectName(QStringLiteral("chargenliste"));
    auto* spalte = new QVBoxLayout(this);

    QLabel* such_text =
        beschriftung(QStringLiteral("suche_text"), QStringLiteral("Such&en:"), this);
    m_suche = new QLineEdit(this);
    m_suche->setObjectName(QStringLiteral("suche"));
    m_suche->setPlaceholderText(QStringLiteral("Nummer oder Ölquelle"));
    m_suche->setClearButtonEnabled(true);
    m_suche->setAccessibleName(vorlesename(such_text->text()));
    m_suche->setAccessibleDescription(QStringLiteral("Chargen suchen nach Nummer oder Ölquelle"));
    such_text->setBuddy(m_suche);
    auto* suchzeile = new QHBoxLayout;
    suchzeile->addWidget(such_text);
    suchzeile->addWidget(m_suche, 1);
    spalte->addLayout(suchzeile);

    m_liste = new QTreeWidget(this);
    m_liste->setObjectName(QStringLiteral("liste"));
    m_liste->setAccessibleName(QStringLiteral("Liste der Chargen, neueste zuerst"));
    m_liste->setColumnCount(6);
    m_liste->setHeaderLabels({QStringLiteral("Nummer"), QStringLiteral("Datum"),
                              QStringLiteral("Ölquelle"), QStringLiteral("FFA %"),
                              QStringLiteral("Hinweis"), QStringLiteral("Stand")});
    m_liste->headerItem()->setToolTip(
        spalte_hinweis, QStringLiteral("V: FFA über 5 %, Mengen erst nach Vorbehandlung; "
                                       "T: Titration wiederholen"));
    m_liste->setRootIsDecorated(false);
    m_liste->setUniformRowHeights(true);
    m_liste->setAlternatingRowColors(true);
    m_liste->setSelectionMode(QAbstractItemView::SingleSelection);
    m_liste->setAllColumnsShowFocus(true);
    // Every column as wide as its longest text: an oil source is shown whole, and the list
    // scrolls sideways where it is narrower than its columns.
    m_liste->header()->setStretchLastSection(false);
    m_liste->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_liste->setMinimumWidth(300);
    m_liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    spalte->addWidget(m_liste, 1);

    connect(m_suche, &QLineEdit::textChanged, this, &Chargenliste::filtern);
    connect(m_liste, &QTreeWidget::itemSelectionChanged, this, &Chargenliste::auswahlGeaendert);
}

void Chargenliste::fuellen(const std::vector<Chargenzeile>& zeilen, long long auswahl) {
    const QSignalBlocker sperre(m_liste);
    m_liste->clear();
    // The rows are made apart from the list and handed over at once: the view then takes in
    // one insertion, not a change for every cell of every row.
    const QString suche = m_suche->text().trimmed();
    QList<QTreeWidgetItem*> eintraege;
    eintraege.reserve(static_cast<qsizetype>(zeilen.size()));
    m_suchtexte.clear();
    m_suchtexte.reserve(zeilen.size());
    m_verborgen.assign(zeilen.size(), false);
    QTreeWidgetItem* gewaehlt = nullptr;
    for (const Chargenzeile& z : zeilen) {
        auto* eintrag = new QTreeWidgetItem;
        eintrag->setText(spalte_nummer, QString::fromStdString(z.nummer));
        eintrag->setText(spalte_datum, datum_deutsch(z.datum));
        eintrag->setText(spalte_quelle, QString::fromStdString(z.oelquelle));
        eintrag->setToolTip(spalte_quelle, QString::fromStdString(z.oelquelle));
        const Warnung warnung = warnung_von(z);
        eintrag->setText(spalte_hinweis, warnung.zeichen);
        eintrag->setToolTip(spalte_hinweis, warnung.saetze.join(QLatin1Char('\n')));
        eintrag->setData(spalte_hinweis, Qt::AccessibleTextRole,
                         warnung.saetze.isEmpty() ? QStringLiteral("keine Hinweise")
                                                  : warnung.saetze.join(QStringLiteral(". ")));
        eintrag->setText(spalte_ffa, z.ffa_mittel ? zahl_text(*z.ffa_mittel) : QString());
        eintrag->setTextAlignment(spalte_ffa, Qt::AlignRight | Qt::AlignVCenter);
        eintrag->setText(spalte_zustand, QString::fromUtf8(zustand_text(z.zustand)));
        eintrag->setData(0, Qt::UserRole, z.id);
        if (z.id == auswahl)
            gewaehlt = eintrag;
        eintraege.push_back(eintrag);
        m_suchtexte.push_back({eintrag->text(spalte_nummer), eintrag->text(spalte_quelle)});
    }
    m_liste->addTopLevelItems(eintraege);
    if (gewaehlt) {
        m_liste->setCurrentItem(gewaehlt);
        gewaehlt->setSelected(true);
    }
    if (!suche.isEmpty())
        filtern();
}

void Chargenliste::auswahlAufheben() {
    const QSignalBlocker sperre(m_liste);
    m_liste->clearSelection();
    m_liste->setCurrentItem(nullptr);
}

// Compares with the texts kept beside the rows and hides or shows only the rows whose state
// changes: each hidden row costs the view a bookkeeping entry, so a key that changes little
// costs little.
void Chargenliste::filtern() {
    const QString suche = m_suche->text().trimmed();
    const int anzahl = std::min(m_liste->topLevelItemCount(), static_cast<int>(m_suchtexte.size()));
    for (int i = 0; i < anzahl; ++i) {
        const auto& [nummer, quelle] = m_suchtexte[static_cast<std::size_t>(i)];
        const bool passt = suche.isEmpty() || nummer.contains(suche, Qt::CaseInsensitive) ||
                           quelle.contains(suche, Qt::CaseInsensitive);
        if (m_verborgen[static_cast<std::size_t>(i)] == !passt)
            continue;
        m_verborgen[static_cast<std::size_t>(i)] = !passt;
        m_liste->topLevelItem(i)->setHidden(!passt);
    }
}

void Chargenliste::auswahlGeaendert() {
    const QList<QTreeWidgetItem*> auswahl = m_liste->selectedItems();
    if (auswahl.isEmpty())
        return;
    emit gewaehlt(auswahl.front()->data(0, Qt::UserRole).toLongLong());
}
