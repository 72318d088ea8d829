// The start-up's OpenGL check: a student installation whose driver offers
// less than OpenGL 2.0 runs with the basic render mode.
#include "voclientglobal.h"

#include "glinfo.h"

#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QSysInfo>

namespace VoClientGlobal {

namespace {

QString& cachedVersion() {
    static QString version;
    return version;
}

// Windows 10 as Qt reports it; the Linux build never is.
bool runsOnWindows10() {
    return QSysInfo::productType() == QLatin1String("windows") &&
           QSysInfo::productVersion() == QLatin1String("10");
}

}  // namespace

QString openGLVersion() {
    QString& cache = cachedVersion();
    // An empty answer is asked again next time.
    if (cache.isEmpty()) cache = QString::fromUtf8(KtVoPlatform::GlInfo::openGLVersion());
    return cache;
}

bool isOpenGLSufficient(const QString& programPath) {
    // "config/setting_core.ini" of the program's folder.
    const QString settingsPath =
        QFileInfo(programPath).absolutePath() + QStringLiteral("/config/setting_core.ini");
    bool student = false;
    if (QFileInfo::exists(settingsPath)) {
        QSettings settings(settingsPath, QSettings::IniFormat);
        student = settings.value(QStringLiteral("login/role"), QString()).toString() ==
                  QLatin1String("STUDENT");
    }
    if (!student || runsOnWindows10()) return true;

    const QString version = openGLVersion();
    int end = 0;
    while (end < version.size()) {
        const ushort c = version.at(end).unicode();
        if (!((c >= '0' && c <= '9') || c == '.')) break;
        ++end;
    }
    if (end == 0) return true;
    return !isVersionLower(version.left(end), QStringLiteral("2.0"));
}

bool isVersionLower(const QString& a, const QString& b) {
    const QStringList aParts = a.split(QLatin1Char('.'));
    const QStringList bParts = b.split(QLatin1Char('.'));
    for (int i = 0; i < bParts.size(); ++i) {
        if (i >= aParts.size()) return true;
        bool aNumber = false, bNumber = false;
        const int aValue = aParts.at(i).toInt(&aNumber);
        const int bValue = bParts.at(i).toInt(&bNumber);
        if (aNumber && bNumber) {
            if (aValue != bValue) return aValue < bValue;
        } else if (aParts.at(i) != bParts.at(i)) {
            return aParts.at(i) < bParts.at(i);
        }
    }
    return false;
}

}  // namespace VoClientGlobal
