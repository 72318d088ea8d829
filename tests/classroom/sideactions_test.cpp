// Side actions of the classroom: the outside recorder's messages, the push
// host, empty-courseware notices, the update check, the courseware
// screenshot, feedback, help questions, network detection in the media
// channel, the group room and logging out.
#include "testgrouproom.h"
#include "cchatwidget.h"
#include "ccoursewarewidget.h"
#include "cfeedbackwidget.h"
#include "cktvoobscontrol.h"
#include "../studyroom/livepushtest.h"
#include "clientupdate.h"
#include "commontipdialog.h"
#include "core/csocketcontrol.h"
#include "commontextedit.h"
#include "formdeviceinfo.h"
#include "formhelpcenter.h"
#include "formworkorderchat.h"
#include "handlertest.h"
#include "harmlessprocess.h"
#include "ktmessagebox.h"
#include "logcapture.h"
#include "net/netprobesettings.h"
#include "net/networkdetection.h"
#include "net/pingmanage.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace ClassroomTest;

namespace {

// Object name under which the recorder's error boxes are found. The helpers below look up boxes by
// this name, so other message boxes are not counted.
const char kRecordBox[] = "recordErrorBox";

// Fixture for actions that run beside the lesson. It replaces the ping program with a script and
// adds helpers that send recorder messages straight to the window and read or close the resulting
// error boxes.
class SideActions : public RoomHandlerFixture {
protected:
    void SetUp() override {
        RoomHandlerFixture::SetUp();
        // Probes that resume (leaving the channel, leaving the classroom) ask
        // this program, which answers for every host without any traffic.
        m_pingDir = KtVoTest::tempRoot() + QStringLiteral("/sideactions-ping");
        QDir().mkpath(m_pingDir);
        const QString program = m_pingDir + QStringLiteral("/ping");
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(
            "#!/bin/sh\n"
            "for a in \"$@\"; do host=$a; done\n"
            "if [ \"$host\" = 127.0.0.2 ]; then echo \"no answer\"; exit 1; fi\n"
            "echo \"64 bytes from $host: icmp_seq=1 ttl=64 time=0.040 ms\"\n");
        // The script has to be closed before it is started, because Linux refuses to run a file
        // that is still open for writing. It also needs the execute permission set next.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        KtVoCore::Internal::setPingProgramForTests(program);
    }
    void TearDown() override {
        setNetwork(true);  // paused again before the fake program goes
        RoomHandlerFixture::TearDown();
        // This comes after the base class has torn down the window, so a probe started while the
        // classroom is leaving still meets the script and not the real program.
        KtVoCore::Internal::setPingProgramForTests(QString());
    }

    static QStringList recordBoxTexts() {
        QStringList texts;
        for (CKtMessageBox* box : boxes(QString::fromLatin1(kRecordBox))) texts << boxContent(box);
        return texts;
    }
    static void closeRecordBoxes() {
        for (CKtMessageBox* box : boxes(QString::fromLatin1(kRecordBox))) box->close();
    }
    // Calls the window's handler directly, so no recorder process is needed. With the defaults a
    // message counts as not successful and has request type 0.
    void obs(int type, bool success = false, int requestType = 0) {
        KtVoOBSMessage m;
        m.type = type;
        m.success = success;
        m.requestType = requestType;
        window()->onReceivedOBSMessage(m);
    }
    // The class is the teacher's and has started.
    static void holdStartedClass() {
        // Writes into the core's shared course data, so it is called after the window for the test
        // has been opened. Both fields are needed: progress and stage together make the class a
        // started one.
        CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
        course.progress = QStringLiteral("IN_LESSON");
        course.realmStage = QStringLiteral("LESSON_STARTED");
    }

    QString m_pingDir;
};

// Closing part of the recorder's error texts. The checks join it to the message before searching,
// so the two have to stand next to each other in the box.
const QString kSuffix = QStringLiteral("(如重新进入课堂后问题还存在，请重启电脑解决)");

}  // namespace

// Type 20 reports a failed push and 21 a failed recording. Either alone stays silent, and the box
// comes with the second one and names that second failure.
TEST_F(SideActions, RecorderFailuresNeedBothPushAndRecordBeforeABox) {
    // Runs both orders. With 20 first the recording text is expected, with 21 first the push text.
    // The second round again expects silence after one failure, so a failure from the round before
    // must not carry over.
    for (int first : {20, 21}) {
        SCOPED_TRACE(first);
        offlineWindow(Role::Teacher);
        obs(first);
        EXPECT_TRUE(recordBoxTexts().isEmpty()) << "one failure alone shows no box";
        const int second = first == 20 ? 21 : 20;
        obs(second);
        const QString text = second == 20
                                 ? QStringLiteral("推流失败,会导致回放异常，请重新进入课堂！")
                                 : QStringLiteral("录制失败,会导致回放异常，请重新进入课堂！");
        ASSERT_EQ(recordBoxTexts().size(), 1);
        EXPECT_TRUE(recordBoxTexts().first().contains(text + kSuffix));
        closeRecordBoxes();
    }
}

