#include "calc/protokoll.h"

#include "tests/support/Fehlerdateisystem.h"
#include "tests/support/Kindprozess.h"
#include "tests/support/Logsatz.h"
#include "tests/support/Testordner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

TEST(LogSchreiben, ErsterSatzLegtDieDateiAn) {
    Testordner ordner;
    const auto datei = ordner / "ffa.ini";
    ASSERT_TRUE(log_schreiben(datei, "06.12.2026 14:05:09", "10", "0,1", "10", "2,82"));
    EXPECT_EQ(datei_bytes(datei), "[06.12.2026 14:05:09]\r\n"
                                  "Einwaage = 10\r\n"
                                  "Normalit\xE4t = 0,1\r\n"
                                  "Titriermenge = 10\r\n"
                                  "Ergebnis = 2,82\r\n"
                                  " =------------------------------------------------------------"
                                  "------- \r\n");
}

TEST(LogSchreiben, ZweiterSatzKommtAnsEnde) {
    Testordner ordner;
    const auto datei = ordner / "kat.ini";
    ASSERT_TRUE(log_schreiben(datei, "06.12.2026 14:05:09", "1", "0,1", "10", "5,61"));
    ASSERT_TRUE(log_schreiben(datei, "06.12.2026 14:05:10", "0,5", "0,1", "8", "8,98"));
    EXPECT_EQ(datei_bytes(datei), logsatz("06.12.2026 14:05:09", "1", "0,1", "10", "5,61") +
                                      logsatz("06.12.2026 14:05:10", "0,5", "0,1", "8", "8,98"));
}

TEST(LogSchreiben, SatzInDerselbenSekundeErsetztDieWerteAnIhremPlatz) {
    Testordner ordner;
    const auto datei = ordner / "ffa.ini";
    ASSERT_TRUE(log_schreiben(datei, "06.12.2026 14:05:08", "5", "0,1", "1,5", "0,85"));
    ASSERT_TRUE(log_schreiben(datei, "06.12.2026 14:05:09", "10", "0,1", "10", "2,82"));
    ASSERT_TRUE(log_schreiben(datei, "06.12.2026 14:05:09", "20", "0,1", "3", "0,42"));
    EXPECT_EQ(datei_bytes(datei), logsatz("06.12.2026 14:05:08", "5", "0,1", "1,5", "0,85") +
                                      logsatz("06.12.2026 14:05:09", "20", "0,1", "3", "0,42"));
}

// A batch logs its typed titrations together, in one second: each stays a record of its own,
// after a record of the same second written by a titration window as well.
TEST(LogAnfuegen, SaetzeDerselbenSekundeBleibenAlleStehen) {
    Testordner ordner;
    const auto datei = ordner / "ffa.ini";
    ASSERT_TRUE(log_schreiben(datei, "06.12.2026 14:05:09", "5", "0,1", "1,5", "0,85"));
    ASSERT_TRUE(log_anfuegen(datei, "06.12.2026 14:05:09", "10", "0,1", "10", "2,82"));
    ASSERT_TRUE(log_anfuegen(datei, "06.12.2026 14:05:09", "20", "0,1", "3", "0,42"));
    EXPECT_EQ(datei_bytes(datei), logsatz("06.12.2026 14:05:09", "5", "0,1", "1,5", "0,85") +
                                      logsatz("06.12.2026 14:05:09", "10", "0,1", "10", "2,82") +
                                      logsatz("06.12.2026 14:05:09", "20", "0,1", "3", "0,42"));
}

TEST(LogAnfuegen, ErsterSatzLegtDieDateiAn) {
    Testordner ordner;
    const auto datei = ordner / "kat.ini";
    ASSERT_TRUE(log_anfuegen(datei, "06.12.2026 14:05:09", "1", "0,1", "16", "8,98"));
    EXPECT_EQ(datei_bytes(datei), logsatz("06.12.2026 14:05:09", "1", "0,1", "16", "8,98"));
}

