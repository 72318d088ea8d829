// The red-packet queue of the kept kind-8 widget: expiry ticks through the
// slot, the grab on the wire, the follow-up when a result message goes, and
// the result views.
#include "cbriefcoveredmsgwidget.h"
#include "clientresources.h"
#include "credpacketanimationbutton.h"
#include "overlaytest.h"
#include "session/ktvocore.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QTimer>

using namespace OverlayTest;

namespace {

// Fixture for the tests below. Each test builds its widgets with make(), fills the queue with
// give() and drives the clock with ticks(), so no test waits for a packet to run out in real time.
class RedPacket : public ::testing::Test {
protected:
    void SetUp() override {
        KtVoClientResources::init();
        CKtVoCore::instance()->m_uiMessage = UIMessage();
        installMovies();
        startTracking();
        m_window = classroomWindow();
    }
    void TearDown() override {
        // Some widgets delete themselves during a test, so m_made holds QPointers: an entry whose
        // widget has gone reads null and the delete does nothing. The widgets go before the window
        // they were built on.
        for (QPointer<CBriefCoveredMsgWidget>& w : m_made) delete w.data();
        m_made.clear();
        m_window.reset();
        drain();
    }
    // Only the red-packet type gets initRedPacketView(). The result widgets, types 9 and 10, are
    // used as the constructor leaves them.
    CBriefCoveredMsgWidget* make(int type) {
        auto* w = new CBriefCoveredMsgWidget(type, m_window.get());
        m_made.append(w);
        if (type == CBriefCoveredMsgWidget::WidgetType_RedPacket) w->initRedPacketView();
        return w;
    }
    // A packet travels in the general message struct: its id in value, the sender in text and the
    // packet type in extraText.
    static void give(CBriefCoveredMsgWidget* w, int id, const QString& sender,
                     const QString& type = QStringLiteral("RANDOM")) {
        BriefCoveredMsg msg;
        msg.type = CBriefCoveredMsgWidget::WidgetType_RedPacket;
        msg.value = id;
        msg.text = sender;
        msg.extraText = type;
        w->showWidget(msg);
    }
    // Calls the timer's slot directly, one call for each second of countdown. One call counts down
    // every packet in the queue, not just the one on show.
    static void ticks(CBriefCoveredMsgWidget* w, int n) {
        for (int i = 0; i < n; ++i) w->onReceivedRedPacketTimer();
    }
    std::unique_ptr<QWidget> m_window;
    QList<QPointer<CBriefCoveredMsgWidget>> m_made;
};

}  // namespace

