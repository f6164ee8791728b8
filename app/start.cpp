#include "app/start.h"

#include "app/Journallader.h"
#include "app/info_fenster.h"
#include "app/version_fenster.h"
#include "calc/archiv.h"
#include "calc/protokoll.h"
#include "pfade/pfadtext.h"
#include "settings/einstellungen.h"
#include "windows/Journal.h"
#include "windows/Titrationsfenster.h"
#include "windows/Umesterungsfenster.h"
#include "windows/bausteine.h"
#include "windows/geschwindigkeit.h"
#include "windows/glycerin_berechnung.h"
#include "windows/glycerinsetup_fenster.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

// A button of the main window; the six calculation buttons come out the same size.
QPushButton* rechenknopf(const QString& name, const QString& text, QWidget* eltern) {
    QPushButton* k = knopf(name, text, eltern);
    k->setMinimumSize(170, 34);
    return k;
}

// Draws no text cursor, so the hidden-looking Text1 shows no blinking line.
class OhneSchreibmarke : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metrik, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metrik == PM_TextCursorWidth)
            return 0;
        return QProxyStyle::pixelMetric(metrik, option, widget);
    }
};

} // namespace

start::start(Umgebung& umgebung)
    : m_umgebung(umgebung) {
    setObjectName(QStringLiteral("start"));
    setWindowTitle(QStringLiteral("Karvolen"));
    fensterfarben(this);

    QWidget* flaeche = flaecheBauen();
    knoepfeBauen(flaeche);
    text1Bauen(flaeche);
    anordnen(flaeche);
    menuesBauen();
    uhrStarten();

    setFixedSize(sizeHint());
    platzieren();
    m_text1->setFocus();
}

QWidget* start::flaecheBauen() {
    auto* flaeche = new QWidget(this);
    flaeche->setObjectName(QStringLiteral("flaeche"));
    flaeche->setAutoFillBackground(true);
    setCentralWidget(flaeche);
    return flaeche;
}

void start::knoepfeBauen(QWidget* flaeche) {
    m_datum = ueberschrift(QStringLiteral("Label1"), QString(), flaeche);
    m_zeit = ueberschrift(QStringLiteral("Label2"), QString(), flaeche);
    m_zeit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_ffa = rechenknopf(QStringLiteral("ffa"), QStringLiteral("&FFA - Berechnung"), flaeche);
    m_kat = rechenknopf(QStringLiteral("kat"), QStringLiteral("&KAT - Berechnung"), flaeche);
    m_erste = rechenknopf(QStringLiteral("erste"), QStringLiteral("&1. Umesterung"), flaeche);
    m_zweite = rechenknopf(QStringLiteral("zweite"), QStringLiteral("&2. Umesterung"), flaeche);
    m_glycerin =
        rechenknopf(QStringLiteral("glycerin"), QStringLiteral("&Glycerinverladung"), flaeche);
    m_produktion =
        rechenknopf(QStringLiteral("produktion"), QStringLiteral("&Produktionszeit"), flaeche);
    m_ende = rechenknopf(QStringLiteral("ende"), QStringLiteral("&Beenden"), flaeche);
    m_ende->setMinimumWidth(120);

    connect(m_ffa, &QPushButton::clicked, this, &start::ffaKlick);
    connect(m_kat, &QPushButton::clicked, this, &start::katKlick);
    connect(m_erste, &QPushButton::clicked, this, &start::ersteKlick);
    connect(m_zweite, &QPushButton::clicked, this, &start::zweiteKlick);
    connect(m_glycerin, &QPushButton::clicked, this, &start::glycerinKlick);
    connect(m_produktion, &QPushButton::clicked, this, &start::produktionKlick);
    connect(m_ende, &QPushButton::clicked, this, &QWidget::close);
}

void start::text1Bauen(QWidget* flaeche) {
    // Hardly visible, but it holds the focus and turns single keys into clicks.
    m_text1 = new QLineEdit(flaeche);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setFrame(false);
    m_text1->setFixedSize(6, 6);
    // The keys only click buttons; no text piles up that a screen reader would read out.
    m_text1->setReadOnly(true);
    m_text1->setAccessibleName(QStringLiteral("Tastenkürzel"));
    m_text1->setAccessibleDescription(
        QStringLiteral("Eine Taste öffnet das Fenster des Knopfs, dessen Buchstabe oder Ziffer "
                       "unterstrichen ist; b beendet das Programm."));
    QPalette unsichtbar = m_text1->palette();
    for (auto rolle :
         {QPalette::Base, QPalette::Text, QPalette::Highlight, QPalette::HighlightedText})
        unsichtbar.setColor(rolle, fenstergrau());
    m_text1->setPalette(unsichtbar);
    auto* stil = new OhneSchreibmarke;
    stil->setParent(this); // outlives Text1, which uses it to the end
    m_text1->setStyle(stil);
    m_text1->installEventFilter(this);
}

