#include "journal/Chargenfenster.h"

#include "calc/titration.h"
#include "journal/chargenblatt.h"
#include "numbers/zahlen.h"
#include "pfade/pfadtext.h"
#include "windows/Ergebnisfeld.h"
#include "windows/bausteine.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringListModel>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int feldbreite = 70;

enum Spalte { spalte_nummer, spalte_datum, spalte_quelle, spalte_ffa, spalte_zustand };

QString text_aus(const std::string& s) {
    return QString::fromStdString(s);
}

QLabel* wertanzeige(const QString& name, const QString& bedeutung, QWidget* eltern) {
    QLabel* l = ergebnisfeld(name, bedeutung, eltern);
    l->setMinimumWidth(feldbreite + 16);
    return l;
}

void zeigen(QLabel* feld, const QString& text) {
    feld->setText(text);
    feld->setAccessibleDescription(text);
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

// Characters that no file name on the user's systems may hold.
QString dateiname_aus(const QString& nummer) {
    QString name = nummer.trimmed();
    for (QChar& z : name)
        if (QStringLiteral("/\\:*?\"<>|").contains(z) || z.unicode() < 32)
            z = QLatin1Char('_');
    return name.isEmpty() ? QStringLiteral("Charge.pdf")
                          : QStringLiteral("Charge %1.pdf").arg(name);
}

} // namespace

Chargenfenster::Chargenfenster(Umgebung& umgebung)
    : Kindfenster(umgebung, QStringLiteral("chargen"), QStringLiteral("Chargen"), Rueckkehr::voll)
    , m_buch(std::make_unique<Chargenbuch>(ordner(umgebung))) {
    QWidget* liste = listeBauen();
    QWidget* charge = chargeBauen();
    QWidget* knoepfe = knoepfeBauen();
    anordnen(liste, charge, knoepfe);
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
    m_nummer->setFocus();
}

Chargenfenster::~Chargenfenster() = default;

std::filesystem::path Chargenfenster::ordner(const Umgebung& umgebung) {
    return umgebung.ablage.daten;
}

// ---- building ----------------------------------------------------------------------------

QWidget* Chargenfenster::listeBauen() {
    auto* bereich = new QGroupBox(QStringLiteral("Alle Chargen"), this);
    bereich->setObjectName(QStringLiteral("chargenliste"));
    auto* spalte = new QVBoxLayout(bereich);

    QLabel* such_text =
        beschriftung(QStringLiteral("suche_text"), QStringLiteral("Such&en:"), bereich);
    m_suche = new QLineEdit(bereich);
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

    m_liste = new QTreeWidget(bereich);
    m_liste->setObjectName(QStringLiteral("liste"));
    m_liste->setAccessibleName(QStringLiteral("Liste der Chargen, neueste zuerst"));
    m_liste->setColumnCount(5);
    m_liste->setHeaderLabels({QStringLiteral("Nummer"), QStringLiteral("Datum"),
                              QStringLiteral("Ölquelle"), QStringLiteral("FFA %"),
                              QStringLiteral("Stand")});
    m_liste->setRootIsDecorated(false);
    m_liste->setUniformRowHeights(true);
    m_liste->setAlternatingRowColors(true);
    m_liste->setSelectionMode(QAbstractItemView::SingleSelection);
    m_liste->setAllColumnsShowFocus(true);
    m_liste->header()->setStretchLastSection(false);
    m_liste->header()->setSectionResizeMode(spalte_quelle, QHeaderView::Stretch);
    for (int s : {spalte_nummer, spalte_datum, spalte_ffa, spalte_zustand})
        m_liste->header()->setSectionResizeMode(s, QHeaderView::ResizeToContents);
    m_liste->setMinimumWidth(370);
    m_liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_liste->setTextElideMode(Qt::ElideRight);
    spalte->addWidget(m_liste, 1);
    return bereich;
}

QLineEdit* Chargenfenster::zahlfeld(const QString& name, const QString& text, QGridLayout* raster,
                                    int zeile, int spalte, const QString& einheit) {
    QWidget* eltern = raster->parentWidget();
    QLabel* titel = beschriftung(name + QStringLiteral("_text"), text, eltern);
    auto* feld = new QLineEdit(eltern);
    feld->setObjectName(name);
    feld->setFixedWidth(feldbreite);
    feld->setAlignment(Qt::AlignRight);
    feld->setAccessibleName(text);
    titel->setBuddy(feld);
    raster->addWidget(titel, zeile, spalte);
    raster->addWidget(feld, zeile, spalte + 1);
    if (!einheit.isEmpty())
        raster->addWidget(beschriftung(name + QStringLiteral("_einheit"), einheit, eltern), zeile,
                          spalte + 2);
    return feld;
}

