#include "tests/support/TestUmgebung.h"

#include "numbers/Eingabefeld.h"
#include "windows/Kindfenster.h"

#include <QApplication>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

void TestDialoge::meldung(QWidget*, const QString& text, const QString& titel, Symbol symbol) {
    aufrufe.push_back({Art::meldung, text, titel, symbol});
    if (bei_meldung)
        bei_meldung(aufrufe.back());
}

bool TestDialoge::frage(QWidget*, const QString& text, const QString& titel) {
    aufrufe.push_back({Art::frage, text, titel, Symbol::keins});
    if (antworten.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return false;
    }
    const bool ja = antworten.front();
    antworten.pop_front();
    return ja;
}

std::optional<QString> TestDialoge::eingabe(QWidget*, const QString& aufforderung,
                                            const QString& titel) {
    aufrufe.push_back({Art::eingabe, aufforderung, titel, Symbol::keins});
    if (eingaben.empty()) {
        ADD_FAILURE() << "unexpected input box: " << aufforderung.toStdString();
        return std::nullopt;
    }
    std::optional<QString> antwort;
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

bool TestDialoge::druckdialog(QWidget*, QPrinter& drucker) {
    aufrufe.push_back({Art::drucken, drucker.docName(), QString(), Symbol::keins});
    if (drucke.empty()) {
        ADD_FAILURE() << "unexpected print dialog";
        return false;
    }
    const std::optional<QString> datei = drucke.front();
    drucke.pop_front();
    if (!datei)
        return false;
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(*datei);
    return true;
}

std::vector<TestDialoge::Aufruf> TestDialoge::nur(Art art) const {
    std::vector<Aufruf> auswahl;
    for (const Aufruf& a : aufrufe) {
        if (a.art == art)
            auswahl.push_back(a);
    }
    return auswahl;
}

TestUmgebung::TestUmgebung()
    : umgebung{dialoge, shell, uhr, speicher, ablage_tragbar(ordner.pfad())} {}

void tippen(const QString& text, Qt::Key taste) {
    QWidget* ziel = QApplication::focusWidget();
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
    delete fenster.data();
}

void Fensterprobe::zeigen(Kindfenster* neu) {
    fenster = neu;
    neu->show();
    QApplication::setActiveWindow(neu);
    aktiv = QTest::qWaitForWindowActive(neu);
}

namespace {
template <typename T> T* gefunden(const QPointer<Kindfenster>& fenster, const QString& name) {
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
    return l ? l->text() : QStringLiteral("<fehlt>");
}
