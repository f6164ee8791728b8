#include "settings/ablage.h"

#include "settings/einstellungen.h"

#include "settings/dateizugriff.h"

#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

constexpr const char* programmname = "karvolen";
// Windows names a program's folders as the program is called.
constexpr const char* programmname_windows = "Karvolen";
// The folder beside the executable that holds the shipped default of an installed program on
// Windows.
constexpr const char* vorgabeordner_windows = "vorgabe";

std::string variable(const char* name) {
    const char* wert = std::getenv(name);
    return wert ? std::string(wert) : std::string();
}

#ifdef _WIN32
// A narrow getenv gives the value in the ANSI code page, which has no letter for many names a
// user's folder may carry: the wide value keeps every one.
fs::path breite_variable(const wchar_t* name) {
    const wchar_t* wert = ::_wgetenv(name);
    return wert ? fs::path(wert) : fs::path();
}
#endif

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

// Copies the shipped default into the settings folder unless a system.ini (or anything of
// that name) is there already. The copy is written beside its target and given its name in one
// step, so no half-written settings file can ever be read; the folder lock keeps a second copy
// of the program starting at the same moment from replacing it.
bool vorgabe_kopieren(const fs::path& vorgabe, const fs::path& ziel) {
    Dateisystem& dateien = dateisystem();
    if (dateien.art(ziel) != Dateisystem::Art::fehlt)
        return true;
    OffeneDatei quelle(dateien);
    if (quelle.oeffnen(vorgabe, false) != Dateisystem::Oeffnung::offen)
        return false;
    const auto bytes = ganz_lesen(dateien, quelle.griff());
    if (!bytes)
        return false;
    const Schreibvorgang vorgang(dateien, ziel);
    if (!vorgang.bereit())
        return false;
    if (dateien.art(vorgang.ziel()) != Dateisystem::Art::fehlt)
        return true;
    return atomar_ersetzen(dateien, vorgang.ziel(), false,
                           [&bytes](Ausgabe& aus) { return aus.schreiben(*bytes); });
}

} // namespace

Ordnervariablen ordnervariablen_lesen() {
    Ordnervariablen werte{variable("HOME"), variable("XDG_CONFIG_HOME"), variable("XDG_DATA_HOME")};
#ifdef _WIN32
    if (werte.home.empty())
        werte.home = variable("USERPROFILE");
    werte.appdata = breite_variable(L"APPDATA");
    werte.localappdata = breite_variable(L"LOCALAPPDATA");
#else
    if (werte.home.empty()) {
        long groesse = ::sysconf(_SC_GETPW_R_SIZE_MAX);
        std::vector<char> puffer(groesse > 0 ? static_cast<std::size_t>(groesse) : 16384);
        struct passwd eintrag {};
        struct passwd* gefunden = nullptr;
        if (::getpwuid_r(::getuid(), &eintrag, puffer.data(), puffer.size(), &gefunden) == 0 &&
            gefunden && gefunden->pw_dir)
            werte.home = gefunden->pw_dir;
    }
#endif
    return werte;
}

Ablage ablage_tragbar(const fs::path& ordner) {
    return Ablage{false, ordner, ordner, ordner, {}};
}