QWidget* Chargenfenster::chargeBauen() {
    auto* flaeche = new QWidget(this);
    flaeche->setObjectName(QStringLiteral("charge"));
    auto* raster = new QGridLayout(flaeche);
    raster->setContentsMargins(0, 0, 0, 0);

    // The batch itself.
    auto* kopf = new QGroupBox(QStringLiteral("Charge"), flaeche);
    kopf->setObjectName(QStringLiteral("kopf"));
    auto* k = new QGridLayout(kopf);
    auto beschriftet = [&](QWidget* feld, const QString& name, const QString& text, int zeile) {
        QLabel* titel = beschriftung(name + QStringLiteral("_text"), text, kopf);
        titel->setBuddy(feld);
        feld->setAccessibleName(vorlesename(text));
        k->addWidget(titel, zeile, 0);
    };
    m_nummer = new QLineEdit(kopf);
    m_nummer->setObjectName(QStringLiteral("nummer"));
    beschriftet(m_nummer, QStringLiteral("nummer"), QStringLiteral("&Chargennummer"), 0);
    k->addWidget(m_nummer, 0, 1, 1, 2);
    m_datum = new QDateEdit(kopf);
    m_datum->setObjectName(QStringLiteral("datum"));
    m_datum->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_datum->setCalendarPopup(true);
    m_datum->setLocale(QLocale(QLocale::German, QLocale::Germany));
    beschriftet(m_datum, QStringLiteral("datum"), QStringLiteral("&Datum"), 1);
    k->addWidget(m_datum, 1, 1, 1, 2);
    m_oelquelle = new QLineEdit(kopf);
    m_oelquelle->setObjectName(QStringLiteral("oelquelle"));
    m_oelquelle->setPlaceholderText(QStringLiteral("Lieferant oder Herkunft"));
    m_quellen = new QCompleter(this);
    m_quellen->setModel(new QStringListModel(m_quellen));
    m_quellen->setCaseSensitivity(Qt::CaseInsensitive);
    m_quellen->setFilterMode(Qt::MatchContains);
    m_oelquelle->setCompleter(m_quellen);
    beschriftet(m_oelquelle, QStringLiteral("oelquelle"), QStringLiteral("Öl&quelle"), 2);
    k->addWidget(m_oelquelle, 2, 1, 1, 2);
    m_zustand = new QComboBox(kopf);
    m_zustand->setObjectName(QStringLiteral("zustand"));
    for (Zustand z :
         {Zustand::angelegt, Zustand::erste_stufe, Zustand::zweite_stufe, Zustand::abgeschlossen})
        m_zustand->addItem(QString::fromUtf8(zustand_text(z)), static_cast<int>(z));
    beschriftet(m_zustand, QStringLiteral("zustand"), QStringLiteral("S&tand"), 3);
    k->addWidget(m_zustand, 3, 1, 1, 2);
    m_liter = zahlfeld(QStringLiteral("oel_liter"), QStringLiteral("Öl in l"), k, 4, 0);
    m_dichte = zahlfeld(QStringLiteral("dichte"), QStringLiteral("Dichte in kg/l"), k, 5, 0);
    k->addWidget(beschriftung(QStringLiteral("oel_kg_text"), QStringLiteral("Ölmasse"), kopf), 6,
                 0);
    m_oel_kg = wertanzeige(QStringLiteral("oel_kg"), QStringLiteral("Ölmasse"), kopf);
    k->addWidget(m_oel_kg, 6, 1, 1, 2);
    k->setColumnStretch(2, 1);

    QWidget* ffa = titrationBauen("ffa", QStringLiteral("FFA-Titration"),
                                  {QStringLiteral("Einwaage Öl in g"),
                                   QStringLiteral("Normalität der KOH - Lösung"),
                                   QStringLiteral("verbrauchte KOH - Lösung in ml")},
                                  QStringLiteral("% FFA"), m_ffa);
    m_hinweis = beschriftung(QStringLiteral("hinweis"), QString(), ffa);
    m_hinweis->setWordWrap(true);
    m_hinweis->setAccessibleName(QStringLiteral("Verfahrenshinweis"));
    static_cast<QGridLayout*>(ffa->layout())->addWidget(m_hinweis, max_titrationen + 3, 0, 1, 5);
    QWidget* kat = titrationBauen("kat", QStringLiteral("Katalysator-Titration"),
                                  {QStringLiteral("Einwaage Katalysator in g"),
                                   QStringLiteral("Normalität der HCl - Lösung"),
                                   QStringLiteral("verbrauchte HCl - Lösung in ml")},
                                  QStringLiteral("% KOH"), m_kat);

    QWidget* stufen = stufenBauen();

    auto* rest = new QGroupBox(QStringLiteral("Glycerin und Notizen"), flaeche);
    rest->setObjectName(QStringLiteral("rest"));
    auto* r = new QGridLayout(rest);
    m_glycerin = zahlfeld(QStringLiteral("glycerin_kg"),
                          QStringLiteral("Glycerin abgelassen in kg"), r, 0, 0);
    QLabel* notiz_text =
        beschriftung(QStringLiteral("notizen_text"), QStringLiteral("N&otizen"), rest);
    m_notizen = new QPlainTextEdit(rest);
    m_notizen->setObjectName(QStringLiteral("notizen"));
    m_notizen->setAccessibleName(QStringLiteral("Notizen"));
    m_notizen->setTabChangesFocus(true);
    m_notizen->setMinimumHeight(60);
    notiz_text->setBuddy(m_notizen);
    r->addWidget(notiz_text, 1, 0, 1, 3);
    r->addWidget(m_notizen, 2, 0, 1, 3);
    r->setColumnStretch(2, 1);

    raster->addWidget(kopf, 0, 0);
    raster->addWidget(ffa, 0, 1);
    raster->addWidget(stufen, 1, 0, 2, 1);
    raster->addWidget(kat, 1, 1);
    raster->addWidget(rest, 2, 1);
    raster->setRowStretch(2, 1);
    return flaeche;
}

