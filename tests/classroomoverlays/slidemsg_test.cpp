// The slide hint: each kind's panel, texts, size and buttons; a device hint
// that only gives way to hiding; the network hints' hide timer (through its
// slot, and once in real time); "End Now" on the wire; placement and slide.
#include "cslidemsgwidget.h"
#include "overlaytest.h"
#include "session/ktvocore.h"
#include "toolcontrolwidget.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

using namespace OverlayTest;

namespace {

using SlideHint = CToolControlWidget<CSlideMsgWidget>;

// Labels in different parts share an object name, so a plain findChild() could return one from a
// hidden part. This returns the one that is up, or null if there is none.
QLabel* visibleLabel(QWidget* hint, const char* name) {
    for (QLabel* l : hint->findChildren<QLabel*>(QLatin1String(name)))
        if (l->isVisibleTo(hint)) return l;
    return nullptr;
}

// Finds a button by its exact text among those not hidden inside the hint. It returns null if no
// button matches, so a test that clicks the result directly relies on the button being there.
QPushButton* visibleButton(QWidget* hint, const QString& text) {
    for (QPushButton* b : hint->findChildren<QPushButton*>())
        if (b->isVisibleTo(hint) && b->text() == text) return b;
    return nullptr;
}

// Close buttons are known by having no text, so every other button of a hint must have one.
int visibleCloseButtons(QWidget* hint) {
    int n = 0;
    for (QPushButton* b : hint->findChildren<QPushButton*>())
        if (b->isVisibleTo(hint) && b->text().isEmpty()) ++n;
    return n;
}

// Fixture with one hint on a classroom window. The role and the current question live in the core
// singleton, so they are set afresh before each test, and the role is cleared after it.
class SlideHints : public ::testing::Test {
protected:
    void SetUp() override {
        CKtVoCore* core = CKtVoCore::instance();
        core->m_uiMessage = UIMessage();
        core->m_loginInfo.selfUser.role = QStringLiteral("TEACHER");
        core->m_currentQuestion = CurrentQuestionInfo();
        m_window = classroomWindow();
        m_hint = new SlideHint(m_window.get());
    }
    void TearDown() override {
        // m_hint is a raw pointer to a widget built on the window, so it is deleted before the
        // window goes.
        delete m_hint;
        m_window.reset();
        CKtVoCore::instance()->m_loginInfo.selfUser.role.clear();
        drain();
    }
    std::unique_ptr<QWidget> m_window;
    SlideHint* m_hint = nullptr;
};

}  // namespace

