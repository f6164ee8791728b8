/*
 * Drives the Umesterungsfenster through simulated key presses and mouse clicks in both stages,
 * then checks labels, field colours and lock states, focus, window position and the four result
 * texts. FensterTest sits on the window probe. Its oeffnen fills the store, opens the window for a
 * stage and remembers that stage, so every index-based helper maps to that stage's field names.
 * The parameter structs each carry a name, which their stream operators print to identify each
 * case. The suites cover opening, field-by-field entry, unusable input, recalculation after a
 * result, and starting over in the middle of an entry. Messages are not shown but recorded in
 * t.dialoge, whose calls the tests count; its bei_meldung hook captures the window state at the
 * moment a message is raised.
 */
#include "windows/Umesterungsfenster.h"

#include "numbers/Eingabefeld.h"
#include "settings/Speicher.h"
#include "tests/support/TestUmgebung.h"
#include "tests/support/Zeilenname.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Stufe = Umesterungsfenster::Stufe;

// The one message text expected from every failing check; both the unusable-input suite and the
// recalculation suite compare against it.
const QString pruefmeldung = QString::fromUtf8("Mit diesen Zahlen ist keine Berechnung möglich !");

// The field names of a stage, in the order they are filled.
std::vector<QString> feldnamen(Stufe stufe) {
    // Only the first stage has six fields; any other stage gets the three shared ones, so the same
    // index means a different field depending on the stage.
    if (stufe == Stufe::erste)
        return {"einwaage", "ffa", "poz", "mf", "katkonz", "temp"};
    return {"einwaage", "katkonz", "temp"};
}

// The four result labels in the order meth, kat, methabsolout, kohabsolout.
struct Ergebnisse {
    QString meth, kat, methabsolout, kohabsolout;
    // The defaulted comparison compares all four strings, so one differing label fails the check;
    // the stream operator below lets gtest print both sides readably.
    bool operator==(const Ergebnisse&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Ergebnisse& e) {
    return os << "meth '" << e.meth.toStdString() << "', kat '" << e.kat.toStdString()
              << "', methabsolout '" << e.methabsolout.toStdString() << "', kohabsolout '"
              << e.kohabsolout.toStdString() << "'";
}

// The expected results while nothing has been computed, with all four texts default-constructed.
const Ergebnisse leer{};

// Replaces every point, not only the first: "1.2.3" becomes "1,2,3". The text is taken by value,
// so the caller's string is left as it was.
QString mit_komma(QString text) {
    return text.replace('.', ',');
}

class FensterTest : public testing::Test, public Fensterprobe {
protected:
    void oeffnen(Stufe stufe) {
        // The store is filled before the window opens; erwarteLadezustand later expects oben() to
        // report 2040 and links() to report 1920.
        t.speicherBelegen("2040", "1920");
        m_stufe = stufe;
        // m_stufe is set before opening because every helper that works by index or count reads it
        // to choose the field names.
        Fensterprobe::oeffnen<Umesterungsfenster>(stufe);
        ASSERT_TRUE(aktiv);
    }

    using Fensterprobe::feld;
    // Turns a position into the stage's field name, so index 1 is ffa in the first stage but
    // katkonz in the second; at() throws for an index past the field count.
    Eingabefeld* feld(std::size_t index) const { return feld(feldnamen(m_stufe).at(index)); }
    Eingabefeld* erstes() const { return feld(QStringLiteral("einwaage")); }
    Eingabefeld* letztes() const { return feld(QStringLiteral("temp")); }
    std::size_t anzahl() const { return feldnamen(m_stufe).size(); }

    // Yields an empty string when no label of that name is found, so a missing label compares like
    // an empty result instead of dereferencing null.
    QString text(const char* name) const {
        const QLabel* l = label(QString::fromUtf8(name));
        return l ? l->text() : QString();
    }
    Ergebnisse ergebnisse() const {
        return {text("meth"), text("kat"), text("methabsolout"), text("kohabsolout")};
    }
    // Reads every field's current text in stage order; the unusable-input test calls it from the
    // message hook to see the texts at that moment.
    std::vector<QString> feldtexte() const {
        std::vector<QString> texte;
        for (std::size_t i = 0; i < anzahl(); ++i)
            texte.push_back(feld(i)->text());
        return texte;
    }

