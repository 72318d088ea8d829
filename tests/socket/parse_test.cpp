// The common acknowledgement check, the typed reads and the record parsers.
#include "core/messageconvert.h"
#include "core/messagereaders.h"
#include "session/ktvocore.h"
#include "socket_testutil.h"

#include <gtest/gtest.h>

using namespace KtVoSocket;

namespace {

sio::message::ptr parse(const char* json) {
    return jsonTextToMessage(std::string(json));
}

// An acknowledgement's argument list from a JSON array text.
sio::message::list ackList(const char* jsonArray) {
    return sio::message::list(std::vector<sio::message::ptr>(elements(parse(jsonArray))));
}

}  // namespace

TEST(CommonAck, Table) {
    struct Row {
        const char* what;
        const char* ack;
        bool success;
        const char* desc;  // after the call; the caller starts with "before"
        bool objectData;   // parseCommonAck gives "data"
        int listData;      // parseCommonListAck gives an array of this size, -1 none
    } rows[] = {
        {"no arguments", "[]", false, "before", false, -1},
        {"first argument a text", R"(["ok"])", false, "before", false, -1},
        {"success with object data", R"([{"success":true,"data":{"a":1}}])", true, "before", true,
         -1},
        {"success with empty array data", R"([{"success":true,"data":[]}])", true, "before", false,
         0},
        {"success with array data", R"([{"success":true,"data":[1,2]}])", true, "before", false, 2},
        {"success without data", R"([{"success":true}])", true, "before", false, -1},
        {"desc", R"([{"success":false,"desc":"nope","msg":"m"}])", false, "nope", false, -1},
        {"empty desc falls back to msg", R"([{"success":false,"desc":"","msg":"m1"}])", false, "m1",
         false, -1},
        {"no text at all", R"([{"success":false}])", false, "", false, -1},
        {"success 1 is not true", R"([{"success":1,"data":{}}])", false, "", false, -1},
        {"success text is not true", R"([{"success":"true","data":{}}])", false, "", false, -1},
        {"only the first argument counts", R"([{"success":false,"desc":"x"},{"success":true}])",
         false, "x", false, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const sio::message::list ack = ackList(r.ack);
        bool success = !r.success;
        QString desc = QStringLiteral("before");
        sio::message::ptr data = CSocketControlImpl::parseCommonAck("label", ack, success, desc);
        EXPECT_EQ(success, r.success);
        EXPECT_EQ(desc, QString::fromUtf8(r.desc));
        EXPECT_EQ(bool(data), r.objectData);
        if (data) {
            EXPECT_TRUE(isObject(data));
        }

        success = !r.success;
        desc = QStringLiteral("before");
        sio::message::ptr list =
            CSocketControlImpl::parseCommonListAck("label", ack, success, desc);
        EXPECT_EQ(success, r.success);
        EXPECT_EQ(desc, QString::fromUtf8(r.desc));
        if (r.listData < 0) {
            EXPECT_FALSE(list);
        } else {
            ASSERT_TRUE(list);
            EXPECT_EQ(int(elements(list).size()), r.listData);
        }
    }
}

TEST(CommonAck, LogsTheLabelAndTheFailure) {
    KtVoSocketTest::LogCapture log;
    bool success = true;
    QString desc;
    CSocketControlImpl::parseCommonAck(
        "start_lesson", ackList(R"([{"success":false,"msg":"late"}])"), success, desc);
    EXPECT_TRUE(log.contains(QStringLiteral("parseCommonAck : start_lesson")))
        << qPrintable(log.lines().join('\n'));
    EXPECT_TRUE(log.contains(QStringLiteral("start_lesson error: late")))
        << qPrintable(log.lines().join('\n'));
}

TEST(MessageReaders, DefaultsForMissingAndMistypedValues) {
    sio::message::ptr o = parse(R"({"i":7,"d":3.5,"b":true,"s":"t","n":null,"o":{},"a":[1]})");
    EXPECT_EQ(readInt(o, "i"), 7);
    EXPECT_EQ(readInt(o, "d", -1), -1);  // a fraction is not an integer
    EXPECT_EQ(readInt(o, "missing", -2), -2);
    EXPECT_EQ(readDouble(o, "i"), 7.0);  // an integer is a number
    EXPECT_EQ(readDouble(o, "s", 0.5), 0.5);
    EXPECT_TRUE(readBool(o, "b"));
    EXPECT_FALSE(readBool(o, "i"));
    EXPECT_TRUE(readBool(o, "n", true));
    EXPECT_EQ(readString(o, "s"), QStringLiteral("t"));
    EXPECT_EQ(readString(o, "i"), QString());
    EXPECT_TRUE(readObject(o, "o"));
    EXPECT_FALSE(readObject(o, "a"));
    EXPECT_TRUE(readArray(o, "a"));
    EXPECT_TRUE(hasKey(o, "n"));
    EXPECT_FALSE(hasKey(o, "zz"));
    // Not an object at all.
    EXPECT_EQ(readInt(parse("[1]"), "i", 3), 3);
    EXPECT_EQ(readString(sio::message::ptr(), "s"), QString());
    EXPECT_TRUE(elements(o).empty());
}

TEST(ParseUserInfo, Table) {
    struct Row {
        const char* what;
        const char* json;
        std::function<void(const KtUserInfo&)> check;
    } rows[] = {
        {"flags a new record has set read false when missing", R"({"userId":"u1"})",
         [](const KtUserInfo& u) {
             EXPECT_EQ(u.userId, QStringLiteral("u1"));
             EXPECT_FALSE(u.onMic);
             EXPECT_FALSE(u.onVideo);
         }},
        {"wall without scales", R"({"position":{"position":"wall","x":3,"y":4}})",
         [](const KtUserInfo& u) {
             EXPECT_TRUE(u.onTable);
             EXPECT_EQ(u.position, QStringLiteral("wall"));
             EXPECT_EQ(u.x, 3);
             EXPECT_EQ(u.y, 4);
             EXPECT_EQ(u.scaleLeft, 9.0f);  // untouched
             EXPECT_EQ(u.scaleHeight, 9.0f);
         }},
        {"Table with a capital T is not the stage", R"({"position":{"position":"Table"}})",
         [](const KtUserInfo& u) { EXPECT_FALSE(u.onTable); }},
        {"a fractional x reads as 0", R"({"position":{"position":"table","x":3.5,"y":2}})",
         [](const KtUserInfo& u) {
             EXPECT_TRUE(u.onTable);
             EXPECT_EQ(u.x, 0);
             EXPECT_EQ(u.y, 2);
         }},
        {"scales when scaleLeft is present",
         R"({"position":{"position":"wall","scaleLeft":1,"scaleTop":0.25,"scaleWidth":"x"}})",
         [](const KtUserInfo& u) {
             EXPECT_EQ(u.scaleLeft, 1.0f);
             EXPECT_EQ(u.scaleTop, 0.25f);
             EXPECT_EQ(u.scaleWidth, 0.0f);
             EXPECT_EQ(u.scaleHeight, 0.0f);
         }},
        {"texts, integers, flags and praise",
         u8R"({"userId":"7","name":"张三","avatar":"a","role":"STUDENT","roleName":"r","groupName":"g",)"
         u8R"("tutorId":"t","sessionId":"s","teacherRealmGroupName":"tg","tutorRealmGroupName":"ug","ua":"QT",)"
         u8R"("occupyStatus":"o","groupSeq":3,"coinCount":12,"teacherRealmGroupSeq":4,"tutorRealmGroupSeq":5,)"
         u8R"("online":true,"onMic":true,"onVideo":false,"onChat":true,"robot":true,"praiseCountMap":{"thumbUp":6},)"
         u8R"("onRTVoice":true,"onHand":true})",
         [](const KtUserInfo& u) {
             EXPECT_EQ(u.name, QString::fromUtf8(u8"张三"));
             EXPECT_EQ(u.role, QStringLiteral("STUDENT"));
             EXPECT_EQ(u.occupyStatus, QStringLiteral("o"));
             EXPECT_EQ(u.tutorRealmGroupName, QStringLiteral("ug"));
             EXPECT_EQ(u.groupSeq, 3);
             EXPECT_EQ(u.coinCount, 12);
             EXPECT_EQ(u.tutorRealmGroupSeq, 5);
             EXPECT_TRUE(u.online && u.onMic && u.onChat && u.robot);
             EXPECT_FALSE(u.onVideo);
             EXPECT_EQ(u.thumbUp, 6);
             EXPECT_FALSE(u.onRtVoice);  // never read
             EXPECT_FALSE(u.handsUp);
             EXPECT_FALSE(u.onTable);
         }},
        {"integers keep the low 32 bits", R"({"coinCount":4294967297})",
         [](const KtUserInfo& u) { EXPECT_EQ(u.coinCount, 1); }},
        {"not an object leaves the record", R"(["userId","u9"])",
         [](const KtUserInfo& u) {
             EXPECT_EQ(u.userId, QStringLiteral("keep"));
             EXPECT_TRUE(u.onMic);
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        KtUserInfo user;
        user.userId = QStringLiteral("keep");
        user.scaleLeft = user.scaleTop = user.scaleWidth = user.scaleHeight = 9.0f;
        CSocketControlImpl::parseUserInfo(parse(r.json), user);
        r.check(user);
    }
}

TEST(ParseRecords, GroupsListsAndSmallRecords) {
    StudentGroup group;
    CSocketControlImpl::parseStudentGroup(
        parse(
            R"({"seq":2,"name":"n","aliasName":"al","onMic":true,"students":[{"userId":"a"},7]})"),
        group);
    EXPECT_EQ(group.seq, 2);
    EXPECT_EQ(group.aliasName, QStringLiteral("al"));
    EXPECT_TRUE(group.onMic);
    EXPECT_FALSE(group.onChat);
    ASSERT_EQ(group.students.size(), 2);
    EXPECT_EQ(group.students[0]->userId, QStringLiteral("a"));
    EXPECT_EQ(group.students[1]->userId, QString());
    qDeleteAll(group.students);

    StudentGroup noStudents;
    CSocketControlImpl::parseStudentGroup(parse(R"({"students":{"userId":"a"}})"), noStudents);
    EXPECT_TRUE(noStudents.students.isEmpty());

    QStringList list;
    CSocketControlImpl::parseStringList(parse(R"(["a",1,"b",null])"), list);
    EXPECT_EQ(list, (QStringList{"a", "b"}));
    CSocketControlImpl::parseStringList(parse(R"({"a":"b"})"), list);
    EXPECT_EQ(list.size(), 2);

    QStringList spu;
    CSocketControlImpl::parseSpuIds(parse(R"({"spuIds":["s1",2,"s3"]})"), spu);
    EXPECT_EQ(spu, (QStringList{"s1", "", "s3"}));

    OffChatInfo all;
    CSocketControlImpl::parseOffChatInfo(
        parse(R"({"type":"all","offChatRoleType":"STUDENT","sourceUserName":"T","userId":"u"})"),
        all);
    EXPECT_TRUE(all.all);
    EXPECT_EQ(all.offChatRoleType, QStringLiteral("STUDENT"));
    EXPECT_EQ(all.sourceUserName, QStringLiteral("T"));
    EXPECT_EQ(all.userId, QString());
    OffChatInfo one;
    CSocketControlImpl::parseOffChatInfo(
        parse(R"({"type":"SINGLE","userId":"u","sourceUserName":"T"})"), one);
    EXPECT_FALSE(one.all);
    EXPECT_EQ(one.userId, QStringLiteral("u"));
    EXPECT_EQ(one.sourceUserName, QString());

    TutorSwitchInfo tutors;
    CSocketControlImpl::parseTutorSwitchInfo(sio::message::ptr(), tutors);
    EXPECT_TRUE(tutors.tutorSwitchInfos.isEmpty());
    CSocketControlImpl::parseTutorSwitchInfo(
        parse(
            R"({"singleTutor":true,"status":"S","tutorSwitchInfos":[{"tutorId":"1","tutorName":"A",)"
            R"("tutorStatus":"ON"},"x",{"tutorId":"2"}]})"),
        tutors);
    EXPECT_TRUE(tutors.singleTutor);
    EXPECT_EQ(tutors.status, QStringLiteral("S"));
    ASSERT_EQ(tutors.tutorSwitchInfos.size(), 2);
    EXPECT_EQ(tutors.tutorSwitchInfos[0].tutorStatus, QStringLiteral("ON"));
    EXPECT_EQ(tutors.tutorSwitchInfos[1].tutorId, QStringLiteral("2"));

    KtSimpleUserInfo simple;
    simple.onTable = true;
    CSocketControlImpl::parseSimpleUserInfo(
        parse(R"({"userId":"u","name":"n","avatar":"v","onTable":false})"), simple);
    EXPECT_EQ(simple.userId, QStringLiteral("u"));
    EXPECT_EQ(simple.avatar, QStringLiteral("v"));
    EXPECT_TRUE(simple.onTable);  // flags are left
    CSocketControlImpl::parseSimpleUserInfo(parse("3"), simple);
    EXPECT_EQ(simple.name, QStringLiteral("n"));
}

TEST(ParseRecords, ReputationsOfTheOwnUserOnly) {
    CKtVoCore::instance()->m_loginInfo.selfUser.userId = QStringLiteral("me");
    SignalRecorder recorder;
    CSocketControlImpl::parseReputations(
        parse(R"([{"userId":"other","reputations":["x"]},{"userId":"ME"}])"));
    CSocketControlImpl::parseReputations(parse(R"({"userId":"me","reputations":["x"]})"));
    EXPECT_EQ(recorder.size(), 0u);
    CSocketControlImpl::parseReputations(parse(
        R"([3,{"userId":"other"},{"userId":"me","reputations":["r1",2,"r2"]},{"userId":"me"}])"));
    ASSERT_EQ(recorder.size(), 1u);
    const auto e = recorder.entries()[0];
    EXPECT_EQ(e.code, SignalEventType::GET_REPUTATIONS_ACK);
    EXPECT_EQ(e.text, QString());
    EXPECT_EQ(e.value, 0);
    const QStringList* reputations = recorder.payload<QStringList>(0);
    ASSERT_NE(reputations, nullptr);
    EXPECT_EQ(*reputations, (QStringList{"r1", "r2"}));
    EXPECT_TRUE(recorder.problems().isEmpty());
}