// Each row shows one kind for one role and checks the whole result. Kind 4 appears twice because
// its second text depends on the role: a student reads about being called up by the teacher, a
// teacher does not.
TEST_F(SlideHints, KindsTable) {
    struct Row {
        int kind;
        const char* role;
        const char* panel;  // object name of the part shown
        // For example, a network hint of 250 x 40 holds a label of 230 x 20 placed at (10, 10).
        QSize size;         // the hint: the part plus 10 px on every side
        const char* title;  // null: the part has none
        const char* text;
        QStringList buttons;  // texts of the visible buttons besides close
        int closeButtons;
        bool hideTimer;
    };
    const QString net = QStringLiteral("<font color=#ffffff>当前网络</font>");
    const QString tail = QStringLiteral("<font color=#ffffff>，可能会有卡顿</font>");
    const std::vector<Row> rows = {
        {1, "TEACHER", "slideNetworkLabel", {250, 40}, nullptr, nullptr, {}, 0, true},
        {2, "STUDENT", "slideNetworkLabel", {250, 40}, nullptr, nullptr, {}, 0, true},
        {3,
         "STUDENT",
         "slideDevicePanel",
         {285, 120},
         "看不到画面或听不到声音？",
         "可能音视频连接有问题，\r\n请刷新试试",
         {"刷新"},
         1,
         false},
        {4,
         "STUDENT",
         "slideDevicePanel",
         {285, 120},
         "系统检测到你的音视频设备异常",
         "可能会影响老师请你上台或连麦，\r\n请刷新试试",
         {"刷新"},
         1,
         false},
        {4,
         "TEACHER",
         "slideDevicePanel",
         {285, 120},
         "系统检测到你的音视频设备异常",
         "可能音视频连接有问题，\r\n请刷新试试",
         {"刷新"},
         1,
         false},
        {5,
         "STUDENT",
         "slideHelpPanel",
         {190, 96},
         "音视频连接不上？",
         "请联系老师或查看帮助",
         {"查看帮助"},
         1,
         false},
        {6,
         "TEACHER",
         "slideQuestionPanel",
         {330, 120},
         "Do you need to end answer?",
         "If you do not end the answer, the system will continue to be disabled",
         {"End Now", "Deal Later"},
         1,
         false},
        {7,
         "TEACHER",
         "slideQuestionPanel",
         {350, 120},
         "Do you need to end ORX answer?",
         "If you do not end the answer, the system will continue to be disabled",
         {"End Now", "Goto view"},
         1,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << row.kind << " " << row.role);
        CKtVoCore::instance()->m_loginInfo.selfUser.role = QLatin1String(row.role);
        // Kind 0 hides the hint. Without it a device hint left up from the row before would refuse
        // the next kind, as between the rows for 3 and 4.
        m_hint->showWidget(0);
        m_hint->showWidget(row.kind);
        ASSERT_TRUE(m_hint->isVisible());
        EXPECT_EQ(m_hint->currentType(), row.kind);
        EXPECT_EQ(m_hint->size(), row.size);
        EXPECT_EQ(m_hint->backgroundWidget()->size(), row.size);
        QWidget* part = m_hint->findChild<QWidget*>(QLatin1String(row.panel));
        ASSERT_TRUE(part);
        EXPECT_TRUE(part->isVisibleTo(m_hint));
        EXPECT_EQ(part->pos(), QPoint(10, 10));
        EXPECT_EQ(part->size(), row.size - QSize(20, 20));
        // Only this kind's part is up.
        for (const char* other :
             {"slideNetworkLabel", "slideDevicePanel", "slideHelpPanel", "slideQuestionPanel"}) {
            if (QLatin1String(other) == QLatin1String(row.panel)) continue;
            QWidget* w = m_hint->findChild<QWidget*>(QLatin1String(other));
            // A part that cannot be found passes too, since a part that does not exist cannot be
            // showing.
            if (w) EXPECT_FALSE(w->isVisibleTo(m_hint)) << other;
        }
        // For kinds 1 and 2 the part is itself the label, with no title and no buttons. Only the
        // middle word and its colour differ between the two.
        if (row.kind <= 2) {
            auto* label = static_cast<QLabel*>(part);
            const QString middle = row.kind == 1
                                       ? QStringLiteral("<font color=#EF4C4F>较差</font>")
                                       : QStringLiteral("<font color=#FF9B1A>一般</font>");
            EXPECT_EQ(label->text(), net + middle + tail);
        } else {
            QLabel* title = visibleLabel(m_hint, "slideTitleLabel");
            QLabel* text = visibleLabel(m_hint, "slideTextLabel");
            ASSERT_TRUE(title && text);
            EXPECT_EQ(title->text(), QString::fromUtf8(row.title));
            EXPECT_EQ(text->text(), QString::fromUtf8(row.text));
        }
        for (const QString& b : row.buttons)
            EXPECT_TRUE(visibleButton(m_hint, b)) << b.toStdString();
        EXPECT_EQ(visibleCloseButtons(m_hint), row.closeButtons);
        // hideTimer() may be null, which counts as not running.
        EXPECT_EQ(m_hint->hideTimer() && m_hint->hideTimer()->isActive(), row.hideTimer);
        // Every close button hides the hint.
        if (row.closeButtons) {
            for (QPushButton* b : m_hint->findChildren<QPushButton*>())
                if (b->isVisibleTo(m_hint) && b->text().isEmpty()) b->click();
            EXPECT_FALSE(m_hint->isVisible());
            EXPECT_EQ(m_hint->currentType(), 0);
        }
    }
}

// A kind the hint does not know still shows it, at 226 x 30 and with nothing visible inside. It is
// neither ignored nor treated like 0.
TEST_F(SlideHints, UnknownKindShowsTheEmptyBackground) {
    m_hint->showWidget(9);
    EXPECT_TRUE(m_hint->isVisible());
    EXPECT_EQ(m_hint->size(), QSize(226, 30));
    for (QWidget* w : m_hint->backgroundWidget()->findChildren<QWidget*>())
        EXPECT_FALSE(w->isVisibleTo(m_hint)) << w->objectName().toStdString();
}

