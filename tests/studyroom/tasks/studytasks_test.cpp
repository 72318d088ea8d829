// The study-task setting: its choices, the start's preparation against the
// loopback service and the npm Socket.IO server, and the setting menu.
#include "studytaskfixture.h"

#include "climitdclickpushbutton.h"
#include "iconbutton.h"
#include "records/studyroomrecords.h"
#include "uifeatures.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>

using namespace StudyTaskTest;

// An empty subclass gives these cases a suite name of their own on the shared fixture.
class StudyTaskChoices : public StudyTaskFixture {};

TEST_F(StudyTaskChoices, RefreshShowsWhatIsChosen) {
    openLesson();
    // The micro-lecture choice can be checked as soon as the core holds a lecture, even when all
    // of them are deleted or invalid, while the tip counts the usable ones only. In the second row
    // 65 + 120 + 0 seconds give 00:03:05: a lecture without a duration counts as a course and adds
    // no time. When the sum is 0 the tip leaves the total out.
    struct Row {
        const char* what;
        QVector<MicroLecture> lectures;
        bool microChosen;
        bool microChoosable;
        const char* microTip;
        const char* microSelect;
        // The paper: type text, template id, duration.
        const char* paperType;
        int paperId;
        int paperSeconds;
        const char* paperTip;
    } rows[] = {
        {"nothing", {}, true, false, "可选择多个课程内容供学生自习", "去选择", "", -1, 0,
         "可选择1份试卷下发给学生进行自测"},
        {"three usable", {lecture(1, 65), lecture(2, 120), lecture(3, 0)}, true, true,
         "已选3个课程，总时长00:03:05", "去修改", "ZI_XI_CE", 301, 90, "已选择1份试卷，总时长1.5分钟"},
        {"no durations", {lecture(1, 0), lecture(2, 0)}, false, true, "已选2个课程", "去修改", "ZI_XI_CE", 301,
         1800, "已选择1份试卷，总时长30分钟"},
        {"only deleted or invalid", {lecture(1, 30, false), lecture(2, 30, true, false)}, true, true,
         "可选择多个课程内容供学生自习", "去修改", "", 301, 600, "可选择1份试卷下发给学生进行自测"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CKtVoCore::instance()->m_studyRoomData = r.lectures;
        // The paper is asked for in every row, so whether its box ends up checked depends on the
        // paper alone.
        StudyRoomTest::choose(r.microChosen, true);
        manager()->setStudyExamPaper(utf8("自习测试"), QLatin1String(r.paperType), r.paperSeconds, r.paperId);
        CStudyTaskSetting* setting = showTaskSetting();
        ASSERT_TRUE(setting);
        CStudyTaskChoice* micro = setting->choice(TASK_MICRO_LECTURE);
        EXPECT_EQ(micro->checkBox()->isEnabled(), r.microChoosable);
        // A wish for micro lectures is not enough: the first row asks for them with an empty list,
        // and the box stays unchecked.
        EXPECT_EQ(micro->checkBox()->isChecked(), r.microChoosable && r.microChosen);
        EXPECT_EQ(micro->tipLabel()->text(), utf8(r.microTip));
        EXPECT_EQ(micro->selectButton()->text(), utf8(r.microSelect));
        EXPECT_EQ(micro->tipLabel()->property("selected").toBool(), r.microChoosable);
        CStudyTaskChoice* paper = setting->choice(TASK_MORE_EXERCISE);
        // A paper counts only with a type, an id and a duration together. The last row has id 301
        // and 600 seconds but no type, and is shown as no paper.
        const bool hasPaper = *r.paperType && r.paperId > 0 && r.paperSeconds > 0;
        EXPECT_EQ(paper->checkBox()->isEnabled(), hasPaper);
        EXPECT_EQ(paper->checkBox()->isChecked(), hasPaper);
        EXPECT_EQ(paper->tipLabel()->text(), utf8(r.paperTip));
        EXPECT_EQ(paper->selectButton()->text(), hasPaper ? utf8("去修改") : utf8("去选择"));
        // Free self-study: the fixed mark, always chosen.
        CStudyTaskChoice* free = setting->choice(TASK_SELF_STUDY);
        EXPECT_TRUE(free->fixedMark()->isVisibleTo(setting));
        EXPECT_FALSE(free->selectButton()->isVisibleTo(setting));
        manager()->closeStudyTaskSetting();
        // The closed window is deleted before the next row, so that each row reads a window built
        // from its own state.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(StudyTaskChoices, ClicksToggleTheTaskAndSelectButtonsOpenItsSetting) {
    // Connected, because the exam part below waits for a request to reach the Socket.IO server.
    openLesson(true);
    CKtVoCore::instance()->m_studyRoomData = {lecture(1, 60)};
    CStudyTaskSetting* setting = showTaskSetting();
    ASSERT_TRUE(setting);
    CStudyTaskChoice* micro = setting->choice(TASK_MICRO_LECTURE);
    QSignalSpy checks(micro, &CStudyTaskChoice::sigChoiceChecked);

    // A click on the choice toggles its own state and the box with it.
    micro->click();
    EXPECT_TRUE(micro->isChecked());
    EXPECT_TRUE(micro->checkBox()->isChecked());
    EXPECT_TRUE(manager()->m_checkInfo.needMicroLesson);
    // A click on the box toggles the box only and raises its state.
    micro->checkBox()->click();
    // From here the choice and its box disagree: the choice still says checked, the box does not,
    // and the manager follows the box. Read the box, not the choice, to learn whether a task is
    // wanted.
    EXPECT_FALSE(micro->checkBox()->isChecked());
    EXPECT_TRUE(micro->isChecked());
    EXPECT_FALSE(manager()->m_checkInfo.needMicroLesson);
    ASSERT_EQ(checks.size(), 2);
    // The second argument of the signal is the new state; the first click sent true, this one
    // false.
    EXPECT_EQ(checks.at(1).at(1).toBool(), false);
    // Without a paper the exam choice cannot be checked.
    setting->choice(TASK_MORE_EXERCISE)->click();
    EXPECT_FALSE(manager()->m_checkInfo.needExam);

    // Type 1: the micro-lecture setting takes this window's place.
    micro->selectButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(taskSetting());
    EXPECT_TRUE(lectureSetting());

    // Type 2: the exam mode, the classroom exam closed, the list asked for.
    manager()->closeMicroLectureSetting();
    CKtVoCore::instance()->m_studyRoomData.clear();
    // The earlier pointer belongs to the window deleted above and must be fetched again.
    setting = showTaskSetting();
    // Taken before the click, so that only what the server receives afterwards can satisfy the
    // wait.
    const size_t mark = serverMark();
    setting->choice(TASK_MORE_EXERCISE)->selectButton()->click();
    EXPECT_TRUE(manager()->isInSelfStudyRoomExam());
    EXPECT_TRUE(waitServerEvent("studyexam_std_list", mark));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(taskSetting());

    // The close button drops the tasks and the window.
    manager()->setStudyExamPaper(utf8("自习测试"), QStringLiteral("ZI_XI_CE"), 600, 301);
    CKtVoCore::instance()->m_studyRoomData = {lecture(1, 60)};
    setting = showTaskSetting();
    setting->findChild<QPushButton*>(QStringLiteral("closeButton"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(taskSetting());
    EXPECT_TRUE(CKtVoCore::instance()->m_studyRoomData.isEmpty());
    EXPECT_EQ(manager()->studyExamInfo().paperId, -1);
}

TEST_F(StudyTaskChoices, PlacedInTheMainWindowAndLimitedToIt) {
    // The window is centred, and its limit lets it leave the area at the left, right and bottom
    // until 100 pixels remain, but not at the top. For the first row x is (1280 - 588) / 2 = 346
    // and y is (720 - 428) / 2 = 146. The limit starts at 100 - 588 = -488, is 1280 + 2 * 488 =
    // 2256 wide and 720 + 428 - 100 = 1048 high. An area smaller than the window gives a negative
    // offset, as in the last row.
    struct Row {
        QRect area;
        QSize size;
        QPoint topLeft;
        QRect limit;
    } rows[] = {
        {QRect(0, 0, 1280, 720), QSize(588, 428), QPoint(346, 146), QRect(-488, 0, 2256, 1048)},
        {QRect(100, 50, 1000, 600), QSize(588, 428), QPoint(306, 136), QRect(-388, 50, 1976, 928)},
        {QRect(-1920, 0, 1921, 1081), QSize(588, 428), QPoint(-1254, 326), QRect(-2408, 0, 2897, 1409)},
        {QRect(0, 0, 400, 300), QSize(588, 428), QPoint(-94, -64), QRect(-488, 0, 1376, 628)},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(CStudyRoomManager::taskWindowTopLeft(r.area, r.size), r.topLeft);
        EXPECT_EQ(CStudyRoomManager::taskWindowLimit(r.area, r.size), r.limit);
    }
    // The menu stands 4 pixels right of the button, 100 + 60 + 4 = 164, with the bottoms level,
    // 200 + 40 - 148 = 92.
    EXPECT_EQ(CStudyRoomManager::settingMenuTopLeft(QRect(100, 200, 60, 40), QSize(228, 148)), QPoint(164, 92));
}

// Adds a press of Start that works repeatedly without waiting.
// FailedStepsToastAndLetStartBePressedAgain presses twice in a row, and the limiter would swallow
// the second press.
class StudyTaskStart : public StudyTaskFixture {
protected:
    void pressStart(CStudyTaskSetting* setting) {
        QPushButton* start = setting->startButton();
        // The limiter lets one press through per second: its time-out here.
        if (auto* limiter = start->findChild<CLimitDClickPushButton*>()) limiter->onTimeout();
        start->click();
    }
};

TEST_F(StudyTaskStart, FreeStudyOnlyStartsAtOnce) {
    openLesson(true);
    // Whatever opening the lesson tracked is dropped, so the count of 1 below belongs to this
    // start.
    clearTracked();
    const size_t mark = serverMark();
    pressStart(showTaskSetting());
    ASSERT_TRUE(waitServerEvent("studyroom_start", mark));
    // With no other task chosen the request carries free self-study alone, with no keys for the
    // tasks left out.
    EXPECT_EQ(requests(mark), std::vector<std::string>{"studyroom_start {\"useFreeStudy\":true}"});
    EXPECT_EQ(trackedCount(QStringLiteral("zbj_zxms_zxks")), 1);
    EXPECT_TRUE(requestsTo(kLectureSnapshotPath).isEmpty());
}

TEST_F(StudyTaskStart, LecturesThenPaperThenTheStart) {
    openLesson(true);
    clearTracked();
    // The second lecture is deleted. It stays in the core's list but must be missing from the
    // announcement.
    CKtVoCore::instance()->m_studyRoomData = {lecture(11, 65), lecture(12, 30, false)};
    manager()->setStudyExamPaper(utf8("自习测试"), QStringLiteral("ZI_XI_CE"), 600, 301);
    StudyRoomTest::choose(true, true);
    manager()->setInSelfStudyRoomExam(true);
    const size_t mark = serverMark();
    pressStart(showTaskSetting());

    ASSERT_TRUE(waitServerEvent("microlesson_ready", mark));
    ASSERT_EQ(requestsTo(kLectureSnapshotPath).size(), 1);
    EXPECT_TRUE(requestsTo(kPaperSnapshotPath).isEmpty()) << "the paper waits for the lectures";
    const std::vector<std::string> ready = requests(mark);
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_NE(ready[0].find("\"videoId\":11"), std::string::npos);
    EXPECT_EQ(ready[0].find("\"videoId\":12"), std::string::npos) << "a deleted lecture is not announced";

    // The start runs as a chain in which each step waits for the one before: lecture snapshot,
    // announcement, its acknowledgement, paper snapshot, issue, its acknowledgement, start. The
    // acknowledgement is injected here, and its id 8 must come back in the start request.
    auto* acked = new MicroLessonReadyInfo;
    acked->microLessonId = 8;
    inject(SignalEventType::MICROLESSON_READY_ACK, QString(), 0, acked);
    ASSERT_TRUE(waitServerEvent("studyexam_std_ready", mark));
    const QJsonArray papers = requestsTo(kPaperSnapshotPath);
    ASSERT_EQ(papers.size(), 1);
    EXPECT_EQ(bodyOf(papers.at(0)).value(QStringLiteral("paperType")).toString(), QStringLiteral("ZI_XI_CE"));
    const std::vector<std::string> issued = eventArgs("studyexam_std_ready", mark);
    ASSERT_EQ(issued.size(), 1u);
    const QJsonObject issue = QJsonDocument::fromJson(QByteArray::fromStdString(issued[0])).object();
    EXPECT_EQ(issue.value(QStringLiteral("examTemplateId")).toInt(), 301);
    EXPECT_EQ(issue.value(QStringLiteral("examTypeId")).toString(), QStringLiteral("ZI_XI_CE"));
    EXPECT_EQ(issue.value(QStringLiteral("durationTime")).toInt(), 600);

    auto* exam = new LssueExamInfo;
    // Deliberately different from the template id 301 sent in the issue: the start must carry the
    // id from the acknowledgement.
    exam->examTemplateId = 77;
    inject(SignalEventType::DOOREXAM_READY_ACK, QString(), 0, exam);
    ASSERT_TRUE(waitServerEvent("studyroom_start", mark));
    // The last of the requests, as the list also holds the announcement of the lectures. Sorted
    // keys make the comparison as text stable.
    EXPECT_EQ(requests(mark).back(),
              "studyroom_start {\"doorExamId\":77,\"isDoorExamReady\":true,\"isMicroLessonReady\":true,"
              "\"microLessonId\":8,\"useFreeStudy\":true}");
    EXPECT_EQ(trackedCount(QStringLiteral("zbj_zxms_zxks")), 1);
}

TEST_F(StudyTaskStart, FailedStepsToastAndLetStartBePressedAgain) {
    openLesson(true);
    // Each row breaks one step. An empty reply object adds no rule for that path. A refused
    // snapshot shows the service's message, or a fixed text when the message is empty.
    struct Row {
        const char* what;
        bool lectures;
        int lessonId;
        const char* paperType;  // the paper's type text; null: no paper
        QJsonObject lectureReply;
        QJsonObject paperReply;
        const char* toast;
    } rows[] = {
        {"lesson id 0", true, 0, nullptr, {}, {}, "微课准备失败，请稍后再试"},
        {"incomplete paper", false, 4242, "", {}, {}, "下发试卷失败，请确认无误后再试"},
        {"lecture snapshot refused", true, 4242, nullptr, QJsonObject{{"code", "9"}, {"message", "快照已满"}}, {},
         "快照已满"},
        {"lecture snapshot refused, no message", true, 4242, nullptr, QJsonObject{{"code", "9"}, {"message", ""}},
         {}, "保存微课快照失败"},
        {"paper snapshot refused", false, 4242, "ZI_XI_CE", {}, QJsonObject{{"code", "9"}, {"message", ""}},
         "保存试卷快照失败"},
        {"no issue sent (not in a self-study lesson)", false, 4242, "ZI_XI_CE", {}, {},
         "下发试卷失败，请确认无误后再试"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        http->reset();
        if (!r.lectureReply.isEmpty()) replyTo(kLectureSnapshotPath, r.lectureReply);
        if (!r.paperReply.isEmpty()) replyTo(kPaperSnapshotPath, r.paperReply);
        clearToasts();
        CKtVoCore* core = CKtVoCore::instance();
        core->m_courseInfo.lessonId = r.lessonId;
        // Recognised by its label, so the label must keep its first words. With the course mark no
        // longer 4 the snapshot is still asked for, but the paper is not issued.
        const bool notSelfStudy = QString::fromUtf8(r.what).startsWith(QLatin1String("no issue"));
        if (notSelfStudy) {
            core->m_courseInfo.courseMark = 2;
            core->m_classroomExam = ClassroomExamInfo();
        }
        core->m_studyRoomData = r.lectures ? QVector<MicroLecture>{lecture(11, 65)} : QVector<MicroLecture>{};
        // A null type means no paper at all, while an empty one sets a paper with a valid id and
        // duration that is refused as incomplete.
        if (r.paperType)
            manager()->setStudyExamPaper(utf8("自习测试"), QLatin1String(r.paperType), 600, 301);
        else
            manager()->m_currentRoom.studyRoomExam.clear();
        StudyRoomTest::choose(r.lectures, r.paperType != nullptr);
        const size_t mark = serverMark();
        CStudyTaskSetting* setting = showTaskSetting();
        pressStart(setting);
        EXPECT_TRUE(KtVoTest::waitFor([&] { return toasts().contains(utf8(r.toast)); }, KtVoTest::scaledMs(5000)))
            << toasts().join('|').toStdString();
        // Neither part may stay marked as ready after a failure, or the next press could skip it.
        const PrepareStudyRoomInfo prepared = CStudyRoomManagerTestAccess::prepareInfo();
        EXPECT_FALSE(prepared.microLessonReady);
        EXPECT_FALSE(prepared.examReady);
        EXPECT_EQ(manager()->m_checkInfo.needMicroLesson, r.lectures) << "the choices stay";
        EXPECT_EQ(core->m_studyRoomData.isEmpty(), !r.lectures);
        EXPECT_TRUE(requests(mark).empty()) << "nothing reaches the server";

        // Pressed again: the first chosen task is prepared again.
        const int lectureSnapshots = requestsTo(kLectureSnapshotPath).size();
        const int paperSnapshots = requestsTo(kPaperSnapshotPath).size();
        pressStart(setting);
        if (r.lectures && r.lessonId != 0)
            EXPECT_TRUE(http->waitForRequests(lectureSnapshots + paperSnapshots + 1));
        if (r.paperType && *r.paperType)
            EXPECT_TRUE(http->waitForRequests(lectureSnapshots + paperSnapshots + 1));
        // Time for a surplus request to arrive, so that the exact count after it also rules out a
        // doubled one.
        KtVoTest::runEventsFor(100);
        if (r.lectures && r.lessonId != 0) EXPECT_EQ(requestsTo(kLectureSnapshotPath).size(), lectureSnapshots + 1);
        // Put back for the rows that may follow; the lesson id needs no such step, as each row
        // sets its own.
        if (notSelfStudy) core->m_courseInfo.courseMark = 4;
        manager()->closeStudyTaskSetting();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Its own suite name for the menu cases, on the same fixture.
class StudySettingMenu : public StudyTaskFixture {};

TEST_F(StudySettingMenu, ViewDataAndStudyAgain) {
    openLesson(true);
    // View data has three outcomes: a room whose UI has ended is opened again on the server, a
    // room whose UI is still open gives the failure toast, and without a room nothing is sent or
    // shown. The menu hides in each case.
    struct Row {
        const char* what;
        int id;
        const char* uiStatus;
        bool reopens;
        bool toast;
    } rows[] = {
        {"UI ended", 31, "UI_END", true, false},
        {"UI open", 31, "UI_OPEN", false, true},
        {"no room", -1, "UI_OPEN", false, false},
    };
    const QRect button(100, 200, 60, 40);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        clearToasts();
        const CurrentStudyRoomInfo room = StudyRoomTest::reportedRoom(r.id, "CLOSE", r.uiStatus);
        // Null stands for a report without a room.
        manager()->applyStudyRoomInfo(r.id > 0 ? &room : nullptr);
        manager()->showStudySettingMenu(button);
        auto* menu = qobject_cast<CStudySettingMenu*>(manager()->studySettingMenu());
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->pos(), QPoint(164, 200 + 40 - 148)) << "right of the button, bottoms level";
        const size_t mark = serverMark();
        menu->viewDataButton()->click();
        EXPECT_FALSE(menu->isVisible());
        if (r.reopens) {
            ASSERT_TRUE(waitServerEvent("studyroom_reopen", mark));
            EXPECT_EQ(requests(mark), std::vector<std::string>{"studyroom_reopen {\"studyRoomId\":31}"});
        } else {
            // A request that must not come cannot be waited for, so events run for a short while
            // before the list is checked to be empty.
            KtVoTest::runEventsFor(100);
            EXPECT_TRUE(requests(mark).empty());
        }
        EXPECT_EQ(toasts().contains(utf8("查看自习数据失败")), r.toast);
    }

    // Study again: the tasks go and the task setting opens.
    CKtVoCore::instance()->m_studyRoomData = {lecture(1, 60)};
    manager()->showStudySettingMenu(button);
    auto* menu = qobject_cast<CStudySettingMenu*>(manager()->studySettingMenu());
    menu->reStudyButton()->click();
    EXPECT_TRUE(CKtVoCore::instance()->m_studyRoomData.isEmpty());
    EXPECT_TRUE(taskSetting());
    EXPECT_FALSE(menu->isVisible());

    // Closing asks the tool panel to close.
    QSignalSpy closeAsked(Uifeatures::instance(), &Uifeatures::sigCloseToolPanel);
    manager()->showStudySettingMenu(button);
    menu->close();
    EXPECT_EQ(closeAsked.size(), 1);
}
