/*
 * Builds the batch form as two independent columns: on the left the batch's own box, the two
 * transesterification stages and the cost; on the right the FFA and KAT titration tables, glycerin
 * and notes, and the fuel's tests. Every computed value in it is a widget made by the shared
 * Chargenanzeige; the form itself holds only the inputs. A change of any input emits geaendert
 * unless m_fuellen is set, which fuellen and titrationenEintragen set while they write the fields,
 * so a load is not taken for an edit. eingabe reads all inputs back as unparsed text into a
 * Chargeneingabe, fehlerZeigen puts the focus on the field an Eingabefehler names, and each
 * titration row carries logsatz (the log record it came from) and getippt (typed by the user),
 * which typing, loading, taking from a log and protokolliert keep up.
 */
#include "journal/Chargenformular.h"

#include "journal/Datumsfeld.h"
#include "journal/chargenblatt.h"
#include "numbers/zahlen.h"
#include "windows/bausteine.h"

#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace {

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

QString text_aus(const std::string& s) {
    return QString::fromStdString(s);
}

std::string text_von(const QLineEdit* feld) {
    return feld->text().toStdString();
}

// The width of the longest word of a caption that wraps between its words.
int laengstes_wort(const QWidget* w, const QString& text) {
    // Splits on spaces, dropping empty pieces, and keeps the widest; "Verbrauch in ml" gives the
    // width of "Verbrauch". An empty caption gives 0.
    int breite = 0;
    for (const QString& wort : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        breite = std::max(breite, w->fontMetrics().horizontalAdvance(wort));
    return breite;
}

// The notes: room for three lines to begin with, more when the window has it.
class Notizfeld : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    // The height is three line spacings plus 12; the width is left to QPlainTextEdit. The minimum
    // height is set by restBauen, and the row's stretch gives the field more room later.
    QSize sizeHint() const override {
        return {QPlainTextEdit::sizeHint().width(), fontMetrics().lineSpacing() * 3 + 12};
    }
};

} // namespace

Chargenformular::Chargenformular(Chargenanzeige& anzeige, QWidget* eltern)
    : QWidget(eltern)
    , m_anzeige(anzeige) {
    setObjectName(QStringLiteral("charge"));
    QWidget* kopf = kopfBauen();
    QWidget* ffa = titrationBauen(ffa_titration, m_ffa);
    // The hint sits in row max_titrationen + 3 of the FFA grid, the row titrationBauen leaves free
    // between the warning and the log button. The cast holds because titrationBauen gives its box
    // a QGridLayout.
    static_cast<QGridLayout*>(ffa->layout())
        ->addWidget(m_anzeige.hinweis(ffa), max_titrationen + 3, 0, 1, 5);
    QWidget* kat = titrationBauen(kat_titration, m_kat);
    QWidget* stufen = stufenBauen();
    QWidget* rest = restBauen();
    QWidget* kraftstoff = kraftstoffBauen();
    QWidget* kosten = kostenBauen();

    // Columns that do not depend on each other: a warning that comes and goes in a titration
    // table moves nothing on the left, and the batch's own box keeps its height.
    auto* spalten = new QHBoxLayout(this);
    spalten->setContentsMargins(0, 0, 0, 0);
    auto* links = new QVBoxLayout;
    links->addWidget(kopf);
    links->addWidget(stufen);
    // The cost below the quantities it comes from.
    links->addWidget(kosten);
    links->addStretch(1);
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(ffa);
    rechts->addWidget(kat);
    rechts->addWidget(rest, 1);
    // The fuel's tests below the notes, in the column of the titrations, as wide as they are:
    // the window stays as narrow as the batch without them.
    rechts->addWidget(kraftstoff);
    spalten->addLayout(links);
    spalten->addLayout(rechts);
    verbinden();
}

// ---- building ----------------------------------------------------------------------------

QLineEdit*& Chargenformular::feld(Zahlfeld feld) {
    // Returns the slot itself, so zahlfeld can store a new field into it; the enum value is the
    // index into m_zahlen.
    return m_zahlen[static_cast<std::size_t>(feld)];
}

Chargenformular::Tabelle& Chargenformular::tabelle(const Titrationsart& art) {
    // Chooses by the object's address: only kat_titration itself gets the KAT table; any other
    // Titrationsart, even one equal to it in value, gets the FFA table.
    return &art == &kat_titration ? m_kat : m_ffa;
}

const Chargenformular::Tabelle& Chargenformular::tabelle(const Titrationsart& art) const {
    return &art == &kat_titration ? m_kat : m_ffa;
}

