// Live-record offsets and the recorded AI lesson's meta, the classroom exam,
// the goods shop, fill-in-blank corrections and the answer ranks.
#include "testgrouproom.h"
#include "canswerrankmanager.h"
#include "cbriefcoveredmsgwidget.h"
#include "cclasssortlistwidget.h"
#include "cexamdatainfo.h"
#include "cexamrecordlistview.h"
#include "cktvoaibackupplayer.h"
#include "cobspushcontrol.h"
#include "cspugoodsboxwidget.h"
#include "cspumanager.h"
#include "cspushopwindowwidget.h"
#include "cspusettingwidget.h"
#include "csputoolwidget.h"
#include "limitmoveposwidget.h"
#include "formclassroomexam.h"
#include "formexamcorrecting.h"
#include "formexamrecord.h"
#include "handlertest.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>

using namespace ClassroomTest;

namespace {

// Adds nothing to RoomHandlerFixture; it gives the suite its name. The tests share one pattern:
// build a window for a role, put the state into the singletons, inject one signal event as if the
// server had sent it, then read back toasts, windows, server requests or freed payloads.
class RecordExamHandlers : public RoomHandlerFixture {};

// Builds the payload on the heap because it is handed to inject() and released through the
// window's payload deleter, so a caller must not delete it. Both texts go through fromLatin1 and
// have to stay plain Latin-1.
BlankAnswerInfo* blank(const char* id, const char* title) {
    auto* info = new BlankAnswerInfo;
    info->questionId = QString::fromLatin1(id);
    info->title = QString::fromLatin1(title);
    return info;
}

}  // namespace

