/*
 * Finds the recordings of a lesson on disk, uploads each file on a thread of its own and combines
 * the results. startUpload fills m_lessonFiles and onNewOssThread starts the CUploader threads,
 * whose signals return to this object's thread. When m_runningUploads falls to 0, finishLesson
 * ends the lesson, except that a study room first posts its dot information and ends with that
 * reply. reportLessonUpload passes the collected video data on to the service API. The current
 * lesson, its files and m_allSucceeded describe a single lesson, so a second one is refused while
 * uploads run.
 */
#include "cuploadermanager.h"

#include "api/ktnetworkrequest.h"
#include "cobspushcontrol.h"
#include "cuploader.h"
#include "aliossuploadmanager.h"
#include "log/logexcerpt.h"
#include "mediaprobe.h"
#include "objectstoragesettings.h"
#include "session/ktvocore.h"
#include "tracking/trackreporter.h"
#include "uploadpopup.h"
#include "voclientglobal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr char kLessonTrackKind[] = "0090";
// Stands for a file name without a readable time. As the largest value it sorts such files behind
// the dated ones in orderFileList.
constexpr quint32 kUnreadableTime = std::numeric_limits<quint32>::max();
// How long the end of the application waits for one upload thread.
constexpr int kQuitWaitMs = 5000;
// The recording window's dot file is small; anything larger is no file of its.
constexpr qint64 kDotInfoMaxBytes = 16 * 1024 * 1024;

// Lets the routine run at the application's end tell whether the static manager still exists,
// since instance() would hand out a destroyed object after its destructor.
bool g_managerAlive = false;

// Sub-folders of `path`, in name order; links are not followed.
QFileInfoList subFolders(const QString& path) {
    return QDir(path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                    QDir::Name);
}

// A folder of the record tree that may be walked into (no link).
bool isRealFolder(const QString& path) {
    const QFileInfo info(path);
    return !info.isSymLink() && info.isDir();
}

// Files of a lesson folder that are recordings: regular files, no settings
// or dot files.
QFileInfoList recordingsOf(const QString& folder) {
    // Every regular file counts as a recording unless it ends in .ini or .json, whatever its
    // extension. Those two endings belong to the settings, dot-info and dot-info report files kept
    // beside the recordings.
    QFileInfoList out;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (name.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive) ||
            name.endsWith(QLatin1String(".json"), Qt::CaseInsensitive))
            continue;
        out.append(entry);
    }
    return out;
}

}  // namespace

CUploaderManager* CUploaderManager::instance() {
    static CUploaderManager manager;
    return &manager;
}

CUploaderManager::CUploaderManager() : QObject(nullptr) {
    g_managerAlive = true;
    // Runs when the application object is destroyed, so the upload threads are stopped while Qt is
    // still there and not as late as the destruction of statics.
    qAddPostRoutine(&CUploaderManager::shutdownAtAppEnd);
    qRegisterMetaType<CKtTime>("CKtTime");
    qRegisterMetaType<OSSUploadInfo>("OSSUploadInfo");
    connectServiceApi();
    if (!m_api)
        qWarning() << "==CUploaderManager: no service API yet; its lesson signals are not heard";
    m_recordDir = VoClientGlobal::getRecordDir();
    loadLessonFiles(m_recordDir);
}

CUploaderManager::~CUploaderManager() {
    g_managerAlive = false;
    shutdown();
}

void CUploaderManager::shutdownAtAppEnd() {
    // Tested before instance() is called, for the case that the manager was destroyed first.
    if (g_managerAlive) instance()->shutdown();
}

QString CUploaderManager::kindFolderOf(const QString& type) {
    if (type == QLatin1String("replay")) return QStringLiteral("window_record");
    if (type == QLatin1String("ai")) return QStringLiteral("ai_record");
    if (type == QLatin1String("studyRoom")) return QStringLiteral("studyroom_record");
    return QString();
}

int CUploaderManager::contentTypeOf(const QString& type) {
    if (type == QLatin1String("ai")) return 1;
    if (type == QLatin1String("studyRoom")) return 2;
    return 0;
}

QStringList* CUploaderManager::listOf(const QString& type) {
    if (type == QLatin1String("replay")) return &m_replayLessons;
    if (type == QLatin1String("ai")) return &m_aiLessons;
    if (type == QLatin1String("studyRoom")) return &m_studyRoomLessons;
    return nullptr;
}

void CUploaderManager::loadLessonFiles(const QString& recordDir) {
    // A listed lesson is looked for where it was listed (the folder is a user setting).
    m_recordDir = recordDir;
    m_replayLessons.clear();
    m_aiLessons.clear();
    m_studyRoomLessons.clear();
    for (const char* kind : {"window_record", "ai_record", "studyroom_record"})
        scanRecordKind(recordDir, QLatin1String(kind));
}

