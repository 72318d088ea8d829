// The chain: code 1, untaken codes, events after quitting, and every code of
// the library's table freeing its payload exactly once.
#include "classroomtest.h"

#include "core/signalpayloads.h"
#include "session/ktvocore.h"

#include <QApplication>

using namespace ClassroomTest;

namespace {

// Gives each case a teacher's window that is offline, so the codes a case injects are what its
// checks see. The base's SetUp has to run first: it resets the shared managers and starts the
// server whose address the session takes.
class ClassroomChain : public ClassroomFixture {
protected:
    void SetUp() override {
        ClassroomFixture::SetUp();
        // No session: injected codes meet no server events of their own.
        makeWindow(Role::Teacher, Lesson::Small, /*network=*/false);
        window()->show();
    }
};

}  // namespace

// An empty text gives no toast. The second check compares the whole list, so a toast left by the
// first code would fail it as well.
TEST_F(ClassroomChain, AckErrorToastsItsTextOnly) {
    inject(SignalEventType::ACK_ERROR, QString());
    EXPECT_TRUE(toasts().isEmpty());
    inject(SignalEventType::ACK_ERROR, QStringLiteral("上台失败"));
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("上台失败")});
}

TEST_F(ClassroomChain, UntakenCodeIsFreed) {
    void* payload = newPayload(SignalEventType::SERVER_OPENED);
    inject(SignalEventType::SERVER_OPENED, QStringLiteral("x"), 0, payload);
    // Socket state and cover stay as they were for an offline window, which shows that the code
    // changed nothing although its payload was freed.
    EXPECT_EQ(window()->socketState(), SOCKET_CLOSED);
    EXPECT_EQ(cover()->type(), CCoveredMsgWidget::COVERED_NO_NETWORK);
    // A code the library never raises, with a payload it cannot bind, is
    // dropped without a guess at its type.
    inject(static_cast<SignalEventType>(111), QString(), 0, nullptr);
    inject(static_cast<SignalEventType>(9999), QString(), 0, nullptr);
    // The total runs over all codes, so it also shows that the two unknown codes freed nothing. It
    // is 1 when SERVER_OPENED has a payload type and 0 when newPayload returned null.
    EXPECT_EQ(freedTotal(), payload ? 1 : 0);
}

TEST_F(ClassroomChain, AfterQuittingNoHandlerRuns) {
    window()->quitClassroom(false, false);
    ASSERT_TRUE(window()->isQuitting());
    const int before = cover()->type();
    // From inject on, the user belongs to the window, which frees it even when no handler runs;
    // the case must not touch it afterwards.
    KtUserInfo* user = new KtUserInfo;
    user->userId = QStringLiteral("tea-2");
    user->role = QStringLiteral("TEACHER");
    inject(SignalEventType::USER_CONNECT, QString(), 0, user);
    inject(SignalEventType::ACK_ERROR, QStringLiteral("not shown"));
    inject(SignalEventType::TOKEN_ERROR);
    EXPECT_EQ(freedCount(SignalEventType::USER_CONNECT), 1);
    // USER_CONNECT would fill an empty teacher record, so a record that is still empty shows that
    // the handler was skipped.
    EXPECT_TRUE(CKtVoCore::instance()->m_courseInfo.teacher.userId.isEmpty());
    EXPECT_TRUE(toasts().isEmpty());
    EXPECT_EQ(cover()->type(), before);
}

// Walks the whole table twice, first with a live window and then with one that is quitting. A code
// added to the table is covered without a change here.
TEST_F(ClassroomChain, EveryCodeFreesItsPayloadOnce) {
    int withPayload = 0;
    for (const SignalEventInfo& row : signalEventTable()) {
        SCOPED_TRACE(row.name);
        void* payload = newPayload(row.code);
        // The difference is checked and not the count itself, so what was freed earlier under the
        // same code does not matter.
        const int before = freedCount(row.code);
        inject(row.code, QString(), 0, payload);
        if (payload) {
            ++withPayload;
            EXPECT_EQ(freedCount(row.code) - before, 1);
        } else {
            EXPECT_EQ(freedCount(row.code), before);
        }
        // Handlers may open windows of their own, which would pile up over the table. They are
        // marked with deleteLater and removed after the loop, so a window that owns another does
        // not delete it while the list is still being read.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != window() && w != cover() && !w->inherits("CMessageTip")) w->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Guards the loop itself: if newPayload returned null for every code, all the checks above
    // would pass without testing anything.
    EXPECT_GT(withPayload, 100);
    EXPECT_EQ(freedTotal(), withPayload);
    // And once more while quitting: dropped, still freed once each.
    window()->quitClassroom(false, false);
    for (const SignalEventInfo& row : signalEventTable())
        inject(row.code, QString(), 0, newPayload(row.code));
    // The count goes on from the first pass: with 120 payloads it has to go from 120 to 240. A
    // payload lost or freed twice while quitting would change the sum.
    EXPECT_EQ(freedTotal(), 2 * withPayload);
}

// The rows run on one window and build on each other, so their order matters: the second fills the
// tutor with tu-9, and the last two must leave it there.
TEST_F(ClassroomChain, UserPresenceFillsAnEmptyLecturerOnce) {
    struct Row {
        const char* role;
        const char* id;
        const char* teacherAfter;
        const char* tutorAfter;
    } rows[] = {
        {"TEACHER", "tea-1", "t-1", ""},  // own record (a teacher's window) stays
        {"TUTOR", "tu-9", "t-1", "tu-9"},
        {"TUTOR", "tu-8", "t-1", "tu-9"},  // a known tutor is not replaced
        {"STUDENT", "s-5", "t-1", "tu-9"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        auto* user = new KtUserInfo;
        user->role = QString::fromLatin1(r.role);
        user->userId = QString::fromLatin1(r.id);
        inject(SignalEventType::USER_CONNECT, QString(), 0, user);
        const CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
        EXPECT_EQ(course.teacher.userId, QString::fromLatin1(r.teacherAfter));
        EXPECT_EQ(course.tutor.userId, QString::fromLatin1(r.tutorAfter));
    }
    // All four records are freed, also the three that changed nothing.
    EXPECT_EQ(freedCount(SignalEventType::USER_CONNECT), 4);
}

TEST_F(ClassroomChain, EditedNamesReachTheSession) {
    CKtVoCore* core = CKtVoCore::instance();
    // Set by hand so that the second edit below has a tutor to match by id.
    core->m_courseInfo.tutor.userId = QStringLiteral("tu-3");
    auto* self = new KtUserInfo;
    self->userId = QStringLiteral("t-1");
    self->name = QStringLiteral("New Teacher");
    // One event has to reach two records, since the teacher of this lesson is also the logged-in
    // user: both carry the id t-1.
    inject(SignalEventType::EDIT_USER_INFO, QString(), 0, self);
    EXPECT_EQ(core->m_loginInfo.selfUser.name, QStringLiteral("New Teacher"));
    EXPECT_EQ(core->m_courseInfo.teacher.name, QStringLiteral("New Teacher"));
    auto* tutor = new KtUserInfo;
    tutor->userId = QStringLiteral("tu-3");
    tutor->name = QStringLiteral("New Tutor");
    inject(SignalEventType::EDIT_USER_INFO, QString(), 0, tutor);
    EXPECT_EQ(core->m_courseInfo.tutor.name, QStringLiteral("New Tutor"));
    // The tutor's edit must not spill over to the user's own name.
    EXPECT_EQ(core->m_loginInfo.selfUser.name, QStringLiteral("New Teacher"));
    EXPECT_EQ(freedCount(SignalEventType::EDIT_USER_INFO), 2);
}
