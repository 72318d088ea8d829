// The ties of the courseware page, the board palette, the signalling and the
// student list to the window, and the window's short reactions to them.
#include "testgrouproom.h"
#include "handlertest.h"

#include "canswermachinemanager.h"
#include "cblackboardmanager.h"
#include "canswerrankmanager.h"
#include "caudioplayerwidget.h"
#include "ccompetitiveanswermanager.h"
#include "formcompetitiveanswer.h"
#include "ccoursewarewidget.h"
#include "cmediaplayermanager.h"
#include "core/csocketcontrol.h"
#include "cpalettewidget.h"
#include "crandomselectionmanager.h"
#include "ctimermanager.h"
#include "credpacketsdialog.h"
#include "ctipsbutton.h"
#include "ctoolpanel.h"
#include "formanswerresult.h"
#include "cvideoplayerwidget.h"
#include "quizenums.h"
#include "uifeatures.h"

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace ClassroomTest;

namespace {

// Queued ties deliver on the next turn of the loop.
void deliver() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Every answer-tool window open over the window, whoever would have it.
void openAnswerWindows(CAulinMainWindow* w) {
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    const QRect area = w->globalWindowRect();
    answers->showQuestionSetting(area, QuestionCategory::SINGLE, w);
    answers->showAnswerResult(area, AnswerState::ANSWERING, w);
    answers->showAnswerPanel(area, 1, w);
    answers->showPublishPanel(area, 1, w);
    answers->showPanelBar(area, PanelType::ANSWER_PANEL, QStringLiteral("t"), w);
}

// The answer-tool windows there, the result only while it is on show.
QStringList answerWindows() {
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    QStringList out;
    if (answers->questionSetting()) out << "setting";
    if (answers->isAnswerResultVisible()) out << "result";
    if (answers->answerPanel()) out << "panel";
    if (answers->publishPanel()) out << "published";
    if (answers->panelBar()) out << "bar";
    return out;
}

const QStringList kAllAnswerWindows = {"setting", "result", "panel", "published", "bar"};

}  // namespace

class Wiring : public RoomHandlerFixture {
protected:
    void TearDown() override {
        CMediaPlayerManager::instance()->closeClassPlayers();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CKtVoCore::instance()->m_currentQuestion = CurrentQuestionInfo();
        RoomHandlerFixture::TearDown();
    }

    MediaInfo media(const char* id, int kind) const {
        MediaInfo info;
        info.mediaId = QLatin1String(id);
        // A local file that is not there: the player window opens all the same.
        info.mediaUrl = m_dir.filePath(QStringLiteral("lesson-%1.mp4").arg(id));
        info.spareNumber = kind;
        return info;
    }

    QTemporaryDir m_dir;
};

