// The sliding switch and the minus-plus stepper.
#include "increasedecreasebutton.h"
#include "switchbutton.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

using WidgetTest::scaled;
using WidgetTest::waitUntil;

namespace {

// A 40 x 20 switch with a space of 1, laid out at its size hint.
std::unique_ptr<CSwitchButton> switchButton(bool checked = false) {
    auto s = std::make_unique<CSwitchButton>();
    s->setTrackSize(40, 20);
    s->setChecked(checked);
    s->resize(s->sizeHint());
    return s;
}

void click(QWidget* w, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(w, button, Qt::NoModifier, QPoint(10, 10));
}

void tick(CSwitchButton* s, int times = 1) {
    for (int i = 0; i < times; ++i) ASSERT_TRUE(QMetaObject::invokeMethod(s, "onTimeout"));
}

}  // namespace

TEST(SwitchButton, SizeFromTrackAndSpace) {
    CSwitchButton s;
    s.setTrackSize(40.7, 20.2);
    s.setSpace(2.5);
    EXPECT_EQ(s.sizeHint(), QSize(45, 25));
    EXPECT_EQ(s.minimumSizeHint(), s.sizeHint());
}

TEST(SwitchButton, AutoToggleSlidesAPixelATick) {
    auto s = switchButton();
    QSignalSpy toggled(s.get(), &CSwitchButton::toggled);
    click(s.get());
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_TRUE(toggled.takeFirst().at(0).toBool());
    EXPECT_TRUE(s->isChecked());
    EXPECT_TRUE(s->isSliding());
    // The ticks stand for the timer, which cannot fire without the event loop.
    tick(s.get(), 19);
    EXPECT_EQ(s->handleX(), 19);
    EXPECT_TRUE(s->isSliding());
    tick(s.get());
    EXPECT_EQ(s->handleX(), 20);
    EXPECT_FALSE(s->isSliding()) << "the twentieth tick ends the slide";

    click(s.get());
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_FALSE(toggled.takeFirst().at(0).toBool());
    EXPECT_TRUE(s->isSliding());
}

TEST(SwitchButton, ASecondClickReversesMidSlide) {
    auto s = switchButton();
    click(s.get());
    tick(s.get(), 7);
    click(s.get());
    EXPECT_FALSE(s->isChecked());
    tick(s.get(), 6);
    EXPECT_EQ(s->handleX(), 1);
    EXPECT_TRUE(s->isSliding());
    tick(s.get());
    EXPECT_EQ(s->handleX(), 0);
    EXPECT_FALSE(s->isSliding());
}

TEST(SwitchButton, SlideTakesTwentyTicksOfTenMilliseconds) {
    auto s = switchButton();
    QElapsedTimer clock;
    clock.start();
    click(s.get());
    ASSERT_TRUE(waitUntil([&] { return !s->isSliding(); }, 5000));
    EXPECT_EQ(s->handleX(), 20);
    EXPECT_GE(clock.elapsed(), 190);  // 20 coarse ticks, 5 % early allowed
}

TEST(SwitchButton, WithoutAutoToggleAClickOnlyReports) {
    auto s = switchButton();
    s->setAutoToggle(false);
    QSignalSpy toggled(s.get(), &CSwitchButton::toggled);
    click(s.get());
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_FALSE(toggled.first().at(0).toBool());
    EXPECT_FALSE(s->isChecked());
    EXPECT_FALSE(s->isSliding());
    // The owner flips it, without a further signal.
    s->toggle();
    EXPECT_TRUE(s->isChecked());
    EXPECT_TRUE(s->isSliding());
    EXPECT_EQ(toggled.count(), 1);
    // toggle is for switches that do not flip themselves.
    auto automatic = switchButton();
    automatic->toggle();
    EXPECT_FALSE(automatic->isChecked());
}

TEST(SwitchButton, OnlyTheLeftButtonClicks) {
    auto s = switchButton();
    QSignalSpy toggled(s.get(), &CSwitchButton::toggled);
    click(s.get(), Qt::RightButton);
    EXPECT_EQ(toggled.count(), 0);
    EXPECT_FALSE(s->isChecked());
}

TEST(SwitchButton, DisabledPaintsItsOwnColoursAndIgnoresClicks) {
    auto s = switchButton();
    s->setBgColorOff(QColor(10, 20, 30));
    s->setBgColorOn(QColor(200, 0, 0));
    s->setBgColorDisabled(QColor(90, 90, 90));
    s->setHandleColorOff(QColor(0, 200, 0));
    s->setHandleColorOn(QColor(0, 0, 200));
    s->setHandleColorDisabled(QColor(250, 250, 0));
    struct Row {
        const char* state;
        bool enabled, checked;
        QColor track, handle;
    } rows[] = {
        {"off", true, false, QColor(10, 20, 30), QColor(0, 200, 0)},
        {"on", true, true, QColor(200, 0, 0), QColor(0, 0, 200)},
        {"disabled", false, true, QColor(90, 90, 90), QColor(250, 250, 0)},
    };
    for (const Row& r : rows) {
        s->setEnabled(r.enabled);
        s->setChecked(r.checked);
        const QImage shot = s->grab().toImage();  // a first render lays the handle out
        const int handleX = int(s->handleX());
        const QPoint handle(handleX + 11, 11), track(handleX == 0 ? 32 : 8, 11);
        EXPECT_EQ(QColor(shot.pixel(track)), r.track) << r.state;
        EXPECT_EQ(QColor(shot.pixel(handle)), r.handle) << r.state;
    }
    QSignalSpy toggled(s.get(), &CSwitchButton::toggled);
    click(s.get());
    EXPECT_EQ(toggled.count(), 0);
    EXPECT_TRUE(s->isChecked());
    EXPECT_FALSE(s->isSliding());
}

