#include "settings/profildatei.h"

#include "tests/support/Testordner.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

const std::string beispiel = "[Setup]\r\n"
                             "glycerindichte=1260\r\n"
                             "gesamtmasse=40000\r\n"
                             "; von Hand\r\n"
                             "\r\n"
                             "[Fenster]\r\n"
                             "top=2040\r\n"
                             "left=1920\r\n";

class Profildatei : public testing::Test {
protected:
    Testordner ordner;
    const std::filesystem::path datei = ordner / "system.ini";
};

TEST_F(Profildatei, TextLesenOhneRuecksichtAufGrossUndKleinschreibung) {
    datei_schreiben(datei, "[SETUP]\r\n  GlycerinDichte  =   1260  \r\n[fenster]\r\nTop=2040\r\n");
    EXPECT_EQ(profil_text_lesen(datei, "Setup", "glycerindichte", "", 25), "1260");
    EXPECT_EQ(profil_text_lesen(datei, "Fenster", "top", "", 25), "2040");
    // A key of another section is not found.
    EXPECT_EQ(profil_text_lesen(datei, "Setup", "top", "vorgabe", 25), "vorgabe");
}

TEST_F(Profildatei, TextLesenGibtDieVorgabeWennEtwasFehlt) {
    EXPECT_EQ(profil_text_lesen(datei, "Setup", "glycerindichte", "", 25), ""); // no file
    datei_schreiben(datei, beispiel);
    EXPECT_EQ(profil_text_lesen(datei, "Andere", "glycerindichte", "x", 25), "x");
    EXPECT_EQ(profil_text_lesen(datei, "Setup", "fehlt", "x", 25), "x");
    // A comment line is no entry.
    EXPECT_EQ(profil_text_lesen(datei, "Setup", "; von Hand", "x", 25), "x");
}

TEST_F(Profildatei, TextLesenKuerztAufPlatzMinusEins) {
    datei_schreiben(datei, "[Setup]\r\nglycerindichte=123456789012345678901234567890\r\n");
    EXPECT_EQ(profil_text_lesen(datei, "Setup", "glycerindichte", "", 25),
              "123456789012345678901234");
    EXPECT_EQ(profil_text_lesen(datei, "Setup", "glycerindichte", "", 1), "");
}

TEST_F(Profildatei, LiestWindows1252AlsUtf8) {
    datei_schreiben(datei, "[Log]\r\nNormalit\xE4t = 0,1\r\n");
    EXPECT_EQ(profil_text_lesen(datei, "log", "NORMALIT\xC3\x84T", "", 25), "0,1");
    datei_schreiben(datei, "[Log]\r\nText=Gr\xFC\xDF\x65 \x80\r\n");
    EXPECT_EQ(profil_text_lesen(datei, "Log", "Text", "", 25), "Grüße €");
}

TEST_F(Profildatei, ByteOrderMarkVerdecktDenErstenAbschnittNicht) {
    datei_schreiben(datei, "\xEF\xBB\xBF[Setup]\r\nglycerindichte=1260\r\nname=K\xC3\xA4se\r\n");
    EXPECT_EQ(profil_text_lesen(datei, "Setup", "glycerindichte", "", 25), "1260");
    EXPECT_EQ(profil_text_lesen(datei, "Setup", "name", "", 25), "Käse");

    ASSERT_TRUE(profil_text_schreiben(datei, "Setup", "gesamtmasse", "40000"));
    EXPECT_EQ(datei_bytes(datei),
              "\xEF\xBB\xBF[Setup]\r\nglycerindichte=1260\r\nname=K\xC3\xA4se\r\n"
              "gesamtmasse=40000\r\n");
}

struct Zahlfall {
    const char* wert; // nullptr: the key is missing
    long long erwartet;
};

class ZahlLesen : public testing::TestWithParam<Zahlfall> {
protected:
    Testordner ordner;
};

TEST_P(ZahlLesen, ZiffernBisZumErstenAnderenZeichen) {
    const auto datei = ordner / "system.ini";
    const Zahlfall& f = GetParam();
    datei_schreiben(datei, f.wert ? std::string("[Setup]\r\nwert=") + f.wert + "\r\n"
                                  : std::string("[Setup]\r\n"));
    EXPECT_EQ(profil_zahl_lesen(datei, "Setup", "wert", 5), f.erwartet)
        << (f.wert ? f.wert : "(missing)");
}

