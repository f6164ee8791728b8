/*
 * Tests the rules that decide where the program's settings, logs and help live, and the
 * first-start setup that copies the shipped default system.ini for the user, for both the XDG and
 * the Windows layout. Table rows describe a folder tree inside a fresh Testordner, with "@"
 * standing for its root. Each row is laid out with anlegen, passed to ablage_bestimmen or
 * ablage_einrichten, and the returned Ablageergebnis is compared with the row's expected values.
 * bestand snapshots the tree before and after each call, so a test can prove that deciding writes
 * nothing and that setup never touches the prefix or the program folder.
 */
#include "settings/ablage.h"

#include "tests/support/Testordner.h"
#include "tests/support/Zeilenname.h"

#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// "@" in a table cell stands for the test's own temporary folder.
std::string einsetzen(const std::string& text, const fs::path& wurzel) {
    // Works on a copy and replaces every '@', so "@/heim" with root R becomes "R/heim"; an empty
    // cell stays empty, which keeps unset variables unset.
    std::string s = text;
    // Each search starts again from the front, because a replacement shifts every later position.
    for (auto stelle = s.find('@'); stelle != std::string::npos; stelle = s.find('@'))
        s.replace(stelle, 1, wurzel.string());
    return s;
}

// Lays out files (a name ending in "/" is a folder) below the root, each file with its name as
// content.
void anlegen(const fs::path& wurzel, const std::vector<std::string>& eintraege) {
    for (const std::string& eintrag : eintraege) {
        // Entries are relative to the root; a "bin/" row yields R/bin.
        const fs::path pfad = wurzel / eintrag;
        if (eintrag.ends_with('/')) {
            // create_directories also makes any missing parents, so "share/karvolen/system.ini/"
            // yields a folder named system.ini for rows where a folder must not count as the file.
            fs::create_directories(pfad);
        } else {
            // A file entry does not need its folders listed first: "share/karvolen/system.ini"
            // creates share and share/karvolen on its own, and its content is that same text.
            fs::create_directories(pfad.parent_path());
            datei_schreiben(pfad, eintrag);
        }
    }
}

// Everything below a folder that a write would change: names, kinds, sizes, permissions,
// modification times and bytes.
std::map<std::string, std::string> bestand(const fs::path& ordner) {
    // Keyed by full path in a std::map, so two snapshots compare equal regardless of the order the
    // directory iterator yields entries.
    std::map<std::string, std::string> b;
    // The root itself is not part of the snapshot, only what lies below it; symlinks are not
    // followed, and lstat records the link itself.
    for (const auto& e : fs::recursive_directory_iterator(ordner)) {
        struct stat st {};
        ::lstat(e.path().c_str(), &st);
        // st_mode includes the type bits, so a file replaced by a folder of the same name changes
        // the value; the nanosecond mtime catches a rewrite with identical bytes; folders
        // contribute no content part.
        b[e.path().string()] = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
                               std::to_string(st.st_mtim.tv_sec) + "." +
                               std::to_string(st.st_mtim.tv_nsec) + " " +
                               (e.is_regular_file() ? datei_bytes(e.path()) : std::string());
    }
    return b;
}

// Returns only the permission bits of a path, following symlinks.
unsigned rechte(const fs::path& pfad) {
    struct stat st {};
    ::stat(pfad.c_str(), &st);
    // 07777 keeps permission plus setuid, setgid and sticky and drops the type bits, so a folder
    // with mode 040700 gives 0700.
    return st.st_mode & 07777;
}

// The umask can only be read by setting it, so it is set to 0 and at once restored to the old
// value.
mode_t umask_lesen() {
    const mode_t maske = ::umask(0);
    ::umask(maske);
    // Used to predict a new file's mode: with umask 022, 0666 & ~022 gives 0644.
    return maske;
}

// One row of the XDG table: a layout, the program folder, the three environment values (home,
// config, data in that order) and the expected outcome; the folder cells are checked only when
// fehler is keiner.
struct Lage {
    const char* name;
    std::vector<std::string> dateien;
    const char* programmordner; // below the root
    Ordnervariablen umgebung;
    Ablagefehler fehler;
    bool installiert;
    const char* einstellungen;
    const char* daten;
    const char* hilfe;
};

// Lets googletest print a failing parameter by its row name instead of its raw bytes.
void PrintTo(const Lage& lage, std::ostream* aus) {
    *aus << lage.name;
}

