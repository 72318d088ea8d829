// The media bridge's and network detection's events in the classroom: frames
// and levels to the tiles, publishing and subscription states to the own
// device state and tracking, the bridge's statistics to tracking, and link
// reports to the classroom's network handling.
#include "aulinmainwindow.h"

#include "api/ktnetworkrequest.h"
#include "ccameradisplaywidget.h"
#include "cktagoracontrol.h"
#include "classroomtracking.h"
#include "core/csocketcontrol.h"
#include "crealtimevoicewidget.h"
#include "cslidemsgwidget.h"
#include "cvideopkmanager.h"
#include "net/networkdetection.h"
#include "session/ktvocore.h"

#include <QDateTime>
#include <QDebug>
#include <QMap>

namespace {

using ClassroomTracking::track;
using Params = QMap<QString, QString>;

// Params holds strings only, so a number travels as text with a type prefix: "35" becomes
// "json_int|35". The value isn't checked to be a number.
QString jsonInt(const QString& value) {
    return QStringLiteral("json_int|") + value;
}

// The tracking events of the bridge's statistics codes 2 to 5.
const char* const kStatsErrorEvents[] = {"local_videoStats", "local_audioStats",
                                         "remote_videoStats", "remote_audioStats"};

// Collects the current id, the current name and the device list of one kind. reportOwnDevices()
// calls it once each for camera, speaker and microphone.
DeviceInfo currentDevice(CKtAgoraControl* agora, KtGlobal::MediaType type) {
    DeviceInfo info;
    info.currentId = agora->getCurDeviceID(type);
    switch (type) {
        case KtGlobal::MediaType::VIDEO:
            info.currentName = agora->getCurCameraName();
            break;
        case KtGlobal::MediaType::SPEAKER:
            info.currentName = agora->getCurSpeakerName();
            break;
        // MIC lands here, as would any type other than VIDEO and SPEAKER.
        default:
            info.currentName = agora->getCurMicName();
            break;
    }
    info.devices = agora->getDevicesMap(type);
    return info;
}

}  // namespace

// The bridge gives a numeric uid while the tiles know their users by text id, so the uid is turned
// into decimal text once and compared as text. A frame of the lecturer shown in the lecturer tile
// ends here and reaches neither the student tiles nor the PK.
void CAulinMainWindow::onAgoraImageRender(uint uid, QImage image) {
    const QString id = QString::number(uid);
    if (m_lecturerCamera && id == m_lecturerCamera->userId()) {
        m_lecturerCamera->renderVideoFrame(id, image);
        return;
    }
    // Each tile keeps only its own user's frames.
    for (CCameraDisplayWidget* tile : qAsConst(m_studentCameras))
        if (tile) tile->renderVideoFrame(id, image);
    // A running PK gets the frame in addition to the student tiles, not instead of them.
    CVideoPKManager* pk = CVideoPKManager::instance();
    if (pk->isPKInProgress()) pk->updateUserVideoFrame(id, image);
}

void CAulinMainWindow::onAudioVolumeIndication(uint uid, int volume, bool) {
    const QString id = QString::number(uid);
    if (m_lecturerCamera && id == m_lecturerCamera->userId()) {
        m_lecturerCamera->setAudioVolume(volume);
        return;
    }
    // Unlike renderVideoFrame(), setAudioVolume() takes no user id, so the match must be made
    // here; without it one speaker's level would show on each student tile.
    for (CCameraDisplayWidget* tile : qAsConst(m_studentCameras))
        if (tile && tile->userId() == id) tile->setAudioVolume(volume);
    if (m_realTimeVoiceWidget) m_realTimeVoiceWidget->updateUserVolume(id, volume);
    CVideoPKManager* pk = CVideoPKManager::instance();
    if (pk->isPKInProgress()) pk->updateUserAudioVolume(id, volume);
}

