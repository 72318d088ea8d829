#include "cagoramediaeventhandler.h"

#include "cagoramediamanager.h"
#include "cktagoracontrol.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QSettings>
#include <QThread>

#include <cmath>

using namespace agora::rtc;

namespace {

// The engine's values that the rules below name.
enum : int {
    kErrNotReady = 3,
    kErrStartCall = 21,
    kErrInvalidAppId = 101,
    kErrInvalidChannelName = 102,
    kErrSetClientRoleNotAuthorized = 119,
    kErrAdmStartRecording = 1008,
    kErrAdmStartPlayout = 1011,
    kErrVdmCameraNotAuthorized = 1601,
};

// Volume and statistics thinning.
constexpr int kVolumeReportEvery = 4;
constexpr int kHighDelayMs = 60;
constexpr int kHighDelayReports = 3;
constexpr int kNoReceiveReports = 5;
constexpr int kReceiveReports = 3;
// Compared as the single-precision constant it has always been.
constexpr double kCpuChange = static_cast<double>(0.9f);

// Event codes of sigAgoraEventNotify.
constexpr int kEventAudioStarting = 2;
constexpr int kEventVideoStarting = 3;

CKtAgoraControl* facade() {
    return CKtAgoraControl::instance();
}

void state(int code, const QString& text = QString()) {
    emit facade()->sigAgoraStateChanged(code, text);
}

void track(int code, const QString& text) {
    emit facade()->sigAgoraTrackStatic(code, text);
}

QString pair(long long first, const QString& second) {
    return QString::number(first) + QLatin1Char('|') + second;
}

QString pair(long long first, long long second) {
    return pair(first, QString::number(second));
}

QString text(const char* s) {
    return QString::fromUtf8(s ? s : "");
}

// The codes one kind of stream raises: state codes when it fails and when it
// starts, the track code of a failure, the event code of a remote start.
struct StreamCodes {
    int failedState;
    int startedState;
    int failedTrack;
    int startedEvent;
};
const StreamCodes kOwnAudio{4, 5, 3, 0};
const StreamCodes kOwnVideo{6, 7, 2, 0};
const StreamCodes kRemoteAudio{11, 12, 5, kEventAudioStarting};
const StreamCodes kRemoteVideo{13, 14, 4, kEventVideoStarting};

// Audio and video share the engine's local and remote state numbers.
constexpr bool same(int a, int b) {
    return a == b;
}
static_assert(same(LOCAL_AUDIO_STREAM_STATE_FAILED, LOCAL_VIDEO_STREAM_STATE_FAILED) &&
                  same(LOCAL_AUDIO_STREAM_STATE_RECORDING, LOCAL_VIDEO_STREAM_STATE_CAPTURING) &&
                  same(LOCAL_AUDIO_STREAM_STATE_ENCODING, LOCAL_VIDEO_STREAM_STATE_ENCODING),
              "local stream states");
static_assert(same(REMOTE_AUDIO_STATE_FAILED, REMOTE_VIDEO_STATE_FAILED) &&
                  same(REMOTE_AUDIO_STATE_STARTING, REMOTE_VIDEO_STATE_STARTING),
              "remote stream states");

void localStreamChanged(const StreamCodes& codes, int localState, int error) {
    if (localState == LOCAL_AUDIO_STREAM_STATE_FAILED) {
        state(codes.failedState, QString::number(error));
        track(codes.failedTrack, pair(localState, error));
    } else if (localState == LOCAL_AUDIO_STREAM_STATE_RECORDING ||
               localState == LOCAL_AUDIO_STREAM_STATE_ENCODING) {
        state(codes.startedState);
    }
}

void remoteStreamChanged(const StreamCodes& codes, uid_t uid, int remoteState, int reason) {
    if (remoteState == REMOTE_AUDIO_STATE_FAILED) {
        state(codes.failedState, QStringLiteral("uid:") + QString::number(uid) +
                                     QStringLiteral(",agora reason:") + QString::number(reason));
        track(codes.failedTrack, pair(remoteState, reason));
    } else if (remoteState == REMOTE_AUDIO_STATE_STARTING) {
        state(codes.startedState);
        emit facade()->sigAgoraEventNotify(static_cast<int>(uid), codes.startedEvent);
    }
}

bool statsSwitchOn() {
    return CKtVoCore::instance()->m_appConfig.serverConfig.netJudgeUseRtcStatsV2;
}

}  // namespace

CAgoraMediaEventHandler::CAgoraMediaEventHandler() : QObject(nullptr) {}

