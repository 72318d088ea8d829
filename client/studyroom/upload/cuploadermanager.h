#pragma once

#include "kttime.h"
#include "net/request.h"
#include "net/response.h"
#include "ossuploadinfo.h"
#include "records/studyroomrecords.h"

#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

// Room for the thumbnail's path from the media probe.
inline constexpr size_t kFramePathBytes = 1024;

class CKtNetworkRequest;
class CUploader;
class QThread;
class UploadPopup;

// One recording of the lesson being uploaded.
struct UploadFileItem {
    quint32 startTime = 0;  // seconds since the epoch, from the file's name
    QString filePath;
    QString videoId;  // the service's id once the file's upload ended
    bool started = false;
};

// One started upload of the lesson.
struct UploadThreadEntry {
    QString filePath;
    QThread* thread = nullptr;  // cleared when the thread was stopped
    CUploader* uploader = nullptr;
};

// The recorded-lesson upload pipeline on the main thread: knows which lessons
// have local recordings of which kind, uploads one lesson at a time with a
// thread and an uploader per file, turns the files' progress into one lesson
// progress with an estimate, and tells the lesson's end.
class CUploaderManager : public QObject {
    Q_OBJECT

public:
    static CUploaderManager* instance();

    // Empties the three lesson lists and rescans them from `recordDir`, which
    // becomes the record folder.
    void loadLessonFiles(const QString& recordDir);
    bool hasUploadItem(QString lessonId, QString type);
    void uploadLesson(QString lessonId, QString type);
    void startUpload(QString lessonId, QString type);
    void onUploadBoardCancelUpload();
    void onUploadBoardResumeUpload();

    // The lesson reports to the service.
    void reportLessonUpload(QString lesson, QString type, bool isSuccess);
    void orderFileList(QString lesson);
    bool postDotInfo(StudyRoomVideoInfo& info);
    void reportStudyRoomLessonOver();
    void doCheckAbnormalLesson(const QString& json, const QString& uuid);

    // Helpers of the above, public for their tests.
    void scanRecordKind(const QString& recordDir, const QString& kind);
    QString findLessonFolder(const QString& lessonId, const QString& type) const;
    void collectLessonFiles(const QString& folder);
    // The start time of a recording's path (4,294,967,295 when its name tells none).
    static quint32 startTimeOfPath(const QString& filePath);
    // "window_record", "ai_record", "studyroom_record", or empty.
    static QString kindFolderOf(const QString& type);
    // 0, 1, 2 by type, 0 for any other.
    static int contentTypeOf(const QString& type);

    // Cancels and wakes every uploader and waits for each thread (5 s at
    // most); the checkpoints stay. Run at the application's end.
    void shutdown();

    QStringList replayLessons() const { return m_replayLessons; }
    QStringList aiLessons() const { return m_aiLessons; }
    QStringList studyRoomLessons() const { return m_studyRoomLessons; }
    QList<UploadFileItem> lessonFiles() const { return m_lessonFiles; }
    QList<UploadThreadEntry> uploadThreads() const { return m_uploadThreads; }
    QJsonArray aiRecordedVideos() const { return m_aiRecordedVideos; }
    QList<StudyRoomVideoInfo> studyRoomReports() const { return m_studyRoomReports; }
    int runningUploads() const { return m_runningUploads; }
    UploadPopup* noVideoPopup() const;
    QString recordDir() const { return m_recordDir; }
    void setRecordDir(const QString& recordDir) { m_recordDir = recordDir; }
    QString currentLesson() const { return m_currentLesson; }
    QString currentType() const { return m_currentType; }
    bool allSucceeded() const { return m_allSucceeded; }
    // Test seams: the clock (ms since the epoch) and a fresh idle state.
    void setClockForTests(std::function<qint64()> clock);
    void setFramePathBytesForTests(size_t bytes) { m_framePathBytes = bytes; }
    void resetForTests();

public slots:
    void onIsRecordNormalHandle(QString lessonId, bool isNormal);
    void onThisTeacherLessonState(QVariantList list);
    void onShowProgress(QString file, float progress);
    void onFileUploadFinished(QString url, QString filename, QString videoID, bool isOk);
    void onNewOssThread();
    void onUploadBoardContinueUpload();
    void onAulinEmptyLessonVedioRightBtClicked();
    void onIfUploadSucess(QString lesson, QString type);
    void onStudyRoomUploadStatus(KtVoCore::Request request, KtVoCore::Response response);
    void studyRoomUploadReport(OSSUploadInfo info);
    void onPostDotInfoTo1V1Finished();

signals:
    void sigSendFileList(QList<QString> fileIds, QString lesson);
    void sigAskIfAllowed();
    void sigReportAbnormalLesson(QString lesson, QString uuid);
    void sigUploadSuccess();
    void sigShowLessonProgress(float progress, CKtTime time);
    void sigLessonUploadFinished(bool isSuccess, QString errorMess);
    // The classroom may quit once a recorded lesson was handed over normally.
    void sigRecordNormalQuitClassroom();
    void sigRecordNormalLesson(QString lessonId, QString type, QString lessonName);
    void sigIfUploadSuccess(QString lesson, QString type, bool isSuccess);
    void sigbreak();
    void sigNoLesson(QString lesson, QString type);
    void sigCancelUpload();
    void sigResumeUpload();
    void sigContinueUpload();
    void sigShowUploadBoard();

private:
    CUploaderManager();
    ~CUploaderManager() override;
    Q_DISABLE_COPY(CUploaderManager)

    static void shutdownAtAppEnd();
    QStringList* listOf(const QString& type);
    // The lesson's end: the outcome, its log line and tracking; the flag back to true.
    void finishLesson(const QString& errorText = QString());
    void trackLesson(const QString& eventId, bool withOutcome);
    qint64 now() const;
    // The service API of the moment (made again by the tests), its signals wired once.
    void connectServiceApi();
    // The end of a study room's last file: true when the dot information is
    // on its way (its reply ends the lesson); else `errorText` may be set.
    bool studyRoomCompletion(const QString& url, const QString& filename, QString* errorText);
    // The thumbnail's JPEG of a report's recording into `picture` (empty: the
    // job goes without one); false when no job may go.
    bool firstFrameOf(StudyRoomVideoInfo& report, QString* picture);

    QStringList m_replayLessons;
    QStringList m_aiLessons;
    QStringList m_studyRoomLessons;
    QList<UploadFileItem> m_lessonFiles;
    QList<UploadThreadEntry> m_uploadThreads;
    QList<StudyRoomVideoInfo> m_studyRoomReports;
    QJsonArray m_aiRecordedVideos;
    int m_runningUploads = 0;
    QMap<QString, float> m_fileProgress;
    QPointer<UploadPopup> m_noVideoPopup;
    QString m_recordDir;
    QString m_currentType;
    QString m_currentLesson;
    float m_lessonProgress = 0;
    int m_startTime = 0;
    bool m_allSucceeded = true;

    std::function<qint64()> m_clock;
    QPointer<CKtNetworkRequest> m_api;
    size_t m_framePathBytes = kFramePathBytes;
};
