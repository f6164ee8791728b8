#pragma once

#include "settings/Dateisystem.h"

#include <map>
#include <memory>
#include <string>

// A file system held in memory, for fuzzing the profile files fast and without a disk. Reads
// may come back shorter than asked for (as the system's may), and one chosen step may fail.
class Speicherdateisystem : public Dateisystem {
public:
    struct Datei {
        std::string bytes;
        std::chrono::system_clock::time_point geaendert;
    };

    // Files by path; a path that holds no file and is the parent of one is a folder.
    std::map<std::filesystem::path, std::shared_ptr<Datei>> dateien;
    std::size_t hoechstens_gelesen = std::size_t(-1); // bytes one read hands out at most
    std::size_t fehlschritt = std::size_t(-1);        // the step that fails, counted from 0
    std::size_t schritte = 0;
    int offene_griffe = 0;
    int gehaltene_sperren = 0;

    Art art(const std::filesystem::path& pfad) override;
    bool darf_schreiben(const std::filesystem::path& pfad) override;
    bool verweis(const std::filesystem::path& pfad,
                 std::optional<std::filesystem::path>& ziel) override;
    std::vector<Eintrag> eintraege(const std::filesystem::path& ordner) override;
    Oeffnung oeffnen(const std::filesystem::path& pfad, bool aendern, Griff& griff) override;
    std::optional<Griff> temp_anlegen(const std::filesystem::path& vorsilbe,
                                      std::filesystem::path& pfad) override;
    std::optional<std::uint64_t> groesse(Griff griff) override;
    std::optional<std::size_t> lesen(Griff griff, std::uint64_t ab, char* puffer,
                                     std::size_t n) override;
    bool schreiben(Griff griff, std::uint64_t ab, std::string_view bytes) override;
    bool kuerzen(Griff griff, std::uint64_t laenge) override;
    bool sichern(Griff griff) override;
    bool rechte_uebernehmen(Griff griff, const std::filesystem::path& vorbild) override;
    bool schliessen(Griff griff) override;
    bool ersetzen(const std::filesystem::path& von, const std::filesystem::path& ziel) override;
    bool loeschen(const std::filesystem::path& pfad) override;
    std::vector<std::filesystem::path> unterordner(const std::filesystem::path& ordner) override;
    bool verschieben(const std::filesystem::path& von, const std::filesystem::path& ziel) override;
    bool ordner_anlegen(const std::filesystem::path& ordner) override;
    bool ordner_loeschen(const std::filesystem::path& ordner) override;
    Sperrversuch sperren(const std::filesystem::path& ordner, Griff& griff) override;
    void entsperren(Griff griff) override;
    Sperrversuch dateisperre(const std::filesystem::path& datei, Griff& griff) override;

private:
    bool scheitert() { return schritte++ == fehlschritt; }
    bool ist_ordner(const std::filesystem::path& pfad) const;

    std::map<Griff, std::shared_ptr<Datei>> m_griffe;
    Griff m_naechster = 1;
    unsigned m_temp_zaehler = 0;
};
