/*
 * Runs the batch window: a list of stored batches beside a scrollable form for one batch, with
 * buttons for saving, deleting, printing, backups, exports, prices, limits, totals and stock. The
 * form's input goes through charge_lesen, with the batch's id, the prices for its date and the
 * limits added. The lenient reading drives the live evaluation, and the strict one runs before
 * saving, printing or writing a PDF. A saved batch goes to the journal (Chargenbuch), and its line
 * is then re-read into the list. m_charge holds the batch as last loaded or stored and m_geaendert
 * whether the form has changed since, and verwerfenErlaubt guards the commands that would replace
 * the form. The journal calls taeglichSichern before each of its changes, and its page check is
 * put off until the window has been drawn.
 */
#include "journal/Chargenfenster.h"

#include "calc/protokoll.h"
#include "calc/titration.h"
#include "calc/verlauf.h"
#include "journal/Abholungsfenster.h"
#include "journal/Chargenformular.h"
#include "journal/Chargenliste.h"
#include "journal/Grenzwertbuch.h"
#include "journal/Grenzwertdialog.h"
#include "journal/Journalexport.h"
#include "journal/Lieferantenfenster.h"
#include "journal/Logauswahl.h"
#include "journal/Preisdialog.h"
#include "journal/Preisliste.h"
#include "journal/Sicherungsauswahl.h"
#include "journal/Sicherungseinstellung.h"
#include "journal/Statuszeile.h"
#include "journal/Summendialog.h"
#include "journal/Vorratsfenster.h"
#include "journal/chargenblatt.h"
#include "numbers/zahlen.h"
#include "pfade/pfadtext.h"
#include "settings/Dateisystem.h"
#include "windows/bausteine.h"

#include <QDate>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

namespace {

// QString::fromStdString reads the bytes as UTF-8, which is how numbers, dates and oil sources
// come back from the journal.
QString text_aus(const std::string& s) {
    return QString::fromStdString(s);
}

// For the C strings of a titration kind, such as its title, which hold UTF-8 text.
QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

// The same titration: the same three values. (The record a titration came from does not count.)
bool gleiche_titrationen(const std::vector<Titrationseingabe>& a,
                         const std::vector<Titrationseingabe>& b) {
    // The four-iterator form of std::equal gives false when the lengths differ, so two titrations
    // against three never match; two empty lists match. The values are compared with exact ==, so
    // 1.0 and 1.0000001 differ.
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
    // With a resizable widget the form is stretched to the viewport when the viewport is larger; a
    // horizontal bar appears only when the window is narrower than the form.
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

    // Worked through: content asking for 700 × 1200 with bars 15 pixels wide and high gives 715 ×
    // 1215, and the height is then capped, so the window asks for 715 × 900.
    QSize sizeHint() const override {
        if (!widget())
            return QScrollArea::sizeHint();
        // Room for both scroll bars, so that neither is needed at that size.
        const QSize ganz = widget()->sizeHint() + QSize(verticalScrollBar()->sizeHint().width(),
                                                        horizontalScrollBar()->sizeHint().height());
        return {ganz.width(), std::min(ganz.height(), hoechstens)};
    }
};

// Once a dialog over the window closes, the keyboard goes back to the window: without a window
// manager nobody else would give it back, and the next key would reach no window.
void tastatur_zurueck(QDialog* dialog, QWidget* fenster) {
    // fenster is the context object, so the connection ends with the window and the lambda never
    // runs on a destroyed one; a hidden window is not raised.
    QObject::connect(dialog, &QDialog::finished, fenster, [fenster] {
        if (fenster->isVisible())
            fenster->activateWindow();
    });
}

} // namespace

// The order of steps matters. The list and the form exist before the buttons, and anordnen's tab
// order needs all the buttons. The hook is set before anything can write. kraftstoffLesen runs
// before the list is read, because it hands the list its limits and writes into the status line
// built by knoepfeBauen. neueCharge comes last, since it uses the list and the journal's next
// number.
Chargenfenster::Chargenfenster(Umgebung& umgebung)
    : Kindfenster(umgebung, QStringLiteral("chargen"), QStringLiteral("Chargen"), Rueckkehr::voll)
    , m_buch(std::make_unique<Chargenbuch>(ordner(umgebung)))
    , m_sicherung(ordner(umgebung))
    , m_ausgabe(*this, ordner(umgebung))
    , m_schirmplatz(*this) {
    m_liste = new Chargenliste(this);
    // m_anzeige is what auswertungZeigen fills; the form shows the evaluation through it.
    m_formular = new Chargenformular(m_anzeige, this);
    QWidget* knoepfe = knoepfeBauen();
    anordnen(knoepfe);
    verbinden();
    tastenBelegen();
    // The hook runs for every change through this journal, also those the price, limit and stock
    // dialogs make with *m_buch.
    m_buch->vorAenderung([this] { taeglichSichern(); });

    kraftstoffLesen();
    // 0 is the id an unsaved batch has, so no stored line is chosen.
    m_liste->lesen(*m_buch, 0);
    quellenAuffrischen();
    neueCharge();
    // The whole batch at once where the screen has room for it, measured in the fonts and
    // style it will be shown in.
    ensurePolished();
    // The screen placement gets the size the batch asks for, capped by Rollflaeche, before the
    // window is first shown.
    m_schirmplatz.vorDemZeigen(sizeHint());
    m_formular->nummerFokussieren();
}

Chargenfenster::~Chargenfenster() {
    // The list reads from the journal: it goes first.
    delete m_liste;
}

