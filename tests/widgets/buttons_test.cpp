// The animated and icon buttons: painting from an image, the tip bubble, the
// pulse and bounce groups, glyph spacing, loading, the turning picture and
// the elided radio text.
#include "animationbutton.h"
#include "elidedradiobutton.h"
#include "handsanimationbutton.h"
#include "iconbutton.h"
#include "imagebutton.h"
#include "loadinglabel.h"
#include "mutebutton.h"
#include "rotatablebutton.h"
#include "rotatabletool.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QSignalSpy>

#include <functional>
#include <memory>

using WidgetTest::flushEvents;
using WidgetTest::waitUntil;

namespace {

QImage grabbed(QWidget* w) { return WidgetTest::painted(w); }

// The "geometry" steps of a group, in order.
QList<QPair<QRect, QRect>> steps(QSequentialAnimationGroup* group) {
    QList<QPair<QRect, QRect>> out;
    // A null group gives an empty list, so a comparison with the expected steps fails instead of
    // crashing. The cast drops entries that are not property animations, such as pauses.
    for (int i = 0; group && i < group->animationCount(); ++i)
        if (auto* a = qobject_cast<QPropertyAnimation*>(group->animationAt(i)))
            out << qMakePair(a->startValue().toRect(), a->endValue().toRect());
    return out;
}

}  // namespace

// Both buttons get the same text and size, so comparing the whole images shows that the painting
// matches a plain QPushButton as long as drawButtonImage() has not been called.
TEST(AnimationButton, PaintsPlainUntilGivenAnImage) {
    CAnimationButton button;
    QPushButton plain;
    // The cast gives both list entries one type; a braced list mixing CAnimationButton* and
    // QPushButton* would not compile here.
    for (QPushButton* b : {static_cast<QPushButton*>(&button), &plain}) {
        b->setText(QStringLiteral("举手"));
        b->resize(80, 30);
    }
    EXPECT_EQ(grabbed(&button), grabbed(&plain));

    button.drawButtonImage(QSize(80, 30), QColor(239, 76, 79), 8, QStringLiteral("A"), 12,
                           Qt::white);
    // Point (10, 15) is at half height near the left edge, clear of the centre and the corners, so
    // it shows the bare fill. Point (0, 0) lies outside the corner arc and must stay transparent.
    const QImage shot = grabbed(&button);
    EXPECT_EQ(QColor(shot.pixel(10, 15)), QColor(239, 76, 79));
    EXPECT_EQ(qAlpha(shot.pixel(0, 0)), 0) << "rounded corner";
}

TEST(AnimationButton, StyleSheetFollowsTemplateAndFontSize) {
    CAnimationButton button;
    button.setStyleSheetTemplate(QStringLiteral("QPushButton{font-size:%1px;}"));
    // Writing by name goes through the property system, as a QPropertyAnimation does. Were
    // "fontSize" not a declared property, this would only add a dynamic one and fontSize() would
    // not follow.
    button.setProperty("fontSize", 20);
    EXPECT_EQ(button.fontSize(), 20);
    EXPECT_EQ(button.styleSheet(), QStringLiteral("QPushButton{font-size:20px;}"));
}

TEST(AnimationButton, TipBubbleOnlyWithATextAndAboveTheButton) {
    auto window = std::make_unique<QWidget>();
    window->setGeometry(100, 200, 300, 200);
    auto* button = new CAnimationButton(window.get());
    button->setGeometry(60, 80, 90, 30);
    window->show();
    flushEvents();
    // Shown without a text: the bubble exists but stays hidden.
    ASSERT_NE(button->tipWidget(), nullptr);
    EXPECT_FALSE(button->tipWidget()->isVisible());
    // A text while shown only reaches the bubble's label.
    button->setTipText(QStringLiteral("老师在等你发言"));
    EXPECT_EQ(button->tipWidget()->textLabel()->text(), QStringLiteral("老师在等你发言"));
    EXPECT_FALSE(button->tipWidget()->isVisible());

    // The text set above takes effect on the next show, so the button is hidden and shown once
    // more before the bubble's place is checked.
    button->hide();
    button->show();
    flushEvents();
    CTipsWidget* tip = button->tipWidget();
    ASSERT_TRUE(tip->isVisible());
    const QPoint top = button->mapToGlobal(QPoint(0, 0));
    // With the window's client area at (100, 200) and the button at (60, 80), the button's top
    // left is (160, 280) on screen, so the bubble has to end at y = 274.
    EXPECT_EQ(tip->y() + tip->height(), top.y() - 6);
    // Both centres use integer halves, so an odd bubble width is rounded down. With the numbers
    // above the shared centre is x = 160 + 45 = 205.
    EXPECT_EQ(tip->x() + tip->width() / 2, top.x() + button->width() / 2);
    button->hide();
    EXPECT_FALSE(tip->isVisible());
}

