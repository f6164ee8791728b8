#include "settings/einstellungen.h"

#include "numbers/zahlen.h"
#include "settings/Dateisystem.h"
#include "settings/dateizugriff.h"
#include "settings/profildatei.h"

namespace {

// The loader's keys in systemini_lesen's order.
enum Frage : std::size_t { dichte_frage, masse_frage, top_frage, left_frage };

// A window position is a 16-bit value; anything outside that range is no position a screen
// can have, so it loads as the default.
std::string position_lesen(const Profilauszug& systemini, Frage frage) {
    constexpr long long vorgabe = 10;
    long long wert = systemini.zahl(frage, vorgabe);
    if (wert < -32768 || wert > 32767)
        wert = vorgabe;
    return std::to_string(wert);
}

} // namespace

std::filesystem::path systemdatei(const std::filesystem::path& verzeichnis) {
    return verzeichnis / systemini::datei;
}

Profilauszug systemini_lesen(const std::filesystem::path& verzeichnis) {
    return Profilauszug(systemdatei(verzeichnis), {{systemini::setup, systemini::glycerindichte},
                                                   {systemini::setup, systemini::gesamtmasse},
                                                   {systemini::fenster, systemini::top},
                                                   {systemini::fenster, systemini::left}});
}

void variablen_laden(const Profilauszug& systemini, Speicher& speicher,
                     const Ladehinweise& melden) {
    // The numeric test runs on the text as read; a text that is no number once its points
    // became commas ("1.260,5") is as faulty as any other.
    const std::string dichte = systemini.text(dichte_frage, "", 25);
    const std::string mit_komma = punkt_zu_komma(dichte);
    if (ist_zahl(dichte) && ist_zahl(mit_komma)) {
        speicher.glycerindichte = zahl_anzeigen(zahl_lesen(mit_komma) / kg_pro_m3_je_g_pro_cm3);
    } else {
        melden({"Die Einstellung für die Glycerindichte ist fehlerhaft oder nicht vorhanden !",
                "Achtung !", Ladehinweis::Art::fehlerhaft});
    }

    const long long masse = systemini.zahl(masse_frage, 5);
    if (!masse_ladebereich.enthaelt(static_cast<double>(masse))) {
        melden({"Bitte überprüfen Sie die Einstellung der zulässigen Gesamtmasse", "Info !",
                Ladehinweis::Art::pruefen});
    }
    speicher.gesamtmasse = std::to_string(masse);

    speicher.oben = position_lesen(systemini, top_frage);
    speicher.links = position_lesen(systemini, left_frage);
}

void variablen_laden(const std::filesystem::path& verzeichnis, Speicher& speicher,
                     const Ladehinweise& melden) {
    variablen_laden(systemini_lesen(verzeichnis), speicher, melden);
}

bool daten_speichern(const std::filesystem::path& verzeichnis, const Speicher& speicher) {
    return profil_schreiben(systemdatei(verzeichnis), systemini::fenster,
                            {{systemini::top, speicher.oben}, {systemini::left, speicher.links}});
}

bool glycerindichte_speichern(const std::filesystem::path& verzeichnis, Speicher& speicher,
                              const std::string& kg_pro_m3) {
    if (!profil_text_schreiben(systemdatei(verzeichnis), systemini::setup,
                               systemini::glycerindichte, kg_pro_m3))
        return false;
    speicher.glycerindichte = zahl_anzeigen(zahl_lesen(kg_pro_m3) / kg_pro_m3_je_g_pro_cm3);
    return true;
}

bool gesamtmasse_speichern(const std::filesystem::path& verzeichnis, Speicher& speicher,
                           const std::string& kg) {
    if (!profil_text_schreiben(systemdatei(verzeichnis), systemini::setup, systemini::gesamtmasse,
                               kg))
        return false;
    speicher.gesamtmasse = kg;
    return true;
}

bool Datei_check(const std::filesystem::path& pfad) {
    Dateisystem& dateien = dateisystem();
    return dateien.art(pfad) == Dateisystem::Art::datei && !dateien.ausgeblendet(pfad);
}

bool datei_loeschen(const std::filesystem::path& pfad) {
    Dateisystem& dateien = dateisystem();
    const auto ordner = ordner_von(pfad);
    // The same rules as for a write: the real user's right, no file or folder without any
    // write permission; and no deletion while another copy of the program writes there.
    if (dateien.darf_schreiben(pfad) && dateien.darf_schreiben(ordner)) {
        const Ordnersperre sperre(dateien, ordner);
        if (sperre.gehalten() && dateien.loeschen(pfad))
            return true;
    }
    return dateien.art(pfad) == Dateisystem::Art::fehlt;
}
