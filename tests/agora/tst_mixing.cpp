// Audio mixing and sound effects on files made with the ffmpeg CLI: start
// positions and cycles, durations, the state codes on the main thread, the
// two saved channel-audio settings and the effects' sound ids.
#include <functional>

#include "devicetest.h"
#include "ktvotest.h"
#include "logcapture.h"

using namespace AgoraTest;
using KtGlobal::MediaAction;
using KtGlobal::MediaType;

namespace {

class Mixing : public DeviceTest {};
class MixingSettings : public BridgeTest {};
class Effects : public DeviceTest {};

TEST_F(Mixing, StartPositionsCyclesAndDurations) {
    const QString lesson = makeSound("lesson.wav", 40.0);
    const QString jingle = makeSound("jingle.wav", 2.0);
    ASSERT_FALSE(lesson.isEmpty());
    ASSERT_FALSE(jingle.isEmpty());
    struct Row {
        const char* what;
        std::function<void()> start;
        QString call;
        int fromMs;  // the position right after the start
    };
    const std::vector<Row> rows = {
        {"the action starts 30 s in, once",
         [&] { facade()->onMediaControl(MediaAction::MIXING_START, lesson, 30000); },
         "startAudioMixing(" + lesson + ",false,false,1,30000)", 30000},
        {"the facade starts at 0 with its cycle count",
         [&] { facade()->startAudioMixing(lesson, -1); },
         "startAudioMixing(" + lesson + ",false,false,-1,0)", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        KtRtcTest::clearJournal();
        row.start();
        EXPECT_EQ(engineCalls({"startAudioMixing"}), QStringList{row.call});
        const int position = facade()->getCurrentPosition(MediaType::AUDIO_MIXING);
        EXPECT_GE(position, row.fromMs);
        EXPECT_LT(position, row.fromMs + 5000);
        EXPECT_EQ(facade()->getDuration(MediaType::AUDIO_MIXING), 40000);
        // An empty path asks for the file being mixed; another path for that file.
        EXPECT_EQ(facade()->getDuration(MediaType::AUDIO_MIXING, ""), 40000);
        EXPECT_EQ(facade()->getDuration(MediaType::AUDIO_MIXING, jingle), 2000);
        EXPECT_EQ(facade()->getDuration(MediaType::VIDEO), 0);
        EXPECT_EQ(facade()->getDuration(MediaType::VIDEO, jingle), 0);
        EXPECT_EQ(facade()->getCurrentPosition(MediaType::MIC), 0);
        facade()->onMediaControl(MediaAction::MIXING_STOP, "", 0);
    }
    // The volume of the mixed file, set by the action and read as the mixing type's.
    facade()->onMediaControl(MediaAction::MIXING_VOLUME, "", 35);
    EXPECT_EQ(facade()->getDeviceVolume(MediaType::AUDIO_MIXING), 35);
    EXPECT_EQ(KtRtcTest::state().mixingPublishVolume, 35);
}

TEST_F(Mixing, StateCodesReachTheMainThread) {
    const QString lesson = makeSound("lesson.wav", 5.0);
    ASSERT_FALSE(lesson.isEmpty());
    facade()->onMediaControl(MediaAction::MIXING_START, lesson, 0);
    facade()->onMediaControl(MediaAction::MIXING_PAUSE, "", 0);
    facade()->onMediaControl(MediaAction::MIXING_RESUME, "", 0);
    facade()->onMediaControl(MediaAction::MIXING_STOP, "", 0);
    facade()->onMediaControl(MediaAction::MIXING_START, KtVoTest::tempRoot() + "/none.wav", 0);
    const QStringList codes{"mixing(710)", "mixing(711)", "mixing(710)", "mixing(713)",
                            "mixing(714)"};
    ASSERT_TRUE(waitFor([&] { return recorded.texts({"mixing"}).size() >= codes.size(); }));
    EXPECT_EQ(recorded.texts({"mixing"}), codes);
    EXPECT_TRUE(recorded.allReceivedOnMainThread());
    EXPECT_FALSE(recorded.emitters().contains(threadName()));
}

TEST_F(MixingSettings, SavedVolumeAndMuteAreAppliedAndWrittenBack) {
    struct Row {
        const char* what;
        QVariant volume;  // invalid: no key
        QVariant mute;
        QStringList applied;
        int written;
        bool writtenMute;
    };
    const std::vector<Row> rows = {
        {"no saved values",
         QVariant(),
         QVariant(),
         {"adjustPlaybackSignalVolume(204)", "muteAllRemoteAudioStreams(false)"},
         204,
         false},
        {"saved values",
         150,
         true,
         {"adjustPlaybackSignalVolume(150)", "muteAllRemoteAudioStreams(true)"},
         150,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        removeUserSetting("device");
        if (row.volume.isValid()) setUserSetting("device/agorasoundvolume", row.volume);
        if (row.mute.isValid()) setUserSetting("device/agorasoundmute", row.mute);
        KtRtcTest::clearJournal();
        ASSERT_TRUE(facade()->initAgoraSDK(QString::fromLatin1(kAppId), true));
        EXPECT_EQ(engineCalls({"adjustPlaybackSignalVolume", "muteAllRemoteAudioStreams"}),
                  row.applied);
        // The facade's own volume goes to the engine and is not saved.
        facade()->adjustPlaybackSignalVolume(300);
        EXPECT_EQ(KtRtcTest::state().playbackSignalVolume, 300);
        EXPECT_EQ(Access::mixing()->GetPlaybackSignalVolume(), row.written);
        EXPECT_EQ(Access::mixing()->IsMuteAllRemoteAudio(), row.writtenMute);
        facade()->quit();
        EXPECT_EQ(userSetting("device/agorasoundvolume").toInt(), row.written);
        EXPECT_EQ(userSetting("device/agorasoundmute").toBool(), row.writtenMute);
    }
}

TEST_F(MixingSettings, WithoutAnEngineNothingIsStoredOrPlayed) {
    CAgoraMixingManager mixing;
    mixing.SetPlaybackSignalVolume(100);
    mixing.SetMuteAllRemoteAudio(true);
    EXPECT_EQ(mixing.GetPlaybackSignalVolume(), 204);
    EXPECT_FALSE(mixing.IsMuteAllRemoteAudio());
    EXPECT_FALSE(mixing.StartAudioMixing("/tmp/a.wav", 0, 1));
    EXPECT_FALSE(mixing.StopAudioMixing());
    EXPECT_FALSE(mixing.PauseAudioMixing());
    EXPECT_FALSE(mixing.ResumeAudioMixing());
    EXPECT_FALSE(mixing.SetAudioMixingPosition(10));
    EXPECT_FALSE(mixing.SetAudioMixingVolume(10));
    EXPECT_EQ(mixing.GetAudioMixingVolume(), 0);
    EXPECT_EQ(mixing.GetAudioMixingDuration(), 0);
    EXPECT_EQ(mixing.GetAudioMixingDuration("/tmp/a.wav"), 0);
    EXPECT_EQ(mixing.GetAudioMixingCurrentPosition(), 0);
    EXPECT_EQ(mixing.PlayAudioEffect("/tmp/a.wav"), 1);
    EXPECT_EQ(mixing.StopAllAudioEffect(), 1);
    CAgoraEffectManager effects;
    EXPECT_FALSE(effects.PlayEffect("/tmp/a.wav", 0, true));
    EXPECT_FALSE(effects.StopEffect("/tmp/a.wav"));
    EXPECT_FALSE(effects.StopAllEffects());
    EXPECT_EQ(engineCalls(), QStringList());
}

TEST_F(Effects, SoundIdsRunFromOneAndOneFilePlaysOnce) {
    const QString ding = makeSound("ding.wav", 3.0);
    const QString dong = makeSound("dong.wav", 3.0);
    ASSERT_FALSE(ding.isEmpty());
    ASSERT_FALSE(dong.isEmpty());
    const QString missing = KtVoTest::tempRoot() + "/missing.wav";
    const auto play = [](int id, const QString& file) {
        return "playEffect(" + QString::number(id) + "," + file + ",0,1,0,100,true,0)";
    };
    CAgoraEffectManager& effects = *Access::effects();
    struct Row {
        const char* what;
        std::function<bool()> act;
        bool result;
        QStringList calls;
        std::map<int, std::string> playing;  // the engine's effects afterwards
    };
    const std::vector<Row> rows = {
        {"the first play takes id 1",
         [&] { return effects.PlayEffect(ding, 0, true); },
         true,
         {play(1, ding)},
         {{1, ding.toStdString()}}},
        {"a failed play uses up an id",
         [&] { return effects.PlayEffect(missing, 0, true); },
         false,
         {play(2, missing)},
         {{1, ding.toStdString()}}},
        {"the next play takes the id after it",
         [&] { return effects.PlayEffect(dong, 0, true); },
         true,
         {play(3, dong)},
         {{1, ding.toStdString()}, {3, dong.toStdString()}}},
        {"the same file again stops the first play",
         [&] { return effects.PlayEffect(ding, 0, true); },
         true,
         {"stopEffect(1)", play(4, ding)},
         {{3, dong.toStdString()}, {4, ding.toStdString()}}},
        {"a stop takes the newer id",
         [&] { return effects.StopEffect(ding); },
         true,
         {"stopEffect(4)"},
         {{3, dong.toStdString()}}},
        {"a second stop finds no entry",
         [&] { return effects.StopEffect(ding); },
         false,
         {},
         {{3, dong.toStdString()}}},
        {"the media action publishes",
         [&] {
             facade()->onMediaControl(MediaAction::PLAY_EFFECT, dong, 0);
             return true;
         },
         true,
         {"stopEffect(3)", play(5, dong)},
         {{5, dong.toStdString()}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        KtRtcTest::clearJournal();
        EXPECT_EQ(row.act(), row.result);
        EXPECT_EQ(engineCalls({"playEffect", "stopEffect"}), row.calls);
        EXPECT_EQ(KtRtcTest::state().effects, row.playing);
    }
    // The mixing manager's own effect and the speaker test share id 0, apart
    // from the effect manager's ids.
    KtRtcTest::clearJournal();
    EXPECT_EQ(Access::mixing()->PlayAudioEffect(ding), 0);
    EXPECT_EQ(engineCalls({"playEffect"}),
              QStringList{"playEffect(0," + ding + ",0,1,0,100,false,0)"});
    EXPECT_EQ(Access::mixing()->StopAllAudioEffect(), 0);
    EXPECT_TRUE(KtRtcTest::state().effects.empty());
}

}  // namespace