INSTANTIATE_TEST_SUITE_P(Faelle, ZahlLesen,
                         testing::Values(Zahlfall{"40000", 40000}, Zahlfall{"40000,5", 40000},
                                         Zahlfall{"40.000", 40}, Zahlfall{"abc", 0},
                                         Zahlfall{nullptr, 5}, Zahlfall{"", 5}, Zahlfall{"   ", 5},
                                         Zahlfall{"-120", -120}, Zahlfall{"+35", 35},
                                         Zahlfall{"  17 kg", 17}, Zahlfall{"- 3", 0},
                                         Zahlfall{"99999999999999999999999", LLONG_MAX}));

TEST_F(Profildatei, SchreibenErsetztNurDieZeileDesSchluessels) {
    datei_schreiben(datei, beispiel);
    ASSERT_TRUE(profil_text_schreiben(datei, "FENSTER", "Top", "-120"));
    std::string erwartet = beispiel;
    erwartet.replace(erwartet.find("top=2040"), 8, "Top=-120");
    EXPECT_EQ(datei_bytes(datei), erwartet);
}

TEST_F(Profildatei, NamenMitLeerzeichenAmRandFindenIhrenAbschnitt) {
    datei_schreiben(datei, beispiel);
    ASSERT_TRUE(profil_text_schreiben(datei, " Fenster ", "top", "5"));
    std::string erwartet = beispiel;
    erwartet.replace(erwartet.find("top=2040"), 8, "top=5");
    EXPECT_EQ(datei_bytes(datei), erwartet);
    EXPECT_EQ(profil_text_lesen(datei, "Fenster\t", "top", "", 25), "5");
}

TEST_F(Profildatei, NeuerSchluesselKommtHinterDieLetzteZeileSeinesAbschnitts) {
    datei_schreiben(datei, beispiel);
    ASSERT_TRUE(profil_text_schreiben(datei, "Setup", "neu", "1"));
    std::string erwartet = beispiel;
    erwartet.insert(erwartet.find("\r\n[Fenster]"), "neu=1\r\n");
    EXPECT_EQ(datei_bytes(datei), erwartet);

    ASSERT_TRUE(profil_text_schreiben(datei, "Fenster", "breite", "3000"));
    EXPECT_EQ(datei_bytes(datei), erwartet + "breite=3000\r\n");
}

TEST_F(Profildatei, NeuerAbschnittKommtAnsEnde) {
    datei_schreiben(datei, beispiel);
    ASSERT_TRUE(profil_text_schreiben(datei, "Neu", "a", "b"));
    EXPECT_EQ(datei_bytes(datei), beispiel + "[Neu]\r\na=b\r\n");
}

TEST_F(Profildatei, FehlendeDateiWirdAngelegt) {
    ASSERT_TRUE(profil_schreiben(datei, "06.12.2026 14:05:09",
                                 {{"Normalität ", " 0,1"}, {"Ergebnis ", " 2,82"}}));
    EXPECT_EQ(datei_bytes(datei),
              "[06.12.2026 14:05:09]\r\nNormalit\xE4t = 0,1\r\nErgebnis = 2,82\r\n");
    const auto rechte = std::filesystem::status(datei).permissions();
    EXPECT_NE(rechte & std::filesystem::perms::owner_write, std::filesystem::perms::none);
}

TEST_F(Profildatei, ZeilenOhneCrUndEineLetzteZeileOhneEndeBleibenErhalten) {
    datei_schreiben(datei, "[A]\nx=1\n[B]\ny=2");
    ASSERT_TRUE(profil_text_schreiben(datei, "A", "x", "9"));
    EXPECT_EQ(datei_bytes(datei), "[A]\nx=9\n[B]\ny=2");
    ASSERT_TRUE(profil_text_schreiben(datei, "B", "z", "3"));
    EXPECT_EQ(datei_bytes(datei), "[A]\nx=9\n[B]\ny=2\r\nz=3\r\n");
}

TEST_F(Profildatei, ZeilenumbruchImWertWirdZumLeerzeichen) {
    datei_schreiben(datei, beispiel);
    ASSERT_TRUE(profil_text_schreiben(datei, "Setup", "gesamtmasse", "1\r\n[Fenster]\ntop=0"));
    EXPECT_EQ(profil_text_lesen(datei, "Setup", "gesamtmasse", "", 100), "1  [Fenster] top=0");
    EXPECT_EQ(profil_text_lesen(datei, "Fenster", "top", "", 25), "2040");
}

