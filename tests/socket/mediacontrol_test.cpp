// Voice, microphone and camera control: the students' devices, the class
// holder's devices gated by the lesson's stage and progress, and real-time voice.
#include "interaction_testutil.h"

#include "core/records/usermediaswitchinfo.h"
#include "records/grouprecords.h"
#include "records/ktglobal.h"
#include "records/ktuserinfo.h"
#include "session/ktvocore.h"

using namespace KtVoSocketTest;

namespace {

// Tests send events or requests over the connected session and read the outcome in two places: the
// trail shows which signals came and in what order, and the recorder holds the records delivered
// with them. A mark taken before sending, together with indexOf(), leads from a code in the trail
// to its record. Handlers also read and change the course info of the shared core, so it is saved
// before each test and put back after it.
class MediaControl : public InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
        // A copy, while "course" is a reference into the core. It has to be taken before the ids
        // below are set, or TearDown would restore the test's own values.
        saved = course;
        // Two different ids let the holder test tell which of the two people was picked.
        course.teacher.userId = QStringLiteral("teacher-1");
        course.tutor.userId = QStringLiteral("tutor-1");
    }
    void TearDown() override {
        // Also runs after a failed ASSERT, so stage, progress and voice list changes do not reach
        // the next test.
        CKtVoCore::instance()->m_courseInfo = saved;
        InteractionTest::TearDown();
    }

    // The record of the one code 55 an event raised, or null when it raised none.
    const UserMediaSwitchInfo* switchOf(const std::string& event, const std::string& arg) {
        // indexOf() searches from here, so an earlier record with the same code is not returned by
        // mistake.
        const size_t mark = recorder->size();
        const auto items = emitAndSettle(event, arg);
        // The trail holds the other signal kinds as well, so an empty one means complete silence
        // and not just a missing code 55.
        if (items.empty()) return nullptr;
        EXPECT_EQ(codesOf(items), std::vector<int>{SignalEventType::USER_MIC_VIDEO_CHANGED});
        EXPECT_EQ(items.front().value, 0);
        EXPECT_TRUE(items.front().text.isEmpty());
        // The record still belongs to the recorder; callers only read it.
        return recorder->payload<UserMediaSwitchInfo>(
            indexOf(SignalEventType::USER_MIC_VIDEO_CHANGED, mark));
    }

    CourseInfo saved;
};

}  // namespace

// The plain and the "#2.3.0" microphone events must have the same outcome. Kind 2 goes with the
// microphone and kind 1 with the camera, in both kind fields.
TEST_F(MediaControl, StudentEvents) {
    struct Case {
        const char* event;
        bool off;
        int kind;  // both kind fields
    };
    const Case cases[] = {
        {"off_user_mic", true, 2},   {"off_user_mic#2.3.0", true, 2}, {"on_user_mic", false, 2},
        {"on_user_mic#2.3.0", false, 2}, {"off_user_video", true, 1}, {"on_user_video", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // The direction of the event decides which list is read. The other list is sent too, with
        // "nope" in it, so reading the wrong one would show up in the ids.
        const char* idsKey = c.off ? "offUsers" : "onUsers";
        const char* otherKey = c.off ? "onUsers" : "offUsers";
        // For "off_user_mic" this builds
        // {"groupSeq":3,"offUsers":["s1",5,"s2"],"onUsers":["nope"]}.
        const UserMediaSwitchInfo* info = switchOf(
            c.event, std::string("{\"groupSeq\":3,\"") + idsKey + R"(":["s1",5,"s2"],")" +
                         otherKey + R"(":["nope"]})");
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->off, c.off);
        EXPECT_EQ(info->subscribeType, c.kind);
        EXPECT_EQ(info->mediaType, c.kind);
        EXPECT_EQ(info->groupSeq, 3);
        EXPECT_EQ(info->role, QStringLiteral("STUDENT"));
        // The 5 is no text and is dropped, so two ids remain.
        EXPECT_EQ(info->userIds, (QStringList{"s1", "s2"}));

        // Without "groupSeq" (or with a wrong type) the group is 0; no ids, none listed.
        info = switchOf(c.event, R"({"groupSeq":"3"})");
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->groupSeq, 0);
        EXPECT_TRUE(info->userIds.isEmpty());

        // A bare text, an array and an empty argument are no objects and raise nothing, whereas an
        // object without ids still raises the code.
        for (const char* arg : {R"("s1")", R"(["s1"])", ""})
            EXPECT_EQ(switchOf(c.event, arg), nullptr) << arg;
    }
}