QWidget* Chargenfenster::titrationBauen(const char* art, const QString& titel,
                                        const std::array<QString, 3>& spalten,
                                        const QString& einheit, Titrationsblock& block) {
    const QString a = QString::fromLatin1(art);
    auto* kasten = new QGroupBox(titel, this);
    kasten->setObjectName(a);
    auto* raster = new QGridLayout(kasten);
    raster->setHorizontalSpacing(6);
    for (int s = 0; s < 3; ++s) {
        QLabel* kopf =
            beschriftung(QStringLiteral("%1_kopf_%2").arg(a).arg(s + 1), spalten[s], kasten);
        kopf->setWordWrap(true);
        kopf->setFixedWidth(feldbreite + 8);
        raster->addWidget(kopf, 0, s + 1, Qt::AlignBottom);
    }
    raster->addWidget(
        beschriftung(a + QStringLiteral("_kopf_ergebnis"), QStringLiteral("Ergebnis"), kasten), 0,
        4, Qt::AlignBottom);
    for (int i = 0; i < max_titrationen; ++i) {
        const QString nr = QString::number(i + 1);
        raster->addWidget(
            beschriftung(QStringLiteral("%1_nr_%2").arg(a, nr), nr + QLatin1Char('.'), kasten),
            i + 1, 0);
        Titrationszeile& z = block.zeilen[static_cast<std::size_t>(i)];
        QLineEdit** felder[3] = {&z.einwaage, &z.normalitaet, &z.menge};
        const char* namen[3] = {"einwaage", "norm", "menge"};
        for (int s = 0; s < 3; ++s) {
            auto* feld = new QLineEdit(kasten);
            feld->setObjectName(QStringLiteral("%1_%2_%3").arg(a, QLatin1String(namen[s]), nr));
            feld->setFixedWidth(feldbreite);
            feld->setAlignment(Qt::AlignRight);
            feld->setAccessibleName(QStringLiteral("%1 %2: %3").arg(titel, nr, spalten[s]));
            raster->addWidget(feld, i + 1, s + 1);
            *felder[s] = feld;
        }
        z.ergebnis = wertanzeige(QStringLiteral("%1_ergebnis_%2").arg(a, nr),
                                 QStringLiteral("%1 %2: Ergebnis").arg(titel, nr), kasten);
        raster->addWidget(z.ergebnis, i + 1, 4);
    }
    raster->addWidget(
        beschriftung(a + QStringLiteral("_mittel_text"), QStringLiteral("Mittelwert"), kasten),
        max_titrationen + 1, 0, 1, 3, Qt::AlignRight);
    block.mittel = wertanzeige(a + QStringLiteral("_mittel"),
                               QStringLiteral("%1: Mittelwert in %2").arg(titel, einheit), kasten);
    raster->addWidget(block.mittel, max_titrationen + 1, 4);
    block.warnung = beschriftung(a + QStringLiteral("_warnung"), QString(), kasten);
    block.warnung->setAccessibleName(QStringLiteral("%1: Warnung").arg(titel));
    warnfarbe(block.warnung);
    block.warnung->setWordWrap(true);
    raster->addWidget(block.warnung, max_titrationen + 2, 0, 1, 5);
    return kasten;
}

