#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects the log lines written while it lives (main thread tests).
class ThemeLogCapture {
public:
    ThemeLogCapture() {
        lines().clear();
        m_previous = qInstallMessageHandler(&ThemeLogCapture::handler);
    }
    ~ThemeLogCapture() { qInstallMessageHandler(m_previous); }
    ThemeLogCapture(const ThemeLogCapture&) = delete;
    ThemeLogCapture& operator=(const ThemeLogCapture&) = delete;

    QStringList all() const {
        QMutexLocker lock(&mutex());
        return lines();
    }
    bool contains(const QString& text) const { return !all().filter(text).isEmpty(); }
    int count(const QString& text) const { return all().filter(text).size(); }

private:
    static void handler(QtMsgType, const QMessageLogContext&, const QString& message) {
        QMutexLocker lock(&mutex());
        lines().append(message);
    }
    static QStringList& lines() {
        static QStringList l;
        return l;
    }
    static QMutex& mutex() {
        static QMutex m;
        return m;
    }

    QtMessageHandler m_previous = nullptr;
};