// Sends one message per row and compares the box, the tracked event and the log. Rows without a
// box or event are compared with an empty result, so anything extra fails the test.
TEST_F(SideActions, RecorderMessagesByType) {
    struct Row {
        int type;
        bool success;
        int requestType;
        const char* box;  // null: none
        const char* tracked;
        bool pushes;  // a push that is starting goes on to the recorder's requests
    };
    const Row rows[] = {
        {1, false, 6, "录制初始化失败,会导致回放异常，请重新进入课堂！", nullptr, false},
        {1, true, 6, nullptr, nullptr, false},
        {2, false, 0, "初始化录制失败,会导致回放异常，请重新进入课堂！", "obsStFai", false},
        {3, false, 0, "初始化录制失败,会导致回放异常，请重新进入课堂！", "obsStFai", false},
        // The lesson has no push address: only the disk is reported.
        {4, false, 0, nullptr, "aiRecrodCommonInfo", true},
        {17, false, 0, nullptr, nullptr, false},
        {5, false, 0, nullptr, nullptr, false},
    };
    offlineWindow(Role::Teacher);
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.type << " " << r.success << " " << r.requestType);
        if (r.pushes) {
            // No recorder beside the test: its start failure shows first.
            CObsPushControl::instance()->startObsPush();
            // The box from the failed start is closed here, before the message under test is sent.
            // Left open, it would be taken for the result of the row, which expects none.
            closeRecordBoxes();
        }
        // Cleared after the push was started, so the events and calls of that start are not
        // counted for the row.
        clearTracked();
        clearCalls();
        KtVoTest::LogCapture log;
        obs(r.type, r.success, r.requestType);
        const QStringList texts = recordBoxTexts();
        if (r.box) {
            ASSERT_EQ(texts.size(), 1);
            EXPECT_TRUE(texts.first().contains(QString::fromUtf8(r.box) + kSuffix));
        } else {
            EXPECT_TRUE(texts.isEmpty());
        }
        EXPECT_EQ(trackedIds(),
                  r.tracked ? QStringList{QString::fromLatin1(r.tracked)} : QStringList());
        if (r.pushes) {
            // Type 4 moves the worker on from starting to pushing, and its success line is logged
            // once. This is why the push had to be started before the message.
            EXPECT_EQ(CObsPushControl::instance()->worker()->state(), CObsPushThread::Pushing);
            EXPECT_EQ(log.count(QStringLiteral("obsStartSuccess winId:")), 1);
        }
        // Type 17 is left before the line that logs a received message, so it is expected 0 times;
        // each other type in the table is logged once.
        EXPECT_EQ(log.count(QStringLiteral("received obs message:")), r.type == 17 ? 0 : 1);
        closeRecordBoxes();
    }
    // A push result that failed.
    window()->onObsPushResult(true);
    EXPECT_TRUE(recordBoxTexts().isEmpty());
    // A failed result by this route shows the box at once. It needs no second failure, unlike the
    // message of type 20.
    window()->onObsPushResult(false);
    ASSERT_EQ(recordBoxTexts().size(), 1);
    EXPECT_TRUE(recordBoxTexts().first().contains(
        QStringLiteral("推流失败,会导致回放异常，请重新进入课堂！")));
    closeRecordBoxes();
}

// Message 22 says that the recorder has gone quiet. The box depends on whether the recorder's
// process is found, so the same message is sent without a process, with one in a wrong folder and
// with one in the program folder.
TEST_F(SideActions, SilentRecorderShowsABoxOnlyWithoutItsProcess) {
    offlineWindow(Role::Teacher);
    obs(22);
    ASSERT_EQ(recordBoxTexts().size(), 1);
    EXPECT_TRUE(recordBoxTexts().first().contains(
        QStringLiteral("录制进程已退出,会导致回放异常，请重新进入课堂！")));
    closeRecordBoxes();

    // A program of that name in another folder is not our recorder.
    KtVoTest::HarmlessProcesses elsewhere(KtVoTest::tempRoot() + QStringLiteral("/elsewhere"),
                                          QStringLiteral("KtVoRecord"));
    ASSERT_TRUE(elsewhere.ready());
    ASSERT_NE(elsewhere.start(), nullptr);
    obs(22);
    EXPECT_EQ(recordBoxTexts().size(), 1);
    closeRecordBoxes();

    // Ours runs from the program folder: the recorder is only quiet.
    KtVoTest::HarmlessProcesses ours(KtVoTest::programDir(), QStringLiteral("KtVoRecord"));
    ASSERT_TRUE(ours.ready());
    ASSERT_NE(ours.start(), nullptr);
    // A started process may take a moment to show up in the process check. Sending 22 too early
    // would give a box, so the test first waits until the check finds it. The check is asked for
    // the name with .exe although the program here is started without it.
    ASSERT_TRUE(KtVoTest::waitFor(
        [] {
            return CKtVoOBSControl::instance()->isProcessRunning(QStringLiteral("KtVoRecord.exe"));
        },
        5000));
    obs(22);
    EXPECT_TRUE(recordBoxTexts().isEmpty());
}

// The request has no visible effect now: it stores a 1 in the user's settings file and shows no
// box.
TEST_F(SideActions, CompatibilityRequestIsStoredForTheNextStart) {
    offlineWindow(Role::Teacher);
    const QString path = CKtVoCore::instance()->getUserInfoFilePath();
    {
        // An old value is removed first, since a 1 from an earlier run would make the test pass
        // without the message. The block ends before the message is sent, and the QSettings
        // destructor writes the change to the file.
        QSettings s(path, QSettings::IniFormat);
        s.remove(QStringLiteral("record/compatibility"));
    }
    KtVoTest::LogCapture log;
    obs(23);
    EXPECT_EQ(log.count(QStringLiteral("received obs message:   Type_OpenCompatibility")), 1);
    QSettings s(path, QSettings::IniFormat);
    EXPECT_EQ(s.value(QStringLiteral("record/compatibility")).toInt(), 1);
    EXPECT_TRUE(recordBoxTexts().isEmpty());
}

