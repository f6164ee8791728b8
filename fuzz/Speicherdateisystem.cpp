/*
 * Keeps a file system in memory: files are a map from path to a shared Datei with bytes and
 * modification time, and folders exist only as parent paths of files. A handle from oeffnen or
 * temp_anlegen points at the same Datei as the map, so writes through it show under the path. Most
 * calls first ask scheitert() and report failure when it holds; offene_griffe and
 * gehaltene_sperren count open handles and held locks.
 */
#include "fuzz/Speicherdateisystem.h"

#include <algorithm>

namespace fs = std::filesystem;

bool Speicherdateisystem::ist_ordner(const fs::path& pfad) const {
    // Only direct parents count: with a single file /a/b/c, /a/b is a folder but /a is not.
    if (pfad == "/" || pfad == ".")
        return true;
    return std::any_of(dateien.begin(), dateien.end(),
                       [&pfad](const auto& d) { return d.first.parent_path() == pfad; });
}

Dateisystem::Art Speicherdateisystem::art(const fs::path& pfad) {
    if (scheitert())
        return Art::unbekannt;
    if (dateien.contains(pfad))
        return Art::datei;
    return ist_ordner(pfad) ? Art::ordner : Art::fehlt;
}

bool Speicherdateisystem::darf_schreiben(const fs::path& pfad) {
    return !scheitert() && (dateien.contains(pfad) || ist_ordner(pfad));
}

bool Speicherdateisystem::verweis(const fs::path&, std::optional<fs::path>& ziel) {
    // No path is ever a link.
    ziel.reset();
    return !scheitert();
}

std::vector<Dateisystem::Eintrag> Speicherdateisystem::eintraege(const fs::path& ordner) {
    std::vector<Eintrag> liste;
    if (scheitert())
        return liste;
    for (const auto& [pfad, datei] : dateien) {
        // Only files directly in the folder are listed, by file name with modification time.
        if (pfad.parent_path() == ordner)
            liste.push_back({pfad.filename(), datei->geaendert});
    }
    return liste;
}

Dateisystem::Oeffnung Speicherdateisystem::oeffnen(const fs::path& pfad, bool, Griff& griff) {
    if (scheitert())
        return Oeffnung::verweigert;
    const auto it = dateien.find(pfad);
    if (it == dateien.end())
        return ist_ordner(pfad) ? Oeffnung::keine_datei : Oeffnung::fehlt;
    // The handle shares the Datei with the map, so the file stays readable through it after a
    // later loeschen or verschieben of the path.
    griff = m_naechster++;
    m_griffe[griff] = it->second;
    ++offene_griffe;
    return Oeffnung::offen;
}

std::optional<Dateisystem::Griff> Speicherdateisystem::temp_anlegen(const fs::path& vorsilbe,
                                                                    fs::path& pfad) {
    if (scheitert())
        return std::nullopt;
    fs::path name = vorsilbe;
    // The last two digits are the counter modulo 100: n = 7 gives T00007, n = 123 gives T00023.
    std::string endung = "T00000";
    const unsigned n = m_temp_zaehler++;
    endung[4] = static_cast<char>('0' + n / 10 % 10);
    endung[5] = static_cast<char>('0' + n % 10);
    name += endung;
    auto datei = std::make_shared<Datei>();
    datei->geaendert = std::chrono::system_clock::now();
    dateien[name] = datei;
    pfad = name;
    const Griff griff = m_naechster++;
    m_griffe[griff] = datei;
    ++offene_griffe;
    return griff;
}

std::optional<std::uint64_t> Speicherdateisystem::groesse(Griff griff) {
    if (scheitert())
        return std::nullopt;
    return m_griffe.at(griff)->bytes.size();
}

std::optional<std::size_t> Speicherdateisystem::lesen(Griff griff, std::uint64_t ab, char* puffer,
                                                      std::size_t n) {
    if (scheitert())
        return std::nullopt;
    const std::string& bytes = m_griffe.at(griff)->bytes;
    if (ab >= bytes.size())
        return 0;
    // At most n bytes, no more than remain after ab, and no more than hoechstens_gelesen though at
    // least one, so callers see short reads.
    const std::size_t k = std::min({n, bytes.size() - static_cast<std::size_t>(ab),
                                    std::max<std::size_t>(hoechstens_gelesen, 1)});
    std::copy_n(bytes.data() + ab, k, puffer);
    return k;
}

bool Speicherdateisystem::schreiben(Griff griff, std::uint64_t ab, std::string_view bytes) {
    std::string& inhalt = m_griffe.at(griff)->bytes;
    const bool fehler = scheitert();
    if (fehler)
        bytes = bytes.substr(0, bytes.size() / 2); // a full disk: a part, then the failure
    // Writing past the end grows the file and fills the gap with zero bytes: 3 bytes, then 2
    // written at 5, give 7 bytes with bytes 3 and 4 zero.
    if (inhalt.size() < ab + bytes.size())
        inhalt.resize(static_cast<std::size_t>(ab) + bytes.size(), '\0');
    std::copy(bytes.begin(), bytes.end(), inhalt.begin() + static_cast<std::ptrdiff_t>(ab));
    return !fehler;
}

bool Speicherdateisystem::kuerzen(Griff griff, std::uint64_t laenge) {
    if (scheitert())
        return false;
    m_griffe.at(griff)->bytes.resize(static_cast<std::size_t>(laenge), '\0');
    return true;
}

bool Speicherdateisystem::sichern(Griff) {
    return !scheitert();
}

bool Speicherdateisystem::rechte_uebernehmen(Griff, const fs::path&) {
    return !scheitert();
}

// The handle is dropped and counted as closed even when the call reports failure.
bool Speicherdateisystem::schliessen(Griff griff) {
    m_griffe.erase(griff);
    --offene_griffe;
    return !scheitert();
}

// Unlike verschieben, an existing target is overwritten.
bool Speicherdateisystem::ersetzen(const fs::path& von, const fs::path& ziel) {
    if (scheitert() || !dateien.contains(von))
        return false;
    dateien[ziel] = dateien[von];
    dateien.erase(von);
    return true;
}

bool Speicherdateisystem::loeschen(const fs::path& pfad) {
    return !scheitert() && dateien.erase(pfad) == 1;
}

std::vector<fs::path> Speicherdateisystem::unterordner(const fs::path&) {
    return {};
}

bool Speicherdateisystem::verschieben(const fs::path& von, const fs::path& ziel) {
    if (scheitert() || !dateien.contains(von) || dateien.contains(ziel))
        return false;
    dateien[ziel] = dateien[von];
    dateien.erase(von);
    return true;
}

// Folders exist here only through the files in them; the fuzzed code never makes one.
bool Speicherdateisystem::ordner_anlegen(const fs::path&) {
    return false;
}

bool Speicherdateisystem::ordner_loeschen(const fs::path&) {
    return false;
}

Dateisystem::Sperrversuch Speicherdateisystem::sperren(const fs::path&, Griff& griff) {
    if (scheitert())
        return Sperrversuch::fehler;
    // Locks have no real handle, so it is always 0; each success raises gehaltene_sperren and each
    // entsperren lowers it.
    griff = 0;
    ++gehaltene_sperren;
    return Sperrversuch::erhalten;
}

Dateisystem::Sperrversuch Speicherdateisystem::dateisperre(const fs::path&, Griff& griff) {
    // A file lock is the same as any other lock here; the path plays no part.
    return sperren({}, griff);
}

void Speicherdateisystem::entsperren(Griff) {
    --gehaltene_sperren;
}
