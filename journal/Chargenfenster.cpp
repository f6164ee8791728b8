#include "journal/Chargenfenster.h"

#include "calc/protokoll.h"
#include "calc/titration.h"
#include "calc/verlauf.h"
#include "journal/Chargenformular.h"
#include "journal/Chargenliste.h"
#include "journal/Grenzwertbuch.h"
#include "journal/Grenzwertdialog.h"
#include "journal/Logauswahl.h"
#include "journal/Preisdialog.h"
#include "journal/Preisliste.h"
#include "journal/Statuszeile.h"
#include "journal/Summendialog.h"
#include "journal/chargenblatt.h"
#include "numbers/zahlen.h"
#include "pfade/pfadtext.h"
#include "windows/bausteine.h"

#include <QDate>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

namespace {

QString text_aus(const std::string& s) {
    return QString::fromStdString(s);
}

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

// Room for a window manager's frame (title bar and borders) while it is not known yet, before
// the window is shown: more than the frames of the usual desktops take.
constexpr QSize geschaetzter_rahmen(16, 48);

// Where a window of this outer size lies when it is moved from ecke only as far as it must to
// lie wholly in frei (its left top corner in view when it is larger).
QPoint eingerueckt(QPoint ecke, QSize aussen, const QRect& frei) {
    ecke.setX(std::max(frei.left(), std::min(ecke.x(), frei.right() + 1 - aussen.width())));
    ecke.setY(std::max(frei.top(), std::min(ecke.y(), frei.bottom() + 1 - aussen.height())));
    return ecke;
}

// The same titration: the same three values. (The record a titration came from does not count.)
bool gleiche_titrationen(const std::vector<Titrationseingabe>& a,
                         const std::vector<Titrationseingabe>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Titrationseingabe& x, const Titrationseingabe& y) {
                          return x.einwaage == y.einwaage && x.normalitaet == y.normalitaet &&
                                 x.menge == y.menge;
                      });
}

// A scroll area that asks for the whole of its content, so the window opens as large as the
// batch needs and scrolls only when the screen is smaller.
class Rollflaeche : public QScrollArea {
public:
    explicit Rollflaeche(QWidget* eltern)
        : QScrollArea(eltern) {
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    // The batch with its fuel is taller than most screens: the window asks for no more than a
    // full-HD screen holds with a panel, the window's frame and its buttons, and the batch
    // scrolls down to the fuel.
    static constexpr int hoechstens = 900;

    QSize sizeHint() const override {
        if (!widget())
            return QScrollArea::sizeHint();
        // Room for both scroll bars, so that neither is needed at that size.
        const QSize ganz = widget()->sizeHint() + QSize(verticalScrollBar()->sizeHint().width(),
                                                        horizontalScrollBar()->sizeHint().height());
        return {ganz.width(), std::min(ganz.height(), hoechstens)};
    }
};

} // namespace

Chargenfenster::Chargenfenster(Umgebung& umgebung)
    : Kindfenster(umgebung, QStringLiteral("chargen"), QStringLiteral("Chargen"), Rueckkehr::voll)
    , m_buch(std::make_unique<Chargenbuch>(ordner(umgebung)))
    , m_ausgabe(*this, ordner(umgebung)) {
    m_liste = new Chargenliste(this);
    m_formular = new Chargenformular(m_anzeige, this);
    QWidget* knoepfe = knoepfeBauen();
    anordnen(knoepfe);
    verbinden();
    tastenBelegen();

    kraftstoffLesen();
    m_liste->lesen(*m_buch, 0);
    quellenAuffrischen();
    neueCharge();
    // The whole batch at once where the screen has room for it, measured in the fonts and
    // style it will be shown in.
    ensurePolished();
    aufDenSchirm();
    m_formular->nummerFokussieren();
}

Chargenfenster::~Chargenfenster() {
    // The list reads from the journal: it goes first.
    delete m_liste;
}

std::filesystem::path Chargenfenster::ordner(const Umgebung& umgebung) {
    return umgebung.ablage.daten;
}

