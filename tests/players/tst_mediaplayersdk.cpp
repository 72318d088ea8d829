// The SDK back end over the media player stand-in: open, the 100 ms settle,
// pending play and seek, one seek in flight, completion, the re-applied volume
// and mute, the virtual-machine rule, refused calls, no player and release.
#include "cmediaplayersdk.h"
#include "mediaplayersdk_testcontrol.h"
#include "playerstest.h"
#include "session/ktvocore.h"
#include "sysinfo.h"

#include "ktvotest.h"
#include "logcapture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QThread>

#include <algorithm>
#include <memory>

using namespace MediaTest;
using PlayersTest::calls;
using PlayersTest::SignalRecorder;
namespace Control = KtMediaPlayerTest;

namespace {

bool has(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

std::string joined(const std::vector<std::string>& list) {
    std::string out;
    for (const std::string& s : list) out += s + " ";
    return out;
}

class SdkBackEnd : public ::testing::Test {
protected:
    void SetUp() override {
        PlayersTest::resetAll();
        ASSERT_FALSE(media().mp4.empty());
    }
    void TearDown() override {
        // The back end first: its release joins the threads that report into the recorder.
        m_player.reset();
        m_recorder.reset();
        EXPECT_TRUE(Control::waitForThreads(scaled(10000)));
        PlayersTest::resetAll();
    }
    CMediaPlayerSdk* make() {
        m_player = std::make_unique<CMediaPlayerSdk>();
        m_recorder = std::make_unique<SignalRecorder>(m_player.get());
        return m_player.get();
    }
    // Opened, paused and settled: no position reports run by themselves.
    CMediaPlayerSdk* openSettled() {
        CMediaPlayerSdk* p = make();
        EXPECT_TRUE(p->open(QString::fromStdString(media().mp4), 0));
        EXPECT_FALSE(p->pause());
        EXPECT_TRUE(waitFor([&] { return m_recorder->count("opened") == 1; }));
        settle();
        return p;
    }
    // Waits out the 100 ms settle (it runs on this thread's event loop).
    void settle() {
        const auto start = Clock::now();
        waitFor([&] { return msSince(start) > 150; }, 2000);
    }
    std::unique_ptr<CMediaPlayerSdk> m_player;
    std::unique_ptr<SignalRecorder> m_recorder;
};

}  // namespace

TEST_F(SdkBackEnd, PlayRightAfterOpenStartsAfterTheSettleAndPlaysToTheEnd) {
    CMediaPlayerSdk* p = make();
    EXPECT_TRUE(p->open(QString::fromStdString(media().mp4), 0));
    EXPECT_FALSE(p->play());  // remembered
    EXPECT_TRUE(calls("play").empty());
    ASSERT_TRUE(waitFor([&] { return m_recorder->count("opened") == 1; }));
    const auto opened = m_recorder->events("opened").front().at;
    ASSERT_TRUE(waitFor([&] { return !calls("play").empty(); }));
    // Allow 5 % early firing of the 100 ms settle.
    EXPECT_GE(msSince(opened), 95);
    EXPECT_TRUE(p->isPlaying());
    ASSERT_TRUE(waitFor([&] { return m_recorder->count("completed") == 1; }, 15000));
    EXPECT_TRUE(p->isCompleted());
    // Status: opening (true), opened (true), playing (false), completed (true).
    const std::vector<int64_t> status = m_recorder->firstValues("status");
    ASSERT_GE(status.size(), 4u);
    EXPECT_EQ(status[status.size() - 2], 0);
    EXPECT_EQ(status.back(), 1);
    EXPECT_GT(m_recorder->count("position"), 3u);
    int64_t duration = 0;
    EXPECT_TRUE(p->getDuration(duration));
    EXPECT_NEAR(double(duration), 3000.0, 100.0);
}

TEST_F(SdkBackEnd, TheLaterRequestBeforeTheSettleWins) {
    struct Row {
        const char* name;
        bool pauseFirst;
        bool expectPlay;
    };
    const Row rows[] = {{"pause then play", true, true}, {"play then pause", false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Control::clearJournal();
        CMediaPlayerSdk* p = make();
        EXPECT_TRUE(p->open(QString::fromStdString(media().mp4), 0));
        if (row.pauseFirst) {
            EXPECT_FALSE(p->pause());
            EXPECT_FALSE(p->play());
        } else {
            EXPECT_FALSE(p->play());
            EXPECT_FALSE(p->pause());
        }
        ASSERT_TRUE(waitFor([&] { return m_recorder->count("opened") == 1; }));
        settle();
        EXPECT_EQ(!calls("play").empty(), row.expectPlay) << joined(calls());
        EXPECT_TRUE(calls("pause").empty());  // a remembered pause calls nothing
        EXPECT_EQ(p->isPlaying(), row.expectPlay);
        // The back end first: its release joins the threads that report into the recorder.
        m_player.reset();
        m_recorder.reset();
    }
}

TEST_F(SdkBackEnd, OnlyTheLastSeekBeforeTheOpenIsIssued) {
    Control::changeKnobs([](Control::Knobs& k) { k.openDelayMs = 200; });
    CMediaPlayerSdk* p = make();
    EXPECT_TRUE(p->open(QString::fromStdString(media().mp4), 0));
    EXPECT_FALSE(p->seek(5000));
    EXPECT_FALSE(p->seek(8000));
    EXPECT_FALSE(p->pause());
    ASSERT_TRUE(waitFor([&] { return m_recorder->count("opened") == 1; }));
    EXPECT_TRUE(calls("seek").empty());
    ASSERT_TRUE(waitFor([&] { return !calls("seek").empty(); }));
    EXPECT_EQ(calls("seek"), std::vector<std::string>{"seek(8000)"});
    // Past the end: the error readies the back end, so a later seek goes out
    // (at once, or when the error arrives).
    p->seek(0);
    EXPECT_TRUE(waitFor([&] { return has(calls("seek"), "seek(0)"); })) << joined(calls());
}

TEST_F(SdkBackEnd, ASeekDuringASeekWaitsForTheRunningOnesEvent) {
    Control::changeKnobs([](Control::Knobs& k) { k.holdSeekEvents = true; });
    CMediaPlayerSdk* p = openSettled();
    Control::clearJournal();
    EXPECT_TRUE(p->seek(1000));
    EXPECT_FALSE(p->seek(2000));
    EXPECT_FALSE(p->seek(1500));  // replaces 2000
    EXPECT_EQ(calls("seek"), std::vector<std::string>{"seek(1000)"});
    // Positions of the old place while the seek runs are dropped.
    m_recorder->clear();
    ASSERT_TRUE(Control::firePositionChanged(p->sdkPlayer(), 123));
    ASSERT_TRUE(Control::waitForEvents(p->sdkPlayer(), scaled(5000)));
    EXPECT_EQ(m_recorder->count("position"), 0u);
    ASSERT_TRUE(
        Control::firePlayerEvent(p->sdkPlayer(), KtMediaPlayer::PLAYER_EVENT_SEEK_COMPLETE));
    ASSERT_TRUE(Control::waitForEvents(p->sdkPlayer(), scaled(5000)));
    EXPECT_EQ(calls("seek"), (std::vector<std::string>{"seek(1000)", "seek(1500)"}));
    // An error ends the second one just the same.
    ASSERT_TRUE(Control::firePlayerEvent(p->sdkPlayer(), KtMediaPlayer::PLAYER_EVENT_SEEK_ERROR));
    ASSERT_TRUE(Control::waitForEvents(p->sdkPlayer(), scaled(5000)));
    ASSERT_TRUE(Control::firePositionChanged(p->sdkPlayer(), 1600));
    ASSERT_TRUE(Control::waitForEvents(p->sdkPlayer(), scaled(5000)));
    // Positions flow again. The core's own report of a place it sought may
    // come in too, late on a loaded machine; the old place's never does.
    const std::vector<int64_t> after = m_recorder->firstValues("position");
    EXPECT_TRUE(std::count(after.begin(), after.end(), 1600) == 1) << ::testing::PrintToString(after);
    EXPECT_TRUE(std::count(after.begin(), after.end(), 123) == 0) << ::testing::PrintToString(after);
    EXPECT_TRUE(p->seek(-300));
    EXPECT_EQ(calls("seek").back(), "seek(0)");
}

TEST_F(SdkBackEnd, ARefusedSeekReadiesTheNextAtOnce) {
    CMediaPlayerSdk* p = openSettled();
    Control::changeKnobs([](Control::Knobs& k) { k.refused = {"seek"}; });
    KtVoTest::LogCapture log;
    EXPECT_FALSE(p->seek(1000));
    EXPECT_TRUE(log.contains("=====CMediaPlayerSdk::seek::fail"));
    Control::changeKnobs([](Control::Knobs& k) { k.refused.clear(); });
    EXPECT_TRUE(p->seek(1000));
}

TEST_F(SdkBackEnd, CompletionSendsTheDurationOnlyWithTwoMsOrLessLeft) {
    struct Row {
        int64_t left;
        bool durationSent;
    };
    const Row rows[] = {{0, true}, {2, true}, {3, false}, {-5, true}};
    CMediaPlayerSdk* p = openSettled();
    int64_t duration = 0;
    ASSERT_TRUE(p->getDuration(duration));
    ASSERT_GT(duration, 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.left);
        ASSERT_TRUE(Control::firePositionChanged(p->sdkPlayer(), duration - row.left));
        ASSERT_TRUE(Control::waitForEvents(p->sdkPlayer(), scaled(5000)));
        m_recorder->clear();
        ASSERT_TRUE(Control::fireStateChanged(p->sdkPlayer(), 5));
        ASSERT_TRUE(Control::waitForEvents(p->sdkPlayer(), scaled(5000)));
        std::vector<std::string> names;
        for (const Event& e : m_recorder->events()) names.push_back(e.name);
        const std::vector<std::string> expected =
            row.durationSent ? std::vector<std::string>{"position", "status", "completed"}
                             : std::vector<std::string>{"status", "completed"};
        EXPECT_EQ(names, expected);
        if (row.durationSent) {
            EXPECT_EQ(m_recorder->firstValues("position").front(), duration);
        }
    }
}

TEST_F(SdkBackEnd, VolumeAndMuteAreAppliedAgainWhenAnOpenCompletes) {
    CMediaPlayerSdk* p = openSettled();
    EXPECT_TRUE(p->setVolume(30));
    EXPECT_TRUE(p->setMute(true));
    Control::clearJournal();
    m_recorder->clear();
    EXPECT_TRUE(p->open(QString::fromStdString(media().wav), 0));
    ASSERT_TRUE(waitFor([&] { return m_recorder->count("opened") == 1; }));
    const std::vector<std::string> all = calls();
    EXPECT_TRUE(has(all, "adjustPlayoutVolume(30)")) << joined(all);
    EXPECT_TRUE(has(all, "mute(true)")) << joined(all);
    int volume = 0;
    bool muted = false;
    EXPECT_TRUE(p->getVolume(volume));
    EXPECT_TRUE(p->getMute(muted));
    EXPECT_EQ(volume, 30);
    EXPECT_TRUE(muted);
}

TEST_F(SdkBackEnd, SoftwareDecodingOnVirtualMachinesOrBySwitch) {
    struct Row {
        const char* product;
        bool softwareSwitch;
        bool decoderOption;
    };
    const Row rows[] = {
        {"VMware Virtual Platform", false, true},
        {"vmware virtual platform", false, false},
        {"vmware virtual platform", true, true},
        {"Standard PC (Q35 + ICH9, 2009) KVM", false, true},
        {"OptiPlex 7090", false, false},
        {"", false, false},
    };
    const QString file = KtVoTest::tempRoot() + "/product_name";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.product);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(row.product);
        f.close();
        KtVoPlatform::SysInfo::setProductNameFile(file);
        CMediaPlayerSdk::resetVirtualMachineCheck();
        CKtVoCore::instance()->m_appConfig.serverConfig.setAgoraPlayerUseSoftwareDecoding(
            row.softwareSwitch);
        Control::clearJournal();
        CMediaPlayerSdk* p = make();
        KtVoTest::LogCapture log;
        EXPECT_TRUE(p->open(QString::fromStdString(media().wav), 0));
        const std::vector<std::string> options = calls("setPlayerOption");
        EXPECT_EQ(has(options, "setPlayerOption(video_decoder_type,1)"), row.decoderOption)
            << joined(options);
        EXPECT_EQ(log.contains("video_decoder_type#1"), row.decoderOption);
        EXPECT_TRUE(has(options, "setPlayerOption(enable_av_read_timeout,1)"));
        // The back end first: its release joins the threads that report into the recorder.
        m_player.reset();
        m_recorder.reset();
    }
}

