#include "calc/sicherung.h"

#include "calc/archiv.h"
#include "calc/protokoll.h"
#include "calc/verlauf.h"
#include "settings/Dateisystem.h"
#include "settings/dateizugriff.h"
#include "settings/inizeilen.h"
#include "settings/profildatei.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view abschnitt = "Sicherung";

// A name found in a folder as UTF-8 text: on Windows path::string() would throw for a name the
// code page cannot spell (a folder of the user's in another script).
std::string name_text(const fs::path& name) {
    const std::u8string text = name.u8string();
    return std::string(text.begin(), text.end());
}

// "JJJJ-MM-TT_HHMM" (15 characters), then nothing or "-N" for a further backup in that minute;
// the number of that backup in the minute (1 for the first), nothing for another name.
std::optional<int> laufnummer(std::string_view name) {
    if (name.size() < 15)
        return std::nullopt;
    const std::string_view rest = name.substr(15);
    if (rest.empty())
        return 1;
    if (rest.size() < 2 || rest.size() > 4 || rest[0] != '-' || rest[1] == '0' ||
        !std::all_of(rest.begin() + 1, rest.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoi(std::string(rest.substr(1)));
}

// Newest first: by the minute, then by the number within it.
bool neuer(const std::string& a, const std::string& b) {
    const std::string_view ma = std::string_view(a).substr(0, 15);
    const std::string_view mb = std::string_view(b).substr(0, 15);
    if (ma != mb)
        return ma > mb;
    return laufnummer(a).value_or(0) > laufnummer(b).value_or(0);
}

// The folders of ours in the folder of backups, newest first, and whether each is finished.
struct Gefunden {
    std::string name;
    bool fertig = false;
};
std::vector<Gefunden> eigene_ordner(const fs::path& ordner) {
    Dateisystem& dateien = dateisystem();
    std::vector<Gefunden> liste;
    for (const fs::path& name : dateien.unterordner(ordner)) {
        const std::string text = name_text(name);
        if (!sicherungszeit(text))
            continue;
        liste.push_back(
            {text, dateien.art(ordner / name / gesicherte_datenbank) == Dateisystem::Art::datei});
    }
    std::sort(liste.begin(), liste.end(),
              [](const Gefunden& a, const Gefunden& b) { return neuer(a.name, b.name); });
    return liste;
}

// Whether a file in a backup folder is one a backup puts there.
bool unsere_datei(const std::string& name, bool mit_datenbank) {
    return std::any_of(logdateien.begin(), logdateien.end(),
                       [&](const char* log) { return name == log; }) ||
           (mit_datenbank &&
            (name == gesicherte_datenbank || name == std::string(gesicherte_datenbank) + ".neu"));
}

// Whether a folder holds only files of a backup (and, with archiv, folders of archived logs).
bool nur_unseres(const fs::path& ordner, bool oberster) {
    Dateisystem& dateien = dateisystem();
    for (const Dateisystem::Eintrag& e : dateien.eintraege(ordner))
        if (!unsere_datei(name_text(e.name), oberster))
            return false;
    for (const fs::path& name : dateien.unterordner(ordner)) {
        if (oberster && name == archivordner) {
            for (const fs::path& archiv : dateien.unterordner(ordner / name))
                if (!archivzeit(name_text(archiv)) || !nur_unseres(ordner / name / archiv, false))
                    return false;
            if (!dateien.eintraege(ordner / name).empty())
                return false;
            continue;
        }
        return false;
    }
    return true;
}

// Takes a backup folder away with what a backup put there. A folder that holds anything else
// (the user's own files) stays as it is.
bool sicherung_entfernen(const fs::path& ordner) {
    Dateisystem& dateien = dateisystem();
    if (!nur_unseres(ordner, true))
        return false;
    auto leeren = [&](const fs::path& in) {
        for (const Dateisystem::Eintrag& e : dateien.eintraege(in))
            dateien.loeschen(in / e.name);
        return dateien.ordner_loeschen(in);
    };
    const fs::path archiv = ordner / archivordner;
    for (const fs::path& name : dateien.unterordner(archiv))
        leeren(archiv / name);
    dateien.ordner_loeschen(archiv);
    return leeren(ordner);
}

} // namespace

Sicherungswahl sicherungswahl_lesen(const fs::path& daten) {
    const fs::path datei = daten / sicherungswahl_datei;
    const Profilauszug auszug(datei, {{abschnitt, "ordner"}, {abschnitt, "behalten"}});
    Sicherungswahl wahl;
    const std::string ordner = auszug.text(0, "", 4096);
    if (!ordner.empty())
        wahl.ordner = fs::path(std::u8string(ordner.begin(), ordner.end()));
    const long long behalten = auszug.zahl(1, wahl.behalten);
    if (behalten >= 1 && behalten <= behalten_hoechstens)
        wahl.behalten = static_cast<int>(behalten);
    return wahl;
}

bool sicherungswahl_schreiben(const fs::path& daten, const Sicherungswahl& wahl) {
    const fs::path datei = daten / sicherungswahl_datei;
    Dateisystem& dateien = dateisystem();
    // A file of our own, begun in UTF-8 (marked so at its start, which the profile writer
    // keeps): a folder name in any script is stored as it is, not as Windows-1252's "?".
    if (dateien.art(datei) == Dateisystem::Art::fehlt &&
        !atomar_ersetzen(dateien, datei, false,
                         [](Ausgabe& aus) { return aus.schreiben(utf8_bom); }))
        return false;
    const std::u8string ordner = wahl.ordner.u8string();
    return profil_schreiben(datei, abschnitt,
                            {{"ordner", std::string(ordner.begin(), ordner.end())},
                             {"behalten", std::to_string(wahl.behalten)}});
}

fs::path sicherungsordner(const fs::path& daten, const Sicherungswahl& wahl) {
    return wahl.ordner.empty() ? daten / sicherungen_standardordner : wahl.ordner;
}

std::optional<std::string> sicherungsname(const std::string& datum, const std::string& zeit) {
    const std::optional<Zeitpunkt> z = zeitpunkt_lesen(datum + " " + zeit);
    if (!z)
        return std::nullopt;
    char name[32];
    std::snprintf(name, sizeof name, "%04d-%02d-%02d_%02d%02d", z->jahr, z->monat, z->tag,
                  z->stunde, z->minute);
    return name;
}

std::optional<std::string> sicherungszeit(const std::string& name) {
    int jahr = 0, monat = 0, tag = 0, stunde = 0, minute = 0, gelesen = 0;
    if (!laufnummer(name) ||
        std::sscanf(name.c_str(), "%4d-%2d-%2d_%2d%2d%n", &jahr, &monat, &tag, &stunde, &minute,
                    &gelesen) != 5 ||
        gelesen != 15 || name[4] != '-' || name[7] != '-' || name[10] != '_' ||
        !std::all_of(name.begin(), name.begin() + 15,
                     [](char c) { return (c >= '0' && c <= '9') || c == '-' || c == '_'; }))
        return std::nullopt;
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:00", tag, monat, jahr, stunde,
                  minute);
    if (!zeitpunkt_lesen(text))
        return std::nullopt;
    return std::string(text, 16);
}

