#include "journal/Verlaufsfenster.h"

#include "journal/Verlaufsdiagramm.h"
#include "journal/Verlaufsmodell.h"
#include "windows/bausteine.h"

#include "calc/titration.h"
#include "calc/verlauf.h"

#include <QDateEdit>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// How many damaged records the tooltip lists by name.
constexpr std::size_t schadensliste_laenge = 20;

QString text(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QString eintraege(std::size_t n, const char* einer, const char* viele) {
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? einer : viele);
}

// The columns' help: the day and time of the record, the titration's inputs, its result.
QStringList spaltenhilfe(const Titrationsart& titration, const QString& ergebnis) {
    return {QStringLiteral("Tag der Titration"),
            QStringLiteral("Uhrzeit der Titration"),
            text(titration.einwaage),
            text(titration.normalitaet),
            text(titration.menge),
            ergebnis};
}

const Verlaufsseite::Art& ffa_art() {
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

} // namespace

Verlaufsseite::Verlaufsseite(const Art& art, const std::filesystem::path& verzeichnis,
                             const QDate& heute, QWidget* eltern)
    : QWidget(eltern)
    , m_art(art) {
    setObjectName(QString::fromUtf8(art.name));
    lesen(verzeichnis);
    zeitraumBauen(heute);
    tabelleBauen();
    m_diagramm = new Verlaufsdiagramm(
        art.einheit, art.baender ? ffa_baender() : std::vector<Verlaufsdiagramm::Band>{}, this);
    m_diagramm->setObjectName(QStringLiteral("diagramm"));
    m_diagramm->setMinimumHeight(220);
    // The chart keeps the whole log and shows the days chosen below.
    m_diagramm->datenSetzen(m_modell->saetze());
    m_anzahl = beschriftung(QStringLiteral("anzahl"), QString(), this);
    m_anzahl->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long line wraps instead of widening the window.
    m_anzahl->setWordWrap(true);
    anordnen();

    // The whole log first, then the table and the chart once for it.
    allesZeigen();
    connect(m_von, &QDateEdit::dateChanged, this, &Verlaufsseite::zeitraumGeaendert);
    connect(m_bis, &QDateEdit::dateChanged, this, &Verlaufsseite::zeitraumGeaendert);
    connect(m_alles, &QPushButton::clicked, this, &Verlaufsseite::allesZeigen);
    zeitraumGeaendert();
}

void Verlaufsseite::lesen(const std::filesystem::path& verzeichnis) {
    Verlauf verlauf = verlauf_lesen(verzeichnis / m_art.logdatei);
    m_beschaedigt = static_cast<int>(verlauf.beschaedigt.size());
    m_lesefehler = verlauf.lesefehler;
    QStringList schaeden;
    for (std::size_t i = 0; i < verlauf.beschaedigt.size() && i < schadensliste_laenge; ++i) {
        const Beschaedigt& b = verlauf.beschaedigt[i];
        schaeden << QStringLiteral("Zeile %1 [%2]: %3")
                        .arg(QString::number(b.zeile), text(b.abschnitt),
                             text(schaden_text(b.art)));
    }
    if (verlauf.beschaedigt.size() > schadensliste_laenge)
        schaeden << QStringLiteral("…");
    m_schadensliste = schaeden.join(QLatin1Char('\n'));

    m_modell = new Verlaufsmodell(std::move(verlauf.saetze), m_art.spaltenhilfe, this);
    m_filter = new Verlaufsfilter(m_modell, this);
}

