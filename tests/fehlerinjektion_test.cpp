// Every file operation of the program with each of its steps failing in turn: a step before the
// file is replaced or the record is on the disk makes the operation fail and leaves every file
// as it was, with no temporary file behind; a step after that, or one that only tidies up,
// leaves the operation's result. Nothing throws.
#include "calc/protokoll.h"
#include "settings/einstellungen.h"
#include "settings/profildatei.h"

#include "tests/support/Fehlerdateisystem.h"
#include "tests/support/Logsatz.h"
#include "tests/support/Testordner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const std::string einstellungen = "[Setup]\r\nglycerindichte=1260\r\n[Fenster]\r\ntop=1\r\n";
const std::string log_alt = "[Notizen]\r\nOel = Raps\r\n";
// A temporary file a killed write left behind, which the next write removes.
const char* const verwaist = ".ffa.ini.Rest01";
const char* const verwaist_system = ".system.ini.Rest01";

// A record with the same inputs and the given section and result.
std::string satz(const std::string& abschnitt, const std::string& ergebnis) {
    return logsatz(abschnitt, "10", "0,1", "10", ergebnis);
}

bool log_09(const fs::path& ordner, const std::string& ergebnis) {
    return log_schreiben(ordner / "ffa.ini", "06.12.2026 14:05:09", "10", "0,1", "10", ergebnis);
}

struct Vorgang {
    const char* name;
    // The files before, and what the operation makes of them when it succeeds.
    std::map<std::string, std::string> vorher;
    std::map<std::string, std::string> nachher;
    std::function<bool(const fs::path&)> ausfuehren;
    // The steps in their order, each marked with its outcome when it fails: "!" the operation
    // fails and nothing changes, "~" the operation succeeds all the same.
    const char* schritte;
};

std::vector<Vorgang> vorgaenge() {
    std::string geaendert = einstellungen;
    geaendert.replace(geaendert.find("top=1"), 5, "top=2");
    const std::string satz1 = satz("06.12.2026 14:05:09", "2,82");
    return {
        {"EinstellungAendern",
         {{"system.ini", einstellungen}, {verwaist_system, "x"}},
         {{"system.ini", geaendert}},
         [](const fs::path& o) {
             return profil_text_schreiben(o / "system.ini", "Fenster", "top", "2");
         },
         // links, folder right, lock, stale temporary files (listing and removal may fail
         // without harm), then the file: its kind and right, reading it (the size is only a
         // hint, closing a file read is harmless), the temporary file written, synced, closed
         // and renamed over it.
         "verweis! darf_schreiben! sperren! eintraege~ loeschen~ art! darf_schreiben! oeffnen! "
         "groesse~ lesen! lesen! schliessen~ temp_anlegen! rechte_uebernehmen! schreiben! "
         "sichern! schliessen! ersetzen! entsperren~"},
        {"EinstellungAnlegen",
         {},
         {{"system.ini", "[Fenster]\r\ntop=2\r\n"}},
         [](const fs::path& o) {
             return profil_text_schreiben(o / "system.ini", "Fenster", "top", "2");
         },
         "verweis! darf_schreiben! sperren! eintraege~ art! temp_anlegen! schreiben! sichern! "
         "schliessen! ersetzen! entsperren~"},
        {"LogAnhaengen",
         {{"ffa.ini", log_alt}, {verwaist, "x"}},
         {{"ffa.ini", log_alt + satz1}},
         [](const fs::path& o) { return log_09(o, "2,82"); },
         // The beginning (its text form), the end (zero bytes, the last section), one write,
         // one sync; the record is on the disk before the file is closed.
         "verweis! darf_schreiben! sperren! eintraege~ loeschen~ art! darf_schreiben! oeffnen! "
         "groesse! lesen! lesen! schreiben! sichern! schliessen~ entsperren~"},
        {"LogNeu",
         {},
         {{"ffa.ini", satz1}},
         [](const fs::path& o) { return log_09(o, "2,82"); },
         "verweis! darf_schreiben! sperren! eintraege~ art! temp_anlegen! schreiben! sichern! "
         "schliessen! ersetzen! entsperren~"},
        {"LogGleicheSekunde",
         {{"ffa.ini", log_alt + satz1}},
         {{"ffa.ini", log_alt + satz("06.12.2026 14:05:09", "9")}},
         [](const fs::path& o) { return log_09(o, "9"); },
         // The last section has the record's name: the file is copied with the section changed
         // into a temporary file that replaces it; the log is closed before that.
         "verweis! darf_schreiben! sperren! eintraege~ art! darf_schreiben! oeffnen! groesse! "
         "lesen! lesen! temp_anlegen! rechte_uebernehmen! lesen! schreiben! schreiben! "
         "schliessen~ sichern! schliessen! ersetzen! entsperren~"},
        {"LogLoeschen",
         {{"ffa.ini", log_alt}},
         {},
         [](const fs::path& o) { return datei_loeschen(o / "ffa.ini"); },
         "darf_schreiben! darf_schreiben! sperren! loeschen! entsperren~"},
    };
}

// The files of a folder with their bytes.
std::map<std::string, std::string> inhalt(const fs::path& ordner) {
    std::map<std::string, std::string> dateien;
    for (const auto& e : fs::directory_iterator(ordner))
        dateien[e.path().filename().string()] = datei_bytes(e.path());
    return dateien;
}

