// Init-connect under its watchdog: the fatal results and their boxes, a
// successful one (the join, the pages, the requests by role, the service
// calls), the watchdog's two time-outs, code 15's toasts, and the kicked user.
#include "classroomtest.h"
#include "harmlessprocess.h"

#include "../studyroom/livepushtest.h"
#include "ccameradisplaywidget.h"
#include "cktagoracontrol.h"
#include "core/csocketcontrol.h"
#include "ktmessagebox.h"
#include "messagetip.h"
#include "../../platform/process/process.h"
#include "rtcsdk_testcontrol.h"
#include "session/ktvocore.h"

#include <algorithm>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>

using namespace ClassroomTest;

namespace {

// What the server or the client does in its own time: long on a busy
// machine, over as soon as it is there.
constexpr int kEventually = 60000;

class ClassroomInitConnect : public ClassroomFixture {
protected:
    static RtcRoomInfo room() {
        RtcRoomInfo r;
        r.roomId = 1234;
        r.uid = 55;
        r.appId = QStringLiteral("0123456789abcdef0123456789abcdef");
        r.token = QStringLiteral("tok-rtc-Secret");
        return r;
    }
    static int joins() {
        int n = 0;
        for (const KtRtcTest::JournalEntry& e : KtRtcTest::journal())
            if (!e.callback && e.name == "joinChannel") ++n;
        return n;
    }
    static std::string lastJoin() {
        std::string text;
        for (const KtRtcTest::JournalEntry& e : KtRtcTest::journal())
            if (!e.callback && e.name == "joinChannel") text = e.text();
        return text;
    }
    // Events the client sent from `from` on, without the group request the
    // connection makes on its own and a student's device-state reports,
    // which follow the media engine's own timing.
    std::vector<std::string> sent(size_t from) const {
        std::vector<std::string> out;
        for (const std::string& e : serverEvents(from))
            if (e != "group_allocate_status" && e != "emit_to_role") out.push_back(e);
        return out;
    }
};

}  // namespace

TEST_F(ClassroomInitConnect, SendArmsTheWatchdog) {
    makeWindow(Role::Teacher, Lesson::Small, true, true);
    const size_t mark = serverMark();
    window()->sendInitConnect(false);
    ASSERT_TRUE(waitServerEvent("lecturer_status", mark, kEventually));
    EXPECT_EQ(sent(mark), (std::vector<std::string>{"init_connect", "lecturer_status"}));
    QTimer* watchdog = window()->initConnectTimer();
    ASSERT_NE(watchdog, nullptr);
    EXPECT_TRUE(watchdog->isActive());
    EXPECT_TRUE(watchdog->isSingleShot());
    EXPECT_EQ(watchdog->interval(), 15000);
    EXPECT_FALSE(watchdog->property("bZuvevozgRequest").toBool());
    window()->sendInitConnect(true);
    EXPECT_EQ(window()->initConnectTimer(), watchdog);  // one per window
    EXPECT_EQ(watchdog->interval(), 5000);
    EXPECT_TRUE(watchdog->property("bZuvevozgRequest").toBool());
    inject(SignalEventType::INIT_CONNECT_RESULT, QStringLiteral("ZuvevozgRequest"), -1);
    EXPECT_FALSE(watchdog->isActive());
}