// Each forwarding tie of a teacher's window reaches its receiver once.
TEST_F(Wiring, ForwardingTiesReachTheirReceivers) {
    offlineWindow(Role::Teacher);
    CCoursewareWidget* courseware = window()->coursewareWidget();
    CPaletteWidget* palette = window()->paletteWidget();
    ASSERT_NE(courseware, nullptr);
    ASSERT_NE(palette, nullptr);
    // The bar shows the learning-platform course, three pages long once the
    // page counts them.
    CourseWareInfo& board = CKtVoCore::instance()->m_courseWareInfo;
    board.orxInfo.page = 1;
    board.orxInfo.pageNo = 3;  // as the page's count is kept by the courseware widget
    palette->setOrxCourseType(CPaletteWidget::OrxCourse, false);
    deliver();
    const auto pushed = [this](const char* action, const char* containing) {
        const QStringList pushes = coursewarePushes();
        return pushes.size() == 1 && pushes.first().startsWith(QLatin1String(action)) &&
               pushes.first().contains(QLatin1String(containing));
    };
    struct Row {
        const char* what;
        std::function<void()> emitIt;
        bool handedOn;  // the page's pushes reached the little blackboard's page too
        QString page;  // a push to the courseware page, "action data"
        std::function<bool()> reached;  // what the bar shows of it
    };
    const Row rows[] = {
        // The total goes to the bar, which tells the page the course again.
        {"page count", [&] { emit courseware->sigOrxPageNoGet(3); }, true, {},
         [&] { return palette->orxPageTotal() == 3 && pushed("COURSE_EVENT", "\"orx\""); }},
        {"ppt page", [&] { emit courseware->sigPptSwitchPage(2); }, true, {},
         [&] { return board.orxInfo.page == 2 && pushed("COURSE_EVENT", "\"page\": 2"); }},
        {"palette state", [&] { emit courseware->sigGetCurrentPalettMsg(); }, true, {},
         [&] { return pushed("PALETTE_EVENT", "\"brush\""); }},
        // The page, then the little blackboard's hand-over.
        {"palette message", [&] { emit palette->sendPaletteMessage("pen", "red"); },
         true, "pen red", {}},
        {"js message", [&] { emit window()->sigSendJsMessageToWebView("play", "x"); }, {},
         "play x", {}},
        {"answer rank",
         [&] {
             AnswerRankInfo two;
             two.rankGroups = {GroupAnswerRankInfo(), GroupAnswerRankInfo()};
             CAnswerRankManager::instance()->showAnswerRank(two, QRect(0, 0, 800, 600), window());
             EXPECT_TRUE(CAnswerRankManager::instance()->isAnswerRankOpen());
             emit courseware->sigCloseAnswerRank();
         },
         {}, {}, [] { return !CAnswerRankManager::instance()->isAnswerRankOpen(); }},
        // A page key starts the bar's throttle.
        {"page key right", [&] { emit window()->studentListWidget()->sigkeyPress(1); }, true, {},
         [&] { return palette->keyTimer()->isActive(); }},
        {"page key left", [&] { emit window()->studentListWidget()->sigkeyPress(0); }, true,
         {}, [&] { return palette->keyTimer()->isActive(); }},
        {"exam paper", [&] { emit Uifeatures::instance()->sigViewExamInfo("e7"); }, {},
         "lssueExamPaper e7", {}},
        {"answer state",
         [&] { emit Uifeatures::instance()->sigUpdateAnswerState(static_cast<AnswerState>(2)); },
         {}, {}, [&] { return palette->formAnswerStatus() == AnswerState::ANSWERING; }},
    };
    CBlackBoardManager::instance()->showBlackBoard(1, 0, window());
    WebPanelsTest::PageSinkRecorder* boardPage =
        WebPanelsTest::PageSinkRecorder::of(CBlackBoardManager::instance()->blackBoard());
    ASSERT_NE(boardPage, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        clearCalls();
        coursewarePage()->clear();
        boardPage->clear();
        palette->keyTimer()->stop();
        row.emitIt();
        deliver();
        QStringList boardPushes;
        for (const WebPanelsTest::SinkCall& call : boardPage->callsOf("sendMessageToJs"))
            boardPushes << call.action + ' ' + call.data;
        EXPECT_EQ(boardPushes, row.handedOn ? coursewarePushes() : QStringList());
        if (row.reached)
            EXPECT_TRUE(row.reached()) << coursewarePushes().join('\n').toStdString();
        else
            EXPECT_EQ(coursewarePushes(),
                      row.page.isEmpty() ? QStringList() : QStringList{row.page});
    }
    board = CourseWareInfo();

    // The hub's close request puts the palette's tool panel away.
    ASSERT_NE(palette->toolPanel(), nullptr);
    palette->toolPanel()->show();
    emit Uifeatures::instance()->sigCloseToolPanel();
    EXPECT_TRUE(palette->toolPanel()->isHidden());

    // A user asked for by id comes back from the student list, or empty.
    QSignalSpy users(Uifeatures::instance(), &Uifeatures::sigUpdateUserInfo);
    emit Uifeatures::instance()->sigGetUserInfoById(QStringLiteral("nobody"));
    ASSERT_EQ(users.count(), 1);
    EXPECT_TRUE(users.first().first().value<KtUserInfo>().userId.isEmpty());
    giveStudentList({user("s-7")});
    emit Uifeatures::instance()->sigGetUserInfoById(QStringLiteral("s-7"));
    ASSERT_EQ(users.count(), 2);
    EXPECT_EQ(users.at(1).first().value<KtUserInfo>().userId, QStringLiteral("s-7"));

    // An empty courseware is told at once.
    clearToasts();
    emit palette->sigOrxEmpty();
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("ORX课件为空")});

    // A courseware opened on the palette gets its name button a turn later.
    CourseWareInfo& ware = CKtVoCore::instance()->m_courseWareInfo;
    ware = CourseWareInfo();
    ware.whiteboardType = 1;
    CourseWareForTeacher opened;
    opened.lesHash = QStringLiteral("w-1");
    opened.name = QStringLiteral("doc w-1");
    opened.current = true;
    opened.currentTime = 5;
    ware.documents = {opened};
    emit palette->CoursewareInfoUpdate();
    EXPECT_TRUE(window()->coursewareButtons().isEmpty());
    deliver();
    EXPECT_EQ(window()->coursewareButtons().keys(), QStringList{QStringLiteral("w-1")});
    ware = CourseWareInfo();

    // The timer opens over the courseware area, a turn of the loop later.
    clearCalls();
    emit palette->sigUserTimer();
    EXPECT_EQ(CTimerManager::instance()->window(), nullptr);
    deliver();
    ASSERT_NE(CTimerManager::instance()->window(), nullptr);
    EXPECT_EQ(CTimerManager::instance()->window()->parentWidget(), window());
}

