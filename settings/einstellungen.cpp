#include "settings/einstellungen.h"

#include "numbers/zahlen.h"
#include "settings/Speicher.h"
#include "settings/profildatei.h"

#include <system_error>

namespace {

constexpr const char* abschnitt_setup = "Setup";
constexpr const char* abschnitt_fenster = "Fenster";

// A window position is a 16-bit value; anything outside that range is no position a screen
// can have, so it loads as the default.
std::string position_lesen(const std::filesystem::path& datei, const char* schluessel) {
    constexpr long long vorgabe = 10;
    long long wert = profil_zahl_lesen(datei, abschnitt_fenster, schluessel, vorgabe);
    if (wert < -32768 || wert > 32767)
        wert = vorgabe;
    return std::to_string(wert);
}

} // namespace

std::filesystem::path systemdatei(const std::filesystem::path& verzeichnis) {
    return verzeichnis / "system.ini";
}

void variablen_laden(const std::filesystem::path& verzeichnis, const Melder& melden) {
    const auto datei = systemdatei(verzeichnis);
    Speicher& speicher = Speicher::instanz();

    // The file holds kg/m3, the store g/cm3. The numeric test runs on the text as read; a text
    // that is no number once its points became commas ("1.260,5") is as faulty as any other.
    const std::string dichte = profil_text_lesen(datei, abschnitt_setup, "glycerindichte", "", 25);
    const std::string mit_komma = punkt_zu_komma(dichte);
    if (ist_zahl(dichte) && ist_zahl(mit_komma)) {
        speicher.glycerindichte = zahl_anzeigen(zahl_lesen(mit_komma) / 1000);
    } else {
        melden("Die Einstellung für die Glycerindichte ist fehlerhaft oder nicht vorhanden !",
               "Achtung !", Symbol::warnung);
    }

    const long long masse = profil_zahl_lesen(datei, abschnitt_setup, "gesamtmasse", 5);
    if (masse < 35000 || masse > 42000) {
        melden("Bitte überprüfen Sie die Einstellung der zulässigen Gesamtmasse", "Info !",
               Symbol::information);
    }
    speicher.gesamtmasse = std::to_string(masse);

    speicher.oben = position_lesen(datei, "top");
    speicher.links = position_lesen(datei, "left");
}

bool daten_speichern(const std::filesystem::path& verzeichnis) {
    const Speicher& speicher = Speicher::instanz();
    return profil_schreiben(systemdatei(verzeichnis), abschnitt_fenster,
                            {{"top", speicher.oben}, {"left", speicher.links}});
}

bool Datei_check(const std::filesystem::path& pfad) {
    std::error_code fehler;
    return std::filesystem::is_regular_file(pfad, fehler);
}

bool datei_loeschen(const std::filesystem::path& pfad) {
    namespace fs = std::filesystem;
    constexpr auto schreibrechte =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    auto schreibgeschuetzt = [&](const fs::path& p) {
        std::error_code fehler;
        const auto rechte = fs::status(p, fehler).permissions();
        return !fehler && (rechte & schreibrechte) == fs::perms::none;
    };
    const fs::path ordner = pfad.parent_path().empty() ? fs::path(".") : pfad.parent_path();
    if (schreibgeschuetzt(pfad) || schreibgeschuetzt(ordner))
        return !Datei_check(pfad);
    std::error_code fehler;
    fs::remove(pfad, fehler);
    return !Datei_check(pfad);
}
