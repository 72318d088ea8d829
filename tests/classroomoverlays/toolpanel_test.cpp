// The teacher's tool bar: which buttons sit in the grid and in which order,
// visibility by role, enabling by lesson state, state texts, the clicks
// (tracking, the exam list on the wire, toasts) and the exam-setting replies
// of the loopback service; and the board tool bar that makes and relays it.
#include "api/ktnetworkrequest.h"
#include "cclassroomexammanager.h"
#include "cexamsettingmenu.h"
#include "cgrouproommanager.h"
#include "clientresources.h"
#include "cpalettewidget.h"
#include "imagebutton.h"
#include "credpacketsdialog.h"
#include "ctipsbutton.h"
#include "ctoolpanel.h"
#include "tipswidget.h"
#include "cvideopkmanager.h"
#include "httpservice.h"
#include "logcapture.h"
#include "overlaytest.h"
#include "records/examrecords.h"
#include "session/ktvocore.h"
#include "toastmessage.h"
#include "voclientglobal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTranslator>

using namespace OverlayTest;
using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;

namespace {

// deleteLater() keeps the pointers in the widget list valid while the loop runs, even where a
// toast has child widgets in the same list. The toasts go when drain() handles the events.
void closeToasts() {
    for (QWidget* w : QApplication::allWidgets())
        if (qobject_cast<CToastMessage*>(w)) w->deleteLater();
    drain();
}

// The core and the managers are singletons, so what one test sets would reach the next. SetUp()
// puts the state the panel reads to known values, and TearDown() clears part of it. The panel
// itself is built late, by panel(), so a test can choose the room first.
class ToolPanel : public ::testing::Test {
protected:
    void SetUp() override {
        KtVoClientResources::init();
        CKtVoCore* core = CKtVoCore::instance();
        core->m_courseInfo = CourseInfo();
        core->m_classroomExam = ClassroomExamInfo();
        core->m_loginInfo.selfUser.role = QStringLiteral("TEACHER");
        // TearDown() does not restore these switches. A test that turns one off, as the goods
        // tests do, relies on the next SetUp() to turn it on.
        core->m_appConfig.goodsShopEnabled = true;
        core->m_appConfig.serverConfig.setOpenBlackBoard(true);
        core->m_appConfig.serverConfig.setOpenVideoPK(true);
        core->m_appConfig.showPkTip = false;
        core->m_appConfig.showSelfStudyTip = false;
        core->setInSelfStudyRoom(false);
        // The group room flag is reset here and not in TearDown(), so a test may leave it set.
        CGroupRoomManager::instance()->setInDrillRoom(false);
        CVideoPKManager::instance()->resetPK();
        m_window = classroomWindow();
        core->m_mainWindow = m_window.get();
        startTracking();
    }
    void TearDown() override {
        CKtVoCore* core = CKtVoCore::instance();
        // The core keeps a plain pointer to the window, so it is cleared before the window is
        // destroyed below.
        core->m_mainWindow = nullptr;
        core->m_loginInfo.selfUser.role.clear();
        core->m_courseInfo = CourseInfo();
        core->m_classroomExam = ClassroomExamInfo();
        // The panel goes before the window it was built on. A Qt parent deletes its children, and
        // m_panel would then delete the panel a second time.
        m_panel.reset();
        CVideoPKManager::instance()->resetPK();
        CVideoPKManager::instance()->closePKSelection();
        closeToasts();
        m_window.reset();
        drain();
    }
    // Puts the core into a started lesson. Only the role "TEACHER" gets "IN_LESSON"; another role
    // gets "PRE_LESSON" with the same stage. The panel is not refreshed, so a panel that already
    // exists needs onUpdateBtStatus() afterwards.
    void started(const char* role = "TEACHER", int online = 2) {
        CKtVoCore* core = CKtVoCore::instance();
        core->m_loginInfo.selfUser.role = QLatin1String(role);
        core->m_courseInfo.progress =
            QLatin1String(QByteArray(role) == "TEACHER" ? "IN_LESSON" : "PRE_LESSON");
        core->m_courseInfo.realmStage = QStringLiteral("LESSON_STARTED");
        core->m_courseInfo.userListState = online;
    }
    // Builds the panel at the first call and returns the same one later. The course mark and
    // scenario decide which buttons are made, so they must be set before that call, or m_panel
    // must be reset to get a new panel.
    CToolPanel* panel() {
        if (!m_panel) m_panel = std::make_unique<CToolPanel>(m_window.get());
        return m_panel.get();
    }
    // The types in the grid, row by row.
    QList<QList<int>> grid() {
        // Goes through the layout cell by cell and finds each widget's type by comparing it with
        // the panel's buttons. Empty cells are skipped, so a row lists the order of its buttons
        // and not their column numbers.
        QList<QList<int>> rows;
        QGridLayout* g = panel()->gridLayout();
        for (int r = 0; r < g->rowCount(); ++r) {
            QList<int> row;
            for (int c = 0; c < g->columnCount(); ++c) {
                QLayoutItem* item = g->itemAtPosition(r, c);
                if (!item) continue;
                for (int type = 0; type <= 12; ++type)
                    if (panel()->button(type) == item->widget()) row << type;
            }
            // A QGridLayout does not lower its row count when items leave, so rows that have
            // become empty are dropped here.
            if (!row.isEmpty()) rows << row;
        }
        return rows;
    }
    // Lists, in rising order, the types that are built, shown and enabled. The null check comes
    // first because button() returns null for a type this room does not have, such as 11 in a
    // small lesson.
    QList<int> enabledTypes() {
        QList<int> out;
        for (int type = 0; type <= 12; ++type)
            if (panel()->button(type) && panel()->isButtonShown(type) &&
                panel()->button(type)->isEnabled())
                out << type;
        return out;
    }
    // Members are destroyed in reverse order, so with this order the panel goes before its window
    // even without TearDown().
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<CToolPanel> m_panel;
};

}  // namespace