// While kind 3 or 4 is up, a request for another kind is dropped, not queued: after hiding,
// neither 2 nor 6 appears until it is asked for again. Only kind 0 takes a device hint down from
// outside.
TEST_F(SlideHints, ShownDeviceHintIsOnlyHidden) {
    for (int device : {3, 4}) {
        SCOPED_TRACE(device);
        m_hint->showWidget(device);
        m_hint->showWidget(2);
        m_hint->showWidget(6);
        EXPECT_EQ(m_hint->currentType(), device);
        EXPECT_TRUE(m_hint->isVisible());
        m_hint->showWidget(0);
        EXPECT_FALSE(m_hint->isVisible());
        m_hint->showWidget(2);
        EXPECT_EQ(m_hint->currentType(), 2);
        EXPECT_TRUE(m_hint->isVisible());
        m_hint->showWidget(0);
    }
    // 4, hidden, 6, hidden, 4: each kind its own panel and texts.
    m_hint->showWidget(4);
    // Kept to compare with the title after a question hint has been shown in between, in case that
    // hint's text stayed behind.
    const QString deviceTitle = visibleLabel(m_hint, "slideTitleLabel")->text();
    m_hint->showWidget(0);
    m_hint->showWidget(6);
    EXPECT_EQ(visibleLabel(m_hint, "slideTitleLabel")->text(), "Do you need to end answer?");
    m_hint->showWidget(0);
    m_hint->showWidget(4);
    EXPECT_EQ(visibleLabel(m_hint, "slideTitleLabel")->text(), deviceTitle);
}

TEST_F(SlideHints, NetworkHintsHideThroughTheirTimer) {
    m_hint->showWidget(2);
    QTimer* timer = m_hint->hideTimer();
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 5000);
    EXPECT_TRUE(timer->isActive());
    // A second show starts the five seconds again.
    timer->stop();
    m_hint->showWidget(2);
    EXPECT_TRUE(timer->isActive());
    // A fresh start leaves close to 5000 ms; the 500 ms margin is for a slow machine.
    EXPECT_GT(timer->remainingTime(), 4500);
    m_hint->showWidget(1);
    EXPECT_EQ(m_hint->hideTimer(), timer);  // kept
    EXPECT_TRUE(timer->isActive());
    // Calls the slot directly. It hides the hint, sets the kind back to 0 and leaves the timer
    // stopped.
    m_hint->onHideTimerTimeout();
    EXPECT_FALSE(m_hint->isVisible());
    EXPECT_EQ(m_hint->currentType(), 0);
    EXPECT_FALSE(timer->isActive());
    // Other kinds stop it.
    m_hint->showWidget(2);
    m_hint->showWidget(5);
    EXPECT_FALSE(timer->isActive());
}

TEST_F(SlideHints, NetworkHintHidesAfterFiveSecondsRealTime) {
    QElapsedTimer clock;
    // Started before the hint is shown, so the measured time can never be shorter than the time
    // the hint was up.
    clock.start();
    m_hint->showWidget(1);
    ASSERT_TRUE(m_hint->isVisible());
    ASSERT_TRUE(KtVoTest::waitFor([this] { return !m_hint->isVisible(); }, 15000));
    // Qt's coarse timers may fire up to 5% early, and 5% of 5000 ms is 250 ms, hence 4750.
    EXPECT_GE(clock.elapsed(), 4750);
}

TEST_F(SlideHints, ButtonsHideBeforeTheirSignal) {
    QSignalSpy help(m_hint, &CSlideMsgWidget::sigHelp);
    // Starts as true, so the check fails if the signal never comes as well as when it comes before
    // the hint has hidden.
    bool visibleAtRefresh = true;
    // Sender and receiver are the same object, so the lambda runs inside the emit and sees the
    // hint exactly as it is at that moment.
    QObject::connect(m_hint, &CSlideMsgWidget::sigRefreshClass, m_hint,
                     [&] { visibleAtRefresh = m_hint->isVisible(); });
    m_hint->showWidget(3);
    visibleButton(m_hint, QStringLiteral("刷新"))->click();
    EXPECT_FALSE(visibleAtRefresh);
    m_hint->showWidget(5);
    visibleButton(m_hint, QStringLiteral("查看帮助"))->click();
    EXPECT_EQ(help.count(), 1);
    EXPECT_FALSE(m_hint->isVisible());

    QSignalSpy endOrx(m_hint, &CSlideMsgWidget::sigEndORXQuestion);
    QSignalSpy gotoOrx(m_hint, &CSlideMsgWidget::sigGotoViewORXAnswer);
    m_hint->showWidget(7);
    visibleButton(m_hint, QStringLiteral("End Now"))->click();
    EXPECT_EQ(endOrx.count(), 1);
    EXPECT_TRUE(m_hint->isVisible());  // "End Now" leaves it up
    visibleButton(m_hint, QStringLiteral("Goto view"))->click();
    EXPECT_EQ(gotoOrx.count(), 1);
    m_hint->showWidget(6);
    visibleButton(m_hint, QStringLiteral("Deal Later"))->click();
    EXPECT_FALSE(m_hint->isVisible());
    // Still the one from "End Now" of kind 7: "Deal Later" only hides the hint and ends nothing.
    EXPECT_EQ(endOrx.count(), 1);
}

