// The classroom's user events as they reach the student list: names (22),
// coins (23), praise, refreshed records (28, 29) and the online flag of
// joining and leaving users (20, 21, 25, 26).
#include "handlertest.h"

#include "uifeatures.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace ClassroomTest;

namespace {

class StudentUpdateHandlers : public RoomHandlerFixture {};

// Each row edits the name of one user while the list and the first student tile hold s-1 as "old".
// An edit for s-1 must reach both; an edit for t-1 must leave both alone and change the lecturer's
// tile.
TEST_F(StudentUpdateHandlers, NamesGoToTheLecturerTileOrTheListAndTheFirstTile) {
    struct Row {
        const char* what;
        const char* userId;
        bool lecturerShows;
        bool listTakes;
    } rows[] = {
        {"a student", "s-1", false, true},
        {"the lecturer", "t-1", true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        offlineWindow(Role::Teacher);
        KtUserInfo listed = user("s-1");
        listed.name = QStringLiteral("old");
        CStudentListWidget* list = giveStudentList({listed});
        ASSERT_TRUE(list);
        CCameraDisplayWidget* tile = seatStudentTile(listed);
        CCameraDisplayWidget* lecturer = window()->lecturerCamera();
        ASSERT_TRUE(lecturer);
        // Gives the lecturer's tile the id that the event will carry, so that the edit can be
        // matched to it.
        if (r.lecturerShows) lecturer->userInfo().userId = QString::fromLatin1(r.userId);
        // Allocated for the event and not deleted by the test; inject passes the pointer on to the
        // handler.
        auto* edit = new KtUserInfo(user(r.userId));
        edit->name = QStringLiteral("新名字");
        inject(SignalEventType::EDIT_USER_INFO, QString(), 0, edit);
        EXPECT_EQ(list->findUser("s-1")->name,
                  r.listTakes ? QStringLiteral("新名字") : QStringLiteral("old"));
        EXPECT_EQ(tile->userInfo().name,
                  r.listTakes ? QStringLiteral("新名字") : QStringLiteral("old"));
        if (r.lecturerShows) EXPECT_EQ(lecturer->userInfo().name, QStringLiteral("新名字"));
    }
}

// The event carries coin counts for a listed user and for s-9, who is not in the list. The count
// of s-9 must be ignored, not turned into a new entry.
TEST_F(StudentUpdateHandlers, CoinsReachTheListAndTheFirstTile) {
    offlineWindow(Role::Teacher);
    KtUserInfo listed = user("s-1");
    CStudentListWidget* list = giveStudentList({listed});
    ASSERT_TRUE(list);
    CCameraDisplayWidget* tile = seatStudentTile(listed);
    auto* coins = new QList<KtUserInfo>;
    // Only the first element needs its type written out; the second pair of braces takes the same
    // type.
    for (auto [id, count] : {std::pair<const char*, int>{"s-1", 30}, {"s-9", 4}}) {
        KtUserInfo u = user(id);
        u.coinCount = count;
        coins->append(u);
    }
    inject(SignalEventType::UPDATE_COIN, QString(), 0, coins);
    // The test never deletes the payload, so one release must be counted for this event.
    EXPECT_EQ(freedCount(SignalEventType::UPDATE_COIN), 1);
    EXPECT_EQ(list->findUser("s-1")->coinCount, 30);
    EXPECT_EQ(tile->userInfo().coinCount, 30);
    EXPECT_EQ(list->findUser("s-9"), nullptr);
}

TEST_F(StudentUpdateHandlers, RefreshedRecordsAreAnnounced) {
    offlineWindow(Role::Teacher);
    CStudentListWidget* list = giveStudentList({user("s-1"), user("s-2")});
    ASSERT_TRUE(list);
    // The spy stays connected for both events below, so its count adds up: 1 after the single
    // record, then 3 once s-1 and s-2 follow from the list.
    QSignalSpy announced(Uifeatures::instance(), &Uifeatures::sigUpdateUserInfo);
    auto* one = new KtUserInfo(user("s-1"));
    one->avatar = QStringLiteral("http://127.0.0.1:9/a.png");
    inject(SignalEventType::REFRESH_USER_INFO, QString(), 0, one);
    ASSERT_EQ(announced.size(), 1);
    EXPECT_EQ(announced.at(0).at(0).value<KtUserInfo>().avatar,
              QStringLiteral("http://127.0.0.1:9/a.png"));
    auto* many = new QList<KtUserInfo>{user("s-1"), user("s-2"), user("s-9")};
    inject(SignalEventType::REFRESH_USER_INFO_CHUNK, QString(), 0, many);
    EXPECT_EQ(announced.size(), 3) << "the unknown s-9 is not announced";
    EXPECT_EQ(freedCount(SignalEventType::REFRESH_USER_INFO_CHUNK), 1);
}

// The payload is the same user for joining and leaving, so the resulting flag has to follow from
// the event code.
TEST_F(StudentUpdateHandlers, JoiningAndLeavingUsersSetTheOnlineFlag) {
    struct Row {
        const char* what;
        SignalEventType code;
        bool online;
    } rows[] = {
        {"connect", SignalEventType::USER_CONNECT, true},
        {"disconnect", SignalEventType::USER_DISCONNECT, false},
        {"connect list", SignalEventType::USER_CONNECT_CHUNK, true},
        {"disconnect list", SignalEventType::USER_DISCONNECT_CHUNK, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        offlineWindow(Role::Teacher);
        KtUserInfo listed = user("s-1");
        // Starts from the opposite value; otherwise the check would pass even if the event did
        // nothing.
        listed.online = !r.online;
        CStudentListWidget* list = giveStudentList({listed});
        ASSERT_TRUE(list);
        QSignalSpy announced(Uifeatures::instance(), &Uifeatures::sigUpdateUserInfo);
        const bool chunk = r.code == SignalEventType::USER_CONNECT_CHUNK ||
                           r.code == SignalEventType::USER_DISCONNECT_CHUNK;
        // The payload type has to fit the code: the two CHUNK events take a list, the single ones
        // take one user record.
        if (chunk)
            inject(r.code, QString(), 0, new QList<KtUserInfo>{user("s-1")});
        else
            inject(r.code, QString(), 0, new KtUserInfo(user("s-1")));
        EXPECT_EQ(list->findUser("s-1")->online, r.online);
        // last() needs at least one entry. Only the latest announcement is compared, so the number
        // of announcements is left open.
        ASSERT_FALSE(announced.isEmpty());
        EXPECT_EQ(announced.last().at(0).value<KtUserInfo>().online, r.online);
    }
}

}  // namespace
