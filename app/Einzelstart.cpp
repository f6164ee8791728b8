#include "app/Einzelstart.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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

} // namespace

Einzelstart::Einzelstart(const std::filesystem::path& verzeichnis, QObject* eltern)
    : QObject(eltern)
    , m_name(QStringLiteral("karvolen-") + QString::fromLatin1(ordnerschluessel(verzeichnis))) {}

Einzelstart::~Einzelstart() {
    // The lock goes with the descriptor, also when the program is killed.
    if (m_sperre >= 0)
        ::close(m_sperre);
}

bool Einzelstart::alsErsterStarten() {
    if (m_sperre >= 0)
        return true;
    // In the temporary folder, readable by all: a second user's start on the same folder finds
    // the lock as well. flock ends with the process, so no stale lock outlives a crash.
    const QByteArray datei =
        QFile::encodeName(QDir::temp().filePath(m_name + QStringLiteral(".lock")));
    int fd = ::open(datei.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        fd = ::open(datei.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true; // no lock to be had: better one more copy than no program at all
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_sperre = fd;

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
