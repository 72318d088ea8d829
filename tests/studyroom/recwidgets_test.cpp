// The recorded-lesson room's control widgets: the mode cards and their
// dialog with its confirmation box, the operator bar's buttons, tip and
// preview with the host window that follows the preview frame.
#include "crecwidgets.h"
#include "ktmessagebox.h"
#include "session/ktvocore.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Each case gets a fresh dialog over a 1366x728 owner window, which is also registered as the
// core's main window. The dialog is held by a QPointer, not an owning pointer, because a case may
// close it for good itself; the pointer then reads null.
class RecModelDialog : public ::testing::Test {
protected:
    void SetUp() override {
        owner = WidgetTest::window(QRect(0, 0, 1366, 728));
        CKtVoCore::instance()->m_mainWindow = owner.get();
        dialog = new CRECModelWidget(914, 514, owner.get());
    }
    void TearDown() override {
        // Skipped when the case has already destroyed the dialog. Otherwise the flush below lets
        // the closing finish while the owner still exists.
        if (dialog) dialog->closeModel(true);
        WidgetTest::flushEvents();
        // Cleared before the owner is destroyed, so that the singleton, which outlives the case,
        // does not keep a pointer to a dead window.
        CKtVoCore::instance()->m_mainWindow = nullptr;
        owner.reset();
    }
    std::unique_ptr<QWidget> owner;
    QPointer<CRECModelWidget> dialog;
};

TEST_F(RecModelDialog, CardsSwitchAndTheCheckedCardStaysChecked) {
    QSignalSpy changed(dialog.data(), &CRECModelWidget::sigTypeChanged);
    CRECModelButton* courseware = dialog->coursewareCard();
    CRECModelButton* window = dialog->windowCard();
    EXPECT_TRUE(courseware->isChecked());
    EXPECT_FALSE(courseware->checkMark()->isHidden());
    EXPECT_FALSE(courseware->badge()->isHidden());
    // The second card has no badge at all, so badge() has to be checked for null before use on a
    // card that may be either one.
    EXPECT_EQ(window->badge(), nullptr);
    EXPECT_EQ(courseware->size(), QSize(402, 320));

    struct Click {
        CRECModelButton* card;
        RECType type;
        // The running total of sigTypeChanged after this click, not the number sent by it.
        int emitted;
    };
    // Clicking the card already checked sends nothing: the first row leaves the total at 0, and
    // the second click on the window card leaves it at 1. Each real switch adds one, ending at 3.
    const Click clicks[] = {{courseware, REC_TYPE_COURSEWARE, 0},
                            {window, REC_TYPE_WINDOW, 1},
                            {window, REC_TYPE_WINDOW, 1},
                            {courseware, REC_TYPE_COURSEWARE, 2},
                            {window, REC_TYPE_WINDOW, 3}};
    for (const Click& c : clicks) {
        QTest::mouseClick(c.card, Qt::LeftButton);
        SCOPED_TRACE(c.emitted);
        EXPECT_TRUE(c.card->isChecked());
        EXPECT_FALSE(c.card->checkMark()->isHidden());
        CRECModelButton* other = c.card == window ? courseware : window;
        EXPECT_FALSE(other->isChecked());
        EXPECT_TRUE(other->checkMark()->isHidden());
        EXPECT_EQ(dialog->type(), c.type);
        // An ASSERT, because last() below must not be called on an empty list when the signal did
        // not come.
        ASSERT_EQ(changed.count(), c.emitted);
        if (c.emitted) EXPECT_EQ(changed.last().at(0).value<RECType>(), c.type);
    }
}