void start::anordnen(QWidget* flaeche) {
    auto* raster = new QGridLayout(flaeche);
    raster->setContentsMargins(14, 10, 14, 4);
    raster->setHorizontalSpacing(12);
    raster->setVerticalSpacing(10);
    raster->addWidget(m_datum, 0, 0);
    raster->addWidget(m_zeit, 0, 1);
    raster->addWidget(m_ffa, 1, 0);
    raster->addWidget(m_kat, 1, 1);
    raster->addWidget(m_erste, 2, 0);
    raster->addWidget(m_zweite, 2, 1);
    raster->addWidget(m_glycerin, 3, 0);
    raster->addWidget(m_produktion, 3, 1);
    raster->addWidget(m_ende, 4, 0, 1, 2, Qt::AlignHCenter);
    raster->addWidget(m_text1, 5, 0, Qt::AlignLeft | Qt::AlignBottom);
    raster->setRowMinimumHeight(4, 44);

    // Row by row, after Text1 which holds the focus.
    QWidget* vorher = m_text1;
    for (QWidget* k : {m_ffa, m_kat, m_erste, m_zweite, m_glycerin, m_produktion, m_ende}) {
        setTabOrder(vorher, k);
        vorher = k;
    }
}

void start::uhrStarten() {
    // The clock runs from now until the end, also while the window is hidden or disabled.
    // It wakes only when the shown second changes: each tick sets the labels and sleeps until
    // just after the next full second, so an idle program costs nothing in between.
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setSingleShot(true);
    m_timer1->setTimerType(Qt::PreciseTimer); // never early, which would show the old second
    connect(m_timer1, &QTimer::timeout, this, &start::uhrTicken);
    uhrTicken();
}

void start::menuesBauen() {
    QMenuBar* leiste = menuBar();
    auto benennen = [](QAction* aktion, const char* name) {
        aktion->setObjectName(QString::fromUtf8(name));
        return aktion;
    };

    QMenu* programm = leiste->addMenu(QStringLiteral("Pr&ogramm"));
    programm->setObjectName(QStringLiteral("leiste"));
    benennen(programm->addAction(QStringLiteral("&Verlauf"), this, &start::verlaufKlick),
             "verlauf");
    benennen(programm->addAction(QStringLiteral("&Chargen"), this, &start::chargenKlick),
             "chargen");
    benennen(programm->addAction(QStringLiteral("be&enden"), this, &QWidget::close), "beenden");

    QMenu* einstellung = leiste->addMenu(QStringLiteral("&Einstellungen"));
    einstellung->setObjectName(QStringLiteral("einstellung"));
    benennen(einstellung->addAction(QStringLiteral("Glycerin&einstellungen"), this,
                                    &start::glycerinsetupKlick),
             "glycerinsetup");
    benennen(einstellung->addAction(QStringLiteral("&Log-Dateien löschen"), this,
                                    &start::logloeschenKlick),
             "loglöschen");

    // The title itself is the command.
    benennen(leiste->addAction(QStringLiteral("&Hilfe"), this, &start::hilfeKlick), "hilfe");

    QMenu* about = leiste->addMenu(QStringLiteral("&Info"));
    about->setObjectName(QStringLiteral("about"));
    benennen(about->addAction(QStringLiteral("&über"), this, &start::ueberKlick), "über");
    benennen(about->addAction(QStringLiteral("&Version"), this, &start::versionKlick), "version");
}

void start::uhrTicken() {
    // The date follows the clock across midnight, so a record is always named by its own day.
    m_datum->setText(m_umgebung.uhr.datum());
    m_zeit->setText(m_umgebung.uhr.zeit());
    m_timer1->start(m_umgebung.uhr.msBisZurNaechstenSekunde() + 2);
}

