#include "app/Einzelstart.h"

#include "tests/support/Testordner.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Sockets of the tests in a runtime folder of their own, not in the user's.
class Laufzeitordner {
public:
    Laufzeitordner() {
        m_alt_laufzeit = wert("XDG_RUNTIME_DIR");
        m_alt_temp = wert("TMPDIR");
        ::setenv("XDG_RUNTIME_DIR", m_ordner.pfad().c_str(), 1);
    }
    ~Laufzeitordner() {
        zuruecksetzen("XDG_RUNTIME_DIR", m_alt_laufzeit);
        zuruecksetzen("TMPDIR", m_alt_temp);
    }
    const fs::path& pfad() const { return m_ordner.pfad(); }

private:
    static std::optional<std::string> wert(const char* name) {
        const char* w = std::getenv(name);
        return w ? std::optional<std::string>(w) : std::nullopt;
    }
    static void zuruecksetzen(const char* name, const std::optional<std::string>& w) {
        if (w)
            ::setenv(name, w->c_str(), 1);
        else
            ::unsetenv(name);
    }
    Testordner m_ordner;
    std::optional<std::string> m_alt_laufzeit;
    std::optional<std::string> m_alt_temp;
};

// The files in a folder, names only.
std::vector<std::string> inhalt(const fs::path& ordner) {
    std::vector<std::string> namen;
    for (const auto& e : fs::directory_iterator(ordner))
        namen.push_back(e.path().filename().string());
    std::sort(namen.begin(), namen.end());
    return namen;
}