// Codes 0 to 3 report a device problem, 4 to 7 the own publishing, 8 to 10 the link and 11 to 14
// the subscriptions to others. An AI lesson in a flexible room logs the event and ignores it.
void CAulinMainWindow::onAgoraStateChanged(int code, QString text) {
    qInfo() << "onAgoraStateChanged :" << code << text;
    CKtVoCore* core = CKtVoCore::instance();
    if (core->isAiLesson() && core->m_courseInfo.flexibleRoom) return;
    // This range check is what lets the default branch below stand for exactly 11 to 14.
    if (code < 0 || code > 14) return;
    DeviceState& own = core->m_courseInfo.deviceState;
    switch (code) {
        case 0:
        case 1:
        case 2:
        case 3:
            showSlideMsgWidget(CSlideMsgWidget::SLIDE_DEVICE_ABNORMAL);
            break;
        case 4:
        case 5:
        case 6:
        case 7: {
            // 4 and 5 are audio, 6 and 7 video; the odd code of each pair is the success. Code 6
            // with text "17" tracks rpfailure with action localVideo and agoraErrno 17, then
            // revpublish with the same values, and sets own.video to false.
            const bool audio = code <= 5;
            const bool success = code == 5 || code == 7;
            Params params{{QStringLiteral("action"),
                           audio ? QStringLiteral("localAudio") : QStringLiteral("localVideo")}};
            if (!text.isEmpty()) params.insert(QStringLiteral("agoraErrno"), text);
            track(success ? QStringLiteral("rpsuccess") : QStringLiteral("rpfailure"), params);
            track(QStringLiteral("revpublish"), params);
            (audio ? own.audio : own.video) = success;
            // The flag is written before this call because the report sends the whole stored
            // device state.
            reportDeviceState();
            break;
        }
        case 8:
            showSlideMsgWidget(CSlideMsgWidget::SLIDE_NETWORK_FAIR);
            // Code 8 differs from 9 only by the slide message: a fair link still counts as a
            // working network.
            Q_FALLTHROUGH();
        case 9:
            own.network = true;
            reportDeviceState();
            break;
        case 10:
            // Code 10 changes no flag and just sends the stored state again.
            reportDeviceState();
            break;
        default: {  // 11 to 14: remote subscriptions
            Params params;
            if (code == 11) params.insert(QStringLiteral("action"), QStringLiteral("remoteAudio"));
            if (code == 13) params.insert(QStringLiteral("action"), QStringLiteral("remoteVideo"));
            if (!text.isEmpty()) params.insert(QStringLiteral("err"), text);
            // 12 and 14 are the successes, 11 and 13 the failures. Code 13 with text "5" sends
            // rsfailure with action remoteVideo and err 5, followed by revsubscribe with the same
            // values.
            if (code == 12 || code == 14)
                track(QStringLiteral("rssuccess"));
            else
                track(QStringLiteral("rsfailure"), params);
            track(QStringLiteral("revsubscribe"), params);
            break;
        }
    }
}