// ---- building ----------------------------------------------------------------------------

QWidget* Chargenfenster::knoepfeBauen() {
    auto* leiste = new QWidget(this);
    leiste->setObjectName(QStringLiteral("knoepfe"));
    auto* spalte = new QVBoxLayout(leiste);
    spalte->setContentsMargins(0, 0, 0, 0);
    // The state on a line of its own, wrapped where it is long: it never widens the window.
    m_status = new Statuszeile(leiste);
    m_status->setWordWrap(true);
    spalte->addWidget(m_status);
    auto* reihe = new QHBoxLayout;
    m_neu = knopf(QStringLiteral("neu"), QStringLiteral("&Neue Charge"), leiste);
    m_speichern = knopf(QStringLiteral("speichern"), QStringLiteral("&Speichern"), leiste);
    m_loeschen = knopf(QStringLiteral("loeschen"), QStringLiteral("Charge &löschen"), leiste);
    m_drucken = knopf(QStringLiteral("drucken"), QStringLiteral("&Drucken …"), leiste);
    m_pdf = knopf(QStringLiteral("pdf"), QStringLiteral("Als &PDF speichern …"), leiste);
    m_zurueck = zurueckKnopf();
    m_neu->setToolTip(QStringLiteral("Neue Charge anlegen (Strg+N)"));
    m_speichern->setToolTip(QStringLiteral("Charge speichern (Strg+S)"));
    m_drucken->setToolTip(QStringLiteral("Chargenblatt drucken (Strg+P)"));
    m_loeschen->setToolTip(QStringLiteral("Die gespeicherte Charge aus dem Chargenbuch löschen"));
    for (QPushButton* k : {m_neu, m_speichern, m_loeschen, m_drucken, m_pdf})
        reihe->addWidget(k);
    reihe->addStretch(1);
    reihe->addWidget(m_zurueck);
    spalte->addLayout(reihe);
    spalte->addLayout(kraftstoffKnoepfeBauen(leiste));
    return leiste;
}

void Chargenfenster::anordnen(QWidget* knoepfe) {
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(10, 10, 10, 10);
    // The list and the batch side by side; the user may give the list more room.
    auto* teilung = new QSplitter(Qt::Horizontal, this);
    teilung->setObjectName(QStringLiteral("teilung"));
    teilung->setChildrenCollapsible(false);
    teilung->addWidget(m_liste);
    // On a small screen the batch scrolls; the buttons and the list stay in view.
    auto* rolle = new Rollflaeche(this);
    rolle->setObjectName(QStringLiteral("rolle"));
    rolle->setWidget(m_formular);
    teilung->addWidget(rolle);
    teilung->setStretchFactor(0, 2);
    teilung->setStretchFactor(1, 5);
    aussen->addWidget(teilung, 1);
    aussen->addWidget(knoepfe);

    // From the batch's head through the titrations and stages to the buttons; the list last.
    QList<QWidget*> folge = m_formular->tabfolge();
    folge << m_neu << m_speichern << m_loeschen << m_drucken << m_pdf << m_preiseKnopf
          << m_grenzwerteKnopf << m_summeKnopf << m_zurueck << m_liste->suchfeld()
          << m_liste->tabelle();
    for (int i = 1; i < folge.size(); ++i)
        setTabOrder(folge[i - 1], folge[i]);
}

void Chargenfenster::verbinden() {
    connect(m_formular, &Chargenformular::geaendert, this, &Chargenfenster::aenderung);
    connect(m_formular, &Chargenformular::ausLogWaehlen, this, &Chargenfenster::logWaehlen);
    connect(m_neu, &QPushButton::clicked, this, &Chargenfenster::neueCharge);
    connect(m_speichern, &QPushButton::clicked, this, &Chargenfenster::speichern);
    connect(m_loeschen, &QPushButton::clicked, this, &Chargenfenster::loeschen);
    connect(m_drucken, &QPushButton::clicked, this, &Chargenfenster::drucken);
    connect(m_pdf, &QPushButton::clicked, this, &Chargenfenster::alsPdfSpeichern);
    connect(m_liste, &Chargenliste::gewaehlt, this, &Chargenfenster::auswahlOeffnen);
}

