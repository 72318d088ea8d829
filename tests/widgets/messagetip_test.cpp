// Message tips and the process's shared tips.
#include "globalmessagetipmanage.h"
#include "ktvotest.h"
#include "messagetip.h"
#include "voclientglobal.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>

#include <iostream>
#include <memory>

using WidgetTest::flushEvents;
using WidgetTest::scaled;
using WidgetTest::waitUntil;
using WidgetTest::window;

namespace {

// Builds a one-character string from a UTF-16 code. The codes used below lie in the private use
// area, so the picture they give depends on the icon font.
QString glyph(ushort code) { return QString(QChar(code)); }

}  // namespace

TEST(MessageTip, TextAndDetailJoin) {
    auto anchor = window(QRect(100, 100, 600, 400));
    struct Row {
        const char* text;
        const char* detail;
        const char* shown;
    } rows[] = {
        {"", "", ""}, {"", "abc", "abc"}, {"保存成功", "", "保存成功"}, {"上传失败", "超时", "上传失败(超时)"}};
    CMessageTip tip(anchor.get(), CMessageTip::INFO);
    // The tip is on the stack, while a tip that closes at its timeout deletes itself, so closing
    // is turned off. Other tests with a local tip that they show through showTip do the same.
    tip.setCloseOnTimeout(false);
    for (const Row& r : rows) {
        // The third argument decides whether the hide timer starts. The detail goes in brackets
        // only when there is a text before it; on its own it is shown bare.
        tip.showTip(QString::fromUtf8(r.text), anchor.get(), false, CMessageTip::INFO,
                    QString::fromUtf8(r.detail));
        EXPECT_EQ(tip.textLabel()->text(), QString::fromUtf8(r.shown)) << r.text << "/" << r.detail;
        EXPECT_TRUE(tip.isVisible());
    }
}

TEST(MessageTip, PlacedOverTheAnchorOrTheScreen) {
    auto anchor = window(QRect(120, 80, 600, 400));
    CMessageTip tip(anchor.get(), CMessageTip::WRONG);
    tip.setCloseOnTimeout(false);

    tip.setTopOffset(30);
    tip.showTip(QStringLiteral("网络异常"), anchor.get(), false, CMessageTip::WRONG);
    // Centred on the anchor, with the offset counted from its top: 120 + 600 / 2 minus half the
    // tip's width, and 80 + 30 = 110.
    EXPECT_EQ(tip.pos(), QPoint(120 + 300 - tip.width() / 2, 80 + 30));

    // Shown once more with a longer text: placed by its new width.
    const int shortWidth = tip.width();
    tip.showTip(QStringLiteral("网络异常，请检查网络后重新进入教室"), anchor.get(), false,
                CMessageTip::WRONG);
    // Proves that the width really changed; otherwise the position check below would also pass
    // with a stale width.
    EXPECT_GT(tip.width(), shortWidth);
    EXPECT_EQ(tip.pos(), QPoint(120 + 300 - tip.width() / 2, 110));

    // The anchor moves: moveToWidget follows without touching the timer.
    anchor->setGeometry(220, 180, 600, 400);
    tip.moveToWidget(anchor.get());
    // The anchor moved by (100, 100), and the offset of 30 still applies: 180 + 30 = 210.
    EXPECT_EQ(tip.pos(), QPoint(220 + 300 - tip.width() / 2, 210));
    EXPECT_FALSE(tip.hideTimer().isActive());

    int screenWidth = 0, availableHeight = 0, fullHeight = 0;
    // Without an anchor the tip is centred on the screen's width and the offset counts from the
    // top of the screen. The two heights are filled in by the same call but not needed.
    VoClientGlobal::getScreenSize(screenWidth, availableHeight, fullHeight);
    tip.setTopOffset(100);
    tip.showTip(QStringLiteral("已复制"), nullptr, false, CMessageTip::SUCCESS);
    EXPECT_EQ(tip.pos(), QPoint(screenWidth / 2 - tip.width() / 2, 100));
}

