/*
 * Drives the glycerin settings window through a test environment. Each input box is answered from
 * a queue filled before the button click, and afterwards the tests check the dialogs shown, the
 * settings file's bytes, the store and the window's two read-only fields. Every test starts from
 * the store set in SetUp and from datei_vorher written to system.ini. An accepted change rewrites
 * only its own line, with density as a thousandfold integer of the g/cm3 value, and puts the comma
 * form into the store and the window; a rejected, cancelled or unwritable change leaves all three
 * as they were. Further tests cover placement, the loading calculation, reloading and a separate
 * settings folder.
 */
#include "windows/glycerinsetup_fenster.h"

#include "numbers/Eingabefeld.h"
#include "settings/Speicher.h"
#include "settings/einstellungen.h"
#include "tests/support/TestUmgebung.h"
#include "tests/support/Zeilenname.h"
#include "windows/bausteine.h"
#include "windows/glycerin_berechnung.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using Art = TestDialoge::Art;

// Shown after each accepted change; the write-error tests require a message other than this one.
const QString erfolg = QStringLiteral("Die Einstellung wurde erfolgreich geändert !");

// A settings file as the program ships it, with a line of the user's own and an empty line,
// which every write must leave as they are.
const std::string datei_vorher = "[Setup]\r\n"
                                 "glycerindichte=1260\r\n"
                                 "gesamtmasse=41000\r\n"
                                 "; von Hand\r\n"
                                 "\r\n"
                                 "[Fenster]\r\n"
                                 "top=2040\r\n"
                                 "left=1920\r\n";

// The file with one line replaced.
std::string mit_zeile(const std::string& alt, const std::string& neu) {
    // Searching for the line with its CR LF matches a whole line, and replacing only alt.size()
    // characters keeps the CR LF. alt must be a line of datei_vorher, or find gives npos and
    // replace throws std::out_of_range.
    std::string bytes = datei_vorher;
    const auto stelle = bytes.find(alt + "\r\n");
    bytes.replace(stelle, alt.size(), neu);
    return bytes;
}

class Glycerinsetup : public testing::Test, public Fensterprobe {
protected:
    // These values reappear below as the window offsets (2040 + 945, 1920 + 60) and as the fields
    // "41000" and "1,26"; the file is rewritten for each test, so no change carries over.
    void SetUp() override {
        t.speicherBelegen("2040", "1920", "41000", "1,26");
        datei_schreiben(datei, datei_vorher);
    }
    // QPointer turns null once the calculator is deleted, so this deletes nothing after
    // zuladungFuer and only removes a calculator still alive.
    void TearDown() override { delete rechner.data(); }

    void oeffnen() {
        // ASSERT_TRUE here ends only this helper, not the calling test.
        Fensterprobe::oeffnen<glycerinsetup_fenster>();
        ASSERT_TRUE(aktiv);
    }

    // The two read-only value fields of the window.
    QLineEdit* anzeige(const char* name) const { return fenster->findChild<QLineEdit*>(name); }
    QPushButton* knopf(const char* name) const {
        // Button names hold umlauts, so they are converted from UTF-8 before the lookup.
        return Fensterprobe::knopf(QString::fromUtf8(name));
    }

    // Clicks the button; the input box gets the answer (nothing: Cancel).
    void aendern(const char* knopfname, std::optional<QString> antwort) {
        // The answer is queued before the click, because the input box opens while the click is
        // handled and takes its answer from the queue.
        t.dialoge.eingaben.push_back(std::move(antwort));
        QTest::mouseClick(knopf(knopfname), Qt::LeftButton);
    }

    // Every message box of the window has an empty title and no icon.
    void erwarteMeldungen(const std::vector<QString>& texte) const {
        const auto meldungen = t.dialoge.nur(Art::meldung);
        // The counts must match first, so an extra or missing message fails here and the loop
        // never indexes past either list.
        ASSERT_EQ(meldungen.size(), texte.size());
        for (std::size_t i = 0; i < texte.size(); ++i) {
            EXPECT_EQ(meldungen[i].text, texte[i]);
            EXPECT_EQ(meldungen[i].titel, "");
            EXPECT_EQ(meldungen[i].symbol, Symbol::keins);
        }
    }

