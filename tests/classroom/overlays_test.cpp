// What the window does around its overlays and requests: the kept red-packet
// overlay against one overlay per brief message, their re-show and follow-up,
// the slide hint through the window, the feature hub's windows by role and the
// stage controller's requests.
#include "classroomtest.h"

#include "canswermachinemanager.h"
#include "cbriefcoveredmsgwidget.h"
#include "cclassroomexammanager.h"
#include "ccompetitiveanswermanager.h"
#include "cmusterrostermanager.h"
#include "cobspushcontrol.h"
#include "cpalettewidget.h"
#include "cslidemsgwidget.h"
#include "cstudyroommanager.h"
#include "formanswerresult.h"
#include "formclassroomexam.h"
#include "formquestionsetting.h"
#include "session/ktvocore.h"
#include "tablemiccontroller.h"
#include "uifeatures.h"

#include <QCoreApplication>
#include <QPointer>

#include <functional>
#include <vector>

using namespace ClassroomTest;

namespace {

// Each test makes its window with offlineWindow() and then drives it by a direct call or by
// emitting the signal a widget or singleton would send. The outcome is read back from the window,
// the managers or the captured log, so no server takes part.
class ClassroomOverlays : public ClassroomFixture {
protected:
    // A window without network: no connection, the no-network cover.
    CAulinMainWindow* offlineWindow(Role role) { return makeWindow(role, Lesson::Small, false); }

    // The search goes one level deep and returns a snapshot, the kept red-packet overlay included.
    // Tests that want the other overlays remove it from the list, and a pointer in the list
    // dangles once its overlay is deleted.
    QList<CBriefCoveredMsgWidget*> briefOverlays() const {
        return window()->findChildren<CBriefCoveredMsgWidget*>(QString(),
                                                               Qt::FindDirectChildrenOnly);
    }
    // For type 8 the overlay stores value as the packet's id, text as its sender and extra as its
    // type, which is how the first test reads them back from redPackets().
    static BriefCoveredMsg msg(int type, int value = 0, const QString& text = QString(),
                               const QString& extra = QString()) {
        BriefCoveredMsg m;
        m.type = type;
        m.value = value;
        m.text = text;
        m.extraText = extra;
        return m;
    }
};

}  // namespace

TEST_F(ClassroomOverlays, RedPacketsShareOneOverlayOtherKindsGetOneEach) {
    offlineWindow(Role::Student);
    EXPECT_EQ(window()->redPacketOverlay(), nullptr);

    window()->showBriefCoveredMsgWidget(msg(8, 11, QStringLiteral("老师"), QStringLiteral("t")));
    CBriefCoveredMsgWidget* kept = window()->redPacketOverlay();
    ASSERT_NE(kept, nullptr);
    window()->showBriefCoveredMsgWidget(msg(8, 12, QStringLiteral("助教"), QStringLiteral("u")));
    // A second packet must join the queue of the overlay already there, so the pointer stays the
    // same and the list grows to two, with 12 behind 11.
    EXPECT_EQ(window()->redPacketOverlay(), kept);
    EXPECT_EQ(briefOverlays().size(), 1);
    ASSERT_EQ(kept->redPackets().size(), 2);
    EXPECT_EQ(kept->redPackets().at(1).id, 12);
    EXPECT_EQ(kept->redPackets().at(1).sender, QStringLiteral("助教"));
    EXPECT_EQ(kept->redPackets().at(1).type, QStringLiteral("u"));

    // Every other kind, also the same one twice, is an overlay of its own.
    const int kinds[] = {0, 0, 1, 3, 9, 10};
    // The count starts at 1 because the kept overlay is a direct child too. The six kinds then
    // take it to 7, and the repeated kind 0 counts twice.
    int expected = 1;
    for (int kind : kinds) {
        SCOPED_TRACE(kind);
        window()->showBriefCoveredMsgWidget(msg(kind, 5));
        EXPECT_EQ(briefOverlays().size(), ++expected);
        EXPECT_EQ(window()->redPacketOverlay(), kept);
    }

    // The kept overlay is forgotten with its widget; the next packet makes a new one.
    delete kept;
    // The delete is immediate and no event loop runs in between, so the window has to notice the
    // destruction at once instead of handing out the old pointer.
    EXPECT_EQ(window()->redPacketOverlay(), nullptr);
    window()->showBriefCoveredMsgWidget(msg(8, 13));
    ASSERT_NE(window()->redPacketOverlay(), nullptr);
    // One packet and not three: 11 and 12 were held by the deleted overlay, and the new one starts
    // with 13 alone.
    EXPECT_EQ(window()->redPacketOverlay()->redPackets().size(), 1);
}

