/*
 * Tests how the program's settings in system.ini are loaded and saved. variablen_laden reads a
 * folder's system.ini into a Speicher and hands each problem to a callback as a Ladehinweis with
 * text and title. The Laden fixture writes the file into a fresh Testordner, loads it and collects
 * those messages in the order they arrive. daten_speichern writes back only top and left in
 * section Fenster. Datei_check and datei_loeschen are checked on plain files, folders, missing
 * files and write protection.
 */
#include "settings/einstellungen.h"

#include "settings/Speicher.h"
#include "tests/support/Fehlerdateisystem.h"
#include "tests/support/Testordner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Compared by value, so a whole list of messages, order included, is checked in one EXPECT_EQ.
struct Meldung {
    std::string text;
    std::string titel;
    bool operator==(const Meldung&) const = default;
};

// The exact text and title of the report for a missing or unusable density; compared byte for
// byte.
const Meldung dichte_fehlerhaft{
    "Die Einstellung für die Glycerindichte ist fehlerhaft oder nicht vorhanden !", "Achtung !"};
const Meldung masse_pruefen{"Bitte überprüfen Sie die Einstellung der zulässigen Gesamtmasse",
                            "Info !"};

class Laden : public testing::Test {
protected:
    // Overwrites system.ini with the given text, then loads the fixture's speicher from the folder
    // and returns the messages in callback order.
    std::vector<Meldung> laden(const std::string& inhalt) {
        datei_schreiben(ordner / "system.ini", inhalt);
        std::vector<Meldung> meldungen;
        variablen_laden(ordner.pfad(), speicher, [&](const Ladehinweis& hinweis) {
            meldungen.push_back({hinweis.text, hinweis.titel});
        });
        return meldungen;
    }

    Testordner ordner;
    Speicher speicher;
};

TEST_F(Laden, TypischeDatei) {
    EXPECT_TRUE(laden("[Setup]\r\nglycerindichte=1260\r\ngesamtmasse=40000\r\n"
                      "[Fenster]\r\ntop=2040\r\nleft=1920\r\n")
                    .empty());
    // 1260 in the file becomes 1,26: the density is divided by 1000 and stored with a decimal
    // comma.
    EXPECT_EQ(speicher.glycerindichte, "1,26");
    EXPECT_EQ(speicher.gesamtmasse, "40000");
    EXPECT_EQ(speicher.oben, "2040");
    EXPECT_EQ(speicher.links, "1920");
}

struct Dichtefall {
    const char* zeile; // the line of the density in section Setup, or "" for none
    // When this equals Speicher::unbelegt, exactly one dichte_fehlerhaft message is expected;
    // otherwise none.
    const char* gespeichert;
};

class Dichte : public Laden, public testing::WithParamInterface<Dichtefall> {};

TEST_P(Dichte, WirdDurchTausendGeteiltOderGemeldet) {
    const auto meldungen =
        laden(std::string("[Setup]\r\n") + GetParam().zeile + "gesamtmasse=40000\r\n");
    EXPECT_EQ(speicher.glycerindichte, GetParam().gespeichert);
    // The expected message follows from the expected value, so each row only states what lands in
    // speicher.
    const bool gemeldet = std::string(GetParam().gespeichert) == Speicher::unbelegt;
    EXPECT_EQ(meldungen, gemeldet ? std::vector{dichte_fehlerhaft} : std::vector<Meldung>{});
}

// Trailing zeros are dropped: 900 / 1000 gives 0,9, not 0,900. In the last row the 28 digits are
// cut to 24, which is 126 and 21 zeros, and dividing by 1000 leaves 126 and 18 zeros.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Dichte,
    testing::Values(Dichtefall{"glycerindichte=1260\r\n", "1,26"},
                    Dichtefall{"glycerindichte=1261\r\n", "1,261"},
                    Dichtefall{"glycerindichte=900\r\n", "0,9"},
                    // The point counts as a thousands separator in the test, then becomes a
                    // decimal comma: 1,26 / 1000.
                    Dichtefall{"glycerindichte=1.26\r\n", "0,00126"},
                    Dichtefall{"glycerindichte=abc\r\n", "Text1"},
                    Dichtefall{"glycerindichte=\r\n", "Text1"}, Dichtefall{"", "Text1"},
                    // A number as written, but none once its points became commas.
                    Dichtefall{"glycerindichte=1.260,5\r\n", "Text1"},
                    Dichtefall{"glycerindichte=1.2.6\r\n", "Text1"},
                    // A point at one end is no thousands separator: not a number as read, though
                    // it would be one as a comma.
                    Dichtefall{"glycerindichte=1260.\r\n", "Text1"},
                    Dichtefall{"glycerindichte=.9\r\n", "Text1"},
                    // Cut after 24 characters, no message.
                    Dichtefall{"glycerindichte=1260000000000000000000000000\r\n",
                               "126000000000000000000"}));

