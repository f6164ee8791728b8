#include "app/info_fenster.h"

#include "app/Herausgeber.h"
#include "settings/einstellungen.h"
#include "windows/Bausteine.h"

#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {
// A name that looks and acts like a link: underlined, in the highlight colour.
QLabel* verweis(const QString& name, const QString& text, QWidget* eltern) {
    QLabel* label = beschriftung(name, text, eltern);
    QFont schrift = label->font();
    schrift.setUnderline(true);
    label->setFont(schrift);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, p.color(QPalette::Highlight));
    label->setPalette(p);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

// A path as the user reads it; bytes that are no UTF-8 show as replacement characters.
QString pfadtext(const std::filesystem::path& pfad) {
    return QFile::decodeName(QByteArray::fromStdString(pfad.string()));
}
} // namespace

info_fenster::info_fenster(Umgebung& umgebung)
    : Kindfenster(umgebung, QStringLiteral("info_fenster"), QStringLiteral("Info !"),
                  Rueckkehr::schlicht, 2500, 2500) {
    QLabel* titel = ueberschrift(QStringLiteral("Label1"),
                                 QString::fromUtf8(herausgeber::veroeffentlichung), this);
    titel->setAlignment(Qt::AlignCenter);
    titel->setWordWrap(true);

    QLabel* autor =
        verweis(QStringLiteral("Label2"), QString::fromUtf8(herausgeber::autor_name), this);
    QLabel* programmierer =
        verweis(QStringLiteral("Label5"), QString::fromUtf8(herausgeber::programmierer_name), this);
    m_autor = autor;
    m_programmierer = programmierer;
    autor->installEventFilter(this);
    programmierer->installEventFilter(this);

    // Where the settings and the logs are, so that the user finds them (in the user's own
    // folders when the program is installed); a click opens the folder.
    const Ablage& ablage = umgebung.ablage;
    QLabel* einstellungen = verweis(QStringLiteral("einstellungsort"),
                                    pfadtext(systemdatei(ablage.einstellungen)), this);
    QLabel* protokolle = verweis(QStringLiteral("protokollort"), pfadtext(ablage.daten), this);
    einstellungen->installEventFilter(this);
    protokolle->installEventFilter(this);
    m_einstellungen = einstellungen;
    m_protokolle = protokolle;

    auto* raster = new QGridLayout(this);
    raster->setContentsMargins(16, 14, 16, 12);
    raster->setHorizontalSpacing(16);
    raster->setVerticalSpacing(10);
    raster->addWidget(titel, 0, 0, 1, 2);
    raster->addWidget(linie(QStringLiteral("Line1"), this), 1, 0, 1, 2);
    raster->addWidget(
        beschriftung(QStringLiteral("Label3"), QStringLiteral("Berechnungsgrundlagen: "), this), 2,
        0);
    raster->addWidget(autor, 2, 1);
    raster->addWidget(
        beschriftung(QStringLiteral("Label4"), QStringLiteral("Programmierung:"), this), 3, 0);
    raster->addWidget(programmierer, 3, 1);
    raster->addWidget(linie(QStringLiteral("Line2"), this), 4, 0, 1, 2);
    raster->addWidget(
        beschriftung(QStringLiteral("Label6"), QStringLiteral("Einstellungen:"), this), 5, 0);
    raster->addWidget(einstellungen, 5, 1);
    raster->addWidget(beschriftung(QStringLiteral("Label7"), QStringLiteral("Protokolle:"), this),
                      6, 0);
    raster->addWidget(protokolle, 6, 1);
    raster->setRowMinimumHeight(7, 8);
    raster->addWidget(zurueckKnopf(), 8, 0, 1, 2, Qt::AlignHCenter);
    setMinimumWidth(380);
    raster->setSizeConstraint(QLayout::SetFixedSize);
}

QString info_fenster::mailadresse(const QString& adresse) {
    return QStringLiteral("mailto:") + adresse + QStringLiteral("?Subject=Karvolen&body=");
}

bool info_fenster::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (ereignis->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(ereignis)->button() == Qt::LeftButton) {
        if (objekt == m_autor)
            umgebung().shell.oeffnen(mailadresse(QString::fromUtf8(herausgeber::autor_adresse)));
        else if (objekt == m_programmierer)
            umgebung().shell.oeffnen(
                mailadresse(QString::fromUtf8(herausgeber::programmierer_adresse)));
        else if (objekt == m_einstellungen)
            umgebung().shell.oeffnen(pfadtext(umgebung().ablage.einstellungen));
        else if (objekt == m_protokolle)
            umgebung().shell.oeffnen(pfadtext(umgebung().ablage.daten));
    }
    return Kindfenster::eventFilter(objekt, ereignis);
}
