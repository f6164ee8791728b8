#include "app/Einzelstart.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

constexpr const char anfrage[] = "nach vorne\n";

// The folder's path as the file system spells it, as bytes: two spellings of one folder (a
// link, "..") are the same folder, and a name that is no valid UTF-8 still has its own key.
QByteArray ordnerschluessel(const std::filesystem::path& verzeichnis) {
    std::error_code fehler;
    std::filesystem::path pfad = std::filesystem::canonical(verzeichnis, fehler);
    if (fehler)
        pfad = std::filesystem::absolute(verzeichnis, fehler);
    const std::string& bytes = pfad.native();
    return QCryptographicHash::hash(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                    QCryptographicHash::Sha256)
        .toHex()
        .left(24);
}

enum class Sperre { genommen, belegt, keine };

#ifdef _WIN32
// A named mutex of the session; it goes with the process, also when the process is killed.
Sperre sperre_nehmen(const QString& name, std::intptr_t& griff) {
    const std::wstring mutexname = L"Local\\" + name.toStdWString();
    const HANDLE h = ::CreateMutexW(nullptr, FALSE, mutexname.c_str());
    if (!h)
        return Sperre::keine;
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(h);
        return Sperre::belegt;
    }
    griff = reinterpret_cast<std::intptr_t>(h);
    return Sperre::genommen;
}

void sperre_freigeben(std::intptr_t griff) {
    ::CloseHandle(reinterpret_cast<HANDLE>(griff));
}
#else
// A lock file in the temporary folder, readable by all: a second user's start on the same
// folder finds the lock as well. flock ends with the process, so no stale lock outlives a crash.
Sperre sperre_nehmen(const QString& name, std::intptr_t& griff) {
    const QByteArray datei =
        QFile::encodeName(QDir::temp().filePath(name + QStringLiteral(".lock")));
    int fd = ::open(datei.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        fd = ::open(datei.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Sperre::keine;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return Sperre::belegt;
    }
    griff = fd;
    return Sperre::genommen;
}

void sperre_freigeben(std::intptr_t griff) {
    ::close(static_cast<int>(griff));
}
#endif

} // namespace

Einzelstart::Einzelstart(const std::filesystem::path& verzeichnis, QObject* eltern)
    : QObject(eltern)
    , m_name(QStringLiteral("karvolen-") + QString::fromLatin1(ordnerschluessel(verzeichnis))) {}

Einzelstart::~Einzelstart() {
    if (m_sperre)
        sperre_freigeben(*m_sperre);
}

bool Einzelstart::alsErsterStarten() {
    if (m_sperre)
        return true;
    std::intptr_t griff = 0;
    switch (sperre_nehmen(m_name, griff)) {
    case Sperre::belegt:
        return false;
    case Sperre::keine:
        return true; // no lock to be had: better one more copy than no program at all
    case Sperre::genommen:
        m_sperre = griff;
        break;
    }

    // Only the holder of the lock listens; a socket left by a killed program is removed first.
    QLocalServer::removeServer(m_name);
    m_server = new QLocalServer(this);
    connect(m_server, &QLocalServer::newConnection, this, &Einzelstart::anfrageLesen);
    m_server->listen(m_name);
    return true;
}

void Einzelstart::anfrageLesen() {
    while (QLocalSocket* verbindung = m_server->nextPendingConnection()) {
        connect(verbindung, &QLocalSocket::disconnected, verbindung, &QObject::deleteLater);
        connect(verbindung, &QLocalSocket::readyRead, this, [this, verbindung] {
            if (verbindung->canReadLine() && verbindung->readLine() == anfrage)
                emit nachVorneGewuenscht();
        });
    }
}

bool Einzelstart::laufendesNachVorne() const {
    QLocalSocket verbindung;
    verbindung.connectToServer(m_name);
    if (!verbindung.waitForConnected(1000))
        return false;
    verbindung.write(anfrage);
    const bool gesendet = verbindung.waitForBytesWritten(1000);
    verbindung.disconnectFromServer();
    return gesendet;
}