QWidget* Chargenfenster::stufenBauen() {
    auto* kasten = new QGroupBox(QStringLiteral("Umesterung"), this);
    kasten->setObjectName(QStringLiteral("stufen"));
    auto* raster = new QGridLayout(kasten);
    int zeile = 0;
    auto ergebnisse = [&](const QString& stufe, const QString& titel, Stufenanzeige& anzeige) {
        const std::pair<const char*, const char*> reihen[] = {{"meth", "Methanol"},
                                                              {"kat", "Katalysator"},
                                                              {"methabsolout", "Methanol gesamt"},
                                                              {"kohabsolout", "KOH - Anteil"}};
        QLabel** ziele[] = {&anzeige.meth, &anzeige.kat, &anzeige.methabsolout,
                            &anzeige.kohabsolout};
        for (int i = 0; i < 4; ++i) {
            const QString name = QStringLiteral("%1_%2").arg(stufe, QLatin1String(reihen[i].first));
            const QString text = QString::fromUtf8(reihen[i].second);
            raster->addWidget(beschriftung(name + QStringLiteral("_text"), text, kasten), zeile, 0);
            *ziele[i] = wertanzeige(name, QStringLiteral("%1: %2").arg(titel, text), kasten);
            (*ziele[i])->setMinimumWidth(160);
            raster->addWidget(*ziele[i], zeile, 1, 1, 2);
            ++zeile;
        }
    };
    raster->addWidget(
        ueberschrift(QStringLiteral("erste_titel"), QStringLiteral("1. Umesterung"), kasten),
        zeile++, 0, 1, 3);
    m_poz = zahlfeld(QStringLiteral("poz"), QStringLiteral("Peroxidzahl"), raster, zeile++, 0);
    m_mf = zahlfeld(QStringLiteral("mf"), QStringLiteral("Methanolfaktor"), raster, zeile++, 0);
    m_temp1 = zahlfeld(QStringLiteral("temp1"), QStringLiteral("Temperatur 1. Umesterung"), raster,
                       zeile++, 0);
    ergebnisse(QStringLiteral("erste"), QStringLiteral("1. Umesterung"), m_erste);
    raster->addWidget(linie(QStringLiteral("stufen_linie"), kasten), zeile++, 0, 1, 3);
    raster->addWidget(
        ueberschrift(QStringLiteral("zweite_titel"), QStringLiteral("2. Umesterung"), kasten),
        zeile++, 0, 1, 3);
    m_temp2 = zahlfeld(QStringLiteral("temp2"), QStringLiteral("Temperatur 2. Umesterung"), raster,
                       zeile++, 0);
    ergebnisse(QStringLiteral("zweite"), QStringLiteral("2. Umesterung"), m_zweite);
    raster->setRowStretch(zeile, 1);
    raster->setColumnStretch(2, 1);
    return kasten;
}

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

