// Whose remote streams the client receives and whether the own user
// broadcasts, as the classroom asks. Runs on the main thread.
#include "cagoramediamanager.h"

#include "cktagoracontrol.h"
#include "rtcsdk.h"
#include "session/ktvocore.h"

#include <QDebug>

using namespace agora::rtc;

namespace {

using Type = KtGlobal::SubscribeType;

// Event codes of sigAgoraEventNotify raised for a subscribed stream.
constexpr int kEventAudio = 0;
constexpr int kEventVideo = 1;
constexpr int kAudio = 0;
constexpr int kVideo = 1;

bool touchesAudio(Type type) {
    return type == Type::USER_LIST || type == Type::AUDIO;
}

bool touchesVideo(Type type) {
    return type == Type::USER_LIST || type == Type::VIDEO;
}

// A user id that is no decimal number gives uid 0.
uint uidOf(const KtUserInfo& user) {
    bool ok = false;
    const uint uid = user.userId.toUInt(&ok);
    return ok ? uid : 0;
}

bool isOwn(const KtUserInfo& user) {
    return CKtVoCore::instance()->isSelf(user.userId);
}

// The push tag for the own id, the pull tag for anyone else.
void streamEvent(bool video, uint uid) {
    const QString id = QString::number(uid);
    const bool own = CKtVoCore::instance()->isSelf(id);
    const char* tag = video ? (own ? "video_push_start" : "video_pull_start")
                            : (own ? "audio_push_start" : "audio_pull_start");
    emit CKtAgoraControl::instance()->sigAgoraStreamEvent(QString::fromLatin1(tag), id);
}

void eventNotify(uint uid, int code) {
    emit CKtAgoraControl::instance()->sigAgoraEventNotify(static_cast<int>(uid), code);
}

bool containsUser(const QList<KtUserInfo>& users, const QString& userId) {
    for (const KtUserInfo& u : users)
        if (u.userId == userId) return true;
    return false;
}

}  // namespace

void CAgoraMediaManager::subscribeControl(KtGlobal::SubscribeType type, QList<KtUserInfo> users) {
    qDebug().noquote() << "agora subscribeControl:" << static_cast<int>(type) << users.size();
    CKtVoCore* core = CKtVoCore::instance();
    if (core->isAiLesson() && core->m_courseInfo.progress == QLatin1String("IN_LESSON") &&
        core->m_appConfig.serverConfig.openAiPlayerWin)
        return;
    if (!m_lpAgoraEngine) return;

    switch (type) {
        case Type::LECTURER:
            if (users.isEmpty()) {
                cancelSubscribe(Type::USER_LIST, m_lecturer);
            } else if (users.first().userId == m_lecturer.userId) {
                updateSubscribe(Type::USER_LIST, m_lecturer, users.first());
            } else {
                cancelSubscribe(Type::USER_LIST, m_lecturer);
                m_lecturer = users.first();
                subscribe(Type::USER_LIST, m_lecturer);
            }
            break;
        case Type::USER_LIST:
            for (int i = m_onStageUsers.size() - 1; i >= 0; --i) {
                if (containsUser(users, m_onStageUsers[i].userId)) continue;
                if (m_onStageUsers[i].userId != m_lecturer.userId)
                    cancelSubscribe(Type::USER_LIST, m_onStageUsers[i]);
                m_onStageUsers.removeAt(i);
            }
            addSubscribe(Type::USER_LIST, users);
            break;
        case Type::AUDIO:
        case Type::VIDEO:
            addSubscribe(type, users);
            break;
    }
}

void CAgoraMediaManager::addSubscribe(KtGlobal::SubscribeType type,
                                      const QList<KtUserInfo>& users) {
    qDebug().noquote() << "agora addSubscribe :" << static_cast<int>(type) << users.size();
    for (const KtUserInfo& u : users) {
        if (u.userId == m_lecturer.userId) {
            updateSubscribe(type, m_lecturer, u);
            continue;
        }
        const bool own = isOwn(u);
        bool matched = false;
        if (!own) {
            for (KtUserInfo& entry : m_onStageUsers) {
                if (entry.userId != u.userId) continue;
                updateSubscribe(type, entry, u);
                matched = true;
            }
        }
        if (own || !matched) {
            m_onStageUsers.append(u);
            subscribe(type, m_onStageUsers.last());
        }
    }
}

