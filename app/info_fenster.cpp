/*
 * Builds the info child window as a grid. From top to bottom it holds the publication as a
 * centered heading, the author and the programmer as links, the settings and log places as links,
 * and a return button. Every link comes from one local helper that connects its activation to the
 * environment's shell, so each target is built only when the user activates the link. The grid
 * fixes the window's size, and the focus starts on the return button.
 */
#include "app/info_fenster.h"

#include "app/Herausgeber.h"
#include "pfade/pfadtext.h"
#include "settings/einstellungen.h"
#include "windows/Verweis.h"
#include "windows/bausteine.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

info_fenster::info_fenster(Umgebung& umgebung)
    : Kindfenster(umgebung, QStringLiteral("info_fenster"), QStringLiteral("Info !"),
                  Rueckkehr::schlicht, 2500, 2500) {
    QLabel* titel = ueberschrift(QStringLiteral("Label1"),
                                 QString::fromUtf8(herausgeber::veroeffentlichung), this);
    titel->setAlignment(Qt::AlignCenter);
    titel->setWordWrap(true);

    // Each link opens what it names: a new mail to the person, the folder of a file.
    auto verweis = [this](const QString& name, const QString& text, auto oeffnen) {
        auto* v = new Verweis(name, text, this);
        // The target function is copied into the connection and called on each activation, so the
        // shell always receives a freshly built address or path.
        connect(v, &Verweis::aktiviert, this,
                [this, oeffnen] { this->umgebung().shell.oeffnen(oeffnen()); });
        return v;
    };
    auto* autor = verweis(QStringLiteral("Label2"), QString::fromUtf8(herausgeber::autor_name), [] {
        return mailadresse(QString::fromUtf8(herausgeber::autor_adresse));
    });
    auto* programmierer =
        verweis(QStringLiteral("Label5"), QString::fromUtf8(herausgeber::programmierer_name),
                [] { return mailadresse(QString::fromUtf8(herausgeber::programmierer_adresse)); });

    // Where the settings and the logs are, so that the user finds them (in the user's own
    // folders when the program is installed).
    const Ablage ablage = umgebung.ablage;
    // The copied ablage is captured by value in both lambdas. The settings link shows the text of
    // systemdatei for that place, but it opens the path of the settings place itself.
    auto* einstellungen =
        verweis(QStringLiteral("einstellungsort"), pfadtext(systemdatei(ablage.einstellungen)),
                [ablage] { return pfadtext(ablage.einstellungen); });
    auto* protokolle = verweis(QStringLiteral("protokollort"), pfadtext(ablage.daten),
                               [ablage] { return pfadtext(ablage.daten); });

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
    // The empty row 7, at least 8 pixels high, sets the button apart from the links above it.
    raster->setRowMinimumHeight(7, 8);
    QPushButton* zurueck = zurueckKnopf();
    raster->addWidget(zurueck, 8, 0, 1, 2, Qt::AlignHCenter);
    setMinimumWidth(380);
    // With a fixed size constraint, the layout sets the window to its size hint, so the user
    // cannot resize it.
    raster->setSizeConstraint(QLayout::SetFixedSize);
    // Return goes back at once; Tab reaches the links.
    setTabOrder(zurueck, autor);
    setTabOrder(autor, programmierer);
    setTabOrder(programmierer, einstellungen);
    setTabOrder(einstellungen, protokolle);
    zurueck->setFocus(Qt::OtherFocusReason);
}

QString info_fenster::mailadresse(const QString& adresse) {
    // For example, "name@host" gives "mailto:name@host?Subject=Karvolen&body=".
    return QStringLiteral("mailto:") + adresse + QStringLiteral("?Subject=Karvolen&body=");
}
