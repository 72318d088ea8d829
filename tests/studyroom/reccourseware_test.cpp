// The recorded-lesson room's courseware, document tabs and tools: the window
// in the session's test mode (no room entered), driven through its slots and
// the bar's signals, the device report at the loopback service.
#include "aulinstudyroomwindow.h"
#include "recroomtest.h"
#include "api/ktnetworkrequest.h"
#include "canswermachinemanager.h"
#include "cktagoracontrol.h"
#include "ccoursewarebtn.h"
#include "ccoursewarewidget.h"
#include "caudioplayerwidget.h"
#include "cmediaplayermanager.h"
#include "cvideoplayerwidget.h"
#include "cpalettewidget.h"
#include "ctimermanager.h"
#include "httpservice.h"
#include "ktstore.h"
#include "logcapture.h"
#include "pagesinkrecorder.h"
#include "session/ktvocore.h"
#include "toastmessage.h"
#include "tracking/trackreporter.h"
#include "uifeatures.h"
#include "widgettest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The name is derived from the id. The time ranks open documents: among several, the tests expect
// the one with the largest currentTime to be the active tab. With "b" at 100 and "a" at 200, "a"
// is active.
CourseWareForTeacher document(const QString& id, bool open = false, qint64 time = 0) {
    CourseWareForTeacher d;
    d.lesHash = id;
    d.name = QStringLiteral("文档") + id;
    d.current = open;
    d.currentTime = time;
    return d;
}

// Tests write the course list into the core singleton, then emit one of the bar's signals or call
// a window slot, and read the outcome from tabs, toasts, the log or the loopback service. Because
// the core, the managers and the tracker outlive each test, SetUp sets the values used here and
// TearDown clears the list, the exam status, the role and the test login flag.
class RecCourseware : public ::testing::Test {
protected:
    void SetUp() override {
        WebPanelsTest::PageSinkRecorder::install();
        // Capturing starts before the window is made, so lines logged by its constructor are
        // included.
        relog();
        // The service has to be listening before its address goes into the configuration. If this
        // assertion fails, gtest skips the test body but still runs TearDown, where resetting the
        // still empty pointers does nothing.
        ASSERT_TRUE(service.start()) << service.errorString().toStdString();
        CKtVoCore* core = CKtVoCore::instance();
        core->m_appConfig.urls.apiUrl = service.url(QStringLiteral("/vo-api"));
        core->m_courseWareInfo.clear();
        core->m_classroomExam.status = 0;
        core->m_loginInfo.selfUser.role = QStringLiteral("TEACHER");
        core->m_loginInfo.useConfigLoginForTest = true;
        // No test sends a course request through this object. It is here so that its
        // sigCourseRequestFinished can be emitted by hand.
        api = std::make_unique<CKtNetworkRequest>();
        CTrackReporter::instance()->init(QStringLiteral("vo-test"), QString());
        CTrackReporter::instance()->stop();
        // The result is dropped on purpose: events stored earlier must not be counted as the
        // test's own.
        RecRoomTest::takeTracked();
        // The window comes last, when the role, the empty course list, the test login flag and the
        // service address are already in place.
        room = std::make_unique<CAulinStudyRoomWindow>();
        room->resize(1600, 900);
    }
    void TearDown() override {
        // Tool windows are closed through their managers while the room still exists. The room
        // then goes before the request object, with the event queue flushed between the two.
        CAnswerMachineManager::instance()->closeQuestionSetting();
        CAnswerMachineManager::instance()->releaseAnswerResult();
        CTimerManager::instance()->closeTimer();
        room.reset();
        WidgetTest::flushEvents();
        api.reset();
        CKtVoCore* core = CKtVoCore::instance();
        core->m_courseWareInfo.clear();
        core->m_classroomExam.status = 0;
        core->m_loginInfo.selfUser.role.clear();
        core->m_loginInfo.useConfigLoginForTest = false;
        // The capture ends only after the room is gone, so it also covers the window's
        // destruction.
        log.reset();
        WebPanelsTest::PageSinkRecorder::uninstall();
    }
    // One capture at a time: the old one goes before the new one starts.
    void relog() {
        // Without this reset, the assignment below would construct the new capture first and
        // destroy the old one afterwards, leaving both alive for a moment.
        log.reset();
        log = std::make_unique<KtVoTest::LogCapture>();
    }
    // This is a reference to the core's own data, not a copy. Writing to it tells nobody, so a
    // test has to emit a signal or call a slot before it can expect the window to follow.
    static CourseWareInfo& ware() { return CKtVoCore::instance()->m_courseWareInfo; }
    // The ids come in sorted order, which is not the order of the tabs on the screen, so expected
    // lists are written sorted.
    QStringList tabIds() const { return room->coursewareButtons().keys(); }
    // Gives the first tab flagged active, going by id order, or a null string when there is no tab
    // or none is active.
    QString activeTab() const {
        for (CCoursewareBtn* t : room->coursewareButtons())
            if (t->activeFlag()) return t->id();
        return QString();
    }
    // The index counts places on the screen, not sorted ids. With the container at (80, 60) and a
    // tab of 35 x 170, index 1 gives (45, 60 + 173 + 10) = (45, 243). At least one tab must exist,
    // since the size is read from the first. Nothing is clamped here, so it only suits a container
    // whose tabs fit in the window.
    QPoint expectedTab(int index) const {
        const QRect c = room->coursewareContainer()->geometry();
        const CCoursewareBtn* t = room->coursewareButtons().first();
        return QPoint(c.left() - t->width(), c.top() + (t->height() + 3) * index + 10);
    }
    // Opens a document the way the bar's course list does.
    void openDocument(const QString& id, qint64 time) {
        // Every entry with this id is opened. An unknown id changes nothing, but the signal below
        // is still sent.
        for (CourseWareForTeacher& d : ware().documents)
            if (d.lesHash == id) {
                d.current = true;
                d.currentTime = time;
            }
        emit room->paletteWidget()->CoursewareInfoUpdate();
        WidgetTest::flushEvents();
    }
    // Looks through all descendants of the given widget for a label that contains the text, so a
    // part of the message is enough. A toast left from an earlier step still counts as long as the
    // object exists.
    static bool toastShown(QWidget* over, const QString& text) {
        for (CToastMessage* t : over->findChildren<CToastMessage*>())
            for (QLabel* l : t->findChildren<QLabel*>())
                if (l->text().contains(text)) return true;
        return false;
    }