// Goes from a probe to the start of the push. The reachable host is put into the push address, and
// the unreachable one leaves the address alone and is tracked as a failure.
TEST_F(SideActions, BestPushHostIsAppliedAndFailuresTracked) {
    struct Row {
        const char* host;
        bool failed;  // no host answered: best state 0
    };
    for (const Row& r : {Row{"127.0.0.1", false}, Row{"127.0.0.2", true}}) {
        SCOPED_TRACE(r.host);
        // The push control is a singleton, so its worker would survive from the first host. The
        // wait below ends as soon as a worker exists and would then end too early.
        CObsPushControlTestAccess::fresh();
        offlineWindow(Role::Teacher);
        holdStartedClass();
        LivePushInfo& push = CKtVoCore::instance()->m_courseInfo.livePush;
        push.liveSupplier = QStringLiteral("TENCENT");
        push.livepushUrl = QStringLiteral("rtmp://push.example/live/s?k=v");
        clearTracked();
        auto* ping = new CPingManage(window());
        // The probe is expected to remove itself after reporting. A QPointer turns null when that
        // happens, whereas a plain pointer could not be checked any more.
        QPointer<CPingManage> alive(ping);
        QObject::connect(ping, &CPingManage::sigAllPingFinished, window(),
                         &CAulinMainWindow::onAllPingPushIpFinished);
        ping->startPing({QString::fromLatin1(r.host)});
        // The probe's end applies its best host, then starts the push.
        ASSERT_TRUE(KtVoTest::waitFor([] { return CObsPushControl::instance()->worker(); }, 10000));
        // The host is applied before the worker is created, so once the worker exists the override
        // can be read without another wait.
        EXPECT_EQ(push.pushUrlOverride,
                  r.failed ? QString()
                           : QStringLiteral("rtmp://127.0.0.1/live/s?k=v&txHost=push.example"));
        const QList<Tracked> events = tracked();
        int failures = 0;
        for (const Tracked& t : events)
            if (t.id == QLatin1String("pingPushFai")) {
                ++failures;
                EXPECT_EQ(t.params.value(QStringLiteral("status")), QStringLiteral("json_int|0"));
                EXPECT_EQ(t.kind, QStringLiteral("0090"));
            }
        EXPECT_EQ(failures, r.failed ? 1 : 0);
        EXPECT_EQ(CObsPushControl::instance()->worker()->state(), CObsPushThread::Starting);
        // An object released with deleteLater goes when its deferred delete event is handled.
        // Sending these events here makes that happen before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull()) << "the probe goes once it has reported";
    }
    // Without a probe as sender nothing is applied; a class not held starts no push.
    CObsPushControlTestAccess::fresh();
    offlineWindow(Role::Teacher);
    CKtVoCore::instance()->m_courseInfo.realmStage = QStringLiteral("LESSON_NOT_START");
    CKtVoCore::instance()->m_courseInfo.livePush.pushUrlOverride.clear();
    // Called directly and not through a signal, so the window finds no sending probe. The stage
    // also says that the lesson has not started, and so both the address and the worker must stay
    // empty.
    window()->onAllPingPushIpFinished({});
    EXPECT_EQ(CObsPushControl::instance()->worker(), nullptr);
    EXPECT_TRUE(CKtVoCore::instance()->m_courseInfo.livePush.pushUrlOverride.isEmpty());
}

// Recording needs three things: the teacher's role, a started lesson and the upload setting.
// Passing on a new microphone needs the first two, so the row without upload still expects the
// microphone line.
TEST_F(SideActions, HolderConditionGuardsRecordingAndMicrophone) {
    struct Row {
        Role role;
        const char* stage;
        bool upload;
        bool acts;
    };
    const Row rows[] = {
        {Role::Teacher, "LESSON_STARTED", true, true},
        {Role::Teacher, "LESSON_NOT_START", true, false},
        {Role::Teacher, "LESSON_STARTED", false, false},
        {Role::Tutor, "LESSON_STARTED", true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(r.role) << r.stage << r.upload);
        offlineWindow(r.role);
        CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
        course.progress = QStringLiteral("IN_LESSON");
        course.realmStage = QString::fromLatin1(r.stage);
        course.aiLessonNeedUpload = r.upload;
        // A push under way, so a new microphone has a recorder to reach.
        CObsPushControlTestAccess::fresh();
        CObsPushControl::instance()->startObsPush();
        KtVoTest::LogCapture log;
        // Start and stop are called in every row. Where a condition is missing both must be
        // ignored, so the log has neither line and no recording file exists afterwards.
        window()->onStartOrStopAiRecord(true);
        window()->onStartOrStopAiRecord(false);
        window()->onCurMicDeviceIdChanged();
        EXPECT_EQ(log.count(QStringLiteral("==startAiLessonRecord file path")), r.acts ? 1 : 0);
        EXPECT_EQ(log.count(QStringLiteral("==stopAiLessonRecord")), r.acts ? 1 : 0);
        EXPECT_EQ(QFileInfo::exists(CObsPushControl::instance()->aiRecordPath()), r.acts);
        // Worked out from the row and not taken from acts, because the microphone does not depend
        // on the upload setting. In the third row acts is false and holder is true.
        const bool holder = r.role == Role::Teacher && qstrcmp(r.stage, "LESSON_STARTED") == 0;
        EXPECT_EQ(log.count(QStringLiteral("== curMicDeviceIdChanged:")), holder ? 1 : 0);
    }
}

