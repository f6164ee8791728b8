/*
 * Builds the stock dialog and keeps it in step with the store reached through lager(). The dialog
 * stacks four parts: a fixed-height table of stock per material, a warning line, the list of
 * deliveries, and a row of entry fields with buttons. auffrischen reads the deliveries and the
 * batches' consumption and rebuilds both trees from them. hinzufuegen and loeschen change the
 * store and then call auffrischen. Each delivery row carries its store id in column 0 under
 * Qt::UserRole + 1; auffrischen uses that id to keep the current row across a rebuild, and
 * loeschen uses it to name the delivery to delete.
 */
#include "journal/Vorratsfenster.h"

#include "calc/vorrat.h"
#include "journal/chargenblatt.h"
#include "windows/bausteine.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Column indices of the stock tree; their order must match the header texts given to liste in the
// constructor.
enum Vorratsspalte { v_stoff, v_bestand, v_geliefert, v_verbraucht, v_ueblich };
// Column indices of the delivery list, in the order of its header texts.
enum Lieferspalte { l_datum, l_stoff, l_menge, l_lieferant };

QString text_aus(const std::string& s) {
    return QString::fromStdString(s);
}

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

// Joins the formatted number and the material's unit with one space.
QString menge_text(double menge, Stoff stoff) {
    return QStringLiteral("%1 %2").arg(zahl_text(menge), utf8(stoff_einheit(stoff)));
}

// The materials in the order of the combo box and of the stock rows; auffrischen also uses each
// one's enumerator value as an index into the stock arrays.
constexpr Stoff alle_stoffe[] = {Stoff::oel, Stoff::methanol, Stoff::katalysator};

} // namespace

Vorratsfenster::Vorratsfenster(Umgebung& umgebung, Chargenbuch& buch, QWidget* eltern)
    : Lagerdialog(QStringLiteral("vorrat"), QStringLiteral("Vorrat"), umgebung, buch, eltern) {
    auto* spalten = new QVBoxLayout(this);
    // The %1 in the label takes uebliche_chargen, the number of recent batches the median is taken
    // over.
    QLabel* vorrat_titel = beschriftung(
        QStringLiteral("vorrat_text"),
        QStringLiteral("&Bestand (Lieferungen abzüglich des Verbrauchs der gespeicherten "
                       "Chargen); übliche Charge: Median der letzten %1 Chargen, die den Stoff "
                       "verbraucht haben:")
            .arg(uebliche_chargen),
        this);
    vorrat_titel->setWordWrap(true);
    spalten->addWidget(vorrat_titel);
    m_vorrat =
        liste(QStringLiteral("bestand"), QStringLiteral("Bestand"),
              {QStringLiteral("Stoff"), QStringLiteral("Bestand"), QStringLiteral("geliefert"),
               QStringLiteral("verbraucht"), QStringLiteral("übliche Charge")});
    // The stock table is display only, so its rows cannot be selected.
    m_vorrat->setSelectionMode(QAbstractItemView::NoSelection);
    vorrat_titel->setBuddy(m_vorrat);
    spalten->addWidget(m_vorrat);
    m_warnung = warnzeile(QStringLiteral("warnung"));
    spalten->addWidget(m_warnung);

    QLabel* titel = beschriftung(QStringLiteral("lieferungen_text"),
                                 QStringLiteral("L&ieferungen, die neuesten zuerst:"), this);
    spalten->addWidget(titel);
    m_liste = liste(QStringLiteral("liste"), QStringLiteral("Lieferungen"),
                    {QStringLiteral("Datum"), QStringLiteral("Stoff"), QStringLiteral("Menge"),
                     QStringLiteral("Lieferant")});
    titel->setBuddy(m_liste);
    spalten->addWidget(m_liste, 1);

    // The new delivery.
    auto* raster = new QGridLayout;
    // Puts the label in row 0 and the field in row 1 of the given grid column, and gives the field
    // the label's text as its accessible name. The label is returned so that the amount's label
    // can be relabelled later.
    auto beschriftet = [&](QWidget* feld, const QString& name, const QString& text, int spalte) {
        QLabel* l = beschriftung(name + QStringLiteral("_text"), text, this);
        l->setBuddy(feld);
        feld->setAccessibleName(vorlesename(text));
        raster->addWidget(l, 0, spalte);
        raster->addWidget(feld, 1, spalte);
        return l;
    };
    m_datum = datumsfeld(QStringLiteral("datum"));
    beschriftet(m_datum, QStringLiteral("datum"), QStringLiteral("Dat&um"), 0);
    m_stoff = new QComboBox(this);
    m_stoff->setObjectName(QStringLiteral("stoff"));
    for (Stoff s : alle_stoffe)
        m_stoff->addItem(utf8(stoff_text(s)), static_cast<int>(s));
    beschriftet(m_stoff, QStringLiteral("stoff"), QStringLiteral("S&toff"), 1);
    m_menge = new QLineEdit(this);
    m_menge->setObjectName(QStringLiteral("menge"));
    m_menge->setAlignment(Qt::AlignRight);
    // The label starts empty; einheitZeigen writes it with the chosen material's unit before the
    // dialog is shown.
    m_menge_text = beschriftet(m_menge, QStringLiteral("menge"), QString(), 2);
    m_lieferant = new QLineEdit(this);
    m_lieferant->setObjectName(QStringLiteral("lieferant"));
    beschriftet(m_lieferant, QStringLiteral("lieferant"), QStringLiteral("Liefe&rant"), 3);
    // The supplier column takes the spare width.
    raster->setColumnStretch(3, 1);
    spalten->addLayout(raster);

    auto* reihe = new QHBoxLayout;
    m_hinzufuegen = knopf(QStringLiteral("hinzufuegen"), QStringLiteral("&Hinzufügen"), this);
    // Enter anywhere in the entry row adds the delivery.
    m_hinzufuegen->setDefault(true);
    m_loeschen = knopf(QStringLiteral("loeschen"), QStringLiteral("Lieferung &löschen"), this);
    // Without this, the delete button would become the Enter target once it had focus.
    m_loeschen->setAutoDefault(false);
    QPushButton* schliessen = schliessenKnopf();
    reihe->addWidget(m_hinzufuegen);
    reihe->addWidget(m_loeschen);
    reihe->addStretch(1);
    reihe->addWidget(schliessen);
    spalten->addLayout(reihe);

    setTabOrder(m_datum, m_stoff);
    setTabOrder(m_stoff, m_menge);
    setTabOrder(m_menge, m_lieferant);
    setTabOrder(m_lieferant, m_hinzufuegen);
    setTabOrder(m_hinzufuegen, m_loeschen);
    setTabOrder(m_loeschen, schliessen);
    setTabOrder(schliessen, m_liste);
    setTabOrder(m_liste, m_vorrat);

    connect(m_stoff, &QComboBox::currentIndexChanged, this, &Vorratsfenster::einheitZeigen);
    connect(m_hinzufuegen, &QPushButton::clicked, this, &Vorratsfenster::hinzufuegen);
    connect(m_loeschen, &QPushButton::clicked, this, &Vorratsfenster::loeschen);
    // WidgetShortcut limits the Delete key to the delivery list, so Delete still edits text in the
    // line edits.
    auto* entf = new QShortcut(QKeySequence::Delete, m_liste);
    entf->setContext(Qt::WidgetShortcut);
    connect(entf, &QShortcut::activated, this, &Vorratsfenster::loeschen);

    // The unit label must be set first, or the amount field would have no label.
    einheitZeigen();
    auffrischen();
    // The window is at least 640×480 and larger if its contents need it.
    resize(sizeHint().expandedTo(QSize(640, 480)));
    m_stoff->setFocus(Qt::OtherFocusReason);
}