TEST_F(SdkBackEnd, TheProductNameIsReadOncePerProcess) {
    const QString file = KtVoTest::tempRoot() + "/product_name";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("KVM");
    f.close();
    KtVoPlatform::SysInfo::setProductNameFile(file);
    EXPECT_TRUE(CMediaPlayerSdk::isVirtualMachine());
    KtVoPlatform::SysInfo::setProductNameFile(KtVoTest::tempRoot() + "/none");
    EXPECT_TRUE(CMediaPlayerSdk::isVirtualMachine());
}

TEST_F(SdkBackEnd, RefusedGettersGiveTheRememberedValues) {
    CMediaPlayerSdk* p = openSettled();
    EXPECT_TRUE(p->setVolume(40));
    EXPECT_TRUE(p->setMute(true));
    int64_t known = 0;
    ASSERT_TRUE(p->getDuration(known));
    Control::changeKnobs([](Control::Knobs& k) {
        k.refused = {
            "getMute", "getPlayoutVolume", "getDuration", "getPlayPosition", "play", "pause",
            "stop"};
    });
    int volume = 0;
    bool muted = false;
    int64_t duration = -1;
    int64_t position = -7;
    EXPECT_TRUE(p->getVolume(volume));
    EXPECT_EQ(volume, 40);
    EXPECT_TRUE(p->getMute(muted));
    EXPECT_TRUE(muted);
    EXPECT_TRUE(p->getDuration(duration));
    EXPECT_EQ(duration, known);
    EXPECT_FALSE(p->getPosition(position));
    EXPECT_EQ(position, -7);
    EXPECT_FALSE(p->isCompleted());
    KtVoTest::LogCapture log;
    EXPECT_FALSE(p->play());
    EXPECT_FALSE(p->pause());
    EXPECT_FALSE(p->stop());
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(log.contains("==========CMediaPlayerSdk::play() fail"));
    EXPECT_TRUE(log.contains("==========CMediaPlayerSdk::pause() fail"));
    EXPECT_TRUE(log.contains("==========CMediaPlayerSdk::stop() fail"));
}