    KtVoTest::HttpService service;
    std::unique_ptr<CKtNetworkRequest> api;
    std::unique_ptr<KtVoTest::LogCapture> log;
    std::unique_ptr<CAulinStudyRoomWindow> room;
};

TEST_F(RecCourseware, DefaultCourseByRoleAndResources) {
    struct Row {
        const char* name;
        const char* role;
        bool orx;
        int documents;
        int type;
    };
    // Expected types: 0 when a teacher has orx content, even if there are documents too; 1 when
    // there are only documents; 2 when there is neither. Other roles get no default course and
    // stay at -1, whatever resources are listed.
    const Row rows[] = {
        {"teacher with orx and documents", "TEACHER", true, 2, 0},
        {"teacher with documents", "TEACHER", false, 2, 1},
        {"teacher with neither", "TEACHER", false, 0, 2},
        {"student", "STUDENT", true, 2, -1},
        {"tutor", "TUTOR", false, 2, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CKtVoCore::instance()->m_loginInfo.selfUser.role = QString::fromLatin1(r.role);
        ware().clear();
        // Starts away from 1, so that the return to the first page is visible when the orx course
        // is chosen.
        ware().orxInfo.page = 5;
        if (r.orx) ware().orxInfo.content = QStringLiteral("<orx/>");
        for (int i = 0; i < r.documents; ++i) ware().documents << document(QString::number(i + 1));
        // Clears the type left by the previous row, which could otherwise satisfy this row's
        // expectation by itself.
        room->paletteWidget()->setOrxCourseType(CPaletteWidget::NoCourse, false);
        room->onLoadDefaultCourse();
        EXPECT_EQ(room->paletteWidget()->orxCourseType(), r.type);
        if (r.type == 0) EXPECT_EQ(ware().orxInfo.page, 1);
        // The guard keeps first() and last() off an empty list. Two documents are used so that
        // first and last differ: only type 1 opens the first one, with time 1, and the last stays
        // closed.
        if (r.documents) {
            EXPECT_EQ(ware().documents.first().current, r.type == 1);
            EXPECT_EQ(ware().documents.first().currentTime, r.type == 1 ? 1 : 0);
            EXPECT_FALSE(ware().documents.last().current);
        }
    }
    // The requested course goes to the page once per request flag.
    CKtVoCore::instance()->m_loginInfo.selfUser.role = QStringLiteral("TEACHER");
    // The spy is created after the rows, so it counts only the two loads below.
    QSignalSpy sent(room.get(), &CAulinStudyRoomWindow::sigSendOrxMessage);
    ware().resourceQueryPending = true;
    room->onLoadDefaultCourse();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0][0].toString(), QStringLiteral("COURSE_EVENT"));
    // Built after the slot has run, so it describes the course that was just chosen. The message
    // is compared as text, hence the compact form.
    const QByteArray course =
        QJsonDocument(QJsonObject::fromVariantMap(CKtVoCore::instance()->GetCourseInfo()))
            .toJson(QJsonDocument::Compact);
    EXPECT_EQ(sent[0][1].toString(), QString::fromUtf8(course));
    EXPECT_FALSE(ware().resourceQueryPending);
    // The first load cleared the flag, so this one chooses a course again but sends nothing, and
    // the count stays at 1.
    room->onLoadDefaultCourse();
    EXPECT_EQ(sent.size(), 1);
}