QLineEdit* Chargenformular::zahlfeld(Zahlfeld art, const QString& name, QGridLayout* raster,
                                     int zeile, int spalten) {
    // The caption takes columns 0 to spalten - 1 and the field takes column spalten; with spalten
    // 2, as in the fuel box, the caption covers two columns and the field sits in column 2. The
    // field is stored in m_zahlen under its Zahlfeld, where eingabe, fuellen and fehlerZeigen find
    // it.
    QWidget* eltern = raster->parentWidget();
    const QString text = utf8(zahlfeldregel(art).beschriftung);
    QLabel* titel = beschriftung(name + QStringLiteral("_text"), text, eltern);
    auto* eingabe = new QLineEdit(eltern);
    eingabe->setObjectName(name);
    eingabe->setFixedWidth(Chargenanzeige::feldbreite(eltern));
    eingabe->setAlignment(Qt::AlignRight);
    eingabe->setAccessibleName(text);
    titel->setBuddy(eingabe);
    raster->addWidget(titel, zeile, 0, 1, spalten);
    raster->addWidget(eingabe, zeile, spalten);
    feld(art) = eingabe;
    return eingabe;
}

QWidget* Chargenformular::kopfBauen() {
    auto* kopf = new QGroupBox(QStringLiteral("Charge"), this);
    kopf->setObjectName(QStringLiteral("kopf"));
    auto* k = new QGridLayout(kopf);
    // Each header row puts its caption in column 0 and its field across columns 1 and 2; column 2
    // takes the stretch (set below), so fields widen while captions do not.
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
    m_datum = new Datumsfeld(kopf);
    m_datum->setObjectName(QStringLiteral("datum"));
    m_datum->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_datum->setCalendarPopup(true);
    // German locale, so the calendar popup shows German month and day names to match the
    // dd.MM.yyyy display.
    m_datum->setLocale(QLocale(QLocale::German, QLocale::Germany));
    beschriftet(m_datum, QStringLiteral("datum"), QStringLiteral("Dat&um"), 1);
    m_oelquelle = new QLineEdit(kopf);
    m_oelquelle->setObjectName(QStringLiteral("oelquelle"));
    m_oelquelle->setPlaceholderText(QStringLiteral("Lieferant oder Herkunft"));
    // The completer owns its string-list model, which stays empty until quellenAnbieten fills it.
    // Matching is case-insensitive and anywhere in the text, so "öl" offers "Altöl".
    m_quellen = new QCompleter(this);
    m_quellen->setModel(new QStringListModel(m_quellen));
    m_quellen->setCaseSensitivity(Qt::CaseInsensitive);
    m_quellen->setFilterMode(Qt::MatchContains);
    m_oelquelle->setCompleter(m_quellen);
    beschriftet(m_oelquelle, QStringLiteral("oelquelle"), QStringLiteral("Öl&quelle"), 2);
    m_zustand = new QComboBox(kopf);
    m_zustand->setObjectName(QStringLiteral("zustand"));
    // Each item carries its Zustand as int data: eingabe reads the state from that data and
    // fuellen finds the item by it, so the order of the items matters to neither.
    for (Zustand z :
         {Zustand::angelegt, Zustand::erste_stufe, Zustand::zweite_stufe, Zustand::abgeschlossen})
        m_zustand->addItem(utf8(zustand_text(z)), static_cast<int>(z));
    beschriftet(m_zustand, QStringLiteral("zustand"), QStringLiteral("S&tand"), 3);
    zahlfeld(Zahlfeld::oel_liter, QStringLiteral("oel_liter"), k, 4);
    zahlfeld(Zahlfeld::dichte, QStringLiteral("dichte"), k, 5);
    k->addWidget(beschriftung(QStringLiteral("oel_kg_text"), QStringLiteral("Ölmasse"), kopf), 6,
                 0);
    // Row 6 shows the oil mass the display works out; it is a label, not an input.
    k->addWidget(m_anzeige.oelmasse(kopf), 6, 1, 1, 2);
    k->setColumnStretch(2, 1);
    return kopf;
}

