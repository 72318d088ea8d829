// A student applying to join the group room: the connect tip panel by role,
// the blocking checks before the notes, the notes' text and the road of an
// application against the scripted server.
#include "grouproomtest.h"

#include "applyconfirmmessage.h"
#include "aulinmainwindow.h"
#include "cgrouproommanager.h"
#include "connecttippanel.h"
#include "cstudyroommanager.h"
#include "logcapture.h"
#include "maskwidget.h"
#include "session/ktvocore.h"
#include "testgrouproom.h"
#include "toastmessage.h"
#include "widgettest.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

namespace StudentsTest {

namespace {

// Adds to the shared fixture what an application needs: the two blocking flags put back after a
// test, the toasts cleared between steps and the tip panel opened in one call.
class GroupRoomApply : public GroupRoomFixture {
protected:
    // Both flags live in a process-wide manager. One left on would make the next test's join
    // button show a toast where it expects the notes.
    void TearDown() override {
        CStudyRoomManager::instance()->setStudentInExam(false);
        CStudyRoomManager::instance()->setStudentInMicroLesson(false);
        GroupRoomFixture::TearDown();
    }
    CGroupRoomManager* rooms() const { return CGroupRoomManager::instance(); }
    // deleteLater() keeps the pointers of the widget list valid during the loop. Sending the
    // deferred deletes by hand then removes the toasts at once, so the next toasts() call does not
    // find old ones.
    static void dropToasts() {
        for (QWidget* w : QApplication::allWidgets())
            if (qobject_cast<CToastMessage*>(w)) w->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Gives back the panel the manager holds. While one is open, a second call returns that same
    // panel, so a test that wants a new one has to close or reset first.
    ConnectTipPanel* panel(CAulinMainWindow* w) {
        rooms()->showConnectTipPanel(globalRect(w).adjusted(100, 100, -100, -100), w);
        flush();
        return rooms()->connectTipPanel();
    }
};

// First in the suite: no room has given a seat count yet in this process.
TEST_F(GroupRoomApply, NotesNameTheSeatCountOnlyWhenThereIsOne) {
    classroom(Role::Student);
    // This holds only while nothing has set a count in the process. It cannot be arranged by a
    // call, because setSeatCount(0) stores 12.
    ASSERT_EQ(rooms()->getSeatCount(), 0);
    rooms()->showApplyConfirmMessage(window());
    ASSERT_NE(rooms()->applyConfirmMessage(), nullptr);
    // The whole text is compared, which proves that no sentence about a number of seats has
    // slipped in.
    EXPECT_EQ(rooms()->applyConfirmMessage()->contentLabel()->text(),
              QStringLiteral("小组教室为不干扰其余同学自习的前提下，老师与部分同学建立的针对性答疑"
                             "解惑的互动教室，如想加入，提交申请后，老师同意即可直接进入。"));
    rooms()->closeApplyConfirmMessage();
    rooms()->setSeatCount(6);
    rooms()->showApplyConfirmMessage(window());
    ApplyConfirmMessage* notes = rooms()->applyConfirmMessage();
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(notes->contentLabel()->text().contains(QStringLiteral("最多支持6位同学同时加入")));
    // It sits in a mask over the classroom window.
    auto* mask = qobject_cast<CMaskWidget*>(notes->parentWidget());
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->contentWidget(), notes);
    // The guard turns null when the mask is destroyed. Its deletion may wait for the event loop,
    // hence the waiting below.
    QPointer<CMaskWidget> maskGuard(mask);
    rooms()->closeApplyConfirmMessage();
    EXPECT_TRUE(WidgetTest::waitUntil([&] { return maskGuard.isNull(); })) << "the mask goes too";
}

TEST_F(GroupRoomApply, PanelTextsFollowTheRole) {
    for (Role role : {Role::Student, Role::Tutor}) {
        SCOPED_TRACE(int(role));
        CAulinMainWindow* w = classroom(role);
        ConnectTipPanel* p = panel(w);
        ASSERT_NE(p, nullptr);
        const bool student = role == Role::Student;
        // isVisibleTo() asks whether the label would show along with its panel, so the answer does
        // not hang on the window being mapped. The texts are checked for both roles, even on the
        // hidden labels.
        EXPECT_EQ(p->tutorTipLabel()->isVisibleTo(p), !student);
        EXPECT_EQ(p->tutorTipLabel()->text(), QStringLiteral("主讲老师正在与\n学生互动连线中"));
        EXPECT_EQ(p->connectTipLabel()->isVisibleTo(p), student);
        EXPECT_EQ(p->connectTipLabel()->text(), QStringLiteral("小组连线中..."));
        EXPECT_EQ(p->joinButton()->isVisibleTo(p), student);
        EXPECT_EQ(p->joinButton()->text(), QStringLiteral("申请加入"));
        EXPECT_TRUE(p->joinButton()->isEnabled()) << "the manager's flag handed over";
        // Changing the flag in the manager has to reach the panel that is already open.
        rooms()->setApplyStatus(true);
        EXPECT_EQ(p->joinButton()->text(), QStringLiteral("已申请"));
        EXPECT_FALSE(p->joinButton()->isEnabled());
        // Without the close, the next role would be handed this role's panel, as a second show
        // keeps an open one.
        rooms()->closeConnectTipPanel();
        KtVoTest::resetGroupRoom();
    }
}

TEST_F(GroupRoomApply, BlockingChecksToastInOrderAndAlwaysTrack) {
    CAulinMainWindow* w = classroom(Role::Student);
    CStudyRoomManager* study = CStudyRoomManager::instance();
    // Rows with several flags on settle the order: the exam wins over the micro lesson, and that
    // wins over the door exam.
    struct Row {
        const char* name;
        bool exam;
        bool micro;
        bool door;
        const char* toast;  // null: the notes open
    } rows[] = {
        {"self-study exam", true, false, false, "刷题突破中无法申请加入小组教室"},
        {"exam and micro lesson", true, true, true, "刷题突破中无法申请加入小组教室"},
        {"micro lesson", false, true, true, "精品微课中无法申请加入小组教室"},
        {"door exam", false, false, true, "请完成考试后再申请加入~"},
        {"free", false, false, false, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        study->setStudentInExam(r.exam);
        study->setStudentInMicroLesson(r.micro);
        rooms()->setDoorExaming(r.door);
        ConnectTipPanel* p = panel(w);
        // Cleared after the panel has opened, so that what is tracked below comes from the click.
        clearTracked();
        p->joinButton()->click();
        flush();
        // The full list is compared, so a second toast from a later check would fail the row too.
        EXPECT_EQ(toasts(), r.toast ? QStringList{QString::fromUtf8(r.toast)} : QStringList());
        EXPECT_EQ(rooms()->applyConfirmMessage() != nullptr, r.toast == nullptr);
        // The click is tracked whether the notes open or a check blocks them.
        EXPECT_EQ(trackedIds(), QStringList{"pc_stu_zbj_xzjs_sqjr"});
        EXPECT_EQ(tracked().value(0).kind, QStringLiteral("0000"));
        KtVoTest::resetGroupRoom();
        dropToasts();
    }
}

TEST_F(GroupRoomApply, SubmitAppliesAndARefusalOffersItAgain) {
    CAulinMainWindow* w = liveClassroom(Role::Student);
    ConnectTipPanel* p = panel(w);
    p->joinButton()->click();
    ApplyConfirmMessage* notes = rooms()->applyConfirmMessage();
    ASSERT_NE(notes, nullptr);
    // Cancel sends nothing and changes nothing.
    size_t from = serverMark();
    notes->cancelButton()->click();
    EXPECT_EQ(rooms()->applyConfirmMessage(), nullptr);
    EXPECT_EQ(p->joinButton()->text(), QStringLiteral("申请加入"));

    p->joinButton()->click();
    notes = rooms()->applyConfirmMessage();
    ASSERT_NE(notes, nullptr);
    // The mark is taken before the click, so an earlier event of the same name cannot satisfy the
    // wait.
    from = serverMark();
    notes->applyButton()->click();
    ASSERT_TRUE(waitServerEvent("apply_join_drill_room", from));
    // One request goes out, and it carries the room alone; the applicant's id is not part of it.
    EXPECT_EQ(eventArgs("apply_join_drill_room", from),
              std::vector<std::string>{R"({"roomRealm":"room-7"})"});
    EXPECT_EQ(rooms()->applyConfirmMessage(), nullptr) << "closed";
    EXPECT_EQ(p->joinButton()->text(), QStringLiteral("已申请"));
    EXPECT_FALSE(p->joinButton()->isEnabled());

    dropToasts();
    // The acknowledgement with code -1 and a reason stands for a refusal. The reason is shown in
    // brackets, and the manager takes the applied state back so that the button works again.
    inject(SignalEventType::APPLY_JOIN_DRILL_ROOM_ACK, QStringLiteral("满员"), -1);
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("申请失败(满员)")});
    EXPECT_EQ(p->joinButton()->text(), QStringLiteral("申请加入"));
    EXPECT_TRUE(p->joinButton()->isEnabled());
}

TEST_F(GroupRoomApply, ASecondSubmitWithinASecondDoesNothing) {
    classroom(Role::Student);
    // Made on the stack without the manager, so the signal is counted straight at its source and
    // nothing closes the notes after the first click.
    ApplyConfirmMessage notes(nullptr);
    QSignalSpy confirmed(&notes, &ApplyConfirmMessage::sigApplyConfirmed);
    notes.show();
    notes.applyButton()->click();
    // The first click has disabled the button, and click() on a disabled button does nothing.
    notes.applyButton()->click();
    EXPECT_EQ(confirmed.count(), 1);
    EXPECT_FALSE(notes.applyButton()->isEnabled());
    EXPECT_TRUE(WidgetTest::waitUntil([&] { return notes.applyButton()->isEnabled(); },
                                      KtVoTest::scaledMs(3000)));
    // Cancel sends the same signal as apply, with false as its argument. The count is asserted
    // first because at(1) needs a second entry.
    notes.cancelButton()->click();
    ASSERT_EQ(confirmed.count(), 2);
    EXPECT_FALSE(confirmed.at(1).at(0).toBool());
}

}  // namespace

}  // namespace StudentsTest
