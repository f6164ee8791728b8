// Our profile-file reader and writer side by side with the platform's own profile functions:
// the platform reads what our writer wrote, and our reader reads what the platform wrote, with
// the same values on both sides. Windows only.

#include "calc/protokoll.h"
#include "settings/profildatei.h"
#include "settings/zeichensatz.h"
#include "tests/support/Testordner.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <windows.h>

namespace {

namespace fs = std::filesystem;

// Two sections with CRLF endings, a comment line and a blank line; the cases check that writes
// leave these lines alone and that a comment is never read as a key.
const std::string beispiel = "[Setup]\r\n"
                             "glycerindichte=1260\r\n"
                             "gesamtmasse=40000\r\n"
                             "; von Hand\r\n"
                             "\r\n"
                             "[Fenster]\r\n"
                             "top=2040\r\n"
                             "left=1920\r\n";

// The A functions take Windows-1252 from the test's UTF-8 texts; the test folder's path is
// plain ASCII.
std::string ansi_pfad(const fs::path& datei) {
    // path::string gives the narrow form of the path, which the A functions take as the file name.
    return datei.string();
}

// What GetPrivateProfileStringA gives, converted to UTF-8, with its returned length checked.
std::string plattform_lesen(const fs::path& datei, const std::string& abschnitt,
                            const std::string& schluessel, const std::string& vorgabe,
                            std::size_t platz) {
    std::vector<char> puffer(platz + 1, '#');
    // The return value counts the characters copied without the terminator: with room 25 and a
    // 30-character value it copies 24 and returns 24, which the check below compares with the
    // length up to the first NUL.
    const DWORD laenge = ::GetPrivateProfileStringA(
        utf8_zu_cp1252(abschnitt).c_str(), utf8_zu_cp1252(schluessel).c_str(),
        utf8_zu_cp1252(vorgabe).c_str(), puffer.data(), static_cast<DWORD>(platz),
        ansi_pfad(datei).c_str());
    const std::string wert(puffer.data());
    EXPECT_EQ(laenge, wert.size()) << schluessel;
    // Back to UTF-8, so the result compares directly with the test's expectations and with our
    // reader's output.
    return cp1252_zu_utf8(wert);
}

// Writes one entry through the platform and then asks it to flush, so the file on disk holds the
// entry before our reader opens it. A failed write ends this helper only; the calling test goes on
// and its reads report the missing value.
void plattform_schreiben(const fs::path& datei, const std::string& abschnitt,
                         const std::string& schluessel, const std::string& wert) {
    ASSERT_TRUE(::WritePrivateProfileStringA(
        utf8_zu_cp1252(abschnitt).c_str(), utf8_zu_cp1252(schluessel).c_str(),
        utf8_zu_cp1252(wert).c_str(), ansi_pfad(datei).c_str()));
    // All three names empty: the platform writes out whatever it still holds of the file.
    ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, ansi_pfad(datei).c_str());
}

// One lookup: section, key, the expected UTF-8 text and the room given to both readers; the
// expected text must already be cut to room minus one.
struct Lesung {
    std::string abschnitt;
    std::string schluessel;
    std::string erwartet;
    std::size_t platz = 256;
};

// Reads every value with both readers; both must give what the row expects.
void beide_lesen(const fs::path& datei, const std::vector<Lesung>& lesungen) {
    for (const Lesung& l : lesungen) {
        SCOPED_TRACE("[" + l.abschnitt + "] " + l.schluessel);
        // Both readers get the default "vorgabe", so a row expecting it asserts that the key is
        // not found.
        EXPECT_EQ(plattform_lesen(datei, l.abschnitt, l.schluessel, "vorgabe", l.platz),
                  l.erwartet);
        EXPECT_EQ(profil_text_lesen(datei, l.abschnitt, l.schluessel, "vorgabe", l.platz),
                  l.erwartet);
    }
}

class Profilfunktionen : public testing::Test {
protected:
    // A fatal failure here skips the test body, so no comparison runs under another code page.
    void SetUp() override {
        // The A functions convert with the ANSI code page; the files hold Windows-1252.
        ASSERT_EQ(::GetACP(), 1252u) << "the comparison needs the Windows-1252 code page";
    }
    Testordner ordner;
    // Not created here: cases without prior content start with no file at this path.
    const fs::path datei = ordner / "system.ini";
};

// Our writer, the platform reads.

struct Schreibfall {
    const char* name;
    std::optional<std::string> vorher; // nothing: no file
    std::string abschnitt;
    // Entries that profil_schreiben puts into the one section named above, in order.
    Eintraege eintraege;
    std::vector<Lesung> lesungen;
};

class UnserSchreiber : public Profilfunktionen, public testing::WithParamInterface<Schreibfall> {};

// Optionally lays down the prior bytes, writes with our writer, then reads every row with both
// readers.
TEST_P(UnserSchreiber, PlattformLiestJedenWert) {
    const Schreibfall& f = GetParam();
    if (f.vorher)
        datei_schreiben(datei, *f.vorher);
    ASSERT_TRUE(profil_schreiben(datei, f.abschnitt, f.eintraege));
    beide_lesen(datei, f.lesungen);
}

