#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>

class QLocalServer;
class QSocketNotifier;

// One program folder has one running program: two copies logging in the same second would
// replace each other's record. The first start takes a lock named after the folder (outside
// it, so a start that gives up has written nothing there) and answers later starts; a later
// start finds the lock taken and asks the running program to come to the front.
class Einzelstart : public QObject {
    Q_OBJECT

public:
    explicit Einzelstart(const std::filesystem::path& verzeichnis, QObject* eltern = nullptr);
    ~Einzelstart() override;
    Einzelstart(const Einzelstart&) = delete;
    Einzelstart& operator=(const Einzelstart&) = delete;

    // True when no other program runs for the folder; this one then holds the folder until it
    // ends and hears later starts.
    bool alsErsterStarten();
    // Asks the program that runs for the folder to come to the front; true when it was asked.
    bool laufendesNachVorne() const;

signals:
    // A later start asked for the running program.
    void nachVorneGewuenscht();

private:
    void zuhoeren();
    void anfrageLesen();

    QString m_name; // of the lock file and the local socket, from the folder's path
    std::optional<std::intptr_t> m_sperre; // the held lock, the platform's own handle
#ifdef _WIN32
    QLocalServer* m_server = nullptr;
#else
    // A Unix socket of our own rather than Qt Network's local server: a start then loads no
    // network library.
    int m_hoerer = -1;
    QSocketNotifier* m_melder = nullptr;
#endif
};
