/*
 * Builds the shared write path on top of a Dateisystem. Schreibvorgang follows links, checks the
 * right to write the folder, takes an Ordnersperre and deletes stale temporaries of the target.
 * atomar_ersetzen then creates a temporary file beside the target, lets the caller fill it through
 * an Ausgabe, syncs and closes it, and renames it over the target. OffeneDatei and Ordnersperre
 * release their handle in their destructors, so every early return releases them too. The folder
 * stays locked for as long as its Schreibvorgang exists.
 */
#include "settings/dateizugriff.h"

#include <algorithm>
#include <string>
#include <thread>

namespace fs = std::filesystem;

fs::path ordner_von(const fs::path& datei) {
    // "a/b.ini" gives "a"; a bare "b.ini" gives "." so the later checks and the lock still have a
    // folder to work on.
    return datei.has_parent_path() ? datei.parent_path() : fs::path(".");
}

fs::path ganzer_pfad(const fs::path& pfad) {
    std::error_code fehler;
    const fs::path ganz = fs::absolute(pfad, fehler);
    // When the working folder cannot be named, the path as given is only normalised.
    return (fehler ? pfad : ganz).lexically_normal();
}

std::optional<fs::path> ziel_aufloesen(Dateisystem& dateien, const fs::path& pfad) {
    fs::path p = pfad;
    // There are 41 passes and each follows one link. With 40 links the last pass finds a plain
    // path; with a 41st link, or a loop, the passes run out and the result is nothing.
    for (int schritt = 0; schritt <= 40; ++schritt) {
        std::optional<fs::path> ziel;
        if (!dateien.verweis(p, ziel))
            return std::nullopt;
        if (!ziel)
            return p;
        // A relative target counts from the link's own folder: the link "/p/x" pointing to "y"
        // gives "/p/y".
        p = ziel->is_absolute() ? *ziel : p.parent_path() / *ziel;
    }
    return std::nullopt;
}

OffeneDatei::~OffeneDatei() {
    if (m_offen)
        m_fs.schliessen(m_griff);
}

Dateisystem::Oeffnung OffeneDatei::oeffnen(const fs::path& pfad, bool aendern) {
    const auto ergebnis = m_fs.oeffnen(pfad, aendern, m_griff);
    // Only a successful open marks the handle as owned, so the destructor never closes a handle
    // that was never opened.
    m_offen = ergebnis == Dateisystem::Oeffnung::offen;
    return ergebnis;
}

void OffeneDatei::uebernehmen(Dateisystem::Griff griff) {
    m_griff = griff;
    m_offen = true;
}

bool OffeneDatei::schliessen() {
    if (!m_offen)
        return true;
    // Cleared before closing, so a failed close is not tried again by a second call or by the
    // destructor.
    m_offen = false;
    return m_fs.schliessen(m_griff);
}

Ordnersperre::Ordnersperre(Dateisystem& dateien, const fs::path& ordner)
    : m_fs(dateien) {
    using namespace std::chrono;
    const auto ende = steady_clock::now() + sperrwartezeit;
    // Short pauses at first: the usual holder is another write that ends within milliseconds.
    auto pause = milliseconds(1);
    for (;;) {
        switch (m_fs.sperren(ordner, m_griff)) {
        case Dateisystem::Sperrversuch::erhalten:
            m_gehalten = true;
            return;
        case Dateisystem::Sperrversuch::fehler:
            // A system error ends the wait at once; gehalten() stays false.
            return;
        case Dateisystem::Sperrversuch::belegt:
            break;
        }
        if (steady_clock::now() >= ende)
            return;
        std::this_thread::sleep_for(pause);
        // The pauses run 1, 2, 4, 8 and 16 ms, then stay at 16 ms until sperrwartezeit has passed.
        pause = std::min(pause * 2, milliseconds(16));
    }
}

Ordnersperre::~Ordnersperre() {
    if (m_gehalten)
        m_fs.entsperren(m_griff);
}

fs::path temp_vorsilbe(const fs::path& ziel) {
    // "/p/system.ini" gives "/p/.system.ini.".
    fs::path name(".");
    name += ziel.filename();
    name += ".";
    return ordner_von(ziel) / name;
}