void Chargenfenster::anordnen(QWidget* liste, QWidget* charge, QWidget* knoepfe) {
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(10, 10, 10, 10);
    auto* oben = new QHBoxLayout;
    oben->addWidget(liste, 2);
    // On a small screen the batch scrolls; the buttons and the list stay in view.
    auto* rolle = new Rollflaeche(this);
    rolle->setObjectName(QStringLiteral("rolle"));
    rolle->setWidget(charge);
    oben->addWidget(rolle, 5);
    aussen->addLayout(oben, 1);
    aussen->addWidget(knoepfe);

    // From the batch's head through the titrations and stages to the buttons; the list last.
    QList<QWidget*> folge = {m_nummer, m_datum, m_oelquelle, m_zustand, m_liter, m_dichte};
    for (Titrationsblock* b : {&m_ffa, &m_kat})
        for (const Titrationszeile& z : b->zeilen)
            folge << z.einwaage << z.normalitaet << z.menge;
    folge << m_poz << m_mf << m_temp1 << m_temp2 << m_glycerin << m_notizen << m_neu << m_speichern
          << m_drucken << m_pdf << m_zurueck << m_suche << m_liste;
    for (int i = 1; i < folge.size(); ++i)
        setTabOrder(folge[i - 1], folge[i]);
}

void Chargenfenster::verbinden() {
    QList<QLineEdit*> zahlfelder = {m_liter, m_dichte, m_poz, m_mf, m_temp1, m_temp2, m_glycerin};
    for (Titrationsblock* b : {&m_ffa, &m_kat})
        for (const Titrationszeile& z : b->zeilen)
            zahlfelder << z.einwaage << z.normalitaet << z.menge;
    for (QLineEdit* feld : zahlfelder) {
        connect(feld, &QLineEdit::textChanged, this, &Chargenfenster::aenderung);
        // A point typed as the decimal sign shows as the comma it counts as.
        connect(feld, &QLineEdit::editingFinished, this, [feld] {
            const QString mit_komma =
                QString::fromStdString(punkt_zu_komma(feld->text().toStdString()));
            if (mit_komma != feld->text())
                feld->setText(mit_komma);
        });
    }
    connect(m_nummer, &QLineEdit::textChanged, this, &Chargenfenster::aenderung);
    connect(m_oelquelle, &QLineEdit::textChanged, this, &Chargenfenster::aenderung);
    connect(m_datum, &QDateEdit::dateChanged, this, &Chargenfenster::aenderung);
    connect(m_zustand, &QComboBox::currentIndexChanged, this, &Chargenfenster::aenderung);
    connect(m_notizen, &QPlainTextEdit::textChanged, this, &Chargenfenster::aenderung);

    connect(m_neu, &QPushButton::clicked, this, &Chargenfenster::neueCharge);
    connect(m_speichern, &QPushButton::clicked, this, &Chargenfenster::speichern);
    connect(m_drucken, &QPushButton::clicked, this, &Chargenfenster::drucken);
    connect(m_pdf, &QPushButton::clicked, this, &Chargenfenster::alsPdfSpeichern);

    connect(m_suche, &QLineEdit::textChanged, this, &Chargenfenster::listeFiltern);
    connect(m_liste, &QTreeWidget::itemSelectionChanged, this, &Chargenfenster::auswahlGeaendert);
}

// ---- the form ----------------------------------------------------------------------------

Chargenfenster::Feldwert Chargenfenster::feldLesen(QLineEdit* feld) const {
    const std::string text = punkt_zu_komma(feld->text().trimmed().toStdString());
    if (text.empty())
        return {};
    if (!ist_zahl(text))
        return {false, std::nullopt};
    const double wert = zahl_lesen(text);
    if (!std::isfinite(wert))
        return {false, std::nullopt};
    return {true, wert};
}

