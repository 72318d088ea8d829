// The manager's object, the engine set-up and release, the client role, the
// video views, local video, mirror, loopback and screen capture.
#include "cagoramediamanager.h"

#include "cagoraaudiomanager.h"
#include "cagoracameramanager.h"
#include "cagoraeffectmanager.h"
#include "cagoramixingmanager.h"
#include "clivoraframeplugin.h"
#include "rtcsdk.h"
#include "session/ktvocore.h"
#include "session/ktvopaths.h"
#include "session/makefolder.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QSettings>

using namespace agora::rtc;

namespace {

// Capture sizes of the encoder by role: process-wide, read once when the
// manager is built.
struct CaptureSizes {
    // Both default pairs are 4:3 (320x240 and 176x132). Each side is read and checked on its own,
    // so one refused side keeps its default while the other still takes the saved value.
    int teacherWidth = 320;
    int teacherHeight = 240;
    int studentWidth = 176;
    int studentHeight = 132;
};
// Written by the manager's constructor and read by applyEncoderConfiguration, so a size edited in
// the settings file later has no effect until the next start of the process.
CaptureSizes g_captureSizes;

// Upper bound, inclusive, of a configured side: 4096 is accepted, 4097 is ignored with a warning.
constexpr int kMaxCaptureSide = 4096;

// A size that is no positive number keeps its default; the engine would
// refuse it and leave the encoder unconfigured.
void readCaptureSide(QSettings& settings, const char* key, int& side) {
    // The present value doubles as the fallback, so a missing key passes the check below and
    // assigns the default to itself without a warning. A text such as "abc" fails the conversion,
    // and "0" or "-5" fails the range check; these are logged and leave the side as it was.
    const QVariant value = settings.value(QLatin1String(key), side);
    bool ok = false;
    const int v = value.toInt(&ok);
    if (ok && v > 0 && v <= kMaxCaptureSide) {
        side = v;
        return;
    }
    qWarning().noquote() << "CAgoraMediaManager: ignoring capture size" << key << value.toString();
}

// Floors and replacement levels for the system volumes at set-up: a level under the floor is
// raised, a level at or above it is left as the user had it. A speaker level of 9 becomes 25 while
// 10 stays 10; a microphone level of 19 becomes 85 while 20 stays 20.
constexpr int kMinPlayoutVolume = 10;
constexpr int kRaisedPlayoutVolume = 25;
constexpr int kMinMicVolume = 20;
constexpr int kRaisedMicVolume = 85;
constexpr int kEncoderFrameRate = FRAME_RATE_FPS_7;

}  // namespace

CAgoraMediaManager* CAgoraMediaManager::instance() {
    // Built on the first call, by whichever thread makes it, and destroyed when the process exits
    // normally.
    static CAgoraMediaManager manager;
    return &manager;
}

// Its slots and timers run on the main thread whoever asks for it first.
CAgoraMediaManager::CAgoraMediaManager() : QObject(nullptr) {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        moveToThread(app->thread());
        // The handler is a member, not a child object, so moving the manager does not take it
        // along and it needs its own move. Without an application object both stay on the thread
        // that built them.
        m_eventHandler.moveToThread(app->thread());
    }
    // The signals are emitted on the engine's threads. The queued connection returns to the engine
    // at once and runs the slots later on the manager's thread, outside the callback.
    connect(&m_eventHandler, &CAgoraMediaEventHandler::sigJoinChannelAgain, this,
            &CAgoraMediaManager::onJoinChannelAgain, Qt::QueuedConnection);
    connect(&m_eventHandler, &CAgoraMediaEventHandler::sigLeaveChannel, this,
            &CAgoraMediaManager::onLeaveChannel, Qt::QueuedConnection);

    QSettings settings(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    readCaptureSide(settings, "device/teachercapturecamerawidth", g_captureSizes.teacherWidth);
    readCaptureSide(settings, "device/teachercapturecameraheight", g_captureSizes.teacherHeight);
    readCaptureSide(settings, "device/studentcapturecamerawidth", g_captureSizes.studentWidth);
    readCaptureSide(settings, "device/studentcapturecameraheight", g_captureSizes.studentHeight);

    m_nJoinMicVolume = 85;
    m_nMuteMicVolume = 85;
}

// The engine is quit's job; the handler and observers go with the manager.
// A process that exits without it (the X server went, say, and the toolkit
// called exit) still has the engine's threads calling the observers: they
// end first, or a frame lands in an observer already freed.
CAgoraMediaManager::~CAgoraMediaManager() {
    if (m_lpAgoraEngine) {
        m_lpAgoraEngine->release(true);
        m_lpAgoraEngine = nullptr;
    }
    // After quit the device, mixing and effect pointers are null and deleting them does nothing.
    // The plug-in is not freed by quit, so one that is still there ends here.
    delete m_pLivoraPlugin;
    delete m_pCameraManager;
    delete m_pPlaybackManager;
    delete m_pRecordingManager;
    delete m_pMixingManager;
    delete m_pEffectManager;
}

