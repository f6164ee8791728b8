/*
 * Builds the history window: one page for the FFA log and one for the catalyst log, each with a
 * day range, a filtered table and a chart of the same records, plus CSV export, chart saving and,
 * when archives exist, a choice between the current logs and archived ones. Each page reads its
 * log in its constructor. For a long log the newest part is shown at once, and a thread reads the
 * older part, builds the table's orders and the chart's series, and hands them back through a
 * queued call to restGelesen, which replaces the preview. Every change of days goes through
 * zeitraumGeaendert, which gives the same range to the filter and the chart, refreshes the count
 * line and signals the window to re-check its buttons. An accessibility factory gives the window's
 * tab row and its tabs their own names for screen readers.
 */
#include "journal/Verlaufsfenster.h"

#include "journal/Verlaufsdiagramm.h"
#include "journal/Verlaufsmodell.h"
#include "windows/bausteine.h"

#include "calc/archiv.h"
#include "calc/titration.h"
#include "calc/verlauf.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

namespace {

// How many damaged records the tooltip lists by name.
constexpr std::size_t schadensliste_laenge = 20;

// The bytes at the end of a log read on the window's thread before it shows: some 1,500
// records, more than a screen's table shows, read in a few milliseconds. A longer log's older
// records follow from another thread.
constexpr std::uint64_t sofort_gelesen = 256u << 10;

// The doubtful records, which the chart leaves out.
std::vector<bool> zweifelhafte(const Satzliste& saetze, long long spaetester) {
    // One flag per record, set when zweifel reports anything other than Zweifel::keiner; the
    // vector always has saetze.size() entries, so the chart can match each flag to the record at
    // the same index.
    std::vector<bool> z(saetze.size());
    for (std::size_t i = 0; i < saetze.size(); ++i)
        z[i] = zweifel(saetze, i, spaetester) != Zweifel::keiner;
    return z;
}

// The explicit length keeps a string with embedded zero bytes whole instead of cutting it at the
// first one.
QString text(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Only exactly one takes the singular: eintraege(0, "Eintrag", "Einträgen") gives "0 Einträgen",
// and eintraege(1, …) gives "1 Eintrag".
QString eintraege(std::size_t n, const char* einer, const char* viele) {
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? einer : viele);
}

// The columns' help: the day and time of the record, the titration's inputs, its result.
QStringList spaltenhilfe(const Titrationsart& titration, const QString& ergebnis) {
    // The column help handed to Verlaufsmodell: day and time, the three input names taken from the
    // titration kind, then the result text the caller supplies.
    return {QStringLiteral("Tag der Titration"),
            QStringLiteral("Uhrzeit der Titration"),
            text(titration.einwaage),
            text(titration.normalitaet),
            text(titration.menge),
            ergebnis};
}

const Verlaufsseite::Art& ffa_art() {
    // Built on the first call as a function-local static and returned by reference afterwards. The
    // last field is the bands flag, which makes the page give this chart ffa_baender.
    static const Verlaufsseite::Art art{
        ffa_titration.kuerzel,
        ffa_titration.logdatei,
        QStringLiteral("FFA"),
        QStringLiteral("FFA-Titrationen"),
        text(ffa_titration.einheit),
        spaltenhilfe(ffa_titration, QStringLiteral("freie Fettsäuren in % FFA")),
        QStringLiteral("FFA-Verlauf.csv"),
        true};
    return art;
}

// The catalyst log's description; its bands flag is false, so its chart is built without bands.
const Verlaufsseite::Art& kat_art() {
    static const Verlaufsseite::Art art{
        kat_titration.kuerzel,
        kat_titration.logdatei,
        QStringLiteral("Katalysator"),
        QStringLiteral("Katalysator-Titrationen"),
        text(kat_titration.einheit),
        spaltenhilfe(kat_titration, QStringLiteral("KOH-Gehalt in % KOH")),
        QStringLiteral("Katalysator-Verlauf.csv"),
        false};
    return art;
}

// A screen reader's view of the history's row of tabs. Qt's own calls the row after the tab in
// front, so that "FFA" is read out as the name of the whole row; this one gives the row the name
// set on it, and each tab its own name, role, state and press action.
class Reiterzugang : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    Reiterzugang(QTabBar* reihe, int index)
        : m_reihe(reihe)
        , m_index(index) {}