    // Nothing changed: the file byte for byte, the store, the window's fields.
    void erwarteUnveraendert() const {
        // datei_vorher is the reference, so a rewrite that drops a CR or moves a line fails here.
        EXPECT_EQ(datei_bytes(datei), datei_vorher);
        EXPECT_EQ(t.speicher.glycerindichte, "1,26");
        EXPECT_EQ(t.speicher.gesamtmasse, "41000");
        EXPECT_EQ(anzeige("dichte")->text(), "1,26");
        EXPECT_EQ(anzeige("gesamtmasse")->text(), "41000");
    }

    // The loading window as the main window opens it, after this window has gone back.
    QString zuladungFuer(const char* leermasse) {
        // A fresh calculator is built each time so it reads the store as it stands now; Return
        // after typing the empty mass triggers the computation whose rounded result the label
        // shows.
        rechner = new glycerin_berechnung(t.umgebung);
        rechner->show();
        auto* feld = rechner->findChild<Eingabefeld*>("leermasse");
        QTest::keyClicks(feld, leermasse);
        QTest::keyClick(feld, Qt::Key_Return);
        const QString ergebnis = rechner->findChild<QLabel*>("zuladung")->text();
        delete rechner.data();
        return ergebnis;
    }

    // Initialised after the base classes, so t already exists when its path is taken.
    const std::filesystem::path datei = t.pfad("system.ini");
    QPointer<glycerin_berechnung> rechner;
};

bool grau(const QLineEdit* f) {
    // A field counts as grey when its base colour equals the window grey.
    return f->palette().color(QPalette::Base) == fenstergrau();
}

TEST_F(Glycerinsetup, ZeigtDenSpeicherVersetztUeberDemHauptfenster) {
    oeffnen();
    EXPECT_EQ(fenster->objectName(), "glycerinsetup_fenster");
    EXPECT_EQ(fenster->windowTitle(), "Glycerineinstellungen");
    EXPECT_EQ(fenster->rueckkehr(), Rueckkehr::freigebend);
    // The window sits 945 below and 60 to the right of the stored main window position.
    EXPECT_EQ(fenster->oben(), 2040 + 945);
    EXPECT_EQ(fenster->links(), 1920 + 60);
    // Label texts are compared character for character, padding and colons included.
    EXPECT_EQ(fenster->findChild<QLabel*>("Label1")->text(),
              "Glycerindichte in g/cm3:             :");
    EXPECT_EQ(fenster->findChild<QLabel*>("Label2")->text(),
              "max. Gesamtgewicht des Fahrzeugs in kg     :");
    EXPECT_EQ(anzeige("dichte")->text(), "1,26");
    EXPECT_EQ(anzeige("gesamtmasse")->text(), "41000");
    for (const char* name : {"dichte", "gesamtmasse"}) {
        EXPECT_TRUE(anzeige(name)->isReadOnly()) << name;
        EXPECT_TRUE(grau(anzeige(name))) << name;
    }
    EXPECT_EQ(knopf("g_ändern")->text(), "ändern");
    EXPECT_EQ(knopf("m_ändern")->text(), "ändern");
    EXPECT_EQ(knopf("zurück")->text(), "Zurück");
}

// angenommen means the success message and new values; zu_niedrig and zu_hoch mean the setting's
// own message; still means no message at all. Every outcome except angenommen leaves file, store
// and window unchanged.
enum class Ausgang { angenommen, zu_niedrig, zu_hoch, still };

// Declared ahead so a case can point at the setting whose table it belongs to.
struct Einstellung;

