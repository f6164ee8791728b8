#include "windows/glycerinsetup_fenster.h"

#include "numbers/zahlen.h"
#include "settings/einstellungen.h"
#include "windows/bausteine.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// A value the user can read but not change here: grey like the window, locked, named by the
// caption beside it.
QLineEdit* anzeigefeld(const QString& name, QLabel* beschriftung, QWidget* eltern) {
    auto* feld = new QLineEdit(eltern);
    feld->setObjectName(name);
    beschriftung->setBuddy(feld);
    feld->setAccessibleName(vorlesename(beschriftung->text()));
    feld->setReadOnly(true);
    QPalette p = feld->palette();
    for (auto gruppe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(gruppe, QPalette::Base, fenstergrau());
    feld->setPalette(p);
    feld->setMinimumWidth(100);
    feld->setAlignment(Qt::AlignRight);
    return feld;
}

} // namespace

glycerinsetup_fenster::glycerinsetup_fenster(Umgebung& umgebung)
    : Kindfenster(umgebung, QStringLiteral("glycerinsetup_fenster"),
                  QStringLiteral("Glycerineinstellungen"), Rueckkehr::freigebend, 945, 60) {
    auto* label1 = beschriftung(QStringLiteral("Label1"),
                                QStringLiteral("Glycerindichte in g/cm3:             :"), this);
    m_dichte = anzeigefeld(QStringLiteral("dichte"), label1, this);
    // Both buttons read "ändern"; a screen reader tells them apart by their names.
    auto* g_aendern = knopf(QStringLiteral("g_ändern"), QStringLiteral("ändern"), this);
    g_aendern->setAccessibleName(QStringLiteral("Dichte ändern"));
    auto* label2 =
        beschriftung(QStringLiteral("Label2"),
                     QStringLiteral("max. Gesamtgewicht des Fahrzeugs in kg     :"), this);
    m_gesamtmasse = anzeigefeld(QStringLiteral("gesamtmasse"), label2, this);
    auto* m_aendern = knopf(QStringLiteral("m_ändern"), QStringLiteral("ändern"), this);
    m_aendern->setAccessibleName(QStringLiteral("Gesamtmasse ändern"));
    auto* zurueck = zurueckKnopf();

    auto* raster = new QGridLayout(this);
    raster->setSizeConstraint(QLayout::SetFixedSize);
    raster->addWidget(label1, 0, 0);
    raster->addWidget(m_dichte, 0, 1);
    raster->addWidget(g_aendern, 0, 2);
    raster->addWidget(label2, 1, 0);
    raster->addWidget(m_gesamtmasse, 1, 1);
    raster->addWidget(m_aendern, 1, 2);
    raster->addWidget(zurueck, 2, 2);

    connect(g_aendern, &QPushButton::clicked, this, &glycerinsetup_fenster::dichteAendern);
    connect(m_aendern, &QPushButton::clicked, this, &glycerinsetup_fenster::masseAendern);

    laden();
    // The two values are only shown here; the first thing to do is a change.
    g_aendern->setFocus(Qt::OtherFocusReason);
}

void glycerinsetup_fenster::laden() {
    const Speicher& speicher = umgebung().speicher;
    m_dichte->setText(QString::fromStdString(speicher.glycerindichte));
    m_gesamtmasse->setText(QString::fromStdString(speicher.gesamtmasse));
    platzieren();
}

void glycerinsetup_fenster::melden(const QString& text) {
    meldung(text, QString());
}

bool glycerinsetup_fenster::inGrenzen(double wert, const Bereich& bereich, const QString& was) {
    if (wert < bereich.min)
        melden(was + QStringLiteral(" ist zu niedrig ! Bitte überprüfen !"));
    else if (wert > bereich.max)
        melden(was + QStringLiteral(" ist zu hoch ! Bitte überprüfen !"));
    else
        return true;
    return false;
}

std::optional<std::string> glycerinsetup_fenster::fragen(const QString& aufforderung,
                                                         const QString& titel) {
    const auto antwort = eingabe(aufforderung, titel);
    if (!antwort || antwort->isEmpty())
        return std::nullopt;
    return antwort->toStdString();
}

void glycerinsetup_fenster::gespeichert(bool geschrieben) {
    if (!geschrieben) {
        melden(QStringLiteral("Die Einstellung konnte nicht in die Datei '%1' geschrieben werden "
                              "(ist sie schreibgeschützt ?). Die bisherige Einstellung bleibt "
                              "erhalten !")
                   .arg(QString::fromLatin1(systemini::datei)));
        return;
    }
    melden(QStringLiteral("Die Einstellung wurde erfolgreich geändert !"));
    laden();
}

void glycerinsetup_fenster::dichteAendern() {
    const auto getippt = fragen(QStringLiteral("Bitte geben Sie die neue Glycerindichte ein !"),
                                QStringLiteral("Dichte ändern !"));
    // The numeric test runs on the answer as typed; one that is no number once its points
    // became commas ("1.000,5") is dropped as silently.
    if (!getippt || !ist_zahl(*getippt))
        return;
    const std::string mit_komma = punkt_zu_komma(*getippt);
    if (!ist_zahl(mit_komma))
        return;

    // Typed in g/cm3, kept in the file as kg/m3.
    const double produkt = zahl_runden(zahl_lesen(mit_komma), 3) * kg_pro_m3_je_g_pro_cm3;
    const std::string kg_pro_m3 = zahl_anzeigen(produkt);
    // A value beyond the range of a double has no text; it is compared as it is.
    const double wert = kg_pro_m3.empty() ? produkt : zahl_lesen(kg_pro_m3);
    if (!inGrenzen(wert, dichte_bereich, QStringLiteral("Die Glycerindichte")))
        return;
    gespeichert(
        glycerindichte_speichern(umgebung().ablage.einstellungen, umgebung().speicher, kg_pro_m3));
}

void glycerinsetup_fenster::masseAendern() {
    auto text = fragen(QStringLiteral("Bitte geben Sie die neue zul. Gesamtmasse in kg ein !"),
                       QStringLiteral("Gesamtmasse ändern !"));
    if (!text || !ist_zahl(*text))
        return;

    // Whole kilograms: every separator typed counts as grouping.
    std::erase_if(*text, [](char c) { return c == '.' || c == ','; });
    if (!inGrenzen(zahl_lesen(*text), masse_bereich, QStringLiteral("Die Gesamtmasse")))
        return;
    gespeichert(gesamtmasse_speichern(umgebung().ablage.einstellungen, umgebung().speicher, *text));
}