// The stage decides whether a code is raised at all, and after that the progress decides whose id
// and role the record carries.
TEST_F(MediaControl, HolderEventsFollowStageAndProgress) {
    struct Case {
        const char* stage;
        const char* progress;
        bool raises;
        const char* userId;  // null: no id
        const char* role;
    };
    // The stage has to match "LESSON_STARTED" exactly, as the lower-case row shows. Before and
    // after the lesson the tutor is the holder, and during it the teacher. Any other progress
    // tried here still raises the code, but with no id and an empty role, so receivers must cope
    // with a record that names nobody.
    const Case cases[] = {
        {"LESSON_NOT_START", "IN_LESSON", false, nullptr, ""},
        {"", "IN_LESSON", false, nullptr, ""},
        {"lesson_started", "IN_LESSON", false, nullptr, ""},
        {"LESSON_STARTED", "PRE_LESSON", true, "tutor-1", "TUTOR"},
        {"LESSON_STARTED", "AFTER_LESSON", true, "tutor-1", "TUTOR"},
        {"LESSON_STARTED", "IN_LESSON", true, "teacher-1", "TEACHER"},
        {"LESSON_STARTED", "CLOSE_LESSON", true, nullptr, ""},
        {"LESSON_STARTED", "", true, nullptr, ""},
    };
    struct Event {
        const char* name;
        bool off;
        int kind;
    };
    const Event events[] = {{"off_teacher_mic", true, 2},
                            {"on_teacher_mic", false, 2},
                            {"off_teacher_video", true, 1},
                            {"on_teacher_video", false, 1}};
    CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    for (const Case& c : cases) {
        // Written straight into the core, since the handlers take stage and progress from there
        // and not from the event.
        course.realmStage = QString::fromLatin1(c.stage);
        course.progress = QString::fromLatin1(c.progress);
        for (const Event& e : events) {
            SCOPED_TRACE(std::string(c.stage) + "/" + c.progress + " " + e.name);
            // The event's data is not looked at.
            const UserMediaSwitchInfo* info = switchOf(e.name, R"("ignored")");
            if (!c.raises) {
                EXPECT_EQ(info, nullptr);
                continue;
            }
            ASSERT_NE(info, nullptr);
            EXPECT_EQ(info->off, e.off);
            EXPECT_EQ(info->subscribeType, e.kind);
            EXPECT_EQ(info->mediaType, e.kind);
            EXPECT_EQ(info->groupSeq, 0);
            EXPECT_EQ(info->role, QString::fromLatin1(c.role));
            // Without a holder the list is empty; it does not contain one empty id.
            EXPECT_EQ(info->userIds,
                      c.userId ? QStringList{QString::fromLatin1(c.userId)} : QStringList());
        }
    }
}

// The code is raised for every argument, malformed ones included; only the payload shows whether
// users were delivered.
TEST_F(MediaControl, VoiceEvents) {
    struct Case {
        // "%1" stands for the user list key, which differs between the two events.
        const char* arg;
        int entries;  // -1: null payload
    };
    // An empty array gives a null payload, the same as a malformed argument, so a receiver cannot
    // tell them apart. Three elements stay three entries even though one is the number 7.
    const Case cases[] = {
        {R"({"%1":[{"userId":"v1","name":"N1","avatar":"A1","onTable":true},7,{"name":"N3"}]})", 3},
        {R"({"%1":[]})", -1},
        {R"({"%1":{"userId":"v1"}})", -1},
        {R"({"other":[{"userId":"v1"}]})", -1},
        {R"("string")", -1},
        {"", -1},
    };
    struct Event {
        const char* name;
        const char* key;
        SignalEventType code;
        bool onVoice;
    };
    const Event events[] = {
        {"open_rt_voice", "openRTVoiceUserInfos", SignalEventType::OPEN_RT_VOICE, true},
        {"close_rt_voice", "closeRTVoiceUserInfos", SignalEventType::CLOSE_RT_VOICE, false},
    };
    for (const Event& e : events) {
        for (const Case& c : cases) {
            // Fills in the key of the current event, so one table serves both. Rows without "%1"
            // come out unchanged, and Qt merely warns about the missing placeholder.
            const std::string arg = QString::fromLatin1(c.arg).arg(e.key).toStdString();
            SCOPED_TRACE(std::string(e.name) + " " + arg);
            const size_t mark = recorder->size();
            const auto items = emitAndSettle(e.name, arg);
            ASSERT_EQ(codesOf(items), std::vector<int>{e.code});
            EXPECT_EQ(items.front().value, 0);
            // The trail keeps no payloads, so the list is fetched from the recorder by the
            // position of the code.
            const auto* users = recorder->payload<QList<KtSimpleUserInfo>>(indexOf(e.code, mark));
            if (c.entries < 0) {
                EXPECT_EQ(users, nullptr);
                continue;
            }
            ASSERT_NE(users, nullptr);
            ASSERT_EQ(users->size(), c.entries);
            EXPECT_EQ(users->at(0).userId, QStringLiteral("v1"));
            EXPECT_EQ(users->at(0).name, QStringLiteral("N1"));
            EXPECT_EQ(users->at(0).avatar, QStringLiteral("A1"));
            // Only the voice flag is set; a user that is no object is an empty entry.
            EXPECT_FALSE(users->at(0).onTable);
            EXPECT_TRUE(users->at(1).userId.isEmpty() && users->at(1).name.isEmpty());
            EXPECT_EQ(users->at(2).name, QStringLiteral("N3"));
            // The voice flag follows from the event and not from the data, so the empty entry has
            // it as well.
            for (const KtSimpleUserInfo& u : *users) EXPECT_EQ(u.onRtVoice, e.onVoice);
        }
    }
}

