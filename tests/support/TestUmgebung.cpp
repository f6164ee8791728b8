/*
 * Test doubles and helpers for window tests. TestDialoge records every call in `aufrufe` and takes
 * each answer from the front of the queue for that call kind. An empty queue reports a non-fatal
 * gtest failure and gives a cancel-like result, so the test keeps running. TestUmgebung hands the
 * fakes to one Umgebung. Fensterprobe opens a child window on that environment, tracks it through
 * a QPointer and finds its controls by object name. DunklesSchema swaps the application palette
 * while it lives, and lesbarkeitPruefen checks the colours that the window's visible controls end
 * up with.
 */
#include "tests/support/TestUmgebung.h"

#include "numbers/Eingabefeld.h"
#include "windows/Kindfenster.h"
#include "windows/Verweis.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <cmath>

#include <gtest/gtest.h>

// `bei_meldung` runs before `waehrend_offen`, and both see the record already added to `aufrufe`.
void TestDialoge::meldung(QWidget*, const QString& text, const QString& titel, Symbol symbol) {
    aufrufe.push_back({Art::meldung, text, titel, symbol});
    if (bei_meldung)
        bei_meldung(aufrufe.back());
    if (waehrend_offen)
        waehrend_offen(aufrufe.back());
}

bool TestDialoge::frage(QWidget*, const QString& text, const QString& titel) {
    aufrufe.push_back({Art::frage, text, titel, Symbol::keins});
    if (waehrend_offen)
        waehrend_offen(aufrufe.back());
    // ADD_FAILURE is non-fatal, so the code under test carries on with No as the answer.
    if (antworten.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return false;
    }
    const bool ja = antworten.front();
    antworten.pop_front();
    return ja;
}

Aenderungswahl TestDialoge::aenderungenFrage(QWidget*, const QString& text, const QString& titel) {
    aufrufe.push_back({Art::aenderungen, text, titel, Symbol::keins});
    if (waehrend_offen)
        waehrend_offen(aufrufe.back());
    if (wahlen.empty()) {
        ADD_FAILURE() << "unexpected question about changes: " << text.toStdString();
        // Cancel is the answer that leaves the unsaved state untouched when no choice was
        // scripted.
        return Aenderungswahl::abbrechen;
    }
    const Aenderungswahl wahl = wahlen.front();
    wahlen.pop_front();
    return wahl;
}

std::optional<QString> TestDialoge::eingabe(QWidget*, const QString& aufforderung,
                                            const QString& titel) {
    aufrufe.push_back({Art::eingabe, aufforderung, titel, Symbol::keins});
    if (waehrend_offen)
        waehrend_offen(aufrufe.back());
    if (eingaben.empty()) {
        ADD_FAILURE() << "unexpected input box: " << aufforderung.toStdString();
        return std::nullopt;
    }
    std::optional<QString> antwort;
    // Swapping the front out of the queue avoids copying it before pop_front drops the slot.
    antwort.swap(eingaben.front());
    eingaben.pop_front();
    return antwort;
}

std::optional<QString> TestDialoge::dateiSpeichern(QWidget*, const QString& titel,
                                                   const QString& vorschlag, const QString&) {
    aufrufe.push_back({Art::datei, vorschlag, titel, Symbol::keins});
    if (dateien.empty()) {
        ADD_FAILURE() << "unexpected file question: " << titel.toStdString();
        return std::nullopt;
    }
    std::optional<QString> antwort;
    antwort.swap(dateien.front());
    dateien.pop_front();
    return antwort;
}

std::optional<QString> TestDialoge::ordnerWaehlen(QWidget*, const QString& titel,
                                                  const QString& vorschlag) {
    aufrufe.push_back({Art::ordner, vorschlag, titel, Symbol::keins});
    if (ordnerwahlen.empty()) {
        ADD_FAILURE() << "unexpected folder question: " << titel.toStdString();
        return std::nullopt;
    }
    std::optional<QString> antwort;
    antwort.swap(ordnerwahlen.front());
    ordnerwahlen.pop_front();
    return antwort;
}