// A student's micro-lesson page messages reach the courseware page a turn
// later; the teacher's tie of the palette is not made for a student.
TEST_F(Wiring, MicroLessonMessagesReachAStudentsPage) {
    offlineWindow(Role::Student);
    coursewarePage()->clear();
    emit window()->sigSendMicroVideoJsMessageToWebView(QStringLiteral("micro"), QStringLiteral("1"));
    EXPECT_TRUE(coursewarePushes().isEmpty());
    deliver();
    EXPECT_EQ(coursewarePushes(), QStringList{"micro 1"});
    coursewarePage()->clear();
    emit window()->sigSendJsMessageToWebView(QStringLiteral("play"), QStringLiteral("x"));
    deliver();
    EXPECT_TRUE(coursewarePushes().isEmpty());
}

// Courseware messages of the palette and of the signalling close the
// teacher's own players and reach the page; a student gets the latter only.
TEST_F(Wiring, CoursewareMessagesReachThePageForEveryRole) {
    for (Role role : {Role::Teacher, Role::Student}) {
        offlineWindow(role);
        const bool teacher = role == Role::Teacher;
        SCOPED_TRACE(teacher ? "teacher" : "student");
        // What the little blackboard was handed, as "event message".
        QSignalSpy tools(CBlackBoardManager::instance(),
                         &CBlackBoardManager::sigSwitchBlackBoardTool);
        const auto handed = [&tools] {
            QStringList out;
            for (const QList<QVariant>& args : tools)
                out << args.at(0).toString() + ' ' + args.at(1).toString();
            tools.clear();
            return out;
        };
        emit CSocketControl::instance()->sigSendOrxMessage("page", "2");
        deliver();
        EXPECT_TRUE(coursewarePushes().contains("page 2"));
        EXPECT_TRUE(handed().contains("page 2"));
        EXPECT_EQ(window()->paletteWidget() != nullptr, teacher);
        if (teacher) {
            clearCalls();
            coursewarePage()->clear();
            emit window()->paletteWidget()->sendOrxMessage("orx", "3");
            deliver();
            EXPECT_EQ(coursewarePushes(), QStringList{"orx 3"});
            EXPECT_EQ(handed(), QStringList{"orx 3"});
        } else {
            // No palette: the page's count goes nowhere.
            clearCalls();
            emit window()->coursewareWidget()->sigOrxPageNoGet(3);
            deliver();
            EXPECT_TRUE(window()->findChildren<CPaletteWidget*>().isEmpty());
            EXPECT_TRUE(coursewarePushes().contains("page 2"));
        }
    }
}

