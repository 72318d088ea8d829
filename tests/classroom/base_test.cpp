// The window base: placement on small screens, the title bar, the one quit
// box, and the signals of the base's own slots.
#include "aulinbasewindow.h"
#include "ktmessagebox.h"
#include "session/ktvocore.h"
#include "voclientglobal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// The smallest window that can be made from the base. The base does not build its frame by itself,
// so the constructor calls initUI; by then the object is a PlainBaseWindow, and virtual calls made
// from initUI reach the overrides here.
class PlainBaseWindow : public CAulinBaseWindow {
public:
    PlainBaseWindow() { initUI(); }
    void lowerToolWindows() override {}
    QWidget* getToolParent() override { return this; }
    void updateThemeStyle() override { ++themeUpdates; }
    // Set to zero before the constructor body runs, so updates made inside initUI would count too.
    // The frame case expects 1 after one theme signal: building alone must not call
    // updateThemeStyle.
    int themeUpdates = 0;
};

class ClassroomBase : public ::testing::Test {
protected:
    void SetUp() override { CKtVoCore::instance()->init(false); }
    // The windows the cases keep on the stack are gone by now; this takes what they left on the
    // heap. Deferred deletes are sent by hand because no event loop is running to carry them out.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets()) delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Hidden boxes are listed as well, so a caller that needs one on screen checks isVisible
    // itself.
    static QList<CKtMessageBox*> quitBoxes() {
        QList<CKtMessageBox*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<CKtMessageBox*>(w))
                if (box->objectName() == QLatin1String("quitAppMsgBox")) out.append(box);
        return out;
    }
};

}  // namespace

// Half the free space on each axis, moved by the area's corner: (1920 - 1366) / 2 = 277 and (1080
// - 728) / 2 = 176, then 377 and 226 for an area starting at (100, 50). Each axis is held at zero
// on its own: (1024 - 1366) / 2 would be -171.
TEST_F(ClassroomBase, CentredPositionNeverNegative) {
    struct Row {
        QRect area;
        int w, h;
        QPoint expected;
    } rows[] = {
        {QRect(0, 0, 1920, 1080), 1366, 728, QPoint(277, 176)},
        {QRect(100, 50, 1920, 1080), 1366, 728, QPoint(377, 226)},
        {QRect(0, 0, 1024, 600), 1366, 728, QPoint(0, 0)},    // smaller both ways
        {QRect(0, 0, 1920, 600), 1366, 728, QPoint(277, 0)},  // only too low
        {QRect(0, 0, 1280, 1080), 1366, 728, QPoint(0, 176)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.area.width());
        EXPECT_EQ(CAulinBaseWindow::centredPosition(r.area, r.w, r.h), r.expected);
    }
}

TEST_F(ClassroomBase, FrameTakesTheLayoutMetricsAndTheTheme) {
    UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
    // The metrics belong to the core shared by the whole process, so they are put back at the end.
    // They have to be set before the window is made, and the inner block ends its life before they
    // are restored.
    const UIMessage saved = ui;
    // Within the offscreen screen's free area (see the next case for more).
    ui.windowWidth = 1200;
    ui.windowHeight = 500;
    ui.titleBarHeight = 36;
    {
        PlainBaseWindow window;
        EXPECT_EQ(window.size(), QSize(1200, 500));
        EXPECT_EQ(window.dragHeight(), 36);
        EXPECT_EQ(window.titleBar()->geometry(), QRect(0, 0, 1200, 36));
        EXPECT_EQ(window.windowTitle(), QStringLiteral("启明学堂"));
        EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_GE(window.x(), 0);
        EXPECT_GE(window.y(), 0);
        // These code points lie in Unicode's private use area: the buttons carry glyphs of an icon
        // font, so the code is compared and not a readable text.
        EXPECT_EQ(window.backButton()->text(), QString(QChar(0xE650)));
        EXPECT_EQ(window.minimizeButton()->text(), QString(QChar(0xE70D)));
        EXPECT_EQ(window.closeButton()->text(), QString(QChar(0xE70C)));
        EXPECT_EQ(window.separator()->size(), QSize(1, 15));

        AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
        theme.color1 = QStringLiteral("#123456");
        theme.textColorMedium = QStringLiteral("#abcdef");
        // Raised on the core and not called on the window, so the connection is tested too. The
        // checks follow with no event processing between, so the slot has to run during the emit.
        emit CKtVoCore::instance()->sigAppThemeColorChanged();
        EXPECT_EQ(window.backgroundWidget()->styleSheet(),
                  QStringLiteral("QWidget{background-color:#123456;}"));
        EXPECT_TRUE(window.closeButton()->styleSheet().contains(QLatin1String("#abcdef")));
        EXPECT_TRUE(window.separator()->styleSheet().contains(QLatin1String("#abcdef")));
        EXPECT_EQ(window.themeUpdates, 1);
    }
    ui = saved;
}

// Metrics taller than the screen's free area (a student's take the whole
// screen, and one row more) still give a window inside that area.
TEST_F(ClassroomBase, TheWindowIsNoTallerThanTheAvailableArea) {
    UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
    const UIMessage saved = ui;
    const QRect area = VoClientGlobal::screenAvailableRect();
    ASSERT_GT(area.height(), 0);
    for (int extra : {1, 200}) {
        SCOPED_TRACE(extra);
        // The width is kept within the screen so that the height alone is too large.
        ui.windowWidth = qMin(1200, area.width());
        ui.windowHeight = area.height() + extra;
        PlainBaseWindow window;
        EXPECT_EQ(window.height(), area.height());
        EXPECT_GE(window.y(), area.top());
        // QRect::bottom() is top + height - 1. With the height equal to the area's, this check and
        // the one on y leave one place for the window: the very top of the area.
        EXPECT_LE(window.geometry().bottom(), area.bottom());
    }
    ui = saved;
}

TEST_F(ClassroomBase, ThemeBeforeTheFrameLeavesItAlone) {
    // Never calls initUI, so the frame's widgets do not exist when the theme slot runs.
    struct Bare : CAulinBaseWindow {
        void lowerToolWindows() override {}
        QWidget* getToolParent() override { return this; }
    } window;
    window.onAppThemeColorChanged();  // nothing built yet: nothing to colour, no crash
    EXPECT_EQ(window.separator(), nullptr);
}

TEST_F(ClassroomBase, CloseTwiceOneBoxAndConfirmQuits) {
    PlainBaseWindow window;
    window.show();
    QSignalSpy quit(&window, &CAulinBaseWindow::sigQuitClassroom);
    // click() returns with the box still open, so the box must not block; the second click then
    // has to find the first box instead of adding another.
    window.closeButton()->click();
    window.closeButton()->click();
    ASSERT_EQ(quitBoxes().size(), 1);
    EXPECT_TRUE(quitBoxes().first()->isVisible());
    emit quitBoxes().first()->sigBtRightClicked();
    ASSERT_EQ(quit.size(), 1);
    // The first argument tells the two ways out apart: true after the close button's box is
    // confirmed, false from the back button, which quits at once without a box.
    EXPECT_EQ(quit.at(0), (QList<QVariant>{true, false, false}));
}

TEST_F(ClassroomBase, BackAndMinimise) {
    PlainBaseWindow window;
    window.show();
    QSignalSpy quit(&window, &CAulinBaseWindow::sigQuitClassroom);
    window.backButton()->click();
    ASSERT_EQ(quit.size(), 1);
    EXPECT_EQ(quit.at(0), (QList<QVariant>{false, false, false}));
    window.minimizeButton()->click();
    EXPECT_TRUE(window.isMinimized() || window.windowState() & Qt::WindowMinimized);
}
