// The developer test hook: only the test mode's device button makes it, once;
// its cases reach the classroom and its neighbours with local test data
// only. Each case runs in a process of its own (the counters are the
// process's).
#include "classroomtest.h"

#include "ccameradisplaywidget.h"
#include "ccoursewarewidget.h"
#include "cfacebeauty.h"
#include "chandsuptoolwidget.h"
#include "cktvoplayermanager.h"
#include "cmediaplayermanager.h"
#include "cstudentlistwidget.h"
#include "cpkprogresswidget.h"
#include "crealtimevoicewidget.h"
#include "ctimermanager.h"
#include "devicecheckforms.h"
#include "mainprocesstest.h"
#include "messagetip.h"
#include "session/ktvocore.h"
#include "widgettest.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QUrl>

using namespace ClassroomTest;

class MainProcessTest : public ClassroomFixture {
protected:
    void TearDown() override {
        CMediaPlayerManager::instance()->closeClassPlayers();
        // The player test's players are top-level widgets of the manager:
        // they go through it, before the base deletes top-level widgets.
        dropWindow();
        CKtVoPlayerManager::instance()->clearPlayers();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ClassroomFixture::TearDown();
    }

    // The program settings of the test mode: the hook's addresses on the
    // loopback service.
    void writeTestSettings() {
        const QString path = CKtVoCore::instance()->getLocalSettingsFilePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSettings s(path, QSettings::IniFormat);
        s.setValue(QStringLiteral("login/use_config_login_for_test"), true);
        s.setValue(QStringLiteral("login/test_avatar_url"), http->url(QStringLiteral("/avatar.png")));
        s.setValue(QStringLiteral("login/test_video_url"), http->url(QStringLiteral("/lesson.mp4")));
        s.setValue(QStringLiteral("login/test_courseware_url"),
                   http->url(QStringLiteral("/courseware.html")));
        const QString record = QFileInfo(path).absolutePath() + QStringLiteral("/record/ai.mp4");
        s.setValue(QStringLiteral("login/test_record_file"), record);
        QDir().mkpath(QFileInfo(record).absolutePath());
        QFile file(record);
        if (file.open(QIODevice::WriteOnly)) file.write("recorded");
    }

    // A teacher's window in the test mode, its hook made by the device button.
    CMainProcessTest* testModeWindow() {
        EXPECT_TRUE(startHttp());
        writeTestSettings();
        beforeWindow = [] { CKtVoCore::instance()->m_loginInfo.useConfigLoginForTest = true; };
        makeWindow(Role::Teacher);
        window()->show();
        window()->deviceButton()->click();
        return window()->processTest();
    }
};

TEST_F(MainProcessTest, OutsideTestModeTheButtonMakesNoHook) {
    makeWindow(Role::Teacher, Lesson::Small, /*network=*/false);
    window()->show();
    KtVoTest::LogCapture log;
    window()->deviceButton()->click();
    window()->deviceButton()->click();
    EXPECT_EQ(window()->processTest(), nullptr);
    EXPECT_TRUE(window()->findChildren<CMainProcessTest*>().isEmpty());
    EXPECT_FALSE(log.all().join('\n').contains(QStringLiteral("CMainProcessTest")));
}

// One hook per window; every press runs case 1: six real student tiles on
// the stage row, with the test users' names, avatar and online state.
TEST_F(MainProcessTest, TestModeButtonMakesOneHookAndShowsSixUsers) {
    CMainProcessTest* hook = testModeWindow();
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(hook->parent(), window());
    const QString avatar = http->url(QStringLiteral("/avatar.png"));
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        if (press == 1) window()->deviceButton()->click();
        EXPECT_EQ(window()->processTest(), hook);
        EXPECT_EQ(window()->findChildren<CMainProcessTest*>().size(), 1);
        const QList<CCameraDisplayWidget*> tiles = window()->studentCameras();
        ASSERT_EQ(tiles.size(), 6) << "a second press shows the same six, once";
        QSet<QString> names;
        for (int i = 0; i < tiles.size(); ++i) {
            CCameraDisplayWidget* tile = tiles.at(i);
            ASSERT_NE(tile, nullptr);
            const KtUserInfo& user = tile->userInfo();
            EXPECT_EQ(user.userId, QString::number(i));
            EXPECT_TRUE(tile->isStudentTile());
            EXPECT_EQ(tile->positionKind(), 0) << "the stage row";
            EXPECT_TRUE(user.online);
            EXPECT_TRUE(user.name.endsWith(user.userId)) << user.name.toStdString();
            EXPECT_EQ(user.avatar, avatar);
            EXPECT_EQ(tile->parentWidget(), window());
            names.insert(user.name);
        }
        EXPECT_EQ(names.size(), 6);
    }
}