// The keys people press for these everywhere; Ctrl and the letter in every field of the window.
void Chargenfenster::tastenBelegen() {
    auto belegen = [this](QKeyCombination taste, auto&& tun) {
        auto* kurz = new QShortcut(QKeySequence(taste), this);
        kurz->setContext(Qt::WindowShortcut);
        connect(kurz, &QShortcut::activated, this, tun);
    };
    belegen(Qt::CTRL | Qt::Key_N, [this] { neueCharge(); });
    belegen(Qt::CTRL | Qt::Key_S, [this] { speichern(); });
    belegen(Qt::CTRL | Qt::Key_P, [this] { drucken(); });
    belegen(Qt::CTRL | Qt::Key_F, [this] { suchen(); });
}

// ---- the open batch ----------------------------------------------------------------------

std::optional<Chargenlesung> Chargenfenster::gepruefteLesung() {
    Chargeneingabe eingabe = m_formular->eingabe();
    eingabe.id = m_charge.id;
    eingabe.preise = preiseFuer(eingabe.datum);
    eingabe.grenzen = m_grenzen;
    Chargenlesung lesung = charge_lesen(eingabe, Pruefung::streng);
    if (lesung.fehler) {
        meldung(QString::fromStdString(lesung.fehler->text), QStringLiteral("Fehler !"),
                Symbol::warnung);
        m_formular->fehlerZeigen(*lesung.fehler);
        return std::nullopt;
    }
    return lesung;
}

void Chargenfenster::formularFuellen(const Charge& c) {
    m_formular->fuellen(c, heute());
    m_charge = c;
    m_geaendert = false;
    auswertungZeigen();
    statusZeigen();
}

void Chargenfenster::aenderung() {
    m_geaendert = true;
    auswertungZeigen();
    statusZeigen();
}

void Chargenfenster::auswertungZeigen() {
    Chargeneingabe eingabe = m_formular->eingabe();
    eingabe.id = m_charge.id;
    eingabe.preise = preiseFuer(eingabe.datum);
    eingabe.grenzen = m_grenzen;
    m_anzeige.zeigen(charge_lesen(eingabe, Pruefung::nachsichtig));
}

void Chargenfenster::statusZeigen() {
    m_loeschen->setEnabled(m_charge.id != 0 && m_buch->schreibbar());
    QString text;
    if (m_charge.id == 0)
        text = QStringLiteral("Neue Charge, noch nicht gespeichert");
    else if (m_geaendert)
        text = QStringLiteral("Charge %1: Änderungen noch nicht gespeichert")
                   .arg(text_aus(m_charge.nummer));
    else
        text = QStringLiteral("Charge %1 ist gespeichert").arg(text_aus(m_charge.nummer));
    if (!m_buch->schreibbar())
        text += QStringLiteral(" (Chargenbuch nicht beschreibbar)");
    if (!m_kraftstofffehler.isEmpty())
        text += QLatin1Char(' ') + m_kraftstofffehler;
    m_status->melden(text);
}

bool Chargenfenster::verwerfenErlaubt(const QString& wozu) {
    if (!m_geaendert)
        return true;
    const QString nummer = m_formular->nummer();
    const QString text =
        QStringLiteral("Die Charge %1 hat Änderungen, die noch nicht gespeichert sind. Sollen "
                       "sie gespeichert werden, bevor %2?")
            .arg(nummer.isEmpty() ? QStringLiteral("ohne Nummer") : nummer, wozu);
    switch (aenderungenFrage(text, QStringLiteral("Frage"))) {
    case Aenderungswahl::speichern:
        return speichern();
    case Aenderungswahl::verwerfen:
        return true;
    case Aenderungswahl::abbrechen:
        break;
    }
    // Escape, closing the box, "Abbrechen": the batch stays open as it is.
    return false;
}

