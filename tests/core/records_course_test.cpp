#include <gtest/gtest.h>

#include "records/courseinfo.h"
#include "records_testutil.h"

#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

using RecordsTest::expectSameMembers;
using RecordsTest::fillUser;

namespace {

KtUserInfo makeUser(int n, const QString& id) {
    KtUserInfo u;
    fillUser(u, n);
    u.userId = id;
    return u;
}

// A lesson with every member away from its default.
CourseInfo filledCourse() {
    CourseInfo c;
    c.showStartBtn = c.showFinishBtn = c.showSwitchTutorBtn = true;
    c.aiLessonNeedUpload = c.isGrindingScenario = c.flexibleRoom = true;
    c.stuCount = 30;
    c.signOnCount = 12;
    c.userListState = 9;
    c.totalPage = 3;
    c.playType = 4;
    c.classType = 5;
    c.courseMark = 2;
    c.grindingScenario = 1;
    c.classId = 4001;
    c.lessonId = 9002;
    c.reserved17 = 17;
    c.enterTime = 1700000000;
    c.enterParams = "{\"lessonId\":9002}";
    c.prodId = "prod";
    c.lessonName = "lesson";
    c.progress = "IN_LESSON";
    c.realmStage = "LESSON_START";
    c.holderName = "holder";
    c.livePush.liveSupplier = "supplier";
    c.livePush.livepushUrl = "rtmp://127.0.0.1/live";
    c.livePush.pushUrlOverride = "rtmp://127.0.0.1/best";
    c.livePush.resolveIps = {"127.0.0.1", "127.0.0.2"};
    c.rtcRoom.roomId = 77;
    c.rtcRoom.uid = -5;
    c.rtcRoom.appId = "app";
    c.rtcRoom.token = "tok";
    c.rtcRoom.reservedText = "echo";
    c.teacher = makeUser(1, "t1");
    c.deviceState.audio = false;
    c.deviceState.network = false;
    c.tutor = makeUser(2, "tu1");
    c.tutors = {makeUser(2, "tu1"), makeUser(3, "tu2")};
    c.aiLiveMeta.rtcLecturerUid = qint64(1) << 33;
    c.aiLiveMeta.recordDegree = "INTACT_RECORD";
    c.aiLiveMeta.liveVideoUrl = "http://127.0.0.1/v.mp4";
    c.aiLiveMeta.liveProgress = 123456789012;
    c.onTableUsers = {makeUser(4, "s1")};
    c.onWallUsers = {makeUser(4, "s1"), makeUser(5, "s2")};
    c.stuStatus.onTableUserIds = QStringList{"s1"};
    c.stuStatus.rtVoiceUserIds = QStringList{"s2"};
    return c;
}

void expectSameUsers(const QList<KtUserInfo>& a, const QList<KtUserInfo>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i) expectSameMembers(a[i], b[i]);
}