    // Types the text into the field as the user does and confirms it.
    void eingeben(std::size_t index, const QString& text, Qt::Key taste = Qt::Key_Return) {
        // keyClicks sends the text character by character; the following key is what confirms the
        // field, and the tests use both Return and Tab for it.
        QTest::keyClicks(feld(index), text);
        QTest::keyClick(feld(index), taste);
    }

    // Replaces the text of an editable field: a click into it, then erased and retyped.
    void ueberschreiben(std::size_t index, const QString& text) {
        // The click gives the field focus, and End puts the cursor at the end so that one
        // Backspace per character erases all of it. The count is read once before the loop because
        // the text shrinks as it goes.
        Eingabefeld* f = feld(index);
        QTest::mouseClick(f, Qt::LeftButton);
        QTest::keyClick(f, Qt::Key_End);
        for (qsizetype n = f->text().size(); n > 0; --n)
            QTest::keyClick(f, Qt::Key_Backspace);
        QTest::keyClicks(f, text);
        EXPECT_EQ(f->text(), text) << "the field did not take the text";
    }

    // Confirms the last field again, after clicking into it.
    void neuBerechnen(Qt::Key taste = Qt::Key_Return) {
        // Clicking the last field first means the recomputation is always started from that field,
        // wherever the focus was before.
        QTest::mouseClick(letztes(), Qt::LeftButton);
        QTest::keyClick(letztes(), taste);
    }

    // The looks of opening and of every start over: empty fields, the first active, the others
    // grey and locked, no results, the window at the store's position.
    void erwarteLadezustand() {
        // Index 0 must be neither grey nor read-only; every other index must be both.
        for (std::size_t i = 0; i < anzahl(); ++i) {
            SCOPED_TRACE(feldnamen(m_stufe)[i].toStdString());
            EXPECT_EQ(feld(i)->text(), QString());
            EXPECT_EQ(feld(i)->istGrau(), i != 0);
            EXPECT_EQ(feld(i)->isReadOnly(), i != 0);
        }
        EXPECT_EQ(ergebnisse(), leer);
        EXPECT_EQ(fenster->oben(), 2040);
        EXPECT_EQ(fenster->links(), 1920);
        // The expected position after opening or starting over. Two tests first move the window to
        // (300, 250), so this checks that the window is placed again rather than left where it was
        // moved.
        EXPECT_EQ(fenster->pos(), QPoint(128, 136));
    }

