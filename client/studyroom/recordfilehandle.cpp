// Old files of the client: logs, recorder logs and crash dumps beside the
// program, recording day folders in the record directory.
#include "recordfilehandle.h"

#include "session/ktvocore.h"
#include "session/ktvopaths.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace {

const int kDefaultKeepDays = 15;
const char kDayFormat[] = "yyyy-MM-dd";

// The uploader's checkpoint folder name of a recording: the name's last
// section before its suffix.
QString checkpointBaseName(const QString& fileName) {
    static const QRegularExpression separators(QStringLiteral("[\\\\/.]"));
    const QStringList sections = fileName.split(separators);
    return sections.size() >= 2 ? sections.at(sections.size() - 2) : QString();
}

QFileInfoList realSubfolders(const QString& folder) {
    QFileInfoList out;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& entry : entries)
        if (!entry.isSymLink()) out.append(entry);
    return out;
}

// The lesson of a recording in `day` ("<kind>/<lesson>/<file>") whose upload
// began and has not succeeded: its checkpoint folder is still there.
QString lessonWithOpenUpload(const QString& day, const QString& checkpointRoot) {
    if (checkpointRoot.isEmpty()) return QString();
    for (const QFileInfo& kind : realSubfolders(day)) {
        for (const QFileInfo& lesson : realSubfolders(kind.filePath())) {
            const QFileInfoList files =
                QDir(lesson.filePath()).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
            for (const QFileInfo& file : files) {
                const QString base = checkpointBaseName(file.fileName());
                if (base.isEmpty()) continue;
                if (QFileInfo(checkpointRoot + QLatin1Char('/') + lesson.fileName() + QLatin1Char('/') + base)
                        .isDir())
                    return lesson.fileName();
            }
        }
    }
    return QString();
}

}  // namespace

CRecordFileHandle::CRecordFileHandle(QObject* parent) : QObject(parent) {
    qDebug() << "==enter CRecordFileHandle";
    // Everything of the session is read here, on the thread that owns it;
    // the clean-up's own thread only touches the disk.
    CKtVoCore* core = CKtVoCore::instance();
    m_programFolder = KtVoCore::joinPath(core->getDataPath(), QStringLiteral("./.."));
    m_checkpointRoot = core->getDataPath() + QStringLiteral("/upload/CheckpointDir");
    m_recordDir = VoClientGlobal::getRecordDir();

    QSettings settings(core->getUserInfoFilePath(), QSettings::IniFormat);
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

bool CRecordFileHandle::isOld(const QDate& then, const QDate& today, int keepDays) {
    return then.isValid() && today.isValid() && then.daysTo(today) > keepDays;
}

QDate CRecordFileHandle::dayOfFolderName(const QString& name) {
    const QDate day = QDate::fromString(name, QLatin1String(kDayFormat));
    // The round trip turns away near-dates the parser would still take.
    return day.isValid() && day.toString(QLatin1String(kDayFormat)) == name ? day : QDate();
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
        if (!entry.isFile() || !isOld(entry.lastModified().date(), now.date(), keepDays)) continue;
        if (!QFile::remove(entry.filePath()))
            qWarning() << "record clean-up: could not delete" << entry.filePath();
    }
}

void CRecordFileHandle::deleteOldFolders(const QString& recordDir, int keepDays, const QDateTime& now,
                                         const QString& checkpointRoot) {
    qDebug() << "record clean-up: recordings in" << recordDir;
    const QFileInfo root(recordDir);
    if (recordDir.isEmpty() || !root.isDir()) {
        qWarning() << "record clean-up: no record directory" << recordDir << "; nothing deleted";
        return;
    }
    if (!root.isReadable()) {
        qWarning() << "record clean-up: record directory" << recordDir << "cannot be read; nothing deleted";
        return;
    }
    // Only day folders are ours: whatever else the chosen folder holds stays,
    // and a link is never followed.
    for (const QFileInfo& folder : realSubfolders(recordDir)) {
        const QDate day = dayOfFolderName(folder.fileName());
        if (!isOld(day, now.date(), keepDays)) continue;
        const QString lesson = lessonWithOpenUpload(folder.filePath(), checkpointRoot);
        if (!lesson.isEmpty()) {
            qInfo().noquote() << "record clean-up: kept" << folder.filePath() << "- lesson" << lesson
                              << "has an upload under way";
            continue;
        }
        if (!QDir(folder.filePath()).removeRecursively())
            qWarning() << "record clean-up: could not delete all of" << folder.filePath();
    }
}

void CRecordFileHandle::cleanLogs() {
    const QDateTime now = QDateTime::currentDateTime();
    for (const char* folder : {"/logs", "/logs/bak", "/logs/crashes", "/logs/crashes/bak", "/log/obs_logs"})
        deleteOldFiles(m_programFolder + QLatin1String(folder), m_keepDays, now);
}

void CRecordFileHandle::cleanRecordFolders() {
    deleteOldFolders(m_recordDir, m_keepDays, QDateTime::currentDateTime(), m_checkpointRoot);
}
