// Old files of the client: logs, recorder logs and crash dumps beside the
// program, recording day folders in the record directory.
#include "recordfilehandle.h"

#include "session/ktvocore.h"
#include "session/ktvopaths.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

const int kDefaultKeepDays = 15;

bool olderThan(const QDateTime& when, int keepDays, const QDateTime& now) {
    return when.isValid() && when.date().daysTo(now.date()) > keepDays;
}

// When the folder was made: its birth time where the file system keeps one,
// else the last change of its entry.
QDateTime creationTime(const QFileInfo& info) {
    const QDateTime born = info.birthTime();
    return born.isValid() ? born : info.metadataChangeTime();
}

}  // namespace

CRecordFileHandle::CRecordFileHandle(QObject* parent) : QObject(parent) {
    qDebug() << "==enter CRecordFileHandle";
    QSettings settings(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    const QString key = QStringLiteral("user_data/deleteLogDays");
    if (!settings.contains(key)) {
        settings.setValue(key, kDefaultKeepDays);
        return;
    }
    bool ok = false;
    const int days = settings.value(key).toInt(&ok);
    if (ok && days >= 0) {
        m_keepDays = days;
    } else {
        // A damaged value must not sweep away recent recordings.
        qWarning() << "record clean-up: user_data/deleteLogDays" << settings.value(key).toString()
                   << "is no number of days; keeping" << kDefaultKeepDays;
    }
}

CRecordFileHandle::~CRecordFileHandle() {
    qDebug() << "==quit CRecordFileHandle";
}

void CRecordFileHandle::clean() {
    cleanLogs();
    cleanRecordFolders();
}

void CRecordFileHandle::deleteOldFiles(const QString& folder, int keepDays, const QDateTime& now) {
    qDebug() << "record clean-up:" << folder;
    QDir dir(folder);
    if (!dir.exists()) return;
    const QFileInfoList entries = dir.entryInfoList();
    for (const QFileInfo& entry : entries) {
        if (entry.isFile() && olderThan(entry.lastModified(), keepDays, now))
            QFile::remove(entry.filePath());
    }
}

void CRecordFileHandle::deleteOldFolders(const QString& recordDir, int keepDays, const QDateTime& now) {
    QDir dir(recordDir);
    if (recordDir.isEmpty() || !dir.exists()) return;
    const QFileInfoList folders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& folder : folders) {
        // A link is not a day folder of ours: never follow it.
        if (folder.isSymLink() || !olderThan(creationTime(folder), keepDays, now)) continue;
        QDir(folder.filePath()).removeRecursively();
    }
}

void CRecordFileHandle::cleanLogs() {
    const QString program =
        KtVoCore::joinPath(CKtVoCore::instance()->getDataPath(), QStringLiteral("./.."));
    const QDateTime now = QDateTime::currentDateTime();
    for (const char* folder : {"/logs", "/logs/bak", "/logs/crashes", "/logs/crashes/bak", "/log/obs_logs"})
        deleteOldFiles(program + QLatin1String(folder), m_keepDays, now);
}

void CRecordFileHandle::cleanRecordFolders() {
    deleteOldFolders(VoClientGlobal::getRecordDir(), m_keepDays, QDateTime::currentDateTime());
}
