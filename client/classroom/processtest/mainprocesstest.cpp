/*
 * Drives the classroom window by hand through numbered cases, each filling one part of it with
 * made-up data or calling a shared service. runCase checks the number and the window, then calls
 * the matching member function, so the cases themselves use the window unchecked. Parts of the
 * window that may be absent are tested for null in each case. Some cases move one step further on
 * each run and keep their position in counters shared by the whole process.
 */
#include "mainprocesstest.h"

#include "api/ktnetworkrequest.h"
#include "aulinmainwindow.h"
#include "cfacebeauty.h"
#include "chandsuptoolwidget.h"
#include "cktvoplayermanager.h"
#include "cmediaplayermanager.h"
#include "cobspushcontrol.h"
#include "core/records/praiseinfo.h"
#include "core/signaleventtype.h"
#include "cpkprogresswidget.h"
#include "crealtimevoicewidget.h"
#include "cstudentlistwidget.h"
#include "devicecheckforms.h"
#include "messagetip.h"
#include "records/grouprecords.h"
#include "session/ktvocore.h"
#include "voclientshell.h"

#include <QDebug>
#include <QFileInfo>
#include <QLabel>
#include <QSettings>
#include <QStringList>

namespace {

// The case counters live as long as the process, across windows.
int g_lessonStateStep = 0;
// Holds what toggleAiRecord last asked for, not what the recorder reports.
bool g_aiRecording = false;
// Runs from 0 to 4 and then starts over; showTips uses it both as an argument and to choose a
// sample.
int g_tipCount = 0;
// Index of the next entry in kStars, so it must stay below the length of that array.
int g_starStep = 0;

// Fixed test data of the test mode, group "login" of the program settings.
// Absent keys give empty texts: a case then has no address to use.
QString testSetting(const char* key) {
    // In an INI file the "login/" prefix selects the section [login].
    QSettings s(CKtVoCore::instance()->getLocalSettingsFilePath(), QSettings::IniFormat);
    return s.value(QStringLiteral("login/") + QLatin1String(key)).toString();
}

KtUserInfo testUser(int number, bool longName) {
    KtUserInfo user;
    user.userId = QString::number(number);
    // The id ends the name, so users stay distinguishable on screen even when they share the same
    // long text.
    user.name = (longName ? QStringLiteral("测试学员名字很长很长很长很长") : QStringLiteral("学员")) +
                user.userId;
    user.avatar = testSetting("test_avatar_url");
    user.role = QStringLiteral("STUDENT");
    user.online = true;
    return user;
}

}  // namespace

CMainProcessTest::CMainProcessTest(CAulinMainWindow* mainWindow)
    : QObject(mainWindow), m_mainWindow(mainWindow) {}

CMainProcessTest::~CMainProcessTest() = default;

void CMainProcessTest::runCase(int number) {
    using Case = void (CMainProcessTest::*)();
    // The position in this table is the case number: showBeautyPanel is 0, openClassTimer is 12
    // and runPlayerTest is 19. Inserting an entry shifts all later numbers. The table must hold
    // kCaseCount entries, since a missing one would be a null member pointer that the range check
    // lets through.
    static const Case cases[kCaseCount] = {
        &CMainProcessTest::showBeautyPanel,      &CMainProcessTest::showStudentTiles,
        &CMainProcessTest::stepLessonState,      &CMainProcessTest::showCover,
        &CMainProcessTest::fillGroups,           &CMainProcessTest::showVoiceUsers,
        &CMainProcessTest::simulateRecordedLesson, &CMainProcessTest::readRecordFileTime,
        &CMainProcessTest::toggleAiRecord,       &CMainProcessTest::showTips,
        &CMainProcessTest::openTestVideo,        &CMainProcessTest::cycleStars,
        &CMainProcessTest::openClassTimer,       &CMainProcessTest::queryTeacherProperties,
        &CMainProcessTest::setHandsUp,           &CMainProcessTest::praiseUsers,
        &CMainProcessTest::loadTestCourseware,   &CMainProcessTest::showPkProgress,
        &CMainProcessTest::openDeviceCheck,      &CMainProcessTest::runPlayerTest,
    };
    // Must come before the table is indexed.
    if (number < 0 || number >= kCaseCount || !m_mainWindow) return;
    qInfo() << "CMainProcessTest::runCase" << number;
    (this->*cases[number])();
}

void CMainProcessTest::showBeautyPanel() {
    auto* panel = new CfaceBeauty(m_mainWindow);
    // Closing the panel frees it; otherwise every run would leave one more hidden panel until the
    // window itself goes.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->show();
    panel->activateWindow();
}

void CMainProcessTest::showStudentTiles() {
    QList<KtUserInfo> users;
    // Makes the ids 0 to 5; the odd ones get the long name, so short and long names stand side by
    // side.
    for (int i = 0; i < 6; ++i) users.append(testUser(i, i % 2 == 1));
    m_mainWindow->updateStudentCameras(users, false, false);
}

