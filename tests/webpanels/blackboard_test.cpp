// The little blackboard without a server: its manager's window, placed,
// re-shown and closed as the classroom asks, the title row by role, the page
// buttons within 0 to 49, the page's own requests over the sink recorder, the
// palette's messages after the courseware page, a recorded-lesson room's
// board, bad numbers, and a window that goes with a message in flight.
#include "webpanelstest.h"

#include "aulinstudyroomwindow.h"
#include "core/csocketcontrol.h"
#include "logcapture.h"
#include "session/ktvocore.h"
#include "trackedevents.h"

#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace WebPanelsTest;

namespace {

const QStringList kControls = {"left", "page", "pageSUM", "right", "close"};

class BlackBoard : public BlackBoardFixture {
protected:
    static QWidget* control(QWidget* board, const QString& name) {
        return board->findChild<QWidget*>(name);
    }
    static QString pageText(QWidget* board) {
        return board->findChild<QLabel*>(QStringLiteral("page"))->text();
    }
    static QStringList shownControls(QWidget* board) {
        QStringList out;
        for (const QString& name : kControls)
            if (!control(board, name)->isHidden()) out << name;
        return out;
    }
    QStringList pushes() const {
        QStringList out;
        for (const SinkCall& c : sink()->callsOf("sendMessageToJs"))
            out << c.action + ' ' + c.data;
        return out;
    }
};

TEST_F(BlackBoard, ANewWindowIsCentredInsideItsFittedLimit) {
    QWidget* room = classroom();
    CBlackBoardManager::Window* board = openBoard(3, 7);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(blackBoardState(), "shown 3 7 QWidget opened");
    EXPECT_EQ(board->size(), QSize(670, 433));
    EXPECT_TRUE(board->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(board->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(board->pos(), QPoint((800 - 670) / 2, (700 - 433) / 2));
    // The parent's frame grown by 1140 x 327, 570 px to the left, then 16:9.
    const QRect area =
        BlackBoardGeometry::limitArea(room->mapToGlobal(QPoint(0, 0)), room->frameGeometry().size());
    EXPECT_EQ(area, QRect(room->mapToGlobal(QPoint(0, 0)) - QPoint(570, 0),
                          room->frameGeometry().size() + QSize(1140, 327)));
    const int excess = int(area.width() - area.height() * 16.0 / 9.0);
    EXPECT_EQ(board->limitRect(), QRect(area.left() + excess / 2, area.top(),
                                        area.width() - excess, area.height()));
    // The page and its view.
    PageSinkRecorder* page = sink();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->view()->geometry(), QRect(0, 50, 670, 377));
    EXPECT_EQ(page->config().coverColor, "#454545");
    EXPECT_EQ(page->config().refreshIconColor, "rgba(255,255,255,0.5)");
    EXPECT_EQ(page->config().hintTextColor, "rgba(255,255,255,0.5)");
    EXPECT_TRUE(page->config().browserFlag2);
    EXPECT_FALSE(page->config().showLogo);
    // The title row: texts and sizes; the label shows the page set by the manager.
    EXPECT_EQ(board->findChild<QLabel*>("firstLabel")->text(), QStringLiteral("小黑板"));
    EXPECT_EQ(board->findChild<QLabel*>("secondLabel")->text(), QStringLiteral("支持自由拖动"));
    EXPECT_EQ(board->findChild<QLabel*>("pageSUM")->text(), "/   50");
    EXPECT_EQ(pageText(board), "8");
    for (const char* name : {"left", "right", "close"}) {
        auto* button = board->findChild<QPushButton*>(name);
        EXPECT_EQ(button->size(), QSize(22, 22)) << name;
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << name;
        EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor) << name;
    }
    EXPECT_EQ(board->findChild<QPushButton*>("left")->text(), QString(QChar(0xE6F4)));
    EXPECT_EQ(board->findChild<QPushButton*>("right")->text(), QString(QChar(0xE604)));
    EXPECT_EQ(board->findChild<QPushButton*>("close")->text(), QString(QChar(0xE70C)));
    // The page was told the board and its page.
    EXPECT_EQ(pushes(), QStringList{R"(open_flexible_blackboard {"pageNum":7,"seq":3})"});
}

// Shown again, the window moves to the centre with 427 for its height, keeps
// its seq and hears the page and the opening again.
TEST_F(BlackBoard, ShowingAgainRecentresAndKeepsTheSeq) {
    classroom();
    CBlackBoardManager* manager = CBlackBoardManager::instance();
    CBlackBoardManager::Window* board = openBoard(3, 1);
    board->move(5, 5);
    QSignalSpy pages(manager, &CBlackBoardManager::sigSetPage);
    QSignalSpy opens(manager, &CBlackBoardManager::sigOpenBlackBoard);
    sink()->clear();
    manager->showBlackBoard(9, 4, m_window.get());
    EXPECT_EQ(manager->blackBoard(), board);
    EXPECT_EQ(board->pos(), QPoint((800 - 670) / 2, (700 - 427) / 2));
    EXPECT_EQ(blackBoardState(), "shown 3 4 QWidget opened");
    EXPECT_EQ(pageText(board), "5");
    EXPECT_EQ(pages.size(), 1);
    EXPECT_EQ(opens.size(), 1);
    EXPECT_EQ(opens.first(), (QList<QVariant>{9, 4}));
    EXPECT_EQ(pushes(), QStringList{R"(open_flexible_blackboard {"pageNum":4,"seq":9})"});
}

// The recorded-lesson room's board: none yet, so 0, 0, opened, written into
// the session before the window shows it; in the room's tool parent, the
// courseware container, hidden while the recording mode is still asked.
TEST_F(BlackBoard, TheLocalBoardStartsAtZeroBeforeItShows) {
    setRECRoom();
    CAulinStudyRoomWindow room;
    CKtVoCore::instance()->m_mainWindow = &room;
    room.show();
    QStringList seenAtShow;
    const QMetaObject::Connection probe =
        QObject::connect(CBlackBoardManager::instance(), &CBlackBoardManager::sigSetPage,
                         [&] { seenAtShow << sessionBoardState(); });
    CBlackBoardManager::instance()->openLocalBlackBoard();
    QObject::disconnect(probe);
    EXPECT_EQ(seenAtShow, QStringList{"0 0 1"});
    EXPECT_EQ(blackBoardState(), "hidden 0 0 QWidget opened");
    EXPECT_EQ(room.getToolParent(), room.coursewareContainer());
    // A board already there is shown as it is.
    CBlackBoardManager::instance()->closeBlackBoard();
    EXPECT_EQ(blackBoardState(), "hidden 0 0 QWidget");
    CKtVoCore::instance()->m_flexibleBlackboard.pageNum = 6;
    CBlackBoardManager::instance()->openLocalBlackBoard();
    EXPECT_EQ(blackBoardState(), "hidden 0 6 QWidget opened");
    CBlackBoardManager::instance()->deleteBlackBoard();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CKtVoCore::instance()->m_mainWindow = nullptr;
}

// Who sees the five controls: a student none, a tutor none while the lesson
// runs, a teacher all.
TEST_F(BlackBoard, ControlsByRoleAndLessonProgress) {
    struct Row {
        const char* role;
        const char* progress;
        QStringList shown;
    } rows[] = {
        {"STUDENT", "IN_LESSON", {}},
        {"STUDENT", "PRE_LESSON", {}},
        {"TUTOR", "IN_LESSON", {}},
        {"TUTOR", "PRE_LESSON", kControls},
        {"TUTOR", "AFTER_LESSON", kControls},
        {"TEACHER", "IN_LESSON", kControls},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.role) + " " + r.progress);
        resetSession();
        setSelf(QString::fromLatin1(r.role));
        CKtVoCore::instance()->m_courseInfo.progress = QString::fromLatin1(r.progress);
        classroom();
        CBlackBoardManager::Window* board = openBoard(1, 0);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(shownControls(board), r.shown);
        EXPECT_FALSE(control(board, "firstLabel")->isHidden());
        EXPECT_FALSE(control(board, "secondLabel")->isHidden());
    }
}