TEST_F(ClassroomInitConnect, FatalResultsBoxQuitAndDoNotJoin) {
    struct Row {
        const char* name;
        const char* progress;
        bool appId;
        int initializeResult;
        const char* box;
        const char* reason;
        bool endqui;
    } rows[] = {
        {"closed lesson", "CLOSE_LESSON", true, 0, "该课程已结束！", "LESSON_COMPLETED", true},
        {"no application id", "IN_LESSON", false, 0, "获取参数错误，请重新进入课堂！",
         "CONNECT_PARAM_ERROR", false},
        {"engine fails", "IN_LESSON", true, -7, "初始化音视频失败，请重新进入课堂！",
         "CONNECT_PARAM_ERROR", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        makeWindow(Role::Teacher, Lesson::Small, true, true);
        KtRtcTest::reset();
        KtRtcTest::changeKnobs([&](KtRtcTest::Knobs& k) {
            k.statsIntervalMs = 0;
            k.initializeResult = r.initializeResult;
        });
        CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
        course.progress = QString::fromLatin1(r.progress);
        course.rtcRoom = room();
        if (!r.appId) course.rtcRoom.appId.clear();
        window()->sendInitConnect(false);
        clearTracked();
        const size_t mark = serverMark();
        inject(SignalEventType::INIT_CONNECT_RESULT, QStringLiteral("InitRequest"), 0);
        EXPECT_FALSE(window()->initConnectTimer()->isActive());
        EXPECT_EQ(window()->socketState(), SOCKET_CLOSED);
        const auto shown = boxes(QStringLiteral("quitClassBox"));
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(boxContent(shown.first()).contains(QString::fromUtf8(r.box)));
        EXPECT_EQ(quitReasons(mark), std::vector<std::string>{r.reason});
        EXPECT_EQ(joins(), 0);
        EXPECT_EQ(trackedCount(QStringLiteral("endqui")), r.endqui ? 1 : 0);
        // Its one button leaves the classroom.
        KtVoTest::LogCapture log;
        emit shown.first()->sigBtRightClicked();
        EXPECT_TRUE(log.contains(QStringLiteral("onBackToClassOut")));
        for (CKtMessageBox* b : boxes()) delete b;
    }
}

TEST_F(ClassroomInitConnect, SuccessJoinsLoadsPagesAndAsksByRole) {
    struct Row {
        Role role;
        Lesson lesson;
        const char* progress;
        std::vector<std::string> requests;
        bool teacherProperties;
    } rows[] = {
        {Role::Teacher,
         Lesson::Small,
         "IN_LESSON",
         {"emit_to_room_without_self", "push_addr", "current_activity", "current_user_connect",
          "lecturer_status", "off_chat_list"},
         true},
        {Role::Tutor,
         Lesson::Small,
         "PRE_LESSON",
         {"current_activity", "current_user_connect", "lecturer_status", "off_chat_list"},
         true},
        {Role::Student,
         Lesson::Small,
         "IN_LESSON",
         {"current_activity", "current_user_connect", "lecturer_status", "get_reputations",
          "virtual_commodity_list", "off_chat_list"},
         false},
        {Role::Student,
         Lesson::Ai,
         "IN_LESSON",
         // The first-entry requests ask for the lesson video, and so does
         // the lesson state applied right after; the stage users of the
         // answer are the recorded ones, whose progress is pulled.
         {"current_activity", "current_user_connect", "lecturer_status", "get_reputations",
          "virtual_commodity_list", "imitation_live_meta", "imitation_live_meta",
          "imitation_live_media_progress", "off_chat_list"},
         false},
    };
    ASSERT_TRUE(startHttp()) << qPrintable(http->errorString());
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(r.role) << "/" << r.progress);
        makeWindow(r.role, r.lesson, true, true);
        ASSERT_TRUE(waitServerEvent("group_allocate_status", 0, kEventually));
        KtRtcTest::clearJournal();
        CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
        course.progress = QString::fromLatin1(r.progress);
        course.rtcRoom = room();
        const size_t sentMark = serverMark();
        window()->sendInitConnect(false);
        ASSERT_TRUE(waitServerEvent("lecturer_status", sentMark, kEventually));
        const size_t mark = serverMark();
        const int httpMark = http->requests().size();
        KtVoTest::LogCapture log;
        inject(SignalEventType::INIT_CONNECT_RESULT, QStringLiteral("InitRequest"), 0);
        EXPECT_EQ(boxes(QStringLiteral("quitClassBox")).size(), 0);
        EXPECT_EQ(joins(), 1);
        EXPECT_NE(lastJoin().find("1234"), std::string::npos) << lastJoin();
        EXPECT_NE(lastJoin().find("55"), std::string::npos) << lastJoin();
        ASSERT_TRUE(waitServerEvent("off_chat_list", mark, kEventually));
        // The board's request follows the course resources' answer at its
        // own time (under load before the chat list): not one of these.
        std::vector<std::string> requests = sent(mark);
        requests.erase(std::remove(requests.begin(), requests.end(), "current_whiteboard_data"),
                       requests.end());
        EXPECT_EQ(requests, r.requests);

        const QStringList chat = chatPage()->loadedUrls();
        ASSERT_EQ(chat.size(), 1);
        EXPECT_TRUE(chat.first().startsWith(QStringLiteral("http://127.0.0.1:9/chat?t=")));
        EXPECT_TRUE(chat.first().endsWith(QStringLiteral("&os=win")));
        const QStringList room = coursewarePage()->loadedUrls();
        ASSERT_EQ(room.size(), 1);
        EXPECT_TRUE(room.first().startsWith(QStringLiteral("http://127.0.0.1:9/room?t=")));
        EXPECT_FALSE(log.contains(QStringLiteral("tok-rtc-Secret")));

        // The service API: course resources, then the properties by role.
        QStringList paths;
        const QString goods = QStringLiteral("/vo-corvel/outer/goods/window/config");
        const QString resources =
            QStringLiteral("/vo-lec/preClass/courseLesson/selectLessonBeforeLive");
        const QString properties =
            QStringLiteral("/vo-lec/teacherProperties/queryCommonTeacherProperties");
        KtVoTest::waitFor(
            [&] {
                paths.clear();
                for (const QJsonValue& v : http->requests(httpMark))
                    paths.append(v.toObject().value(QStringLiteral("path")).toString());
                // The properties follow the resources' answer: wait for them too.
                return paths.contains(goods) && paths.contains(resources) &&
                       (!r.teacherProperties || paths.contains(properties));
            },
            kEventually);
        EXPECT_TRUE(
            paths.contains(QStringLiteral("/vo-lec/preClass/courseLesson/selectLessonBeforeLive")))
            << qPrintable(paths.join(','));
        EXPECT_EQ(paths.contains(
                      QStringLiteral("/vo-lec/teacherProperties/queryCommonTeacherProperties")),
                  r.teacherProperties)
            << qPrintable(paths.join(','));
        EXPECT_TRUE(paths.contains(QStringLiteral("/vo-corvel/outer/goods/window/config")));
        // The answer handled: the board's state is asked for last. Until then
        // a late answer would ask inside the repeated request's window.
        ASSERT_TRUE(waitServerEvent("current_whiteboard_data", mark, kEventually));

        // A repeated request loads no page and asks for nothing more.
        const size_t againSent = serverMark();
        window()->sendInitConnect(true);
        ASSERT_TRUE(waitServerEvent("lecturer_status", againSent, kEventually));
        const size_t again = serverMark();
        inject(SignalEventType::INIT_CONNECT_RESULT, QStringLiteral("ZuvevozgRequest"), 0);
        EXPECT_EQ(chatPage()->loadedUrls().size(), 1);
        EXPECT_EQ(coursewarePage()->loadedUrls().size(), 1);
        ASSERT_TRUE(waitServerEvent("off_chat_list", again, kEventually));
        // Only the lesson state and the stage users ask again, for an AI
        // lesson in its period.
        const std::vector<std::string> repeated =
            r.lesson == Lesson::Ai && QLatin1String(r.progress) == QLatin1String("IN_LESSON")
                ? std::vector<std::string>{"imitation_live_meta", "imitation_live_media_progress",
                                           "off_chat_list"}
                : std::vector<std::string>{"off_chat_list"};
        EXPECT_EQ(sent(again), repeated);
        CKtAgoraControl::instance()->leaveChannel();
    }
}