TEST(LogSchreiben, GleicherNameWeiterObenBleibtStehen) {
    // Only the last record can be of the same second. A name further up comes from a clock
    // set back (the end of summer time repeats an hour): that record is kept.
    Testordner ordner;
    const auto datei = ordner / "ffa.ini";
    ASSERT_TRUE(log_schreiben(datei, "25.10.2026 02:30:00", "10", "0,1", "10", "2,82"));
    ASSERT_TRUE(log_schreiben(datei, "25.10.2026 02:59:59", "5", "0,1", "1,5", "0,85"));
    ASSERT_TRUE(log_schreiben(datei, "25.10.2026 02:30:00", "20", "0,1", "3", "0,42"));
    EXPECT_EQ(datei_bytes(datei), logsatz("25.10.2026 02:30:00", "10", "0,1", "10", "2,82") +
                                      logsatz("25.10.2026 02:59:59", "5", "0,1", "1,5", "0,85") +
                                      logsatz("25.10.2026 02:30:00", "20", "0,1", "3", "0,42"));
}

TEST(LogSchreiben, VonHandGeaenderterLetzterAbschnittBehaeltSeineZeilen) {
    // A line added by hand stays where it is.
    Testordner ordner;
    const auto datei = ordner / "ffa.ini";
    const std::string vorher = "[06.12.2026 14:05:09]\r\nEinwaage = 10\r\nNotiz = Raps\r\n";
    datei_schreiben(datei, vorher);
    ASSERT_TRUE(log_schreiben(datei, "06.12.2026 14:05:09", "20", "0,1", "3", "0,42"));
    // The record's lines as logsatz has them, the note kept after the first.
    std::string erwartet = logsatz("06.12.2026 14:05:09", "20", "0,1", "3", "0,42");
    erwartet.insert(erwartet.find("Normalit"), "Notiz = Raps\r\n");
    EXPECT_EQ(datei_bytes(datei), erwartet);
}

TEST(LogSchreiben, FremdeZeilenBleibenWieSieWaren) {
    // A log edited by hand: a comment, LF-only lines and a last line without an ending.
    Testordner ordner;
    const auto datei = ordner / "ffa.ini";
    const std::string vorher = "; von Hand\n[alt]\nEinwaage = 3\nNotiz = \xE4";
    datei_schreiben(datei, vorher);
    ASSERT_TRUE(log_schreiben(datei, "07.12.2026 00:00:01", "10", "0,1", "10", "2,82"));
    EXPECT_EQ(datei_bytes(datei),
              vorher + "\r\n" + logsatz("07.12.2026 00:00:01", "10", "0,1", "10", "2,82"));
}

// What a killed append can leave at the end of the log: the beginning of its record, cut after
// any of its bytes, and zero bytes where the system had grown the file but not yet written it.
// The next record takes the place of that rest; every earlier record stays whole.
TEST(LogSchreiben, AbgebrochenerSatzWirdVomNaechstenErsetzt) {
    const std::string alt = logsatz("06.12.2026 14:05:08", "5", "0,1", "1,5", "0,85");
    const std::string abgebrochen = logsatz("06.12.2026 14:05:09", "10", "0,1", "10", "2,82");
    const std::string naechster = logsatz("06.12.2026 14:05:10", "20", "0,1", "3", "0,42");
    struct Fall {
        std::string davor;
        std::size_t laenge; // of the record's beginning
        std::size_t nullen;
    };
    std::vector<Fall> faelle;
    for (std::size_t n = 0; n < abgebrochen.size(); ++n)
        faelle.push_back({alt, n, 0});
    for (std::size_t n :
         {std::size_t{0}, std::size_t{1}, std::size_t{23}, abgebrochen.size() - 1}) {
        faelle.push_back({alt, n, 3000});
        faelle.push_back({"", n, 0}); // the log held nothing else
        faelle.push_back({"", n, 3000});
    }
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.laenge) + " bytes of the record, " +
                     std::to_string(f.nullen) +
                     " zero bytes, earlier record: " + std::to_string(!f.davor.empty()));
        Testordner ordner;
        const auto datei = ordner / "ffa.ini";
        datei_schreiben(datei,
                        f.davor + abgebrochen.substr(0, f.laenge) + std::string(f.nullen, '\0'));
        ASSERT_TRUE(log_schreiben(datei, "06.12.2026 14:05:10", "20", "0,1", "3", "0,42"));
        ASSERT_EQ(datei_bytes(datei), f.davor + naechster);
    }
}