// Grid rows: 0 column heads, 1 to max_titrationen the titrations, then the mean, the warning, the
// hint row the constructor fills for FFA only, and the log button. Columns: 0 row number, 1 to 3
// the inputs, 4 the row's result.
QWidget* Chargenformular::titrationBauen(const Titrationsart& art, Tabelle& t) {
    const QString a = utf8(art.kuerzel);
    const QString titel = utf8(art.titel);
    const QString spalten[] = {utf8(art.einwaage), utf8(art.normalitaet), utf8(art.menge)};
    auto* kasten = new QGroupBox(titel, this);
    kasten->setObjectName(a);
    auto* raster = new QGridLayout(kasten);
    raster->setHorizontalSpacing(6);
    const int feldbreite = Chargenanzeige::feldbreite(kasten);
    for (int s = 0; s < 3; ++s) {
        QLabel* kopf =
            beschriftung(QStringLiteral("%1_kopf_%2").arg(a).arg(s + 1), spalten[s], kasten);
        kopf->setWordWrap(true);
        // Wrapped between words only: as wide as the field, or as its longest word.
        kopf->setFixedWidth(std::max(feldbreite, laengstes_wort(kopf, spalten[s])) + 8);
        raster->addWidget(kopf, 0, s + 1, Qt::AlignBottom);
    }
    raster->addWidget(
        beschriftung(a + QStringLiteral("_kopf_ergebnis"), QStringLiteral("Ergebnis"), kasten), 0,
        4, Qt::AlignBottom);
    // The object names read kürzel_einwaage_1, kürzel_norm_1, kürzel_menge_1 and so on, with the
    // kind's kürzel in front.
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
            // Stored by row and column, the same indices verbinden, eingabe, fuellen and
            // fehlerZeigen use to reach a field.
            t.felder[static_cast<std::size_t>(i)][static_cast<std::size_t>(s)] = feld;
        }
        raster->addWidget(m_anzeige.titrationsergebnis(art, static_cast<std::size_t>(i), kasten),
                          i + 1, 4);
    }
    raster->addWidget(
        beschriftung(a + QStringLiteral("_mittel_text"), QStringLiteral("Mittelwert"), kasten),
        max_titrationen + 1, 0, 1, 3, Qt::AlignRight);
    raster->addWidget(m_anzeige.mittel(art, kasten), max_titrationen + 1, 4);
    raster->addWidget(m_anzeige.warnung(art, kasten), max_titrationen + 2, 0, 1, 5);
    // Titrations done in the titration windows are taken from their log, not typed again.
    t.ausLog = knopf(a + QStringLiteral("_aus_log"),
                     &art == &kat_titration ? QStringLiteral("&KAT aus dem Log …")
                                            : QStringLiteral("&FFA aus dem Log …"),
                     kasten);
    t.ausLog->setAccessibleDescription(
        QStringLiteral("%1 aus der Logdatei %2 übernehmen").arg(titel, utf8(art.logdatei)));
    raster->addWidget(t.ausLog, max_titrationen + 4, 0, 1, 5, Qt::AlignLeft);
    return kasten;
}

QWidget* Chargenformular::stufenBauen() {
    auto* kasten = new QGroupBox(QStringLiteral("Umesterung"), this);
    kasten->setObjectName(QStringLiteral("stufen"));
    auto* raster = new QGridLayout(kasten);
    int zeile = 0;
    // Adds one row per entry of stufenmengen, with the computed amount from the display; it
    // advances the zeile it shares with the rest of this builder. The prefix keeps the object
    // names of the two stages apart.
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
    raster->addWidget(m_anzeige.vorbehandlung(Stufe::erste, kasten), zeile++, 0, 1, 3);
    zahlfeld(Zahlfeld::peroxidzahl, QStringLiteral("poz"), raster, zeile++);
    zahlfeld(Zahlfeld::methanolfaktor, QStringLiteral("mf"), raster, zeile++);
    zahlfeld(Zahlfeld::temperatur_1, QStringLiteral("temp1"), raster, zeile++);
    mengen(Stufe::erste, QStringLiteral("erste"));
    raster->addWidget(linie(QStringLiteral("stufen_linie"), kasten), zeile++, 0, 1, 3);
    raster->addWidget(ueberschrift(QStringLiteral("zweite_titel"),
                                   Chargenanzeige::stufentitel(Stufe::zweite), kasten),
                      zeile++, 0, 1, 3);
    raster->addWidget(m_anzeige.vorbehandlung(Stufe::zweite, kasten), zeile++, 0, 1, 3);
    zahlfeld(Zahlfeld::temperatur_2, QStringLiteral("temp2"), raster, zeile++);
    mengen(Stufe::zweite, QStringLiteral("zweite"));
    // The stretch goes to the row after the last one, so the rows stay together at the top of the
    // box.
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
    m_notizen = new Notizfeld(rest);
    m_notizen->setObjectName(QStringLiteral("notizen"));
    m_notizen->setAccessibleName(QStringLiteral("Notizen"));
    // Tab moves the focus on instead of typing a tab into the notes.
    m_notizen->setTabChangesFocus(true);
    m_notizen->setMinimumHeight(60);
    notiz_text->setBuddy(m_notizen);
    r->addWidget(notiz_text, 1, 0, 1, 3);
    r->addWidget(m_notizen, 2, 0, 1, 3);
    r->setColumnStretch(2, 1);
    // Row 2 holds the notes, so they take the height the right column gives this box (it is added
    // there with stretch 1).
    r->setRowStretch(2, 1);
    return rest;
}

