#pragma once

#include <functional>
#include <string>

// A part of a test run in a second process of the same test program, as a second copy of the
// program or a killed writer would run: forked where the system can fork, elsewhere (Windows)
// the test program started once more, which then runs only that part and ends.

// What a child process runs: the argument in, the exit code out.
using Kindaufgabe = std::function<int(const std::string& argument)>;

// Makes a task known under its name in every process of the test program. Called at namespace
// scope, so that a restarted program knows it before its tests would run:
//   const bool angemeldet = kindaufgabe_anmelden("schreiber", [](const std::string& a) { ... });
bool kindaufgabe_anmelden(const char* name, Kindaufgabe aufgabe);

// The exit code of a process that killed itself where there are no signals (a crash of the
// fault-injecting file system).
inline constexpr int getoetet_code = 137;

// Kills the calling process at once, as a power cut or the task manager would: no destructor,
// no flush, no exit handler runs.
[[noreturn]] void sofort_beenden();

class Kindprozess {
public:
    // Starts the task in a new process; the argument is text (a path as UTF-8).
    Kindprozess(const char* name, const std::string& argument);
    ~Kindprozess(); // waits for a process still running
    Kindprozess(const Kindprozess&) = delete;
    Kindprozess& operator=(const Kindprozess&) = delete;

    bool gestartet() const { return m_gestartet; }
    bool laeuft();

    struct Ende {
        bool getoetet = false; // killed (sofort_beenden or a signal), not ended by itself
        int code = -1;         // the exit code when it ended by itself
    };
    Ende warten();

private:
    bool m_gestartet = false;
    bool m_beendet = false;
    Ende m_ende;
#ifdef _WIN32
    void* m_prozess = nullptr;
#else
    int m_pid = -1;
#endif
};
