// The image and loading labels and the loading, reload and volume widgets.
#include "clientresources.h"
#include "loadingexlabel.h"
#include "loadinglabel.h"
#include "loadingwidget.h"
#include "pixmaplabel.h"
#include "reloadwidget.h"
#include "volumewidget.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLayout>
#include <QMovie>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

using WidgetTest::inkBounds;
using WidgetTest::waitUntil;

namespace {

const QString kAnimation = QStringLiteral(":/res/images/device_detect/voice.gif");

// The box around every pixel that is not fully transparent.
struct StateRow {
    const char* name;
    // LoadingState values as plain numbers, fed to the label in this order. By the rows below, 1
    // loads, 2 succeeds, 3 fails, 4 clears and 0 stops the animation but leaves the movie set.
    QList<int> states;
    bool movie;     // the label's movie is set
    bool running;   // the animation runs
    bool made;      // the animation exists
    // The complete expected style sheet, compared for equality, so a change of spacing in the
    // widget also fails the row.
    const char* sheet;
};

}  // namespace

TEST(LoadingLabel, StateTable) {
    KtVoClientResources::init();
    // The movie and the animation are tracked apart because a result state takes the movie off the
    // label but keeps the animation object. After {1, 3} movie is false and made is true; after
    // {2} alone no animation was ever made.
    const StateRow rows[] = {
        {"fresh", {}, false, false, false,
         "CLoadingLabel{background:rgba(255,255,255,1);border:none;}"},
        {"loading", {1}, true, true, true, "border-image:none"},
        {"succeeded first", {2}, false, false, false,
         "border-image:url(\":/res/images/device_detect/ok.png\")"},
        {"failed after loading", {1, 3}, false, false, true,
         "border-image:url(\":/res/images/device_detect/error.png\")"},
        {"cleared", {1, 4}, false, false, true, "border-image:none"},
        {"zero only stops", {1, 0}, true, false, true, "border-image:none"},
        {"loading again", {1, 2, 1}, true, true, true, "border-image:none"},
    };
    for (const StateRow& r : rows) {
        // A new label for each row, so no state carries over.
        CLoadingLabel label;
        label.setMovieFile(kAnimation);
        label.setMovieFile(QString());  // ignored
        for (int s : r.states) label.onUpdateState(static_cast<LoadingState>(s));
        EXPECT_EQ(label.movie() != nullptr, r.movie) << r.name;
        EXPECT_EQ(label.animation() != nullptr, r.made) << r.name;
        // Naming a file does not create the animation; the first loading state does. Rows without
        // one have nothing more to check here.
        if (label.animation()) {
            EXPECT_EQ(label.animation()->state() == QMovie::Running, r.running) << r.name;
            // Also shows that the empty file name given above did not replace the real one.
            EXPECT_EQ(label.animation()->fileName(), kAnimation) << r.name;
        }
        EXPECT_EQ(label.styleSheet(), QString::fromUtf8(r.sheet)) << r.name;
    }
}

TEST(LoadingLabel, SixteenPixelFramesStretchToTheLabel) {
    KtVoClientResources::init();
    CLoadingLabel label;
    label.resize(40, 40);
    label.setMovieFile(kAnimation);
    label.onUpdateState(LoadingState::Loading);
    ASSERT_TRUE(label.animation()->isValid());
    const QImage frame = label.animation()->currentImage();
    ASSERT_EQ(frame.size(), QSize(16, 16));
    const QImage shot = WidgetTest::painted(&label);
    ASSERT_EQ(shot.size(), QSize(40, 40));
    const QRect small = inkBounds(frame), large = inkBounds(shot);
    // A blank frame would make the four comparisons below meaningless.
    ASSERT_FALSE(small.isEmpty());
    // 2.5 times larger, give or take the smoothing.
    EXPECT_NEAR(large.left(), small.left() * 2.5, 2);
    // QRect::right() is the last column inside, so 1 is added to get the outer edge. A frame with
    // ink up to column 11 gives 12 * 2.5 = 30, and the margin of 2 covers the one-pixel difference
    // as well as the smoothing. The bottom works the same way.
    EXPECT_NEAR(large.right(), (small.right() + 1) * 2.5, 2);
    EXPECT_NEAR(large.top(), small.top() * 2.5, 2);
    EXPECT_NEAR(large.bottom(), (small.bottom() + 1) * 2.5, 2);
}