// Every member but the two ids.
void expectSameExceptIds(const CourseInfo& a, const CourseInfo& b) {
    EXPECT_EQ(a.showStartBtn, b.showStartBtn);
    EXPECT_EQ(a.showFinishBtn, b.showFinishBtn);
    EXPECT_EQ(a.showSwitchTutorBtn, b.showSwitchTutorBtn);
    EXPECT_EQ(a.aiLessonNeedUpload, b.aiLessonNeedUpload);
    EXPECT_EQ(a.isGrindingScenario, b.isGrindingScenario);
    EXPECT_EQ(a.flexibleRoom, b.flexibleRoom);
    EXPECT_EQ(a.stuCount, b.stuCount);
    EXPECT_EQ(a.signOnCount, b.signOnCount);
    EXPECT_EQ(a.userListState, b.userListState);
    EXPECT_EQ(a.totalPage, b.totalPage);
    EXPECT_EQ(a.playType, b.playType);
    EXPECT_EQ(a.classType, b.classType);
    EXPECT_EQ(a.courseMark, b.courseMark);
    EXPECT_EQ(a.grindingScenario, b.grindingScenario);
    EXPECT_EQ(a.reserved17, b.reserved17);
    EXPECT_EQ(a.enterTime, b.enterTime);
    EXPECT_EQ(a.enterParams, b.enterParams);
    EXPECT_EQ(a.prodId, b.prodId);
    EXPECT_EQ(a.lessonName, b.lessonName);
    EXPECT_EQ(a.progress, b.progress);
    EXPECT_EQ(a.realmStage, b.realmStage);
    EXPECT_EQ(a.holderName, b.holderName);
    EXPECT_EQ(a.livePush.liveSupplier, b.livePush.liveSupplier);
    EXPECT_EQ(a.livePush.livepushUrl, b.livePush.livepushUrl);
    EXPECT_EQ(a.livePush.pushUrlOverride, b.livePush.pushUrlOverride);
    EXPECT_EQ(a.livePush.resolveIps, b.livePush.resolveIps);
    EXPECT_EQ(a.rtcRoom.roomId, b.rtcRoom.roomId);
    EXPECT_EQ(a.rtcRoom.uid, b.rtcRoom.uid);
    EXPECT_EQ(a.rtcRoom.appId, b.rtcRoom.appId);
    EXPECT_EQ(a.rtcRoom.token, b.rtcRoom.token);
    EXPECT_EQ(a.rtcRoom.reservedText, b.rtcRoom.reservedText);
    expectSameMembers(a.teacher, b.teacher);
    EXPECT_EQ(a.deviceState.audio, b.deviceState.audio);
    EXPECT_EQ(a.deviceState.video, b.deviceState.video);
    EXPECT_EQ(a.deviceState.network, b.deviceState.network);
    expectSameMembers(a.tutor, b.tutor);
    expectSameUsers(a.tutors, b.tutors);
    EXPECT_EQ(a.aiLiveMeta.rtcLecturerUid, b.aiLiveMeta.rtcLecturerUid);
    EXPECT_EQ(a.aiLiveMeta.recordDegree, b.aiLiveMeta.recordDegree);
    EXPECT_EQ(a.aiLiveMeta.liveVideoUrl, b.aiLiveMeta.liveVideoUrl);
    EXPECT_EQ(a.aiLiveMeta.liveProgress, b.aiLiveMeta.liveProgress);
    expectSameUsers(a.onTableUsers, b.onTableUsers);
    expectSameUsers(a.onWallUsers, b.onWallUsers);
    EXPECT_EQ(a.stuStatus.onTableUserIds, b.stuStatus.onTableUserIds);
    EXPECT_EQ(a.stuStatus.rtVoiceUserIds, b.stuStatus.rtVoiceUserIds);
}

}  // namespace

// The lesson the home window starts from: not started yet, devices usable.
TEST(CourseInfoTest, FreshLessonStartsBeforeTheLesson) {
    const CourseInfo c;
    EXPECT_EQ(c.classType, 2);
    EXPECT_EQ(c.progress, "PRE_LESSON");
    EXPECT_EQ(c.realmStage, "LESSON_NOT_START");
    EXPECT_TRUE(c.deviceState.audio && c.deviceState.video && c.deviceState.network);
    EXPECT_TRUE(c.teacher.onMic && c.teacher.onVideo && c.teacher.deviceState.audio);
    EXPECT_TRUE(c.tutors.isEmpty() && c.onTableUsers.isEmpty() && c.onWallUsers.isEmpty());
    EXPECT_TRUE(c.stuStatus.onTableUserIds.isEmpty() && c.stuStatus.rtVoiceUserIds.isEmpty());
    EXPECT_TRUE(c.livePush.resolveIps.isEmpty());
    // The media bridge refuses to join a room that nobody filled.
    EXPECT_EQ(c.rtcRoom.roomId, 0);
    EXPECT_EQ(c.rtcRoom.uid, 0);
}

TEST(CourseInfoTest, ClearForgetsOnlyTheLessonIds) {
    const CourseInfo before = filledCourse();
    CourseInfo c = before;
    c.clear();
    EXPECT_EQ(c.classId, 0);
    EXPECT_EQ(c.lessonId, 0);
    expectSameExceptIds(c, before);
}

