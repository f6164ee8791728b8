#pragma once

#include "settings/Dateisystem.h"

#include <cstddef>
#include <string>
#include <vector>

// Hands every step on to the platform's file system and notes it; a chosen step fails, or ends
// the process as a crash would. Puts itself in for every file operation while it lives.
class Fehlerdateisystem : public Dateisystem {
public:
    enum class Folge {
        fehlschlag, // the step reports failure; a write writes half of its bytes first
        absturz,    // the process is killed with SIGKILL before the step (a write: after anteil)
    };

    Fehlerdateisystem();
    ~Fehlerdateisystem() override;
    Fehlerdateisystem(const Fehlerdateisystem&) = delete;
    Fehlerdateisystem& operator=(const Fehlerdateisystem&) = delete;

    // The step with this number (counted from 0 over all steps) fails or crashes. anteil: the
    // part of a write's bytes that reaches the file first.
    void bei_schritt(std::size_t nummer, Folge folge, double anteil = 0.5);
    // The first step of this name ("lesen", "schreiben", ...) fails.
    void beim_ersten(const std::string& name) { m_ziel_name = name; }

    // The names of the steps taken so far, in order ("oeffnen", "schreiben", ...).
    const std::vector<std::string>& schritte() const { return m_schritte; }
    // The folders temporary files were created in.
    const std::vector<std::filesystem::path>& temp_ordner() const { return m_temp_ordner; }
    // The bytes read, in all.
    std::size_t gelesen() const { return m_gelesen; }

    Art art(const std::filesystem::path& pfad) override;
    bool ausgeblendet(const std::filesystem::path& pfad) override;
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
    Oeffnung ordner_oeffnen(const std::filesystem::path& ordner, Griff& griff) override;
    std::filesystem::path name_im_griff(Griff ordner, const std::filesystem::path& datei) override;
    Sperrversuch sperren(const std::filesystem::path& ordner, Griff& griff) override;
    void entsperren(Griff griff) override;
    Sperrversuch dateisperre(const std::filesystem::path& datei, Griff& griff) override;

private:
    // Notes the step; true when it is to fail. A crash does not return.
    bool schritt(const char* name);

    Dateisystem& m_echt;
    std::vector<std::string> m_schritte;
    std::vector<std::filesystem::path> m_temp_ordner;
    std::size_t m_gelesen = 0;
    std::size_t m_ziel = static_cast<std::size_t>(-1);
    Folge m_folge = Folge::fehlschlag;
    double m_anteil = 0.5;
    std::string m_ziel_name;
};
