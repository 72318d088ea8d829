// The group answer rank card and its close timer, and the praise flights: one
// widget for a praise, its end signal once after the last flight, the moment
// flag and an unknown praise type.
#include "cbriefcoveredmsgwidget.h"
#include "cgrabwidget.h"
#include "clientresources.h"
#include "cwonderfulmoment.h"
#include "overlaytest.h"
#include "praiseflights.h"
#include "session/ktvocore.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

using namespace OverlayTest;

namespace {

// Builds ranks with predictable values: rankOf(4, 1, true) gives u0 to u3 with 10, 20, 30 and 40
// coins and marks u1 as self. A self index outside the range marks nobody.
AnswerRankInfo rankOf(int members, int self, bool fullCoin) {
    AnswerRankInfo info;
    info.myGroupFullCoinAcquired = fullCoin;
    for (int i = 0; i < members; ++i) {
        SelfGroupAnswerRankInfo m;
        m.isSelf = i == self;
        m.coinCount = 10 * (i + 1);
        m.userId = QStringLiteral("u%1").arg(i);
        m.userName = QStringLiteral("同学%1").arg(i);
        info.myUserGroupRanks.append(m);
    }
    return info;
}

// Fixture for both the rank card and the praise tests. Each test gets a fresh parent window, and
// the overlays it registers in m_made are destroyed before that window.
class Rank : public ::testing::Test {
protected:
    void SetUp() override {
        KtVoClientResources::init();
        CKtVoCore::instance()->m_uiMessage = UIMessage();
        installMovies();
        m_window = classroomWindow();
    }
    void TearDown() override {
        // Overlays that closed themselves have already turned their QPointer null, and deleting
        // null does nothing. The rest must go before m_window, which is their parent.
        for (QPointer<CBriefCoveredMsgWidget>& w : m_made) delete w.data();
        m_made.clear();
        m_window.reset();
        // The core outlives the test, so the seven seconds set by the banner test would otherwise
        // carry over into later ones.
        CKtVoCore::instance()->m_appConfig.serverConfig.setMyGroupAswRankTime(5);
        drain();
    }
    // Registers the widget for TearDown(), so a test that stops at a failed ASSERT still leaves
    // nothing behind. The tests pass 14 for the rank card and 11 for a praise.
    CBriefCoveredMsgWidget* make(int type) {
        auto* w = new CBriefCoveredMsgWidget(type, m_window.get());
        m_made.append(w);
        return w;
    }
    std::unique_ptr<QWidget> m_window;
    QList<QPointer<CBriefCoveredMsgWidget>> m_made;
};

// Praise targets with an animation slot each, counting what they hear.
class Target : public QObject {
    Q_OBJECT
public:
    int ends = 0;
public slots:
    // Praise targets name this slot by the string "onPraiseAnimationEnd()", so a rename here must
    // be repeated in those strings; the compiler will not notice a mismatch.
    void onPraiseAnimationEnd() { ++ends; }
};

}  // namespace

TEST_F(Rank, CardOfFourMembers) {
    CBriefCoveredMsgWidget* w = make(14);
    w->setAnswerRank(rankOf(4, 1, true));
    QWidget* card = w->rankCard();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->size(), QSize(540, 216));
    auto* layout = qobject_cast<QHBoxLayout*>(card->layout());
    ASSERT_TRUE(layout);
    // Left space, cell, 20, cell, 20, cell, 20, cell, left space.
    ASSERT_EQ(layout->count(), 9);
    // The widths add up to the card: two outer spaces of 116 and three gaps of 20 take 292 of the
    // 540 pixels, leaving 248 for the four cells.
    EXPECT_EQ(layout->itemAt(0)->spacerItem()->sizeHint().width(), 116);
    EXPECT_EQ(layout->itemAt(2)->spacerItem()->sizeHint().width(), 20);
    EXPECT_EQ(layout->itemAt(8)->spacerItem()->sizeHint().width(), 116);
    const QList<QWidget*> cells = card->findChildren<QWidget*>(QStringLiteral("briefRankCell"));
    ASSERT_EQ(cells.size(), 4);
    // rankOf(4, 1, true) made index 1 the user's own entry, so that cell has the highlight colour
    // and shows 我 in place of the user name 同学1.
    EXPECT_TRUE(cells[1]->styleSheet().contains(QStringLiteral("#FFF6DC")));
    EXPECT_TRUE(cells[0]->styleSheet().contains(QStringLiteral("#F8F8F8")));
    auto* selfName = cells[1]->findChild<QLabel*>(QStringLiteral("name_label"));
    EXPECT_EQ(selfName->text(), QStringLiteral("我"));
    EXPECT_EQ(cells[0]->findChild<QLabel*>(QStringLiteral("name_label"))->text(),
              QStringLiteral("同学0"));
    EXPECT_EQ(cells[3]->findChild<QLabel*>(QStringLiteral("coin_count_label"))->text(),
              QStringLiteral("40"));
    EXPECT_TRUE(card->property("full_coin").toBool());
}