std::filesystem::path Chargenfenster::ordner(const Umgebung& umgebung) {
    // The journal, the logs, the backup settings and the default export names all live in this
    // data folder.
    return umgebung.ablage.daten;
}

// ---- building ----------------------------------------------------------------------------

QWidget* Chargenfenster::knoepfeBauen() {
    // Builds a strip with the status line on top, then the row of batch commands, then the row of
    // fuel, stock and backup buttons.
    auto* leiste = new QWidget(this);
    leiste->setObjectName(QStringLiteral("knoepfe"));
    auto* spalte = new QVBoxLayout(leiste);
    spalte->setContentsMargins(0, 0, 0, 0);
    // The state on a line of its own, wrapped where it is long: it never widens the window.
    m_status = new Statuszeile(leiste);
    m_status->setWordWrap(true);
    spalte->addWidget(m_status);
    auto* reihe = new QHBoxLayout;
    // The & marks the Alt key letter of each button; the object names let the buttons be found by
    // name.
    m_neu = knopf(QStringLiteral("neu"), QStringLiteral("&Neue Charge"), leiste);
    m_speichern = knopf(QStringLiteral("speichern"), QStringLiteral("&Speichern"), leiste);
    m_loeschen = knopf(QStringLiteral("loeschen"), QStringLiteral("Charge &löschen"), leiste);
    m_drucken = knopf(QStringLiteral("drucken"), QStringLiteral("&Drucken …"), leiste);
    m_pdf = knopf(QStringLiteral("pdf"), QStringLiteral("Als &PDF speichern …"), leiste);
    m_mehr =
        knopf(QStringLiteral("sicherung_export"), QStringLiteral("Sicherung und E&xport"), leiste);
    auto* menue = new QMenu(m_mehr);
    menue->setObjectName(QStringLiteral("sicherung_export_menue"));
    // Each menu entry gets an object name so that it can be found with findChild, and runs tun
    // when triggered.
    auto eintrag = [menue](const char* name, const QString& text, auto&& tun) {
        QAction* a = menue->addAction(text);
        a->setObjectName(QString::fromUtf8(name));
        QObject::connect(a, &QAction::triggered, tun);
    };
    eintrag("jetzt_sichern", QStringLiteral("Jetzt &sichern"), [this] { jetztSichern(); });
    eintrag("wiederherstellen", QStringLiteral("Sicherung &wiederherstellen …"),
            [this] { sicherungWiederherstellen(); });
    eintrag("sicherungsordner", QStringLiteral("Sicherungs&ordner …"),
            [this] { sicherungsordnerWaehlen(); });
    menue->addSeparator();
    eintrag("csv_export", QStringLiteral("Chargenbuch als &CSV exportieren …"),
            [this] { csvExportieren(); });
    eintrag("jahresuebersicht", QStringLiteral("&Jahresübersicht …"),
            [this] { jahresuebersichtSpeichern(); });
    m_mehr->setMenu(menue);
    m_zurueck = zurueckKnopf();
    m_neu->setToolTip(QStringLiteral("Neue Charge anlegen (Strg+N)"));
    m_speichern->setToolTip(QStringLiteral("Charge speichern (Strg+S)"));
    m_drucken->setToolTip(QStringLiteral("Chargenblatt drucken (Strg+P)"));
    m_loeschen->setToolTip(QStringLiteral("Die gespeicherte Charge aus dem Chargenbuch löschen"));
    // m_lager and m_mehr are not put in this row: kraftstoffKnoepfeBauen places them on the second
    // one.
    for (QPushButton* k : {m_neu, m_speichern, m_loeschen, m_drucken, m_pdf})
        reihe->addWidget(k);
    // Must run before kraftstoffKnoepfeBauen below, which adds m_lager to its row; m_mehr is made
    // above for the same reason.
    lagerKnopf(leiste);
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
    // Extra width is split 2 to 5: the list gets two sevenths of the room the splitter gains, the
    // batch five sevenths.
    teilung->setStretchFactor(0, 2);
    teilung->setStretchFactor(1, 5);
    // Only the splitter takes extra height; the buttons keep the height they ask for.
    aussen->addWidget(teilung, 1);
    aussen->addWidget(knoepfe);

    // From the batch's head through the titrations and stages to the buttons; the list last.
    QList<QWidget*> folge = m_formular->tabfolge();
    folge << m_neu << m_speichern << m_loeschen << m_drucken << m_pdf << m_preiseKnopf
          << m_grenzwerteKnopf << m_summeKnopf << m_lager << m_mehr << m_zurueck
          << m_liste->suchfeld() << m_liste->tabelle();
    // setTabOrder is applied pair by pair, so each widget leads to the next and the chain runs
    // unbroken from the form's first field to the list's table.
    for (int i = 1; i < folge.size(); ++i)
        setTabOrder(folge[i - 1], folge[i]);
}

// The stock beside the batches: each dialog opened over the window, which waits for it.
QPushButton* Chargenfenster::lagerKnopf(QWidget* leiste) {
    m_lager = knopf(QStringLiteral("lager"), QStringLiteral("La&ger"), leiste);
    m_lager->setToolTip(QStringLiteral("Glycerinabholungen, Vorrat und Lieferanten"));
    auto* menue = new QMenu(m_lager);
    menue->setObjectName(QStringLiteral("lagermenue"));
    // open() shows the dialog window-modal and returns at once, and WA_DeleteOnClose frees it once
    // it is closed. These dialogs are kept in no member.
    auto oeffnen = [this](QDialog* dialog) {
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        tastatur_zurueck(dialog, this);
        dialog->open();
    };
    menue->addAction(QStringLiteral("&Glycerinabholungen …"), this,
                     [this, oeffnen] { oeffnen(new Abholungsfenster(umgebung(), *m_buch, this)); });
    menue->addAction(QStringLiteral("&Vorrat …"), this,
                     [this, oeffnen] { oeffnen(new Vorratsfenster(umgebung(), *m_buch, this)); });
    menue->addAction(QStringLiteral("&Lieferanten …"), this, [this, oeffnen] {
        oeffnen(new Lieferantenfenster(umgebung(), *m_buch, this));
    });
    m_lager->setMenu(menue);
    return m_lager;
}

