// The teacher tools called member by member over a hidden parent: the
// random selection, the red-packet windows, the student's tool strip and the
// goods manager, each call's state read back.
#include "ccamerahoverpraisearrowwidget.h"
#include "credpacketsdialog.h"
#include "crandomselectionmanager.h"
#include "cspecificredpackets.h"
#include "cspugoodsboxwidget.h"
#include "cspumanager.h"
#include "cspushopwindowwidget.h"
#include "cspusettingwidget.h"
#include "csputoolwidget.h"
#include "cstudenttoolswidget.h"
#include "handsanimationbutton.h"
#include "imagebutton.h"
#include "limitmoveposwidget.h"
#include "pagesinkrecorder.h"
#include "widgettest.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <functional>
#include <vector>

namespace {

// A small valid rectangle for the calls that want one; no check reads a position or size back.
const QRect kRect(1, 2, 3, 4);

// The managers are singletons and keep their state from one test to the next, so TearDown empties
// them. It runs before m_parent is destroyed, while windows made over the parent still have it.
class ToolCalls : public ::testing::Test {
protected:
    void TearDown() override {
        CSpuManager::instance()->setSpuList({});
        CRandomSelectionManager::instance()->closeRandomSelection();
        // Objects given to deleteLater would otherwise wait for an event loop that no longer runs
        // here, and could reach into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget m_parent;
};

}  // namespace

TEST_F(ToolCalls, TeacherTools) {
    // Nothing runs until the vector is handed over at the end. The steps lean on one another, so
    // they must stay in this order, and they capture by reference, so s and tools must outlive the
    // run.
    std::vector<std::function<void()>> r;
    // The random selection manager: its picker over the parent.
    CRandomSelectionManager* s = CRandomSelectionManager::instance();
    r.push_back([&] {
        RandomSelectionInfo info;
        info.selectorUserAllNames = QStringList{QStringLiteral("a")};
        s->showRandomSelection(2, info, kRect, &m_parent);
    });
    r.push_back([&] {
        EXPECT_TRUE(s->isRandomSelectionShown());
        // An ASSERT leaves only its own lambda, so later steps still run after it fails.
        ASSERT_TRUE(s->window());
        EXPECT_EQ(s->window()->parentWidget(), &m_parent);
        EXPECT_EQ(s->window()->selectionState(), 2);
    });
    r.push_back([&] { s->lowerRandomSelection(); });
    r.push_back([&] { s->closeRandomSelection(); });
    r.push_back([&] { EXPECT_FALSE(s->isRandomSelectionShown()); });
    // The red packets dialog, the one-student popup and the praise menu.
    r.push_back([&] {
        CSpecificRedPackets* popup =
            CSpecificRedPackets::showPopup(&m_parent, "u1", "Title", QPoint(5, 6), kRect);
        EXPECT_EQ(popup->userId(), QStringLiteral("u1"));
        popup->close();
    });
    r.push_back([&] { (new CRedPacketsDialog(&m_parent))->closeWindow(); });
    r.push_back([&] { CCameraHoverPraiseArrowWidget praise(&m_parent); });
    // The student's tool strip: its calls show on the strip.
    CStudentToolsWidget tools(&m_parent);
    r.push_back([&] {
        tools.startTimer(60);
        EXPECT_FALSE(tools.timerBox()->isHidden());
        EXPECT_TRUE(tools.countdown().isActive());
    });
    r.push_back([&] {
        // The text comes from the argument, not from the 60 seconds started before: 42 gives
        // 00:42.
        tools.pauseTimer(42);
        EXPECT_EQ(tools.timerText()->text(), QStringLiteral("00:42 暂停中"));
        EXPECT_FALSE(tools.countdown().isActive());
    });
    r.push_back([&] {
        tools.updateLessonState();
        tools.updateTheme();
    });
    r.push_back([&] {
        tools.showHandsUp();
        tools.showHandsDown();
        EXPECT_TRUE(tools.handsDownButton()->isHidden());
    });
    r.push_back([&] {
        tools.closeTimer();
        EXPECT_TRUE(tools.timerBox()->isHidden());
    });
    r.push_back([&] {
        // closeTimer has hidden the box, so the timer is started again; otherwise the hidden check
        // below would hold even if playTimerSound did nothing.
        tools.startTimer(3);
        tools.playTimerSound();
        EXPECT_TRUE(tools.timerBox()->isHidden());
        EXPECT_NE(tools.endPlayer(), nullptr);
    });
    WidgetTest::expectEachShowsNoWindow(r);
}

// The goods manager: its windows show (its pages load into the page
// recorder), so it is checked apart.
TEST_F(ToolCalls, TheGoodsManagerOpensAndClosesItsWindows) {
    // Installed before any goods window is opened here, so that the first page already goes to the
    // recorder.
    WebPanelsTest::PageSinkRecorder::install();
    CSpuManager* spu = CSpuManager::instance();
    spu->setSpuList({3, 4});
    EXPECT_EQ(spu->spuListJson(), QStringLiteral("[3,4]"));
    EXPECT_FALSE(spu->isSpuListEmpty());
    spu->switchSpuTool(true, kRect);
    EXPECT_TRUE(spu->isSpuWindowOpen());
    ASSERT_TRUE(spu->spuTool() && spu->goodsBox());
    spu->showSpuSetting(kRect);
    EXPECT_TRUE(spu->spuSetting() && spu->spuSetting()->isVisible());
    // Closing the goods window drops the box at once, with no event pass between; the setting
    // popup is closed by its own call.
    spu->setSpuWindowOpen(false);
    EXPECT_FALSE(spu->isSpuWindowOpen());
    EXPECT_EQ(spu->goodsBox(), nullptr);
    spu->closeSpuSetting();
    EXPECT_EQ(spu->spuSetting(), nullptr);
    spu->showGoodsBox();
    EXPECT_TRUE(spu->isGoodsBoxVisible());
    spu->closeGoodsBox();
    EXPECT_EQ(spu->goodsBox(), nullptr);
    spu->showShopWindow();
    EXPECT_TRUE(spu->shopWindow() && spu->shopWindow()->isVisible());
    spu->closeShopWindow();
    EXPECT_EQ(spu->shopWindow(), nullptr);
    // The tool is deleted by hand and the pending deletions are run while the recorder is still
    // installed.
    delete spu->spuTool();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    WebPanelsTest::PageSinkRecorder::uninstall();
}
