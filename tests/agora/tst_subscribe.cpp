// Subscriptions: call sequences of the classroom against the engine calls
// and the signals they cause; end to end, a remote user's pictures arrive
// only while the user's video is subscribed.
#include "frametest.h"

#include "session/ktvocore.h"

using namespace AgoraTest;
using Type = KtGlobal::SubscribeType;

namespace {

// "id:flags[:role]" with m for the microphone and v for the camera on.
KtUserInfo user(const QString& text) {
    // value() gives an empty string for a part that is not there, so "200:" is a user with both
    // flags off and ":mv" one with an empty id. The role falls back to STUDENT only when the third
    // part is absent: "302:mv" is a student, "300:mv:TEACHER" is not.
    const QStringList parts = text.split(QLatin1Char(':'));
    KtUserInfo u;
    u.userId = parts.value(0);
    u.onMic = parts.value(1).contains(QLatin1Char('m'));
    u.onVideo = parts.value(1).contains(QLatin1Char('v'));
    u.role = parts.value(2, QStringLiteral("STUDENT"));
    return u;
}

// One subscribeControl() call as data. An empty user list is still a call, and for USER_LIST it
// means that nobody is listed.
struct Step {
    Type type;
    QStringList users;
};

// One table case: the steps in before set the scene, step is the call under test, and calls and
// raised are the complete expected lists, in order. The three flags come last with defaults, so a
// row gives them by position and only when it has to change one.
struct Row {
    const char* name;
    QList<Step> before;  // not checked
    Step step;
    QStringList calls;
    QStringList raised;
    bool teacher = false;
    bool engine = true;
    bool aiInLesson = false;
};

const QStringList kEngineCalls = {"muteRemoteAudioStream", "muteRemoteVideoStream",
                                  "setClientRole"};
const QStringList kSignals = {"event", "stream", "subscribe"};

// Signals for a user whose microphone and camera are both on: audio is finished before video
// begins, and each stream raises subscribe, event and stream in that order. Event code 0 goes with
// audio, 1 with video.
QStringList started(const QString& id, const QString& role = QStringLiteral("STUDENT")) {
    return {"subscribe(audio_steam_start," + id + "," + role + ")",
            "event(" + id + ",0)",
            "stream(audio_pull_start," + id + ")",
            "subscribe(video_steam_start," + id + "," + role + ")",
            "event(" + id + ",1)",
            "stream(video_pull_start," + id + ")"};
}

QStringList unmuted(const QString& id) {
    return {"muteRemoteAudioStream(" + id + ",false)", "muteRemoteVideoStream(" + id + ",false)"};
}

QStringList muted(const QString& id) {
    return {"muteRemoteAudioStream(" + id + ",true)", "muteRemoteVideoStream(" + id + ",true)"};
}

// Ending raises only the subscribe signal; no event or stream signal tells of a stream that stops.
QStringList ended(const QString& id, const QString& role = QStringLiteral("STUDENT")) {
    return {"subscribe(audio_steam_end," + id + "," + role + ")",
            "subscribe(video_steam_end," + id + "," + role + ")"};
}

class Subscriptions : public BridgeTest {
protected:
    // User 100 is the own user in all tests of this fixture; for that id the rows expect a change
    // of client role where a remote user would be unmuted.
    void SetUp() override {
        BridgeTest::SetUp();
        CKtVoCore::instance()->m_loginInfo.selfUser.userId = QStringLiteral("100");
    }
    void TearDown() override {
        BridgeTest::TearDown();
        AgoraFrameTestAccess::resetObserver();
    }
    void apply(const Step& s) {
        QList<KtUserInfo> users;
        for (const QString& t : s.users) users << user(t);
        facade()->subscribeControl(s.type, users);
    }
};

}  // namespace