QWidget* Chargenformular::kraftstoffBauen() {
    auto* kasten = new QGroupBox(QStringLiteral("Kraftstoff"), this);
    kasten->setObjectName(QStringLiteral("kraftstoff"));
    auto* raster = new QGridLayout(kasten);
    raster->setHorizontalSpacing(6);
    int zeile = 0;
    // Caption over columns 0 and 1, box in columns 2 to 4, held to the left so it keeps its own
    // width; each call takes the next row.
    auto auswahl = [&](const QString& name, const QString& text) {
        QLabel* titel = beschriftung(name + QStringLiteral("_text"), text, kasten);
        auto* box = new QComboBox(kasten);
        box->setObjectName(name);
        box->setAccessibleName(vorlesename(text));
        titel->setBuddy(box);
        raster->addWidget(titel, zeile, 0, 1, 2);
        raster->addWidget(box, zeile, 2, 1, 3, Qt::AlignLeft);
        ++zeile;
        return box;
    };
    m_katalysator = auswahl(QStringLiteral("katalysator"), QStringLiteral("K&atalysator"));
    for (Katalysator k : {Katalysator::koh, Katalysator::naoh})
        m_katalysator->addItem(utf8(katalysator_text(k)), static_cast<int>(k));

    // The soap titrations: a table as the oil's and the catalyst's.
    const QString spalten[] = {utf8(seifen_einwaage), utf8(seifen_normalitaet), utf8(seifen_menge)};
    const int feldbreite = Chargenanzeige::feldbreite(kasten);
    QLabel* seife_titel =
        beschriftung(QStringLiteral("seife_titel"), QStringLiteral("Seifentitration"), kasten);
    QFont fett = seife_titel->font();
    fett.setBold(true);
    seife_titel->setFont(fett);
    raster->addWidget(seife_titel, zeile++, 0, 1, 5);
    for (int s = 0; s < 3; ++s) {
        QLabel* kopf = beschriftung(QStringLiteral("seife_kopf_%1").arg(s + 1), spalten[s], kasten);
        kopf->setWordWrap(true);
        kopf->setFixedWidth(std::max(feldbreite, laengstes_wort(kopf, spalten[s])) + 8);
        raster->addWidget(kopf, zeile, s + 1, Qt::AlignBottom);
    }
    raster->addWidget(
        beschriftung(QStringLiteral("seife_kopf_ergebnis"), QStringLiteral("Seife"), kasten),
        zeile++, 4, Qt::AlignBottom);
    const char* namen[3] = {"einwaage", "norm", "menge"};
    for (int i = 0; i < max_titrationen; ++i) {
        const QString nr = QString::number(i + 1);
        raster->addWidget(
            beschriftung(QStringLiteral("seife_nr_%1").arg(nr), nr + QLatin1Char('.'), kasten),
            zeile, 0);
        for (int s = 0; s < 3; ++s) {
            auto* feld = new QLineEdit(kasten);
            feld->setObjectName(QStringLiteral("seife_%1_%2").arg(QLatin1String(namen[s]), nr));
            feld->setFixedWidth(feldbreite);
            feld->setAlignment(Qt::AlignRight);
            feld->setAccessibleName(QStringLiteral("Seifentitration %1: %2").arg(nr, spalten[s]));
            raster->addWidget(feld, zeile, s + 1);
            m_seife[static_cast<std::size_t>(i)][static_cast<std::size_t>(s)] = feld;
        }
        raster->addWidget(m_anzeige.seifenergebnis(static_cast<std::size_t>(i), kasten), zeile, 4);
        ++zeile;
    }
    raster->addWidget(
        beschriftung(QStringLiteral("seife_mittel_text"), QStringLiteral("Mittelwert"), kasten),
        zeile, 0, 1, 4, Qt::AlignRight);
    raster->addWidget(m_anzeige.seifenmittel(kasten), zeile++, 4);
    raster->addWidget(m_anzeige.seifenwarnung(kasten), zeile++, 0, 1, 5);

    // The conversion test: its choice, and the fallout in ml when there was one.
    m_umsetzung = auswahl(QStringLiteral("umsetzung"), QStringLiteral("Umsetzungspro&be 3/27"));
    m_umsetzung->addItem(QStringLiteral("nicht gemacht"),
                         static_cast<int>(Umsetzungsprobe::nicht_gemacht));
    m_umsetzung->addItem(QStringLiteral("bestanden"), static_cast<int>(Umsetzungsprobe::bestanden));
    m_umsetzung->addItem(QStringLiteral("Ausfall in ml"),
                         static_cast<int>(Umsetzungsprobe::ausfall));
    QLabel* ausfall_text =
        beschriftung(QStringLiteral("ausfall_text"), QStringLiteral("Ausfall in ml"), kasten);
    m_ausfall = new QLineEdit(kasten);
    m_ausfall->setObjectName(QStringLiteral("ausfall"));
    m_ausfall->setFixedWidth(feldbreite);
    m_ausfall->setAlignment(Qt::AlignRight);
    m_ausfall->setAccessibleName(QStringLiteral("Ausfall in ml"));
    m_ausfall->setEnabled(false);
    ausfall_text->setBuddy(m_ausfall);
    raster->addWidget(ausfall_text, zeile, 0, 1, 2);
    raster->addWidget(m_ausfall, zeile, 2);
    raster->addWidget(m_anzeige.umsetzung(kasten), zeile++, 3, 1, 2);
    raster->addWidget(m_anzeige.nachbehandlung(kasten), zeile++, 0, 1, 5);

    m_waschbild = auswahl(QStringLiteral("waschbild"), QStringLiteral("&Waschwasser"));
    // -1 stands for no judgement: eingabe leaves waschbild unset for any negative data, and
    // fuellen looks up -1 for a batch without one.
    m_waschbild->addItem(QStringLiteral("nicht beurteilt"), -1);
    for (Waschbild w : {Waschbild::klar, Waschbild::trueb, Waschbild::emulsion})
        m_waschbild->addItem(utf8(waschbild_text(w)), static_cast<int>(w));

    // The caption over the first two columns, as the other captions of this box.
    zahlfeld(Zahlfeld::kraftstoff_liter, QStringLiteral("kraftstoff_liter"), raster, zeile, 2);
    // The yield beside the fuel it comes from.
    raster->addWidget(
        beschriftung(QStringLiteral("ausbeute_text"), QStringLiteral("Ausbeute"), kasten), zeile, 3,
        Qt::AlignRight);
    raster->addWidget(m_anzeige.ausbeute(kasten), zeile++, 4);

    QLabel* notiz_text = beschriftung(QStringLiteral("pruefnotizen_text"),
                                      QStringLiteral("Not&izen zu den Prüfungen"), kasten);
    m_pruefnotizen = new QPlainTextEdit(kasten);
    m_pruefnotizen->setObjectName(QStringLiteral("pruefnotizen"));
    m_pruefnotizen->setAccessibleName(QStringLiteral("Notizen zu den Prüfungen"));
    m_pruefnotizen->setTabChangesFocus(true);
    // Fixed at two lines plus 12, unlike the batch notes, which grow with the window.
    m_pruefnotizen->setFixedHeight(m_pruefnotizen->fontMetrics().lineSpacing() * 2 + 12);
    notiz_text->setBuddy(m_pruefnotizen);
    notiz_text->setWordWrap(true);
    raster->addWidget(notiz_text, zeile, 0, 1, 2, Qt::AlignTop);
    raster->addWidget(m_pruefnotizen, zeile++, 2, 1, 3);
    return kasten;
}

