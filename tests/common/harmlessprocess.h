#pragma once

// Copies of a harmless program (sleep) under unique names, for tests that find
// or end processes by name. Header only; Qt Core.

#include "ktvotest.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace KtVoTest {

// Held while a test runs a program under a name the whole machine sees
// (the product looks for it among every process): tests of other binaries
// running at the same time take turns instead of seeing each other's copy.
class MachineNameLock {
public:
    // This process's hold on the name: one lock, however many copies use it.
    static std::shared_ptr<MachineNameLock> hold(const QString& name) {
        static QHash<QString, std::weak_ptr<MachineNameLock>> held;
        std::shared_ptr<MachineNameLock> lock = held.value(name).lock();
        if (!lock) {
            lock = std::make_shared<MachineNameLock>(name);
            held.insert(name, lock);
        }
        return lock;
    }
    explicit MachineNameLock(const QString& name) {
        const QByteArray path = QFile::encodeName(QStringLiteral("/tmp/ktvo-name-%1.lock").arg(name));
        m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd >= 0) ::flock(m_fd, LOCK_EX);
    }
    ~MachineNameLock() {
        if (m_fd >= 0) ::close(m_fd);
    }
    MachineNameLock(const MachineNameLock&) = delete;
    MachineNameLock& operator=(const MachineNameLock&) = delete;

private:
    int m_fd = -1;
};

class HarmlessProcesses {
public:
    // A fresh copy of sleep named "ktvo-<tag>-<random>" in the test's folder.
    explicit HarmlessProcesses(const QString& tag)
        : HarmlessProcesses(tempRoot(), QStringLiteral("ktvo-%1-%2").arg(
                                            tag, QUuid::createUuid().toString(QUuid::Id128).left(12))) {}
    // A copy with exactly that name in that folder (made when missing), for a
    // program that is found by its path.
    // Such a name is the machine's: the copy holds its MachineNameLock.
    HarmlessProcesses(const QString& folder, const QString& exactName)
        : m_lock(MachineNameLock::hold(exactName)), m_name(exactName) {
        m_path = folder + QLatin1Char('/') + m_name;
        const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
        m_ready = !sleep.isEmpty() && QDir().mkpath(folder) && QFile::copy(sleep, m_path) &&
                  QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner);
    }
    ~HarmlessProcesses() {
        for (auto& p : m_processes) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    bool ready() const { return m_ready; }
    QString name() const { return m_name; }
    QString path() const { return m_path; }

    // Starts one more copy sleeping 60 s; null when it did not start.
    QProcess* start() {
        auto p = std::make_unique<QProcess>();
        p->start(m_path, {QStringLiteral("60")});
        if (!p->waitForStarted(10000)) return nullptr;
        m_processes.push_back(std::move(p));
        return m_processes.back().get();
    }

    // Waits (bounded) until the copy has ended; false when it still runs.
    static bool waitEnded(QProcess* p, int timeoutMs = 10000) {
        return p->state() == QProcess::NotRunning || p->waitForFinished(timeoutMs);
    }

private:
    std::shared_ptr<MachineNameLock> m_lock;  // the exact name's, or none
    QString m_name;
    QString m_path;
    bool m_ready = false;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

}  // namespace KtVoTest