// The page buttons stay within 0 to 49, and every click tells the page and
// is tracked; the label follows.
TEST_F(BlackBoard, PageButtonsStayWithinTheFiftyPages) {
    classroom();
    CBlackBoardManager::Window* board = openBoard(5, 0);
    auto* left = board->findChild<QPushButton*>("left");
    auto* right = board->findChild<QPushButton*>("right");
    struct Row {
        const char* what;
        int from;
        QPushButton* button;
        int to;
    } rows[] = {
        {"left on the first page", 0, left, 0},
        {"right on the first page", 0, right, 1},
        {"left on the second page", 1, left, 0},
        {"right on the last page", 49, right, 49},
        {"left on the last page", 49, left, 48},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CBlackBoardManager::instance()->showBlackBoard(5, r.from, m_window.get());
        EXPECT_EQ(pageText(board), QString::number(r.from + 1));
        sink()->clear();
        KtVoTest::takeTrackedIds();
        r.button->click();
        EXPECT_EQ(board->page(), r.to);
        EXPECT_EQ(pageText(board), QString::number(r.to + 1));
        EXPECT_EQ(pushes(), QStringList{QStringLiteral(R"(smallBlackboardPage {"pageNum":%1,"seq":5})")
                                            .arg(r.to)});
        EXPECT_EQ(KtVoTest::takeTrackedIds(), QStringList{"room_blackboard_page"});
    }
    // The close button closes the window through the manager.
    board->findChild<QPushButton*>("close")->click();
    EXPECT_EQ(blackBoardState(), "none");
}