bool TestDialoge::druckdialog(QWidget*, QPrinter& drucker) {
    // The printer's document name is kept in the `text` slot and the title stays empty, so a test
    // can tell which document was printed.
    aufrufe.push_back({Art::drucken, drucker.docName(), QString(), Symbol::keins});
    if (drucke.empty()) {
        ADD_FAILURE() << "unexpected print dialog";
        return false;
    }
    const std::optional<QString> datei = drucke.front();
    drucke.pop_front();
    // A scripted nullopt acts as Cancel, and the printer is left unchanged.
    if (!datei)
        return false;
    // Setting PDF output and a file name stands in for the user's "print to file", so a test can
    // read the output file afterwards.
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(*datei);
    return true;
}

// Builds a filtered copy in recording order, leaving `aufrufe` untouched.
std::vector<TestDialoge::Aufruf> TestDialoge::nur(Art art) const {
    std::vector<Aufruf> auswahl;
    for (const Aufruf& a : aufrufe) {
        if (a.art == art)
            auswahl.push_back(a);
    }
    return auswahl;
}

// Members are built in declaration order, so every fake and `ordner` exist before `umgebung` takes
// them. Putting `umgebung` earlier in the header would hand it unbuilt objects.
TestUmgebung::TestUmgebung()
    : umgebung{dialoge, shell, uhr, speicher, ablage_tragbar(ordner.pfad())} {}

void tippen(const QString& text, Qt::Key taste) {
    QWidget* ziel = QApplication::focusWidget();
    // In a void helper, ASSERT_NE returns only from `tippen`. The calling test goes on, with the
    // failure already recorded.
    ASSERT_NE(ziel, nullptr);
    QTest::keyClicks(ziel, text);
    QTest::keyClick(ziel, taste);
}

void TestUmgebung::speicherBelegen(const char* oben, const char* links, const char* gesamtmasse,
                                   const char* glycerindichte) {
    speicher.oben = oben;
    speicher.links = links;
    speicher.gesamtmasse = gesamtmasse;
    speicher.glycerindichte = glycerindichte;
}

void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

Fensterprobe::~Fensterprobe() {
    // If the window was already deleted, the QPointer holds null and deleting it does nothing.
    delete fenster.data();
}

void Fensterprobe::zeigen(Kindfenster* neu) {
    fenster = neu;
    neu->show();
    QApplication::setActiveWindow(neu);
    // `aktiv` becomes false if the window does not turn active within qWaitForWindowActive's
    // default timeout.
    aktiv = QTest::qWaitForWindowActive(neu);
}

namespace {
template <typename T> T* gefunden(const QPointer<Kindfenster>& fenster, const QString& name) {
    // A probe with no window, or a missing child, yields nullptr after a non-fatal failure, so
    // callers must check the pointer before use.
    T* kind = fenster ? fenster->findChild<T*>(name) : nullptr;
    EXPECT_NE(kind, nullptr) << "no control " << name.toStdString();
    return kind;
}
} // namespace

Eingabefeld* Fensterprobe::feld(const QString& name) const {
    return gefunden<Eingabefeld>(fenster, name);
}

QLabel* Fensterprobe::label(const QString& name) const {
    return gefunden<QLabel>(fenster, name);
}

QPushButton* Fensterprobe::knopf(const QString& name) const {
    return gefunden<QPushButton>(fenster, name);
}

QString Fensterprobe::text(const QString& labelname) const {
    const QLabel* l = fenster ? fenster->findChild<QLabel*>(labelname) : nullptr;
    // Returns a marker string without failing, so an equality check against the expected text
    // shows the absence in its own message.
    return l ? l->text() : QStringLiteral("<fehlt>");
}