TEST_F(ToolPanel, GridOrderAndNoGaps) {
    CKtVoCore* core = CKtVoCore::instance();
    core->m_courseInfo.courseMark = 2;  // small lesson: the video PK exists
    // Eleven buttons fill rows of five, so 5 + 5 + 1, and type 12 stands alone in the last row.
    EXPECT_EQ(grid(), (QList<QList<int>>{{0, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {12}}));
    // Disabled when built: all but roster, answer tool and blackboard.
    EXPECT_EQ(enabledTypes(), (QList<int>{0, 6, 8}));
    EXPECT_EQ(panel()->button(11), nullptr);
    core->m_courseInfo.progress = QStringLiteral("IN_LESSON");
    core->m_appConfig.serverConfig.setOpenBlackBoard(false);
    // The update lays the grid out again. Without the blackboard, type 8, ten buttons are left: 9
    // and 10 move up one place and 12 joins the second row.
    panel()->onUpdateBtStatus();
    EXPECT_EQ(grid(), (QList<QList<int>>{{0, 2, 3, 4, 5}, {6, 7, 9, 10, 12}}));
}

// Every tool button's glyph is drawn by the icon font, in the panels of a
// small lesson, a self-study room and a recorded-lesson room (a missing one
// shows as an empty box).
TEST_F(ToolPanel, EveryButtonsGlyphIsInTheIconFont) {
    CKtVoCore* core = CKtVoCore::instance();
    // The font is loaded before iconFont() is asked for it, so that the metrics below describe the
    // icon font and not a substitute.
    VoClientGlobal::loadIconFont();
    const QFontMetrics icons(VoClientGlobal::iconFont(20));
    // Each pair is the course mark and the grinding scenario.
    for (const auto& room : {std::make_pair(2, 0), std::make_pair(4, 5), std::make_pair(4, 4)}) {
        SCOPED_TRACE(std::to_string(room.first) + "/" + std::to_string(room.second));
        // Without the reset panel() would return the previous room's panel, and the new mark and
        // scenario would have no effect.
        m_panel.reset();
        core->m_courseInfo.courseMark = room.first;
        core->m_courseInfo.grindingScenario = room.second;
        int buttons = 0;
        for (int type = 0; type <= 12; ++type) {
            CTipsButton* b = panel()->button(type);
            if (!b) continue;
            ++buttons;
            const QString glyph = b->glyphLabel()->text();
            // This must be an ASSERT: glyph.at(0) below is not allowed on an empty string.
            ASSERT_EQ(glyph.size(), 1) << type;
            EXPECT_TRUE(icons.inFont(glyph.at(0)))
                << b->textLabel()->text().toStdString() << " U+" << std::hex << glyph.at(0).unicode();
        }
        // Keeps the test from passing on a panel with hardly any buttons. The smallest of these
        // rooms, 4/4, has four: 1, 2, 6 and 8.
        EXPECT_GE(buttons, 4);
    }
}

TEST_F(ToolPanel, TutorHidesTeacherTools) {
    CKtVoCore::instance()->m_courseInfo.courseMark = 2;
    started("TUTOR");
    panel()->onUpdateBtStatus();
    // Of the teacher's eleven buttons 5, 7, 9 and 12 are gone. The remaining seven close up into 5
    // + 2, so 6 moves to the first row.
    EXPECT_EQ(grid(), (QList<QList<int>>{{0, 2, 3, 4, 6}, {8, 10}}));
    CKtVoCore::instance()->m_appConfig.goodsShopEnabled = false;
    panel()->onUpdateBtStatus();
    // With the shop off type 10 goes as well, on the same panel and by the update alone.
    EXPECT_EQ(grid(), (QList<QList<int>>{{0, 2, 3, 4, 6}, {8}}));
}

TEST_F(ToolPanel, EnablingFollowsHolderStartAndState) {
    // One case: a name for the message, a change made on top of started(), and the types that must
    // then be enabled, in rising order as enabledTypes() gives them.
    struct Row {
        const char* what;
        std::function<void()> set;
        QList<int> enabled;
    };
    // Each change touches one setting, so a difference from the "started" row comes from that
    // setting. With one student online, for instance, only type 3 drops out. Type 0 is in every
    // list, because the update does not govern the roster button.
    const Row rows[] = {
        {"not started", [] { CKtVoCore::instance()->m_courseInfo.realmStage.clear(); }, {0}},
        {"not the holder",
         [] { CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("PRE_LESSON"); },
         {0}},
        {"started", [] {}, {0, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"one student online",
         [] { CKtVoCore::instance()->m_courseInfo.userListState = 1; },
         {0, 2, 4, 5, 6, 7, 8, 9, 10}},
        {"exam started", [] { CKtVoCore::instance()->m_classroomExam.status = 1; }, {0, 2, 7, 9}},
        {"in a group room", [] { CGroupRoomManager::instance()->setInDrillRoom(true); }, {0, 8, 9}},
        {"pk begun",
         [] { CVideoPKManager::instance()->setPKState(CVideoPKManager::RUNNING); },
         {0, 6}},
    };
    for (const Row& row : rows) {
        // Each row needs a new panel and clean singletons, so the fixture is run by hand. The
        // framework also calls SetUp() before the first row and TearDown() after the last, so both
        // must bear being called twice in a row, with the panel and window already gone in the
        // second TearDown().
        SetUp();
        started();
        row.set();
        panel()->onUpdateBtStatus();
        EXPECT_EQ(enabledTypes(), row.enabled) << row.what;
        TearDown();
    }
}

TEST_F(ToolPanel, RandomSelectionTip) {
    const QString tip = QStringLiteral("Only possible when more than 2 people are online");
    // The button is fetched once and used throughout, as updates change this panel's buttons but
    // do not build new ones.
    CTipsButton* choose = panel()->button(3);
    // Sends a leave before the enter, so that the tip is decided anew from the button's present
    // state and no bubble from the last call counts. sendEvent() returns after the event is
    // handled, so the bubble can be read at once. No bubble, or a hidden one, gives an empty
    // string.
    auto hoverTip = [&] {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(choose, &leave);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(choose, &enter);
        CTipsWidget* bubble = choose->tipWidget();
        return bubble && bubble->isVisible() ? bubble->textLabel()->text() : QString();
    };
    // Not started: no tip even while disabled.
    panel()->onUpdateBtStatus();
    EXPECT_FALSE(choose->isEnabled());
    EXPECT_TRUE(hoverTip().isEmpty());
    // Now the lesson runs and the user list state is the only thing that holds the button back,
    // which is the case the tip explains.
    started("TEACHER", 1);
    panel()->onUpdateBtStatus();
    EXPECT_FALSE(choose->isEnabled());
    EXPECT_EQ(hoverTip(), tip);
    // Going from 1 to 2 is enough to enable the button, and the tip goes with it.
    CKtVoCore::instance()->m_courseInfo.userListState = 2;
    panel()->onUpdateBtStatus();
    EXPECT_TRUE(choose->isEnabled());
    EXPECT_TRUE(hoverTip().isEmpty());
}

TEST_F(ToolPanel, AnswerStateTexts) {
    started();
    CTipsButton* answer = panel()->button(6);
    auto label = [&] { return answer->textLabel()->text(); };
    auto state = [&] { return answer->textLabel()->property("state").toString(); };
    // The first argument is the answer state, the second whether the button is enabled. The
    // label's "state" property is "1" while answering and "0" otherwise.
    panel()->setAnswerState(2, true);
    EXPECT_EQ(label(), QStringLiteral("Answering"));
    EXPECT_EQ(state(), QStringLiteral("1"));
    panel()->setAnswerState(0, true);
    EXPECT_EQ(label(), QStringLiteral("Answering"));  // state 0 changes no text
    panel()->setAnswerState(3, true);
    EXPECT_EQ(label(), QStringLiteral("Answer Data"));
    EXPECT_EQ(state(), QStringLiteral("0"));
    // A running exam wins over the answer state: the same call that gave "Answering" above now
    // gives the plain name and "0".
    CKtVoCore::instance()->m_classroomExam.status = 1;
    panel()->setAnswerState(2, true);
    EXPECT_EQ(label(), QStringLiteral("Answer Tool"));
    EXPECT_EQ(state(), QStringLiteral("0"));
    // Disabling the button does not lose the state: 2 is still reported below.
    panel()->setAnswerState(2, false);
    EXPECT_FALSE(answer->isEnabled());
    EXPECT_EQ(panel()->answerState(), 2);

    panel()->setExamState(true);
    EXPECT_EQ(panel()->button(7)->textLabel()->text(), QStringLiteral("In Exam"));
    panel()->setGroupRoomState(true);
    EXPECT_EQ(panel()->button(9)->textLabel()->text(), QStringLiteral("Connecting"));
    panel()->setGroupRoomState(false);
    EXPECT_EQ(panel()->button(9)->textLabel()->property("state").toString(), QStringLiteral("0"));
    panel()->setStudyRoomState(true);  // not built: nothing
    // Nothing is expected of this call or the one before except that they return, although this
    // room has no button for them to change.
    panel()->setPKState(true);
}

TEST_F(ToolPanel, RecRoomKeyPoint) {
    CKtVoCore* core = CKtVoCore::instance();
    core->m_courseInfo.courseMark = 4;
    core->m_courseInfo.grindingScenario = 4;
    started();
    // This room has its own set of four buttons in one row, with type 1, which a small lesson
    // lacks.
    EXPECT_EQ(grid(), (QList<QList<int>>{{1, 2, 6, 8}}));
    EXPECT_EQ(panel()->width(), 292);
    panel()->onUpdateBtStatus();
    EXPECT_TRUE(panel()->button(1)->isEnabled());
    panel()->setAnswerState(2, true);
    // The key point button is enabled in a started lesson and disabled by the update while the
    // answer state is 2.
    panel()->onUpdateBtStatus();
    EXPECT_FALSE(panel()->button(1)->isEnabled());
    // The setter works at once, without an update and with the answer state still at 2.
    panel()->setKeyPointEnabled(true);
    EXPECT_TRUE(panel()->button(1)->isEnabled());
}

TEST_F(ToolPanel, RosterEnabledOnlyBySetter) {
    started();
    panel()->setRosterEnabled(false);
    EXPECT_FALSE(panel()->button(0)->isEnabled());
    // The same update enables type 2 and leaves the roster alone, so a roster that was switched
    // off stays off until its setter is called again.
    panel()->onUpdateBtStatus();
    EXPECT_FALSE(panel()->button(0)->isEnabled());
    EXPECT_TRUE(panel()->button(2)->isEnabled());
    panel()->setRosterEnabled(true);
    EXPECT_TRUE(panel()->button(0)->isEnabled());
}

TEST_F(ToolPanel, GoodsOffHidesItsButtonAtTheGoodsSignal) {
    started();
    // The test connects nothing itself: the panel has to be listening for this object's signal
    // once it is built, so the object is made first.
    auto api = std::make_unique<CKtNetworkRequest>();
    CToolPanel* p = new CToolPanel(m_window.get());
    // Handing the panel to the fixture makes grid() below read this one instead of building
    // another.
    m_panel.reset(p);
    EXPECT_TRUE(p->isButtonShown(10));
    CKtVoCore::instance()->m_appConfig.goodsShopEnabled = false;
    // No update is called after the switch is turned off, so the button can only have been hidden
    // by this signal.
    emit api->sigQueryCommonGoodSpuPropertiesFinished();
    EXPECT_FALSE(p->isButtonShown(10));
    EXPECT_EQ(grid(), (QList<QList<int>>{{0, 2, 3, 4, 5}, {6, 7, 8, 9}}));
    // The request object is local and dies at the end of the test, before TearDown() runs. The
    // panel is destroyed first so that it does not outlive it.
    m_panel.reset();
}

TEST_F(ToolPanel, ClicksAndTracking) {
    started();
    // Buttons are disabled when built, and click() does nothing on a disabled button, so the
    // update must come first.
    panel()->onUpdateBtStatus();
    QSignalSpy timer(panel(), &CToolPanel::sigUserTimer);
    QSignalSpy competitive(panel(), &CToolPanel::sigShowCompetitiveAnswer);
    KtVoTest::LogCapture log;
    panel()->button(2)->click();
    panel()->button(4)->click();
    panel()->button(0)->click();
    panel()->button(8)->click();
    EXPECT_EQ(timer.count(), 1);
    EXPECT_EQ(competitive.count(), 1);
    // Four clicks leave three entries, in click order. The roster and the blackboard give the last
    // two, so buttons 2 and 4 leave one between them.
    EXPECT_EQ(takeTracked(), QStringList({"wx_ls_jsq", "hmc", "room_tool_blackboard"}));
    // The little blackboard is opened from the session's board, none yet.
    EXPECT_EQ(log.count(QStringLiteral("open littleBlackBoard: -1 -1 false")), 1);
    // The group room: a teacher asks its state and tracks with kind "0000".
    panel()->button(9)->click();
    // Only the new entry is here, as takeTracked() above also emptied the list.
    EXPECT_EQ(takeTracked(), QStringList({"zbj_gjl_xzjs"}));
    CKtVoCore::instance()->m_loginInfo.selfUser.role = QStringLiteral("TUTOR");
    // The handler is called directly because a tutor's panel does not show this button. The role
    // is read at the time of the call, since the panel has not been refreshed.
    panel()->onBtGroupRoomClicked();
    EXPECT_TRUE(takeTracked().isEmpty());
}

TEST_F(ToolPanel, RedPacketsDialogIsMadeAnewAfterClosing) {
    started();
    panel()->onBtRedPacketsClicked();
    // A QPointer turns null when its object is destroyed, which tells a deleted dialog from one
    // that is only hidden.
    QPointer<CRedPacketsDialog> first(panel()->redPacketsDialog());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parentWidget(), m_window.get());
    // While the dialog is open a second click keeps it instead of stacking another on top.
    panel()->onBtRedPacketsClicked();
    EXPECT_EQ(panel()->redPacketsDialog(), first.data());
    panel()->closeRedPacketsDialog();
    // The dialog is gone only after the pending events have run, so the null checks come after
    // this.
    drain();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(panel()->redPacketsDialog(), nullptr);
    panel()->onBtRedPacketsClicked();
    // The address is not compared with the first one, since new memory may well reuse it.
    EXPECT_TRUE(panel()->redPacketsDialog());
    panel()->closeRedPacketsDialog();
    drain();
}

TEST_F(ToolPanel, DotsGoForGood) {
    CKtVoCore* core = CKtVoCore::instance();
    core->m_courseInfo.courseMark = 2;
    started();
    // SetUp() turned the tip off, so it is turned on here and the update then shows the dot.
    core->m_appConfig.showPkTip = true;
    panel()->onUpdateBtStatus();
    CTipsButton* pk = panel()->button(12);
    ASSERT_TRUE(pk && pk->isEnabled());
    // The panel is never shown in this test, so isVisible() would be false; isVisibleTo() looks at
    // the dot's own state within the button.
    EXPECT_TRUE(pk->dot()->isVisibleTo(pk));
    pk->click();
    EXPECT_FALSE(pk->dot()->isVisibleTo(pk));
    // The click clears the flag in the core and not just the dot. Otherwise the next update would
    // bring the dot back.
    EXPECT_FALSE(core->isShowToolPKTip());
    panel()->onUpdateBtStatus();
    EXPECT_FALSE(pk->dot()->isVisibleTo(pk));
    // The same click has also opened the selection window, which the manager holds and not the
    // panel.
    QWidget* selection = CVideoPKManager::instance()->selectionWindow();
    ASSERT_NE(selection, nullptr);
    EXPECT_TRUE(selection->isVisible());
    CVideoPKManager::instance()->closePKSelection();
}

TEST_F(ToolPanel, ExamClickByExamState) {
    started();
    CKtVoCore* core = CKtVoCore::instance();
    core->m_classroomExam.status = 1;
    core->m_classroomExam.examId = 5;
    // With status 1 or 2 the click ends in a toast; with 3 it opens the setting menu.
    panel()->onBtExamClicked(true);
    EXPECT_EQ(toasts(), QStringList({"Currently in the examination"}));
    // toasts() is compared as a whole list, so the old toast has to go before the next click.
    closeToasts();
    core->m_classroomExam.status = 2;
    panel()->onBtExamClicked(true);
    EXPECT_EQ(toasts(), QStringList({"The current exam is not closed, Please close it before "
                                     "starting a new exam."}));
    closeToasts();
    core->m_classroomExam.status = 3;
    panel()->onBtExamClicked(true);
    EXPECT_TRUE(toasts().isEmpty());
    CClassroomExamManager* exams = CClassroomExamManager::instance();
    EXPECT_TRUE(exams->isExamSettingMenuOpen());
    ASSERT_TRUE(exams->examSettingMenu());
    EXPECT_TRUE(exams->examSettingMenu()->isVisible());
    // The menu is held by a singleton, so it would otherwise stay open after this test.
    exams->closeExamSettingMenu();
    // All three clicks are tracked, including the two that were refused with a toast.
    EXPECT_EQ(takeTracked(), QStringList({"exam_tool", "exam_tool", "exam_tool"}));
}

// Adds a local socket peer that records what the client sends. It starts after the base state is
// set and stops before the panel and window go. If it can't start, the ASSERT in SetUp() makes the
// framework skip the test body, while TearDown() still runs.
class ToolPanelOnTheWire : public ToolPanel {
protected:
    void SetUp() override {
        ToolPanel::SetUp();
        std::string error;
        ASSERT_TRUE(m_peer.start(error)) << error;
    }
    void TearDown() override {
        m_peer.stop();
        ToolPanel::TearDown();
    }
    SocketPeer m_peer;
};

TEST_F(ToolPanelOnTheWire, NoExamAsksTheListOnce) {
    started();
    panel()->onUpdateBtStatus();
    // The mark is taken before the click, so requests sent earlier are not counted.
    const size_t from = m_peer.mark();
    panel()->button(7)->click();
    EXPECT_EQ(m_peer.waitSent(QStringLiteral("doorexam_list"), 1, from).size(), 1u);
    EXPECT_EQ(takeTracked(), QStringList({"exam_tool"}));
    // The wait above is over as soon as one request is there; this second look checks that the
    // same click sent no other.
    EXPECT_EQ(m_peer.sent(QStringLiteral("doorexam_list"), from).size(), 1u);
}

// Adds a local HTTP service and a request object. The service must be running before its address
// is put into the core, and the request object is destroyed before the service stops.
class ToolPanelService : public ToolPanel {
protected:
    void SetUp() override {
        ToolPanel::SetUp();
        ASSERT_TRUE(m_service.start()) << m_service.errorString().toStdString();
        CKtVoCore* core = CKtVoCore::instance();
        core->m_appConfig.urls.apiUrl = m_service.url(QStringLiteral("/vo-api"));
        core->m_loginInfo.accessToken = QStringLiteral("secret-token-77");
        m_api = std::make_unique<CKtNetworkRequest>();
    }
    void TearDown() override {
        m_api.reset();
        m_service.stop();
        ToolPanel::TearDown();
    }
    KtVoTest::HttpService m_service;
    std::unique_ptr<CKtNetworkRequest> m_api;
};

TEST_F(ToolPanelService, ExamSettingReplies) {
    started();
    // The spy stores signal arguments as QVariant, which needs the pointer type to be registered
    // before the signal is sent.
    qRegisterMetaType<ExamSettingInfo*>();
    QSignalSpy shown(panel(), &CToolPanel::sigShowClassroomExamSetting);
    // The data mixes good entries with broken ones. The string among the papers and the number 5
    // among the types must be skipped, leaving two papers and one type. The paper that has only an
    // id is kept, with an empty title.
    const QJsonObject data{
        {"title", "notice one"},
        {"examPaperInfos",
         QJsonArray{
             QJsonObject{
                 {"paperTitle", "P1"}, {"id", 7}, {"questionAmount", 3}, {"totalScore", 9.5}},
             QStringLiteral("not an object"), QJsonObject{{"id", 8}}}},
        {"examPaperTypes", QJsonArray{QJsonObject{{"id", "t1"}, {"seq", 2}, {"name", "单元"}}, 5}}};
    m_service.addRule(HttpMatch().pathPrefix(QStringLiteral("/vo-api/vo-lec/voExamPaper")),
                      HttpReply(200).json(QJsonObject{{"code", "0"}, {"data", data}}), 1);
    panel()->onBtExamClicked(false);
    // The reply arrives through the event loop, so the signal can't be checked right after the
    // call.
    ASSERT_TRUE(KtVoTest::waitFor([&] { return shown.count() == 1; }, 10000));
    auto* info = shown.at(0).at(0).value<ExamSettingInfo*>();
    ASSERT_TRUE(info);
    ASSERT_EQ(info->examContents.size(), 2);
    EXPECT_EQ(info->examContents[0].title, QStringLiteral("P1"));
    EXPECT_EQ(info->examContents[0].examTemplateId, 7);
    EXPECT_EQ(info->examContents[0].questionCount, 3);
    EXPECT_DOUBLE_EQ(info->examContents[0].sumScore, 9.5);
    EXPECT_EQ(info->examContents[1].examTemplateId, 8);
    EXPECT_TRUE(info->examContents[1].title.isEmpty());
    ASSERT_EQ(info->examTypes.size(), 1);
    EXPECT_EQ(info->examTypes[0].id, QStringLiteral("t1"));
    EXPECT_EQ(info->examTypes[0].seq, 2);
    EXPECT_EQ(shown.at(0).at(1).toStringList(), QStringList({"notice one"}));
    // The signal hands over a plain pointer and the spy does not free it, so the test does.
    delete info;

    // A failure: a toast with the service's message, no signal, no token in the log.
    m_service.addRule(HttpMatch().pathPrefix(QStringLiteral("/vo-api/vo-lec/voExamPaper")),
                      HttpReply(200).json(QJsonObject{{"code", "4321"}, {"message", "no papers"}}),
                      1);
    // The capture starts after the successful request, so the log checks below cover the failing
    // one only.
    KtVoTest::LogCapture log;
    // Both replies have HTTP status 200. It is the "code" in the body that decides: "0" is
    // success, and "4321" leads to the toast with the message.
    panel()->onBtExamClicked(false);
    ASSERT_TRUE(
        KtVoTest::waitFor([&] { return toasts().contains(QStringLiteral("no papers")); }, 10000))
        << toasts().join('|').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("CToolPanel::onGetExamSettingInfoCallBack")));
    EXPECT_FALSE(log.contains(QStringLiteral("secret-token-77"))) << log.text().toStdString();
    // Still the one signal from the first request.
    EXPECT_EQ(shown.count(), 1);

    // Data that is no object: nothing.
    m_service.addRule(HttpMatch().pathPrefix(QStringLiteral("/vo-api/vo-lec/voExamPaper")),
                      HttpReply(200).json(QJsonObject{{"code", "0"}, {"data", QJsonArray{}}}), 1);
    panel()->onBtExamClicked(false);
    // This case shows nothing to wait for. The test waits until the third request has reached the
    // service and lets pending events run before it checks that no signal was added.
    ASSERT_TRUE(m_service.waitForRequests(3));
    drain();
    EXPECT_EQ(shown.count(), 1);
}