    // Valid only while the bar exists and the index is below its current count; once a tab at this
    // position is gone, every call below returns empty values.
    bool isValid() const override { return m_reihe && m_index < m_reihe->count(); }
    // A tab is not a QObject of its own, so this interface is registered and looked up by id (see
    // Reihenzugang::child).
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return m_reihe ? m_reihe->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        // The parent is the bar's interface, which reihenfabrik makes a Reihenzugang for the
        // history's row.
        return QAccessible::queryAccessibleInterface(m_reihe.data());
    }
    // A tab is a leaf: no children, and no child at any point.
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text art) const override {
        if (!isValid())
            return QString();
        if (art == QAccessible::Name) {
            // A name set with setAccessibleTabName wins; otherwise the visible text is used with
            // every '&' removed, so the mnemonic text "&FFA" is read as "FFA".
            const QString name = m_reihe->accessibleTabName(m_index);
            return name.isEmpty() ? m_reihe->tabText(m_index).remove(QLatin1Char('&')) : name;
        }
        if (art == QAccessible::Description)
            return m_reihe->tabToolTip(m_index);
        return QString();
    }
    // The texts cannot be changed through this interface.
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return QRect();
        // tabRect is in the bar's coordinates, while accessibility works in screen coordinates;
        // only the top-left corner is mapped, because the size is the same in both.
        const QRect r = m_reihe->tabRect(m_index);
        return QRect(m_reihe->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.selectable = true;
        s.focusable = true;
        // Selected means the tab in front; it also counts as focused only while the bar itself has
        // keyboard focus.
        s.selected = m_reihe->currentIndex() == m_index;
        s.focused = s.selected && m_reihe->hasFocus();
        s.invisible = !m_reihe->isVisible();
        s.disabled = !m_reihe->isTabEnabled(m_index);
        return s;
    }
    // Only the action interface is offered, and it is this same object seen through its second
    // base class.
    void* interface_cast(QAccessible::InterfaceType art) override {
        return art == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                   : nullptr;
    }

    // The single action is press, which brings the tab to the front as a click would.
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& aktion) override {
        if (isValid() && aktion == pressAction())
            m_reihe->setCurrentIndex(m_index);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // A QPointer, so an interface kept in QAccessible's cache after the bar is deleted finds it
    // null and reports itself invalid instead of using a deleted widget.
    QPointer<QTabBar> m_reihe;
    int m_index;
};

// Interface of the history's tab row: the name set on the bar, the tabs as its first children
// ahead of the bar's own widgets, and ownership of the tab interfaces it registers.
class Reihenzugang : public QAccessibleWidget {
public:
    explicit Reihenzugang(QTabBar* reihe)
        : QAccessibleWidget(reihe, QAccessible::PageTabList) {}
    // The tab interfaces were registered with QAccessible; deleting them by id ends them together
    // with the row's interface.
    ~Reihenzugang() override {
        for (const QAccessible::Id id : m_reiter)
            QAccessible::deleteAccessibleInterface(id);
    }

    // The name set on the bar wins; without one Qt's default text is used.
    QString text(QAccessible::Text art) const override {
        if (art == QAccessible::Name && !widget()->accessibleName().isEmpty())
            return widget()->accessibleName();
        return QAccessibleWidget::text(art);
    }
    // The tabs first, then the row's own widgets (its scroll buttons).
    int childCount() const override { return reihe()->count() + QAccessibleWidget::childCount(); }
    // Example: with 2 tabs and two scroll buttons childCount is 4; child(0) and child(1) are tabs,
    // and child(2) asks the base for its child 0.
    QAccessibleInterface* child(int i) const override {
        if (i < 0)
            return nullptr;
        if (i >= reihe()->count())
            return QAccessibleWidget::child(i - reihe()->count());
        // Interfaces are made on demand and kept, one for each position up to i: asking for child
        // 3 first registers positions 0 to 3, and later calls return the same interfaces. Each is
        // bound to a position, not to a particular tab.
        while (static_cast<int>(m_reiter.size()) <= i) {
            m_reiter.push_back(QAccessible::registerAccessibleInterface(
                new Reiterzugang(reihe(), static_cast<int>(m_reiter.size()))));
        }
        return QAccessible::accessibleInterface(m_reiter[static_cast<std::size_t>(i)]);
    }
    // Compares with each tab's interface, creating any still missing, then shifts the base's
    // answer by the tab count so it matches the numbering of child().
    int indexOfChild(const QAccessibleInterface* k) const override {
        for (int i = 0; i < reihe()->count(); ++i) {
            if (child(i) == k)
                return i;
        }
        const int w = QAccessibleWidget::indexOfChild(k);
        return w < 0 ? -1 : w + reihe()->count();
    }
    // Coordinates arrive on the screen; tabAt needs the bar's own, and a point over no tab falls
    // back to the bar's widgets.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint p = reihe()->mapFromGlobal(QPoint(x, y));
        const int i = reihe()->tabAt(p);
        return i >= 0 ? child(i) : QAccessibleWidget::childAt(x, y);
    }

private:
    QTabBar* reihe() const { return static_cast<QTabBar*>(widget()); }
    // mutable because the const child() fills this cache.
    mutable std::vector<QAccessible::Id> m_reiter;
};

// Only the history's row, marked by its object name; every other tab bar keeps Qt's.
QAccessibleInterface* reihenfabrik(const QString& klasse, QObject* objekt) {
    // The factory serves the whole application, so it returns nullptr for every other object, and
    // Qt then uses its own interfaces; the match is on the class name and the object name
    // Verlaufsfenster gives its tab bar.
    if (klasse == QLatin1String("QTabBar") &&
        objekt->objectName() == QLatin1String("verlauf_reiter")) {
        return new Reihenzugang(static_cast<QTabBar*>(objekt));
    }
    return nullptr;
}

} // namespace