TEST_F(ClassroomInitConnect, PrepareClassLessonIdIsRememberedOnce) {
    makeWindow(Role::Teacher, Lesson::Small, true, true);
    CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    course.progress = QStringLiteral("PRE_LESSON");
    course.rtcRoom = room();
    KtVoTest::LogCapture log;
    inject(SignalEventType::INIT_CONNECT_RESULT, QStringLiteral("InitRequest"), 0);
    EXPECT_EQ(log.count(QStringLiteral("show the prepare-class guide arrow")), 1);
    ASSERT_NE(window()->prepareClassArrow(), nullptr);
    EXPECT_EQ(window()->prepareClassArrow()->targetWidget(), window()->prepareClassButton());
    EXPECT_FALSE(window()->prepareClassButton()->isHidden());
    inject(SignalEventType::INIT_CONNECT_RESULT, QStringLiteral("InitRequest"), 0);
    EXPECT_EQ(log.count(QStringLiteral("show the prepare-class guide arrow")), 1);
}

TEST_F(ClassroomInitConnect, ResultToastsByTextAndValue) {
    struct Row {
        const char* text;
        int value;
        bool toast;
    } rows[] = {{"InitRequest", -1, true}, {"ZuvevozgRequest", -1, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        makeWindow(Role::Student, Lesson::Small, true, true);
        window()->show();
        inject(SignalEventType::INIT_CONNECT_RESULT, QString::fromLatin1(r.text), r.value);
        EXPECT_EQ(toasts().contains(QStringLiteral("初始化信令错误")), r.toast)
            << qPrintable(toasts().join(','));
        EXPECT_EQ(window()->socketState(), SOCKET_CONNECTED);  // the classroom stays open
        EXPECT_EQ(joins(), 0);
        dropWindow();
        for (QWidget* w : QApplication::topLevelWidgets()) delete w;
    }
}

TEST_F(ClassroomInitConnect, RoomParameterFailureToasts) {
    makeWindow(Role::Student, Lesson::Small, true, true);
    window()->show();
    inject(SignalEventType::RTC_ROOM_PARAM_ACK, QString(), 0);
    EXPECT_FALSE(toasts().contains(QStringLiteral("获取房间参数错误")));
    inject(SignalEventType::RTC_ROOM_PARAM_ACK, QString(), -1);
    EXPECT_TRUE(toasts().contains(QStringLiteral("获取房间参数错误")));
}

TEST_F(ClassroomInitConnect, UnansweredFirstRequestEndsTheClass) {
    makeWindow(Role::Teacher, Lesson::Small, true, true);
    window()->sendInitConnect(false);
    clearTracked();
    const size_t mark = serverMark();
    window()->onSocketRequestTimeout();  // the watchdog's slot
    EXPECT_EQ(cover()->type(), CCoveredMsgWidget::COVERED_LOAD_FAILED);
    EXPECT_EQ(window()->socketState(), SOCKET_CLOSED);
    EXPECT_EQ(quitReasons(mark), std::vector<std::string>{"CONNECT_TIMEOUT"});
    EXPECT_EQ(trackedParams(QStringLiteral("socket_disconnect")).value(QStringLiteral("reason")),
              QStringLiteral("requestTimeout"));
}

TEST_F(ClassroomInitConnect, UnansweredRepeatedRequestOnlyReappliesTheState) {
    // The one real-time case: the watchdog of a repeated request fires by itself.
    makeWindow(Role::Teacher, Lesson::Small, true, true);
    KtVoTest::LogCapture log;
    const size_t mark = serverMark();
    QElapsedTimer elapsed;
    elapsed.start();
    window()->sendInitConnect(true);
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] { return log.contains(QStringLiteral("lessonStateChange:")); }, kEventually));
    EXPECT_GE(elapsed.elapsed(), 4750);
    EXPECT_EQ(window()->socketState(), SOCKET_CONNECTED);
    EXPECT_TRUE(quitReasons(mark).empty());
    EXPECT_EQ(cover()->type(), CCoveredMsgWidget::COVERED_ENTERING_CLASS);
    EXPECT_TRUE(CSocketControl::instance()->isSocketOpened());
}