TEST_F(SdkBackEnd, FailuresArriveAsPlayFailed) {
    const std::string urls[] = {media().missing, media().truncated, "ftp://127.0.0.1/a.mp4",
                                media().text};
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        CMediaPlayerSdk* p = make();
        EXPECT_TRUE(p->open(QString::fromStdString(url), 0));
        ASSERT_TRUE(waitFor([&] { return m_recorder->count("failed") == 1; }));
        EXPECT_EQ(m_recorder->firstValues("status").back(), 1);
        EXPECT_EQ(m_recorder->count("opened"), 0u);
        // The back end first: its release joins the threads that report into the recorder.
        m_player.reset();
        m_recorder.reset();
    }
    // An open the SDK refuses reports nothing.
    Control::changeKnobs([](Control::Knobs& k) { k.refused = {"open"}; });
    CMediaPlayerSdk* p = make();
    KtVoTest::LogCapture log;
    EXPECT_FALSE(p->open(QString::fromStdString(media().mp4), 0));
    EXPECT_TRUE(log.contains("CMediaPlayerSdk::open 2"));
    EXPECT_TRUE(log.contains("CMediaPlayerSdk::open 3"));
    settle();
    EXPECT_TRUE(m_recorder->events().empty());
}

TEST_F(SdkBackEnd, WithoutAPlayerEveryCommandFailsAndNothingIsEmitted) {
    Control::changeKnobs([](Control::Knobs& k) { k.nullFactory = true; });
    KtVoTest::LogCapture log;
    CMediaPlayerSdk* p = make();
    EXPECT_TRUE(log.contains("CMediaPlayerSdk::initMediaPlayer 2"));
    EXPECT_FALSE(log.contains("CMediaPlayerSdk::initMediaPlayer 3"));
    EXPECT_TRUE(log.contains("CMediaPlayerSdk::initMediaPlayer 6"));
    int volume = -1;
    bool muted = true;
    int64_t value = -1;
    EXPECT_FALSE(p->open(QString::fromStdString(media().mp4), 0));
    EXPECT_FALSE(p->play());
    EXPECT_FALSE(p->pause());
    EXPECT_FALSE(p->stop());
    EXPECT_FALSE(p->seek(10));
    EXPECT_TRUE(p->setMute(true));
    EXPECT_TRUE(p->setVolume(10));
    EXPECT_TRUE(p->getVolume(volume));
    EXPECT_TRUE(p->getMute(muted));
    EXPECT_TRUE(p->getDuration(value));
    EXPECT_EQ(volume, -1);
    EXPECT_TRUE(muted);
    EXPECT_EQ(value, -1);
    EXPECT_FALSE(p->getPosition(value));
    EXPECT_FALSE(p->isPlaying());
    EXPECT_FALSE(p->isCompleted());
    EXPECT_FALSE(p->setViewOption(1));
    EXPECT_FALSE(p->setRenderOption(3));
    EXPECT_FALSE(p->registerVideoFrameObserver(nullptr));
    EXPECT_EQ(p->getPlayerState(), 0);
    EXPECT_FALSE(p->getDuration(QStringLiteral("a.mp4"), value));
    p->onReleaseMediaPlayer();
    settle();
    EXPECT_TRUE(m_recorder->events().empty());
}