// Creates and configures the engine, or keeps the running one. A non-strict call accepts whatever
// engine is running; a strict call accepts it only under the same id, and otherwise quits it and
// starts anew. An empty id makes a strict call return false, while a non-strict one takes the
// fallback id from the core's configuration. When false is returned no engine is left and the
// stored id is empty.
bool CAgoraMediaManager::InitAgoraSDK(const QString& appId, bool strict) {
    qDebug().noquote() << "******CAgoraMediaManager::InitAgoraSDK():" << appId << strict;
    if (m_lpAgoraEngine) {
        if (!strict || appId == m_strAppId) return true;
        // Released synchronously, so the old engine has ended before a new one is created with the
        // same handler and observers. This also drops the channel flags.
        quit(true);
    }
    setupFrameProcessing();

    CKtVoCore* core = CKtVoCore::instance();
    m_strAppId = appId;
    if (m_strAppId.isEmpty()) {
        if (strict) return false;
        m_strAppId = core->m_appConfig.rtcFallbackAppId;
        qDebug().noquote() << "init sdk use fixed id" << m_strAppId;
    }

    m_lpAgoraEngine = createAgoraRtcEngine();
    if (!m_lpAgoraEngine) {
        m_strAppId.clear();
        qDebug().noquote() << "Agora:Initialization agora engine failed,error code:" << "no engine";
        return false;
    }
    // Named so that the bytes live through initialize: the context holds only a pointer into them.
    const QByteArray id = m_strAppId.toUtf8();
    RtcEngineContext context;
    context.eventHandler = &m_eventHandler;
    context.appId = id.constData();
    const int initialized = m_lpAgoraEngine->initialize(context);
    if (initialized != 0) {
        m_lpAgoraEngine->release(false);
        m_lpAgoraEngine = nullptr;
        m_strAppId.clear();
        qDebug().noquote() << "Agora:Initialization agora engine failed,error code:" << initialized;
        return false;
    }

    applyEncoderConfiguration(VIDEO_MIRROR_MODE_AUTO);
    CameraCapturerConfiguration capturer;
    capturer.preference = CAPTURER_OUTPUT_PREFERENCE_PERFORMANCE;
    m_lpAgoraEngine->setCameraCapturerConfiguration(capturer);

    m_eventHandler.setMediaManager(this);
    m_videoFrameObserver.setMediaManager(this);
    m_audioFrameObserver.setMediaManager(this);

    m_lpAgoraEngine->setChannelProfile(CHANNEL_PROFILE_LIVE_BROADCASTING);
    // The engine's role and the manager's own flag are set side by side, because setBroadCastRole
    // does not touch the engine. Whoever is not the teacher starts as audience.
    if (core->isSelfTeacher()) {
        m_lpAgoraEngine->setClientRole(CLIENT_ROLE_BROADCASTER);
        setBroadCastRole(true);
    } else {
        m_lpAgoraEngine->setClientRole(CLIENT_ROLE_AUDIENCE);
        setBroadCastRole(false);
    }
    m_lpAgoraEngine->enableVideo();

    // "<program>/Resources" + "./../logs" is the logs folder of the program.
    m_strLogFileName = QStringLiteral("agora_") + core->m_appConfig.sessionTimeStamp +
                       core->getClientLoginShortType() + QStringLiteral(".log");
    const QString logDir = KtVoCore::joinPath(core->getDataPath(), QStringLiteral("./../logs"));
    if (!KtVoCore::makeFolder(logDir)) qWarning().noquote() << "CAgoraMediaManager: cannot create" << logDir;
    const QString logPath = QDir::toNativeSeparators(logDir + QLatin1Char('/') + m_strLogFileName);
    RtcEngineParameters parameters(m_lpAgoraEngine);
    parameters.setLogFile(logPath.toUtf8().constData());
    parameters.setLocalVideoMirrorMode(VIDEO_MIRROR_MODE_DISABLED);
    parameters.setParameters("{\"che.audio.enable.agc\":false}");

    void* media = nullptr;
    const int queried = m_lpAgoraEngine->queryInterface(AGORA_IID_MEDIA_ENGINE, &media);
    auto* mediaEngine = static_cast<agora::media::IMediaEngine*>(media);
    // Without the media interface the query's own result stands in for the registration's. A
    // failed registration is logged and set-up carries on, so a true return does not prove that
    // the observers receive frames.
    const int video = mediaEngine ? mediaEngine->registerVideoFrameObserver(&m_videoFrameObserver)
                                  : queried;
    if (video != 0)
        qDebug().noquote() << "********Agora:Register video frame observer failed,error code:" << video;
    const int audio = mediaEngine ? mediaEngine->registerAudioFrameObserver(&m_audioFrameObserver)
                                  : queried;
    if (audio != 0)
        qDebug().noquote() << "********Agora:Register audio frame observer failed,error code:" << audio;
    if (mediaEngine) mediaEngine->release();

    // Created only when absent, but handed the engine every time: quit deletes these managers
    // along with the engine, so a later set-up builds new ones for the new engine.
    if (!m_pCameraManager) m_pCameraManager = new CAgoraCameraManager;
    if (!m_pPlaybackManager) m_pPlaybackManager = new CAgoraAudioManager(false);
    if (!m_pRecordingManager) m_pRecordingManager = new CAgoraAudioManager(true);
    if (!m_pMixingManager) m_pMixingManager = new CAgoraMixingManager;
    if (!m_pEffectManager) m_pEffectManager = new CAgoraEffectManager;
    m_pCameraManager->Init(m_lpAgoraEngine);
    m_pPlaybackManager->Init(m_lpAgoraEngine);
    m_pRecordingManager->Init(m_lpAgoraEngine);
    m_pMixingManager->Init(m_lpAgoraEngine);
    m_pEffectManager->Init(m_lpAgoraEngine);

    m_pPlaybackManager->SetSystemMute(false);
    const int playoutVolume = m_pPlaybackManager->GetSystemVolume();
    if (playoutVolume < kMinPlayoutVolume) m_pPlaybackManager->SetSystemVolume(kRaisedPlayoutVolume);
    m_pPlaybackManager->SetMute(false);
    m_pPlaybackManager->SetVolume(100);
    qDebug().noquote() << "init device: InitMicMute:" << " InitMicVolume:" << " SysPlayoutVolume:"
                       << playoutVolume;
    setDeviceMute(KtGlobal::MediaType::MIC, false);
    if (m_pRecordingManager->GetSystemVolume() < kMinMicVolume)
        m_pRecordingManager->SetSystemVolume(kRaisedMicVolume);

    enableAudioVolumeIndication(true);
    m_lpAgoraEngine->setMixedAudioFrameParameters(44100, 1024);

    int build = 0;
    const char* version = m_lpAgoraEngine->getVersion(&build);
    qDebug().noquote() << "********InitAgoraSDK Success,sdk version:" << QString::fromUtf8(version)
                       << build;
    return true;
}

