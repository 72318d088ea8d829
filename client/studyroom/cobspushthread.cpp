/*
 * Takes the window push through its states: Idle, Starting once the recorder is launched, Pushing
 * once it gets its orders, and back to Idle on a stop. In spite of the name it is a plain QObject
 * whose slots and timers run on the thread it lives on. Two single shots begin with each start,
 * one to give the orders if nothing else has done so and one to check the record file. Neither is
 * cancelled; the state decides whether a late push shot still counts.
 */
#include "cobspushthread.h"

#include "cktagoracontrol.h"
#include "cktvoobscontrol.h"
#include "recordnames.h"
#include "session/ktvocore.h"
#include "trackreporter.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStorageInfo>
#include <QWidget>

namespace {

const QString kTrackKind = QStringLiteral("0090");
const QString kDiskText = QStringLiteral("==the disk now is:");

}  // namespace

CObsPushThread::CObsPushThread(QObject* parent) : QObject(parent) {
    m_pushTimer.setSingleShot(true);
    m_pushTimer.setInterval(kPushDelayMs);
    connect(&m_pushTimer, &QTimer::timeout, this, &CObsPushThread::startPushRecording);
    m_checkTimer.setSingleShot(true);
    m_checkTimer.setInterval(kCheckDelayMs);
    connect(&m_checkTimer, &QTimer::timeout, this, &CObsPushThread::checkRecordFile);
}

void CObsPushThread::onStartObsPush() {
    qInfo() << "==onStartObsPush :" << m_state;
    // A start while one is under way or pushing is ignored, so the recorder isn't launched twice
    // and the timers aren't set back.
    if (m_state != Idle) return;
    m_state = Starting;
    CKtVoOBSControl::instance()->startRecorder();
    m_pushTimer.start();
    // Counts from the launch, not from the push: if the orders go out at 3000 ms, the file has
    // 27000 ms to appear.
    m_checkTimer.start();
}

// The timers run on after a stop. A late push shot finds Idle and does nothing, while the file
// check still reports.
void CObsPushThread::onStopObsPush() {
    qInfo() << "==begin ktStopPush" << m_state;
    if (m_state == Idle || m_state == Stopping) return;
    // Held only during the quitRecorder() call, so that a stop arriving from within it returns at
    // once.
    m_state = Stopping;
    CKtVoOBSControl::instance()->quitRecorder();
    m_state = Idle;
    qInfo() << "end ktStopPush";
}

void CObsPushThread::onGetObsStatus() {}

// The lesson's rewritten address, else the one the server gave, else the
// setting; a lesson without any is not pushed anywhere.
QString CObsPushThread::choosePushUrl() {
    CKtVoCore* core = CKtVoCore::instance();
    const LivePushInfo& push = core->m_courseInfo.livePush;
    if (!push.pushUrlOverride.isEmpty()) return push.pushUrlOverride;
    if (!push.livepushUrl.isEmpty()) return push.livepushUrl;
    // Read only when the lesson has neither address. A missing setting gives an empty string,
    // which startPushRecording() tests for.
    const QSettings local(core->getLocalSettingsFilePath(), QSettings::IniFormat);
    return local.value(QStringLiteral("network_url/default_push_url")).toString();
}

