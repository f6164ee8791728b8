#include "app/info_fenster.h"

#include "app/Herausgeber.h"
#include "windows/Bausteine.h"
#include "windows/Verweis.h"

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

    auto* autor =
        new Verweis(QStringLiteral("Label2"), QString::fromUtf8(herausgeber::autor_name), this);
    auto* programmierer = new Verweis(QStringLiteral("Label5"),
                                      QString::fromUtf8(herausgeber::programmierer_name), this);
    connect(autor, &Verweis::aktiviert, this, [this] {
        this->umgebung().shell.oeffnen(mailadresse(QString::fromUtf8(herausgeber::autor_adresse)));
    });
    connect(programmierer, &Verweis::aktiviert, this, [this] {
        this->umgebung().shell.oeffnen(
            mailadresse(QString::fromUtf8(herausgeber::programmierer_adresse)));
    });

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
    raster->setRowMinimumHeight(4, 8);
    QPushButton* zurueck = zurueckKnopf();
    raster->addWidget(zurueck, 5, 0, 1, 2, Qt::AlignHCenter);
    setMinimumWidth(380);
    raster->setSizeConstraint(QLayout::SetFixedSize);
    // Return goes back at once; Tab reaches the two links.
    setTabOrder(zurueck, autor);
    setTabOrder(autor, programmierer);
    zurueck->setFocus(Qt::OtherFocusReason);
}

QString info_fenster::mailadresse(const QString& adresse) {
    return QStringLiteral("mailto:") + adresse + QStringLiteral("?Subject=Karvolen&body=");
}