// Turns the bridge's statistics into tracking events. Codes 0, 6, 7, 8 and 10 pack two values into
// the text as "first|second"; the other codes use the text whole.
void CAulinMainWindow::onAgoraTrackStatic(int code, QString text) {
    if (code < 0 || code > 10) return;
    QString first;
    QString second;
    if (code == 0 || code == 6 || code == 7 || code == 8 || code == 10) {
        const QStringList parts = text.split(QLatin1Char('|'), Qt::SkipEmptyParts);
        // Empty parts are skipped, so "12|" counts as one value and is dropped, as is a text with
        // three. Past this point both parts exist.
        if (parts.size() != 2) {
            qWarning() << "onAgoraTrackStatic: code" << code << "wants two values, got" << text;
            return;
        }
        first = parts.at(0);
        second = parts.at(1);
    }
    CKtVoCore* core = CKtVoCore::instance();
    switch (code) {
        case 0:
            track(QStringLiteral("joincsuccess"),
                  {{QStringLiteral("user_id"), first}, {QStringLiteral("time"), jsonInt(second)}});
            // The time of the last bridge event is stamped here and at code 8, not for the
            // periodic quality figures.
            core->m_trackInfo.lastRtcEventMs = QDateTime::currentMSecsSinceEpoch();
            // The join event carries a user id; the device report goes out just when that id is
            // the own one.
            if (first == core->m_loginInfo.selfUser.userId) reportOwnDevices();
            break;
        case 1:
            track(QStringLiteral("joinc"), {{QStringLiteral("info"), text}});
            break;
        case 2:
        case 3:
        case 4:
        case 5:
            // The table starts at code 2, so code 4 reads entry 2, remote_videoStats. A code added
            // to these cases needs its entry in the table.
            track(QLatin1String(kStatsErrorEvents[code - 2]),
                  {{QStringLiteral("state"), QStringLiteral("jsonbool|false")},
                   {QStringLiteral("error"), text}});
            break;
        case 6:
            track(QStringLiteral("net_quality"), {{QStringLiteral("txQuality"), jsonInt(first)},
                                                  {QStringLiteral("rxQuality"), jsonInt(second)}});
            break;
        case 7:
            track(QStringLiteral("net_test"), {{QStringLiteral("lastmileDelay"), jsonInt(first)},
                                               {QStringLiteral("gatewayRtt"), jsonInt(second)}});
            break;
        case 8:
            track(QStringLiteral("agora_error"), {{QStringLiteral("error"), jsonInt(first)},
                                                  {QStringLiteral("result"), second},
                                                  {QStringLiteral("api"), QString()}});
            core->m_trackInfo.lastRtcEventMs = QDateTime::currentMSecsSinceEpoch();
            break;
        case 9:
            track(QStringLiteral("channel_joinError"), {{QStringLiteral("code"), text}});
            break;
        case 10:
            track(QStringLiteral("net_stats"),
                  {{QStringLiteral("code"), jsonInt(first)}, {QStringLiteral("type"), second}});
            break;
        default:
            break;
    }
}

void CAulinMainWindow::onAgoraNetworkState(KtGlobal::NetworkState state) {
    const int value = static_cast<int>(state);
    // A repeated state is dropped, which keeps the socket from getting the same report again and
    // again.
    if (value == m_lastNetworkState) return;
    m_lastNetworkState = value;
    // Only a very bad link counts as no network; unknown leaves the flag.
    if (state != KtGlobal::NetworkState::UNKNOWN)
        CKtVoCore::instance()->m_courseInfo.deviceState.network =
            state == KtGlobal::NetworkState::BAD || state == KtGlobal::NetworkState::GOOD;
    // Runs for each changed state, even when the flag stays the same, as from GOOD to BAD or on
    // UNKNOWN.
    reportDeviceState();
}

void CAulinMainWindow::onAgoraNetworkTypeChanged(bool online) {
    // The detection is told first, because applyNetworkOnline() may ask the same object whether
    // the network is online.
    CNetworkDetection::instance()->setCurNetworkStatus(online);
    applyNetworkOnline(online);
}

void CAulinMainWindow::onNetworkStatusChanged(bool online) {
    qInfo() << "onNetworkStatusChanged:" << online;
    // In the channel the bridge's own link reports decide.
    if (CKtAgoraControl::instance()->isInChannel()) return;
    applyNetworkOnline(online);
}

// Callers update the stored state first, then call this to send it as a whole. For anyone but a
// student nothing is sent, though the stored flags have changed all the same.
void CAulinMainWindow::reportDeviceState() {
    CKtVoCore* core = CKtVoCore::instance();
    if (!core->isSelfStudent()) return;
    CSocketControl::instance()->deviceStateChange(core->m_loginInfo.selfUser.userId,
                                                  core->m_courseInfo.deviceState);
}

void CAulinMainWindow::reportOwnDevices() {
    CKtNetworkRequest* request = CKtNetworkRequest::instance();
    if (!request) {
        qWarning() << "reportOwnDevices: no service API, the device report is not sent";
        return;
    }
    CKtAgoraControl* agora = CKtAgoraControl::instance();
    const DeviceInfo camera = currentDevice(agora, KtGlobal::MediaType::VIDEO);
    const DeviceInfo speaker = currentDevice(agora, KtGlobal::MediaType::SPEAKER);
    const DeviceInfo microphone = currentDevice(agora, KtGlobal::MediaType::MIC);
    // All three arguments have the same type, so the compiler won't notice a swap: the order is
    // microphone, speaker, camera.
    request->pushDeviceInfo(microphone, speaker, camera);
}