// The two flags say that the preview or the review courseware is empty. If both are set the texts
// are joined into a single toast, and if neither is set there is no toast.
TEST_F(SideActions, EmptyCoursewareNotices) {
    offlineWindow(Role::Tutor);
    struct Row {
        bool pre, after;
        const char* text;
    };
    const Row rows[] = {
        {true, true, "课前预习课件为空。课后复习课件为空。"},
        {true, false, "课前预习课件为空。"},
        {false, true, "课后复习课件为空。"},
        {false, false, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.pre << r.after);
        clearToasts();
        window()->onLectureResult(r.pre, r.after);
        EXPECT_EQ(toasts(), r.text ? QStringList{QString::fromUtf8(r.text)} : QStringList());
    }
    clearToasts();
    window()->onOrxEmptyNotify();
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("ORX课件为空")});
}

// The check takes two requests to the local service: the first answer gives the address of a
// version file, and that file says whether there is an update. With NOUPDATE in it the user gets a
// toast and the checker goes away.
TEST_F(SideActions, UpdateCheckFromTheChatPageWithoutNewVersion) {
    KtVoTest::HttpService service;
    ASSERT_TRUE(service.start()) << service.errorString().toStdString();
    CKtVoCore* core = CKtVoCore::instance();
    // The version belongs to the shared core, so it is kept here and put back at the end for the
    // tests that follow.
    const QString savedVersion = core->m_appConfig.version;
    core->m_appConfig.version = QStringLiteral("5.0.0");
    core->m_appConfig.urls.checkUpdateUrl = service.url(QStringLiteral("/check"));
    core->m_appConfig.urls.apiUrl = service.url(QStringLiteral("/api"));
    service.addRule(
        KtVoTest::HttpMatch().path(QStringLiteral("/check")),
        KtVoTest::HttpReply(200).json(QJsonObject{
            {"code", "0"},
            {"data", QJsonObject{{"deployment",
                                  QJsonObject{{"forced", false},
                                              {"packetUrl", service.url("/packet/v.json")}}}}}}));
    const QJsonObject entry{{"updateType", "NOUPDATE"}};
    // The file has a branch for teachers and one for students, each with an entry for 5.0.0, the
    // version set above, and a default. All of them say the same, so the result does not depend on
    // which entry is picked.
    service.addRule(
        KtVoTest::HttpMatch().path(QStringLiteral("/packet/v.json")),
        KtVoTest::HttpReply(200).json(QJsonObject{
            {"win",
             QJsonObject{{"teacher", QJsonObject{{"version5.0.0", entry}, {"default", entry}}},
                         {"student", QJsonObject{{"version5.0.0", entry}, {"default", entry}}}}}}));
    offlineWindow(Role::Teacher);
    clearToasts();
    // The chat page asks for the update check.
    chatPage()->pageToQt(QStringLiteral("showUpdateTipsinClass"));
    QPointer<IClientUpdateCheck> update(window()->clientUpdate());
    ASSERT_FALSE(update.isNull());
    // The page may ask again while a check is running. The second request must keep the first
    // checker, otherwise two results would arrive and the toast would come twice.
    chatPage()->pageToQt(QStringLiteral("showUpdateTipsinClass"));
    EXPECT_EQ(window()->clientUpdate(), update.data()) << "one check at a time";
    ASSERT_TRUE(KtVoTest::waitFor([] { return !toasts().isEmpty(); }, 15000));
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("未发现新版本")});
    // The window forgets the checker as soon as the result is in, while the object itself goes
    // with the deferred delete below.
    EXPECT_EQ(window()->clientUpdate(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(update.isNull());
    EXPECT_GE(service.requests().size(), 2);
    core->m_appConfig.version = savedVersion;
}

// The first two arguments tell the window that the version is obsolete. Without a text nothing
// happens, and with one the user gets a box and the chat page gets a JSON message with the same
// text.
TEST_F(SideActions, ObsoleteVersionTextReachesTheChatAsJson) {
    offlineWindow(Role::Student);
    QSignalSpy chat(CSocketControl::instance(), &CSocketControl::sigChatMessageEvent);
    // No text: no reminder, no chat event.
    window()->onCheckUpdateResult(true, false);
    EXPECT_EQ(window()->updateBox(), nullptr);
    EXPECT_EQ(chat.count(), 0);

    // The text holds quotes, a backslash and a piece that looks like another type field. If it
    // were pasted into the JSON without escaping, parsing would fail or the type would change; the
    // checks below expect two fields and the text unaltered.
    const QString text = QStringLiteral("版本 \"4.9\" 已停用\\请更新\",\"type\":\"X");
    window()->setObsoleteVersionText(text);
    window()->onCheckUpdateResult(true, false);
    CKtMessageBox* box = window()->updateBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    const QString content = boxContent(box);
    EXPECT_TRUE(content.contains(QStringLiteral("更新提醒"))) << content.toStdString();
    EXPECT_TRUE(content.contains(text)) << content.toStdString();
    ASSERT_EQ(chat.count(), 1);
    EXPECT_EQ(chat[0][0].toString(), QStringLiteral("chat_message"));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(chat[0][1].toString().toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << chat[0][1].toString().toStdString();
    const QJsonObject object = doc.object();
    EXPECT_EQ(object.size(), 2);
    EXPECT_EQ(object.value(QStringLiteral("type")).toString(), QStringLiteral("SHOW_UPDATE_MSG"));
    EXPECT_EQ(object.value(QStringLiteral("content")).toString(), text);

    // A second notice reuses the reminder; a check without update drops the checker.
    window()->onCheckUpdateResult(true, false);
    // The window keeps one reminder and uses it again, so repeated results do not pile up boxes.
    EXPECT_EQ(window()->updateBox(), box);
    QPointer<CKtMessageBox> gone(box);
    box->close();
    // The box is destroyed from outside. The window has to notice this and drop its pointer, or
    // the next notice would use a deleted box.
    delete box;
    EXPECT_EQ(window()->updateBox(), nullptr) << "forgotten when it is destroyed";
}

TEST_F(SideActions, FinishedUpdateQuitsTheClientOnlyWhenAsked) {
    offlineWindow(Role::Student);
    QSignalSpy quit(window(), &CAulinMainWindow::sigQuitClassroom);
    window()->onUpdateFinished(false);
    EXPECT_EQ(quit.count(), 0);
    EXPECT_FALSE(window()->isQuitting());
    window()->onUpdateFinished(true);
    ASSERT_EQ(quit.count(), 1);
    // The first argument of the signal decides whether the program ends. Logging out sends the
    // same signal with false, where just the classroom is left.
    EXPECT_TRUE(quit[0][0].toBool()) << "the client quits";
}

// Checks the three results of a screenshot: nothing for hidden courseware, a file in a folder for
// the day, and an error text if the folder can't be created.
TEST_F(SideActions, CoursewareScreenshotLandsOnTheDesktop) {
    QTemporaryDir home(KtVoTest::tempRoot() + QStringLiteral("/home-XXXXXX"));
    ASSERT_TRUE(home.isValid());
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    // Qt works out the desktop folder from HOME and from a settings file under XDG_CONFIG_HOME.
    // The first is pointed at the temporary folder and the second removed, so no file lands on the
    // real desktop.
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    offlineWindow(Role::Teacher);
    const QString root = home.path() + QStringLiteral("/Desktop/启明学堂课堂笔记截图");

    // Hidden courseware: nothing.
    window()->coursewareWidget()->hide();
    clearToasts();
    window()->onGrabCourseware();
    EXPECT_TRUE(toasts().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(root));
    window()->coursewareWidget()->show();

    // Read before the grab. If midnight passes in between, this folder is empty, and the test then
    // looks in the folder of the new day.
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    window()->onGrabCourseware();
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("截图成功，已保存至桌面")});
    QString folder = root + QLatin1Char('/') + day;
    QStringList files = QDir(folder).entryList({QStringLiteral("ktvo-*.png")}, QDir::Files);
    if (files.isEmpty()) {  // the day turned during the grab
        folder =
            root + QLatin1Char('/') + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        files = QDir(folder).entryList({QStringLiteral("ktvo-*.png")}, QDir::Files);
    }
    ASSERT_EQ(files.size(), 1);
    // The name holds a time down to the millisecond, so its length is compared and not its value:
    // 5 characters for "ktvo-", 17 for the time and 4 for ".png", 26 in all.
    EXPECT_EQ(files.first().size(), QStringLiteral("ktvo-yyyyMMddHHmmsszzz.png").size());
    QImage image(folder + QLatin1Char('/') + files.first());
    // The picture is in device pixels. A widget of 800 by 600 on a screen with ratio 1.5 must give
    // 1200 by 900.
    EXPECT_EQ(image.size(), window()->coursewareWidget()->size() *
                                window()->coursewareWidget()->devicePixelRatioF());

    // A file where the folder should be.
    ASSERT_TRUE(QDir(root).removeRecursively());
    // A plain file takes the folder's name, so the folder can't be created. The real folder had to
    // be removed first to free that name.
    QFile blocker(root);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    clearToasts();
    window()->onGrabCourseware();
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("截图失败（创建目录失败）")});

    qputenv("HOME", savedHome);
    // qgetenv returns a null array for a variable that was not set. It is then left unset, because
    // an empty value is not the same as none.
    if (!savedConfig.isNull()) qputenv("XDG_CONFIG_HOME", savedConfig);
}