DunklesSchema::DunklesSchema()
    : m_vorher(QApplication::palette()) {
    QPalette dunkel;
    const QColor fenster(45, 45, 45), feld(30, 30, 30), knopf(53, 53, 53), hell(235, 235, 235);
    // All three colour groups get the same colours, so an inactive or disabled window does not
    // fall back to the default light palette.
    for (auto gruppe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        dunkel.setColor(gruppe, QPalette::Window, fenster);
        dunkel.setColor(gruppe, QPalette::WindowText, hell);
        dunkel.setColor(gruppe, QPalette::Base, feld);
        dunkel.setColor(gruppe, QPalette::AlternateBase, fenster);
        dunkel.setColor(gruppe, QPalette::Text, hell);
        dunkel.setColor(gruppe, QPalette::Button, knopf);
        dunkel.setColor(gruppe, QPalette::ButtonText, hell);
        dunkel.setColor(gruppe, QPalette::Highlight, QColor(42, 130, 218));
        dunkel.setColor(gruppe, QPalette::HighlightedText, Qt::black);
        dunkel.setColor(gruppe, QPalette::Light, QColor(80, 80, 80));
        dunkel.setColor(gruppe, QPalette::Dark, QColor(20, 20, 20));
        dunkel.setColor(gruppe, QPalette::Link, QColor(42, 130, 218));
    }
    QApplication::setPalette(dunkel);
}

DunklesSchema::~DunklesSchema() {
    QApplication::setPalette(m_vorher);
}

double kontrast(const QColor& a, const QColor& b) {
    auto leuchtdichte = [](const QColor& c) {
        auto kanal = [](double v) {
            // Turns an sRGB channel in 0..1 into linear light: values up to 0.03928 are scaled
            // linearly, larger ones go through the 2.4 power curve.
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * kanal(c.redF()) + 0.7152 * kanal(c.greenF()) + 0.0722 * kanal(c.blueF());
    };
    const double la = leuchtdichte(a), lb = leuchtdichte(b);
    // The lighter colour always goes on top, so the ratio is at least 1. Black against white gives
    // (1 + 0.05) / (0 + 0.05) = 21, and any colour against itself gives 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void lesbarkeitPruefen(const QWidget& fenster, const QStringList& ausser) {
    struct Farben {
        QColor text;
        QColor grund;
    };
    int geprueft = 0;
    for (const QWidget* w : fenster.findChildren<QWidget*>()) {
        // isVisibleTo measures visibility relative to `fenster`, so controls are checked even when
        // the window itself is not shown.
        if (ausser.contains(w->objectName()) || !w->isVisibleTo(&fenster))
            continue;
        // The colours of the control when it can be used: a disabled one is dimmed on purpose.
        const QPalette& p = w->palette();
        constexpr auto aktiv = QPalette::Active;
        Farben f;
        // Only line edits, buttons and labels are checked, each with its matching foreground and
        // background roles. Every other widget is skipped and not counted.
        if (qobject_cast<const QLineEdit*>(w))
            f = {p.color(aktiv, QPalette::Text), p.color(aktiv, QPalette::Base)};
        else if (qobject_cast<const QPushButton*>(w))
            f = {p.color(aktiv, QPalette::ButtonText), p.color(aktiv, QPalette::Button)};
        else if (qobject_cast<const QLabel*>(w))
            f = {p.color(aktiv, QPalette::WindowText), p.color(aktiv, QPalette::Window)};
        else
            continue;
        ++geprueft;
        const std::string name = w->objectName().toStdString();
        // 4.5 is the threshold the test demands. The message names the control and both colours as
        // hex.
        EXPECT_GE(kontrast(f.text, f.grund), 4.5) << name << ": " << f.text.name().toStdString()
                                                  << " on " << f.grund.name().toStdString();
        // Links and warnings have colours of their own, fixed as well.
        if (!qobject_cast<const Verweis*>(w) && !w->property("warnung").toBool()) {
            // Controls exempt from the black-text rule still had their contrast checked above.
            EXPECT_EQ(f.text, QColor(Qt::black)) << name;
        }
    }
    // Keeps a window whose controls were all skipped or excluded from passing with nothing
    // checked.
    EXPECT_GT(geprueft, 0) << "no control checked";
}