// The handler reads the clock itself, so the exact offset is unknown and the test brackets it
// instead. With a server time of 1000 and local times of 400 before and 410 after the event, the
// offset must lie between 590 and 600.
TEST_F(RecordExamHandlers, LiveRecordTextsBecomeOffsets) {
    offlineWindow(Role::Teacher);
    CObsPushControl* push = CObsPushControl::instance();
    push->startAiLessonRecord();
    const QString ini = push->aiRecordDir() + QStringLiteral("/record.ini");
    // Values are read under the group named after the current recording, so the result belongs to
    // the recording started above. A missing key would read as 0, which the bounds below would
    // refuse.
    auto offset = [&](const char* key) {
        QSettings s(ini, QSettings::IniFormat);
        s.beginGroup(push->aiRecordFileName());
        return s.value(QLatin1String(key)).toLongLong();
    };
    struct Row {
        const char* text;
        // Text that is not wholly a number counts as 0: "12ab" does not become 12. The offset
        // written is then simply the negated local time, and the same bounds still hold.
        qint64 serverMs;  // what the handler reads from it
    } rows[] = {{"1700000000123", 1700000000123}, {"12ab", 0}, {"", 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        inject(SignalEventType::RESUME_LIVE_RECORD_ACK, QString::fromLatin1(r.text));
        // Taken between the two events, this one reading closes the bracket of the start offset
        // and opens that of the end offset. Moving either inject() across it would make the bounds
        // wrong.
        const qint64 between = QDateTime::currentMSecsSinceEpoch();
        inject(SignalEventType::SUSPEND_LIVE_RECORD_ACK, QString::fromLatin1(r.text));
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        // The server's time minus the local time of the write.
        EXPECT_LE(offset("offset_start_time"), r.serverMs - before);
        EXPECT_GE(offset("offset_start_time"), r.serverMs - between);
        EXPECT_LE(offset("offset_end_time"), r.serverMs - between);
        EXPECT_GE(offset("offset_end_time"), r.serverMs - after);
    }
    // 141 is taken and changes nothing.
    QFile file(ini);
    // The whole file is compared byte for byte, so a change under any key would show, not just one
    // to the two offsets. It is closed in between because a QFile that is already open cannot be
    // opened again.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    file.close();
    inject(SignalEventType::IMITATION_REFRESH_LIVE_PROGRESS, QStringLiteral("5"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), written);
    // The events above were injected without a payload, so the deleter has had nothing to free.
    EXPECT_EQ(freedTotal(), 0);
    // The push control is a singleton that outlives the test; without this stop the recording
    // would still be running for whatever uses it next.
    push->stopAiLessonRecord();
}

// The first row is the case that plays, and each later row changes a single condition of it, so a
// failing row points at the condition that broke. Playing takes an AI lesson, a successful reply,
// IN_LESSON, LESSON_STARTED and an http or https address with a host.
TEST_F(RecordExamHandlers, RawRecordPlaysTheBackupPlayerOnlyInARunningLesson) {
    struct Row {
        const char* name;
        Lesson lesson;
        int status;
        const char* progress;
        const char* stage;
        const char* url;
        bool plays;
        // Kept apart from plays because the two differ: a successful reply in an AI lesson is
        // tracked even when nothing can be played, as with an empty address. Only the failed reply
        // and the lesson of another kind leave no track.
        bool tracked;
    } rows[] = {
        {"running", Lesson::Ai, 0, "IN_LESSON", "LESSON_STARTED", "http://127.0.0.1:9/ai.mp4", true,
         true},
        {"https", Lesson::Ai, 0, "IN_LESSON", "LESSON_STARTED", "https://127.0.0.1:9/ai.mp4", true,
         true},
        {"before the lesson", Lesson::Ai, 0, "PRE_LESSON", "LESSON_STARTED",
         "http://127.0.0.1:9/ai.mp4", false, true},
        {"not started", Lesson::Ai, 0, "IN_LESSON", "LESSON_NOT_START", "http://127.0.0.1:9/ai.mp4",
         false, true},
        {"no url", Lesson::Ai, 0, "IN_LESSON", "LESSON_STARTED", "", false, true},
        {"local file", Lesson::Ai, 0, "IN_LESSON", "LESSON_STARTED", "file:///etc/hosts", false,
         true},
        {"no host", Lesson::Ai, 0, "IN_LESSON", "LESSON_STARTED", "http:///ai.mp4", false, true},
        {"failed", Lesson::Ai, -1, "IN_LESSON", "LESSON_STARTED", "http://127.0.0.1:9/ai.mp4", false,
         false},
        {"not an AI lesson", Lesson::Small, 0, "IN_LESSON", "LESSON_STARTED",
         "http://127.0.0.1:9/ai.mp4", false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        offlineWindow(Role::Student, r.lesson);
        // Emptied for each row, so the count at the end is this row's own 0 or 1 and not a running
        // total.
        clearTracked();
        CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
        course.progress = QString::fromLatin1(r.progress);
        course.realmStage = QString::fromLatin1(r.stage);
        course.aiLiveMeta.recordDegree = QStringLiteral("RAW_RECORD");
        course.aiLiveMeta.liveVideoUrl = QString::fromLatin1(r.url);
        // This is 8589934597, more than 32 bits can hold, so the handler runs with a progress
        // outside the range of an int.
        course.aiLiveMeta.liveProgress = (qint64(1) << 33) + 5;
        inject(SignalEventType::IMITATION_LIVE_META_ACK, QString(), r.status);
        EXPECT_EQ(window()->backupAiPlayer() != nullptr, r.plays);
        // The geometry is read only when a player is expected, since backupAiPlayer() is null in
        // the other rows. The player has to cover the whole window.
        if (r.plays) EXPECT_EQ(window()->backupAiPlayer()->geometry(), window()->rect());
        EXPECT_EQ(trackedCount(QStringLiteral("ai_plan_raw_record")), r.tracked ? 1 : 0);
    }
}

TEST_F(RecordExamHandlers, RawRecordRaisesTheSignInASecondLater) {
    offlineWindow(Role::Student, Lesson::Ai);
    CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    course.progress = QStringLiteral("IN_LESSON");
    course.realmStage = QStringLiteral("LESSON_STARTED");
    course.aiLiveMeta.recordDegree = QStringLiteral("RAW_RECORD");
    course.aiLiveMeta.liveVideoUrl = QStringLiteral("http://127.0.0.1:9/ai.mp4");
    // The spy is connected before the event, so a signal sent too early, inside inject(), would be
    // caught by the zero check below.
    QSignalSpy raised(window(), &CAulinMainWindow::sigUpSingInWidget);
    QElapsedTimer clock;
    clock.start();
    inject(SignalEventType::IMITATION_LIVE_META_ACK);
    EXPECT_EQ(raised.count(), 0);
    ASSERT_TRUE(KtVoTest::waitFor([&] { return raised.count() > 0; }, KtVoTest::scaledMs(5000)));
    // The lower bound leaves 50 ms of slack under a full second, because Qt's coarse timers may
    // fire up to 5 percent early. The upper limit is only the waiting time above, which is scaled
    // for slow machines.
    EXPECT_GE(clock.elapsed(), 950);
    EXPECT_EQ(raised.count(), 1);
}

// Covers both branches of the INTACT_RECORD reply, chosen by openAiPlayerWin: one sends a request
// to the server and leaves the teacher alone, the other rewrites the teacher's user id locally. It
// needs a window with a server, as the first branch is checked by what arrives there.
TEST_F(RecordExamHandlers, IntactRecordAsksForMediaOrTakesTheLecturerUid) {
    // With the QtAV switch the server is asked for every user's media.
    makeWindow(Role::Student, Lesson::Ai, true, true);
    CKtVoCore* core = CKtVoCore::instance();
    core->m_appConfig.serverConfig.openAiPlayerWin = true;
    core->m_courseInfo.aiLiveMeta.recordDegree = QStringLiteral("INTACT_RECORD");
    core->m_courseInfo.teacher.userId = QStringLiteral("tea-0");
    // Marks the end of the server's record so far; the wait below looks from here on, so an
    // earlier request of the same name cannot satisfy it.
    const size_t mark = serverMark();
    inject(SignalEventType::IMITATION_LIVE_META_ACK);
    EXPECT_TRUE(waitServerEvent("imitation_live_media_progress", mark));
    EXPECT_EQ(core->m_courseInfo.teacher.userId, QStringLiteral("tea-0"));

    // Without it the recorded lecturer's uid becomes the teacher; 0 keeps it.
    core->m_appConfig.serverConfig.openAiPlayerWin = false;
    struct Row {
        qint64 uid;
        // The rows depend on their order, as they share one teacher id. The first sets it to 2^32
        // + 7 = 4294967303, which would read "7" if the uid were cut to 32 bits; 0 and -3 then
        // have to leave that value in place.
        const char* teacher;
    } rows[] = {{(qint64(1) << 32) + 7, "4294967303"}, {0, "4294967303"}, {-3, "4294967303"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.uid);
        core->m_courseInfo.aiLiveMeta.rtcLecturerUid = r.uid;
        // Created anew for each row, so the log lines expected below must come from this row's
        // event and not from an earlier one.
        KtVoTest::LogCapture log;
        inject(SignalEventType::IMITATION_LIVE_META_ACK);
        EXPECT_EQ(core->m_courseInfo.teacher.userId, QString::fromLatin1(r.teacher));
        // The lecturer's subscription is renewed whatever the uid.
        EXPECT_TRUE(log.contains(QStringLiteral("==use agora player")));
        EXPECT_TRUE(log.contains(QStringLiteral("agora subscribeControl: 4")))
            << log.lines().join('\n').toStdString();
    }
    // The refreshed RTC info names the lecturer directly, on success only.
    inject(SignalEventType::IMITATION_REFRESH_RTC_INFO, QStringLiteral("tea-9"), -1);
    EXPECT_EQ(core->m_courseInfo.teacher.userId, QStringLiteral("4294967303"));
    // Success alone is not enough: an empty text must not wipe the teacher's id. Only the last
    // call, with both a success value and a name, replaces it.
    inject(SignalEventType::IMITATION_REFRESH_RTC_INFO, QString(), 0);
    EXPECT_EQ(core->m_courseInfo.teacher.userId, QStringLiteral("4294967303"));
    inject(SignalEventType::IMITATION_REFRESH_RTC_INFO, QStringLiteral("tea-9"), 0);
    EXPECT_EQ(core->m_courseInfo.teacher.userId, QStringLiteral("tea-9"));
}

// Every failing reply must give exactly one toast and open no exam window. The server's text
// follows in brackets when there is one: "busy" gives the message with (busy), an empty text gives
// the bare message without empty brackets.
TEST_F(RecordExamHandlers, ExamFailuresToastTheirTexts) {
    offlineWindow(Role::Teacher);
    struct Row {
        SignalEventType code;
        int value;
        // False injects a null payload. Two rows combine that with the value 0, so a reply that
        // claims success but brings no data has to be treated as a failure too.
        bool payload;
        const char* text;
        const char* toast;
    } rows[] = {
        {SignalEventType::DOOREXAM_LIST_ACK, -1, true, "busy", "进入课堂考试失败(busy)"},
        {SignalEventType::DOOREXAM_LIST_ACK, 0, false, "", "进入课堂考试失败"},
        {SignalEventType::DOOREXAM_RECORD_ACK, -1, false, "", "获取考试记录失败"},
        {SignalEventType::DOOREXAM_READY_ACK, -1, true, "x", "下发试卷失败(x)"},
        {SignalEventType::DOOREXAM_READY_ACK, 0, false, "", "下发试卷失败"},
        {SignalEventType::GET_EXAM_COMMITTED_LIST_ACK, -1, true, "", "获取考试记录失败"},
        {SignalEventType::DOOREXAM_STATUS_CHANGE, -1, true, "e", "获取考试记录失败(e)"},
        {SignalEventType::DOOREXAM_STATUS_CHANGE_CHUNK, -1, false, "", "获取考试记录失败"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(signalEventName(static_cast<int>(r.code)).toStdString());
        clearToasts();
        clearCalls();
        // newPayload() is given the code because the payload's type depends on it; the handler and
        // the deleter both cast the pointer by that code.
        inject(r.code, QString::fromUtf8(r.text), r.value, r.payload ? newPayload(r.code) : nullptr);
        EXPECT_EQ(toasts(), QStringList{QString::fromUtf8(r.toast)});
        EXPECT_TRUE(examWindows().isEmpty());
    }
    clearCalls();
    // The same code as in the first rows, now with success and data, opens the exam window. The
    // window is kept in a pointer because the records reply below has to fill this very window.
    inject(SignalEventType::DOOREXAM_LIST_ACK, QString(), 0,
           newPayload(SignalEventType::DOOREXAM_LIST_ACK));
    FormClassroomExam* shown = CClassroomExamManager::instance()->classroomExam();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->parentWidget(), window());
    auto* records = new ExamRecordInfo;
    records->records.append(ExamRecord());
    inject(SignalEventType::DOOREXAM_RECORD_ACK, QString(), 0, records);
    EXPECT_EQ(shown->examRecord()->listView()->rows().size(), 1);
}

// One reply, three outcomes: a valid paper starts the classroom exam, an invalid id is refused,
// and during the self-study exam the paper goes to the study room. The steps build on each other:
// examId 55 from the first is what the later ones must leave untouched.
TEST_F(RecordExamHandlers, IssuedPaperStartsTheExamOrTheSelfStudyExam) {
    offlineWindow(Role::Teacher);
    ClassroomExamInfo& exam = CKtVoCore::instance()->m_classroomExam;
    QSignalSpy changed(window()->coursewareWidget(),
                       &CCoursewareWidget::sigClassroomExamStatusChanged);

    // Stands for the type picked before the paper is issued. A valid reply moves it to
    // examTypeName and empties it, so a name cannot stick to the next paper.
    exam.selectedTypeName = QStringLiteral("单元测");
    auto* issued = new LssueExamInfo;
    issued->examTemplateId = 55;
    inject(SignalEventType::DOOREXAM_READY_ACK, QString(), 0, issued);
    EXPECT_EQ(exam.status, 0);
    EXPECT_EQ(exam.examId, 55);
    EXPECT_EQ(exam.examTypeName, QStringLiteral("单元测"));
    EXPECT_TRUE(exam.selectedTypeName.isEmpty());
    EXPECT_EQ(coursewarePushes().filter(QStringLiteral("lssueExamPaper")),
              QStringList{QStringLiteral("lssueExamPaper 55")});
    EXPECT_FALSE(CClassroomExamManager::instance()->classroomExam());
    EXPECT_EQ(changed.count(), 1);

    // An invalid id: logged, shown, the pending template still goes.
    clearCalls();
    exam.selectedTypeName = QStringLiteral("周测");
    // The id is left at its default, which the handler has to refuse. The exam that is already
    // running keeps its id 55, while the type name is used up all the same.
    issued = new LssueExamInfo;
    inject(SignalEventType::DOOREXAM_READY_ACK, QString(), 0, issued);
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("非法的试卷ID")});
    EXPECT_EQ(exam.examId, 55);
    EXPECT_TRUE(exam.selectedTypeName.isEmpty());

    // In the self-study exam the paper is the study room's; the pending
    // template stays for it. The micro lectures chosen as well wait first.
    clearCalls();
    // The page still holds the push for paper 55 from the first step. Without this clear, the
    // check below that nothing was pushed would find it.
    coursewarePage()->clear();
    CStudyRoomManager* study = CStudyRoomManager::instance();
    study->setInSelfStudyRoomExam(true);
    // Chooses both the micro lectures and the exam, so the issued paper alone does not complete
    // the preparation. The exam is marked ready and the signal for the lectures goes out once.
    StudyRoomTest::choose(true, true);
    QSignalSpy lectures(study, &CStudyRoomManager::sigPrepareMicroLecture);
    exam.selectedTypeName = QStringLiteral("自习测");
    issued = new LssueExamInfo;
    issued->examTemplateId = 77;
    inject(SignalEventType::DOOREXAM_READY_ACK, QString(), 0, issued);
    EXPECT_EQ(exam.selectedTypeName, QStringLiteral("自习测"));
    // The classroom exam still carries 55 while the study room now holds 77: the two exams keep
    // separate state, and one reply must not write to both.
    EXPECT_EQ(exam.examId, 55);
    EXPECT_EQ(study->studyExamInfo().id, 77);
    EXPECT_TRUE(CStudyRoomManagerTestAccess::prepareInfo().examReady);
    EXPECT_EQ(CStudyRoomManagerTestAccess::startInfo().doorExamId, 77);
    EXPECT_TRUE(CStudyRoomManagerTestAccess::startInfo().isDoorExamReady);
    EXPECT_EQ(lectures.count(), 1);
    EXPECT_TRUE(coursewarePushes().filter(QStringLiteral("lssueExamPaper")).isEmpty());
    // Three papers have been injected up to here, and the refused one is counted as well: a
    // payload is freed whichever way the handler leaves.
    EXPECT_EQ(freedCount(SignalEventType::DOOREXAM_READY_ACK), 3);

    // A failed issue clears what was prepared, not what was chosen.
    inject(SignalEventType::DOOREXAM_READY_ACK, QStringLiteral("x"), -1, new LssueExamInfo);
    EXPECT_FALSE(CStudyRoomManagerTestAccess::prepareInfo().examReady);
    EXPECT_TRUE(study->m_checkInfo.needExam);
    EXPECT_TRUE(study->m_checkInfo.needMicroLesson);
}