// Model, filter, date fields, table, chart and count label all exist before lesen, because taking
// the data fills each of them. The date fields are connected only after reading, so the dates set
// while the data are taken are applied once, by the call at the end, instead of once for each
// change.
Verlaufsseite::Verlaufsseite(const Art& art, const std::filesystem::path& verzeichnis,
                             const QDate& heute, QWidget* eltern)
    : QWidget(eltern)
    , m_art(art) {
    setObjectName(QString::fromUtf8(art.name));
    // A record dated after tomorrow is doubtful (a clock a day ahead elsewhere is none).
    const long long spaetester = heute.isValid() ? Zeitpunkt{heute.addDays(1).year(),
                                                             heute.addDays(1).month(),
                                                             heute.addDays(1).day(),
                                                             23,
                                                             59,
                                                             59}
                                                       .schluessel()
                                                 : std::numeric_limits<long long>::max();
    m_modell = new Verlaufsmodell(m_art.spaltenhilfe, spaetester, this);
    // The filter wraps the model and is what the table shows; gezeigt counts its rows.
    m_filter = new Verlaufsfilter(m_modell, this);
    zeitraumBauen(heute);
    tabelleBauen();
    m_diagramm = new Verlaufsdiagramm(
        art.einheit, art.baender ? ffa_baender() : std::vector<Verlaufsdiagramm::Band>{}, this);
    m_diagramm->setObjectName(QStringLiteral("diagramm"));
    m_diagramm->setMinimumHeight(220);
    m_anzahl = beschriftung(QStringLiteral("anzahl"), QString(), this);
    m_anzahl->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long line wraps instead of widening the window.
    m_anzahl->setWordWrap(true);
    anordnen();

    // The whole log (or its newest records) first, then the table and the chart once for it.
    lesen(verzeichnis);
    for (QDateEdit* feld : {m_von, m_bis}) {
        connect(feld, &QDateEdit::dateChanged, this, [this] {
            // Days the user chose while the rest was read stay chosen afterwards.
            if (!m_zeitraum_setzen && liestNoch())
                m_zeitraum_gewaehlt = true;
            zeitraumGeaendert();
        });
    }
    connect(m_alles, &QPushButton::clicked, this, &Verlaufsseite::allesZeigen);
    zeitraumGeaendert();
}

// The reading thread checks m_abbrechen between its steps and is handed it for the read itself;
// setting it and joining ensures the thread no longer uses this page once it is destroyed.
Verlaufsseite::~Verlaufsseite() {
    m_abbrechen = true;
    if (m_leser.joinable())
        m_leser.join();
}

void Verlaufsseite::lesen(const std::filesystem::path& verzeichnis) {
    // Kept as a member because the thread reads from it; it is reset as soon as all reading is
    // done.
    m_datei = std::make_unique<Logdatei>(verzeichnis / m_art.logdatei);
    // A short log is read at once, here; of a longer one the newest records are, and the rest
    // on another thread while the window shows them.
    const std::uint64_t anfang = m_datei->letzte_abschnitte(sofort_gelesen);
    Verlaufsdaten neueste = m_datei->lesen(anfang, m_datei->groesse());
    if (anfang == 0) {
        m_datei.reset();
        uebernehmen(std::move(neueste));
        return;
    }
    // The number of bytes the thread has to read, the divisor of the percentage anzahlZeigen
    // shows.
    m_rest = anfang;
    // Shown without their damaged sections: those are named, with their lines, once the lines
    // before them are counted.
    Verlaufsdaten vorschau;
    // The preview takes only the records, before neueste moves into m_neueste; m_neueste keeps the
    // whole result for the thread, which appends it after the older part, and stays untouched
    // until restGelesen clears it.
    vorschau.saetze = neueste.saetze;
    m_neueste = std::move(neueste);
    uebernehmen(std::move(vorschau));

    // Refreshes the count line with the thread's progress five times a second; restGelesen deletes
    // it.
    m_fortschritt = new QTimer(this);
    m_fortschritt->setInterval(200);
    connect(m_fortschritt, &QTimer::timeout, this, &Verlaufsseite::anzahlZeigen);
    m_fortschritt->start();
    // The thread reads the older part, puts the newest records after it (the window leaves
    // them alone meanwhile) and makes the table's orders and the chart's series, so that taking
    // the whole log is short work for the window.
    Logdatei* datei = m_datei.get();
    // The thread gets plain pointers and values instead of the model; m_neueste and the file live
    // until the thread is joined, in restGelesen or in the destructor.
    const Verlaufsdaten* neueste_ = &m_neueste;
    const long long spaetester = m_modell->spaetester();
    m_leser = std::thread([this, datei, anfang, neueste_, spaetester] {
        // Held by a shared_ptr, so the queued lambda carries the result to the window's thread
        // without copying the records.
        auto ganz = std::make_shared<Gelesen>();
        // m_rest_gelesen counts the bytes read so far for the progress line; m_abbrechen lets the
        // destructor end the read early.
        ganz->daten = datei->lesen(0, anfang, &m_rest_gelesen, &m_abbrechen);
        // An abandoned read posts nothing to the window.
        if (m_abbrechen)
            return;
        ganz->daten.anfuegen(*neueste_);
        ganz->ordnungen = Verlaufsmodell::ordnungen(ganz->daten.saetze);
        ganz->reihe.setzen(ganz->daten.saetze, zweifelhafte(ganz->daten.saetze, spaetester));
        if (m_abbrechen)
            return;
        // Queued to this page's thread, where the model, the table and the chart are changed.
        QMetaObject::invokeMethod(
            this, [this, ganz] { restGelesen(ganz); }, Qt::QueuedConnection);
    });
}

