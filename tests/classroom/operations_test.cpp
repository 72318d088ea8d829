// The window's operations: the network going down and up, the recorder's
// reports, the tile geometry, the group room switch, the student groups and
// the centre tip.
#include "classroomtest.h"

#include "cscreenshotmanager.h"
#include "globalmessagetipmanage.h"
#include "ktmessagebox.h"
#include "messagetip.h"
#include "cgrouproommanager.h"
#include "cstudentlistwidget.h"
#include "session/ktvocore.h"

#include <QSignalSpy>

using namespace ClassroomTest;

class Operations : public ClassroomFixture {
protected:
    void TearDown() override {
        CGroupRoomManager::instance()->clearDrillRoom();
        CGroupRoomManager::instance()->setInDrillRoom(false);
        ClassroomFixture::TearDown();
    }
    // Opens the picture viewer (a refused address: no request) so a loss can close it.
    static void openViewer() {
        CScreenShotManager::instance()->showImageTool(QStringLiteral("file:///x.png"));
        ASSERT_NE(CScreenShotManager::instance()->imageTool(), nullptr);
    }
    static bool viewerOpen() { return CScreenShotManager::instance()->imageTool() != nullptr; }
};

TEST_F(Operations, NetworkDownCoversWithoutQuittingAndConnectsTheImageToolOnce) {
    CAulinMainWindow* w = makeWindow(Role::Teacher, Lesson::Small, true, true);
    QSignalSpy beauty(w, &CAulinMainWindow::sigHideBeautyPanel);
    QSignalSpy hides(w, &CAulinMainWindow::sigImageToolHide);
    const size_t mark = serverMark();
    openViewer();
    w->applyNetworkOnline(false);
    EXPECT_FALSE(w->networkAvailable());
    ASSERT_NE(cover(), nullptr);
    EXPECT_EQ(cover()->type(), CCoveredMsgWidget::COVERED_NO_NETWORK);
    EXPECT_EQ(w->socketState(), SOCKET_CLOSED);
    EXPECT_EQ(hides.count(), 1);
    EXPECT_FALSE(viewerOpen());
    EXPECT_EQ(beauty.count(), 1);
    // The same report again changes nothing.
    openViewer();
    w->applyNetworkOnline(false);
    EXPECT_EQ(hides.count(), 1);
    EXPECT_TRUE(viewerOpen());
    EXPECT_EQ(beauty.count(), 1);
    w->applyNetworkOnline(true);
    EXPECT_TRUE(w->networkAvailable());
    w->applyNetworkOnline(false);
    // Each loss closes the viewer.
    EXPECT_EQ(hides.count(), 2);
    EXPECT_FALSE(viewerOpen());
    pump(300);
    EXPECT_TRUE(quitReasons(mark).empty());
}

TEST_F(Operations, GreyPolicyDisbelievesOfflineOnlyInTheChannelWhileAlive) {
    struct Row {
        bool online, grey, inChannel, alive, kept;
    } rows[] = {
        {false, true, true, true, true},    {false, true, true, false, false},
        {false, true, false, true, false},  {false, false, true, true, false},
        {true, true, true, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.online << r.grey << r.inChannel << r.alive);
        int asked = 0;
        const bool kept = CAulinMainWindow::greyPolicyKeepsOnline(r.online, r.grey, r.inChannel, [&] {
            ++asked;
            return r.alive;
        });
        EXPECT_EQ(kept, r.kept);
        // The liveness check (a network round) runs only when it decides.
        EXPECT_EQ(asked, (!r.online && r.grey && r.inChannel) ? 1 : 0);
    }
}