struct Massenfall {
    const char* zeile;
    const char* gespeichert;
    // Whether masse_pruefen must be the only message.
    bool gemeldet;
};

class Masse : public Laden, public testing::WithParamInterface<Massenfall> {};

// The mass is stored as read even when out of range; only 35000 to 42000, both ends included,
// passes without a message.
TEST_P(Masse, WirdImmerGespeichertUndAusserhalbDesBereichsGemeldet) {
    const auto meldungen =
        laden(std::string("[Setup]\r\nglycerindichte=1260\r\n") + GetParam().zeile);
    EXPECT_EQ(speicher.gesamtmasse, GetParam().gespeichert);
    EXPECT_EQ(meldungen, GetParam().gemeldet ? std::vector{masse_pruefen} : std::vector<Meldung>{});
}

// A missing key stores 5 and is reported. 40.000 is stored as 40 and reported, so for the mass the
// point does not act as a thousands separator, unlike the density.
INSTANTIATE_TEST_SUITE_P(Faelle, Masse,
                         testing::Values(Massenfall{"gesamtmasse=35000\r\n", "35000", false},
                                         Massenfall{"gesamtmasse=42000\r\n", "42000", false},
                                         Massenfall{"gesamtmasse=34999\r\n", "34999", true},
                                         Massenfall{"gesamtmasse=42001\r\n", "42001", true},
                                         Massenfall{"", "5", true},
                                         Massenfall{"gesamtmasse=40.000\r\n", "40", true}));

// However long the file, loading opens it once and reads it once: a system.ini that a user
// filled with sections of his own costs one read at every start, not one per key.
TEST_F(Laden, LiestDieDateiEinmal) {
    std::string inhalt;
    for (int i = 0; i < 2000; ++i)
        inhalt += "[Fremd" + std::to_string(i) + "]\r\nschluessel=wert\r\n";
    inhalt += "[Setup]\r\nglycerindichte=1260\r\ngesamtmasse=40000\r\n"
              "[Fenster]\r\ntop=2040\r\nleft=1920\r\n";
    datei_schreiben(ordner / "system.ini", inhalt);

    // dateien records the file operations made while it exists: schritte() names each step, and
    // gelesen() counts the bytes read.
    Fehlerdateisystem dateien;
    // Reading and evaluating are separate: systemini_lesen makes one Profilauszug, and
    // variablen_laden takes every value from it, so the 2000 foreign sections add no further
    // opens.
    const Profilauszug systemini = systemini_lesen(ordner.pfad());
    EXPECT_EQ(systemini.zustand(), Dateizustand::lesbar);
    int meldungen = 0;
    variablen_laden(systemini, speicher, [&](const Ladehinweis&) { ++meldungen; });

    EXPECT_EQ(std::count(dateien.schritte().begin(), dateien.schritte().end(), "oeffnen"), 1);
    // The total read equals the file size, so no part of the file is read a second time.
    EXPECT_EQ(dateien.gelesen(), inhalt.size());
    EXPECT_EQ(meldungen, 0);
    EXPECT_EQ(speicher.glycerindichte, "1,26");
    EXPECT_EQ(speicher.gesamtmasse, "40000");
    EXPECT_EQ(speicher.oben, "2040");
    EXPECT_EQ(speicher.links, "1920");
}

TEST_F(Laden, MeldungenInDerReihenfolgeDerSchluessel) {
    // Both missing values are reported, density first and then mass.
    EXPECT_EQ(laden("[Fenster]\r\ntop=1\r\n"),
              (std::vector<Meldung>{dichte_fehlerhaft, masse_pruefen}));
}

struct Positionsfall {
    const char* fenster; // section Fenster
    const char* oben;
    const char* links;
};

class Position : public Laden, public testing::WithParamInterface<Positionsfall> {};

// top and left must fit a signed 16-bit value, -32768 to 32767; a number outside that range, or a
// missing key, leaves the default 10.
TEST_P(Position, SechzehnBitOderZehn) {
    laden(std::string("[Setup]\r\nglycerindichte=1260\r\ngesamtmasse=40000\r\n[Fenster]\r\n") +
          GetParam().fenster);
    EXPECT_EQ(speicher.oben, GetParam().oben);
    EXPECT_EQ(speicher.links, GetParam().links);
}

// left=abc gives 0, not 10: text that is no number reads as zero, while a number out of range
// falls back to 10.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Position,
    testing::Values(Positionsfall{"", "10", "10"},
                    Positionsfall{"top=-120\r\nleft=-45\r\n", "-120", "-45"},
                    Positionsfall{"top=32767\r\nleft=-32768\r\n", "32767", "-32768"},
                    Positionsfall{"top=32768\r\nleft=-32769\r\n", "10", "10"},
                    Positionsfall{"top=99999999999\r\nleft=abc\r\n", "10", "0"}));

