// The RTC mixing back end over the media bridge and the RTC engine stand-in:
// the edge table of its state codes and commands, read from the bridge's
// journal and the back end's signals; and the audio window's deferred open.
#include "caudioplayerwidget.h"
#include "cktagoracontrol.h"
#include "cmediaplayerrtc.h"
#include "mediaplayersdk_testcontrol.h"
#include "playerstest.h"
#include "rtcsdk_testcontrol.h"
#include "session/ktvocore.h"
#include "volumeslider.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

using namespace MediaTest;
using KtGlobal::MediaAction;
using KtGlobal::MediaType;
using PlayersTest::drain;

namespace {

const char kAppId[] = "0123456789abcdef0123456789abcdef";

QStringList mixingCalls() {
    QStringList out;
    for (const KtRtcTest::JournalEntry& e : KtRtcTest::journal()) {
        const QString name = QString::fromStdString(e.name);
        if (!e.callback && (name.contains("AudioMixing") || name.contains("adjustAudioMixing")))
            out << QString::fromStdString(e.text());
    }
    return out;
}

class RtcBackEnd : public ::testing::Test {
protected:
    void SetUp() override {
        PlayersTest::resetAll();
        KtRtcTest::reset();
        CKtVoCore* core = CKtVoCore::instance();
        core->m_loginInfo.selfUser.role = QStringLiteral("TEACHER");
        ASSERT_TRUE(CKtAgoraControl::instance()->initAgoraSDK(QString::fromLatin1(kAppId), true));
        KtRtcTest::clearJournal();
        m_player = std::make_unique<CMediaPlayerRtc>();
        m_recorder = std::make_unique<PlayersTest::SignalRecorder>(m_player.get());
    }
    void TearDown() override {
        // The back end first: its release joins the threads that report into the recorder.
        m_player.reset();
        m_recorder.reset();
        CKtAgoraControl::instance()->quit();
        EXPECT_TRUE(KtRtcTest::waitForEngineThreads(scaled(10000)));
        drain();
        KtRtcTest::reset();
        CKtVoCore::instance()->m_loginInfo.selfUser.role.clear();
        PlayersTest::resetAll();
    }
    void state(int code) { m_player->onAudioMixingStateChanged(code); }
    std::unique_ptr<CMediaPlayerRtc> m_player;
    std::unique_ptr<PlayersTest::SignalRecorder> m_recorder;
};

TEST_F(RtcBackEnd, SeekBeforeTheFirstPlayingReportWaitsForIt) {
    // Remembered, and the wanted place is shown at once.
    m_player->onSeekMediaPlayer(1500);
    EXPECT_EQ(m_player->pendingSeek(), 1500);
    EXPECT_EQ(m_recorder->firstValues("position"), std::vector<int64_t>{1500});
    EXPECT_TRUE(mixingCalls().filter("setAudioMixingPosition").isEmpty());
    state(710);
    EXPECT_EQ(m_player->pendingSeek(), -1);
    EXPECT_EQ(mixingCalls().filter("setAudioMixingPosition"),
              QStringList{"setAudioMixingPosition(1500)"});
    // Once started, seeks go straight through.
    EXPECT_TRUE(m_player->seek(2500));
    EXPECT_EQ(mixingCalls().filter("setAudioMixingPosition").size(), 2);
}

TEST_F(RtcBackEnd, MuteVolumeAndTheEnginesZero) {
    struct Row {
        const char* what;
        std::function<void()> act;
        int wantVolume;  // the engine's mixing volume afterwards
    };
    const std::vector<Row> rows = {
        {"set 60", [&] { m_player->setVolume(60); }, 60},
        {"mute sends 0", [&] { m_player->setMute(true); }, 0},
        {"unmute restores the remembered volume", [&] { m_player->setMute(false); }, 60},
        {"mute again", [&] { m_player->setMute(true); }, 0},
        {"a volume while muted is heard", [&] { m_player->setVolume(30); }, 30},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.act();
        EXPECT_EQ(CKtAgoraControl::instance()->getDeviceVolume(MediaType::AUDIO_MIXING),
                  row.wantVolume);
    }
    // The engine says 0: the remembered volume answers, and that is mute.
    m_player->setVolume(45);
    CKtAgoraControl::instance()->onMediaControl(MediaAction::MIXING_VOLUME, QString(), 0);
    int volume = -1;
    EXPECT_TRUE(m_player->getVolume(volume));
    EXPECT_EQ(volume, 45);
    bool mute = false;
    EXPECT_TRUE(m_player->getMute(mute));
    EXPECT_TRUE(mute);
}

TEST_F(RtcBackEnd, PlayingReportsOpenThenStatus) {
    state(710);
    EXPECT_EQ(m_recorder->count("opened"), 1u);
    EXPECT_EQ(m_recorder->firstValues("status"), std::vector<int64_t>{1});
    EXPECT_TRUE(m_player->positionTimerActive());
    state(711);
    EXPECT_FALSE(m_player->positionTimerActive());
    state(710);
    EXPECT_EQ(m_recorder->count("opened"), 1u);
    const auto status = m_recorder->events("status");
    ASSERT_EQ(status.size(), 3u);
    EXPECT_EQ(status[1].values, std::vector<int64_t>{1});
    EXPECT_EQ(status[2].values, std::vector<int64_t>{0});
    // Codes it does not know change nothing.
    state(712);
    EXPECT_EQ(m_recorder->count("status"), 3u);
}

TEST_F(RtcBackEnd, StoppedNearTheEndShowsTheDuration) {
    struct Row {
        const char* what;
        int64_t lastPosition;
        bool durationSent;
    };
    for (const Row& row : std::vector<Row>{
             {"1 ms left", 2999, true}, {"past the end", 3100, true}, {"3 s left", 1, false}}) {
        SCOPED_TRACE(row.what);
        CMediaPlayerRtc player;
        PlayersTest::SignalRecorder recorder(&player);
        player.setReportedForTest(3000, row.lastPosition);
        player.onAudioMixingStateChanged(713);
        const auto positions = recorder.events("position");
        EXPECT_EQ(positions.size(), row.durationSent ? 1u : 0u);
        if (row.durationSent && !positions.empty()) {
            EXPECT_EQ(positions.back().values, std::vector<int64_t>{3000});
        }
        const auto status = recorder.events("status");
        ASSERT_EQ(status.size(), 1u);
        EXPECT_EQ(status.back().values, std::vector<int64_t>{1});
    }
}

TEST_F(RtcBackEnd, ChannelJoinAsksForAReplay) {
    QSignalSpy replay(m_player.get(), &CBaseMediaPlayer::sigReplayMediaPlayer);
    emit CKtAgoraControl::instance()->sigJoinChannelToMediaPlayer();
    drain();
    EXPECT_EQ(replay.count(), 1);
}

// ---- The audio window ------------------------------------------------------------------

class AudioWindow : public RtcBackEnd {
protected:
    void TearDown() override {
        delete m_window.data();
        drain();
        RtcBackEnd::TearDown();
    }
    CAudioPlayerWidget* make(bool rtc) {
        m_window = new CAudioPlayerWidget;
        m_window->setAttribute(Qt::WA_DeleteOnClose, false);
        if (rtc)
            m_window->initRtcPlayer();
        else
            m_window->initSdkPlayer();
        m_window->show();
        return m_window;
    }
    QPointer<CAudioPlayerWidget> m_window;
};

TEST_F(AudioWindow, RtcMixesAtVolume40AndOpensOnTheFirstPlayClick) {
    make(true);
    EXPECT_EQ(m_window->playerType(), 1);
    EXPECT_EQ(CKtAgoraControl::instance()->getDeviceVolume(MediaType::AUDIO_MIXING), 40);
    const QString sound = QString::fromStdString(media().wav);
    m_window->openMedia(sound, 0, true);
    // Deferred: nothing mixes until play, but the duration is asked for.
    EXPECT_FALSE(m_window->opened());
    EXPECT_TRUE(mixingCalls().filter("startAudioMixing").isEmpty());
    ASSERT_TRUE(waitFor([&] {
        drain();
        return m_window->duration() == 3000;
    }));
    // The slider chooses where the open starts, and the time label follows.
    m_window->onChangeAudioProgess(1000);
    EXPECT_EQ(m_window->startPos(), 1000);
    EXPECT_EQ(m_window->findChild<QLabel*>("time_label")->text(), "00:01/00:03");
    m_window->findChild<QPushButton*>("play_button")->click();
    EXPECT_TRUE(m_window->opened());
    const QStringList started = mixingCalls().filter("startAudioMixing");
    ASSERT_EQ(started.size(), 1);
    EXPECT_TRUE(started.first().endsWith(",1000)")) << started.first().toStdString();
    EXPECT_EQ(m_window->startPos(), 0);
}

TEST_F(AudioWindow, SdkBackEndOpensAtOnceAndTheTimeLabelClamps) {
    make(false);
    EXPECT_EQ(m_window->playerType(), 0);
    EXPECT_EQ(m_window->findChild<QLabel*>("time_label")->text(), "00:00/05:00");
    m_window->openMedia(QString::fromStdString(media().wav), 0, true);
    EXPECT_TRUE(m_window->opened());
    // Before the duration is known every position shows as 0.
    m_window->onUpdatePlayPosition(2000);
    EXPECT_EQ(m_window->findChild<QLabel*>("time_label")->text(), "00:00/00:00");
    m_window->onDuration(3000);
    m_window->onUpdatePlayPosition(9000);
    EXPECT_EQ(m_window->findChild<QLabel*>("time_label")->text(), "00:03/00:03");
}

TEST_F(AudioWindow, VolumeZeroMutesAndThePopupFollows) {
    make(true);
    m_window->onAudioVolumeChange(0);
    EXPECT_EQ(m_window->findChild<QPushButton*>("mute_button")->text(), QString(QChar(0xE721)));
    m_window->onAudioVolumeChange(55);
    EXPECT_EQ(m_window->findChild<QPushButton*>("mute_button")->text(), QString(QChar(0xE71D)));
    m_window->onBtMuteMouseEnter();
    ASSERT_TRUE(m_window->volumeTool());
    EXPECT_EQ(m_window->volumeTool()->slider()->value(), 55);
    // Muting by click closes the popup.
    m_window->onBtMuteClicked();
    drain();
    EXPECT_FALSE(m_window->volumeTool());
}

TEST_F(AudioWindow, NoClassroomWindowNoCloseMessage) {
    make(false);
    CKtVoCore::instance()->m_mainWindow = nullptr;
    m_window->setMediaId(QStringLiteral("7"));
    delete m_window.data();  // must not crash, sends nothing
    EXPECT_TRUE(m_window.isNull());
}

}  // namespace