void Verlaufsseite::restGelesen(std::shared_ptr<Gelesen> ganz) {
    // The thread has posted its result as its last step, so the join only waits for it to finish.
    // The file, the timer and the held newest part are released before the full data are taken.
    m_leser.join();
    m_datei.reset();
    delete m_fortschritt;
    m_fortschritt = nullptr;
    m_neueste = {};
    // uebernehmen ends in allesZeigen, which resets the dates and clears m_zeitraum_gewaehlt;
    // dates the user chose during the read are saved here first and put back afterwards.
    const QDate von = m_von->date();
    const QDate bis = m_bis->date();
    const bool gewaehlt = m_zeitraum_gewaehlt;
    uebernehmen(std::move(*ganz), true);
    if (gewaehlt) {
        m_zeitraum_setzen = true;
        m_von->setDate(von);
        m_bis->setDate(bis);
        m_zeitraum_setzen = false;
    }
    zeitraumGeaendert();
}

// For data read on the window's thread: no orders or series are prepared, so the table and the
// chart build their own.
void Verlaufsseite::uebernehmen(Verlaufsdaten daten) {
    Gelesen g;
    g.daten = std::move(daten);
    uebernehmen(std::move(g), false);
}

// The damage text lists at most schadensliste_laenge entries, one per line, and adds "…" when the
// count of damaged records exceeds it: 25 damaged records give 20 lines and "…".
void Verlaufsseite::uebernehmen(Gelesen gelesen, bool vorbereitet) {
    Verlaufsdaten& daten = gelesen.daten;
    m_beschaedigt = daten.schaeden;
    m_lesefehler = daten.lesefehler;
    QStringList schaeden;
    for (std::size_t i = 0; i < daten.beschaedigt.size() && i < schadensliste_laenge; ++i) {
        const Beschaedigt& b = daten.beschaedigt[i];
        schaeden << QStringLiteral("Zeile %1 [%2]: %3")
                        .arg(QString::number(b.zeile), text(b.abschnitt),
                             text(schaden_text(b.art)));
    }
    if (daten.schaeden > schadensliste_laenge)
        schaeden << QStringLiteral("…");
    m_schadensliste = schaeden.join(QLatin1Char('\n'));

    // The records move into the model here; the chart below reads them back from the model,
    // because daten.saetze is no longer usable after the move.
    m_modell->setzen(std::move(daten.saetze), std::move(gelesen.ordnungen));
    // The chart keeps the whole log and shows the days chosen below.
    if (vorbereitet)
        m_diagramm->datenSetzen(std::move(gelesen.reihe));
    else
        m_diagramm->datenSetzen(m_modell->saetze(),
                                zweifelhafte(m_modell->saetze(), m_modell->spaetester()));
    // An empty log disables the range fields and the button; allesZeigen then returns at once, and
    // the fields keep today.
    const bool leer = m_modell->saetze().empty();
    m_von->setEnabled(!leer);
    m_bis->setEnabled(!leer);
    m_alles->setEnabled(!leer);
    allesZeigen();
}

void Verlaufsseite::zeitraumBauen(const QDate& heute) {
    // The '&' in each label marks its mnemonic key, and the buddy set below sends the focus to the
    // date field.
    m_von_text = beschriftung(QStringLiteral("von_text"), QStringLiteral("Zeitraum &von"), this);
    m_bis_text = beschriftung(QStringLiteral("bis_text"), QStringLiteral("&bis"), this);
    m_von = new QDateEdit(this);
    m_von->setObjectName(QStringLiteral("von"));
    m_von->setAccessibleName(m_art.titel + QStringLiteral(" Zeitraum von"));
    m_bis = new QDateEdit(this);
    m_bis->setObjectName(QStringLiteral("bis"));
    m_bis->setAccessibleName(m_art.titel + QStringLiteral(" Zeitraum bis"));
    for (QDateEdit* feld : {m_von, m_bis}) {
        feld->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        feld->setCalendarPopup(true);
        // The widest range the fields allow, so the date of any record, a doubtful one included,
        // can be set.
        feld->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
        // An empty log shows today (a log's own range is set once the page is built).
        if (heute.isValid())
            feld->setDate(heute);
    }
    m_von_text->setBuddy(m_von);
    m_bis_text->setBuddy(m_bis);
    m_alles = knopf(QStringLiteral("alles"), QStringLiteral("&Gesamter Zeitraum"), this);
    m_alles->setAutoDefault(true);
    // Each page has one; a screen reader tells them apart by their log.
    m_alles->setAccessibleName(QStringLiteral("Gesamter Zeitraum ") + m_art.titel);
}

