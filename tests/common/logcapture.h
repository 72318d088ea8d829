#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>

namespace KtVoTest {

// Collects every Qt log message written, from any thread, while it lives.
// Captures nest: the newest one collects, the one before it is back in force
// once it is gone.
class LogCapture {
public:
    LogCapture() {
        std::lock_guard<std::mutex> lock(mutex());
        m_outer = current();
        current() = this;
        m_previous = qInstallMessageHandler(&LogCapture::handler);
    }
    ~LogCapture() {
        qInstallMessageHandler(m_previous);
        std::lock_guard<std::mutex> lock(mutex());
        current() = m_outer;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const {
        std::lock_guard<std::mutex> lock(mutex());
        return m_lines;
    }
    QStringList all() const { return lines(); }
    // The warnings (and worse) only.
    QStringList warnings() const {
        std::lock_guard<std::mutex> lock(mutex());
        return m_warnings;
    }
    QString text() const { return lines().join('\n'); }
    bool contains(const QString& part) const { return count(part) > 0; }
    int count(const QString& part) const { return lines().filter(part).size(); }

private:
    static void handler(QtMsgType type, const QMessageLogContext&, const QString& message) {
        std::lock_guard<std::mutex> lock(mutex());
        if (LogCapture* self = current()) {
            self->m_lines.append(message);
            if (type != QtDebugMsg && type != QtInfoMsg) self->m_warnings.append(message);
        }
    }
    static LogCapture*& current() {
        static LogCapture* c = nullptr;
        return c;
    }
    // A standard mutex, which a race checker follows (Qt's it cannot see).
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }

    LogCapture* m_outer = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_lines;
    QStringList m_warnings;
};

}  // namespace KtVoTest