TEST(AnimatedButtons, KeepTheRectanglesOfTheFirstStart) {
    // The four rectangles all differ, so a step taken from the second start (c, d) could not pass
    // for one from the first (a, b).
    const QRect a(10, 10, 40, 40), b(5, 5, 50, 50), c(0, 0, 90, 90), d(1, 1, 2, 2);
    CAnimationButton pulse;
    CHandsAnimationButton hands;
    // The two classes share no interface for this and their startAnimation() takes different
    // arguments, so each row wraps the calls. A pulse cycle is there and back once, a hands cycle
    // twice.
    struct Row {
        const char* name;
        std::function<void(const QRect&, const QRect&)> start;
        std::function<void()> stop;
        std::function<QSequentialAnimationGroup*()> group;
        QList<QPair<QRect, QRect>> expected;
    } rows[] = {
        {"pulse", [&](const QRect& f, const QRect& t) { pulse.startAnimation(f, t, 12, 16); },
         [&] { pulse.stopAnimation(); }, [&] { return pulse.geometryGroup(); },
         {{a, b}, {b, a}}},
        {"hands", [&](const QRect& f, const QRect& t) { hands.startAnimation(f, t); },
         [&] { hands.stopAnimation(); }, [&] { return hands.animationGroup(); },
         {{a, b}, {b, a}, {a, b}, {b, a}}},
    };
    for (const Row& r : rows) {
        r.start(a, b);
        r.stop();
        // The second start comes after a stop and brings other rectangles. It has to run the group
        // again, yet with the steps built by the first start.
        r.start(c, d);
        EXPECT_EQ(steps(r.group()), r.expected) << r.name;
        EXPECT_EQ(r.group()->state(), QAbstractAnimation::Running) << r.name;
        r.stop();
    }
}

TEST(AnimatedButtons, AFinishedCycleStartsAgain) {
    CAnimationButton pulse;
    CHandsAnimationButton hands;
    pulse.startAnimation(QRect(0, 0, 10, 10), QRect(0, 0, 20, 20), 0, 0);
    hands.startAnimation(QRect(0, 0, 10, 10), QRect(0, 0, 20, 20));
    pulse.stopAnimation();
    hands.stopAnimation();
    EXPECT_FALSE(hands.isAnimating());
    // The slot is called by name, as if the group had just finished. Both objects live in this
    // thread, so the call is direct and its effect can be checked on the next lines; an unknown
    // slot name gives false and ends the test.
    for (QObject* o : {static_cast<QObject*>(&pulse), static_cast<QObject*>(&hands)})
        ASSERT_TRUE(QMetaObject::invokeMethod(o, "onAnimationGroupFinished"));
    EXPECT_EQ(pulse.geometryGroup()->state(), QAbstractAnimation::Running);
    EXPECT_EQ(hands.animationGroup()->state(), QAbstractAnimation::Running);
    // The finish handler restarts the cycle even though stopAnimation() came before it, and the
    // flag cleared by that stop is set again.
    EXPECT_TRUE(hands.isAnimating());
    hands.stopAnimation();
    pulse.stopAnimation();
}

TEST(HandsAnimationButton, AnimatingFromStartUntilStop) {
    CHandsAnimationButton hands;
    EXPECT_FALSE(hands.isAnimating());
    hands.stopAnimation();  // nothing to stop yet
    EXPECT_FALSE(hands.isAnimating());
    hands.startAnimation(QRect(0, 0, 30, 30), QRect(0, 0, 36, 36));
    EXPECT_TRUE(hands.isAnimating());
    hands.stopAnimation();
    EXPECT_FALSE(hands.isAnimating());
}

