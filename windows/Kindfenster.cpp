/*
 * Base of the windows opened from the main window, which places each one through Twipsposition and
 * hands control back. Every box runs inside an OffenerDialog guard that counts m_offene_dialoge up
 * and down. The button slot zurueck, Escape and closing through the frame all end in zurueckgehen,
 * which runs once because m_zurueckgekehrt is set. verwerfen deletes at once, or leaves the
 * deletion to the guard of the last box still open.
 */
#include "windows/Kindfenster.h"

#include "windows/bausteine.h"

#include "numbers/zahlen.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace {

// Screen readers meet a child window as a window of its own, named by its title.
QAccessibleInterface* zugang(const QString& klasse, QObject* objekt) {
    // Answers only for the class name Kindfenster; nullptr leaves every other class to Qt's other
    // factories.
    if (klasse == QLatin1String("Kindfenster"))
        return new QAccessibleWidget(static_cast<QWidget*>(objekt), QAccessible::Window);
    return nullptr;
}

} // namespace

// A guard whose lifetime is one box call: open while it exists, closed when it leaves scope.
class Kindfenster::OffenerDialog {
public:
    explicit OffenerDialog(Kindfenster& fenster)
        : m_fenster(fenster) {
        ++m_fenster.m_offene_dialoge;
    }
    ~OffenerDialog() {
        // Once the last box has returned and verwerfen ran meanwhile, the window goes through
        // deleteLater, since the method that opened the box still runs on it.
        if (--m_fenster.m_offene_dialoge == 0 && m_fenster.m_verworfen)
            m_fenster.deleteLater();
    }
    // A copy would decrement the counter a second time.
    OffenerDialog(const OffenerDialog&) = delete;
    OffenerDialog& operator=(const OffenerDialog&) = delete;

private:
    Kindfenster& m_fenster;
};

Kindfenster::Kindfenster(Umgebung& umgebung, const QString& name, const QString& titel,
                         Rueckkehr rueckkehr, int oben_versatz, int links_versatz)
    : m_umgebung(umgebung)
    , m_rueckkehr(rueckkehr)
    , m_oben_versatz(oben_versatz)
    , m_links_versatz(links_versatz) {
    // The static initializer installs the factory once per process, when the first window is
    // constructed.
    static const bool zugang_bekannt = (QAccessible::installFactory(&zugang), true);
    Q_UNUSED(zugang_bekannt);
    setObjectName(name);
    setWindowTitle(titel);
    // Closing deletes the window, so after close() in zurueckgehen the object must not be used
    // again.
    setAttribute(Qt::WA_DeleteOnClose);
    fensterfarben(this);
    platzieren();
}

void Kindfenster::platzieren() {
    const Speicher& speicher = m_umgebung.speicher;
    m_position.setzen(*this, Twipsposition::ausText(speicher.oben) + m_oben_versatz,
                      Twipsposition::ausText(speicher.links) + m_links_versatz);
}

void Kindfenster::verwerfen() {
    m_verworfen = true;
    // The window is hidden now, and the destructor of the open box's guard deletes it later.
    if (dialogOffen()) {
        hide();
        return;
    }
    delete this;
}

QString Kindfenster::nichtDarstellbarText() {
    return QStringLiteral("Mit diesen Zahlen ist das Ergebnis zu groß oder zu klein, um es "
                          "anzuzeigen. Bitte überprüfen Sie die Eingaben !");
}

void Kindfenster::meldung(const QString& text, const QString& titel, Symbol symbol) {
    // The count stays raised until the box call returns, because the guard outlives it.
    OffenerDialog offen(*this);
    m_umgebung.dialoge.meldung(this, text, titel, symbol);
}

bool Kindfenster::frage(const QString& text, const QString& titel) {
    OffenerDialog offen(*this);
    return m_umgebung.dialoge.frage(this, text, titel);
}