TEST_F(Rank, BannerFollowsFullCoinAndTheTimerCloses) {
    // A value other than the fixture's usual five proves that the timer reads the setting: 7
    // seconds must become an interval of 7000 ms.
    CKtVoCore::instance()->m_appConfig.serverConfig.setMyGroupAswRankTime(7);
    for (bool full : {true, false}) {
        QPointer<CBriefCoveredMsgWidget> w(make(14));
        w->setAnswerRank(rankOf(3, 0, full));
        w->playAnswerRankAnimation();
        auto* banner = w->findChild<QLabel*>(QStringLiteral("rank_desc"));
        ASSERT_TRUE(banner);
        EXPECT_TRUE(banner->styleSheet().contains(full ? QStringLiteral("pkrankresult1.png")
                                                       : QStringLiteral("pkrankresult2.png")));
        // While the animation runs the real card is hidden, and a CGrabWidget named mirror_widget
        // is present in the overlay.
        EXPECT_FALSE(w->rankCard()->isVisible());
        EXPECT_TRUE(w->findChild<CGrabWidget*>(QStringLiteral("mirror_widget")));
        EXPECT_TRUE(w->closeTimer()->isActive());
        EXPECT_EQ(w->closeTimer()->interval(), 7000);
        // Calling the timeout handler directly saves the seven seconds of waiting. The widget is
        // deleted by the time drain() returns, which the QPointer shows by turning null.
        w->onCloseTimerTimeout();
        drain();
        EXPECT_TRUE(w.isNull());
    }
}

TEST_F(Rank, NewRankClosesTheOld) {
    QPointer<CBriefCoveredMsgWidget> old(make(14));
    old->setAnswerRank(rankOf(2, 0, false));
    old->playAnswerRankAnimation();
    // Closing stops the timer at once, so it cannot fire on a widget that is about to go; the
    // widget itself is gone after drain().
    old->closeWidget();
    EXPECT_FALSE(old->closeTimer()->isActive());
    drain();
    EXPECT_TRUE(old.isNull());
    // No members: the empty card still shows with its banner.
    CBriefCoveredMsgWidget* empty = make(14);
    empty->setAnswerRank(AnswerRankInfo());
    empty->playAnswerRankAnimation();
    EXPECT_TRUE(empty->findChild<QLabel*>(QStringLiteral("rank_desc")));
}

TEST_F(Rank, FakeGeometrySetsSizeAndPlace) {
    // The widget is never shown and has no layout, so the three values checked come from the
    // setter alone. The maximum size has to follow the rectangle along with the geometry.
    CGrabWidget w;
    const QRect r(10, 20, 300, 100);
    w.setFakeGeometry(r);
    EXPECT_EQ(w.property("fakeGeometry").toRect(), r);
    EXPECT_EQ(w.maximumSize(), r.size());
    EXPECT_EQ(w.geometry(), r);
}

using PraiseFlight = Rank;

TEST_F(PraiseFlight, ThreeUsersOneWidgetOneEnd) {
    Target a, b, c;
    QList<PraiseFlightTarget> targets;
    int i = 0;
    for (Target* t : {&a, &b, &c}) {
        // Braced initialisers are evaluated left to right, so the position uses i before ++i
        // raises it: the targets are s1 at x 200, s2 at 500 and s3 at 800.
        targets.append({m_window->mapToGlobal(QPoint(200 + 300 * i, 500)),
                        QStringLiteral("s%1").arg(++i), t, "onPraiseAnimationEnd()"});
    }
    QPointer<CBriefCoveredMsgWidget> w(
        PraiseFlights::start(m_window.get(), m_window->mapToGlobal(QPoint(683, 364)),
                             QStringLiteral("FLOWER"), targets, false));
    ASSERT_TRUE(w);
    m_made.append(w);
    // start() returns with the flights still to finish, so the spy is in place before waitFor()
    // lets events run.
    QSignalSpy ends(w.data(), &CBriefCoveredMsgWidget::sigEndPraiseAnimation);
    EXPECT_EQ(w->findChildren<QLabel*>(QStringLiteral("briefPraiseLabel")).size(), 3);
    EXPECT_EQ(w->praisedUserIds(), QStringList({"s1", "s2", "s3"}));
    EXPECT_EQ(w->praiseAnimationCount(), 3);
    EXPECT_EQ(w->closeTimer()->interval(), 5000);
    EXPECT_TRUE(w->backgroundWidget()->styleSheet().contains(QStringLiteral("0.01")));
    // Each picture plays once, then flies for a second.
    ASSERT_TRUE(KtVoTest::waitFor([&] { return ends.count() == 1; }, 10000));
    // The last argument given to start() comes back as the signal's argument.
    EXPECT_EQ(ends.takeFirst().at(0).toBool(), false);
    // The end signal comes once for the widget, while the slots of the targets are called three
    // times in total, and all of them have run by the time the signal is seen.
    EXPECT_EQ(a.ends + b.ends + c.ends, 3);
    drain();
    EXPECT_TRUE(w.isNull());
}

