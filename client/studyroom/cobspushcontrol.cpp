/*
 * Directs two kinds of lesson recording. The window push is handed by signals to one
 * CObsPushThread, made at the first start and kept until the end; the AI recording is started and
 * stopped through CKtAgoraControl, with a delayed check that its file exists.
 * startAiLessonRecord() sets the folder, file name and path that the check and the clock offsets
 * use afterwards, so it has to run before any offset can be written. The class also rewrites the
 * lesson's push address for the best pinged host.
 */
#include "cobspushcontrol.h"

#include "cktagoracontrol.h"
#include "cktvoobscontrol.h"
#include "cobspushthread.h"
#include "core/csocketcontrol.h"
#include "recordnames.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QDir>

#include <limits>

CObsPushControl* CObsPushControl::instance() {
    static CObsPushControl control;
    return &control;
}

CObsPushControl::CObsPushControl() {
    // Made before this one, so it is still there when this one goes at the
    // end of the process.
    CKtVoOBSControl::instance();
    m_micTimer.setSingleShot(true);
    m_micTimer.setInterval(kMicDelayMs);
    connect(&m_micTimer, &QTimer::timeout, this, &CObsPushControl::updateMicDevice);
    m_aiCheckTimer.setSingleShot(true);
    m_aiCheckTimer.setInterval(kAiCheckDelayMs);
    connect(&m_aiCheckTimer, &QTimer::timeout, this, &CObsPushControl::checkAiRecordFile);
    // Devices settle a moment after their change; a burst of changes makes one
    // follow-up 3000 ms after the last.
    connect(CKtAgoraControl::instance(), &CKtAgoraControl::sigDeviceStateChanged, this,
            [this](KtGlobal::MediaType type) {
                // start() on a running timer begins its wait again: changes at 0, 1000 and 2000 ms
                // give a single update at 5000 ms.
                if (type == KtGlobal::MediaType::MIC) m_micTimer.start();
            });
}

CObsPushControl::~CObsPushControl() {
    // Called directly, so a recorder still in use is told to quit before the worker goes; an idle
    // worker ignores it.
    if (m_worker) m_worker->onStopObsPush();
    delete m_worker;
}

// The connections are made once, together with the worker, so repeated starts don't run its slots
// twice. True means only that the request was handed over: a worker that isn't idle ignores it.
bool CObsPushControl::startObsPush() {
    if (!m_worker) {
        m_worker = new CObsPushThread;
        connect(this, &CObsPushControl::sigStartObsPush, m_worker, &CObsPushThread::onStartObsPush);
        connect(this, &CObsPushControl::sigStopObsPush, m_worker, &CObsPushThread::onStopObsPush);
        connect(this, &CObsPushControl::sigGetObsStatus, m_worker, &CObsPushThread::onGetObsStatus);
        connect(m_worker, &CObsPushThread::sigObsPushResult, this,
                &CObsPushControl::sigObsPushResult);
        connect(m_worker, &CObsPushThread::sigObsPushStoped, this,
                &CObsPushControl::onObsPushStoped);
    }
    emit sigStartObsPush();
    return true;
}

void CObsPushControl::stopObsPush() {
    emit sigStopObsPush();
}

// Has an effect only while the worker is starting; at other times the worker returns at once.
void CObsPushControl::startPushRecording() {
    if (m_worker) m_worker->startPushRecording();
}

void CObsPushControl::updateMicDevice() {
    if (!m_worker) return;
    const QString mic = CKtAgoraControl::instance()->getCurDeviceID(KtGlobal::MediaType::MIC);
    qInfo() << "== curMicDeviceIdChanged:" << mic;
    CKtVoOBSControl::instance()->setMicDevice(mic);
}

void CObsPushControl::onObsPushStoped() {}

// Reads livepushUrl but writes only pushUrlOverride, so repeated calls always begin from the
// server's address and rewrites don't pile up. An unusable result, an address without "://" or
// without a slash after the host, an unchanged host or another supplier leaves the override as it
// was.
void CObsPushControl::applyBestPushHost(const PingResultData& best) {
    if (best.host.isEmpty() || best.state != 2 || best.delayMs < 0) return;
    LivePushInfo& push = CKtVoCore::instance()->m_courseInfo.livePush;
    const QString& url = push.livepushUrl;
    const int schemeEnd = url.indexOf(QLatin1String("://"));
    if (schemeEnd < 0) return;
    const int hostStart = schemeEnd + 3;
    const int hostEnd = url.indexOf(QLatin1Char('/'), hostStart);
    if (hostEnd < 0) return;
    const QString host = url.mid(hostStart, hostEnd - hostStart);
    if (host.isEmpty() || host == best.host) return;
    if (push.liveSupplier == QLatin1String("TENCENT")) {
        QString rewritten = url;
        rewritten.replace(host, best.host, Qt::CaseSensitive);
        push.pushUrlOverride = rewritten + QStringLiteral("&txHost=") + host;
    } else if (push.liveSupplier == QLatin1String("ALIYUN")) {
        push.pushUrlOverride = url.left(hostStart) + best.host + QLatin1Char('/') + url.mid(hostStart);
    }
}