TEST_F(SdkBackEnd, AfterReleaseNothingRunsAndNoThreadIsLeft) {
    FrameObserver frames;
    CMediaPlayerSdk* p = make();
    ASSERT_TRUE(p->registerVideoFrameObserver(&frames));
    EXPECT_TRUE(p->open(QString::fromStdString(media().mp4), 0));
    EXPECT_FALSE(p->play());
    ASSERT_TRUE(waitFor([&] { return frames.count("frame") > 5; }));
    Control::clearJournal();
    KtVoTest::LogCapture log;
    p->onReleaseMediaPlayer();
    EXPECT_TRUE(log.contains("==========CMediaPlayerSdk::stop() success"));
    EXPECT_FALSE(calls("unregisterVideoFrameObserver").empty()) << joined(calls());
    EXPECT_FALSE(calls("unregisterPlayerObserver").empty()) << joined(calls());
    EXPECT_FALSE(calls("release").empty());
    EXPECT_EQ(Control::livePlayers(), 0);
    EXPECT_TRUE(Control::waitForThreads(scaled(5000)));
    m_recorder->clear();
    const size_t framesBefore = frames.count("frame");
    EXPECT_FALSE(p->open(QString::fromStdString(media().mp4), 0));
    EXPECT_FALSE(p->play());
    EXPECT_FALSE(p->seek(100));
    int volume = -1;
    EXPECT_TRUE(p->getVolume(volume));
    EXPECT_EQ(volume, -1);
    settle();
    EXPECT_TRUE(m_recorder->events().empty());
    EXPECT_EQ(frames.count("frame"), framesBefore);
}