    // Stays at the first stage until oeffnen sets it.
    Stufe m_stufe = Stufe::erste;
};

// ---- what the window shows when it opens --------------------------------------------------

struct Aufbau {
    Stufe stufe;
    const char* name;
    const char* titel;
    // Pairs of label object name and expected label text, checked one by one when the window
    // opens.
    std::vector<std::pair<const char*, const char*>> beschriftungen;
};

// Only the name is printed, so gtest shows a short case name instead of the whole struct.
std::ostream& operator<<(std::ostream& os, const Aufbau& a) {
    return os << a.name;
}

class Oeffnen : public FensterTest, public testing::WithParamInterface<Aufbau> {};

TEST_P(Oeffnen, ZeigtBeschriftungenLeereFelderUndFokusInEinwaage) {
    const Aufbau& a = GetParam();
    oeffnen(a.stufe);
    EXPECT_EQ(fenster->objectName(), QString::fromUtf8(a.name));
    EXPECT_EQ(fenster->windowTitle(), QString::fromUtf8(a.titel));
    for (const auto& [label, beschriftung] : a.beschriftungen)
        EXPECT_EQ(text(label), QString::fromUtf8(beschriftung)) << label;
    // Only the presence of the two frames named Line1 and Line2 is checked, not how they look.
    EXPECT_NE(fenster->findChild<QFrame*>("Line1"), nullptr);
    EXPECT_NE(fenster->findChild<QFrame*>("Line2"), nullptr);
    auto* zurueck = fenster->findChild<QPushButton*>(QString::fromUtf8("zurück"));
    ASSERT_NE(zurueck, nullptr);
    EXPECT_EQ(zurueck->text(), QStringLiteral("Zurück"));
    // The number of Eingabefeld children must equal the stage's field count, which keeps feldnamen
    // and the window in step.
    EXPECT_EQ(fenster->findChildren<Eingabefeld*>().size(), static_cast<qsizetype>(anzahl()));
    erwarteLadezustand();
    EXPECT_EQ(QApplication::focusWidget(), erstes());
}

// The four result titles both stages share; they are appended after each stage's own field labels.
const std::vector<std::pair<const char*, const char*>> ergebnistitel = {
    {"Label7", "Methanol"},
    {"Label9", "Katalysator"},
    {"Label8", "Methanol gesamt"},
    {"Label10", "KOH - Anteil"},
};

std::vector<std::pair<const char*, const char*>>
mit_ergebnistiteln(std::vector<std::pair<const char*, const char*>> eingaben) {
    // Appends to the copy taken by value and returns it, so each Aufbau gets its own complete
    // list.
    eingaben.insert(eingaben.end(), ergebnistitel.begin(), ergebnistitel.end());
    return eingaben;
}

INSTANTIATE_TEST_SUITE_P(
    Stufen, Oeffnen,
    testing::Values(Aufbau{Stufe::erste, "erste_umest", "Berechnung - erste Umesterung",
                           mit_ergebnistiteln({{"Label1", "Einwaage Öl in g"},
                                               {"Label2", "freie Fettsäure in %"},
                                               {"Label4", "Peroxidzahl"},
                                               {"Label3", "Methanolfaktor"},
                                               {"Label5", "Katalysatorkonzentration"},
                                               {"Label6", "Temperatur 1. Umesterung"}})},
                    Aufbau{Stufe::zweite, "zweite_umest", "Berechnung - zweite Umesterung",
                           mit_ergebnistiteln({{"Label1", "Einwaage von 1. Umesterung in g"},
                                               {"Label5", "Katalysatorkonzentration"},
                                               {"Label6", "Temperatur 2. Umesterung"}})}),
    Zeilenname());

// ---- typing a batch field by field ------------------------------------------------------

struct Beispiel {
    const char* name;
    Stufe stufe;
    std::vector<QString> eingaben;
    Qt::Key taste; // Enter or Tab, for every field
    Ergebnisse soll;
};

std::ostream& operator<<(std::ostream& os, const Beispiel& b) {
    return os << b.name;
}

class Eintippen : public FensterTest, public testing::WithParamInterface<Beispiel> {};

// Every confirmation greys its field and leaves it editable; the next one opens and takes the
// focus; nothing is checked before the last field. The last field greys itself, re-opens the
// first, keeps the focus and computes.
TEST_P(Eintippen, ZeigtDieErgebnisseUndLaesstJedesFeldBearbeitbar) {
    const Beispiel& b = GetParam();
    oeffnen(b.stufe);
    const std::size_t n = anzahl();
    ASSERT_EQ(b.eingaben.size(), n);
    // The last field is left out because its confirmation computes the results; writing the
    // condition as i + 1 < n rather than i < n - 1 cannot wrap around for an unsigned n of 0.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        SCOPED_TRACE(feldnamen(b.stufe)[i].toStdString());
        eingeben(i, b.eingaben[i], b.taste);
        EXPECT_TRUE(feld(i)->istGrau());
        EXPECT_FALSE(feld(i)->isReadOnly());
        EXPECT_FALSE(feld(i + 1)->istGrau());
        EXPECT_FALSE(feld(i + 1)->isReadOnly());
        EXPECT_EQ(QApplication::focusWidget(), feld(i + 1));
        // Every field beyond the newly opened one must still be both locked and grey.
        for (std::size_t k = i + 2; k < n; ++k)
            EXPECT_TRUE(feld(k)->isReadOnly() && feld(k)->istGrau());
        EXPECT_EQ(feld(i)->text(), b.eingaben[i]); // untouched until the last field
        EXPECT_EQ(ergebnisse(), leer);
    }
    eingeben(n - 1, b.eingaben[n - 1], b.taste);