// ---- commands ----------------------------------------------------------------------------

QDate Chargenfenster::heute() const {
    const QDate d = QDate::fromString(umgebung().uhr.datum(), QStringLiteral("dd.MM.yyyy"));
    return d.isValid() ? d : QDate::currentDate();
}

void Chargenfenster::neueCharge() {
    if (!verwerfenErlaubt(QStringLiteral("eine neue Charge angelegt wird")))
        return;
    Charge c;
    const QDate datum = heute();
    c.datum = datum.toString(Qt::ISODate).toStdString();
    c.nummer =
        m_buch->naechsteNummer(datum.year()).value_or(naechste_chargennummer(datum.year(), {}));
    formularFuellen(c);
    m_liste->auswahlAufheben();
    m_formular->nummerFokussieren();
}

bool Chargenfenster::speichern() {
    const std::optional<Chargenlesung> lesung = gepruefteLesung();
    if (!lesung || !auffaelligesBestaetigt(*lesung))
        return false;
    Charge c = *lesung->charge;
    // The prices in force on its date go with the batch; a later change of the list leaves
    // them as they are. Read anew: a list that cannot be read is not taken for one without
    // prices.
    // (A journal that cannot be written says so below, in its own words.)
    Preisliste preisliste(*m_buch);
    const std::optional<std::vector<Preisliste::Eintrag>> liste =
        m_buch->schreibbar() ? preisliste.lesen() : std::vector<Preisliste::Eintrag>{};
    if (!liste) {
        meldung(QStringLiteral("Die Charge wurde nicht gespeichert. %1").arg(preisliste.fehler()),
                QStringLiteral("Fehler !"), Symbol::warnung);
        return false;
    }
    m_preise.clear();
    for (const Preisliste::Eintrag& e : *liste)
        m_preise.push_back(e.preis);
    c.preise = preise_am(m_preise, c.datum);
    // Into the logs only what can also be stored: a journal that cannot be written says so
    // below, and the titrations stay to be logged with the batch.
    if (m_buch->schreibbar())
        titrationenProtokollieren(*lesung, c);
    if (!m_buch->speichern(c)) {
        meldung(m_buch->fehler(), QStringLiteral("Fehler !"), Symbol::warnung);
        return false;
    }
    m_charge = c;
    m_geaendert = false;
    listeZeigen(c.id);
    quellenAuffrischen();
    // Its cost at the prices it took.
    auswertungZeigen();
    statusZeigen();
    return true;
}

bool Chargenfenster::auffaelligesBestaetigt(const Chargenlesung& lesung) {
    const Charge& c = *lesung.charge;
    // Asked once for the titrations it is about: not again when they are stored as they are.
    if (m_charge.id != 0 && gleiche_titrationen(c.ffa, m_charge.ffa) &&
        gleiche_titrationen(c.kat, m_charge.kat))
        return true;
    QStringList punkte;
    for (const auto& [art, auswertung, zeilen] :
         {std::tuple{&ffa_titration, &lesung.auswertung.ffa, &lesung.ffa_zeilen},
          std::tuple{&kat_titration, &lesung.auswertung.kat, &lesung.kat_zeilen}}) {
        if (auswertung->wiederholen)
            punkte << QStringLiteral("Die Ergebnisse der %1 weichen mehr als 5 % von ihrem "
                                     "Mittelwert ab: die Titration sollte wiederholt werden.")
                          .arg(utf8(art->titel));
        for (std::size_t z = 0; z < zeilen->size(); ++z)
            if ((*zeilen)[z] && !auswertung->auffaellig.at(*(*zeilen)[z]).empty())
                punkte << QStringLiteral("%1, Zeile %2: %3.")
                              .arg(utf8(art->titel))
                              .arg(z + 1)
                              .arg(QString::fromStdString(auswertung->auffaellig[*(*zeilen)[z]]));
    }
    if (punkte.isEmpty())
        return true;
    return frage(punkte.join(QLatin1Char('\n')) +
                     QStringLiteral("\n\nSoll die Charge %1 trotzdem so gespeichert werden?")
                         .arg(text_aus(c.nummer)),
                 QStringLiteral("Titrationen prüfen"));
}