TEST_F(ClassroomInitConnect, KickedOwnIdBoxesAndQuitsOtherIdNothing) {
    makeWindow(Role::Student, Lesson::Small, true, true);
    window()->show();
    size_t mark = serverMark();
    inject(SignalEventType::USER_KICKED, QStringLiteral("someone-else"));
    EXPECT_EQ(window()->socketState(), SOCKET_CONNECTED);
    EXPECT_TRUE(boxes(QStringLiteral("kickedBox")).isEmpty());
    EXPECT_TRUE(quitReasons(mark).empty());

    mark = serverMark();
    inject(SignalEventType::USER_KICKED, QStringLiteral("s-1"));
    EXPECT_EQ(window()->socketState(), SOCKET_CLOSED);
    EXPECT_EQ(quitReasons(mark), std::vector<std::string>{"KICKOUT"});
    const auto shown = boxes(QStringLiteral("kickedBox"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(
        boxContent(shown.first())
            .contains(QStringLiteral("你的账户已在别处登录，如非本人操作，请尽快修改密码")));
    QSignalSpy quit(window(), &CAulinMainWindow::sigQuitClassroom);
    emit shown.first()->sigBtRightClicked();
    ASSERT_EQ(quit.count(), 1) << "the box's button logs out";
    EXPECT_TRUE(quit[0][2].toBool());
}

// Entering a running lesson again: init-connect's state change reaches the
// lecturer tile before the user page brings the teacher's record (leaving
// cleared it), so the tile takes him with the user page's answer; until
// then it names nobody and no frame reaches it.
TEST_F(ClassroomInitConnect, TheUserPageNamesTheLecturerTile) {
    beforeWindow = [] {
        CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
        course.progress = QStringLiteral("IN_LESSON");
        course.realmStage = QStringLiteral("LESSON_STARTED");
        course.teacher = KtUserInfo();
    };
    CAulinMainWindow* w = makeWindow(Role::Student, Lesson::Small, false);
    CCameraDisplayWidget* lecturer = w->lecturerCamera();
    ASSERT_NE(lecturer, nullptr);
    lecturer->lessonStateChange(false);
    EXPECT_TRUE(lecturer->userId().isEmpty());
    KtUserInfo teacher;
    teacher.userId = QStringLiteral("501");
    teacher.name = QStringLiteral("王老师");
    teacher.role = QStringLiteral("TEACHER");
    CKtVoCore::instance()->m_courseInfo.teacher = teacher;
    inject(SignalEventType::CURRENT_USER_CONNECT_ACK, QString(), 0,
           newPayload(SignalEventType::CURRENT_USER_CONNECT_ACK));
    EXPECT_EQ(lecturer->userId(), QStringLiteral("501"));
    EXPECT_EQ(lecturer->userInfo().name, QStringLiteral("王老师"));
}

TEST_F(ClassroomInitConnect, HolderOfAStartedClassTurnsItsMediaOn) {
    struct Row {
        Role role;
        const char* progress;
        const char* stage;
        bool turnsOn;
    } rows[] = {
        {Role::Teacher, "IN_LESSON", "LESSON_STARTED", true},
        {Role::Teacher, "IN_LESSON", "LESSON_NOT_START", false},
        {Role::Tutor, "PRE_LESSON", "LESSON_STARTED", true},
        {Role::Tutor, "IN_LESSON", "LESSON_STARTED", false},
        {Role::Student, "IN_LESSON", "LESSON_STARTED", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(r.role) << r.progress << r.stage);
        makeWindow(r.role, Lesson::Small, true, true);
        ASSERT_TRUE(waitServerEvent("group_allocate_status", 0, kEventually));
        CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
        course.progress = QString::fromLatin1(r.progress);
        course.realmStage = QString::fromLatin1(r.stage);
        clearTracked();
        const size_t mark = serverMark();
        inject(SignalEventType::CURRENT_USER_CONNECT_ACK, QString(), 0,
               newPayload(SignalEventType::CURRENT_USER_CONNECT_ACK));
        EXPECT_EQ(freedCount(SignalEventType::CURRENT_USER_CONNECT_ACK), 1);
        EXPECT_EQ(trackedCount(QStringLiteral("rtonmi")), r.turnsOn ? 1 : 0);
        EXPECT_EQ(trackedCount(QStringLiteral("rtonv")), r.turnsOn ? 1 : 0);
        if (r.turnsOn) {
            ASSERT_TRUE(waitServerEvent("on_teacher_video", mark, kEventually));
            EXPECT_EQ(sent(mark), (std::vector<std::string>{"on_teacher_mic", "on_teacher_video"}));
        } else {
            EXPECT_TRUE(sent(mark).empty());
        }
    }
}

namespace {

namespace Process = KtVoPlatform::Process;

// A process table of the test's own while it lives (none: the system's).
struct TableGuard {
    explicit TableGuard(const QList<Process::Entry>* table) {
        if (table) Process::setProcessTableOverride(table);
    }
    ~TableGuard() { Process::setProcessTableOverride(nullptr); }
};

}  // namespace

TEST_F(ClassroomInitConnect, OtherCameraProgramEndsOnlyForLecturersWithOurCamera) {
    // A copy of a harmless program under the exact name the classroom ends;
    // other test programs' copies of that name wait for their turn.
    const auto turn = KtVoTest::MachineNameLock::hold(QStringLiteral("yyanchor"));
    const QString dir = KtVoTest::tempRoot() + QStringLiteral("/yy");
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/yyanchor");
    ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), path));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    struct Row {
        Role role;
        const char* camera;
        bool ended;
    } rows[] = {
        {Role::Teacher, "USB Camera", true},
        {Role::Tutor, "USB Camera", true},
        {Role::Teacher, "yy virtual camera", false},
        {Role::Student, "USB Camera", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(r.role) << r.camera);
        makeWindow(r.role, Lesson::Small, true, true);
        {
            // The camera the user chose last, as the media bridge keeps it.
            QSettings user(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
            user.setValue(QStringLiteral("device/curCameraName"), QString::fromUtf8(r.camera));
        }
        QProcess other;
        other.start(path, {QStringLiteral("60")});
        ASSERT_TRUE(other.waitForStarted(10000));
        // Another suite's client beside this one ends every program of that
        // name of this user: where ours must stay, the client sees it in a
        // table of the running one and its ends are recorded, not done.
        const QList<Process::Entry> running = {
            {other.processId(), Process::currentUid(), QStringLiteral("yyanchor"), path}};
        TableGuard table(r.ended ? nullptr : &running);
        CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
        course.progress = QStringLiteral("IN_LESSON");
        course.rtcRoom = room();
        inject(SignalEventType::INIT_CONNECT_RESULT, QStringLiteral("InitRequest"), 0);
        if (r.ended) {
            EXPECT_TRUE(other.state() == QProcess::NotRunning || other.waitForFinished(10000));
        } else {
            EXPECT_TRUE(Process::fakeTerminations().isEmpty());
            other.kill();
            other.waitForFinished(5000);
        }
    }
}

TEST_F(ClassroomInitConnect, PushAddressWithoutHostsStartsTheHoldersPush) {
    struct Row {
        Role role;
        const char* progress;
        const char* stage;
        bool starts;
    } rows[] = {
        {Role::Teacher, "IN_LESSON", "LESSON_STARTED", true},
        {Role::Teacher, "IN_LESSON", "LESSON_NOT_START", false},
        {Role::Tutor, "PRE_LESSON", "LESSON_STARTED", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(r.role) << r.progress << r.stage);
        makeWindow(r.role, Lesson::Small, /*network=*/false);
        CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
        course.progress = QString::fromLatin1(r.progress);
        course.realmStage = QString::fromLatin1(r.stage);
        course.livePush.resolveIps.clear();
        CObsPushControlTestAccess::fresh();
        KtVoTest::LogCapture log;
        inject(SignalEventType::PUSH_ADDR_ACK, QString(), 0);
        EXPECT_EQ(log.count(QStringLiteral("==onStartObsPush :")), r.starts ? 1 : 0);
        EXPECT_FALSE(window()->messageTip()->isVisible());  // success: no tip
    }
}
