/*
 * Stands in for the platform file system during a test. Each operation is noted by name in
 * m_schritte and then either handed on to m_echt or made to fail. The step to fail is chosen by
 * its position in that list (bei_schritt) or by the first step of a name (beim_ersten), and either
 * choice triggers it. With Folge::absturz the process dies at that step, though a write first
 * leaves part of its bytes on disk.
 */
#include "tests/support/Fehlerdateisystem.h"

#include "tests/support/Kindprozess.h"

namespace fs = std::filesystem;

namespace {

// Kept noreturn so the crash paths in schritt and schreiben need nothing after the call.
[[noreturn]] void abstuerzen() {
    sofort_beenden();
}

} // namespace

// m_echt is bound before dateisystem_einsetzen(this), so calls handed on reach the platform file
// system and not this object again.
Fehlerdateisystem::Fehlerdateisystem()
    : m_echt(plattform_dateisystem()) {
    dateisystem_einsetzen(this);
}

Fehlerdateisystem::~Fehlerdateisystem() {
    dateisystem_einsetzen(nullptr);
}

void Fehlerdateisystem::bei_schritt(std::size_t nummer, Folge folge, double anteil) {
    m_ziel = nummer;
    m_folge = folge;
    m_anteil = anteil;
}

bool Fehlerdateisystem::schritt(const char* name) {
    // A step's number is the list size before it is added. After bei_schritt(2, ...), the calls
    // art, oeffnen, lesen make lesen the hit, since the list then held 2 names. The default m_ziel
    // of size_t(-1) is never reached.
    bool getroffen = m_schritte.size() == m_ziel;
    if (!m_ziel_name.empty() && m_ziel_name == name) {
        getroffen = true;
        // Cleared on the hit, so only the first step of that name fails and later ones pass
        // through.
        m_ziel_name.clear();
    }
    m_schritte.emplace_back(name);
    // A write is exempt here so that schreiben can put part of its bytes down before it crashes.
    if (getroffen && m_folge == Folge::absturz && m_schritte.back() != "schreiben")
        abstuerzen();
    return getroffen;
}

Dateisystem::Art Fehlerdateisystem::art(const fs::path& pfad) {
    return schritt("art") ? Art::unbekannt : m_echt.art(pfad);
}

bool Fehlerdateisystem::ausgeblendet(const fs::path& pfad) {
    return m_echt.ausgeblendet(pfad); // a question only, never a step that fails
}

bool Fehlerdateisystem::darf_schreiben(const fs::path& pfad) {
    return !schritt("darf_schreiben") && m_echt.darf_schreiben(pfad);
}

bool Fehlerdateisystem::verweis(const fs::path& pfad, std::optional<fs::path>& ziel) {
    return !schritt("verweis") && m_echt.verweis(pfad, ziel);
}

std::vector<Dateisystem::Eintrag> Fehlerdateisystem::eintraege(const fs::path& ordner) {
    // A failed listing looks like an empty folder and not like an error.
    return schritt("eintraege") ? std::vector<Eintrag>{} : m_echt.eintraege(ordner);
}

Dateisystem::Oeffnung Fehlerdateisystem::oeffnen(const fs::path& pfad, bool aendern, Griff& griff) {
    return schritt("oeffnen") ? Oeffnung::verweigert : m_echt.oeffnen(pfad, aendern, griff);
}

std::optional<Dateisystem::Griff> Fehlerdateisystem::temp_anlegen(const fs::path& vorsilbe,
                                                                  fs::path& pfad) {
    if (schritt("temp_anlegen"))
        return std::nullopt;
    // The folder is noted before the real call, so it is listed even when creating the file then
    // fails.
    m_temp_ordner.push_back(vorsilbe.parent_path());
    return m_echt.temp_anlegen(vorsilbe, pfad);
}

std::optional<std::uint64_t> Fehlerdateisystem::groesse(Griff griff) {
    return schritt("groesse") ? std::nullopt : m_echt.groesse(griff);
}