bool CAgoraMediaManager::isInitialized() const {
    return m_lpAgoraEngine != nullptr;
}

// Releases the engine and what depends on it; harmless when nothing is running. The app id is
// kept, which does not hinder the next InitAgoraSDK: with no engine it never compares ids.
void CAgoraMediaManager::quit(bool sync) {
    qDebug().noquote() << "******CAgoraMediaManager::quit():" << sync;
    // Has to come first: setLoopbackEnable returns early without an engine, and the flag would
    // then stay on into the next one.
    setLoopbackEnable(false);
    // The managers were given the engine pointer in Init, so they go before the engine does.
    delete m_pCameraManager;
    m_pCameraManager = nullptr;
    delete m_pPlaybackManager;
    m_pPlaybackManager = nullptr;
    delete m_pRecordingManager;
    m_pRecordingManager = nullptr;
    delete m_pMixingManager;
    m_pMixingManager = nullptr;
    delete m_pEffectManager;
    m_pEffectManager = nullptr;
    if (m_lpAgoraEngine) {
        m_lpAgoraEngine->release(sync);
        m_lpAgoraEngine = nullptr;
    }
    // The released engine raises no leave event: without this a later join
    // would take itself for a rejoin and wait for a leave that never comes.
    m_bInChannel = false;
    m_bRejoining = false;
}

// Only records the role for isBroadCastRole; the caller changes the engine's client role itself.
void CAgoraMediaManager::setBroadCastRole(bool broadcaster) {
    qDebug().noquote() << "setBroadCastRole -> " << broadcaster;
    m_bIsBroadCastRole = broadcaster;
}

bool CAgoraMediaManager::isBroadCastRole() const {
    return m_bIsBroadCastRole;
}

void CAgoraMediaManager::setLocalVideoView(void* view) {
    qDebug().noquote() << "********agora setLocalVideoView ,is null:" << (view == nullptr);
    if (!m_lpAgoraEngine) return;
    m_lpAgoraEngine->setupLocalVideo(VideoCanvas(view, RENDER_MODE_FIT, m_uid));
}

void CAgoraMediaManager::setRemoteVideoView(uint uid, void* view) {
    if (!m_lpAgoraEngine) return;
    m_lpAgoraEngine->setupRemoteVideo(VideoCanvas(view, RENDER_MODE_FIT, uid));
}