TEST(MessageTip, LookPerType) {
    struct Row {
        int type;
        ushort glyph;  // 0: icon hidden
        const char* mainColour;
        const char* textColour;
        const char* iconColour;
    } rows[] = {
        {1, 0xE6C5, "#FEF0F0", "#FF3D3D", "#ff0000"},
        {2, 0xE6C1, "#FEF0F0", "#FF3D3D", "#ff0000"},
        {3, 0xE609, "#FEF0F0", "#75CC6C", "#00ff00"},
        {4, 0, "rgb(69,69,69)", "rgba(255,255,255,0.8)", nullptr},
        {5, 0xE6C5, "rgb(253,246,236)", "rgb(230,162,60)", "rgb(230,162,60)"},
    };
    for (const Row& r : rows) {
        CMessageTip tip(nullptr, r.type);
        // The icon can only report itself visible while its window is shown.
        tip.show();
        EXPECT_EQ(tip.tipType(), r.type);
        // Looks for the colour as a fragment, so the rest of the style sheet may change without
        // failing the row.
        EXPECT_TRUE(tip.mainWidget()->styleSheet().contains(QLatin1String(r.mainColour))) << r.type;
        EXPECT_TRUE(tip.textLabel()->styleSheet().contains(QLatin1String(r.textColour))) << r.type;
        EXPECT_EQ(tip.iconLabel()->isVisible(), r.glyph != 0) << r.type;
        if (r.glyph) {
            EXPECT_EQ(tip.iconLabel()->text(), glyph(r.glyph)) << r.type;
            // Has to stay inside this branch, because the row without an icon has a null colour.
            EXPECT_TRUE(tip.iconLabel()->styleSheet().contains(QLatin1String(r.iconColour)));
            EXPECT_EQ(tip.iconLabel()->font().pixelSize(), 18);
        }
    }
}

TEST(MessageTip, TypeOutOfRangeKeepsTheLook) {
    CMessageTip tip(nullptr, CMessageTip::SUCCESS);
    const QString main = tip.mainWidget()->styleSheet();
    const QString text = tip.textLabel()->styleSheet();
    // Valid types run from 1 to 5, so these are the values just outside either end, a negative one
    // and one far off.
    for (int type : {0, 6, -1, 42}) {
        tip.setTipType(type);
        // The number is stored although the look is not touched, so tipType() can differ from what
        // is on screen.
        EXPECT_EQ(tip.tipType(), type);
        EXPECT_EQ(tip.mainWidget()->styleSheet(), main) << type;
        EXPECT_EQ(tip.textLabel()->styleSheet(), text) << type;
        EXPECT_EQ(tip.iconLabel()->text(), glyph(0xE609)) << type;
    }
}