// A copy of the program that is killed: it holds the folder and listens, and goes without a step
// of its own, leaving its lock file and its socket behind.
void getoetet_zuruecklassen(const fs::path& ordner) {
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        auto* einzelstart = new Einzelstart(ordner);
        ::_exit(einzelstart->alsErsterStarten() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// One folder, one running program: a second start for it is refused and reaches the first;
// another folder, or the same one after the first has ended, starts. Nothing is left behind.
TEST(Einzelstart, EinOrdnerEinLaufendesProgramm) {
    Laufzeitordner laufzeit;
    Testordner ordner;
    Testordner anderer;
    auto erster = std::make_unique<Einzelstart>(ordner.pfad());
    ASSERT_TRUE(erster->alsErsterStarten());
    // The lock lies in the folder itself, the socket in the user's runtime folder.
    EXPECT_EQ(inhalt(ordner.pfad()), std::vector<std::string>{".karvolen.lock"});
    ASSERT_TRUE(erster->socketdatei());
    EXPECT_EQ(erster->socketdatei()->parent_path(), laufzeit.pfad());
    QSignalSpy gerufen(erster.get(), &Einzelstart::nachVorneGewuenscht);

    Einzelstart zweiter(ordner.pfad());
    EXPECT_FALSE(zweiter.alsErsterStarten());
    // The same folder spelled another way is the same folder.
    Einzelstart umweg(ordner.pfad() / "." / ".." / ordner.pfad().filename());
    EXPECT_FALSE(umweg.alsErsterStarten());

    EXPECT_TRUE(zweiter.laufendesNachVorne());
    EXPECT_TRUE(gerufen.wait(2000));
    EXPECT_EQ(gerufen.count(), 1);

    Einzelstart daneben(anderer.pfad());
    EXPECT_TRUE(daneben.alsErsterStarten());

    erster.reset();
    // The ended program takes its lock file and its socket with it.
    EXPECT_TRUE(inhalt(ordner.pfad()).empty());
    Einzelstart spaeter(ordner.pfad());
    EXPECT_TRUE(spaeter.alsErsterStarten());
    // Nobody listens for a folder without a running program.
    Einzelstart niemand(Testordner().pfad());
    EXPECT_FALSE(niemand.laufendesNachVorne());
}

// A copy killed without a step of its own leaves its lock file and its socket: the next start
// takes the folder over, and a start after it still brings it to the front.
TEST(Einzelstart, NachEinemGetoetetenProgrammHoertDasNaechste) {
    Laufzeitordner laufzeit;
    Testordner ordner;
    getoetet_zuruecklassen(ordner.pfad());
    Einzelstart verwaist(ordner.pfad());
    ASSERT_TRUE(fs::exists(*verwaist.socketdatei()));

    Einzelstart naechster(ordner.pfad());
    ASSERT_TRUE(naechster.alsErsterStarten());
    QSignalSpy gerufen(&naechster, &Einzelstart::nachVorneGewuenscht);
    Einzelstart dritter(ordner.pfad());
    EXPECT_FALSE(dritter.alsErsterStarten());
    EXPECT_TRUE(dritter.laufendesNachVorne());
    EXPECT_TRUE(gerufen.wait(2000));
}

// Where no lock can be had at all, the program starts anyway: one more copy is better than none.
TEST(Einzelstart, OhneSperreStartetDasProgrammTrotzdem) {
    Laufzeitordner laufzeit;
    Testordner ordner;
    // Something that is no file stands where the lock file goes.
    fs::create_directory(ordner / ".karvolen.lock");
    Einzelstart versperrt(ordner.pfad());
    EXPECT_TRUE(versperrt.alsErsterStarten());
    // A folder that does not exist.
    Einzelstart ohne_ordner(ordner / "fehlt");
    EXPECT_TRUE(ohne_ordner.alsErsterStarten());
}

// Without a runtime folder the socket goes into a folder of the user's own in the temporary
// folder: TMPDIR where it names a folder, /tmp where it names none (never the folder the
// program was started from).
TEST(Einzelstart, SocketImEigenenOrdnerDesTemporaerenOrdners) {
    Laufzeitordner laufzeit;
    Testordner temp;
    Testordner programm;
    ::unsetenv("XDG_RUNTIME_DIR");
    const std::string eigener = "karvolen-" + std::to_string(::getuid());

    ::setenv("TMPDIR", temp.pfad().c_str(), 1);
    Einzelstart mit_temp(programm.pfad());
    ASSERT_TRUE(mit_temp.socketdatei());
    EXPECT_EQ(mit_temp.socketdatei()->parent_path(), temp / eigener.c_str());
    EXPECT_EQ(fs::status(temp / eigener.c_str()).permissions() & fs::perms::all,
              fs::perms::owner_all);

    ::setenv("TMPDIR", (temp / "fehlt").c_str(), 1);
    Einzelstart ohne_temp(programm.pfad());
    ASSERT_TRUE(ohne_temp.socketdatei());
    EXPECT_EQ(ohne_temp.socketdatei()->parent_path(), fs::path("/tmp") / eigener);
}

// Another user of the machine cannot hold the lock of somebody's settings and so keep them from
// starting: the lock file can be opened only by those who may write the folder.
TEST(Einzelstart, EinAndererBenutzerKannDieSperreNichtHalten) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as a second user";
    Laufzeitordner laufzeit;
    Testordner ordner;
    // A settings folder as users have it: others may look in, only its owner may write.
    fs::permissions(ordner.pfad(), fs::perms::owner_all | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
    // A lock file left by a killed program, as another user would find it.
    getoetet_zuruecklassen(ordner.pfad());
    ASSERT_TRUE(fs::exists(ordner / ".karvolen.lock"));

    QProcess fremder;
    fremder.start(QStringLiteral("setpriv"),
                  {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                   QStringLiteral("--clear-groups"), QStringLiteral("flock"),
                   QStringLiteral("--nonblock"), QStringLiteral("--shared"),
                   QString::fromStdString((ordner / ".karvolen.lock").string()),
                   QStringLiteral("sleep"), QStringLiteral("5")});
    ASSERT_TRUE(fremder.waitForStarted());
    // The other user's flock cannot even open the file and gives up at once.
    EXPECT_TRUE(fremder.waitForFinished(3000));
    EXPECT_NE(fremder.exitCode(), 0);

    Einzelstart eigener(ordner.pfad());
    EXPECT_TRUE(eigener.alsErsterStarten());
    fremder.kill();
    fremder.waitForFinished();
}

} // namespace