TEST_F(SideActions, WallStepDownAndGroupRoomRequests) {
    makeWindow(Role::Teacher, Lesson::Small, true, true);
    // The accessor returns the list as const, so the cast is needed to place tiles on the wall
    // directly. User s-2 goes through the fixture's own helper to the stage row, which is what
    // separates it from s-1 and s-3.
    const_cast<QList<CCameraDisplayWidget*>&>(window()->studentCameras())
        .append(new CCameraDisplayWidget(1, 1, user("s-1"), window(), window()));
    seatStudentTile(user("s-2"));  // on the stage row: stays
    const_cast<QList<CCameraDisplayWidget*>&>(window()->studentCameras())
        .append(new CCameraDisplayWidget(1, 1, user("s-3"), window(), window()));
    size_t mark = serverMark();
    window()->forceStepdownUserOnWall();
    // Waits until exactly two such events have arrived since the mark. A third one, for s-2, would
    // show up in the list of users compared below.
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] {
            int n = 0;
            for (const std::string& e : serverEvents(mark)) n += e == "off_wall";
            return n == 2;
        },
        5000));
    std::vector<std::string> offWall;
    // The type checks come before the reads because rapidjson asserts when a value is read as a
    // type it does not have. Events with another shape are passed over.
    for (const KtVoSioTest::Record& r : syncedRecords())
        if (r.ev() == "event" && r.str("name") == "off_wall") {
            const rapidjson::Value* args = r.get("args");
            if (args && args->IsArray() && !args->Empty() && (*args)[0].IsObject() &&
                (*args)[0].HasMember("userId") && (*args)[0]["userId"].IsString())
                offWall.push_back((*args)[0]["userId"].GetString());
        }
    EXPECT_EQ(offWall, (std::vector<std::string>{"s-1", "s-3"}));

    clearTracked();
    clearCalls();
    // The mark is moved forward, so that the wait below looks at events sent after this point and
    // not at those from the wall.
    mark = serverMark();
    window()->onOpenGroupRoom({QStringLiteral("s-1"), QStringLiteral("s-3")});
    EXPECT_TRUE(waitServerEvent("open_drill_room", mark));
    // Opening the group room also switches off the automatic seating at the table, which is seen
    // as a call with 0.
    EXPECT_FALSE(listLines(QStringLiteral("onSetAutoOnTableOpen 0")).isEmpty());
    const QList<Tracked> opened = tracked();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().id, QStringLiteral("zbj_xzjs_kslx"));
    EXPECT_EQ(opened.first().kind, QStringLiteral("0000"));
}