void CObsPushThread::startPushRecording() {
    // Whichever trigger comes second, the recorder's ready or the timer, finds Pushing here and
    // returns, so the orders go out once per start.
    if (m_state != Starting) return;
    // Set before the work, and kept on the early returns below: the recorder is already running
    // then, and onStopObsPush() would not tell it to quit from Idle.
    m_state = Pushing;
    CKtVoCore* core = CKtVoCore::instance();
    auto* window = qobject_cast<QWidget*>(core->mainWindow());
    if (!window) {
        qWarning() << "error error error : main windows is null";
        return;
    }
    CKtVoOBSControl* recorder = CKtVoOBSControl::instance();
    // X11 window ids fit 32 bits.
    const uint winId = uint(window->winId());
    recorder->initRecorder(winId);
    qInfo() << "obsStartSuccess winId: " << winId;
    recorder->setMicDevice(CKtAgoraControl::instance()->getCurDeviceID(KtGlobal::MediaType::MIC));

    const QDateTime now = QDateTime::currentDateTime();
    const QString folder = RecordNames::lessonFolder(RecordNames::kWindowRecordKind,
                                                     core->m_courseInfo.lessonId, now);
    if (!QDir(folder).exists()) RecordNames::makeFolder(folder, "==obs lesson mkpath failed");
    // Kept in a member because checkRecordFile() needs the path long after this method has
    // returned.
    m_recordPath = QDir::toNativeSeparators(
        folder + QLatin1Char('/') +
        RecordNames::freeFileName(folder, now, QStringLiteral(".mp4")));
    m_pushUrl = choosePushUrl();
    // The address is logged only in the form loggableUrl() gives; the raw one should stay out of
    // the log.
    qInfo().noquote() << "push url:" << RecordNames::loggableUrl(m_pushUrl)
                      << ",record path:" << m_recordPath;

    const QStorageInfo volume(VoClientGlobal::getRecordDir());
    // Whole-number division rounds down: 5.9 GB is reported as 5, and anything below 1 GB as 0,
    // the same as a volume that cannot be read.
    const qint64 gigabytes = volume.isValid() ? volume.bytesAvailable() / 1024 / 1024 / 1024 : 0;
    qInfo() << kDiskText << gigabytes << "GB";
    // With 5 GB free the value sent is "==the disk now is:==5GB".
    CTrackReporter::instance()->trackWithParams(
        QStringLiteral("aiRecrodCommonInfo"),
        {{QStringLiteral("disk_available_GB"),
          QStringLiteral("%1==%2GB").arg(kDiskText).arg(gigabytes)}},
        kTrackKind);

    // The record path is already set at this point, so the later check still runs and looks for a
    // file that was never asked for.
    if (m_pushUrl.isEmpty()) {
        // No address of the lesson and no setting: nothing to push to.
        qWarning() << "==no push address: the recorder is not asked to push or record";
        return;
    }
    recorder->startPush(m_pushUrl, m_recordPath);
    onPushResult(true);
}

// The start counts as pushed; the recorder's own failures come as messages.
void CObsPushThread::onPushResult(bool ok) {
    qInfo() << "==push success";
    m_state = Pushing;
    CTrackReporter::instance()->track(QStringLiteral("clrest"), kTrackKind);
    CTrackReporter::instance()->track(QStringLiteral("lorest"), kTrackKind);
    qInfo() << "push res:" << ok;
}

void CObsPushThread::checkRecordFile() {
    reportRecordCheck(m_recordPath, 0, "==replay tracker start = path is :",
                      "==replay tracker success :obsRecordFilePath", "==replay tracker failed");
}

// Static and without state, so the AI recording uses it too with its own path and log texts. The
// start event is sent at the time of the check, directly before its outcome, and not when the
// recording began.
void CObsPushThread::reportRecordCheck(const QString& path, int contentType, const char* startLog,
                                       const char* successLog, const char* failedLog) {
    CTrackReporter* tracker = CTrackReporter::instance();
    qInfo() << startLog << path;
    QMap<QString, QString> params{
        {QStringLiteral("videoContentType"), QStringLiteral("json_int|%1").arg(contentType)}};
    tracker->trackWithParams(QStringLiteral("videoRecordStart"), params, kTrackKind);
    // Only the presence of a regular file counts, not its size or content. An empty path, left
    // when no file was ever chosen, is a failure.
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        qInfo() << successLog << path;
        tracker->trackWithParams(QStringLiteral("videoRecordSuccess"), params, kTrackKind);
        return;
    }
    qInfo() << failedLog;
    params.insert(QStringLiteral("errorMessage"), QStringLiteral(""));
    tracker->trackWithParams(QStringLiteral("videoLocalFailedMessage"), params, kTrackKind);
}