// datei and speicher default to empty strings, so rejected rows leave them out.
struct Aenderungsfall {
    const char* name;
    std::optional<QString> antwort; // nothing: Cancel
    Ausgang ausgang;
    const char* datei = "";                   // the new value in the file
    const char* speicher = "";                // the new value in the store and the window
    const Einstellung* einstellung = nullptr; // set by the table it stands in
};

// Names the case in test listings.
void PrintTo(const Aenderungsfall& f, std::ostream* os) {
    // Long answers such as the 400 nines are printed as their length to keep listings short.
    if (!f.antwort)
        *os << "Abbrechen";
    else if (f.antwort->size() > 20)
        *os << f.antwort->size() << " characters";
    else
        *os << '"' << f.antwort->toStdString() << '"';
}

// One of the two settings: its button and input box, its line in the file, its field in the
// store and the window, and the other setting, which a change of this one leaves alone.
struct Einstellung {
    const char* knopf;
    const char* aufforderung;
    const char* titel;
    const char* zeile; // its line in the file before the change
    const char* schluessel;
    // Pointer to the member of Speicher this setting fills, read as t.speicher.*feld.
    std::string Speicher::*feld;
    const char* anzeige;
    // The other setting's member, checked to still hold anderer_wert after this one changes.
    std::string Speicher::*anderes_feld;
    const char* andere_anzeige;
    const char* anderer_wert;
    const char* zu_niedrig;
    const char* zu_hoch;
};

// The file holds the density in thousandths of g/cm3 ("1260" for 1,26), while the store holds the
// comma text.
const Einstellung dichte{"g_ändern",
                         "Bitte geben Sie die neue Glycerindichte ein !",
                         "Dichte ändern !",
                         "glycerindichte=1260",
                         "glycerindichte",
                         &Speicher::glycerindichte,
                         "dichte",
                         &Speicher::gesamtmasse,
                         "gesamtmasse",
                         "41000",
                         "Die Glycerindichte ist zu niedrig ! Bitte überprüfen !",
                         "Die Glycerindichte ist zu hoch ! Bitte überprüfen !"};

// Total mass is the same integer in file and store; this entry names dichte as the setting left
// alone.
const Einstellung masse{"m_ändern",
                        "Bitte geben Sie die neue zul. Gesamtmasse in kg ein !",
                        "Gesamtmasse ändern !",
                        "gesamtmasse=41000",
                        "gesamtmasse",
                        &Speicher::gesamtmasse,
                        "gesamtmasse",
                        &Speicher::glycerindichte,
                        "dichte",
                        "1,26",
                        "Die Gesamtmasse ist zu niedrig ! Bitte überprüfen !",
                        "Die Gesamtmasse ist zu hoch ! Bitte überprüfen !"};

class Aendern : public Glycerinsetup, public testing::WithParamInterface<Aenderungsfall> {};

// Each row opens the window, answers one input box and then checks the outcome for the setting its
// table named.
TEST_P(Aendern, PruefenSchreibenMelden) {
    const Aenderungsfall& f = GetParam();
    const Einstellung& e = *f.einstellung;
    oeffnen();
    aendern(e.knopf, f.antwort);

    const auto eingaben = t.dialoge.nur(Art::eingabe);
    // Exactly one input box appears, even for a rejected or empty answer, so no second prompt
    // follows.
    ASSERT_EQ(eingaben.size(), 1u);
    EXPECT_EQ(eingaben[0].text, QString::fromUtf8(e.aufforderung));
    EXPECT_EQ(eingaben[0].titel, QString::fromUtf8(e.titel));

    switch (f.ausgang) {
    case Ausgang::angenommen:
        erwarteMeldungen({erfolg});
        // only the one line is rewritten, CR LF kept
        EXPECT_EQ(datei_bytes(datei),
                  mit_zeile(e.zeile, std::string(e.schluessel) + "=" + f.datei));
        // The store and the window show the comma form, which may differ from what was typed, such
        // as "1.2" becoming "1,2".
        EXPECT_EQ(t.speicher.*e.feld, f.speicher);
        EXPECT_EQ(anzeige(e.anzeige)->text(), f.speicher);
        // The other setting keeps its SetUp value in both store and window.
        EXPECT_EQ(t.speicher.*e.anderes_feld, e.anderer_wert);
        EXPECT_EQ(anzeige(e.andere_anzeige)->text(), e.anderer_wert);
        break;
    case Ausgang::zu_niedrig:
        erwarteMeldungen({QString::fromUtf8(e.zu_niedrig)});
        erwarteUnveraendert();
        break;
    case Ausgang::zu_hoch:
        erwarteMeldungen({QString::fromUtf8(e.zu_hoch)});
        erwarteUnveraendert();
        break;
    case Ausgang::still:
        erwarteMeldungen({});
        erwarteUnveraendert();
        break;
    }
}