TEST(IconButton, GlyphSpacingAndOrder) {
    // Mode 1 puts the icon before the text, modes 0 and 2 put it after. The 6 px spacing depends
    // on the glyph alone: a null QChar gives 0 in either order, so no gap is left beside an empty
    // icon label.
    struct Row {
        int mode;
        QChar glyph;
        int spacing;
        bool iconFirst;
    } rows[] = {
        {1, QChar(0xE6F3), 6, true},
        {1, QChar(), 0, true},
        {0, QChar(0xE6F3), 6, false},
        {2, QChar(), 0, false},
    };
    for (const Row& r : rows) {
        CIconButton button(nullptr, r.mode);
        button.setIconAndText(r.glyph, QStringLiteral("静音"));
        EXPECT_EQ(button.spacing(), r.spacing) << r.mode;
        EXPECT_EQ(button.layout()->spacing(), r.spacing) << r.mode;
        // QString(QChar()) would be a string of one null character, not an empty one, so the null
        // glyph needs its own branch.
        EXPECT_EQ(button.iconLabel()->text(), r.glyph.isNull() ? QString() : QString(r.glyph));
        EXPECT_EQ(button.text(), QStringLiteral("静音"));
        const int icon = button.layout()->indexOf(button.iconLabel());
        const int text = button.layout()->indexOf(button.textLabel());
        EXPECT_EQ(icon < text, r.iconFirst) << r.mode;
    }
}

TEST(ImageButton, LoadingShowsAndHidesTheAnimation) {
    CImageButton button;
    button.setLoadingFile(QStringLiteral(":/res/images/device_detect/voice.gif"));
    button.setText(QStringLiteral("加载中"));
    button.show();
    button.setLoading(true);
    CLoadingLabel* label = button.imageLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    ASSERT_NE(label->movie(), nullptr);
    EXPECT_EQ(label->movie()->state(), QMovie::Running);
    EXPECT_TRUE(label->movie()->isValid());

    button.setLoading(false);
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(label->movie(), nullptr);
    // The label no longer holds a movie at this point, so the state has to be read through
    // animation(), which still returns it.
    EXPECT_NE(label->animation()->state(), QMovie::Running);
}

TEST(MuteButton, ReportsEnterAndLeaveOnce) {
    CMuteButton button;
    QSignalSpy enter(&button, &CMuteButton::sigMouseEnter);
    QSignalSpy leave(&button, &CMuteButton::sigMouseLeave);
    for (QEvent::Type t : {QEvent::Enter, QEvent::Leave}) {
        // sendEvent() delivers at once and does not take ownership, so the event stays with this
        // pointer and is freed at the end of the pass.
        const auto e = WidgetTest::makeEvent(t);
        QCoreApplication::sendEvent(&button, e.get());
    }
    EXPECT_EQ(enter.count(), 1);
    EXPECT_EQ(leave.count(), 1);
}

namespace {

// Records the angle of every picture it shows.
class TurnProbe : public CRotatableButton {
public:
    QList<int> shown;
    QList<bool> empty;

protected:
    void timerEvent(QTimerEvent* e) override {
        // The base class turns first, so the angle recorded below is the one just shown. A tick
        // that ends the rotation is left out by the isRotating() check.
        CRotatableButton::timerEvent(e);
        if (!isRotating()) return;
        shown << angle();
        empty << pixmap(Qt::ReturnByValue).isNull();
    }
};

QList<int> range(int from, int to, int step) {
    QList<int> out;
    // Both ends are included and the sign of the step picks the comparison: range(10, 180, 10) has
    // 18 values, range(180, 0, -10) has 19. The step must not be zero, or the loop may never end.
    for (int a = from; step > 0 ? a <= to : a >= to; a += step) out << a;
    return out;
}

}  // namespace

TEST(RotatableButton, TurnsTo180AndBackFrom180) {
    TurnProbe button;
    button.setPixmapPath(QStringLiteral(":/res/images/device_detect/ok.png"));
    button.setPixmapSize(24, 24);
    button.setRotateForward(true);
    button.startRotate();
    button.startRotate();  // one timer only
    ASSERT_TRUE(waitUntil([&] { return !button.isRotating(); }));
    // The forward turn steps before it shows, so the first angle is 10. As 180 is recorded too,
    // the button was still rotating on that tick and stopped later.
    EXPECT_EQ(button.shown, range(10, 180, 10));
    EXPECT_FALSE(button.empty.contains(true));

    button.shown.clear();
    button.setRotateForward(false);
    button.startRotate();
    ASSERT_TRUE(waitUntil([&] { return !button.isRotating(); }));
    // The way back begins with a tick at 180 itself and runs down to 0, one picture more than the
    // way forward.
    EXPECT_EQ(button.shown, range(180, 0, -10));
}