// With nothing else to prepare the issued self-study paper starts the room.
TEST_F(RecordExamHandlers, IssuedSelfStudyPaperSendsTheStart) {
    // Uses a window with a server rather than an offline one, since the result is the request that
    // the server receives.
    makeWindow(Role::Teacher, Lesson::Small, true, true);
    CStudyRoomManager* study = CStudyRoomManager::instance();
    study->setInSelfStudyRoomExam(true);
    StudyRoomTest::choose(false, true);
    const size_t mark = serverMark();
    auto* issued = new LssueExamInfo;
    issued->examTemplateId = 77;
    inject(SignalEventType::DOOREXAM_READY_ACK, QString(), 0, issued);
    EXPECT_TRUE(KtVoTest::waitFor(
        [&] { return !StudyRoomTest::studyRequests(syncedRecords(), mark).empty(); },
        KtVoTest::scaledMs(5000)));
    // Compares the full list, so a second start request would fail as well as a wrong field. The
    // id 77 is the one from the issued paper.
    EXPECT_EQ(StudyRoomTest::studyRequests(syncedRecords(), mark),
              std::vector<std::string>{"studyroom_start {\"doorExamId\":77,"
                                       "\"isDoorExamReady\":true,\"useFreeStudy\":true}"});
    // Sending the start uses up the prepared state; a ready flag left over would count for the
    // next round.
    EXPECT_FALSE(CStudyRoomManagerTestAccess::prepareInfo().examReady);
}