void CMainProcessTest::stepLessonState() {
    static const char* const kStates[][2] = {
        {"PRE_LESSON", "LESSON_NOT_START"}, {"PRE_LESSON", "LESSON_STARTED"},
        {"IN_LESSON", "LESSON_NOT_START"},  {"IN_LESSON", "LESSON_STARTED"},
        {"AFTER_LESSON", "LESSON_STARTED"},
    };
    // With five states, runs one to five each apply one, the sixth only resets the counter and the
    // seventh applies the first state again.
    constexpr int kSteps = int(sizeof(kStates) / sizeof(kStates[0]));
    // The run after the last state only starts the walk again.
    if (g_lessonStateStep >= kSteps) {
        g_lessonStateStep = 0;
        return;
    }
    // A reference to the course record of the core, not a copy, so the change outlasts this case
    // and is seen by all code that reads the record.
    CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    course.progress = QLatin1String(kStates[g_lessonStateStep][0]);
    course.realmStage = QLatin1String(kStates[g_lessonStateStep][1]);
    ++g_lessonStateStep;
    if (QLabel* label = m_mainWindow->courseNameLabel())
        label->setText(course.progress + QLatin1Char('_') + course.realmStage);
    // Called last because it does not carry the new state: the record has to hold it already.
    m_mainWindow->lessonStateChange(false);
}

void CMainProcessTest::showCover() {
    m_mainWindow->showCoveredMsgWidget(5, QString());
}

void CMainProcessTest::fillGroups() {
    CStudentListWidget* list = m_mainWindow->studentListWidget();
    // Checked before any record is allocated, because without the list nobody would take them
    // over.
    if (!list) return;
    QList<StudentGroup> groups;
    // Counts on across the groups, so no id repeats: group 1 gets 100 to 105, group 2 gets 106 to
    // 111 and group 5 ends at 129.
    int id = 100;
    for (int g = 1; g <= 5; ++g) {
        StudentGroup group;
        group.seq = g;
        group.name = QStringLiteral("第%1组").arg(g);
        for (int i = 0; i < 6; ++i) {
            // The sixth student of each group has the long name.
            auto* user = new KtUserInfo(testUser(id++, i == 5));
            user->groupSeq = g;
            user->groupName = group.name;
            group.students.append(user);
        }
        groups.append(group);
    }
    // The list owns the records from here on.
    list->updateGroups(groups);
}

void CMainProcessTest::showVoiceUsers() {
    KtSimpleUserInfo voice;
    voice = testUser(1, false);
    voice.onRtVoice = true;
    // The widget is asked for only after this call, and the result is still checked, as there may
    // be none.
    m_mainWindow->createRealTimeVoiceWidget();
    CRealTimeVoiceWidget* widget = m_mainWindow->realTimeVoiceWidget();
    if (!widget) return;
    widget->updateVoiceUsers({voice});
    widget->show();
    m_mainWindow->lowerToolWindows();
}

void CMainProcessTest::simulateRecordedLesson() {
    CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    // The record is filled before the event is handed over, because the event comes with an empty
    // text and a null record.
    course.playType = 1;
    course.aiLiveMeta.recordDegree = QStringLiteral("INTACT_RECORD");
    course.aiLiveMeta.liveVideoUrl = testSetting("test_video_url");
    m_mainWindow->handleRecordResponse(SignalEventType::IMITATION_LIVE_META_ACK, QString(), 0,
                                       nullptr);
}

void CMainProcessTest::readRecordFileTime() {
    const QString file = testSetting("test_record_file");
    if (file.isEmpty()) {
        qWarning() << "CMainProcessTest: no test record file set (login/test_record_file)";
        return;
    }
    qint64 startMs = 0;
    qint64 endMs = 0;
    // The INI file is looked for beside the record file: /a/b/x.mp4 leads to /a/b/record.ini.
    const QString ini = QFileInfo(file).absolutePath() + QStringLiteral("/record.ini");
    // Both times start at 0, so the log line below prints defined numbers even if the read fails
    // and leaves them alone.
    const bool read = getAiRecordFileTime(file, ini, startMs, endMs);
    qInfo() << "CMainProcessTest: record file time" << read << startMs << endMs;
}

void CMainProcessTest::toggleAiRecord() {
    if (g_aiRecording)
        CObsPushControl::instance()->stopAiLessonRecord();
    else
        CObsPushControl::instance()->startAiLessonRecord();
    // Flips after the request whatever came of it, so runs strictly alternate between start and
    // stop.
    g_aiRecording = !g_aiRecording;
}