// Walks a tree of day folder, kind folder and lesson folder, and lists the lesson folders that
// hold at least one recording. A lesson recorded on two days is listed twice, which makes no
// difference to the contains() tests made on these lists.
void CUploaderManager::scanRecordKind(const QString& recordDir, const QString& kind) {
    if (recordDir.isEmpty() || kind.isEmpty()) return;
    QStringList* list = nullptr;
    if (kind == QLatin1String("window_record")) list = &m_replayLessons;
    if (kind == QLatin1String("ai_record")) list = &m_aiLessons;
    if (kind == QLatin1String("studyroom_record")) list = &m_studyRoomLessons;
    if (!list) return;
    for (const QFileInfo& day : subFolders(recordDir)) {
        const QString kindPath = day.filePath() + QLatin1Char('/') + kind;
        if (!isRealFolder(kindPath)) continue;
        for (const QFileInfo& lesson : subFolders(kindPath))
            if (!recordingsOf(lesson.filePath()).isEmpty()) list->append(lesson.fileName());
    }
}

QString CUploaderManager::findLessonFolder(const QString& lessonId, const QString& type) const {
    const QString kind = kindFolderOf(type);
    // The lesson id becomes part of a path, so its form is checked before the path is built.
    if (kind.isEmpty() || !CUploader::isLessonId(lessonId) || m_recordDir.isEmpty()) return QString();
    QString found;
    for (const QFileInfo& day : subFolders(m_recordDir)) {
        const QString folder = day.filePath() + QLatin1Char('/') + kind + QLatin1Char('/') + lessonId;
        // The search goes on after a match: days come in name order, so the last match wins. With
        // the lesson in day folders "a" and "b", the one in "b" is returned.
        if (isRealFolder(day.filePath() + QLatin1Char('/') + kind) && isRealFolder(folder))
            found = folder;
    }
    return found;
}