    // Usable input must not raise any message.
    EXPECT_TRUE(t.dialoge.aufrufe.empty());
    EXPECT_EQ(ergebnisse(), b.soll);
    EXPECT_EQ(QApplication::focusWidget(), letztes());
    EXPECT_TRUE(letztes()->istGrau());
    EXPECT_FALSE(erstes()->istGrau());
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_FALSE(feld(i)->isReadOnly()) << i;
        // After the computation every field shows its text with points turned into commas; for
        // example, "12.5" now reads "12,5".
        EXPECT_EQ(feld(i)->text(), mit_komma(b.eingaben[i])) << i;
        // The middle fields keep the grey they got when they were confirmed; the first and last
        // are checked above.
        if (i != 0 && i + 1 != n) {
            EXPECT_TRUE(feld(i)->istGrau()) << i;
        }
    }
}

// The one spelling of a thousand with a point, shared by a first-stage and a second-stage case.
const QString tausend_mit_punkt = QStringLiteral("1.000");

// Comparing cases shows which inputs drive which result. In the first stage, changing katkonz from
// 90 to 32 moves meth from 218,86 g to 198,22 g and kat from 11,39 g to 32,03 g, while the third
// result follows mf: 220 gives "220 g" and 1 gives "1 g".
INSTANTIATE_TEST_SUITE_P(Beispiele, Eintippen,
                         testing::Values(Beispiel{"erste_Beispiel_Enter",
                                                  Stufe::erste,
                                                  {"1000", "2", "5", "220", "90", "50"},
                                                  Qt::Key_Return,
                                                  {"218,86 g", "11,39 g", "220 g", "10,25 g"}},
                                         Beispiel{"erste_Beispiel_Tab",
                                                  Stufe::erste,
                                                  {"1000", "2", "5", "220", "90", "50"},
                                                  Qt::Key_Tab,
                                                  {"218,86 g", "11,39 g", "220 g", "10,25 g"}},
                                         Beispiel{"erste_K32",
                                                  Stufe::erste,
                                                  {"1000", "2", "5", "220", "32", "50"},
                                                  Qt::Key_Tab,
                                                  {"198,22 g", "32,03 g", "220 g", "10,25 g"}},
                                         Beispiel{"erste_MF1_meth_negativ",
                                                  Stufe::erste,
                                                  {"1000", "2", "5", "1", "90", "50"},
                                                  Qt::Key_Return,
                                                  {"-0,14 g", "11,39 g", "1 g", "10,25 g"}},
                                         // 12.5 becomes 12,5 and counts as twelve and a half.
                                         Beispiel{"erste_Punkt_als_Komma",
                                                  Stufe::erste,
                                                  {"1000", "12.5", "5", "220", "90", "50"},
                                                  Qt::Key_Return,
                                                  {"216,54 g", "34,56 g", "220 g", "31,1 g"}},
                                         // 1.000 becomes 1,000 and counts as 1, not as a thousand.
                                         Beispiel{"erste_1_000_ist_eins",
                                                  Stufe::erste,
                                                  {tausend_mit_punkt, "2", "5", "220", "90", "50"},
                                                  Qt::Key_Tab,
                                                  {"0,22 g", "0,01 g", "0,22 g", "0,01 g"}},
                                         Beispiel{"zweite_Beispiel_Enter",
                                                  Stufe::zweite,
                                                  {"1000", "90", "50"},
                                                  Qt::Key_Return,
                                                  {"14,91 g", "0,91 g", "16,64 g", "0,82 g"}},
                                         Beispiel{"zweite_K32_Tab",
                                                  Stufe::zweite,
                                                  {"1000", "32", "50"},
                                                  Qt::Key_Tab,
                                                  {"13,26 g", "2,56 g", "16,64 g", "0,82 g"}},
                                         Beispiel{"zweite_E100_K30_T30",
                                                  Stufe::zweite,
                                                  {"100", "30", "30"},
                                                  Qt::Key_Return,
                                                  {"1,23 g", "0,33 g", "1,66 g", "0,1 g"}},
                                         Beispiel{"zweite_E2038_K10_T20",
                                                  Stufe::zweite,
                                                  {"2038", "10", "20"},
                                                  Qt::Key_Tab,
                                                  {"9,6 g", "22,1 g", "33,91 g", "2,21 g"}},
                                         Beispiel{"zweite_E200_K5_T20_meth_null",
                                                  Stufe::zweite,
                                                  {"200", "5", "20"},
                                                  Qt::Key_Return,
                                                  {"0 g", "4,4 g", "3,33 g", "0,22 g"}},
                                         Beispiel{"zweite_T145",
                                                  Stufe::zweite,
                                                  {"1000", "90", "145"},
                                                  Qt::Key_Return,
                                                  {"16,64 g", "0 g", "16,64 g", "0 g"}},
                                         Beispiel{"zweite_T295_negativ",
                                                  Stufe::zweite,
                                                  {"1000", "90", "295"},
                                                  Qt::Key_Tab,
                                                  {"19,38 g", "-1,44 g", "16,64 g", "-1,3 g"}},
                                         Beispiel{"zweite_1_000_ist_eins",
                                                  Stufe::zweite,
                                                  {tausend_mit_punkt, "90", "50"},
                                                  Qt::Key_Return,
                                                  {"0,02 g", "0 g", "0,02 g", "0 g"}},
                                         // The smallest values of the edge cases pass the check.
                                         Beispiel{"zweite_0_5_mit_Punkt",
                                                  Stufe::zweite,
                                                  {"0.5", "0,5", "0.5"},
                                                  Qt::Key_Tab,
                                                  {"0,01 g", "0 g", "0,01 g", "0 g"}}),
                         Zeilenname());