// The quiz button opens the setting in quiz mode, else the result of that
// kind; the competitive-answer button opens the tool; both are tracked.
TEST_F(Wiring, QuizAndCompetitiveAnswerButtons) {
    offlineWindow(Role::Teacher);
    window()->coursewareWidget()->show();
    CPaletteWidget* palette = window()->paletteWidget();
    // The result takes the mode as its state: only an answering one is timed.
    struct Row {
        int mode;
        const char* opened;
        bool timed;
    };
    for (const Row& row : {Row{1, "setting", false}, Row{4, "result", false},
                           Row{2, "result", true}}) {
        clearCalls();
        clearTracked();
        palette->setFormAnswerStatus(static_cast<AnswerState>(row.mode));
        emit palette->sigShowFromAnswer();
        EXPECT_EQ(answerWindows(), QStringList{row.opened}) << row.mode;
        EXPECT_EQ(trackedCount("xw_ls_dtqtj"), 1);
        FormAnswerResult* result = CAnswerMachineManager::instance()->answerResult();
        EXPECT_EQ(result && result->timingTimer(), row.timed) << row.mode;
        CAnswerMachineManager::instance()->closeQuestionSetting();
        CAnswerMachineManager::instance()->releaseAnswerResult();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    clearCalls();
    emit palette->sigShowCompetitiveAnswer();
    // The tool opens without a record, ready for the holder to start.
    CCompetitiveAnswerManager::Window* competitive = CCompetitiveAnswerManager::instance()->window();
    ASSERT_NE(competitive, nullptr);
    EXPECT_EQ(competitive->parentWidget(), window());
    EXPECT_EQ(competitive->competeStatus(), CompeteStatus::READY);
    EXPECT_TRUE(competitive->answerInfo().version.isEmpty());
    EXPECT_EQ(trackedCount("classroom_responder"), 1);
    CCompetitiveAnswerManager::instance()->closeCompetitiveAnswer();
}

// During a classroom exam the palette's video is refused with the toast and
// opens nothing; audio still plays. Outside an exam a video opens.
TEST_F(Wiring, AVideoDuringAnExamIsRefusedAudioPlays) {
    offlineWindow(Role::Teacher);
    clearToasts();
    CPaletteWidget* palette = window()->paletteWidget();
    CMediaPlayerManager* players = CMediaPlayerManager::instance();
    CKtVoCore::instance()->m_classroomExam.status = 1;
    ASSERT_TRUE(CKtVoCore::instance()->isClassroomExamStarted());

    emit palette->sigMediaPlay(media("v1", 2));
    EXPECT_TRUE(toasts().contains(QStringLiteral("考试进行中，暂不允许播放视频")));
    EXPECT_FALSE(players->classVideoPlayer());
    EXPECT_EQ(trackedCount("open_player_video_res"), 0);

    emit palette->sigMediaPlay(media("a1", 1));
    EXPECT_TRUE(players->classAudioPlayer());
    EXPECT_EQ(trackedCount("open_player_audio_res"), 1);

    CKtVoCore::instance()->m_classroomExam.status = -1;
    emit palette->sigMediaPlay(media("v2", 2));
    EXPECT_TRUE(players->classVideoPlayer());
    EXPECT_EQ(trackedCount("open_player_video_res"), 1);
}

// A running exam ends the running quiz, closes the video and the red
// packets, stops the automatic staging and mutes every table user; every
// role's palette and the group room hear of the change.
TEST_F(Wiring, ExamStateEndsTheQuizAndMutesTheTable) {
    makeWindow(Role::Teacher, Lesson::Small, true, true);
    CKtVoCore* core = CKtVoCore::instance();
    QPushButton* muteAll = window()->muteAllMicButton();
    ASSERT_NE(muteAll, nullptr);
    CPaletteWidget* palette = window()->paletteWidget();
    QSignalSpy paletteExam(palette, &CPaletteWidget::sigClassroomExamStatusChanged);
    CToolPanel* tools = palette->toolPanel();
    ASSERT_NE(tools, nullptr);
    // The popup told another answer state than the bar's: the exam's change
    // gives it the bar's again.
    tools->setAnswerState(3, true);

    // No exam running: only the state reaches the palette and the group room.
    window()->show();
    openAnswerWindows(window());
    ASSERT_EQ(answerWindows(), kAllAnswerWindows);
    CBlackBoardManager::instance()->showBlackBoard(6, 2, window());
    clearCalls();
    const size_t mark = serverMark();
    core->m_currentQuestion.questionSeq = 7;
    // The group room keeps its committed students: no exam to ask about.
    CGroupRoomManager::instance()->updateExamCommittedList({{QStringLiteral("s-1"), true}});
    emit window()->coursewareWidget()->sigClassroomExamStatusChanged();
    EXPECT_EQ(tools->answerState(), 1);
    EXPECT_TRUE(CGroupRoomManager::instance()->getExamCommittedSet().contains(QStringLiteral("s-1")));
    // The little blackboard stays while no exam runs.
    EXPECT_EQ(blackBoard(), "shown 6 2 CAulinMainWindow opened");
    EXPECT_EQ(paletteExam.size(), 1);
    EXPECT_EQ(answerWindows(), kAllAnswerWindows);
    EXPECT_FALSE(muteAll->isChecked());

    // A video of the lesson plays when the exam starts: it closes.
    CMediaPlayerManager* players = CMediaPlayerManager::instance();
    emit window()->paletteWidget()->sigMediaPlay(media("v-exam", 2));
    ASSERT_TRUE(players->classVideoPlayer());

    core->m_classroomExam.status = 1;
    clearCalls();
    tools->onBtRedPacketsClicked();
    const QPointer<QWidget> redPackets = tools->redPacketsDialog();
    ASSERT_TRUE(redPackets);
    emit window()->coursewareWidget()->sigClassroomExamStatusChanged();
    EXPECT_TRUE(answerWindows().isEmpty());
    EXPECT_TRUE(CAnswerMachineManager::instance()->answerResult());  // only hidden
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(players->classVideoPlayer());
    EXPECT_FALSE(redPackets);
    EXPECT_FALSE(listLines(QStringLiteral("onSetAutoOnTableOpen 0")).isEmpty());
    EXPECT_TRUE(muteAll->isChecked());
    EXPECT_TRUE(waitServerEvent("end_question", mark));
    EXPECT_EQ(blackBoard(), "none");
    EXPECT_TRUE(waitServerEvent("close_flexible_blackboard", mark));
}

// Opening the self-study room ends the quiz for everybody and mutes the
// table; closing it only resets the group room's study state and the
// palette's buttons.
TEST_F(Wiring, SelfStudyOpensWithTheQuizEndedClosesWithAReset) {
    makeWindow(Role::Teacher, Lesson::Small, true, true);
    CKtVoCore::instance()->m_currentQuestion.questionSeq = 3;
    CPaletteWidget* palette = window()->paletteWidget();
    QSignalSpy buttons(palette, &CPaletteWidget::sigUpdateBtStatus);
    QPushButton* muteAll = window()->muteAllMicButton();

    CTimerManager::instance()->showTimer(window()->geometry(), window());
    window()->show();
    openAnswerWindows(window());
    // A document to list: the library opens unless the room locks it.
    CourseWareForTeacher document;
    document.lesHash = QStringLiteral("d-1");
    CKtVoCore::instance()->m_courseWareInfo.documents = {document};
    palette->setResourceLibraryEnabled(false);
    ASSERT_TRUE(palette->resourceButton()->isEnabled());
    CToolPanel* tools = palette->toolPanel();
    tools->onBtRedPacketsClicked();
    const QPointer<QWidget> redPackets = tools->redPacketsDialog();
    ASSERT_TRUE(redPackets);
    CClassroomExamManager* exams = CClassroomExamManager::instance();
    const QRect area = window()->globalWindowRect();
    exams->showClassroomExam(ExamSettingInfo(), area, window());
    exams->showExamCorrecting(BlankAnswerInfo(), area, window());
    exams->showCorrectingPanel(UserAnswerInfo(), area, window());
    CBlackBoardManager::instance()->showBlackBoard(2, 0, window());
    clearCalls();
    size_t mark = serverMark();
    emit window()->coursewareWidget()->sigSelfStudyRoomStatusChanged(true);
    EXPECT_EQ(CTimerManager::instance()->window(), nullptr);  // closed with the tools
    EXPECT_TRUE(answerWindows().isEmpty());
    EXPECT_TRUE(examWindows().isEmpty());
    EXPECT_EQ(blackBoard(), "none");
    EXPECT_FALSE(listLines(QStringLiteral("onSetAutoOnTableOpen 0")).isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(redPackets);
    // The bar is told the room is open: its library locked.
    EXPECT_FALSE(palette->resourceButton()->isEnabled());
    EXPECT_TRUE(muteAll->isChecked());
    EXPECT_EQ(buttons.size(), 1);
    EXPECT_TRUE(waitServerEvent("end_question", mark));

    muteAll->setChecked(false);
    openAnswerWindows(window());
    exams->showExamCorrecting(BlankAnswerInfo(), area, window());
    clearCalls();
    mark = serverMark();
    StudyRoomModuleStatusInfo busy;
    busy.userId = QStringLiteral("s-1");
    busy.mode = QStringLiteral("micro_lesson");
    busy.status = QStringLiteral("ON");
    CGroupRoomManager::instance()->updateStudyModuleStatus({busy});
    emit window()->coursewareWidget()->sigSelfStudyRoomStatusChanged(false);
    EXPECT_TRUE(CGroupRoomManager::instance()->getBusyStudentSet().isEmpty());
    EXPECT_TRUE(palette->resourceButton()->isEnabled());
    EXPECT_EQ(answerWindows(), kAllAnswerWindows);
    EXPECT_EQ(examWindows(), QStringList{QStringLiteral("correcting")});
    EXPECT_FALSE(muteAll->isChecked());
    EXPECT_EQ(buttons.size(), 2);
    pump(KtVoTest::scaledMs(200));
    for (const std::string& e : serverEvents(mark)) EXPECT_NE(e, "end_question");
    CKtVoCore::instance()->m_courseWareInfo.documents.clear();
}

// The class holder opening the self-study room closes a random selection
// and a competitive answer that are shown, at the server too; anyone else
// (here the teacher before the lesson) leaves them to the holder.
TEST_F(Wiring, SelfStudyClosesTheSelectionAndTheCompetitionOfTheHolder) {
    struct Row {
        const char* progress;
        bool holder;
    } rows[] = {{"IN_LESSON", true}, {"PRE_LESSON", false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.progress);
        makeWindow(Role::Teacher, Lesson::Small, true, true);
        CKtVoCore::instance()->m_courseInfo.progress = QLatin1String(r.progress);
        ASSERT_EQ(CKtVoCore::instance()->isSelfClassHolder(), r.holder);
        CRandomSelectionManager::instance()->showRandomSelection(0, RandomSelectionInfo(), QRect(),
                                                                 window());
        CCompetitiveAnswerManager::instance()->showCompetitiveAnswer(CompeteStatus::STARTED, nullptr,
                                                                     QRect(), window());
        ASSERT_TRUE(CRandomSelectionManager::instance()->isRandomSelectionShown());
        ASSERT_TRUE(CCompetitiveAnswerManager::instance()->isCompetitiveAnswerOpen());
        const size_t mark = serverMark();
        emit window()->coursewareWidget()->sigSelfStudyRoomStatusChanged(true);
        if (r.holder) {
            EXPECT_TRUE(waitServerEvent("selector_close", mark));
            EXPECT_TRUE(waitServerEvent("competitive_answer_closed", mark));
        } else {
            pump(KtVoTest::scaledMs(200));
            for (const std::string& e : serverEvents(mark)) {
                EXPECT_NE(e, "selector_close");
                EXPECT_NE(e, "competitive_answer_closed");
            }
        }
        CRandomSelectionManager::instance()->closeRandomSelection();
        CCompetitiveAnswerManager::instance()->closeCompetitiveAnswer();
    }
}

// An expired token covers the classroom and ends the session with its reason.
TEST_F(Wiring, ExpiredTokenCoversAndQuitsTheSession) {
    makeWindow(Role::Student, Lesson::Small, true, true);
    window()->show();
    const size_t mark = serverMark();
    emit window()->sigTokenExpired();
    EXPECT_EQ(window()->socketState(), SOCKET_CLOSED);
    EXPECT_EQ(coverKind(), 2);
    ASSERT_TRUE(KtVoTest::waitFor([&] { return !quitReasons(mark).empty(); }, 5000));
    EXPECT_EQ(quitReasons(mark).front(), "TOKEN_ERROR");
}