void Verlaufsseite::tabelleBauen() {
    m_tabelle = new QTableView(this);
    m_tabelle->setObjectName(QStringLiteral("tabelle"));
    m_tabelle->setAccessibleName(QStringLiteral("Einträge der ") + m_art.inhalt);
    m_tabelle->setModel(m_filter);
    m_tabelle->setSortingEnabled(true);
    // Newest first at the start; sorting is done by the filter the table shows.
    m_tabelle->sortByColumn(Verlaufsmodell::datum, Qt::DescendingOrder);
    m_tabelle->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabelle->setAlternatingRowColors(true);
    // Tab leaves the table instead of moving from cell to cell, so the tab order set in anordnen
    // goes on to the chart.
    m_tabelle->setTabKeyNavigation(false);
    m_tabelle->setWordWrap(false);
    // Every row the same height: a long log scrolls without measuring each row.
    QHeaderView* zeilen = m_tabelle->verticalHeader();
    zeilen->hide();
    zeilen->setSectionResizeMode(QHeaderView::Fixed);
    zeilen->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView* spalten = m_tabelle->horizontalHeader();
    spalten->setHighlightSections(false);
    // The columns share the width; none is narrower than its title.
    spalten->setSectionResizeMode(QHeaderView::Stretch);
    spalten->setMinimumSectionSize(fontMetrics().horizontalAdvance(QStringLiteral("Titriermenge")) +
                                   24);
}

void Verlaufsseite::anordnen() {
    // Table above the chart, sharing the height evenly; neither can be collapsed to nothing.
    auto* teilung = new QSplitter(Qt::Vertical, this);
    teilung->setObjectName(QStringLiteral("teilung"));
    teilung->addWidget(m_tabelle);
    teilung->addWidget(m_diagramm);
    teilung->setChildrenCollapsible(false);
    teilung->setStretchFactor(0, 1);
    teilung->setStretchFactor(1, 1);

    auto* zeitraum = new QHBoxLayout;
    zeitraum->addWidget(m_von_text);
    zeitraum->addWidget(m_von);
    zeitraum->addSpacing(4);
    zeitraum->addWidget(m_bis_text);
    zeitraum->addWidget(m_bis);
    zeitraum->addSpacing(8);
    zeitraum->addWidget(m_alles);
    zeitraum->addStretch(1);

    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(8, 8, 8, 8);
    spalte->addLayout(zeitraum);
    spalte->addWidget(teilung, 1);
    spalte->addWidget(m_anzahl);

    // The tab order follows the page from top to bottom: the range, the button, the table, then
    // the chart.
    setTabOrder(m_von, m_bis);
    setTabOrder(m_bis, m_alles);
    setTabOrder(m_alles, m_tabelle);
    setTabOrder(m_tabelle, m_diagramm);
}

int Verlaufsseite::gezeigt() const {
    // The rows that pass the filter's day range; the window enables its buttons by this count.
    return m_filter->rowCount();
}

void Verlaufsseite::allesZeigen() {
    // Cleared even for an empty log: showing everything is not a choice of the user's to keep.
    m_zeitraum_gewaehlt = false;
    // From the first to the last day of the log, whatever the order of its records; a
    // doubtful record (dated in the year 9999, say) does not stretch it, unless all are.
    const Satzliste& saetze = m_modell->saetze();
    if (saetze.empty())
        return;
    // Doubtful records are skipped only when at least one record is not doubtful; when all are,
    // all count, so frueh and spaet never stay at their starting extremes for a non-empty log.
    // Example: three records, one doubtful and dated in the year 9999, give a range from the
    // earlier to the later of the other two.
    const bool ohne_zweifelhafte = m_modell->zweifelhaft() < saetze.size();
    long long frueh = std::numeric_limits<long long>::max();
    long long spaet = std::numeric_limits<long long>::min();
    for (std::size_t i = 0; i < saetze.size(); ++i) {
        if (ohne_zweifelhafte && m_modell->zweifel(i) != Zweifel::keiner)
            continue;
        frueh = std::min(frueh, saetze.schluessel(i));
        spaet = std::max(spaet, saetze.schluessel(i));
    }
    // Both dates are set under m_zeitraum_setzen, so this does not count as the user's choice;
    // each setDate that changes a date still calls zeitraumGeaendert once the fields are
    // connected.
    m_zeitraum_setzen = true;
    m_von->setDate(datum_von(Zeitpunkt::aus_schluessel(frueh)));
    m_bis->setDate(datum_von(Zeitpunkt::aus_schluessel(spaet)));
    m_zeitraum_setzen = false;
}

void Verlaufsseite::zeitraumGeaendert() {
    // The table and the chart get the same range, so both show the same records.
    m_filter->setZeitraum(m_von->date(), m_bis->date());
    m_diagramm->zeitraumSetzen(m_von->date(), m_bis->date());
    anzahlZeigen();
    emit auswahlGeaendert();
}