// A press on the window raises it; from then on every move it receives is
// tracked, those of later drags included: the press is never forgotten.
TEST_F(BlackBoard, APressRaisesAndEveryLaterMoveIsTracked) {
    QWidget* room = classroom();
    CBlackBoardManager::Window* board = openBoard(1, 0);
    auto* other = new QWidget(room);
    other->show();
    other->raise();
    const auto drag = [board](int x) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 200), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(board, &move);
    };
    KtVoTest::takeTrackedIds();
    drag(300);
    EXPECT_TRUE(KtVoTest::takeTrackedIds().isEmpty()) << "no press yet";
    QTest::mousePress(board, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    EXPECT_EQ(room->children().last(), board);
    drag(310);
    drag(320);
    QTest::mouseRelease(board, Qt::LeftButton, Qt::NoModifier, QPoint(320, 200));
    drag(330);
    EXPECT_EQ(KtVoTest::takeTrackedIds(),
              (QStringList{"room_blackboard_position", "room_blackboard_position",
                           "room_blackboard_position"}));
}

// Closing outside a recorded-lesson room destroys the window; in one it is
// only hidden. Either way the manager no longer counts it shown. An exam
// closes it only while one runs; a reset clears the session's board.
TEST_F(BlackBoard, CloseHideAndReset) {
    CBlackBoardManager* manager = CBlackBoardManager::instance();
    classroom();
    openBoard(2, 3);
    manager->closeBlackBoardForExam();
    EXPECT_EQ(blackBoardState(), "shown 2 3 QWidget opened");
    CKtVoCore::instance()->m_classroomExam.status = 1;
    manager->closeBlackBoardForExam();
    EXPECT_EQ(blackBoardState(), "none");
    CKtVoCore::instance()->m_classroomExam.status = -1;

    setRECRoom();
    openBoard(2, 3);
    manager->closeBlackBoard();
    EXPECT_EQ(blackBoardState(), "hidden 2 3 QWidget");
    manager->raiseBlackBoard();
    manager->switchBlackBoard(2, 4);
    CKtVoCore::instance()->m_flexibleBlackboard.seq = 2;
    CKtVoCore::instance()->m_flexibleBlackboard.pageNum = 3;
    CKtVoCore::instance()->m_flexibleBlackboard.opened = true;
    manager->deleteBlackBoard();
    EXPECT_EQ(blackBoardState(), "none");
    EXPECT_EQ(sessionBoardState(), "-1 -1 0");
    // With no window a switch goes nowhere.
    QSignalSpy switches(manager, &CBlackBoardManager::sigSwitchBlackBoard);
    manager->switchBlackBoard(2, 4);
    EXPECT_TRUE(switches.isEmpty());
}

