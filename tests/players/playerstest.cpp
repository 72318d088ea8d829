#include "playerstest.h"

#include "cmediaplayersdk.h"
#include "mediaplayersdk_testcontrol.h"
#include "session/ktvocore.h"
#include "sysinfo.h"

#include <QCoreApplication>

namespace PlayersTest {

SignalRecorder::SignalRecorder(CBaseMediaPlayer* player) {
    // Direct: the record keeps the emitting thread and the true order.
    const auto direct = Qt::DirectConnection;
    m_connections.push_back(QObject::connect(
        player, &CBaseMediaPlayer::sigOpenCompleted, player, [this] { add("opened", {}); },
        direct));
    m_connections.push_back(QObject::connect(
        player, &CBaseMediaPlayer::sigPlayFailed, player, [this] { add("failed", {}); }, direct));
    m_connections.push_back(QObject::connect(
        player, &CBaseMediaPlayer::sigUpdatePlayStatus, player,
        [this](bool bPlay) { add("status", {bPlay ? 1 : 0}); }, direct));
    m_connections.push_back(QObject::connect(
        player, &CBaseMediaPlayer::sigUpdatePlayPosition, player,
        [this](int64_t position) { add("position", {position}); }, direct));
    m_connections.push_back(QObject::connect(
        player, &CBaseMediaPlayer::sigPlayCompleted, player, [this] { add("completed", {}); },
        direct));
}

SignalRecorder::~SignalRecorder() {
    for (const QMetaObject::Connection& c : m_connections) QObject::disconnect(c);
}

std::vector<std::string> calls() {
    return calls(std::string());
}

std::vector<std::string> calls(const std::string& prefix) {
    std::vector<std::string> out;
    for (const KtMediaPlayerTest::JournalEntry& entry : KtMediaPlayerTest::journal()) {
        if (entry.callback) continue;
        const std::string text = entry.text();
        if (text.compare(0, prefix.size(), prefix) == 0) out.push_back(text);
    }
    return out;
}

void resetAll() {
    KtMediaPlayerTest::reset();
    CKtVoCore::instance()->m_appConfig.serverConfig.setAgoraPlayerUseSoftwareDecoding(false);
    CKtVoCore::instance()->m_appConfig.serverConfig.setVideoPlayerModeGL(false);
    KtVoPlatform::SysInfo::setProductNameFile(QString());
    CMediaPlayerSdk::resetVirtualMachineCheck();
}

void drain() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

MediaInfo video(const QString& id) {
    MediaInfo info;
    info.mediaId = id;
    info.mediaUrl = QString::fromStdString(MediaTest::media().mp4);
    info.mediaName = QStringLiteral("lesson video");
    info.spareNumber = 2;
    return info;
}

StartStudyMicroUserVideo entry(const char* id, bool completed, int viewTime) {
    StartStudyMicroUserVideo v;
    v.videoId = QString::fromLatin1(id);
    v.videoName = QStringLiteral("video ") + v.videoId;
    v.videoUrl = QString::fromStdString(MediaTest::media().mp4);
    v.videoDuration = 3;
    v.curViewTime = viewTime;
    v.viewCompleted = completed;
    return v;
}

}  // namespace PlayersTest