// The rows of one setting.
std::vector<Aenderungsfall> faelle(const Einstellung& e, std::vector<Aenderungsfall> zeilen) {
    // Stamps each row with its setting; the rows are copies, and the pointer targets the
    // namespace-scope dichte or masse, which outlive every test.
    for (Aenderungsfall& f : zeilen)
        f.einstellung = &e;
    return zeilen;
}

// Density accepts a point or a comma and is rounded to three decimals before the range 0,9 to 1,25
// is checked. 0,8999 becomes 0,900 and passes, 0,8994 becomes 0,899 and is too low, and 1,2504
// becomes 1,250 and passes. A run of 400 nines exceeds any double yet is reported as too high, not
// as no number; an empty answer, letters and two commas give no message.
INSTANTIATE_TEST_SUITE_P(
    Dichte, Aendern,
    testing::ValuesIn(faelle(
        dichte,
        {Aenderungsfall{"komma_1_2", "1,2", Ausgang::angenommen, "1200", "1,2"},
         Aenderungsfall{"punkt_1_2", "1.2", Ausgang::angenommen, "1200", "1,2"},
         Aenderungsfall{"grenze_0_9", "0,9", Ausgang::angenommen, "900", "0,9"},
         Aenderungsfall{"gerundet_0_8999_zu_0_9", "0,8999", Ausgang::angenommen, "900", "0,9"},
         Aenderungsfall{"grenze_1_25", "1,25", Ausgang::angenommen, "1250", "1,25"},
         Aenderungsfall{"gerundet_1_2504_zu_1_25", "1,2504", Ausgang::angenommen, "1250", "1,25"},
         Aenderungsfall{"drei_stellen_1_111", "1,111", Ausgang::angenommen, "1111", "1,111"},
         Aenderungsfall{"gerundet_0_8994_zu_0_899", "0,8994", Ausgang::zu_niedrig},
         Aenderungsfall{"null", "0", Ausgang::zu_niedrig},
         Aenderungsfall{"negativ", "-1,2", Ausgang::zu_niedrig},
         Aenderungsfall{"ueber_grenze_1_251", "1,251", Ausgang::zu_hoch},
         // above the limit of 1250, however it is typed
         Aenderungsfall{"komma_1_26", "1,26", Ausgang::zu_hoch},
         Aenderungsfall{"punkt_1_26", "1.26", Ausgang::zu_hoch},
         Aenderungsfall{"in_kg_pro_m3_1260", "1260", Ausgang::zu_hoch},
         Aenderungsfall{"mehr_als_ein_double", QString(400, '9'), Ausgang::zu_hoch},
         Aenderungsfall{"abbrechen", std::nullopt, Ausgang::still},
         Aenderungsfall{"leer", "", Ausgang::still},
         Aenderungsfall{"buchstaben", "abc", Ausgang::still},
         Aenderungsfall{"zwei_kommas", "1,2,3", Ausgang::still},
         // a number as typed, none once its points are commas
         Aenderungsfall{"gruppiert_mit_komma", "1.000,5", Ausgang::still},
         // no number as typed, though one after the point-to-comma step: the test runs first
         Aenderungsfall{"punkt_am_anfang", ".9", Ausgang::still},
         Aenderungsfall{"punkt_am_ende", "1.", Ausgang::still}})),
    Zeilenname());