// The rows pin the rule down: a regular system.ini beside the program makes all three folders the
// program folder, even in bin; otherwise only a folder named bin with a regular
// share/karvolen/system.ini beside it counts as installed. Relative XDG values fall back to
// HOME/.config and HOME/.local/share, and a missing or relative HOME fails unless both XDG folders
// are absolute. A user's own system.ini alone does not count.
const Lage lagen[] = {
    {"NebenDemProgramm",
     {"prog/system.ini", "share/karvolen/system.ini"},
     "prog",
     {"@/heim", "", ""},
     Ablagefehler::keiner,
     false,
     "@/prog",
     "@/prog",
     "@/prog"},
    {"NebenDemProgrammGewinntAuchInBin",
     {"bin/system.ini", "share/karvolen/system.ini"},
     "bin",
     {"@/heim", "", ""},
     Ablagefehler::keiner,
     false,
     "@/bin",
     "@/bin",
     "@/bin"},
    {"InstalliertUnterHome",
     {"bin/", "share/karvolen/system.ini"},
     "bin",
     {"@/heim", "", ""},
     Ablagefehler::keiner,
     true,
     "@/heim/.config/karvolen",
     "@/heim/.local/share/karvolen",
     "@/share/karvolen"},
    {"InstalliertProgrammordnerMitSchraegstrich",
     {"bin/", "share/karvolen/system.ini"},
     "bin/",
     {"@/heim", "", ""},
     Ablagefehler::keiner,
     true,
     "@/heim/.config/karvolen",
     "@/heim/.local/share/karvolen",
     "@/share/karvolen"},
    {"InstalliertMitXdgOrdnern",
     {"bin/", "share/karvolen/system.ini"},
     "bin",
     {"@/heim", "@/konf", "@/dat"},
     Ablagefehler::keiner,
     true,
     "@/konf/karvolen",
     "@/dat/karvolen",
     "@/share/karvolen"},
    {"RelativeXdgOrdnerZaehlenNicht",
     {"bin/", "share/karvolen/system.ini"},
     "bin",
     {"@/heim", "konf", "./dat"},
     Ablagefehler::keiner,
     true,
     "@/heim/.config/karvolen",
     "@/heim/.local/share/karvolen",
     "@/share/karvolen"},
    {"XdgOrdnerOhneHome",
     {"bin/", "share/karvolen/system.ini"},
     "bin",
     {"", "@/k", "@/d"},
     Ablagefehler::keiner,
     true,
     "@/k/karvolen",
     "@/d/karvolen",
     "@/share/karvolen"},
    {"OhneHome",
     {"bin/", "share/karvolen/system.ini"},
     "bin",
     {"", "", ""},
     Ablagefehler::kein_heimordner,
     false,
     "",
     "",
     ""},
    {"RelativesHome",
     {"bin/", "share/karvolen/system.ini"},
     "bin",
     {"heim", "", ""},
     Ablagefehler::kein_heimordner,
     false,
     "",
     "",
     ""},
    {"OhneHomeFuerDenDatenordner",
     {"bin/", "share/karvolen/system.ini"},
     "bin",
     {"", "@/k", ""},
     Ablagefehler::kein_heimordner,
     false,
     "",
     "",
     ""},
    {"NirgendsEineSystemIni",
     {"bin/"},
     "bin",
     {"@/heim", "", ""},
     Ablagefehler::systemdatei_fehlt,
     false,
     "",
     "",
     ""},
    {"VorgabeAberNichtInBin",
     {"prog/", "share/karvolen/system.ini"},
     "prog",
     {"@/heim", "", ""},
     Ablagefehler::systemdatei_fehlt,
     false,
     "",
     "",
     ""},
    {"VorgabeIstEinOrdner",
     {"bin/", "share/karvolen/system.ini/"},
     "bin",
     {"@/heim", "", ""},
     Ablagefehler::systemdatei_fehlt,
     false,
     "",
     "",
     ""},
    {"OrdnerNebenDemProgrammIstKeineSystemIni",
     {"bin/system.ini/", "share/karvolen/system.ini"},
     "bin",
     {"@/heim", "", ""},
     Ablagefehler::keiner,
     true,
     "@/heim/.config/karvolen",
     "@/heim/.local/share/karvolen",
     "@/share/karvolen"},
    {"EigeneEinstellungenAlleinSindKeineInstallation",
     {"bin/", "heim/.config/karvolen/system.ini"},
     "bin",
     {"@/heim", "", ""},
     Ablagefehler::systemdatei_fehlt,
     false,
     "",
     "",
     ""},
};