// The request itself puts the invited user on the voice list. A successful answer then removes the
// users it names, and a refusal removes nobody.
TEST_F(MediaControl, OpenVoiceAcknowledgementTakesAppletUsersOffTheVoiceList) {
    // Part of the course info, so TearDown puts the list back.
    StuStatusStatistics& voice = CKtVoCore::instance()->m_courseInfo.stuStatus;
    struct Case {
        const char* args;
        int groupSeq;  // of the request
        int value;
        const char* text;
        // Ids expected in the record; those that are on the voice list must also have been taken
        // off it.
        QStringList applet;
    };
    // In the first row the 5 becomes an empty id instead of being dropped, and "nobody" is
    // reported although it was never on the list. The refused row names "m1" as well, but its data
    // is ignored, so "m1" stays.
    const Case cases[] = {
        {R"([{"success":true,"data":{"appletUserIds":["m1",5,"nobody"]}}])", -1, 0, "",
         {"m1", "", "nobody"}},
        {R"([{"success":true,"data":{"appletUserIds":"m1"}}])", -1, 0, "", {}},
        {R"([{"success":true}])", 2, 0, "", {}},
        {R"([{"success":false,"desc":"busy","data":{"appletUserIds":["m1"]}}])", 2, -1, "busy", {}},
        {R"([{"success":false,"msg":"from msg"}])", -1, -1, "from msg", {}},
        {"[]", -1, -1, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // Reset for each row, because both the request and its answer change the list.
        voice.rtVoiceUserIds = QStringList{"m1", "keep"};
        cannedAck("open_rt_voice", c.args);
        const size_t mark = recorder->size();
        const auto items = requestAndSettle("open_rt_voice", [&] {
            control()->openRTVoice(QStringLiteral("invited"), c.groupSeq);
        });
        // The status signal first, then the code with the record in every case.
        ASSERT_EQ(items.size(), 2u) << qPrintable(trail->describe().join(", "));
        EXPECT_EQ(items[0].kind, SignalTrail::Item::UserStatus);
        EXPECT_FALSE(items[0].flag);
        EXPECT_TRUE(items[0].text.isEmpty());
        ASSERT_EQ(items[1].kind, SignalTrail::Item::Code);
        EXPECT_EQ(items[1].code, SignalEventType::OPEN_RT_VOICE_ACK);
        EXPECT_EQ(items[1].value, c.value);
        EXPECT_EQ(items[1].text, QString::fromLatin1(c.text));
        const auto* info =
            recorder->payload<AppletUserIdsInfo>(indexOf(SignalEventType::OPEN_RT_VOICE_ACK, mark));
        ASSERT_NE(info, nullptr);
        // The group comes from the request and reaches the record on failure too: both 2 and -1
        // return as sent.
        EXPECT_EQ(info->requestValue, c.groupSeq);
        EXPECT_EQ(info->appletUserIds, c.applet);
        // The request listed the invited user; the mini-program users came off again.
        EXPECT_EQ(voice.rtVoiceUserIds.contains(QStringLiteral("m1")),
                  !c.applet.contains(QStringLiteral("m1")));
        EXPECT_TRUE(voice.rtVoiceUserIds.contains(QStringLiteral("keep")));
        EXPECT_TRUE(voice.rtVoiceUserIds.contains(QStringLiteral("invited")));
    }
}

// Follows the same order as opening, the status signal and then the code, with value 0 on success
// and -1 for a refusal or an empty answer.
TEST_F(MediaControl, CloseVoiceAcknowledgement) {
    struct Case {
        const char* args;
        int value;
        const char* text;
    };
    const Case cases[] = {
        {R"([{"success":true,"data":{"x":1}}])", 0, ""},
        {R"([{"success":false,"desc":"no"}])", -1, "no"},
        {"[]", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        cannedAck("close_rt_voice", c.args);
        const auto items = requestAndSettle(
            "close_rt_voice", [&] { control()->closeRTVoice(QStringLiteral("u1")); });
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[0].kind, SignalTrail::Item::UserStatus);
        EXPECT_FALSE(items[0].flag);
        // codesOf() leaves out the status signal, so one code is expected from two items.
        EXPECT_EQ(codesOf(items), std::vector<int>{SignalEventType::CLOSE_RT_VOICE_ACK});
        EXPECT_EQ(items[1].value, c.value);
        EXPECT_EQ(items[1].text, QString::fromLatin1(c.text));
    }
}

// A student request raises a code only when the answer brings data, and the holder's requests
// raise none at all, even on success.
TEST_F(MediaControl, DeviceAcknowledgements) {
    struct Case {
        KtGlobal::MediaType type;
        bool off;
        const char* event;
        int kind;
    };
    // The media type and the direction together pick the event name. MIC_V2 selects the "#2.3.0"
    // form but reports the same kind as MIC.
    const Case cases[] = {
        {KtGlobal::MediaType::MIC, true, "off_user_mic", 2},
        {KtGlobal::MediaType::MIC_V2, true, "off_user_mic#2.3.0", 2},
        {KtGlobal::MediaType::MIC, false, "on_user_mic", 2},
        {KtGlobal::MediaType::MIC_V2, false, "on_user_mic#2.3.0", 2},
        {KtGlobal::MediaType::VIDEO, true, "off_user_video", 1},
        {KtGlobal::MediaType::VIDEO, false, "on_user_video", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        auto send = [&] { control()->mediaControlStudent(c.type, c.off, {"s0"}, -1); };
        // The answer carries both lists, and the direction of the request picks one: off gives
        // "off1", and on gives "on1" with the 2 dropped. The requested id "s0" must not appear,
        // since the record lists what the server confirmed.
        cannedAck(c.event, R"([{"success":true,"data":{"offUsers":["off1"],"onUsers":["on1",2]}}])");
        const size_t mark = recorder->size();
        auto items = requestAndSettle(c.event, send);
        ASSERT_EQ(codesOf(items), std::vector<int>{SignalEventType::USER_MIC_VIDEO_CHANGED});
        const auto* info = recorder->payload<UserMediaSwitchInfo>(
            indexOf(SignalEventType::USER_MIC_VIDEO_CHANGED, mark));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->off, c.off);
        EXPECT_EQ(info->subscribeType, c.kind);
        EXPECT_EQ(info->mediaType, c.kind);
        // The answer has no group, so this -1 is the one passed with the request.
        EXPECT_EQ(info->groupSeq, -1);
        EXPECT_EQ(info->role, QStringLiteral("STUDENT"));
        EXPECT_EQ(info->userIds, c.off ? QStringList{"off1"} : QStringList{"on1"});

        // A refusal, or success without data, raises nothing.
        for (const char* args :
             {R"([{"success":false,"desc":"no","data":{"onUsers":["on1"]}}])", R"([{"success":true}])",
              "[]"}) {
            // Replaces the successful answer set above for the same event, so the repeated request
            // now gets a refusal or an empty answer.
            cannedAck(c.event, args);
            EXPECT_TRUE(requestAndSettle(c.event, send).empty()) << args;
        }
    }
    // The class holder's own requests: their answers raise nothing.
    const std::pair<KtGlobal::MediaType, bool> holder[] = {{KtGlobal::MediaType::MIC, true},
                                                           {KtGlobal::MediaType::MIC, false},
                                                           {KtGlobal::MediaType::VIDEO, true},
                                                           {KtGlobal::MediaType::VIDEO, false}};
    // Has to stay in the same order as "holder": entry i names the event that request i sends, and
    // requestAndSettle() waits for exactly that name.
    const char* const holderEvents[] = {"off_teacher_mic", "on_teacher_mic", "off_teacher_video",
                                        "on_teacher_video"};
    // The bound has to match the length of both arrays above.
    for (int i = 0; i < 4; ++i) {
        cannedAck(holderEvents[i], R"([{"success":true,"data":{"onUsers":["x"]}}])");
        EXPECT_TRUE(requestAndSettle(holderEvents[i], [&] {
                        control()->mediaControlTeacher(holder[i].first, holder[i].second);
                    }).empty())
            << holderEvents[i];
    }
}