// For the total mass a point or comma is a thousands separator and is dropped, so "40.000" and
// "40,000" give 40000 and "3.800" gives 3800, below the range 38000 to 42000. An inner space makes
// the answer no number.
INSTANTIATE_TEST_SUITE_P(
    Masse, Aendern,
    testing::ValuesIn(faelle(
        masse, {Aenderungsfall{"ohne_trenner", "40000", Ausgang::angenommen, "40000", "40000"},
                Aenderungsfall{"mit_punkt", "40.000", Ausgang::angenommen, "40000", "40000"},
                Aenderungsfall{"mit_komma", "40,000", Ausgang::angenommen, "40000", "40000"},
                Aenderungsfall{"grenze_38000", "38000", Ausgang::angenommen, "38000", "38000"},
                Aenderungsfall{"grenze_42000", "42000", Ausgang::angenommen, "42000", "42000"},
                Aenderungsfall{"unter_grenze_37999", "37999", Ausgang::zu_niedrig},
                Aenderungsfall{"punkt_3_800", "3.800", Ausgang::zu_niedrig},
                Aenderungsfall{"negativ", "-40000", Ausgang::zu_niedrig},
                Aenderungsfall{"ueber_grenze_42001", "42001", Ausgang::zu_hoch},
                // the comma is dropped: 400005
                Aenderungsfall{"komma_40000_5", "40000,5", Ausgang::zu_hoch},
                Aenderungsfall{"mehr_als_ein_double", QString(400, '9'), Ausgang::zu_hoch},
                Aenderungsfall{"abbrechen", std::nullopt, Ausgang::still},
                Aenderungsfall{"leer", "", Ausgang::still},
                Aenderungsfall{"buchstaben", "abc", Ausgang::still},
                Aenderungsfall{"leerzeichen_innen", "40 000", Ausgang::still}})),
    Zeilenname());

// A settings file that cannot be written: an error message instead of the success message,
// and neither the file nor the store nor the window changes.
struct Schreibfehlerfall {
    // knopf picks the setting, and antwort is a value its check accepts, so only the write can
    // fail.
    const char* name;
    const char* knopf;
    const char* antwort;
};

// Names the case in test listings.
void PrintTo(const Schreibfehlerfall& f, std::ostream* os) {
    *os << f.knopf << ' ' << '"' << f.antwort << '"';
}

class Schreibfehler : public Glycerinsetup,
                      public testing::WithParamInterface<Schreibfehlerfall> {};

TEST_P(Schreibfehler, MeldetDenFehlerUndAendertNichts) {
    // The file is protected before the window opens, and the answer is valid, so the failing write
    // is the only cause of the message.
    schreibschutz(datei);
    oeffnen();
    aendern(GetParam().knopf, QString(GetParam().antwort));

    const auto meldungen = t.dialoge.nur(Art::meldung);
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_NE(meldungen[0].text, erfolg);
    // The message must name the file and contain "nicht"; its exact wording is left open.
    EXPECT_TRUE(meldungen[0].text.contains("system.ini")) << meldungen[0].text.toStdString();
    EXPECT_TRUE(meldungen[0].text.contains("nicht")) << meldungen[0].text.toStdString();
    EXPECT_EQ(meldungen[0].titel, "");
    EXPECT_EQ(meldungen[0].symbol, Symbol::keins);
    erwarteUnveraendert();
}

INSTANTIATE_TEST_SUITE_P(Faelle, Schreibfehler,
                         testing::Values(Schreibfehlerfall{"dichte", "g_ändern", "1,2"},
                                         Schreibfehlerfall{"gesamtmasse", "m_ändern", "40000"}),
                         Zeilenname());