TEST_F(ClassroomOverlays, SignInRequestShowsEveryBriefOverlayButTheKeptOne) {
    offlineWindow(Role::Student);
    window()->showBriefCoveredMsgWidget(msg(8, 1));
    window()->showBriefCoveredMsgWidget(msg(0));
    window()->showBriefCoveredMsgWidget(msg(3, 2));
    CBriefCoveredMsgWidget* kept = window()->redPacketOverlay();
    // The list is taken while the kept overlay is still in it, then reduced to the kinds 0 and 3.
    // The size check guards the loop below, which would pass without testing anything on an empty
    // list.
    QList<CBriefCoveredMsgWidget*> others = briefOverlays();
    others.removeAll(kept);
    ASSERT_EQ(others.size(), 2);
    // With all overlays hidden first, a true wantVisible() afterwards can come only from the
    // sign-in signal.
    for (CBriefCoveredMsgWidget* w : briefOverlays()) w->hide();

    emit window()->sigUpSingInWidget();
    for (CBriefCoveredMsgWidget* w : others) EXPECT_TRUE(w->wantVisible());
    // The red-packet overlay stays hidden: the sign-in request must not bring back packets that
    // were put away.
    EXPECT_FALSE(kept->wantVisible());
}

TEST_F(ClassroomOverlays, GrabResultGoingShowsTheNextPacket) {
    // Packets 4 and 5 wait, 4 is grabbed; when the result message goes, a got
    // or missed result drops 4 and shows 5, any other kind leaves both.
    struct Row {
        int kind;
        // Tells whether a red-packet overlay exists before the result message arrives. The last
        // row has none, so a got result must cope with its absence.
        bool kept;
        bool dropsGrabbed;
    } rows[] = {{9, true, true}, {10, true, true}, {3, true, false}, {9, false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.kind << " kept " << row.kept);
        // A window for each row keeps the overlays of the row before out of briefOverlays(), which
        // searches the current window.
        offlineWindow(Role::Student);
        CBriefCoveredMsgWidget* kept = nullptr;
        if (row.kept) {
            window()->showBriefCoveredMsgWidget(msg(8, 4, QStringLiteral("老师")));
            window()->showBriefCoveredMsgWidget(msg(8, 5, QStringLiteral("班主任")));
            kept = window()->redPacketOverlay();
            ASSERT_NE(kept, nullptr);
            // Grabbing takes the front of the queue: 4 becomes the packet in progress and the
            // overlay hides, while 5 stays queued behind it.
            kept->onBtGrabRedPacketsClicked();
            EXPECT_EQ(kept->grabbingRedPacketId(), 4);
            EXPECT_FALSE(kept->wantVisible());
        }
        // The value 100 matches neither queued id, so dropping packet 4 has to follow from the
        // remembered grab and not from the number in the result.
        window()->showBriefCoveredMsgWidget(msg(row.kind, 100));
        QList<CBriefCoveredMsgWidget*> results = briefOverlays();
        results.removeAll(kept);
        ASSERT_EQ(results.size(), 1);
        // Destroying the result's widget is what the window reacts to; no signal is emitted by
        // hand here.
        delete results.first();
        if (!kept) {
            EXPECT_EQ(window()->redPacketOverlay(), nullptr);
            continue;
        }
        // With kind 9 the queue {4, 5} becomes {5} and the overlay shows again. With kind 3 it
        // stays {4, 5}, still headed by 4 and still hidden.
        ASSERT_EQ(kept->redPackets().size(), row.dropsGrabbed ? 1 : 2);
        EXPECT_EQ(kept->redPackets().first().id, row.dropsGrabbed ? 5 : 4);
        EXPECT_EQ(kept->wantVisible(), row.dropsGrabbed);
    }
}

TEST_F(ClassroomOverlays, BriefOverlaysFollowTheWindow) {
    offlineWindow(Role::Student);
    window()->showBriefCoveredMsgWidget(msg(8, 1));
    window()->showBriefCoveredMsgWidget(msg(1, 2));
    window()->move(40, 30);
    // The signal is sent directly, so the overlays must follow it whether or not the platform has
    // delivered the move as an event.
    emit window()->sigMainWindowPosChange(40, 30);
    // The overlays' pos() is compared with a global point: they are placed on the screen like
    // windows, although the main window is their parent object.
    const QPoint origin = window()->mapToGlobal(QPoint(0, 0));
    const int title = CKtVoCore::instance()->m_uiMessage.titleBarHeight;
    for (CBriefCoveredMsgWidget* w : briefOverlays()) {
        const bool kept = w == window()->redPacketOverlay();
        SCOPED_TRACE(kept);
        // The red-packet overlay starts titleBarHeight below the window's corner and leaves the
        // title bar free; the other kinds start at the corner itself.
        EXPECT_EQ(w->pos(), origin + QPoint(0, kept ? title : 0));
    }
}

