/*
 * Shared base for the stock dialogs. The constructor sets the name, title, window-modal mode and
 * colours. heute() reads the environment's clock, and datumsfeld() builds the date field that
 * opens on that day. Zeile orders list rows by the Qt::UserRole value each column stores, falling
 * back to the shown text. warnen(), meldung() and frage() route warnings, messages and questions
 * through a label or the environment's dialogs.
 */
#include "journal/Lagerdialog.h"

#include "windows/bausteine.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// The day of an entry. Tab leaves it for the next field, as it leaves every other field;
// day, month and year are chosen with the cursor keys, the mouse or the calendar.
class Tagesfeld : public QDateEdit {
public:
    using QDateEdit::QDateEdit;

protected:
    // Calling QWidget's version skips QDateTimeEdit's own handling, which would use Tab to step
    // between day, month and year.
    bool focusNextPrevChild(bool weiter) override { return QWidget::focusNextPrevChild(weiter); }
};

} // namespace

Lagerdialog::Lagerdialog(const QString& name, const QString& titel, Umgebung& umgebung,
                         Chargenbuch& buch, QWidget* eltern)
    : QDialog(eltern)
    , m_umgebung(umgebung)
    , m_lager(buch) {
    setObjectName(name);
    setWindowTitle(titel);
    setAccessibleName(titel);
    // Window-modal: only the parent window is blocked, not the rest of the program.
    setWindowModality(Qt::WindowModal);
    fensterfarben(this);
}

bool Lagerdialog::Zeile::operator<(const QTreeWidgetItem& andere) const {
    // Without a tree widget the row compares by column 0.
    const int spalte = treeWidget() ? treeWidget()->sortColumn() : 0;
    const QVariant a = data(spalte, Qt::UserRole);
    const QVariant b = andere.data(spalte, Qt::UserRole);
    if (a.isValid() && b.isValid()) {
        // Only two doubles compare as numbers; a double against a string, or two strings, compare
        // as strings. JJJJ-MM-TT days sort by date that way, e.g. "2024-03-05" < "2024-11-01".
        if (a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double)
            return a.toDouble() < b.toDouble();
        return a.toString() < b.toString();
    }
    // A line without a value (no spread of a single batch) before those with one.
    if (a.isValid() != b.isValid())
        return !a.isValid();
    // Neither row has a value: the shown texts are compared by the locale's rules.
    return QString::localeAwareCompare(text(spalte), andere.text(spalte)) < 0;
}

QDate Lagerdialog::heute() const {
    // The clock's date is text like "05.03.2024"; if it does not parse, the system date is used
    // instead.
    const QDate tag = QDate::fromString(m_umgebung.uhr.datum(), QStringLiteral("dd.MM.yyyy"));
    return tag.isValid() ? tag : QDate::currentDate();
}

QTreeWidget* Lagerdialog::liste(const QString& name, const QString& vorlesename,
                                const QStringList& spalten) {
    auto* l = new QTreeWidget(this);
    l->setObjectName(name);
    l->setAccessibleName(vorlesename);
    l->setHeaderLabels(spalten);
    l->setRootIsDecorated(false);
    l->setUniformRowHeights(true);
    l->setAlternatingRowColors(true);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setAllColumnsShowFocus(true);
    l->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return l;
}

QDateEdit* Lagerdialog::datumsfeld(const QString& name) {
    auto* feld = new Tagesfeld(heute(), this);
    feld->setObjectName(name);
    feld->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    feld->setCalendarPopup(true);
    // German locale, so the calendar popup shows German month and day names.
    feld->setLocale(QLocale(QLocale::German, QLocale::Germany));
    return feld;
}

std::string Lagerdialog::iso_tag(const QDateEdit* feld) {
    // ISO form, e.g. 5 March 2024 gives "2024-03-05".
    return feld->date().toString(Qt::ISODate).toStdString();
}

QLabel* Lagerdialog::warnzeile(const QString& name) {
    QLabel* zeile = beschriftung(name, QString(), this);
    zeile->setWordWrap(true);
    warnfarbe(zeile);
    zeile->hide();
    return zeile;
}

void Lagerdialog::warnen(QLabel* zeile, const QString& text) {
    zeile->setText(text);
    // The accessible name carries the text, so screen readers announce the warning.
    zeile->setAccessibleName(text);
    // An empty text hides the label again.
    zeile->setVisible(!text.isEmpty());
}

QPushButton* Lagerdialog::schliessenKnopf() {
    QPushButton* k = knopf(QStringLiteral("schliessen"), QStringLiteral("S&chließen"), this);
    // Not auto-default, so Enter pressed elsewhere in the dialog does not close it.
    k->setAutoDefault(false);
    connect(k, &QPushButton::clicked, this, &QDialog::reject);
    return k;
}

void Lagerdialog::meldung(const QString& text, const QString& titel, Symbol symbol) {
    m_umgebung.dialoge.meldung(this, text, titel, symbol);
}

bool Lagerdialog::frage(const QString& text, const QString& titel) {
    return m_umgebung.dialoge.frage(this, text, titel);
}