TEST_F(Glycerinsetup, NachDerAenderungWirdDasFensterNeuPlatziert) {
    oeffnen();
    // The window is moved away first so the check below proves the change put it back.
    fenster->move(0, 0);
    ASSERT_NE(fenster->oben(), 2040 + 945);
    aendern("g_ändern", "1,2");
    EXPECT_EQ(fenster->oben(), 2040 + 945);
    EXPECT_EQ(fenster->links(), 1920 + 60);
}

TEST_F(Glycerinsetup, AbgelehnteAenderungLaesstDasFensterWoEsIst) {
    oeffnen();
    fenster->move(30, 40);
    // "1,26" is too high for density, so nothing changes, the position included.
    aendern("g_ändern", "1,26");
    EXPECT_EQ(fenster->pos(), QPoint(30, 40));
}

// Each calculation builds a new calculator, and each change is followed by Zurück before the next
// calculation.
TEST_F(Glycerinsetup, DieNaechsteBerechnungNutztDieNeuenWerte) {
    // (41000 - 15000) / 1,26 = 20634,9
    ASSERT_EQ(zuladungFuer("15000"), "20635");

    oeffnen();
    aendern("g_ändern", "1,2");
    QTest::mouseClick(knopf("zurück"), Qt::LeftButton);
    // (41000 - 15000) / 1,2 = 21666,7
    EXPECT_EQ(zuladungFuer("15000"), "21667");

    oeffnen();
    // "42.000" is read with the point as thousands separator, giving 42000.
    aendern("m_ändern", "42.000");
    QTest::mouseClick(knopf("zurück"), Qt::LeftButton);
    // (42000 - 15000) / 1,2 = 22500
    EXPECT_EQ(zuladungFuer("15000"), "22500");
}

TEST_F(Glycerinsetup, DieAenderungUeberstehtEinenNeustart) {
    oeffnen();
    aendern("g_ändern", "1,2");
    aendern("m_ändern", "39000");
    // Two changes in a row each give a success message and must both reach the file.
    erwarteMeldungen({erfolg, erfolg});

    // A new start: an empty store, loaded from the file.
    t.speicherBelegen("Text1", "Text1", "Text1", "Text1");
    std::vector<std::string> meldungen;
    // Reloading from the folder must report no hints and turn the file's 1200 back into "1,2".
    variablen_laden(t.ordner.pfad(), t.speicher,
                    [&](const Ladehinweis& hinweis) { meldungen.push_back(hinweis.text); });
    EXPECT_TRUE(meldungen.empty());
    EXPECT_EQ(t.speicher.glycerindichte, "1,2");
    EXPECT_EQ(t.speicher.gesamtmasse, "39000");
}

TEST_F(Glycerinsetup, SchreibtInDenOrdnerDerEinstellungen) {
    // Installed, the settings lie in the user's folder, the logs and the help page elsewhere.
    const auto konf = t.pfad("konf");
    std::filesystem::create_directory(konf);
    // The file is moved, not copied, so a write to the old place would recreate it and fail the
    // last check.
    std::filesystem::rename(datei, konf / "system.ini");
    // konf becomes the settings folder, with daten and hilfe as separate paths.
    t.umgebung.ablage = Ablage{true, konf, t.pfad("daten"), t.pfad("hilfe"), {}};
    oeffnen();
    aendern("g_ändern", "1,2");
    aendern("m_ändern", "39000");
    erwarteMeldungen({erfolg, erfolg});
    // Both replacements keep the length ("1260" to "1200", 41000 to 39000), so the offset found in
    // datei_vorher still fits; 17 is the length of "gesamtmasse=41000".
    EXPECT_EQ(datei_bytes(konf / "system.ini"),
              mit_zeile("glycerindichte=1260", "glycerindichte=1200")
                  .replace(datei_vorher.find("gesamtmasse=41000"), 17, "gesamtmasse=39000"));
    EXPECT_FALSE(std::filesystem::exists(datei));
}

} // namespace
