// The help page beside the program: its worked examples are what the program computes, the
// examples of the settings are values the settings window accepts, and it tells how to use every
// window without a mouse, without promising what the windows do not have.
#include "calc/glycerin.h"
#include "calc/produktion.h"
#include "calc/titration.h"
#include "calc/umesterung.h"
#include "numbers/zahlen.h"
#include "settings/einstellungen.h"
#include "tests/support/Testordner.h"
#include "tests/support/Zeilenname.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

// The page as one line: the sentences of the source wrap anywhere.
std::string seite() {
    static const std::string text = [] {
        std::string roh = datei_bytes(KARVOLEN_HILFESEITE);
        return std::regex_replace(roh, std::regex("\\s+"), " ");
    }();
    return text;
}

std::string zahl(double wert) {
    return zahl_anzeigen(wert);
}

struct Beispiel {
    const char* name;
    std::string satz; // as the page must say it, with the program's own results
};

const Beispiel beispiele[] = {
    {"ffa", "10 g, 0,1 und 10 ml ergeben " + zahl(ffa_berechnen(10, 0.1, 10)) + " %"},
    {"kat", "1 g, 0,1 und 10 ml ergeben " + zahl(kat_berechnen(1, 0.1, 10)) + " %"},
    {"erste_umesterung",
     "1000, 2, 5, 220, 90, 50 ergeben " +
         zahl(erste_umest_berechnen(1000, 2, 5, 220, 90, 50).meth) + " g Methanol und " +
         zahl(erste_umest_berechnen(1000, 2, 5, 220, 90, 50).kat) + " g Katalysator"},
    {"zweite_umesterung",
     "1000, 90, 50 ergeben " + zahl(zweite_umest_berechnen(1000, 90, 50).meth) + " g Methanol, " +
         zahl(zweite_umest_berechnen(1000, 90, 50).kat) + " g Katalysator, " +
         zahl(zweite_umest_berechnen(1000, 90, 50).methabsolout) + " g Methanol gesamt und " +
         zahl(zweite_umest_berechnen(1000, 90, 50).kohabsolout) + " g KOH"},
    {"produktion",
     "1000 Liter in 24 Stunden ergeben " + zahl(geschwindigkeit_berechnen(1000, 24)) + " kg/h"},
    {"glycerin", "15000 kg bei 40000 kg und 1,25 g/cm³ ergeben " +
                     zahl(glycerin_berechnen(15000, 40000, 1.25)) + " Liter"},
};

class Hilfeseite : public testing::TestWithParam<Beispiel> {};

INSTANTIATE_TEST_SUITE_P(Beispiele, Hilfeseite, testing::ValuesIn(beispiele), Zeilenname());

TEST_P(Hilfeseite, BeispielRechnetWieDasProgramm) {
    EXPECT_NE(seite().find(GetParam().satz), std::string::npos) << GetParam().satz;
}

// Every density the page names in g/cm3 is one the settings window takes (its limits are in
// kg/m3, a thousand times the value).
TEST(Hilfeseite, JedeGenannteDichteNimmtDasEinstellungsfenster) {
    const std::string text = seite();
    const std::regex dichte("(\\d+(,\\d+)?) g/cm³");
    int gefunden = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), dichte);
         it != std::sregex_iterator(); ++it) {
        const double wert = zahl_lesen((*it)[1].str());
        ++gefunden;
        EXPECT_TRUE(dichte_bereich.enthaelt(wert * kg_pro_m3_je_g_pro_cm3)) << (*it)[0].str();
    }
    EXPECT_GT(gefunden, 0);
}

// What the page tells about the keyboard: Escape leaves every child window, the log deletion
// asks nothing, and no underlined letter is promised for every button (the child windows'
// buttons have none; the batch journal's have).
TEST(Hilfeseite, SagtWieManOhneMausZurueckkommt) {
    const std::string text = seite();
    for (const char* satz :
         {"<kbd>Esc</kbd> verlässt jedes Fenster", "<b>Log-Dateien löschen</b> fragt nicht nach",
          "Versionsfenster haben keinen unterstrichenen Buchstaben"})
        EXPECT_NE(text.find(satz), std::string::npos) << satz;
    EXPECT_EQ(text.find("jeden Knopf"), std::string::npos);
}

} // namespace
