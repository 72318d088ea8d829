#include "internal/programdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QMutexLocker>

namespace KtVoCore {
namespace Internal {

namespace {
QMutex& overrideMutex() {
    static QMutex m;
    return m;
}
QString& overrideDir() {
    static QString dir;
    return dir;
}
}  // namespace

QString programDir() {
    {
        QMutexLocker lock(&overrideMutex());
        if (!overrideDir().isEmpty()) return overrideDir();
    }
    return QDir::fromNativeSeparators(QCoreApplication::applicationDirPath());
}

void setProgramDirForTests(const QString& dir) {
    QMutexLocker lock(&overrideMutex());
    overrideDir() = QDir::fromNativeSeparators(dir);
}

}  // namespace Internal
}  // namespace KtVoCore