TEST(LoadingExLabel, StateTable) {
    struct Row {
        const char* name;
        QList<int> states;
        bool movie, running;
        const char* sheet;
    } rows[] = {
        {"fresh", {}, true, false, ""},
        {"loading", {1}, true, true, "border-image:none"},
        {"succeeded", {1, 2}, false, false, "QLabel{border-image:url(ok.png);}"},
        {"failed first", {3}, false, false, "QLabel{border-image:url(bad.png);}"},
        {"four only stops", {1, 4}, true, false, "border-image:none"},
        {"zero only stops", {1, 0}, true, false, "border-image:none"},
    };
    for (const Row& r : rows) {
        CLoadingExLabel label;
        // This label creates its animation as soon as the file is set, unlike CLoadingLabel: the
        // fresh row already expects a movie, and the state is read below without a null check.
        // State 4 also differs, as it leaves the movie set.
        label.setMovieFile(kAnimation);
        // Bare names are enough, because the rows compare the text of the style sheet and not a
        // loaded picture.
        label.setResultImages(QStringLiteral("ok.png"), QStringLiteral("bad.png"));
        for (int s : r.states) label.onUpdateState(static_cast<LoadingState>(s));
        EXPECT_EQ(label.movie() != nullptr, r.movie) << r.name;
        EXPECT_EQ(label.animation()->state() == QMovie::Running, r.running) << r.name;
        EXPECT_EQ(label.styleSheet(), QString::fromLatin1(r.sheet)) << r.name;
    }
}

TEST(LoadingExLabel, EmptyResultPathsShowNoPicture) {
    // With neither a movie file nor result images set, success and failure must both leave the
    // label blank.
    for (int state : {2, 3}) {
        CLoadingExLabel label;
        label.resize(20, 20);
        label.onUpdateState(static_cast<LoadingState>(state));
        EXPECT_TRUE(inkBounds(WidgetTest::painted(&label)).isEmpty()) << state;
    }
}

TEST(LoadingState, TravelsQueuedUnderItsName) {
    KtVoClientResources::init();
    CLoadingLabel label;
    label.setMovieFile(kAnimation);
    QObject sender;
    EXPECT_STREQ(QMetaType::typeName(qMetaTypeId<LoadingState>()), "LoadingState");
    // A queued call stores its argument until the event loop runs, so Qt has to know the type by
    // the name used in Q_ARG. The call returns false if it cannot be queued.
    ASSERT_TRUE(QMetaObject::invokeMethod(&label, "onUpdateState", Qt::QueuedConnection,
                                          Q_ARG(LoadingState, LoadingState::Loading)));
    // The animation is created by the first loading state, so its appearance proves that the
    // queued call arrived.
    EXPECT_TRUE(waitUntil([&] { return label.animation() != nullptr; }));
}

TEST(PixmapLabel, KeepsItsPictureAgainstANullOneAndRoundsTheCorners) {
    CPixmapLabel label;
    label.resize(40, 30);
    QPixmap red(10, 10);
    red.fill(Qt::red);
    label.setPixmap(red);
    // The null picture must be ignored; the red centre below shows that the first one is still
    // there.
    label.setPixmap(QPixmap());
    label.setRadius(8);
    const QImage shot = WidgetTest::painted(&label);
    EXPECT_EQ(QColor(shot.pixel(20, 15)), QColor(Qt::red));
    EXPECT_NE(QColor(shot.pixel(0, 0)), QColor(Qt::red)) << "clipped corner";
    // The middle of the top edge lies clear of the 8-pixel corners, so red here means the 10 x 10
    // picture was stretched to the full 40 x 30.
    EXPECT_EQ(QColor(shot.pixel(20, 0)), QColor(Qt::red)) << "stretched edge to edge";
}