QWidget* Chargenformular::kostenBauen() {
    auto* kasten = new QGroupBox(QStringLiteral("Kosten und Grenzwerte"), this);
    kasten->setObjectName(QStringLiteral("kosten"));
    auto* raster = new QGridLayout(kasten);
    int zeile = 0;
    // Each cost row: caption in column 0, the display's value in column 1; column 2 takes the
    // stretch.
    auto posten = [&](const QString& name, const QString& text, QLabel* wert) {
        raster->addWidget(beschriftung(name + QStringLiteral("_text"), text, kasten), zeile, 0);
        raster->addWidget(wert, zeile++, 1);
    };
    static const char* const namen[] = {"kosten_oel", "kosten_methanol", "kosten_katalysator",
                                        "kosten_energie"};
    static const char* const texte[] = {"Öl", "Methanol", "Katalysator", "Energie"};
    // namen and texte are indexed by the Kostenart value i, one row per kind of cost, before the
    // material total and the cost per litre.
    for (std::size_t i = 0; i < kostenartanzahl; ++i)
        posten(QString::fromLatin1(namen[i]), utf8(texte[i]),
               m_anzeige.kostenposten(static_cast<Kostenart>(i), kasten));
    posten(QStringLiteral("materialkosten"), QStringLiteral("Materialkosten"),
           m_anzeige.materialkosten(kasten));
    posten(QStringLiteral("kosten_je_liter"), QStringLiteral("Kosten je Liter"),
           m_anzeige.kostenJeLiter(kasten));
    raster->addWidget(m_anzeige.ohnePreis(kasten), zeile++, 0, 1, 3);
    raster->addWidget(m_anzeige.grenzverletzungen(kasten), zeile++, 0, 1, 3);
    raster->setColumnStretch(2, 1);
    return kasten;
}