TEST_F(Operations, RecorderBoxOnlyWhenRecordingAndPushingBothFailed) {
    struct Report {
        int kind, code;
        bool success;
    };
    struct Row {
        const char* name;
        std::vector<Report> reports;
        const char* box;  // the start of the box's content, or null for none
    } rows[] = {
        {"init fails", {{1, 6, false}}, "录制初始化失败"},
        {"init of another kind", {{2, 6, false}}, nullptr},
        {"recording alone", {{1, 9, false}}, nullptr},
        {"pushing alone", {{1, 13, false}}, nullptr},
        {"recording then pushing", {{1, 9, false}, {1, 13, false}}, "推流失败"},
        {"pushing then recording", {{1, 13, false}, {1, 9, false}}, "录制失败"},
        {"recording back", {{1, 9, false}, {1, 9, true}, {1, 13, false}}, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CAulinMainWindow* w = makeWindow(Role::Teacher, Lesson::Small, false);
        for (const Report& r : row.reports) w->handleRecorderResult(r.success, r.kind, r.code, QString());
        const QList<CKtMessageBox*> shown = boxes(QStringLiteral("recordErrorBox"));
        if (!row.box) {
            EXPECT_TRUE(shown.isEmpty());
            continue;
        }
        ASSERT_EQ(shown.size(), 1);
        const QString content = boxContent(shown.first());
        EXPECT_TRUE(content.startsWith(QString::fromUtf8(row.box))) << content.toStdString();
        EXPECT_TRUE(content.endsWith(QStringLiteral("(如重新进入课堂后问题还存在，请重启电脑解决)")));
        delete shown.first();
    }
}

TEST_F(Operations, TileGeometry) {
    UIMessage ui;
    ui.smallPanelWidth = 200;
    ui.smallPanelHeight = 150;
    const QRect area(100, 50, 800, 400);
    const QRect bounds(0, 40, 1000, 700);
    using P = CAulinMainWindow::TilePosition;

    struct ScaleRow {
        QRect rect;
        float left, top, width, height;
    } scales[] = {
        {QRect(300, 130, 160, 80), 0.25f, 0.2f, 0.2f, 0.2f},
        {QRect(60, 30, 80, 40), -0.05f, -0.05f, 0.1f, 0.1f},
        {QRect(100, 50, 800, 400), 0.f, 0.f, 1.f, 1.f},
    };
    for (const ScaleRow& r : scales) {
        const P p = CAulinMainWindow::tileScaleFromRect(area, r.rect);
        EXPECT_EQ(p.x, r.rect.x());
        EXPECT_EQ(p.y, r.rect.y());
        EXPECT_FLOAT_EQ(p.scaleLeft, r.left);
        EXPECT_FLOAT_EQ(p.scaleTop, r.top);
        EXPECT_FLOAT_EQ(p.scaleWidth, r.width);
        EXPECT_FLOAT_EQ(p.scaleHeight, r.height);
    }
    // No courseware to relate to: the point alone, no division by zero.
    const P none = CAulinMainWindow::tileScaleFromRect(QRect(), QRect(5, 6, 7, 8));
    EXPECT_EQ(none.x, 5);
    EXPECT_FLOAT_EQ(none.scaleWidth, 0.f);

    const float kInf = std::numeric_limits<float>::infinity();
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct RectRow {
        const char* name;
        P p;
        QRect expected;
    } rects[] = {
        {"inside", {0, 0, 0.25f, 0.2f, 0.2f, 0.2f}, QRect(300, 130, 160, 80)},
        {"10 px wide is small", {500, 300, 0.1f, 0.1f, 0.0125f, 0.2f}, QRect(500, 300, 200, 150)},
        {"10 px high is small", {500, 300, 0.1f, 0.1f, 0.2f, 0.025f}, QRect(500, 300, 200, 150)},
        {"14 px wide is not", {500, 300, 0.1f, 0.1f, 0.0175f, 0.2f}, QRect(180, 90, 14, 80)},
        {"clamped right", {0, 0, 1.f, 0.2f, 0.2f, 0.2f}, QRect(840, 130, 160, 80)},
        {"clamped up", {0, 0, 0.1f, -0.5f, 0.2f, 0.2f}, QRect(180, 40, 160, 80)},
        {"small clamped", {950, 700, 0, 0, 0, 0}, QRect(800, 590, 200, 150)},
        // What a server may send: a size or place that is no number counts as 0.
        {"infinite size", {0, 0, 0.1f, 0.1f, kInf, kInf}, QRect(0, 40, 200, 150)},
        {"infinite place", {0, 0, -kInf, kInf, 0.2f, 0.2f}, QRect(100, 50, 160, 80)},
        {"not a number", {0, 0, kNaN, kNaN, kNaN, kNaN}, QRect(0, 40, 200, 150)},
        {"extreme point", {INT_MAX, INT_MIN, 0, 0, 0, 0}, QRect(800, 40, 200, 150)},
    };
    for (const RectRow& r : rects) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(CAulinMainWindow::tileRectFromScale(area, bounds, ui, r.p), r.expected);
    }
    // Scales far past any tile: no overflow, pixels within range.
    for (const float huge : {1e30f, -1e30f, std::numeric_limits<float>::max()}) {
        SCOPED_TRACE(huge);
        const QRect r = CAulinMainWindow::tileRectFromScale(area, bounds, ui, {0, 0, huge, huge, huge, huge});
        for (const int v : {r.x(), r.y(), r.width(), r.height()}) EXPECT_LE(qAbs(v), 1 << 25);
    }

    // A record without a size keeps its old scales.
    KtUserInfo user;
    user.scaleLeft = 0.5f;
    user.scaleWidth = 0.3f;
    user.scaleHeight = 0.3f;
    user.name = QStringLiteral("Ann");
    CAulinMainWindow::setCameraPosition(user, QStringLiteral("wall"),
                                        {11, 12, 0.1f, 0.1f, 0.f, 0.4f});
    EXPECT_EQ(user.x, 11);
    EXPECT_EQ(user.y, 12);
    // The text is the position; the name stays.
    EXPECT_EQ(user.position, QStringLiteral("wall"));
    EXPECT_EQ(user.name, QStringLiteral("Ann"));
    EXPECT_FLOAT_EQ(user.scaleLeft, 0.5f);
    EXPECT_FLOAT_EQ(user.scaleHeight, 0.3f);
    CAulinMainWindow::setCameraPosition(user, QStringLiteral("wall"), {1, 2, 0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_FLOAT_EQ(user.scaleLeft, 0.1f);
    EXPECT_FLOAT_EQ(user.scaleHeight, 0.4f);
}

TEST_F(Operations, WindowAreasFromTheMetrics) {
    UIMessage ui;
    const QRect window(10, 20, 1366, 729);
    EXPECT_EQ(CAulinMainWindow::contentRect(window, ui),
              QRect(10, 20 + ui.titleBarHeight, 1366, 729 - ui.titleBarHeight - ui.toolBarHeight));
    EXPECT_EQ(CAulinMainWindow::tileRowRect(window, ui),
              QRect(10, 20 + ui.titleBarHeight, ui.boardRight, ui.tileHeight + 2 * ui.margin));
    EXPECT_EQ(CAulinMainWindow::boardAreaRect(window, ui),
              QRect(10, 20 + ui.tilesTop, ui.boardRight - ui.margin,
                    729 - ui.tilesTop - ui.toolBarHeight));
    EXPECT_EQ(CAulinMainWindow::rightPanelRect(window, ui),
              QRect(10 + ui.boardRight, 20 + ui.titleBarHeight, 1366 - ui.boardRight,
                    729 - ui.toolBarHeight - ui.titleBarHeight));
}

TEST_F(Operations, StudentEnteringAGroupRoomDropsTheApplicationAndTakesTheGroupTheme) {
    CKtVoCore* core = CKtVoCore::instance();
    CAulinMainWindow* w = makeWindow(Role::Student, Lesson::Small, false);
    core->initAppTheme();
    const int savedTheme = core->m_appConfig.appTheme.themeColor;
    core->saveStudentApplyStatus(true, static_cast<unsigned int>(core->m_courseInfo.lessonId),
                                 QStringLiteral("dr-1"));
    CGroupRoomManager::instance()->setDrillRoomId(QStringLiteral("dr-1"));
    clearTracked();
    w->switchGroupRoomView(true, true);
    EXPECT_FALSE(core->m_appConfig.stuApplyIn);
    EXPECT_EQ(core->m_appConfig.stuApplyLessonId, 0u);
    EXPECT_TRUE(core->m_appConfig.stuApplyDrillRoomId.isEmpty());
    EXPECT_EQ(trackedCount(QStringLiteral("pc_stu_zbj_xzjs_sqcgjr")), 1);
    EXPECT_EQ(core->m_appConfig.appTheme.themeColor, int(KtGlobal::ThemeColor::GROUP));
    EXPECT_EQ(w->currentSideTab(), int(CAulinMainWindow::SIDE_TAB_CHAT));
    w->switchGroupRoomView(true, false);
    EXPECT_EQ(core->m_appConfig.appTheme.themeColor, savedTheme);

    // Another room's application stays.
    core->saveStudentApplyStatus(true, static_cast<unsigned int>(core->m_courseInfo.lessonId),
                                 QStringLiteral("dr-2"));
    clearTracked();
    w->switchGroupRoomView(true, true);
    EXPECT_TRUE(core->m_appConfig.stuApplyIn);
    EXPECT_EQ(trackedCount(QStringLiteral("pc_stu_zbj_xzjs_sqcgjr")), 0);
    core->saveStudentApplyStatus(false, 0, QString());
    core->initAppTheme();
}

TEST_F(Operations, LeavingTheGroupRoomCoversAndConnectsAgain) {
    for (Role role : {Role::Teacher, Role::Tutor}) {
        SCOPED_TRACE(static_cast<int>(role));
        CAulinMainWindow* w = makeWindow(role, Lesson::Small, true, true);
        CGroupRoomManager* rooms = CGroupRoomManager::instance();
        rooms->setDrillRoomId(QStringLiteral("room-3"));
        rooms->setDrillRoomOpened(true);
        rooms->setInDrillRoom(true);
        const size_t mark = serverMark();
        w->leaveGroupRoom();
        EXPECT_TRUE(rooms->getDrillRoomId().isEmpty());
        EXPECT_FALSE(rooms->isDrillRoomOpened());
        EXPECT_FALSE(CKtVoCore::instance()->inDrillRoom());
        ASSERT_NE(cover(), nullptr);
        if (role == Role::Tutor)
            EXPECT_NE(cover()->type(), CCoveredMsgWidget::COVERED_GROUP_ROOM);
        else
            EXPECT_EQ(cover()->type(), CCoveredMsgWidget::COVERED_GROUP_ROOM);
        EXPECT_TRUE(waitServerEvent("init_connect", mark));
    }
}

TEST_F(Operations, GroupsAreKeyedByTheClientsRealm) {
    auto user = [](const char* id, int teacherSeq, int tutorSeq) {
        KtUserInfo u;
        u.userId = QString::fromLatin1(id);
        u.role = QStringLiteral("STUDENT");
        u.teacherRealmGroupSeq = teacherSeq;
        u.teacherRealmGroupName = QStringLiteral("T%1").arg(teacherSeq);
        u.tutorRealmGroupSeq = tutorSeq;
        u.tutorRealmGroupName = QStringLiteral("U%1").arg(tutorSeq);
        return u;
    };
    for (Role role : {Role::Teacher, Role::Tutor, Role::Student}) {
        SCOPED_TRACE(static_cast<int>(role));
        CAulinMainWindow* w = makeWindow(role, Lesson::Small, false);
        w->addUsersToGroups({user("a", 1, 7), user("b", 2, 7), user("c", 1, 8)});
        // A user who comes again is not doubled.
        w->addUsersToGroups({user("a", 1, 7)});
        const QList<StudentGroup>& groups = w->studentGroups();
        ASSERT_EQ(groups.size(), 2);
        if (role == Role::Teacher) {
            EXPECT_EQ(groups[0].seq, 1);
            EXPECT_EQ(groups[0].name, QStringLiteral("T1"));
            EXPECT_EQ(groups[0].students.size(), 2);
            EXPECT_EQ(groups[1].seq, 2);
        } else {
            EXPECT_EQ(groups[0].seq, 7);
            EXPECT_EQ(groups[0].name, QStringLiteral("U7"));
            EXPECT_EQ(groups[0].students.size(), 2);
            EXPECT_EQ(groups[1].seq, 8);
        }
        // The student list took every user.
        EXPECT_EQ(w->studentListWidget()->getAllUsers().size(), 3);
    }
}

TEST_F(Operations, CentreTipHalfWayDown) {
    CAulinMainWindow* w = makeWindow(Role::Teacher, Lesson::Small, false);
    w->showCenterTip(QStringLiteral("hello"));
    CMessageTip* tip = CGlobalMessageTipManage::instance()->messageTip(w, CMessageTip::INFO);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->topOffset(), w->height() / 2 - 15);
    EXPECT_EQ(tip->tipType(), int(CMessageTip::INFO));
}