// The page's own requests: the log-in answer, the board's state answered
// from the window, other actions only registered, calls without a callback
// and tracking ignored.
TEST_F(BlackBoard, ThePagesRequestsWithoutAServer) {
    classroom();
    CBlackBoardManager::Window* board = openBoard(8, 2);
    CBlackBoardManager::instance()->showBlackBoard(8, 5, m_window.get());
    CKtVoCore::instance()->m_loginInfo.password = QStringLiteral("pw-Secret-1");
    sink()->clear();
    KtVoTest::LogCapture loginLog;
    sink()->pageToQt("onLoadSuccess", R"({"token":"page-Secret-3"})");
    const QVector<SinkCall> login = sink()->calls();
    ASSERT_EQ(login.size(), 1);
    EXPECT_EQ(login.first().method, "sendMessageToJs");
    EXPECT_EQ(login.first().action, "loginInfo");
    EXPECT_FALSE(login.first().data.contains("pw-Secret-1"));
    EXPECT_EQ(loginLog.count("onLoadSuccess::::"), 1);
    EXPECT_FALSE(loginLog.contains("page-Secret-3"));
    sink()->clear();
    sink()->pageToQt("replayClose", "{}");
    sink()->pageToQt("track", R"({"eventId":"x"})");
    sink()->page("aulin_socket", "flexible_blackboard_page", "[]");
    sink()->pageCall("aulin_socket", "track", "{}", "t-1");
    sink()->pageCall("sendMessageToQt", "getSmallBlackboardState", "", "q-0");
    EXPECT_TRUE(sink()->calls().isEmpty());
    EXPECT_TRUE(board->callbackActions().isEmpty());

    KtVoTest::LogCapture log;
    sink()->pageCall("aulin_socket", "getSmallBlackboardState", "", "q-1");
    sink()->pageCall("aulin_socket", "board_cursor", R"([{"x":1}])", "q-2");
    sink()->pageCall("aulin_socket", "getSmallBlackboardState", "", "q-3");
    EXPECT_EQ(
        sink()->texts(),
        (QStringList{
            R"(sendMessageToJsWithCallback|aulin_socket|getSmallBlackboardState|{"pageNum":5,"seq":8}|q-1)",
            R"(sendMessageToJsWithCallback|aulin_socket|getSmallBlackboardState|{"pageNum":5,"seq":8}|q-3)"}));
    EXPECT_EQ(board->callbackActions(), (QStringList{"getSmallBlackboardState", "board_cursor"}));
    EXPECT_EQ(log.count("=======page 8 5"), 2);

    // Acknowledgements: a callback answer for a registered action, else plain.
    sink()->clear();
    board->onReceivedLittleBlackBoardAck("board_cursor", R"({"success":true})", "q-2");
    board->onReceivedLittleBlackBoardAck("flexible_blackboard_page", R"({"success":true})", "m");
    board->onReceivedLittleBlackBoardEvent("flexible_blackboard_data", R"({"seq":8})");
    EXPECT_EQ(sink()->texts(),
              (QStringList{R"(sendMessageToJsWithCallback|aulin_socket|board_cursor|{"success":true}|q-2)",
                           R"(sendMessageToJs|aulin_socket|flexible_blackboard_page|{"success":true})",
                           R"(sendMessageToJs|sendMessageToJs|flexible_blackboard_data|{"seq":8})"}));
}

// A palette message from the courseware page reaches the blackboard's page
// after the courseware page's own.
TEST_F(BlackBoard, PaletteMessagesFollowTheCoursewarePage) {
    QWidget* room = classroom();
    CBlackBoardManager::Window* board = openBoard(1, 0);
    auto* courseware = new CCoursewareWidget(300, 200, false, room);
    PageSinkRecorder* coursewarePage = PageSinkRecorder::of(courseware);
    sink()->clear();
    QStringList order;
    const QMetaObject::Connection probe = QObject::connect(
        CBlackBoardManager::instance(), &CBlackBoardManager::sigSwitchBlackBoardTool,
        [&] { order << QString::number(coursewarePage->calls().size()); });
    courseware->onSendPaletteMessage("PALETTE_EVENT", R"({"type":"brush"})");
    QObject::disconnect(probe);
    EXPECT_EQ(order, QStringList{"1"});
    EXPECT_EQ(pushes(), QStringList{R"(PALETTE_EVENT {"type":"brush"})"});
    EXPECT_TRUE(board->callbackActions().isEmpty());
}

// In a recorded-lesson room: no server is heard, the flexible-blackboard
// requests are dropped, and turning the current board's page is written to
// the session.
TEST_F(BlackBoard, ARecordedLessonRoomKeepsItsBoardLocal) {
    setRECRoom();
    CKtVoCore::instance()->m_flexibleBlackboard.seq = 4;
    CKtVoCore::instance()->m_flexibleBlackboard.pageNum = 0;
    CKtVoCore::instance()->m_flexibleBlackboard.opened = true;
    classroom();
    CBlackBoardManager::Window* board = openBoard(4, 0);
    sink()->clear();
    emit CSocketControl::instance()->sigLittleBlackBoardEvent("flexible_blackboard_data", "{}");
    emit CSocketControl::instance()->sigLittleBlackBoardAck("flexible_blackboard_page", "{}", "m");
    EXPECT_TRUE(sink()->calls().isEmpty());
    KtVoTest::LogCapture log;
    for (const char* action :
         {"flexible_blackboard_data", "flexible_blackboard_page", "switch_flexible_blackboard_page"})
        sink()->pageCall("aulin_socket", action, "[]", "m-1");
    EXPECT_EQ(log.count("dropped"), 3);
    EXPECT_TRUE(sink()->calls().isEmpty());
    board->findChild<QPushButton*>("right")->click();
    EXPECT_EQ(sessionBoardState(), "4 1 1");
    // Another board's page leaves the session's alone.
    CBlackBoardManager::instance()->switchBlackBoard(5, 9);
    EXPECT_EQ(sessionBoardState(), "4 1 1");
    EXPECT_EQ(pushes().last(), R"(smallBlackboardPage {"pageNum":9,"seq":5})");
}