// A packet lasts 58 ticks from when it was given, whether it is on show or waiting. The second one
// arrives one tick late, so when the first goes at tick 58 the second has had 57 and has 58 - 57 =
// 1 left.
TEST_F(RedPacket, QueuedPacketsCountDownWhileTheyWait) {
    // Held in a QPointer because the widget deletes itself once its queue is empty, and the test
    // checks for that.
    QPointer<CBriefCoveredMsgWidget> w(make(8));
    give(w, 1, QStringLiteral("王老师"));
    ticks(w, 1);
    give(w, 2, QStringLiteral("李助教"), QStringLiteral("NORMAL"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->redPacketButton()->paintedText().startsWith(QStringLiteral("王老师")));
    // The first expires at its 58th tick; the second has one second left then.
    ticks(w, 56);
    // The first packet has now had 1 + 56 = 57 ticks, so this is the last moment at which both are
    // queued.
    ASSERT_EQ(w->redPackets().size(), 2);
    EXPECT_EQ(w->redPackets().first().id, 1);
    ticks(w, 1);
    ASSERT_EQ(w->redPackets().size(), 1);
    EXPECT_EQ(w->redPackets().first().id, 2);
    EXPECT_EQ(w->redPackets().first().remainSeconds, 1);
    EXPECT_EQ(w->redPacketButton()->paintedText(), QStringLiteral("李助教\r\n给你发了一个红包~"));
    // The next tick takes the last one and the window goes.
    ticks(w, 1);
    EXPECT_TRUE(w->redPackets().isEmpty());
    EXPECT_FALSE(w->redPacketTimer()->isActive());
    // The deletion is deferred: the pointer reads null only after the pending events have run.
    drain();
    EXPECT_TRUE(w.isNull());
    // A later packet makes a new window.
    QPointer<CBriefCoveredMsgWidget> again(make(8));
    give(again, 3, QStringLiteral("王老师"));
    EXPECT_TRUE(again->isVisible());
    EXPECT_TRUE(again->redPacketTimer()->isActive());
}

TEST_F(RedPacket, PictureAndMessageFollowTheType) {
    CBriefCoveredMsgWidget* w = make(8);
    give(w, 1, QStringLiteral("王老师"), QStringLiteral("RANDOM"));
    EXPECT_EQ(w->redPacketButton()->paintedText(), QStringLiteral("王老师\r\n发红包啦！快抢吧～"));
    EXPECT_FALSE(w->redPacketButton()->packetImage().isNull());
    // A sender wider than the picture is elided; the message stays whole.
    const QString longName(60, QChar(0x738B));
    // This tick puts the two packets one apart. Given together, they would expire on the same tick
    // and the long name would never be painted.
    ticks(w, 1);
    give(w, 2, longName);
    w->removeGrabbedRedPacket();  // nothing grabbed yet: the first stays
    ASSERT_EQ(w->redPackets().size(), 2);
    // 1 + 57 = 58 ticks take the first packet, and the second stays with one second left.
    ticks(w, 57);
    ASSERT_EQ(w->redPackets().size(), 1);
    ASSERT_EQ(w->redPackets().first().id, 2);
    const QString painted = w->redPacketButton()->paintedText();
    EXPECT_TRUE(painted.endsWith(QStringLiteral("\r\n发红包啦！快抢吧～")));
    // U+2026 is the ellipsis that eliding leaves in place of the cut part of the name.
    EXPECT_TRUE(painted.contains(QChar(0x2026))) << painted.toStdString();
    // The line break and message take 11 characters, so a total under 60 means that fewer than 49
    // are left of the 60-character name.
    EXPECT_LT(painted.size(), longName.size());
}

// A grabbed packet stays in the queue until its result message closes. That close removes it by
// the remembered id, then either shows the next packet or, with none left, deletes the kept
// widget.
TEST_F(RedPacket, ResultMessageEndShowsTheNextAtOnce) {
    QPointer<CBriefCoveredMsgWidget> kept(make(8));
    give(kept, 11, QStringLiteral("王老师"));
    give(kept, 12, QStringLiteral("李助教"));
    // The grab takes the packet at the head of the queue, notes its id and hides the widget at
    // once.
    kept->onBtGrabRedPacketsClicked();
    EXPECT_EQ(kept->grabbingRedPacketId(), 11);
    EXPECT_FALSE(kept->isVisible());
    // The got message of the grab; when it goes the next packet shows.
    CBriefCoveredMsgWidget* got = make(9);
    int afterwards = 0;
    // Linked before the message is shown, so that its close is sure to be followed. The callback
    // is optional, as the second use below shows, and must run exactly once.
    CBriefCoveredMsgWidget::followRedPacketResult(got, kept, [&] { ++afterwards; });
    BriefCoveredMsg msg;
    msg.type = 9;
    msg.value = 5;
    got->showWidget(msg);
    EXPECT_EQ(got->closeTimer()->interval(), 3500);
    // Runs the close slot by hand instead of waiting out the 3.5 seconds. The follow-up is checked
    // only after drain().
    got->onCloseTimerTimeout();
    drain();
    ASSERT_EQ(kept->redPackets().size(), 1);
    EXPECT_EQ(kept->redPackets().first().id, 12);
    EXPECT_TRUE(kept->isVisible());
    EXPECT_EQ(afterwards, 1);
    // The missed message of the last packet closes the red-packet window.
    kept->onBtGrabRedPacketsClicked();
    CBriefCoveredMsgWidget* missed = make(10);
    CBriefCoveredMsgWidget::followRedPacketResult(missed, kept);
    msg.type = 10;
    missed->showWidget(msg);
    missed->onCloseTimerTimeout();
    drain();
    EXPECT_TRUE(kept.isNull());
}

// Removal goes by the id that was grabbed, not by position. Packet 21 has had 30 + 28 = 58 ticks
// and is gone, while 22 has had 28 and now heads the queue. Dropping whatever is first would lose
// a packet that nobody grabbed.
TEST_F(RedPacket, PacketExpiredWhileItsGrabWasPendingLeavesTheNextAlone) {
    CBriefCoveredMsgWidget* w = make(8);
    give(w, 21, QStringLiteral("A"));
    ticks(w, 30);
    give(w, 22, QStringLiteral("B"));
    w->onBtGrabRedPacketsClicked();
    ticks(w, 28);  // 21 expires before its result
    ASSERT_EQ(w->redPackets().size(), 1);
    w->removeGrabbedRedPacket();
    ASSERT_EQ(w->redPackets().size(), 1);
    EXPECT_EQ(w->redPackets().first().id, 22);
}

TEST_F(RedPacket, ResultViews) {
    CBriefCoveredMsgWidget* got = make(9);
    BriefCoveredMsg msg;
    msg.type = 9;
    msg.value = 5;
    got->showWidget(msg);
    auto* text = got->findChild<QLabel*>(QStringLiteral("briefTextLabel"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), QStringLiteral("恭喜你，星豆 +5"));
    auto* movie = got->findChild<QLabel*>(QStringLiteral("briefMovieLabel"))->movie();
    ASSERT_TRUE(movie);
    EXPECT_TRUE(movie->fileName().endsWith(QStringLiteral("/gif/get_red_pkg.gif")));
    EXPECT_TRUE(movie->isValid());
    // The coins line lies inside the animation's disc in every frame: the
    // points just past both ends of the text are of the disc's colour.
    {
        // A second reader of the same file, so that stepping through the frames leaves the label's
        // own movie alone.
        QMovie frames(movie->fileName());
        // The style sheet's font must be in force before the text is measured, or the width would
        // be that of another font.
        text->ensurePolished();
        // Half the width of the text plus 4 px, so that both sample points fall just outside the
        // letters.
        const int half = text->fontMetrics().horizontalAdvance(text->text()) / 2 + 4;
        const QPoint centre = text->geometry().center();
        ASSERT_GT(frames.frameCount(), 0);
        for (int i = 0; i < frames.frameCount(); ++i) {
            ASSERT_TRUE(frames.jumpToFrame(i));
            const QImage frame = frames.currentImage();
            // The label's geometry is used directly as frame coordinates, which relies on the
            // animation having this exact size.
            ASSERT_EQ(frame.size(), QSize(700, 394));
            // The reference colour comes from the middle of the frame at the height of the text.
            // The frame holds only the animation, so the label's letters cannot get into the
            // sample.
            const QColor disc = frame.pixelColor(frame.width() / 2, centre.y());
            for (int x : {centre.x() - half, centre.x() + half})
                EXPECT_EQ(frame.pixelColor(x, centre.y()), disc) << "frame " << i << " x " << x;
        }
    }
    // The amount in msg.value goes both into the text above and into the tracked count.
    EXPECT_EQ(takeTracked(), QStringList({"redacceptsuccess", "rprp"}));
    EXPECT_EQ(trackedParams("redacceptsuccess"), QStringList({"count=json_int|5"}));

    CBriefCoveredMsgWidget* missed = make(10);
    msg.type = 10;
    missed->showWidget(msg);
    EXPECT_EQ(missed->findChild<QLabel*>(QStringLiteral("briefTextLabel"))->text(),
              QStringLiteral("呜,什么都没有抢到～"));
    EXPECT_TRUE(missed->findChild<QLabel*>(QStringLiteral("briefMovieLabel"))
                    ->movie()
                    ->fileName()
                    .endsWith(QStringLiteral("/gif/missed_red_pkg.gif")));
    EXPECT_EQ(missed->closeTimer()->interval(), 5000);
}

TEST_F(RedPacket, GrabWithAnEmptyQueueDoesNothing) {
    CBriefCoveredMsgWidget* w = make(8);
    w->onBtGrabRedPacketsClicked();
    // An id of 0 means that no grab is pending.
    EXPECT_EQ(w->grabbingRedPacketId(), 0);
}

class RedPacketOnTheWire : public RedPacket {
protected:
    void SetUp() override {
        RedPacket::SetUp();
        std::string error;
        // If the peer does not start, the test body is skipped but TearDown still runs.
        ASSERT_TRUE(m_peer.start(error)) << error;
    }
    void TearDown() override {
        // The peer is stopped first, while the widgets and the window are still there.
        m_peer.stop();
        RedPacket::TearDown();
    }
    SocketPeer m_peer;
};

TEST_F(RedPacketOnTheWire, GrabSendsTheIdAndHides) {
    CBriefCoveredMsgWidget* w = make(8);
    give(w, 4711, QStringLiteral("王老师"));
    // Taken before the click, so that waitSent() looks only at what the click itself sends.
    const size_t from = m_peer.mark();
    w->redPacketButton()->click();
    const auto sent = m_peer.waitSent(QStringLiteral("grab_red_packet"), 1, from);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].arg.toVariant().toLongLong(), 4711);
    EXPECT_FALSE(w->isVisible());
    // Sending the grab does not take the packet out of the queue; that waits for the result.
    EXPECT_EQ(w->redPackets().size(), 1);
}