void Verlaufsseite::anzahlZeigen() {
    const std::size_t alle = m_modell->saetze().size();
    QString zeile;
    // "Noch keine Einträge" only for a log with nothing at all: no records, no damaged ones, no
    // read error and no read still running.
    if (alle == 0 && m_beschaedigt == 0 && !m_lesefehler && !liestNoch())
        zeile =
            QStringLiteral("Noch keine Einträge in '%1'").arg(QString::fromUtf8(m_art.logdatei));
    else
        zeile = QStringLiteral("%1 von %2 angezeigt")
                    .arg(QString::number(gezeigt()), eintraege(alle, "Eintrag", "Einträgen"));
    // Why nothing is shown of a log that has records.
    if (alle > 0 && gezeigt() == 0) {
        const QDate von = m_von->date();
        const QDate bis = m_bis->date();
        const QString tag = QStringLiteral("dd.MM.yyyy");
        if (bis < von)
            zeile += QStringLiteral(": „von“ liegt nach „bis“");
        else if (von == bis)
            zeile += QStringLiteral(": keine Einträge am %1").arg(von.toString(tag));
        else
            zeile += QStringLiteral(": keine Einträge vom %1 bis %2")
                         .arg(von.toString(tag), bis.toString(tag));
    }
    if (liestNoch() && m_rest > 0) {
        // Integer percentage of the older part read so far: 64 KiB of 256 KiB gives 25; m_rest > 0
        // is checked above, so the division never divides by zero.
        const auto prozent = m_rest_gelesen.load() * 100 / m_rest;
        zeile += QStringLiteral(" – ältere Einträge werden gelesen (%1 %) …").arg(prozent);
    }
    if (m_modell->zweifelhaft() > 0) {
        zeile +=
            QStringLiteral(", ") +
            eintraege(m_modell->zweifelhaft(), "zweifelhafter Eintrag", "zweifelhafte Einträge") +
            QStringLiteral(" markiert (Datum in der Zukunft oder Ergebnis unmöglich; nicht "
                           "im Diagramm)");
    }
    if (m_beschaedigt > 0) {
        zeile += QStringLiteral(", ") +
                 eintraege(m_beschaedigt, "beschädigter Eintrag", "beschädigte Einträge") +
                 QStringLiteral(" übersprungen");
    }
    QString hilfe = m_schadensliste;
    if (m_lesefehler) {
        const QString fehler = QStringLiteral("Die Logdatei '%1' konnte nicht vollständig gelesen "
                                              "werden !")
                                   .arg(QString::fromUtf8(m_art.logdatei));
        // A read error goes first in the line and in the tooltip, ahead of the counts and the
        // damage list.
        zeile = fehler + QLatin1Char(' ') + zeile;
        hilfe = hilfe.isEmpty() ? fehler : fehler + QLatin1Char('\n') + hilfe;
    }
    m_anzahl->setText(zeile);
    m_anzahl->setToolTip(hilfe);
    // The same texts as the screen reader's name and description of the label.
    m_anzahl->setAccessibleName(zeile);
    m_anzahl->setAccessibleDescription(hilfe);
}

