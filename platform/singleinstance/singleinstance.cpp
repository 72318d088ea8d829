#include "singleinstance.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace KtVoPlatform {
namespace SingleInstance {

namespace {
const QByteArray kRaise = "raise\n";
const QByteArray kRaised = "raised\n";
const QByteArray kNoWindow = "none\n";
}  // namespace

QString instanceName() {
    return QStringLiteral("KtVoClient-6c1f3b9e-4d27-4a85-b0e2-97d5a3c8f114");
}

QString defaultFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return folder;
}

Guard::Guard(const QString& name, const QString& folder)
    : m_name(name), m_folder(folder), m_lock(new QLockFile(lockFilePath())) {
    // A lock is only stale when its holder is gone, never by age.
    m_lock->setStaleLockTime(0);
}

Guard::~Guard() = default;

QString Guard::lockFilePath() const {
    return m_folder + QLatin1Char('/') + m_name + QStringLiteral(".lock");
}

QString Guard::serverPath() const {
    return m_folder + QLatin1Char('/') + m_name + QStringLiteral(".sock");
}

bool Guard::holdsLock() const {
    return m_lock->isLocked();
}

Claim Guard::claim(const std::function<bool()>& raise, const std::function<void()>& endOthers,
                   int answerWaitMs) {
    QDir().mkpath(m_folder);
    if (m_lock->tryLock(0)) {
        listen(raise);
        return Claim::First;
    }
    if (askHolderToRaise(answerWaitMs)) return Claim::FirstRaised;

    qWarning() << "single instance: the running client showed no window, ending it";
    if (endOthers) endOthers();
    if (!m_lock->tryLock(answerWaitMs)) {
        // The holder was ended but its lock is still read as held (a process
        // not yet reaped): ours now.
        qWarning() << "single instance: taking over the lock" << lockFilePath();
        m_lock->removeStaleLockFile();
        m_lock->tryLock(0);
    }
    listen(raise);
    return Claim::TookOver;
}

bool Guard::askHolderToRaise(int waitMs) {
    QElapsedTimer clock;
    clock.start();
    QLocalSocket socket;
    socket.connectToServer(serverPath());
    if (!socket.waitForConnected(waitMs)) {
        qWarning() << "single instance: no answer from the running client" << socket.errorString();
        return false;
    }
    socket.write(kRaise);
    socket.waitForBytesWritten(waitMs);
    QByteArray answer;
    while (!answer.endsWith('\n') && clock.elapsed() < waitMs) {
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(int(waitMs - clock.elapsed())))
            break;
        answer += socket.readAll();
        if (answer.size() > 64) break;
    }
    return answer == kRaised;
}

void Guard::listen(const std::function<bool()>& raise) {
    m_server.reset(new QLocalServer);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A server file left by an instance that was ended.
    QLocalServer::removeServer(serverPath());
    if (!m_server->listen(serverPath())) {
        qWarning() << "single instance: cannot listen on" << serverPath()
                   << m_server->errorString();
        return;
    }
    QLocalServer* server = m_server.get();
    QObject::connect(server, &QLocalServer::newConnection, server, [server, raise] {
        while (QLocalSocket* peer = server->nextPendingConnection()) {
            QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            QObject::connect(peer, &QLocalSocket::readyRead, peer, [peer, raise] {
                if (!peer->canReadLine()) {
                    if (peer->bytesAvailable() > 64) peer->abort();
                    return;
                }
                const QByteArray request = peer->readLine(65);
                const bool raised = request == kRaise && raise && raise();
                qInfo() << "single instance: a second start asked for the window, raised:"
                        << raised;
                peer->write(raised ? kRaised : kNoWindow);
                peer->flush();
                peer->disconnectFromServer();
            });
        }
    });
}

}  // namespace SingleInstance
}  // namespace KtVoPlatform