TEST(CourseInfoTest, CopyAndMoveCarryEveryMember) {
    const CourseInfo source = filledCourse();

    CourseInfo copied(source);
    expectSameExceptIds(copied, source);
    EXPECT_EQ(copied.classId, source.classId);
    EXPECT_EQ(copied.lessonId, source.lessonId);

    CourseInfo assigned;
    assigned = source;
    expectSameExceptIds(assigned, source);

    CourseInfo temp = source;
    CourseInfo moved(std::move(temp));
    expectSameExceptIds(moved, source);
    CourseInfo moveAssigned;
    moveAssigned = std::move(moved);
    expectSameExceptIds(moveAssigned, source);
    EXPECT_EQ(moveAssigned.lessonId, 9002);

    // The copy's users are objects of their own.
    copied.teacher.name = "other";
    copied.tutors[0].coinCount = -7;
    EXPECT_EQ(source.teacher.name, "name1");
    EXPECT_EQ(source.tutors[0].coinCount, 102);
}

namespace {

struct IdOp {
    bool voiceList;  // false: stage list
    const char* id;
    bool on;
};

struct IdListRow {
    const char* name;
    QStringList startTable;
    std::vector<IdOp> ops;
    QStringList table;
    QStringList voice;
};

}  // namespace

TEST(StuStatusStatisticsTest, IdListsAddOnceAndRemoveAll) {
    const IdListRow rows[] = {
        {"add twice keeps one", {}, {{false, "a", true}, {false, "a", true}}, {"a"}, {}},
        {"remove takes every copy", {"a", "b", "a"}, {{false, "a", false}}, {"b"}, {}},
        {"remove of a missing id", {"a"}, {{false, "z", false}}, {"a"}, {}},
        {"case counts when adding",
         {},
         {{false, "Ab", true}, {false, "ab", true}},
         {"Ab", "ab"},
         {}},
        {"case counts when removing", {"Ab"}, {{false, "ab", false}}, {"Ab"}, {}},
        {"order of first addition",
         {},
         {{false, "b", true}, {false, "a", true}, {false, "b", true}},
         {"b", "a"},
         {}},
        {"voice list is separate", {"a"}, {{true, "a", true}, {true, "a", true}}, {"a"}, {"a"}},
        {"voice remove", {}, {{true, "v", true}, {true, "w", true}, {true, "v", false}}, {}, {"w"}},
    };
    for (const IdListRow& row : rows) {
        StuStatusStatistics s;
        s.onTableUserIds = row.startTable;
        for (const IdOp& op : row.ops) {
            if (op.voiceList)
                s.updateLianmaiUserList(op.id, op.on);
            else
                s.updateOnTableUserList(op.id, op.on);
        }
        EXPECT_EQ(s.onTableUserIds, row.table) << row.name;
        EXPECT_EQ(s.rtVoiceUserIds, row.voice) << row.name;
    }
}

// A user record without an id must leave both lists alone, whatever it says,
// through every overload that takes users.
TEST(StuStatusStatisticsTest, UserWithoutIdChangesNothing) {
    const QStringList table{"", "s1"};  // an empty id already held must survive too
    const QStringList voice{"s1", ""};
    for (bool onTable : {false, true}) {
        for (bool onRtVoice : {false, true}) {
            KtUserInfo user;
            user.onTable = onTable;
            user.onRtVoice = onRtVoice;
            KtSimpleUserInfo simple;
            simple = user;
            StudentGroup group;
            group.students = {&user};

            std::vector<std::function<void(StuStatusStatistics&)>> calls = {
                [&](StuStatusStatistics& s) { s.updateStatistics(user); },
                [&](StuStatusStatistics& s) { s.updateStatistics(simple); },
                [&](StuStatusStatistics& s) { s.updateStatistics(QList<KtUserInfo>{user}); },
                [&](StuStatusStatistics& s) {
                    s.updateStatistics(QList<KtSimpleUserInfo>{simple});
                },
                [&](StuStatusStatistics& s) { s.updateStatistics(QList<KtUserInfo*>{&user}); },
                [&](StuStatusStatistics& s) { s.updateStatistics(QList<StudentGroup>{group}); },
            };
            for (size_t i = 0; i < calls.size(); ++i) {
                StuStatusStatistics s;
                s.onTableUserIds = table;
                s.rtVoiceUserIds = voice;
                calls[i](s);
                EXPECT_EQ(s.onTableUserIds, table) << "overload " << i << " " << onTable;
                EXPECT_EQ(s.rtVoiceUserIds, voice) << "overload " << i << " " << onRtVoice;
            }
        }
    }
}