// ---- inputs that cannot be used ---------------------------------------------------------

struct Fehlerfall {
    const char* name;
    Stufe stufe;
    std::vector<QString> eingaben; // every other field is a usable number written with a point
};

std::ostream& operator<<(std::ostream& os, const Fehlerfall& f) {
    return os << f.name;
}

class Fehleingabe : public FensterTest, public testing::WithParamInterface<Fehlerfall> {};

// One message, the same for letters, empty fields, 0 and negatives; before it, every field
// has had its points turned into commas; after it the window is as on opening, with the focus
// left in the locked last field.
TEST_P(Fehleingabe, MeldetEinmalUndBeginntNeu) {
    const Fehlerfall& f = GetParam();
    oeffnen(f.stufe);
    // The window is moved away first so that the final check proves it is placed at the start
    // position again.
    fenster->move(300, 250);

    std::vector<QString> texte_bei_meldung;
    Ergebnisse ergebnisse_bei_meldung;
    // The hook runs when the message is recorded, before the window resets, so it captures the
    // field texts and results as they were at that moment.
    t.dialoge.bei_meldung = [&](const TestDialoge::Aufruf&) {
        texte_bei_meldung = feldtexte();
        ergebnisse_bei_meldung = ergebnisse();
    };
    for (std::size_t i = 0; i < anzahl(); ++i) {
        // Even indices are confirmed with Return and odd ones with Tab, so both keys are shown to
        // reach the check.
        eingeben(i, f.eingaben[i], i % 2 ? Qt::Key_Tab : Qt::Key_Return);
        if (i + 1 < anzahl()) {
            EXPECT_TRUE(t.dialoge.aufrufe.empty()) << "checked before the last field";
        }
    }

    // This is a fatal assertion because front() below needs at least one recorded call.
    ASSERT_EQ(t.dialoge.aufrufe.size(), 1u);
    const auto& meldung = t.dialoge.aufrufe.front();
    EXPECT_EQ(meldung.art, TestDialoge::Art::meldung);
    EXPECT_EQ(meldung.text, pruefmeldung);
    EXPECT_EQ(meldung.titel, QStringLiteral("Fehler !"));
    EXPECT_EQ(meldung.symbol, Symbol::keins);
    std::vector<QString> erwartet;
    for (const QString& e : f.eingaben)
        erwartet.push_back(mit_komma(e));
    // The texts at the moment of the message are the inputs with points turned into commas; for
    // example, "1.2.3" is expected as "1,2,3", and "-0,5" stays as typed.
    EXPECT_EQ(texte_bei_meldung, erwartet);
    EXPECT_EQ(ergebnisse_bei_meldung, leer);

    erwarteLadezustand();
    // The focus stays in the last field even though that field is locked and grey again.
    EXPECT_EQ(QApplication::focusWidget(), letztes());
}

