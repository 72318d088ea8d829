// The board tool bar, its courseware tab and answer button, the screenshot
// manager and the picture upload called member by member over a hidden
// parent, each call's state read back.
#include "answerformbtn.h"
#include "ccoursewarebtn.h"
#include "cpalettewidget.h"
#include "croundbutton.h"
#include "cscreenshotmanager.h"
#include "ctipsbutton.h"
#include "ctoolpanel.h"
#include "uploadpixmaptask.h"
#include "widgettest.h"

#include <QKeyEvent>
#include <QPixmap>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <functional>
#include <vector>

namespace {

class BoardCalls : public ::testing::Test {
protected:
    QWidget m_parent;
};

}  // namespace

TEST_F(BoardCalls, BoardAndScreenshot) {
    CPaletteWidget palette(true, &m_parent);
    CCoursewareBtn courseware(&m_parent);
    AnswerFormBtn answer(&m_parent);
    CScreenShotManager* shots = CScreenShotManager::instance();
    QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QSignalSpy paletteMessages(&palette, &CPaletteWidget::sendPaletteMessage);
    QSignalSpy courseMessages(&palette, &CPaletteWidget::sendOrxMessage);
    CToolPanel* tools = palette.toolPanel();
    // The board tool bar: the state it shows. A key that turns no page
    // starts no throttle.
    palette.handlePageKey(&pageDown);
    EXPECT_FALSE(palette.keyTimer()->isActive());

    // Neither a study room nor a PK makes the Tool Bar button busy here.
    palette.setSelfStudying(true);
    EXPECT_EQ(palette.toolBarButton()->maximumWidth(), 54);

    palette.setResourceLibraryEnabled(false);
    EXPECT_FALSE(palette.resourceButton()->isEnabled());  // nothing to list

    palette.setVideoPKRunning(true);
    EXPECT_EQ(palette.toolBarButton()->maximumWidth(), 54);

    palette.setGroupRoomConnecting(true);
    EXPECT_EQ(tools->button(CToolPanel::GroupRoom)->textLabel()->text(),
              QStringLiteral("Connecting"));

    palette.updateCurrentCourseware(1, "c7");
    EXPECT_EQ(palette.orxCourseType(), CPaletteWidget::DocumentCourse);
    EXPECT_EQ(courseMessages.size(), 0);  // nothing was open

    // No question yet: the answer mode opens the setting; then it follows
    // the answer state.
    EXPECT_EQ(palette.answerMode(), 1);
    palette.setFormAnswerStatus(static_cast<AnswerState>(4));
    EXPECT_EQ(palette.answerMode(), 4);
    palette.onFormAnswerStatusChanged(AnswerState::ANSWERING);
    EXPECT_EQ(palette.answerMode(), 2);
    // A learning-platform page total is not the document's; no page 3 of 1.
    palette.onOrxPageNumUpdate(12);
    EXPECT_EQ(palette.orxPageTotal(), 1);

    palette.onCoursePageChanged(3);
    EXPECT_EQ(courseMessages.size(), 0);

    // Without a classroom window there is no guide to show.
    palette.showToolBarGuide();
    EXPECT_EQ(palette.guidePage(), nullptr);

    palette.closeToolBarGuide();
    palette.closeRedPacketsDialog();
    EXPECT_EQ(tools->redPacketsDialog(), nullptr);

    palette.clearAnswerToolTip();
    EXPECT_TRUE(tools->button(CToolPanel::AnswerTool)->toolTip().isEmpty());

    palette.updateRandomSelectionTip();
    palette.updateAnswerToolState(false);
    palette.onUpdateAnswerBtnStatus();
    EXPECT_TRUE(tools->button(CToolPanel::AnswerTool)->isEnabled());

    palette.onGetCurrentPaletteMsg();
    ASSERT_EQ(paletteMessages.size(), 1);
    EXPECT_EQ(paletteMessages.first().first().toString(), QStringLiteral("PALETTE_EVENT"));

    std::vector<std::function<void()>> r;
    // The courseware tab and the answer button: the state they show.
    r.push_back([&] {
        courseware.setActiveFlag(true);
        EXPECT_TRUE(courseware.activeFlag());
        EXPECT_EQ(courseware.styleSheet(), CCoursewareBtn::activeSheet());
    });
    r.push_back([&] {
        answer.setActive(true);
        EXPECT_TRUE(answer.isActive());
        EXPECT_FALSE(answer.dot()->isHidden());
    });
    // The screenshot manager and the support chat's upload: their state.
    r.push_back([&] {
        shots->onwindowMinToImageToolHide();
        shots->onImageToolHide();
        EXPECT_EQ(shots->imageTool(), nullptr);
    });
    r.push_back([&] {
        shots->setScreenshotParams("TEACHER", true);
        EXPECT_EQ(shots->target(), "TEACHER");
        EXPECT_TRUE(shots->showAulin());
        shots->setScreenshotParams("ALL", true);
    });
    r.push_back([&] {
        shots->startScreenShot(3);
        EXPECT_EQ(shots->overlay(), nullptr);
    });
    r.push_back([&] {
        QSignalSpy sent(shots, &CScreenShotManager::sigScreenshotFinished);
        shots->resendImage("s-1", "http://h/p.png");
        EXPECT_EQ(sent.count(), 0);
    });
    r.push_back([&] {
        shots->recordPicChatSwitch(R"([{"stuPicChatSwitchOn":true}])", "m-1");
        EXPECT_EQ(shots->pendingSwitchCount(), 1);
        shots->onPicChatSwitchAck(R"({"success":true})", "m-1");
        EXPECT_EQ(shots->pendingSwitchCount(), 0);
    });
    r.push_back([&] {
        QPointer<UploadPixmapTask> task = new UploadPixmapTask(QPixmap());
        task->start();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(task.isNull());
    });
    WidgetTest::expectEachShowsNoWindow(r);
}
