/*
 * Shows the glycerin pick-ups of the stock book as a list, with the stock on site, and adds and
 * deletes pick-ups. The constructor builds the widgets and calls auffrischen, which every change
 * goes back to: it reads the pick-ups and the batch drains from lager(), rebuilds the list while
 * keeping the chosen row by its id, and works out the stock and the warnings. Liters appear only
 * while dichte() yields a usable density. The loading button works only when the loading window's
 * last load is from today. Each action that may show a message or a question guards the window
 * with a QPointer, as the window may be gone afterwards.
 */
#include "journal/Abholungsfenster.h"

#include "calc/glycerinbestand.h"
#include "journal/chargenblatt.h"
#include "numbers/zahlen.h"
#include "windows/bausteine.h"
#include "windows/verladung.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Column indices of the list, in the order of the headers passed to liste() in the constructor.
enum Spalte { spalte_datum, spalte_masse, spalte_liter, spalte_abholer };

QString text_aus(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

Abholungsfenster::Abholungsfenster(Umgebung& umgebung, Chargenbuch& buch, QWidget* eltern)
    : Lagerdialog(QStringLiteral("abholungen"), QStringLiteral("Glycerinabholungen"), umgebung,
                  buch, eltern) {
    auto* spalten = new QVBoxLayout(this);
    m_bestand = beschriftung(QStringLiteral("bestand"), QString(), this);
    m_bestand->setWordWrap(true);
    spalten->addWidget(m_bestand);
    m_warnung = warnzeile(QStringLiteral("warnung"));
    spalten->addWidget(m_warnung);

    QLabel* titel = beschriftung(QStringLiteral("abholungen_text"),
                                 QStringLiteral("&Abholungen, die neuesten zuerst:"), this);
    spalten->addWidget(titel);
    m_liste = liste(QStringLiteral("liste"), QStringLiteral("Abholungen"),
                    {QStringLiteral("Datum"), QStringLiteral("Masse in kg"),
                     QStringLiteral("Liter"), QStringLiteral("Abholer")});
    titel->setBuddy(m_liste);
    spalten->addWidget(m_liste, 1);
    m_dichte = beschriftung(QStringLiteral("dichte"), QString(), this);
    m_dichte->setWordWrap(true);
    spalten->addWidget(m_dichte);

    // The new pick-up.
    auto* raster = new QGridLayout;
    // Puts a field's label in row 0 and the field under it in row 1 of column spalte, and gives
    // the field an accessible name made from the label's text by vorlesename.
    auto beschriftet = [&](QWidget* feld, const QString& name, const QString& text, int spalte) {
        QLabel* l = beschriftung(name + QStringLiteral("_text"), text, this);
        l->setBuddy(feld);
        feld->setAccessibleName(vorlesename(text));
        raster->addWidget(l, 0, spalte);
        raster->addWidget(feld, 1, spalte);
    };
    m_datum = datumsfeld(QStringLiteral("datum"));
    beschriftet(m_datum, QStringLiteral("datum"), QStringLiteral("Dat&um"), 0);
    m_masse = new QLineEdit(this);
    m_masse->setObjectName(QStringLiteral("masse"));
    m_masse->setAlignment(Qt::AlignRight);
    beschriftet(m_masse, QStringLiteral("masse"), QStringLiteral("&Masse in kg (Waage)"), 1);
    m_abholer = new QLineEdit(this);
    m_abholer->setObjectName(QStringLiteral("abholer"));
    beschriftet(m_abholer, QStringLiteral("abholer"), QStringLiteral("A&bgeholt von"), 2);
    raster->setColumnStretch(2, 1);
    spalten->addLayout(raster);
    m_verladung =
        knopf(QStringLiteral("verladung"), QStringLiteral("&Verladung von heute übernehmen"), this);
    // Only the add button is the default, so Enter in a field adds the pick-up instead of pressing
    // this button when it has focus.
    m_verladung->setAutoDefault(false);
    auto* verladungsreihe = new QHBoxLayout;
    verladungsreihe->addWidget(m_verladung);
    verladungsreihe->addStretch(1);
    spalten->addLayout(verladungsreihe);

    auto* reihe = new QHBoxLayout;
    m_hinzufuegen = knopf(QStringLiteral("hinzufuegen"), QStringLiteral("&Hinzufügen"), this);
    m_hinzufuegen->setDefault(true);
    m_loeschen = knopf(QStringLiteral("loeschen"), QStringLiteral("Abholung &löschen"), this);
    m_loeschen->setAutoDefault(false);
    QPushButton* schliessen = schliessenKnopf();
    reihe->addWidget(m_hinzufuegen);
    reihe->addWidget(m_loeschen);
    reihe->addStretch(1);
    reihe->addWidget(schliessen);
    spalten->addLayout(reihe);

    // Tab runs through the input fields and buttons first and reaches the list last, though the
    // list stands higher in the layout.
    setTabOrder(m_datum, m_masse);
    setTabOrder(m_masse, m_abholer);
    setTabOrder(m_abholer, m_verladung);
    setTabOrder(m_verladung, m_hinzufuegen);
    setTabOrder(m_hinzufuegen, m_loeschen);
    setTabOrder(m_loeschen, schliessen);
    setTabOrder(schliessen, m_liste);

    connect(m_hinzufuegen, &QPushButton::clicked, this, &Abholungsfenster::hinzufuegen);
    connect(m_loeschen, &QPushButton::clicked, this, &Abholungsfenster::loeschen);
    connect(m_verladung, &QPushButton::clicked, this, &Abholungsfenster::verladungUebernehmen);
    // Del in the list deletes the chosen pick-up, after the same question.
    auto* entf = new QShortcut(QKeySequence::Delete, m_liste);
    // With WidgetShortcut, Del fires only while the list has focus, so Del in the mass or pick-up
    // field still edits text.
    entf->setContext(Qt::WidgetShortcut);
    connect(entf, &QShortcut::activated, this, &Abholungsfenster::loeschen);

    // Fills the list, the stock and the labels before the window is first shown; the size is then
    // at least 560 by 420.
    auffrischen();
    resize(sizeHint().expandedTo(QSize(560, 420)));
    m_masse->setFocus(Qt::OtherFocusReason);
}

std::optional<double> Abholungsfenster::dichte() const {
    // A density counts only when its text is a number that reads as finite and above zero; !(d >
    // 0) also turns away NaN, so zero, negative values and a setting that is no number all yield
    // nothing.
    const std::string& text = umgebung().speicher.glycerindichte;
    if (!ist_zahl(text))
        return std::nullopt;
    const double d = zahl_lesen(text);
    if (!std::isfinite(d) || !(d > 0))
        return std::nullopt;
    return d;
}

void Abholungsfenster::auffrischen() {
    const std::optional<double> d = dichte();
    // Today's load of the loading window, when there is one and its mass can be worked out.
    const std::optional<Verladung> verladung = letzte_verladung();
    // The button is enabled only when the last load's day equals today's date from the
    // environment's clock and a density is set.
    const bool von_heute = verladung && verladung->tag == umgebung().uhr.datum() && d;
    m_verladung->setEnabled(von_heute);
    m_verladung->setToolTip(
        von_heute ? QStringLiteral("Die heute in der Glycerinverladung berechneten %1 l als Masse "
                                   "eintragen")
                        .arg(zahl_text(verladung->liter))
                  : QStringLiteral("Heute wurde keine Glycerinverladung berechnet."));
    m_dichte->setText(
        d ? QStringLiteral("Liter bei der eingestellten Glycerindichte von %1 kg/l.")
                .arg(zahl_text(*d))
          : QStringLiteral("Die Glycerindichte ist nicht eingestellt (Hauptfenster: "
                           "\"Einstellungen\" - \"Glycerineinstellungen\"); die Liter fehlen."));

    // lager().fehler() is read right after each call, as the second call may replace the text the
    // first one left.
    const std::optional<std::vector<Lagerbuch::Abholeintrag>> abholungen = lager().abholungen();
    const QString fehler_abholungen = lager().fehler();
    const std::optional<std::vector<std::optional<double>>> abgelassen = lager().abgelassen();
    const QString fehler_chargen = lager().fehler();

    // The chosen row's id survives clear(): if the row for id 7 was current, the new row for id 7
    // becomes current again. With no row chosen, 0 is kept.
    const long long gewaehlt =
        m_liste->currentItem() ? m_liste->currentItem()->data(0, Qt::UserRole + 1).toLongLong() : 0;
    m_liste->clear();
    std::vector<Glycerinabholung> alle;
    if (abholungen) {
        for (const Lagerbuch::Abholeintrag& e : *abholungen) {
            const Glycerinabholung& a = e.abholung;
            alle.push_back(a);
            auto* z = new Zeile(m_liste);
            z->setText(spalte_datum, datum_deutsch(a.datum));
            z->setText(spalte_masse, zahl_text(a.masse_kg));
            // Without a density, or when glycerin_liter yields nothing, the liter cell stays
            // empty.
            if (d)
                if (const std::optional<double> liter = glycerin_liter(a.masse_kg, *d))
                    z->setText(spalte_liter, zahl_text(*liter));
            z->setText(spalte_abholer, text_aus(a.abholer));
            z->setTextAlignment(spalte_masse, Qt::AlignRight | Qt::AlignVCenter);
            z->setTextAlignment(spalte_liter, Qt::AlignRight | Qt::AlignVCenter);
            // This id in column 0 is what reselection and loeschen use to find the entry.
            z->setData(0, Qt::UserRole + 1, e.id);
            if (e.id == gewaehlt)
                m_liste->setCurrentItem(z);
        }
    }
    // When no row matched, the first row becomes current with NoUpdate, so it is not also
    // selected; Del and the delete button then have a row to act on.
    if (!m_liste->currentItem() && m_liste->topLevelItemCount() > 0)
        m_liste->setCurrentItem(m_liste->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);

    // The error shown is the pick-ups' when they failed, else the batches'.
    if (!abholungen || !abgelassen) {
        // Without both there is no stock to show.
        m_bestand->setText(QStringLiteral("Der Glycerinbestand kann nicht berechnet werden."));
        warnen(m_warnung, !abholungen ? fehler_abholungen : fehler_chargen);
        return;
    }
    const Glycerinbestand b = glycerinbestand_berechnen(*abgelassen, alle);
    QString liter;
    if (d)
        if (const std::optional<double> l = glycerin_liter(b.bestand_kg, *d))
            liter = QStringLiteral(" (%1 l)").arg(zahl_text(*l));
    m_bestand->setText(QStringLiteral("Glycerin vor Ort: %1 kg%2 – in den Chargen abgelassen %3 "
                                      "kg, abgeholt %4 kg.")
                           .arg(zahl_text(b.bestand_kg), liter, zahl_text(b.abgelassen_kg),
                                zahl_text(b.abgeholt_kg)));
    // The label's text is also its accessible name, so a screen reader reads the current stock.
    m_bestand->setAccessibleName(m_bestand->text());
    QStringList warnungen;
    if (b.unter_null)
        warnungen << text_aus(bestandswarnung(b));
    // The text from nichtEintragbar, if any, joins the stock warning in the same line, one warning
    // per line.
    if (const std::optional<QString> alt = lager().nichtEintragbar())
        warnungen << *alt;
    warnen(m_warnung, warnungen.join(QLatin1Char('\n')));
}

void Abholungsfenster::hinzufuegen() {
    // The mass text goes through menge_lesen; whether the entry is accepted is up to
    // abholungHinzufuegen, whose error is then shown.
    const Glycerinabholung neu{iso_tag(m_datum), menge_lesen(m_masse->text().toStdString()),
                               m_abholer->text().toStdString()};
    // meldung may run its own event loop in which the window can be closed and destroyed; lebt
    // turns null then, and no member may be touched.
    QPointer<Abholungsfenster> lebt(this);
    if (!lager().abholungHinzufuegen(neu)) {
        meldung(lager().fehler(), QStringLiteral("Fehler !"));
        if (!lebt)
            return;
        // What was typed stays, for the user to correct.
        m_masse->setFocus(Qt::OtherFocusReason);
        m_masse->selectAll();
        return;
    }
    m_masse->clear();
    m_abholer->clear();
    // Clearing the current row makes auffrischen make the first row current instead of the one
    // chosen before adding.
    m_liste->setCurrentItem(nullptr);
    auffrischen();
    m_masse->setFocus(Qt::OtherFocusReason);
}

void Abholungsfenster::loeschen() {
    QTreeWidgetItem* z = m_liste->currentItem();
    if (!z) {
        meldung(QStringLiteral("Bitte zuerst eine Abholung in der Liste wählen."),
                QStringLiteral("Hinweis"), Symbol::information);
        return;
    }
    const long long id = z->data(0, Qt::UserRole + 1).toLongLong();
    // The pick-up's name, when there is one, goes into the question in parentheses after the mass.
    QString wer = z->text(spalte_abholer);
    if (!wer.isEmpty())
        wer = QStringLiteral(" (%1)").arg(wer);
    QPointer<Abholungsfenster> lebt(this);
    const bool ja = frage(QStringLiteral("Die Abholung vom %1 über %2 kg%3 löschen?")
                              .arg(z->text(spalte_datum), z->text(spalte_masse), wer),
                          QStringLiteral("Abholung löschen"));
    // The window is checked before the answer, since the question may also outlive it.
    if (!lebt || !ja)
        return;
    if (!lager().abholungLoeschen(id)) {
        meldung(lager().fehler(), QStringLiteral("Fehler !"));
        if (!lebt)
            return;
    }
    // Refreshes after a failed delete as well, so the list is read from the book again.
    auffrischen();
}

void Abholungsfenster::verladungUebernehmen() {
    const std::optional<Verladung> verladung = letzte_verladung();
    const std::optional<double> d = dichte();
    // The same conditions as for enabling the button are checked again, as the date or the loading
    // may have changed since the last refresh.
    if (!verladung || verladung->tag != umgebung().uhr.datum() || !d)
        return;
    const std::optional<double> kg = glycerin_kg(verladung->liter, *d);
    if (!kg)
        return;
    // The date becomes heute() and the mass the converted kilograms. The cursor goes to the end
    // without selecting, so the user can check the value before adding.
    m_datum->setDate(heute());
    m_masse->setText(zahl_text(*kg));
    m_masse->setFocus(Qt::OtherFocusReason);
    m_masse->end(false);
}