void Chargenfenster::titrationenProtokollieren(const Chargenlesung& lesung, Charge& c) {
    const Umgebung& u = umgebung();
    const std::string abschnitt = (u.uhr.datum() + QLatin1Char(' ') + u.uhr.zeit()).toStdString();
    std::set<std::string> fehlgeschlagen;
    for (const auto& [art, zeilen, titrationen] :
         {std::tuple{&ffa_titration, &lesung.ffa_zeilen, &c.ffa},
          std::tuple{&kat_titration, &lesung.kat_zeilen, &c.kat}}) {
        const std::filesystem::path datei = u.ablage.daten / art->logdatei;
        for (std::size_t z = 0; z < zeilen->size(); ++z) {
            if (!(*zeilen)[z] || !m_formular->getippt(*art, z))
                continue;
            Titrationseingabe& t = titrationen->at(*(*zeilen)[z]);
            const double ergebnis = art->formel(t.einwaage, t.normalitaet, t.menge);
            // A result that cannot be shown is not logged either.
            if (!std::isfinite(ergebnis))
                continue;
            // In the record as the titration windows write theirs: the numbers as shown.
            if (!log_anfuegen(datei, abschnitt, zahl_anzeigen(t.einwaage),
                              zahl_anzeigen(t.normalitaet), zahl_anzeigen(t.menge),
                              zahl_anzeigen(ergebnis))) {
                fehlgeschlagen.insert(pfadtext(datei).toStdString());
                continue;
            }
            t.logsatz = abschnitt;
            m_formular->protokolliert(*art, z, abschnitt);
        }
    }
    for (const std::string& datei : fehlgeschlagen)
        meldung(QStringLiteral("Die Titrationen der Charge konnten nicht in die Logdatei '%1' "
                               "eingetragen werden. Bitte prüfen Sie, ob der Ordner beschreibbar "
                               "ist und der Datenträger noch Platz hat ! Die Charge wird "
                               "trotzdem gespeichert; die Titrationen werden beim nächsten "
                               "Speichern wieder versucht.")
                    .arg(text_aus(datei)),
                QStringLiteral("Fehler !"), Symbol::warnung);
}

void Chargenfenster::loeschen() {
    if (m_charge.id == 0)
        return;
    const QString nummer = text_aus(m_charge.nummer);
    if (!frage(QStringLiteral("Soll die Charge %1 vom %2 gelöscht werden? Sie verschwindet aus "
                              "dem Chargenbuch und kann nicht wiederhergestellt werden; ihre "
                              "Titrationen bleiben in den Logdateien.")
                   .arg(nummer, datum_deutsch(m_charge.datum)),
               QStringLiteral("Charge löschen")))
        return;
    if (!m_buch->loeschen(m_charge.id)) {
        meldung(m_buch->fehler(), QStringLiteral("Fehler !"), Symbol::warnung);
        return;
    }
    // Its changes went with it: the question said so.
    m_geaendert = false;
    m_liste->entfernen(m_charge.id);
    quellenAuffrischen();
    neueCharge();
    m_status->melden(QStringLiteral("Charge %1 wurde gelöscht. ").arg(nummer) + m_status->text());
}

void Chargenfenster::suchen() {
    QLineEdit* suche = m_liste->suchfeld();
    suche->setFocus(Qt::ShortcutFocusReason);
    suche->selectAll();
}

// The sheet shows what the window shows: a value typed wrong is named, not left out.
void Chargenfenster::drucken() {
    if (const std::optional<Chargenlesung> lesung = gepruefteLesung())
        m_ausgabe.drucken(*lesung->charge, lesung->auswertung);
}

