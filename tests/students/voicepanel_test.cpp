// The real-time voice panel over a classroom window of each role: its layout,
// the voice events' road to the server's microphone requests, the close-all,
// the fold animation, the vertical drag in both window modes, bad input, and
// its heads (levels, records, click, theme).
#include "studentstest.h"

#include "aulinmainwindow.h"
#include "core/csocketcontrol.h"
#include "crealtimevoicewidget.h"
#include "chovertoolarrowwidget.h"
#include "cstudentheaditem.h"
#include "cstudentlistwidget.h"
#include "elidedlabel.h"
#include "logcapture.h"
#include "session/ktvocore.h"
#include "voclientglobal.h"
#include "widgettest.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>

using namespace StudentsTest;
using KtVoTest::LogCapture;

namespace {

// The name is the id plus "-name", which later checks rely on, as in "10004-name". onTable marks a
// user who is on stage; a close event treats such a user differently.
KtSimpleUserInfo voiceUser(const QString& id, bool onTable = false) {
    KtSimpleUserInfo user;
    user.userId = id;
    user.name = id + QStringLiteral("-name");
    user.onTable = onTable;
    user.onRtVoice = true;
    return user;
}

QList<KtSimpleUserInfo> voiceUsers(const QStringList& ids) {
    QList<KtSimpleUserInfo> users;
    for (const QString& id : ids) users.append(voiceUser(id));
    return users;
}

// Counts bars by the green written in their style sheets, not by pixels, so it works on an
// unpainted head. The match is on the exact text: the same green spelt in another way would count
// as unlit.
int litBars(const CStudentHeadItem* item) {
    int lit = 0;
    for (QLabel* bar : item->levelBars())
        if (bar->styleSheet().contains(QLatin1String("#44D27D"))) ++lit;
    return lit;
}

// A test gets its panel in one of two ways: makePanel() creates it directly, while open() injects
// the server's event and leaves the creation to the window. Tests that look at requests start with
// live(), which connects to the scripted server; the others use classroom().
class VoicePanel : public StudentsFixture {
protected:
    // The drag test turns this flag on in the shared core and ends with it on, so it is reset here
    // for the tests that follow.
    void TearDown() override {
        CKtVoCore::instance()->m_useCefSelfRendering = false;
        StudentsFixture::TearDown();
    }
    // The lesson running with the own user holding it where the role can.
    static void lessonRunning() {
        // The function is static because live() calls it from a lambda that captures nothing.
        CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
        course.progress = QStringLiteral("IN_LESSON");
        course.realmStage = QStringLiteral("LESSON_STARTED");
    }
    // A window laid out for 1366 x 768 on the scripted server, shown.
    CAulinMainWindow* live(Role role) {
        // The screen size and the hook are both set before makeWindow(), so that the window is
        // laid out from them.
        VoClientGlobal::setScreenGeometryForTests(QRect(0, 0, 1366, 768), QRect(0, 0, 1366, 768));
        beforeWindow = [] {
            CKtVoCore::instance()->initUIMess(QRect(0, 0, 1366, 767), 767, 1.0);
            lessonRunning();
        };
        CAulinMainWindow* w = makeWindow(role, ClassroomTest::Lesson::Small, true, true);
        // Cleared so that another window made in the same test doesn't run the hook again.
        beforeWindow = nullptr;
        w->show();
        // An EXPECT, since ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(WidgetTest::waitUntil([w] { return w->isVisible(); }));
        return w;
    }
    // The students the window's list knows.
    void know(const QStringList& ids) {
        StudentGroup group;
        group.seq = 1;
        group.name = QStringLiteral("group");
        for (const QString& id : ids) {
            auto* user = new KtUserInfo;
            user->userId = id;
            // The same rule for names as in voiceUser(), so a head's text is the same whichever of
            // the two records it came from.
            user->name = id + QStringLiteral("-name");
            user->online = true;
            group.students.append(user);
        }
        QList<StudentGroup> groups{group};
        window()->studentListWidget()->updateGroups(groups);
    }
    CRealTimeVoiceWidget* panel() const { return window()->realTimeVoiceWidget(); }
    CRealTimeVoiceWidget* makePanel() {
        window()->createRealTimeVoiceWidget();
        return panel();
    }
    void open(const QList<KtSimpleUserInfo>& users) {
        // The event carries a pointer to a list, so each call makes a new one on the heap and the
        // caller's list is left alone.
        inject(SignalEventType::OPEN_RT_VOICE, QString(), 0, new QList<KtSimpleUserInfo>(users));
    }
    void close(const QList<KtSimpleUserInfo>& users) {
        inject(SignalEventType::CLOSE_RT_VOICE, QString(), 0, new QList<KtSimpleUserInfo>(users));
    }
    // The bodies of the requests of that name since `from`; a request sent
    // after them marks the end, so none is still on its way.
    std::vector<std::string> sent(const std::string& name, size_t from) {
        flush();
        // This second mark is taken after the flush, so an older hands_up_list can't end the wait
        // too early. The result is still read from `from`, which covers everything since the
        // caller's action. It relies on requests arriving in the order they were sent.
        const size_t mark = serverMark();
        CSocketControl::instance()->handsUpList(true);
        EXPECT_TRUE(waitServerEvent("hands_up_list", mark));
        return eventArgs(name, from);
    }
    QList<int> itemXs() const {
        QList<int> xs;
        for (CStudentHeadItem* item : panel()->items()) xs << item->x();
        return xs;
    }
    void mouse(QEvent::Type type, const QPoint& global, Qt::MouseButtons buttons) {
        // The local point is worked out anew for each event, because the panel moves under the
        // pointer during a drag. A move event has no button of its own; the held one is in
        // `buttons`.
        QMouseEvent event(type, panel()->mapFromGlobal(global), global,
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(panel(), &event);
    }
    // Press at `at` in the panel, move by `dy` and release; where it ended, global.
    QPoint drag(const QPoint& at, int dy) {
        // Fixed in global coordinates before the press. Mapping `at` again after the move would
        // add the panel's own shift to the distance.
        const QPoint start = panel()->mapToGlobal(at);
        mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
        mouse(QEvent::MouseMove, start + QPoint(0, dy), Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, start + QPoint(0, dy), Qt::NoButton);
        return panel()->mapToGlobal(QPoint(0, 0));
    }
};

TEST_F(VoicePanel, LayoutByCountAndRole) {
    struct Row {
        Role role;
        int users;
        QList<int> xs;
        int width;
        int bottom;
    };
    // The width is 34 plus 60 for each head, but at least 154: three heads give 34 + 180 = 214,
    // while one would give 94 and gets 154. Heads start at 34 and step by 60; a single one sits
    // further in, at 69.
    const Row rows[] = {
        {Role::Teacher, 1, {69}, 154, 70},
        {Role::Teacher, 2, {34, 94}, 154, 70},
        {Role::Teacher, 3, {34, 94, 154}, 214, 70},
        {Role::Student, 1, {69}, 154, 0},
    };
    for (const Row& row : rows) {
        classroom(row.role);
        CRealTimeVoiceWidget* p = makePanel();
        ASSERT_TRUE(p);
        QStringList ids;
        for (int i = 0; i < row.users; ++i) ids << QString::number(10003 + i);
        p->updateVoiceUsers(voiceUsers(ids));
        p->show();
        const UIMessage& ui = metrics();
        EXPECT_EQ(itemXs(), row.xs) << row.users;
        EXPECT_EQ(p->width(), row.width) << row.users;
        EXPECT_EQ(p->content()->width(), row.width);
        EXPECT_EQ(p->bottomOffset(), row.bottom);
        // The right edge stays on the board's right edge, so a wider panel grows to the left. The
        // teacher's panel sits 70 higher than the student's.
        EXPECT_EQ(p->pos(), QPoint(ui.boardRight - row.width,
                                   ui.windowHeight - ui.toolBarHeight - 70 - row.bottom));
        EXPECT_EQ(p->parentWidget(), window());
        EXPECT_FALSE(p->isTopLevelMode());
        for (CStudentHeadItem* item : p->items()) {
            EXPECT_EQ(item->itemType(), 1);
            EXPECT_EQ(item->objectName(), item->userInfo()->userId);  // the praise flight's key
        }
    }
}

TEST_F(VoicePanel, TeacherRoadToTheMicrophoneRequests) {
    live(Role::Teacher);
    size_t mark = serverMark();
    open(voiceUsers({"10003", "10004"}));
    CRealTimeVoiceWidget* p = panel();
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->isHidden());
    EXPECT_EQ(p->items().size(), 2);
    EXPECT_EQ(sent("on_user_mic", mark),
              std::vector<std::string>{R"({"userIds":["10003","10004"]})"});
    // Lowered among the tool windows, still above the board's page.
    const QObjectList order = window()->children();
    // Among sibling widgets a later place in children() means higher in the stack.
    EXPECT_GT(order.indexOf(p), order.indexOf(window()->centralWidget()));