// Answers the confirmation both ways. Refusing closes the note and does nothing more, while
// agreeing sends the request, sets the waiting status, tracks one event and remembers the
// application.
TEST_F(SideActions, StudentAppliesForTheGroupRoom) {
    makeWindow(Role::Student, Lesson::Small, true, true);
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    rooms->setDrillRoomId(QStringLiteral("dr-9"));
    clearTracked();
    clearCalls();
    size_t mark = serverMark();
    rooms->showApplyConfirmMessage(window());
    ASSERT_NE(rooms->applyConfirmMessage(), nullptr);
    window()->onApplyRoomConfirmed(false);
    EXPECT_EQ(rooms->applyConfirmMessage(), nullptr);
    EXPECT_FALSE(rooms->applyStatus());
    EXPECT_TRUE(trackedIds().isEmpty());

    clearCalls();
    rooms->showApplyConfirmMessage(window());
    window()->onApplyRoomConfirmed(true);
    EXPECT_TRUE(rooms->applyStatus());
    EXPECT_TRUE(waitServerEvent("apply_join_drill_room", mark));
    const QList<Tracked> applied = tracked();
    ASSERT_EQ(applied.size(), 1);
    EXPECT_EQ(applied.first().id, QStringLiteral("pc_stu_zbj_xzjs_sqjrqr"));
    EXPECT_EQ(applied.first().kind, QStringLiteral("0000"));
    EXPECT_EQ(rooms->applyConfirmMessage(), nullptr);
    const AppConfig& app = CKtVoCore::instance()->m_appConfig;
    // The application is also kept in the app settings together with the lesson and the room. The
    // room id there is the one that was given to the manager at the start.
    EXPECT_TRUE(app.stuApplyIn);
    EXPECT_EQ(app.stuApplyLessonId, 4242u);
    EXPECT_EQ(app.stuApplyDrillRoomId, QStringLiteral("dr-9"));
    // The remembered application would still be there for the next test, so it is taken back here.
    CKtVoCore::instance()->saveStudentApplyStatus(false, 0, QString());
}

// If no feedback is needed the end cover comes at once. Otherwise the feedback window comes first,
// and the cover follows when it is closed.
TEST_F(SideActions, FeedbackEndsInTheEndOfLessonCover) {
    offlineWindow(Role::Student);
    window()->onNeedSubmitFeedback(false);
    EXPECT_EQ(coverKind(), CCoveredMsgWidget::COVERED_END_LESSON);

    offlineWindow(Role::Student);  // the end cover stays once shown
    window()->onNeedSubmitFeedback(true);
    auto* feedback = window()->findChild<CFeedbackWidget*>(QStringLiteral("feedbackWidget"));
    ASSERT_NE(feedback, nullptr);
    EXPECT_TRUE(feedback->isVisible());
    EXPECT_NE(coverKind(), CCoveredMsgWidget::COVERED_END_LESSON) << "the cover waits";
    const QRect area(window()->mapToGlobal(QPoint(0, 0)), window()->size());
    // The centres may differ by up to 2 pixels in total, because halving an odd width or height
    // loses half a pixel on either side.
    EXPECT_LE((feedback->geometry().center() - area.center()).manhattanLength(), 2);
    feedback->findChild<QPushButton*>(QStringLiteral("close_button"))->click();
    EXPECT_EQ(coverKind(), CCoveredMsgWidget::COVERED_END_LESSON);
}