TEST(RotatableButton, WithoutAPictureSizeShowsAnEmptyPicture) {
    TurnProbe button;
    button.setPixmapPath(QStringLiteral(":/res/images/device_detect/ok.png"));
    EXPECT_FALSE(button.pixmap(Qt::ReturnByValue).isNull()) << "unturned at first";
    button.setRotateForward(true);
    button.startRotate();
    ASSERT_TRUE(waitUntil([&] { return !button.shown.isEmpty(); }));
    button.stopRotate();
    // Only setPixmapSize() is missing here. The path alone is enough for the first, unturned
    // picture, but the first turned one comes out null.
    EXPECT_TRUE(button.empty.first());
    EXPECT_FALSE(button.isRotating());
}

TEST(RotatableTool, TurnsCounterClockwiseAboutTheCentre) {
    // A red mark at the right middle of a 21 x 21 picture.
    QPixmap base(21, 21);
    base.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixmap is copied and read below.
        QPainter p(&base);
        p.fillRect(QRect(17, 9, 3, 3), Qt::red);
    }
    // The mark's middle is (18, 10), 8 px right of the centre (10, 10). A quarter turn
    // counter-clockwise takes it 8 px above the centre, to (10, 2), as y grows downwards. An angle
    // of -90 must land where 270 does.
    struct Row {
        int angle;
        QPoint mark;
    } rows[] = {{0, {18, 10}}, {90, {10, 2}}, {180, {2, 10}}, {270, {10, 18}}, {-90, {10, 18}}};
    for (const Row& r : rows) {
        // rotatePixmap() changes its argument in place, so each row turns a fresh copy of the
        // base.
        QPixmap turned = base;
        CRotatableTool::rotatePixmap(turned, r.angle);
        const QImage image = turned.toImage();
        EXPECT_EQ(turned.size(), base.size());
        const QColor mark(image.pixel(r.mark));
        // The limits leave room for colours blended by smoothing. The next check makes sure the
        // mark has left its old place for every angle but 0.
        EXPECT_TRUE(mark.red() > 200 && mark.green() < 40 && mark.alpha() > 200) << r.angle;
        EXPECT_EQ(qAlpha(image.pixel(18, 10)) > 0, r.angle == 0) << r.angle;
    }
    QPixmap none;
    CRotatableTool::rotatePixmap(none, 90);
    EXPECT_TRUE(none.isNull());
}

TEST(ElidedRadioButton, DigitsWidenTheMargin) {
    CElidedRadioButton button;
    const QFontMetrics fm = button.fontMetrics();
    // Room for "abc1" plus 20 px: a 15 px margin keeps "abc", 30 px cut "abc1".
    button.resize(fm.horizontalAdvance(QStringLiteral("abc1")) + 20, 30);
    struct Row {
        const char* text;
        bool cut;
    } rows[] = {{"abc", false}, {"abc1", true}};
    // Let A be the width of "abc1", so the button is A + 20 wide. Without a digit A + 5 px remain,
    // more than "abc" needs; with a digit only A - 10 remain, too few for "abc1".
    for (const Row& r : rows) {
        const QString text = QString::fromLatin1(r.text);
        button.setElidedText(text);
        EXPECT_EQ(button.text() != text, r.cut) << r.text << " -> " << button.text().toStdString();
    }
    const QString kept = button.text();
    // An empty text is ignored and does not clear the button.
    button.setElidedText(QString());
    EXPECT_EQ(button.text(), kept);
    // Shortened once: a wider button does not bring the text back.
    button.resize(400, 30);
    EXPECT_EQ(button.text(), kept);
}

TEST(ElidedRadioButton, PixelSizeIsThePointSizePlusTwo) {
    CElidedRadioButton button;
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPointSize(12);
    button.setFont(font);
    // QFont::pixelSize() is -1 while a size is given in points, so 14 shows that the button
    // replaced the 12 pt font by one sized in pixels.
    EXPECT_EQ(button.font().pixelSize(), 14);
}