TEST_F(RecModelDialog, ConfirmationAsksForTheModeAndFailsOpen) {
    EXPECT_EQ(CRECModelWidget::confirmText(REC_TYPE_COURSEWARE),
              QStringLiteral("确认使用“仅录制课件区域”方案进行录制吗？"));
    EXPECT_EQ(CRECModelWidget::confirmText(REC_TYPE_WINDOW),
              QStringLiteral("确认使用“全屏录制课程”方案进行录制吗？"));
    // This signal of the dialog means the start was confirmed. It follows the right button of the
    // confirmation box, not the dialog's own.
    QSignalSpy started(dialog.data(), &KtBaseMsgBox::sigBtRightClicked);
    QTest::mouseClick(dialog->windowCard(), Qt::LeftButton);
    QTest::mouseClick(dialog->rightButton(), Qt::LeftButton);
    // The dialog's own button only opens the box.
    EXPECT_EQ(started.count(), 0);
    ASSERT_TRUE(dialog->confirmBox());
    CKtMessageBox* box = dialog->confirmBox();
    EXPECT_EQ(box->contentLabel()->text(), CRECModelWidget::confirmText(REC_TYPE_WINDOW));
    EXPECT_EQ(box->rightButton()->text(), QStringLiteral("确认"));
    EXPECT_TRUE(box->withMask());

    QTest::mouseClick(box->rightButton(), Qt::LeftButton);
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(box->tipLabel()->text(), QStringLiteral("录制初始化中，请稍等"));
    // While the start is pending the box stays in view but disabled, so a second click cannot ask
    // for another start.
    EXPECT_FALSE(box->isEnabled());
    EXPECT_TRUE(box->isVisible());

    // A failed start keeps the same box open and enables it again; the next click sends the signal
    // a second time, hence the count of 2.
    dialog->onStartFailed();
    EXPECT_EQ(box->tipLabel()->text(), QStringLiteral("初始化失败，请重试"));
    EXPECT_TRUE(box->isEnabled());
    QTest::mouseClick(box->rightButton(), Qt::LeftButton);
    EXPECT_EQ(started.count(), 2);

    QPointer<CKtMessageBox> guard(box);
    // With false only the confirmation box goes and the dialog stays; with true, further down, the
    // dialog goes too. Both are checked after the events are flushed.
    dialog->closeModel(false);
    WidgetTest::flushEvents();
    EXPECT_FALSE(guard);
    EXPECT_TRUE(dialog);
    dialog->onStartFailed();  // nothing left to tell
    dialog->closeModel(true);
    WidgetTest::flushEvents();
    EXPECT_FALSE(dialog);
}

TEST_F(RecModelDialog, TheBoxLeavesByItsLeftButtonOrItsGlyph) {
    // Pass 0 uses the left button, pass 1 the close glyph. The dialog survives the first pass, so
    // the second also shows that a new box can be opened after one was dismissed.
    for (int glyph = 0; glyph < 2; ++glyph) {
        QTest::mouseClick(dialog->rightButton(), Qt::LeftButton);
        QPointer<CKtMessageBox> box = dialog->confirmBox();
        ASSERT_TRUE(box);
        QTest::mouseClick(glyph ? box->closeButton() : box->leftButton(), Qt::LeftButton);
        WidgetTest::flushEvents();
        EXPECT_FALSE(box) << glyph;
        EXPECT_FALSE(dialog->confirmBox());
    }
}

TEST(RecOperatorBar, PreviewSizeFollowsThePrimaryScreen) {
    // The width stays 318 and the height follows the screen's ratio, rounded down: 318 * 1080 /
    // 1920 = 178.875 gives 178, and 318 * 1600 / 2560 = 198.75 gives 198. A null screen or an
    // empty size falls back to 318x178.
    EXPECT_EQ(CRECOperatorWidget::previewSizeFor(QSize(1920, 1080)), QSize(318, 178));
    EXPECT_EQ(CRECOperatorWidget::previewSizeFor(QSize(2560, 1600)), QSize(318, 198));
    EXPECT_EQ(CRECOperatorWidget::previewSizeFor(QSize(1366, 768)), QSize(318, 178));
    EXPECT_EQ(CRECOperatorWidget::previewSizeFor(static_cast<const QScreen*>(nullptr)),
              QSize(318, 178));
    EXPECT_EQ(CRECOperatorWidget::previewSizeFor(QSize()), QSize(318, 178));
}