quint32 CUploaderManager::startTimeOfPath(const QString& filePath) {
    QDateTime time = QDateTime::fromString(CUploader::baseNameOf(filePath), QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
    if (!time.isValid()) return kUnreadableTime;
    // Relabels the same clock digits as UTC without converting them, so the number does not depend
    // on the machine's time zone. A name that reads one minute past the start of 1970 gives 60.
    time.setTimeSpec(Qt::UTC);
    const qint64 seconds = time.toSecsSinceEpoch();
    // The upper bound also excludes the value reserved for unreadable names.
    if (seconds < 0 || seconds >= static_cast<qint64>(kUnreadableTime)) return kUnreadableTime;
    return static_cast<quint32>(seconds);
}

void CUploaderManager::collectLessonFiles(const QString& folder) {
    m_lessonFiles.clear();
    if (folder.isEmpty()) return;
    for (const QFileInfo& entry : recordingsOf(folder)) {
        UploadFileItem item;
        item.filePath = entry.absoluteFilePath();
        item.startTime = startTimeOfPath(item.filePath);
        m_lessonFiles.append(item);
    }
}

// Answers from the last scan and does not look at the disk. An unknown type has no list and gives
// false.
bool CUploaderManager::hasUploadItem(QString lessonId, QString type) {
    const QStringList* list = listOf(type);
    return list && list->contains(lessonId);
}

void CUploaderManager::uploadLesson(QString lessonId, QString type) {
    qDebug().noquote() << "== uploadLesson" << KtVoCore::logExcerpt(lessonId, 40)
                       << KtVoCore::logExcerpt(type, 40);
    if (hasUploadItem(lessonId, type)) startUpload(lessonId, type);
}

void CUploaderManager::startUpload(QString lessonId, QString type) {
    qDebug() << "== startUpload";
    // Checked before the members are touched, because the clearing below would drop the entries of
    // threads still running.
    if (m_runningUploads > 0) {
        // Its threads would be lost to the manager: one lesson at a time.
        qWarning().noquote() << "==startUpload: lesson" << m_currentLesson
                             << "is still uploading; lesson"
                             << KtVoCore::logExcerpt(lessonId, 40) << "is not started";
        return;
    }
    m_currentType = type;
    m_currentLesson = lessonId;
    m_uploadThreads.clear();
    m_fileProgress.clear();
    m_allSucceeded = true;
    const bool validId = CUploader::isLessonId(lessonId);
    if (!validId)
        qWarning().noquote() << "==startUpload: lesson id" << KtVoCore::logExcerpt(lessonId, 40)
                             << "is not 1 to 18 decimal digits; nothing is uploaded";
    // An invalid id gives an empty folder and so an empty file list. The lesson then ends as
    // failed at the bottom of this method, without the popup.
    collectLessonFiles(validId ? findLessonFolder(lessonId, type) : QString());

    if (m_lessonFiles.isEmpty() && validId) {
        // A popup left from an earlier attempt is replaced, so at most one is shown. Deleting a
        // null pointer does nothing.
        delete m_noVideoPopup.data();
        auto* popup = new UploadPopup(380, 150, nullptr);
        popup->setAttribute(Qt::WA_DeleteOnClose);
        popup->titleLabel()->setText(QStringLiteral("视频文件不存在，可能已被删除"));
        popup->leftButton()->hide();
        popup->rightButton()->setText(QStringLiteral("知道了"));
        popup->rightButton()->setGeometry(130, 80, 120, 40);
        connect(popup, &UploadPopup::sigRightBtClicked, this,
                &CUploaderManager::onAulinEmptyLessonVedioRightBtClicked);
        m_noVideoPopup = popup;
        popup->show();
    }
    // The milliseconds are cut to 32 bits here. onShowProgress subtracts as unsigned numbers,
    // which makes up for the cut. Set before the threads start, as their progress is measured from
    // it.
    m_startTime = static_cast<int>(now());
    onNewOssThread();
    qDebug() << "== tracker upload start" << contentTypeOf(type);
    trackLesson(QStringLiteral("videoLocalUploadStart"), false);
    CTrackReporter::instance()->track(QStringLiteral("lotclst"), QLatin1String(kLessonTrackKind));

    // Nothing to wait for: the lesson ends failed, so the board goes on.
    if (m_lessonFiles.isEmpty()) {
        m_allSucceeded = false;
        finishLesson();
    }
}

void CUploaderManager::onNewOssThread() {
    for (UploadFileItem& item : m_lessonFiles) {
        // A file already handed to a thread is not started again if this method is called once
        // more for the same list.
        if (item.started) continue;
        item.started = true;
        ++m_runningUploads;
        auto* thread = new QThread;
        // Made without a parent, because moveToThread() refuses an object that has one.
        auto* uploader = new CUploader;
        uploader->setFilePath(item.filePath);
        uploader->setLessonId(m_currentLesson);
        m_uploadThreads.append(UploadThreadEntry{item.filePath, thread, uploader});
        uploader->moveToThread(thread);
        // The order matters: the uploader is moved before this connection is used, so
        // requestOssInfo runs on the new thread and not on this one.
        connect(thread, &QThread::started, uploader, &CUploader::requestOssInfo);
        // The deferred deletion is carried out as the thread ends, so the uploader's destructor
        // runs there. After a wait for the thread, the pointer kept in the entry no longer points
        // to an object.
        connect(thread, &QThread::finished, uploader, &QObject::deleteLater);
        connect(uploader, &CUploader::sigProgress, this, &CUploaderManager::onShowProgress);
        connect(uploader, &CUploader::sigUploadFinished, this,
                &CUploaderManager::onFileUploadFinished);
        // A queued call would not arrive, since the worker's event loop is blocked during the
        // transfer. Direct calls run on this thread instead, which works because these three slots
        // do no more than change atomics and notify the pause gate.
        connect(this, &CUploaderManager::sigCancelUpload, uploader, &CUploader::cancelUpload,
                Qt::DirectConnection);
        connect(this, &CUploaderManager::sigResumeUpload, uploader, &CUploader::pauseUpload,
                Qt::DirectConnection);
        connect(this, &CUploaderManager::sigContinueUpload, uploader, &CUploader::continueUpload,
                Qt::DirectConnection);
        thread->start(QThread::InheritPriority);
    }
}

void CUploaderManager::onShowProgress(QString file, float progress) {
    // The first report of a file is recorded without being shown; estimates start with the second.
    if (!m_fileProgress.contains(file)) {
        m_fileProgress.insert(file, progress);
        return;
    }
    m_fileProgress.insert(file, progress);
    float smallest = progress;
    // The slowest file stands for the lesson: with files at 40 and 25 percent the lesson is at 25.
    // Files that have not reported yet are not in the map and do not count.
    for (float value : m_fileProgress) smallest = qMin(smallest, value);
    m_lessonProgress = smallest;
    // No estimate from nothing: the row keeps its placeholder.
    if (m_lessonProgress <= 0) return;
    // The unsigned subtraction stays right when the 32-bit clock wraps: a start at 4294967290 and
    // a current value of 10 give 16 ms.
    const int elapsed =
        static_cast<int>(static_cast<quint32>(now()) - static_cast<quint32>(m_startTime));
    // At 25 percent after 30000 ms this gives 75 / 25 * 30000 = 90000 ms. It uses the unrounded
    // progress; rounding to whole percents comes after it.
    const double remaining = (100.0 - m_lessonProgress) / m_lessonProgress * elapsed;
    // Very small progress makes the estimate huge, and converting a double beyond the int range is
    // undefined, hence the upper bound.
    const double bounded =
        qBound(0.0, QString::number(remaining, 'f', 0).toDouble(),
               static_cast<double>(std::numeric_limits<int>::max()));
    m_lessonProgress = QString::number(m_lessonProgress, 'f', 0).toFloat();
    CKtTime time;
    time.setMsecs(static_cast<int>(bounded));
    emit sigShowLessonProgress(m_lessonProgress, time);
}

void CUploaderManager::onFileUploadFinished(QString url, QString filename, QString videoID,
                                            bool isOk) {
    // Matched by path and by a thread that is still set. shutdown() clears the thread of an ended
    // upload but keeps its entry, so a result queued earlier finds no match here.
    UploadThreadEntry* entry = nullptr;
    for (UploadThreadEntry& e : m_uploadThreads) {
        if (e.filePath == filename && e.thread) {
            entry = &e;
            break;
        }
    }
    if (!entry) {
        // Its upload was already ended (the application's end): it is no
        // file of the lesson under way.
        qWarning().noquote() << "==onFileUploadFinished: no running upload of" << filename;
        return;
    }
    if (!isOk) m_allSucceeded = false;
    if (m_currentType == QLatin1String("ai")) {
        const QString folder = filename.left(filename.lastIndexOf(QLatin1Char('/')));
        // If the folder holds several ini files, the last one in name order is used.
        QString iniPath;
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
        for (const QFileInfo& entry : entries)
            if (entry.fileName().endsWith(QLatin1String(".ini"), Qt::CaseInsensitive))
                iniPath = entry.filePath();
        qint64 start = 0;
        qint64 end = 0;
        // The times may have been partly filled when the call fails, so both are set back to 0.
        if (!getAiRecordFileTime(filename, iniPath, start, end)) start = end = 0;
        // A failed file is recorded as well, with an empty address. The entries stand in the order
        // in which the uploads ended, not in recording order.
        m_aiRecordedVideos.append(QJsonObject{{QStringLiteral("videoId"), videoID},
                                              {QStringLiteral("videoUrl"), url},
                                              {QStringLiteral("startTS"), start},
                                              {QStringLiteral("endTS"), end}});
    }
    for (UploadFileItem& item : m_lessonFiles) {
        if (item.filePath != filename) continue;
        // Stored with the file, so that orderFileList can sort by start time and still send the
        // matching ids.
        item.videoId = videoID;
        break;
    }
    entry->thread->quit();
    // Returns once the worker has left its current slot, which includes removing the file's
    // checkpoint folder after a success. The check of the lesson's folder below relies on that.
    entry->thread->wait();
    entry->thread->deleteLater();
    entry->thread = nullptr;
    entry->uploader = nullptr;  // deleted as its thread ended
    --m_runningUploads;
    qDebug() << "==now threadCount is " << m_runningUploads;
    // The steps below belong to the lesson as a whole and run with the last of its files.
    if (m_runningUploads != 0) return;

    if (CUploader::isLessonId(m_currentLesson)) {
        const QString lessonCheckpoints = CUploader::checkpointRoot() + QLatin1Char('/') + m_currentLesson;
        const QFileInfo info(lessonCheckpoints);
        // The lesson's folder goes when no file folder is left in it. A failed file keeps its own,
        // so the lesson's folder stays for a later attempt.
        if (!info.isSymLink() && info.isDir() &&
            QDir(lessonCheckpoints).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty())
            QDir(lessonCheckpoints).removeRecursively();
    }
    QString errorText;
    // A posted study room ends with the dot-info reply.
    if (m_currentType == QLatin1String("studyRoom") && studyRoomCompletion(url, filename, &errorText))
        return;
    finishLesson(errorText);
}

void CUploaderManager::finishLesson(const QString& errorText) {
    // m_allSucceeded is reset at the end, after the signal and the tracking have read it. The
    // event below is sent for a failed lesson too; its ifSuccess value of 1 or 0 tells the
    // difference.
    emit sigLessonUploadFinished(m_allSucceeded, errorText);
    qDebug() << "==tracker upload success" << contentTypeOf(m_currentType);
    trackLesson(QStringLiteral("videoLocalUploadSuccess"), true);
    CTrackReporter::instance()->track(QStringLiteral("lotsuc"), QLatin1String(kLessonTrackKind));
    m_allSucceeded = true;
}

void CUploaderManager::trackLesson(const QString& eventId, bool withOutcome) {
    QMap<QString, QString> params{
        {QStringLiteral("lessonId"), m_currentLesson},
        {QStringLiteral("videoContentType"),
         QStringLiteral("json_int|%1").arg(contentTypeOf(m_currentType))}};
    if (withOutcome)
        params.insert(QStringLiteral("ifSuccess"),
                      m_allSucceeded ? QStringLiteral("1") : QStringLiteral("0"));
    CTrackReporter::instance()->trackWithParams(eventId, params, QLatin1String(kLessonTrackKind));
}

void CUploaderManager::onUploadBoardCancelUpload() {
    qDebug() << "==onUploadBoardCancelUpload";
    emit sigCancelUpload();
}

// This pauses, whatever its name suggests: sigResumeUpload is connected to CUploader::pauseUpload,
// and the uploads then wait until onUploadBoardContinueUpload.
void CUploaderManager::onUploadBoardResumeUpload() {
    qDebug() << "==onUploadBoardResumeUpload";
    emit sigResumeUpload();
}

void CUploaderManager::onUploadBoardContinueUpload() {
    // The direct connections have set the state of the uploaders to Enable by the time emit
    // returns. Waking them before that would let them run on with their requests still disabled.
    emit sigContinueUpload();
    CUploader::wakePaused();
    emit sigShowUploadBoard();
}

UploadPopup* CUploaderManager::noVideoPopup() const {
    return m_noVideoPopup.data();
}

void CUploaderManager::onAulinEmptyLessonVedioRightBtClicked() {
    // The popup may already have deleted itself on closing; the pointer is then expected to be
    // null, and the call does nothing.
    delete m_noVideoPopup.data();
}

void CUploaderManager::shutdown() {
    // All uploads are told to stop before the first wait, so they wind down side by side. Aborting
    // and waiting one by one would add up their times.
    for (UploadThreadEntry& entry : m_uploadThreads)
        if (entry.thread && entry.uploader) entry.uploader->abort();
    CUploader::wakePaused();
    for (UploadThreadEntry& entry : m_uploadThreads) {
        if (!entry.thread) continue;
        entry.thread->quit();
        // Waits up to 5000 ms per thread, so three stuck uploads hold up the end by 15 seconds at
        // most. The thread object is then not deleted, because destroying a running QThread ends
        // the process with a fatal error.
        if (!entry.thread->wait(kQuitWaitMs)) {
            qWarning().noquote() << "==CUploaderManager: the upload of" << entry.filePath
                                 << "did not end in time; its thread is left to the process";
            continue;
        }
        delete entry.thread;
        // Cleared so that a further call skips this entry. The destructor and the routine at the
        // application's end may both come here.
        entry.thread = nullptr;
        entry.uploader = nullptr;
        --m_runningUploads;
    }
}

// ---- Lesson reports --------------------------------------------------------

void CUploaderManager::connectServiceApi() {
    CKtNetworkRequest* api = CKtNetworkRequest::instance();
    // Called again before the service is used, since it may not have existed when the manager was
    // made. A known service is not connected twice, and a missing one leaves m_api as it was.
    if (!api || api == m_api) return;
    m_api = api;
    connect(api, &CKtNetworkRequest::sigIsRemoteRecordNormal, this,
            &CUploaderManager::onIsRecordNormalHandle, Qt::UniqueConnection);
    connect(api, &CKtNetworkRequest::sigThisTeacherLessonState, this,
            &CUploaderManager::onThisTeacherLessonState, Qt::UniqueConnection);
    // Connected by name, so the two signatures are compared at run time: a changed parameter type
    // gives a warning in the log and no compile error.
    connect(this, SIGNAL(sigSendFileList(QList<QString>, QString)), api,
            SLOT(onSendFileList(QList<QString>, QString)), Qt::UniqueConnection);
    connect(api, &CKtNetworkRequest::sigSendFinished, this, &CUploaderManager::onIfUploadSucess,
            Qt::UniqueConnection);
}

void CUploaderManager::reportLessonUpload(QString lesson, QString type, bool isSuccess) {
    qDebug().noquote() << "==reportLessonUpload" << KtVoCore::logExcerpt(lesson, 40)
                       << KtVoCore::logExcerpt(type, 40) << isSuccess;
    // A failure is answered at once. A study room success is too, further down, while for "ai" and
    // "replay" the positive signal comes from onIfUploadSucess when the service API emits
    // sigSendFinished.
    if (!isSuccess) {
        emit sigIfUploadSuccess(lesson, type, false);
        return;
    }
    connectServiceApi();
    if (type == QLatin1String("ai")) {
        // Uses the lesson last started and not the parameter, because the collected videos belong
        // to that one.
        const QJsonObject report{{QStringLiteral("lessonId"), m_currentLesson},
                                 {QStringLiteral("recordVideos"), m_aiRecordedVideos}};
        const QString text =
            QString::fromUtf8(QJsonDocument(report).toJson(QJsonDocument::Compact));
        if (m_api)
            m_api->onSendAiLessonInfo(text, m_currentLesson);
        else
            qWarning() << "==reportLessonUpload: no service API; the AI lesson is not reported";
        // Emptied so that the next lesson's report does not repeat these videos.
        m_aiRecordedVideos = QJsonArray();
    } else if (type == QLatin1String("replay")) {
        qDebug().noquote() << "==orderFileList" << KtVoCore::logExcerpt(lesson, 40);
        orderFileList(lesson);
    } else if (type == QLatin1String("studyRoom")) {
        emit sigIfUploadSuccess(lesson, type, true);
    }
}

void CUploaderManager::orderFileList(QString lesson) {
    QList<UploadFileItem> files = m_lessonFiles;
    // Start times 300, unreadable and 100 come out as 100, 300, unreadable. The stable sort keeps
    // files with equal times in name order, the order in which they were collected.
    std::stable_sort(files.begin(), files.end(),
                     [](const UploadFileItem& a, const UploadFileItem& b) {
                         return a.startTime < b.startTime;
                     });
    QList<QString> ids;
    for (const UploadFileItem& item : files) ids.append(item.videoId);
    emit sigSendFileList(ids, lesson);
}

// Returns true when the dot information was posted, which means that the lesson is still open and
// its reply will end it. On false the caller ends the lesson. errorText is written without a test,
// so it must not be null.
bool CUploaderManager::studyRoomCompletion(const QString& url, const QString& filename,
                                           QString* errorText) {
    qDebug() << "studyRoom upload finished,res:" << m_allSucceeded;
    if (!m_allSucceeded) {
        CTrackReporter::instance()->track(QStringLiteral("lz_upload_video_failed"),
                                          QLatin1String(kLessonTrackKind));
        return false;
    }
    CTrackReporter::instance()->track(QStringLiteral("lz_upload_video_success"),
                                      QLatin1String(kLessonTrackKind));
    StudyRoomVideoInfo info;
    info.id = m_currentLesson;
    info.playUrl = url;
    info.liveRecordUploadStatus = 2;
    info.localText = filename;
    if (postDotInfo(info)) {
        CTrackReporter::instance()->track(QStringLiteral("lz_dot_success"),
                                          QLatin1String(kLessonTrackKind));
        // onPostDotInfoTo1V1Finished looks the report up here by localText, so it has to be in the
        // list when the reply arrives.
        m_studyRoomReports.append(info);
        return true;
    }
    CTrackReporter::instance()->track(QStringLiteral("lz_dot_failed"), QLatin1String(kLessonTrackKind));
    // Changed before returning, because finishLesson takes the outcome from this member.
    m_allSucceeded = false;
    *errorText = QStringLiteral("上报打点信息失败");
    return false;
}

bool CUploaderManager::postDotInfo(StudyRoomVideoInfo& info) {
    const QString folder = QFileInfo(info.localText).absolutePath();
    const QString dotPath = folder + QStringLiteral("/dotinfo.json");
    const QString reportPath = folder + QStringLiteral("/dotinfo_report.json");
    const QFileInfo dot(dotPath);
    // A dangling link does not count as existing, so it is let through here and refused by the
    // next test.
    if (!dot.exists() && !dot.isSymLink()) {
        qWarning() << "dotinfo.json not exists";
        return false;
    }
    // The recording window writes a plain file; a link or a huge file is none of its.
    if (dot.isSymLink() || !dot.isFile() || dot.size() > kDotInfoMaxBytes) {
        qWarning().noquote() << "open dotinfo.json failed(modify): not a regular file of at most"
                             << kDotInfoMaxBytes << "bytes";
        return false;
    }
    QFile file(dotPath);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "open dotinfo.json failed(modify)";
        return false;
    }
    // Reads one byte more than allowed: 16777217 bytes returned show that the file grew after its
    // size was checked, without reading the rest of it.
    const QByteArray bytes = file.read(kDotInfoMaxBytes + 1);
    file.close();
    if (bytes.size() > kDotInfoMaxBytes) {
        qWarning() << "open dotinfo.json failed(modify): it grew beyond" << kDotInfoMaxBytes << "bytes";
        return false;
    }
    if (bytes.isEmpty()) {
        qWarning() << "dotinfo.json is empty(modify)";
        return false;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qWarning() << "dotinfo.json analysis failed";
        return false;
    }
    QJsonObject object = doc.object();
    // The key is replaced when present and not added when absent, so a file without it is posted
    // with its content unchanged.
    if (object.contains(QStringLiteral("videoPath")))
        object.insert(QStringLiteral("videoPath"), info.playUrl);
    const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Compact);
    qDebug().noquote() << "dotinfo.json report: " << KtVoCore::logExcerpt(QString::fromUtf8(text), 400);
    connectServiceApi();
    if (!m_api) {
        qWarning() << "==postDotInfo: no service API; the dot information is not posted";
        return false;
    }
    // The reply slot compares the reply's reportKey with localText, so localText has to keep this
    // value until the reply has come.
    m_api->postDotInfoTo1V1(text, info.localText, this, SLOT(onPostDotInfoTo1V1Finished()));
    // Never written through a link someone left in the recording's folder.
    if (!QFileInfo(reportPath).isSymLink()) {
        QFile report(reportPath);
        if (report.open(QIODevice::WriteOnly | QIODevice::Truncate)) report.write(text);
    }
    return true;
}