void start::platzieren() {
    const Speicher& speicher = m_umgebung.speicher;
    m_position.setzen(*this, Twipsposition::ausText(speicher.oben),
                      Twipsposition::ausText(speicher.links));

    // A position that lies outside every screen (another monitor was unplugged, the file was
    // edited by hand) would leave the window where nobody can reach it.
    const QRect rahmen(pos(), frameGeometry().size().expandedTo(size()));
    for (const QScreen* bildschirm : QGuiApplication::screens()) {
        const QRect sichtbar = bildschirm->availableGeometry().intersected(rahmen);
        if (sichtbar.width() >= std::min(rahmen.width(), 80) &&
            sichtbar.height() >= std::min(rahmen.height(), 40))
            return;
    }
    if (const QScreen* bildschirm = QGuiApplication::primaryScreen()) {
        const QPoint ecke = bildschirm->availableGeometry().topLeft() + QPoint(20, 20);
        m_position.setzen(*this, ecke.y() * Twipsposition::twips_pro_pixel,
                          ecke.x() * Twipsposition::twips_pro_pixel);
    }
}

void start::positionMerken() {
    Speicher& speicher = m_umgebung.speicher;
    speicher.oben = std::to_string(oben());
    speicher.links = std::to_string(links());
}

void start::nachVorne() {
    QWidget* ziel = QApplication::activeModalWidget();
    if (!ziel && m_kind && m_kind->isVisible())
        ziel = m_kind;
    if (!ziel)
        ziel = this;
    if (ziel->isMinimized())
        ziel->showNormal();
    ziel->raise();
    ziel->activateWindow();
}

void start::fokusAufText1() {
    activateWindow();
    m_text1->setFocus();
}

bool start::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (objekt == m_text1 && ereignis->type() == QEvent::KeyPress) {
        const QString zeichen = static_cast<QKeyEvent*>(ereignis)->text();
        const std::pair<const char*, QPushButton*> kuerzel[] = {
            {"1", m_erste},    {"2", m_zweite}, {"b", m_ende},      {"f", m_ffa},
            {"g", m_glycerin}, {"k", m_kat},    {"p", m_produktion}};
        for (const auto& [taste, ziel] : kuerzel) {
            if (zeichen == QLatin1String(taste)) {
                ziel->click();
                break;
            }
        }
        // The history and the batch journal have no button: their keys run the menu entry.
        if (zeichen == QLatin1String("v"))
            verlaufKlick();
        else if (zeichen == QLatin1String("c"))
            chargenKlick();
        // The key also goes to Text1, which takes no text.
    }
    return QMainWindow::eventFilter(objekt, ereignis);
}

void start::kindOeffnen(const std::function<Kindfenster*()>& erzeugen, Anzeigeart art) {
    positionMerken();
    if (art == Anzeigeart::ueberlagernd)
        setEnabled(false);
    else
        hide();
    // The child places itself from the position just stored.
    m_kind = erzeugen();
    connect(m_kind, &Kindfenster::zurueckgekehrt, this, &start::kindZurueck);
    m_kind->show();
    m_kind->activateWindow();
}

void start::kindZurueck(Rueckkehr rueckkehr) {
    switch (rueckkehr) {
    case Rueckkehr::voll: {
        const Speicher& speicher = m_umgebung.speicher;
        m_position.setzen(*this, Twipsposition::ausText(speicher.oben),
                          Twipsposition::ausText(speicher.links));
        show();
        break;
    }
    case Rueckkehr::schlicht:
        setEnabled(true);
        show();
        break;
    case Rueckkehr::freigebend:
        setEnabled(true);
        break;
    }
    fokusAufText1();
}

void start::ffaKlick() {
    kindOeffnen([this] { return new Titrationsfenster(Titrationsfenster::Art::ffa, m_umgebung); });
}

void start::katKlick() {
    kindOeffnen([this] { return new Titrationsfenster(Titrationsfenster::Art::kat, m_umgebung); });
}

void start::ersteKlick() {
    kindOeffnen(
        [this] { return new Umesterungsfenster(Umesterungsfenster::Stufe::erste, m_umgebung); });
}

void start::zweiteKlick() {
    kindOeffnen(
        [this] { return new Umesterungsfenster(Umesterungsfenster::Stufe::zweite, m_umgebung); });
}

void start::glycerinKlick() {
    kindOeffnen([this] { return new glycerin_berechnung(m_umgebung); });
}

void start::produktionKlick() {
    kindOeffnen([this] { return new geschwindigkeit(m_umgebung); });
}

