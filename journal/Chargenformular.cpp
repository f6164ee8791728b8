#include "journal/Chargenformular.h"

#include "journal/chargenblatt.h"
#include "numbers/zahlen.h"
#include "windows/bausteine.h"

#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringListModel>

namespace {

constexpr int feldbreite = Chargenanzeige::feldbreite;

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

QString text_aus(const std::string& s) {
    return QString::fromStdString(s);
}

std::string text_von(const QLineEdit* feld) {
    return feld->text().toStdString();
}

} // namespace

Chargenformular::Chargenformular(Chargenanzeige& anzeige, QWidget* eltern)
    : QWidget(eltern)
    , m_anzeige(anzeige) {
    setObjectName(QStringLiteral("charge"));
    auto* raster = new QGridLayout(this);
    raster->setContentsMargins(0, 0, 0, 0);

    QWidget* kopf = kopfBauen();
    QWidget* ffa = titrationBauen(ffa_titration, m_ffa);
    static_cast<QGridLayout*>(ffa->layout())
        ->addWidget(m_anzeige.hinweis(ffa), max_titrationen + 3, 0, 1, 5);
    QWidget* kat = titrationBauen(kat_titration, m_kat);
    QWidget* stufen = stufenBauen();
    QWidget* rest = restBauen();

    raster->addWidget(kopf, 0, 0);
    raster->addWidget(ffa, 0, 1);
    raster->addWidget(stufen, 1, 0, 2, 1);
    raster->addWidget(kat, 1, 1);
    raster->addWidget(rest, 2, 1);
    raster->setRowStretch(2, 1);
    verbinden();
}

// ---- building ----------------------------------------------------------------------------

QLineEdit*& Chargenformular::feld(Zahlfeld feld) {
    return m_zahlen[static_cast<std::size_t>(feld)];
}

QLineEdit* Chargenformular::zahlfeld(Zahlfeld art, const QString& name, QGridLayout* raster,
                                     int zeile) {
    QWidget* eltern = raster->parentWidget();
    const QString text = utf8(zahlfeldregel(art).beschriftung);
    QLabel* titel = beschriftung(name + QStringLiteral("_text"), text, eltern);
    auto* eingabe = new QLineEdit(eltern);
    eingabe->setObjectName(name);
    eingabe->setFixedWidth(feldbreite);
    eingabe->setAlignment(Qt::AlignRight);
    eingabe->setAccessibleName(text);
    titel->setBuddy(eingabe);
    raster->addWidget(titel, zeile, 0);
    raster->addWidget(eingabe, zeile, 1);
    feld(art) = eingabe;
    return eingabe;
}

