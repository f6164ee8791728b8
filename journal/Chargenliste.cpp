#include "journal/Chargenliste.h"

#include "journal/Chargenmodell.h"
#include "windows/bausteine.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

namespace {

// A table of lines without grid, row headers or cells of their own: a line is chosen whole.
// A table view, not a tree view: a tree lays out every row again when one is inserted or
// removed, a table only moves its row heights, so a save costs the same in a long list.
//
// The columns are as wide as the widest text the model holds in them, read from the model's
// measure instead of from the rows in view: every column shows its longest text whole however
// many batches there are, and a change of the list measures nothing again.
class Chargenansicht : public QTableView {
public:
    Chargenansicht(QWidget* eltern)
        : QTableView(eltern) {
        setShowGrid(false);
        setWordWrap(false);
        setCornerButtonEnabled(false);
        // Tab leaves the list, as it leaves every other field of the window.
        setTabKeyNavigation(false);
        verticalHeader()->hide();
        verticalHeader()->setMinimumSectionSize(1);
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        // As high as a line of text with the margins the style puts around it.
        const int rand = style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, this) + 1;
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2 * rand);
        horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        horizontalHeader()->setHighlightSections(false);
    }

protected:
    int sizeHintForColumn(int spalte) const override {
        const auto* modell = qobject_cast<const Chargenmodell*>(model());
        if (!modell || modell->anzahl() == 0)
            return QTableView::sizeHintForColumn(spalte);
        // The text's margins in a cell, as the style puts them around it.
        const int rand = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
        return modell->textbreite(spalte) + 2 * rand;
    }
};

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

    m_liste = new Chargenansicht(this);
    m_liste->setObjectName(QStringLiteral("liste"));
    m_liste->setAccessibleName(QStringLiteral("Liste der Chargen, neueste zuerst"));
    m_modell = new Chargenmodell(m_liste->font(), this);
    m_liste->setModel(m_modell);
    m_liste->setAlternatingRowColors(true);
    m_liste->setSelectionMode(QAbstractItemView::SingleSelection);
    m_liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Every column as wide as its longest text: an oil source is shown whole, and the list
    // scrolls sideways where it is narrower than its columns.
    m_liste->horizontalHeader()->setStretchLastSection(false);
    m_liste->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_liste->setMinimumWidth(300);
    m_liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    spalte->addWidget(m_liste, 1);

    // The rest of the journal a page per turn of the event loop, after the input waiting; from
    // the list's first drawing on, so that reading does not hold up the window's first sight.
    m_leser = new QTimer(this);
    m_leser->setInterval(0);
    connect(m_leser, &QTimer::timeout, this, &Chargenliste::weiterLesen);
    m_liste->viewport()->installEventFilter(this);

    connect(m_suche, &QLineEdit::textChanged, this, &Chargenliste::filtern);
    connect(m_liste->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &Chargenliste::auswahlGeaendert);
}

void Chargenliste::lesen(Chargenbuch& buch, long long auswahl) {
    m_buch = &buch;
    m_gewaehlt = auswahl;
    m_leser->stop();
    {
        const QScopedValueRollback still(m_still, true);
        m_modell->leeren();
    }
    m_modell->suchen(m_suche->text().trimmed());
    std::optional<std::vector<Chargenzeile>> zeilen = buch.seite(std::nullopt, erste_seite);
    const bool letzte = !zeilen || zeilen->size() < static_cast<std::size_t>(erste_seite);
    m_modell->anhaengen(zeilen ? std::move(*zeilen) : std::vector<Chargenzeile>{}, letzte);
    auswahlZeigen();
    m_weiter = !letzte;
    if (m_weiter && m_gezeichnet)
        m_leser->start();
    else if (m_weiter)
        // A list that is not drawn soon (a window kept hidden) is read all the same.
        QTimer::singleShot(std::chrono::milliseconds(200), this, [this] {
            m_gezeichnet = true;
            if (m_weiter)
                m_leser->start();
        });
}

bool Chargenliste::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (ereignis->type() == QEvent::Paint && objekt == m_liste->viewport() && !m_gezeichnet) {
        m_gezeichnet = true;
        if (m_weiter)
            m_leser->start();
    }
    return QGroupBox::eventFilter(objekt, ereignis);
}

void Chargenliste::weiterLesen() {
    if (!m_buch || m_modell->vollstaendig()) {
        m_weiter = false;
        m_leser->stop();
        return;
    }
    std::optional<std::vector<Chargenzeile>> zeilen =
        m_buch->seite(m_modell->letzteStelle(), weitere_seite);
    // A page that cannot be read ends the reading: the list shows what it has.
    const bool letzte = !zeilen || zeilen->size() < static_cast<std::size_t>(weitere_seite);
    m_modell->anhaengen(zeilen ? std::move(*zeilen) : std::vector<Chargenzeile>{}, letzte);
    auswahlZeigen();
    if (letzte) {
        m_weiter = false;
        m_leser->stop();
    }
}

bool Chargenliste::ganzGelesen() const {
    return m_modell->vollstaendig();
}

void Chargenliste::zeigen(const Chargenzeile& zeile) {
    const QScopedValueRollback still(m_still, true);
    m_modell->setzen(zeile);
    auswahlZeigen();
}

void Chargenliste::entfernen(long long id) {
    const QScopedValueRollback still(m_still, true);
    m_modell->entfernen(id);
    if (m_gewaehlt == id)
        m_gewaehlt = 0;
}

void Chargenliste::waehlen(long long id) {
    m_gewaehlt = id;
    const QScopedValueRollback still(m_still, true);
    if (id == 0 || m_modell->zeileVon(id) < 0) {
        m_liste->selectionModel()->clear();
        return;
    }
    auswahlZeigen();
}

void Chargenliste::auswahlZeigen() {
    if (m_gewaehlt == 0)
        return;
    const int zeile = m_modell->zeileVon(m_gewaehlt);
    if (zeile < 0)
        return;
    const QModelIndex index = m_modell->index(zeile, 0);
    QItemSelectionModel* auswahl = m_liste->selectionModel();
    if (auswahl->currentIndex() == index && auswahl->isRowSelected(zeile))
        return;
    const QScopedValueRollback still(m_still, true);
    auswahl->setCurrentIndex(index,
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The model shows only the lines the search lets through; the chosen batch is chosen again
// when a search that hid it is taken back.
void Chargenliste::filtern() {
    {
        const QScopedValueRollback still(m_still, true);
        m_modell->suchen(m_suche->text().trimmed());
    }
    auswahlZeigen();
}

void Chargenliste::auswahlGeaendert() {
    if (m_still)
        return;
    const QModelIndexList zeilen = m_liste->selectionModel()->selectedRows();
    if (zeilen.isEmpty())
        return;
    m_gewaehlt = m_modell->id(zeilen.front().row());
    emit gewaehlt(m_gewaehlt);
}

void Chargenliste::grenzenSetzen(const Grenzwerte& grenzen) {
    m_modell->grenzenSetzen(grenzen);
}