void Chargenfenster::alsPdfSpeichern() {
    const std::optional<Chargenlesung> lesung = gepruefteLesung();
    if (!lesung)
        return;
    if (const std::optional<QString> ziel =
            m_ausgabe.alsPdfSpeichern(*lesung->charge, lesung->auswertung))
        m_status->melden(QStringLiteral("Chargenblatt gespeichert: %1").arg(*ziel));
}

bool Chargenfenster::druckerWaehlen(QPrinter& drucker) {
    return druckdialog(drucker);
}

std::optional<QString> Chargenfenster::dateiWaehlen(const QString& titel, const QString& vorschlag,
                                                    const QString& filter) {
    return dateiSpeichern(titel, vorschlag, filter);
}

void Chargenfenster::fehlerMelden(const QString& text) {
    meldung(text, QStringLiteral("Fehler !"), Symbol::warnung);
}

bool Chargenfenster::zurueckErlaubt() {
    // The choice from a log is answered first (its window sits over this one), and so are the
    // dialogs of prices, limits and totals.
    if ((m_logauswahl && m_logauswahl->isVisible()) ||
        (m_kraftstoffdialog && m_kraftstoffdialog->isVisible()))
        return false;
    return verwerfenErlaubt(QStringLiteral("das Fenster geschlossen wird"));
}

void Chargenfenster::showEvent(QShowEvent* ereignis) {
    Kindfenster::showEvent(ereignis);
    // Moved onto the screen before it was shown: the window system gets that place as the
    // frame's, as for a window at the main window's place.
    if (m_ziel && pos() == *m_ziel && windowHandle()) {
        windowHandle()->resize(size());
        windowHandle()->setFramePosition(*m_ziel);
    }
    if (!m_eingepasst)
        // Measured once more when the frame is known, should the window manager not activate
        // the window at once.
        QTimer::singleShot(500, this, [this] { aufDenSchirm(); });
    if (m_zustand_gemeldet)
        return;
    m_zustand_gemeldet = true;
    // A journal that cannot be used or written is said once, over the open window.
    if (!m_buch->schreibbar())
        QTimer::singleShot(0, this, [this] {
            meldung(m_buch->zustandsmeldung(), QStringLiteral("Chargenbuch"), Symbol::warnung);
        });
}

bool Chargenfenster::event(QEvent* ereignis) {
    // The first activation comes once the window manager has framed the window.
    if (ereignis->type() == QEvent::WindowActivate && !m_eingepasst)
        aufDenSchirm();
    return Kindfenster::event(ereignis);
}

void Chargenfenster::aufDenSchirm() {
    if (m_eingepasst)
        return;
    const QScreen* schirm = isVisible() ? screen() : QGuiApplication::screenAt(pos());
    if (!schirm)
        schirm = QGuiApplication::primaryScreen();
    if (!schirm)
        return;
    const QRect frei = schirm->availableGeometry();
    if (!isVisible()) {
        // Before it is shown: its size from its content, no larger than the free area, and
        // its place with room for a frame.
        resize(sizeHint().boundedTo(frei.size() - geschaetzter_rahmen));
        const QPoint ecke = eingerueckt(pos(), size() + geschaetzter_rahmen, frei);
        if (ecke != pos()) {
            move(ecke);
            m_ziel = ecke;
        }
        m_platz = pos();
        return;
    }
    // Shown and framed: measured. A window that lies wholly on the free area stays where it
    // is, and so does one the user moved already; the user may move it anywhere afterwards.
    m_eingepasst = true;
    if (pos() != m_platz)
        return;
    const QRect aussen = frameGeometry();
    if (frei.contains(aussen))
        return;
    const QSize rahmen = aussen.size() - size();
    resize(size().boundedTo(frei.size() - rahmen));
    move(eingerueckt(aussen.topLeft(), size() + rahmen, frei));
}

// ---- titrations from the logs --------------------------------------------------------------