QWidget* Chargenformular::kopfBauen() {
    auto* kopf = new QGroupBox(QStringLiteral("Charge"), this);
    kopf->setObjectName(QStringLiteral("kopf"));
    auto* k = new QGridLayout(kopf);
    auto beschriftet = [&](QWidget* feld, const QString& name, const QString& text, int zeile) {
        QLabel* titel = beschriftung(name + QStringLiteral("_text"), text, kopf);
        titel->setBuddy(feld);
        feld->setAccessibleName(vorlesename(text));
        k->addWidget(titel, zeile, 0);
        k->addWidget(feld, zeile, 1, 1, 2);
    };
    m_nummer = new QLineEdit(kopf);
    m_nummer->setObjectName(QStringLiteral("nummer"));
    beschriftet(m_nummer, QStringLiteral("nummer"), QStringLiteral("&Chargennummer"), 0);
    m_datum = new QDateEdit(kopf);
    m_datum->setObjectName(QStringLiteral("datum"));
    m_datum->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_datum->setCalendarPopup(true);
    m_datum->setLocale(QLocale(QLocale::German, QLocale::Germany));
    beschriftet(m_datum, QStringLiteral("datum"), QStringLiteral("&Datum"), 1);
    m_oelquelle = new QLineEdit(kopf);
    m_oelquelle->setObjectName(QStringLiteral("oelquelle"));
    m_oelquelle->setPlaceholderText(QStringLiteral("Lieferant oder Herkunft"));
    m_quellen = new QCompleter(this);
    m_quellen->setModel(new QStringListModel(m_quellen));
    m_quellen->setCaseSensitivity(Qt::CaseInsensitive);
    m_quellen->setFilterMode(Qt::MatchContains);
    m_oelquelle->setCompleter(m_quellen);
    beschriftet(m_oelquelle, QStringLiteral("oelquelle"), QStringLiteral("Öl&quelle"), 2);
    m_zustand = new QComboBox(kopf);
    m_zustand->setObjectName(QStringLiteral("zustand"));
    for (Zustand z :
         {Zustand::angelegt, Zustand::erste_stufe, Zustand::zweite_stufe, Zustand::abgeschlossen})
        m_zustand->addItem(utf8(zustand_text(z)), static_cast<int>(z));
    beschriftet(m_zustand, QStringLiteral("zustand"), QStringLiteral("S&tand"), 3);
    zahlfeld(Zahlfeld::oel_liter, QStringLiteral("oel_liter"), k, 4);
    zahlfeld(Zahlfeld::dichte, QStringLiteral("dichte"), k, 5);
    k->addWidget(beschriftung(QStringLiteral("oel_kg_text"), QStringLiteral("Ölmasse"), kopf), 6,
                 0);
    k->addWidget(m_anzeige.oelmasse(kopf), 6, 1, 1, 2);
    k->setColumnStretch(2, 1);
    return kopf;
}

QWidget* Chargenformular::titrationBauen(const Titrationsart& art, Tabellenfelder& felder) {
    const QString a = utf8(art.kuerzel);
    const QString titel = utf8(art.titel);
    const QString spalten[] = {utf8(art.einwaage), utf8(art.normalitaet), utf8(art.menge)};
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
    const char* namen[3] = {"einwaage", "norm", "menge"};
    for (int i = 0; i < max_titrationen; ++i) {
        const QString nr = QString::number(i + 1);
        raster->addWidget(
            beschriftung(QStringLiteral("%1_nr_%2").arg(a, nr), nr + QLatin1Char('.'), kasten),
            i + 1, 0);
        for (int s = 0; s < 3; ++s) {
            auto* feld = new QLineEdit(kasten);
            feld->setObjectName(QStringLiteral("%1_%2_%3").arg(a, QLatin1String(namen[s]), nr));
            feld->setFixedWidth(feldbreite);
            feld->setAlignment(Qt::AlignRight);
            feld->setAccessibleName(QStringLiteral("%1 %2: %3").arg(titel, nr, spalten[s]));
            raster->addWidget(feld, i + 1, s + 1);
            felder[static_cast<std::size_t>(i)][static_cast<std::size_t>(s)] = feld;
        }
        raster->addWidget(m_anzeige.titrationsergebnis(art, static_cast<std::size_t>(i), kasten),
                          i + 1, 4);
    }
    raster->addWidget(
        beschriftung(a + QStringLiteral("_mittel_text"), QStringLiteral("Mittelwert"), kasten),
        max_titrationen + 1, 0, 1, 3, Qt::AlignRight);
    raster->addWidget(m_anzeige.mittel(art, kasten), max_titrationen + 1, 4);
    raster->addWidget(m_anzeige.warnung(art, kasten), max_titrationen + 2, 0, 1, 5);
    return kasten;
}

