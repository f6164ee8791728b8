#pragma once

#include "journal/Lagerbuch.h"
#include "windows/Umgebung.h"

#include <QDate>
#include <QDialog>
#include <QTreeWidgetItem>

class Chargenbuch;
class QDateEdit;
class QLabel;
class QPushButton;
class QTreeWidget;

// What the batch window's dialogs for the stock share (pick-ups, deliveries, suppliers): the
// window's colours, a list that sorts its numbers and days by value, a date field that opens on
// today, the messages and questions through the environment's dialogs, and the button that
// closes it. Escape closes it too; what was added or deleted is stored at once, so nothing is
// lost by closing.
//
// Opened with open() from the batch window: it returns at once, the batch window waits.
class Lagerdialog : public QDialog {
    Q_OBJECT

public:
    Lagerdialog(const QString& name, const QString& titel, Umgebung& umgebung, Chargenbuch& buch,
                QWidget* eltern);

    // A line of a list whose columns sort by a value of their own (Qt::UserRole: a number or
    // a day JJJJ-MM-TT) where they have one, else by their text.
    class Zeile : public QTreeWidgetItem {
    public:
        using QTreeWidgetItem::QTreeWidgetItem;
        bool operator<(const QTreeWidgetItem& andere) const override;
    };

protected:
    Umgebung& umgebung() const { return m_umgebung; }
    Lagerbuch& lager() { return m_lager; }

    // Today by the environment's clock.
    QDate heute() const;

    // A list with these column captions, named for screen readers, its rows chosen whole.
    QTreeWidget* liste(const QString& name, const QString& vorlesename, const QStringList& spalten);
    // The day of an entry, opening on today; JJJJ-MM-TT by iso_tag().
    QDateEdit* datumsfeld(const QString& name);
    static std::string iso_tag(const QDateEdit* feld);
    // A label for a warning (dark red, bold, wrapped), hidden while it is empty.
    QLabel* warnzeile(const QString& name);
    static void warnen(QLabel* zeile, const QString& text);
    // "&Schließen": closes the dialog, as Escape does.
    QPushButton* schliessenKnopf();

    // The messages and questions; after either the dialog may be gone (the program ended
    // meanwhile), which the QPointer the caller holds tells.
    void meldung(const QString& text, const QString& titel, Symbol symbol = Symbol::warnung);
    bool frage(const QString& text, const QString& titel);

private:
    Umgebung& m_umgebung;
    Lagerbuch m_lager;
};
