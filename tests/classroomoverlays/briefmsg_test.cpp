// The brief covering messages: each kind's view, movie, texts and what closes
// it (timers through their slots, the countdown once in real time); coins and
// answers of the answer-result view; the kept red-packet instance; sign-in on
// the wire.
#include "cbriefcoveredmsgwidget.h"
#include "overlaytest.h"
#include "session/ktvocore.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

using namespace OverlayTest;

namespace {

// Returns an empty string when the label or its movie is missing, so a comparison with an expected
// path fails cleanly.
QString movieOf(QWidget* w) {
    auto* label = w->findChild<QLabel*>(QStringLiteral("briefMovieLabel"));
    return label && label->movie() ? label->movie()->fileName() : QString();
}

QString textOf(QWidget* w, const char* name) {
    auto* label = w->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<none>");
}

// Runs each test against a fresh classroom window and a reset core. The views read their data from
// the CKtVoCore singleton, so state left by one test would otherwise show up in the next.
class BriefViews : public ::testing::Test {
protected:
    void SetUp() override {
        CKtVoCore* core = CKtVoCore::instance();
        core->m_uiMessage = UIMessage();
        core->m_wrongAnswerInfo = wrongAnswerInfo();
        core->m_answerStatistics = StudentAnswerStaticInfo();
        installMovies();
        startTracking();
        m_window = classroomWindow();
    }
    // Views that have closed themselves are null here, and deleting null does nothing. The rest go
    // before the window that is their parent; a view detached from the window is freed by this
    // loop alone.
    void TearDown() override {
        for (QPointer<CBriefCoveredMsgWidget>& w : m_made) delete w.data();
        m_made.clear();
        m_window.reset();
        drain();
    }
    // Shows a message the way a caller does: construct for the kind, then feed a BriefCoveredMsg.
    // The returned pointer is plain and dangles once the view closes, so tests that outlast the
    // closing wrap it in a QPointer.
    CBriefCoveredMsgWidget* show(int type, int value = 0, const QString& text = QString(),
                                 const QString& extra = QString()) {
        auto* w = new CBriefCoveredMsgWidget(type, m_window.get());
        m_made.append(w);
        BriefCoveredMsg msg;
        msg.type = type;
        msg.value = value;
        msg.text = text;
        msg.extraText = extra;
        w->showWidget(msg);
        return w;
    }
    QString data(const char* name) const {
        return CKtVoCore::instance()->getDataPath() + QLatin1String(name);
    }
    std::unique_ptr<QWidget> m_window;
    // Weak pointers, because the views delete themselves on close and may also die with the
    // window.
    QList<QPointer<CBriefCoveredMsgWidget>> m_made;
};

}  // namespace