// In NeueDateiMitProtokollSchluesseln the keys end and the values begin with a blank; both readers
// trim them, so the key is found with or without its trailing blank, while a section name one
// second later gives the default. In GekuerztAufPlatzMinusEins room 25 gives 24 characters, room 1
// gives an empty text, and a missing key with room 5 gives the default cut to "vorg".
const Schreibfall schreibfaelle[] = {
    {"SchluesselErsetzt",
     beispiel,
     "FENSTER",
     {{"Top", "-120"}},
     {{"Fenster", "top", "-120"},
      {"fenster", "LEFT", "1920"},
      {"Setup", "gesamtmasse", "40000"},
      {"Setup", "glycerindichte", "1260"}}},
    {"NeuerSchluesselHinterDemAbschnitt",
     beispiel,
     "Setup",
     {{"neu", "1"}},
     {{"Setup", "neu", "1"},
      {"Setup", "gesamtmasse", "40000"},
      {"Fenster", "top", "2040"},
      {"Fenster", "neu", "vorgabe"}}},
    {"NeuerAbschnittAmEnde",
     beispiel,
     "Neu",
     {{"a", "b"}},
     {{"Neu", "a", "b"}, {"Fenster", "left", "1920"}, {"Setup", "; von Hand", "vorgabe"}}},
    {"NeueDateiMitProtokollSchluesseln",
     std::nullopt,
     "06.12.2026 14:05:09",
     {{"Normalität ", " 0,1"}, {"Ergebnis ", " 2,82"}},
     {{"06.12.2026 14:05:09", "Normalität", "0,1"},
      {"06.12.2026 14:05:09", "Normalität ", "0,1"},
      {"06.12.2026 14:05:09", "ergebnis", "2,82"},
      {"06.12.2026 14:05:10", "Ergebnis", "vorgabe"}}},
    {"ZeilenOhneCrUndLetzteZeileOhneEnde",
     std::string("[A]\nx=1\n[B]\ny=2"),
     "B",
     {{"z", "3"}},
     {{"A", "x", "1"}, {"B", "y", "2"}, {"B", "z", "3"}}},
    {"ZeilenumbruchImWert",
     beispiel,
     "Setup",
     {{"gesamtmasse", "1\r\n[Fenster]\ntop=0"}},
     {{"Setup", "gesamtmasse", "1  [Fenster] top=0"}, {"Fenster", "top", "2040"}}},
    {"Windows1252",
     std::string("[Log]\r\nNormalit\xE4t = 0,1\r\n"),
     "Log",
     {{"Text", "Grüße €"}},
     {{"log", "NORMALITäT", "0,1"}, {"Log", "Text", "Grüße €"}}},
    {"LeerzeichenUmSchluesselUndWert",
     std::string("[SETUP]\r\n  GlycerinDichte  =   1260  \r\n"),
     "setup",
     {{"gesamtmasse", "40000"}},
     {{"Setup", "glycerindichte", "1260"}, {"Setup", "GESAMTMASSE", "40000"}}},
    {"GekuerztAufPlatzMinusEins",
     std::nullopt,
     "Setup",
     {{"glycerindichte", "123456789012345678901234567890"}},
     {{"Setup", "glycerindichte", "123456789012345678901234", 25},
      {"Setup", "glycerindichte", "", 1},
      {"Setup", "fehlt", "vorg", 5}}},
};

// Each case's name becomes its test name, so those names may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Faelle, UnserSchreiber, testing::ValuesIn(schreibfaelle),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Profilfunktionen, PlattformLiestEinenProtokollsatz) {
    const fs::path log = ordner / "ffa.ini";
    // Two records one second apart go to a fresh file; both readers must find each value under the
    // key names given below, Normalität with its umlaut included.
    ASSERT_TRUE(log_schreiben(log, "06.12.2026 14:05:09", "10", "0,1", "10", "2,82"));
    ASSERT_TRUE(log_schreiben(log, "06.12.2026 14:05:10", "5", "0,1", "1,5", "0,85"));
    beide_lesen(log, {{"06.12.2026 14:05:09", "Einwaage", "10"},
                      {"06.12.2026 14:05:09", "Normalität", "0,1"},
                      {"06.12.2026 14:05:09", "Titriermenge", "10"},
                      {"06.12.2026 14:05:09", "Ergebnis", "2,82"},
                      {"06.12.2026 14:05:10", "Titriermenge", "1,5"},
                      {"06.12.2026 14:05:10", "Ergebnis", "0,85"}});
}

// The platform writes, our reader reads.

struct Plattformschreiben {
    std::string abschnitt;
    std::string schluessel;
    std::string wert;
};

struct Plattformfall {
    const char* name;
    std::optional<std::string> vorher;
    // Platform writes applied in order, each flushed before the next.
    std::vector<Plattformschreiben> schreiben;
    std::vector<Lesung> lesungen;
};

