#include "recordnames.h"

#include "session/makefolder.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

namespace RecordNames {

namespace {

constexpr int kFolderTries = 3;
// A day's worth of starts, one a second, before giving up on a free name.
constexpr int kNameTries = 24 * 3600;
// Lines and sizes that no offset file of ours comes near.
constexpr int kMaxOffsetFileBytes = 1024 * 1024;
constexpr int kMaxOffsetLine = 1024;

bool plainOffsetFile(const QByteArray& bytes, QString* why) {
    int line = 0;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u == '\n') {
            line = 0;
            continue;
        }
        if ((u < 0x20 && u != '\t' && u != '\r') || u == 0x7f) {
            *why = QStringLiteral("it holds the control byte 0x%1").arg(u, 2, 16, QLatin1Char('0'));
            return false;
        }
        if (++line > kMaxOffsetLine) {
            *why = QStringLiteral("it has a line longer than %1 characters").arg(kMaxOffsetLine);
            return false;
        }
    }
    return true;
}

// The file's own check; true for a missing file.
bool checkOffsetFile(const QString& iniPath, QString* why) {
    const QFileInfo info(iniPath);
    if (!info.exists()) return true;
    if (!info.isFile()) {
        *why = QStringLiteral("%1 is not a file").arg(iniPath);
        return false;
    }
    if (info.size() > kMaxOffsetFileBytes) {
        *why = QStringLiteral("%1 has %2 bytes").arg(iniPath).arg(info.size());
        return false;
    }
    QFile file(iniPath);
    if (!file.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("%1 cannot be read: %2").arg(iniPath, file.errorString());
        return false;
    }
    QString problem;
    if (!plainOffsetFile(file.read(kMaxOffsetFileBytes + 1), &problem)) {
        *why = QStringLiteral("%1 is damaged: %2").arg(iniPath, problem);
        return false;
    }
    return true;
}

bool offsetValue(const QSettings& ini, const char* key, bool* has, qint64* value, QString* why) {
    const QString name = QLatin1String(key);
    *has = ini.contains(name);
    if (!*has) return true;
    bool number = false;
    *value = ini.value(name).toString().toLongLong(&number);
    if (number) return true;
    *why = QStringLiteral("%1 of %2 in %3 is no 64-bit number")
               .arg(name, ini.group(), ini.fileName());
    return false;
}

BirthTimeReader g_birthTimeReader = nullptr;

}  // namespace

QDateTime birthTime(const QString& path) {
    if (g_birthTimeReader) return g_birthTimeReader(path);
    return QFileInfo(path).birthTime();
}

void setBirthTimeReaderForTests(BirthTimeReader reader) {
    g_birthTimeReader = reader;
}

QString lessonFolder(const char* kind, int lessonId, const QDateTime& now) {
    return VoClientGlobal::getRecordDir() + QLatin1Char('/') +
           now.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('/') + QLatin1String(kind) +
           QLatin1Char('/') + QString::number(lessonId);
}

bool makeFolder(const QString& folder, const char* failedLog) {
    for (int i = 0; i < kFolderTries; ++i) {
        if (KtVoCore::makeFolder(folder)) return true;
        qWarning() << failedLog << folder;
    }
    return QDir().exists(folder);
}

QString freeFileName(const QString& folder, const QDateTime& start, const QString& suffix) {
    const QDir dir(folder);
    QString name;
    for (int i = 0; i < kNameTries; ++i) {
        name = start.addSecs(i).toString(QLatin1String(kTimeFormat)) + suffix;
        if (!QFileInfo::exists(dir.filePath(name))) {
            if (i > 0) qInfo() << "==record name taken; moved on by" << i << "s to" << name;
            return name;
        }
    }
    qWarning() << "==no free record name in" << folder << "; the last one is" << name;
    return name;
}

QDateTime timeOfName(const QString& fileName) {
    const QString stem = fileName.section(QLatin1Char('.'), 0, 0);
    return QDateTime::fromString(stem, QLatin1String(kTimeFormat));
}

QString loggableUrl(const QString& url) {
    if (url.isEmpty()) return QStringLiteral("none");
    const QUrl parsed(url);
    if (!parsed.isValid()) return QStringLiteral("(an address that does not parse)");
    return parsed.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

bool readOffsets(const QString& iniPath, const QString& recording, Offsets* offsets,
                 QString* why) {
    *offsets = Offsets();
    if (!QFileInfo::exists(iniPath)) return true;
    if (!checkOffsetFile(iniPath, why)) return false;
    QSettings ini(iniPath, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        *why = QStringLiteral("%1 does not read as an INI file").arg(iniPath);
        return false;
    }
    ini.beginGroup(recording);
    return offsetValue(ini, kOffsetStartKey, &offsets->hasStart, &offsets->startOffsetMs, why) &&
           offsetValue(ini, kOffsetEndKey, &offsets->hasEnd, &offsets->endOffsetMs, why);
}

bool writeOffset(const QString& iniPath, const QString& recording, const char* key,
                 qint64 offsetMs, QString* why) {
    QString damage;
    if (!checkOffsetFile(iniPath, &damage) && QFileInfo(iniPath).isFile()) {
        // Rewriting it would keep only what parses; its bytes go aside instead.
        QString aside = iniPath + QStringLiteral(".damaged");
        for (int i = 1; QFileInfo::exists(aside); ++i)
            aside = iniPath + QStringLiteral(".damaged%1").arg(i);
        const bool moved = QFile::rename(iniPath, aside);
        qWarning().noquote() << "==" << damage << (moved ? "; moved to " + aside : "; kept");
        if (!moved) {
            *why = QStringLiteral("%1 is damaged and could not be moved aside").arg(iniPath);
            return false;
        }
    }
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(recording);
    ini.setValue(QLatin1String(key), offsetMs);
    ini.endGroup();
    ini.sync();
    if (ini.status() != QSettings::NoError) {
        *why = QStringLiteral("%1 could not be written").arg(iniPath);
        return false;
    }
    return true;
}

}  // namespace RecordNames