std::optional<Charge> Chargenfenster::formularLesen(Pruefung pruefung) {
    const bool streng = pruefung == Pruefung::streng;
    auto melden = [&](QWidget* feld, const QString& text) {
        meldung(text, QStringLiteral("Fehler !"), Symbol::warnung);
        feld->setFocus();
        if (auto* zeile = qobject_cast<QLineEdit*>(feld))
            zeile->selectAll();
    };
    // A value that must be above 0 (or at least 0); empty is no value.
    bool fehler = false;
    auto wert = [&](QLineEdit* feld, bool null_erlaubt) -> std::optional<double> {
        if (fehler)
            return std::nullopt;
        const Feldwert f = feldLesen(feld);
        if (f.gueltig && (!f.wert || *f.wert > 0 || (null_erlaubt && *f.wert == 0)))
            return f.wert;
        if (streng) {
            melden(feld, null_erlaubt
                             ? QStringLiteral("Im Feld '%1' steht keine Zahl, die 0 oder größer "
                                              "ist.")
                                   .arg(feld->accessibleName())
                             : QStringLiteral("Im Feld '%1' steht keine Zahl größer als 0.")
                                   .arg(feld->accessibleName()));
            fehler = true;
        }
        return std::nullopt;
    };
    auto titrationen = [&](const Titrationsblock& block, const QString& art) {
        std::vector<Titrationseingabe> liste;
        int nr = 0;
        for (const Titrationszeile& z : block.zeilen) {
            ++nr;
            if (fehler)
                break;
            QLineEdit* felder[] = {z.einwaage, z.normalitaet, z.menge};
            bool leer = true;
            for (QLineEdit* f : felder)
                leer = leer && f->text().trimmed().isEmpty();
            if (leer)
                continue;
            std::optional<double> werte[3];
            QLineEdit* falsch = nullptr;
            for (int i = 0; i < 3; ++i) {
                const Feldwert f = feldLesen(felder[i]);
                if (f.gueltig && f.wert && *f.wert > 0)
                    werte[i] = f.wert;
                else if (!falsch)
                    falsch = felder[i];
            }
            if (falsch) {
                if (streng) {
                    melden(falsch, QStringLiteral("Die %1. %2 ist unvollständig: Einwaage, "
                                                  "Normalität und verbrauchte Lösung müssen "
                                                  "Zahlen größer als 0 sein.")
                                       .arg(nr)
                                       .arg(art));
                    fehler = true;
                }
                continue;
            }
            liste.push_back({*werte[0], *werte[1], *werte[2]});
        }
        return liste;
    };

    Charge c;
    c.id = m_charge.id;
    c.nummer = m_nummer->text().trimmed().toStdString();
    if (streng && c.nummer.empty()) {
        melden(m_nummer, QStringLiteral("Bitte eine Chargennummer eingeben."));
        return std::nullopt;
    }
    c.datum = m_datum->date().toString(Qt::ISODate).toStdString();
    c.oelquelle = m_oelquelle->text().trimmed().toStdString();
    c.zustand = static_cast<Zustand>(m_zustand->currentData().toInt());
    c.oel_liter = wert(m_liter, false);
    c.dichte = wert(m_dichte, false);
    c.ffa = titrationen(m_ffa, QStringLiteral("FFA-Titration"));
    c.kat = titrationen(m_kat, QStringLiteral("Katalysator-Titration"));
    c.peroxidzahl = wert(m_poz, true);
    c.methanolfaktor = wert(m_mf, false);
    c.temperatur_1 = wert(m_temp1, false);
    c.temperatur_2 = wert(m_temp2, false);
    c.glycerin_kg = wert(m_glycerin, true);
    c.notizen = m_notizen->toPlainText().toStdString();
    if (fehler)
        return std::nullopt;
    c.erste = erste_stufe(c);
    c.zweite = zweite_stufe(c);
    return c;
}

void Chargenfenster::formularFuellen(const Charge& c) {
    m_fuellen = true;
    auto zahl = [](QLineEdit* feld, std::optional<double> wert) {
        feld->setText(wert ? zahl_text(*wert) : QString());
    };
    m_nummer->setText(text_aus(c.nummer));
    const QDate datum = QDate::fromString(text_aus(c.datum), Qt::ISODate);
    m_datum->setDate(datum.isValid() ? datum : heute());
    m_oelquelle->setText(text_aus(c.oelquelle));
    m_zustand->setCurrentIndex(m_zustand->findData(static_cast<int>(c.zustand)));
    zahl(m_liter, c.oel_liter);
    zahl(m_dichte, c.dichte);
    for (auto [block, liste] : {std::pair{&m_ffa, &c.ffa}, std::pair{&m_kat, &c.kat}}) {
        for (std::size_t i = 0; i < block->zeilen.size(); ++i) {
            const Titrationszeile& z = block->zeilen[i];
            const bool da = i < liste->size();
            zahl(z.einwaage, da ? std::optional((*liste)[i].einwaage) : std::nullopt);
            zahl(z.normalitaet, da ? std::optional((*liste)[i].normalitaet) : std::nullopt);
            zahl(z.menge, da ? std::optional((*liste)[i].menge) : std::nullopt);
        }
    }
    zahl(m_poz, c.peroxidzahl);
    zahl(m_mf, c.methanolfaktor);
    zahl(m_temp1, c.temperatur_1);
    zahl(m_temp2, c.temperatur_2);
    zahl(m_glycerin, c.glycerin_kg);
    m_notizen->setPlainText(text_aus(c.notizen));
    m_charge = c;
    m_geaendert = false;
    m_fuellen = false;
    neuRechnen();
    statusZeigen();
}

