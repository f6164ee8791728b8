/*
 * Builds, reads back and fills the archive folders that logs are moved into. archivname turns a
 * date and time that zeitpunkt_lesen accepts into a fixed-width folder name, and archivzeit reads
 * such a name back into the display form, checking it again with zeitpunkt_lesen. logs_archivieren
 * holds a folder lock while it moves each writable plain log into a fresh folder under the
 * archive, and returns the logs that stayed behind. archive lists the folders whose names
 * archivzeit accepts and that still hold a log.
 */
#include "calc/archiv.h"

#include "calc/protokoll.h"
#include "calc/verlauf.h"
#include "settings/Dateisystem.h"
#include "settings/dateizugriff.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace fs = std::filesystem;

// The date and time are joined with one space before parsing. Zero padding to fixed widths makes
// names of different times compare as strings in the same order as the times. snprintf truncates
// rather than overflows the 32 bytes.
std::optional<std::string> archivname(const std::string& datum, const std::string& zeit) {
    const std::optional<Zeitpunkt> z = zeitpunkt_lesen(datum + " " + zeit);
    if (!z)
        return std::nullopt;
    char name[32];
    std::snprintf(name, sizeof name, "%04d-%02d-%02d %02d-%02d-%02d", z->jahr, z->monat, z->tag,
                  z->stunde, z->minute, z->sekunde);
    return name;
}

std::optional<std::string> archivzeit(const std::string& name) {
    // "JJJJ-MM-TT HH-MM-SS", maybe followed by " (2)" and so on.
    int jahr = 0, monat = 0, tag = 0, stunde = 0, minute = 0, sekunde = 0, gelesen = 0;
    // %n stores how many characters were consumed. Requiring exactly 19 rejects fields written
    // with fewer digits, such as "2026-1-06 14-05-09", so only the fixed-width form passes.
    if (std::sscanf(name.c_str(), "%4d-%2d-%2d %2d-%2d-%2d%n", &jahr, &monat, &tag, &stunde,
                    &minute, &sekunde, &gelesen) != 6 ||
        gelesen != 19)
        return std::nullopt;
    // What may follow: nothing, or the number of a second archiving in the same second.
    const std::string_view rest = std::string_view(name).substr(19);
    // A suffix must be " (", at least one digit, then ")". A size under 4 leaves no room for a
    // digit: " (2)" passes, while " ()" and " (x)" do not.
    if (!rest.empty() && (rest.size() < 4 || !rest.starts_with(" (") || !rest.ends_with(")") ||
                          !std::all_of(rest.begin() + 2, rest.end() - 1,
                                       [](char c) { return c >= '0' && c <= '9'; })))
        return std::nullopt;
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", tag, monat, jahr, stunde,
                  minute, sekunde);
    // Whatever zeitpunkt_lesen refuses in display form is not taken as an archive name, so names
    // face the same check as the times they were made from.
    if (!zeitpunkt_lesen(text))
        return std::nullopt;
    return text;
}

std::vector<std::string> logs_archivieren(const fs::path& daten, const std::string& name) {
    Dateisystem& dateien = dateisystem();
    std::vector<std::string> geblieben;
    std::vector<const char*> zu_verschieben;
    // Missing logs are ignored, writable plain files are queued for moving, and anything else (no
    // write permission, or not a plain file) is reported as left.
    for (const char* log : logdateien) {
        switch (dateien.art(daten / log)) {
        case Dateisystem::Art::fehlt:
            break;
        case Dateisystem::Art::datei:
            // The same rule as for every write: a file without any write permission is left
            // as the user made it.
            if (dateien.darf_schreiben(daten / log))
                zu_verschieben.push_back(log);
            else
                geblieben.emplace_back(log);
            break;
        default:
            geblieben.emplace_back(log);
        }
    }
    if (zu_verschieben.empty())
        return geblieben;

    // Used only on failure paths before any move: every queued log counts as left, and sorting
    // gives the same order as the normal path.
    auto alle_geblieben = [&] {
        for (const char* log : zu_verschieben)
            geblieben.emplace_back(log);
        std::sort(geblieben.begin(), geblieben.end());
        return geblieben;
    };
    // No log is written while the logs are moved.
    const Ordnersperre sperre(dateien, daten);
    const fs::path archiv = daten / archivordner;
    // Without the lock or the archive folder, nothing is moved.
    if (!sperre.gehalten() || !ordner_anlegen(dateien, archiv))
        return alle_geblieben();
    // Two archivings in one second get folders of their own.
    fs::path ziel = archiv / name;
    // Tries name, then "name (2)" and on up. The last candidate is "name (99)", which is taken
    // whether it exists or not, and ordner_anlegen's result decides.
    for (int n = 2; dateien.art(ziel) != Dateisystem::Art::fehlt && n < 100; ++n)
        ziel = archiv / (name + " (" + std::to_string(n) + ")");
    if (!dateien.ordner_anlegen(ziel))
        return alle_geblieben();
    // Each move stands alone: a refused move adds that log to the list, and the remaining logs are
    // still moved.
    for (const char* log : zu_verschieben)
        if (!dateien.verschieben(daten / log, ziel / log))
            geblieben.emplace_back(log);
    std::sort(geblieben.begin(), geblieben.end());
    return geblieben;
}

std::vector<fs::path> archive(const fs::path& daten) {
    Dateisystem& dateien = dateisystem();
    const fs::path archiv = daten / archivordner;
    std::vector<fs::path> liste;
    // Only subfolders with a valid archive name and at least one log as a plain file are listed.
    // An emptied or foreign folder is skipped.
    for (const fs::path& name : dateien.unterordner(archiv)) {
        if (!archivzeit(name.string()))
            continue;
        const bool mit_log = std::any_of(logdateien.begin(), logdateien.end(), [&](const char* l) {
            return dateien.art(archiv / name / l) == Dateisystem::Art::datei;
        });
        if (mit_log)
            liste.push_back(archiv / name);
    }
    // The names sort as the times they stand for; "(2)" after its first.
    std::sort(liste.begin(), liste.end());
    return liste;
}
