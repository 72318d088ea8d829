// The chat-mute state: the hints of the chat switch by role and state, who
// counts as forbidden, the adding and lifting rules, and which windows hold
// a state at all.
#include "chatmutestate.h"
#include "handlerstest.h"
#include "session/ktvocore.h"

#include <gtest/gtest.h>

using namespace ClassroomTest;

namespace {

OffChatUser muted(const char* tutorId, const char* userId) {
    OffChatUser user;
    user.tutorId = QString::fromUtf8(tutorId);
    user.userId = QString::fromUtf8(userId);
    return user;
}

class ChatMute : public HandlerFixture {
protected:
    // The chat requests the client sent from `from` on, as "name userId".
    std::vector<std::string> chatRequests(size_t from) const {
        std::vector<std::string> out;
        const auto all = syncedRecords();
        for (size_t i = from; i < all.size(); ++i) {
            const std::string name = all[i].str("name");
            if (all[i].ev() != "event" || (name != "on_chat" && name != "off_chat")) continue;
            const rapidjson::Value* args = all[i].get("args");
            std::string user;
            if (args && args->IsArray() && !args->Empty() && (*args)[0].IsObject() &&
                (*args)[0].HasMember("userId") && (*args)[0]["userId"].IsString())
                user = (*args)[0]["userId"].GetString();
            out.push_back(name + " " + user);
        }
        return out;
    }
};

const char kUnchanged[] = "(unchanged)";

}  // namespace