void start::verlaufKlick() {
    if (Journal* plugin = journal(m_umgebung.dialoge, this))
        kindOeffnen([this, plugin] { return plugin->verlaufsfenster(m_umgebung); });
}

void start::glycerinsetupKlick() {
    kindOeffnen([this] { return new glycerinsetup_fenster(m_umgebung); }, Anzeigeart::ueberlagernd);
}

void start::ueberKlick() {
    kindOeffnen([this] { return new info_fenster(m_umgebung); });
}

void start::chargenKlick() {
    if (Journal* plugin = journal(m_umgebung.dialoge, this))
        kindOeffnen([this, plugin] { return plugin->chargenfenster(m_umgebung); });
}

void start::versionKlick() {
    kindOeffnen([this] { return new version_fenster(m_umgebung); });
}

void start::logloeschenKlick() {
    positionMerken();
    setEnabled(false);
    // The logs are the producer's record of every titration: they go into the archive beside
    // them, where the history can still show them, instead of being destroyed.
    const std::string name =
        archivname(m_umgebung.uhr.datum().toStdString(), m_umgebung.uhr.zeit().toStdString())
            .value_or(QDateTime::currentDateTime()
                          .toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"))
                          .toStdString());
    QStringList geblieben;
    for (const std::string& log : logs_archivieren(m_umgebung.ablage.daten, name))
        geblieben << QString::fromStdString(log);
    if (geblieben.isEmpty()) {
        m_umgebung.dialoge.meldung(this, QStringLiteral("Die Logdateien wurden gelöscht !"),
                                   QStringLiteral("Hinweis"), Symbol::information);
    } else {
        const QString dateien =
            QLatin1Char('\'') + geblieben.join(QStringLiteral("' und '")) + QLatin1Char('\'');
        const QString text = geblieben.size() == 1
                                 ? QStringLiteral("Die Logdatei %1 konnte nicht gelöscht werden !")
                                 : QStringLiteral("Die Logdateien %1 konnten nicht gelöscht "
                                                  "werden !");
        m_umgebung.dialoge.meldung(this, text.arg(dateien), QStringLiteral("Fehler !"),
                                   Symbol::warnung);
    }
    setEnabled(true);
    show();
    m_text1->setFocus();
}

void start::hilfeKlick() {
    const auto seite = m_umgebung.ablage.hilfe / "index.htm";
    if (Datei_check(seite)) {
        // Without a program for web pages the desktop opens nothing and says nothing; the page
        // can still be read in any browser, so the user learns where it lies.
        if (!m_umgebung.shell.oeffnen(pfadtext(seite))) {
            m_umgebung.dialoge.meldung(
                this,
                QStringLiteral("Es ließ sich kein Programm starten, das die Hilfe anzeigt.\n\n"
                               "Die Hilfe steht in der Datei\n%1\nund lässt sich mit jedem "
                               "Webbrowser öffnen.")
                    .arg(QDir::toNativeSeparators(pfadtext(seite))),
                QStringLiteral("Hilfe"), Symbol::information);
        }
    } else {
        m_umgebung.dialoge.meldung(this,
                                   QStringLiteral("Die Hilfe-Datei kann nicht gefunden werden !"),
                                   QStringLiteral("Fehler"), Symbol::warnung);
    }
}

void start::closeEvent(QCloseEvent* ereignis) {
    if (m_beendet) {
        ereignis->accept();
        return;
    }
    m_beendet = true;
    positionMerken();
    // A position that could not be written costs nothing but the place of the window at the
    // next start; the user is not held up for it at the very end.
    daten_speichern(m_umgebung.ablage.einstellungen, m_umgebung.speicher);
    // An open child window vanishes without a step of its own.
    if (m_kind) {
        disconnect(m_kind, nullptr, this, nullptr);
        m_kind->verwerfen();
    }
    m_timer1->stop();
    ereignis->accept();
    emit programmende();
}

void start::showEvent(QShowEvent* ereignis) {
    m_position.beimZeigen(*this);
    QMainWindow::showEvent(ereignis);
    // The window keeps its size, so its layout never changes once shown. Held at the place the
    // layout gave it, the time label repaints itself alone at each new second instead of having
    // the whole window laid out again.
    if (m_zeit->minimumSize() != m_zeit->maximumSize())
        m_zeit->setFixedSize(m_zeit->size());
}
