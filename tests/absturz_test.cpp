// A writer killed at every step of every write, and halfway through each write of bytes: the
// file the next read finds is the old one or the new one, never a mix (a log may end in the
// beginning of the killed record, which the next record replaces), and after the next write no
// temporary file is left.
#include "calc/protokoll.h"
#include "settings/profildatei.h"

#include "tests/support/Fehlerdateisystem.h"
#include "tests/support/Kindprozess.h"
#include "tests/support/Logsatz.h"
#include "tests/support/Testordner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A record with the same inputs and the given section and result.
std::string satz(const std::string& abschnitt, const std::string& ergebnis) {
    return logsatz(abschnitt, "10", "0,1", "10", ergebnis);
}

bool satz_schreiben(const fs::path& datei, const std::string& abschnitt,
                    const std::string& ergebnis) {
    return log_schreiben(datei, abschnitt, "10", "0,1", "10", ergebnis);
}

const std::string einstellungen = "[Setup]\r\nglycerindichte=1260\r\n[Fenster]\r\ntop=1\r\n";
const std::string satz08 = satz("06.12.2026 14:05:08", "1");
const std::string satz09 = satz("06.12.2026 14:05:09", "2,82");

struct Fall {
    const char* name;
    const char* datei;
    std::optional<std::string> alt; // nothing: the file does not exist before
    std::string neu;
    std::function<bool(const fs::path&)> schreiben;
    // The write after the crash, and what it adds to the old or the new file.
    std::function<bool(const fs::path&)> naechster;
    std::function<std::string(const std::string&)> danach;
    bool haengt_an; // the killed write may leave the beginning of what it appended
};

std::string mit_left(std::string bytes) {
    if (bytes.empty())
        return "[Fenster]\r\nleft=7\r\n";
    return bytes + "left=7\r\n";
}

const std::vector<Fall>& faelle() {
    static const std::vector<Fall> liste = [] {
        std::string neu = einstellungen;
        neu.replace(neu.find("top=1"), 5, "top=2");
        auto einstellung = [](const fs::path& d) {
            return profil_text_schreiben(d, "Fenster", "top", "2");
        };
        auto left = [](const fs::path& d) {
            return profil_text_schreiben(d, "Fenster", "left", "7");
        };
        auto log09 = [](const fs::path& d) {
            return satz_schreiben(d, "06.12.2026 14:05:09", "2,82");
        };
        auto log09b = [](const fs::path& d) {
            return satz_schreiben(d, "06.12.2026 14:05:09", "9");
        };
        auto log10 = [](const fs::path& d) {
            return satz_schreiben(d, "06.12.2026 14:05:10", "5");
        };
        const std::string satz10 = satz("06.12.2026 14:05:10", "5");
        auto plus10 = [satz10](const std::string& b) {
            return b + satz10;
        };
        return std::vector<Fall>{
            {"EinstellungAendern", "system.ini", einstellungen, neu, einstellung, left, mit_left,
             false},
            {"EinstellungAnlegen", "system.ini", std::nullopt, "[Fenster]\r\ntop=2\r\n",
             einstellung, left, mit_left, false},
            {"LogAnhaengen", "ffa.ini", satz08, satz08 + satz09, log09, log10, plus10, true},
            {"LogNeu", "ffa.ini", std::nullopt, satz09, log09, log10, plus10, false},
            {"LogGleicheSekunde", "ffa.ini", satz08 + satz09,
             satz08 + satz("06.12.2026 14:05:09", "9"), log09b, log10, plus10, false},
        };
    }();
    return liste;
}

void PrintTo(const Fall& f, std::ostream* aus) {
    *aus << f.name;
}

std::set<std::string> namen(const fs::path& ordner) {
    std::set<std::string> liste;
    for (const auto& e : fs::directory_iterator(ordner))
        liste.insert(e.path().filename().string());
    return liste;
}