std::optional<std::size_t> Fehlerdateisystem::lesen(Griff griff, std::uint64_t ab, char* puffer,
                                                    std::size_t n) {
    if (schritt("lesen"))
        return std::nullopt;
    const auto gelesen = m_echt.lesen(griff, ab, puffer, n);
    // Only bytes from successful reads count toward gelesen.
    if (gelesen)
        m_gelesen += *gelesen;
    return gelesen;
}

bool Fehlerdateisystem::schreiben(Griff griff, std::uint64_t ab, std::string_view bytes) {
    if (!schritt("schreiben"))
        return m_echt.schreiben(griff, ab, bytes);
    // A write that fails or is killed halfway leaves a part of its bytes behind, as a full
    // disk or a crash can.
    const auto teil = static_cast<std::size_t>(static_cast<double>(bytes.size()) * m_anteil);
    // The part is truncated: 10 bytes with anteil 0.5 write 5, and with 0.25 write 2. The result
    // of this partial write is ignored, and false is returned.
    m_echt.schreiben(griff, ab, bytes.substr(0, teil));
    if (m_folge == Folge::absturz)
        abstuerzen();
    return false;
}

bool Fehlerdateisystem::kuerzen(Griff griff, std::uint64_t laenge) {
    return !schritt("kuerzen") && m_echt.kuerzen(griff, laenge);
}

bool Fehlerdateisystem::sichern(Griff griff) {
    return !schritt("sichern") && m_echt.sichern(griff);
}

bool Fehlerdateisystem::rechte_uebernehmen(Griff griff, const fs::path& vorbild) {
    return !schritt("rechte_uebernehmen") && m_echt.rechte_uebernehmen(griff, vorbild);
}

bool Fehlerdateisystem::schliessen(Griff griff) {
    // Closed in any case, so that a failing close leaks nothing.
    const bool fehler = schritt("schliessen");
    return m_echt.schliessen(griff) && !fehler;
}

bool Fehlerdateisystem::ersetzen(const fs::path& von, const fs::path& ziel) {
    return !schritt("ersetzen") && m_echt.ersetzen(von, ziel);
}

bool Fehlerdateisystem::loeschen(const fs::path& pfad) {
    return !schritt("loeschen") && m_echt.loeschen(pfad);
}

std::vector<fs::path> Fehlerdateisystem::unterordner(const fs::path& ordner) {
    if (schritt("unterordner"))
        return {};
    return m_echt.unterordner(ordner);
}

bool Fehlerdateisystem::verschieben(const fs::path& von, const fs::path& ziel) {
    return !schritt("verschieben") && m_echt.verschieben(von, ziel);
}

bool Fehlerdateisystem::ordner_anlegen(const fs::path& ordner) {
    return !schritt("ordner_anlegen") && m_echt.ordner_anlegen(ordner);
}

bool Fehlerdateisystem::ordner_loeschen(const fs::path& ordner) {
    return !schritt("ordner_loeschen") && m_echt.ordner_loeschen(ordner);
}

Dateisystem::Oeffnung Fehlerdateisystem::ordner_oeffnen(const fs::path& ordner, Griff& griff) {
    return schritt("ordner_oeffnen") ? Oeffnung::verweigert : m_echt.ordner_oeffnen(ordner, griff);
}

fs::path Fehlerdateisystem::name_im_griff(Griff ordner, const fs::path& datei) {
    // Not counted as a step, like ausgeblendet, so it never fails and does not shift the step
    // numbers.
    return m_echt.name_im_griff(ordner, datei);
}

Dateisystem::Sperrversuch Fehlerdateisystem::sperren(const fs::path& ordner, Griff& griff) {
    return schritt("sperren") ? Sperrversuch::fehler : m_echt.sperren(ordner, griff);
}

Dateisystem::Sperrversuch Fehlerdateisystem::dateisperre(const fs::path& datei, Griff& griff) {
    return schritt("dateisperre") ? Sperrversuch::fehler : m_echt.dateisperre(datei, griff);
}

void Fehlerdateisystem::entsperren(Griff griff) {
    // The step is counted and may crash, but a failure is ignored: the lock is released in any
    // case.
    schritt("entsperren");
    m_echt.entsperren(griff);
}
