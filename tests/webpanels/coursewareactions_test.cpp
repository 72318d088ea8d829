// The courseware page's own requests ("sendMessageToQt"), over the sink
// recorder and without the whiteboard channel (a recorded-lesson room's page):
// each row of its table does its one thing to the session's question,
// door-exam, page-total and study-room state and raises what it should;
// the page's bad input is logged once and changes nothing.
#include "webpanelstest.h"

#include "api/ktnetworkrequest.h"
#include "caudioplayerwidget.h"
#include "cblackboardmanager.h"
#include "cmediaplayermanager.h"
#include "cmicrovideoplayerwidget.h"
#include "cstudyroommanager.h"
#include "limitmoveposwidget.h"
#include "messagetip.h"
#include "session/ktvocore.h"
#include "trackedevents.h"
#include "webviewrectobservermanager.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

#include <functional>

using namespace WebPanelsTest;

namespace {

// Plays page messages into the courseware widget through the recorder and compares what comes out
// with exact expected lists. Two fixture helpers carry most checks: trace() gives the sink calls
// and then the signals since the last clearTrace(), and changed() gives the session state that
// differs from a reset one. The session, the study room, the players and the observers are
// singletons that outlive a test, so a test prepares them itself and takes its own windows and
// observers out before they die. The two tables rebuild the widget for each row; the later tests
// send several messages to one widget and also look at logs, queued uploads, players and geometry.
class CoursewarePageActions : public CoursewareFixture {};

// One message from the page and all that may follow from it. Both lists are compared whole, so an
// entry left out of them is a claim too: the row fails if that call, signal or state turns up.
struct CoursewareRow {
    const char* label;
    const char* action;
    QString data;
    // Written as the name and its arguments joined with "|", for example "sigPptSwitchPage|1".
    QStringList trace;    // sink calls, then signals
    // State set by "before" belongs here as well, unless the action is meant to undo it: the
    // small-class rows list "student" and "smallClass" although the page changed neither.
    QStringList changed;  // the state that differs from a fresh session's
    // Runs after the session is reset and before the trace is cleared. Rows that need no
    // preparation leave it out; an empty std::function tests false, so the loop skips it.
    std::function<void()> before = nullptr;
};

// The question sits at element 4 of the list, as the object inside a second list. The text is
// compact with its keys in alphabetical order, the form QJsonDocument writes, so the stored answer
// can be compared with it character by character. This one is a fill-in question: its row expects
// the question id but no screenshot mark.
const QString kAnswer =
    QStringLiteral(R"([1,"b",null,{"k":2},["x",{"questionId":"q1","questionTypeName":"填空题"}]])");
// The same shape for a single-choice question. Only the id and the type name differ from the
// fill-in answer, so the "orxQuestionShot=1" that its row expects must come from the type.
const QString kChoice =
    QStringLiteral(R"([1,"b",null,{"k":2},["x",{"questionId":"q2","questionTypeName":"单选题"}]])");

// Puts the study room singleton into the state that the room rows print as "room=<id> START
// UI_OPEN". Whatever the start itself raises is gone before the check, since it runs from a row's
// "before".
void startRoom(int id) {
    StartStudyRoomAck ack;
    ack.studyRoomId = id;
    CStudyRoomManager::instance()->applyStudyRoomStart(&ack);
}

// Spelling matters in two ways here. Some actions are accepted in any case, such as the page
// total, the default course and the end of a room, while "teaherOrxQuestionStart" and the
// doorexam_ actions must match exactly. The rows with changed case pin down which is which, so
// moving an action from one group to the other breaks a row.
TEST_F(CoursewarePageActions, EveryRowDoesItsOwnThing) {
    CKtVoCore* core = CKtVoCore::instance();
    // The references are taken once but used by the rows' "before" functions after each reset, so
    // they count on the core keeping these members in place.
    StudentAnswerStaticInfo& stats = core->m_answerStatistics;
    CourseWareInfo& ware = core->m_courseWareInfo;
    ClassroomExamInfo& exam = core->m_classroomExam;
    // Sets the viewing flag first, so that the exam rows can show who clears it: after the start
    // and the end it is gone from the expected state, after the completion "examViewing=1" is
    // still there.
    const auto viewing = [&exam] { exam.onReOpen = true; };
    // An older answer that is already marked ready. It separates the mark from the text: a false
    // or missing "state" drops the mark and leaves the old text, and a true "state" without data
    // keeps both.
    const auto pendingAnswer = [&ware] {
        ware.answerReady = true;
        ware.orxAnswerData = QStringLiteral("[\"old\"]");
    };
    // Both conditions matter to the answer rank: "sigCloseAnswerRank" is expected for this student
    // on a new question, but not when the question comes from history, and not for a student whose
    // courseMark was left alone.
    const auto studentInSmallClass = [core] {
        setSelf(QStringLiteral("STUDENT"));
        core->m_courseInfo.courseMark = 2;
    };
    // The rows tell an empty value from a missing one. An empty question id is a quiet no-op for a
    // finished question, yet it clears the closed mark when a question closes. Input of the wrong
    // type is not covered here but in the table of bad input at the end.
    const std::vector<CoursewareRow> rows = {
        // Page totals: decimal text, not JSON; a non-number is no pages.
        {"page total", "orxCoursePageTotal", "12", {"sigOrxPageNoGet|12"}, {"pageTotal=12"}},
        {"page total in any case",
         "ORXCOURSEPAGETOTAL",
         "3",
         {"sigOrxPageNoGet|3"},
         {"pageTotal=3"}},
        {"page total not a number",
         "orxCoursePageTotal",
         "abc",
         {"sigOrxPageNoGet|0"},
         {"pageTotal=0"}},
        {"no page total", "orxCoursePageTotal", "", {}, {}},
        // Without the channel the room window loads the course.
        {"default course",
         "getDefaultCourse",
         "",
         {"sigLoadDefaultCourse", "sigGetCurrentPalettMsg"},
         {"courseInfoRequested=1"}},
        {"default course in any case",
         "GetDefaultCourse",
         "",
         {"sigLoadDefaultCourse", "sigGetCurrentPalettMsg"},
         {"courseInfoRequested=1"}},
        // No service API object in this suite: asked for nothing, still wanted.
        {"course resources", "queryCourseResource", "", {}, {"courseInfoRequested=1"}},
        // The student's question.
        {"question done",
         "studentOrxQuestionDone",
         R"({"questionId":"q1","rightAnswer":"A","answerStr":"B","questionTypeId":2})",
         {},
         {"answered=1", "questionId=q1", "rightAnswer=A", "ownAnswer=B"}},
        {"question done, fill-in",
         "STUDENTORXQUESTIONDONE",
         R"({"questionId":"q1","isHistroy":false,"questionTypeId":3})",
         {"sigSignalResponse|134||0|null"},
         {"answered=1", "questionId=q1"}},
        {"question done, from history",
         "studentOrxQuestionDone",
         R"({"questionId":"q1","isHistroy":true,"rightAnswer":"A","questionTypeId":3})",
         {},
         {}},
        {"question done without an id",
         "studentOrxQuestionDone",
         R"({"questionId":"","questionTypeId":3})",
         {},
         {}},
        {"question done without data", "studentOrxQuestionDone", "", {}, {}},
        {"question closed, the answered one",
         "teaherOrxQuestionClose",
         R"({"questionId":"q1"})",
         {},
         {"closedAfterAnswer=1", "questionId=q1"},
         [&stats] { stats.questionId = "q1"; }},
        {"question closed, another",
         "TEAHERORXQUESTIONCLOSE",
         R"({"questionId":"Q1"})",
         {},
         {"questionId=q1"},
         [&stats] {
             // The page sends "Q1" against the stored "q1". Ids are compared with their case, so
             // this counts as another question even though the upper-case action is accepted.
             stats.questionId = "q1";
             // Set beforehand so that its absence from the expected state proves it was cleared.
             // Starting from false, an action that did nothing would pass as well.
             stats.orxQuestionClosed = true;
         }},
        {"question closed without an id",
         "teaherOrxQuestionClose",
         R"({"questionId":""})",
         {},
         {"closedAfterAnswer=1"},
         [&stats] { stats.orxQuestionClosed = true; }},
        // A new question: the student's state starts over; the texts stay.
        {"question started",
         "teaherOrxQuestionStart",
         R"({"isHistroy":false,"questionTypeId":2,"questionId":"q2"})",
         {},
         {"questionTypeId=2", "questionId=q2", "rightAnswer=A"},
         [&stats] {
             // The student's earlier round: the expected state names neither this mark nor the
             // closed one, so a new question has to drop both.
             stats.orxQuestion = true;
             stats.orxQuestionClosed = true;
             // The old id gives way to "q2" from the message, whereas the right answer "A" set
             // below is still expected afterwards.
             stats.questionId = "q1";
             stats.rightAnswerText = "A";
         }},
        {"question started, no type",
         "teaherOrxQuestionStart",
         R"({"questionId":"q2"})",
         {},
         {"questionId=q2"},
         [&stats] { stats.answerStage = 4; }},
        {"question started without an id",
         "teaherOrxQuestionStart",
         R"({"questionTypeId":2})",
         {},
         {},
         [&stats] { stats.questionId = "q1"; }},
        {"question started for a small class's student",
         "teaherOrxQuestionStart",
         R"({"isHistroy":false,"questionId":"q2"})",
         {"sigCloseAnswerRank"},
         {"questionId=q2", "student", "smallClass"},
         studentInSmallClass},
        {"history question for a small class's student",
         "teaherOrxQuestionStart",
         R"({"isHistroy":true,"questionId":"q2"})",
         {},
         {"questionId=q2", "student", "smallClass"},
         studentInSmallClass},
        {"question started for a big class's student",
         "teaherOrxQuestionStart",
         R"({"questionId":"q2"})",
         {},
         {"questionId=q2", "student"},
         [] { setSelf(QStringLiteral("STUDENT")); }},
        {"actions are compared exactly",
         "teaherorxquestionstart",
         R"({"questionId":"q2"})",
         {},
         {}},
        // The answer the tool bar sends.
        {"answer ready, fill-in",
         "orxIsDoAnswer",
         QStringLiteral(R"({"state":true,"data":%1})").arg(kAnswer),
         {},
         {"answerReady=1", "answer=" + kAnswer, "orxQuestionId=q1"}},
        {"answer ready, a choice",
         "orxIsDoAnswer",
         QStringLiteral(R"({"state":true,"data":%1})").arg(kChoice),
         {},
         {"answerReady=1", "answer=" + kChoice, "orxQuestionId=q2", "orxQuestionShot=1"}},
        {"answer ready, no question id",
         "orxIsDoAnswer",
         R"({"state":true,"data":[0,0,0,0,["x",{"questionId":""}]]})",
         {},
         {"answerReady=1", R"(answer=[0,0,0,0,["x",{"questionId":""}]])"}},
        {"answer withdrawn",
         "orxIsDoAnswer",
         R"({"state":false,"data":[1]})",
         {},
         {"answer=[\"old\"]"},
         pendingAnswer},
        {"answer without state",
         "orxIsDoAnswer",
         R"({"data":[1]})",
         {},
         {"answer=[\"old\"]"},
         pendingAnswer},
        {"answer ready without data",
         "orxIsDoAnswer",
         R"({"state":true})",
         {},
         {"answerReady=1", "answer=[\"old\"]"},
         pendingAnswer},
        // The pages of a slide document are 0-based on the page.
        {"slide page", "pptSwitchPage", R"({"pageNo":0})", {"sigPptSwitchPage|1"}, {}},
        {"slide page 7", "pptSwitchPage", R"({"pageNo":6})", {"sigPptSwitchPage|7"}, {}},
        {"slide page without a number", "pptSwitchPage", "{}", {}, {}},
        // The door exam.
        {"exam started",
         "doorexam_start",
         "",
         {"sigClassroomExamStatusChanged"},
         {"examStatus=1"},
         viewing},
        {"exam completed",
         "doorexam_completed",
         "",
         {"sigClassroomExamStatusChanged"},
         {"examStatus=2", "examViewing=1"},
         viewing},
        {"exam ended",
         "doorexam_end",
         "",
         {"sigClassroomExamStatusChanged"},
         {"examStatus=3"},
         viewing},
        {"exam actions are compared exactly", "DOOREXAM_START", "", {}, {}},
        {"door exam running",
         "isDoorExaming",
         R"({"data":true})",
         {},
         {"doorExaming=1"}},
        {"door exam over",
         "isDoorExaming",
         R"({"data":false})",
         {},
         {}},
        {"door exam without data", "isDoorExaming", "{}", {}, {}},
        // The self-study room, its own id only.
        {"room ended",
         "endSelfStudyRoom",
         R"({"studyRoomId":7})",
         {"sigSelfStudyRoomStatusChanged|0"},
         {"room=7 CLOSE UI_OPEN"},
         [] { startRoom(7); }},
        {"another room ended",
         "ENDSELFSTUDYROOM",
         R"({"studyRoomId":8})",
         {"sigSelfStudyRoomStatusChanged|0"},
         {"room=7 START UI_OPEN"},
         [] { startRoom(7); }},
        {"room screen closed",
         "closeSelfStudyRoom",
         R"({"studyRoomId":7})",
         {"sigSelfStudyRoomStatusChanged|0"},
         {"room=7 START UI_END"},
         [] { startRoom(7); }},
        {"room closed without an id",
         "CloseSelfStudyRoom",
         "{}",
         {},
         {"room=7 START UI_OPEN"},
         [] { startRoom(7); }},
        {"unknown action", "sendGift", R"({"id":"u7"})", {}, {}},
        {"no screenshot without a question", "endOrxSingleQuestion", "", {}, {}},
    };
    // The order of the steps counts. The reset comes after the widget is made, so nothing its
    // construction did to the session is taken for the row's effect; "before" follows the reset,
    // which would otherwise wipe it; the trace is cleared last, so that it holds the action's own
    // calls and signals.
    for (const CoursewareRow& row : rows) {
        // The checks in the loop do not stop the test, so one run can report several failing rows,
        // and the label says which they are.
        SCOPED_TRACE(row.label);
        makeCourseware();
        resetSession();
        if (row.before) row.before();
        clearTrace();
        // Stands for the page calling sendMessageToQt with this action and data.
        sink()->pageToQt(row.action, row.data);
        EXPECT_EQ(trace(), row.trace);
        EXPECT_EQ(changed(), row.changed);
    }
}

// The method name is compared exactly: the upper-case forms of the two real methods are as unknown
// as "getUserInfo" or an empty name.
TEST_F(CoursewarePageActions, OtherMethodsDoNothing) {
    makeCourseware();
    clearTrace();
    KtVoTest::LogCapture log;
    for (const char* method : {"getUserInfo", "SENDMESSAGETOQT", "AULIN_SOCKET", ""}) {
        SCOPED_TRACE(method);
        // "doorexam_start" is a real action that raises a signal and changes the exam status under
        // the right method, so a message that slipped through would show in the trace and in the
        // state.
        sink()->page(method, QStringLiteral("doorexam_start"), QString());
        sink()->pageCall(method, QStringLiteral("doorexam_start"), QStringLiteral("[]"), "m-1");
    }
    // Without the channel the page's signalling calls reach nothing.
    sink()->page(QStringLiteral("aulin_socket"), QStringLiteral("doorexam_start"), "[]");
    // The same call with a callback id. It must not leave an action waiting for an answer, which
    // the check of callbackActions() at the end covers.
    sink()->pageCall(QStringLiteral("aulin_socket"), QStringLiteral("studyroom_mode_stu_begin"),
                     R"(["exam"])", "m-2");
    EXPECT_EQ(trace(), QStringList());
    EXPECT_EQ(changed(), QStringList());
    // Four unknown methods, each sent once without and once with a callback, make 8 lines. The two
    // "aulin_socket" messages add none: without the channel they are dropped silently, and a ninth
    // line would fail here.
    EXPECT_EQ(log.count(QStringLiteral("page message dropped")), 8) << log.text().toStdString();
    EXPECT_TRUE(courseware()->callbackActions().isEmpty());
}

// Three different secrets are planted, in the login, in the user's role text and in the page's own
// message, so that a leak can be traced to its source by the text that appears.
TEST_F(CoursewarePageActions, TheLoadReportIsAnsweredWithTheLoginAndNoTokenIsLogged) {
    CKtVoCore* core = CKtVoCore::instance();
    core->m_loginInfo.password = QStringLiteral("pw-Secret-1");
    core->m_loginInfo.accessToken = QStringLiteral("tok-Secret-2");
    // The role text is JSON kept as a string, so the password lies in it a second time. Clearing
    // the login's password field alone would still send it to the page.
    core->m_loginInfo.selfUser.clientRoleText =
        R"({"name":"Wang","password":"pw-Secret-1","access_token":"tok-Secret-2"})";
    makeCourseware();
    clearTrace();
    KtVoTest::LogCapture log;
    sink()->pageToQt(QStringLiteral("onLoadSuccess"), R"({"token":"page-Secret-3"})");
    // The vector is a copy of the calls so far; the messages sent further down do not change what
    // is checked here.
    const QVector<SinkCall> sent = sink()->calls();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].action, "loginInfo");
    EXPECT_FALSE(sent[0].data.contains("pw-Secret-1"));
    // The name has to arrive, which shows that the role text was passed on with the password taken
    // out rather than dropped as a whole.
    EXPECT_TRUE(sent[0].data.contains("Wang"));

    // What the window and the tool bar send carries the page's address at most.
    courseware()->loadUrl("http://127.0.0.1:9/room?access_token=tok-Secret-2&t=1");
    // The page gets its address whole.
    EXPECT_TRUE(sink()->loadedUrls().contains(
        QStringLiteral("http://127.0.0.1:9/room?access_token=tok-Secret-2&t=1")));
    // This and the next two messages carry the token by different ways: inside an address in a
    // window's message, as a field of its own in a palette message, and in the media address of a
    // request from the page.
    courseware()->onSendJsMessageToWebView(
        "openCourse", R"({"url":"http://127.0.0.1:9/c?access_token=tok-Secret-2"})");
    courseware()->onSendPaletteMessage("COURSE_EVENT",
                                       R"({"access_token":"tok-Secret-2","type":"orx"})");
    sink()->pageToQt(QStringLiteral("openPlayer"),
                     R"({"mediaUrl":"http://127.0.0.1:9/m.mp3?access_token=tok-Secret-2"})");
    // The counts prove that these messages were logged at all. Without them the search for secrets
    // below would also pass on an empty log.
    EXPECT_EQ(log.count(QStringLiteral("onLoadSuccess::::")), 1);
    EXPECT_EQ(log.count(QStringLiteral("CCoursewareWidget in onSendJsMessageToWebView,eventType:")),
              1);
    EXPECT_EQ(log.count(QStringLiteral("CCoursewareWidget in onSendPaletteMessage,eventType:")), 1);
    // The user's name is in the list too: it may go to the page but not into the log.
    for (const char* secret : {"pw-Secret-1", "tok-Secret-2", "page-Secret-3", "Wang"})
        EXPECT_FALSE(log.contains(QString::fromLatin1(secret))) << secret << "\n"
                                                                << log.text().toStdString();
}

TEST_F(CoursewarePageActions, TrackAndToastGoToTheirServices) {
    QWidget main;
    main.resize(900, 600);
    // The toast is looked for relative to this window. The pointer is set back to null at the end
    // because the window lives on the test's stack while the core lives on.
    CKtVoCore::instance()->m_mainWindow = &main;
    makeCourseware();
    sink()->pageToQt(QStringLiteral("track"), R"({"eventId":"orx_page","eventParam":{}})");
    EXPECT_EQ(KtVoTest::takeTrackedIds(), QStringList{"orx_page"});
    sink()->pageToQt(QStringLiteral("toastMsg"),
                     R"({"msgType":"Success","msgText":"提交成功","msgPos":"Center"})");
    QStringList tips;
    // The main window is never shown, so isVisible() would be false for any child. isVisibleTo()
    // asks instead whether the tip would be seen once the main window is shown.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* tip = qobject_cast<CMessageTip*>(w))
            if (tip->textLabel() && tip->isVisibleTo(&main)) tips << tip->textLabel()->text();
    EXPECT_EQ(tips, QStringList{"提交成功"});
    CKtVoCore::instance()->m_mainWindow = nullptr;
}

// The counterpart of the table's "course resources" row, this time with a service object and a
// loopback server present, so the request really goes out.
TEST_F(CoursewarePageActions, CourseResourcesAreAskedOfTheService) {
    KtVoTest::HttpService http;
    ASSERT_TRUE(http.start()) << http.errorString().toStdString();
    const QString path = QStringLiteral("/vo-lec/preClass/courseLesson/selectLessonBeforeLive");
    ASSERT_TRUE(http.addRule(KtVoTest::HttpMatch().pathPrefix(path),
                             KtVoTest::HttpReply(200).json(QJsonObject{{"code", 0}})));
    CKtVoCore* core = CKtVoCore::instance();
    // The address has to be in place before the page asks. It is emptied again at the end, since
    // the server stops with this test and the core keeps its settings.
    core->m_appConfig.urls.apiUrl = http.baseUrl();
    core->m_loginInfo.accessToken = QStringLiteral("tok-7");
    // Its being alive is what differs from the table's row, where the same action sends nothing.
    CKtNetworkRequest request;
    makeCourseware();
    clearTrace();
    sink()->pageToQt(QStringLiteral("QUERYCOURSERESOURCE"));
    // Checked before the wait, so the mark must be set by the time the page's call returns and not
    // by the server's reply.
    EXPECT_TRUE(core->m_courseWareInfo.resourceQueryPending);
    ASSERT_TRUE(http.waitForRequests(1, KtVoTest::scaledMs(10000)));
    const QJsonArray requests = http.requests();
    ASSERT_EQ(requests.size(), 1);
    // Compared by its beginning, like the rule above, which leaves room for whatever follows the
    // path.
    EXPECT_TRUE(requests[0].toObject().value("path").toString().startsWith(path));
    // Asking the service raises no signal, unlike "getDefaultCourse", which tells the room window
    // to load the course.
    EXPECT_EQ(trace(), QStringList());
    core->m_appConfig.urls.apiUrl.clear();
}

// The screenshot of a finished question that asks for one: one picture of
// the classroom window queued as a learning-platform answer of that question.
TEST_F(CoursewarePageActions, TheQuestionsEndQueuesItsScreenshot) {
    auto main = std::make_unique<QWidget>();
    main->setGeometry(0, 0, 320, 240);
    main->show();
    // The picture is taken of this window, so it has to be on the screen before the question ends.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    CKtVoCore::instance()->m_mainWindow = main.get();
    makeCourseware();
    // The queue may already hold uploads, so the checks count from here instead of from zero.
    const int before = pendingUploads().size();
    KtVoTest::LogCapture log;
    sink()->pageToQt(QStringLiteral("orxIsDoAnswer"),
                     QStringLiteral(R"({"state":true,"data":%1})").arg(kChoice));
    // This message carries no data: the question's id and the wish for a picture come from the
    // "orxIsDoAnswer" sent before it, which is why the order of the two matters.
    sink()->pageToQt(QStringLiteral("endOrxSingleQuestion"));
    const QList<OSSUploadInfo> pending = pendingUploads();
    ASSERT_EQ(pending.size(), before + 1) << log.text().toStdString();
    EXPECT_EQ(pending.last().uploadType, 3);
    // The "q2" of the choice, read out of element 4 of its answer.
    EXPECT_EQ(pending.last().activityId, QStringLiteral("q2"));
    EXPECT_EQ(log.count(QStringLiteral("endOrxSingleQuestion : true")), 1);

    // A fill-in question takes none.
    sink()->pageToQt(QStringLiteral("orxIsDoAnswer"),
                     QStringLiteral(R"({"state":true,"data":%1})").arg(kAnswer));
    // The fill-in answer follows the choice on the same widget, so it must also take back the
    // choice's wish for a picture. If that stayed, a second upload would be queued here.
    sink()->pageToQt(QStringLiteral("endOrxSingleQuestion"));
    EXPECT_EQ(pendingUploads().size(), before + 1);
    // Cleared before the window is destroyed at the end of the scope, so that the core does not
    // keep a dangling pointer.
    CKtVoCore::instance()->m_mainWindow = nullptr;
}

// The course players open and close through the hub, inside the page's
// area.
TEST_F(CoursewarePageActions, PlayersGoThroughTheHub) {
    makeCourseware();
    m_window->show();
    // Positions are compared in screen coordinates below, so the window must have its place on the
    // screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    CMediaPlayerManager* players = CMediaPlayerManager::instance();
    // The manager is a singleton. A player left open by an earlier test would make the next check
    // pass without "openPlayer" doing anything.
    ASSERT_EQ(players->classAudioPlayer(), nullptr);
    sink()->pageToQt(
        QStringLiteral("openPlayer"),
        R"({"mediaId":"m1","mediaUrl":"/nowhere/m1.mp3","mediaName":"歌","type":"audio"})");
    ASSERT_NE(players->classAudioPlayer(), nullptr);
    // mapToGlobal() turns the widget's top left corner into screen coordinates, the ones a
    // top-level player's frame is given in. Only the player's centre has to lie inside, so its
    // size is left open.
    const QRect area(courseware()->mapToGlobal(QPoint(0, 0)), courseware()->size());
    EXPECT_TRUE(area.contains(players->classAudioPlayer()->frameGeometry().center()));
    sink()->pageToQt(QStringLiteral("closePlayer"), R"({"mediaId":"m1"})");
    // An object handed to deleteLater() dies only when its DeferredDelete event is handled, and no
    // event loop runs between the close and the check, so these events are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(players->classAudioPlayer(), nullptr);

    // Started after the audio player is closed, so that the counts below belong to the micro
    // lesson messages alone.
    KtVoTest::LogCapture log;
    sink()->pageToQt(QStringLiteral("end_micro_lesson_player"));
    EXPECT_EQ(log.count(QStringLiteral("CMediaPlayerManager::closeMicroVideo")), 1);
    // Without an object the hub has nothing to play.
    sink()->pageToQt(QStringLiteral("start_micro_lesson_player"), QString());
    EXPECT_EQ(players->microVideoPlayer(), nullptr);
    EXPECT_EQ(log.count(QStringLiteral("page message dropped: start_micro_lesson_player")), 1);
}

TEST_F(CoursewarePageActions, PushesCarryTheirData) {
    CKtVoCore* core = CKtVoCore::instance();
    core->m_courseInfo.progress = QStringLiteral("IN_LESSON");
    core->m_courseInfo.realmStage = QStringLiteral("LESSON_STARTED");
    makeCourseware();
    clearTrace();
    courseware()->sendLessonStateToJs();
    courseware()->sendIssueExamPaperToJs(R"({"examId":55})");
    // A null paper must send nothing: the expected list holds one "lssueExamPaper" for the two
    // calls.
    courseware()->sendIssueExamPaperToJs(QString());
    courseware()->sendCloseExamToJs();
    // The arguments are the room, the micro lesson and the exam. The -1 is written into the
    // message as it is, not left out.
    courseware()->sendStartSelfStudyRoomToJs(6, -1, 9);
    courseware()->onSendJsMessageToWebView("micro_video_progress", R"({"t":3})");
    courseware()->updateTheme();
    // Seven calls but five entries: the null paper and updateTheme() send nothing to the page.
    // JSON that the widget builds itself comes indented, with sorted keys and a line break at the
    // end, while text handed in by the caller passes through unchanged. Changing the format in
    // which the widget writes its JSON breaks these strings.
    EXPECT_EQ(trace(),
              (QStringList{"sendMessageToJs|sendMessageToJs|lessonStateChange|{\n"
                           "    \"lesson_progress\": \"IN_LESSON\",\n"
                           "    \"lesson_real_stage\": \"LESSON_STARTED\"\n}\n",
                           R"(sendMessageToJs|sendMessageToJs|lssueExamPaper|{"examId":55})",
                           "sendMessageToJs|sendMessageToJs|closeORXExam|",
                           "sendMessageToJs|sendMessageToJs|startSelfStudyRoom|{\n"
                           "    \"data\": {\n"
                           "        \"microLessonId\": -1,\n"
                           "        \"studyExamId\": 9,\n"
                           "        \"studyRoomId\": 6\n    }\n}\n",
                           R"(sendMessageToJs|sendMessageToJs|micro_video_progress|{"t":3})"}));

    // A palette message reaches the page under its event name, then the
    // little blackboard.
    clearTrace();
    QStringList handed;
    // The lambda holds references to this test's locals while the board is a singleton, so the
    // connection is taken down as soon as the message is through.
    const QMetaObject::Connection toBoard = QObject::connect(
        CBlackBoardManager::instance(), &CBlackBoardManager::sigSwitchBlackBoardTool,
        [&](const QString& event, const QString& msg) {
            // Evaluated at the moment the board's signal arrives: if the recorder already has the
            // event, the page was served first. Looking afterwards could not tell the order, since
            // both would be there.
            const bool pageFirst = !sink()->withAction(QStringLiteral("PALETTE_EVENT")).isEmpty();
            handed << (pageFirst ? "after the page: " : "before the page: ") + event + ' ' + msg;
        });
    courseware()->onSendPaletteMessage("PALETTE_EVENT", R"({"type":"pen","color":"#FF0000"})");
    QObject::disconnect(toBoard);
    EXPECT_EQ(
        trace(),
        (QStringList{
            R"(sendMessageToJs|sendMessageToJs|PALETTE_EVENT|{"type":"pen","color":"#FF0000"})"}));
    EXPECT_EQ(handed, QStringList{R"(after the page: PALETTE_EVENT {"type":"pen","color":"#FF0000"})"});

    // The view's own operations; a load's end is logged and raised.
    clearTrace();
    KtVoTest::LogCapture log;
    courseware()->loadUrl("http://127.0.0.1:9/room?t=1");
    courseware()->reload();
    courseware()->releaseWebView();
    // The recorder plays the part of the view reporting a failed load. The failure is still
    // raised, as "sigLoadEnd|0", so listeners hear of it just as of a success.
    sink()->loadEnd(false);
    EXPECT_EQ(trace(), (QStringList{"loadUrl|http://127.0.0.1:9/room?t=1", "reload",
                                    "releaseWebView", "sigLoadEnd|0"}));
    EXPECT_EQ(log.count(QStringLiteral("CCoursewareWidget::onLoadEnd- false")), 1);
}

// The page lies in a plain grey container with the logo cover; the container
// shows and hides it, and both follow the widget's size.
TEST_F(CoursewarePageActions, TheViewFillsItsContainer) {
    makeCourseware();
    const CKtVoWebViewConfig& config = sink()->config();
    // A default-made configuration to compare with. Fields the widget should leave alone are
    // checked against it rather than against fixed values, so a changed default does not break
    // this test.
    const CKtVoWebViewConfig plain;
    EXPECT_TRUE(config.showLogo);
    EXPECT_TRUE(config.browserFlag2);
    EXPECT_EQ(config.holdCoverUntilShown, plain.holdCoverUntilShown);
    EXPECT_EQ(config.embedded, plain.embedded);
    EXPECT_EQ(config.coverColor, plain.coverColor);
    EXPECT_EQ(config.browserFlag1, plain.browserFlag1);
    // The view is created without an address; the page comes later through loadUrl().
    EXPECT_TRUE(sink()->firstUrl().isEmpty());
    QWidget* container = sink()->view()->parentWidget();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->parentWidget(), courseware());
    EXPECT_EQ(container->styleSheet(), "QWidget{background-color:#EEEEEE;}");
    EXPECT_EQ(container->geometry(), QRect(0, 0, 640, 360));
    EXPECT_EQ(sink()->view()->geometry(), QRect(0, 0, 640, 360));
    // Needed for both halves below: Qt puts off the resize event of a hidden widget until it is
    // shown, and isVisible() is false for any widget whose window is hidden.
    m_window->show();
    courseware()->resize(500, 300);
    EXPECT_EQ(container->geometry(), QRect(0, 0, 500, 300));
    EXPECT_EQ(sink()->view()->size(), QSize(500, 300));
    // Hides the view alone. The courseware widget stays visible, so its place in the window
    // remains taken.
    courseware()->setWebViewVisible(false);
    EXPECT_FALSE(sink()->view()->isVisible());
    EXPECT_TRUE(courseware()->isVisible());
    courseware()->setWebViewVisible(true);
    EXPECT_TRUE(sink()->view()->isVisible());
}

// The tool windows that follow the courseware area hear of each resize and
// move, with the area in global coordinates.
TEST_F(CoursewarePageActions, ResizesAndMovesReachTheObservers) {
    // Keeps the areas in the order they arrive, so that the resize and the move can be told apart.
    struct Observer : CWebViewRectObserver {
        QList<QRect> rects;
        void onWebViewRectChanged(const QRect& rect) override { rects << rect; }
    } observer;
    CWebViewRectObserverManager::instance()->addObserver(&observer);
    makeCourseware();
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    // Making and showing the widget may report areas of its own; they are dropped so that the
    // count below covers the two changes that follow.
    observer.rects.clear();
    courseware()->resize(600, 340);
    courseware()->move(30, 70);
    // The observer lives on the stack and the manager does not, so it is taken off before the
    // ASSERT below can leave the test.
    CWebViewRectObserverManager::instance()->removeObserver(&observer);
    const QPoint origin = m_window->mapToGlobal(QPoint(30, 70));
    ASSERT_EQ(observer.rects.size(), 2);
    // The resize comes first, so its area still starts at the widget's old place, (20, 50) in the
    // window. The second area has the new place (30, 70) and keeps the new size of 600 by 340.
    EXPECT_EQ(observer.rects[0], QRect(m_window->mapToGlobal(QPoint(20, 50)), QSize(600, 340)));
    EXPECT_EQ(observer.rects[1], QRect(origin, QSize(600, 340)));
}

// The page's bad input: one log line with the action and the reason (its
// data cut short), nothing sent, nothing raised, no state changed.
TEST_F(CoursewarePageActions, BadInputIsLoggedOnceAndChangesNothing) {
    // One unusable message and the reason the log must give. Unlike the first table, no expected
    // calls or state are listed, because for bad input both are empty.
    struct Row {
        const char* label;
        const char* method;
        const char* action;
        QString data;
        // Searched for inside the line, so a part of the reason is enough.
        const char* reason;
        // Makes the widget with the whiteboard channel. The relay rows need it: without the
        // channel an "aulin_socket" message is dropped before its data is looked at, and nothing
        // is logged.
        bool channel = false;
        // Sends the message with a callback id, to show that a refused call leaves no callback
        // waiting.
        bool callback = false;
    };
    // Longer than the 400 characters a log line may have, so the row fails if the data is logged
    // uncut.
    const QString longText = QStringLiteral("x").repeated(500);
    // The number rows sit at the edges of a 32-bit int. Slide pages count from 0 on the page and
    // from 1 here, so -1 becomes 0, which is below 1, and 2147483647 becomes 2147483648, one too
    // many; 1e12 does not fit even before the addition and is refused as no number. Page totals
    // are not shifted, so 2147483648 itself is the first one beyond. A total of "0" is refused,
    // although "abc" in the first table counts as 0 pages.
    const std::vector<Row> rows = {
        {"not JSON", "sendMessageToQt", "studentOrxQuestionDone",
         "{questionId:", "not a JSON object"},
        {"not an object", "sendMessageToQt", "studentOrxQuestionDone", R"(["q1"])",
         "not a JSON object"},
        {"no question id", "sendMessageToQt", "studentOrxQuestionDone", R"({"isHistroy":false})",
         "no \"questionId\""},
        {"question id a number", "sendMessageToQt", "studentOrxQuestionDone",
         R"({"questionId":5,"questionTypeId":3})", "\"questionId\" is not a text"},
        {"closed question id a number", "sendMessageToQt", "teaherOrxQuestionClose",
         R"({"questionId":5})", "\"questionId\" is not a text"},
        {"started question id a number", "sendMessageToQt", "teaherOrxQuestionStart",
         R"({"questionId":5})", "\"questionId\" is not a text"},
        {"question type as text", "sendMessageToQt", "studentOrxQuestionDone",
         R"({"questionId":"q1","questionTypeId":"3"})", "\"questionTypeId\" is not a number"},
        {"answer without element 4", "sendMessageToQt", "orxIsDoAnswer",
         R"({"state":true,"data":[1,2,3]})", "no element 4"},
        {"element 4 not a list", "sendMessageToQt", "orxIsDoAnswer",
         R"({"state":true,"data":[1,2,3,4,{"questionId":"q1"}]})",
         "element 4 of \"data\" is not a list"},
        {"element 4 without a question", "sendMessageToQt", "orxIsDoAnswer",
         R"({"state":true,"data":[1,2,3,4,["x","q1"]]})", "holds no question object"},
        {"answer's question id a number", "sendMessageToQt", "orxIsDoAnswer",
         R"({"state":true,"data":[1,2,3,4,["x",{"questionId":7}]]})",
         "the question id is not a text"},
        {"answer state as text", "sendMessageToQt", "orxIsDoAnswer",
         R"({"state":"true","data":[]})", "\"state\" is not a true or false"},
        {"answer data not a list", "sendMessageToQt", "orxIsDoAnswer",
         R"({"state":true,"data":"abc"})", "\"data\" is not a list"},
        {"slide page as text", "sendMessageToQt", "pptSwitchPage", R"({"pageNo":"3"})",
         "\"pageNo\" is not a number"},
        {"slide page below 1", "sendMessageToQt", "pptSwitchPage", R"({"pageNo":-1})", "below 1"},
        {"slide page beyond", "sendMessageToQt", "pptSwitchPage", R"({"pageNo":2147483647})",
         "beyond 2^31-1"},
        {"slide page far beyond", "sendMessageToQt", "pptSwitchPage", R"({"pageNo":1e12})",
         "\"pageNo\" is not a number"},
        {"page total 0", "sendMessageToQt", "orxCoursePageTotal", "0", "below 1"},
        {"page total below 0", "sendMessageToQt", "orxCoursePageTotal", "-3", "below 1"},
        {"page total beyond", "sendMessageToQt", "orxCoursePageTotal", "2147483648", "beyond"},
        {"page total far beyond", "sendMessageToQt", "orxCoursePageTotal", "99999999999999999999",
         "beyond"},
        {"room id as text", "sendMessageToQt", "endSelfStudyRoom", R"({"studyRoomId":"7"})",
         "\"studyRoomId\" is not a number"},
        {"door exam flag as text", "sendMessageToQt", "isDoorExaming", R"({"data":"true"})",
         "\"data\" is not a true or false"},
        {"player data not an object", "sendMessageToQt", "openPlayer", "media.mp3",
         "not a JSON object"},
        {"tracking not an object", "sendMessageToQt", "track", "[]", "not a JSON object"},
        {"long data", "sendMessageToQt", "teaherOrxQuestionClose", longText, "not a JSON object"},
        {"relay not an array", "aulin_socket", "doorexam_commit", R"({"examId":1})",
         "not a JSON array", true},
        {"relay not JSON", "aulin_socket", "doorexam_commit", "[1,", "not a JSON array", true},
        {"relay with callback not an array", "aulin_socket", "studyroom_mode_stu_begin",
         R"({"mode":"exam"})", "not a JSON array", true, true},
        {"relay without an event", "aulin_socket", "", "[]", "without an event name", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        makeCourseware(row.channel);
        resetSession();
        clearTrace();
        // Starts after the widget is made and the session reset, so that the single line counted
        // below comes from the message.
        KtVoTest::LogCapture log;
        if (row.callback)
            sink()->pageCall(row.method, row.action, row.data, "m-1");
        else
            sink()->page(row.method, row.action, row.data);
        EXPECT_EQ(trace(), QStringList());
        EXPECT_EQ(changed(), QStringList());
        EXPECT_TRUE(courseware()->callbackActions().isEmpty());
        const QStringList lines = log.lines().filter(QStringLiteral("page message dropped"));
        // Has to stop the test on failure: the checks below read lines[0], which does not exist if
        // nothing was logged.
        ASSERT_EQ(lines.size(), 1) << log.text().toStdString();
        EXPECT_TRUE(lines[0].contains(QStringLiteral("CCoursewareWidget page message dropped: ") +
                                      row.action))
            << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains(QLatin1String(row.reason))) << lines[0].toStdString();
        EXPECT_LT(lines[0].size(), 400) << "the data is cut short";
    }
}

}  // namespace
