#pragma once

#include "logcapture.h"
// Test doubles at the platform edge of the network detection and ping probes:
// a fake ping program driven by per-host snippets, a loopback confirmation
// service, bounded waits and a log capture.

#include "net/netprobesettings.h"

#include "ktvotest.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <functional>

namespace PingTest {

// Runs this thread's event loop until done() holds or the time is up.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// Runs the event loop for a while (for checks that something does NOT happen).
inline void spin(int ms) {
    waitUntil([] { return false; }, ms);
}

// True while a process with that id exists (a zombie counts: it was not reaped).
inline bool processExists(qint64 pid) {
    return pid > 0 && QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
}

// A shell script standing in for the system ping. The last argument is the host;
// the file hosts/<host> is run as shell code; each call appends
// "<LC_ALL>|<arguments>" to calls.log.
class FakePing {
public:
    FakePing() {
        m_dir = KtVoTest::tempRoot() + QStringLiteral("/fakeping");
        QDir().mkpath(m_dir + QStringLiteral("/hosts"));
        m_program = m_dir + QStringLiteral("/ping");
        QFile script(m_program);
        if (script.open(QIODevice::WriteOnly)) {
            script.write(
                "#!/bin/sh\n"
                "dir=$(dirname \"$0\")\n"
                "for a in \"$@\"; do host=$a; done\n"
                "printf '%s|%s\\n' \"$LC_ALL\" \"$*\" >> \"$dir/calls.log\"\n"
                "if [ -f \"$dir/hosts/$host\" ]; then . \"$dir/hosts/$host\"; fi\n"
                "echo \"ping: $host: Name or service not known\"\n"
                "exit 2\n");
            script.close();
        }
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        KtVoCore::Internal::setPingProgramForTests(m_program);
    }
    ~FakePing() { KtVoCore::Internal::setPingProgramForTests(QString()); }
    FakePing(const FakePing&) = delete;
    FakePing& operator=(const FakePing&) = delete;

    QString program() const { return m_program; }

    // A reply line with the given time field, after `delaySeconds`.
    void reply(const QString& host, const QString& timeField, double delaySeconds = 0) {
        QString code;
        if (delaySeconds > 0) code += QStringLiteral("sleep %1\n").arg(delaySeconds);
        code += QStringLiteral(
                    "echo 'PING %1 (192.0.2.1) 56(84) bytes of data.'\n"
                    "echo '64 bytes from 192.0.2.1: icmp_seq=1 ttl=64 %2'\n"
                    "echo ''\necho '--- %1 ping statistics ---'\n"
                    "echo '1 packets transmitted, 1 received, 0% packet loss, time 0ms'\n"
                    "exit 0\n")
                    .arg(host, timeField);
        write(host, code);
    }
    // A reply line with the given time field once release() has been called.
    void replyOnRelease(const QString& host, const QString& timeField) {
        write(host, QStringLiteral("while [ ! -f \"$dir/released\" ]; do sleep 0.02; done\n"
                                   "echo '64 bytes from 192.0.2.1: icmp_seq=1 ttl=64 %1'\n"
                                   "exit 0\n")
                        .arg(timeField));
    }
    void release() {
        QFile marker(m_dir + QStringLiteral("/released"));
        if (marker.open(QIODevice::WriteOnly)) marker.close();
    }
    // Every host's answer, the calls and the release marker gone.
    void clear() {
        QDir(m_dir + QStringLiteral("/hosts")).removeRecursively();
        QDir().mkpath(m_dir + QStringLiteral("/hosts"));
        QFile::remove(m_dir + QStringLiteral("/calls.log"));
        QFile::remove(m_dir + QStringLiteral("/released"));
    }
    // No answer: the loss statistics and exit code 1.
    void lost(const QString& host) {
        write(host, QStringLiteral("echo 'PING %1 (192.0.2.1) 56(84) bytes of data.'\n"
                                   "echo ''\necho '--- %1 ping statistics ---'\n"
                                   "echo '1 packets transmitted, 0 received, 100% packet loss, "
                                   "time 0ms'\nexit 1\n")
                        .arg(host));
    }
    // Never ends by itself; its process id lands in pid.<host>.
    void hang(const QString& host) {
        write(host, QStringLiteral("echo \"PING %1\"\necho $$ > \"$dir/pid.%1.tmp\"\n"
                                   "mv \"$dir/pid.%1.tmp\" \"$dir/pid.%1\"\nexec sleep 60\n")
                        .arg(host));
    }

