#include "settings/ablage.h"

#include "settings/einstellungen.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* programmname = "karvolen";
constexpr const char* einstellungsdatei = "system.ini";

std::string variable(const char* name) {
    const char* wert = std::getenv(name);
    return wert ? std::string(wert) : std::string();
}

// A value names a folder only as an absolute path; a relative one would depend on the folder
// the program happened to be started from.
bool brauchbar(const std::string& wert) {
    return !wert.empty() && fs::path(wert).is_absolute();
}

// The XDG folder, or the fallback under HOME; empty when neither is usable.
fs::path xdg_ordner(const std::string& xdg, const std::string& home, const char* unter_home) {
    if (brauchbar(xdg))
        return fs::path(xdg);
    if (brauchbar(home))
        return fs::path(home) / unter_home;
    return {};
}

// The folder without a trailing separator, so that its last name is its own.
fs::path ordner_form(const fs::path& ordner) {
    fs::path p = ordner.lexically_normal();
    if (!p.has_filename() && p.has_relative_path())
        p = p.parent_path();
    return p;
}

class Dateideskriptor {
public:
    explicit Dateideskriptor(int fd)
        : m_fd(fd) {}
    ~Dateideskriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Dateideskriptor(const Dateideskriptor&) = delete;
    Dateideskriptor& operator=(const Dateideskriptor&) = delete;
    int get() const { return m_fd; }
    bool schliessen() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Creates the folder and every missing folder above it for the user alone (0700); folders that
// exist keep their permissions. True when the folder exists afterwards.
bool ordner_anlegen(const fs::path& ordner) {
    auto ist_ordner = [](const fs::path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    };
    fs::path bisher;
    for (const fs::path& glied : ordner) {
        bisher /= glied;
        // A folder that exists may still refuse mkdir with another error than EEXIST (a
        // read-only file system above the home folder, say): what counts is that it is there.
        if (::mkdir(bisher.c_str(), 0700) != 0 && errno != EEXIST && !ist_ordner(bisher))
            return false;
    }
    return ist_ordner(ordner);
}

bool alles_lesen(const fs::path& datei, std::string& bytes) {
    const Dateideskriptor fd(::open(datei.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return false;
    char puffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd.get(), puffer, sizeof puffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes.append(puffer, static_cast<std::size_t>(n));
    }
}

bool alles_schreiben(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Puts the temporary file in place under the target's name unless a file of that name exists
// by then (another copy of the program starting at the same moment put its own there).
bool ohne_ersetzen_umbenennen(const fs::path& quelle, const fs::path& ziel) {
    if (::link(quelle.c_str(), ziel.c_str()) == 0 || errno == EEXIST)
        return true;
    // File systems without hard links.
    return ::renameat2(AT_FDCWD, quelle.c_str(), AT_FDCWD, ziel.c_str(), RENAME_NOREPLACE) == 0 ||
           errno == EEXIST;
}

// Copies the shipped default into the settings folder unless a system.ini (or anything of
// that name) is there already. The copy is written beside its target, flushed, and then given
// its name in one step, so no half-written settings file can ever be read.
bool vorgabe_kopieren(const fs::path& vorgabe, const fs::path& ziel) {
    struct stat st {};
    if (::lstat(ziel.c_str(), &st) == 0)
        return true;
    std::string bytes;
    if (!alles_lesen(vorgabe, bytes))
        return false;

    const fs::path ordner = ziel.parent_path();
    const Dateideskriptor ordner_fd(::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (ordner_fd.get() < 0)
        return false;
    std::string name = ".";
    name += ziel.filename().string();
    name += ".XXXXXX";
    std::string vorlage = ordner / name;
    Dateideskriptor fd(::mkstemp(vorlage.data()));
    if (fd.get() < 0)
        return false;
    const mode_t maske = ::umask(0);
    ::umask(maske);
    const bool ok = ::fchmod(fd.get(), 0666 & ~maske) == 0 && alles_schreiben(fd.get(), bytes) &&
                    ::fsync(fd.get()) == 0 && fd.schliessen() &&
                    ohne_ersetzen_umbenennen(vorlage, ziel);
    ::unlink(vorlage.c_str());
    if (ok)
        ::fsync(ordner_fd.get()); // makes the new name itself durable
    return ok;
}

} // namespace

Umgebungswerte umgebungswerte_lesen() {
    Umgebungswerte werte{variable("HOME"), variable("XDG_CONFIG_HOME"), variable("XDG_DATA_HOME")};
    if (werte.home.empty()) {
        long groesse = ::sysconf(_SC_GETPW_R_SIZE_MAX);
        std::vector<char> puffer(groesse > 0 ? static_cast<std::size_t>(groesse) : 16384);
        struct passwd eintrag {};
        struct passwd* gefunden = nullptr;
        if (::getpwuid_r(::getuid(), &eintrag, puffer.data(), puffer.size(), &gefunden) == 0 &&
            gefunden && gefunden->pw_dir)
            werte.home = gefunden->pw_dir;
    }
    return werte;
}

Ablage ablage_tragbar(const fs::path& ordner) {
    return Ablage{false, ordner, ordner, ordner, {}};
}

Ablageergebnis ablage_bestimmen(const fs::path& programmordner, const Umgebungswerte& umgebung) {
    const fs::path ordner = ordner_form(programmordner);
    Ablageergebnis ergebnis;
    if (Datei_check(systemdatei(ordner))) {
        ergebnis.ablage = ablage_tragbar(ordner);
        return ergebnis;
    }

    const fs::path mitgeliefert = ordner.parent_path() / "share" / programmname;
    if (ordner.filename() != "bin" || !Datei_check(mitgeliefert / einstellungsdatei)) {
        ergebnis.fehler = Ablagefehler::systemdatei_fehlt;
        return ergebnis;
    }
    const fs::path konfiguration = xdg_ordner(umgebung.xdg_config_home, umgebung.home, ".config");
    const fs::path daten = xdg_ordner(umgebung.xdg_data_home, umgebung.home, ".local/share");
    if (konfiguration.empty() || daten.empty()) {
        ergebnis.fehler = Ablagefehler::kein_heimordner;
        return ergebnis;
    }
    ergebnis.ablage = Ablage{true, konfiguration / programmname, daten / programmname, mitgeliefert,
                             mitgeliefert / einstellungsdatei};
    return ergebnis;
}

Ablageergebnis ablage_einrichten(const fs::path& programmordner, const Umgebungswerte& umgebung) {
    Ablageergebnis ergebnis = ablage_bestimmen(programmordner, umgebung);
    if (ergebnis.fehler != Ablagefehler::keiner || !ergebnis.ablage.installiert)
        return ergebnis;
    const Ablage& ablage = ergebnis.ablage;
    const fs::path ziel = systemdatei(ablage.einstellungen);
    if (!ordner_anlegen(ablage.einstellungen)) {
        ergebnis.fehler = Ablagefehler::nicht_anlegbar;
        ergebnis.pfad = ablage.einstellungen;
    } else if (!vorgabe_kopieren(ablage.vorgabe, ziel) || !Datei_check(ziel)) {
        ergebnis.fehler = Ablagefehler::nicht_anlegbar;
        ergebnis.pfad = ziel;
    }
    if (ergebnis.fehler == Ablagefehler::keiner)
        ordner_anlegen(ablage.daten);
    return ergebnis;
}

std::string ablagefehler_text(const Ablageergebnis& ergebnis) {
    switch (ergebnis.fehler) {
    case Ablagefehler::keiner:
        return {};
    case Ablagefehler::systemdatei_fehlt:
        return "Die Datei 'system.ini' fehlt !";
    case Ablagefehler::kein_heimordner:
        return "Der Ordner für die eigenen Einstellungen ist unbekannt: HOME ist nicht gesetzt !";
    case Ablagefehler::nicht_anlegbar:
        return "Die eigenen Einstellungen können nicht angelegt werden: '" +
               ergebnis.pfad.string() + "' !";
    }
    return {};
}