// All three events can carry a list of committed users, and each must apply it only when its exam
// id is the current one. With exam 5 running, a list for 6 leaves s-1 out and a list for 5 adds
// it.
TEST_F(RecordExamHandlers, CommittedListsOfAnotherExamChangeNothing) {
    offlineWindow(Role::Teacher);
    CKtVoCore::instance()->m_classroomExam.examId = 5;
    for (SignalEventType code :
         {SignalEventType::GET_EXAM_COMMITTED_LIST_ACK, SignalEventType::DOOREXAM_STATUS_CHANGE,
          SignalEventType::DOOREXAM_STATUS_CHANGE_CHUNK}) {
        SCOPED_TRACE(static_cast<int>(code));
        for (int examId : {6, 5}) {
            clearCalls();
            // The set of committed users lives in a singleton. Without the reset, an s-1 added
            // under one code would still be there when the next code is tried with the foreign id
            // 6.
            KtVoTest::resetGroupRoom();
            auto* committed = new ExamCommittedInfo;
            committed->examId = examId;
            committed->userIds.insert(QStringLiteral("s-1"), true);
            inject(code, QString(), 0, committed);
            EXPECT_EQ(CGroupRoomManager::instance()->getExamCommittedSet().contains(
                          QStringLiteral("s-1")),
                      examId == 5);
        }
    }
    EXPECT_TRUE(toasts().isEmpty());
}