TEST(MessageTip, InfoThenWrongBringsTheIconBackAndKeepsCentredText) {
    CMessageTip tip(nullptr, CMessageTip::WRONG);
    tip.show();
    const Qt::Alignment before = tip.textLabel()->alignment();
    // The starting alignment has to differ from centred, or the checks below could not show that
    // INFO changed it.
    EXPECT_NE(before, Qt::AlignHCenter | Qt::AlignVCenter);
    tip.setTipType(CMessageTip::INFO);
    EXPECT_FALSE(tip.iconLabel()->isVisible());
    EXPECT_EQ(tip.textLabel()->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    tip.setTipType(CMessageTip::WRONG);
    EXPECT_TRUE(tip.iconLabel()->isVisible());
    EXPECT_EQ(tip.iconLabel()->text(), glyph(0xE6C5));
    // INFO centres the text, and going back to WRONG restores the icon but not the earlier
    // alignment.
    EXPECT_EQ(tip.textLabel()->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
}

TEST(MessageTip, TimerEndClosesOrOnlyHides) {
    auto anchor = window(QRect(0, 0, 400, 300));
    // On the heap and held by a QPointer, because the second timeout below makes the tip delete
    // itself.
    QPointer<CMessageTip> tip = new CMessageTip(anchor.get(), CMessageTip::INFO);
    tip->showTip(QStringLiteral("a"), anchor.get(), true, CMessageTip::INFO);
    EXPECT_TRUE(tip->hideTimer().isActive());
    EXPECT_TRUE(tip->hideTimer().isSingleShot());
    EXPECT_EQ(tip->hideTimer().interval(), CMessageTip::kAutoHideMsec);

    tip->setCloseOnTimeout(false);
    // Calls the timer's slot directly, so the test need not wait for the interval. With closing
    // turned off it hides the tip and keeps the object.
    tip->onCountTimerTimeout();
    flushEvents();
    ASSERT_FALSE(tip.isNull());
    EXPECT_FALSE(tip->isVisible());
    tip->showTip(QStringLiteral("b"), anchor.get(), false, CMessageTip::INFO);
    EXPECT_TRUE(tip->isVisible());  // the same object again
    // The timer was started by the first showTip. Showing again without auto-hide must leave it
    // stopped, or the old count would hide the new message.
    EXPECT_FALSE(tip->hideTimer().isActive());

    tip->setCloseOnTimeout(true);
    tip->onCountTimerTimeout();
    // The deletion takes effect by the time the events have run, so the pointer is checked after
    // them.
    flushEvents();
    EXPECT_TRUE(tip.isNull());
}

TEST(MessageTip, SecondMessageRestartsTheCount) {
    // The one real-time case: messages 2000 ms apart, the tip stays until
    // 3000 ms after the second.
    auto anchor = window(QRect(0, 0, 400, 300));
    QPointer<CMessageTip> tip = new CMessageTip(anchor.get(), CMessageTip::INFO);
    QElapsedTimer clock;
    clock.start();
    tip->showTip(QStringLiteral("第一条"), anchor.get(), true, CMessageTip::INFO);
    QTest::qWait(2000);
    ASSERT_FALSE(tip.isNull());
    tip->showTip(QStringLiteral("第二条"), anchor.get(), true, CMessageTip::WRONG);
    // Taken after the second showTip, so the time measured below does not include the first
    // message's 2000 ms.
    const qint64 second = clock.elapsed();
    // Past the first message's end, the tip is still up.
    QTest::qWait(1500);
    // About 3500 ms after the first message, whose own count would have ended at 3000 ms. The tip
    // survives only if the second message restarted the timer.
    ASSERT_FALSE(tip.isNull());
    EXPECT_TRUE(tip->isVisible());
    ASSERT_TRUE(waitUntil([&] { return tip.isNull(); }, 3000 + scaled(5000)));
    // Leaves 5 % for a coarse timer that fires early, so 2850 ms is the least accepted.
    EXPECT_GE(clock.elapsed() - second, qint64(3000 * 0.95));
}

// --- The shared tips -------------------------------------------------------

class SharedTips : public ::testing::Test {
protected:
    // One manager for the whole process, so a tip left behind by one test would be found by the
    // next.
    CGlobalMessageTipManage* manager = CGlobalMessageTipManage::instance();
    std::unique_ptr<QWidget> a = window(QRect(0, 0, 400, 300));
    std::unique_ptr<QWidget> b = window(QRect(500, 0, 400, 300));

    // Asking for the second tip with a parent makes the manager drop a parentless one through
    // deleteLater, and the tip it returns is deleted on the spot. Flushing then finishes the
    // dropped one. First tips go with their parent windows, which are destroyed after this.
    void TearDown() override {
        // A parentless second tip outlives the windows; end it here.
        delete manager->secondMessageTip(a.get(), CMessageTip::INFO);
        flushEvents();
    }
};

TEST_F(SharedTips, FirstTipFollowsItsParent) {
    struct Step {
        const char* what;
        QWidget* parent;
        bool fresh;  // a new tip compared with the step before
    };
    QPointer<CMessageTip> previous;
    QPointer<CMessageTip> tipOfA;
    const Step steps[] = {
        {"A", a.get(), true},
        {"A again", a.get(), false},
        {"B", b.get(), true},
        {"B again", b.get(), false},
    };
    for (const Step& s : steps) {
        QPointer<CMessageTip> tip = manager->messageTip(s.parent, CMessageTip::WRONG);
        ASSERT_FALSE(tip.isNull()) << s.what;
        EXPECT_EQ(tip->parent(), s.parent) << s.what;
        EXPECT_EQ(tip->closeOnTimeout(), true) << s.what;
        if (previous) {
            // Comparing addresses is sound because a replaced tip stays alive until events run, so
            // a new tip cannot be given the same address. The first step has nothing to compare
            // with.
            EXPECT_EQ(tip != previous, s.fresh) << s.what;
        }
        if (s.parent == a.get()) tipOfA = tip;
        previous = tip;
    }
    // A's tip was dropped with deleteLater: alive until the event loop runs.
    EXPECT_FALSE(tipOfA.isNull());
    // Runs the deferred deletion of A's tip, which the loop above left pending by not processing
    // events.
    flushEvents();
    EXPECT_TRUE(tipOfA.isNull());
    // Its late deletion leaves B's tip in place.
    EXPECT_EQ(manager->messageTip(b.get(), CMessageTip::INFO), previous.data());
}

TEST_F(SharedTips, TypeCountsOnlyWhenATipIsMade) {
    CMessageTip* tip = manager->messageTip(a.get(), CMessageTip::SUCCESS);
    EXPECT_EQ(tip->tipType(), CMessageTip::SUCCESS);
    // The requested type is ignored for an existing tip, so a caller who needs another look has to
    // set it on the tip.
    EXPECT_EQ(manager->messageTip(a.get(), CMessageTip::WRONG), tip);
    EXPECT_EQ(tip->tipType(), CMessageTip::SUCCESS);
}

TEST_F(SharedTips, ClosedTipIsForgottenAndMadeAgain) {
    QPointer<CMessageTip> tip = manager->messageTip(a.get(), CMessageTip::INFO);
    tip->showTip(QStringLiteral("x"), a.get(), true, CMessageTip::INFO);
    // Tips from the manager close on timeout, so this call ends the tip as its timer would.
    tip->onCountTimerTimeout();
    flushEvents();
    ASSERT_TRUE(tip.isNull());
    // The manager must have noticed the deletion; a pointer kept from before would be dangling
    // here.
    CMessageTip* next = manager->messageTip(a.get(), CMessageTip::INFO);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->parent(), a.get());
}

TEST_F(SharedTips, NullParent) {
    struct Row {
        const char* what;
        bool second;
        bool tip;  // a tip comes back
    } rows[] = {{"first tip", false, false}, {"second tip", true, true}};
    for (const Row& r : rows) {
        // Makes sure a first tip exists, so the refused request below has something it could
        // wrongly drop.
        CMessageTip* before = manager->messageTip(a.get(), CMessageTip::INFO);
        CMessageTip* tip = r.second ? manager->secondMessageTip(nullptr, CMessageTip::INFO)
                                    : manager->messageTip(nullptr, CMessageTip::INFO);
        // A null parent gets no first tip, while the second tip is then created without a parent.
        EXPECT_EQ(tip != nullptr, r.tip) << r.what;
        if (tip) {
            EXPECT_EQ(tip->parent(), nullptr) << r.what;
        }
        // The first tip is left alone by a refused request.
        if (!r.second) {
            EXPECT_EQ(manager->messageTip(a.get(), CMessageTip::INFO), before);
        }
    }
    // A caller with a parent replaces the parentless second tip.
    QPointer<CMessageTip> parentless = manager->secondMessageTip(nullptr, CMessageTip::INFO);
    CMessageTip* withParent = manager->secondMessageTip(b.get(), CMessageTip::INFO);
    EXPECT_EQ(withParent->parent(), b.get());
    // The replaced tip is deleted through the event loop, so it can still exist until here.
    flushEvents();
    EXPECT_TRUE(parentless.isNull());
}

TEST(SharedTipsAtQuit, HeldTipsGoWhileTheApplicationExists) {
    // The test runs in two processes: the outer run starts this same test again as a child with
    // the role "quit", and the child takes this branch.
    if (KtVoTest::childRole() == QLatin1String("quit")) {
        // Left to the manager: a parentless second tip, shown.
        CMessageTip* tip =
            CGlobalMessageTipManage::instance()->secondMessageTip(nullptr, CMessageTip::INFO);
        // The deletion happens after the test body has returned, too late for an expectation in
        // the child. It prints a line instead, which the outer process looks for.
        QObject::connect(tip, &QObject::destroyed, [] {
            std::cout << "tip deleted, application "
                      << (QCoreApplication::instance() ? "alive" : "gone") << std::endl;
        });
        // Shown without the hide timer, so the tip is still there when the child ends.
        tip->showTip(QStringLiteral("退出"), nullptr, false, CMessageTip::INFO);
        return;
    }
    const KtVoTest::ChildResult r =
        KtVoTest::runChild(QStringLiteral("SharedTipsAtQuit.*"), QStringLiteral("quit"));
    // Checked first, because the exit code and the output mean little if the child did not finish.
    ASSERT_TRUE(r.finished);
    EXPECT_FALSE(r.crashed) << r.err.toStdString();
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("tip deleted, application alive")) << r.out.toStdString();
}