TEST_F(BriefViews, KindsTable) {
    // The three ways a view ends: a click by the user, the single-shot close timer, or the visible
    // countdown. The switch below checks that the mechanisms not in use are idle or absent.
    enum Closes { Button, Timer, Countdown };
    struct Row {
        int kind;
        int value;
        const char* movie;  // below the data folder; null: no view
        const char* view;   // object name of the view
        Closes closes;
        int interval;  // the close timer's, when it closes
    };
    // Kinds without a view still cover the window and still get the 5000 ms timer, the unknown -3
    // included, so an unexpected kind cannot leave the overlay standing. Kind 8 is absent because
    // its instance is kept and has a test of its own.
    const std::vector<Row> rows = {
        {0, 0, "/gif/sign_in.gif", "briefSignInView", Button, 0},
        {1, 5, "/gif/sign_in_success.gif", "briefSignInView", Timer, 5000},
        {2, 5, "/gif/sign_in_late.gif", "briefSignInView", Timer, 5000},
        {3, 10, "/apng/right.apng", "briefAnswerView", Countdown, 0},
        {4, 10, "/apng/wrong.apng", "briefAnswerView", Countdown, 0},
        {5, 0, "/apng/success.apng", "briefAnswerView", Countdown, 0},
        {6, 0, "/apng/success.apng", "briefAnswerView", Countdown, 0},
        {7, 0, "/apng/finish.apng", "briefAnswerView", Countdown, 0},
        {12, 10, "/apng/right.apng", "briefAnswerView", Countdown, 0},
        {13, 10, "/apng/wrong.apng", "briefAnswerView", Countdown, 0},
        {16, 0, "/apng/notAnswer.apng", "briefAnswerView", Countdown, 0},
        {9, 30, "/gif/get_red_pkg.gif", "briefRedPacketGotView", Timer, 3500},
        {10, 0, "/gif/missed_red_pkg.gif", "briefRedPacketMissedView", Timer, 5000},
        {11, 0, nullptr, nullptr, Timer, 5000},
        {14, 0, nullptr, nullptr, Timer, 5000},
        {15, 0, nullptr, nullptr, Timer, 5000},
        {17, 0, nullptr, nullptr, Timer, 5000},
        {-3, 0, nullptr, nullptr, Timer, 5000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << row.kind);
        CBriefCoveredMsgWidget* w = show(row.kind, row.value);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
        EXPECT_TRUE(w->windowFlags() & Qt::Tool);
        EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(w->size(), m_window->size());
        // The overlay is a window of its own, so its position is in screen coordinates and the
        // parent's origin has to be mapped.
        EXPECT_EQ(w->pos(), m_window->mapToGlobal(QPoint(0, 0)));
        EXPECT_EQ(w->backgroundWidget()->styleSheet(),
                  "QWidget{background-color:rgba(0,0,0,0.7);}");
        if (row.view) {
            QWidget* view = w->findChild<QWidget*>(QLatin1String(row.view));
            ASSERT_TRUE(view);
            EXPECT_EQ(movieOf(w), data(row.movie));
            auto* label = w->findChild<QLabel*>(QStringLiteral("briefMovieLabel"));
            ASSERT_TRUE(label->movie());
            EXPECT_TRUE(label->movie()->isValid()) << "the drawn animation is readable";
            EXPECT_EQ(label->movie()->state(), QMovie::Running);
            // Picks the expected view size by kind. The test for <= 2 would match -3 as well, but
            // that row has no view and does not get here.
            const QSize size = row.kind <= 2    ? QSize(520, 398)
                               : row.kind == 9  ? QSize(700, 394)
                               : row.kind == 10 ? QSize(360, 338)
                                                : QSize(480, 480);
            EXPECT_EQ(view->size(), size);
        } else {
            EXPECT_TRUE(w->backgroundWidget()->findChildren<QWidget*>().isEmpty());
        }
        // The sign-in button belongs to the prompt, kind 0, and must not appear in the two result
        // views that share its view name.
        EXPECT_EQ(bool(w->findChild<QPushButton*>(QStringLiteral("briefSignInButton"))),
                  row.kind == 0);
        switch (row.closes) {
            case Button:
                EXPECT_FALSE(w->closeTimer()->isActive());
                // The countdown timer is created just for the kinds that count down, so elsewhere
                // the pointer is null and not merely inactive.
                EXPECT_FALSE(w->countdownTimer());
                break;
            case Timer:
                EXPECT_TRUE(w->closeTimer()->isActive());
                EXPECT_TRUE(w->closeTimer()->isSingleShot());
                EXPECT_EQ(w->closeTimer()->interval(), row.interval);
                EXPECT_FALSE(w->countdownTimer());
                break;
            case Countdown:
                EXPECT_FALSE(w->closeTimer()->isActive());
                ASSERT_TRUE(w->countdownTimer());
                EXPECT_TRUE(w->countdownTimer()->isActive());
                EXPECT_EQ(w->countdownTimer()->interval(), 1000);
                // The label shows the full three seconds before the first tick.
                EXPECT_EQ(textOf(w, "briefCountdownLabel"), "3S");
                break;
        }
        // The close slot removes the widget, whatever shows.
        QPointer<CBriefCoveredMsgWidget> alive(w);
        // The slot is called directly, which spares the test the real delay of up to five seconds.
        // The deletion is deferred, hence the drain before the pointer is checked.
        w->onCloseTimerTimeout();
        drain();
        EXPECT_TRUE(alive.isNull());
    }
}