void CMainProcessTest::showTips() {
    // The tip gets the counter before the step, the web toast below uses it after. From 0 the tip
    // gets 0 and the first sample follows; from 3 the tip gets 3, the counter becomes 4 and no
    // sample is shown.
    if (CMessageTip* tip = m_mainWindow->messageTip())
        tip->showTip(QStringLiteral("测试提示"), m_mainWindow, true, g_tipCount);
    g_tipCount = g_tipCount >= 4 ? 0 : g_tipCount + 1;
    static const char* const kSamples[] = {
        R"({"msgType":"Error","msgText":"test","msgPos":"Top"})",
        R"({"msgType":"Tips","msgText":"test","msgPos":"Center"})",
        R"({"msgType":"Tips","msgText":"test","msgPos":"Bottom"})",
    };
    // Only 1 to 3 have a sample, so of five runs in a row three show a web toast; the check also
    // keeps the index within 0 to 2.
    if (g_tipCount >= 1 && g_tipCount <= 3)
        VoClientGlobal::showWebToast(QString::fromUtf8(kSamples[g_tipCount - 1]));
}

void CMainProcessTest::openTestVideo() {
    CCoursewareWidget* courseware = m_mainWindow->coursewareWidget();
    if (!courseware) return;
    MediaInfo media;
    media.mediaId = QStringLiteral("126");
    media.mediaUrl = testSetting("test_video_url");
    media.mediaName = QStringLiteral("test video");
    media.width = 160;
    media.height = 90;
    media.paused = false;
    media.spareNumber = 2;
    // The courseware area in global coordinates: its top-left corner is mapped to the screen, its
    // size taken as it is.
    const QRect area(courseware->mapToGlobal(QPoint(0, 0)), courseware->size());
    CMediaPlayerManager::instance()->openMediaFromSignal(media, area, m_mainWindow, true);
}

void CMainProcessTest::cycleStars() {
    static const QStringList kStars[] = {
        {QStringLiteral("SIGN_ON_STAR")},
        {QStringLiteral("SIGN_ON_STAR"), QStringLiteral("PRAISE_STAR")},
        {QStringLiteral("SIGN_ON_STAR"), QStringLiteral("PRAISE_STAR"), QStringLiteral("COIN_STAR")},
        {QStringLiteral("PRAISE_STAR"), QStringLiteral("COIN_STAR")},
    };
    constexpr int kSteps = int(sizeof(kStars) / sizeof(kStars[0]));
    // Only a student's personal panel shows them; the step says what it gave.
    qInfo().noquote() << "CMainProcessTest: stars" << kStars[g_starStep].join(QLatin1Char('|'));
    if (CStudentListWidget* list = m_mainWindow->studentListWidget())
        list->updateStarInfo(kStars[g_starStep]);
    // Moves on even when there is no student list; after index 3 the walk returns to 0.
    g_starStep = (g_starStep + 1) % kSteps;
}

void CMainProcessTest::openClassTimer() {
    m_mainWindow->onUserTimer();
}

void CMainProcessTest::queryTeacherProperties() {
    if (CKtNetworkRequest* request = CKtNetworkRequest::instance())
        request->queryCommonTeacherProperties();
}

void CMainProcessTest::setHandsUp() {
    if (CHandsupToolWidget* handsUp = m_mainWindow->handsUpToolWidget())
        handsUp->setHandsUpCount(2, 10);
}

void CMainProcessTest::praiseUsers() {
    auto* praise = new PraiseInfo;
    praise->praiseType = QStringLiteral("0");
    // These ids are among the users that showStudentTiles creates, so running that case first
    // gives the window users that match.
    for (const char* id : {"1", "2", "3"}) {
        PraiseUserInfo user;
        user.userId = QLatin1String(id);
        praise->praiseInfos.append(user);
    }
    // The praise as the server's event: the lesson handler shows it and the
    // chain frees the record.
    m_mainWindow->onSignalResponse(SignalEventType::PRAISE, QString(), 0, praise);
}

void CMainProcessTest::loadTestCourseware() {
    CCoursewareWidget* courseware = m_mainWindow->coursewareWidget();
    if (!courseware) return;
    const QString url = testSetting("test_courseware_url");
    // An empty address only skips the loading; the widget is still narrowed and shown.
    if (url.isEmpty())
        qWarning() << "CMainProcessTest: no test courseware page set (login/test_courseware_url)";
    else
        courseware->loadUrl(url);
    // Each run takes another 100 pixels off the current width and stops at 0: 250 becomes 150,
    // then 50, then 0.
    courseware->resize(qMax(0, courseware->width() - 100), courseware->height());
    courseware->show();
}

void CMainProcessTest::showPkProgress() {
    // The window is the parent and so owns the widget; nothing here deletes it earlier.
    auto* progress = new CPkProgressWidget(500, 80, m_mainWindow);
    progress->move(150, 150);
    progress->show();
}

void CMainProcessTest::openDeviceCheck() {
    auto* check = new CDeviceDetectWidget(0, true, m_mainWindow);
    // The signal comes from the widget itself, so deletion waits for the event loop and does not
    // pull the object away during its own signal.
    connect(check, &CDeviceDetectWidget::sigCloseDeviceDetect, check, &QObject::deleteLater);
    check->show();
}

void CMainProcessTest::runPlayerTest() {
    // Works on the shared player manager and takes nothing from the window.
    CKtVoPlayerManager::instance()->TestCase_3();
}