void CUploaderManager::onPostDotInfoTo1V1Finished() {
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    bool accepted = false;
    QString key;
    if (reply && reply->error() == QNetworkReply::NoError) {
        const QByteArray body = reply->readAll();
        key = reply->property("reportKey").toString();
        qDebug().noquote() << "onPostDotInfoTo1V1Finished key:" << key << " data:"
                           << KtVoCore::logExcerpt(QString::fromUtf8(body), 400);
        const QJsonDocument doc = QJsonDocument::fromJson(body);
        // Goes through a variant so that a code of 0 is accepted both as a number and as the text
        // "0". A body that is not an object, or has no code, counts as refused.
        accepted = doc.isObject() && doc.object().contains(QStringLiteral("code")) &&
                   doc.object().value(QStringLiteral("code")).toVariant().toString() ==
                       QLatin1String("0");
    } else {
        qWarning().noquote() << "onPostDotInfoTo1V1Finished:"
                             << (reply ? reply->errorString() : QStringLiteral("no reply"));
    }
    // Deleted later and not directly, because this slot runs inside a signal of that reply.
    if (reply) reply->deleteLater();
    if (!accepted) {
        CTrackReporter::instance()->track(QStringLiteral("lz_upload_dot_failed"),
                                          QLatin1String(kLessonTrackKind));
        emit sigLessonUploadFinished(false, QStringLiteral("上报打点信息失败"));
        m_allSucceeded = true;
        return;
    }
    CTrackReporter::instance()->track(QStringLiteral("lz_upload_dot_success"),
                                      QLatin1String(kLessonTrackKind));
    for (StudyRoomVideoInfo& report : m_studyRoomReports) {
        if (report.localText != key) continue;
        qDebug() << "start report UploadType_StudyRoomFirstFrame";
        QString picture;
        // Goes on to the next report, and the lesson is still announced as successful below: a
        // missing thumbnail does not undo the upload.
        if (!firstFrameOf(report, &picture)) continue;  // logged; the report stays pending
        // From here on the picture's path is the key of the report: studyRoomUploadReport finds it
        // by the file path of the finished job.
        report.localText = picture;
        OSSUploadInfo job;
        job.uploadType = OSSUploadInfo::UploadType_StudyRoomFirstFrame;
        job.filePath = picture;
        // Connected before the job is added. The unique connection keeps a second lesson from
        // having its status sent twice.
        connect(CAliOSSUploadManager::instance(), &CAliOSSUploadManager::sigUploadFinished, this,
                &CUploaderManager::studyRoomUploadReport, Qt::UniqueConnection);
        CAliOSSUploadManager::instance()->addUpload(job);
    }
    m_allSucceeded = true;
    emit sigLessonUploadFinished(true, QString());
}