TEST(RecOperatorBar, ButtonsTipAndTheHostThatFollowsTheFrame) {
    auto owner = WidgetTest::window(QRect(100, 100, 800, 700));
    // Declared after its parent, so it is destroyed first and the parent does not try to delete an
    // object on the stack.
    CRECOperatorWidget bar(owner.get());
    QSignalSpy pause(&bar, &CRECOperatorWidget::sigPauseREC);
    QSignalSpy stop(&bar, &CRECOperatorWidget::sigStopREC);
    QSignalSpy restart(&bar, &CRECOperatorWidget::sigRestartREC);
    EXPECT_EQ(bar.pauseButton()->textLabel()->text(), QStringLiteral("暂停录制"));
    EXPECT_EQ(bar.stopButton()->textLabel()->text(), QStringLiteral("结束录制"));
    EXPECT_EQ(bar.restartButton()->textLabel()->text(), QStringLiteral("重新开始"));
    // Without a paint engine Qt does not draw on this widget, and the native window gives it an id
    // of its own for drawing from elsewhere.
    EXPECT_EQ(bar.display()->paintEngine(), nullptr);
    EXPECT_TRUE(bar.display()->testAttribute(Qt::WA_NativeWindow));
    EXPECT_TRUE(bar.tipLabel()->isHidden());

    bar.setFixedSize(340, 600);
    bar.move(500, 150);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    EXPECT_TRUE(bar.previewHost()->isVisible());
    // The host is positioned in screen coordinates, so the frame's corner has to be mapped to
    // global before comparing.
    EXPECT_EQ(bar.previewHost()->pos(), bar.previewFrame()->mapToGlobal(QPoint(0, 0)));
    bar.move(520, 180);
    // The host may catch up only after some events. The wait's result is left unused because the
    // comparison after it decides and prints both points.
    WidgetTest::waitUntil([&] {
        return bar.previewHost()->pos() == bar.previewFrame()->mapToGlobal(QPoint(0, 0));
    });
    EXPECT_EQ(bar.previewHost()->pos(), bar.previewFrame()->mapToGlobal(QPoint(0, 0)));
    EXPECT_NE(bar.previewWinId(), 0u);
    int w = 0, h = 0;
    bar.previewSize(w, h);
    EXPECT_EQ(w, 318);
    // The frame is two pixels larger than the preview in each direction, so a width of 318 means a
    // frame 320 wide.
    EXPECT_EQ(QSize(w, h) + QSize(2, 2), bar.previewFrame()->size());
    EXPECT_EQ(bar.previewHost()->size(), bar.previewFrame()->size());

    QTest::mouseClick(bar.pauseButton(), Qt::LeftButton);
    QTest::mouseClick(bar.stopButton(), Qt::LeftButton);
    QTest::mouseClick(bar.restartButton(), Qt::LeftButton);
    // The weights keep the three counts apart: one signal each gives 1 + 10 + 100 = 111, while two
    // pauses and no stop would give 102.
    EXPECT_EQ(pause.count() + stop.count() * 10 + restart.count() * 100, 111);

    bar.setButtonsEnabled(false);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(bar.buttonBar()->graphicsEffect());
    ASSERT_TRUE(effect);
    // The float literal matters: 0.3f widened to double differs from 0.3 by more than this
    // comparison tolerates.
    EXPECT_DOUBLE_EQ(effect->opacity(), 0.3f);
    QTest::mouseClick(bar.pauseButton(), Qt::LeftButton);
    EXPECT_EQ(pause.count(), 1);
    bar.setButtonsEnabled(true);
    // Fetched again rather than reused, since a widget deletes its old effect when a new one is
    // set.
    effect = qobject_cast<QGraphicsOpacityEffect*>(bar.buttonBar()->graphicsEffect());
    EXPECT_DOUBLE_EQ(effect->opacity(), 1.0);

    bar.setTip(QStringLiteral("暂停录制失败，请重试"));
    bar.setTipVisible(true);
    EXPECT_FALSE(bar.tipLabel()->isHidden());
    EXPECT_EQ(bar.tipLabel()->text(), QStringLiteral("暂停录制失败，请重试"));
    bar.hide();
    // As a window separate from the bar, the host has to be hidden along with it or it would stay
    // on the screen.
    EXPECT_FALSE(bar.previewHost()->isVisible());
}

// The three buttons share the bar's 318 px: in each the icon 17 px from its
// left, the text 2 px after the icon, and the room left over after the text
// (the icon's column took it, and the last text ended on the bar's right
// edge, cut by a pixel's overhang).
TEST(RecOperatorBar, EveryTextFitsTheBar) {
    auto owner = WidgetTest::window(QRect(100, 100, 800, 700));
    CRECOperatorWidget bar(owner.get());
    bar.setFixedSize(340, 600);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    EXPECT_EQ(WidgetTest::clippedTexts(&bar), QStringList());
    for (CRECIconButton* button : {bar.pauseButton(), bar.stopButton(), bar.restartButton()}) {
        SCOPED_TRACE(button->textLabel()->text().toStdString());
        EXPECT_EQ(button->iconLabel()->x(), 17);
        EXPECT_EQ(button->textLabel()->x(), 17 + 22 + 2);
        // The end of the text is measured from the font's advance in the button bar's coordinates,
        // not from the label's width, which may differ from the text's.
        const int textEnd = button->textLabel()->mapTo(bar.buttonBar(), QPoint(0, 0)).x() +
                            button->textLabel()->fontMetrics().horizontalAdvance(
                                button->textLabel()->text());
        // At least 4 px stay free at the right: in a bar 318 wide, the text may end at 314 at the
        // latest.
        EXPECT_LE(textEnd + 4, bar.buttonBar()->width());
    }
    bar.hide();
}

}  // namespace