// The room closing on a big lesson's student asks the questionnaire trigger
// at the loopback service: data 1 shows the feedback centred on the
// classroom, any other answer the end cover at once.
TEST_F(SideActions, TheQuestionnaireTriggerAtTheRoomsCloseDecidesOnTheFeedback) {
    ASSERT_TRUE(startHttp());
    // Both the code "0" and data 1 are needed for the feedback. The failure row has data 1 with
    // another code and still goes to the cover, as do an object in place of the number and a reply
    // that is not JSON.
    const struct {
        const char* name;
        QByteArray reply;
        bool feedback;
    } rows[] = {
        {"data 1", R"({"code":"0","message":"ok","data":1})", true},
        {"data 0", R"({"code":"0","message":"ok","data":0})", false},
        {"a failure's code", R"({"code":"1","message":"busy","data":1})", false},
        {"data no number", R"({"code":"0","data":{}})", false},
        {"no JSON", "<html>", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The reset drops the previous rule and the recorded requests. Without it the count of one
        // question per round would grow from row to row.
        ASSERT_TRUE(http->reset());
        ASSERT_TRUE(http->addRule(
            KtVoTest::HttpMatch().path(
                QStringLiteral("/vo-vantis/questionnaire/getQuestionnaireTrigger")),
            KtVoTest::HttpReply(200).body(row.reply)));
        offlineWindow(Role::Student, Lesson::Big);
        // Looks the widget up again at each call, since it appears some time after the event.
        const auto feedback = [this] {
            return window()->findChild<CFeedbackWidget*>(QStringLiteral("feedbackWidget"));
        };
        inject(SignalEventType::CLOSE_ROOM);
        // Either result ends the wait, so a wrong one fails in the checks below and does not run
        // into the time limit.
        ASSERT_TRUE(KtVoTest::waitFor(
            [&] {
                return feedback() ||
                       coverKind() == CCoveredMsgWidget::COVERED_END_LESSON;
            },
            10000));
        int asked = 0;
        for (const QJsonValue& r : http->requests())
            asked += r.toObject()
                         .value(QStringLiteral("path"))
                         .toString()
                         .endsWith(QStringLiteral("/getQuestionnaireTrigger"));
        EXPECT_EQ(asked, 1);
        if (!row.feedback) {
            EXPECT_EQ(feedback(), nullptr);
            continue;
        }
        ASSERT_NE(feedback(), nullptr);
        EXPECT_TRUE(feedback()->isVisible());
        EXPECT_NE(coverKind(), CCoveredMsgWidget::COVERED_END_LESSON) << "the cover waits";
        const QRect area(window()->mapToGlobal(QPoint(0, 0)), window()->size());
        EXPECT_LE((feedback()->geometry().center() - area.center()).manhattanLength(), 2);
    }
}

// Feeds answers straight into the window's handler. A valid ticket opens its chat, a certain
// failure text asks the service for the ticket again, and the rest end in a toast.
TEST_F(SideActions, HelpQuestionResultOpensTheTicketChat) {
    ASSERT_TRUE(startHttp());
    offlineWindow(Role::Student);
    auto ticketAsks = [this] {
        int n = 0;
        for (const QJsonValue& r : http->requests())
            n += r.toObject()
                     .value(QStringLiteral("path"))
                     .toString()
                     .contains(QStringLiteral("getTicketDetail"));
        return n;
    };
    // The window asks for the ticket once by itself after it opens. The test waits for this
    // request and takes the count as its base, otherwise it would be added to a row's result.
    ASSERT_TRUE(KtVoTest::waitFor([&] { return ticketAsks() >= 1; }, 10000));
    const int asked = ticketAsks();

    struct Row {
        int code;
        const char* message;
        QJsonValue data;
        const char* toast;  // null: none
        bool asksTicket;
        bool opens;
    };
    // Even with code 0 an answer may be refused. State 2 shows the service's own message, while a
    // ticket id of -1, a missing id or an empty group gives the general failure text. The row that
    // opens a chat must stay last, because each row expects no chat at first.
    const Row rows[] = {
        {1, "远程调用失败", QJsonValue(), nullptr, true, false},
        {1, "busy", QJsonValue(), "busy", false, false},
        {0, "refused", QJsonObject{{"ticketId", 5}, {"groupId", "g"}, {"state", 2}}, "refused",
         false, false},
        {0, "ok", QJsonObject{{"ticketId", -1}, {"groupId", "g"}, {"state", 0}},
         "操作失败，请稍候再试", false, false},
        {0, "ok", QJsonObject{{"groupId", "g"}, {"state", 0}}, "操作失败，请稍候再试", false,
         false},
        {0, "ok", QJsonObject{{"ticketId", 5}, {"groupId", ""}, {"state", 0}},
         "操作失败，请稍候再试", false, false},
        {0, "提交成功", QJsonObject{{"ticketId", 5}, {"groupId", "g-5"}, {"state", 0}}, nullptr,
         false, true},
    };
    int expectedAsks = asked;
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.code << " " << r.message);
        clearToasts();
        KtVoCore::Request request;
        KtVoCore::Response response(r.code, QString::fromUtf8(r.message));
        response.setData(r.data);
        window()->onSubmitQuestionInfoFinished(request, response);
        EXPECT_EQ(toasts(), r.toast ? QStringList{QString::fromUtf8(r.toast)} : QStringList());
        if (r.asksTicket) {
            ++expectedAsks;
            EXPECT_TRUE(KtVoTest::waitFor([&] { return ticketAsks() == expectedAsks; }, 10000));
        }
        // Checked right after the call and before events run. The chat is opened through the event
        // queue, so it must not exist yet even in the valid row, which then waits for it.
        EXPECT_EQ(window()->workOrderChat(), nullptr) << "the chat opens queued";
        if (r.opens) {
            ASSERT_TRUE(
                KtVoTest::waitFor([&] { return window()->workOrderChat() != nullptr; }, 2000));
            EXPECT_EQ(window()->workOrderChat()->info().ticketId, 5);
            EXPECT_EQ(window()->workOrderChat()->info().groupId, QStringLiteral("g-5"));
            auto* tip = window()->findChild<CCommonTipDialog*>(QStringLiteral("submitQuestionTip"));
            ASSERT_NE(tip, nullptr);
            EXPECT_EQ(tip->tipLabel()->text(), QString::fromUtf8(r.message));
            EXPECT_EQ(tip->confirmButton()->text(), QStringLiteral("知道了"));
            // isVisibleTo looks at the button's own state and ignores whether the tip itself is on
            // the screen.
            EXPECT_FALSE(tip->cancelButton()->isVisibleTo(tip));
            emit tip->sigConfirm();
        }
    }
    EXPECT_EQ(ticketAsks(), expectedAsks);
    // Gives a late queued opening the time to run. The ticket must still be 5 afterwards, and the
    // total above confirms that no other row asked the service.
    pump(50);
    EXPECT_EQ(window()->workOrderChat()->info().ticketId, 5) << "only the valid ticket opened";
}

