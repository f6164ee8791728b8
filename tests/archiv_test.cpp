/*
 * Checks archive folder names and the moving of logs into them. archivname turns the main window's
 * date and time into a folder name, or nothing for an impossible date or time, and archivzeit
 * reads such a name back. logs_archivieren moves ffa.ini and kat.ini into Archiv/<name> and
 * returns the names of the logs it could not move. archive lists the archive folders that hold
 * something, sorted by name. Fehlerdateisystem refuses a chosen step, so the tests can show that a
 * refused move leaves the log in place.
 */
#include "calc/archiv.h"

#include "tests/support/Fehlerdateisystem.h"
#include "tests/support/Testordner.h"
#include "tests/support/Zeilenname.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// One row of the name table: ordner is nullopt where the date or time is impossible, and for those
// rows the check back through archivzeit is skipped.
struct NamensFall {
    const char* name;
    const char* datum;
    const char* zeit;
    std::optional<std::string> ordner;
};

class Archivname : public testing::TestWithParam<NamensFall> {};

TEST_P(Archivname, AusDatumUndZeitDesHauptfensters) {
    EXPECT_EQ(archivname(GetParam().datum, GetParam().zeit), GetParam().ordner);
    // And back, as the history names the archive.
    if (GetParam().ordner) {
        EXPECT_EQ(archivzeit(*GetParam().ordner),
                  std::string(GetParam().datum) + " " + GetParam().zeit);
    }
}

// 29.02.2027 yields nothing because 2027 has no leap day, while 29.02.2028 is a valid name;
// 25:00:00 fails on the hour alone.
const NamensFall namensfaelle[] = {
    {"Gewoehnlich", "06.12.2026", "14:05:09", "2026-12-06 14-05-09"},
    {"Mitternacht", "01.01.2027", "00:00:00", "2027-01-01 00-00-00"},
    {"Schalttag", "29.02.2028", "23:59:59", "2028-02-29 23-59-59"},
    {"KeinSchalttag", "29.02.2027", "12:00:00", std::nullopt},
    {"KeinDatum", "heute", "12:00:00", std::nullopt},
    {"KeineZeit", "06.12.2026", "25:00:00", std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Faelle, Archivname, testing::ValuesIn(namensfaelle), Zeilenname());

// A " (2)" after the time is accepted and dropped. A name without a time, a foreign folder, month
// 13 and trailing characters all give nothing.
TEST(Archivzeit, NurOrdnerDesArchivs) {
    EXPECT_EQ(archivzeit("2026-12-06 14-05-09 (2)"), "06.12.2026 14:05:09");
    EXPECT_EQ(archivzeit("2026-12-06"), std::nullopt);
    EXPECT_EQ(archivzeit("Fotos"), std::nullopt);
    EXPECT_EQ(archivzeit("2026-13-06 14-05-09"), std::nullopt);
    EXPECT_EQ(archivzeit("2026-12-06 14-05-09x"), std::nullopt);
}

TEST(Logarchiv, VerschiebtBeideUndListetDieArchive) {
    Testordner daten;
    datei_schreiben(daten / "ffa.ini", "[a]\r\n");
    datei_schreiben(daten / "kat.ini", "[b]\r\n");
    // An empty result means both logs moved; kat.ini is then written again, so the second archive
    // gets only kat.ini and no ffa.ini.
    EXPECT_TRUE(logs_archivieren(daten.pfad(), "2026-12-06 14-05-09").empty());
    datei_schreiben(daten / "kat.ini", "[c]\r\n");
    EXPECT_TRUE(logs_archivieren(daten.pfad(), "2026-12-01 08-00-00").empty());
    // Nothing to move: no folder is made.
    EXPECT_TRUE(logs_archivieren(daten.pfad(), "2026-12-07 08-00-00").empty());
    // Folders of other names and empty ones are no archives.
    fs::create_directories(daten / "Archiv" / "Fotos");
    fs::create_directories(daten / "Archiv" / "2026-11-01 08-00-00");

    const fs::path archiv = daten / "Archiv";
    // The list is sorted by name, so 1 December comes first although it was made second; "Fotos"
    // and the empty 2026-11-01 folder are left out.
    EXPECT_EQ(archive(daten.pfad()), (std::vector<fs::path>{archiv / "2026-12-01 08-00-00",
                                                            archiv / "2026-12-06 14-05-09"}));
    EXPECT_EQ(datei_bytes(archiv / "2026-12-06 14-05-09" / "ffa.ini"), "[a]\r\n");
    EXPECT_EQ(datei_bytes(archiv / "2026-12-06 14-05-09" / "kat.ini"), "[b]\r\n");
    EXPECT_EQ(datei_bytes(archiv / "2026-12-01 08-00-00" / "kat.ini"), "[c]\r\n");
    EXPECT_FALSE(fs::exists(archiv / "2026-12-01 08-00-00" / "ffa.ini"));
    EXPECT_FALSE(fs::exists(archiv / "2026-12-07 08-00-00"));
}

// A move the system refuses leaves the log where it was, named; the other still goes.
TEST(Logarchiv, EinVerweigerterSchrittLaesstDieDateiStehen) {
    Testordner daten;
    datei_schreiben(daten / "ffa.ini", "[a]\r\n");
    datei_schreiben(daten / "kat.ini", "[b]\r\n");
    {
        Fehlerdateisystem fehler;
        // Only the first move is refused, which is the one for ffa.ini, so that name is returned
        // while kat.ini still reaches the archive.
        fehler.beim_ersten("verschieben");
        EXPECT_EQ(logs_archivieren(daten.pfad(), "2026-12-06 14-05-09"),
                  std::vector<std::string>{"ffa.ini"});
    }
    EXPECT_EQ(datei_bytes(daten / "ffa.ini"), "[a]\r\n");
    EXPECT_EQ(datei_bytes(daten / "Archiv" / "2026-12-06 14-05-09" / "kat.ini"), "[b]\r\n");

    // No archive folder to be had: both stay.
    datei_schreiben(daten / "kat.ini", "[b]\r\n");
    Fehlerdateisystem fehler;
    // With the archive folder refused, neither log can move, and both names come back in the order
    // ffa.ini, kat.ini.
    fehler.beim_ersten("ordner_anlegen");
    EXPECT_EQ(logs_archivieren(daten.pfad(), "2026-12-07 14-05-09"),
              (std::vector<std::string>{"ffa.ini", "kat.ini"}));
}

} // namespace
