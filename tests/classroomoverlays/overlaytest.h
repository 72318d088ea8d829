#pragma once

// Shared pieces of the overlay suites: a shown classroom-sized parent window,
// the data folder with the animations the build drew, the tracking queue, and
// the loopback Socket.IO server with the session connected to it.

#include "ktvotest.h"
#include "sio_harness.h"

#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

namespace OverlayTest {

// Copies the built "/gif/" and "/apng/" folders into this test's data folder.
void installMovies();

// A top-level window standing in for the classroom window, shown.
std::unique_ptr<QWidget> classroomWindow(const QSize& size = QSize(1366, 728));

// Delivers posted events, deferred deletes included.
void drain();

// The texts of the toasts now on screen.
QStringList toasts();

// Tracking: the reporter queues only; the queue is read and emptied here.
void startTracking();
QStringList takeTracked();
// The parameters of the last queued event of that id, "name=value" sorted.
QStringList trackedParams(const QString& eventId);

// One event the client sent: its name and first argument.
struct Sent {
    QString name;
    QJsonValue arg;
};

// The loopback server with the signalling session connected to it.
class SocketPeer {
public:
    bool start(std::string& error);
    void stop();
    size_t mark() const { return m_server.recordCount(); }
    std::vector<Sent> sent(const QString& name, size_t from = 0) const;
    // Waits (bounded) until `n` events of that name arrived since `from`.
    std::vector<Sent> waitSent(const QString& name, size_t n, size_t from = 0) const;

private:
    mutable KtVoSioTest::NodeServer m_server;
};

}  // namespace OverlayTest