// Overlong and surrogate forms are no UTF-8: "\xC0\x8A" is no line feed in disguise that would
// break the line in a Windows-1252 file, but one character that cannot be written, like any other.
TEST_F(Profildatei, KeinZeilenumbruchAusFalschemUtf8) {
    datei_schreiben(datei, beispiel);
    ASSERT_TRUE(profil_text_schreiben(datei, "Setup", "gesamtmasse",
                                      "1\xC0\x8A[Fenster]\xE0\x80\x8Atop=0\xED\xA0\x80!"));
    EXPECT_EQ(profil_text_lesen(datei, "Setup", "gesamtmasse", "", 100), "1?[Fenster]?top=0?!");
    EXPECT_EQ(profil_text_lesen(datei, "Fenster", "top", "", 25), "2040");
}

TEST_F(Profildatei, SchreibgeschuetzteDateiBleibtUnveraendert) {
    datei_schreiben(datei, beispiel);
    schreibschutz(datei);
    EXPECT_FALSE(profil_text_schreiben(datei, "Fenster", "top", "0"));
    EXPECT_EQ(datei_bytes(datei), beispiel);
}

#ifndef _WIN32
// On Windows a folder's read-only attribute does not protect it (see the Windows tests).
TEST_F(Profildatei, SchreibgeschuetzterOrdnerBleibtUnveraendert) {
    datei_schreiben(datei, beispiel);
    schreibschutz(ordner.pfad());
    EXPECT_FALSE(profil_text_schreiben(datei, "Fenster", "top", "0"));
    EXPECT_FALSE(profil_text_schreiben(ordner / "ffa.ini", "A", "b", "c"));
    EXPECT_EQ(datei_bytes(datei), beispiel);
    EXPECT_FALSE(std::filesystem::exists(ordner / "ffa.ini"));
}
#endif

TEST_F(Profildatei, FehlenderOrdnerOderOrdnerAlsDatei) {
    EXPECT_FALSE(profil_text_schreiben(ordner / "fehlt/system.ini", "A", "b", "c"));
    std::filesystem::create_directory(datei);
    EXPECT_FALSE(profil_text_schreiben(datei, "A", "b", "c"));
}

TEST_F(Profildatei, KeineTemporaerenDateienBleibenZurueck) {
    datei_schreiben(datei, beispiel);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(profil_text_schreiben(datei, "Fenster", "top", std::to_string(i)));
    int dateien = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(ordner.pfad()))
        ++dateien;
    EXPECT_EQ(dateien, 1);
}

// What a read finds in a file that is no profile file the program can read, and that it never
// blocks or throws on one; the default comes back.
TEST(Lesezustand, SagtWarumEineDateiNichtGelesenWurde) {
    Testordner ordner;
    const auto pfad = [&ordner](const char* name) {
        return ordner / name;
    };
    datei_schreiben(pfad("gut.ini"), beispiel);
    datei_schreiben(pfad("leer.ini"), "");
    datei_schreiben(pfad("utf16le.ini"), std::string("\xFF\xFE[\0S\0]\0", 8));
    datei_schreiben(pfad("utf16be.ini"), std::string("\xFE\xFF\0[\0S\0]", 8));
    datei_schreiben(pfad("utf32.ini"), std::string("\0\0\xFE\xFF\0\0\0[", 8));
    datei_schreiben(pfad("nullen.ini"), std::string(10, '\0'));
    std::filesystem::create_directory(pfad("ordner.ini"));
#ifndef _WIN32
    // Links, a device and a pipe (Wine makes no links; Windows has no such files in a folder).
    std::filesystem::create_symlink("/dev/null", pfad("geraet.ini"));
    std::filesystem::create_symlink("fehlt.ini", pfad("insleere.ini"));
    ASSERT_EQ(::mkfifo(pfad("rohr.ini").c_str(), 0600), 0); // opening it would block
#endif

    struct Fall {
        const char* name;
        Dateizustand zustand;
    };
    std::vector<Fall> faelle = {
        {"gut.ini", Dateizustand::lesbar},          {"leer.ini", Dateizustand::lesbar},
        {"nullen.ini", Dateizustand::lesbar},       {"fehlt.ini", Dateizustand::fehlt},
        {"ordner.ini", Dateizustand::keine_datei},  {"utf16le.ini", Dateizustand::kein_profil},
        {"utf16be.ini", Dateizustand::kein_profil}, {"utf32.ini", Dateizustand::kein_profil},
    };
#ifndef _WIN32
    faelle.insert(faelle.end(), {{"insleere.ini", Dateizustand::fehlt},
                                 {"geraet.ini", Dateizustand::keine_datei},
                                 {"rohr.ini", Dateizustand::keine_datei}});
#endif
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(profil_pruefen(pfad(f.name)), f.zustand);
        Dateizustand zustand = Dateizustand::nicht_lesbar;
        const bool gut = f.zustand == Dateizustand::lesbar && std::string(f.name) == "gut.ini";
        EXPECT_EQ(profil_text_lesen(pfad(f.name), "Setup", "gesamtmasse", "v", 25, &zustand),
                  gut ? "40000" : "v");
        EXPECT_EQ(zustand, f.zustand);
        EXPECT_EQ(profil_zahl_lesen(pfad(f.name), "Setup", "gesamtmasse", 5, &zustand),
                  gut ? 40000 : 5);
        EXPECT_EQ(zustand, f.zustand);
        const Profilauszug auszug(pfad(f.name), {{"Setup", "gesamtmasse"}});
        EXPECT_EQ(auszug.zustand(), f.zustand);
        EXPECT_EQ(auszug.zahl(0, 5), gut ? 40000 : 5);
        EXPECT_EQ(auszug.text(0, "v", 25), gut ? "40000" : "v");
    }
}