// The killed writer: the case's name, the step, the share of its bytes and the folder in the
// argument.
[[maybe_unused]] const bool absturz_angemeldet =
    kindaufgabe_anmelden("absturz", [](const std::string& argument) {
        std::istringstream ein(argument);
        std::string name;
        std::size_t schritt = 0;
        double anteil = 0;
        ein >> name >> schritt >> anteil;
        ein.ignore(1);
        std::string ordner;
        std::getline(ein, ordner);
        const auto f = std::find_if(faelle().begin(), faelle().end(),
                                    [&name](const Fall& g) { return g.name == name; });
        if (f == faelle().end())
            return 2;
        Fehlerdateisystem fs;
        fs.bei_schritt(schritt, Fehlerdateisystem::Folge::absturz, anteil);
        f->schreiben(std::filesystem::path(std::u8string(ordner.begin(), ordner.end())) / f->datei);
        return 0; // not reached: the step kills the process
    });

class Absturz : public testing::TestWithParam<Fall> {};

TEST_P(Absturz, BeiJedemSchrittAltOderNeu) {
    const Fall& f = GetParam();
    auto vorbereiten = [&f](const fs::path& ordner) {
        if (f.alt)
            datei_schreiben(ordner / f.datei, *f.alt);
    };

    std::vector<std::string> schritte;
    {
        Testordner ordner;
        vorbereiten(ordner.pfad());
        Fehlerdateisystem fs;
        ASSERT_TRUE(f.schreiben(ordner / f.datei));
        schritte = fs.schritte();
        ASSERT_EQ(datei_bytes(ordner / f.datei), f.neu);
    }

    int alt_gefunden = 0;
    int neu_gefunden = 0;
    int rest_gefunden = 0;
    for (std::size_t i = 0; i < schritte.size(); ++i) {
        std::vector<double> anteile = {0.0};
        if (schritte[i] == "schreiben")
            anteile = {0.0, 0.5, 1.0};
        for (double anteil : anteile) {
            SCOPED_TRACE("killed at step " + std::to_string(i) + " (" + schritte[i] + "), " +
                         std::to_string(anteil) + " of its bytes");
            Testordner ordner;
            vorbereiten(ordner.pfad());
            const std::u8string pfad = ordner.pfad().u8string();
            std::ostringstream argument;
            argument << f.name << ' ' << i << ' ' << anteil << ' '
                     << std::string(pfad.begin(), pfad.end());
            Kindprozess kind("absturz", argument.str());
            ASSERT_TRUE(kind.gestartet());
            ASSERT_TRUE(kind.warten().getoetet);

            // What the next read finds.
            const bool da = fs::exists(ordner / f.datei);
            const std::string bytes = datei_bytes(ordner / f.datei);
            const std::string alt = f.alt.value_or("");
            const bool ist_alt = (f.alt.has_value() == da) && bytes == alt;
            const bool ist_neu = da && bytes == f.neu;
            const bool ist_rest = f.haengt_an && !ist_alt && !ist_neu && bytes.starts_with(alt) &&
                                  f.neu.starts_with(bytes);
            EXPECT_TRUE(ist_alt || ist_neu || ist_rest) << bytes;
            alt_gefunden += ist_alt;
            neu_gefunden += ist_neu;
            rest_gefunden += ist_rest;

            // The next write removes what the killed one left, and finds the file whole.
            ASSERT_TRUE(f.naechster(ordner / f.datei));
            EXPECT_EQ(datei_bytes(ordner / f.datei), f.danach(ist_neu ? f.neu : alt));
            EXPECT_EQ(namen(ordner.pfad()), std::set<std::string>{f.datei});
        }
    }
    // Every outcome that can happen did happen.
    EXPECT_GT(alt_gefunden, 0);
    EXPECT_GT(neu_gefunden, 0);
    EXPECT_EQ(rest_gefunden > 0, f.haengt_an);
}

INSTANTIATE_TEST_SUITE_P(Schreibvorgaenge, Absturz, testing::ValuesIn(faelle()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