TEST_F(BriefViews, SignInTexts) {
    CBriefCoveredMsgWidget* prompt = show(0);
    EXPECT_EQ(textOf(prompt, "briefTextLabel"),
              QStringLiteral("养成准时上课好习惯～ \r\n还可获得星豆哟"));
    auto* button = prompt->findChild<QPushButton*>(QStringLiteral("briefSignInButton"));
    EXPECT_EQ(button->text(), QStringLiteral("签到"));
    // The button is centred on the point (260, 298): 520 / 2 - 55 = 205 and 298 - 22 = 276, with
    // 55 and 22 being half of its 110 by 44.
    EXPECT_EQ(button->geometry(), QRect(520 / 2 - 55, 298 - 22, 110, 44));
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    const QString onTime = textOf(show(1, 25), "briefTextLabel");
    // The text is rich text with the coin value inside a span, so the test looks for fragments and
    // not for the whole markup.
    EXPECT_TRUE(onTime.contains(QStringLiteral(">+25</span>")));
    EXPECT_TRUE(onTime.contains(QStringLiteral("准时上课的你会越来越优秀")));
    const QString late = textOf(show(2, 3), "briefTextLabel");
    EXPECT_TRUE(late.contains(QStringLiteral(">+3</span>")));
    EXPECT_TRUE(late.contains(QStringLiteral("迟到啦，下次一定要准时哦")));
}

TEST_F(BriefViews, CountdownThreeTwoOneThenClosed) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);  // a later view starts at 3S again
        CBriefCoveredMsgWidget* w = show(5);
        QPointer<CBriefCoveredMsgWidget> alive(w);
        EXPECT_EQ(textOf(w, "briefCountdownLabel"), "3S");
        // The ticks are driven by hand, one call per second of countdown: 3S, 2S, 1S, and the
        // third call closes the view without showing 0S.
        w->onCountdownTimeout();
        EXPECT_EQ(textOf(w, "briefCountdownLabel"), "2S");
        w->onCountdownTimeout();
        EXPECT_EQ(textOf(w, "briefCountdownLabel"), "1S");
        // Still alive at 1S: reaching the last number does not close the view, the next tick does.
        EXPECT_FALSE(alive.isNull());
        w->onCountdownTimeout();
        drain();
        EXPECT_TRUE(alive.isNull());
    }
    // The close button ends it at once.
    CBriefCoveredMsgWidget* w = show(16);
    QPointer<CBriefCoveredMsgWidget> alive(w);
    auto* close = w->findChild<QPushButton*>(QStringLiteral("briefCloseButton"));
    ASSERT_TRUE(close);
    EXPECT_EQ(close->text(), QString(QChar(0xE70F)));
    EXPECT_EQ(close->size(), QSize(14, 14));
    // The close button works at any point of the countdown; here no tick has passed.
    close->click();
    drain();
    EXPECT_TRUE(alive.isNull());
}

TEST_F(BriefViews, AnswerViewClosesAfterThreeSecondsRealTime) {
    QElapsedTimer clock;
    // Started before the view is built, so the measured time covers the whole countdown.
    clock.start();
    QPointer<CBriefCoveredMsgWidget> alive(show(7));
    ASSERT_TRUE(KtVoTest::waitFor([&] { return alive.isNull(); }, 15000));
    // Three ticks of 1000 ms make 3000. The bound allows 150 ms less, the 5 % by which Qt's coarse
    // timers may be early.
    EXPECT_GE(clock.elapsed(), 2850);
}