QWidget* Chargenformular::stufenBauen() {
    auto* kasten = new QGroupBox(QStringLiteral("Umesterung"), this);
    kasten->setObjectName(QStringLiteral("stufen"));
    auto* raster = new QGridLayout(kasten);
    int zeile = 0;
    auto mengen = [&](Chargenanzeige::Stufe stufe, const QString& praefix) {
        for (std::size_t i = 0; i < stufenmengen.size(); ++i) {
            const QString name = QStringLiteral("%1_%2").arg(praefix, utf8(stufenmengen[i].name));
            raster->addWidget(beschriftung(name + QStringLiteral("_text"),
                                           utf8(stufenmengen[i].bezeichnung), kasten),
                              zeile, 0);
            raster->addWidget(m_anzeige.stufenmenge(stufe, i, kasten), zeile, 1, 1, 2);
            ++zeile;
        }
    };
    using Stufe = Chargenanzeige::Stufe;
    raster->addWidget(ueberschrift(QStringLiteral("erste_titel"),
                                   Chargenanzeige::stufentitel(Stufe::erste), kasten),
                      zeile++, 0, 1, 3);
    zahlfeld(Zahlfeld::peroxidzahl, QStringLiteral("poz"), raster, zeile++);
    zahlfeld(Zahlfeld::methanolfaktor, QStringLiteral("mf"), raster, zeile++);
    zahlfeld(Zahlfeld::temperatur_1, QStringLiteral("temp1"), raster, zeile++);
    mengen(Stufe::erste, QStringLiteral("erste"));
    raster->addWidget(linie(QStringLiteral("stufen_linie"), kasten), zeile++, 0, 1, 3);
    raster->addWidget(ueberschrift(QStringLiteral("zweite_titel"),
                                   Chargenanzeige::stufentitel(Stufe::zweite), kasten),
                      zeile++, 0, 1, 3);
    zahlfeld(Zahlfeld::temperatur_2, QStringLiteral("temp2"), raster, zeile++);
    mengen(Stufe::zweite, QStringLiteral("zweite"));
    raster->setRowStretch(zeile, 1);
    raster->setColumnStretch(2, 1);
    return kasten;
}

QWidget* Chargenformular::restBauen() {
    auto* rest = new QGroupBox(QStringLiteral("Glycerin und Notizen"), this);
    rest->setObjectName(QStringLiteral("rest"));
    auto* r = new QGridLayout(rest);
    zahlfeld(Zahlfeld::glycerin_kg, QStringLiteral("glycerin_kg"), r, 0);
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
    return rest;
}

void Chargenformular::verbinden() {
    QList<QLineEdit*> zahlfelder(m_zahlen.begin(), m_zahlen.end());
    for (const Tabellenfelder* tabelle : {&m_ffa, &m_kat})
        for (const Zeilenfelder& zeile : *tabelle)
            zahlfelder << zeile[0] << zeile[1] << zeile[2];
    for (QLineEdit* feld : zahlfelder) {
        connect(feld, &QLineEdit::textChanged, this, &Chargenformular::aenderung);
        // A point typed as the decimal sign shows as the comma it counts as.
        connect(feld, &QLineEdit::editingFinished, this, [feld] {
            const QString mit_komma =
                QString::fromStdString(punkt_zu_komma(feld->text().toStdString()));
            if (mit_komma != feld->text())
                feld->setText(mit_komma);
        });
    }
    connect(m_nummer, &QLineEdit::textChanged, this, &Chargenformular::aenderung);
    connect(m_oelquelle, &QLineEdit::textChanged, this, &Chargenformular::aenderung);
    connect(m_datum, &QDateEdit::dateChanged, this, &Chargenformular::aenderung);
    connect(m_zustand, &QComboBox::currentIndexChanged, this, &Chargenformular::aenderung);
    connect(m_notizen, &QPlainTextEdit::textChanged, this, &Chargenformular::aenderung);
}

void Chargenformular::aenderung() {
    if (!m_fuellen)
        emit geaendert();
}

// ---- the texts ---------------------------------------------------------------------------

Chargeneingabe Chargenformular::eingabe() const {
    Chargeneingabe e;
    e.nummer = text_von(m_nummer);
    e.datum = m_datum->date().toString(Qt::ISODate).toStdString();
    e.oelquelle = text_von(m_oelquelle);
    e.zustand = static_cast<Zustand>(m_zustand->currentData().toInt());
    for (std::size_t i = 0; i < zahlfeldanzahl; ++i)
        e.zahlen[i] = text_von(m_zahlen[i]);
    for (auto [felder, texte] : {std::pair{&m_ffa, &e.ffa}, std::pair{&m_kat, &e.kat}})
        for (std::size_t z = 0; z < max_titrationen; ++z)
            for (std::size_t s = 0; s < 3; ++s)
                (*texte)[z][s] = text_von((*felder)[z][s]);
    e.notizen = m_notizen->toPlainText().toStdString();
    return e;
}