TEST(LoadingWidget, EmptyTipHidesItAndATextShowsItAgain) {
    CLoadingWidget widget;
    // isVisible() is false for a child of a hidden widget, so the widget must be shown before the
    // tip can be judged.
    widget.show();
    widget.setTipText(QStringLiteral("加载中"));
    EXPECT_TRUE(widget.tipLabel()->isVisible());
    widget.setTipText(QString());
    EXPECT_FALSE(widget.tipLabel()->isVisible());
    widget.setTipText(QStringLiteral("再试一次"));
    EXPECT_TRUE(widget.tipLabel()->isVisible());
    EXPECT_EQ(widget.tipLabel()->text(), QStringLiteral("再试一次"));

    widget.setLoadingSize(30, 30);
    EXPECT_EQ(widget.loadingLabel()->size(), QSize(30, 30));
    widget.setLoadingFile(kAnimation);
    widget.updateState(LoadingState::Loading);
    EXPECT_EQ(widget.loadingLabel()->animation()->state(), QMovie::Running);
}

TEST(ReloadWidget, ButtonAsksToReloadAndAnEmptyTipStaysShown) {
    CReloadWidget widget;
    widget.show();
    QSignalSpy reload(&widget, &CReloadWidget::sigReload);
    widget.reloadButton()->click();
    EXPECT_EQ(reload.count(), 1);
    widget.setTipText(QString());
    // Differs from CLoadingWidget, where an empty text hides the tip.
    EXPECT_TRUE(widget.tipLabel()->isVisible());
    widget.setButtonStyleSheet(QStringLiteral("QPushButton{color:red;}"));
    EXPECT_EQ(widget.reloadButton()->styleSheet(), QStringLiteral("QPushButton{color:red;}"));
}

namespace {

// Reads the dynamic "volume" property from the bars, in the order bars() lists them. A bar without
// the property counts as unlit.
QList<bool> lit(const CVolumeWidget& w) {
    QList<bool> out;
    for (QLabel* bar : w.bars()) out << bar->property("volume").toBool();
    return out;
}

int litCount(const CVolumeWidget& w) { return lit(w).count(true); }

}  // namespace

TEST(VolumeWidget, LightsBarsInProportion) {
    CVolumeWidget widget;
    widget.onUpdateVolume(200);  // no bars yet: nothing to light
    EXPECT_TRUE(widget.bars().isEmpty());
    widget.setBarCount(23);
    ASSERT_EQ(widget.bars().size(), 23);
    struct Row {
        int level, lit;
    } rows[] = {{255, 23}, {128, 11}, {11, 0}, {0, 0}, {12, 1}};
    // The rows match level * bars / 255 rounded down: 128 * 23 / 255 = 11.5 gives 11, 11 * 23 /
    // 255 = 0.99 gives 0 and 12 * 23 / 255 = 1.08 gives 1.
    for (const Row& r : rows) {
        widget.onUpdateVolume(r.level);
        EXPECT_EQ(litCount(widget), r.lit) << r.level;
        // Lit from the left.
        const QList<bool> bars = lit(widget);
        // The first unlit index equals the number of lit bars only if those come first without a
        // gap. With all 23 lit, indexOf finds none and returns -1.
        EXPECT_EQ(bars.indexOf(false), r.lit == 23 ? -1 : r.lit) << r.level;
    }
}

TEST(VolumeWidget, BarSizeForLaterBarsAndASecondCountReplaces) {
    CVolumeWidget widget;
    widget.setBarSize(4, 8);
    widget.setBarCount(5);
    widget.setBarSize(6, 12);
    // The new size leaves existing bars alone and waits for the next setBarCount.
    EXPECT_EQ(widget.bars().first()->size(), QSize(4, 8));
    widget.setBarCount(3);
    ASSERT_EQ(widget.bars().size(), 3);
    // No events are processed after the second count, so the five old labels must be deleted at
    // once and not by deleteLater.
    EXPECT_EQ(widget.findChildren<QLabel*>().size(), 3);
    EXPECT_EQ(widget.bars().first()->size(), QSize(6, 12));
    EXPECT_EQ(widget.layout()->count(), 3);
    widget.onUpdateVolume(255);
    EXPECT_EQ(litCount(widget), 3);
}