void CObsPushControl::prepareAiRecordDir() {
    m_aiRecordDir = RecordNames::lessonFolder(RecordNames::kAiRecordKind,
                                              CKtVoCore::instance()->m_courseInfo.lessonId,
                                              QDateTime::currentDateTime());
    if (RecordNames::makeFolder(m_aiRecordDir, "==mkpath failed=="))
        qInfo() << "==mkpath sucess==" << m_aiRecordDir;
}

void CObsPushControl::startAiLessonRecord() {
    const QDateTime now = QDateTime::currentDateTime();
    // Has to come first: the file name is chosen for this folder, and the offsets go to the INI
    // file inside it.
    prepareAiRecordDir();
    m_aiRecordFileName = RecordNames::freeFileName(m_aiRecordDir, now, QStringLiteral(".flv"));
    m_aiRecordPath = QDir::toNativeSeparators(m_aiRecordDir + QLatin1Char('/') + m_aiRecordFileName);
    // Another start within 30000 ms begins the wait again, and the check then looks at the newer
    // path.
    m_aiCheckTimer.start();
    qInfo() << "==startAiLessonRecord file path" << m_aiRecordPath;
    CKtAgoraControl::instance()->startLivora(m_aiRecordPath);
    CSocketControl* socket = CSocketControl::instance();
    socket->resumeLiveRecord();
    const quint64 serverMs = socket->getServerTime();
    // Both keys get a value at once, so the group has an end offset even if writeRecordEndOffset()
    // is never called; a later call writes the same key again.
    writeRecordOffset(RecordNames::kOffsetStartKey, serverMs);
    writeRecordOffset(RecordNames::kOffsetEndKey, serverMs);
}

// Leaves the folder and file name set, so an end offset that arrives after the stop still goes
// into this recording's group.
void CObsPushControl::stopAiLessonRecord() {
    qInfo() << "==stopAiLessonRecord";
    CKtAgoraControl::instance()->stopLivora();
    // The server's own meaning; both ends of the recording send it.
    CSocketControl::instance()->resumeLiveRecord();
}

void CObsPushControl::checkAiRecordFile() {
    CObsPushThread::reportRecordCheck(m_aiRecordPath, 1, "==ai tracker start = and file path is:",
                                      "==ai tracker success :startAiLessonRecord file path",
                                      "==ai tracker failed");
}

void CObsPushControl::writeRecordStartOffset(quint64 serverTimeMs) {
    writeRecordOffset(RecordNames::kOffsetStartKey, serverTimeMs);
}

void CObsPushControl::writeRecordEndOffset(quint64 serverTimeMs) {
    writeRecordOffset(RecordNames::kOffsetEndKey, serverTimeMs);
}

// Stores server time minus local time in ms, under the recording's file name as group. A server at
// 1000500 and a local clock at 1000000 give 500; a local clock that runs ahead gives a negative
// value.
void CObsPushControl::writeRecordOffset(const char* key, quint64 serverTimeMs) {
    // Before the first AI recording there is no group, and no folder, to write to.
    if (m_aiRecordFileName.isEmpty()) {
        qWarning() << "==" << key << serverTimeMs << "dropped: no AI recording yet";
        return;
    }
    // Checked before the cast below, which would turn a larger value into a negative time.
    if (serverTimeMs > quint64(std::numeric_limits<qint64>::max())) {
        qWarning() << "==" << key << "dropped: server time" << serverTimeMs << "is beyond 64 bits";
        return;
    }
    // Both sides are at least 0 and within 64 bits: the difference is too.
    const qint64 offset = qint64(serverTimeMs) - QDateTime::currentMSecsSinceEpoch();
    // One INI file serves the whole folder; the file name passed as group keeps its recordings
    // apart.
    const QString ini = m_aiRecordDir + QLatin1Char('/') + QLatin1String(RecordNames::kOffsetFileName);
    QString why;
    if (!RecordNames::writeOffset(ini, m_aiRecordFileName, key, offset, &why))
        qWarning().noquote() << "==" << key << "not written:" << why;
}