Verlaufsfenster::Verlaufsfenster(Umgebung& umgebung)
    : Kindfenster(umgebung, QStringLiteral("verlauf_fenster"), QStringLiteral("Verlauf"),
                  Rueckkehr::voll)
    , m_schirmplatz(*this) {

    m_seiten = new QTabWidget(this);
    m_seiten->setObjectName(QStringLiteral("seiten"));
    m_seiten->setAccessibleName(QStringLiteral("Logdateien"));
    // The row of tabs has a name of its own; without it a screen reader calls it after the page
    // in front.
    static const bool fabrik = [] {
        QAccessible::installFactory(reihenfabrik);
        return true;
    }();
    (void)fabrik;
    // The object name reihenfabrik looks for; every other tab bar keeps Qt's interface.
    m_seiten->tabBar()->setObjectName(QStringLiteral("verlauf_reiter"));
    m_seiten->tabBar()->setAccessibleName(QStringLiteral("Seiten: FFA und Katalysator"));
    // An unreadable clock text gives an invalid date, which the pages take as no today: no check
    // for a future date and no initial date in the fields.
    m_heute = QDate::fromString(umgebung.uhr.datum(), QStringLiteral("dd.MM.yyyy"));
    seitenBauen(umgebung.ablage.daten);
    connect(m_seiten, &QTabWidget::currentChanged, this, &Verlaufsfenster::knoepfePruefen);

    // The logs that "Logdateien löschen" put into the archive, to be shown instead of the
    // current ones; the choice is there only when there are such.
    m_archive = archive(umgebung.ablage.daten);
    QHBoxLayout* quellzeile = nullptr;
    if (!m_archive.empty()) {
        m_quelle = new QComboBox(this);
        m_quelle->setObjectName(QStringLiteral("quelle"));
        m_quelle->addItem(QStringLiteral("Aktuelle Protokolle"));
        // The newest archive first, beside the current logs.
        for (auto a = m_archive.rbegin(); a != m_archive.rend(); ++a) {
            // When archivzeit finds no time in the folder's name, the name itself is shown.
            const auto zeit = archivzeit(a->filename().string());
            m_quelle->addItem(QStringLiteral("Archiv vom ") +
                              (zeit ? text(*zeit) : text(a->filename().string())));
        }
        QLabel* quelltext =
            beschriftung(QStringLiteral("quelle_text"), QStringLiteral("&Protokolle"), this);
        quelltext->setBuddy(m_quelle);
        quellzeile = new QHBoxLayout;
        quellzeile->addWidget(quelltext);
        quellzeile->addWidget(m_quelle);
        quellzeile->addStretch(1);
        setTabOrder(m_quelle, m_seiten);
        connect(m_quelle, &QComboBox::currentIndexChanged, this, [this](int i) {
            // Entry 0, and -1 for an emptied combo, shows the current logs again; any other entry
            // rebuilds both pages from that archive's folder.
            seitenBauen(i <= 0 ? m_umgebung_daten
                               : m_archive[m_archive.size() - static_cast<std::size_t>(i)]);
            knoepfePruefen();
        });
    }
    // The current logs' folder, for going back from an archive; the combo's handler runs only on
    // later changes, after this is set.
    m_umgebung_daten = umgebung.ablage.daten;

    m_exportieren = knopf(QStringLiteral("exportieren"), QStringLiteral("&Exportieren …"), this);
    m_exportieren->setAutoDefault(true);
    m_exportieren->setToolTip(
        QStringLiteral("Die angezeigten Einträge als CSV-Datei für eine Tabellenkalkulation "
                       "speichern"));
    m_diagramm_speichern =
        knopf(QStringLiteral("diagramm_speichern"), QStringLiteral("&Diagramm speichern …"), this);
    m_diagramm_speichern->setAutoDefault(true);
    m_diagramm_speichern->setToolTip(
        QStringLiteral("Das Diagramm, wie es zu sehen ist, als PNG-Bild oder PDF-Datei speichern"));
    m_meldung = beschriftung(QStringLiteral("meldung"), QString(), this);
    m_meldung->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPushButton* zurueck = zurueckKnopf();
    zurueck->setAutoDefault(true);

    auto* unten = new QHBoxLayout;
    unten->addWidget(m_exportieren);
    unten->addWidget(m_diagramm_speichern);
    unten->addWidget(m_meldung, 1);
    unten->addWidget(zurueck);

    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(8, 8, 8, 8);
    if (quellzeile)
        spalte->addLayout(quellzeile);
    spalte->addWidget(m_seiten, 1);
    spalte->addLayout(unten);

    connect(m_exportieren, &QPushButton::clicked, this, &Verlaufsfenster::exportieren);
    connect(m_diagramm_speichern, &QPushButton::clicked, this,
            [this] { diagrammSpeichern(seite()); });
    // With both pages built, the buttons are set for the page in front.
    knoepfePruefen();
    // Its usual size where the screen has room for it, measured in the fonts and style it will
    // be shown in.
    ensurePolished();
    m_schirmplatz.vorDemZeigen(QSize(860, 680));
}

void Verlaufsfenster::showEvent(QShowEvent* ereignis) {
    Kindfenster::showEvent(ereignis);
    m_schirmplatz.gezeigt();
}

bool Verlaufsfenster::event(QEvent* ereignis) {
    m_schirmplatz.ereignis(*ereignis);
    return Kindfenster::event(ereignis);
}

void Verlaufsfenster::seitenBauen(const std::filesystem::path& verzeichnis) {
    // currentIndex is -1 before the first build, hence the floor of 0; the same tab comes to the
    // front after a rebuild.
    const int vorne = std::max(m_seiten->currentIndex(), 0);
    while (m_seiten->count() > 0) {
        QWidget* alt = m_seiten->widget(0);
        // removeTab does not delete the page, hence the delete; deleting a page joins its reading
        // thread, so switching the source waits until a running read stops. While pages are
        // removed, currentChanged calls knoepfePruefen, which finds no page and returns.
        m_seiten->removeTab(0);
        delete alt;
    }
    for (const Verlaufsseite::Art* art : {&ffa_art(), &kat_art()}) {
        auto* seite = new Verlaufsseite(*art, verzeichnis, m_heute, m_seiten);
        const int reiter = m_seiten->addTab(seite, art->titel);
        // The tab and its page are named by what the log holds, read out as such.
        m_seiten->tabBar()->setAccessibleTabName(reiter, art->inhalt);
        seite->setAccessibleName(art->inhalt);
        connect(seite, &Verlaufsseite::auswahlGeaendert, this, &Verlaufsfenster::knoepfePruefen);
        // Saving from a chart's context menu uses the page whose chart asked.
        connect(seite->diagramm(), &Verlaufsdiagramm::speichernGewuenscht, this,
                [this, seite] { diagrammSpeichern(seite); });
    }
    m_seiten->setCurrentIndex(vorne);
}

Verlaufsseite* Verlaufsfenster::seite() const {
    return static_cast<Verlaufsseite*>(m_seiten->currentWidget());
}

void Verlaufsfenster::knoepfePruefen() {
    // While the pages are made anew there is none.
    if (!seite())
        return;
    // While the rest of a long log is read the export would miss its older records.
    m_exportieren->setEnabled(seite()->gezeigt() > 0 && !seite()->liestNoch());
    m_diagramm_speichern->setEnabled(seite()->gezeigt() > 0);
}