class PlattformSchreiber : public Profilfunktionen,
                           public testing::WithParamInterface<Plattformfall> {};

// Unlike the writer cases, several writes may touch several sections before any read.
TEST_P(PlattformSchreiber, UnserLeserLiestJedenWert) {
    const Plattformfall& f = GetParam();
    if (f.vorher)
        datei_schreiben(datei, *f.vorher);
    for (const auto& s : f.schreiben)
        plattform_schreiben(datei, s.abschnitt, s.schluessel, s.wert);
    beide_lesen(datei, f.lesungen);
}

// In LangerWertGekuerzt the stored value keeps all 30 characters; only the read with room 25 cuts
// it to 24, while the default room of 256 returns it whole.
const Plattformfall plattformfaelle[] = {
    {"SchluesselErsetzt",
     beispiel,
     {{"FENSTER", "Top", "-120"}},
     {{"Fenster", "top", "-120"}, {"Fenster", "left", "1920"}, {"Setup", "gesamtmasse", "40000"}}},
    {"NeuerSchluesselUndNeuerAbschnitt",
     beispiel,
     {{"Setup", "neu", "1"}, {"Neu", "a", "b"}},
     {{"Setup", "neu", "1"},
      {"Setup", "glycerindichte", "1260"},
      {"Neu", "a", "b"},
      {"Fenster", "top", "2040"},
      {"Setup", "; von Hand", "vorgabe"}}},
    {"NeueDateiMitProtokollSchluesseln",
     std::nullopt,
     {{"06.12.2026 14:05:09", "Normalität ", " 0,1"},
      {"06.12.2026 14:05:09", "Ergebnis ", " 2,82"}},
     {{"06.12.2026 14:05:09", "Normalität", "0,1"},
      // Wine folds only ASCII letters in names (Windows folds "Ä" too): "ä" stays small here.
      {"06.12.2026 14:05:09", "NORMALITäT ", "0,1"},
      {"06.12.2026 14:05:09", "Ergebnis", "2,82"}}},
    {"ZeilenOhneCr",
     std::string("[A]\nx=1\n[B]\ny=2\n"),
     {{"A", "x", "9"}, {"B", "z", "3"}},
     {{"A", "x", "9"}, {"B", "y", "2"}, {"B", "z", "3"}}},
    {"Windows1252",
     std::nullopt,
     {{"Log", "Normalität", "0,1"}, {"Log", "Text", "Grüße €"}},
     {{"LOG", "normalität", "0,1"}, {"Log", "Text", "Grüße €"}}},
    {"LangerWertGekuerzt",
     std::nullopt,
     {{"Setup", "glycerindichte", "123456789012345678901234567890"}},
     {{"Setup", "glycerindichte", "123456789012345678901234", 25},
      {"Setup", "glycerindichte", "123456789012345678901234567890"}}},
};

INSTANTIATE_TEST_SUITE_P(Faelle, PlattformSchreiber, testing::ValuesIn(plattformfaelle),
                         [](const auto& info) { return std::string(info.param.name); });

// Whole numbers: the forms the program relies on read alike. (A plus sign, a blank after the
// sign and numbers beyond 32 bits are left to each reader.)

struct Zahlfall {
    const char* wert; // nullptr: the key is missing
    long long erwartet;
};

// Uses the fixture so the code-page check runs before each number case.
class ZahlLesen : public Profilfunktionen, public testing::WithParamInterface<Zahlfall> {};

TEST_P(ZahlLesen, WieDiePlattform) {
    const Zahlfall& f = GetParam();
    // A null value writes only the section header, so the key is missing and both readers return
    // the default 5.
    datei_schreiben(datei, f.wert ? std::string("[Setup]\r\nwert=") + f.wert + "\r\n"
                                  : std::string("[Setup]\r\n"));
    const UINT plattform = ::GetPrivateProfileIntA("Setup", "wert", 5, ansi_pfad(datei).c_str());
    // GetPrivateProfileIntA returns a UINT; casting back through INT restores the sign, so "-120",
    // returned as 4294967176, compares as -120.
    EXPECT_EQ(static_cast<long long>(static_cast<INT>(plattform)), f.erwartet);
    EXPECT_EQ(profil_zahl_lesen(datei, "Setup", "wert", 5), f.erwartet);
}

// Reading stops at the first non-digit, so "40000,5" gives 40000 and "40.000" gives 40; "abc"
// gives 0, not the default, because the key is present, while empty and blank-only values give the
// default.
INSTANTIATE_TEST_SUITE_P(Faelle, ZahlLesen,
                         testing::Values(Zahlfall{"40000", 40000}, Zahlfall{"40000,5", 40000},
                                         Zahlfall{"40.000", 40}, Zahlfall{"abc", 0},
                                         Zahlfall{nullptr, 5}, Zahlfall{"", 5}, Zahlfall{"   ", 5},
                                         Zahlfall{"-120", -120}, Zahlfall{"  17 kg", 17}));

} // namespace