TEST_F(PraiseFlight, EndsOnlyAfterTheLastFlight) {
    CBriefCoveredMsgWidget* w = make(11);
    QSignalSpy ends(w, &CBriefCoveredMsgWidget::sigEndPraiseAnimation);
    // Two showWidget() calls on one widget add two flights. The finishes are then reported by hand
    // without running events: the first leaves one flight open and stays silent, the second brings
    // the signal.
    for (const char* id : {"a", "b"})
        w->showWidget(11, QPoint(10, 10), QPoint(300, 300), QStringLiteral("CANDY"),
                      QLatin1String(id));
    w->onPraiseAnimationFinished();
    EXPECT_EQ(ends.count(), 0);
    w->onPraiseAnimationFinished();
    EXPECT_EQ(ends.count(), 1);
}

TEST_F(PraiseFlight, MomentFlagKeepsTheWidgetForTheReceiver) {
    // Emptying the queue first makes the later comparison exact, since events left by earlier
    // tests would show up in takeTracked().
    startTracking();
    // The moment makes the image uploads, whose credential request stays on
    // the loopback.
    CKtVoCore::instance()->m_appConfig.urls.apiUrl = QStringLiteral("http://127.0.0.1:9/vo-api");
    Target t;
    QPointer<CBriefCoveredMsgWidget> w(PraiseFlights::start(
        m_window.get(), QPoint(400, 300), QStringLiteral("CROWN"),
        {{QPoint(500, 500), QStringLiteral("s9"), &t, "onPraiseAnimationEnd()"}}, true));
    m_made.append(w);
    CWonderfulMoment moment;
    bool flag = false;
    // The receiver uses the widget inside the signal, so the widget must still be alive while the
    // signal is being emitted. Its deletion may only follow afterwards, as the null check after
    // drain() confirms.
    QObject::connect(w.data(), &CBriefCoveredMsgWidget::sigEndPraiseAnimation, [&](bool record) {
        flag = record;
        PraiseFlights::captureMoment(w, &moment);
    });
    // The only flight is ended by hand. The lambda is called directly during this call, so flag
    // and the target's count can be checked on the next lines without waiting.
    w->onPraiseAnimationFinished();
    EXPECT_TRUE(flag);
    EXPECT_EQ(t.ends, 1);
    // The receiver's moment of the praised user: its report, no picture
    // without a classroom window.
    EXPECT_EQ(takeTracked(), QStringList({"thumbs_up_auto_screen"}));
    EXPECT_TRUE(moment.pendingPictures().isEmpty());
    drain();
    EXPECT_TRUE(w.isNull());
}

TEST_F(PraiseFlight, UnknownTypeEndsByItsTimerWithoutTheSignal) {
    QPointer<CBriefCoveredMsgWidget> w(make(11));
    QSignalSpy ends(w.data(), &CBriefCoveredMsgWidget::sigEndPraiseAnimation);
    // ROSE is not a known praise type: the label is still created and counted, but no flight
    // starts, so no finish will ever be reported. The close timer is what removes such a widget.
    w->showWidget(11, QPoint(10, 10), QPoint(300, 300), QStringLiteral("ROSE"),
                  QStringLiteral("u1"));
    auto* label = w->findChild<QLabel*>(QStringLiteral("briefPraiseLabel"));
    ASSERT_TRUE(label);
    const QRect before = label->geometry();
    drain();
    EXPECT_EQ(label->geometry(), before);  // never flies
    EXPECT_EQ(w->praiseAnimationCount(), 1);
    EXPECT_TRUE(w->closeTimer()->isActive());
    w->onCloseTimerTimeout();
    drain();
    EXPECT_TRUE(w.isNull());
    // The spy keeps its record after the sender is deleted, so this covers the closing as well.
    EXPECT_EQ(ends.count(), 0);
}

TEST_F(PraiseFlight, NoTargetsNoWidget) {
    // An empty target list gives null rather than an idle overlay, so callers must check the
    // result before using it.
    EXPECT_EQ(PraiseFlights::start(m_window.get(), QPoint(), QStringLiteral("FLOWER"), {}, false),
              nullptr);
}

#include "rankpraise_test.moc"
