#include "windows/Kindfenster.h"

#include "windows/Bausteine.h"

#include "numbers/zahlen.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include <cmath>

Kindfenster::Kindfenster(Umgebung& umgebung, const QString& name, const QString& titel,
                         Rueckkehr rueckkehr, int oben_versatz, int links_versatz)
    : m_umgebung(umgebung)
    , m_rueckkehr(rueckkehr)
    , m_oben_versatz(oben_versatz)
    , m_links_versatz(links_versatz) {
    setObjectName(name);
    setWindowTitle(titel);
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette p = palette();
    p.setColor(QPalette::Window, fenstergrau());
    setPalette(p);
    setAutoFillBackground(true);
    platzieren();
}

void Kindfenster::platzieren() {
    const Speicher& speicher = m_umgebung.speicher;
    m_position.setzen(*this, Twipsposition::ausText(speicher.oben) + m_oben_versatz,
                      Twipsposition::ausText(speicher.links) + m_links_versatz);
}

QString Kindfenster::nichtDarstellbarText() {
    return QStringLiteral("Mit diesen Zahlen ist das Ergebnis zu groß oder zu klein, um es "
                          "anzuzeigen. Bitte überprüfen Sie die Eingaben !");
}

bool Kindfenster::ergebnisseZeigen(std::initializer_list<Anzeige> anzeigen) {
    for (const Anzeige& a : anzeigen) {
        if (std::isfinite(a.wert))
            continue;
        for (const Anzeige& leer : anzeigen)
            leer.feld->clear();
        m_umgebung.dialoge.meldung(this, nichtDarstellbarText(), QStringLiteral("Fehler !"),
                                   Symbol::keins);
        return false;
    }
    for (const Anzeige& a : anzeigen)
        a.feld->setText(QString::fromStdString(zahl_anzeigen(a.wert) + a.einheit));
    return true;
}

QPushButton* Kindfenster::zurueckKnopf(const QString& beschriftung) {
    auto* knopf = new QPushButton(beschriftung, this);
    knopf->setObjectName(QStringLiteral("zurück"));
    connect(knopf, &QPushButton::clicked, this, &Kindfenster::zurueck);
    return knopf;
}

void Kindfenster::zurueck() {
    if (m_zurueckgekehrt)
        return;
    m_zurueckgekehrt = true;
    if (m_rueckkehr == Rueckkehr::voll) {
        Speicher& speicher = m_umgebung.speicher;
        speicher.oben = std::to_string(oben());
        speicher.links = std::to_string(links());
    }
    emit zurueckgekehrt(m_rueckkehr);
    close();
}

void Kindfenster::closeEvent(QCloseEvent* ereignis) {
    zurueck();
    QWidget::closeEvent(ereignis);
}
