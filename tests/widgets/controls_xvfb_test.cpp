// Looks of the themed controls on a real X display with the CJK font: one
// dark settings panel holding each control in its states, and the tip dialog,
// with sampled colours. Screenshots go to test-output/widgets.
#include "animationbutton.h"
#include "clientresources.h"
#include "combolabel.h"
#include "commoncombobox.h"
#include "commonsearchedit.h"
#include "commonslider.h"
#include "commontextedit.h"
#include "commontipdialog.h"
#include "elidedlabel.h"
#include "iconbutton.h"
#include "imagebutton.h"
#include "increasedecreasebutton.h"
#include "ktvotest.h"
#include "loadinglabel.h"
#include "roundprogressbar.h"
#include "sortindicatorlabel.h"
#include "speakerslider.h"
#include "switchbutton.h"
#include "timerspinbox.h"
#include "volumewidget.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTranslator>

#include <memory>

using WidgetTest::flushEvents;
using WidgetTest::keepScreenshot;
using WidgetTest::pixelsNear;

namespace {

// Opaque dark grey, 43 on each channel. The translucent looks below are expected as blends over
// it, so a change here means working out those sampled colours again.
const QColor kPanel(0x2B, 0x2B, 0x2B);

// Within `tolerance` of `colour` on every channel.
bool near(const QImage& image, const QPoint& p, const QColor& colour, int tolerance = 12) {
    return pixelsNear(image, QRect(p, QSize(1, 1)), colour, tolerance) == 1;
}

// `p` of `w` in the coordinates of `panel`.
QPoint in(QWidget* panel, QWidget* w, const QPoint& p) {
    // QWidget::mapTo() needs `panel` to be an ancestor of `w`, at any depth. The result is used
    // directly as a pixel of the grabbed image, which holds at a device pixel ratio of 1.
    return w->mapTo(panel, p);
}

QRect area(QWidget* panel, QWidget* w) {
    return QRect(w->mapTo(panel, QPoint(0, 0)), w->size());
}

// SetUp builds an empty dark panel, place() fills it with controls, and shown() puts it on the
// display and returns its picture. The panel owns the controls as their Qt parent, so the raw
// pointers in the tests stay valid until TearDown deletes it.
class ControlLooksXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        // The parent only starts the child (the test body does that).
        if (KtVoTest::childRole() != QLatin1String("xcb")) return;
        // A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown,
        // which copes with a null panel.
        ASSERT_FALSE(QFontDatabase().families(QFontDatabase::SimplifiedChinese).isEmpty())
            << "no CJK font on this machine";
        KtVoClientResources::init();
        ASSERT_TRUE(translator.load(QStringLiteral(":/res/language/zh.qm")));
        // tr() picks its text at the time of the call, so the translator goes in before any
        // control is built.
        QCoreApplication::installTranslator(&translator);
        panel = std::make_unique<QWidget>();
        panel->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Window, kPanel);
        panel->setPalette(palette);
        panel->setAutoFillBackground(true);
        // The controls reach x = 680 (the icon button) and y = 380 (the text edit). Anything
        // placed beyond 700 by 420 would be cut off in the picture.
        panel->setGeometry(40, 40, 700, 420);
    }
    // The widgets go before the translator, so none is left to receive the language change that
    // removing it sends out. Where SetUp returned early, the panel is null and removeTranslator()
    // finds nothing to remove.
    void TearDown() override {
        panel.reset();
        QCoreApplication::removeTranslator(&translator);
        flushEvents();
    }
    // Renders the panel once it is exposed and the waiting events have run. The check is an EXPECT
    // because ASSERT cannot be used in a function that returns a value. RGB32 drops the alpha, so
    // plain colours are compared.
    QImage shown() {
        panel->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        flushEvents();
        return panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Appends the panel as the last constructor argument, so it suits only classes that take their
    // parent last. Call it before shown(): Qt does not by itself show a child added to a visible
    // parent.
    template <typename W, typename... Args>
    W* place(const QRect& geometry, Args&&... args) {
        auto* w = new W(std::forward<Args>(args)..., panel.get());
        w->setGeometry(geometry);
        return w;
    }
    QTranslator translator;
    std::unique_ptr<QWidget> panel;
};

}  // namespace