// False means that the path did not fit and the caller leaves the report pending. In the other
// cases the result is true, with an empty picture if there is no frame.
bool CUploaderManager::firstFrameOf(StudyRoomVideoInfo& report, QString* picture) {
    // The uploaded bytes are read from the local file (no download). Without
    // it the video's address is read, only over https from a peer the storage
    // CA setting vouches for; a frame that cannot be had leaves no thumbnail.
    picture->clear();
    const QFileInfo video(report.localText);
    QByteArray source;
    QByteArray caFile;
    const char* trust = nullptr;
    if (!video.isSymLink() && video.isFile()) {
        source = QFile::encodeName(video.absoluteFilePath());
    } else if (report.playUrl.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        qWarning().noquote() << "==firstFrame: the recording" << report.localText
                             << "is gone; the frame is read from" << KtVoCore::logExcerpt(report.playUrl);
        source = report.playUrl.toUtf8();
        caFile = QFile::encodeName(ObjectStorageSettings::load().caFile);
        // Points into caFile, which is declared outside this block so that it still exists during
        // the call below. For a local file the pointer stays null.
        trust = caFile.constData();
    } else {
        qWarning().noquote() << "==firstFrame: the recording" << report.localText
                             << "is gone and its address is not https; no thumbnail";
        return true;
    }
    std::vector<char> path(m_framePathBytes, '\0');
    int duration = 0;
    const int ret = CMediaProbe::instance()->extractKeyFrame(source.constData(), 165, 93, &duration,
                                                             path.data(), path.size(), trust);
    report.durationSeconds = duration;
    const size_t length = qstrnlen(path.data(), static_cast<uint>(path.size()));
    // A path that fills the buffer may have been cut, so one spare byte is required besides the
    // terminator. With a buffer of 10 bytes, 8 characters pass and 9 are refused.
    if (length + 1 >= path.size()) {
        // A cut path would name another file.
        qWarning() << "==firstFrame: the picture's path does not fit its buffer; no thumbnail";
        return false;
    }
    *picture = QFile::decodeName(QByteArray(path.data(), static_cast<int>(length)));
    if (!picture->isEmpty()) *picture = QFileInfo(*picture).absoluteFilePath();
    // The file itself is checked too, so a success code without a picture on disk also ends with
    // no thumbnail.
    if (ret < 0 || picture->isEmpty() || !QFileInfo(*picture).isFile()) {
        // The job still goes: the image upload reports it without a URL.
        qWarning() << "==firstFrame: no key frame could be taken:" << ret;
        picture->clear();
    }
    return true;
}

