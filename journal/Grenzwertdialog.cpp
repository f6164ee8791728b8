/*
 * Dialog that shows the journal's stored limits in three number fields and a wash-water choice,
 * and on Speichern builds a Grenzwerte from them and passes it to Grenzwertbuch::speichern. The
 * constructor reads the limits once through Grenzwertbuch::lesen; when that fails the fields stay
 * empty and the reason stands in the message label. A failed save keeps the dialog open, shows the
 * reason and puts the focus on the field that caused it.
 */
#include "journal/Grenzwertdialog.h"

#include "journal/chargenblatt.h"
#include "numbers/zahlen.h"
#include "windows/bausteine.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// waschbild_text gives a char pointer, which the combo box item takes as UTF-8 text.
QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

// Empty: no limit; a text that is no number is nan, which the check names.
std::optional<double> grenze_von(const QLineEdit* feld) {
    // Surrounding blanks are dropped before the test, so a field of only spaces counts as empty,
    // that is no limit.
    const std::string zahl = punkt_zu_komma(feld->text().trimmed().toStdString());
    if (zahl.empty())
        return std::nullopt;
    if (!ist_zahl(zahl))
        return std::nan("");
    return zahl_lesen(zahl);
}

// The counterpart of grenze_von: an unset limit shows as an empty field, so opening and saving
// unchanged keeps it unset.
QString text_von(std::optional<double> wert) {
    return wert ? zahl_text(*wert) : QString();
}

} // namespace

Grenzwertdialog::Grenzwertdialog(Chargenbuch& buch, QWidget* eltern)
    : QDialog(eltern)
    , m_buch(buch) {
    setObjectName(QStringLiteral("grenzwerte"));
    setWindowTitle(QStringLiteral("Grenzwerte"));
    setWindowModality(Qt::WindowModal);
    fensterfarben(this);

    auto* spalte = new QVBoxLayout(this);
    QLabel* erklaerung = beschriftung(
        QStringLiteral("grenzwerte_erklaerung"),
        QStringLiteral("Ein Ergebnis jenseits eines Grenzwerts wird bei der Charge, in der Liste "
                       "und auf dem Chargenblatt gemeldet. Ein leeres Feld ist kein Grenzwert."),
        this);
    erklaerung->setWordWrap(true);
    spalte->addWidget(erklaerung);
    auto* raster = new QGridLayout;
    int zeile = 0;
    // Adds one labelled row: the label's buddy is the field, so its &-letter jumps there, and
    // zeile advances, so rows stack in call order: seife, ausfall, waschbild, ausbeute.
    auto beschriftet = [&](QWidget* feld, const QString& name, const QString& text) {
        QLabel* titel = beschriftung(name + QStringLiteral("_text"), text, this);
        titel->setBuddy(feld);
        feld->setObjectName(name);
        feld->setAccessibleName(vorlesename(text));
        raster->addWidget(titel, zeile, 0);
        raster->addWidget(feld, zeile++, 1);
    };
    auto zahlfeld = [&](const QString& name, const QString& text) {
        auto* feld = new QLineEdit(this);
        feld->setAlignment(Qt::AlignRight);
        beschriftet(feld, name, text);
        return feld;
    };
    m_seife = zahlfeld(QStringLiteral("grenze_seife"), QStringLiteral("&Seife höchstens in ppm"));
    m_ausfall =
        zahlfeld(QStringLiteral("grenze_ausfall"), QStringLiteral("&Ausfall höchstens in ml"));
    m_waschbild = new QComboBox(this);
    // Item data -1 stands for no limit and the others carry the enum's int value, so findData and
    // currentData map between the combo box and Waschbild in both directions.
    m_waschbild->addItem(QStringLiteral("kein Grenzwert"), -1);
    for (Waschbild w : {Waschbild::klar, Waschbild::trueb, Waschbild::emulsion})
        m_waschbild->addItem(utf8(waschbild_text(w)), static_cast<int>(w));
    beschriftet(m_waschbild, QStringLiteral("grenze_waschbild"),
                QStringLiteral("&Waschwasser höchstens"));
    m_ausbeute =
        zahlfeld(QStringLiteral("grenze_ausbeute"), QStringLiteral("Ausbeute &mindestens in %"));
    spalte->addLayout(raster);

    m_meldung = beschriftung(QStringLiteral("grenzwert_meldung"), QString(), this);
    m_meldung->setAccessibleName(QStringLiteral("Meldung"));
    m_meldung->setWordWrap(true);
    warnfarbe(m_meldung);
    m_meldung->setMinimumHeight(m_meldung->fontMetrics().lineSpacing() * 2);
    spalte->addWidget(m_meldung);

    auto* reihe = new QHBoxLayout;
    QPushButton* speichern =
        knopf(QStringLiteral("grenzwerte_speichern"), QStringLiteral("S&peichern"), this);
    QPushButton* abbrechen =
        knopf(QStringLiteral("grenzwerte_abbrechen"), QStringLiteral("Abbrechen"), this);
    reihe->addStretch(1);
    reihe->addWidget(speichern);
    reihe->addWidget(abbrechen);
    spalte->addLayout(reihe);
    connect(speichern, &QPushButton::clicked, this, &Grenzwertdialog::speichern);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);

    // On a read failure every field stays empty and the combo box stays on its first item, -1, no
    // limit; only the reason is shown.
    if (const std::optional<Grenzwerte> g = m_buch.lesen()) {
        m_seife->setText(text_von(g->seife_ppm));
        m_ausfall->setText(text_von(g->ausfall_ml));
        m_waschbild->setCurrentIndex(
            m_waschbild->findData(g->waschbild ? static_cast<int>(*g->waschbild) : -1));
        m_ausbeute->setText(text_von(g->ausbeute_prozent));
    } else {
        m_meldung->setText(m_buch.fehler());
    }
    m_seife->setFocus();
}

// On failure the message is also set as the accessible description, so assistive tools can read
// it, and the dialog stays open.
void Grenzwertdialog::speichern() {
    Grenzwerte g;
    g.seife_ppm = grenze_von(m_seife);
    g.ausfall_ml = grenze_von(m_ausfall);
    // The "kein Grenzwert" item gives -1 and leaves waschbild unset.
    const int bild = m_waschbild->currentData().toInt();
    if (bild >= 0)
        g.waschbild = static_cast<Waschbild>(bild);
    g.ausbeute_prozent = grenze_von(m_ausbeute);
    if (!m_buch.speichern(g)) {
        m_meldung->setText(m_buch.fehler());
        m_meldung->setAccessibleDescription(m_buch.fehler());
        // The field the check names first, in the order it checks them.
        auto falsch = [](const std::optional<double>& w) {
            // Unset is never wrong; a set value that is nan, infinite or negative is. Example: the
            // text "abc" became nan, so falsch is true.
            return w && !(std::isfinite(*w) && *w >= 0);
        };
        // An ausfall above umsetzungsprobe_ml selects its field even though it is a valid number;
        // when no field matches, as on a write error, the focus falls back to seife.
        QLineEdit* ziel =
            falsch(g.seife_ppm) ? m_seife
            : falsch(g.ausfall_ml) || (g.ausfall_ml && *g.ausfall_ml > umsetzungsprobe_ml)
                ? m_ausfall
            : falsch(g.ausbeute_prozent) ? m_ausbeute
                                         : m_seife;
        ziel->setFocus();
        // Selecting the whole text lets the user type over the rejected value at once.
        ziel->selectAll();
        return;
    }
    // accept() is reached only after a successful save, so accepted() means the limits are stored.
    accept();
}