Aenderungswahl Kindfenster::aenderungenFrage(const QString& text, const QString& titel) {
    OffenerDialog offen(*this);
    return m_umgebung.dialoge.aenderungenFrage(this, text, titel);
}

std::optional<QString> Kindfenster::eingabe(const QString& aufforderung, const QString& titel) {
    OffenerDialog offen(*this);
    return m_umgebung.dialoge.eingabe(this, aufforderung, titel);
}

std::optional<QString> Kindfenster::dateiSpeichern(const QString& titel, const QString& vorschlag,
                                                   const QString& filter) {
    OffenerDialog offen(*this);
    return m_umgebung.dialoge.dateiSpeichern(this, titel, vorschlag, filter);
}

std::optional<QString> Kindfenster::ordnerWaehlen(const QString& titel, const QString& vorschlag) {
    OffenerDialog offen(*this);
    return m_umgebung.dialoge.ordnerWaehlen(this, titel, vorschlag);
}

bool Kindfenster::druckdialog(QPrinter& drucker) {
    OffenerDialog offen(*this);
    return m_umgebung.dialoge.druckdialog(this, drucker);
}

bool Kindfenster::ergebnisseZeigen(std::initializer_list<Anzeige> anzeigen) {
    for (const Anzeige& a : anzeigen) {
        // One non-finite value is enough: every label in the list is emptied, the message shows
        // once, and nothing is written. Example: {a, 1.5} and {b, inf} leave both a and b empty.
        if (std::isfinite(a.wert))
            continue;
        for (const Anzeige& leer : anzeigen)
            leer.feld->clear();
        meldung(nichtDarstellbarText(), QStringLiteral("Fehler !"));
        return false;
    }
    for (const Anzeige& a : anzeigen)
        a.feld->setText(QString::fromStdString(zahl_anzeigen(a.wert) + a.einheit));
    return true;
}

QPushButton* Kindfenster::zurueckKnopf(const QString& beschriftung) {
    QPushButton* zurueck = knopf(QStringLiteral("zurück"), beschriftung, this);
    connect(zurueck, &QPushButton::clicked, this, &Kindfenster::zurueck);
    return zurueck;
}

void Kindfenster::zurueck() {
    // A box of the window is open (a screen reader can still press "Zurück"): the window stays
    // until the box is answered.
    if (m_zurueckgekehrt || dialogOffen() || !zurueckErlaubt())
        return;
    zurueckgehen();
}

void Kindfenster::zurueckgehen() {
    // Set before close(), so the closeEvent that close() triggers goes straight to
    // QWidget::closeEvent and the way back does not run twice.
    m_zurueckgekehrt = true;
    // Only the full return writes the window's position, in twips as text, into the store.
    if (m_rueckkehr == Rueckkehr::voll) {
        Speicher& speicher = m_umgebung.speicher;
        speicher.oben = std::to_string(oben());
        speicher.links = std::to_string(links());
    }
    // The signal goes out while the window still stands, before close() lets it be deleted.
    emit zurueckgekehrt(m_rueckkehr);
    close();
}

void Kindfenster::closeEvent(QCloseEvent* ereignis) {
    if (!m_zurueckgekehrt) {
        // Closing through the frame passes the same checks as the button; ignoring the event keeps
        // the window open.
        if (dialogOffen() || !zurueckErlaubt()) {
            ereignis->ignore();
            return;
        }
        zurueckgehen();
    }
    QWidget::closeEvent(ereignis);
}

void Kindfenster::keyPressEvent(QKeyEvent* ereignis) {
    // Only a bare Escape; with any modifier the key goes on to QWidget.
    if (ereignis->key() == Qt::Key_Escape && ereignis->modifiers() == Qt::NoModifier) {
        zurueck();
        return;
    }
    QWidget::keyPressEvent(ereignis);
}

void Kindfenster::showEvent(QShowEvent* ereignis) {
    // Runs before QWidget's own show handling, so the window system gets the frame position in
    // time.
    m_position.beimZeigen(*this);
    QWidget::showEvent(ereignis);
}