// Selects the current camera again with capture stopped, then leaves video on or off as asked.
// With the camera muted only the device is selected and the argument has no effect. Unmuted, true
// gives off, select, on; false gives off, select, off.
void CAgoraMediaManager::enableLocalVideo(bool enabled) {
    if (!m_pCameraManager) return;
    const QString camera = m_pCameraManager->GetCurCameraName();
    // Read once before anything is switched, so both switches below follow the same answer.
    const bool off = m_pCameraManager->IsMute();
    if (!off) switchLocalVideo(false);
    if (!camera.isEmpty()) m_pCameraManager->SetCurDevice(camera);
    if (!off) switchLocalVideo(enabled);
}

// Sets the observer's mirror flag and the encoder's mirroring together, whereas setEncoderMirror
// changes only the latter. After setVideoMirror(true) and setEncoderMirror(false), m_bMirror is
// still true and the encoder is set to disabled.
void CAgoraMediaManager::setVideoMirror(bool mirror) {
    if (!m_lpAgoraEngine) return;
    m_videoFrameObserver.m_bMirror = mirror;
    setEncoderMirror(mirror);
}

void CAgoraMediaManager::setEncoderMirror(bool mirror) {
    if (!m_lpAgoraEngine) return;
    m_videoFrameObserver.m_bEncoderMirror = mirror;
    // The mirror mode is part of the encoder configuration, so the whole of it is sent again. The
    // automatic mode from set-up is replaced by an explicit one here.
    applyEncoderConfiguration(mirror ? VIDEO_MIRROR_MODE_ENABLED : VIDEO_MIRROR_MODE_DISABLED);
}

void CAgoraMediaManager::setLoopbackEnable(bool enabled) {
    if (!m_lpAgoraEngine) return;
    // Holds what was last asked for while an engine existed; the engine's answer is not looked at.
    m_bLoopbackEnable = enabled;
    qDebug().noquote() << "setLoopbackEnable : " << enabled;
    RtcEngineParameters(m_lpAgoraEngine).enableLoopbackRecording(enabled);
}

bool CAgoraMediaManager::isLoopbackEnable() const {
    return m_bLoopbackEnable;
}

void CAgoraMediaManager::onOpenScreenCapture(int x, int y, int width, int height) {
    if (!m_lpAgoraEngine) return;
    Rectangle screen;
    screen.x = x;
    screen.y = y;
    screen.width = width;
    screen.height = height;
    ScreenCaptureParameters capture;
    // The requested output size is fixed, whatever the rectangle: a 2560x1440 screen is also asked
    // for at 1920x1080. The low frame rate goes with the details hint below, which favours sharp
    // content over smooth motion.
    capture.dimensions = {1920, 1080};
    capture.frameRate = 5;
    capture.bitrate = STANDARD_BITRATE;
    capture.captureMouseCursor = true;
    m_lpAgoraEngine->startScreenCaptureByScreenRect(screen, Rectangle(), capture);
    m_lpAgoraEngine->setScreenCaptureContentHint(CONTENT_HINT_DETAILS);
}

QString CAgoraMediaManager::getLogFileName() const {
    return m_strLogFileName;
}

void CAgoraMediaManager::switchLocalVideo(bool on) {
    // Uses the engine unchecked. enableLocalVideo tests the camera manager instead, which set-up
    // creates after the engine and quit deletes before it.
    RtcEngineParameters(m_lpAgoraEngine).enableLocalVideo(on);
}

// The set-up's encoder: capture size by role, 7 frames per second.
void CAgoraMediaManager::applyEncoderConfiguration(int mirrorMode) {
    VideoEncoderConfiguration config;
    config.dimensions = {640, 480};
    config.frameRate = FRAME_RATE_FPS_15;
    config.minFrameRate = -1;
    config.bitrate = STANDARD_BITRATE;
    config.minBitrate = DEFAULT_MIN_BITRATE;
    config.orientationMode = ORIENTATION_MODE_ADAPTIVE;
    config.degradationPreference = MAINTAIN_QUALITY;
    config.mirrorMode = static_cast<VIDEO_MIRROR_MODE_TYPE>(mirrorMode);
    // Asked on each call, so a changed role takes effect the next time the configuration is
    // applied. Anyone who is not a student gets the teacher's size.
    const bool student = CKtVoCore::instance()->isSelfStudent();
    config.dimensions.width = student ? g_captureSizes.studentWidth : g_captureSizes.teacherWidth;
    config.dimensions.height = student ? g_captureSizes.studentHeight : g_captureSizes.teacherHeight;
    config.frameRate = kEncoderFrameRate;
    // Callers make sure that the engine exists before coming here. With default settings a student
    // sends 176x132 and others 320x240, both at 7 frames per second.
    m_lpAgoraEngine->setVideoEncoderConfiguration(config);
}