void CUploaderManager::studyRoomUploadReport(OSSUploadInfo info) {
    // The image upload manager is shared, so results of other upload types arrive here as well and
    // are ignored.
    if (info.uploadType != OSSUploadInfo::UploadType_StudyRoomFirstFrame) return;
    qDebug().noquote() << "UploadReport StudyRoomFirstFrame:" << info.filePath;
    for (int i = 0; i < m_studyRoomReports.size(); ++i) {
        if (m_studyRoomReports[i].localText != info.filePath) continue;
        // Removed from the list before it is sent, so a report goes out once. The indexes shift
        // with it, which is harmless because the loop ends here.
        StudyRoomVideoInfo report = m_studyRoomReports.takeAt(i);
        report.thumbnailImage = info.url;
        connectServiceApi();
        if (m_api)
            m_api->sendStudyRoomUploadStatus(
                report, this, SLOT(onStudyRoomUploadStatus(KtVoCore::Request, KtVoCore::Response)));
        else
            qWarning() << "==studyRoomUploadReport: no service API; the status is not sent";
        return;
    }
}

// Sends a status with just the id and the number 3, for the lesson of the current course. It adds
// nothing to m_studyRoomReports, so no upload has to have run before it.
void CUploaderManager::reportStudyRoomLessonOver() {
    StudyRoomVideoInfo info;
    info.id = QString::number(CKtVoCore::instance()->m_courseInfo.lessonId);
    info.liveRecordUploadStatus = 3;
    qDebug().noquote() << "==reportStudyRoomLessonOver" << info.id;
    connectServiceApi();
    if (!m_api) {
        qWarning() << "==reportStudyRoomLessonOver: no service API; the status is not sent";
        return;
    }
    m_api->sendStudyRoomUploadStatus(
        info, this, SLOT(onStudyRoomUploadStatus(KtVoCore::Request, KtVoCore::Response)));
}

