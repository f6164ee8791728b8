#include "calc/protokoll.h"

#include "tests/support/Logsatz.h"
#include "tests/support/Testordner.h"

#include <gtest/gtest.h>

#include <map>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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
    ASSERT_TRUE(log_schreiben(datei, "06.12.2026 14:05:09", "10", "0,1", "10", "2,82"));
    ASSERT_TRUE(log_schreiben(datei, "06.12.2026 14:05:10", "5", "0,1", "1,5", "0,85"));
    ASSERT_TRUE(log_schreiben(datei, "06.12.2026 14:05:09", "20", "0,1", "3", "0,42"));
    EXPECT_EQ(datei_bytes(datei), logsatz("06.12.2026 14:05:09", "20", "0,1", "3", "0,42") +
                                      logsatz("06.12.2026 14:05:10", "5", "0,1", "1,5", "0,85"));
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

TEST(LogSchreiben, SchreibgeschuetzterOrdnerLegtKeineDateiAn) {
    Testordner ordner;
    schreibschutz(ordner.pfad());
    EXPECT_FALSE(
        log_schreiben(ordner / "ffa.ini", "06.12.2026 14:05:09", "10", "0,1", "10", "2,82"));
    EXPECT_FALSE(std::filesystem::exists(ordner / "ffa.ini"));
}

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

TEST(LogSchreiben, ZweiProgrammeGleichzeitigVerlierenKeinenSatz) {
    Testordner ordner;
    const auto datei = ordner / "ffa.ini";
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        bool ok = false;
        schreibe_saetze(datei, "B", satzzahl, &ok);
        ::_exit(ok ? 0 : 1);
    }
    bool ok = false;
    schreibe_saetze(datei, "A", satzzahl, &ok);
    int status = 0;
    ASSERT_EQ(::waitpid(kind, &status, 0), kind);
    EXPECT_TRUE(ok);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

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