// Runs the same arrival with no documents and with three. The bar's signals and the course type
// are checked straight after the emit, while the device report has to be waited for because it
// travels over HTTP.
TEST_F(RecCourseware, ResourcesArriveReportDevicesAndTrack) {
    CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("IN_LESSON");
    for (const int documents : {0, 3}) {
        SCOPED_TRACE(documents);
        ware().clear();
        for (int i = 0; i < documents; ++i) ware().documents << document(QString::number(i + 1));
        // New spies in each round keep the expected counts at one or zero instead of adding up.
        QSignalSpy shown(room->paletteWidget(), &CPaletteWidget::sigShowPptBtn);
        QSignalSpy hidden(room->paletteWidget(), &CPaletteWidget::sigHidePptBtn);
        // Marks where this round's requests begin, so the report of the first round is not taken
        // for that of the second.
        const int before = service.requests().size();
        emit api->sigCourseRequestFinished();
        EXPECT_EQ(shown.size(), documents ? 1 : 0);
        EXPECT_EQ(hidden.size(), documents ? 0 : 1);
        EXPECT_EQ(room->paletteWidget()->orxCourseType(), documents ? 1 : 2);
        ASSERT_TRUE(WidgetTest::waitUntil([&] { return service.requests().size() > before; }, 5000));
        const QJsonObject push = service.requests(before).first().toObject();
        EXPECT_TRUE(push.value("path").toString().endsWith("/vo-device/device/pushDeviceInfo"))
            << push.value("path").toString().toStdString();
        const QString body = push.value("body").toString();
        CKtAgoraControl* agora = CKtAgoraControl::instance();
        // Device names depend on the machine running the test. An empty one would be found in any
        // body and prove nothing, so it is skipped.
        for (const QString& part : {agora->getCurCameraName(), agora->getCurMicName(),
                                    agora->getCurSpeakerName()})
            if (!part.isEmpty()) EXPECT_TRUE(body.contains(part)) << body.toStdString();
        // Taking the events also empties the store, so the second round finds only its own and its
        // DocCnt must read "3", not "0".
        const auto events = RecRoomTest::takeTracked();
        bool tracked = false;
        for (const auto& e : events)
            if (e.eid == QLatin1String("lcsfi")) {
                tracked = true;
                EXPECT_EQ(e.params.value("courseProcess"), QStringLiteral("IN_LESSON"));
                EXPECT_EQ(e.params.value("DocCnt"), QString::number(documents));
            }
        EXPECT_TRUE(tracked);
    }
}

