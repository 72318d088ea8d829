#include "qtavtest.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include "qtav_testcontrol.h"

namespace QtAVTest {

namespace {

// Set before anything can make the Config: the path lives beside the test's
// other per-process files and is removed with them.
const QString g_file = [] {
    // The folder is made by the first write: a child that aborts leaves none.
    const QString dir =
        QDir::tempPath() + QString("/ktvo-qtav-%1").arg(QCoreApplication::applicationPid());
    const QString file = dir + "/config/qtavplayer.ini";
    Config::setFilePathForTesting(file);
    return file;
}();

struct Cleanup {
    // The folder itself: "config/.." does not resolve when no config was written.
    ~Cleanup() { QFileInfo(QFileInfo(g_file).absolutePath()).dir().removeRecursively(); }
} g_cleanup;

}  // namespace

QString settingsFile() {
    return g_file;
}

void resetSettings() {
    QFile::remove(g_file);
    Config::instance().reload();
    QtAV::TestControl::reset();
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeText(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

BoxCloser::BoxCloser() {
    m_timer.setInterval(20);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        m_seen << QString("%1|%2|%3").arg(box->windowTitle(), box->text()).arg(int(box->icon()));
        box->done(QMessageBox::Ok);
    });
    m_timer.start();
}

BoxCloser::~BoxCloser() {
    m_timer.stop();
}

}  // namespace QtAVTest