// Five runs walk the lesson states, the sixth only starts the walk again.
TEST_F(MainProcessTest, CaseTwoSixTimesEndsWhereItBegan) {
    CMainProcessTest* hook = testModeWindow();
    ASSERT_NE(hook, nullptr);
    CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    const QStringList expected = {
        "PRE_LESSON_LESSON_NOT_START", "PRE_LESSON_LESSON_STARTED", "IN_LESSON_LESSON_NOT_START",
        "IN_LESSON_LESSON_STARTED",    "AFTER_LESSON_LESSON_STARTED",
    };
    for (int run = 0; run < 6; ++run) {
        KtVoTest::LogCapture log;
        hook->runCase(2);
        const QString state = course.progress + QLatin1Char('_') + course.realmStage;
        const QString shown = window()->courseNameLabel()->text();
        // The window follows each step; the sixth run leaves it alone.
        EXPECT_EQ(log.count(QStringLiteral("lessonStateChange -> ")), run < 5 ? 1 : 0) << run;
        if (run < 5) {
            EXPECT_EQ(state, expected.at(run)) << run;
            EXPECT_EQ(shown, expected.at(run)) << run;
        } else {
            EXPECT_EQ(state, expected.last());
            EXPECT_EQ(shown, expected.last());
        }
    }
    hook->runCase(2);
    EXPECT_EQ(course.progress + QLatin1Char('_') + course.realmStage, expected.first());
}

// The praise record goes to the window and is freed there, once.
TEST_F(MainProcessTest, CaseFifteenFreesItsRecord) {
    CMainProcessTest* hook = testModeWindow();
    ASSERT_NE(hook, nullptr);
    hook->runCase(15);
    EXPECT_EQ(freedCount(SignalEventType::PRAISE), 1);
    EXPECT_EQ(freedTotal(), 1);
}