class Lagen : public testing::TestWithParam<Lage> {
protected:
    // Substitutes the root into all three variables, so every row stays independent of where the
    // temporary folder lies.
    Ordnervariablen umgebung() const {
        const Ordnervariablen& u = GetParam().umgebung;
        return {einsetzen(u.home, ordner.pfad()), einsetzen(u.xdg_config_home, ordner.pfad()),
                einsetzen(u.xdg_data_home, ordner.pfad())};
    }
    // Turns an expected cell into a path; empty cells become an empty path.
    fs::path erwartet(const char* zelle) const { return einsetzen(zelle, ordner.pfad()); }

    // A fresh folder for each parameter, since googletest builds a new fixture per test.
    Testordner ordner;
};

// Lays out the row, snapshots, decides, checks the result and snapshots again.
TEST_P(Lagen, LegenFestWoDieDateienLiegen) {
    const Lage& lage = GetParam();
    anlegen(ordner.pfad(), lage.dateien);
    const auto vorher = bestand(ordner.pfad());

    // The program folder is joined below the root; the "bin/" row checks that a trailing separator
    // changes nothing.
    const Ablageergebnis e = ablage_bestimmen(ordner / lage.programmordner, umgebung());

    EXPECT_EQ(e.fehler, lage.fehler);
    if (lage.fehler == Ablagefehler::kein_heimordner) {
        // On the XDG layout the missing variable is reported as HOME even when only the data
        // folder lacks it.
        EXPECT_EQ(e.variable, "HOME");
    }
    if (lage.fehler == Ablagefehler::keiner) {
        EXPECT_EQ(e.ablage.installiert, lage.installiert);
        EXPECT_EQ(e.ablage.einstellungen, erwartet(lage.einstellungen));
        EXPECT_EQ(e.ablage.daten, erwartet(lage.daten));
        EXPECT_EQ(e.ablage.hilfe, erwartet(lage.hilfe));
        // The shipped default is reported only for an installation; a portable result carries an
        // empty path.
        EXPECT_EQ(e.ablage.vorgabe,
                  lage.installiert ? erwartet("@/share/karvolen/system.ini") : fs::path());
    }
    // Any created folder shows up as a new key, and any touched file as a changed value.
    EXPECT_EQ(bestand(ordner.pfad()), vorher) << "deciding must not write";
}

INSTANTIATE_TEST_SUITE_P(Ablage, Lagen, testing::ValuesIn(lagen), Zeilenname());

// The same rule as a Windows program keeps it: the setup program puts the executable into a
// folder of its own with the shipped default in vorgabe\system.ini; the user's settings go to
// APPDATA, the logs and batches to LOCALAPPDATA. Here on the test's own file system: the rule
// only joins names.
struct WindowsLage {
    const char* name;
    std::vector<std::string> dateien;
    const char* programmordner; // below the root
    // APPDATA and LOCALAPPDATA cells; an empty cell leaves the variable unset, and one without "@"
    // stays relative.
    const char* appdata;
    const char* localappdata;
    Ablagefehler fehler;
    const char* variable; // kein_heimordner: the missing one
    bool installiert;
    const char* einstellungen;
    const char* daten;
    const char* hilfe;
    // Expected path of the shipped default; empty for portable and failing rows.
    const char* vorgabe;
};

void PrintTo(const WindowsLage& lage, std::ostream* aus) {
    *aus << lage.name;
}

