// The rules every write of the program keeps on a real POSIX file system: whose files it may
// replace, links, permissions, where its temporary files lie and when they go, the folder lock,
// a write that the system cuts short, and paths that are no UTF-8.
#include "calc/protokoll.h"
#include "settings/dateizugriff.h"
#include "settings/einstellungen.h"
#include "settings/profildatei.h"

#include "tests/support/Fehlerdateisystem.h"
#include "tests/support/Logsatz.h"
#include "tests/support/Testordner.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <set>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string einstellungen = "[Setup]\r\nglycerindichte=1260\r\n[Fenster]\r\ntop=1\r\n";
const std::string log_alt = logsatz("06.12.2026 14:05:08", "5", "0,1", "1,5", "0,85");

// The program's writes: a setting (the file is replaced) and a log record (appended; a second
// record of the same second replaces the file).
struct Schreibart {
    const char* name;
    const char* datei;
    std::string inhalt;  // what the file holds before
    std::string nachher; // and after the write
    bool haengt_an;      // writes at the end of the file instead of replacing it
    std::function<bool(const fs::path&)> schreiben;
};

const std::vector<Schreibart>& schreibarten() {
    static const std::vector<Schreibart> arten = {
        {"Einstellung", "system.ini", einstellungen,
         "[Setup]\r\nglycerindichte=1260\r\n[Fenster]\r\ntop=2\r\n", false,
         [](const fs::path& p) {
             return profil_text_schreiben(p, "Fenster", "top", "2");
         }},
        {"LogAnhaengen", "ffa.ini", log_alt,
         log_alt + logsatz("06.12.2026 14:05:09", "10", "0,1", "10", "2,82"), true,
         [](const fs::path& p) {
             return log_schreiben(p, "06.12.2026 14:05:09", "10", "0,1", "10", "2,82");
         }},
        {"LogGleicheSekunde", "ffa.ini", log_alt,
         logsatz("06.12.2026 14:05:08", "10", "0,1", "10", "2,82"), false,
         [](const fs::path& p) {
             return log_schreiben(p, "06.12.2026 14:05:08", "10", "0,1", "10", "2,82");
         }},
    };
    return arten;
}

mode_t rechte(const fs::path& pfad) {
    struct stat st {};
    EXPECT_EQ(::stat(pfad.c_str(), &st), 0) << pfad;
    return st.st_mode & 07777;
}

std::set<std::string> namen(const fs::path& ordner) {
    std::set<std::string> liste;
    for (const auto& e : fs::directory_iterator(ordner))
        liste.insert(e.path().filename().string());
    return liste;
}

// What the write makes of the file.
const std::string& erwartet(const Schreibart& art) {
    return art.nachher;
}