void CAgoraMediaManager::subscribe(KtGlobal::SubscribeType type, KtUserInfo& user) {
    qDebug().noquote() << "agora subscribe : subscribe:" << static_cast<int>(type) << user.userId
                       << user.onMic << user.onVideo;
    if (!m_lpAgoraEngine || user.userId.isEmpty()) return;
    const uint uid = uidOf(user);
    const bool own = isOwn(user);

    if (type == Type::USER_LIST && own) {
        m_lpAgoraEngine->setClientRole(CLIENT_ROLE_BROADCASTER);
        setBroadCastRole(true);
        eventNotify(uid, kEventAudio);
        eventNotify(uid, kEventVideo);
        streamEvent(false, uid);
        streamEvent(true, uid);
    }
    if (touchesAudio(type)) {
        if (own) {
            if (!m_bIsBroadCastRole) {
                m_lpAgoraEngine->setClientRole(CLIENT_ROLE_BROADCASTER);
                setBroadCastRole(true);
            }
        } else {
            m_lpAgoraEngine->muteRemoteAudioStream(uid, !user.onMic);
            emitStreamTag(kAudio, !user.onMic, user);
            if (user.onMic) {
                eventNotify(uid, kEventAudio);
                streamEvent(false, uid);
            }
        }
    }
    if (touchesVideo(type)) {
        if (own) {
            m_videoFrameObserver.m_bSelfVideoOn = user.onVideo;
            if (!m_bIsBroadCastRole) {
                m_lpAgoraEngine->setClientRole(CLIENT_ROLE_BROADCASTER);
                setBroadCastRole(true);
            }
        } else {
            m_lpAgoraEngine->muteRemoteVideoStream(uid, !user.onVideo);
            emitStreamTag(kVideo, !user.onVideo, user);
            if (user.onVideo) {
                eventNotify(uid, kEventVideo);
                streamEvent(true, uid);
            }
        }
    }
}

void CAgoraMediaManager::updateSubscribe(KtGlobal::SubscribeType type, KtUserInfo& kept,
                                         const KtUserInfo& now) {
    qDebug().noquote() << "agora subscribe : updateSubscribe:" << static_cast<int>(type)
                       << kept.userId << kept.onMic << kept.onVideo << now.userId << now.onMic
                       << now.onVideo;
    if (kept.userId != now.userId) return;
    // An empty id (an empty lecturer slot) names nobody.
    if (!m_lpAgoraEngine || kept.userId.isEmpty()) return;
    const uint uid = uidOf(kept);

    if (touchesAudio(type)) {
        kept.onMic = now.onMic;
        m_lpAgoraEngine->muteRemoteAudioStream(uid, !kept.onMic);
        emitStreamTag(kAudio, !kept.onMic, kept);
        if (kept.onMic) {
            eventNotify(uid, kEventAudio);
            streamEvent(false, uid);
        }
    }
    if (touchesVideo(type)) {
        kept.onVideo = now.onVideo;
        if (isOwn(kept)) {
            m_videoFrameObserver.m_bSelfVideoOn = kept.onVideo;
        } else {
            m_lpAgoraEngine->muteRemoteVideoStream(uid, !kept.onVideo);
            emitStreamTag(kVideo, !kept.onVideo, kept);
            if (kept.onVideo) {
                eventNotify(uid, kEventVideo);
                streamEvent(true, uid);
            }
        }
    }
}

void CAgoraMediaManager::cancelSubscribe(KtGlobal::SubscribeType type, KtUserInfo& kept) {
    qDebug().noquote() << "agora subscribe : cancelSubscribe:" << static_cast<int>(type)
                       << kept.userId;
    if (!m_lpAgoraEngine || kept.userId.isEmpty()) return;
    const uint uid = uidOf(kept);
    const bool own = isOwn(kept);

    if (type == Type::USER_LIST && own && !CKtVoCore::instance()->isSelfTeacher()) {
        m_lpAgoraEngine->setClientRole(CLIENT_ROLE_AUDIENCE);
        setBroadCastRole(false);
    }
    if (touchesAudio(type)) {
        m_lpAgoraEngine->muteRemoteAudioStream(uid, true);
        emitStreamTag(kAudio, true, kept);
    }
    if (touchesVideo(type)) {
        if (own) {
            m_videoFrameObserver.m_bSelfVideoOn = false;
        } else {
            m_lpAgoraEngine->muteRemoteVideoStream(uid, true);
            emitStreamTag(kVideo, true, kept);
        }
    }
    kept.onMic = false;
    kept.onVideo = false;
}

void CAgoraMediaManager::emitStreamTag(int kind, bool ended, const KtUserInfo& user) {
    const char* tag = kind == kVideo ? (ended ? "video_steam_end" : "video_steam_start")
                                     : (ended ? "audio_steam_end" : "audio_steam_start");
    emit CKtAgoraControl::instance()->sigAgoraSubscribeEvent(QString::fromLatin1(tag), user.userId,
                                                             user.role);
}
