#include "journal/Chargenfenster.h"

#include "journal/Chargenformular.h"
#include "journal/Chargenliste.h"
#include "windows/bausteine.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString text_aus(const std::string& s) {
    return QString::fromStdString(s);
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
    QSize sizeHint() const override {
        if (!widget())
            return QScrollArea::sizeHint();
        // Room for both scroll bars, so that neither is needed at that size.
        return widget()->sizeHint() + QSize(verticalScrollBar()->sizeHint().width(),
                                            horizontalScrollBar()->sizeHint().height());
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

    listeFuellen(0);
    quellenAuffrischen();
    neueCharge();
    // The whole batch at once where the screen has room for it, measured in the fonts and
    // style it will be shown in.
    ensurePolished();
    QSize groesse = sizeHint();
    if (const QScreen* schirm = screen())
        groesse = groesse.boundedTo(schirm->availableGeometry().size() - QSize(16, 48));
    resize(groesse);
    m_formular->nummerFokussieren();
}

Chargenfenster::~Chargenfenster() = default;

std::filesystem::path Chargenfenster::ordner(const Umgebung& umgebung) {
    return umgebung.ablage.daten;
}

// ---- building ----------------------------------------------------------------------------

QWidget* Chargenfenster::knoepfeBauen() {
    auto* leiste = new QWidget(this);
    leiste->setObjectName(QStringLiteral("knoepfe"));
    auto* reihe = new QHBoxLayout(leiste);
    reihe->setContentsMargins(0, 0, 0, 0);
    m_neu = knopf(QStringLiteral("neu"), QStringLiteral("&Neue Charge"), leiste);
    m_speichern = knopf(QStringLiteral("speichern"), QStringLiteral("&Speichern"), leiste);
    m_drucken = knopf(QStringLiteral("drucken"), QStringLiteral("Drucken …"), leiste);
    m_pdf = knopf(QStringLiteral("pdf"), QStringLiteral("Als PDF speichern …"), leiste);
    m_zurueck = zurueckKnopf();
    m_status = beschriftung(QStringLiteral("status"), QString(), leiste);
    m_status->setAccessibleName(QStringLiteral("Stand der Charge"));
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (QPushButton* k : {m_neu, m_speichern, m_drucken, m_pdf})
        reihe->addWidget(k);
    reihe->addSpacing(12);
    reihe->addWidget(m_status, 1);
    reihe->addWidget(m_zurueck);
    return leiste;
}

void Chargenfenster::anordnen(QWidget* knoepfe) {
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(10, 10, 10, 10);
    auto* oben = new QHBoxLayout;
    oben->addWidget(m_liste, 2);
    // On a small screen the batch scrolls; the buttons and the list stay in view.
    auto* rolle = new Rollflaeche(this);
    rolle->setObjectName(QStringLiteral("rolle"));
    rolle->setWidget(m_formular);
    oben->addWidget(rolle, 5);
    aussen->addLayout(oben, 1);
    aussen->addWidget(knoepfe);

    // From the batch's head through the titrations and stages to the buttons; the list last.
    QList<QWidget*> folge = m_formular->tabfolge();
    folge << m_neu << m_speichern << m_drucken << m_pdf << m_zurueck << m_liste->suchfeld()
          << m_liste->tabelle();
    for (int i = 1; i < folge.size(); ++i)
        setTabOrder(folge[i - 1], folge[i]);
}

void Chargenfenster::verbinden() {
    connect(m_formular, &Chargenformular::geaendert, this, &Chargenfenster::aenderung);
    connect(m_neu, &QPushButton::clicked, this, &Chargenfenster::neueCharge);
    connect(m_speichern, &QPushButton::clicked, this, &Chargenfenster::speichern);
    connect(m_drucken, &QPushButton::clicked, this, &Chargenfenster::drucken);
    connect(m_pdf, &QPushButton::clicked, this, &Chargenfenster::alsPdfSpeichern);
    connect(m_liste, &Chargenliste::gewaehlt, this, &Chargenfenster::auswahlOeffnen);
}

// ---- the open batch ----------------------------------------------------------------------

std::optional<Chargenlesung> Chargenfenster::gepruefteLesung() {
    Chargeneingabe eingabe = m_formular->eingabe();
    eingabe.id = m_charge.id;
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
    m_anzeige.zeigen(charge_lesen(eingabe, Pruefung::nachsichtig));
}

void Chargenfenster::statusZeigen() {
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
    m_status->setText(text);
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
    if (!lesung)
        return false;
    Charge c = *lesung->charge;
    if (!m_buch->speichern(c)) {
        meldung(m_buch->fehler(), QStringLiteral("Fehler !"), Symbol::warnung);
        return false;
    }
    m_charge = c;
    m_geaendert = false;
    listeFuellen(c.id);
    quellenAuffrischen();
    statusZeigen();
    return true;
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
        m_status->setText(QStringLiteral("Chargenblatt gespeichert: %1").arg(*ziel));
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
    return verwerfenErlaubt(QStringLiteral("das Fenster geschlossen wird"));
}

void Chargenfenster::showEvent(QShowEvent* ereignis) {
    Kindfenster::showEvent(ereignis);
    if (m_zustand_gemeldet)
        return;
    m_zustand_gemeldet = true;
    // A journal that cannot be used or written is said once, over the open window.
    if (!m_buch->schreibbar())
        QTimer::singleShot(0, this, [this] {
            meldung(m_buch->zustandsmeldung(), QStringLiteral("Chargenbuch"), Symbol::warnung);
        });
}

// ---- the list ----------------------------------------------------------------------------

void Chargenfenster::listeFuellen(long long auswahl) {
    const auto zeilen = m_buch->liste();
    m_liste->fuellen(zeilen ? *zeilen : std::vector<Chargenzeile>{}, auswahl);
}

void Chargenfenster::auswahlOeffnen(long long id) {
    if (id == m_charge.id)
        return;
    if (!verwerfenErlaubt(QStringLiteral("eine andere Charge geöffnet wird"))) {
        listeFuellen(m_charge.id);
        return;
    }
    // Saving may have refilled the list; the chosen batch is still the one to open.
    const std::optional<Charge> c = m_buch->laden(id);
    if (!c) {
        meldung(m_buch->fehler(), QStringLiteral("Fehler !"), Symbol::warnung);
        listeFuellen(m_charge.id);
        return;
    }
    formularFuellen(*c);
    listeFuellen(id);
}

void Chargenfenster::quellenAuffrischen() {
    QStringList quellen;
    for (const std::string& q : m_buch->oelquellen())
        quellen << text_aus(q);
    m_formular->quellenAnbieten(quellen);
}
