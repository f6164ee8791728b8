// Starts a program on the X display of $DISPLAY and measures it from outside, as a user sees it:
// the time from the start until its window of the given title is mapped (shown on the screen),
// the peak resident memory of the process once it has drawn itself, and, on request, the
// processor time it uses while it sits idle. Prints one line:
//   start_ms=12.345 spitze_kb=45678 ruhe_prozent=0.0123
//
//   fenster_messen [--nachlauf SECONDS] [--ruhe SECONDS] TITLE PROGRAM [ARGUMENTS...]
//
// The map is seen through the root window's substructure events (no window manager) and through
// each new top-level window's own structure events (a window manager reparents it first), so the
// program is timed without polling. The program runs in its own folder as given and gets SIGTERM
// at the end.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double jetzt_ms() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

[[noreturn]] void abbruch(const char* text) {
    std::fprintf(stderr, "fenster_messen: %s\n", text);
    std::exit(2);
}

// The peak resident memory (VmHWM) of a process in kB, 0 when it cannot be read.
long spitzenspeicher_kb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string zeile;
    while (std::getline(status, zeile)) {
        if (zeile.rfind("VmHWM:", 0) == 0)
            return std::strtol(zeile.c_str() + 6, nullptr, 10);
    }
    return 0;
}

// The processor time all threads of a process have used so far, in nanoseconds (the first
// field of each thread's schedstat, which the scheduler keeps exactly, unlike the clock ticks
// of /proc/PID/stat).
double prozessorzeit_ns(pid_t pid) {
    const std::string aufgaben = "/proc/" + std::to_string(pid) + "/task";
    DIR* ordner = ::opendir(aufgaben.c_str());
    if (!ordner)
        abbruch("/proc/PID/task nicht lesbar");
    double summe = 0;
    while (const dirent* eintrag = ::readdir(ordner)) {
        if (eintrag->d_name[0] == '.')
            continue;
        std::ifstream schedstat(aufgaben + "/" + eintrag->d_name + "/schedstat");
        double ns = 0;
        if (schedstat >> ns)
            summe += ns;
    }
    ::closedir(ordner);
    return summe;
}

bool titel_passt(Display* anzeige, Window fenster, const char* titel) {
    char* name = nullptr;
    if (!XFetchName(anzeige, fenster, &name) || !name)
        return false;
    const bool gleich = std::strcmp(name, titel) == 0;
    XFree(name);
    return gleich;
}

int fehler_uebergehen(Display*, XErrorEvent*) {
    // A window that vanished between its event and our question about it.
    return 0;
}

// Waits for the next X event at most until the deadline; false when it passed.
bool naechstes_ereignis(Display* anzeige, XEvent& ereignis, double frist_ms) {
    while (!XPending(anzeige)) {
        const double rest = frist_ms - jetzt_ms();
        if (rest <= 0)
            return false;
        pollfd p{ConnectionNumber(anzeige), POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(rest) + 1);
    }
    XNextEvent(anzeige, &ereignis);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    double nachlauf_s = 1.0;
    double ruhe_s = 0;
    int i = 1;
    for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
        if (std::strcmp(argv[i], "--nachlauf") == 0)
            nachlauf_s = std::atof(argv[i + 1]);
        else if (std::strcmp(argv[i], "--ruhe") == 0)
            ruhe_s = std::atof(argv[i + 1]);
        else
            abbruch("unbekannte Option");
    }
    if (argc - i < 2)
        abbruch("Aufruf: fenster_messen [--nachlauf S] [--ruhe S] TITEL PROGRAMM [ARGUMENTE...]");
    const char* titel = argv[i];
    char** programm = argv + i + 1;

    Display* anzeige = XOpenDisplay(nullptr);
    if (!anzeige)
        abbruch("keine X-Anzeige (DISPLAY)");
    XSetErrorHandler(fehler_uebergehen);
    const Window wurzel = DefaultRootWindow(anzeige);
    XSelectInput(anzeige, wurzel, SubstructureNotifyMask);
    XSync(anzeige, False);

    const double beginn = jetzt_ms();
    const pid_t pid = ::fork();
    if (pid < 0)
        abbruch("fork");
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(programm[0], programm);
        std::_Exit(127);
    }

    double gezeigt = -1;
    XEvent e;
    while (gezeigt < 0 && naechstes_ereignis(anzeige, e, beginn + 30000)) {
        if (e.type == CreateNotify && e.xcreatewindow.parent == wurzel) {
            // Under a window manager the map comes only to the window itself.
            XSelectInput(anzeige, e.xcreatewindow.window, StructureNotifyMask);
        } else if (e.type == MapNotify && titel_passt(anzeige, e.xmap.window, titel)) {
            gezeigt = jetzt_ms();
        }
    }
    if (gezeigt < 0) {
        ::kill(pid, SIGKILL);
        abbruch("das Fenster erschien nicht innerhalb von 30 s");
    }

    // Let it draw itself and settle before its peak memory is read.
    ::usleep(static_cast<useconds_t>(nachlauf_s * 1e6));
    const long spitze = spitzenspeicher_kb(pid);
    double ruhe_prozent = -1;
    if (ruhe_s > 0) {
        const double vorher = prozessorzeit_ns(pid);
        const double von = jetzt_ms();
        ::usleep(static_cast<useconds_t>(ruhe_s * 1e6));
        const double nachher = prozessorzeit_ns(pid);
        const double dauer_ms = jetzt_ms() - von;
        ruhe_prozent = 100.0 * (nachher - vorher) / 1e6 / dauer_ms;
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    XCloseDisplay(anzeige);

    std::printf("start_ms=%.3f spitze_kb=%ld", gezeigt - beginn, spitze);
    if (ruhe_prozent >= 0)
        std::printf(" ruhe_prozent=%.4f", ruhe_prozent);
    std::printf("\n");
    return 0;
}