TEST(SwitchButton, CheckedBeforeTheFirstShowStartsAtTheRight) {
    CSwitchButton s;
    s.setTrackSize(40, 20);
    s.setChecked(true);
    EXPECT_EQ(s.handleX(), 0);
    s.resize(s.sizeHint());
    s.show();
    EXPECT_EQ(s.handleX(), 20);
    // Later the state alone changes; the handle waits for a slide or resize.
    s.setChecked(false);
    EXPECT_EQ(s.handleX(), 20);
    EXPECT_FALSE(s.isSliding());
    s.resize(50, 22);
    EXPECT_EQ(s.handleX(), 0);
}

namespace {

struct Stepper {
    explicit Stepper(const QString& unit = QStringLiteral("秒")) : widget(unit) {}
    CIncreaseDecreaseButton widget;
    QPushButton* minus() { return widget.findChild<QPushButton*>("decrease_button"); }
    QPushButton* plus() { return widget.findChild<QPushButton*>("increase_button"); }
    QString shown() { return widget.findChild<QLabel*>("show_label")->text(); }
};

}  // namespace

TEST(IncreaseDecreaseButton, FreshStepperShowsMinusOneUntilAValue) {
    Stepper s;
    EXPECT_EQ(s.shown(), QStringLiteral("-1秒"));
    s.widget.setRange(10, 1);
    EXPECT_EQ(s.widget.minimum(), 1);
    EXPECT_EQ(s.widget.maximum(), 10);
    EXPECT_EQ(s.widget.value(), -1);
    EXPECT_EQ(s.shown(), QStringLiteral("-1秒"));
    s.widget.setValue(4);
    EXPECT_EQ(s.widget.value(), 4);
    EXPECT_EQ(s.shown(), QStringLiteral("4秒"));
}

TEST(IncreaseDecreaseButton, ValueStaysInRange) {
    struct Row {
        int minimum, maximum, set, value;
        bool minusEnabled, plusEnabled;
    } rows[] = {
        {0, 10, 5, 5, true, true},   {0, 10, -4, 0, false, true}, {0, 10, 99, 10, true, false},
        {3, 3, 7, 3, false, false},  {2, 8, 2, 2, false, true},
    };
    for (const Row& r : rows) {
        Stepper s;
        s.widget.setRange(r.minimum, r.maximum);
        s.widget.setValue(r.set);
        EXPECT_EQ(s.widget.value(), r.value) << r.set;
        EXPECT_EQ(s.minus()->isEnabled(), r.minusEnabled) << r.set;
        EXPECT_EQ(s.plus()->isEnabled(), r.plusEnabled) << r.set;
    }
}

TEST(IncreaseDecreaseButton, ClicksStepAndSignalAfterTheValue) {
    struct Row {
        int minimum, maximum, start;
        bool plus;
        int value;
        int emits;
    } rows[] = {
        {0, 10, 1, false, 0, 1},   // down to the minimum
        {0, 10, 0, false, 0, 0},   // at 0 nothing happens
        {-5, 10, 0, false, 0, 0},  // nor below a lower minimum
        {0, 10, 9, true, 10, 1},
        {0, 10, 10, true, 10, 0},  // at the maximum
    };
    for (const Row& r : rows) {
        Stepper s;
        s.widget.setRange(r.minimum, r.maximum);
        s.widget.setValue(r.start);
        int seen = -100;
        QObject::connect(&s.widget, &CIncreaseDecreaseButton::sigValueChanged,
                         [&](bool) { seen = s.widget.value(); });
        QSignalSpy spy(&s.widget, &CIncreaseDecreaseButton::sigValueChanged);
        // A disabled button does not click; the slot guards all the same.
        ASSERT_TRUE(QMetaObject::invokeMethod(&s.widget, r.plus ? "onIncreaseClicked"
                                                                : "onDecreaseClicked"));
        EXPECT_EQ(s.widget.value(), r.value) << r.start;
        ASSERT_EQ(spy.count(), r.emits) << r.start;
        if (r.emits) {
            EXPECT_EQ(spy.first().at(0).toBool(), r.plus);
            EXPECT_EQ(seen, r.value);
        }
    }
    // With minimum 0 the step to 0 disables the minus button.
    Stepper s;
    s.widget.setRange(0, 10);
    s.widget.setValue(1);
    s.minus()->click();
    EXPECT_EQ(s.widget.value(), 0);
    EXPECT_FALSE(s.minus()->isEnabled());
}

TEST(IncreaseDecreaseButton, OwnerSetsSilentlyAndUnitFollowsTheNextValue) {
    Stepper s(QStringLiteral("分"));
    QSignalSpy spy(&s.widget, &CIncreaseDecreaseButton::sigValueChanged);
    s.widget.setRange(0, 10);
    s.widget.setValue(3);
    s.widget.setUnit(QStringLiteral("次"));
    EXPECT_EQ(s.shown(), QStringLiteral("3分"));
    s.widget.setValue(4);
    EXPECT_EQ(s.shown(), QStringLiteral("4次"));
    EXPECT_EQ(s.widget.unit(), QStringLiteral("次"));
    EXPECT_EQ(spy.count(), 0);
    // A new maximum does not clamp the value again.
    s.widget.setMaximum(2);
    EXPECT_EQ(s.widget.value(), 4);
    EXPECT_FALSE(s.plus()->isEnabled());
}