// Each case reaches the part of the classroom it drives.
TEST_F(MainProcessTest, CasesReachWhatTheyDrive) {
    CMainProcessTest* hook = testModeWindow();
    ASSERT_NE(hook, nullptr);
    struct Row {
        int number;
        std::function<bool()> reached;
    };
    CCoursewareWidget* courseware = window()->coursewareWidget();
    const int coursewareWidth = courseware->width();
    const QString page = http->url(QStringLiteral("/courseware.html"));
    int requestsBefore = 0;
    int playersBefore = 0;
    KtVoTest::LogCapture log;
    const CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    const Row rows[] = {
        {0, [&] { return !window()->findChildren<CfaceBeauty*>().isEmpty(); }},
        {3, [&] { return coverKind() == 5; }},
        {4,
         [&] {
             // Merged into the list: its 30 users, six in each of the five groups.
             CStudentListWidget* list = window()->studentListWidget();
             for (int id = 100; id < 130; ++id)
                 if (!list->findUser(QString::number(id))) return false;
             int named = 0;
             for (const StudentGroup& g : list->groups())
                 if (g.name == QStringLiteral("第%1组").arg(g.seq)) ++named;
             return named >= 5;
         }},
        {5,
         [&] {
             CRealTimeVoiceWidget* voice = window()->realTimeVoiceWidget();
             return voice && !voice->isHidden() && voice->findVoiceItem(QStringLiteral("1"));
         }},
        // The recorded lesson's answer goes through the record handler.
        {6,
         [&] {
             return course.playType == 1 &&
                    course.aiLiveMeta.recordDegree == QLatin1String("INTACT_RECORD") &&
                    course.aiLiveMeta.liveVideoUrl == http->url(QStringLiteral("/lesson.mp4")) &&
                    (log.contains(QStringLiteral("==use agora player")) ||
                     log.contains(QStringLiteral("==use qtav player")));
         }},
        {7, [&] { return log.contains(QStringLiteral("CMainProcessTest: record file time true")); }},
        {8, [&] { return log.contains(QStringLiteral("==startAiLessonRecord file path")); }},
        // The tip and, on its first run, the page's error toast sample.
        {9,
         [&] {
             bool sample = false;
             for (QWidget* w : QApplication::allWidgets())
                 if (auto* tip = qobject_cast<CMessageTip*>(w))
                     sample = sample || (tip->isVisible() && tip->textLabel() &&
                                         tip->textLabel()->text() == QLatin1String("test"));
             return window()->messageTip() && window()->messageTip()->isVisible() && sample;
         }},
        {10, [&] { return CMediaPlayerManager::instance()->classVideoPlayer() != nullptr; }},
        // A teacher's list has no personal panel: the stars change nothing there.
        {11,
         [&] {
             return log.contains(QStringLiteral("CMainProcessTest: stars SIGN_ON_STAR")) &&
                    log.lines().filter(QStringLiteral("student list: hideStars")).isEmpty();
         }},
        {12, [&] { return CTimerManager::instance()->window() != nullptr; }},
        {13, [&] { return http->waitForRequests(requestsBefore + 1, KtVoTest::scaledMs(5000)); }},
        {14,
         [&] {
             CHandsupToolWidget* hands = window()->handsUpToolWidget();
             return hands && hands->getHandsUpCount() == 2 && hands->totalCount() == 10 &&
                    hands->pushButton()->textLabel()->text() == QLatin1String("2/2");
         }},
        {16,
         [&] {
             return coursewarePage()->loadedUrls().contains(page) &&
                    courseware->width() == coursewareWidth - 100 && courseware->isVisible();
         }},
        // The score bar over the window, its clock not yet started.
        {17,
         [&] {
             const QList<CPkProgressWidget*> bars = window()->findChildren<CPkProgressWidget*>();
             return bars.size() == 1 && bars.first()->isVisible() &&
                    bars.first()->geometry() == QRect(150, 150, 500, 80) &&
                    bars.first()->timeLabel()->text() == QLatin1String("00:00") &&
                    !bars.first()->timer().isActive();
         }},
        {18, [&] { return WidgetTest::liveWidgets<CDeviceDetectWidget>() == 1; }},
        {19, [&] { return CKtVoPlayerManager::instance()->players().size() == playersBefore + 6; }},
    };
    for (const Row& row : rows) {
        requestsBefore = http->requests().size();
        playersBefore = CKtVoPlayerManager::instance()->players().size();
        hook->runCase(row.number);
        EXPECT_TRUE(row.reached()) << "case " << row.number << "\n"
                                   << log.text().toStdString();
    }
    // The alternating and cycling cases go on with their next step.
    hook->runCase(8);
    hook->runCase(11);
    EXPECT_TRUE(log.contains(QStringLiteral("==stopAiLessonRecord")));
    EXPECT_TRUE(
        log.contains(QStringLiteral("CMainProcessTest: stars SIGN_ON_STAR|PRAISE_STAR")));
    // The device check's close lets it go.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* check = qobject_cast<CDeviceDetectWidget*>(w)) check->close();
    for (CDeviceDetectWidget* check : window()->findChildren<CDeviceDetectWidget*>()) check->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WidgetTest::liveWidgets<CDeviceDetectWidget>(), 0);
    // Out of range: nothing runs.
    KtVoTest::LogCapture outOfRange;
    hook->runCase(-1);
    hook->runCase(CMainProcessTest::kCaseCount);
    EXPECT_EQ(outOfRange.count(QStringLiteral("CMainProcessTest::runCase")), 0);
}

// Every case run in a row: whatever address it hands on is a local file or
// the loopback service.
TEST_F(MainProcessTest, NoRequestLeavesTheLoopback) {
    CMainProcessTest* hook = testModeWindow();
    ASSERT_NE(hook, nullptr);
    KtVoTest::LogCapture log;
    for (int n = 0; n < CMainProcessTest::kCaseCount; ++n) hook->runCase(n);
    pump(KtVoTest::scaledMs(300));
    QStringList urls;
    const QRegularExpression url(QStringLiteral("(https?|wss?)://[^\\s\"',)]+"));
    for (const QString& line : log.all()) {
        auto it = url.globalMatch(line);
        while (it.hasNext()) urls.append(it.next().captured(0));
    }
    for (const QString& u : urls)
        EXPECT_EQ(QUrl(u).host(), QStringLiteral("127.0.0.1")) << u.toStdString();
    for (const QJsonValue& request : http->requests())
        EXPECT_FALSE(request.toObject().isEmpty());
}