// The own tutor is tu-1, heading class "tu-1"; rows mute at most one class
// and one user ("tutor/user").
TEST_F(ChatMute, SwitchHintsAndForbiddenUsersByRoleAndState) {
    enum { Off = 1, Auto = 2 };
    struct Row {
        const char* name;
        Role self;
        int everybody;  // Off: chat switched off; Auto: automatic forbidding
        const char* mutedClass;
        const char* mutedUser;
        const char* userId;
        const char* tutorId;
        bool allowed;
        const char* hint;
        bool forbidden;
    } rows[] = {
        {"nothing muted", Role::Teacher, 0, "", "", "s1", "tu-1", true, kUnchanged, false},
        {"chat off, teacher", Role::Teacher, Off, "", "", "s1", "tu-1", false, "你已开启全员禁言",
         true},
        {"chat off, tutor", Role::Tutor, Off, "", "", "s1", "tu-1", false, "主讲老师已开启全员禁言",
         true},
        {"chat off, student", Role::Student, Off, "", "", "s1", "tu-1", false, kUnchanged, true},
        {"automatic wins, teacher", Role::Teacher, Off | Auto, "tu-1", "tu-1/s1", "s1", "tu-1",
         false, "系统自动禁言中", true},
        {"automatic wins, tutor", Role::Tutor, Off | Auto, "tu-1", "", "s1", "tu-1", false,
         "系统自动禁言中", true},
        {"automatic alone", Role::Teacher, Auto, "", "", "s1", "", false, "系统自动禁言中", true},
        {"own class, tutor", Role::Tutor, 0, "tu-1", "", "s1", "tu-1", false,
         "你已开启本班全员禁言", true},
        {"that class, teacher", Role::Teacher, 0, "tu-1", "", "s1", "tu-1", false,
         "班主任已开启该班学生全员禁言", true},
        {"another tutor's class", Role::Tutor, 0, "tu-2", "", "s2", "tu-2", false,
         "班主任已开启该班学生全员禁言", true},
        {"a class muted, not the user's", Role::Teacher, 0, "tu-2", "", "s1", "tu-1", true,
         kUnchanged, false},
        // The switch is refused for classes and everybody only; a single
        // muted user may be switched back on.
        {"user muted alone", Role::Teacher, 0, "", "tu-1/s1", "s1", "tu-1", true, kUnchanged, true},
        {"someone else muted", Role::Teacher, 0, "", "tu-1/s9", "s1", "tu-1", true, kUnchanged,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setSession(row.self, Lesson::Small);
        CChatMuteState state;
        state.setChatOn(!(row.everybody & Off));
        state.setAutoForbidChat(row.everybody & Auto);
        if (*row.mutedClass) state.addMutedClass(QString::fromLatin1(row.mutedClass));
        if (*row.mutedUser) {
            const QStringList pair = QString::fromLatin1(row.mutedUser).split(QLatin1Char('/'));
            state.addMutedUser(pair.at(1), pair.at(0));
        }
        QString hint = QString::fromUtf8(kUnchanged);
        const QString userId = QString::fromUtf8(row.userId);
        const QString tutorId = QString::fromUtf8(row.tutorId);
        EXPECT_EQ(state.checkChatSwitchAllowed(userId, tutorId, hint), row.allowed);
        EXPECT_EQ(hint, QString::fromUtf8(row.hint));
        EXPECT_EQ(state.isChatForbidden(userId, tutorId), row.forbidden);
    }
}

TEST_F(ChatMute, AddingTwiceKeepsOneEntry) {
    CChatMuteState state;
    EXPECT_TRUE(state.isChatOn());
    EXPECT_FALSE(state.isAutoForbidChat());
    state.addMutedUser(QStringLiteral("s1"), QStringLiteral("tu-1"));
    state.addMutedUser(QStringLiteral("s1"), QStringLiteral("tu-2"));
    state.addMutedClass(QStringLiteral("tu-1"));
    state.addMutedClass(QStringLiteral("tu-1"));
    ASSERT_EQ(state.mutedUsers().size(), 1);
    EXPECT_EQ(state.mutedUsers().at(0).tutorId, "tu-1");  // the first stays
    EXPECT_EQ(state.mutedClasses(), QStringList{"tu-1"});
    EXPECT_TRUE(state.isUserMuted(QStringLiteral("s1")));
    EXPECT_TRUE(state.isClassMuted(QStringLiteral("tu-1")));
    // A student of the muted class is forbidden without an entry of its own.
    EXPECT_FALSE(state.isUserMuted(QStringLiteral("s2")));
    EXPECT_TRUE(state.isChatForbidden(QStringLiteral("s2"), QStringLiteral("tu-1")));
}

TEST_F(ChatMute, LiftingAClassTakesEveryUserOfItOff) {
    CChatMuteState state;
    // Lists as the server sends them, a class and a user named twice.
    state.setMutedClasses({QStringLiteral("tu-1"), QStringLiteral("tu-2"), QStringLiteral("tu-1")});
    state.setMutedUsers({muted("tu-1", "s1"), muted("tu-2", "s3"), muted("tu-1", "s2"),
                         muted("tu-1", "s1"), muted("", "x1")});
    state.removeMutedClass(QStringLiteral("tu-1"));
    EXPECT_FALSE(state.isClassMuted(QStringLiteral("tu-1")));
    EXPECT_TRUE(state.isClassMuted(QStringLiteral("tu-2")));
    for (const char* id : {"s1", "s2"}) {
        EXPECT_FALSE(state.isUserMuted(QString::fromLatin1(id))) << id;
        EXPECT_FALSE(state.isChatForbidden(QString::fromLatin1(id), QStringLiteral("tu-1"))) << id;
    }
    EXPECT_TRUE(state.isUserMuted(QStringLiteral("s3")));
    EXPECT_TRUE(state.isUserMuted(QStringLiteral("x1")));  // in no class: not lifted

    // A user named twice is lifted at once.
    state.setMutedUsers({muted("tu-2", "s3"), muted("tu-2", "s3")});
    state.removeMutedUser(QStringLiteral("s3"));
    EXPECT_FALSE(state.isUserMuted(QStringLiteral("s3")));

    // Taking one user of a class off lifts the first of them only.
    state.setMutedUsers({muted("tu-2", "s3"), muted("tu-2", "s4")});
    state.removeMutedUserOfClass(QStringLiteral("tu-2"));
    EXPECT_FALSE(state.isUserMuted(QStringLiteral("s3")));
    EXPECT_TRUE(state.isUserMuted(QStringLiteral("s4")));
}

// An unknown tutor name gives an empty tutor id: it names no class.
TEST_F(ChatMute, EmptyIdsNameNobody) {
    CChatMuteState state;
    state.addMutedUser(QStringLiteral("s1"), QString());  // not in the student list
    state.addMutedUser(QString(), QStringLiteral("tu-1"));
    EXPECT_EQ(state.mutedUsers().size(), 1);
    state.addMutedClass(QString());
    EXPECT_TRUE(state.mutedClasses().isEmpty());
    state.removeMutedClass(QString());
    EXPECT_TRUE(state.isUserMuted(QStringLiteral("s1")));
    // An empty id in the server's class list mutes nobody outside a class.
    state.setMutedClasses({QString()});
    EXPECT_FALSE(state.isClassMuted(QString()));
    EXPECT_FALSE(state.isChatForbidden(QStringLiteral("s2"), QString()));
}

TEST_F(ChatMute, ReplacingClearingAndReset) {
    CChatMuteState state;
    state.setMutedUsers({muted("tu-1", "s1")});
    state.setMutedUsers({muted("tu-2", "s2")});
    EXPECT_FALSE(state.isUserMuted(QStringLiteral("s1")));
    EXPECT_TRUE(state.isUserMuted(QStringLiteral("s2")));
    state.setMutedClasses({QStringLiteral("tu-1")});
    state.setMutedClasses({QStringLiteral("tu-2")});
    EXPECT_EQ(state.mutedClasses(), QStringList{"tu-2"});
    state.clearMutedUsers();
    state.clearMutedClasses();
    EXPECT_TRUE(state.mutedUsers().isEmpty());
    EXPECT_TRUE(state.mutedClasses().isEmpty());

    state.setChatOn(false);
    state.setAutoForbidChat(true);
    state.addMutedClass(QStringLiteral("tu-1"));
    state.addMutedUser(QStringLiteral("s1"), QStringLiteral("tu-1"));
    state.reset();
    EXPECT_TRUE(state.isChatOn());
    EXPECT_FALSE(state.isAutoForbidChat());
    EXPECT_TRUE(state.mutedUsers().isEmpty());
    EXPECT_TRUE(state.mutedClasses().isEmpty());
    EXPECT_FALSE(state.isChatForbidden(QStringLiteral("s1"), QStringLiteral("tu-1")));
}

TEST_F(ChatMute, OnlyTeachersAndTutorsWindowsHoldAState) {
    for (const auto& row : {std::make_pair(Role::Teacher, true), std::make_pair(Role::Tutor, true),
                            std::make_pair(Role::Student, false)}) {
        SCOPED_TRACE(static_cast<int>(row.first));
        CAulinMainWindow* w = makeWindow(row.first, Lesson::Small, /*network=*/false);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->getChatMuteState() != nullptr, row.second);
        if (CChatMuteState* state = w->getChatMuteState()) {
            // A fresh one: chat on, nobody muted.
            EXPECT_TRUE(state->isChatOn());
            EXPECT_FALSE(state->isChatForbidden(QStringLiteral("s1"), QStringLiteral("tu-1")));
        }
    }
}