void Verlaufsfenster::exportieren() {
    Verlaufsseite* s = seite();
    const auto ziel = dateiSpeichern(QStringLiteral("Verlauf exportieren"), s->art().exportname,
                                     QStringLiteral("CSV-Dateien (*.csv);;Alle Dateien (*)"));
    if (!ziel)
        return;
    // The records shown when the export began, written a piece at a time: memory stays flat
    // whatever the length, and a long export shows how far it is and can be cancelled.
    const std::vector<std::uint32_t> zeilen = s->filter()->gezeigt();
    const Satzliste& saetze = s->filter()->modell().saetze();
    constexpr std::size_t stueck = 20'000;
    std::unique_ptr<QProgressDialog> fortschritt;
    // A progress dialog only above 20,000 rows, and shown only after 300 milliseconds.
    if (zeilen.size() > stueck) {
        fortschritt = std::make_unique<QProgressDialog>(
            QStringLiteral("Der Verlauf wird exportiert …"), QStringLiteral("Abbrechen"), 0,
            static_cast<int>(zeilen.size()), this);
        fortschritt->setObjectName(QStringLiteral("export_fortschritt"));
        fortschritt->setWindowTitle(QStringLiteral("Verlauf exportieren"));
        fortschritt->setWindowModality(Qt::WindowModal);
        fortschritt->setMinimumDuration(300);
    }
    QSaveFile datei(*ziel);
    bool geschrieben = datei.open(QIODevice::WriteOnly);
    std::string bytes = csv_kopf(s->art().einheit.toStdString());
    bool abgebrochen = false;
    // The loop runs up to i == zeilen.size() so the last piece is written inside it. Example:
    // 45,000 rows are written at i = 20,000, 40,000 and 45,000; the header goes out with the first
    // piece, and with no rows the header alone is written at i = 0.
    for (std::size_t i = 0; geschrieben && i <= zeilen.size(); ++i) {
        if (i == zeilen.size() || (i > 0 && i % stueck == 0)) {
            geschrieben = datei.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                          static_cast<qint64>(bytes.size());
            bytes.clear();
            if (fortschritt) {
                fortschritt->setValue(static_cast<int>(i));
                // Lets the dialog repaint and its Cancel button work while the loop runs.
                QCoreApplication::processEvents();
                if (fortschritt->wasCanceled()) {
                    abgebrochen = true;
                    break;
                }
            }
            if (i == zeilen.size())
                break;
        }
        const std::uint32_t k = zeilen[i];
        csv_zeile(bytes, saetze.zeitpunkt(k),
                  {saetze.wert(k, Satzliste::einwaage), saetze.wert(k, Satzliste::normalitaet),
                   saetze.wert(k, Satzliste::titriermenge), saetze.wert(k, Satzliste::ergebnis)});
    }
    fortschritt.reset();
    if (abgebrochen) {
        // Nothing is committed, so a file already at the target stays as it was.
        datei.cancelWriting();
        m_meldung->setText(QStringLiteral("Export abgebrochen, keine Datei geschrieben"));
        return;
    }
    // Committed only when every write succeeded; QSaveFile replaces the target only on commit.
    geschrieben = geschrieben && datei.commit();
    if (!geschrieben) {
        // Cleared so no earlier success text stays beside the error.
        m_meldung->clear();
        meldung(
            QStringLiteral("Der Verlauf konnte nicht in die Datei '%1' geschrieben werden. "
                           "Bitte prüfen Sie, ob der Ordner beschreibbar ist und der Datenträger "
                           "noch Platz hat !")
                .arg(*ziel),
            QStringLiteral("Fehler !"), Symbol::keins);
        return;
    }
    m_meldung->setText(eintraege(zeilen.size(), "Eintrag", "Einträge") +
                       QStringLiteral(" exportiert nach '%1'").arg(*ziel));
}

void Verlaufsfenster::diagrammSpeichern(Verlaufsseite* s) {
    // The export name with ".png" as the suggestion; the chart chooses PDF or PNG by the ending of
    // the name picked.
    const QString vorschlag =
        QFileInfo(s->art().exportname).completeBaseName() + QStringLiteral(".png");
    const auto ziel = dateiSpeichern(QStringLiteral("Diagramm speichern"), vorschlag,
                                     QStringLiteral("PNG-Bilder (*.png);;PDF-Dateien (*.pdf)"));
    if (!ziel)
        return;
    // speichern returns false when the file could not be written completely; the status line is
    // then cleared and an error message is shown.
    if (!s->diagramm()->speichern(*ziel)) {
        m_meldung->clear();
        meldung(
            QStringLiteral("Das Diagramm konnte nicht in die Datei '%1' geschrieben werden. "
                           "Bitte prüfen Sie, ob der Ordner beschreibbar ist und der Datenträger "
                           "noch Platz hat !")
                .arg(*ziel),
            QStringLiteral("Fehler !"), Symbol::keins);
        return;
    }
    m_meldung->setText(QStringLiteral("Diagramm gespeichert als '%1'").arg(*ziel));
}
