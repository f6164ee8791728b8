#include "app/Einzelstart.h"

#include "settings/Dateisystem.h"
#include "settings/dateizugriff.h"

#include <QCryptographicHash>

#ifdef _WIN32
#include <QLocalServer>
#include <QLocalSocket>
#else
#include <QSocketNotifier>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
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
#ifdef _WIN32
    // UTF-16 there, and a name in other letter case is the same folder.
    const QByteArray bytes = QString::fromStdWString(pfad.native()).toCaseFolded().toUtf8();
#else
    const std::string& native = pfad.native();
    const QByteArray bytes(native.data(), static_cast<qsizetype>(native.size()));
#endif
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(24);
}

#ifndef _WIN32
// A folder of the user's own for sockets: XDG_RUNTIME_DIR (made by the session for the user
// alone), else karvolen-UID in the temporary folder (TMPDIR when it names a folder, else /tmp),
// made for the user alone. Nothing when neither is to be had.
std::optional<std::filesystem::path> laufzeitordner() {
    Dateisystem& fs = dateisystem();
    auto ordner_aus = [&fs](const char* variable) -> std::optional<std::filesystem::path> {
        const char* wert = std::getenv(variable);
        if (!wert || wert[0] != '/')
            return std::nullopt;
        const std::filesystem::path ordner(wert);
        if (fs.art(ordner) != Dateisystem::Art::ordner)
            return std::nullopt;
        return ordner;
    };
    if (const auto laufzeit = ordner_aus("XDG_RUNTIME_DIR"))
        return laufzeit;
    const std::filesystem::path temp = ordner_aus("TMPDIR").value_or("/tmp");
    const std::filesystem::path eigener = temp / ("karvolen-" + std::to_string(::getuid()));
    if (fs.art(eigener) == Dateisystem::Art::fehlt)
        fs.ordner_anlegen(eigener);
    if (fs.art(eigener) != Dateisystem::Art::ordner || !fs.darf_schreiben(eigener))
        return std::nullopt;
    return eigener;
}

// The address of the folder's socket; nothing when there is no runtime folder or the path is too
// long for a socket address.
std::optional<sockaddr_un> socketadresse(const std::optional<std::filesystem::path>& pfad) {
    if (!pfad)
        return std::nullopt;
    const std::string& datei = pfad->native();
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(datei.size()) >= sizeof adresse.sun_path)
        return std::nullopt;
    std::memcpy(adresse.sun_path, datei.data(), datei.size());
    return adresse;
}

const sockaddr* als_adresse(const sockaddr_un& adresse) {
    return reinterpret_cast<const sockaddr*>(&adresse);
}
#endif

} // namespace

Einzelstart::Einzelstart(const std::filesystem::path& verzeichnis, QObject* eltern)
    : QObject(eltern)
    , m_sperrdatei(verzeichnis / sperrdatei)
    , m_name(QStringLiteral("karvolen-") + QString::fromLatin1(ordnerschluessel(verzeichnis))) {}

Einzelstart::~Einzelstart() {
#ifndef _WIN32
    if (m_hoerer >= 0) {
        delete m_melder;
        ::close(m_hoerer);
        if (const auto socket = socketdatei())
            dateisystem().loeschen(*socket);
    }
#endif
    if (m_sperre) {
        // Removed while it is still held, so no later start can take a lock on a file that is
        // about to go.
        dateisystem().loeschen(m_sperrdatei);
        dateisystem().entsperren(*m_sperre);
    }
}

std::optional<std::filesystem::path> Einzelstart::socketdatei() const {
#ifdef _WIN32
    return std::nullopt;
#else
    const auto ordner = laufzeitordner();
    if (!ordner)
        return std::nullopt;
    return *ordner / (m_name.toStdString() + ".socket");
#endif
}

bool Einzelstart::alsErsterStarten() {
    if (m_sperre)
        return true;
    Dateisystem::Griff griff = 0;
    switch (dateisystem().dateisperre(m_sperrdatei, griff)) {
    case Dateisystem::Sperrversuch::belegt:
        return false;
    case Dateisystem::Sperrversuch::fehler:
        return true; // no lock to be had: better one more copy than no program at all
    case Dateisystem::Sperrversuch::erhalten:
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
    // Only this user may ask the program to come to the front.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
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
    const auto adresse = socketadresse(socketdatei());
    if (!adresse)
        return; // the program runs alone all the same; a later start just cannot fetch it
    const int hoerer = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (hoerer < 0)
        return;
    // Only the holder of the lock listens; a socket left by a killed program is removed first.
    dateisystem().loeschen(*socketdatei());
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
    const auto adresse = socketadresse(socketdatei());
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