// Installed means a regular vorgabe/system.ini in the program folder: settings go to
// APPDATA/Karvolen, logs to LOCALAPPDATA/Karvolen and help stays in the program folder. A
// system.ini beside the program makes it portable and needs no variable. A missing or relative
// variable is reported by name, and the Unix prefix layout does not count here.
const WindowsLage windows_lagen[] = {
    {"Installiert",
     {"Karvolen/index.htm", "Karvolen/vorgabe/system.ini"},
     "Karvolen",
     "@/Roaming",
     "@/Local",
     Ablagefehler::keiner,
     "",
     true,
     "@/Roaming/Karvolen",
     "@/Local/Karvolen",
     "@/Karvolen",
     "@/Karvolen/vorgabe/system.ini"},
    {"InstalliertProgrammordnerMitSchraegstrich",
     {"Karvolen/vorgabe/system.ini"},
     "Karvolen/",
     "@/Roaming",
     "@/Local",
     Ablagefehler::keiner,
     "",
     true,
     "@/Roaming/Karvolen",
     "@/Local/Karvolen",
     "@/Karvolen",
     "@/Karvolen/vorgabe/system.ini"},
    {"SystemIniNebenDemProgrammMachtEsTragbar",
     {"Karvolen/system.ini", "Karvolen/vorgabe/system.ini"},
     "Karvolen",
     "@/Roaming",
     "@/Local",
     Ablagefehler::keiner,
     "",
     false,
     "@/Karvolen",
     "@/Karvolen",
     "@/Karvolen",
     ""},
    {"TragbarBrauchtKeineVariablen",
     {"Stick/system.ini"},
     "Stick",
     "",
     "",
     Ablagefehler::keiner,
     "",
     false,
     "@/Stick",
     "@/Stick",
     "@/Stick",
     ""},
    {"OhneAppdata",
     {"Karvolen/vorgabe/system.ini"},
     "Karvolen",
     "",
     "@/Local",
     Ablagefehler::kein_heimordner,
     "APPDATA",
     false,
     "",
     "",
     "",
     ""},
    {"RelativesLocalappdata",
     {"Karvolen/vorgabe/system.ini"},
     "Karvolen",
     "@/Roaming",
     "Local",
     Ablagefehler::kein_heimordner,
     "LOCALAPPDATA",
     false,
     "",
     "",
     "",
     ""},
    {"OhneVorgabe",
     {"Karvolen/index.htm"},
     "Karvolen",
     "@/Roaming",
     "@/Local",
     Ablagefehler::systemdatei_fehlt,
     "",
     false,
     "",
     "",
     "",
     ""},
    {"VorgabeIstEinOrdner",
     {"Karvolen/vorgabe/system.ini/"},
     "Karvolen",
     "@/Roaming",
     "@/Local",
     Ablagefehler::systemdatei_fehlt,
     "",
     false,
     "",
     "",
     "",
     ""},
    {"UnixPraefixIstAufWindowsKeineInstallation",
     {"bin/", "share/karvolen/system.ini"},
     "bin",
     "@/Roaming",
     "@/Local",
     Ablagefehler::systemdatei_fehlt,
     "",
     false,
     "",
     "",
     "",
     ""},
    {"EigeneEinstellungenAlleinSindKeineInstallation",
     {"Karvolen/", "Roaming/Karvolen/system.ini"},
     "Karvolen",
     "@/Roaming",
     "@/Local",
     Ablagefehler::systemdatei_fehlt,
     "",
     false,
     "",
     "",
     "",
     ""},
};

class WindowsLagen : public testing::TestWithParam<WindowsLage> {
protected:
    // Same substitution as in the XDG fixture; "@/Roaming" becomes R/Roaming.
    fs::path erwartet(const char* zelle) const { return einsetzen(zelle, ordner.pfad()); }

    Testordner ordner;
};

TEST_P(WindowsLagen, LegenFestWoDieDateienLiegen) {
    const WindowsLage& lage = GetParam();
    anlegen(ordner.pfad(), lage.dateien);
    const auto vorher = bestand(ordner.pfad());
    Ordnervariablen umgebung;
    umgebung.home = ordner.pfad().string(); // a HOME changes nothing on Windows
    // An empty cell stays empty, so the variable counts as unset.
    umgebung.appdata = erwartet(lage.appdata);
    umgebung.localappdata = erwartet(lage.localappdata);

    const Ablageergebnis e =
        ablage_bestimmen(ordner / lage.programmordner, umgebung, Ablageform::windows);

    EXPECT_EQ(e.fehler, lage.fehler);
    // Checked on every row, so a successful result must leave the variable empty.
    EXPECT_EQ(e.variable, lage.variable);
    if (lage.fehler == Ablagefehler::keiner) {
        EXPECT_EQ(e.ablage.installiert, lage.installiert);
        EXPECT_EQ(e.ablage.einstellungen, erwartet(lage.einstellungen));
        EXPECT_EQ(e.ablage.daten, erwartet(lage.daten));
        EXPECT_EQ(e.ablage.hilfe, erwartet(lage.hilfe));
        // Compared for every successful row; the portable rows expect an empty path.
        EXPECT_EQ(e.ablage.vorgabe, erwartet(lage.vorgabe));
    }
    // As on the XDG side, deciding alone must not touch the tree.
    EXPECT_EQ(bestand(ordner.pfad()), vorher) << "deciding must not write";
}