// An end that is no beginning of a record as the program writes it stays as it was.
TEST(LogSchreiben, FremderSchlussIstKeinAbgebrochenerSatz) {
    const std::string satz1 = logsatz("06.12.2026 14:05:09", "10", "0,1", "10", "2,82");
    const struct {
        std::string schluss;
        std::string dazwischen; // what the append puts before its record
    } faelle[] = {
        {"[Notiz] Raps", "\r\n"},                            // text after the header
        {"[Notiz]\nEinwaage = 1", "\r\n"},                   // a line ending without CR
        {"[Notiz]\r\nRaps = 1\r\n", ""},                     // another key
        {"[Notiz]\r\nEinwaage = 1\r\nEinwaage = 2\r\n", ""}, // keys out of order
        {satz1, ""},                                         // a whole record
        {satz1 + "Notiz = 1\r\n", ""},                       // a record with a line added by hand
        {"Einwaage = 1\r", "\n"},                            // no header; a last CR gets its LF
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.schluss);
        Testordner ordner;
        const auto datei = ordner / "ffa.ini";
        datei_schreiben(datei, f.schluss);
        ASSERT_TRUE(log_schreiben(datei, "06.12.2026 14:05:10", "20", "0,1", "3", "0,42"));
        EXPECT_EQ(datei_bytes(datei), f.schluss + f.dazwischen +
                                          logsatz("06.12.2026 14:05:10", "20", "0,1", "3", "0,42"));
    }
}

// Appending costs the same on a log of any size: the file is not rewritten (it keeps its
// identity) and only its end is read.
TEST(LogSchreiben, AnhaengenLiestNurDasEndeUndSchreibtNichtNeu) {
    Testordner ordner;
    const auto datei = ordner / "ffa.ini";
    std::string vorher;
    for (int i = 0; i < 20000; ++i)
        vorher += logsatz("06.12.2026 14:05:09 " + std::to_string(i), "10", "0,1", "10", "2,82");
    datei_schreiben(datei, vorher);
#ifndef _WIN32
    struct stat alt {};
    ASSERT_EQ(::stat(datei.c_str(), &alt), 0);
#endif

    Fehlerdateisystem lauscher;
    ASSERT_TRUE(log_schreiben(datei, "07.12.2026 08:00:00", "10", "0,1", "10", "2,82"));
    // Its first bytes (the text form) and one piece of its end.
    EXPECT_LE(lauscher.gelesen(), (std::size_t{1} << 16) + 4) << "of " << vorher.size();
    const auto schritte = lauscher.schritte();
    EXPECT_EQ(std::count(schritte.begin(), schritte.end(), "ersetzen"), 0);
#ifndef _WIN32
    struct stat neu {};
    ASSERT_EQ(::stat(datei.c_str(), &neu), 0);
    EXPECT_EQ(neu.st_ino, alt.st_ino);
#endif
    EXPECT_EQ(datei_bytes(datei),
              vorher + logsatz("07.12.2026 08:00:00", "10", "0,1", "10", "2,82"));
}

// A file the program cannot read as a profile file is never appended to.
TEST(LogSchreiben, DateiInAndererKodierungBleibtUnberuehrt) {
    for (const std::string& vorher : {std::string("\xFF\xFE[\0a\0]\0\r\0\n\0", 12),
                                      std::string("\xFE\xFF\0[\0a\0]\0\r\0\n", 12)}) {
        Testordner ordner;
        const auto datei = ordner / "ffa.ini";
        datei_schreiben(datei, vorher);
        EXPECT_FALSE(log_schreiben(datei, "06.12.2026 14:05:09", "10", "0,1", "10", "2,82"));
        EXPECT_EQ(datei_bytes(datei), vorher);
    }
}

TEST(LogSchreiben, SchreibgeschuetzteDateiBleibtUnberuehrt) {
    Testordner ordner;
    const auto datei = ordner / "ffa.ini";
    const std::string vorher = logsatz("06.12.2026 14:05:09", "10", "0,1", "10", "2,82");
    datei_schreiben(datei, vorher);
    schreibschutz(datei);
    EXPECT_FALSE(log_schreiben(datei, "06.12.2026 14:05:10", "5", "0,1", "1,5", "0,85"));
    EXPECT_FALSE(log_schreiben(datei, "06.12.2026 14:05:09", "5", "0,1", "1,5", "0,85"));
    EXPECT_EQ(datei_bytes(datei), vorher);
}