// Several keys from one read give what the readers of one key give, by the same rules: the first
// section of a name, the first entry of a key, names without regard to case and blanks, the
// file's encoding, values cut to the room given.
TEST_F(Profildatei, AuszugGibtJedemSchluesselWasSeinEinzelnesLesenGibt) {
    const std::vector<Profilauszug::Frage> fragen = {
        {"Setup", "glycerindichte"}, {"setup", "GESAMTMASSE"}, {"Fenster", "top"},
        {" Fenster ", "left"},       {"Setup", "K\xC3\xA4se"}, {"Fehlt", "top"}};
    // A file and, for each question in turn, the text with room for 25 and for 3 (the default
    // "vorgabe") and the number (the default 5).
    struct Datei {
        std::string bytes;
        std::vector<std::string> texte, kurz;
        std::vector<long long> zahlen;
    };
    const std::string v = "vorgabe";
    const std::vector<Datei> dateien = {
        {beispiel,
         {"1260", "40000", "2040", "1920", v, v},
         {"12", "40", "20", "19", "vo", "vo"},
         {1260, 40000, 2040, 1920, 5, 5}},
        {"[SETUP]\r\n  GlycerinDichte  =   1260  \r\n[fenster]\r\nTop=2040\r\n",
         {"1260", v, "2040", v, v, v},
         {"12", "vo", "20", "vo", "vo", "vo"},
         {1260, 5, 2040, 5, 5, 5}},
        // The second section of a name and the second entry of a key do not count.
        {"[Setup]\r\ngesamtmasse=1\r\ngesamtmasse=2\r\n[Fenster]\r\ntop=3\r\n"
         "[Setup]\r\nglycerindichte=4\r\n[Fenster]\r\nleft=5\r\n",
         {v, "1", "3", v, v, v},
         {"vo", "1", "3", "vo", "vo", "vo"},
         {5, 1, 3, 5, 5, 5}},
        // The keys asked for, in sections nobody asked for, first; comments, empty values.
        {"[Andere]\r\ntop=9\r\nglycerindichte=9\r\n[Fenster]\r\n; left=7\r\nleft=\r\n"
         "top = -12x\r\n[ Setup ]\r\nglycerindichte=123456789012345678901234567890\r\n",
         {"123456789012345678901234", v, "-12x", "", v, v},
         {"12", "vo", "-1", "", "vo", "vo"},
         {LLONG_MAX, 5, -12, 5, 5, 5}},
        {"\xEF\xBB\xBF[Setup]\r\nglycerindichte=1260\r\nK\xC3\xA4se=\xC3\xBC\r\n",
         {"1260", v, v, v, "\xC3\xBC", v},
         {"12", "vo", "vo", "vo", "\xC3\xBC", "vo"},
         {1260, 5, 5, 5, 0, 5}},
        {"[Setup]\nK\xE4se=Gr\xFC\xDF\x65\n[Fenster]\ntop=99999999999999999999\nleft=+8",
         {v, v, "99999999999999999999", "+8", "Gr\xC3\xBC\xC3\x9F\x65", v},
         {"vo", "vo", "99", "+8", "Gr", "vo"},
         {5, 5, LLONG_MAX, 8, 0, 5}},
        {"", {v, v, v, v, v, v}, {"vo", "vo", "vo", "vo", "vo", "vo"}, {5, 5, 5, 5, 5, 5}},
    };
    for (std::size_t d = 0; d < dateien.size(); ++d) {
        SCOPED_TRACE(d);
        const Datei& f = dateien[d];
        datei_schreiben(datei, f.bytes);
        const Profilauszug auszug(
            datei, {fragen[0], fragen[1], fragen[2], fragen[3], fragen[4], fragen[5]});
        EXPECT_EQ(auszug.zustand(), Dateizustand::lesbar);
        EXPECT_EQ(profil_pruefen(datei), Dateizustand::lesbar);
        for (std::size_t i = 0; i < fragen.size(); ++i) {
            SCOPED_TRACE(i);
            const auto& [abschnitt, schluessel] = fragen[i];
            EXPECT_EQ(auszug.text(i, "vorgabe", 25), f.texte[i]);
            EXPECT_EQ(profil_text_lesen(datei, abschnitt, schluessel, "vorgabe", 25), f.texte[i]);
            EXPECT_EQ(auszug.text(i, "vorgabe", 3), f.kurz[i]);
            EXPECT_EQ(profil_text_lesen(datei, abschnitt, schluessel, "vorgabe", 3), f.kurz[i]);
            EXPECT_EQ(auszug.zahl(i, 5), f.zahlen[i]);
            EXPECT_EQ(profil_zahl_lesen(datei, abschnitt, schluessel, 5), f.zahlen[i]);
        }
    }
    // The questions in another order get their own answers.
    datei_schreiben(datei, dateien[2].bytes);
    const Profilauszug auszug(datei, {fragen[1], fragen[2], fragen[3], fragen[0]});
    EXPECT_EQ(auszug.zahl(0, 5), 1);
    EXPECT_EQ(auszug.zahl(1, 5), 3);
    EXPECT_EQ(auszug.text(2, "v", 25), "v");
    EXPECT_EQ(auszug.text(3, "v", 25), "v");
}