// Runs f in a child process; its result is the child's.
bool im_kindprozess(const std::function<bool()>& f) {
    const pid_t kind = ::fork();
    if (kind == 0)
        ::_exit(f() ? 0 : 1);
    int status = 0;
    EXPECT_EQ(::waitpid(kind, &status, 0), kind);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class Schreibarten : public testing::TestWithParam<Schreibart> {
protected:
    Testordner ordner;
};

void PrintTo(const Schreibart& art, std::ostream* aus) {
    *aus << art.name;
}

// A symbolic link is followed: the link stays, its target gets the new content and keeps its
// permissions.
TEST_P(Schreibarten, SchreibtDurchDenVerweisInSeinZiel) {
    const Schreibart& art = GetParam();
    const std::string nachher = erwartet(art);
    fs::create_directory(ordner / "echt");
    const fs::path ziel = ordner / "echt" / "daten.ini";
    const struct {
        const char* name;
        std::vector<std::pair<fs::path, fs::path>> verweise; // link, what it holds
    } formen[] = {
        {"relativ", {{art.datei, "echt/daten.ini"}}},
        {"absolut", {{art.datei, ziel}}},
        {"kette", {{art.datei, "zwischen.ini"}, {"zwischen.ini", "echt/daten.ini"}}},
    };
    for (const auto& form : formen) {
        SCOPED_TRACE(form.name);
        datei_schreiben(ziel, art.inhalt);
        ::chmod(ziel.c_str(), 0640);
        for (const auto& [verweis, inhalt] : form.verweise)
            fs::create_symlink(inhalt, ordner.pfad() / verweis);

        ASSERT_TRUE(art.schreiben(ordner / art.datei));
        for (const auto& [verweis, inhalt] : form.verweise) {
            EXPECT_TRUE(fs::is_symlink(ordner.pfad() / verweis));
            EXPECT_EQ(fs::read_symlink(ordner.pfad() / verweis), inhalt);
        }
        EXPECT_EQ(datei_bytes(ziel), nachher);
        EXPECT_EQ(rechte(ziel), 0640u);
        EXPECT_EQ(namen(ordner / "echt"), std::set<std::string>{"daten.ini"});
        for (const auto& [verweis, inhalt] : form.verweise)
            fs::remove(ordner.pfad() / verweis);
    }
}

// A replaced or appended file keeps its permission bits.
TEST_P(Schreibarten, DateiBehaeltIhreRechte) {
    const Schreibart& art = GetParam();
    for (mode_t modus : {0640, 0600, 0604, 0660}) {
        SCOPED_TRACE(modus);
        datei_schreiben(ordner / art.datei, art.inhalt);
        ::chmod((ordner / art.datei).c_str(), modus);
        ASSERT_TRUE(art.schreiben(ordner / art.datei));
        EXPECT_EQ(rechte(ordner / art.datei), modus);
    }
}

// The temporary file lies beside its target, also beside a link's target in another folder,
// so that the rename never crosses file systems.
TEST_P(Schreibarten, TemporaereDateiLiegtNebenIhremZiel) {
    const Schreibart& art = GetParam();
    fs::create_directory(ordner / "echt");
    datei_schreiben(ordner / "echt" / art.datei, art.inhalt);
    fs::create_symlink(fs::path("echt") / art.datei, ordner / art.datei);
    Fehlerdateisystem beobachter;
    ASSERT_TRUE(art.schreiben(ordner / art.datei));
    for (const fs::path& o : beobachter.temp_ordner())
        EXPECT_EQ(o, ordner / "echt");
    // A record that is appended needs no temporary file at all.
    EXPECT_EQ(beobachter.temp_ordner().empty(), art.haengt_an);
}

// Writes work in a folder on another file system than the system's temporary folder.
TEST_P(Schreibarten, OrdnerAufAndererPlatte) {
    struct stat tmp {};
    struct stat shm {};
    if (::stat(fs::temp_directory_path().c_str(), &tmp) != 0 || ::stat("/dev/shm", &shm) != 0 ||
        tmp.st_dev == shm.st_dev || ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second file system at /dev/shm";
    const Schreibart& art = GetParam();
    std::string vorlage = "/dev/shm/karvolen-test-XXXXXX";
    ASSERT_NE(::mkdtemp(vorlage.data()), nullptr);
    const fs::path anderswo = vorlage;
    datei_schreiben(anderswo / art.datei, art.inhalt);
    EXPECT_TRUE(art.schreiben(anderswo / art.datei));
    EXPECT_EQ(datei_bytes(anderswo / art.datei), erwartet(art));
    EXPECT_EQ(namen(anderswo), std::set<std::string>{art.datei});
    fs::remove_all(anderswo);
}

// A write that the system cuts short after its temporary file exists (here the file size limit,
// as a full disk would) leaves the old file byte for byte and no temporary file.
TEST_P(Schreibarten, AbgeschnittenerSchreibvorgangLaesstDieAlteDatei) {
    const Schreibart& art = GetParam();
    const std::string vorher = art.inhalt + std::string(3000, ';') + "\r\n";
    datei_schreiben(ordner / art.datei, vorher);
    // A limit below the file, and one inside the new bytes.
    const rlim_t mitten = art.haengt_an ? vorher.size() + 40 : vorher.size() - 40;
    for (rlim_t grenze : {rlim_t{100}, mitten}) {
        SCOPED_TRACE(grenze);
        EXPECT_TRUE(im_kindprozess([&] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit r{grenze, grenze};
            return ::setrlimit(RLIMIT_FSIZE, &r) == 0 && !art.schreiben(ordner / art.datei);
        }));
        EXPECT_EQ(datei_bytes(ordner / art.datei), vorher);
        EXPECT_EQ(namen(ordner.pfad()), std::set<std::string>{art.datei});
    }
}

// While another copy of the program holds the folder's lock, a write waits for it a short
// while: it goes through when the lock comes free in time, and fails without a change when not.
TEST_P(Schreibarten, WartetBegrenztAufDieOrdnersperre) {
    const Schreibart& art = GetParam();
    datei_schreiben(ordner / art.datei, art.inhalt);
    const int fd = ::open(ordner.pfad().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    EXPECT_FALSE(art.schreiben(ordner / art.datei));
    EXPECT_EQ(datei_bytes(ordner / art.datei), art.inhalt);

    std::thread freigeben([fd] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::close(fd);
    });
    EXPECT_TRUE(art.schreiben(ordner / art.datei));
    freigeben.join();
    EXPECT_EQ(datei_bytes(ordner / art.datei), erwartet(art));
}

INSTANTIATE_TEST_SUITE_P(Alle, Schreibarten, testing::ValuesIn(schreibarten()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Verweise, KreisUndLeererVerweis) {
    Testordner ordner;
    fs::create_symlink("b.ini", ordner / "a.ini");
    fs::create_symlink("a.ini", ordner / "b.ini");
    EXPECT_FALSE(profil_text_schreiben(ordner / "a.ini", "A", "b", "c"));
    EXPECT_FALSE(log_schreiben(ordner / "a.ini", "06.12.2026 14:05:09", "1", "1", "1", "1"));
    // A link to nothing in a folder that is missing cannot be written; one to a missing file in
    // an existing folder creates its target, as writing through it would.
    fs::create_symlink("fehlt/ffa.ini", ordner / "ffa.ini");
    EXPECT_FALSE(log_schreiben(ordner / "ffa.ini", "06.12.2026 14:05:09", "1", "1", "1", "1"));
    fs::create_symlink("neu.ini", ordner / "kat.ini");
    EXPECT_TRUE(log_schreiben(ordner / "kat.ini", "06.12.2026 14:05:09", "1", "1", "1", "1"));
    EXPECT_TRUE(fs::is_symlink(ordner / "kat.ini"));
    EXPECT_TRUE(fs::is_regular_file(ordner / "neu.ini"));
}

TEST(Rechte, NeueDateiBekommtWasDieUmaskGibt) {
    for (const auto& [maske, modus] :
         {std::pair<mode_t, mode_t>{022, 0644}, {027, 0640}, {077, 0600}, {002, 0664}}) {
        SCOPED_TRACE(maske);
        Testordner ordner;
        const mode_t alt = ::umask(maske);
        const bool einstellung = profil_text_schreiben(ordner / "system.ini", "A", "b", "c");
        const bool log =
            log_schreiben(ordner / "ffa.ini", "06.12.2026 14:05:09", "1", "1", "1", "1");
        ::umask(alt);
        ASSERT_TRUE(einstellung);
        ASSERT_TRUE(log);
        EXPECT_EQ(rechte(ordner / "system.ini"), modus);
        EXPECT_EQ(rechte(ordner / "ffa.ini"), modus);
    }
}

// A file of another user that the system lets nobody else write is neither replaced nor
// appended to nor deleted, also when the folder is the user's own. Needs an administrator to
// set up two users.
TEST(FremderNutzer, DateiEinesAnderenBleibtWieSieIst) {
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to act as a second user";
    constexpr uid_t niemand = 65534;
    Testordner ordner;
    ASSERT_EQ(::chown(ordner.pfad().c_str(), niemand, niemand), 0);
    datei_schreiben(ordner / "system.ini", einstellungen);
    datei_schreiben(ordner / "ffa.ini", log_alt);
    ::chmod((ordner / "system.ini").c_str(), 0644);
    ::chmod((ordner / "ffa.ini").c_str(), 0644);
    Testordner fremder_ordner; // root's
    ::chmod(fremder_ordner.pfad().c_str(), 0755);

    EXPECT_TRUE(im_kindprozess([&] {
        if (::setgid(niemand) != 0 || ::setuid(niemand) != 0)
            return false;
        const bool abgelehnt =
            !profil_text_schreiben(ordner / "system.ini", "Fenster", "top", "2") &&
            !log_schreiben(ordner / "ffa.ini", "06.12.2026 14:05:09", "1", "1", "1", "1") &&
            !datei_loeschen(ordner / "ffa.ini") &&
            !profil_text_schreiben(fremder_ordner / "system.ini", "A", "b", "c");
        // The user's own new file in the user's own folder is written.
        return abgelehnt && profil_text_schreiben(ordner / "eigen.ini", "A", "b", "c");
    }));
    EXPECT_EQ(datei_bytes(ordner / "system.ini"), einstellungen);
    EXPECT_EQ(datei_bytes(ordner / "ffa.ini"), log_alt);
    for (const char* name : {"system.ini", "ffa.ini"}) {
        struct stat st {};
        ASSERT_EQ(::stat((ordner / name).c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 0u) << name;
    }
    EXPECT_EQ(namen(ordner.pfad()), (std::set<std::string>{"eigen.ini", "ffa.ini", "system.ini"}));
    EXPECT_TRUE(namen(fremder_ordner.pfad()).empty());
}

// Temporary files that a killed write of the same file left are removed at its next write;
// nothing else is touched: not the temporary files of another file, not names that only look
// alike, not one younger than the write.
TEST(VerwaisteTemporaereDateien, NurDieDesZielsWerdenEntfernt) {
    Testordner ordner;
    datei_schreiben(ordner / "system.ini", einstellungen);
    const std::set<std::string> bleiben = {
        ".system.ini.Ab12C",   ".system.ini.Ab12Cd7", ".system.ini.Ab-2Cd", "system.ini.Ab12Cd",
        ".system.ini.Zukunft", ".ffa.ini.Ab12Cd",     ".kat.ini.Xy34Zw",    "notiz.txt"};
    for (const std::string& name : bleiben)
        datei_schreiben(ordner / name.c_str(), "x");
    datei_schreiben(ordner / ".system.ini.Ab12Cd", std::string(100000, 'x'));
    datei_schreiben(ordner / ".system.ini.00zzZZ", "x");
    fs::create_directory(ordner / ".system.ini.Ordnr1"); // no file: stays
    const auto stunde_alt = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* name : {".system.ini.Ab12Cd", ".system.ini.00zzZZ", ".ffa.ini.Ab12Cd"})
        fs::last_write_time(ordner / name, stunde_alt);
    datei_schreiben(ordner / ".system.ini.Zk12Cd", "x"); // the same pattern, made just now...
    fs::last_write_time(ordner / ".system.ini.Zk12Cd",
                        fs::file_time_type::clock::now() + std::chrono::hours(1)); // ...later

    ASSERT_TRUE(profil_text_schreiben(ordner / "system.ini", "Fenster", "top", "2"));
    std::set<std::string> erwartet = bleiben;
    erwartet.insert({"system.ini", ".system.ini.Ordnr1", ".system.ini.Zk12Cd"});
    EXPECT_EQ(namen(ordner.pfad()), erwartet);

    // The log's own ones go at the log's next record.
    datei_schreiben(ordner / "ffa.ini", log_alt);
    ASSERT_TRUE(log_schreiben(ordner / "ffa.ini", "06.12.2026 14:05:09", "1", "1", "1", "1"));
    erwartet.erase(".ffa.ini.Ab12Cd");
    erwartet.insert("ffa.ini");
    EXPECT_EQ(namen(ordner.pfad()), erwartet);
}

// A folder name that is no UTF-8 (a Latin-1 "ü") works for every file operation: paths are
// handed on as bytes.
TEST(Pfade, OrdnernameInLatin1) {
    Testordner ordner;
    const fs::path mueller = ordner.pfad() / "M\xFCller";
    fs::create_directory(mueller);
    datei_schreiben(mueller / "system.ini", einstellungen);
    EXPECT_TRUE(Datei_check(mueller / "system.ini"));
    EXPECT_EQ(profil_pruefen(mueller / "system.ini"), Dateizustand::lesbar);
    EXPECT_EQ(profil_zahl_lesen(mueller / "system.ini", "Setup", "glycerindichte", 0), 1260);
    EXPECT_TRUE(profil_text_schreiben(mueller / "system.ini", "Fenster", "top", "2"));
    EXPECT_EQ(profil_text_lesen(mueller / "system.ini", "Fenster", "top", "", 25), "2");
    EXPECT_TRUE(log_schreiben(mueller / "ffa.ini", "06.12.2026 14:05:09", "1", "1", "1", "1"));
    EXPECT_TRUE(datei_loeschen(mueller / "ffa.ini"));
    EXPECT_FALSE(fs::exists(mueller / "ffa.ini"));
}

} // namespace

// One file named in several ways is one path from the root: through the working folder for a
// relative name, with "." and ".." taken out.
TEST(GanzerPfad, EinerDateiGleichWieSieGenanntIst) {
    Testordner ordner;
    const fs::path vorher = fs::current_path();
    fs::current_path(ordner.pfad());
    // The working folder as the system names it (links in its path resolved).
    const fs::path hier = fs::current_path() / "chargen.db";
    EXPECT_EQ(ganzer_pfad("chargen.db"), hier);
    EXPECT_EQ(ganzer_pfad("./x/../chargen.db"), hier);
    EXPECT_EQ(ganzer_pfad(ordner.pfad() / "x" / ".." / "." / "chargen.db"),
              ordner.pfad() / "chargen.db");
    fs::current_path(vorher);
}

TEST(OrdnerLoeschen, NurEinenLeerenUndNieDurchEinenVerweis) {
    Testordner t;
    Dateisystem& dateien = plattform_dateisystem();
    fs::create_directories(t / "leer");
    fs::create_directories(t / "voll");
    datei_schreiben(t / "voll/datei", "x");
    fs::create_directory_symlink(t / "voll", t / "verweis");
    EXPECT_TRUE(dateien.ordner_loeschen(t / "leer"));
    EXPECT_FALSE(fs::exists(t / "leer"));
    EXPECT_FALSE(dateien.ordner_loeschen(t / "voll"));
    EXPECT_FALSE(dateien.ordner_loeschen(t / "verweis"));
    EXPECT_EQ(datei_bytes(t / "voll/datei"), "x");
    EXPECT_FALSE(dateien.ordner_loeschen(t / "fehlt"));
    EXPECT_FALSE(dateien.ordner_loeschen(t / "voll/datei"));
}