// The online help page of the real help centre sends the application; the
// service's answer reaches the classroom window, which opens the ticket's
// chat or shows the failure's message.
TEST_F(SideActions, AnOnlineHelpApplicationIsAnsweredToTheClassroom) {
    ASSERT_TRUE(startHttp());
    offlineWindow(Role::Teacher);
    struct Row {
        QJsonObject reply;
        const char* toast;  // null: none
        bool opens;
    } rows[] = {
        {QJsonObject{{"code", "1"}, {"message", "服务繁忙"}}, "服务繁忙", false},
        {QJsonObject{{"code", "0"},
                     {"message", "提交成功"},
                     {"data", QJsonObject{{"ticketId", 8}, {"groupId", "g-8"}, {"state", 0}}}},
         nullptr, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.opens ? "success" : "failure");
        ASSERT_TRUE(http->reset());
        ASSERT_TRUE(http->addRule(KtVoTest::HttpMatch().path(
                                      QStringLiteral("/vo-device/workOrder/applyAssist")),
                                  KtVoTest::HttpReply(200).json(r.reply)));
        clearToasts();
        clearCalls();
        QPointer<FormHelpCenter> help = new FormHelpCenter(window());
        help->show();
        auto* info = help->findChild<FormDeviceInfo*>();
        ASSERT_TRUE(info);
        // The signal stands for choosing online help on the device page and brings up the page
        // with the question field, so the editor is looked up after it.
        emit info->sigGotoOnlineHelp(false);
        auto* editor = help->findChild<CCommonTextEdit*>(QStringLiteral("question_edit"));
        ASSERT_TRUE(editor);
        editor->setPlainText(QStringLiteral("老师的声音听不到"));
        // The spy is created before the click, because the form sends its close signal during the
        // click and a later spy would miss it.
        QSignalSpy closed(help.data(), &FormHelpCenter::sigClose);
        help->findChild<QPushButton*>(QStringLiteral("submit_button"))->click();
        EXPECT_EQ(closed.size(), 1);
        // The form is deleted before the answer is awaited. The result must therefore reach the
        // classroom window without the form that sent the question.
        delete help;
        if (r.opens) {
            ASSERT_TRUE(
                KtVoTest::waitFor([&] { return window()->workOrderChat() != nullptr; }, 10000));
            EXPECT_EQ(window()->workOrderChat()->info().ticketId, 8);
            EXPECT_NE(window()->workOrderChat()->chatWidget(), nullptr);
        } else {
            ASSERT_TRUE(KtVoTest::waitFor([&] { return !toasts().isEmpty(); }, 10000));
            EXPECT_EQ(toasts(), QStringList{QString::fromUtf8(r.toast)});
            EXPECT_EQ(window()->workOrderChat(), nullptr);
        }
    }
}

TEST_F(SideActions, MediaChannelPausesNetworkDetection) {
    offlineWindow(Role::Teacher);
    CNetworkDetection* detection = CNetworkDetection::instance();
    using Access = KtVoCore::Internal::NetworkDetectionTestAccess;
    // Detection is set running first, so that the pause seen after joining is the effect of
    // joining. The last line pauses it again, which keeps probes from going on after the test.
    detection->pauseDetection(false);
    window()->onAgoraJoinChannel();
    EXPECT_TRUE(Access::isPaused(detection));
    window()->onAgoraLeaveChannel();
    EXPECT_FALSE(Access::isPaused(detection));
    detection->pauseDetection(true);
}

TEST_F(SideActions, LogoutClosesThePlayersAndLeavesForTheLogin) {
    offlineWindow(Role::Teacher);
    QSignalSpy quit(window(), &CAulinMainWindow::sigQuitClassroom);
    KtVoTest::LogCapture log;
    window()->onLogoutApp();
    ASSERT_EQ(quit.count(), 1);
    // The first argument false keeps the program running, and the third true marks a logout.
    // Together they take the user back to the login and do not end the client.
    EXPECT_FALSE(quit[0][0].toBool()) << "the client stays";
    EXPECT_TRUE(quit[0][2].toBool()) << "logged out";
    EXPECT_TRUE(window()->isQuitting());
    // Leaving the classroom lets the network probes resume, so they are paused here before the
    // test ends.
    CNetworkDetection::instance()->pauseDetection(true);
}