void Chargenfenster::verbinden() {
    // Every edit marks the batch as changed and redraws both the evaluation and the status line.
    connect(m_formular, &Chargenformular::geaendert, this, &Chargenfenster::aenderung);
    connect(m_formular, &Chargenformular::ausLogWaehlen, this, &Chargenfenster::logWaehlen);
    connect(m_neu, &QPushButton::clicked, this, &Chargenfenster::neueCharge);
    connect(m_speichern, &QPushButton::clicked, this, &Chargenfenster::speichern);
    connect(m_loeschen, &QPushButton::clicked, this, &Chargenfenster::loeschen);
    connect(m_drucken, &QPushButton::clicked, this, &Chargenfenster::drucken);
    connect(m_pdf, &QPushButton::clicked, this, &Chargenfenster::alsPdfSpeichern);
    // Choosing a line in the list opens that batch, after asking about unsaved changes.
    connect(m_liste, &Chargenliste::gewaehlt, this, &Chargenfenster::auswahlOeffnen);
}

// The keys people press for these everywhere; Ctrl and the letter in every field of the window.
void Chargenfenster::tastenBelegen() {
    // Qt::WindowShortcut makes the key work wherever the focus is inside this window, also in a
    // line edit that would otherwise take the letter.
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
    // The strict reading that save, print and PDF need. On an error the message is shown and the
    // field is marked, and the result is empty; otherwise lesung.charge holds the batch that the
    // callers dereference.
    Chargeneingabe eingabe = m_formular->eingabe();
    eingabe.id = m_charge.id;
    // A stored batch left unchanged keeps the prices it was saved with (see preiseFuer).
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
    // m_charge is set before the evaluation, which reads its id and prices. m_geaendert is cleared
    // after filling, so any change signal the filling raises does not leave the batch marked as
    // changed.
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
    // The lenient reading still shows what can be worked out from an incomplete or partly wrong
    // form.
    m_anzeige.zeigen(charge_lesen(eingabe, Pruefung::nachsichtig));
}

void Chargenfenster::statusZeigen() {
    // Deleting needs a stored batch (id not 0) and a writable journal.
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
    // The reason the prices or limits could not be read stays in the line until kraftstoffLesen
    // reads them again.
    if (!m_kraftstofffehler.isEmpty())
        text += QLatin1Char(' ') + m_kraftstofffehler;
    m_status->melden(text);
}

// Gives true when nothing is unsaved, when the user discards, or when saving succeeds; a failed
// save gives false, and the command that asked is not carried out. wozu finishes the question's
// sentence after "bevor".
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
        // speichern shows its own message when it fails, and the form stays as typed.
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
    // The environment's clock gives the date as dd.MM.yyyy; a text that does not parse falls back
    // to the system date.
    const QDate d = QDate::fromString(umgebung().uhr.datum(), QStringLiteral("dd.MM.yyyy"));
    return d.isValid() ? d : QDate::currentDate();
}

void Chargenfenster::neueCharge() {
    if (!verwerfenErlaubt(QStringLiteral("eine neue Charge angelegt wird")))
        return;
    Charge c;
    const QDate datum = heute();
    // The journal takes the date as JJJJ-MM-TT, which Qt::ISODate writes.
    c.datum = datum.toString(Qt::ISODate).toStdString();
    c.nummer =
        m_buch->naechsteNummer(datum.year()).value_or(naechste_chargennummer(datum.year(), {}));
    formularFuellen(c);
    // An unsaved batch has no line in the list, so nothing stays selected.
    m_liste->auswahlAufheben();
    m_formular->nummerFokussieren();
}

// Strict reading, confirmation of conspicuous titrations, prices, logging, storing, and then the
// list and status. Gives true only once the batch is stored, which verwerfenErlaubt relies on.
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
    // The window's price list is replaced by what was just read, so the evaluations that follow
    // use the same prices as the stored batch.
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
    // c now carries the id the journal gave it and the number and oil source as the journal
    // trimmed them.
    m_charge = c;
    m_geaendert = false;
    // Only this batch's line is read again and put in place; the rest of the list stays as it was.
    listeZeigen(c.id);
    quellenAuffrischen();
    // Its cost at the prices it took.
    auswertungZeigen();
    statusZeigen();
    return true;
}