void Chargenfenster::aenderung() {
    if (m_fuellen)
        return;
    m_geaendert = true;
    neuRechnen();
    statusZeigen();
}

void Chargenfenster::neuRechnen() {
    const std::optional<Charge> c = formularLesen(Pruefung::nachsichtig);
    if (!c)
        return;
    auto block = [&](Titrationsblock& b, double (*rechnung)(double, double, double),
                     const QString& einheit) -> std::optional<double> {
        std::vector<double> ergebnisse;
        for (const Titrationszeile& z : b.zeilen) {
            const Feldwert e = feldLesen(z.einwaage), n = feldLesen(z.normalitaet),
                           m = feldLesen(z.menge);
            if (e.wert && n.wert && m.wert && *e.wert > 0 && *n.wert > 0 && *m.wert > 0) {
                const double r = rechnung(*e.wert, *n.wert, *m.wert);
                zeigen(z.ergebnis, std::isfinite(r) ? zahl_text(r) + einheit : QString());
                if (std::isfinite(r))
                    ergebnisse.push_back(r);
            } else {
                zeigen(z.ergebnis, QString());
            }
        }
        const std::optional<double> mittel = titrationsmittel(ergebnisse);
        zeigen(b.mittel, mittel ? zahl_text(*mittel) + einheit : QString());
        zeigen(b.warnung, titration_wiederholen(ergebnisse)
                              ? QStringLiteral("Titration wiederholen (Abweichung über 5 % "
                                               "vom Mittelwert)")
                              : QString());
        return mittel;
    };
    const auto ffa = block(m_ffa, ffa_berechnen, QStringLiteral(" % FFA"));
    block(m_kat, kat_berechnen, QStringLiteral(" % KOH"));
    zeigen(m_hinweis, ffa ? QStringLiteral("Hinweis: ") +
                                QString::fromUtf8(verfahren_hinweis(verfahren_fuer(*ffa)))
                          : QString());

    const std::optional<double> gramm = oel_gramm(c->oel_liter, c->dichte);
    zeigen(m_oel_kg, gramm ? kg_aus_gramm(*gramm) : QString());
    stufeZeigen(c->erste, m_erste);
    stufeZeigen(c->zweite, m_zweite);
}

void Chargenfenster::stufeZeigen(const std::optional<Umesterung>& stufe,
                                 const Stufenanzeige& anzeige) {
    if (!stufe) {
        for (QLabel* l : {anzeige.meth, anzeige.kat, anzeige.methabsolout, anzeige.kohabsolout})
            zeigen(l, QString());
        return;
    }
    auto mit_litern = [](double gramm) {
        return QStringLiteral("%1 = %2 l")
            .arg(kg_aus_gramm(gramm), zahl_text(methanol_liter(gramm)));
    };
    zeigen(anzeige.meth, mit_litern(stufe->meth));
    zeigen(anzeige.kat, kg_aus_gramm(stufe->kat));
    zeigen(anzeige.methabsolout, mit_litern(stufe->methabsolout));
    zeigen(anzeige.kohabsolout, kg_aus_gramm(stufe->kohabsolout));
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
    const QString nummer = m_nummer->text().trimmed();
    const QString text =
        QStringLiteral("Die Charge %1 hat Änderungen, die noch nicht gespeichert sind. Sollen "
                       "sie gespeichert werden, bevor %2?")
            .arg(nummer.isEmpty() ? QStringLiteral("ohne Nummer") : nummer, wozu);
    if (!frage(text, QStringLiteral("Frage")))
        return true;
    return speichern();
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
    {
        const QSignalBlocker sperre(m_liste);
        m_liste->clearSelection();
        m_liste->setCurrentItem(nullptr);
    }
    m_nummer->setFocus();
}

bool Chargenfenster::speichern() {
    std::optional<Charge> c = formularLesen(Pruefung::streng);
    if (!c)
        return false;
    if (!m_buch->speichern(*c)) {
        meldung(m_buch->fehler(), QStringLiteral("Fehler !"), Symbol::warnung);
        return false;
    }
    m_charge = *c;
    m_geaendert = false;
    listeFuellen(c->id);
    quellenAuffrischen();
    statusZeigen();
    return true;
}