TEST_F(RecordExamHandlers, ExamNoticesReachStudentsOnly) {
    const char* notices[] = {"老师已下发试卷，请准备考试", "老师已公布考试成绩",
                             "老师已隐藏考试成绩"};
    for (Role role : {Role::Student, Role::Teacher, Role::Tutor}) {
        offlineWindow(role);
        clearToasts();
        inject(SignalEventType::DOOREXAM_READY);
        inject(SignalEventType::DOOREXAM_RANK_SHOW);
        inject(SignalEventType::DOOREXAM_RANK_CLOSE);
        // Stays empty for the teacher and the tutor, so for them the comparison below demands that
        // no toast appears at all.
        QStringList expected;
        if (role == Role::Student)
            for (const char* n : notices) expected.append(QString::fromUtf8(n));
        QStringList shown = toasts();
        // Both lists are sorted before comparing, so the test fixes which notices appear and how
        // often, but not their order.
        shown.sort();
        expected.sort();
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(RecordExamHandlers, GoodsListSwitchAndBox) {
    offlineWindow(Role::Teacher);
    CSpuManager* spu = CSpuManager::instance();
    // The ids arrive as text. The middle one is no number and has to be dropped, not turned into
    // 0, which leaves 3 and 5 in their order.
    auto* ids = new QStringList{QStringLiteral("3"), QStringLiteral("x"), QStringLiteral("5")};
    inject(SignalEventType::SPU_LIST, QString(), 0, ids);
    EXPECT_EQ(spu->spuList(), (QList<int>{3, 5}));
    EXPECT_EQ(spu->spuListJson(), QStringLiteral("[3,5]"));
    // The switch: on places the button on the courseware area's left edge
    // and loads the box hidden; the popup goes either way.
    spu->showSpuSetting(QRect(300, 500, 40, 40));
    ASSERT_TRUE(spu->spuSetting());
    // The event's value carries the state: 1 switches the shop on, and 2, used below, switches it
    // off.
    inject(SignalEventType::SPU_WINDOW_SWITCH, QString(), 1);
    EXPECT_TRUE(spu->isSpuWindowOpen());
    EXPECT_EQ(spu->spuSetting(), nullptr);
    EXPECT_FALSE(spu->coursewareRect().isNull());
    ASSERT_TRUE(spu->spuTool() && spu->goodsBox());
    EXPECT_FALSE(spu->goodsBox()->isVisible());
    inject(SignalEventType::SPU_WINDOW_SWITCH, QString(), 2);
    EXPECT_FALSE(spu->isSpuWindowOpen());
    // Switching off treats the two widgets differently: the box is gone, so its pointer must be
    // null, while the button still exists and is merely hidden. Code that runs after the switch
    // has to check the box first.
    EXPECT_EQ(spu->goodsBox(), nullptr);
    EXPECT_FALSE(spu->spuTool()->isVisible());
    // Comes after the box was dropped, so showing the shop has to load it again.
    inject(SignalEventType::SPU_WINDOW_SHOW);
    ASSERT_TRUE(spu->goodsBox());
    // Visibility is demanded only when the main window is itself visible, because a child widget
    // does not count as visible in Qt while its window is hidden.
    EXPECT_TRUE(spu->isGoodsBoxVisible() || !window()->isVisible());
}

// Follows one question through the correction: the basic reply opens the view, stores the question
// id and asks for the first page of details; the teacher's correction later uses that stored id to
// ask again. The steps share the manager's state and rely on their order.
TEST_F(RecordExamHandlers, AnswerBasicOpensTheCorrectionView) {
    makeWindow(Role::Teacher, Lesson::Small, true, true);
    CClassroomExamManager* exam = CClassroomExamManager::instance();
    // The first reply is accepted only while the correcting panel is open, so the panel has to be
    // up before the event.
    exam->showCorrectingPanel(UserAnswerInfo(), QRect(), window());
    ASSERT_TRUE(exam->isCorrectingPanelOpen());
    clearCalls();
    const size_t mark = serverMark();
    inject(SignalEventType::ORX_FBQUESTION_ANSWER_BASIC, QString(), 0, blank("q-9", "Blank 1"));
    EXPECT_EQ(examWindows(), QStringList{QStringLiteral("correcting")});
    ASSERT_TRUE(exam->examCorrecting());
    EXPECT_EQ(exam->examCorrecting()->titleLabel()->text(), QStringLiteral("Blank 1"));
    // This stored id is what ties the later steps together, as the correction reply below brings
    // no id of its own.
    EXPECT_EQ(CKtVoCore::instance()->m_blankCorrect.questionId, QStringLiteral("q-9"));
    ASSERT_TRUE(waitServerEvent("orx_fbquestion_answer_detail", mark));
    for (const auto& r : syncedRecords()) {
        // The records hold everything the server has received, so other events are skipped and
        // each details request found is checked.
        if (r.ev() != "event" || r.str("name") != "orx_fbquestion_answer_detail") continue;
        const rapidjson::Value* args = r.get("args");
        // An ASSERT, not an EXPECT: the lines below index into the value, and rapidjson does not
        // allow that on an empty array or on something that is no object.
        ASSERT_TRUE(args && args->IsArray() && !args->Empty() && (*args)[0].IsObject());
        const rapidjson::Value& body = (*args)[0];
        EXPECT_STREQ(body["questionId"].GetString(), "q-9");
        EXPECT_STREQ(body["userId"].GetString(), "t-1");
        EXPECT_EQ(body["pageSize"].GetInt(), 8);
        EXPECT_EQ(body["pageNo"].GetInt(), 1);
    }

    // The update reopens an open view only, without the panel check.
    clearCalls();
    inject(SignalEventType::ORX_FBQUESTION_ANSWER_BASIC_UPDATE, QString(), 0, blank("q-9", "B"));
    ASSERT_TRUE(exam->examCorrecting());
    EXPECT_EQ(exam->examCorrecting()->titleLabel()->text(), QStringLiteral("B"));
    // With the view closed, the same update must open nothing, which shows that it refreshes an
    // existing view and never creates one.
    exam->closeExamCorrecting();
    clearCalls();
    inject(SignalEventType::ORX_FBQUESTION_ANSWER_BASIC_UPDATE, QString(), 0, blank("q-9", "B"));
    EXPECT_TRUE(examWindows().isEmpty());
    exam->showCorrectingPanel(UserAnswerInfo(), QRect(), window());

    // The teacher's correction asks for the question again and closes the panel.
    const size_t again = serverMark();
    inject(SignalEventType::ORX_FBQUESTION_TEACHER_CORRECTION_ACK);
    EXPECT_FALSE(exam->isCorrectingPanelOpen());
    ASSERT_TRUE(waitServerEvent("whiteboard_data", again));
    // Counts the click-detail requests from a given position on. Many things may travel as
    // whiteboard_data, so the raw line is searched for the command, and each hit must also name
    // q-9.
    auto detailAsks = [this](size_t from) {
        int n = 0;
        const auto records = syncedRecords();
        for (size_t i = from; i < records.size(); ++i) {
            const auto& r = records[i];
            if (r.ev() == "event" && r.str("name") == "whiteboard_data" &&
                r.line.find("sendClickAnswerDetail") != std::string::npos) {
                EXPECT_NE(r.line.find("\"q-9\""), std::string::npos) << r.line;
                ++n;
            }
        }
        return n;
    };
    EXPECT_EQ(detailAsks(again), 1) << "the corrected question is asked for again";

    // A failed correction, or one without a question, asks nothing.
    CKtVoCore::instance()->m_blankCorrect.questionId.clear();
    const size_t none = serverMark();
    inject(SignalEventType::ORX_FBQUESTION_TEACHER_CORRECTION_ACK, QStringLiteral("x"), -1);
    inject(SignalEventType::ORX_FBQUESTION_TEACHER_CORRECTION_ACK);
    // Something that must not happen cannot be waited for, so events are processed for a short
    // while to let a stray request arrive before it is counted as absent.
    pump(KtVoTest::scaledMs(200));
    EXPECT_EQ(detailAsks(none), 0);
}

// Two kinds of refusal are told apart: a successful reply whose data lacks an id or a title also
// writes a log line, while a failed or empty reply only shows its toast. None of them may open a
// window.
TEST_F(RecordExamHandlers, AnswerBasicRejectsWhatItCannotShow) {
    offlineWindow(Role::Teacher);
    struct Row {
        const char* name;
        int value;
        const char* id;
        const char* title;
        bool payload;
        const char* text;
        const char* toast;
        // Null means that the row makes no demand on the log; the check below is then skipped.
        const char* log;
    } rows[] = {
        {"no question id", 0, "", "T", true, "", "获取明细失败(非法的question id)",
         "question id is invalid."},
        {"no title", 0, "q-1", "", true, "", "获取试卷记录失败", "title is invalid."},
        {"failed", -1, "q-1", "T", true, "desc", "获取答题明细失败(desc)", nullptr},
        {"no payload", 0, "", "", false, "", "获取答题明细失败", nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        clearToasts();
        clearCalls();
        KtVoTest::LogCapture log;
        inject(SignalEventType::ORX_FBQUESTION_ANSWER_BASIC, QString::fromLatin1(r.text), r.value,
               r.payload ? blank(r.id, r.title) : nullptr);
        EXPECT_EQ(toasts(), QStringList{QString::fromUtf8(r.toast)});
        EXPECT_TRUE(examWindows().isEmpty());
        if (r.log)
            EXPECT_TRUE(log.contains(QStringLiteral("get blank answer basic info error : ") +
                                     QString::fromLatin1(r.log)));
    }
    // A user's answer closes an open view and opens the panel.
    CClassroomExamManager::instance()->showExamCorrecting(BlankAnswerInfo(), QRect(), window());
    // Clears the record of the view opened just above, so the list below shows what the user's
    // answer led to. It holds the panel alone, which also proves that the view was closed.
    clearCalls();
    inject(SignalEventType::ORX_FBQUESTION_USER_ANSWER_ACK, QString(), 0,
           newPayload(SignalEventType::ORX_FBQUESTION_USER_ANSWER_ACK));
    EXPECT_EQ(examWindows(), QStringList{QStringLiteral("panel")});
}

// The correction details reach the view only when they name a question; a
// user's answer that failed is shown as such and opens nothing.
TEST_F(RecordExamHandlers, CorrectionDetailsAndUserAnswersNeedTheirData) {
    offlineWindow(Role::Teacher);
    struct Row {
        const char* name;
        int value;
        bool payload;
        const char* questionId;
        // Tells whether the single row of the payload must reach the view. Only a successful reply
        // that names the question does so; the others leave the fresh view at 0 rows, without a
        // toast.
        bool updated;
    } rows[] = {
        {"details", 0, true, "q-3", true},
        {"failed", -1, true, "q-3", false},
        {"no question", 0, true, "", false},
        {"no payload", 0, false, "", false},
    };
    CClassroomExamManager* exam = CClassroomExamManager::instance();
    CKtVoCore::instance()->m_blankCorrect.questionId = QStringLiteral("q-3");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        clearCalls();
        clearToasts();
        // A fresh correcting window of the session's question, no rows yet.
        exam->closeExamCorrecting();
        // A widget closed with a deferred delete stays alive until that event is delivered, and no
        // event loop runs between the rows. Delivering it here removes the old window before the
        // new one is made.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        exam->showExamCorrecting(BlankAnswerInfo(), window()->globalWindowRect(), window());
        ASSERT_TRUE(exam->examCorrecting());
        ExamCorrectInfo* details = nullptr;
        if (r.payload) {
            details = new ExamCorrectInfo;
            details->questionId = QString::fromLatin1(r.questionId);
            details->total = 1;
            details->rows.append(ExamCorrectingData());
        }
        inject(SignalEventType::ORX_FBQUESTION_ANSWER_DETAIL_ACK, QString(), r.value, details);
        EXPECT_EQ(exam->examCorrecting()->dataInfo()->rows().size(), r.updated ? 1 : 0);
        EXPECT_TRUE(toasts().isEmpty());
    }
    exam->closeExamCorrecting();
    // Four rows but three payloads, as the last row sends null. The refused ones are freed just
    // like the accepted one.
    EXPECT_EQ(freedCount(SignalEventType::ORX_FBQUESTION_ANSWER_DETAIL_ACK), 3);

    struct Failure {
        int value;
        bool payload;
        const char* text;
        const char* toast;
    } failures[] = {
        {-1, true, "gone", "获取学生答题信息失败(gone)"},
        {0, false, "", "获取学生答题信息失败"},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.toast);
        clearCalls();
        clearToasts();
        inject(SignalEventType::ORX_FBQUESTION_USER_ANSWER_ACK, QString::fromLatin1(f.text),
               f.value,
               f.payload ? newPayload(SignalEventType::ORX_FBQUESTION_USER_ANSWER_ACK) : nullptr);
        EXPECT_EQ(toasts(), QStringList{QString::fromUtf8(f.toast)});
        EXPECT_TRUE(examWindows().isEmpty());
    }
}

TEST_F(RecordExamHandlers, AcceptedClassRankTurnsToTheResultPage) {
    offlineWindow(Role::Teacher);
    ASSERT_NE(window()->classSortListWidget(), nullptr);
    CClassSortListWidget* list = window()->classSortListWidget();
    // Puts the page into a known state other than the result page, so the dropped reply can be
    // seen to leave it at 1 and the accepted one to move it to 2.
    list->setRankPageState(1);
    // The list's tab is everybody's (2): a reply for the own class is dropped.
    auto* other = new RankInfo;
    other->rankUsers.append(RankUserInfo());
    // The value names the scope of the rank: 1 is the own class, 2 is everybody. Only a reply
    // whose scope matches the chosen tab may fill the list.
    inject(SignalEventType::RANK_SHOW_ACK, QString(), 1, other);
    EXPECT_EQ(list->pageState(), 1);
    EXPECT_TRUE(list->rankInfo().rankUsers.isEmpty());
    auto* rank = new RankInfo;
    rank->rankUsers.append(RankUserInfo());
    inject(SignalEventType::RANK_SHOW_ACK, QString(), 2, rank);
    EXPECT_EQ(list->rankInfo().rankUsers.size(), 1);
    EXPECT_EQ(list->pageState(), 2);
}

// For a courseware rank the overlay needs the courseware flag and the same question id, compared
// with case: "Q-1" is not "q-1". For a tool rank it needs the tool flag with the courseware flag
// unset. Otherwise only the panel opens, and during a PK neither does.
TEST_F(RecordExamHandlers, AnswerRanksFollowTheAnsweredFlags) {
    enum Shown { Nothing, RankOnly, Overlay };
    struct Row {
        const char* name;
        SignalEventType code;
        bool orxAnswered;
        const char* answeredId;
        bool toolAnswered;
        bool pkBegun;
        Shown shown;
    } rows[] = {
        {"courseware answered", SignalEventType::ORX_QUESTION_RANK, true, "q-1", false, false,
         Overlay},
        {"another courseware question", SignalEventType::ORX_QUESTION_RANK, true, "Q-1", false,
         false, RankOnly},
        {"courseware not answered", SignalEventType::ORX_QUESTION_RANK, false, "q-1", true, false,
         RankOnly},
        {"tool answered", SignalEventType::TOOL_QUESTION_RANK, false, "", true, false, Overlay},
        {"tool, courseware flag set", SignalEventType::TOOL_QUESTION_RANK, true, "", true, false,
         RankOnly},
        {"tool not answered", SignalEventType::TOOL_QUESTION_RANK, false, "", false, false,
         RankOnly},
        {"during a PK", SignalEventType::TOOL_QUESTION_RANK, false, "", true, true, Nothing},
        {"during a PK, courseware", SignalEventType::ORX_QUESTION_RANK, true, "q-1", false, true,
         Nothing},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        offlineWindow(Role::Student);
        // Puts the students into groups 3 and 4; the own student's group is 3, which decides the
        // entry to be marked below.
        giveStudentList({user("s-1", "STUDENT", 3), user("s-2", "STUDENT", 4)});
        CVideoPKManager::instance()->setPKState(r.pkBegun ? CVideoPKManager::RUNNING
                                                          : CVideoPKManager::IDLE);
        StudentAnswerStaticInfo& answered = CKtVoCore::instance()->m_answerStatistics;
        answered.orxQuestion = r.orxAnswered;
        answered.questionId = QString::fromLatin1(r.answeredId);
        answered.toolQuestion = r.toolAnswered;
        QList<bool> mine;
        // The rank is freed once the event is handled, so its marks cannot be read after inject().
        // This deleter copies them into mine at the last moment and then frees the payload as
        // usual.
        window()->setPayloadDeleter([&](SignalEventType code, void* data) {
            if (auto* info = static_cast<AnswerRankInfo*>(data))
                for (const GroupAnswerRankInfo& g : info->rankGroups) mine.append(g.myGroup);
            deleteSignalPayload(code, data);
        });
        auto* rank = new AnswerRankInfo;
        rank->questionId = QStringLiteral("q-1");
        // Group 3 appears twice on purpose and not in first place: the mark must go by the group
        // number, not by the position, and only to one of the two equal entries.
        for (int seq : {4, 3, 3}) {
            GroupAnswerRankInfo g;
            g.groupSeq = seq;
            rank->rankGroups.append(g);
        }
        clearCalls();
        inject(r.code, QString(), 0, rank);
        EXPECT_EQ(CAnswerRankManager::instance()->isAnswerRankOpen(), r.shown != Nothing);
        EXPECT_EQ(window()->answerRankOverlay() != nullptr, r.shown == Overlay);
        if (r.shown != Nothing) {
            EXPECT_EQ(mine, (QList<bool>{false, true, false}));  // the first entry of the own group
            // The panel's rows draw the same entry as the own group's.
            QList<bool> drawn;
            // Reached only when a rank is open, so the panel exists. The rows are asked for their
            // property because that is what they are drawn by; the payload's marks alone would not
            // show that the panel agrees.
            for (auto* item : CAnswerRankManager::instance()->panel()
                                  ->findChildren<CAnswerRankListItem*>())
                drawn.append(item->property("isSelfGroup").toBool());
            EXPECT_EQ(drawn, mine);
        }
        // The rank and the PK state belong to singletons that survive the window, so both are put
        // back before the next row; otherwise an open rank or a running PK would decide that row's
        // result.
        CAnswerRankManager::instance()->closeAnswerRank();
        CVideoPKManager::instance()->resetPK();
        // The deleter set above refers to mine, which ends with this pass of the loop. Replacing
        // it keeps a payload freed later from writing into a list that no longer exists.
        window()->setPayloadDeleter(
            [](SignalEventType code, void* data) { deleteSignalPayload(code, data); });
    }
}