// A new batch (id 0) is always checked; for a stored one, the question comes only when its
// titrations' values differ from what was loaded or last saved.
bool Chargenfenster::auffaelligesBestaetigt(const Chargenlesung& lesung) {
    const Charge& c = *lesung.charge;
    // Asked once for the titrations it is about: not again when they are stored as they are.
    if (m_charge.id != 0 && gleiche_titrationen(c.ffa, m_charge.ffa) &&
        gleiche_titrationen(c.kat, m_charge.kat))
        return true;
    QStringList punkte;
    // The tuples hold pointers so that both entries of the brace list have the same type; each
    // gives a kind, its evaluation and its form rows.
    for (const auto& [art, auswertung, zeilen] :
         {std::tuple{&ffa_titration, &lesung.auswertung.ffa, &lesung.ffa_zeilen},
          std::tuple{&kat_titration, &lesung.auswertung.kat, &lesung.kat_zeilen}}) {
        if (auswertung->wiederholen)
            punkte << QStringLiteral("Die Ergebnisse der %1 weichen mehr als 5 % von ihrem "
                                     "Mittelwert ab: die Titration sollte wiederholt werden.")
                          .arg(utf8(art->titel));
        // zeilen maps a form row to its index among the kind's titrations, and an empty row has
        // none. Rows are counted from 1 in the message: row z = 1 holding titration 0 reads "…,
        // Zeile 2: …".
        for (std::size_t z = 0; z < zeilen->size(); ++z)
            if ((*zeilen)[z] && !auswertung->auffaellig.at(*(*zeilen)[z]).empty())
                punkte << QStringLiteral("%1, Zeile %2: %3.")
                              .arg(utf8(art->titel))
                              .arg(z + 1)
                              .arg(QString::fromStdString(auswertung->auffaellig[*(*zeilen)[z]]));
    }
    if (punkte.isEmpty())
        return true;
    // True only when the user agrees to store the batch as it is.
    return frage(punkte.join(QLatin1Char('\n')) +
                     QStringLiteral("\n\nSoll die Charge %1 trotzdem so gespeichert werden?")
                         .arg(text_aus(c.nummer)),
                 QStringLiteral("Titrationen prüfen"));
}

// Appends each titration typed in this save to its kind's log file. All of them share one record
// name, the clock's date and time, which is stored in the titration and passed to the form. Rows
// taken from a log are skipped, since only typed rows pass getippt.
void Chargenfenster::titrationenProtokollieren(const Chargenlesung& lesung, Charge& c) {
    const Umgebung& u = umgebung();
    const std::string abschnitt = (u.uhr.datum() + QLatin1Char(' ') + u.uhr.zeit()).toStdString();
    std::set<std::string> fehlgeschlagen;
    for (const auto& [art, zeilen, titrationen] :
         {std::tuple{&ffa_titration, &lesung.ffa_zeilen, &c.ffa},
          std::tuple{&kat_titration, &lesung.kat_zeilen, &c.kat}}) {
        const std::filesystem::path datei = u.ablage.daten / art->logdatei;
        for (std::size_t z = 0; z < zeilen->size(); ++z) {
            // Empty rows, and rows not typed by hand, are not written to the log again.
            if (!(*zeilen)[z] || !m_formular->getippt(*art, z))
                continue;
            Titrationseingabe& t = titrationen->at(*(*zeilen)[z]);
            // The result the titration windows would show, worked out from the row's three values
            // with the kind's formula.
            const double ergebnis = art->formel(t.einwaage, t.normalitaet, t.menge);
            // A result that cannot be shown is not logged either.
            if (!std::isfinite(ergebnis))
                continue;
            // In the record as the titration windows write theirs: the numbers as shown.
            if (!log_anfuegen(datei, abschnitt, zahl_anzeigen(t.einwaage),
                              zahl_anzeigen(t.normalitaet), zahl_anzeigen(t.menge),
                              zahl_anzeigen(ergebnis))) {
                // A failed row keeps no record name, so it counts as typed again and is tried at
                // the next save, as the message says.
                fehlgeschlagen.insert(pfadtext(datei).toStdString());
                continue;
            }
            t.logsatz = abschnitt;
            m_formular->protokolliert(*art, z, abschnitt);
        }
    }
    // The set holds each file once, so one message per file is shown however many rows failed.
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
    // An unsaved batch has nothing to delete.
    if (m_charge.id == 0)
        return;
    const QString nummer = text_aus(m_charge.nummer);
    if (!frage(QStringLiteral("Soll die Charge %1 vom %2 gelöscht werden? Sie verschwindet aus "
                              "dem Chargenbuch und kann nicht wiederhergestellt werden; ihre "
                              "Titrationen bleiben in den Logdateien.")
                   .arg(nummer, datum_deutsch(m_charge.datum)),
               QStringLiteral("Charge löschen")))
        return;
    // A failed deletion leaves the batch open as it was, and the journal's message says why.
    if (!m_buch->loeschen(m_charge.id)) {
        meldung(m_buch->fehler(), QStringLiteral("Fehler !"), Symbol::warnung);
        return;
    }
    // Its changes went with it: the question said so.
    m_geaendert = false;
    // The line goes from the list; the oil sources are read again, since the deleted batch may
    // have been the only one with its source.
    m_liste->entfernen(m_charge.id);
    quellenAuffrischen();
    neueCharge();
    // neueCharge has just written the status line; the note of the deletion is put in front of it.
    m_status->melden(QStringLiteral("Charge %1 wurde gelöscht. ").arg(nummer) + m_status->text());
}

void Chargenfenster::suchen() {
    QLineEdit* suche = m_liste->suchfeld();
    // ShortcutFocusReason tells the field that the focus came from Ctrl+F; the old text is
    // selected so that typing replaces it.
    suche->setFocus(Qt::ShortcutFocusReason);
    suche->selectAll();
}

// The sheet shows what the window shows: a value typed wrong is named, not left out.
void Chargenfenster::drucken() {
    // A form that does not pass the strict reading shows its error and prints nothing.
    if (const std::optional<Chargenlesung> lesung = gepruefteLesung())
        m_ausgabe.drucken(*lesung->charge, lesung->auswertung);
}

void Chargenfenster::alsPdfSpeichern() {
    const std::optional<Chargenlesung> lesung = gepruefteLesung();
    if (!lesung)
        return;
    // Only a path that was written is reported in the status line.
    if (const std::optional<QString> ziel =
            m_ausgabe.alsPdfSpeichern(*lesung->charge, lesung->auswertung))
        m_status->melden(QStringLiteral("Chargenblatt gespeichert: %1").arg(*ziel));
}