TEST(Speichern, SchreibtDiePositionUndLaesstAllesAndereStehen) {
    Testordner ordner;
    const std::string vorher = "; Karvolen\r\n[Setup]\r\nglycerindichte=1260\r\n"
                               "gesamtmasse=40000\r\nfarbe=blau\r\n\r\n"
                               "[Fenster]\r\ntop=2040\r\nleft=1920\r\n[Sonst]\r\nx=1\r\n";
    datei_schreiben(ordner / "system.ini", vorher);
    Speicher speicher;
    speicher.oben = "3000";
    speicher.links = "-120";
    ASSERT_TRUE(daten_speichern(ordner.pfad(), speicher));
    std::string erwartet = vorher;
    // The 19 replaced characters are top=2040, CRLF and left=1920 (8 + 2 + 9). The comment line,
    // the blank line, farbe and section Sonst must stay byte for byte.
    erwartet.replace(erwartet.find("top=2040\r\nleft=1920"), 19, "top=3000\r\nleft=-120");
    EXPECT_EQ(datei_bytes(ordner / "system.ini"), erwartet);
}

TEST(Speichern, OhneFensterAbschnittWirdErAngehaengt) {
    Testordner ordner;
    datei_schreiben(ordner / "system.ini", "[Setup]\r\ngesamtmasse=40000\r\n");
    Speicher speicher;
    speicher.oben = "10";
    speicher.links = "20";
    ASSERT_TRUE(daten_speichern(ordner.pfad(), speicher));
    // The missing section is appended at the end, top before left, with CRLF line ends like the
    // rest.
    EXPECT_EQ(datei_bytes(ordner / "system.ini"),
              "[Setup]\r\ngesamtmasse=40000\r\n[Fenster]\r\ntop=10\r\nleft=20\r\n");
}

TEST(Speichern, SchreibgeschuetztMeldetFehlschlag) {
    Testordner ordner;
    datei_schreiben(ordner / "system.ini", "[Fenster]\r\ntop=1\r\nleft=2\r\n");
    schreibschutz(ordner / "system.ini");
    Speicher speicher;
    speicher.oben = "10";
    // A failed save returns false and leaves every byte of the file as it was.
    EXPECT_FALSE(daten_speichern(ordner.pfad(), speicher));
    EXPECT_EQ(datei_bytes(ordner / "system.ini"), "[Fenster]\r\ntop=1\r\nleft=2\r\n");
}

TEST(Datei_check, NurEineGewoehnlicheDatei) {
    Testordner ordner;
    // Missing, then an empty plain file, then a folder: only the empty file counts.
    EXPECT_FALSE(Datei_check(ordner / "ffa.ini"));
    datei_schreiben(ordner / "ffa.ini", "");
    EXPECT_TRUE(Datei_check(ordner / "ffa.ini"));
    std::filesystem::create_directory(ordner / "kat.ini");
    EXPECT_FALSE(Datei_check(ordner / "kat.ini"));
}

// The log deletion keeps the rules of every write: a file in a folder without any write
// permission, or one without any itself, is kept and reported, also for an administrator.
TEST(DateiLoeschen, SchreibgeschuetztBleibtDieDatei) {
#ifdef _WIN32
    // There a folder's read-only attribute protects nothing (see the Windows tests).
    const bool faelle[] = {false};
#else
    // Elsewhere both cases run, a write-protected folder and a write-protected file, each in a
    // fresh Testordner.
    const bool faelle[] = {true, false};
#endif
    for (const bool ordner_geschuetzt : faelle) {
        SCOPED_TRACE(ordner_geschuetzt ? "read-only folder" : "read-only file");
        Testordner ordner;
        datei_schreiben(ordner / "ffa.ini", "[a]\r\n");
        // Protects either the folder or the file itself, and then deletion must fail with the
        // content kept.
        schreibschutz(ordner_geschuetzt ? ordner.pfad() : ordner / "ffa.ini");
        EXPECT_FALSE(datei_loeschen(ordner / "ffa.ini"));
        EXPECT_EQ(datei_bytes(ordner / "ffa.ini"), "[a]\r\n");
    }
    // Without any protection the same deletion succeeds and the file is gone.
    Testordner ordner;
    datei_schreiben(ordner / "ffa.ini", "[a]\r\n");
    EXPECT_TRUE(datei_loeschen(ordner / "ffa.ini"));
    EXPECT_FALSE(std::filesystem::exists(ordner / "ffa.ini"));
    EXPECT_TRUE(datei_loeschen(ordner / "kat.ini")); // nothing there, nothing left
}

} // namespace