void Chargenformular::fuellen(const Charge& c, const QDate& ersatzdatum) {
    m_fuellen = true;
    auto zahl = [](QLineEdit* feld, std::optional<double> wert) {
        feld->setText(wert ? zahl_text(*wert) : QString());
    };
    m_nummer->setText(text_aus(c.nummer));
    const QDate datum = QDate::fromString(text_aus(c.datum), Qt::ISODate);
    m_datum->setDate(datum.isValid() ? datum : ersatzdatum);
    m_oelquelle->setText(text_aus(c.oelquelle));
    m_zustand->setCurrentIndex(m_zustand->findData(static_cast<int>(c.zustand)));
    zahl(feld(Zahlfeld::oel_liter), c.oel_liter);
    zahl(feld(Zahlfeld::dichte), c.dichte);
    for (auto [felder, liste] : {std::pair{&m_ffa, &c.ffa}, std::pair{&m_kat, &c.kat}}) {
        for (std::size_t i = 0; i < felder->size(); ++i) {
            const Zeilenfelder& z = (*felder)[i];
            const bool da = i < liste->size();
            zahl(z[0], da ? std::optional((*liste)[i].einwaage) : std::nullopt);
            zahl(z[1], da ? std::optional((*liste)[i].normalitaet) : std::nullopt);
            zahl(z[2], da ? std::optional((*liste)[i].menge) : std::nullopt);
        }
    }
    zahl(feld(Zahlfeld::peroxidzahl), c.peroxidzahl);
    zahl(feld(Zahlfeld::methanolfaktor), c.methanolfaktor);
    zahl(feld(Zahlfeld::temperatur_1), c.temperatur_1);
    zahl(feld(Zahlfeld::temperatur_2), c.temperatur_2);
    zahl(feld(Zahlfeld::glycerin_kg), c.glycerin_kg);
    m_notizen->setPlainText(text_aus(c.notizen));
    m_fuellen = false;
}

void Chargenformular::fehlerZeigen(const Eingabefehler& fehler) {
    QLineEdit* ziel = m_nummer;
    switch (fehler.ort) {
    case Eingabefehler::Ort::nummer:
        break;
    case Eingabefehler::Ort::zahl:
        ziel = feld(fehler.zahl);
        break;
    case Eingabefehler::Ort::titration:
        ziel = (fehler.art == &kat_titration ? m_kat : m_ffa)
                   .at(fehler.zeile)[static_cast<std::size_t>(fehler.feld)];
        break;
    }
    ziel->setFocus();
    ziel->selectAll();
}

void Chargenformular::quellenAnbieten(const QStringList& quellen) {
    static_cast<QStringListModel*>(m_quellen->model())->setStringList(quellen);
}

QString Chargenformular::nummer() const {
    return m_nummer->text().trimmed();
}

void Chargenformular::nummerFokussieren() {
    m_nummer->setFocus();
}

QList<QWidget*> Chargenformular::tabfolge() const {
    QList<QWidget*> folge = {m_nummer, m_datum, m_oelquelle, m_zustand};
    for (Zahlfeld f : {Zahlfeld::oel_liter, Zahlfeld::dichte})
        folge << m_zahlen[static_cast<std::size_t>(f)];
    for (const Tabellenfelder* tabelle : {&m_ffa, &m_kat})
        for (const Zeilenfelder& zeile : *tabelle)
            folge << zeile[0] << zeile[1] << zeile[2];
    for (Zahlfeld f : {Zahlfeld::peroxidzahl, Zahlfeld::methanolfaktor, Zahlfeld::temperatur_1,
                       Zahlfeld::temperatur_2, Zahlfeld::glycerin_kg})
        folge << m_zahlen[static_cast<std::size_t>(f)];
    folge << m_notizen;
    return folge;
}