void Chargenfenster::logWaehlen(const Titrationsart& art) {
    // One choice at a time; one that was answered may still wait for its deletion.
    if (m_logauswahl && m_logauswahl->isVisible())
        return;
    const std::size_t frei = m_formular->freieZeilen(art);
    const std::filesystem::path datei = umgebung().ablage.daten / art.logdatei;
    if (frei == 0) {
        meldung(QStringLiteral("Alle %1 Zeilen der %2 sind belegt. Leeren Sie eine Zeile, um eine "
                               "Titration aus dem Log zu übernehmen.")
                    .arg(max_titrationen)
                    .arg(utf8(art.titel)),
                QStringLiteral("Hinweis"), Symbol::information);
        return;
    }
    const Verlauf log = verlauf_lesen(datei);
    if (log.lesefehler && log.saetze.empty()) {
        meldung(QStringLiteral("Die Logdatei '%1' kann nicht gelesen werden.").arg(pfadtext(datei)),
                QStringLiteral("Fehler !"), Symbol::warnung);
        return;
    }
    // Which batch holds a record already: its name and its values.
    const std::vector<Logverweis> verweise = m_buch->logverweise(art);
    std::vector<Logauswahl::Eintrag> eintraege;
    for (const Titration& satz : log.saetze) {
        // Only what a batch can hold: three values above 0.
        if (!(satz.einwaage_wert > 0 && satz.norm_wert > 0 && satz.menge_wert > 0) ||
            !std::isfinite(satz.einwaage_wert + satz.norm_wert + satz.menge_wert))
            continue;
        Logauswahl::Eintrag e{satz, QString()};
        const std::string name = Logauswahl::satzname(satz);
        for (const Logverweis& v : verweise)
            if (v.logsatz == name && v.werte.einwaage == satz.einwaage_wert &&
                v.werte.normalitaet == satz.norm_wert && v.werte.menge == satz.menge_wert) {
                e.charge = text_aus(v.nummer);
                break;
            }
        eintraege.push_back(std::move(e));
    }
    if (eintraege.empty()) {
        meldung(QStringLiteral("In der Logdatei '%1' steht noch keine %2.")
                    .arg(pfadtext(datei), utf8(art.titel)),
                QStringLiteral("Hinweis"), Symbol::information);
        return;
    }
    m_logauswahl = new Logauswahl(art, std::move(eintraege), m_formular->datum(), frei, this);
    connect(m_logauswahl, &QDialog::accepted, this, &Chargenfenster::logUebernehmen);
    connect(m_logauswahl, &QDialog::finished, m_logauswahl, &QObject::deleteLater);
    m_logauswahl->open();
}

void Chargenfenster::logUebernehmen() {
    if (!m_logauswahl)
        return;
    m_formular->titrationenEintragen(m_logauswahl->art(), m_logauswahl->gewaehlt());
}

// ---- the list ----------------------------------------------------------------------------

void Chargenfenster::listeZeigen(long long id) {
    if (const std::optional<Chargenzeile> zeile = m_buch->zeile(id)) {
        m_liste->zeigen(*zeile);
        m_liste->waehlen(id);
    } else {
        // Its line cannot be read now: the list as the journal has it.
        m_liste->lesen(*m_buch, id);
    }
}

void Chargenfenster::auswahlOeffnen(long long id) {
    if (id == m_charge.id)
        return;
    if (!verwerfenErlaubt(QStringLiteral("eine andere Charge geöffnet wird"))) {
        m_liste->waehlen(m_charge.id);
        return;
    }
    // Saving may have moved the lines; the chosen batch is still the one to open.
    const std::optional<Charge> c = m_buch->laden(id);
    if (!c) {
        meldung(m_buch->fehler(), QStringLiteral("Fehler !"), Symbol::warnung);
        m_liste->waehlen(m_charge.id);
        return;
    }
    formularFuellen(*c);
    m_liste->waehlen(id);
}

void Chargenfenster::quellenAuffrischen() {
    QStringList quellen;
    for (const std::string& q : m_buch->oelquellen())
        quellen << text_aus(q);
    m_formular->quellenAnbieten(quellen);
}

// ---- prices, limits and the totals of a period -------------------------------------------