INSTANTIATE_TEST_SUITE_P(Ablage, WindowsLagen, testing::ValuesIn(windows_lagen), Zeilenname());

// The reverse of the Windows prefix row: a Windows layout does not count as installed in the XDG
// form, even with both Windows variables set.
TEST(Ablage, UnixLegtDieWindowsInstallationNichtAus) {
    Testordner ordner;
    anlegen(ordner.pfad(), {"Karvolen/vorgabe/system.ini"});
    Ordnervariablen umgebung{(ordner / "heim").string(), "", ""};
    umgebung.appdata = ordner / "Roaming";
    umgebung.localappdata = ordner / "Local";
    EXPECT_EQ(ablage_bestimmen(ordner / "Karvolen", umgebung, Ablageform::xdg).fehler,
              Ablagefehler::systemdatei_fehlt);
}

// An installation below the test folder: PREFIX/bin and the shipped default with bytes that a
// text-mode copy or a re-encoding would change (CR LF, a Windows-1252 umlaut, no final break).
class Einrichten : public testing::Test {
protected:
    // heim is set to 0755 explicitly, so the first-start test can check that setup leaves the
    // permissions of an existing folder alone whatever the umask made them.
    void SetUp() override {
        anlegen(ordner.pfad(), {"praefix/bin/", "praefix/share/karvolen/", "heim/"});
        datei_schreiben(praefix / "share/karvolen/system.ini", vorgabe);
        fs::permissions(heim, fs::perms(0755));
    }

    Ablageergebnis einrichten(const Ordnervariablen& u) {
        // Always starts from praefix/bin, which is the installed XDG case, as long as the default
        // stays a regular file.
        return ablage_einrichten(praefix / "bin", u);
    }

    Testordner ordner;
    const fs::path praefix = ordner / "praefix";
    const fs::path heim = ordner / "heim";
    const std::string vorgabe = "[Setup]\r\nglycerindichte=1260\r\nName=M\xFCller\r\n[Fenster]";
};

TEST_F(Einrichten, ErsterStartKopiertDieVorgabeFuerDenBenutzerAllein) {
    // The default and its folder are write-protected, so setup can only read them.
    schreibschutz(praefix / "share/karvolen/system.ini");
    schreibschutz(praefix / "share/karvolen");
    const auto praefix_vorher = bestand(praefix);

    const Ablageergebnis e = einrichten({heim.string(), "", ""});

    ASSERT_EQ(e.fehler, Ablagefehler::keiner);
    EXPECT_EQ(datei_bytes(heim / ".config/karvolen/system.ini"), vorgabe);
    // The copy gets the plain default mode under the current umask, not the mode of the
    // write-protected source.
    EXPECT_EQ(rechte(heim / ".config/karvolen/system.ini"), 0666u & ~umask_lesen());
    for (const char* neu :
         {".config", ".config/karvolen", ".local", ".local/share", ".local/share/karvolen"})
        EXPECT_EQ(rechte(heim / neu), 0700u) << neu;
    EXPECT_EQ(rechte(heim), 0755u) << "an existing folder keeps its permissions";
    // The copy was put in place under its name; no temporary file is left beside it.
    std::vector<std::string> im_ordner;
    // Lists the settings folder so that a leftover temporary file from the copy would show up.
    for (const auto& eintrag : fs::directory_iterator(heim / ".config/karvolen"))
        im_ordner.push_back(eintrag.path().filename().string());
    EXPECT_EQ(im_ordner, std::vector<std::string>{"system.ini"});
    EXPECT_EQ(bestand(praefix), praefix_vorher) << "nothing is written under the prefix";
}