namespace {

// Unix: PREFIX/bin beside PREFIX/share/karvolen, the user's folders from XDG or HOME.
Ablageergebnis installiert_xdg(const fs::path& ordner, const Ordnervariablen& variablen) {
    Ablageergebnis ergebnis;
    const fs::path mitgeliefert = ordner.parent_path() / "share" / programmname;
    if (ordner.filename() != "bin" || !Datei_check(systemdatei(mitgeliefert))) {
        ergebnis.fehler = Ablagefehler::systemdatei_fehlt;
        return ergebnis;
    }
    const fs::path konfiguration = xdg_ordner(variablen.xdg_config_home, variablen.home, ".config");
    const fs::path daten = xdg_ordner(variablen.xdg_data_home, variablen.home, ".local/share");
    if (konfiguration.empty() || daten.empty()) {
        ergebnis.fehler = Ablagefehler::kein_heimordner;
        ergebnis.variable = "HOME";
        return ergebnis;
    }
    ergebnis.ablage = Ablage{true, konfiguration / programmname, daten / programmname, mitgeliefert,
                             systemdatei(mitgeliefert)};
    return ergebnis;
}

// Windows: the program folder with the help page and vorgabe\system.ini, the user's roaming and
// local application data folders.
Ablageergebnis installiert_windows(const fs::path& ordner, const Ordnervariablen& variablen) {
    Ablageergebnis ergebnis;
    const fs::path vorgabe = systemdatei(ordner / vorgabeordner_windows);
    if (!Datei_check(vorgabe)) {
        ergebnis.fehler = Ablagefehler::systemdatei_fehlt;
        return ergebnis;
    }
    for (const auto& [wert, name] : {std::pair{&variablen.appdata, "APPDATA"},
                                     std::pair{&variablen.localappdata, "LOCALAPPDATA"}}) {
        if (!wert->is_absolute()) {
            ergebnis.fehler = Ablagefehler::kein_heimordner;
            ergebnis.variable = name;
            return ergebnis;
        }
    }
    ergebnis.ablage = Ablage{true, variablen.appdata / programmname_windows,
                             variablen.localappdata / programmname_windows, ordner, vorgabe};
    return ergebnis;
}

} // namespace

Ablageergebnis ablage_bestimmen(const fs::path& programmordner, const Ordnervariablen& variablen,
                                Ablageform form) {
    const fs::path ordner = ordner_form(programmordner);
    if (Datei_check(systemdatei(ordner))) {
        Ablageergebnis ergebnis;
        ergebnis.ablage = ablage_tragbar(ordner);
        return ergebnis;
    }
    return form == Ablageform::windows ? installiert_windows(ordner, variablen)
                                       : installiert_xdg(ordner, variablen);
}

Ablageergebnis ablage_einrichten(const fs::path& programmordner, const Ordnervariablen& variablen,
                                 Ablageform form) {
    Ablageergebnis ergebnis = ablage_bestimmen(programmordner, variablen, form);
    if (ergebnis.fehler != Ablagefehler::keiner || !ergebnis.ablage.installiert)
        return ergebnis;
    const Ablage& ablage = ergebnis.ablage;
    const fs::path ziel = systemdatei(ablage.einstellungen);
    if (!ordner_anlegen(dateisystem(), ablage.einstellungen)) {
        ergebnis.fehler = Ablagefehler::nicht_anlegbar;
        ergebnis.pfad = ablage.einstellungen;
    } else if (!vorgabe_kopieren(ablage.vorgabe, ziel) || !Datei_check(ziel)) {
        ergebnis.fehler = Ablagefehler::nicht_anlegbar;
        ergebnis.pfad = ziel;
    }
    if (ergebnis.fehler == Ablagefehler::keiner)
        ordner_anlegen(dateisystem(), ablage.daten);
    return ergebnis;
}

std::string ablagefehler_text(const Ablageergebnis& ergebnis) {
    switch (ergebnis.fehler) {
    case Ablagefehler::keiner:
        return {};
    case Ablagefehler::systemdatei_fehlt:
        return std::string("Die Datei '") + systemini::datei + "' fehlt !";
    case Ablagefehler::kein_heimordner:
        return "Der Ordner für die eigenen Einstellungen ist unbekannt: " + ergebnis.variable +
               " ist nicht gesetzt !";
    case Ablagefehler::nicht_anlegbar: {
        // UTF-8 for the message: on Windows the name may hold letters of no ANSI code page.
        const std::u8string name = ergebnis.pfad.u8string();
        return "Die eigenen Einstellungen können nicht angelegt werden: '" +
               std::string(name.begin(), name.end()) + "' !";
    }
    }
    return {};
}