bool ist_temp_von(const fs::path& name, const fs::path& ziel) {
    const auto& n = name.native();
    const auto vorsilbe = temp_vorsilbe(ziel).filename().native();
    // A match is the prefix followed by exactly six ASCII letters or digits, as in
    // ".system.ini.a1B2c3".
    if (n.size() != vorsilbe.size() + 6 || n.compare(0, vorsilbe.size(), vorsilbe) != 0)
        return false;
    return std::all_of(
        n.begin() + static_cast<std::ptrdiff_t>(vorsilbe.size()), n.end(), [](auto c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        });
}

Schreibvorgang::Schreibvorgang(Dateisystem& dateien, const fs::path& datei) {
    // Taken before the lock wait, so only files last changed before this write began are removed.
    const auto beginn = std::chrono::system_clock::now();
    const auto ziel = ziel_aufloesen(dateien, datei);
    if (!ziel)
        return;
    m_ziel = *ziel;
    const fs::path ordner = ordner_von(m_ziel);
    if (!dateien.darf_schreiben(ordner))
        return;
    // Built only after the earlier checks pass; it is released when this object goes.
    m_sperre.emplace(dateien, ordner);
    if (!m_sperre->gehalten())
        return;
    // Every write of this file in this folder holds the lock we hold now, so a temporary file of
    // it can only be left over from a write that was killed.
    for (const auto& eintrag : dateien.eintraege(ordner)) {
        if (eintrag.geaendert < beginn && ist_temp_von(eintrag.name, m_ziel))
            dateien.loeschen(ordner / eintrag.name);
    }
    m_bereit = true;
}

bool Ausgabe::schreiben(std::string_view bytes) {
    if (!m_fs.schreiben(m_griff, m_position, bytes))
        return false;
    m_position += bytes.size();
    return true;
}

bool Ausgabe::kopieren(Dateisystem::Griff quelle, std::uint64_t von, std::uint64_t bis) {
    std::string puffer(std::size_t{1} << 16, '\0');
    while (von < bis) {
        const auto n =
            m_fs.lesen(quelle, von, puffer.data(),
                       static_cast<std::size_t>(std::min<std::uint64_t>(puffer.size(), bis - von)));
        if (!n || *n == 0) // an error, or the file is shorter than it was
            return false;
        if (!schreiben(std::string_view(puffer.data(), *n)))
            return false;
        von += *n;
    }
    return true;
}

std::optional<std::string> ganz_lesen(Dateisystem& dateien, Dateisystem::Griff griff) {
    constexpr std::size_t stueckgroesse = std::size_t{1} << 16;
    std::string bytes;
    // The size only reserves space; reading goes on until a read returns zero bytes.
    if (const auto groesse = dateien.groesse(griff))
        bytes.reserve(static_cast<std::size_t>(*groesse));
    std::string stueck(stueckgroesse, '\0');
    for (;;) {
        // The next offset is the number of bytes read so far.
        const auto n = dateien.lesen(griff, bytes.size(), stueck.data(), stueck.size());
        if (!n)
            return std::nullopt;
        if (*n == 0)
            return bytes;
        bytes.append(stueck, 0, *n);
    }
}

bool atomar_ersetzen(Dateisystem& dateien, const fs::path& ziel, bool vorhanden,
                     const std::function<bool(Ausgabe&)>& inhalt) {
    fs::path temp;
    const auto griff = dateien.temp_anlegen(temp_vorsilbe(ziel), temp);
    if (!griff)
        return false;
    OffeneDatei datei(dateien);
    datei.uebernehmen(*griff);
    Ausgabe ausgabe(dateien, *griff);
    // The steps run in order, and the first one that fails skips the rest. The handle is closed
    // before the rename.
    const bool ok = (!vorhanden || dateien.rechte_uebernehmen(*griff, ziel)) && inhalt(ausgabe) &&
                    dateien.sichern(*griff) && datei.schliessen() && dateien.ersetzen(temp, ziel);
    if (!ok) {
        // After a successful close this call does nothing, so it is harmless whichever step
        // failed.
        datei.schliessen();
        dateien.loeschen(temp);
    }
    return ok;
}

bool ordner_anlegen(Dateisystem& fs, const std::filesystem::path& ordner) {
    std::filesystem::path bisher;
    for (const std::filesystem::path& glied : ordner) {
        bisher /= glied;
        // A folder that exists may still refuse to be made with another error (a read-only file
        // system above the home folder, say): what counts is that it is there.
        if (fs.art(bisher) == Dateisystem::Art::fehlt)
            fs.ordner_anlegen(bisher);
    }
    // The result depends only on whether the folder exists now, not on what each create call
    // returned.
    return fs.art(ordner) == Dateisystem::Art::ordner;
}