std::vector<std::string> sicherungen(const fs::path& ordner) {
    std::vector<std::string> namen;
    for (const Gefunden& g : eigene_ordner(ordner))
        if (g.fertig)
            namen.push_back(g.name);
    return namen;
}

std::optional<fs::path> sicherungsordner_anlegen(const fs::path& ordner, const std::string& name) {
    Dateisystem& dateien = dateisystem();
    if (!ordner_anlegen(dateien, ordner))
        return std::nullopt;
    // Made here or not at all: a folder that stands there already is never taken over.
    for (int n = 1; n < 100; ++n) {
        const fs::path ziel = ordner / (n == 1 ? name : name + "-" + std::to_string(n));
        if (dateien.art(ziel) != Dateisystem::Art::fehlt)
            continue;
        if (dateien.ordner_anlegen(ziel))
            return ziel;
        if (dateien.art(ziel) == Dateisystem::Art::fehlt)
            return std::nullopt;
    }
    return std::nullopt;
}

bool datei_kopieren(const fs::path& von, const fs::path& nach) {
    Dateisystem& dateien = dateisystem();
    OffeneDatei quelle(dateien);
    if (dateien.art(nach) != Dateisystem::Art::fehlt ||
        quelle.oeffnen(von, false) != Dateisystem::Oeffnung::offen)
        return false;
    const std::optional<std::uint64_t> groesse = dateien.groesse(quelle.griff());
    if (!groesse)
        return false;
    return atomar_ersetzen(dateien, nach, false,
                           [&](Ausgabe& aus) { return aus.kopieren(quelle.griff(), 0, *groesse); });
}