    qint64 pid(const QString& host) const {
        QFile file(m_dir + QStringLiteral("/pid.") + host);
        if (!file.open(QIODevice::ReadOnly)) return 0;
        return file.readAll().trimmed().toLongLong();
    }
    void clearPid(const QString& host) { QFile::remove(m_dir + QStringLiteral("/pid.") + host); }

    // Every call as "<LC_ALL>|<arguments>".
    QStringList calls() const {
        QFile file(m_dir + QStringLiteral("/calls.log"));
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        lines.removeAll(QString());
        return lines;
    }
    // The host (last argument) of every call.
    QStringList calledHosts() const {
        QStringList hosts;
        for (const QString& line : calls()) hosts << line.section(' ', -1);
        return hosts;
    }

private:
    void write(const QString& host, const QString& code) {
        QSaveFile file(m_dir + QStringLiteral("/hosts/") + host);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(code.toUtf8());
            file.commit();
        }
    }

    QString m_dir;
    QString m_program;
};

// A loopback HTTP service for the confirmation request. Each request gets the
// next reply of the script ("200", "500", "hold"); the last one repeats.
class ConfirmService : public QObject {
public:
    explicit ConfirmService(QStringList replies = {QStringLiteral("200")})
        : m_replies(std::move(replies)) {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++m_connections;
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
            }
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    bool isListening() const { return m_server.isListening(); }
    QString url() const {
        return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort());
    }
    int requests() const { return m_requests; }
    int connections() const { return m_connections; }

    // A loopback address on which nothing listens.
    static QString closedUrl() {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return QStringLiteral("http://127.0.0.1:%1/").arg(port);
    }

private:
    void onData(QTcpSocket* socket) {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n")) return;
        buffer.clear();
        const QString reply = m_replies.value(qMin(m_requests, m_replies.size() - 1));
        ++m_requests;
        if (reply == QLatin1String("hold")) return;
        const QByteArray status = reply == QLatin1String("200") ? "200 OK" : "500 Internal Error";
        socket->write("HTTP/1.1 " + status +
                      "\r\nContent-Length: 2\r\nContent-Type: text/plain\r\n"
                      "Connection: close\r\n\r\nok");
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QStringList m_replies;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    int m_requests = 0;
    int m_connections = 0;
};

using LogCapture = KtVoTest::LogCapture;

// Settings that keep every probe on the fake program's hosts and the loopback.
inline KtVoCore::Internal::NetworkProbeSettings loopbackSettings(const QString& confirmationUrl,
                                                                 int intervalMs = 100) {
    KtVoCore::Internal::NetworkProbeSettings settings;
    settings.searchHost = QStringLiteral("search.test");
    settings.imageHost = QStringLiteral("image.test");
    settings.confirmationUrl = confirmationUrl;
    settings.intervalMs = intervalMs;
    settings.connectionCheckMs = 2000;
    return settings;
}

// Whether the real ping program can reach 127.0.0.1 here; `why` says why not.
inline bool realPingWorks(QString* why) {
    const KtVoTest::ChildResult result = KtVoTest::runProgram(
        QStringLiteral("ping"),
        {QStringLiteral("-n"), QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-W"),
         QStringLiteral("2"), QStringLiteral("127.0.0.1")},
        QProcessEnvironment::systemEnvironment(), 10000);
    if (!result.started) {
        *why = QStringLiteral("the ping program is not installed");
        return false;
    }
    if (!result.finished || result.exitCode != 0) {
        *why = QStringLiteral("ping of 127.0.0.1 is not permitted here (ICMP sockets): ") +
               QString::fromLocal8Bit(result.err + result.out).trimmed();
        return false;
    }
    return true;
}

}  // namespace PingTest