TEST_F(ControlLooksXvfb, SettingsPanel) {
    // Has to come first: in the parent process SetUp left `panel` null.
    KTVO_ON_X_DISPLAY();
    // Switches: off, on, disabled.
    CSwitchButton* switches[3];
    for (int i = 0; i < 3; ++i) {
        auto* s = new CSwitchButton(panel.get());
        s->setTrackSize(40, 20);
        s->setBgColorOff(QColor(80, 80, 80));
        s->setBgColorOn(QColor(239, 76, 79));
        s->setHandleColorOff(Qt::white);
        s->setHandleColorOn(Qt::white);
        // The third switch is on as well as disabled, so its track sample, taken where the second
        // switch is red, shows that the disabled look replaces the on colour.
        s->setChecked(i > 0);
        s->setEnabled(i < 2);
        s->setGeometry(20 + 60 * i, 20, 42, 22);
        switches[i] = s;
    }
    auto* stepper = place<CIncreaseDecreaseButton>(QRect(220, 20, 100, 22), QStringLiteral("秒"));
    stepper->setRange(0, 10);
    stepper->setValue(0);
    auto* slider = place<CCommonSlider>(QRect(20, 70, 200, 20));
    slider->setRange(0, 100);
    slider->setValue(40);
    auto* volume = place<CVolumeWidget>(QRect(260, 72, 320, 15));
    volume->setBarCount(10);
    volume->onUpdateVolume(128);
    auto* spin = place<TimerSpinBox>(QRect(20, 110, 42, 106));
    spin->setValue(7);
    auto* ring = place<CRoundProgressBar>(QRect(100, 110, 80, 80));
    ring->setRange(0, 200);
    // The ring takes up its widths at a resize. The one asked for in place() is still pending, as
    // the panel is hidden, and arrives with the first show, so the widths must be set by then.
    ring->setOutlineWidth(4);
    ring->setArcWidth(4);
    ring->setOutlineColor(QColor(0x44, 0x44, 0x44));
    ring->setArcColor(QColor(239, 76, 79));
    ring->setTextColor(Qt::white);
    ring->setTextPixelSize(16);
    // 50 of 200 is a quarter turn, from twelve to three o'clock.
    ring->setFValue(50);
    auto* image = place<CImageButton>(QRect(220, 110, 110, 26));
    image->setText(QStringLiteral("重新加载"));
    image->setLoading(false);
    auto* loading = place<CImageButton>(QRect(220, 200, 110, 26));
    loading->setText(QStringLiteral("加载中"));
    loading->setLoadingFile(QStringLiteral(":/res/images/device_detect/voice.gif"));
    loading->setLoading(true);
    auto* search = place<CCommonSearchEdit>(QRect(360, 110, 200, 24), 12);
    auto* ok = place<CLoadingLabel>(QRect(600, 110, 24, 24));
    ok->onUpdateState(LoadingState::Succeeded);
    auto* failed = place<CLoadingLabel>(QRect(640, 110, 24, 24));
    failed->onUpdateState(LoadingState::Failed);
    CSortIndicatorLabel* sorts[2];
    for (int i = 0; i < 2; ++i) {
        sorts[i] = place<CSortIndicatorLabel>(QRect(220 + 140 * i, 160, 120, 20));
        sorts[i]->setText(QStringLiteral("答题数"));
    }
    sorts[0]->ascendButton()->click();
    auto* pulse = place<CAnimationButton>(QRect(20, 240, 100, 36));
    pulse->drawButtonImage(QSize(100, 36), QColor(239, 76, 79), 18, QStringLiteral("举手"), 14,
                           Qt::white);
    auto* elided = place<CElidedLabel>(QRect(150, 248, 120, 20));
    // White, as the check for overlong text counts near-white pixels and would find none in
    // another colour.
    elided->setStyleSheet(QStringLiteral("color:#FFFFFF;"));
    elided->setText(QStringLiteral("这是一段很长很长的学生名字需要省略"));
    auto* speaker = place<CSpeakerSlider>(QRect(300, 248, 300, 20));
    speaker->setVolume(60);
    auto* combo = place<CComboLabel>(QRect(20, 300, 100, 24));
    combo->setText(QStringLiteral("画质"));
    combo->setDropDownIcon(QString(QChar(0xE6F5)), 12);
    // setStyleSheet() replaces the whole sheet, so the rule is added to the label's own.
    combo->setStyleSheet(combo->styleSheet() + QStringLiteral("QLabel#text_label{color:#FFFFFF;}"));
    auto* box = place<CCommonComboBox>(QRect(150, 300, 150, 26));
    box->insertElidedItem(0, QStringLiteral("Realtek High Definition Audio"));
    auto* edit = place<CCommonTextEdit>(QRect(320, 300, 240, 80));
    edit->setPlainText(QStringLiteral("老师讲得很清楚"));
    // place() cannot build this one, as its parent is the first argument.
    auto* icon = new CIconButton(panel.get(), 1);
    icon->setGeometry(600, 300, 80, 28);
    icon->setIconAndText(QChar(0xE6F3), QStringLiteral("举手"));

    // A snapshot: changes made to the controls after this line do not show in the colours sampled
    // below.
    const QImage sheet = shown();
    keepScreenshot(sheet, QStringLiteral("controls_panel"));

    // Switches: track and white handle; the handle of the switch that is on
    // sits at the right.
    EXPECT_TRUE(near(sheet, in(panel.get(), switches[0], {32, 11}), QColor(80, 80, 80)));
    EXPECT_TRUE(near(sheet, in(panel.get(), switches[0], {11, 11}), Qt::white));
    EXPECT_TRUE(near(sheet, in(panel.get(), switches[1], {8, 11}), QColor(239, 76, 79)));
    EXPECT_TRUE(near(sheet, in(panel.get(), switches[1], {31, 11}), Qt::white));
    // Disabled: 10 % black over the panel.
    EXPECT_TRUE(near(sheet, in(panel.get(), switches[2], {8, 11}), QColor(0x27, 0x27, 0x27), 4));

    // Stepper: the 20 % white frame of the value.
    QLabel* value = stepper->findChild<QLabel*>(QStringLiteral("show_label"));
    // 20 % white over the panel gives 43 * 0.8 + 255 * 0.2 = 85, or 0x55.
    EXPECT_TRUE(
        near(sheet, in(panel.get(), value, {value->width() / 2, 0}), QColor(0x55, 0x55, 0x55), 8));

    // Common slider: blue before the handle, light grey after it.
    const QRect handle = slider->handleRect();
    const int groove = handle.center().y();
    EXPECT_TRUE(
        near(sheet, in(panel.get(), slider, {handle.center().x(), groove}), QColor(111, 178, 255)));
    EXPECT_TRUE(
        near(sheet, in(panel.get(), slider, {handle.left() - 10, groove}), QColor(111, 178, 255)));
    EXPECT_TRUE(
        near(sheet, in(panel.get(), slider, {handle.right() + 10, groove}), QColor(246, 246, 246)));

    // Volume bars: 128 of 255 lights 5 of 10.
    const QList<QLabel*> bars = volume->bars();
    // 0 and 4 are the first and last lit bars, 5 and 9 the first and last unlit ones, so a count
    // that is wrong by one fails.
    for (int i : {0, 4})
        EXPECT_TRUE(near(sheet, in(panel.get(), bars.at(i), {3, 5}), QColor(111, 178, 255))) << i;
    for (int i : {5, 9})
        EXPECT_TRUE(near(sheet, in(panel.get(), bars.at(i), {3, 5}), QColor(246, 246, 246))) << i;

    // Timer tile and its white digit.
    QLabel* tile = spin->contentLabel();
    EXPECT_TRUE(near(sheet, in(panel.get(), tile, {21, 4}), QColor(0x33, 0x33, 0x33), 4));
    // Glyph shapes and positions depend on the font, so text is checked by a count of matching
    // pixels and not at one point.
    EXPECT_GT(pixelsNear(sheet, area(panel.get(), tile), Qt::white, 30), 20);

    // Ring: the arc reaches three o'clock, only the outline is at nine.
    const int o = ring->ringOffset(), d = ring->ringDiameter();
    EXPECT_TRUE(
        near(sheet, in(panel.get(), ring, {o + d - 1, o + d / 2}), QColor(239, 76, 79), 30));
    EXPECT_TRUE(
        near(sheet, in(panel.get(), ring, {o + 1, o + d / 2}), QColor(0x44, 0x44, 0x44), 12));
    EXPECT_GT(pixelsNear(sheet, area(panel.get(), ring).adjusted(20, 30, -20, -30), Qt::white, 40),
              10);

    // Image buttons: dark grey; the animation only while loading.
    EXPECT_TRUE(near(sheet, in(panel.get(), image, {6, 13}), QColor(92, 92, 92), 2));
    // isVisible() is false for every child of a hidden window, so this says something only after
    // shown().
    EXPECT_FALSE(image->imageLabel()->isVisible());
    EXPECT_GT(
        pixelsNear(sheet, area(panel.get(), loading->imageLabel()), QColor(0x4A, 0x90, 0xE2), 40),
        3);

    // Search box: 10 % white over the panel, the grey search mark at its left.
    QLineEdit* line = search->lineEdit();
    // 43 * 0.9 + 255 * 0.1 = 64, or 0x40.
    EXPECT_TRUE(
        near(sheet, in(panel.get(), line, {line->width() - 20, 12}), QColor(0x40, 0x40, 0x40), 4));
    EXPECT_GT(
        pixelsNear(sheet, area(panel.get(), search->searchIcon()), QColor(0x73, 0x73, 0x73), 30),
        3);

    // Result pictures of the loading labels.
    EXPECT_GT(pixelsNear(sheet, area(panel.get(), ok), QColor(0x24, 0xCD, 0x40), 40), 10);
    EXPECT_GT(pixelsNear(sheet, area(panel.get(), failed), QColor(0xEF, 0x4C, 0x4F), 40), 10);

    // Sort captions: bright while an order is chosen, dimmed otherwise.
    EXPECT_GT(pixelsNear(sheet, area(panel.get(), sorts[0]->textLabel()), Qt::white, 40), 5);
    // Within 60 of white means 195 or more on every channel, well above the dimmed 149.
    EXPECT_EQ(pixelsNear(sheet, area(panel.get(), sorts[1]->textLabel()), Qt::white, 60), 0);
    EXPECT_GT(
        pixelsNear(sheet, area(panel.get(), sorts[1]->textLabel()), QColor(149, 149, 149), 30), 5);

    // The pulsing button draws its painted image.
    EXPECT_TRUE(near(sheet, in(panel.get(), pulse, {12, 18}), QColor(239, 76, 79), 2));
    EXPECT_GT(pixelsNear(sheet, area(panel.get(), pulse).adjusted(30, 8, -30, -8), Qt::white, 40),
              10);

    // The elided label keeps its text inside its width less the margin.
    EXPECT_FALSE(elided->elidedText().isEmpty());
    // Moving the left edge by 112 leaves the last 8 of the 120 pixels, where no text may be drawn.
    EXPECT_EQ(pixelsNear(sheet, area(panel.get(), elided).adjusted(112, 0, 0, 0), Qt::white, 60),
              0);

    // The speaker slider's white row.
    EXPECT_TRUE(near(sheet, in(panel.get(), speaker->volumeLabel(), {28, 2}), Qt::white, 2));
}