// Each case has exactly one bad field, with the others usable. For example, in the first-stage
// zero-in-ffa case, "1.000" counts as 1 and passes, so ffa's 0 is what fails; "9O" contains the
// letter O, not a zero.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Fehleingabe,
    testing::Values(
        Fehlerfall{"erste_Buchstaben_in_einwaage",
                   Stufe::erste,
                   {"abc", "2.0", "5.0", "220.0", "90.0", "50.0"}},
        Fehlerfall{"erste_null_in_ffa", Stufe::erste, {"1.000", "0", "5", "220", "90", "50.0"}},
        Fehlerfall{
            "erste_null_mit_Punkt_in_poz", Stufe::erste, {"1000", "2", "0.0", "220", "90", "50.0"}},
        Fehlerfall{"erste_negativ_in_mf", Stufe::erste, {"1000", "2", "5", "-3", "90", "50.0"}},
        Fehlerfall{"erste_leer_katkonz", Stufe::erste, {"1000", "2.5", "5", "220", "", "50"}},
        Fehlerfall{
            "erste_zwei_Punkte_in_temp", Stufe::erste, {"1000", "2", "5", "220", "90", "1.2.3"}},
        // Only the first failing field is reported: one message, not two.
        Fehlerfall{"erste_zwei_Fehler", Stufe::erste, {"0", "2", "5", "220", "90", "x"}},
        Fehlerfall{"zweite_null_in_einwaage", Stufe::zweite, {"0", "90.0", "50.0"}},
        Fehlerfall{"zweite_Buchstaben_in_katkonz", Stufe::zweite, {"1000", "9O", "50.0"}},
        Fehlerfall{"zweite_negativ_in_temp", Stufe::zweite, {"1000.5", "90", "-0,5"}},
        Fehlerfall{"zweite_leer_temp", Stufe::zweite, {"1000", "90.5", ""}}),
    Zeilenname());

// ---- after a result ---------------------------------------------------------------------

struct Nachrechnung {
    const char* name;
    Stufe stufe;
    std::vector<QString> eingaben;
    Ergebnisse soll;
    std::size_t katkonz; // index of the catalyst concentration
    Ergebnisse soll_k32; // the same batch with K 32
};

std::ostream& operator<<(std::ostream& os, const Nachrechnung& n) {
    return os << n.name;
}

class NachDemErgebnis : public FensterTest, public testing::WithParamInterface<Nachrechnung> {
protected:
    // Enters a whole batch with Return for every field. The fatal assertion ends only this helper,
    // and the tests rely on the results matching before they go on.
    void berechnet() {
        oeffnen(GetParam().stufe);
        for (std::size_t i = 0; i < anzahl(); ++i)
            eingeben(i, GetParam().eingaben[i]);
        ASSERT_EQ(ergebnisse(), GetParam().soll);
    }
};

TEST_P(NachDemErgebnis, LetztesFeldNochmalBestaetigtRechnetMitDenTextenWieSieStehen) {
    berechnet();
    // Confirming the last field again with unchanged texts must give the same results.
    neuBerechnen(Qt::Key_Tab);
    EXPECT_EQ(ergebnisse(), GetParam().soll);

    // Overwriting katkonz on its own must not recompute anything; only confirming the last field
    // does.
    ueberschreiben(GetParam().katkonz, QStringLiteral("32"));
    EXPECT_EQ(ergebnisse(), GetParam().soll) << "computed before the last field";
    neuBerechnen(Qt::Key_Return);
    EXPECT_EQ(ergebnisse(), GetParam().soll_k32);
    EXPECT_TRUE(t.dialoge.aufrufe.empty());
}