// Bad numbers from the server or the classroom: one log line each, pages
// clamped to 0 to 49 before anything is shown or sent, no window for a
// negative seq.
TEST_F(BlackBoard, BadNumbersAreClampedOrOpenNothing) {
    CBlackBoardManager* manager = CBlackBoardManager::instance();
    struct Row {
        const char* what;
        std::function<void()> act;
        const char* logged;
        const char* state;
        QStringList pushed;
    } rows[] = {
        {"a negative seq", [&] { manager->showBlackBoard(-1, 2, m_window.get()); },
         "no board for seq -1", "none", {}},
        {"a page above 49", [&] { manager->showBlackBoard(3, 50, m_window.get()); },
         "showBlackBoard: page 50 outside 0 to 49, taken as 49", "shown 3 49 QWidget opened",
         {R"(open_flexible_blackboard {"pageNum":49,"seq":3})"}},
        {"a negative page", [&] { manager->showBlackBoard(3, -4, m_window.get()); },
         "showBlackBoard: page -4 outside 0 to 49, taken as 0", "shown 3 0 QWidget opened",
         {R"(open_flexible_blackboard {"pageNum":0,"seq":3})"}},
        {"a switch far out", [&] { manager->switchBlackBoard(3, 1000); },
         "switchBlackBoard: page 1000 outside 0 to 49, taken as 49", "shown 3 0 QWidget opened",
         {R"(smallBlackboardPage {"pageNum":49,"seq":3})"}},
        {"no classroom window", [&] {
             manager->deleteBlackBoard();
             manager->showBlackBoard(3, 1, nullptr);
         },
         "no window to open the board in", "none", {}},
    };
    classroom();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        if (PageSinkRecorder* page = sink()) page->clear();
        KtVoTest::LogCapture log;
        r.act();
        EXPECT_EQ(log.warnings().filter(QString::fromLatin1(r.logged)).size(), 1)
            << log.text().toStdString();
        EXPECT_EQ(log.warnings().size(), 1) << log.text().toStdString();
        EXPECT_EQ(blackBoardState(), r.state);
        EXPECT_EQ(sink() ? pushes() : QStringList(), r.pushed);
    }
}

// The window hides and lets its browser go before it is destroyed; a page
// message still queued for it is dropped with it.
TEST_F(BlackBoard, DestroyingHidesThenReleasesTheView) {
    static QStringList order;
    order.clear();
    // A recorder that tells when its browser is let go.
    struct ReleaseWatch : PageSinkRecorder {
        using PageSinkRecorder::PageSinkRecorder;
        void releaseWebView() override {
            order << "released";
            PageSinkRecorder::releaseWebView();
        }
    };
    setPageSinkFactory([](const QString& url, QWidget* parent, const CKtVoWebViewConfig& c) {
        return new ReleaseWatch(url, parent, c);
    });
    struct HideProbe : QObject {
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Hide) order << "hidden";
            return false;
        }
    } probe;
    classroom();
    CBlackBoardManager::Window* board = openBoard(1, 0);
    board->installEventFilter(&probe);
    PageSinkRecorder* page = sink();
    QMetaObject::invokeMethod(
        page, [page] { page->pageCall("aulin_socket", "getSmallBlackboardState", "", "late"); },
        Qt::QueuedConnection);
    const QPointer<QWidget> gone = board;
    delete board;
    QCoreApplication::processEvents();
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(order, (QStringList{"hidden", "released"}));
    // Gone with its classroom, the board is no longer counted shown: the next
    // lesson's tool button asks the server again.
    EXPECT_EQ(blackBoardState(), "none");
}

}  // namespace