void Chargenformular::verbinden() {
    // Gathers every field that takes a number: the Zahlfeld fields, the fallout, the soap rows and
    // both titration tables. Each gets the change signal and the comma on leaving it.
    QList<QLineEdit*> zahlfelder(m_zahlen.begin(), m_zahlen.end());
    zahlfelder << m_ausfall;
    for (const Zeilenfelder& zeile : m_seife)
        for (QLineEdit* feld : zeile)
            zahlfelder << feld;
    for (Tabelle* t : {&m_ffa, &m_kat})
        for (std::size_t z = 0; z < max_titrationen; ++z)
            for (QLineEdit* feld : t->felder[z]) {
                zahlfelder << feld;
                // The titration fields are connected here before the loop below connects
                // aenderung, and Qt calls slots in the order they were connected, so a typed row
                // has lost its log record before geaendert goes out. The lambda keeps the table's
                // address and the row by value.
                connect(feld, &QLineEdit::textChanged, this, [this, t, z] {
                    if (!m_fuellen)
                        zeileGeaendert(*t, z);
                });
            }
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
    connect(m_pruefnotizen, &QPlainTextEdit::textChanged, this, &Chargenformular::aenderung);
    connect(m_katalysator, &QComboBox::currentIndexChanged, this, &Chargenformular::aenderung);
    connect(m_waschbild, &QComboBox::currentIndexChanged, this, &Chargenformular::aenderung);
    // The fallout is typed only when there was one.
    connect(m_umsetzung, &QComboBox::currentIndexChanged, this, [this] {
        m_ausfall->setEnabled(m_umsetzung->currentData().toInt() ==
                              static_cast<int>(Umsetzungsprobe::ausfall));
        aenderung();
    });
    // The buttons only emit which kind of titration is to be taken from its log; the choice of the
    // records is left to whoever listens.
    connect(m_ffa.ausLog, &QPushButton::clicked, this,
            [this] { emit ausLogWaehlen(ffa_titration); });
    connect(m_kat.ausLog, &QPushButton::clicked, this,
            [this] { emit ausLogWaehlen(kat_titration); });
}

void Chargenformular::aenderung() {
    // Quiet while fuellen or titrationenEintragen write the fields.
    if (!m_fuellen)
        emit geaendert();
}

// A row the user changed holds a titration of its own now: the record it came from is no
// longer its record.
void Chargenformular::zeileGeaendert(Tabelle& t, std::size_t zeile) {
    // Marked typed, the row is one that getippt reports, once no record names it.
    t.logsatz[zeile].clear();
    t.getippt[zeile] = true;
    zeileAnzeigen(t, zeile);
}

void Chargenformular::zeileAnzeigen(const Tabelle& t, std::size_t zeile) {
    // A row without a record gets an empty tooltip and description, which also clears those of a
    // record it had before.
    const QString herkunft = t.logsatz[zeile].empty()
                                 ? QString()
                                 : QStringLiteral("Im Log als %1").arg(text_aus(t.logsatz[zeile]));
    for (QLineEdit* feld : t.felder[zeile]) {
        feld->setToolTip(herkunft);
        feld->setAccessibleDescription(herkunft);
    }
}

// ---- the texts ---------------------------------------------------------------------------

Chargeneingabe Chargenformular::eingabe() const {
    // Every number goes out as the text in its field, unparsed, so a reader of the Chargeneingabe
    // decides what is valid; the date goes out as yyyy-MM-dd.
    Chargeneingabe e;
    e.nummer = text_von(m_nummer);
    e.datum = m_datum->date().toString(Qt::ISODate).toStdString();
    e.oelquelle = text_von(m_oelquelle);
    e.zustand = static_cast<Zustand>(m_zustand->currentData().toInt());
    for (std::size_t i = 0; i < zahlfeldanzahl; ++i)
        e.zahlen[i] = text_von(m_zahlen[i]);
    // Walks both tables with pointers to their destination arrays, copying each row's three texts
    // and its log record; rows left empty are passed on as empty texts.
    for (auto [t, texte, logsaetze] :
         {std::tuple{&m_ffa, &e.ffa, &e.ffa_logsatz}, std::tuple{&m_kat, &e.kat, &e.kat_logsatz}}) {
        for (std::size_t z = 0; z < max_titrationen; ++z) {
            for (std::size_t s = 0; s < 3; ++s)
                (*texte)[z][s] = text_von(t->felder[z][s]);
            (*logsaetze)[z] = t->logsatz[z];
        }
    }
    e.notizen = m_notizen->toPlainText().toStdString();
    e.katalysator = static_cast<Katalysator>(m_katalysator->currentData().toInt());
    for (std::size_t z = 0; z < max_titrationen; ++z)
        for (std::size_t s = 0; s < 3; ++s)
            e.seife[z][s] = text_von(m_seife[z][s]);
    e.umsetzung = static_cast<Umsetzungsprobe>(m_umsetzung->currentData().toInt());
    e.ausfall = text_von(m_ausfall);
    // Data -1 ("nicht beurteilt") leaves waschbild unset.
    const int bild = m_waschbild->currentData().toInt();
    if (bild >= 0)
        e.waschbild = static_cast<Waschbild>(bild);
    e.pruefnotizen = m_pruefnotizen->toPlainText().toStdString();
    return e;
}

