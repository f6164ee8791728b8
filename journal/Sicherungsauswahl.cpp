/*
 * Builds the dialog that lists backup folders for a restore. Each name from the caller becomes a
 * list row showing its time as sicherungszeit reads it, with the folder name kept in the row's
 * user data. gewaehlt reads that name back from the current row once the dialog is accepted. The
 * button, a double click or Enter on a row accepts.
 */
#include "journal/Sicherungsauswahl.h"

#include "calc/sicherung.h"
#include "windows/bausteine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

Sicherungsauswahl::Sicherungsauswahl(const std::vector<std::string>& namen, const QString& ordner,
                                     QWidget* eltern)
    : QDialog(eltern) {
    setObjectName(QStringLiteral("sicherungsauswahl"));
    setWindowTitle(QStringLiteral("Sicherung wiederherstellen"));
    setWindowModality(Qt::WindowModal);
    // Room for the title and a long folder name.
    setMinimumWidth(480);
    auto* text = new QLabel(
        QStringLiteral("Die Sicherungen im Ordner '%1', die neueste oben:").arg(ordner), this);
    text->setWordWrap(true);
    m_liste = new QListWidget(this);
    m_liste->setObjectName(QStringLiteral("sicherungen"));
    text->setBuddy(m_liste);
    for (const std::string& name : namen) {
        // A name that sicherungszeit cannot read is shown as it stands.
        QString zeile = QString::fromStdString(sicherungszeit(name).value_or(name));
        // "2026-12-13_0712-2": the second backup of that minute.
        if (const auto strich = name.find('-', 15); strich != std::string::npos)
            zeile += QStringLiteral(" (%1)").arg(QString::fromStdString(name.substr(strich + 1)));
        auto* eintrag = new QListWidgetItem(zeile, m_liste);
        eintrag->setData(Qt::UserRole, QString::fromStdString(name));
    }
    // On an empty list this leaves no current item, and gewaehlt then returns an empty string.
    m_liste->setCurrentRow(0);
    m_wiederherstellen =
        knopf(QStringLiteral("wiederherstellen"), QStringLiteral("&Wiederherstellen …"), this);
    m_wiederherstellen->setDefault(true);
    QPushButton* abbrechen = knopf(QStringLiteral("abbrechen"), QStringLiteral("Abbrechen"), this);
    connect(m_wiederherstellen, &QPushButton::clicked, this, &QDialog::accept);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_liste, &QListWidget::itemActivated, this, &QDialog::accept);
    // A row of -1 means no current item, and the button is then disabled.
    connect(m_liste, &QListWidget::currentRowChanged, this,
            [this](int zeile) { m_wiederherstellen->setEnabled(zeile >= 0); });

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(m_wiederherstellen);
    knoepfe->addWidget(abbrechen);
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(text);
    spalte->addWidget(m_liste, 1);
    spalte->addLayout(knoepfe);
}

std::string Sicherungsauswahl::gewaehlt() const {
    const QListWidgetItem* eintrag = m_liste->currentItem();
    return eintrag ? eintrag->data(Qt::UserRole).toString().toStdString() : std::string();
}
