/*
 * Turns SIGTERM, SIGINT and SIGHUP into the empfangen signal. The handler writes one byte into one
 * end of a file-wide socket pair, and a notifier on the other end drains it in the event loop and
 * emits.
 */
#include "app/Endesignal.h"

#ifndef _WIN32
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The handler may do little more than write: one byte into a socket the event loop watches.
int rohr[2] = {-1, -1};

void melden(int) {
    const char zeichen = 1;
    [[maybe_unused]] const ssize_t n = ::write(rohr[0], &zeichen, 1);
}

constexpr int signale[] = {SIGTERM, SIGINT, SIGHUP};

} // namespace

Endesignal::Endesignal(QObject* eltern)
    : QObject(eltern) {
    // If the pair cannot be made, m_melder stays null: no handler is installed and the destructor
    // does nothing.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, rohr) != 0)
        return;
    m_melder = new QSocketNotifier(rohr[1], QSocketNotifier::Read, this);
    connect(m_melder, &QSocketNotifier::activated, this, [this] {
        char puffer[16];
        // Drains every waiting byte, so several signals before one wake-up give one emission.
        while (::read(rohr[1], puffer, sizeof puffer) > 0) {
        }
        emit empfangen();
    });
    struct sigaction aktion {};
    aktion.sa_handler = &melden;
    sigemptyset(&aktion.sa_mask);
    aktion.sa_flags = SA_RESTART;
    for (int signal : signale)
        ::sigaction(signal, &aktion, nullptr);
}

Endesignal::~Endesignal() {
    if (!m_melder)
        return;
    // Default handlers come back before the sockets close, so a late signal is not written into a
    // closed descriptor.
    for (int signal : signale)
        std::signal(signal, SIG_DFL);
    delete m_melder;
    ::close(rohr[0]);
    ::close(rohr[1]);
    rohr[0] = rohr[1] = -1;
}
#else
Endesignal::Endesignal(QObject* eltern)
    : QObject(eltern) {}

Endesignal::~Endesignal() = default;
#endif
