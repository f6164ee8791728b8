#pragma once

#include <QObject>

class QSocketNotifier;

// The request to end that the system sends a program (SIGTERM when the session ends or a user
// kills it, SIGINT, SIGHUP), turned into a signal of the event loop, so that the program ends as
// when its window is closed: the position is saved, the lock and the socket go. Only one object
// at a time; on Windows nothing is ever received.
class Endesignal : public QObject {
    Q_OBJECT

public:
    explicit Endesignal(QObject* eltern = nullptr);
    ~Endesignal() override;
    Endesignal(const Endesignal&) = delete;
    Endesignal& operator=(const Endesignal&) = delete;

signals:
    void empfangen();

private:
    QSocketNotifier* m_melder = nullptr;
};