// The student list's chat switch: refused with the state's hint in the
// centre and nothing sent, or the request for that user.
TEST_F(ChatMute, ChatSwitchAsksTheStateFirst) {
    struct Row {
        const char* name;
        Role self;
        bool chatOff;
        const char* mutedClass;
        bool onChat;  // the user's chat is on now
        const char* tip;      // empty: allowed
        const char* request;  // empty: nothing sent
    } rows[] = {
        {"teacher mutes", Role::Teacher, false, "", true, "", "off_chat s1"},
        {"teacher lifts", Role::Teacher, false, "", false, "", "on_chat s1"},
        {"chat off for all", Role::Teacher, true, "", true, "你已开启全员禁言", ""},
        {"own class muted", Role::Tutor, false, "tu-1", false, "你已开启本班全员禁言", ""},
        {"class muted, teacher", Role::Teacher, false, "tu-1", true,
         "班主任已开启该班学生全员禁言", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        makeWindow(row.self, Lesson::Small, true, true);
        window()->show();
        CChatMuteState* state = window()->getChatMuteState();
        ASSERT_TRUE(state);
        state->setChatOn(!row.chatOff);
        if (*row.mutedClass) state->addMutedClass(QString::fromLatin1(row.mutedClass));
        const size_t mark = serverMark();
        window()->onOnChat(QStringLiteral("s1"), QStringLiteral("tu-1"), row.onChat);
        EXPECT_EQ(centerTipText(), QString::fromUtf8(row.tip));
        if (*row.request) {
            ASSERT_TRUE(KtVoTest::waitFor([&] { return !chatRequests(mark).empty(); }, 5000));
            EXPECT_EQ(chatRequests(mark), std::vector<std::string>{row.request});
        } else {
            pump(100);
            EXPECT_TRUE(chatRequests(mark).empty());
        }
    }
    // A student's window has no state: the switch does nothing.
    makeWindow(Role::Student, Lesson::Small, true, true);
    const size_t mark = serverMark();
    window()->onOnChat(QStringLiteral("s1"), QStringLiteral("tu-1"), true);
    pump(100);
    EXPECT_TRUE(chatRequests(mark).empty());
    EXPECT_TRUE(centerTipText().isEmpty());
}