// A file the program cannot read as a profile file is not replaced by one it made up.
TEST_F(Profildatei, DateiInAndererKodierungWirdNichtGeschrieben) {
    const std::string utf16 = std::string("\xFF\xFE[\0S\0]\0\r\0\n\0", 12);
    datei_schreiben(datei, utf16);
    EXPECT_FALSE(profil_text_schreiben(datei, "Fenster", "top", "0"));
    EXPECT_EQ(datei_bytes(datei), utf16);
}

// The reader takes the file in pieces: a line that crosses from one piece into the next reads
// as any other, wherever the piece ends in it (in the key, at the CR, between CR and LF).
TEST_F(Profildatei, ZeileUeberDerGrenzeEinesLesestuecks) {
    constexpr std::size_t stueck = std::size_t{1} << 16;
    const std::string zeile = "gesamtmasse=40000\r\n";
    for (std::size_t vor = 0; vor <= zeile.size(); ++vor) {
        SCOPED_TRACE(vor);
        const std::string kopf = "[Setup]\r\n";
        const std::size_t fueller = stueck - vor - kopf.size() - 2;
        datei_schreiben(datei, kopf + std::string(fueller, ';') + "\r\n" + zeile + "top=1\r\n");
        EXPECT_EQ(profil_zahl_lesen(datei, "Setup", "gesamtmasse", 5), 40000);
        EXPECT_EQ(profil_zahl_lesen(datei, "Setup", "top", 5), 1);
    }
}

// A line longer than any profile line (here 3 MB without a break) counts with its beginning
// only; the lines after it read as usual.
TEST_F(Profildatei, UeberlangeZeileVerdecktDieFolgendenNicht) {
    datei_schreiben(datei,
                    "[Setup]\r\nlang=" + std::string(3000000, 'x') + "\r\ngesamtmasse=40000\r\n");
    EXPECT_EQ(profil_zahl_lesen(datei, "Setup", "gesamtmasse", 5), 40000);
    EXPECT_EQ(profil_text_lesen(datei, "Setup", "lang", "", 25), std::string(24, 'x'));
    EXPECT_EQ(profil_pruefen(datei), Dateizustand::lesbar);
}

} // namespace