TEST_F(SdkBackEnd, OpenReleaseLoopsOnAMediaThread) {
    // The window's shape: the back end lives on a thread of its own, commands
    // come from here, release while frames are being delivered.
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        FrameObserver frames;
        auto* thread = new QThread;
        auto* p = new CMediaPlayerSdk;
        p->moveToThread(thread);
        thread->start();
        ASSERT_TRUE(p->registerVideoFrameObserver(&frames));
        EXPECT_TRUE(p->open(QString::fromStdString(media().mp4), 0));
        EXPECT_FALSE(p->play());
        ASSERT_TRUE(waitFor([&] { return frames.count("frame") > size_t(round); }));
        EXPECT_TRUE(p->unregisterVideoFrameObserver(&frames));
        p->onReleaseMediaPlayer();
        QObject::connect(p, &QObject::destroyed, thread, &QThread::quit, Qt::DirectConnection);
        p->deleteLater();
        ASSERT_TRUE(thread->wait(scaled(10000)));
        delete thread;
    }
    EXPECT_TRUE(Control::waitForThreads(scaled(5000)));
}

TEST_F(SdkBackEnd, TheLogLinesComeInTheirOrder) {
    KtVoTest::LogCapture log;
    CMediaPlayerSdk* p = make();
    EXPECT_TRUE(p->open(QString::fromStdString(media().mp4), 0));
    EXPECT_FALSE(p->pause());
    ASSERT_TRUE(waitFor([&] { return m_recorder->count("opened") == 1; }));
    settle();
    EXPECT_TRUE(p->play());
    EXPECT_TRUE(p->seek(1000));
    EXPECT_TRUE(p->pause());
    EXPECT_TRUE(p->stop());
    const QStringList wanted = {
        "CMediaPlayerSdk::initMediaPlayer 0",
        "CMediaPlayerSdk::initMediaPlayer 1",
        "CMediaPlayerSdk::initMediaPlayer 2",
        "CMediaPlayerSdk::initMediaPlayer 3",
        "CMediaPlayerSdk::initMediaPlayer 4",
        "CMediaPlayerSdk::initMediaPlayer 5",
        "CMediaPlayerSdk::initMediaPlayer 6",
        "CMediaPlayerSdk::open 0",
        "CMediaPlayerSdk::open 1",
        "CMediaPlayerSdk::open 3",
        "=========CMediaPlayerSdk::onOpenCompleted()",
        "==========CMediaPlayerSdk::play() success",
        "\n=====CMediaPlayerSdk::seek: 1000",
        "==========CMediaPlayerSdk::pause() success",
        "==========CMediaPlayerSdk::stop() success",
    };
    QStringList ours;
    for (const QString& line : log.lines())
        if (line.contains("CMediaPlayerSdk")) ours << line;
    EXPECT_EQ(ours, wanted) << ours.join(" | ").toStdString();
}