std::vector<std::string> woerter(const std::string& text) {
    std::istringstream ein(text);
    std::vector<std::string> liste;
    for (std::string w; ein >> w;)
        liste.push_back(w);
    return liste;
}

void PrintTo(const Vorgang& v, std::ostream* aus) {
    *aus << v.name;
}

class Fehlerinjektion : public testing::TestWithParam<Vorgang> {
protected:
    void vorbereiten() {
        for (const auto& [name, bytes] : GetParam().vorher)
            datei_schreiben(ordner / name.c_str(), bytes);
    }
    Testordner ordner;
};

TEST_P(Fehlerinjektion, JederSchrittScheitertEinmal) {
    const Vorgang& v = GetParam();
    const auto erwartet = woerter(v.schritte);

    // Without a failure: the steps as listed, and the operation's result.
    vorbereiten();
    std::vector<std::string> schritte;
    {
        Fehlerdateisystem fs;
        ASSERT_TRUE(v.ausfuehren(ordner.pfad()));
        schritte = fs.schritte();
    }
    ASSERT_EQ(schritte.size(), erwartet.size());
    for (std::size_t i = 0; i < schritte.size(); ++i)
        ASSERT_EQ(schritte[i] + erwartet[i].back(), erwartet[i]) << "step " << i;
    EXPECT_EQ(inhalt(ordner.pfad()), v.nachher);
    std::optional<std::size_t> aufraeumen; // the step that removes a stale temporary file
    if (v.vorher.contains(verwaist) || v.vorher.contains(verwaist_system)) {
        aufraeumen = static_cast<std::size_t>(
            std::find(schritte.begin(), schritte.end(), "loeschen") - schritte.begin());
    }

    for (std::size_t i = 0; i < schritte.size(); ++i) {
        SCOPED_TRACE("failing step " + std::to_string(i) + ": " + schritte[i]);
        Testordner frisch;
        for (const auto& [name, bytes] : v.vorher)
            datei_schreiben(frisch / name.c_str(), bytes);
        const bool harmlos = erwartet[i].back() == '~';
        bool ergebnis = false;
        {
            Fehlerdateisystem fs;
            fs.bei_schritt(i, Fehlerdateisystem::Folge::fehlschlag);
            ergebnis = v.ausfuehren(frisch.pfad());
        }
        EXPECT_EQ(ergebnis, harmlos);
        // A stale temporary file is gone once tidying up has run: it stays only when the
        // operation failed before, or at, its removal.
        auto dateien = inhalt(frisch.pfad());
        auto ohne_rest = [](std::map<std::string, std::string> d) {
            d.erase(verwaist);
            d.erase(verwaist_system);
            return d;
        };
        if (aufraeumen) {
            const bool bleibt = i <= *aufraeumen;
            EXPECT_EQ(dateien.contains(verwaist) || dateien.contains(verwaist_system), bleibt);
        }
        EXPECT_EQ(ohne_rest(dateien), ohne_rest(harmlos ? v.nachher : v.vorher));
    }
}

INSTANTIATE_TEST_SUITE_P(Vorgaenge, Fehlerinjektion, testing::ValuesIn(vorgaenge()),
                         [](const auto& info) { return std::string(info.param.name); });

// A read that fails at any step gives the default and says why; it never throws.
TEST(FehlerinjektionLesen, JederSchrittScheitertEinmal) {
    Testordner ordner;
    const auto datei = ordner / "system.ini";
    datei_schreiben(datei, einstellungen);
    std::vector<std::string> schritte;
    {
        Fehlerdateisystem fs;
        Dateizustand zustand = Dateizustand::fehlt;
        EXPECT_EQ(profil_text_lesen(datei, "Fenster", "top", "x", 25, &zustand), "1");
        EXPECT_EQ(zustand, Dateizustand::lesbar);
        schritte = fs.schritte();
    }
    ASSERT_EQ(schritte, (std::vector<std::string>{"oeffnen", "lesen", "schliessen"}));
    for (std::size_t i = 0; i < schritte.size(); ++i) {
        SCOPED_TRACE(schritte[i]);
        Fehlerdateisystem fs;
        fs.bei_schritt(i, Fehlerdateisystem::Folge::fehlschlag);
        Dateizustand zustand = Dateizustand::lesbar;
        const bool harmlos = schritte[i] == "schliessen";
        EXPECT_EQ(profil_text_lesen(datei, "Fenster", "top", "x", 25, &zustand),
                  harmlos ? "1" : "x");
        EXPECT_EQ(zustand, harmlos ? Dateizustand::lesbar : Dateizustand::nicht_lesbar);
    }
    // A read error far into a long file, after the first piece was read.
    datei_schreiben(datei, std::string(200000, ';') + "\r\n" + einstellungen);
    Fehlerdateisystem fs;
    fs.bei_schritt(3, Fehlerdateisystem::Folge::fehlschlag);
    Dateizustand zustand = Dateizustand::lesbar;
    EXPECT_EQ(profil_zahl_lesen(datei, "Fenster", "top", 10, &zustand), 10);
    EXPECT_EQ(zustand, Dateizustand::nicht_lesbar);
    EXPECT_EQ(fs.schritte()[3], "lesen");
    EXPECT_EQ(profil_pruefen(datei), Dateizustand::lesbar);
}

} // namespace
