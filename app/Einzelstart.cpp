#include "app/Einzelstart.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#ifdef _WIN32
#include <QLocalServer>
#include <QLocalSocket>

#include <windows.h>
#else
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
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

// The address of the folder's socket beside its lock file; nothing when the path is too long
// for a socket address.
std::optional<sockaddr_un> socketadresse(const QString& name) {
    const QByteArray datei =
        QFile::encodeName(QDir::temp().filePath(name + QStringLiteral(".socket")));
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(datei.size()) >= sizeof adresse.sun_path)
        return std::nullopt;
    std::memcpy(adresse.sun_path, datei.constData(), static_cast<std::size_t>(datei.size()));
    return adresse;
}

const sockaddr* als_adresse(const sockaddr_un& adresse) {
    return reinterpret_cast<const sockaddr*>(&adresse);
}
#endif

} // namespace

Einzelstart::Einzelstart(const std::filesystem::path& verzeichnis, QObject* eltern)
    : QObject(eltern)
    , m_name(QStringLiteral("karvolen-") + QString::fromLatin1(ordnerschluessel(verzeichnis))) {}

Einzelstart::~Einzelstart() {
#ifndef _WIN32
    if (m_hoerer >= 0) {
        delete m_melder;
        ::close(m_hoerer);
        if (const auto adresse = socketadresse(m_name))
            ::unlink(adresse->sun_path);
    }
#endif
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

    zuhoeren();
    return true;
}

#ifdef _WIN32
void Einzelstart::zuhoeren() {
    // Only the holder of the lock listens; a socket left by a killed program is removed first.
    QLocalServer::removeServer(m_name);
    m_server = new QLocalServer(this);
    connect(m_server, &QLocalServer::newConnection, this, &Einzelstart::anfrageLesen);
    m_server->listen(m_name);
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
#else
void Einzelstart::zuhoeren() {
    const auto adresse = socketadresse(m_name);
    if (!adresse)
        return; // the program runs alone all the same; a later start just cannot fetch it
    const int hoerer = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (hoerer < 0)
        return;
    // Only the holder of the lock listens; a socket left by a killed program is removed first.
    ::unlink(adresse->sun_path);
    if (::bind(hoerer, als_adresse(*adresse), sizeof *adresse) != 0 || ::listen(hoerer, 4) != 0) {
        ::close(hoerer);
        return;
    }
    m_hoerer = hoerer;
    m_melder = new QSocketNotifier(hoerer, QSocketNotifier::Read, this);
    connect(m_melder, &QSocketNotifier::activated, this, &Einzelstart::anfrageLesen);
}

void Einzelstart::anfrageLesen() {
    for (;;) {
        const int verbindung = ::accept4(m_hoerer, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (verbindung < 0)
            return;
        // The request arrives after the connection; the connection is read when it is there and
        // goes when the other side has closed it or sent more than the request.
        auto* lesen = new QSocketNotifier(verbindung, QSocketNotifier::Read, this);
        connect(lesen, &QObject::destroyed, [verbindung] { ::close(verbindung); });
        auto gelesen = std::make_shared<QByteArray>();
        connect(lesen, &QSocketNotifier::activated, this, [this, lesen, verbindung, gelesen] {
            char puffer[sizeof anfrage];
            const ssize_t n = ::read(verbindung, puffer, sizeof puffer);
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                return;
            if (n > 0)
                gelesen->append(puffer, n);
            if (n > 0 && gelesen->size() < qsizetype(sizeof anfrage - 1))
                return;
            if (*gelesen == anfrage)
                emit nachVorneGewuenscht();
            lesen->setEnabled(false);
            lesen->deleteLater();
        });
    }
}

bool Einzelstart::laufendesNachVorne() const {
    const auto adresse = socketadresse(m_name);
    if (!adresse)
        return false;
    const int verbindung = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (verbindung < 0)
        return false;
    const std::size_t laenge = sizeof anfrage - 1;
    const bool gesendet =
        ::connect(verbindung, als_adresse(*adresse), sizeof *adresse) == 0 &&
        ::send(verbindung, anfrage, laenge, MSG_NOSIGNAL) == static_cast<ssize_t>(laenge);
    ::close(verbindung);
    return gesendet;
}
#endif