TEST_F(Einrichten, WindowsKopiertDieVorgabeNachAppdataUndLegtLocalappdataAn) {
    // Windows program folder, separate from the XDG prefix the fixture built.
    anlegen(ordner.pfad(), {"Programme/Karvolen/vorgabe/"});
    const fs::path programm = ordner / "Programme/Karvolen";
    datei_schreiben(programm / "vorgabe/system.ini", vorgabe);
    schreibschutz(programm / "vorgabe/system.ini");
    schreibschutz(programm / "vorgabe");
    // The whole program folder is read-only as well, so no file may be created beside the program.
    schreibschutz(programm);
    const auto programm_vorher = bestand(programm);
    Ordnervariablen umgebung;
    // HOME stays unset; the Windows form needs only the two AppData variables.
    umgebung.appdata = heim / "AppData/Roaming";
    umgebung.localappdata = heim / "AppData/Local";

    const Ablageergebnis e = ablage_einrichten(programm, umgebung, Ablageform::windows);

    ASSERT_EQ(e.fehler, Ablagefehler::keiner);
    EXPECT_TRUE(e.ablage.installiert);
    EXPECT_EQ(datei_bytes(heim / "AppData/Roaming/Karvolen/system.ini"), vorgabe);
    EXPECT_TRUE(fs::is_directory(heim / "AppData/Local/Karvolen"));
    // The logs folder is created but left empty; only the settings receive a copy.
    EXPECT_TRUE(fs::is_empty(heim / "AppData/Local/Karvolen"));
    EXPECT_EQ(bestand(programm), programm_vorher) << "nothing is written beside the program";
}

TEST_F(Einrichten, VorhandeneEinstellungenBleiben) {
    // The user's file differs from the default, so an overwrite would be visible.
    const std::string eigene = "[Setup]\r\ngesamtmasse=38000\r\n[Fenster]\r\ntop=99\r\n";
    anlegen(ordner.pfad(), {"konf/karvolen/"});
    datei_schreiben(ordner / "konf/karvolen/system.ini", eigene);

    // Runs setup twice to show that a second start keeps the existing file too.
    for (int start = 0; start < 2; ++start) {
        // XDG_CONFIG_HOME is absolute, so the settings are expected at konf/karvolen instead of
        // below HOME.
        const Ablageergebnis e = einrichten({heim.string(), (ordner / "konf").string(), ""});
        ASSERT_EQ(e.fehler, Ablagefehler::keiner);
        EXPECT_EQ(datei_bytes(ordner / "konf/karvolen/system.ini"), eigene);
    }
}

// A failing setup row: extra entries to lay out, the environment with "@" for the root, and the
// expected error and path; the kein_heimordner row expects an empty path. The rows report the
// settings folder or file that could not be made, not the blocking entry itself.
struct Fehlstart {
    const char* name;
    std::vector<std::string> dateien; // below the test folder, beside the installation
    Ordnervariablen umgebung;
    Ablagefehler fehler;
    const char* pfad; // what could not be made
};

void PrintTo(const Fehlstart& f, std::ostream* aus) {
    *aus << f.name;
}

// A plain file where a folder must go stops even a user whom no permission stops (root in CI).
const Fehlstart fehlstarts[] = {
    {"HomeIstEineDatei",
     {"datei"},
     {"@/datei", "", ""},
     Ablagefehler::nicht_anlegbar,
     "@/datei/.config/karvolen"},
    {"KonfigurationsordnerIstEineDatei",
     {"heim/", "heim/.config"},
     {"@/heim", "", ""},
     Ablagefehler::nicht_anlegbar,
     "@/heim/.config/karvolen"},
    {"SystemIniIstEinOrdner",
     {"heim/.config/karvolen/system.ini/"},
     {"@/heim", "", ""},
     Ablagefehler::nicht_anlegbar,
     "@/heim/.config/karvolen/system.ini"},
    {"OhneHome", {}, {"", "", ""}, Ablagefehler::kein_heimordner, ""},
};

// Runs each failure row on the fixture's installed prefix, so the only reason to fail is the row's
// own environment.
class Fehlstarts : public Einrichten, public testing::WithParamInterface<Fehlstart> {};

