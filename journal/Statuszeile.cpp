/*
 * Gives the status line its own accessible interface and announces each new text. A factory,
 * installed once with the first line, hands a StatusZugang to every object of class Statuszeile.
 * melden changes the text and then sends a text update and a name change, so a screen reader
 * speaks it.
 */
#include "journal/Statuszeile.h"

#include "windows/Textzugang.h"

namespace {

// What a screen reader gets of the line: a status bar named by its text, whose text can be read.
class StatusZugang : public Textzugang {
public:
    explicit StatusZugang(QLabel* zeile)
        : Textzugang(zeile, QAccessible::StatusBar) {}

    QString text(QAccessible::Text art) const override {
        // Name and value both give the label's current text, and other kinds are left to
        // Textzugang.
        if (art == QAccessible::Name || art == QAccessible::Value)
            return inhalt();
        return Textzugang::text(art);
    }
    using Textzugang::text;

protected:
    QString inhalt() const override { return static_cast<QLabel*>(widget())->text(); }
};

QAccessibleInterface* zugang(const QString& klasse, QObject* objekt) {
    if (klasse == QLatin1String("Statuszeile"))
        return new StatusZugang(static_cast<QLabel*>(objekt));
    return nullptr;
}

} // namespace

Statuszeile::Statuszeile(QWidget* eltern)
    : QLabel(eltern) {
    // A static initializer runs once, so a second status line does not install the factory again.
    static const bool zugang_bekannt = (QAccessible::installFactory(&zugang), true);
    Q_UNUSED(zugang_bekannt);
    setObjectName(QStringLiteral("status"));
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void Statuszeile::melden(const QString& neu) {
    const QString alt = text();
    // The same text again is neither set nor announced.
    if (neu == alt)
        return;
    setText(neu);
    // Old and new text from position 0, so the whole line counts as replaced. The name change that
    // follows reaches readers that follow the status bar by its name.
    QAccessibleTextUpdateEvent text_neu(this, 0, alt, neu);
    QAccessible::updateAccessibility(&text_neu);
    QAccessibleEvent name_neu(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name_neu);
}