TEST(StuStatusStatisticsTest, UserFlagsDriveBothLists) {
    StuStatusStatistics s;
    s.onTableUserIds = QStringList{"u1", "u2"};
    s.rtVoiceUserIds = QStringList{"u1"};

    KtUserInfo offStage = makeUser(1, "u1");
    offStage.onTable = false;
    offStage.onRtVoice = true;  // already held: stays once
    KtSimpleUserInfo voiceOff;
    voiceOff.userId = "u2";
    voiceOff.onTable = true;
    voiceOff.onRtVoice = false;
    KtUserInfo newcomer = makeUser(3, "u3");  // on stage and in voice

    s.updateStatistics(QList<KtUserInfo>{offStage, newcomer});
    s.updateStatistics(QList<KtSimpleUserInfo>{voiceOff});
    EXPECT_EQ(s.onTableUserIds, (QStringList{"u2", "u3"}));
    EXPECT_EQ(s.rtVoiceUserIds, (QStringList{"u1", "u3"}));
}

TEST(StuStatusStatisticsTest, GroupsApplyTheirStudentsInOrder) {
    KtUserInfo a = makeUser(1, "a");
    KtUserInfo b = makeUser(2, "b");
    b.onTable = false;  // later entry for b takes b off the stage again
    KtUserInfo b2 = makeUser(3, "b");

    StudentGroup g1;
    g1.students = {&a, &b2};
    StudentGroup empty;
    StudentGroup g2;
    g2.students = {nullptr, &b};  // a null entry from a broken list is skipped

    StuStatusStatistics s;
    s.updateStatistics(QList<StudentGroup>{g1, empty, g2});
    EXPECT_EQ(s.onTableUserIds, (QStringList{"a"}));
    EXPECT_EQ(s.rtVoiceUserIds, (QStringList{"a", "b"}));
}

TEST(StuStatusStatisticsTest, OnOffIdListsTouchTheStageListOnly) {
    StuStatusStatistics s;
    s.onTableUserIds = QStringList{"x"};
    s.rtVoiceUserIds = QStringList{"x", "y"};
    // An id in both lists ends up off: the off list runs last.
    s.updateStatistics(QStringList{"a", "b", "a"}, QStringList{"x", "b"});
    EXPECT_EQ(s.onTableUserIds, (QStringList{"a"}));
    EXPECT_EQ(s.rtVoiceUserIds, (QStringList{"x", "y"}));

    s.updateStatistics(QStringList{}, QStringList{});
    EXPECT_EQ(s.onTableUserIds, (QStringList{"a"}));

    s.clear();
    EXPECT_TRUE(s.onTableUserIds.isEmpty());
    EXPECT_TRUE(s.rtVoiceUserIds.isEmpty());
}

// The group never owns its users: copies share the pointers, and dropping a
// copy must neither free nor touch them. The test is the owner here.
TEST(StudentGroupTest, CopiesSharePointersAndNeverFreeUsers) {
    std::unique_ptr<KtUserInfo> u1(new KtUserInfo(makeUser(1, "g1")));
    std::unique_ptr<KtUserInfo> u2(new KtUserInfo(makeUser(2, "g2")));

    QList<StudentGroup> groups;
    {
        StudentGroup group;
        group.seq = 3;
        group.name = "Group 3";
        group.students = {u1.get(), u2.get()};
        {
            StudentGroup copy(group);
            ASSERT_EQ(copy.students.size(), 2);
            EXPECT_EQ(copy.students[0], u1.get());
            EXPECT_EQ(copy.students[1], u2.get());
            copy.students[0]->coinCount = 42;  // the same user, seen through the copy
        }
        StudentGroup assigned;
        assigned = group;
        StudentGroup moved(std::move(assigned));
        EXPECT_EQ(moved.students.value(1), u2.get());
        groups.append(group);
    }
    groups.clear();

    // Still alive (a use after free fails the sanitizer build) and changed once.
    EXPECT_EQ(u1->coinCount, 42);
    EXPECT_EQ(u2->userId, "g2");
}
