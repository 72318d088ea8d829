#include <gtest/gtest.h>

#include "records/ktuserinfo.h"
#include "records_testutil.h"

#include <QObject>
#include <QVariant>
#include <memory>

using RecordsTest::expectSameMembers;
using RecordsTest::fillUser;

namespace {

struct SameUserRow {
    const char* left;
    const char* right;
    bool equal;
};

KtSimpleUserInfo makeSimple(bool onTable, bool onRtVoice, bool robot, const QString& id) {
    KtSimpleUserInfo s;
    s.onTable = onTable;
    s.onRtVoice = onRtVoice;
    s.robot = robot;
    s.userId = id;
    s.name = "simple-name";
    s.avatar = "simple-avatar";
    return s;
}

}  // namespace

// Identity is the user id ignoring case, and nothing else.
TEST(KtUserInfoTest, EqualityComparesUserIdIgnoringCaseOnly) {
    const SameUserRow rows[] = {
        {"u100", "U100", true},
        {"AbC", "aBc", true},
        {"", "", true},
        {"\xC3\x84pfel", "\xC3\xA4PFEL", true},  // non-ASCII letters fold too
        {"u100", "u101", false},
        {"u100", "u100 ", false},
        {"", "u1", false},
    };
    for (const SameUserRow& row : rows) {
        KtUserInfo a;
        KtUserInfo b;
        fillUser(a, 1);
        fillUser(b, 2);  // every other member differs
        a.userId = QString::fromUtf8(row.left);
        b.userId = QString::fromUtf8(row.right);
        EXPECT_EQ(a == b, row.equal) << row.left << " vs " << row.right;
        EXPECT_EQ(b == a, row.equal) << row.right << " vs " << row.left;
    }
}

// Lists find users by that identity (the session looks users up this way).
TEST(KtUserInfoTest, ListLookupUsesCaseInsensitiveIdentity) {
    QList<KtUserInfo> users;
    KtUserInfo u;
    u.userId = "Teacher-7";
    users.append(u);
    KtUserInfo probe;
    probe.userId = "teacher-7";
    EXPECT_TRUE(users.contains(probe));
    probe.userId = "teacher-8";
    EXPECT_EQ(users.indexOf(probe), -1);
}

TEST(KtUserInfoTest, CopyIsIndependentAndHasNoParent) {
    QObject parent;
    auto* source = new KtUserInfo;
    source->setParent(&parent);
    source->setObjectName("tile-user");
    fillUser(*source, 3);

    KtUserInfo copy(*source);
    EXPECT_EQ(copy.parent(), nullptr);
    EXPECT_TRUE(copy.objectName().isEmpty());
    expectSameMembers(copy, *source);

    // Changing the copy leaves the source alone.
    copy.name = "changed";
    copy.coinCount = -1;
    copy.deviceState.audio = true;
    EXPECT_EQ(source->name, "name3");
    EXPECT_EQ(source->coinCount, 103);
    EXPECT_FALSE(source->deviceState.audio);
}

TEST(KtUserInfoTest, AssignmentCopiesMembersButKeepsTargetObject) {
    QObject sourceParent;
    QObject targetParent;
    KtUserInfo source;
    source.setParent(&sourceParent);
    source.setObjectName("source");
    fillUser(source, 4);

    auto* target = new KtUserInfo;
    target->setParent(&targetParent);
    target->setObjectName("target");
    fillUser(*target, 5);

    KtUserInfo& result = (*target = source);
    EXPECT_EQ(&result, target);
    expectSameMembers(*target, source);
    EXPECT_EQ(target->parent(), &targetParent);
    EXPECT_EQ(target->objectName(), "target");

    source.setParent(nullptr);  // stack object must not be deleted by its parent
}

TEST(KtUserInfoTest, SelfAssignmentKeepsEverything) {
    KtUserInfo u;
    fillUser(u, 6);
    KtUserInfo before(u);
    KtUserInfo& alias = u;
    u = alias;
    expectSameMembers(u, before);
}

// Values in lists are heap copies: the list never aliases the caller's user.
TEST(KtUserInfoTest, ListsHoldIndependentCopies) {
    KtUserInfo u;
    fillUser(u, 7);
    QList<KtUserInfo> list;
    list.append(u);
    list.append(u);
    list[0].handsUp = false;
    list[1].name = "second";
    EXPECT_TRUE(u.handsUp);
    EXPECT_EQ(u.name, "name7");
    EXPECT_TRUE(list[1].handsUp);
    QList<KtUserInfo> copy = list;
    copy.detach();
    copy[1].name = "third";
    EXPECT_EQ(list[1].name, "second");
}