void Chargenformular::fuellen(const Charge& c, const QDate& ersatzdatum) {
    // m_fuellen keeps every write below from emitting geaendert or marking a titration row typed;
    // it is cleared at the end, and no geaendert is emitted for the load.
    m_fuellen = true;
    auto zahl = [](QLineEdit* feld, std::optional<double> wert) {
        feld->setText(wert ? zahl_text(*wert) : QString());
    };
    m_nummer->setText(text_aus(c.nummer));
    // A missing or unreadable stored date shows as ersatzdatum instead.
    const QDate datum = QDate::fromString(text_aus(c.datum), Qt::ISODate);
    m_datum->setDate(datum.isValid() ? datum : ersatzdatum);
    m_oelquelle->setText(text_aus(c.oelquelle));
    // The item is found by its data, not its place in the list.
    m_zustand->setCurrentIndex(m_zustand->findData(static_cast<int>(c.zustand)));
    zahl(feld(Zahlfeld::oel_liter), c.oel_liter);
    zahl(feld(Zahlfeld::dichte), c.dichte);
    for (auto [t, liste] : {std::pair{&m_ffa, &c.ffa}, std::pair{&m_kat, &c.kat}}) {
        for (std::size_t i = 0; i < max_titrationen; ++i) {
            const Zeilenfelder& z = t->felder[i];
            // Rows past the batch's titrations are cleared and lose any record; titrations past
            // max_titrationen are not shown.
            const Titrationseingabe* titration = i < liste->size() ? &(*liste)[i] : nullptr;
            zahl(z[0], titration ? std::optional(titration->einwaage) : std::nullopt);
            zahl(z[1], titration ? std::optional(titration->normalitaet) : std::nullopt);
            zahl(z[2], titration ? std::optional(titration->menge) : std::nullopt);
            t->logsatz[i] = titration ? titration->logsatz : std::string();
            // Loaded rows count as not typed, so getippt reports none of them until the user edits
            // one.
            t->getippt[i] = false;
            zeileAnzeigen(*t, i);
        }
    }
    zahl(feld(Zahlfeld::peroxidzahl), c.peroxidzahl);
    zahl(feld(Zahlfeld::methanolfaktor), c.methanolfaktor);
    zahl(feld(Zahlfeld::temperatur_1), c.temperatur_1);
    zahl(feld(Zahlfeld::temperatur_2), c.temperatur_2);
    zahl(feld(Zahlfeld::glycerin_kg), c.glycerin_kg);
    m_notizen->setPlainText(text_aus(c.notizen));
    m_katalysator->setCurrentIndex(m_katalysator->findData(static_cast<int>(c.katalysator)));
    for (std::size_t i = 0; i < max_titrationen; ++i) {
        const Seifentitration* t = i < c.seife.size() ? &c.seife[i] : nullptr;
        zahl(m_seife[i][0], t ? std::optional(t->einwaage) : std::nullopt);
        zahl(m_seife[i][1], t ? std::optional(t->normalitaet) : std::nullopt);
        zahl(m_seife[i][2], t ? std::optional(t->menge) : std::nullopt);
    }
    // No stored fallout means no test; 0 means passed; any other value is a fallout, e.g. 12.5
    // selects "Ausfall in ml" and shows 12.5 in the enabled field, while the other choices leave
    // it empty.
    const Umsetzungsprobe probe = !c.ausfall_ml        ? Umsetzungsprobe::nicht_gemacht
                                  : *c.ausfall_ml == 0 ? Umsetzungsprobe::bestanden
                                                       : Umsetzungsprobe::ausfall;
    m_umsetzung->setCurrentIndex(m_umsetzung->findData(static_cast<int>(probe)));
    m_ausfall->setEnabled(probe == Umsetzungsprobe::ausfall);
    zahl(m_ausfall, probe == Umsetzungsprobe::ausfall ? c.ausfall_ml : std::nullopt);
    m_waschbild->setCurrentIndex(
        m_waschbild->findData(c.waschbild ? static_cast<int>(*c.waschbild) : -1));
    zahl(feld(Zahlfeld::kraftstoff_liter), c.kraftstoff_liter);
    m_pruefnotizen->setPlainText(text_aus(c.pruefnotizen));
    m_fuellen = false;
}

void Chargenformular::fehlerZeigen(const Eingabefehler& fehler) {
    // Falls back to the batch number field; an error on a titration without a kind goes to the FFA
    // table. The at calls throw for a row outside the table.
    QLineEdit* ziel = m_nummer;
    switch (fehler.ort) {
    case Eingabefehler::Ort::nummer:
        break;
    case Eingabefehler::Ort::zahl:
        ziel = feld(fehler.zahl);
        break;
    case Eingabefehler::Ort::titration:
        ziel = tabelle(fehler.art ? *fehler.art : ffa_titration)
                   .felder.at(fehler.zeile)[static_cast<std::size_t>(fehler.feld)];
        break;
    case Eingabefehler::Ort::seife:
        ziel = m_seife.at(fehler.zeile)[static_cast<std::size_t>(fehler.feld)];
        break;
    case Eingabefehler::Ort::ausfall:
        ziel = m_ausfall;
        break;
    }
    ziel->setFocus();
    ziel->selectAll();
}