void Vorratsfenster::einheitZeigen() {
    // The material comes from the item data, which the constructor stored as the enumerator cast
    // to int.
    const auto stoff = static_cast<Stoff>(m_stoff->currentData().toInt());
    const QString text = QStringLiteral("&Menge in %1").arg(utf8(stoff_einheit(stoff)));
    m_menge_text->setText(text);
    // The accessible name is reset too, because beschriftet set it from the empty text.
    m_menge->setAccessibleName(vorlesename(text));
}

void Vorratsfenster::auffrischen() {
    const std::optional<std::vector<Lagerbuch::Liefereintrag>> lieferungen = lager().lieferungen();
    // Each error text is taken right after its own read, so the warning below reports the read
    // that failed.
    const QString fehler_lieferungen = lager().fehler();
    const std::optional<std::vector<Verbrauch>> verbraeuche = lager().verbraeuche();
    const QString fehler_chargen = lager().fehler();

    // The id of the current delivery, or 0 when none is current, is kept so the same delivery is
    // current again after the rebuild.
    const long long gewaehlt =
        m_liste->currentItem() ? m_liste->currentItem()->data(0, Qt::UserRole + 1).toLongLong() : 0;
    m_liste->clear();
    // The deliveries without their ids, which vorrat_berechnen needs.
    std::vector<Lieferung> alle;
    if (lieferungen) {
        for (const Lagerbuch::Liefereintrag& e : *lieferungen) {
            const Lieferung& l = e.lieferung;
            alle.push_back(l);
            auto* z = new Zeile(m_liste);
            z->setText(l_datum, datum_deutsch(l.datum));
            z->setText(l_stoff, utf8(stoff_text(l.stoff)));
            z->setText(l_menge, menge_text(l.menge, l.stoff));
            z->setText(l_lieferant, text_aus(l.lieferant));
            z->setTextAlignment(l_menge, Qt::AlignRight | Qt::AlignVCenter);
            z->setData(0, Qt::UserRole + 1, e.id);
            if (e.id == gewaehlt)
                m_liste->setCurrentItem(z);
        }
    }
    // When no row was restored, the first row becomes current without being selected. Because
    // loeschen acts on the current item, a Delete then refers to that row.
    if (!m_liste->currentItem() && m_liste->topLevelItemCount() > 0)
        m_liste->setCurrentItem(m_liste->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);

    m_vorrat->clear();
    // The stock table stays empty when either read failed. The warning shows the deliveries' error
    // when that read failed, and the batches' error otherwise.
    if (!lieferungen || !verbraeuche) {
        warnen(m_warnung, QStringLiteral("Der Bestand kann nicht berechnet werden. %1")
                              .arg(!lieferungen ? fehler_lieferungen : fehler_chargen));
        return;
    }
    const Vorrat v = vorrat_berechnen(alle, *verbraeuche);
    const std::array<std::optional<double>, stoffanzahl> ueblich = uebliche_charge(*verbraeuche);
    for (Stoff s : alle_stoffe) {
        const auto i = static_cast<std::size_t>(s);
        auto* z = new QTreeWidgetItem(m_vorrat);
        z->setText(v_stoff, utf8(stoff_text(s)));
        z->setText(v_bestand, menge_text(v.bestand[i], s));
        z->setText(v_geliefert, menge_text(v.geliefert[i], s));
        z->setText(v_verbraucht, menge_text(v.verbraucht[i], s));
        // The usual batch is empty for a material no counted batch has used, and such a row shows
        // a dash.
        z->setText(v_ueblich, ueblich[i] ? menge_text(*ueblich[i], s) : QStringLiteral("–"));
        // Every column except the material's name holds a number and is aligned right.
        for (int sp = v_bestand; sp <= v_ueblich; ++sp)
            z->setTextAlignment(sp, Qt::AlignRight | Qt::AlignVCenter);
    }
    // As high as its three lines, so the deliveries get the room.
    m_vorrat->setFixedHeight(m_vorrat->header()->sizeHint().height() +
                             static_cast<int>(stoffanzahl) * m_vorrat->sizeHintForRow(0) +
                             2 * m_vorrat->frameWidth() + 2);
    // For example, with a header 24 px high, rows of 20 px and a 1 px frame, the height above is
    // 24 + 3·20 + 2 + 2 = 88 px. The warnings from the stock and the store's own notice are joined
    // into one label, one per line.
    QStringList warnungen;
    for (const std::string& w : vorratswarnungen(v, ueblich))
        warnungen << text_aus(w);
    if (const std::optional<QString> alt = lager().nichtEintragbar())
        warnungen << *alt;
    warnen(m_warnung, warnungen.join(QLatin1Char('\n')));
}

