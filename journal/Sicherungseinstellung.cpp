/*
 * Builds the dialog for the backup folder and the number of backups kept. A line edit holds the
 * folder as pfadtext shows it, and a spin box holds the count. "Durchsuchen …" asks the caller's
 * Ordnerwahl for a folder. wahl() turns the fields back into a Sicherungswahl, where a blank field
 * leaves the folder as a default Sicherungswahl has it, which the label calls the folder beside
 * the journal.
 */
#include "journal/Sicherungseinstellung.h"

#include "pfade/pfadtext.h"
#include "windows/bausteine.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

Sicherungseinstellung::Sicherungseinstellung(const Sicherungswahl& wahl,
                                             const std::filesystem::path& daten, Ordnerwahl waehlen,
                                             QWidget* eltern)
    : QDialog(eltern) {
    setObjectName(QStringLiteral("sicherungseinstellung"));
    setWindowTitle(QStringLiteral("Sicherungsordner"));
    setWindowModality(Qt::WindowModal);
    auto* text = new QLabel(
        QStringLiteral("Das Chargenbuch und die Logdateien werden jeden Tag vor der ersten "
                       "Änderung gesichert. Ein leeres Feld heißt: in den Ordner '%1'.")
            .arg(pfadtext(daten / sicherungen_standardordner)),
        this);
    text->setWordWrap(true);
    m_ordner = new QLineEdit(pfadtext(wahl.ordner), this);
    m_ordner->setObjectName(QStringLiteral("ordner"));
    m_ordner->setMinimumWidth(360);
    m_behalten = new QSpinBox(this);
    m_behalten->setObjectName(QStringLiteral("behalten"));
    // At least one backup is kept, and the upper limit comes from behalten_hoechstens. A stored
    // count outside this range is clamped by setValue.
    m_behalten->setRange(1, behalten_hoechstens);
    m_behalten->setValue(wahl.behalten);
    QPushButton* durchsuchen =
        knopf(QStringLiteral("durchsuchen"), QStringLiteral("&Durchsuchen …"), this);
    // The same default text the label shows, computed once for the button's lambda.
    const QString standard = pfadtext(daten / sicherungen_standardordner);
    // waehlen and standard are captured by value, so the button keeps working after the
    // constructor's arguments are gone.
    connect(durchsuchen, &QPushButton::clicked, this, [this, waehlen, standard] {
        const QString jetzt = m_ordner->text().trimmed();
        // An empty field offers the default folder as the place to start. Cancel returns nothing
        // and leaves the field as it was.
        if (const std::optional<QString> gewaehlt = waehlen(jetzt.isEmpty() ? standard : jetzt))
            m_ordner->setText(*gewaehlt);
    });
    auto* ordnerzeile = new QHBoxLayout;
    ordnerzeile->addWidget(m_ordner, 1);
    ordnerzeile->addWidget(durchsuchen);
    auto* formular = new QFormLayout;
    // The field, not the row with its button, is what the caption names.
    auto* ordnerbeschriftung = new QLabel(QStringLiteral("&Ordner:"), this);
    ordnerbeschriftung->setBuddy(m_ordner);
    formular->addRow(ordnerbeschriftung, ordnerzeile);
    // The mnemonic on the caption moves the focus to the spin box.
    formular->addRow(QStringLiteral("&Aufbewahren (neueste Sicherungen):"), m_behalten);

    QPushButton* ok = knopf(QStringLiteral("ok"), QStringLiteral("OK"), this);
    ok->setDefault(true);
    QPushButton* abbrechen = knopf(QStringLiteral("abbrechen"), QStringLiteral("Abbrechen"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(ok);
    knoepfe->addWidget(abbrechen);
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(text);
    spalte->addLayout(formular);
    spalte->addLayout(knoepfe);
}

Sicherungswahl Sicherungseinstellung::wahl() const {
    Sicherungswahl w;
    // A field of spaces alone counts as empty and so chooses the default folder.
    const QString ordner = m_ordner->text().trimmed();
    if (!ordner.isEmpty())
        w.ordner = std::filesystem::path(ordner.toStdU16String());
    // Always within the spin box's range of 1 to behalten_hoechstens.
    w.behalten = m_behalten->value();
    return w;
}