TEST_P(Fehlstarts, NennenWasNichtAngelegtWerdenKannUndKopierenNichts) {
    const Fehlstart& f = GetParam();
    anlegen(ordner.pfad(), f.dateien);
    // Two snapshots: the whole tree for the no-home row, and the prefix alone for every row.
    const auto vorher = bestand(ordner.pfad());
    const auto praefix_vorher = bestand(praefix);

    const Ablageergebnis e = einrichten({einsetzen(f.umgebung.home, ordner.pfad()),
                                         einsetzen(f.umgebung.xdg_config_home, ordner.pfad()),
                                         einsetzen(f.umgebung.xdg_data_home, ordner.pfad())});

    EXPECT_EQ(e.fehler, f.fehler);
    // The empty path cell of the no-home row becomes an empty path.
    EXPECT_EQ(e.pfad, fs::path(einsetzen(f.pfad, ordner.pfad())));
    EXPECT_EQ(bestand(praefix), praefix_vorher);
    // No settings file came into being anywhere, and without a home nothing was made at all.
    for (const auto& eintrag : fs::recursive_directory_iterator(ordner.pfad())) {
        // A plain string prefix test; the shipped default under the prefix is the one regular
        // system.ini allowed.
        const bool im_praefix = eintrag.path().string().starts_with(praefix.string());
        if (eintrag.path().filename() == "system.ini" && !im_praefix) {
            // A folder named system.ini, as in SystemIniIstEinOrdner, is left as it was and
            // passes.
            EXPECT_FALSE(eintrag.is_regular_file()) << eintrag.path();
        }
    }
    // Only without a home must the whole tree stay the same; the other rows may leave folders made
    // before the step that failed.
    if (f.fehler == Ablagefehler::kein_heimordner) {
        EXPECT_EQ(bestand(ordner.pfad()), vorher);
    }
}

INSTANTIATE_TEST_SUITE_P(Ablage, Fehlstarts, testing::ValuesIn(fehlstarts), Zeilenname());

TEST_F(Einrichten, FehlenderDatenordnerHaeltDenStartNichtAuf) {
    // The logs report their own failed write later; the settings are what the start needs.
    datei_schreiben(ordner / "daten", "kein Ordner");
    const Ablageergebnis e = einrichten({heim.string(), "", (ordner / "daten").string()});
    ASSERT_EQ(e.fehler, Ablagefehler::keiner);
    // The data folder is still reported even though it could not be created.
    EXPECT_EQ(e.ablage.daten, ordner / "daten/karvolen");
    EXPECT_EQ(datei_bytes(heim / ".config/karvolen/system.ini"), vorgabe);
}

// A portable layout, bin without a share folder, and a share folder without a default; setup must
// write nothing in any of them.
TEST(Ablage, TragbarUndFehlgeschlagenSchreibtNichts) {
    struct Fall {
        std::vector<std::string> dateien;
        const char* programmordner;
    };
    const Fall faelle[] = {{{"prog/system.ini", "heim/"}, "prog"},
                           {{"bin/", "heim/"}, "bin"},
                           {{"bin/", "share/karvolen/", "heim/"}, "bin"}};
    for (const Fall& fall : faelle) {
        // A separate folder for each case, so one case cannot leave anything for the next.
        Testordner ordner;
        anlegen(ordner.pfad(), fall.dateien);
        const auto vorher = bestand(ordner.pfad());
        // The result is ignored; only the tree matters here.
        ablage_einrichten(ordner / fall.programmordner, {(ordner / "heim").string(), "", ""});
        EXPECT_EQ(bestand(ordner.pfad()), vorher) << fall.programmordner;
    }
}

// The aggregates list fehler, ablage, pfad and variable in that order. No error gives an empty
// text, a missing folder names the variable, and a folder that cannot be made names the path.
TEST(Ablage, MeldungenNennenDenFehler) {
    const struct {
        Ablageergebnis ergebnis;
        std::string text;
    } faelle[] = {
        {{Ablagefehler::keiner, {}, {}}, ""},
        {{Ablagefehler::systemdatei_fehlt, {}, {}}, "Die Datei 'system.ini' fehlt !"},
        {{Ablagefehler::kein_heimordner, {}, {}, "HOME"},
         "Der Ordner für die eigenen Einstellungen ist unbekannt: HOME ist nicht gesetzt !"},
        {{Ablagefehler::kein_heimordner, {}, {}, "LOCALAPPDATA"},
         "Der Ordner für die eigenen Einstellungen ist unbekannt: LOCALAPPDATA ist nicht "
         "gesetzt !"},
        {{Ablagefehler::nicht_anlegbar, {}, "/home/anna/.config/karvolen"},
         "Die eigenen Einstellungen können nicht angelegt werden: "
         "'/home/anna/.config/karvolen' !"},
    };
    // Checks the whole text, including the trailing " !".
    for (const auto& fall : faelle)
        EXPECT_EQ(ablagefehler_text(fall.ergebnis), fall.text);
}

} // namespace