std::optional<Charge> Chargenfenster::blattCharge() {
    // The sheet shows what the window shows: a value typed wrong is named, not left out.
    return formularLesen(Pruefung::streng);
}

void Chargenfenster::drucken() {
    const std::optional<Charge> c = blattCharge();
    if (!c)
        return;
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setPageSize(QPageSize(QPageSize::A4));
    drucker.setDocName(QStringLiteral("Charge %1").arg(text_aus(c->nummer)));
    if (!druckdialog(drucker))
        return;
    chargenblatt_ausgeben(*c, drucker);
    if (drucker.printerState() == QPrinter::Error)
        meldung(QStringLiteral("Das Chargenblatt konnte nicht gedruckt "
                               "werden."),
                QStringLiteral("Fehler !"), Symbol::warnung);
}

void Chargenfenster::alsPdfSpeichern() {
    const std::optional<Charge> c = blattCharge();
    if (!c)
        return;
    const QString vorschlag =
        pfadtext(ordner(umgebung()) / pfad_aus(dateiname_aus(text_aus(c->nummer))));
    std::optional<QString> ziel = dateiSpeichern(QStringLiteral("Als PDF speichern"), vorschlag,
                                                 QStringLiteral("PDF-Dateien (*.pdf)"));
    if (!ziel || ziel->isEmpty())
        return;
    if (!ziel->endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        *ziel += QStringLiteral(".pdf");

    // Written to a temporary file and renamed over the target: never a half-written sheet.
    QSaveFile datei(*ziel);
    bool gut = datei.open(QIODevice::WriteOnly);
    if (gut) {
        {
            QPdfWriter schreiber(&datei);
            schreiber.setTitle(QStringLiteral("Charge %1").arg(text_aus(c->nummer)));
            schreiber.setCreator(QStringLiteral("Karvolen"));
            schreiber.setResolution(300);
            chargenblatt_ausgeben(*c, schreiber);
        }
        gut = datei.commit();
    }
    if (!gut) {
        meldung(QStringLiteral("Die Datei '%1' konnte nicht geschrieben "
                               "werden. Das Chargenblatt wurde nicht "
                               "gespeichert.")
                    .arg(*ziel),
                QStringLiteral("Fehler !"), Symbol::warnung);
        return;
    }
    m_status->setText(QStringLiteral("Chargenblatt gespeichert: %1").arg(*ziel));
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
    const QSignalBlocker sperre(m_liste);
    m_liste->clear();
    const auto zeilen = m_buch->liste();
    if (!zeilen)
        return;
    for (const Chargenzeile& z : *zeilen) {
        auto* eintrag = new QTreeWidgetItem(m_liste);
        eintrag->setText(spalte_nummer, text_aus(z.nummer));
        eintrag->setText(spalte_datum, datum_deutsch(z.datum));
        eintrag->setText(spalte_quelle, text_aus(z.oelquelle));
        eintrag->setText(spalte_ffa, z.ffa_mittel ? zahl_text(*z.ffa_mittel) : QString());
        eintrag->setTextAlignment(spalte_ffa, Qt::AlignRight | Qt::AlignVCenter);
        eintrag->setText(spalte_zustand, QString::fromUtf8(zustand_text(z.zustand)));
        eintrag->setData(0, Qt::UserRole, z.id);
        if (z.id == auswahl) {
            m_liste->setCurrentItem(eintrag);
            eintrag->setSelected(true);
        }
    }
    listeFiltern();
}

void Chargenfenster::listeFiltern() {
    const QString suche = m_suche->text().trimmed();
    for (int i = 0; i < m_liste->topLevelItemCount(); ++i) {
        QTreeWidgetItem* e = m_liste->topLevelItem(i);
        const bool passt = suche.isEmpty() ||
                           e->text(spalte_nummer).contains(suche, Qt::CaseInsensitive) ||
                           e->text(spalte_quelle).contains(suche, Qt::CaseInsensitive);
        e->setHidden(!passt);
    }
}

void Chargenfenster::auswahlGeaendert() {
    const QList<QTreeWidgetItem*> gewaehlt = m_liste->selectedItems();
    if (gewaehlt.isEmpty())
        return;
    const long long id = gewaehlt.front()->data(0, Qt::UserRole).toLongLong();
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
    static_cast<QStringListModel*>(m_quellen->model())->setStringList(quellen);
}