#ifndef _WIN32
// On Windows a folder's read-only attribute does not protect it.
TEST(LogSchreiben, SchreibgeschuetzterOrdnerLegtKeineDateiAn) {
    Testordner ordner;
    schreibschutz(ordner.pfad());
    EXPECT_FALSE(
        log_schreiben(ordner / "ffa.ini", "06.12.2026 14:05:09", "10", "0,1", "10", "2,82"));
    EXPECT_FALSE(std::filesystem::exists(ordner / "ffa.ini"));
}
#endif

TEST(LogSchreiben, FehlenderOrdnerIstEinFehlschlag) {
    Testordner ordner;
    EXPECT_FALSE(log_schreiben(ordner / "fehlt" / "ffa.ini", "06.12.2026 14:05:09", "10", "0,1",
                               "10", "2,82"));
}

// Splits a log into its records by the section lines and checks that every record is whole.
// Returns the number of records per section name.
std::map<std::string, int> saetze_pruefen(const std::string& bytes, const std::string& menge) {
    std::map<std::string, int> gezaehlt;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t ende = bytes.find("\r\n[", pos);
        const std::size_t naechster = ende == std::string::npos ? bytes.size() : ende + 2;
        const std::string block = bytes.substr(pos, naechster - pos);
        const std::string name = block.substr(1, block.find(']') - 1);
        EXPECT_EQ(block, logsatz(name, "10", "0,1", menge, name.substr(0, 1))) << name;
        ++gezaehlt[name];
        pos = naechster;
    }
    return gezaehlt;
}

void schreibe_saetze(const std::filesystem::path& datei, const std::string& kennung, int anzahl,
                     bool* alle_ok) {
    *alle_ok = true;
    for (int i = 0; i < anzahl; ++i) {
        const std::string name = kennung + " " + std::to_string(i);
        if (!log_schreiben(datei, name, "10", "0,1", "10", kennung))
            *alle_ok = false;
    }
}

constexpr int satzzahl = 60;

// The second program: it writes its records into the log the argument names.
[[maybe_unused]] const bool zweiter_schreiber =
    kindaufgabe_anmelden("zweiter_schreiber", [](const std::string& datei) {
        bool ok = false;
        schreibe_saetze(std::filesystem::path(std::u8string(datei.begin(), datei.end())), "B",
                        satzzahl, &ok);
        return ok ? 0 : 1;
    });

TEST(LogSchreiben, ZweiProgrammeGleichzeitigVerlierenKeinenSatz) {
    Testordner ordner;
    const auto datei = ordner / "ffa.ini";
    const std::u8string name = datei.u8string();
    Kindprozess kind("zweiter_schreiber", std::string(name.begin(), name.end()));
    ASSERT_TRUE(kind.gestartet());
    // A second program may take long to start (on Windows it is started anew): begin when its
    // first record is there, so that the two really write at the same time.
    const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(datei) && kind.laeuft() &&
           std::chrono::steady_clock::now() < frist)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    bool ok = false;
    schreibe_saetze(datei, "A", satzzahl, &ok);
    const auto ende = kind.warten();
    EXPECT_TRUE(ok);
    EXPECT_FALSE(ende.getoetet);
    EXPECT_EQ(ende.code, 0);

    const auto gezaehlt = saetze_pruefen(datei_bytes(datei), "10");
    EXPECT_EQ(gezaehlt.size(), 2u * satzzahl);
    for (const auto& [name, anzahl] : gezaehlt)
        EXPECT_EQ(anzahl, 1) << name;
}

TEST(LogSchreiben, ZweiFaedenGleichzeitigVerlierenKeinenSatz) {
    Testordner ordner;
    const auto datei = ordner / "kat.ini";
    bool ok_a = false;
    bool ok_b = false;
    std::thread a(schreibe_saetze, datei, "A", satzzahl, &ok_a);
    std::thread b(schreibe_saetze, datei, "B", satzzahl, &ok_b);
    a.join();
    b.join();
    EXPECT_TRUE(ok_a);
    EXPECT_TRUE(ok_b);
    const auto gezaehlt = saetze_pruefen(datei_bytes(datei), "10");
    EXPECT_EQ(gezaehlt.size(), 2u * satzzahl);
}

} // namespace
