// The page widgets called member by member over a hidden parent, their
// pages recorders: what reaches each page, the little blackboard's window and
// the session's board after each call, the emotion panel's grid.
#include "cblackboardmanager.h"
#include "cchatemotionpanel.h"
#include "cchatwidget.h"
#include "ccoursewarewidget.h"
#include "cworkorderchatwidget.h"
#include "formworkorderchat.h"
#include "pagesinkrecorder.h"
#include "session/ktvocore.h"
#include "widgettest.h"

#include <memory>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <functional>
#include <vector>

namespace {

class PanelCalls : public ::testing::Test {
protected:
    void TearDown() override {
        CBlackBoardManager::instance()->deleteBlackBoard();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget m_parent;
};

}  // namespace

TEST_F(PanelCalls, WebPanels) {
    // The chat and courseware pages: their calls reach their pages
    // (recorders here).
    struct Recording {
        Recording() { WebPanelsTest::PageSinkRecorder::install(); }
        ~Recording() { WebPanelsTest::PageSinkRecorder::uninstall(); }
    } recording;
    CKtVoCore::instance()->m_courseInfo = CourseInfo();
    CKtVoCore::instance()->m_appConfig.appTheme.themeColor = 0;
    CCoursewareWidget courseware(640, 360, 0, &m_parent);
    CChatWidget chat(300, 500, 0, &m_parent);
    WebPanelsTest::PageSinkRecorder* page = WebPanelsTest::PageSinkRecorder::of(&chat);
    WebPanelsTest::PageSinkRecorder* coursewarePage =
        WebPanelsTest::PageSinkRecorder::of(&courseware);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(coursewarePage, nullptr);
    const auto sentTo = [](WebPanelsTest::PageSinkRecorder* to, const QString& text) {
        const QStringList all = to->texts();
        EXPECT_EQ(all.isEmpty() ? QString() : all.last(), text);
    };
    const auto sent = [&](const QString& text) { sentTo(page, text); };
    const auto shown = [&](const QString& text) { sentTo(coursewarePage, text); };
    CBlackBoardManager* board = CBlackBoardManager::instance();
    CChatEmotionPanel emotions(&m_parent);
    std::vector<std::function<void()>> r;
    r.push_back([&] {
        courseware.loadUrl("http://h/orx");
        shown("loadUrl|http://h/orx");
    });
    r.push_back([&] {
        courseware.releaseWebView();
        shown("releaseWebView");
    });
    r.push_back([&] {
        courseware.setWebViewVisible(false);
        EXPECT_TRUE(coursewarePage->view()->parentWidget()->isHidden());
        courseware.setWebViewVisible(true);
        EXPECT_FALSE(coursewarePage->view()->parentWidget()->isHidden());
    });
    r.push_back([&] {
        courseware.sendLessonStateToJs();
        shown(
            "sendMessageToJs|sendMessageToJs|lessonStateChange|{\n"
            "    \"lesson_progress\": \"PRE_LESSON\",\n"
            "    \"lesson_real_stage\": \"LESSON_NOT_START\"\n}\n");
    });
    // The palette message goes to the page, then to the little blackboard.
    r.push_back([&] {
        QSignalSpy tools(board, &CBlackBoardManager::sigSwitchBlackBoardTool);
        courseware.onSendPaletteMessage("draw", "{}");
        shown("sendMessageToJs|sendMessageToJs|draw|{}");
        ASSERT_EQ(tools.size(), 1);
        EXPECT_EQ(tools.first(), (QList<QVariant>{"draw", "{}"}));
    });
    r.push_back([&] {
        courseware.onSendJsMessageToWebView("media", "{\"a\":1}");
        shown("sendMessageToJs|sendMessageToJs|media|{\"a\":1}");
    });
    r.push_back([&] {
        courseware.sendIssueExamPaperToJs("e5");
        shown("sendMessageToJs|sendMessageToJs|lssueExamPaper|e5");
    });
    r.push_back([&] {
        courseware.sendCloseExamToJs();
        shown("sendMessageToJs|sendMessageToJs|closeORXExam|");
    });
    r.push_back([&] {
        courseware.sendStartSelfStudyRoomToJs(1, 2, 3);
        shown(
            "sendMessageToJs|sendMessageToJs|startSelfStudyRoom|{\n    \"data\": {\n"
            "        \"microLessonId\": 2,\n        \"studyExamId\": 3,\n"
            "        \"studyRoomId\": 1\n    }\n}\n");
    });
    r.push_back([&] {
        const int before = coursewarePage->calls().size();
        courseware.updateTheme();
        EXPECT_EQ(coursewarePage->calls().size(), before);
    });
    r.push_back([&] {
        chat.loadUrl("http://h/chat");
        sent("loadUrl|http://h/chat");
    });
    r.push_back([&] {
        const int before = page->calls().size();
        chat.setLoaded();
        EXPECT_EQ(page->calls().size(), before);
    });
    r.push_back([&] {
        chat.releaseWebView();
        sent("releaseWebView");
    });
    r.push_back([&] {
        chat.resize(280, 460);
        chat.fitWebViewToSize();
        EXPECT_EQ(page->view()->geometry(), QRect(0, 0, 280, 460));
        chat.resize(300, 500);
    });
    r.push_back([&] {
        chat.sendLessonStateToJs();
        sent(R"(sendMessageToJs|sendMessageToJs|lessonStateChange|{"lesson_progress":"PRE_LESSON","lesson_real_stage":"LESSON_NOT_START"})");
    });
    r.push_back([&] {
        chat.sendOnTableAndMicToJs(true, "u1,u2");
        sent(R"(sendMessageToJsWithCallback|aulin_socket|stuOnTableAndMic|{"onMic":[],"onTable":[]}|u1,u2)");
    });
    r.push_back([&] {
        chat.sendChatTabActiveToJs();
        sent(R"(sendMessageToJs|sendMessageToJs|chatTabActive|{"chat":"message"})");
    });
    r.push_back([&] {
        chat.updateTheme();
        sent(R"(sendMessageToJs|sendMessageToJs|theme|{"theme":"black"})");
    });
    // The little blackboard: its window and the session's
    // board as each call leaves them.
    LittleBlackBoard& session = CKtVoCore::instance()->m_flexibleBlackboard;
    const auto boardPage = [&] {
        return WebPanelsTest::PageSinkRecorder::of(board->blackBoard());
    };
    r.push_back([&] {
        board->deleteBlackBoard();
        board->showBlackBoard(2, 1, &m_parent);
        ASSERT_NE(board->blackBoard(), nullptr);
        EXPECT_EQ(board->blackBoard()->parentWidget(), &m_parent);
        EXPECT_EQ(board->blackBoard()->seq(), 2);
        EXPECT_EQ(board->blackBoard()->page(), 1);
        EXPECT_TRUE(board->isOpened());
    });
    r.push_back([&] {
        board->switchBlackBoard(3, 0);
        EXPECT_EQ(boardPage()->texts().last(),
                  R"(sendMessageToJs|sendMessageToJs|smallBlackboardPage|{"pageNum":0,"seq":3})");
    });
    // No board in the session, and shown here: nothing changes locally.
    r.push_back([&] {
        board->openBlackBoard(true);
        EXPECT_EQ(board->blackBoard()->seq(), 2);
        EXPECT_TRUE(board->isOpened());
    });
    // The local board starts at 0, 0 in the session; the window keeps its seq.
    r.push_back([&] {
        board->openLocalBlackBoard();
        EXPECT_EQ(session.seq, 0);
        EXPECT_EQ(session.pageNum, 0);
        EXPECT_TRUE(session.opened);
        EXPECT_EQ(board->blackBoard()->seq(), 2);
        EXPECT_EQ(board->blackBoard()->page(), 0);
    });
    r.push_back([&] {
        board->raiseBlackBoard();
        EXPECT_EQ(m_parent.children().last(), board->blackBoard());
    });
    // No exam: the board stays.
    r.push_back([&] {
        board->closeBlackBoardForExam();
        EXPECT_NE(board->blackBoard(), nullptr);
    });
    r.push_back([&] {
        board->closeBlackBoard();
        EXPECT_EQ(board->blackBoard(), nullptr);
        EXPECT_FALSE(board->isOpened());
        EXPECT_TRUE(session.opened);
    });
    r.push_back([&] {
        board->deleteBlackBoard();
        EXPECT_EQ(session.seq, -1);
        EXPECT_EQ(session.pageNum, -1);
        EXPECT_FALSE(session.opened);
    });
    // The emotion panel is real too: it builds its Default grid from the session.
    r.push_back([&] {
        ChatEmotion smile;
        smile.id = 1;
        smile.seriesId = 1;
        smile.content = QStringLiteral("http://127.0.0.1:9/smile.png");
        CKtVoCore::instance()->m_chatEmotionSeries = {smile};
        emotions.requestMineEmotion();
        EXPECT_EQ(emotions.defaultItems().size(), 1);
        EXPECT_EQ(emotions.currentPage(), int(CChatEmotionPanel::ContentPage));
        CKtVoCore::instance()->m_chatEmotionSeries.clear();
    });
    WidgetTest::expectEachShowsNoWindow(r);
    EXPECT_EQ(courseware.size(), QSize(640, 360));
    EXPECT_EQ(chat.size(), QSize(300, 500));
    EXPECT_EQ(coursewarePage->loadedUrls(), QStringList{"http://h/orx"});
}

// The work-order frame holds the chat page (a recorder here), folded at first.
TEST_F(PanelCalls, TheWorkOrderFrameHoldsTheChatPage) {
    struct Recording {
        Recording() { WebPanelsTest::PageSinkRecorder::install(); }
        ~Recording() { WebPanelsTest::PageSinkRecorder::uninstall(); }
    } recording;
    WorkOrderChatInfo ticket;
    ticket.ticketId = 5;
    ticket.groupId = "g1";
    ticket.state = 1;
    std::unique_ptr<QWidget> keep;
    WidgetTest::expectEachShowsNoWindow({
        [&] { keep = std::make_unique<FormWorkOrderChat>(ticket, QSize(300, 200), &m_parent); },
        [&] {
            auto* frame = static_cast<FormWorkOrderChat*>(keep.get());
            ASSERT_NE(frame->chatWidget(), nullptr);
            EXPECT_EQ(frame->chatWidget()->size(), QSize(300, 170));
            EXPECT_EQ(frame->chatWidget()->ticketId(), 5);
            EXPECT_EQ(frame->info().groupId, QStringLiteral("g1"));
            EXPECT_EQ(frame->width(), 300);
            EXPECT_FALSE(frame->chatWidget()->isVisibleTo(frame)) << "folded at first";
        },
    });
}