TEST_F(ToolPanel, BoardToolBarMakesAndRelaysThePanel) {
    started();
    // The palette is local, so it is destroyed before TearDown() deletes the window it was built
    // on.
    CPaletteWidget palette(true, m_window.get());
    CToolPanel* p = palette.toolPanel();
    ASSERT_TRUE(p);
    // The palette owns this panel. It must not be put into m_panel, which would delete it a second
    // time.
    EXPECT_EQ(p->parent(), &palette);
    EXPECT_FALSE(p->isVisible());
    // The spies listen on the palette while the clicks go to the panel, so a count of 1 shows that
    // the signal was passed on exactly once.
    QSignalSpy timer(&palette, &CPaletteWidget::sigUserTimer);
    QSignalSpy competitive(&palette, &CPaletteWidget::sigShowCompetitiveAnswer);
    // The signal goes the other way here, from the palette to the panel, and enables the buttons
    // that were disabled when built.
    emit palette.sigUpdateBtStatus();
    EXPECT_TRUE(p->button(2)->isEnabled());
    p->button(2)->click();
    p->button(4)->click();
    EXPECT_EQ(timer.count(), 1);
    EXPECT_EQ(competitive.count(), 1);
    // One call disables both the roster and the answer tool, although its name speaks of the
    // latter only.
    palette.updateAnswerToolState(false);
    EXPECT_FALSE(p->button(0)->isEnabled());
    EXPECT_FALSE(p->button(6)->isEnabled());
    palette.setGroupRoomConnecting(true);
    EXPECT_EQ(p->button(9)->textLabel()->text(), QStringLiteral("Connecting"));
    // Its one button opens the panel above it; both places are logged.
    ASSERT_TRUE(palette.toolBarButton());
    // The capture starts before the palette is shown, so that the line about the button's place is
    // in it.
    KtVoTest::LogCapture log;
    palette.show();
    palette.toolBarButton()->click();
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(log.count(QStringLiteral("tool bar button shown at ")), 1);
    // The place is read after the click has shown the panel, and the log must give this same
    // global position and size.
    const QPoint at = p->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(log.count(QStringLiteral("tool panel shown at %1,%2 %3x%4")
                            .arg(at.x())
                            .arg(at.y())
                            .arg(p->width())
                            .arg(p->height())),
              1)
        << log.text().toStdString();
    p->hide();
    // No question yet: the answer tool opens the setting; then it follows the
    // answer state (results with no question run before are not taken).
    EXPECT_EQ(palette.answerMode(), 1);
    palette.onFormAnswerStatusChanged(AnswerState::ENDED);
    EXPECT_EQ(palette.answerMode(), 1);
    palette.onFormAnswerStatusChanged(AnswerState::ANSWERING);
    palette.onFormAnswerStatusChanged(AnswerState::ENDED);
    // The same ENDED that was ignored above now counts, because ANSWERING came before it. The
    // panel takes the state over as well.
    EXPECT_EQ(palette.answerMode(), 3);
    EXPECT_EQ(p->answerState(), 3);
}

TEST(ToolPanelTexts, ChineseTranslation) {
    KtVoClientResources::init();
    QTranslator zh;
    ASSERT_TRUE(zh.load(QStringLiteral(":/res/language/zh.qm")));
    QCoreApplication::installTranslator(&zh);
    {
        // There is no fixture and no window here, so the panel must be able to stand without
        // either. It is local to the block and gone before the translator is removed.
        CToolPanel p;
        EXPECT_EQ(p.findChild<QLabel*>(QStringLiteral("title_label"))->text(),
                  QStringLiteral("工具栏"));
        EXPECT_EQ(p.button(0)->textLabel()->text(), QStringLiteral("花名册"));
        EXPECT_EQ(p.button(5)->textLabel()->text(), QStringLiteral("发红包"));
        p.setAnswerState(2, true);
        // The text has no leading space here, unlike the one on the tutor's bar, so it is a
        // separate entry in the translation.
        EXPECT_EQ(p.button(6)->textLabel()->text(), QStringLiteral("答题中"));
    }
    QCoreApplication::removeTranslator(&zh);
    drain();
}