CAgoraMediaEventHandler::~CAgoraMediaEventHandler() = default;

void CAgoraMediaEventHandler::setMediaManager(CAgoraMediaManager* manager) {
    m_pMediaManager.store(manager, std::memory_order_release);
}

void CAgoraMediaEventHandler::setSelfUid(unsigned int uid) {
    m_uSelfUid.store(uid);
}

KtGlobal::NetworkState CAgoraMediaEventHandler::toNetworkState(int quality) {
    switch (quality) {
        case QUALITY_EXCELLENT:
        case QUALITY_GOOD:
        case QUALITY_POOR:
        case QUALITY_DETECTING:
            return KtGlobal::NetworkState::GOOD;
        case QUALITY_BAD:
            return KtGlobal::NetworkState::BAD;
        case QUALITY_VBAD:
        case QUALITY_DOWN:
            return KtGlobal::NetworkState::VERY_BAD;
        default:
            return KtGlobal::NetworkState::UNKNOWN;
    }
}

void CAgoraMediaEventHandler::AudioDevRecoeryAftAgoraJoin() {
    QSettings settings(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    const QString in = settings.value(QStringLiteral("device/audioindevice")).toString();
    const QString out = settings.value(QStringLiteral("device/audiooutdevice")).toString();
    qDebug().noquote() << "in AudioDevRecoeryAftAgoraJoin, get device info:" << in << out;
    CAgoraMediaManager* m = manager();
    if (!m) return;
    if (!in.isEmpty()) m->setCurDeviceWithId(KtGlobal::MediaType::MIC, in);
    if (!out.isEmpty()) m->setCurDeviceWithId(KtGlobal::MediaType::SPEAKER, out);
}

// The core is written on its own (main) thread only: the engine's callback
// thread hands the write over, as the signalling thread does. The flags go by
// atomics (the race checker sees them), the call queued by name only wakes the
// main thread, before the signals that follow, so their receivers find the
// flag set.
void CAgoraMediaEventHandler::setOwnDeviceFlag(bool audio) {
    (audio ? m_ownAudioSeen : m_ownVideoSeen).store(true, std::memory_order_release);
    if (QThread::currentThread() == CKtVoCore::instance()->thread())
        applyOwnDeviceFlags();
    else
        QMetaObject::invokeMethod(this, "applyOwnDeviceFlags", Qt::QueuedConnection);
}

void CAgoraMediaEventHandler::applyOwnDeviceFlags() {
    DeviceState& flags = CKtVoCore::instance()->m_courseInfo.deviceState;
    if (m_ownAudioSeen.exchange(false, std::memory_order_acq_rel)) flags.audio = true;
    if (m_ownVideoSeen.exchange(false, std::memory_order_acq_rel)) flags.video = true;
}

void CAgoraMediaEventHandler::onError(int err, const char* msg) {
    qDebug().noquote() << "********Agora:onError:" << err << ":" << text(msg);
    switch (err) {
        case kErrNotReady:
        case kErrStartCall:
        case kErrInvalidAppId:
        case kErrInvalidChannelName:
        case kErrSetClientRoleNotAuthorized:
            state(0);
            break;
        case kErrAdmStartRecording:
        case kErrAdmStartPlayout:
        case kErrVdmCameraNotAuthorized:
            state(3);
            break;
        default:
            break;
    }
    track(8, pair(err, text(msg)));
}

void CAgoraMediaEventHandler::onJoinChannelSuccess(const char* channel, uid_t uid, int elapsed) {
    qDebug().noquote() << "********Agora:onJoinChannelSuccess:" << text(channel) << ":" << uid;
    track(0, pair(uid, elapsed));
    if (CAgoraMediaManager* m = manager()) {
        m->m_bInChannel = true;
        // By name: the call and its arguments are copied into Qt's queue there.
        QMetaObject::invokeMethod(m, "onJoinChannelSuccess", Qt::QueuedConnection,
                                  Q_ARG(int, static_cast<int>(uid)), Q_ARG(int, elapsed));
        bool ok = false;
        const uint own = CKtVoCore::instance()->m_loginInfo.selfUser.userId.toUInt(&ok);
        if (ok && own == uid) QMetaObject::invokeMethod(m, "onGetCurDevice", Qt::QueuedConnection);
    }
    emit facade()->sigAgoraJoinChannel();
}

void CAgoraMediaEventHandler::onRejoinChannelSuccess(const char* channel, uid_t uid, int elapsed) {
    qDebug().noquote() << "********Agora:onRejoinChannelSuccess:" << text(channel) << ":" << uid;
    CAgoraMediaManager* m = manager();
    if (!m) return;
    m->m_bInChannel = true;
    emit facade()->sigAgoraJoinChannel();
}

void CAgoraMediaEventHandler::onLeaveChannel(const RtcStats& stats) {
    qDebug().noquote() << "********Agora:onLeaveChannel:";
    if (CAgoraMediaManager* m = manager()) m->m_bInChannel = false;
    emit sigLeaveChannel();
    emit facade()->sigAgoraLeaveChannel();
}

void CAgoraMediaEventHandler::onLastmileQuality(int quality) {
    emit facade()->sigTestLastmileQualityFinished(toNetworkState(quality));
}

void CAgoraMediaEventHandler::onLastmileProbeResult(const LastmileProbeResult& result) {
    if (result.state == LASTMILE_PROBE_RESULT_UNAVAILABLE) return;
    emit facade()->sigDetectNetworkFinished(result.rtt, result.uplinkReport.packetLossRate);
}

void CAgoraMediaEventHandler::onRtcStats(const RtcStats& stats) {
    if (stats.lastmileDelay != m_nLastmileDelay) {
        m_nLastmileDelay = stats.lastmileDelay;
        emit facade()->sigLastmileDelay(m_nLastmileDelay);
    }
    if (std::fabs(m_dCpuTotalUsage - stats.cpuTotalUsage) > kCpuChange) {
        m_dCpuTotalUsage = stats.cpuTotalUsage;
        emit facade()->sigAgoraCPUTotalUsage(m_dCpuTotalUsage);
    }
    if (statsSwitchOn()) {
        if (stats.rxKBitRate > 0) {
            m_nNoReceiveCount = 0;
            if (!m_bNetworkUp && ++m_nReceiveCount >= kReceiveReports) {
                // The receive count starts again only when the link next goes down.
                m_bNetworkUp = true;
                emit facade()->sigAgoraNetworkTypeChanged(true);
                track(10, QStringLiteral("1"));
                m_nNoReceiveCount = 0;
            }
        } else if (stats.rxKBitRate == 0) {
            if (++m_nNoReceiveCount >= kNoReceiveReports && m_bNetworkUp) {
                m_nReceiveCount = 0;
                m_bNetworkUp = false;
                emit facade()->sigAgoraNetworkTypeChanged(false);
                track(10, pair(0, m_nNoReceiveCount));
            }
        }
    }
    if (stats.lastmileDelay > kHighDelayMs) {
        if (++m_nHighDelayCount > kHighDelayReports) {
            m_nHighDelayCount = 0;
            if (!m_bHighDelay) state(8);
            m_bHighDelay = true;
        }
    } else {
        m_nHighDelayCount = 0;
        if (m_bHighDelay) {
            state(9);
            m_bHighDelay = false;
        }
    }
}

void CAgoraMediaEventHandler::onNetworkQuality(uid_t uid, int txQuality, int rxQuality) {
    if (uid != 0) return;
    const KtGlobal::NetworkState s = toNetworkState(txQuality);
    if (s == KtGlobal::NetworkState::UNKNOWN || s == m_eNetworkState) return;
    m_eNetworkState = s;
    emit facade()->sigNetworkState(s);
    track(6, pair(txQuality, rxQuality));
}

void CAgoraMediaEventHandler::onLocalAudioStateChanged(int localState, int error) {
    qDebug().noquote() << "Agora onLocalAudioStateChanged:" << localState << error;
    localStreamChanged(kOwnAudio, localState, error);
}

void CAgoraMediaEventHandler::onRemoteAudioStateChanged(uid_t uid, int remoteState, int reason,
                                                        int elapsed) {
    remoteStreamChanged(kRemoteAudio, uid, remoteState, reason);
}

// The own user comes as uid 0 in the first entry. Every fourth report of
// each kind is passed on: the own one with the peak of the four.
void CAgoraMediaEventHandler::onAudioVolumeIndication(const AudioVolumeInfo* speakers,
                                                      unsigned int count, int totalVolume) {
    if (!speakers) return;
    CAgoraMediaManager* m = manager();
    if (count > 0 && speakers[0].uid == 0) {
        if (totalVolume > m_nLocalMaxVolume) m_nLocalMaxVolume = totalVolume;
        if (++m_nLocalVolumeCount >= kVolumeReportEvery) {
            if (m) emit facade()->sigAudioVolumeIndication(m_uSelfUid.load(), m_nLocalMaxVolume, true);
            m_nLocalVolumeCount = 0;
            m_nLocalMaxVolume = 0;
        }
        return;
    }
    if (++m_nRemoteVolumeCount >= kVolumeReportEvery) {
        for (unsigned int i = 0; i < count; ++i) {
            if (m)
                emit facade()->sigAudioVolumeIndication(speakers[i].uid,
                                                        static_cast<int>(speakers[i].volume), false);
        }
        m_nRemoteVolumeCount = 0;
    }
}

void CAgoraMediaEventHandler::onFirstLocalVideoFrame(int width, int height, int elapsed) {
    setOwnDeviceFlag(false);
    state(10);
    if (CAgoraMediaManager* m = manager()) {
        const uint uid = m->m_uid.load();
        emit facade()->sigVideoDisplay(uid, true);
        emit facade()->sigAgoraEventNotify(static_cast<int>(uid), kEventVideoStarting);
    }
}

void CAgoraMediaEventHandler::onUserMuteVideo(uid_t uid, bool muted) {
    qDebug().noquote() << "******CAgoraMediaEventHandler::onUserMuteVideo" << uid << muted;
}

void CAgoraMediaEventHandler::onAudioDeviceStateChanged(const char* deviceId, int deviceType,
                                                        int deviceState) {
    qDebug().noquote() << "onAudioDeviceStateChanged:" << text(deviceId) << deviceType << deviceState;
    if (deviceType == AUDIO_RECORDING_DEVICE)
        emit facade()->sigDeviceStateChanged(KtGlobal::MediaType::MIC);
    else if (deviceType == AUDIO_PLAYOUT_DEVICE)
        emit facade()->sigDeviceStateChanged(KtGlobal::MediaType::SPEAKER);
}

void CAgoraMediaEventHandler::onAudioMixingStateChanged(int mixingState, int errorCode) {
    emit facade()->sigAudioMixingStateChanged(mixingState);
}

void CAgoraMediaEventHandler::onVideoDeviceStateChanged(const char* deviceId, int deviceType,
                                                        int deviceState) {
    qDebug().noquote() << "onVideoDeviceStateChanged:" << text(deviceId) << deviceType << deviceState;
    emit facade()->sigDeviceStateChanged(KtGlobal::MediaType::VIDEO);
}

void CAgoraMediaEventHandler::onLocalVideoStateChanged(int localState, int error) {
    qDebug().noquote() << "Agora onLocalVideoStateChanged:" << localState << error;
    localStreamChanged(kOwnVideo, localState, error);
}

void CAgoraMediaEventHandler::onRemoteVideoStateChanged(uid_t uid, int remoteState, int reason,
                                                        int elapsed) {
    remoteStreamChanged(kRemoteVideo, uid, remoteState, reason);
}

void CAgoraMediaEventHandler::onFirstLocalAudioFrame(int elapsed) {
    setOwnDeviceFlag(true);
    state(10);
    if (CAgoraMediaManager* m = manager())
        emit facade()->sigAgoraEventNotify(static_cast<int>(m->m_uid.load()), kEventAudioStarting);
}

void CAgoraMediaEventHandler::onConnectionStateChanged(int connectionState, int reason) {
    qDebug().noquote() << "********Agora:onConnectionStateChanged state:" << connectionState
                       << " reason:" << reason;
    if (connectionState == CONNECTION_STATE_FAILED && reason == CONNECTION_CHANGED_JOIN_FAILED)
        emit sigJoinChannelAgain();
    if (reason == CONNECTION_CHANGED_INVALID_TOKEN || reason == CONNECTION_CHANGED_TOKEN_EXPIRED)
        state(2);
}

void CAgoraMediaEventHandler::onNetworkTypeChanged(int type) {
    qDebug().noquote() << "Agora onNetworkTypeChanged:" << type;
    const bool down = type == NETWORK_TYPE_DISCONNECTED || type == NETWORK_TYPE_UNKNOWN;
    if (!statsSwitchOn()) {
        raiseNetworkType(!down, pair(type == NETWORK_TYPE_DISCONNECTED ? 0 : 1, type));
        return;
    }
    // With the statistics rule on, only the statistics take the link down.
    if (down) return;
    raiseNetworkType(true, pair(1, type));
    m_nNoReceiveCount = 0;
    m_bNetworkUp = true;
}

void CAgoraMediaEventHandler::raiseNetworkType(bool online, const QString& trackText) {
    emit facade()->sigAgoraNetworkTypeChanged(online);
    track(10, trackText);
}