TEST_F(BriefViews, CoinsAndMessages) {
    struct Row {
        int kind;
        int coins;
        const char* count;    // null: the coin row is hidden
        const char* message;  // null: hidden
    };
    // For a right answer (3, 12) the count turns into "1w+" from 10000 on: 9999 is still written
    // out as "+9999", and 12000 gives "1w+" too. For a wrong answer (4, 13) the number is written
    // in full, as in "+10000".
    const std::vector<Row> rows = {
        {3, 10000, "1w+", "棒棒哒，继续保持哦！"},
        {3, 9999, "+9999", "棒棒哒，继续保持哦！"},
        {12, 12000, "1w+", "棒棒哒，继续保持哦！"},
        {4, 10000, "+10000", nullptr},
        {13, 7, "+7", nullptr},
        {5, 0, nullptr, "提前交卷的你，真优秀!"},
        {6, 0, nullptr, "提前交卷的你，真优秀!"},
        {7, 0, nullptr, "老师已收到你的答卷\n下次再早一点点提交哦!"},
        {16, 0, nullptr, "积极作答，才能获得奖励哦!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << row.kind << " coins " << row.coins);
        CBriefCoveredMsgWidget* w = show(row.kind, row.coins);
        QWidget* coinRow = w->findChild<QWidget*>(QStringLiteral("briefCoinRow"));
        auto* message = w->findChild<QLabel*>(QStringLiteral("briefMessageLabel"));
        QWidget* answers = w->findChild<QWidget*>(QStringLiteral("briefAnswersPanel"));
        ASSERT_TRUE(coinRow && message && answers);
        // Everything comes in 300 ms after the view.
        EXPECT_FALSE(coinRow->isVisibleTo(w));
        EXPECT_FALSE(message->isVisibleTo(w));
        EXPECT_FALSE(answers->isVisibleTo(w));
        // Kinds 4 and 13 are the wrong-answer views, the ones that show the answers panel and add
        // no message.
        const bool wrong = row.kind == 4 || row.kind == 13;
        // Waits for the part this row expects to appear: the coins if there are any, otherwise the
        // message. The countdown runs on meanwhile, but the 300 ms entry comes well before its
        // third tick.
        ASSERT_TRUE(KtVoTest::waitFor(
            [&] { return row.count ? coinRow->isVisibleTo(w) : message->isVisibleTo(w); }, 3000));
        drain();
        EXPECT_EQ(coinRow->isVisibleTo(w), row.count != nullptr);
        // The wrong answer's view adds no message: the label stays empty.
        if (wrong)
            EXPECT_TRUE(message->text().isEmpty());
        else
            EXPECT_EQ(message->isVisibleTo(w), row.message != nullptr);
        // The panel with the right and own answers exists in each of these views and is merely
        // hidden when the answer was not wrong.
        EXPECT_EQ(answers->isVisibleTo(w), wrong);
        if (row.count) EXPECT_EQ(textOf(w, "briefCoinCountLabel"), QString::fromUtf8(row.count));
        if (row.message) EXPECT_EQ(message->text(), QString::fromUtf8(row.message));
        const QString countQss =
            w->findChild<QLabel*>(QStringLiteral("briefCoinCountLabel"))->styleSheet();
        // The colour is set even where the coin row stays hidden, so it can be checked for each
        // row of the table.
        EXPECT_TRUE(countQss.contains(wrong ? "#44B7FD" : "#FF673D"));
        // Closes this view before the next row opens its own, so that no earlier countdown is
        // still running.
        w->onCloseTimerTimeout();
        drain();
    }
}

TEST_F(BriefViews, WrongAnswersSortedAndCleared) {
    CKtVoCore* core = CKtVoCore::instance();
    core->m_wrongAnswerInfo.questionSeq = 9;
    // Given out of order on purpose: the view must sort C and A into "AC".
    core->m_wrongAnswerInfo.normOptions = {QStringLiteral("C"), QStringLiteral("A")};
    core->m_wrongAnswerInfo.submittedOptions = {QStringLiteral("B")};
    CBriefCoveredMsgWidget* w = show(4, 10000);
    auto* right = w->findChild<QLabel*>(QStringLiteral("briefRightAnswerLabel"));
    auto* own = w->findChild<QLabel*>(QStringLiteral("briefOwnAnswerLabel"));
    ASSERT_TRUE(right && own);
    EXPECT_EQ(right->text(), "AC");
    EXPECT_EQ(own->text(), "B");
    EXPECT_EQ(right->size(), QSize(24, 18));
    EXPECT_EQ(own->size(), QSize(24, 18));
    // Showing the view uses up the answer lists in the core, so answers of one question cannot
    // appear under the next. Whoever needs them has to read them before the view is shown.
    EXPECT_TRUE(core->m_wrongAnswerInfo.normOptions.isEmpty());
    EXPECT_TRUE(core->m_wrongAnswerInfo.submittedOptions.isEmpty());
    EXPECT_EQ(core->m_wrongAnswerInfo.questionSeq, 9);  // clear() keeps it

    // A courseware question reads the page's texts; the lists are cleared by
    // every answer-result view.
    core->m_answerStatistics.rightAnswerText = QStringLiteral("BD");
    core->m_answerStatistics.ownAnswerText = QStringLiteral("ABCD");
    core->m_wrongAnswerInfo.normOptions = {QStringLiteral("D")};
    CBriefCoveredMsgWidget* orx = show(13, 1);
    EXPECT_EQ(textOf(orx, "briefRightAnswerLabel"), "BD");
    EXPECT_EQ(textOf(orx, "briefOwnAnswerLabel"), "ABCD");
    // Two letters take 48 px here, while the two letters of the kind 4 view above sat in 24, so
    // the label width differs between the two sources of the text.
    EXPECT_EQ(orx->findChild<QLabel*>(QStringLiteral("briefRightAnswerLabel"))->width(), 48);
    EXPECT_TRUE(core->m_wrongAnswerInfo.normOptions.isEmpty());
    // The remaining answer kinds do not display the lists but must clear them all the same; 4 and
    // 13 were checked above.
    for (int kind : {3, 5, 6, 7, 12, 16}) {
        core->m_wrongAnswerInfo.submittedOptions = {QStringLiteral("A")};
        show(kind);
        EXPECT_TRUE(core->m_wrongAnswerInfo.submittedOptions.isEmpty()) << kind;
    }
}

TEST_F(BriefViews, RedPacketInstanceIsKeptAndFed) {
    // Must be set before the widget is built, since the constructor already takes the bar off the
    // height: 728 - 40 = 688.
    CKtVoCore::instance()->m_uiMessage.titleBarHeight = 40;
    // Built directly and not through show(), because size and timer are checked before the first
    // message arrives.
    auto* w = new CBriefCoveredMsgWidget(8, m_window.get());
    m_made.append(w);
    EXPECT_EQ(w->size(), QSize(1366, 728 - 40));
    ASSERT_TRUE(w->redPacketTimer());
    EXPECT_TRUE(w->redPacketTimer()->isActive());
    EXPECT_FALSE(w->redPacketTimer()->isSingleShot());
    EXPECT_EQ(w->redPacketTimer()->interval(), 1000);
    // The same instance takes both messages: a second packet joins the queue and does not replace
    // the first or need a new widget.
    for (int id : {31, 32}) {
        BriefCoveredMsg msg;
        msg.type = 8;
        msg.value = id;
        msg.text = QStringLiteral("老师");
        msg.extraText = QStringLiteral("NORMAL");
        w->showWidget(msg);
    }
    // The overlay starts below the title bar, so the 40 px taken off the height come back as an
    // offset from the top.
    EXPECT_EQ(w->pos(), m_window->mapToGlobal(QPoint(0, 40)));
    ASSERT_EQ(w->redPackets().size(), 2);
    EXPECT_EQ(w->redPackets()[1].id, 32);
    EXPECT_EQ(w->redPackets()[1].sender, QStringLiteral("老师"));
    EXPECT_EQ(w->redPackets()[1].type, QStringLiteral("NORMAL"));
    // The value a packet starts with. It is read before the test runs any events, so the
    // one-second timer has not counted it down yet.
    EXPECT_EQ(w->redPackets()[1].remainSeconds, 58);
    // No close timer runs for this kind, which is what keeps the instance standing between
    // packets.
    EXPECT_FALSE(w->closeTimer()->isActive());
    // One tracking event per packet, not one per widget.
    EXPECT_EQ(takeTracked(), QStringList({"rrrdp", "rrrdp"}));
    // Other kinds have no queue tick.
    EXPECT_FALSE(show(3)->redPacketTimer());
}

TEST_F(BriefViews, RedPacketResultsTrack) {
    // A packet that was won is tracked by two events, a missed one by the second alone. In that
    // shared event "success" is 0 for won and 1 for missed, and the amount is the message's value,
    // or 0 when missed.
    show(9, 66);
    ASSERT_EQ(takeTracked(), QStringList({"redacceptsuccess", "rprp"}));
    EXPECT_EQ(trackedParams("rprp"), QStringList({"redPackNum=json_int|66", "success=json_int|0"}));
    show(10);
    // takeTracked() hands over what has come in since the last call, so the events of the first
    // view are not listed again.
    ASSERT_EQ(takeTracked(), QStringList({"rprp"}));
    EXPECT_EQ(trackedParams("rprp"), QStringList({"redPackNum=json_int|0", "success=json_int|1"}));
}

TEST_F(BriefViews, PraiseOverloadAndFollowingTheWindow) {
    auto* w = new CBriefCoveredMsgWidget(11, m_window.get());
    m_made.append(w);
    // This overload takes positions and ids in place of a BriefCoveredMsg.
    w->showWidget(11, QPoint(10, 10), QPoint(300, 200), QStringLiteral("FLOWER"),
                  QStringLiteral("u1"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->closeTimer()->isActive());
    EXPECT_EQ(w->closeTimer()->interval(), 5000);
    auto* other = new CBriefCoveredMsgWidget(3, m_window.get());
    m_made.append(other);
    other->showWidget(3, QPoint(), QPoint(), QString(), QString());
    // Kind 3 shown through this overload is ended by the close timer, whereas a BriefCoveredMsg of
    // the same kind runs the countdown.
    EXPECT_TRUE(other->closeTimer()->isActive());
    // The window moves: the overlay follows whatever the arguments say.
    m_window->move(m_window->pos() + QPoint(50, 20));
    drain();
    // The arguments are deliberately useless. The slot has to work out the place from the parent
    // window, as the position check after it shows.
    w->onMainWindowPosChange(-1, -1);
    EXPECT_EQ(w->pos(), m_window->mapToGlobal(QPoint(0, 0)));
    // Without its window placement does nothing.
    const QPoint kept = w->pos();
    // Detached before the window goes, because a parent deletes its children. The other view is
    // still a child and dies with the window, which its QPointer in m_made notices.
    w->setParent(nullptr);
    m_window.reset();
    w->onMainWindowPosChange(0, 0);
    EXPECT_EQ(w->pos(), kept);
}

// Adds a socket peer to the view fixture, for the case where a click has to reach the other end of
// the connection.
class BriefViewsOnTheWire : public BriefViews {
protected:
    void SetUp() override {
        // The base fixture comes first so that core and window are ready when the peer starts.
        // TearDown goes the opposite way and stops the peer before the views are removed.
        BriefViews::SetUp();
        std::string error;
        ASSERT_TRUE(m_peer.start(error)) << error;
    }
    void TearDown() override {
        m_peer.stop();
        BriefViews::TearDown();
    }
    SocketPeer m_peer;
};

TEST_F(BriefViewsOnTheWire, SignInSendsSignOnTracksAndGoes) {
    CBriefCoveredMsgWidget* w = show(0);
    QPointer<CBriefCoveredMsgWidget> alive(w);
    // Taken before the click, so that nothing sent while connecting is counted as the sign-in.
    const size_t from = m_peer.mark();
    auto* button = w->findChild<QPushButton*>(QStringLiteral("briefSignInButton"));
    ASSERT_TRUE(button);
    button->click();
    EXPECT_EQ(m_peer.waitSent(QStringLiteral("sign_on"), 1, from).size(), 1u);
    drain();
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(takeTracked(), QStringList({"rsgon"}));
    drain();
    // Counted again after the view has gone and events were drained: neither closing nor deletion
    // may send a second sign-in.
    EXPECT_EQ(m_peer.sent(QStringLiteral("sign_on"), from).size(), 1u);
}