QHBoxLayout* Chargenfenster::kraftstoffKnoepfeBauen(QWidget* leiste) {
    auto* reihe = new QHBoxLayout;
    m_preiseKnopf = knopf(QStringLiteral("preise_knopf"), QStringLiteral("P&reise …"), leiste);
    m_grenzwerteKnopf =
        knopf(QStringLiteral("grenzwerte_knopf"), QStringLiteral("&Grenzwerte …"), leiste);
    m_summeKnopf =
        knopf(QStringLiteral("zeitraum_knopf"), QStringLiteral("Su&mme eines Zeitraums …"), leiste);
    m_preiseKnopf->setToolTip(QStringLiteral("Preise für Öl, Methanol, Katalysator und Energie"));
    m_grenzwerteKnopf->setToolTip(QStringLiteral("Grenzwerte für Seife, Ausfall, Waschwasser "
                                                 "und Ausbeute"));
    m_summeKnopf->setToolTip(QStringLiteral("Chargen, Kraftstoff und Kosten eines Zeitraums"));
    connect(m_preiseKnopf, &QPushButton::clicked, this, &Chargenfenster::preiseBearbeiten);
    connect(m_grenzwerteKnopf, &QPushButton::clicked, this, &Chargenfenster::grenzwerteBearbeiten);
    connect(m_summeKnopf, &QPushButton::clicked, this, &Chargenfenster::zeitraumSummieren);
    for (QPushButton* k : {m_preiseKnopf, m_grenzwerteKnopf, m_summeKnopf})
        reihe->addWidget(k);
    reihe->addStretch(1);
    return reihe;
}

void Chargenfenster::kraftstoffLesen() {
    // What cannot be read is said in the state line: no cost and no flag is not taken for
    // "no price" and "within the limits" unsaid.
    QStringList fehler;
    Preisliste preisliste(*m_buch);
    const std::optional<std::vector<Preisliste::Eintrag>> liste = preisliste.lesen();
    m_preise.clear();
    if (liste)
        for (const Preisliste::Eintrag& e : *liste)
            m_preise.push_back(e.preis);
    else
        fehler << preisliste.fehler();
    Grenzwertbuch grenzen(*m_buch);
    const std::optional<Grenzwerte> gelesen = grenzen.lesen();
    if (!gelesen)
        fehler << grenzen.fehler();
    m_grenzen = gelesen.value_or(Grenzwerte{});
    // A journal that cannot be used says so itself.
    m_kraftstofffehler = m_buch->offen() ? fehler.join(QLatin1Char(' ')) : QString();
    m_liste->grenzenSetzen(m_grenzen);
    auswertungZeigen();
    statusZeigen();
}

Preise Chargenfenster::preiseFuer(const std::string& datum) const {
    if (m_charge.id != 0 && !m_geaendert)
        return m_charge.preise;
    return preise_am(m_preise, datum);
}

bool Chargenfenster::dialogOeffnen(QDialog* dialog) {
    if ((m_kraftstoffdialog && m_kraftstoffdialog->isVisible()) ||
        (m_logauswahl && m_logauswahl->isVisible())) {
        delete dialog;
        return false;
    }
    m_kraftstoffdialog = dialog;
    connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    dialog->open();
    return true;
}

void Chargenfenster::preiseBearbeiten() {
    auto* dialog = new Preisdialog(*m_buch, heute(), this);
    connect(dialog, &Preisdialog::geaendert, this, &Chargenfenster::kraftstoffLesen);
    dialogOeffnen(dialog);
}

void Chargenfenster::grenzwerteBearbeiten() {
    auto* dialog = new Grenzwertdialog(*m_buch, this);
    connect(dialog, &QDialog::accepted, this, &Chargenfenster::kraftstoffLesen);
    dialogOeffnen(dialog);
}

void Chargenfenster::zeitraumSummieren() {
    // The year so far.
    const QDate bis = heute();
    dialogOeffnen(new Summendialog(*m_buch, QDate(bis.year(), 1, 1), bis, this));
}
