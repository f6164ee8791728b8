#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>

class QLocalServer;
class QSocketNotifier;

// One settings folder has one running program: two copies logging in the same second would
// replace each other's record. The first start takes a lock file in the folder itself, so only
// those who may write the settings can hold it (nobody else can keep a user from starting), and
// answers later starts on a socket of the user's own; a later start finds the lock taken and asks
// the running program to come to the front. The lock file goes when the program ends.
class Einzelstart : public QObject {
    Q_OBJECT

public:
    // The name of the lock file in the settings folder.
    static constexpr const char* sperrdatei = ".karvolen.lock";

    explicit Einzelstart(const std::filesystem::path& verzeichnis, QObject* eltern = nullptr);
    ~Einzelstart() override;
    Einzelstart(const Einzelstart&) = delete;
    Einzelstart& operator=(const Einzelstart&) = delete;

    // True when no other program runs for the folder; this one then holds the folder until it
    // ends and hears later starts. Also true when the lock can neither be created nor opened (a
    // folder the user may only read): better one more copy than no program at all.
    bool alsErsterStarten();
    // Asks the program that runs for the folder to come to the front; true when it was asked.
    bool laufendesNachVorne() const;

    // Where the socket of the running program lies (POSIX): the user's runtime folder
    // (XDG_RUNTIME_DIR), else a folder of the user's own in the temporary folder. For tests.
    std::optional<std::filesystem::path> socketdatei() const;

signals:
    // A later start asked for the running program.
    void nachVorneGewuenscht();

private:
    void zuhoeren();
    void anfrageLesen();

    std::filesystem::path m_sperrdatei;
    QString m_name;                        // of the local socket, from the folder's path
    std::optional<std::intptr_t> m_sperre; // the held lock, the file layer's handle
#ifdef _WIN32
    QLocalServer* m_server = nullptr;
#else
    // A Unix socket of our own rather than Qt Network's local server: a start then loads no
    // network library.
    int m_hoerer = -1;
    QSocketNotifier* m_melder = nullptr;
#endif
};