std::vector<std::string> logs_sichern(const fs::path& daten, const fs::path& ziel) {
    Dateisystem& dateien = dateisystem();
    std::vector<std::string> fehlgeschlagen;
    // No log is written while its copy is taken.
    const Ordnersperre sperre(dateien, daten);
    auto kopieren = [&](const fs::path& von, const fs::path& nach, const std::string& name) {
        if (dateien.art(von) == Dateisystem::Art::fehlt)
            return;
        if (!sperre.gehalten() || !datei_kopieren(von, nach))
            fehlgeschlagen.push_back(name);
    };
    for (const char* log : logdateien)
        kopieren(daten / log, ziel / log, log);
    for (const fs::path& archiv : archive(daten)) {
        const fs::path unterordner = fs::path(archivordner) / archiv.filename();
        if (!ordner_anlegen(dateien, ziel / unterordner)) {
            fehlgeschlagen.push_back(unterordner.generic_string());
            continue;
        }
        for (const char* log : logdateien)
            kopieren(archiv / log, ziel / unterordner / log, (unterordner / log).generic_string());
    }
    return fehlgeschlagen;
}

std::vector<std::string> logs_zuruecklegen(const fs::path& quelle, const fs::path& daten) {
    Dateisystem& dateien = dateisystem();
    std::vector<std::string> fehlgeschlagen;
    const Ordnersperre sperre(dateien, daten);
    for (const char* log : logdateien) {
        if (dateien.art(quelle / log) != Dateisystem::Art::datei)
            continue;
        OffeneDatei von(dateien);
        const bool geoeffnet = von.oeffnen(quelle / log, false) == Dateisystem::Oeffnung::offen;
        const std::optional<std::uint64_t> groesse =
            geoeffnet ? dateien.groesse(von.griff()) : std::nullopt;
        const bool vorhanden = dateien.art(daten / log) == Dateisystem::Art::datei;
        if (!sperre.gehalten() || !groesse ||
            !atomar_ersetzen(dateien, daten / log, vorhanden,
                             [&](Ausgabe& aus) { return aus.kopieren(von.griff(), 0, *groesse); }))
            fehlgeschlagen.emplace_back(log);
    }
    return fehlgeschlagen;
}

std::vector<std::string> sicherungen_ausduennen(const fs::path& ordner, int behalten,
                                                const std::string& ausser) {
    std::vector<std::string> entfernt;
    int fertige = 0;
    for (const Gefunden& g : eigene_ordner(ordner)) {
        if (g.name == ausser) {
            fertige += g.fertig ? 1 : 0;
            continue;
        }
        // Kept: the newest finished ones, and an unfinished one newer than the last kept
        // (another copy of the program may be writing it).
        if (fertige < behalten) {
            if (g.fertig)
                ++fertige;
            continue;
        }
        if (sicherung_entfernen(ordner / g.name))
            entfernt.push_back(g.name);
    }
    return entfernt;
}