void Verlaufsseite::zeitraumBauen(const QDate& heute) {
    m_von_text = beschriftung(QStringLiteral("von_text"), QStringLiteral("Zeitraum &von"), this);
    m_bis_text = beschriftung(QStringLiteral("bis_text"), QStringLiteral("&bis"), this);
    m_von = new QDateEdit(this);
    m_von->setObjectName(QStringLiteral("von"));
    m_von->setAccessibleName(m_art.titel + QStringLiteral(" Zeitraum von"));
    m_bis = new QDateEdit(this);
    m_bis->setObjectName(QStringLiteral("bis"));
    m_bis->setAccessibleName(m_art.titel + QStringLiteral(" Zeitraum bis"));
    const bool leer = m_modell->saetze().empty();
    for (QDateEdit* feld : {m_von, m_bis}) {
        feld->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        feld->setCalendarPopup(true);
        feld->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
        feld->setEnabled(!leer);
        // An empty log shows today (a log's own range is set once the page is built).
        if (heute.isValid())
            feld->setDate(heute);
    }
    m_von_text->setBuddy(m_von);
    m_bis_text->setBuddy(m_bis);
    m_alles = knopf(QStringLiteral("alles"), QStringLiteral("&Gesamter Zeitraum"), this);
    m_alles->setAutoDefault(true);
    m_alles->setEnabled(!leer);
    // Each page has one; a screen reader tells them apart by their log.
    m_alles->setAccessibleName(QStringLiteral("Gesamter Zeitraum ") + m_art.titel);
}

void Verlaufsseite::tabelleBauen() {
    m_tabelle = new QTableView(this);
    m_tabelle->setObjectName(QStringLiteral("tabelle"));
    m_tabelle->setAccessibleName(QStringLiteral("Einträge der ") + m_art.inhalt);
    m_tabelle->setModel(m_filter);
    m_tabelle->setSortingEnabled(true);
    m_tabelle->sortByColumn(Verlaufsmodell::datum, Qt::DescendingOrder);
    m_tabelle->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabelle->setAlternatingRowColors(true);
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

    setTabOrder(m_von, m_bis);
    setTabOrder(m_bis, m_alles);
    setTabOrder(m_alles, m_tabelle);
    setTabOrder(m_tabelle, m_diagramm);
}

int Verlaufsseite::gezeigt() const {
    return m_filter->rowCount();
}

void Verlaufsseite::allesZeigen() {
    // From the first to the last day of the log, whatever the order of its records.
    const auto& saetze = m_modell->saetze();
    if (saetze.empty())
        return;
    const auto [frueh, spaet] = std::minmax_element(
        saetze.begin(), saetze.end(),
        [](const Titration& a, const Titration& b) { return a.zeitpunkt < b.zeitpunkt; });
    m_von->setDate(datum_von(frueh->zeitpunkt));
    m_bis->setDate(datum_von(spaet->zeitpunkt));
}

void Verlaufsseite::zeitraumGeaendert() {
    if (!m_modell->saetze().empty())
        m_filter->setZeitraum(m_von->date(), m_bis->date());
    m_diagramm->zeitraumSetzen(m_von->date(), m_bis->date());
    anzahlZeigen();
    emit auswahlGeaendert();
}

void Verlaufsseite::anzahlZeigen() {
    const std::size_t alle = m_modell->saetze().size();
    QString zeile;
    if (alle == 0 && m_beschaedigt == 0 && !m_lesefehler)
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
    if (m_beschaedigt > 0) {
        zeile += QStringLiteral(", ") +
                 eintraege(static_cast<std::size_t>(m_beschaedigt), "beschädigter Eintrag",
                           "beschädigte Einträge") +
                 QStringLiteral(" übersprungen");
    }
    QString hilfe = m_schadensliste;
    if (m_lesefehler) {
        const QString fehler = QStringLiteral("Die Logdatei '%1' konnte nicht vollständig gelesen "
                                              "werden !")
                                   .arg(QString::fromUtf8(m_art.logdatei));
        zeile = fehler + QLatin1Char(' ') + zeile;
        hilfe = hilfe.isEmpty() ? fehler : fehler + QLatin1Char('\n') + hilfe;
    }
    m_anzahl->setText(zeile);
    m_anzahl->setToolTip(hilfe);
    m_anzahl->setAccessibleName(zeile);
    m_anzahl->setAccessibleDescription(hilfe);
}