bool Chargenfenster::druckerWaehlen(QPrinter& drucker) {
    // The output helper is built with *this and asks the window for the printer, the target file
    // and for showing errors through these three.
    return druckdialog(drucker);
}

std::optional<QString> Chargenfenster::dateiWaehlen(const QString& titel, const QString& vorschlag,
                                                    const QString& filter) {
    return dateiSpeichern(titel, vorschlag, filter);
}

void Chargenfenster::fehlerMelden(const QString& text) {
    meldung(text, QStringLiteral("Fehler !"), Symbol::warnung);
}

// Gives false while the log choice, a price, limit or totals dialog, or a backup dialog is open
// over the window. Otherwise it asks about unsaved changes.
bool Chargenfenster::zurueckErlaubt() {
    // The choice from a log is answered first (its window sits over this one), and so are the
    // dialogs of prices, limits and totals.
    if ((m_logauswahl && m_logauswahl->isVisible()) ||
        (m_kraftstoffdialog && m_kraftstoffdialog->isVisible()))
        return false;
    if (m_sicherungsdialog && m_sicherungsdialog->isVisible())
        return false;
    return verwerfenErlaubt(QStringLiteral("das Fenster geschlossen wird"));
}

void Chargenfenster::showEvent(QShowEvent* ereignis) {
    Kindfenster::showEvent(ereignis);
    // The timer is a second way to reach the check: buchPruefen does its work only once, whichever
    // of the two calls it first.
    m_schirmplatz.gezeigt();
    // A window that is not drawn soon (kept from sight by the desktop) checks all the same.
    QTimer::singleShot(500, this, &Chargenfenster::buchPruefen);
}

bool Chargenfenster::event(QEvent* ereignis) {
    m_schirmplatz.ereignis(*ereignis);
    // The journal's pages are checked once the window is first drawn, in the next turn of the
    // event loop: the check reads the whole file and would hold up the first sight of the
    // window. (A save before it checks them itself.)
    if (ereignis->type() == QEvent::Paint && !m_zustand_gemeldet)
        QTimer::singleShot(0, this, &Chargenfenster::buchPruefen);
    return Kindfenster::event(ereignis);
}

void Chargenfenster::buchPruefen() {
    // The flag is set before the check, so that a paint during its messages does not start it
    // again.
    if (m_zustand_gemeldet)
        return;
    m_zustand_gemeldet = true;
    // Only a journal that was open and is now closed was found damaged by the check; one that was
    // closed from the start was read into the list as empty.
    const bool war_offen = m_buch->offen();
    m_buch->pruefungAbschliessen();
    if (war_offen && !m_buch->offen()) {
        // Damaged after all: nothing read from it stays in the list.
        m_liste->lesen(*m_buch, 0);
        quellenAuffrischen();
        statusZeigen();
    }
    // A journal that cannot be used or written is said once, over the open window.
    if (!m_buch->schreibbar())
        meldung(m_buch->zustandsmeldung(), QStringLiteral("Chargenbuch"), Symbol::warnung);
}

// ---- titrations from the logs --------------------------------------------------------------

void Chargenfenster::logWaehlen(const Titrationsart& art) {
    // One choice at a time; one that was answered may still wait for its deletion.
    if (m_logauswahl && m_logauswahl->isVisible())
        return;
    // The rows of this kind still empty; the choice takes at most that many records.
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
    // A log that was read in part is still offered; it is refused only when nothing could be read
    // from it.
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
        // A record counts as held only when both the name and all three values match a batch's
        // titration; the first batch that matches is named.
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
    // The dialog gets the form's date and the number of free rows, so it cannot choose more
    // records than fit.
    m_logauswahl = new Logauswahl(art, std::move(eintraege), m_formular->datum(), frei, this);
    connect(m_logauswahl, &QDialog::accepted, this, &Chargenfenster::logUebernehmen);
    // deleteLater deletes the dialog only in a later turn of the event loop, so logUebernehmen,
    // which runs on accepted, still finds it.
    connect(m_logauswahl, &QDialog::finished, m_logauswahl, &QObject::deleteLater);
    tastatur_zurueck(m_logauswahl, this);
    m_logauswahl->open();
}

void Chargenfenster::logUebernehmen() {
    if (!m_logauswahl)
        return;
    // The chosen records go into the empty rows of their kind; this edits the form, which then
    // counts as changed.
    m_formular->titrationenEintragen(m_logauswahl->art(), m_logauswahl->gewaehlt());
}

// ---- the list ----------------------------------------------------------------------------

void Chargenfenster::listeZeigen(long long id) {
    // The stored line is put in place and chosen; if it cannot be read, the whole list is read
    // again from the journal.
    if (const std::optional<Chargenzeile> zeile = m_buch->zeile(id)) {
        m_liste->zeigen(*zeile);
        m_liste->waehlen(id);
    } else {
        // Its line cannot be read now: the list as the journal has it.
        m_liste->lesen(*m_buch, id);
    }
}