void Chargenformular::quellenAnbieten(const QStringList& quellen) {
    // The cast holds because kopfBauen gave the completer a QStringListModel; the new list
    // replaces the old one.
    static_cast<QStringListModel*>(m_quellen->model())->setStringList(quellen);
}

QString Chargenformular::nummer() const {
    // Without the spaces around it, as typed.
    return m_nummer->text().trimmed();
}

void Chargenformular::nummerFokussieren() {
    m_nummer->setFocus();
}

QDate Chargenformular::datum() const {
    return m_datum->date();
}

QList<QWidget*> Chargenformular::tabfolge() const {
    // The input order, not the screen order: the FFA rows and their button, then the KAT rows and
    // theirs, then the stage fields from the left column, the glycerin, the notes and the fuel's
    // tests in the order of their box.
    QList<QWidget*> folge = {m_nummer, m_datum, m_oelquelle, m_zustand};
    for (Zahlfeld f : {Zahlfeld::oel_liter, Zahlfeld::dichte})
        folge << m_zahlen[static_cast<std::size_t>(f)];
    for (const Tabelle* t : {&m_ffa, &m_kat}) {
        for (const Zeilenfelder& zeile : t->felder)
            folge << zeile[0] << zeile[1] << zeile[2];
        folge << t->ausLog;
    }
    for (Zahlfeld f : {Zahlfeld::peroxidzahl, Zahlfeld::methanolfaktor, Zahlfeld::temperatur_1,
                       Zahlfeld::temperatur_2, Zahlfeld::glycerin_kg})
        folge << m_zahlen[static_cast<std::size_t>(f)];
    folge << m_notizen << m_katalysator;
    for (const Zeilenfelder& zeile : m_seife)
        folge << zeile[0] << zeile[1] << zeile[2];
    folge << m_umsetzung << m_ausfall << m_waschbild
          << m_zahlen[static_cast<std::size_t>(Zahlfeld::kraftstoff_liter)] << m_pruefnotizen;
    return folge;
}

// ---- the titration rows and the logs -----------------------------------------------------

std::size_t Chargenformular::freieZeilen(const Titrationsart& art) const {
    // A row is free when all three of its fields are empty after trimming, so a row of spaces
    // counts as free; a row with any text in one field does not.
    std::size_t frei = 0;
    for (const Zeilenfelder& zeile : tabelle(art).felder)
        if (std::all_of(zeile.begin(), zeile.end(),
                        [](const QLineEdit* f) { return f->text().trimmed().isEmpty(); }))
            ++frei;
    return frei;
}

void Chargenformular::titrationenEintragen(const Titrationsart& art,
                                           const std::vector<Titrationseingabe>& titrationen) {
    // Fills free rows from the top, skipping rows with any text, until the rows or the titrations
    // run out; titrations beyond the free rows are dropped. E.g. rows 1 and 3 in use and two
    // titrations: they go into rows 2 and 4 (when the table has four rows).
    Tabelle& t = tabelle(art);
    std::size_t naechste = 0;
    m_fuellen = true;
    for (std::size_t z = 0; z < max_titrationen && naechste < titrationen.size(); ++z) {
        Zeilenfelder& felder = t.felder[z];
        if (!std::all_of(felder.begin(), felder.end(),
                         [](const QLineEdit* f) { return f->text().trimmed().isEmpty(); }))
            continue;
        const Titrationseingabe& neu = titrationen[naechste++];
        felder[0]->setText(zahl_text(neu.einwaage));
        felder[1]->setText(zahl_text(neu.normalitaet));
        felder[2]->setText(zahl_text(neu.menge));
        // A row taken from a log carries its record and is not typed, so it is not logged again
        // when the batch is saved.
        t.logsatz[z] = neu.logsatz;
        t.getippt[z] = false;
        zeileAnzeigen(t, z);
    }
    m_fuellen = false;
    // Emitted once, after all rows are written, even when there was nothing to enter.
    emit geaendert();
}

bool Chargenformular::getippt(const Titrationsart& art, std::size_t zeile) const {
    // True only for a row the user typed that no log record names yet; at throws for a row outside
    // the table.
    const Tabelle& t = tabelle(art);
    return t.getippt.at(zeile) && t.logsatz.at(zeile).empty();
}

void Chargenformular::protokolliert(const Titrationsart& art, std::size_t zeile,
                                    const std::string& logsatz) {
    // Called once a typed row has been logged: the record is stored, the row shows "Im Log als …"
    // and getippt no longer reports it.
    Tabelle& t = tabelle(art);
    t.logsatz.at(zeile) = logsatz;
    t.getippt.at(zeile) = false;
    zeileAnzeigen(t, zeile);
}
