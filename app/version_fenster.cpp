/*
 * Shows the build's KARVOLEN_VERSION text above an OK button that returns to the main window, in a
 * centered column whose size follows its contents.
 */
#include "app/version_fenster.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

version_fenster::version_fenster(Umgebung& umgebung)
    : Kindfenster(umgebung, QStringLiteral("version_fenster"), QStringLiteral("Version"),
                  Rueckkehr::schlicht, 1370, 1160) {
    auto* version =
        new QLabel(QStringLiteral("Version: ") + QStringLiteral(KARVOLEN_VERSION), this);
    version->setObjectName(QStringLiteral("version"));
    version->adjustSize();

    QPushButton* ok = zurueckKnopf(QStringLiteral("OK"));
    ok->setDefault(true);

    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(40, 18, 40, 12);
    spalte->setSpacing(14);
    spalte->addWidget(version, 0, Qt::AlignHCenter);
    spalte->addWidget(ok, 0, Qt::AlignHCenter);
    // The column fixes the window at the size its two widgets need, so it cannot be resized.
    spalte->setSizeConstraint(QLayout::SetFixedSize);
}