// Assigning the light record writes its six members and nothing else.
TEST(KtUserInfoTest, AssignSimpleTouchesOnlyTheSixMembers) {
    struct Row {
        bool onTable, onRtVoice, robot;
        const char* id;
    };
    const Row rows[] = {
        {false, false, false, "s1"},
        {true, false, true, "s2"},
        {false, true, false, ""},
        {true, true, true, "S3"},
    };
    for (const Row& row : rows) {
        KtUserInfo target;
        fillUser(target, 8);
        KtUserInfo before(target);

        const KtSimpleUserInfo simple = makeSimple(row.onTable, row.onRtVoice, row.robot, row.id);
        KtUserInfo& result = (target = simple);
        EXPECT_EQ(&result, &target);

        EXPECT_EQ(target.onTable, row.onTable);
        EXPECT_EQ(target.onRtVoice, row.onRtVoice);
        EXPECT_EQ(target.robot, row.robot);
        EXPECT_EQ(target.userId, row.id);
        EXPECT_EQ(target.name, "simple-name");
        EXPECT_EQ(target.avatar, "simple-avatar");

        // Put the six back and everything must equal the old record.
        target.onTable = before.onTable;
        target.onRtVoice = before.onRtVoice;
        target.robot = before.robot;
        target.userId = before.userId;
        target.name = before.name;
        target.avatar = before.avatar;
        expectSameMembers(target, before);
    }
}

TEST(KtUserInfoTest, SimpleFromUserTakesTheSixMembers) {
    KtUserInfo user;
    fillUser(user, 9);
    user.onTable = true;
    user.onRtVoice = false;
    user.robot = true;

    KtSimpleUserInfo simple = makeSimple(false, true, false, "old");
    KtSimpleUserInfo& result = (simple = user);
    EXPECT_EQ(&result, &simple);
    EXPECT_TRUE(simple.onTable);
    EXPECT_FALSE(simple.onRtVoice);
    EXPECT_TRUE(simple.robot);
    EXPECT_EQ(simple.userId, "user9");
    EXPECT_EQ(simple.name, "name9");
    EXPECT_EQ(simple.avatar, "avatar9");
}

// User -> light -> another user: the six arrive intact, the target's handsUp
// and other members stay as they were.
TEST(KtUserInfoTest, RoundTripThroughSimpleKeepsTargetHandsUp) {
    for (bool targetHandsUp : {false, true}) {
        KtUserInfo source;
        fillUser(source, 10);
        source.handsUp = true;
        source.onRtVoice = false;

        KtSimpleUserInfo simple;
        simple = source;

        KtUserInfo target;
        fillUser(target, 11);
        target.handsUp = targetHandsUp;
        target = simple;

        EXPECT_EQ(target.handsUp, targetHandsUp);
        EXPECT_EQ(target.onTable, source.onTable);
        EXPECT_EQ(target.onRtVoice, source.onRtVoice);
        EXPECT_EQ(target.robot, source.robot);
        EXPECT_EQ(target.userId, source.userId);
        EXPECT_EQ(target.name, source.name);
        EXPECT_EQ(target.avatar, source.avatar);
        EXPECT_EQ(target.role, "STUDENT11");
        EXPECT_EQ(target.coinCount, 111);
        EXPECT_FALSE(target.deviceState.network);
        EXPECT_TRUE(target == source);
    }
}

// A user made on one side is released on the other through the base class.
TEST(KtUserInfoTest, DeleteThroughQObjectPointerReleasesTheRecord) {
    std::unique_ptr<QObject> obj(new KtUserInfo);
    static_cast<KtUserInfo*>(obj.get())->name = QString(1000, QLatin1Char('n'));
    EXPECT_NE(qobject_cast<KtUserInfo*>(obj.get()), nullptr);
    obj.reset();  // a leak here fails the sanitizer build
}

// The recorded video of an AI-lesson instruction rides along in every copy,
// also past 32 bits of progress and through a variant of a queued signal;
// the light record does not carry it.
TEST(KtUserInfoTest, RecordedVideoTravelsWithCopiesOnly) {
    KtUserInfo fresh;
    EXPECT_TRUE(fresh.liveVideoUrl.isEmpty());
    EXPECT_EQ(fresh.liveProgress, 0);

    KtUserInfo user;
    user.userId = "s-1";
    user.liveVideoUrl = "http://127.0.0.1/s1.mp4";
    user.liveProgress = (qint64(1) << 32) + 5;

    const KtUserInfo copied(user);
    KtUserInfo assigned;
    assigned = user;
    const KtUserInfo viaVariant = QVariant::fromValue(user).value<KtUserInfo>();
    const std::initializer_list<const KtUserInfo*> copies{&copied, &assigned, &viaVariant};
    for (const KtUserInfo* u : copies) {
        EXPECT_EQ(u->liveVideoUrl, user.liveVideoUrl);
        EXPECT_EQ(u->liveProgress, user.liveProgress);
    }

    KtSimpleUserInfo simple;
    simple = user;
    KtUserInfo target;
    target.liveVideoUrl = "http://127.0.0.1/kept.mp4";
    target.liveProgress = 7;
    target = simple;
    EXPECT_EQ(target.liveVideoUrl, "http://127.0.0.1/kept.mp4");
    EXPECT_EQ(target.liveProgress, 7);
}
