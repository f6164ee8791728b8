/*
 * Runs a registered task in a second process and reports how that process ended. Tasks live in a
 * map keyed by name, which every process fills the same way at namespace scope. On POSIX the
 * constructor forks. On Windows it restarts the test program with the task in environment
 * variables, and a Google Test environment runs the task and exits before any test. laeuft and
 * warten record the end once in m_ende.
 */
#include "tests/support/Kindprozess.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// A function-local static, so the map exists whenever a namespace-scope registration runs,
// whatever the order of static initialization across files.
std::map<std::string, Kindaufgabe>& aufgaben() {
    static std::map<std::string, Kindaufgabe> liste;
    return liste;
}

int ausfuehren(const std::string& name, const std::string& argument) {
    const auto it = aufgaben().find(name);
    // A name not registered in this process ends the child with exit code 125.
    return it == aufgaben().end() ? 125 : it->second(argument);
}

#ifdef _WIN32

constexpr wchar_t name_variable[] = L"KARVOLEN_KINDAUFGABE";
constexpr wchar_t argument_variable[] = L"KARVOLEN_KINDARGUMENT";

std::wstring breit(const std::string& utf8) {
    if (utf8.empty())
        return {};
    // Two calls: the first, with no buffer, returns the needed length n, and the second fills a
    // string of exactly n characters.
    const int n =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), n);
    return text;
}

std::string schmal(const std::wstring& text) {
    if (text.empty())
        return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                        nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), n,
                          nullptr, nullptr);
    return utf8;
}

std::optional<std::wstring> variable(const wchar_t* name) {
    const DWORD n = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (n == 0)
        return std::nullopt;
    std::wstring wert(n, L'\0');
    // The first call counts the terminating null and the second returns the length without it, so
    // the resize drops the null. For "ab", n is 3 and the result has 2 characters.
    wert.resize(::GetEnvironmentVariableW(name, wert.data(), n));
    return wert;
}

// A restarted test program runs its task here, once every task is known (all static objects
// are built before the tests start) and before any test runs.
class Kindumgebung : public testing::Environment {
public:
    void SetUp() override {
        const auto name = variable(name_variable);
        if (!name)
            return;
        // ExitProcess ends this copy with the task's exit code, so none of its tests run. A
        // missing argument is passed as empty text.
        const int code =
            ausfuehren(schmal(*name), schmal(variable(argument_variable).value_or(L"")));
        ::ExitProcess(static_cast<UINT>(code));
    }
};

[[maybe_unused]] testing::Environment* const kindumgebung =
    testing::AddGlobalTestEnvironment(new Kindumgebung);

#endif

} // namespace

bool kindaufgabe_anmelden(const char* name, Kindaufgabe aufgabe) {
    // A second registration under the same name replaces the first. Returning true lets the call
    // initialize a namespace-scope constant.
    aufgaben()[name] = std::move(aufgabe);
    return true;
}

#ifdef _WIN32

void sofort_beenden() {
    ::TerminateProcess(::GetCurrentProcess(), getoetet_code);
    ::ExitProcess(getoetet_code); // not reached
}

Kindprozess::Kindprozess(const char* name, const std::string& argument) {
    std::wstring programm(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            ::GetModuleFileNameW(nullptr, programm.data(), static_cast<DWORD>(programm.size()));
        if (n == 0)
            return;
        // A result equal to the buffer size means the path was cut off, so the buffer doubles and
        // the call repeats. A 300-character path first fills 260 and then fits in 520.
        if (n < programm.size()) {
            programm.resize(n);
            break;
        }
        programm.resize(programm.size() * 2);
    }
    // The quotes keep spaces in the path from splitting the command line. The child inherits the
    // two variables because CreateProcessW gets no environment of its own; they are removed again
    // afterwards.
    std::wstring befehl = L"\"" + programm + L"\"";
    ::SetEnvironmentVariableW(name_variable, breit(name).c_str());
    ::SetEnvironmentVariableW(argument_variable, breit(argument).c_str());
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION prozess{};
    // Under Wine, a process start right after a killed child has been seen to fail now and
    // then on a busy machine; it succeeds when tried again a moment later.
    for (int versuch = 0; versuch < 5 && !m_gestartet; ++versuch) {
        if (versuch > 0)
            ::Sleep(200);
        m_gestartet = ::CreateProcessW(programm.c_str(), befehl.data(), nullptr, nullptr, FALSE, 0,
                                       nullptr, nullptr, &start, &prozess);
    }
    ::SetEnvironmentVariableW(name_variable, nullptr);
    ::SetEnvironmentVariableW(argument_variable, nullptr);
    if (m_gestartet) {
        ::CloseHandle(prozess.hThread);
        m_prozess = prozess.hProcess;
    }
}

Kindprozess::~Kindprozess() {
    if (m_gestartet) {
        warten();
        ::CloseHandle(static_cast<HANDLE>(m_prozess));
    }
}

bool Kindprozess::laeuft() {
    return m_gestartet && !m_beendet &&
           ::WaitForSingleObject(static_cast<HANDLE>(m_prozess), 0) == WAIT_TIMEOUT;
}

Kindprozess::Ende Kindprozess::warten() {
    if (!m_gestartet || m_beendet)
        return m_ende;
    const HANDLE h = static_cast<HANDLE>(m_prozess);
    ::WaitForSingleObject(h, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(h, &code);
    m_beendet = true;
    // With no signals, the exit code alone decides: 137 counts as killed.
    m_ende.getoetet = code == static_cast<DWORD>(getoetet_code);
    m_ende.code = static_cast<int>(code);
    return m_ende;
}

#else

void sofort_beenden() {
    ::kill(::getpid(), SIGKILL);
    ::_exit(getoetet_code); // not reached
}

Kindprozess::Kindprozess(const char* name, const std::string& argument) {
    m_pid = ::fork();
    // The child leaves through _exit, so no exit handlers or static destructors of the copied test
    // program run in it.
    if (m_pid == 0)
        ::_exit(ausfuehren(name, argument));
    m_gestartet = m_pid > 0;
}

Kindprozess::~Kindprozess() {
    if (m_gestartet)
        warten();
}

bool Kindprozess::laeuft() {
    if (!m_gestartet || m_beendet)
        return false;
    int status = 0;
    const pid_t fertig = ::waitpid(m_pid, &status, WNOHANG);
    // waitpid returns 0 while the child runs and -1 on an error. Neither records an end, and only
    // 0 reports running.
    if (fertig != m_pid)
        return fertig == 0;
    m_beendet = true;
    m_ende.getoetet = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    m_ende.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
}

Kindprozess::Ende Kindprozess::warten() {
    if (!m_gestartet || m_beendet)
        return m_ende;
    int status = 0;
    // Repeated when a signal interrupts the wait, so the status is read only once the child has
    // ended.
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_beendet = true;
    m_ende.getoetet = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    m_ende.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return m_ende;
}

#endif