TEST_F(SlideHints, PlacedAboveTheBottomLeftAndSlidesIn) {
    CKtVoCore::instance()->m_uiMessage.boardLeft = 24;
    m_hint->showWidget(6);
    // The hint is placed in screen coordinates, so the point inside the window is mapped. Here x
    // is 24 + 10 = 34 and y is 728 - 60 - 120 = 548, where 120 is the height of the kind 6 hint.
    EXPECT_EQ(m_hint->pos(), m_window->mapToGlobal(QPoint(24 + 10, 728 - 60 - 120)));
    QPropertyAnimation* slide = m_hint->slideAnimation();
    ASSERT_TRUE(slide);
    // The background slides inside the hint, while the hint itself stands at its final place from
    // the start.
    EXPECT_EQ(slide->targetObject(), m_hint->backgroundWidget());
    EXPECT_EQ(slide->propertyName(), QByteArray("pos"));
    EXPECT_EQ(slide->duration(), 500);
    // The slide starts one full hint width, 330 px for kind 6, to the left, so nothing of the
    // background is in view at first.
    EXPECT_EQ(slide->startValue().toPoint(), QPoint(-330, 0));
    EXPECT_EQ(slide->endValue().toPoint(), QPoint(0, 0));
    EXPECT_EQ(slide->state(), QAbstractAnimation::Running);
    ASSERT_TRUE(
        KtVoTest::waitFor([&] { return slide->state() == QAbstractAnimation::Stopped; }, 3000));
    EXPECT_EQ(m_hint->backgroundWidget()->pos(), QPoint(0, 0));
    // The window moves; the hint follows on request.
    m_window->move(m_window->pos() + QPoint(40, 25));
    drain();
    // The hint does not follow the window by itself here: whoever moves the window has to call
    // this. The offset inside the window stays (34, 548).
    m_hint->updatePosition();
    EXPECT_EQ(m_hint->pos(), m_window->mapToGlobal(QPoint(34, 728 - 60 - 120)));
    // A hidden window keeps the hint hidden.
    m_window->hide();
    // Hides the hint first, so that the next call is a new show and not a change of one already
    // up.
    m_hint->showWidget(0);
    m_hint->showWidget(2);
    EXPECT_FALSE(m_hint->isVisible());
}

// "End Now" of the answer tool's hint sends the running question's end.
class SlideHintsOnTheWire : public SlideHints {
protected:
    void SetUp() override {
        SlideHints::SetUp();
        std::string error;
        ASSERT_TRUE(m_peer.start(error)) << error;
    }
    void TearDown() override {
        m_peer.stop();
        SlideHints::TearDown();
    }
    SocketPeer m_peer;
};

TEST_F(SlideHintsOnTheWire, EndNowSendsOnlyForARunningQuestion) {
    CKtVoCore* core = CKtVoCore::instance();
    m_hint->showWidget(6);
    QPushButton* endNow = visibleButton(m_hint, QStringLiteral("End Now"));
    ASSERT_TRUE(endNow);
    // Taken before the clicks with -1 and 0. Had either of them sent anything, it would come first
    // in the list and the check for 7 would fail.
    const size_t from = m_peer.mark();
    // Only a sequence number above 0 stands for a running question; with -1 or 0 the click sends
    // nothing and the hint stays up.
    for (int seq : {-1, 0}) {
        core->m_currentQuestion.questionSeq = seq;
        endNow->click();
    }
    EXPECT_TRUE(m_hint->isVisible());
    core->m_currentQuestion.questionSeq = 7;
    endNow->click();
    const auto sent = m_peer.waitSent(QStringLiteral("end_question"), 1, from);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].arg.toInt(), 7);
    EXPECT_TRUE(m_hint->isVisible());
    // The core outlives the test, so the running question is not left behind for later ones.
    core->m_currentQuestion = CurrentQuestionInfo();
}
