// The sliders: click to position, the seek bar's press and release reports,
// the position bubble, and the play-time texts it shows.
#include "commonslider.h"
#include "mediaslider.h"
#include "playtime.h"
#include "speakerslider.h"
#include "volumeslider.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLocale>
#include <QSignalSpy>

#include <memory>

// The rows sit on the boundaries: 3599 is the last value without an hours field, 359999 the last
// with two hour digits, and 360000 widens the field to three.
TEST(PlayTime, FormatsMinutesAndSecondsWithHoursWhenThereAreAny) {
    struct Row {
        int seconds;
        const char* text;
    } rows[] = {
        {0, "00:00"},          {59, "00:59"},         {61, "01:01"},
        {3599, "59:59"},       {3600, "01:00:00"},    {3661, "01:01:01"},
        {359999, "99:59:59"},  {360000, "100:00:00"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(formatPlayTime(r.seconds), QString::fromLatin1(r.text)) << r.seconds;
    // Hours past 16 bits do not wrap (written in the locale's way).
    EXPECT_EQ(formatPlayTime(32768 * 3600 + 61), QLocale().toString(32768) + ":01:01");
}

TEST(PlayTime, RoundsHalfASecondUp) {
    // Both columns are 64-bit because the last row needs it: 9000000000500 ms is 9000000000.5 s
    // and rounds up to 9000000001, past the 32-bit range.
    struct Row {
        qint64 ms, seconds;
    } rows[] = {
        {0, 0},         {499, 0},       {999, 1},        {1499, 1},
        {1500, 2},      {750000, 750},  {750500, 751},   {75400, 75},
        {75600, 76},    {Q_INT64_C(9000000000500), Q_INT64_C(9000000001)},
    };
    for (const Row& r : rows) EXPECT_EQ(roundMsToSeconds(r.ms), r.seconds) << r.ms;
}

namespace {

// A horizontal slider laid out at `width` x 20, shown so its style applies.
template <typename Slider>
std::unique_ptr<Slider> slider(int width, int maximum) {
    // The caller owns the slider, whose value is still 0. With a fixed width and a range from 0, a
    // test can work out the value of a click as x * maximum / width.
    auto s = std::make_unique<Slider>();
    s->setOrientation(Qt::Horizontal);
    s->setRange(0, maximum);
    s->setFixedSize(width, 20);
    s->show();
    return s;
}

void press(QWidget* w, const QPoint& at, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(w, button, Qt::NoModifier, at);
}

void release(QWidget* w, const QPoint& at, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseRelease(w, button, Qt::NoModifier, at);
}

void moveTo(QWidget* w, const QPoint& at) {
    // The event has no button held, so it is a hover. QApplication drops such moves for widgets
    // without mouse tracking, so the bubble tests also depend on the slider having tracking on.
    // sendEvent() returns after delivery, which lets them check the result at once.
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

}  // namespace

TEST(CommonSlider, JumpsToTheClickWithoutAPageStep) {
    auto s = std::make_unique<CCommonSlider>();
    s->setRange(0, 100);
    s->setFixedSize(200, 20);
    // Puts the handle far to the right, away from the click at x = 50; the assertion below
    // confirms it.
    s->setValue(90);
    s->show();
    QSignalSpy actions(s.get(), &QAbstractSlider::actionTriggered);
    ASSERT_FALSE(s->handleRect().contains(50, 10));
    press(s.get(), QPoint(50, 10));
    // 50 of 200 px over a range of 100 gives 25.
    EXPECT_EQ(s->value(), 25);
    // QAbstractSlider emits actionTriggered for a page step, so a silent spy shows that the value
    // was set directly.
    EXPECT_EQ(actions.count(), 0) << "no page step";
    EXPECT_FALSE(s->isSliderDown());
    release(s.get(), QPoint(50, 10));
}

TEST(CommonSlider, APressAtTheCurrentValueIsAPlainPress) {
    // A coarse range: x = 80 of 200 px computes 1, where the handle already is.
    auto s = std::make_unique<CCommonSlider>();
    // With only five values, 80 * 4 / 200 = 1.6 is cut to 1. The click therefore asks for the
    // value already set, although it lies outside the handle.
    s->setRange(0, 4);
    s->setFixedSize(200, 20);
    s->setValue(1);
    s->show();
    ASSERT_FALSE(s->handleRect().contains(80, 10));
    QSignalSpy actions(s.get(), &QAbstractSlider::actionTriggered);
    press(s.get(), QPoint(80, 10));
    // The slider's own handling: a page step towards the click.
    EXPECT_EQ(actions.count(), 1);
    release(s.get(), QPoint(80, 10));
    // A press on the handle starts a drag.
    s->setValue(80);
    // The range ends at 4, so the 80 set above is clamped and the handle stands at the maximum.
    // Its rectangle has to be read after the value changes, or the press would miss it.
    const QPoint grip = s->handleRect().center();
    press(s.get(), grip);
    EXPECT_TRUE(s->isSliderDown());
    release(s.get(), grip);
}

TEST(MediaSlider, ClickOutsideTheHandleSeeksOnceWithoutADrag) {
    auto s = slider<CMediaSlider>(300, 60000);
    QSignalSpy pressed(s.get(), &CMediaSlider::sigMousePressed);
    QSignalSpy released(s.get(), &CMediaSlider::sigMouseReleased);
    press(s.get(), QPoint(150, 10));
    // 150 of 300 px over 60000 gives 30000.
    EXPECT_EQ(s->value(), 30000);
    EXPECT_EQ(pressed.count(), 1);
    // The press is reported, yet no pressed state is kept: the seek is complete with the click.
    // The release is still reported below, so a listener gets both signals in pairs.
    EXPECT_FALSE(s->isPressed());
    EXPECT_FALSE(s->isSliderDown());
    release(s.get(), QPoint(150, 10));
    EXPECT_EQ(released.count(), 1);
}

TEST(MediaSlider, HandlePressHoldsUntilRelease) {
    auto s = slider<CMediaSlider>(300, 60000);
    s->setValue(30000);
    QSignalSpy pressed(s.get(), &CMediaSlider::sigMousePressed);
    QSignalSpy released(s.get(), &CMediaSlider::sigMouseReleased);
    // Taken after setValue(), since the handle moves with the value.
    const QPoint grip = s->handleRect().center();
    press(s.get(), grip);
    EXPECT_EQ(pressed.count(), 1);
    // Unlike a click beside the handle, this press holds both the widget's own state and QSlider's
    // until the button is released.
    EXPECT_TRUE(s->isPressed());
    EXPECT_TRUE(s->isSliderDown());
    release(s.get(), grip);
    EXPECT_EQ(released.count(), 1);
    EXPECT_FALSE(s->isPressed());
}

TEST(MediaSlider, RightButtonGoesToTheSliderAndStillReports) {
    auto s = slider<CMediaSlider>(300, 60000);
    QSignalSpy pressed(s.get(), &CMediaSlider::sigMousePressed);
    press(s.get(), QPoint(150, 10), Qt::RightButton);
    EXPECT_EQ(pressed.count(), 1);
    // A right click at the middle does not seek, where the left button would have given 30000.
    EXPECT_EQ(s->value(), 0);
    EXPECT_FALSE(s->isPressed());
}

TEST(MediaSlider, LongMediaSeeksWithoutOverflow) {
    // Ten hours of milliseconds: x times the range passes the int range.
    auto s = slider<CMediaSlider>(1000, 36000000);
    // 900 * 36000000 is 32400000000, far above the int limit of 2147483647, while the result after
    // dividing by 1000, 32400000, fits again.
    press(s.get(), QPoint(900, 10));
    EXPECT_EQ(s->value(), 32400000);
    release(s.get(), QPoint(900, 10));
}

TEST(MediaSlider, BubbleShowsTheRoundedPlayTimeOverTheHandle) {
    struct Row {
        int ms;
        const char* text;
    } rows[] = {{75400, "01:15"}, {75600, "01:16"}, {3600000, "01:00:00"}};
    for (const Row& r : rows) {
        // A new slider for each row, so no bubble or hover state carries over. The texts show the
        // rounding: 75400 ms is 75 s, or "01:15", and 75600 ms is 76 s, or "01:16".
        auto s = slider<CMediaSlider>(300, 4000000);
        s->setValue(r.ms);
        const QRect handle = s->handleRect();
        moveTo(s.get(), handle.center());
        CTipsWidget* tip = s->tipWidget();
        ASSERT_NE(tip, nullptr) << r.ms;
        EXPECT_TRUE(tip->isVisible());
        EXPECT_EQ(tip->textLabel()->text(), QString::fromLatin1(r.text));
        EXPECT_EQ(tip->windowType(), Qt::ToolTip);
        // The middle of the handle's top edge, in screen coordinates, because the bubble is a
        // window of its own.
        const QPoint top = s->mapToGlobal(QPoint(handle.left() + handle.width() / 2, handle.top()));
        // The bubble is centred on that point and its lower edge touches it: one of 40 x 20 would
        // start 20 px to the left and 20 px above.
        EXPECT_EQ(tip->pos(), top - QPoint(tip->width() / 2, tip->height()));
        // Off the handle without a press, on leaving and on release it hides.
        moveTo(s.get(), QPoint(handle.left() > 40 ? 5 : 295, 10));
        // The pointer went to the end away from the handle: to x = 295 for the two short times,
        // whose handle is near the left edge, and to x = 5 for the hour.
        EXPECT_FALSE(tip->isVisible());
    }
}

TEST(MediaSlider, BubbleFollowsADragAndHidesOnLeave) {
    auto s = slider<CMediaSlider>(300, 60000);
    const QPoint grip = s->handleRect().center();
    press(s.get(), grip);
    // A move during a drag names no button as its cause but lists the left one as held. That is
    // what separates it from the hover sent by moveTo().
    QMouseEvent drag(QEvent::MouseMove, QPointF(150, 10), s->mapToGlobal(QPoint(150, 10)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(s.get(), &drag);
    ASSERT_NE(s->tipWidget(), nullptr);
    EXPECT_TRUE(s->tipWidget()->isVisible()) << "the drag keeps it";
    // Sent while the button is still down: leaving hides the bubble even during a drag.
    const auto leave = WidgetTest::makeEvent(QEvent::Leave);
    QCoreApplication::sendEvent(s.get(), leave.get());
    EXPECT_FALSE(s->tipWidget()->isVisible());
    release(s.get(), QPoint(150, 10));
    EXPECT_FALSE(s->isPressed());
}

TEST(VolumeSlider, BubbleShowsThePlainValueAndNoSignals) {
    auto s = slider<CVolumeSlider>(200, 100);
    s->setValue(64);
    moveTo(s.get(), s->handleRect().center());
    ASSERT_NE(s->tipWidget(), nullptr);
    EXPECT_EQ(s->tipWidget()->textLabel()->text(), QStringLiteral("64"));
    press(s.get(), QPoint(180, 10));
    // 180 of 200 px over 100 gives 90.
    EXPECT_EQ(s->value(), 90);
    // The two are equal only if the class adds no signals, slots or invokable methods to those it
    // inherits.
    EXPECT_EQ(s->metaObject()->methodCount(), s->metaObject()->methodOffset());
}

TEST(SpeakerSlider, SetVolumeIsSilentAndTheSliderReports) {
    CSpeakerSlider speaker;
    QSignalSpy changed(&speaker, &CSpeakerSlider::volumeChanged);
    speaker.setVolume(40);
    EXPECT_EQ(speaker.volumeLabel()->text(), QStringLiteral("40"));
    EXPECT_EQ(speaker.slider()->value(), 40);
    EXPECT_EQ(changed.count(), 0);
    // Moves the inner slider as a user would, so this change is reported, unlike the one made
    // through setVolume().
    speaker.slider()->setSliderPosition(41);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toInt(), 41);
    EXPECT_EQ(speaker.volumeLabel()->text(), QStringLiteral("41"));
    // A volume the slider cannot hold shows as it keeps it.
    speaker.setVolume(140);
    EXPECT_EQ(speaker.volumeLabel()->text(), QStringLiteral("100"));
    // Needed before the icon check: isVisible() is false for any child of a window that is not
    // shown, so the check would pass without hideIcon() doing anything.
    speaker.show();
    speaker.hideIcon();
    EXPECT_FALSE(speaker.iconLabel()->isVisible());
    speaker.setSliderMinimumWidth(120);
    EXPECT_EQ(speaker.slider()->minimumWidth(), 120);
}
