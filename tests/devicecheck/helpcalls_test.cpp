// The help centre's windows, the feedback, the about dialog, the first-use
// guide and the tablet manager called one by one over a hidden parent, each
// call's state read back.
#include "cfeedbackwidget.h"
#include "cguidepagewidget.h"
#include "devicecheckforms.h"
#include "robotpen_testcontrol.h"
#include "session/ktvocore.h"
#include "widgettest.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <functional>
#include <vector>

namespace {

class HelpCalls : public ::testing::Test {
protected:
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget m_parent;
};

}  // namespace

// The ticket dialog and the feedback show when shown; closing them deletes
// them.
TEST_F(HelpCalls, WindowsAPersonCanOpenShowAndGoOnClose) {
    struct Row {
        const char* cls;
        std::function<QWidget*()> make;
    } rows[] = {
        {"FormFeedbackResult", [this] { return new FormFeedbackResult(3, &m_parent); }},
        {"CFeedbackWidget", [this] { return new CFeedbackWidget(&m_parent); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.cls);
        QPointer<QWidget> window(row.make());
        window->show();
        EXPECT_TRUE(window->isVisible());
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
    }
}

TEST_F(HelpCalls, DeviceCheckHelpAndFeedback) {
    std::vector<std::function<void()>> r;
    // The ticket dialog and the feedback.
    r.push_back([&] {
        QPointer<FormFeedbackResult> dialog = new FormFeedbackResult(7, &m_parent);
        EXPECT_EQ(dialog->ticketId(), 7);
        EXPECT_EQ(dialog->size(), QSize(540, 486));
        dialog->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull()) << "deleted on close";
    });
    // The tablet manager: with no tablet here it finds none and opens nothing.
    r.push_back([&] {
        RobotPenTest::reset();
        CTabletManager::instance()->connectTablets();
        EXPECT_EQ(RobotPenTest::journal(),
                  (std::vector<std::string>{"GetDeviceCount()", "setEventCallback(37)"}));
    });
    r.push_back([&] {
        RobotPenTest::reset();
        EXPECT_EQ(CTabletManager::instance()->closeTablets(), -10);
        EXPECT_EQ(RobotPenTest::journal(),
                  (std::vector<std::string>{"setActive(0)", "closeConnection()"}));
    });
    r.push_back([&] {
        RobotPenTest::reset();
        CTabletManager::instance()->updateSettings();
        EXPECT_EQ(RobotPenTest::journal(), std::vector<std::string>{"setHandWriteOptimize(0)"});
    });
    r.push_back([&] {
        QPointer<CFeedbackWidget> feedback = new CFeedbackWidget(&m_parent);
        EXPECT_EQ(feedback->size(), QSize(800, 465));
        EXPECT_EQ(feedback->findChildren<CStarScoreWidget*>().size(), 5);
        feedback->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(feedback.isNull()) << "deleted on close";
    });
    WidgetTest::expectEachShowsNoWindow(r);

    // The about dialog shows its update state; the first-use guide, started,
    // marks itself as seen.
    {
        FormAbout about(&m_parent);
        about.setUpdateState(true);
        EXPECT_EQ(about.updateLabel()->text(), QStringLiteral("检测到有新的版本需要更新"));
        EXPECT_FALSE(about.updateButton()->isHidden());
    }
    QPointer<CGuidePageWidget> guide =
        new CGuidePageWidget(QVector<QPoint>{{10, 20}, {5, 20}}, &m_parent);
    EXPECT_EQ(guide->points(), (QVector<QPoint>{{10, 20}, {5, 20}}));
    CKtVoCore::instance()->m_appConfig.showGuidePage = true;
    guide->startGuide();
    EXPECT_FALSE(CKtVoCore::instance()->m_appConfig.showGuidePage);
    EXPECT_EQ(guide->currentStep(), 1);
    guide->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guide.isNull());
}