TEST_F(ControlLooksXvfb, TipDialog) {
    KTVO_ON_X_DISPLAY();
    panel->show();
    auto* dialog = new CCommonTipDialog(panel.get());
    dialog->setTipImage(QStringLiteral(":/res/images/update/updatebg.png"));
    dialog->setTipText(QStringLiteral("确定要结束自习吗？"));
    dialog->setConfirmText(QStringLiteral("确定"));
    dialog->move(100, 60);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    flushEvents();
    QImage shot(dialog->size(), QImage::Format_ARGB32_Premultiplied);
    // Whatever the dialog leaves transparent keeps this fill, and the corner check at (1, 1)
    // relies on that.
    shot.fill(kPanel);
    dialog->render(&shot, QPoint(), QRegion(),
                   QWidget::DrawChildren | QWidget::DrawWindowBackground);
    shot = shot.convertToFormat(QImage::Format_RGB32);
    keepScreenshot(shot, QStringLiteral("tip_dialog"));

    // The test sets no caption for cancel; this is the dialog's own, with the Chinese translation
    // installed.
    EXPECT_EQ(dialog->cancelButton()->text(), QStringLiteral("取消"));
    // The white panel with rounded corners over the dark page.
    EXPECT_TRUE(near(shot, {180, 140}, Qt::white, 2));
    EXPECT_TRUE(near(shot, {1, 1}, kPanel, 4)) << "rounded corner";
    // Filled confirm, outlined cancel.
    QPushButton* confirm = dialog->confirmButton();
    QPushButton* cancel = dialog->cancelButton();
    // geometry() is relative to the button's parent, so it serves as a position in `shot` only
    // while that parent sits at the dialog's origin.
    EXPECT_TRUE(near(shot, confirm->geometry().topLeft() + QPoint(22, 6), QColor(239, 76, 79), 4));
    EXPECT_TRUE(near(shot, cancel->geometry().topLeft() + QPoint(22, 6), Qt::white, 4));
    EXPECT_TRUE(near(shot, cancel->geometry().topLeft() + QPoint(0, 22), QColor(239, 76, 79), 40));
    // White text on the confirm button, red text on the cancel button.
    EXPECT_GT(pixelsNear(shot, confirm->geometry().adjusted(30, 10, -30, -10), Qt::white, 40), 10);
    EXPECT_GT(
        pixelsNear(shot, cancel->geometry().adjusted(30, 10, -30, -10), QColor(239, 76, 79), 40),
        10);
    // The dark, bold tip text.
    EXPECT_GT(pixelsNear(shot, dialog->tipLabel()->geometry(), QColor(51, 51, 51), 30), 20);
    dialog->close();
    flushEvents();
}