// The tracking event marks that an answer came, whatever its code; a code of 0 adds a log line.
void CUploaderManager::onStudyRoomUploadStatus(KtVoCore::Request, KtVoCore::Response response) {
    CTrackReporter::instance()->track(QStringLiteral("lz_finished"), QLatin1String(kLessonTrackKind));
    if (response.code() == 0) qDebug() << "==studyRoom upload finished";
}

void CUploaderManager::doCheckAbnormalLesson(const QString& json, const QString& uuid) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json.toLatin1(), &error);
    if (error.error != QJsonParseError::NoError) {
        qWarning().noquote() << "==doCheckAbnormalLesson: the lesson list does not parse:"
                             << error.errorString() << KtVoCore::logExcerpt(json, 200);
        return;
    }
    // Scans the disk again, so the answer reflects recordings added or removed since the last
    // scan.
    loadLessonFiles(m_recordDir);
    QJsonArray report;
    // For the list [12, 15] with just lesson 12 recorded as a replay, the answer holds 12 with
    // replay true and 15 with three times false. JSON that is valid but no array gives an empty
    // answer, which is still sent.
    for (const QVariant& item : doc.toVariant().toList()) {
        const QString id = item.toString();
        report.append(QJsonObject{{QStringLiteral("id"), id},
                                  {QStringLiteral("replay"), m_replayLessons.contains(id)},
                                  {QStringLiteral("ai"), m_aiLessons.contains(id)},
                                  {QStringLiteral("studyRoom"), m_studyRoomLessons.contains(id)}});
    }
    const QString text = QString::fromUtf8(QJsonDocument(report).toJson(QJsonDocument::Compact));
    // The uuid is handed back unchanged, so the receiver can match the answer to its question.
    emit sigReportAbnormalLesson(text, uuid);
    qDebug().noquote() << "==doCheckAbnormalLesson" << KtVoCore::logExcerpt(text, 400);
}