// The blocks below run on one window and build on each other, so the order matters: the refresh
// removes the first hint, the end of the question removes the second, and the third lives on to
// the last check.
TEST_F(ClassroomOverlays, SlideHintThroughTheWindow) {
    offlineWindow(Role::Teacher);
    EXPECT_EQ(window()->slideMsgWidget(), nullptr);
    window()->showSlideMsgWidget(CSlideMsgWidget::SLIDE_NETWORK_POOR);
    CSlideMsgWidget* hint = window()->slideMsgWidget();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->currentType(), CSlideMsgWidget::SLIDE_NETWORK_POOR);
    EXPECT_TRUE(window()->slideMsgWidget()->wantVisible());
    window()->showSlideMsgWidget(CSlideMsgWidget::SLIDE_ANSWER_TOO_LONG);
    // A second message while a hint exists changes the type of the same widget instead of stacking
    // another one.
    EXPECT_EQ(window()->slideMsgWidget(), hint);
    EXPECT_EQ(hint->currentType(), CSlideMsgWidget::SLIDE_ANSWER_TOO_LONG);

    // Refresh reaches the window's refresh, queued; the refresh takes the hint.
    {
        KtVoTest::LogCapture log;
        // The refresh destroys the hint, so a guarded pointer is needed to see it go; the raw
        // pointer could not be tested afterwards.
        QPointer<CSlideMsgWidget> refreshed(hint);
        emit hint->sigRefreshClass();
        EXPECT_FALSE(log.contains(QStringLiteral("onRefreshClass")));
        // Delivers the queued calls of the window alone. The missing log line before this step and
        // the single one after it show that the refresh does not run inside the hint's own signal.
        QCoreApplication::sendPostedEvents(window(), QEvent::MetaCall);
        EXPECT_EQ(log.count(QStringLiteral("onRefreshClass")), 1);
        EXPECT_TRUE(refreshed.isNull());
        EXPECT_EQ(window()->slideMsgWidget(), nullptr);
    }

    // Ending the courseware question drops the hint and closes the page's exam.
    window()->showSlideMsgWidget(CSlideMsgWidget::SLIDE_NETWORK_POOR);
    hint = window()->slideMsgWidget();
    ASSERT_NE(hint, nullptr);
    // Drops the pushes recorded so far, so the one closeORXExam counted below belongs to this
    // signal.
    coursewarePage()->clear();
    QPointer<CSlideMsgWidget> guard(hint);
    emit hint->sigEndORXQuestion();
    // The window must forget the hint at once, while the widget itself may wait for its deferred
    // delete, carried out on the next line. Destroying it during the emit would pull the sender
    // away from under its own signal.
    EXPECT_EQ(window()->slideMsgWidget(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(coursewarePushes().count(QStringLiteral("closeORXExam ")), 1);

    // The next hint is a new window.
    window()->showSlideMsgWidget(CSlideMsgWidget::SLIDE_DEVICE_ABNORMAL);
    ASSERT_NE(window()->slideMsgWidget(), nullptr);
    EXPECT_EQ(window()->slideMsgWidget()->currentType(), CSlideMsgWidget::SLIDE_DEVICE_ABNORMAL);

    // "Goto view" of the courseware question's hint turns the teacher's board
    // tool bar back to the courseware; the hint stays as it is.
    CPaletteWidget* palette = window()->paletteWidget();
    ASSERT_NE(palette, nullptr);
    // Turning the board to the draft first makes the later check for OrxCourse depend on a real
    // change.
    palette->setOrxCourseType(CPaletteWidget::DraftCourse, false);
    window()->showSlideMsgWidget(CSlideMsgWidget::SLIDE_ORX_ANSWER_TOO_LONG);
    hint = window()->slideMsgWidget();
    ASSERT_NE(hint, nullptr);
    emit hint->sigGotoViewORXAnswer();
    EXPECT_EQ(palette->orxCourseType(), CPaletteWidget::OrxCourse);
    // Carries out pending deletions, so a hint that had been scheduled to go would be missed by
    // the checks below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window()->slideMsgWidget(), hint);
    EXPECT_EQ(hint->currentType(), CSlideMsgWidget::SLIDE_ORX_ANSWER_TOO_LONG);
    EXPECT_TRUE(window()->slideMsgWidget()->wantVisible());
}

TEST_F(ClassroomOverlays, FeatureWindowsOfTheHubByRole) {
    ExamSettingInfo exam;
    CompetitiveAnswerInfo compete;
    Uifeatures* hub = Uifeatures::instance();
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    // Evaluated at the time of the call, so it gives the rectangle of the window the current role
    // has and not of an earlier one.
    const auto area = [this] { return window()->globalWindowRect(); };
    struct Request {
        // Serves as the trace label and, in a row without a happened check, as the log text that
        // is counted.
        const char* line;
        // Also applies to the tutor: the loop uses the student flag for Role::Student and this one
        // for the other two roles.
        bool teacher;
        bool student;
        std::function<void()> emitIt;
        // The answer tool's windows are real: what is there before, and
        // whether the request took effect; the other rows count their lines.
        std::function<void()> before;
        std::function<bool()> happened;
    };
    // The lambdas hold the locals above by reference, so the table must not outlive them. A
    // nullptr in place of a function gives an empty std::function, which tests as false in the
    // loop.
    const std::vector<Request> requests = {
        {"answer tool: setting shown", true, false,
         [&] { emit hub->sigShowQuestionSetting(true, QuestionCategory::COMPOUND); }, nullptr,
         [&] { return answers->questionSetting() && answers->questionSetting()->isVisible(); }},
        {"answer tool: result hidden", true, false,
         [&] { emit hub->sigShowAnswerResult(false, AnswerState::ENDED); },
         [&] { answers->showAnswerResult(area(), AnswerState::ANSWERING, window()); },
         [&] { return answers->answerResult() && !answers->isAnswerResultVisible(); }},
        {"exam window shown", true, false,
         [&] { emit hub->sigShowClassroomExamSetting(true, &exam); },
         [&] { CClassroomExamManager::instance()->closeClassroomExam(); },
         [&] {
             auto* shown = CClassroomExamManager::instance()->classroomExam();
             return shown && shown->isVisible();
         }},
        {"competitive answer shown", true, true,
         [&] { emit hub->sigShowCompetitiveAnswer(true, CompeteStatus::STARTED, &compete); },
         [&] { CCompetitiveAnswerManager::instance()->closeCompetitiveAnswer(); },
         [&] {
             auto* shown = CCompetitiveAnswerManager::instance()->window();
             return shown && shown->isVisible() && shown->competeStatus() == CompeteStatus::STARTED;
         }},
        {"onSetWorkOrderChatVisible true 7", true, true,
         [&] {
             WorkOrderChatInfo info;
             // The id 7 is the number at the end of this row's log line, which shows that the
             // record came through with the flag.
             info.ticketId = 7;
             emit hub->sigSetWorkOrderChatVisible(true, info);
         }},
        {"answer tool: bar shown", false, true,
         [&] { emit hub->sigShowPanelBar(true, PanelType::ANSWER_PANEL, QStringLiteral("bar")); },
         nullptr, [&] { return answers->panelBar() != nullptr; }},
        {"answer tool: panel shown", false, true, [&] { emit hub->sigShowAnswerPanel(true, 2); },
         nullptr, [&] { return answers->answerPanel() != nullptr; }},
        {"answer tool: published panel closed", false, true,
         [&] { emit hub->sigShowPublishPanel(false, 4); },
         [&] { answers->showPublishPanel(area(), 1, window()); },
         [&] { return answers->publishPanel() == nullptr; }},
    };
    for (Role role : {Role::Teacher, Role::Tutor, Role::Student}) {
        const bool student = role == Role::Student;
        offlineWindow(role);
        // The window is shown because several rows ask isVisible(), and a child widget of a hidden
        // window reports false there.
        window()->show();
        for (const Request& r : requests) {
            SCOPED_TRACE(testing::Message() << "role " << int(role) << ": " << r.line);
            // No answer window is left from the row before.
            answers->clearRecAnswer();
            answers->closeAnswerPanel();
            answers->closePublishPanel();
            answers->closePanelBar();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // Comes after the clean-up and before the emit. For the hidden result it first shows
            // one, so the request has something to hide; for a student the result must stay
            // visible, and happened() gives the wanted false.
            if (r.before) r.before();
            // The feature windows are their areas' managers; the rest log.
            KtVoTest::LogCapture log;
            r.emitIt();
            QCoreApplication::sendPostedEvents(window(), QEvent::MetaCall);
            const bool wanted = student ? r.student : r.teacher;
            if (r.happened) {
                // Equality checks both directions: the roles a request is meant for act on it, and
                // for the others the state prepared above must be unchanged.
                EXPECT_EQ(r.happened(), wanted);
                continue;
            }
            const QString line = QString::fromUtf8(r.line);
            EXPECT_EQ(log.count(line), wanted ? 1 : 0) << log.text().toStdString();
        }
    }
    // A new microphone reaches the recorder of a teacher holding a started class.
    offlineWindow(Role::Teacher);
    // A reference into the core's own record, so the two writes below are seen by whoever asks the
    // core about the class. They come before the push is started and the signal is sent.
    CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    course.progress = QStringLiteral("IN_LESSON");
    course.realmStage = QStringLiteral("LESSON_STARTED");
    CObsPushControl::instance()->startObsPush();
    {
        KtVoTest::LogCapture pushLog;
        emit hub->sigCurMicDeviceIdChanged();
        EXPECT_EQ(pushLog.count(QStringLiteral("== curMicDeviceIdChanged:")), 1);
    }

    // Without a window the hub's requests reach nobody.
    dropWindow();
    KtVoTest::LogCapture log;
    // The loop may have left a competitive window open. Closing it first makes the final check
    // speak about this emit alone.
    CCompetitiveAnswerManager::instance()->closeCompetitiveAnswer();
    emit hub->sigShowCompetitiveAnswer(true, CompeteStatus::STARTED, &compete);
    EXPECT_FALSE(CCompetitiveAnswerManager::instance()->isCompetitiveAnswerOpen());
}

TEST_F(ClassroomOverlays, StageRequestsReachTeacherAndTutorQueued) {
    for (Role role : {Role::Teacher, Role::Tutor, Role::Student}) {
        SCOPED_TRACE(int(role));
        // The student's window must ignore both stage requests, so its expected log counts are
        // zero.
        const bool connected = role != Role::Student;
        offlineWindow(role);
        KtVoTest::LogCapture log;
        CTableMicController* mics = CTableMicController::instance();
        mics->userStepDown(QStringLiteral("s-9"));
        mics->userStepUp(VoClientGlobal::TABLE_TO_WALL, QStringLiteral("s-8"), -1,
                         QRect(1, 2, 3, 4));
        // Nothing may be logged before the events are delivered, which proves the connection is
        // queued and the controller's caller does not run the window's code.
        EXPECT_FALSE(log.contains(QStringLiteral("onUserStepDown")));
        QCoreApplication::sendPostedEvents(window(), QEvent::MetaCall);
        EXPECT_EQ(log.count(QStringLiteral("onUserStepDown \"s-9\"")), connected ? 1 : 0);
        // The line carries the arguments in call order: TABLE_TO_WALL prints as 4, then the user,
        // the -1 and the rectangle. The whole text is matched, so a swapped or changed argument
        // fails.
        EXPECT_EQ(log.count(QStringLiteral("onUserStepUp 4 \"s-8\" -1 QRect(1,2 3x4)")),
                  connected ? 1 : 0)
            << log.text().toStdString();
    }
}

// The tool panel reaches the roster and the study-task setting through the
// window the session registered: the live window itself.
TEST_F(ClassroomOverlays, RosterAndStudyTasksAnswerThroughTheRegisteredWindow) {
    offlineWindow(Role::Teacher);
    IClassroomWindow* registered = IClassroomWindow::live();
    // The cast turns the window pointer into its interface base, so both sides have the same type
    // and compare as the same object.
    ASSERT_EQ(registered, static_cast<IClassroomWindow*>(window()));
    EXPECT_EQ(IClassroomWindow::currentObject(), window());
    registered->showMusterRoster(true);
    registered->showStudyTaskSetting(true);
    CMusterRosterManager::Window* roster = CMusterRosterManager::instance()->window();
    ASSERT_NE(roster, nullptr);
    // Having the window as parent ties the roster's lifetime to it, since Qt deletes children with
    // their parent.
    EXPECT_EQ(roster->parentWidget(), window());
    QWidget* tasks = CStudyRoomManager::instance()->studyTaskSetting();
    ASSERT_NE(tasks, nullptr);
    EXPECT_EQ(tasks->parentWidget(), window());
    // The manager is a singleton that outlives this test, so the setting is closed here instead of
    // being left to the next one.
    CStudyRoomManager::instance()->closeStudyTaskSetting();
}
