// Window events: dragging by the title band with the floating windows in
// tow, the close request, page keys, and the placement of feature panels.
#include "classroomtest.h"

#include "ccoursewarewidget.h"
#include "coveredmsgwidget.h"
#include "cpalettewidget.h"
#include "ctimermanager.h"
#include "dragdropwidget.h"
#include "quizenums.h"
#include "records/rankrecords.h"
#include "session/ktvocore.h"
#include "standincalls.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest/QTest>

using namespace ClassroomTest;

namespace {

void sendMouse(QWidget* w, QEvent::Type type, const QPoint& local, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent event(type, local, w->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

QString rectText(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRect globalRect(const QWidget* w) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// Records "CTimerManager::closeTimer" among the stand-ins' calls when the
// timer window gets its close: the real manager writes no line of its own.
class TimerCloseProbe : public QObject {
public:
    explicit TimerCloseProbe(QWidget* timer) {
        if (timer) timer->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close)
            StandinCalls::record(QStringLiteral("CTimerManager::closeTimer"));
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

class Events : public ClassroomFixture {
protected:
    void SetUp() override {
        ClassroomFixture::SetUp();
        m_windowed = CKtVoCore::instance()->m_appConfig.windowed;
    }
    void TearDown() override {
        CKtVoCore::instance()->m_appConfig.windowed = m_windowed;
        ClassroomFixture::TearDown();
    }
    bool m_windowed = true;
};

TEST_F(Events, OnlyAPressInTheTitleBandOfAWindowedWindowDrags) {
    struct Row {
        int y;
        bool windowed;
        bool drags;
    } rows[] = {{0, true, true}, {39, true, true}, {40, true, false}, {200, true, false},
                {10, false, false}};
    CAulinMainWindow* w = makeWindow(Role::Teacher, Lesson::Small, false);
    ASSERT_EQ(w->dragHeight(), 40);
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.y << " windowed " << r.windowed);
        CKtVoCore::instance()->m_appConfig.windowed = r.windowed;
        const QPoint before = w->pos();
        sendMouse(w, QEvent::MouseButtonPress, QPoint(300, r.y), Qt::LeftButton, Qt::LeftButton);
        EXPECT_EQ(w->isDragging(), r.drags);
        sendMouse(w, QEvent::MouseMove, QPoint(330, r.y + 20), Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(w->pos() != before, r.drags);
        sendMouse(w, QEvent::MouseButtonRelease, QPoint(330, r.y + 20), Qt::LeftButton,
                  Qt::NoButton);
        EXPECT_FALSE(w->isDragging());
    }
}

TEST_F(Events, ADragTakesTheFloatingWindowsAlongAndTellsTheOrigin) {
    CKtVoCore::instance()->m_appConfig.windowed = true;
    CAulinMainWindow* w = makeWindow(Role::Teacher, Lesson::Small, false);  // shows cover 6
    ASSERT_NE(cover(), nullptr);
    QSignalSpy moved(w, &CAulinMainWindow::sigMainWindowPosChange);
    w->move(100, 100);
    sendMouse(w, QEvent::MouseButtonPress, QPoint(300, 20), Qt::LeftButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseMove, QPoint(350, 45), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(w->pos(), QPoint(150, 125));
    ASSERT_EQ(moved.count(), 1);
    const QPoint origin = w->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(moved.first().at(0).toInt(), origin.x());
    EXPECT_EQ(moved.first().at(1).toInt(), origin.y());
    EXPECT_EQ(w->dragDropWidget()->pos(), origin + QPoint(0, w->dragHeight()));
    const int top = w->height() - cover()->height() >= 5 ? w->dragHeight() : 0;
    EXPECT_EQ(cover()->pos(), w->mapToGlobal(QPoint(0, top)));
    sendMouse(w, QEvent::MouseButtonRelease, QPoint(350, 45), Qt::LeftButton, Qt::NoButton);
}

TEST_F(Events, CloseRequestAsksInsteadOfClosing) {
    CAulinMainWindow* w = makeWindow(Role::Student, Lesson::Small, false);
    w->show();
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(boxes(QStringLiteral("quitAppMsgBox")).size(), 1);
    EXPECT_FALSE(w->close());
    EXPECT_EQ(boxes(QStringLiteral("quitAppMsgBox")).size(), 1);
}

TEST_F(Events, HideAndShowTellTheScreenshotTool) {
    CAulinMainWindow* w = makeWindow(Role::Student, Lesson::Small, false);
    QSignalSpy min(w, &CAulinMainWindow::sigwindowMin);
    QSignalSpy max(w, &CAulinMainWindow::sigWindowMax);
    w->show();
    w->hide();
    EXPECT_EQ(max.count(), 1);
    EXPECT_EQ(min.count(), 1);
}

TEST_F(Events, ArrowKeysTurnPagesOnlyWhileThePaletteIsVisible) {
    CAulinMainWindow* w = makeWindow(Role::Teacher, Lesson::Small, false);
    w->show();
    ASSERT_TRUE(w->paletteWidget()->isVisible());
    StandinCalls::clear();
    QTest::keyClick(w, Qt::Key_Left);
    QTest::keyClick(w, Qt::Key_Right);
    QTest::keyClick(w, Qt::Key_Up);
    EXPECT_EQ(StandinCalls::matching(QStringLiteral("CPaletteWidget::handlePageKey")),
              (QStringList{QStringLiteral("CPaletteWidget::handlePageKey %1").arg(Qt::Key_Left),
                           QStringLiteral("CPaletteWidget::handlePageKey %1").arg(Qt::Key_Right)}));
    w->paletteWidget()->hide();
    StandinCalls::clear();
    QTest::keyClick(w, Qt::Key_Left);
    EXPECT_TRUE(StandinCalls::matching(QStringLiteral("CPaletteWidget::handlePageKey")).isEmpty());
}

TEST_F(Events, PlacementRectanglesReachThePanels) {
    CAulinMainWindow* w = makeWindow(Role::Teacher, Lesson::Small, false);
    w->move(30, 40);
    const QRect window = globalRect(w);
    const QRect page = globalRect(w->coursewareWidget());
    const int pageWidth = w->coursewareWidget()->frameGeometry().width();
    const QRect column(page.x(), window.y(), pageWidth, window.height());
    const QRect bar(page.x(), window.y() + window.height() - 80, pageWidth, 70);
    StandinCalls::clear();
    w->showQuestionSetting(true, QuestionCategory::SINGLE);
    w->showAnswerPanel(true, 3);
    w->showPublishPanel(true, 4);
    w->showPanelBar(true, PanelType::ANSWER_PANEL, QStringLiteral("t"));
    w->showRandomSelection(true, 1, RandomSelectionInfo());
    w->showCompetitiveAnswer(true, CompeteStatus::READY, nullptr);
    w->onUserTimer();
    const QString self = QStringLiteral("CAulinMainWindow");
    const QStringList expected = {
        QStringLiteral("CAnswerMachineManager::showQuestionSetting %1 0 %2")
            .arg(rectText(window), self),
        QStringLiteral("CAnswerMachineManager::showAnswerPanel %1 3 %2").arg(rectText(column), self),
        QStringLiteral("CAnswerMachineManager::showPublishPanel %1 4 %2").arg(rectText(column), self),
        QStringLiteral("CAnswerMachineManager::showPanelBar %1 0 t %2").arg(rectText(bar), self),
        QStringLiteral("CRandomSelectionManager::showRandomSelection 1"),
        QStringLiteral("CCompetitiveAnswerManager::showCompetitiveAnswer 0"),
    };
    const QStringList calls = StandinCalls::all();
    int at = 0;
    for (const QString& want : expected) {
        SCOPED_TRACE(want.toStdString());
        bool found = false;
        for (; at < calls.size() && !found; ++at) found = calls[at].startsWith(want);
        EXPECT_TRUE(found) << calls.join('\n').toStdString();
    }
    const QString pageText = rectText(page);
    EXPECT_TRUE(StandinCalls::matching(QStringLiteral("CRandomSelectionManager::showRandomSelection"))
                    .first()
                    .contains(pageText));
    // The timer opens over the page, a child of the window, inside the page's 16:9 limit.
    CTimerManager::Window* timer = CTimerManager::instance()->window();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->parentWidget(), w);
    CLimitMovePosWidget<QWidget> probe;
    probe.setVideoLimitRect(page);
    EXPECT_EQ(timer->limitRect(), probe.limitRect());
    // The close variants close.
    StandinCalls::clear();
    w->showAnswerPanel(false, 0);
    w->showPublishPanel(false, 0);
    EXPECT_EQ(StandinCalls::all(),
              (QStringList{"CAnswerMachineManager::closeAnswerPanel",
                           "CAnswerMachineManager::closeAnswerPanel",
                           "CAnswerMachineManager::closePanelBar",
                           "CAnswerMachineManager::closePublishPanel"}));
}

TEST_F(Events, CloseLessonToolsInOrder) {
    struct Row {
        Role role;
        QStringList order;
    } rows[] = {
        {Role::Teacher,
         {"CTimerManager::closeTimer", "CSpuManager::closeShopWindow", "CSpuManager::closeGoodsBox",
          "CRandomSelectionManager::closeRandomSelection",
          "CCompetitiveAnswerManager::closeCompetitiveAnswer",
          "CAnswerMachineManager::closeQuestionSetting", "CAnswerMachineManager::closeAnswerResult",
          "CPaletteWidget::onFormAnswerStatusChanged 1", "CBlackBoardManager::closeBlackBoard",
          "CGroupRoomManager::closeGroupRoomCreator", "CStudentListWidget::closeHandsUpList"}},
        {Role::Student,
         {"CStudentToolsWidget::closeTimer", "CTimerManager::closeTimer",
          "CSpuManager::closeShopWindow", "CSpuManager::closeGoodsBox",
          "CRandomSelectionManager::closeRandomSelection",
          "CCompetitiveAnswerManager::closeCompetitiveAnswer",
          "CAnswerMachineManager::closeAnswerPanel", "CAnswerMachineManager::closePublishPanel",
          "CAnswerMachineManager::closePanelBar", "CBlackBoardManager::closeBlackBoard",
          "CGroupRoomManager::closeGroupRoomCreator", "CStudentListWidget::closeHandsUpList"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.role));
        CAulinMainWindow* w = makeWindow(row.role, Lesson::Small, false);
        w->showRandomSelection(true, 1, RandomSelectionInfo());
        w->showCompetitiveAnswer(true, CompeteStatus::READY, nullptr);
        // An open timer tells when it closes, in line with the stand-ins' calls.
        CTimerManager::instance()->showTimer(globalRect(w->coursewareWidget()), w);
        TimerCloseProbe probe(CTimerManager::instance()->window());
        CKtVoCore::instance()->m_currentQuestion.questionSeq = 3;
        StandinCalls::clear();
        w->closeLessonTools();
        EXPECT_EQ(CTimerManager::instance()->window(), nullptr);
        QStringList seen;
        for (const QString& call : StandinCalls::all())
            for (const QString& name : row.order)
                if (call == name || call.startsWith(name + ' ')) seen.append(name);
        EXPECT_EQ(seen, row.order);
        if (row.role == Role::Teacher)
            EXPECT_EQ(CKtVoCore::instance()->m_currentQuestion.questionSeq, -1);
    }
}

TEST_F(Events, StudentListDragShowsTheDropOverlay) {
    CAulinMainWindow* w = makeWindow(Role::Tutor, Lesson::Small, false);
    w->onDragBegin();
    EXPECT_FALSE(w->dragDropWidget()->isHidden());
    EXPECT_EQ(w->dragDropWidget()->pos(), w->mapToGlobal(QPoint(0, w->dragHeight())));
    w->onDragEnd();
    EXPECT_TRUE(w->dragDropWidget()->isHidden());
}
