/*
 * Tests the backup folders: a name of the form YYYY-MM-DD_hhmm made from a German date and time
 * and read back, with an optional "-n" suffix for a second folder in the same minute. It checks
 * listing finished backups newest first, thinning them to a kept count, creating a folder whose
 * name is not yet taken, and copying logs byte for byte into a backup and back. It also covers
 * reading and writing the user's choice of folder and count in sicherung.ini. Each test works in a
 * fresh Testordner, and Fehlerdateisystem makes one named file step fail.
 */
#include "calc/sicherung.h"

#include "tests/support/Fehlerdateisystem.h"
#include "tests/support/Testordner.h"

#include "tests/support/Zeilenname.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ---- names -------------------------------------------------------------------------------

struct Namensfall {
    // German date and time in; the expected folder name out, with the seconds dropped (07:12:45
    // gives 0712).
    const char* datum;
    const char* zeit;
    // Empty for an impossible date or time, such as 29.02.2027 in a non-leap year or 24:00.
    std::optional<std::string> name;
};

class Sicherungsname : public testing::TestWithParam<Namensfall> {};

TEST_P(Sicherungsname, AusDatumUndZeit) {
    EXPECT_EQ(sicherungsname(GetParam().datum, GetParam().zeit), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Faelle, Sicherungsname,
                         testing::Values(Namensfall{"13.12.2026", "07:12:45", "2026-12-13_0712"},
                                         Namensfall{"01.01.2027", "00:00:00", "2027-01-01_0000"},
                                         Namensfall{"31.12.2026", "23:59:59", "2026-12-31_2359"},
                                         Namensfall{"29.02.2028", "12:00:00", "2028-02-29_1200"},
                                         Namensfall{"29.02.2027", "12:00:00", std::nullopt},
                                         Namensfall{"13.12.2026", "24:00:00", std::nullopt},
                                         Namensfall{"", "", std::nullopt}));

struct Zeitfall {
    const char* name;
    // The suffix must be a number from 2 up with no leading zero ("-0", "-02" and a bare "-" are
    // refused); the separator must be "_", and the date and time must be real.
    std::optional<std::string> zeit;
};

class Sicherungszeit : public testing::TestWithParam<Zeitfall> {};

TEST_P(Sicherungszeit, AusDemOrdnernamen) {
    EXPECT_EQ(sicherungszeit(GetParam().name), GetParam().zeit);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Sicherungszeit,
    testing::Values(
        Zeitfall{"2026-12-13_0712", "13.12.2026 07:12"},
        Zeitfall{"2026-12-13_0712-2", "13.12.2026 07:12"},
        Zeitfall{"2026-12-13_0712-99", "13.12.2026 07:12"},
        Zeitfall{"2026-12-13_0712-0", std::nullopt}, Zeitfall{"2026-12-13_0712-02", std::nullopt},
        Zeitfall{"2026-12-13_0712-", std::nullopt}, Zeitfall{"2026-12-13_0712x", std::nullopt},
        Zeitfall{"2026-12-13 0712", std::nullopt}, Zeitfall{"2026-12-13_07-12", std::nullopt},
        Zeitfall{"+026-12-13_0712", std::nullopt}, Zeitfall{"2026-02-30_0712", std::nullopt},
        Zeitfall{"2026-12-13_2400", std::nullopt}, Zeitfall{"2026-12-13_0760", std::nullopt},
        Zeitfall{"Fotos", std::nullopt}, Zeitfall{"", std::nullopt}));

// ---- the folder of backups -----------------------------------------------------------------

// A finished backup (the journal's copy and a log) or an unfinished one (a log only).
void sicherung_anlegen(const fs::path& ordner, const std::string& name, bool fertig = true) {
    // A chargen.db marks the backup as finished; ffa.ini is written in both cases.
    fs::create_directories(ordner / name);
    if (fertig)
        datei_schreiben(ordner / name / "chargen.db", "db");
    datei_schreiben(ordner / name / "ffa.ini", "log");
}

std::vector<std::string> ordner_in(const fs::path& ordner) {
    std::vector<std::string> namen;
    for (const auto& e : fs::directory_iterator(ordner))
        namen.push_back(e.path().filename().string());
    // Sorted because directory_iterator gives no fixed order.
    std::sort(namen.begin(), namen.end());
    return namen;
}

TEST(Sicherungen, NeuesteZuerstNurFertigeUndNurUnsere) {
    Testordner t;
    for (const char* name : {"2026-12-12_0900", "2026-12-13_0712", "2026-12-13_0712-2",
                             "2026-12-13_0712-10", "2026-12-13_0712-9", "2026-11-30_2359"})
        sicherung_anlegen(t.pfad(), name);
    sicherung_anlegen(t.pfad(), "2026-12-14_0800", false);
    sicherung_anlegen(t.pfad(), "Fotos");
    fs::create_directories(t.pfad() / fs::path(u8"Fotos März 日本"));
    datei_schreiben(t / "2026-12-15_0800", "eine Datei, kein Ordner");
    // The suffix counts as a number: -10 is newer than -9, and any suffixed folder is newer than
    // the plain one of that minute. The unfinished folder, Fotos, and the plain file named like a
    // backup are all left out.
    EXPECT_EQ(
        sicherungen(t.pfad()),
        (std::vector<std::string>{"2026-12-13_0712-10", "2026-12-13_0712-9", "2026-12-13_0712-2",
                                  "2026-12-13_0712", "2026-12-12_0900", "2026-11-30_2359"}));
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(sicherungen(t / "fehlt").empty());
}

TEST(Sicherungen, AusduennenBehaeltDieNeuestenUndLaesstFremdesStehen) {
    Testordner t;
    for (const char* name : {"2026-12-01_0800", "2026-12-02_0800", "2026-12-03_0800",
                             "2026-12-04_0800", "2026-12-05_0800", "2026-12-06_0800"})
        sicherung_anlegen(t.pfad(), name);
    // Archived logs in an old backup go with it.
    fs::create_directories(t / "2026-12-01_0800/Archiv/2026-11-01 10-00-00");
    datei_schreiben(t / "2026-12-01_0800/Archiv/2026-11-01 10-00-00/kat.ini", "alt");
    // An old unfinished one (a crash while writing) goes; the user's own file in a backup
    // keeps that folder, and a folder of another name is never looked at.
    sicherung_anlegen(t.pfad(), "2026-11-01_0800", false);
    datei_schreiben(t / "2026-12-02_0800/notiz.txt", "meins");
    sicherung_anlegen(t.pfad(), "Fotos");
    // The one being written, newest, unfinished: never touched.
    sicherung_anlegen(t.pfad(), "2026-12-07_0800", false);

    // Six finished backups, keep 3: 12-06, 12-05 and 12-04 stay. Of the older ones, 12-02 stays
    // because it holds notiz.txt; 12-03, 12-01 and the old unfinished 11-01 go. 12-07, named as
    // the one being written, is left.
    const std::vector<std::string> entfernt =
        sicherungen_ausduennen(t.pfad(), 3, "2026-12-07_0800");

    // The removed names come back newest first.
    EXPECT_EQ(entfernt,
              (std::vector<std::string>{"2026-12-03_0800", "2026-12-01_0800", "2026-11-01_0800"}));
    EXPECT_EQ(ordner_in(t.pfad()),
              (std::vector<std::string>{"2026-12-02_0800", "2026-12-04_0800", "2026-12-05_0800",
                                        "2026-12-06_0800", "2026-12-07_0800", "Fotos"}));
    EXPECT_EQ(ordner_in(t / "2026-12-02_0800"),
              (std::vector<std::string>{"chargen.db", "ffa.ini", "notiz.txt"}));
    EXPECT_EQ(datei_bytes(t / "Fotos/chargen.db"), "db");
    EXPECT_EQ(datei_bytes(t / "2026-12-07_0800/ffa.ini"), "log");
}

TEST(Sicherungen, DerGeschriebeneZaehltZuDenBehaltenen) {
    Testordner t;
    for (const char* name : {"2026-12-01_0800", "2026-12-02_0800", "2026-12-03_0800"})
        sicherung_anlegen(t.pfad(), name);
    // Here the named backup is finished and counts among the two kept, so only 12-01 goes.
    EXPECT_EQ(sicherungen_ausduennen(t.pfad(), 2, "2026-12-03_0800"),
              (std::vector<std::string>{"2026-12-01_0800"}));
    EXPECT_EQ(sicherungen(t.pfad()),
              (std::vector<std::string>{"2026-12-03_0800", "2026-12-02_0800"}));
}

TEST(Sicherungen, OrdnerAnlegenNimmtNieEinenVorhandenen) {
    Testordner t;
    const fs::path ordner = t / "USB/Sicherungen";
    // Missing parent folders (USB/Sicherungen) are created.
    EXPECT_EQ(sicherungsordner_anlegen(ordner, "2026-12-13_0712"), ordner / "2026-12-13_0712");
    // A second folder in the same minute starts at -2.
    EXPECT_EQ(sicherungsordner_anlegen(ordner, "2026-12-13_0712"), ordner / "2026-12-13_0712-2");
    datei_schreiben(ordner / "2026-12-13_0712-3", "eine Datei");
    // A file named -3 also blocks that name, so -4 is used and the file is left unchanged.
    EXPECT_EQ(sicherungsordner_anlegen(ordner, "2026-12-13_0712"), ordner / "2026-12-13_0712-4");
    EXPECT_EQ(datei_bytes(ordner / "2026-12-13_0712-3"), "eine Datei");
    // A folder of backups that cannot be made (a file stands in its way).
    datei_schreiben(t / "Datei", "x");
    // Empty when the folder of backups cannot be made.
    EXPECT_EQ(sicherungsordner_anlegen(t / "Datei/Sicherungen", "2026-12-13_0712"), std::nullopt);
}

// ---- the logs ----------------------------------------------------------------------------

TEST(Sicherungen, LogsUndArchivWerdenByteGenauKopiert) {
    Testordner t;
    const fs::path daten = t / "daten";
    const fs::path ziel = t / "ziel";
    fs::create_directories(daten / "Archiv/2026-12-06 14-05-09");
    fs::create_directories(ziel);
    datei_schreiben(daten / "ffa.ini", "[06.12.2026 14:05:09]\r\nEinwaage=1\r\n");
    datei_schreiben(daten / "Archiv/2026-12-06 14-05-09/kat.ini", "[alt]\r\n\xE4\r\n");
    // kat.ini is missing: passed over.
    EXPECT_TRUE(logs_sichern(daten, ziel).empty());
    EXPECT_EQ(datei_bytes(ziel / "ffa.ini"), "[06.12.2026 14:05:09]\r\nEinwaage=1\r\n");
    EXPECT_FALSE(fs::exists(ziel / "kat.ini"));
    // Archived logs keep their subfolder, CRLF and non-UTF-8 bytes.
    EXPECT_EQ(datei_bytes(ziel / "Archiv/2026-12-06 14-05-09/kat.ini"), "[alt]\r\n\xE4\r\n");
}

TEST(Sicherungen, EinLogDasNichtKopiertWirdIstGenannt) {
    Testordner t;
    datei_schreiben(t / "ffa.ini", "ffa");
    datei_schreiben(t / "kat.ini", "kat");
    fs::create_directories(t / "ziel");
    Fehlerdateisystem fehler;
    fehler.beim_ersten("temp_anlegen");
    // The result names each log that failed; the failed copy leaves no file behind, and the other
    // log is still copied.
    EXPECT_EQ(logs_sichern(t.pfad(), t / "ziel"), (std::vector<std::string>{"ffa.ini"}));
    EXPECT_FALSE(fs::exists(t / "ziel/ffa.ini"));
    EXPECT_EQ(datei_bytes(t / "ziel/kat.ini"), "kat");
}

TEST(Sicherungen, LogsZuruecklegenErsetztNurWasDieSicherungHat) {
    Testordner t;
    fs::create_directories(t / "sicherung");
    datei_schreiben(t / "sicherung/ffa.ini", "ffa alt");
    datei_schreiben(t / "ffa.ini", "ffa neu");
    datei_schreiben(t / "kat.ini", "kat neu");
    // Only logs the backup holds are replaced; kat.ini, absent from it, keeps its current
    // contents.
    EXPECT_TRUE(logs_zuruecklegen(t / "sicherung", t.pfad()).empty());
    EXPECT_EQ(datei_bytes(t / "ffa.ini"), "ffa alt");
    EXPECT_EQ(datei_bytes(t / "kat.ini"), "kat neu");
}

// ---- the user's choice -------------------------------------------------------------------

TEST(Sicherungswahl, VorgabenUndGespeicherteWahl) {
    Testordner t;
    // With no sicherung.ini the folder is empty and the count is 10; an empty folder makes
    // sicherungsordner fall back to Sicherungen in the data folder.
    const Sicherungswahl vorgabe = sicherungswahl_lesen(t.pfad());
    EXPECT_EQ(vorgabe.ordner, fs::path());
    EXPECT_EQ(vorgabe.behalten, 10);
    EXPECT_EQ(sicherungsordner(t.pfad(), vorgabe), t / "Sicherungen");

    ASSERT_TRUE(sicherungswahl_schreiben(t.pfad(), {"/media/stick/Sicherungen", 25}));
    // Written with a UTF-8 BOM, CRLF line ends and a single [Sicherung] section.
    EXPECT_EQ(datei_bytes(t / "sicherung.ini"),
              "\xEF\xBB\xBF[Sicherung]\r\nordner=/media/stick/Sicherungen\r\nbehalten=25\r\n");
    const Sicherungswahl gelesen = sicherungswahl_lesen(t.pfad());
    EXPECT_EQ(gelesen.ordner, fs::path("/media/stick/Sicherungen"));
    EXPECT_EQ(gelesen.behalten, 25);
    EXPECT_EQ(sicherungsordner(t.pfad(), gelesen), fs::path("/media/stick/Sicherungen"));
}

TEST(Sicherungswahl, OrdnernameInJederSchrift) {
    Testordner t;
    // Cyrillic, an umlaut and Japanese in one path, to check that the name survives the round
    // trip.
    const fs::path stick(u8"/media/Ярослав/USB-Stick März/日本");
    ASSERT_TRUE(sicherungswahl_schreiben(t.pfad(), {stick, 10}));
    EXPECT_EQ(sicherungswahl_lesen(t.pfad()).ordner, stick);
    // Written again: the file stays UTF-8.
    ASSERT_TRUE(sicherungswahl_schreiben(t.pfad(), {stick, 12}));
    EXPECT_EQ(sicherungswahl_lesen(t.pfad()).ordner, stick);
    EXPECT_EQ(sicherungswahl_lesen(t.pfad()).behalten, 12);
}

TEST(Sicherungswahl, UnsinnigeAnzahlGibtDieVorgabe) {
    // Zero, negatives, values over 100, words and an empty value all give the default 10; the
    // files here have no BOM.
    for (const char* wert : {"0", "-3", "101", "viele", ""}) {
        Testordner t;
        datei_schreiben(t / "sicherung.ini",
                        std::string("[Sicherung]\r\nbehalten=") + wert + "\r\n");
        EXPECT_EQ(sicherungswahl_lesen(t.pfad()).behalten, 10) << wert;
    }
    Testordner t;
    datei_schreiben(t / "sicherung.ini", "[Sicherung]\r\nbehalten=100\r\n");
    // 100 is the highest count accepted.
    EXPECT_EQ(sicherungswahl_lesen(t.pfad()).behalten, 100);
}

} // namespace