void Chargenfenster::auswahlOeffnen(long long id) {
    // The batch already open: nothing to load, and no question about its changes.
    if (id == m_charge.id)
        return;
    if (!verwerfenErlaubt(QStringLiteral("eine andere Charge geöffnet wird"))) {
        // The list goes back to the open batch, so that the list and the form agree.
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
    // The form offers these sources when the oil source is typed.
    m_formular->quellenAnbieten(quellen);
}

// ---- backups -----------------------------------------------------------------------------

void Chargenfenster::taeglichSichern() {
    const Uhr& uhr = umgebung().uhr;
    const bool gelungen = m_sicherung.taeglich(*m_buch, uhr.datum(), uhr.zeit());
    if (m_sicherung.fehler().isEmpty())
        return;
    meldung(gelungen ? m_sicherung.fehler()
                     : m_sicherung.fehler() +
                           QStringLiteral("\n\nDie Änderung wird trotzdem gespeichert. Die "
                                          "Sicherung wird am nächsten Tag wieder versucht; "
                                          "„Jetzt sichern“ versucht es sofort."),
            QStringLiteral("Sicherung"), Symbol::warnung);
}

void Chargenfenster::jetztSichern() {
    const Uhr& uhr = umgebung().uhr;
    const std::optional<std::filesystem::path> ziel =
        m_sicherung.anlegen(*m_buch, uhr.datum(), uhr.zeit());
    // No backup was made, so only the reason is shown.
    if (!ziel) {
        meldung(m_sicherung.fehler(), QStringLiteral("Fehler !"), Symbol::warnung);
        return;
    }
    // A backup was made, but with a warning, which is shown before the status line names the
    // folder.
    if (!m_sicherung.fehler().isEmpty())
        meldung(m_sicherung.fehler(), QStringLiteral("Sicherung"), Symbol::warnung);
    m_status->melden(QStringLiteral("Chargenbuch gesichert in '%1'").arg(pfadtext(*ziel)));
}

void Chargenfenster::sicherungWiederherstellen() {
    if (m_sicherungsdialog && m_sicherungsdialog->isVisible())
        return;
    // Asked first, since the restored journal replaces the one the form's batch came from.
    if (!verwerfenErlaubt(QStringLiteral("eine Sicherung wiederhergestellt wird")))
        return;
    const std::filesystem::path ordner = m_sicherung.ordner();
    const std::vector<std::string> namen = sicherungen(ordner);
    if (namen.empty()) {
        meldung(QStringLiteral("Im Ordner '%1' gibt es keine Sicherung.").arg(pfadtext(ordner)),
                QStringLiteral("Sicherung wiederherstellen"), Symbol::information);
        return;
    }
    auto* auswahl = new Sicherungsauswahl(namen, pfadtext(ordner), this);
    m_sicherungsdialog = auswahl;
    connect(auswahl, &QDialog::accepted, this,
            [this, auswahl] { wiederherstellen(auswahl->gewaehlt()); });
    connect(auswahl, &QDialog::finished, auswahl, &QObject::deleteLater);
    tastatur_zurueck(auswahl, this);
    auswahl->open();
}

void Chargenfenster::wiederherstellen(const std::string& name) {
    // No usable time in the backup's name: nothing is restored.
    const std::optional<std::string> zeitpunkt = sicherungszeit(name);
    if (!zeitpunkt)
        return;
    // "13.12.2026 07:12"
    const QString tag = text_aus(zeitpunkt->substr(0, 10));
    // The part from index 11, after the blank that follows the ten-character date, is the time.
    const QString uhrzeit = text_aus(zeitpunkt->substr(11));
    if (!frage(QStringLiteral("Soll das Chargenbuch auf den Stand der Sicherung vom %1 um %2 Uhr "
                              "zurückgesetzt werden? Was seitdem gespeichert wurde, fehlt danach "
                              "im Chargenbuch. Der jetzige Stand wird vorher gesichert und "
                              "beiseitegelegt.")
                   .arg(tag, uhrzeit),
               QStringLiteral("Sicherung wiederherstellen")))
        return;
    const std::filesystem::path quelle = m_sicherung.ordner() / name;
    // The question about the logs is asked only when the backup holds at least one of the log
    // files; any_of stops at the first one found.
    const bool mit_logs =
        std::any_of(logdateien.begin(), logdateien.end(),
                    [&](const char* log) {
                        return dateisystem().art(quelle / log) == Dateisystem::Art::datei;
                    }) &&
        frage(QStringLiteral("Sollen auch die Logdateien (ffa.ini, kat.ini) auf den Stand vom %1 "
                             "um %2 Uhr zurückgesetzt werden? Titrationen, die seitdem "
                             "protokolliert wurden, fehlen dann darin; das Archiv bleibt, wie "
                             "es ist.")
                  .arg(tag, uhrzeit),
              QStringLiteral("Logdateien wiederherstellen"));

    const Uhr& uhr = umgebung().uhr;
    // The journal as it stands is backed up first; the backup being restored is not rotated
    // away by it.
    if (m_buch->offen() && !m_sicherung.anlegen(*m_buch, uhr.datum(), uhr.zeit(), false)) {
        meldung(m_sicherung.fehler() +
                    QStringLiteral("\n\nDie Sicherung vom %1 um %2 Uhr wird deshalb nicht "
                                   "wiederhergestellt.")
                        .arg(tag, uhrzeit),
                QStringLiteral("Fehler !"), Symbol::warnung);
        return;
    }
    // The name under which the journal that is being replaced is set aside.
    const std::string stempel = sicherungsname(uhr.datum().toStdString(), uhr.zeit().toStdString())
                                    .value_or(std::string("unbekannt"));
    // The journal is closed while zuruecklegen swaps the files and is opened afresh afterwards,
    // whether or not the swap succeeded.
    const bool gelungen =
        m_buch->geschlossen([&] { return m_sicherung.zuruecklegen(name, mit_logs, stempel); });
    // The window shows the journal as it now is.
    m_geaendert = false;
    m_liste->lesen(*m_buch, 0);
    quellenAuffrischen();
    neueCharge();
    if (!gelungen) {
        meldung(m_sicherung.fehler(), QStringLiteral("Fehler !"), Symbol::warnung);
        return;
    }
    if (!m_sicherung.fehler().isEmpty())
        meldung(m_sicherung.fehler(), QStringLiteral("Sicherung"), Symbol::warnung);
    // The restored file may open but be refused, for example a damaged backup; its reason is
    // shown.
    if (!m_buch->offen())
        meldung(m_buch->zustandsmeldung(), QStringLiteral("Chargenbuch"), Symbol::warnung);
    m_status->melden(QStringLiteral("Die Sicherung vom %1 um %2 Uhr wurde wiederhergestellt; das "
                                    "vorige Chargenbuch liegt in '%3'.")
                         .arg(tag, uhrzeit, pfadtext(m_sicherung.beiseite())));
}

void Chargenfenster::sicherungsordnerWaehlen() {
    if (m_sicherungsdialog && m_sicherungsdialog->isVisible())
        return;
    const std::filesystem::path daten = ordner(umgebung());
    // The dialog starts from the stored choice and asks for a folder through this window's folder
    // dialog.
    auto* einstellung = new Sicherungseinstellung(
        sicherungswahl_lesen(daten), daten,
        [this](const QString& vorschlag) {
            return ordnerWaehlen(QStringLiteral("Sicherungsordner wählen"), vorschlag);
        },
        this);
    m_sicherungsdialog = einstellung;
    connect(einstellung, &QDialog::accepted, this, [this, einstellung, daten] {
        const Sicherungswahl wahl = einstellung->wahl();
        // A relative path would name a folder under whatever the working folder is.
        if (!wahl.ordner.empty() && !wahl.ordner.is_absolute()) {
            meldung(QStringLiteral("'%1' ist kein vollständiger Ordnerpfad. Die Wahl des "
                                   "Sicherungsordners bleibt, wie sie war.")
                        .arg(pfadtext(wahl.ordner)),
                    QStringLiteral("Fehler !"), Symbol::warnung);
            return;
        }
        // The choice is written into the data folder; on failure the old choice stays.
        if (!sicherungswahl_schreiben(daten, wahl)) {
            meldung(QStringLiteral("Die Wahl des Sicherungsordners konnte nicht in '%1' "
                                   "gespeichert werden. Bitte prüfen Sie, ob der Ordner "
                                   "beschreibbar ist !")
                        .arg(pfadtext(daten / sicherungswahl_datei)),
                    QStringLiteral("Fehler !"), Symbol::warnung);
            return;
        }
        // The folder that is used for this choice is named as sicherungsordner works it out.
        m_status->melden(QStringLiteral("Die Sicherungen kommen in den Ordner '%1'.")
                             .arg(pfadtext(sicherungsordner(daten, wahl))));
    });
    connect(einstellung, &QDialog::finished, einstellung, &QObject::deleteLater);
    tastatur_zurueck(einstellung, this);
    einstellung->open();
}

// ---- export --------------------------------------------------------------------------------

void Chargenfenster::csvExportieren() {
    const std::optional<QString> ziel = dateiSpeichern(
        QStringLiteral("Chargenbuch exportieren"), pfadtext(ordner(umgebung()) / "Chargenbuch.csv"),
        QStringLiteral("CSV-Dateien (*.csv)"));
    // An empty or cancelled choice writes nothing.
    if (!ziel || ziel->isEmpty())
        return;
    QString name = *ziel;
    // For example "Buch" becomes "Buch.csv", while "Buch.CSV" is kept as it is.
    if (!name.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        name += QStringLiteral(".csv");
    // The glycerin density from the settings, passed on only when it is a finite number above 0;
    // otherwise the export is written without one.
    const double dichte = zahl_lesen(umgebung().speicher.glycerindichte);
    Journalexport ausgabe(*m_buch);
    // The export may write more than one file; all go into the folder of the first, which is named
    // in the status line with their file names.
    const std::optional<std::vector<std::filesystem::path>> dateien = ausgabe.csvSchreiben(
        pfad_aus(name), std::isfinite(dichte) && dichte > 0 ? std::optional(dichte) : std::nullopt);
    if (!dateien) {
        meldung(ausgabe.fehler(), QStringLiteral("Fehler !"), Symbol::warnung);
        return;
    }
    QStringList namen;
    for (const std::filesystem::path& d : *dateien)
        namen << pfadtext(d.filename());
    m_status->melden(
        QStringLiteral("Chargenbuch exportiert nach '%1': %2")
            .arg(pfadtext(dateien->front().parent_path()), namen.join(QStringLiteral(", "))));
}

void Chargenfenster::jahresuebersichtSpeichern() {
    // An empty answer takes the year of the clock's date.
    const int vorgabe = heute().year();
    const std::optional<QString> eingabe_jahr =
        eingabe(QStringLiteral("Für welches Jahr? (leer: %1)").arg(vorgabe),
                QStringLiteral("Jahresübersicht"));
    if (!eingabe_jahr)
        return;
    bool ok = true;
    const QString text = eingabe_jahr->trimmed();
    // toInt sets ok to false on text such as "abc"; together with the range check, only years 1 to
    // 9999 pass.
    const int jahr = text.isEmpty() ? vorgabe : text.toInt(&ok);
    if (!ok || jahr < 1 || jahr > 9999) {
        meldung(QStringLiteral("'%1' ist kein Jahr.").arg(text), QStringLiteral("Fehler !"),
                Symbol::warnung);
        return;
    }
    const std::optional<QString> ziel = dateiSpeichern(
        QStringLiteral("Jahresübersicht speichern"),
        pfadtext(ordner(umgebung()) / pfad_aus(QStringLiteral("Jahresübersicht %1.pdf").arg(jahr))),
        QStringLiteral("PDF-Dateien (*.pdf);;CSV-Dateien (*.csv)"));
    if (!ziel || ziel->isEmpty())
        return;
    Journalexport ausgabe(*m_buch);
    const std::optional<std::vector<Charge>> chargen = ausgabe.chargen();
    // The limits are read only when the batches could be read, so fehler() names the first read
    // that failed.
    const std::optional<Grenzwerte> grenzen = chargen ? ausgabe.grenzwerte() : std::nullopt;
    if (!chargen || !grenzen) {
        meldung(ausgabe.fehler(), QStringLiteral("Fehler !"), Symbol::warnung);
        return;
    }
    const Jahresuebersicht uebersicht = jahresuebersicht(*chargen, jahr, *grenzen);
    QString name = *ziel;
    // The ending picks the format: .csv writes CSV, anything else a PDF, with ".pdf" added when
    // missing, so "Bericht.txt" becomes "Bericht.txt.pdf".
    const bool csv = name.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
    if (!csv && !name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        name += QStringLiteral(".pdf");
    const bool geschrieben = csv ? ausgabe.uebersichtCsvSchreiben(uebersicht, pfad_aus(name))
                                 : ausgabe.uebersichtPdfSchreiben(uebersicht, pfad_aus(name));
    if (!geschrieben) {
        meldung(ausgabe.fehler(), QStringLiteral("Fehler !"), Symbol::warnung);
        return;
    }
    m_status->melden(QStringLiteral("Jahresübersicht %1 gespeichert: %2").arg(jahr).arg(name));
}

// ---- prices, limits and the totals of a period -------------------------------------------

QHBoxLayout* Chargenfenster::kraftstoffKnoepfeBauen(QWidget* leiste) {
    // The second row: the fuel dialogs, then the stock and backup menus made in knoepfeBauen.
    auto* reihe = new QHBoxLayout;
    m_preiseKnopf = knopf(QStringLiteral("preise_knopf"), QStringLiteral("P&reise …"), leiste);
    m_grenzwerteKnopf =
        knopf(QStringLiteral("grenzwerte_knopf"), QStringLiteral("Gren&zwerte …"), leiste);
    m_summeKnopf =
        knopf(QStringLiteral("zeitraum_knopf"), QStringLiteral("Su&mme eines Zeitraums …"), leiste);
    m_preiseKnopf->setToolTip(QStringLiteral("Preise für Öl, Methanol, Katalysator und Energie"));
    m_grenzwerteKnopf->setToolTip(QStringLiteral("Grenzwerte für Seife, Ausfall, Waschwasser "
                                                 "und Ausbeute"));
    m_summeKnopf->setToolTip(QStringLiteral("Chargen, Kraftstoff und Kosten eines Zeitraums"));
    connect(m_preiseKnopf, &QPushButton::clicked, this, &Chargenfenster::preiseBearbeiten);
    connect(m_grenzwerteKnopf, &QPushButton::clicked, this, &Chargenfenster::grenzwerteBearbeiten);
    connect(m_summeKnopf, &QPushButton::clicked, this, &Chargenfenster::zeitraumSummieren);
    // The stock, the backups and the exports beside them: the first row stays as narrow as the
    // window may be on a small screen.
    for (QPushButton* k : {m_preiseKnopf, m_grenzwerteKnopf, m_summeKnopf, m_lager, m_mehr})
        reihe->addWidget(k);
    reihe->addStretch(1);
    return reihe;
}

// Runs when the window is built and again after the price or limit dialogs change them. It
// refreshes the window's price list, the limits of the form and the list, and the evaluation.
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
    // Limits that cannot be read fall back to default-constructed Grenzwerte, and the reason goes
    // into the status line.
    m_grenzen = gelesen.value_or(Grenzwerte{});
    // A journal that cannot be used says so itself.
    m_kraftstofffehler = m_buch->offen() ? fehler.join(QLatin1Char(' ')) : QString();
    m_liste->grenzenSetzen(m_grenzen);
    auswertungZeigen();
    statusZeigen();
}

Preise Chargenfenster::preiseFuer(const std::string& datum) const {
    // A stored batch left unchanged is shown at the prices saved with it; once it is edited, or
    // for a new batch, the price list is read at the date in the form.
    if (m_charge.id != 0 && !m_geaendert)
        return m_charge.preise;
    return preise_am(m_preise, datum);
}

// Opens one fuel dialog at a time: while one of them or the log choice is visible, the new dialog
// is deleted and false is returned. The dialog kept in m_kraftstoffdialog makes zurueckErlaubt
// wait for it.
bool Chargenfenster::dialogOeffnen(QDialog* dialog) {
    if ((m_kraftstoffdialog && m_kraftstoffdialog->isVisible()) ||
        (m_logauswahl && m_logauswahl->isVisible())) {
        delete dialog;
        return false;
    }
    m_kraftstoffdialog = dialog;
    connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    tastatur_zurueck(dialog, this);
    dialog->open();
    return true;
}

void Chargenfenster::preiseBearbeiten() {
    auto* dialog = new Preisdialog(*m_buch, heute(), this);
    // Prices are read again each time the dialog reports a change; the limits below only once
    // their dialog is accepted.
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
    // From the first of January of the clock's year through the clock's date.
    dialogOeffnen(new Summendialog(*m_buch, QDate(bis.year(), 1, 1), bis, this));
}