void CUploaderManager::onIsRecordNormalHandle(QString lessonId, bool isNormal) {
    qDebug().noquote() << "==onIsRecordNormalHandle" << KtVoCore::logExcerpt(lessonId, 40) << isNormal;
    // Refreshes the lists first, so that a receiver that asks hasUploadItem or uploadLesson in
    // response to the signal gets the current state.
    loadLessonFiles(m_recordDir);
    const CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    // A course whose AI lesson needs uploading is left out here; onThisTeacherLessonState
    // announces that kind.
    if (!course.aiLessonNeedUpload && !isNormal)
        emit sigRecordNormalLesson(lessonId, QStringLiteral("replay"), course.lessonName);
}

void CUploaderManager::onThisTeacherLessonState(QVariantList list) {
    qDebug() << "==onThisTeacherLessonState";
    loadLessonFiles(m_recordDir);
    const CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    const QString current = QString::number(course.lessonId);
    for (int i = 0; i < list.size(); ++i) {
        const QVariantMap element = list[i].toMap();
        const QString id = element.value(QStringLiteral("lessonId")).toString();
        // Other lessons of the list are passed over. That also makes it right to send the name of
        // the current course with the signal.
        if (id != current || !element.value(QStringLiteral("aiLessonNeedUpload")).toBool()) continue;
        qDebug() << "==aiLessonNeedUpload list:" << i;
        emit sigRecordNormalLesson(id, QStringLiteral("ai"), course.lessonName);
    }
}

void CUploaderManager::onIfUploadSucess(QString lesson, QString type) {
    emit sigIfUploadSuccess(lesson, type, true);
}

// ---- Tests -----------------------------------------------------------------

qint64 CUploaderManager::now() const {
    // The clock set by a test replaces the system time; without one these are milliseconds since
    // the epoch.
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

void CUploaderManager::setClockForTests(std::function<qint64()> clock) {
    m_clock = std::move(clock);
}

void CUploaderManager::resetForTests() {
    // Comes first because it needs the thread entries that are cleared below; without them running
    // uploads could no longer be stopped.
    shutdown();
    delete m_noVideoPopup.data();
    m_lessonFiles.clear();
    m_uploadThreads.clear();
    m_aiRecordedVideos = QJsonArray();
    // Set explicitly, since shutdown() does not count down for a thread that missed its time
    // limit, and startUpload would then refuse further lessons.
    m_runningUploads = 0;
    m_fileProgress.clear();
    m_currentType.clear();
    m_currentLesson.clear();
    m_lessonProgress = 0;
    m_startTime = 0;
    m_allSucceeded = true;
    m_clock = nullptr;
    m_studyRoomReports.clear();
    m_framePathBytes = kFramePathBytes;
    connectServiceApi();
}