// One long scenario: each step starts from the tabs and times the previous one left, so steps
// can't be reordered or removed alone.
TEST_F(RecCourseware, DocumentTabs) {
    room->show();
    room->coursewareContainer()->move(80, 60);
    // The default course opens the first document without a tab.
    ware().documents = {document("b", true, 100), document("a"), document("c")};
    ware().whiteboardType = 1;
    // A second document opened: a tab for each open one.
    openDocument("a", 200);
    ASSERT_EQ(tabIds(), QStringList({"a", "b"}));
    EXPECT_EQ(activeTab(), QStringLiteral("a"));
    const auto tabs = room->coursewareButtons();
    // Tabs sorted by id; placed in the order they were made.
    EXPECT_EQ(tabs.value("b")->pos(), expectedTab(0));
    EXPECT_EQ(tabs.value("a")->pos(), expectedTab(1));

    // A click sets the open time, tracks and tells the bar.
    RecRoomTest::takeTracked();
    QTest::mouseClick(tabs.value("b"), Qt::LeftButton, {}, QPoint(10, 100));
    EXPECT_EQ(activeTab(), QStringLiteral("b"));
    // "b" was opened at 100 and "a" at 200. The click must give "b" a time above 200, or "a" would
    // still rank as the latest.
    EXPECT_GT(ware().documents[0].currentTime, 200);
    bool tracked = false;
    for (const auto& e : RecRoomTest::takeTracked())
        if (e.eid == QLatin1String("oflimare")) tracked = e.params.value("id") == "b";
    EXPECT_TRUE(tracked);

    // The course type decides visibility.
    ware().whiteboardType = 2;
    emit room->paletteWidget()->OrxCourseTypeChanged(2, false);
    // Type 2 only hides the tabs. They stay in the map, and the same ones are visible again once
    // the type is back at 1.
    for (CCoursewareBtn* t : room->coursewareButtons()) EXPECT_FALSE(t->isVisible());
    ware().whiteboardType = 1;
    room->onCoursewareLayoutChange();
    for (CCoursewareBtn* t : room->coursewareButtons()) EXPECT_TRUE(t->isVisible());

    // Three open, one closed: the rest re-placed, the latest active.
    openDocument("c", 50);
    ASSERT_EQ(tabIds(), QStringList({"a", "b", "c"}));
    room->onCoursewareClose("b");
    ASSERT_EQ(tabIds(), QStringList({"a", "c"}));
    EXPECT_EQ(room->coursewareButtons().value("a")->pos(), expectedTab(0));
    EXPECT_EQ(room->coursewareButtons().value("c")->pos(), expectedTab(1));
    // "c" was opened last but with time 50, against 200 for "a". The time decides which tab takes
    // over, not the order of opening.
    EXPECT_EQ(activeTab(), QStringLiteral("a"));
    EXPECT_FALSE(ware().documents[0].current);

    // Closing one of two removes both and the course-type connections, then
    // the bar hears of the closed one.
    QSignalSpy courses(room->paletteWidget(), &CPaletteWidget::sendOrxMessage);
    // The tab itself emits the close signal, so the guarded pointer is checked for null only after
    // the events are flushed, when a deferred deletion has been carried out.
    QPointer<CCoursewareBtn> c = room->coursewareButtons().value("c");
    emit c->sigClose(QStringLiteral("c"));
    EXPECT_TRUE(tabIds().isEmpty());
    WidgetTest::flushEvents();
    EXPECT_TRUE(c.isNull());
    EXPECT_FALSE(ware().documents[2].current);
    ware().whiteboardType = 2;
    relog();
    emit room->paletteWidget()->OrxCourseTypeChanged(2, false);
    EXPECT_TRUE(tabIds().isEmpty());
}