    // One already shown gets no second head but is asked for again.
    mark = serverMark();
    open(voiceUsers({"10004", "10005"}));
    // The second event reuses the panel made by the first, so `p` is still the one on show.
    EXPECT_EQ(window()->findChildren<CRealTimeVoiceWidget*>().size(), 1);
    EXPECT_EQ(p->items().size(), 3);
    EXPECT_EQ(sent("on_user_mic", mark),
              std::vector<std::string>{R"({"userIds":["10004","10005"]})"});

    // Closing: only the one not on stage gets his microphone off, alone.
    mark = serverMark();
    close({voiceUser("10003"), voiceUser("10004", true)});
    // Being on stage spares a user the microphone request, not the removal: the head of 10004 goes
    // as well.
    EXPECT_FALSE(p->findVoiceItem("10003"));
    EXPECT_FALSE(p->findVoiceItem("10004"));
    EXPECT_EQ(p->items().size(), 1);
    EXPECT_FALSE(p->isHidden());
    EXPECT_EQ(sent("off_user_mic", mark), std::vector<std::string>{R"({"userIds":["10003"]})"});

    close({voiceUser("10005")});
    // The emptied panel is hidden, not deleted, so `p` can still be used.
    EXPECT_TRUE(p->items().isEmpty());
    EXPECT_TRUE(p->isHidden());  // the last removal
}

TEST_F(VoicePanel, StudentClientShowsTheVoicesButAsksNothing) {
    live(Role::Student);
    const size_t mark = serverMark();
    open(voiceUsers({"10003", "10004"}));
    ASSERT_TRUE(panel());
    EXPECT_EQ(panel()->items().size(), 2);
    close({voiceUser("10003")});
    EXPECT_EQ(panel()->items().size(), 1);
    // sent() has already waited for its closing request, so the next line can read the events
    // directly without a wait of its own.
    EXPECT_TRUE(sent("on_user_mic", mark).empty());
    EXPECT_TRUE(eventArgs("off_user_mic", mark).empty());
}

TEST_F(VoicePanel, CloseAllAsksPerVoiceAndKeepsTheHeads) {
    live(Role::Teacher);
    open(voiceUsers({"10003", "10004"}));
    CRealTimeVoiceWidget* p = panel();
    ASSERT_TRUE(p);
    // This call decides which left button shows; it has to come after the lesson is running, or
    // the close-all button would stay hidden.
    p->updateOperationControl();
    ASSERT_FALSE(p->closeAllButton()->isHidden());
    EXPECT_EQ(p->closeAllButton()->text(), QStringLiteral("下\r\n麦"));
    // Emptied right before the click, so the count of 1 below belongs to the click alone.
    clearTracked();
    const size_t mark = serverMark();
    p->closeAllButton()->click();
    // One request for each voice, in the order of the heads, each with a single userId; the
    // microphone requests put all ids in one array instead.
    EXPECT_EQ(sent("close_rt_voice", mark),
              (std::vector<std::string>{R"({"userId":"10003"})", R"({"userId":"10004"})"}));
    EXPECT_EQ(trackedCount(QStringLiteral("groxiama")), 1);
    ASSERT_FALSE(tracked().isEmpty());
    EXPECT_EQ(tracked().last().kind, QStringLiteral("0090"));
    EXPECT_EQ(p->items().size(), 2);  // until the server's close events
}

TEST_F(VoicePanel, LeftButtonByRoleAndHolding) {
    struct Row {
        const char* what;
        Role role;
        bool running;
        bool closeAll;
    };
    // Close-all needs both a role that holds the class and a running lesson: the tutor fails the
    // first condition, the teacher before the lesson the second. In each row exactly one of the
    // two buttons is expected.
    const Row rows[] = {
        {"student", Role::Student, true, false},
        {"holder in class", Role::Teacher, true, true},
        {"tutor not holding", Role::Tutor, true, false},
        {"teacher before the lesson", Role::Teacher, false, false},
    };
    for (const Row& row : rows) {
        classroom(row.role);
        if (row.running) lessonRunning();
        CRealTimeVoiceWidget* p = makePanel();
        p->updateOperationControl();
        // isHidden() reads the button's own state. isVisible() would also be false when the panel
        // around it isn't shown.
        EXPECT_EQ(!p->closeAllButton()->isHidden(), row.closeAll) << row.what;
        EXPECT_EQ(!p->stretchButton()->isHidden(), !row.closeAll) << row.what;
        CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
        // The course lives in the shared core and outlasts the window; left set, it would make the
        // last row look like a running lesson.
        course.progress.clear();
        course.realmStage.clear();
    }
}

TEST_F(VoicePanel, FoldAndUnfoldKeepTheRightEdge) {
    classroom(Role::Student);
    CRealTimeVoiceWidget* p = makePanel();
    p->updateVoiceUsers(voiceUsers({"10003", "10004", "10005"}));
    p->show();
    ASSERT_FALSE(p->stretchButton()->isHidden());
    // Measured by the content, not the panel, because the content is what folds.
    const int right = p->x() + p->content()->width();
    // Moves the animation by hand to its middle and its end, so no real time has to pass; reaching
    // 200 of 200 stops it. A failed ASSERT in here leaves the lambda, not the test.
    const auto runToEnd = [p] {
        QPropertyAnimation* a = p->sizeAnimation();
        ASSERT_EQ(a->state(), QAbstractAnimation::Running);
        EXPECT_EQ(a->duration(), 200);
        a->setCurrentTime(100);
        a->setCurrentTime(200);
        EXPECT_EQ(a->state(), QAbstractAnimation::Stopped);
    };
    clearTracked();
    p->stretchButton()->click();
    EXPECT_FALSE(p->isExpanded());
    runToEnd();
    EXPECT_EQ(p->content()->width(), 32);
    // The content shrinks from 214 to 32, so the panel's x has to grow by 182 to keep the right
    // edge still.
    EXPECT_EQ(p->x() + p->content()->width(), right);
    EXPECT_EQ(p->width(), 214);  // the panel keeps its width; only the content folds
    EXPECT_EQ(trackedCount(QStringLiteral("onlimare")), 1);

    p->stretchButton()->click();
    EXPECT_TRUE(p->isExpanded());
    runToEnd();
    EXPECT_EQ(p->content()->width(), 214);
    EXPECT_EQ(p->x() + p->content()->width(), right);
    EXPECT_EQ(trackedCount(QStringLiteral("oflimare")), 1);

    // A voice added while folded: the new width is kept for the unfold.
    p->stretchButton()->click();
    runToEnd();
    // The call adds to the voices already there and doesn't replace them: three heads become four,
    // and 34 + 4 * 60 = 274.
    p->updateVoiceUsers(voiceUsers({"10006"}));
    EXPECT_EQ(p->fullWidth(), 274);
    EXPECT_EQ(p->content()->width(), 32);
    // The home position is reckoned with the full width even while the content is folded.
    EXPECT_EQ(p->homePos().x(), metrics().boardRight - 274);
    p->stretchButton()->click();
    runToEnd();
    EXPECT_EQ(p->content()->width(), 274);
    EXPECT_EQ(p->width(), 274);
    EXPECT_EQ(p->x(), metrics().boardRight - 274);
}

TEST_F(VoicePanel, DragStaysInItsBandInBothModes) {
    for (bool topLevel : {false, true}) {
        SCOPED_TRACE(topLevel ? "tool window" : "child");
        // Set before the window and panel are made, since the panel's mode is checked right after
        // its creation.
        CKtVoCore::instance()->m_useCefSelfRendering = topLevel;
        CAulinMainWindow* w = classroom(Role::Teacher);
        CRealTimeVoiceWidget* p = makePanel();
        ASSERT_EQ(p->isTopLevelMode(), topLevel);
        p->updateVoiceUsers(voiceUsers({"10003", "10004"}));
        p->show();
        const UIMessage& ui = metrics();
        const QPoint origin = w->mapToGlobal(QPoint(0, 0));
        // 154 is the width for two heads; 140 is the 70 above the tool bar plus the teacher's
        // extra 70.
        const QPoint home(ui.boardRight - 154, ui.windowHeight - ui.toolBarHeight - 140);
        EXPECT_EQ(p->mapToGlobal(QPoint(0, 0)), origin + home);
        // As a tool window the panel has its position in screen coordinates, as a child in those
        // of the classroom. The other checks use global points so that they hold for both.
        EXPECT_EQ(p->pos(), topLevel ? origin + home : home);
        const int x = p->mapToGlobal(QPoint(0, 0)).x();

        {
            LogCapture log;
            // A move of 2 already shifts the panel but is too small to hide the hover tools; the
            // move of 4 below does hide them. Each block has its own log, so the counts don't mix.
            const QPoint at = drag(QPoint(10, 30), -2);
            EXPECT_EQ(at, origin + home - QPoint(0, 2));
            EXPECT_EQ(log.count(QStringLiteral("the drag hides the hover tools")), 0);
        }
        {
            // An open hover tool goes with the drag.
            CStudentListWidget* list = w->studentListWidget();
            ASSERT_TRUE(list);
            KtUserInfo someone;
            someone.userId = QStringLiteral("10003");
            someone.name = QStringLiteral("小明");
            list->showHoverTool(&someone, origin + QPoint(300, 300), 1);
            ASSERT_TRUE(list->hoverTool() && list->hoverTool()->isVisible());
            LogCapture log;
            drag(QPoint(10, 30), -4);
            EXPECT_EQ(log.count(QStringLiteral("the drag hides the hover tools")), 1);
            EXPECT_FALSE(list->hoverTool()->isVisible());
        }
        const int top = origin.y() + ui.contentTop3 + ui.rightPanelTileHeight + ui.margin;
        const int bottom = origin.y() + w->height() - ui.toolBarHeight - 70 - p->height();
        // Far more than the band allows, so the panel stops at its limit; x must not change, as
        // the drag is vertical.
        EXPECT_EQ(drag(QPoint(10, 30), -2000), QPoint(x, top));
        EXPECT_EQ(drag(QPoint(10, 30), 2000), QPoint(x, bottom));
        // Starts from the lower limit the last drag reached, so it ends exactly 50 above it. This
        // needs a band at least 50 high.
        const QPoint chosen = drag(QPoint(10, 30), -50);
        EXPECT_EQ(chosen, QPoint(x, bottom - 50));

        // The classroom moves; the panel keeps its place over it.
        w->move(w->pos() + QPoint(40, 25));
        const QPoint moved = w->mapToGlobal(QPoint(0, 0));
        // Sent by hand with the new position. The panel must shift by the window's own shift and
        // keep the dragged place, not return to its home.
        emit w->sigMainWindowPosChange(moved.x(), moved.y());
        EXPECT_EQ(p->mapToGlobal(QPoint(0, 0)), chosen + (moved - origin));
        // The next round needs a window of its own, built under the other value of the flag.
        dropWindow();
    }
}

TEST_F(VoicePanel, BadInputIsWarnedOnceAndSurvived) {
    struct Row {
        const char* what;
        // `feed` runs under the log capture and must cause exactly one warning of the panel that
        // contains `field`; `check` then looks at the state left behind.
        std::function<void(CRealTimeVoiceWidget*)> feed;
        const char* field;
        std::function<void(CRealTimeVoiceWidget*)> check;
    };
    const Row rows[] = {
        {"unknown id", [](CRealTimeVoiceWidget* p) { p->updateVoiceUsers(voiceUsers({"99999"})); },
         "userId",
         [](CRealTimeVoiceWidget* p) {
             ASSERT_TRUE(p->findVoiceItem("99999"));
             // A user the list doesn't know still gets a head, with the name that came with the
             // voice event.
             EXPECT_EQ(p->findVoiceItem("99999")->nameLabel()->text(),
                       QStringLiteral("99999-name"));
         }},
        {"one id twice",
         [](CRealTimeVoiceWidget* p) {
             p->updateVoiceUsers(voiceUsers({"10003", "10003"}));
         },
         "userId", [](CRealTimeVoiceWidget* p) { EXPECT_EQ(p->items().size(), 1); }},
        {"no id", [](CRealTimeVoiceWidget* p) { p->updateVoiceUsers({KtSimpleUserInfo()}); },
         "userId", [](CRealTimeVoiceWidget* p) { EXPECT_TRUE(p->items().isEmpty()); }},
        {"500 users",
         [](CRealTimeVoiceWidget* p) {
             QStringList ids;
             for (int i = 0; i < 500; ++i) ids << QString::number(20000 + i);
             p->updateVoiceUsers(voiceUsers(ids));
         },
         "users",
         [](CRealTimeVoiceWidget* p) {
             // Heads where the board has room; the others wait without one.
             const int fits = (metrics().boardWidth - 34) / 60;
             // The width rule turned round, with the fraction dropped: a board 1000 wide gives 966
             // / 60 = 16 heads and a panel of 994. A 17th would need 1054.
             EXPECT_EQ(p->items().size(), fits);
             EXPECT_EQ(p->items().size() + p->waitingCount(), 500);
             QList<KtUserInfo> all;
             p->getVoiceUsers(all);
             // Those who wait without a head are reported too.
             EXPECT_EQ(all.size(), 500);
             // One who leaves makes room for the first who waits.
             p->updateVoiceUsersInfo(voiceUsers({"20000"}));
             // With 16 places the heads are 20000 to 20015. When 20000 leaves, 20016 moves up, the
             // heads stay at 16 and 483 still wait.
             EXPECT_EQ(p->items().size(), fits);
             EXPECT_TRUE(p->findVoiceItem(QString::number(20000 + fits)));
             EXPECT_EQ(p->waitingCount(), 500 - fits - 1);
             EXPECT_LE(p->width(), metrics().boardWidth);
             EXPECT_GE(p->x(), metrics().boardRight - metrics().boardWidth);
         }},
        {"volume 300",
         [](CRealTimeVoiceWidget* p) {
             p->updateVoiceUsers(voiceUsers({"10003"}));
             // Too large a level is warned about and shown as all five bars, the same as 255 in
             // the levels test.
             p->updateUserVolume("10003", 300);
         },
         "volume",
         [](CRealTimeVoiceWidget* p) { EXPECT_EQ(litBars(p->findVoiceItem("10003")), 5); }},
        {"volume -1",
         [](CRealTimeVoiceWidget* p) {
             p->updateVoiceUsers(voiceUsers({"10003"}));
             // A negative level lights nothing.
             p->updateUserVolume("10003", -1);
         },
         "volume",
         [](CRealTimeVoiceWidget* p) { EXPECT_EQ(litBars(p->findVoiceItem("10003")), 0); }},
        {"close of a user not shown",
         [](CRealTimeVoiceWidget* p) {
             p->updateVoiceUsers(voiceUsers({"10003"}));
             // This call takes users out; an id without a voice must leave the head of 10003 in
             // place.
             p->updateVoiceUsersInfo(voiceUsers({"77777"}));
         },
         "userId", [](CRealTimeVoiceWidget* p) { EXPECT_EQ(p->items().size(), 1); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        classroom(Role::Teacher);
        // The list knows 10003, and the 500 only where they are fed.
        QStringList known{QStringLiteral("10003")};
        // Unknown ids cause warnings themselves, so the 500 have to be known here or the count of
        // exactly one would not hold.
        if (QLatin1String(row.field) == QLatin1String("users"))
            for (int i = 0; i < 500; ++i) known << QString::number(20000 + i);
        know(known);
        CRealTimeVoiceWidget* p = makePanel();
        // Created after the window and panel, so warnings from the setup aren't counted.
        LogCapture log;
        row.feed(p);
        const QStringList voiceWarnings = log.warnings().filter(QStringLiteral("voice panel:"));
        ASSERT_EQ(voiceWarnings.size(), 1) << qPrintable(voiceWarnings.join('\n'));
        EXPECT_TRUE(voiceWarnings.first().contains(QLatin1String(row.field)))
            << qPrintable(voiceWarnings.first());
        // Runs after the warnings were collected, so what a check itself logs, such as when it
        // removes a user, doesn't matter.
        row.check(p);
    }
}

TEST_F(VoicePanel, HeadsLevelsRecordsClickAndTheme) {
    classroom(Role::Teacher);
    lessonRunning();
    CRealTimeVoiceWidget* p = makePanel();
    p->updateVoiceUsers(voiceUsers({"10003", "10004"}));
    p->show();

    p->updateUserVolume("10003", 255);
    EXPECT_EQ(litBars(p->findVoiceItem("10003")), 5);
    EXPECT_EQ(litBars(p->findVoiceItem("10004")), 0);

    // Copies with the records' video flags cleared.
    p->findVoiceItem("10004")->userInfo()->onVideo = true;
    QList<KtUserInfo> users;
    p->getVoiceUsers(users);
    ASSERT_EQ(users.size(), 2);
    EXPECT_FALSE(users[1].onVideo);
    // The flag is cleared in the head's own record as well, not just in the copy handed out.
    EXPECT_FALSE(p->findVoiceItem("10004")->userInfo()->onVideo);
    // Writing to the copy must not reach the head's record.
    users[1].name = QStringLiteral("changed");
    EXPECT_EQ(p->findVoiceItem("10004")->userInfo()->name, QStringLiteral("10004-name"));

    // A click opens the list's plain hover tool with the voice type.
    {
        CStudentHeadItem* item = p->findVoiceItem("10003");
        // The release alone counts as the click; no press comes before it.
        QMouseEvent release(QEvent::MouseButtonRelease, QPoint(25, 25),
                            item->mapToGlobal(QPoint(25, 25)), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(item, &release);
        CHoverToolArrowWidget* tool = window()->studentListWidget()->hoverTool();
        EXPECT_TRUE(tool->isVisible());
        EXPECT_EQ(tool->userInfo().userId, QStringLiteral("10003"));
        EXPECT_EQ(tool->itemType(), 1);
        tool->hide();
    }

    // A head whose record went is skipped everywhere.
    CStudentHeadItem* gone = p->findVoiceItem("10003");
    // Heads are found by the id in their record, so without it this one can't be found, a volume
    // for its id changes nothing, and it is left out of the list of voices.
    gone->deleteUserInfo();
    EXPECT_FALSE(p->findVoiceItem("10003"));
    p->updateUserVolume("10003", 200);
    // Emptied first, so the size below counts just what this call adds.
    users.clear();
    p->getVoiceUsers(users);
    ASSERT_EQ(users.size(), 1);
    EXPECT_EQ(users[0].userId, QStringLiteral("10004"));

    AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
    // The theme belongs to the shared core and is put back by hand at the end. Keep to EXPECT
    // until then: a failed ASSERT would return early and leave these colours for later tests.
    const AppTheme saved = theme;
    theme.color2 = QStringLiteral("#123456");
    theme.lineColor = QStringLiteral("#654321");
    theme.textColorMedium = QStringLiteral("#ABCDEF");
    p->updateTheme();
    EXPECT_TRUE(p->content()->styleSheet().contains(QLatin1String("background-color:#123456")));
    const QList<QLabel*> labels = p->stretchButton()->findChildren<QLabel*>();
    bool text = false;
    // The label is found by its text; if none has it, `text` stays false and the check fails.
    for (QLabel* label : labels)
        if (label->text() == QStringLiteral("连麦"))
            text = label->styleSheet().contains(QLatin1String("#ABCDEF"));
    EXPECT_TRUE(text);
    bool line = false;
    // Looks at direct children alone, so a line colour inside the heads or buttons can't pass for
    // the content's own line. One match is enough.
    for (QLabel* label : p->content()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        line = line || label->styleSheet().contains(QLatin1String("#654321"));
    EXPECT_TRUE(line);
    theme = saved;
}

}  // namespace
