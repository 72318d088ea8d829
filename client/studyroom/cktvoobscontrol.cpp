/*
 * Turns the client's recorder requests into KtVoOBSMessage values and hands them to one
 * CKtVoOBSManager, which also starts and ends the recorder process. The request methods fill a
 * message and pass it through sendMessage(). Quitting takes two steps: quitRecorder() sends the
 * quit and notes the link number, then a timer calls endLink(), which acts only if that number is
 * still current.
 */
#include "cktvoobscontrol.h"

#include "cktvoobsmanager.h"
#include "obsprocessfunctions.h"
#include "recordlink.h"
#include "session/ktvocore.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSettings>
#include <QTimer>

namespace {
// A plain bool stays readable after the static control is destroyed, so finishAtAppEnd() can test
// it before it touches the instance.
bool g_controlAlive = false;
}  // namespace

CKtVoOBSControl::CKtVoOBSControl() {
    qRegisterMetaType<KtVoOBSMessage>("KtVoOBSMessage");
    m_manager = new CKtVoOBSManager;
    g_controlAlive = true;
    // The link threads must end while the application object exists.
    qAddPostRoutine(&CKtVoOBSControl::finishAtAppEnd);
}

CKtVoOBSControl::~CKtVoOBSControl() {
    g_controlAlive = false;
    delete m_manager;
}

CKtVoOBSControl* CKtVoOBSControl::instance() {
    static CKtVoOBSControl control;
    return &control;
}

void CKtVoOBSControl::finishAtAppEnd() {
    if (g_controlAlive) instance()->m_manager->finishThreads();
}

void CKtVoOBSControl::startRecorder() {
    if (isLinkEnding()) {
        qInfo() << "start record exe once the quitting link has ended";
        m_startAfterEnd = true;
    }
    m_manager->startRecordProcess();
}

void CKtVoOBSControl::quitRecorder() {
    KtVoOBSMessage quit;
    quit.type = KtVoOBSMessage::Type_Quit;
    quit.priority = 0;
    sendMessage(quit);
    const quint64 link = m_manager->linkNumber();
    // Noted only for a started link, since isLinkEnding() compares this number with the current
    // one; it is never reset, a new link number makes it stale.
    if (m_manager->isStarted()) m_endingLink = link;
    // A quit cancels a start noted before it, so the last request wins.
    m_startAfterEnd = false;
    // With the manager as context object, Qt drops the call if the manager is deleted before the
    // delay is over.
    QTimer::singleShot(RecordLink::timings().quitDelayMs, m_manager,
                       [this, link] { endLink(link); });
}

void CKtVoOBSControl::endLink(quint64 link) {
    // A quit on link 3 that fires when the manager is at link 4 leaves link 4 running.
    if (link != m_manager->linkNumber()) {
        qInfo() << "quit record exe skipped: a later start made the link";
        return;
    }
    m_manager->quitRecordProcess();
    if (!m_startAfterEnd) return;
    // Cleared before the start, so one noted request starts the recorder once.
    m_startAfterEnd = false;
    m_manager->startRecordProcess();
}

bool CKtVoOBSControl::isLinkEnding() const {
    return m_manager->isStarted() && m_endingLink == m_manager->linkNumber();
}

void CKtVoOBSControl::simpleSendQuitOBSEvent() {
    m_manager->simpleSendQuitOBSEvent();
}

bool CKtVoOBSControl::isProcessRunning(const QString& exeName) const {
    return isExeRunning(exeName);
}

void CKtVoOBSControl::sendMessage(const KtVoOBSMessage& message) {
    m_manager->sendMessage(message);
}

void CKtVoOBSControl::sendTextMessage(int type, const QString& text) {
    KtVoOBSMessage message;
    message.type = type;
    message.text1 = text;
    sendMessage(message);
}

void CKtVoOBSControl::initRecorder(uint winId) {
    // Read at each call, so changed settings reach the recorder with the next init; missing
    // switches count as off (0).
    QSettings settings(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    KtVoOBSMessage init;
    init.type = KtVoOBSMessage::Type_Init;
    init.value1 = winId;
    init.value2 = settings.value(QStringLiteral("record/compatibility"), false).toBool() ? 1 : 0;
    init.value3 = settings.value(QStringLiteral("record/mic_denoise"), false).toBool() ? 1 : 0;
    const int fps = settings.value(QStringLiteral("record/video_fps"), 0).toInt();
    // A stored 25 is sent as "fps=25"; a missing, non-numeric, zero or negative rate leaves text2
    // untouched.
    if (fps > 0) init.text2 = QStringLiteral("fps=%1").arg(fps);
    sendMessage(init);
}

void CKtVoOBSControl::setPreviewWindow(int width, int height, uint winId) {
    KtVoOBSMessage preview;
    preview.type = KtVoOBSMessage::Type_SetPreview;
    // The window id goes first in the message although it is the last parameter; width and height
    // follow.
    preview.value1 = winId;
    preview.value2 = width;
    preview.value3 = height;
    sendMessage(preview);
}

void CKtVoOBSControl::startRecord(const QString& path) {
    sendTextMessage(KtVoOBSMessage::Type_StartRecord, path);
}

void CKtVoOBSControl::startPush(const QString& pushUrl, const QString& recordPath) {
    KtVoOBSMessage push;
    push.type = KtVoOBSMessage::Type_StartPush;
    push.text1 = pushUrl;
    push.text2 = recordPath;
    sendMessage(push);
}

void CKtVoOBSControl::setMicDevice(const QString& deviceId) {
    sendTextMessage(KtVoOBSMessage::Type_SetMicDevice, deviceId);
}

// The recorder reads an empty text where these carry none.
void CKtVoOBSControl::stopRecord() {
    sendTextMessage(KtVoOBSMessage::Type_StopRecord, QLatin1String(""));
}

void CKtVoOBSControl::pauseRecord() {
    sendTextMessage(KtVoOBSMessage::Type_PauseRecord, QLatin1String(""));
}

void CKtVoOBSControl::resumeRecord() {
    sendTextMessage(KtVoOBSMessage::Type_ResumeRecord, QLatin1String(""));
}

void CKtVoOBSControl::openMic() {
    sendTextMessage(KtVoOBSMessage::Type_OpenMic, QLatin1String(""));
}