Verlaufsfenster::Verlaufsfenster(Umgebung& umgebung)
    : Kindfenster(umgebung, QStringLiteral("verlauf_fenster"), QStringLiteral("Verlauf"),
                  Rueckkehr::voll) {

    m_seiten = new QTabWidget(this);
    m_seiten->setObjectName(QStringLiteral("seiten"));
    m_seiten->setAccessibleName(QStringLiteral("Logdateien"));
    const QDate heute = QDate::fromString(umgebung.uhr.datum(), QStringLiteral("dd.MM.yyyy"));
    for (const Verlaufsseite::Art* art : {&ffa_art(), &kat_art()}) {
        auto* seite = new Verlaufsseite(*art, umgebung.ablage.daten, heute, m_seiten);
        m_seiten->addTab(seite, art->titel);
        connect(seite, &Verlaufsseite::auswahlGeaendert, this, &Verlaufsfenster::knoepfePruefen);
        connect(seite->diagramm(), &Verlaufsdiagramm::speichernGewuenscht, this,
                [this, seite] { diagrammSpeichern(seite); });
    }
    connect(m_seiten, &QTabWidget::currentChanged, this, &Verlaufsfenster::knoepfePruefen);

    m_exportieren = knopf(QStringLiteral("exportieren"), QStringLiteral("Exportieren …"), this);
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
    spalte->addWidget(m_seiten, 1);
    spalte->addLayout(unten);

    connect(m_exportieren, &QPushButton::clicked, this, &Verlaufsfenster::exportieren);
    connect(m_diagramm_speichern, &QPushButton::clicked, this,
            [this] { diagrammSpeichern(seite()); });
    knoepfePruefen();
    resize(860, 680);
}

Verlaufsseite* Verlaufsfenster::seite() const {
    return static_cast<Verlaufsseite*>(m_seiten->currentWidget());
}

void Verlaufsfenster::knoepfePruefen() {
    m_exportieren->setEnabled(seite()->gezeigt() > 0);
    m_diagramm_speichern->setEnabled(seite()->gezeigt() > 0);
}

void Verlaufsfenster::exportieren() {
    Verlaufsseite* s = seite();
    const std::vector<Titration> saetze = s->filter()->gezeigt();
    const auto ziel = dateiSpeichern(QStringLiteral("Verlauf exportieren"), s->art().exportname,
                                     QStringLiteral("CSV-Dateien (*.csv);;Alle Dateien (*)"));
    if (!ziel)
        return;
    const std::string bytes = verlauf_csv(saetze);
    QSaveFile datei(*ziel);
    const bool geschrieben = datei.open(QIODevice::WriteOnly) &&
                             datei.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                                 static_cast<qint64>(bytes.size()) &&
                             datei.commit();
    if (!geschrieben) {
        m_meldung->clear();
        meldung(
            QStringLiteral("Der Verlauf konnte nicht in die Datei '%1' geschrieben werden. "
                           "Bitte prüfen Sie, ob der Ordner beschreibbar ist und der Datenträger "
                           "noch Platz hat !")
                .arg(*ziel),
            QStringLiteral("Fehler !"), Symbol::keins);
        return;
    }
    m_meldung->setText(eintraege(saetze.size(), "Eintrag", "Einträge") +
                       QStringLiteral(" exportiert nach '%1'").arg(*ziel));
}

void Verlaufsfenster::diagrammSpeichern(Verlaufsseite* s) {
    const QString vorschlag =
        QFileInfo(s->art().exportname).completeBaseName() + QStringLiteral(".png");
    const auto ziel = dateiSpeichern(QStringLiteral("Diagramm speichern"), vorschlag,
                                     QStringLiteral("PNG-Bilder (*.png);;PDF-Dateien (*.pdf)"));
    if (!ziel)
        return;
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