void Vorratsfenster::hinzufuegen() {
    // The fields are read as they stand; menge_lesen turns the amount text into a number.
    const Lieferung neu{iso_tag(m_datum), static_cast<Stoff>(m_stoff->currentData().toInt()),
                        menge_lesen(m_menge->text().toStdString()),
                        m_lieferant->text().toStdString()};
    // meldung shows a dialog while the window may be closed or destroyed, so lebt is checked
    // before any member is touched afterwards.
    QPointer<Vorratsfenster> lebt(this);
    if (!lager().lieferungHinzufuegen(neu)) {
        meldung(lager().fehler(), QStringLiteral("Fehler !"));
        if (!lebt)
            return;
        // On failure the amount keeps its text, selected, so it can be corrected at once.
        m_menge->setFocus(Qt::OtherFocusReason);
        m_menge->selectAll();
        return;
    }
    m_menge->clear();
    // Clearing the current item stops auffrischen from restoring the old row.
    m_liste->setCurrentItem(nullptr);
    auffrischen();
    // The supplier stays: the next delivery of the same day is often from the same one.
    m_stoff->setFocus(Qt::OtherFocusReason);
}

void Vorratsfenster::loeschen() {
    QTreeWidgetItem* z = m_liste->currentItem();
    if (!z) {
        meldung(QStringLiteral("Bitte zuerst eine Lieferung in der Liste wählen."),
                QStringLiteral("Hinweis"), Symbol::information);
        return;
    }
    // The store id, stored by auffrischen under Qt::UserRole + 1.
    const long long id = z->data(0, Qt::UserRole + 1).toLongLong();
    QString von = z->text(l_lieferant);
    // The " von …" part appears only when the delivery has a supplier.
    if (!von.isEmpty())
        von = QStringLiteral(" von %1").arg(von);
    QPointer<Vorratsfenster> lebt(this);
    const bool ja = frage(QStringLiteral("Die Lieferung vom %1 über %2 %3%4 löschen?")
                              .arg(z->text(l_datum), z->text(l_menge), z->text(l_stoff), von),
                          QStringLiteral("Lieferung löschen"));
    // Nothing is deleted when the window is gone or the question was answered no.
    if (!lebt || !ja)
        return;
    if (!lager().lieferungLoeschen(id)) {
        meldung(lager().fehler(), QStringLiteral("Fehler !"));
        if (!lebt)
            return;
    }
    // The list is rebuilt whether the deletion worked or not, so it shows what the store holds.
    auffrischen();
}
