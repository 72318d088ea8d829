#include "playerstest.h"

#include "cmediaplayersdk.h"
#include "mediaplayersdk_testcontrol.h"
#include "session/ktvocore.h"
#include "sysinfo.h"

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

}  // namespace PlayersTest