TEST_F(Subscriptions, CallSequencesTable) {
    const QString teacher = QStringLiteral("TEACHER");
    // Trace of "a new lecturer cancels the old one first": the earlier step makes 300 the
    // lecturer, the checked one lists 301 and 302. The engine is told to mute 300 and then to
    // unmute 301; 302 is not subscribed, because only the first entry of a LECTURER list counts.
    // The signals follow the same order, each with the role of the user it is about.
    const Row rows[] = {
        {"before the engine exists only logs",
         {},
         {Type::USER_LIST, {"200:mv"}},
         {},
         {},
         false,
         false},
        {"an AI lesson in progress with the new player ignores every call",
         {},
         {Type::USER_LIST, {"200:mv", "100:mv"}},
         {},
         {},
         false,
         true,
         true},
        {"a new remote user is subscribed",
         {},
         {Type::USER_LIST, {"200:mv"}},
         unmuted("200"),
         started("200")},
        {"a new remote user with both off stays muted",
         {},
         {Type::USER_LIST, {"200:"}},
         muted("200"),
         ended("200")},
        {"a user no longer listed is muted and dropped",
         {{Type::USER_LIST, {"200:mv"}}},
         {Type::USER_LIST, {}},
         muted("200"),
         ended("200")},
        {"a user still listed is updated",
         {{Type::USER_LIST, {"200:mv"}}},
         {Type::USER_LIST, {"200:v"}},
         {"muteRemoteAudioStream(200,true)", "muteRemoteVideoStream(200,false)"},
         {"subscribe(audio_steam_end,200,STUDENT)", "subscribe(video_steam_start,200,STUDENT)",
          "event(200,1)", "stream(video_pull_start,200)"}},
        {"the own user takes the stage",
         {},
         {Type::USER_LIST, {"100:mv"}},
         {"setClientRole(1)"},
         {"event(100,0)", "event(100,1)", "stream(audio_push_start,100)",
          "stream(video_push_start,100)"}},
        {"the own student leaving the list becomes audience",
         {{Type::USER_LIST, {"100:mv"}}},
         {Type::USER_LIST, {}},
         {"setClientRole(2)", "muteRemoteAudioStream(100,true)"},
         {"subscribe(audio_steam_end,100,STUDENT)"}},
        {"the own teacher leaving the list stays broadcaster",
         {{Type::USER_LIST, {"100:mv"}}},
         {Type::USER_LIST, {}},
         {"muteRemoteAudioStream(100,true)"},
         {"subscribe(audio_steam_end,100,STUDENT)"},
         true},
        {"a first lecturer is subscribed",
         {},
         {Type::LECTURER, {"300:mv:TEACHER"}},
         unmuted("300"),
         started("300", teacher)},
        {"a new lecturer cancels the old one first",
         {{Type::LECTURER, {"300:mv:TEACHER"}}},
         {Type::LECTURER, {"301:mv:TEACHER", "302:mv"}},
         muted("300") + unmuted("301"),
         ended("300", teacher) + started("301", teacher)},
        {"the same lecturer again only updates",
         {{Type::LECTURER, {"300:mv:TEACHER"}}},
         {Type::LECTURER, {"300:m:TEACHER"}},
         {"muteRemoteAudioStream(300,false)", "muteRemoteVideoStream(300,true)"},
         {"subscribe(audio_steam_start,300,TEACHER)", "event(300,0)",
          "stream(audio_pull_start,300)", "subscribe(video_steam_end,300,TEACHER)"}},
        {"an empty lecturer list cancels the lecturer",
         {{Type::LECTURER, {"300:mv:TEACHER"}}},
         {Type::LECTURER, {}},
         muted("300"),
         ended("300", teacher)},
        {"a cancelled lecturer coming back is an update",
         {{Type::LECTURER, {"300:mv:TEACHER"}}, {Type::LECTURER, {}}},
         {Type::LECTURER, {"300:mv:TEACHER"}},
         unmuted("300"),
         started("300", teacher)},
        {"the lecturer in a user list is updated, not appended",
         {{Type::LECTURER, {"300:mv:TEACHER"}}},
         {Type::USER_LIST, {"300:m:TEACHER"}},
         {"muteRemoteAudioStream(300,false)", "muteRemoteVideoStream(300,true)"},
         {"subscribe(audio_steam_start,300,TEACHER)", "event(300,0)",
          "stream(audio_pull_start,300)", "subscribe(video_steam_end,300,TEACHER)"}},
        {"the lecturer missing from a user list is dropped without a cancel",
         {{Type::USER_LIST, {"300:mv:TEACHER"}}, {Type::LECTURER, {"300:mv:TEACHER"}}},
         {Type::USER_LIST, {}},
         {},
         {}},
        {"an audio update with the microphone off mutes without event 0",
         {{Type::USER_LIST, {"200:mv"}}},
         {Type::AUDIO, {"200:v"}},
         {"muteRemoteAudioStream(200,true)"},
         {"subscribe(audio_steam_end,200,STUDENT)"}},
        {"an audio update with the microphone on unmutes",
         {{Type::USER_LIST, {"200:v"}}},
         {Type::AUDIO, {"200:mv"}},
         {"muteRemoteAudioStream(200,false)"},
         {"subscribe(audio_steam_start,200,STUDENT)", "event(200,0)",
          "stream(audio_pull_start,200)"}},
        {"a video update of the own user only sets the camera flag",
         {{Type::USER_LIST, {"100:m"}}},
         {Type::VIDEO, {"100:mv"}},
         {},
         {}},
        {"an audio call for an unknown user subscribes its audio only",
         {},
         {Type::AUDIO, {"200:m"}},
         {"muteRemoteAudioStream(200,false)"},
         {"subscribe(audio_steam_start,200,STUDENT)", "event(200,0)",
          "stream(audio_pull_start,200)"}},
        {"a user id that is no number is uid 0",
         {},
         {Type::USER_LIST, {"abc:mv"}},
         unmuted("0"),
         {"subscribe(audio_steam_start,abc,STUDENT)", "event(0,0)", "stream(audio_pull_start,0)",
          "subscribe(video_steam_start,abc,STUDENT)", "event(0,1)", "stream(video_pull_start,0)"}},
        {"an empty user id is kept but not subscribed", {}, {Type::USER_LIST, {":mv"}}, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CKtVoCore* core = CKtVoCore::instance();
        // The login role decides whether the own user falls back to audience on leaving the list.
        // It is separate from the role in the user text: in the teacher row "100:mv" still puts
        // STUDENT into the signal.
        core->m_loginInfo.role =
            row.teacher ? QStringLiteral("TEACHER") : QStringLiteral("STUDENT");
        // A fresh CourseInfo ends the AI lesson of an earlier row. The openAiPlayerWin switch is
        // not put back here, so the rows after the AI row run with it on and differ from that row
        // by playType and progress.
        core->m_courseInfo = CourseInfo();
        if (row.aiInLesson) {
            core->m_courseInfo.playType = 1;
            core->m_courseInfo.progress = QStringLiteral("IN_LESSON");
            core->m_appConfig.serverConfig.openAiPlayerWin = true;
        }
        if (row.engine) {
            ASSERT_TRUE(facade()->initAgoraSDK(QString::fromLatin1(kAppId), true));
        }
        for (const Step& s : row.before) apply(s);
        // Signals may still be queued from the earlier steps. They are delivered first, and only
        // then are both records emptied; the other way round they would land among those of the
        // checked step.
        drainEvents();
        KtRtcTest::clearJournal();
        recorded.clear();
        apply(row.step);
        drainEvents();
        // EXPECT rather than ASSERT, so after a mismatch the row is still cleaned up below and the
        // following rows run.
        EXPECT_EQ(engineCalls(kEngineCalls), row.calls);
        EXPECT_EQ(recorded.texts(kSignals), row.raised);
        // The next row starts from a fresh bridge.
        facade()->leaveChannel();
        facade()->quit();
        AgoraFrameTestAccess::resetObserver();
        drainEvents();
    }
}

TEST_F(Subscriptions, RolesListsAndTheCameraFlag) {
    CKtVoCore::instance()->m_loginInfo.role = QStringLiteral("STUDENT");
    ASSERT_TRUE(facade()->initAgoraSDK(QString::fromLatin1(kAppId), true));
    EXPECT_FALSE(AgoraFrameTestAccess::broadcaster());

    apply({Type::USER_LIST, {"100:m", "200:mv"}});
    EXPECT_TRUE(AgoraFrameTestAccess::broadcaster());
    EXPECT_FALSE(AgoraFrameTestAccess::selfVideoOn());
    apply({Type::VIDEO, {"100:mv"}});
    EXPECT_TRUE(AgoraFrameTestAccess::selfVideoOn());
    // The own user is appended on every call that lists it.
    EXPECT_EQ(AgoraFrameTestAccess::onStage().size(), 3);

    // The stage held 100, 200 and 100 again. This list lacks user 100, so both of its entries go,
    // the role returns to audience and the camera flag is cleared. User 200 was listed before but
    // is updated in place, so one entry remains.
    apply({Type::USER_LIST, {"200:mv"}});
    EXPECT_FALSE(AgoraFrameTestAccess::broadcaster());
    EXPECT_FALSE(AgoraFrameTestAccess::selfVideoOn());
    ASSERT_EQ(AgoraFrameTestAccess::onStage().size(), 1);
    EXPECT_EQ(AgoraFrameTestAccess::onStage().first().userId, QStringLiteral("200"));

    // Cancelling keeps the lecturer's id and clears the two flags, which is why the table counts a
    // returning lecturer as an update. The id goes with leaveChannel() below.
    apply({Type::LECTURER, {"300:mv:TEACHER"}});
    apply({Type::LECTURER, {}});
    EXPECT_EQ(AgoraFrameTestAccess::lecturer().userId, QStringLiteral("300"));
    EXPECT_FALSE(AgoraFrameTestAccess::lecturer().onMic);
    EXPECT_FALSE(AgoraFrameTestAccess::lecturer().onVideo);

    facade()->leaveChannel();
    EXPECT_TRUE(AgoraFrameTestAccess::lecturer().userId.isEmpty());
    EXPECT_TRUE(AgoraFrameTestAccess::onStage().isEmpty());
}

TEST_F(Subscriptions, RemotePicturesArriveOnlyWhileSubscribed) {
    // User 201 stays subscribed: its pictures show that frames flow while
    // those of user 200 must not come.
    for (uint uid : {200u, 201u}) {
        // Both users send at the same rate, so the number of pictures from 201 tells how many 200
        // could have sent in the same time.
        KtRtcTest::RemoteUser remote;
        remote.uid = uid;
        remote.fps = 30;
        KtRtcTest::addRemoteUser(remote);
    }
    joinAndWait(room(7001, 100));
    const QString picture = QStringLiteral("image(200,176x132)");
    const QString witness = QStringLiteral("image(201,176x132)");
    // Counts from the last clear of the record, not from this call, so a caller that wants new
    // pictures has to add the present count or clear first.
    const auto witnessed = [&](int n) {
        return waitFor([&] { return recorded.texts().count(witness) >= n; });
    };

    apply({Type::USER_LIST, {"201:mv"}});
    ASSERT_TRUE(witnessed(5));
    EXPECT_FALSE(recorded.texts().contains(picture)) << "muted by default";

    // User 201 has to be named again: a list without it would mute the witness.
    apply({Type::USER_LIST, {"201:mv", "200:mv"}});
    ASSERT_TRUE(recorded.waitForText(picture));

    apply({Type::USER_LIST, {"201:mv"}});
    // The count below starts only once the engine itself holds the mute for 200.
    ASSERT_TRUE(waitFor([] { return KtRtcTest::state().videoMutes[200]; }));
    // A frame of 200 in flight when the mute came may still arrive.
    ASSERT_TRUE(witnessed(recorded.texts().count(witness) + 3));
    // With 12 witness pictures recorded, the wait above ends at the 15th. Those three give a late
    // picture of 200 the time to come in before the record is emptied.
    recorded.clear();
    // Five fresh pictures of 201 show that frames still flow, so the absence of 200 is due to the
    // mute and not to a stalled stream.
    ASSERT_TRUE(witnessed(5));
    EXPECT_FALSE(recorded.texts().contains(picture));
}