TEST_P(NachDemErgebnis, FehlerBeimNachrechnenLeertAuchDieErgebnisse) {
    berechnet();
    // A concentration of 0 fails the check, so the recomputation resets the window, including the
    // results already shown.
    ueberschreiben(GetParam().katkonz, QStringLiteral("0"));
    neuBerechnen();
    ASSERT_EQ(t.dialoge.aufrufe.size(), 1u);
    EXPECT_EQ(t.dialoge.aufrufe.front().text, pruefmeldung);
    erwarteLadezustand();
}

TEST_P(NachDemErgebnis, KlickInEinwaageLeertAllesUndPlatziertNeu) {
    berechnet();
    fenster->move(300, 250);
    // A single click into einwaage is enough to empty everything and return the window to its
    // start position.
    QTest::mouseClick(erstes(), Qt::LeftButton);
    erwarteLadezustand();
    EXPECT_EQ(QApplication::focusWidget(), erstes());
    EXPECT_TRUE(t.dialoge.aufrufe.empty());

    // The new batch is entered from the start as on opening.
    for (std::size_t i = 0; i < anzahl(); ++i)
        eingeben(i, GetParam().eingaben[i], Qt::Key_Tab);
    EXPECT_EQ(ergebnisse(), GetParam().soll);
}

// The katkonz index is 4 in the first stage and 1 in the second, matching the order in feldnamen;
// the K 32 results equal the matching Eintippen cases.
INSTANTIATE_TEST_SUITE_P(Stufen, NachDemErgebnis,
                         testing::Values(Nachrechnung{"erste",
                                                      Stufe::erste,
                                                      {"1000", "2", "5", "220", "90", "50"},
                                                      {"218,86 g", "11,39 g", "220 g", "10,25 g"},
                                                      4,
                                                      {"198,22 g", "32,03 g", "220 g", "10,25 g"}},
                                         Nachrechnung{"zweite",
                                                      Stufe::zweite,
                                                      {"1000", "90", "50"},
                                                      {"14,91 g", "0,91 g", "16,64 g", "0,82 g"},
                                                      1,
                                                      {"13,26 g", "2,56 g", "16,64 g", "0,82 g"}}),
                         Zeilenname());

// ---- a click into the first field in the middle of an entry -----------------------------

class Neubeginn : public FensterTest, public testing::WithParamInterface<Stufe> {};

// The start over restores the looks of opening: the field reached so far turns grey and locked
// again, not only the texts are emptied.
TEST_P(Neubeginn, KlickInEinwaageMittenInDerEingabeStelltDieAnfangsfarbenHer) {
    oeffnen(GetParam());
    eingeben(0, QStringLiteral("1000"));
    eingeben(1, QStringLiteral("90"));
    // After two confirmations the third field must be open, so that the reset below has something
    // to undo.
    ASSERT_FALSE(feld(2)->istGrau());
    QTest::mouseClick(erstes(), Qt::LeftButton);
    erwarteLadezustand();
    EXPECT_EQ(QApplication::focusWidget(), erstes());
    // Typing into a locked field must leave it empty, which proves the read-only state came back
    // along with the colours.
    QTest::keyClicks(feld(1), QStringLiteral("5"));
    EXPECT_EQ(feld(1)->text(), QString()) << "a waiting field takes no text";
}

INSTANTIATE_TEST_SUITE_P(Stufen, Neubeginn, testing::Values(Stufe::erste, Stufe::zweite),
                         [](const testing::TestParamInfo<Stufe>& info) {
                             // Gives the cases readable names; every stage other than the first is
                             // named zweite.
                             return std::string(info.param == Stufe::erste ? "erste" : "zweite");
                         });

} // namespace