// The plain position is the container's left edge minus the tab's width, and its top plus 173 for
// each index plus 10: here 80 - 35 = 45 and 60 + 10 = 70. The result is then moved so that the
// whole tab lies inside the window.
TEST_F(RecCourseware, TabPositionStaysInsideTheWindow) {
    const QRect window(0, 0, 1600, 900);
    const QSize tab(35, 170);
    EXPECT_EQ(CAulinStudyRoomWindow::tabPosition(QRect(80, 60, 1000, 600), tab, 0, window),
              QPoint(45, 70));
    EXPECT_EQ(CAulinStudyRoomWindow::tabPosition(QRect(80, 60, 1000, 600), tab, 2, window),
              QPoint(45, 60 + 173 * 2 + 10));
    // Off the window, or the thousandth tab: still inside.
    EXPECT_EQ(CAulinStudyRoomWindow::tabPosition(QRect(-5000, -5000, 10, 10), tab, 0, window),
              QPoint(0, 0));
    // Unclamped, y would be 60 + 173 * 1000 + 10 = 173070. It stops at 730, where the tab's lower
    // edge meets the window's.
    EXPECT_EQ(CAulinStudyRoomWindow::tabPosition(QRect(80, 60, 1000, 600), tab, 1000, window),
              QPoint(45, 900 - 170));
    // A null rectangle gives x = 0 - 35, raised to 0, while y = 10 already fits.
    EXPECT_EQ(CAulinStudyRoomWindow::tabPosition(QRect(), tab, 0, window), QPoint(0, 10));
}

TEST_F(RecCourseware, BadCourseListsAreLoggedWithoutCrash) {
    room->show();
    struct Row {
        const char* name;
        QList<CourseWareForTeacher> documents;
        // Null means that no particular log line is expected.
        const char* logged;
        int tabs;
    };
    QList<CourseWareForTeacher> many;
    // Padding to five digits, as in "00007", makes the sorted order of the ids match their numeric
    // order. The times rise with the index.
    for (int i = 0; i < 1000; ++i) many << document(QStringLiteral("%1").arg(i, 5, 10, QChar('0')), true, i);
    // A repeated id yields one tab, so x, x, y gives 2. Entries with an empty id get none, which
    // leaves 1 for y. A long list is not cut short.
    const Row rows[] = {
        {"duplicate ids", {document("x", true, 1), document("x", true, 2), document("y", true, 3)},
         "listed twice", 2},
        {"empty ids", {document("", true, 1), document("", true, 2), document("y", true, 3)},
         "without id", 1},
        {"a thousand", many, nullptr, 1000},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        relog();
        ware().clear();
        ware().whiteboardType = 1;
        ware().documents = r.documents;
        room->onCoursewareInfoUpdate();
        if (r.logged) EXPECT_TRUE(log->contains(QString::fromLatin1(r.logged))) << log->text().toStdString();
        EXPECT_EQ(tabIds().size(), r.tabs);
        // A thousand tabs can't fit one below another, so this also checks that those past the
        // bottom are held at the edge.
        const QRect inside = room->centralWidget()->rect();
        for (CCoursewareBtn* t : room->coursewareButtons())
            EXPECT_TRUE(inside.contains(t->geometry())) << t->id().toStdString();
        // A fresh room for the next list.
        room.reset();
        WidgetTest::flushEvents();
        // The old room is destroyed and the events flushed first, so two windows never exist
        // together. The room made after the last row serves the layout checks below.
        room = std::make_unique<CAulinStudyRoomWindow>();
        room->resize(1600, 900);
        room->show();
    }
    // A layout change with an empty or off-screen container keeps the tabs inside.
    ware().clear();
    ware().whiteboardType = 1;
    ware().documents = {document("a", true, 1), document("b", true, 2)};
    room->onCoursewareInfoUpdate();
    for (const QRect& area : {QRect(0, 0, 0, 0), QRect(-4000, 9000, 800, 600)}) {
        // A new capture for each area, so that the line logged for the empty one can't satisfy the
        // check for the off-screen one.
        relog();
        room->coursewareContainer()->setGeometry(area);
        room->onCoursewareLayoutChange();
        EXPECT_TRUE(log->contains(QStringLiteral("courseware container"))) << log->text().toStdString();
        for (CCoursewareBtn* t : room->coursewareButtons())
            EXPECT_TRUE(room->centralWidget()->rect().contains(t->geometry()));
    }
}

// The media addresses point at the loopback host. The test checks which player is created and
// under which parent, not whether anything plays.
TEST_F(RecCourseware, MediaFromTheCourseList) {
    room->show();
    CMediaPlayerManager* players = CMediaPlayerManager::instance();
    MediaInfo video;
    video.mediaId = QStringLiteral("v1");
    video.mediaUrl = QStringLiteral("http://127.0.0.1:9/lesson.mp4");
    MediaInfo audio;
    audio.mediaId = QStringLiteral("a1");
    audio.mediaUrl = QStringLiteral("http://127.0.0.1:9/lesson.mp3");
    // During a classroom exam a video is refused, an audio item plays.
    CKtVoCore::instance()->m_classroomExam.status = 1;
    emit room->paletteWidget()->sigMediaPlay(video);
    EXPECT_FALSE(players->classVideoPlayer());
    EXPECT_TRUE(toastShown(room.get(), QStringLiteral("考试进行中，暂不允许播放视频")));
    emit room->paletteWidget()->sigMediaPlay(audio);
    ASSERT_TRUE(players->classAudioPlayer());
    EXPECT_EQ(players->classAudioPlayer()->parentWidget(), room->getToolParent());
    players->closeCoursewarePlayers();
    WidgetTest::flushEvents();
    // Otherwise the video opens over the page, the record area its parent.
    CKtVoCore::instance()->m_classroomExam.status = 0;
    emit room->paletteWidget()->sigMediaPlay(video);
    ASSERT_TRUE(players->classVideoPlayer());
    EXPECT_EQ(players->classVideoPlayer()->parentWidget(), room->getToolParent());
    players->closeCoursewarePlayers();
    WidgetTest::flushEvents();
    // A local path or no address opens nothing.
    for (const QString& url : {QStringLiteral("file:///etc/passwd"), QString()}) {
        relog();
        MediaInfo local = video;
        local.mediaId = QStringLiteral("v2");
        local.mediaUrl = url;
        // Comparing with the players from before the signal shows that no new one was made,
        // without assuming that there was none. The log line proves that the item was turned down
        // and the signal was not simply lost.
        const auto* videoBefore = players->classVideoPlayer();
        const auto* audioBefore = players->classAudioPlayer();
        emit room->paletteWidget()->sigMediaPlay(local);
        EXPECT_EQ(players->classVideoPlayer(), videoBefore);
        EXPECT_EQ(players->classAudioPlayer(), audioBefore);
        EXPECT_TRUE(log->contains(QStringLiteral("not opened")));
    }
    // An empty orx course.
    emit room->paletteWidget()->sigOrxEmpty();
    EXPECT_TRUE(toastShown(room.get(), QStringLiteral("ORX课件为空")));
}

TEST_F(RecCourseware, ClassroomTools) {
    room->show();
    // The local timer over the page.
    emit room->paletteWidget()->sigUserTimer();
    WidgetTest::flushEvents();
    ASSERT_TRUE(CTimerManager::instance()->window());
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    // Status 1: the question setting; otherwise the result window.
    room->paletteWidget()->setFormAnswerStatus(AnswerState(1));
    // The signal carries no state: the window goes by the status stored in the bar, which
    // therefore has to be set first.
    emit room->paletteWidget()->sigShowFromAnswer();
    EXPECT_TRUE(answers->questionSetting());
    // Closing the setting here means that the later check for it can only pass if it is opened
    // anew.
    room->onShowQuestionSetting(false, QuestionCategory::SINGLE);
    WidgetTest::flushEvents();
    EXPECT_FALSE(answers->questionSetting());
    room->paletteWidget()->setFormAnswerStatus(AnswerState(3));
    emit room->paletteWidget()->sigShowFromAnswer();
    ASSERT_TRUE(answers->answerResult());
    // State 8 releases the result window; others close it before showing.
    emit Uifeatures::instance()->sigShowAnswerResult(false, AnswerState(8));
    WidgetTest::flushEvents();
    EXPECT_FALSE(answers->isAnswerResultVisible());
    // From here the requests come through the shared Uifeatures object instead of the bar, and
    // lead to the same answer windows.
    emit Uifeatures::instance()->sigShowAnswerResult(true, AnswerState(3));
    EXPECT_TRUE(answers->answerResult());
    emit Uifeatures::instance()->sigShowQuestionSetting(true, QuestionCategory::SINGLE);
    EXPECT_TRUE(answers->questionSetting());
    // The answer state reaches the bar.
    emit Uifeatures::instance()->sigUpdateAnswerState(AnswerState(2));
    // The bar still held 3 from the step above, so 2 can only have come from the signal.
    EXPECT_EQ(room->paletteWidget()->formAnswerStatus(), AnswerState(2));
}

}  // namespace
