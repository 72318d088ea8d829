// Window events: dragging by the title band with the floating windows in
// tow, the close request, page keys, and the placement of feature panels.
#include "cblackboardmanager.h"
#include "classroomtest.h"
#include "testgrouproom.h"

#include "canswermachinemanager.h"
#include "canswerpanel.h"
#include "ccompetitiveanswermanager.h"
#include "ccoursewarewidget.h"
#include "coveredmsgwidget.h"
#include "cpalettewidget.h"
#include "cpanelbar.h"
#include "cstudentlistwidget.h"
#include "cpublishpanel.h"
#include "cspugoodsboxwidget.h"
#include "cspumanager.h"
#include "cspushopwindowwidget.h"
#include "csputoolwidget.h"
#include "limitmoveposwidget.h"
#include "crandomselectionmanager.h"
#include "cstudenttoolswidget.h"
#include "ctimermanager.h"
#include "ctoolpanel.h"
#include "dragdropwidget.h"
#include "formanswerresult.h"
#include "formcompetitiveanswer.h"
#include "formquestionsetting.h"
#include "quizenums.h"
#include "records/rankrecords.h"
#include "session/ktvocore.h"
#include "tablemiccontroller.h"

#include <QApplication>
#include <QLabel>
#include <functional>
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

QRect globalRect(const QWidget* w) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// The lines the close probes wrote, in order.
QStringList& closedLines() {
    static QStringList lines;
    return lines;
}

// Writes `line` to closedLines() when the window gets its close: the
// managers (timer, answer tool) write no line of their own. With `also`, its
// line too when it has one then.
class CloseProbe : public QObject {
public:
    CloseProbe(QWidget* window, const QString& line, std::function<QString()> also = {},
               QEvent::Type type = QEvent::Close)
        : m_line(line), m_also(std::move(also)), m_type(type) {
        if (window) window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == m_type) {
            closedLines().append(m_line);
            if (m_also && !m_also().isEmpty()) closedLines().append(m_also());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QString m_line;
    std::function<QString()> m_also;
    QEvent::Type m_type;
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
    CPaletteWidget* palette = w->paletteWidget();
    ASSERT_TRUE(palette->isVisible());
    // The draft board on show: each key the bar takes turns its page (the
    // throttle let go between keys).
    palette->setOrxCourseType(CPaletteWidget::DraftCourse, false);
    struct Row {
        Qt::Key key;
        int page;
    } rows[] = {{Qt::Key_Right, 2}, {Qt::Key_Right, 3}, {Qt::Key_Left, 2}, {Qt::Key_Up, 2}};
    for (const Row& row : rows) {
        palette->keyTimer()->stop();
        QTest::keyClick(w, row.key);
        EXPECT_EQ(palette->draftPage(), row.page) << row.key;
    }
    EXPECT_FALSE(palette->keyTimer()->isActive());  // Up is no page key
    palette->hide();
    QTest::keyClick(w, Qt::Key_Left);
    EXPECT_EQ(palette->draftPage(), 2);
    EXPECT_FALSE(palette->keyTimer()->isActive());
}

TEST_F(Events, PlacementRectanglesReachThePanels) {
    CAulinMainWindow* w = makeWindow(Role::Teacher, Lesson::Small, false);
    w->move(30, 40);
    const QRect window = globalRect(w);
    const QRect page = globalRect(w->coursewareWidget());
    const int pageWidth = w->coursewareWidget()->frameGeometry().width();
    const QRect column(page.x(), window.y(), pageWidth, window.height());
    const QRect bar(page.x(), window.y() + window.height() - 80, pageWidth, 70);
    w->showQuestionSetting(true, QuestionCategory::SINGLE);
    w->showAnswerPanel(true, 3);
    w->showPublishPanel(true, 4);
    w->showPanelBar(true, PanelType::ANSWER_PANEL, QStringLiteral("t"));
    w->showRandomSelection(true, 1, RandomSelectionInfo());
    w->showCompetitiveAnswer(true, CompeteStatus::READY, nullptr);
    w->onUserTimer();
    // The answer tool's windows, placed by their manager in the window's areas.
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    QWidget* setting = answers->questionSetting();
    QWidget* panel = answers->answerPanel();
    QWidget* published = answers->publishPanel();
    QWidget* minimised = answers->panelBar();
    ASSERT_TRUE(setting && panel && published && minimised);
    for (QWidget* made : {setting, panel, published, minimised}) EXPECT_EQ(made->parent(), w);
    EXPECT_EQ(globalRect(setting).topLeft(),
              QPoint(window.x() + (window.width() - setting->width()) / 2,
                     window.y() + (window.height() - setting->height()) / 2));
    for (QWidget* band : {panel, published})
        EXPECT_EQ(globalRect(band).topLeft(),
                  QPoint(column.x() + (column.width() - band->width()) / 2,
                         column.bottom() + 1 - band->height() - 30));
    EXPECT_EQ(globalRect(minimised).topLeft(),
              QPoint(bar.x() + (bar.width() - minimised->width()) / 2, bar.y()));
    // Each at the question asked for, the bar for its panel with its text.
    EXPECT_EQ(static_cast<CAnswerPanel*>(panel)->currentIndex(), 3);
    EXPECT_EQ(static_cast<CPublishPanel*>(published)->currentIndex(), 4);
    EXPECT_EQ(static_cast<CPanelBar*>(minimised)->panelState(), PanelType::ANSWER_PANEL);
    EXPECT_EQ(static_cast<CPanelBar*>(minimised)->title(), QStringLiteral("t"));
    // The picker opens begun, a child of the window, 25 px in from the
    // page's top-right corner, inside the page's 16:9 limit.
    CRandomSelectionManager::Window* picker = CRandomSelectionManager::instance()->window();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->parentWidget(), w);
    EXPECT_EQ(picker->selectionState(), 1);
    EXPECT_EQ(globalRect(picker).topLeft(),
              QPoint(page.x() + page.width() - picker->width() - 25, page.y() + 25));
    {
        CLimitMovePosWidget<QWidget> limit;
        limit.setVideoLimitRect(page);
        EXPECT_EQ(picker->limitRect(), limit.limitRect());
    }
    // The timer opens over the page, a child of the window, inside the page's 16:9 limit.
    CTimerManager::Window* timer = CTimerManager::instance()->window();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->parentWidget(), w);
    CLimitMovePosWidget<QWidget> probe;
    probe.setVideoLimitRect(page);
    EXPECT_EQ(timer->limitRect(), probe.limitRect());
    // So does the competitive answer, centred on the page, ready to start.
    CCompetitiveAnswerManager::Window* competitive = CCompetitiveAnswerManager::instance()->window();
    ASSERT_NE(competitive, nullptr);
    EXPECT_EQ(competitive->parentWidget(), w);
    EXPECT_EQ(competitive->limitRect(), probe.limitRect());
    EXPECT_EQ(globalRect(competitive).topLeft(),
              QPoint(page.x() + (page.width() - competitive->width()) / 2,
                     page.y() + (page.height() - competitive->height()) / 2));
    EXPECT_EQ(competitive->competeStatus(), CompeteStatus::READY);
    // The close variants close: the answer panel, then the published panel
    // with the bar.
    w->showAnswerPanel(false, 0);
    EXPECT_EQ(answers->answerPanel(), nullptr);
    EXPECT_TRUE(answers->publishPanel() && answers->panelBar());
    w->showPublishPanel(false, 0);
    EXPECT_FALSE(answers->publishPanel() || answers->panelBar());
}

TEST_F(Events, CloseLessonToolsInOrder) {
    struct Row {
        Role role;
        QStringList order;
    } rows[] = {
        {Role::Teacher,
         {"CTimerManager::closeTimer", "CSpuManager::closeShopWindow", "CSpuManager::closeGoodsBox",
          "CRandomSelectionManager::closeRandomSelection",
          "competitive answer closed",
          "question setting closed", "answer result closed", "palette still answering",
          "little blackboard closed",
          "group room creator closed", "hands-up list closed"}},
        {Role::Student,
         {"student bar's timer hidden", "CTimerManager::closeTimer",
          "CSpuManager::closeShopWindow", "CSpuManager::closeGoodsBox",
          "CRandomSelectionManager::closeRandomSelection",
          "competitive answer closed",
          "answer panel closed", "published panel closed", "panel bar closed",
          "little blackboard closed",
          "group room creator closed", "hands-up list closed"}},
    };
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.role));
        CAulinMainWindow* w = makeWindow(row.role, Lesson::Small, false);
        w->show();
        w->showRandomSelection(true, 1, RandomSelectionInfo());
        w->showCompetitiveAnswer(true, CompeteStatus::READY, nullptr);
        // An open timer and the role's own answer windows tell when they
        // close.
        CTimerManager::instance()->showTimer(globalRect(w->coursewareWidget()), w);
        CloseProbe probe(CTimerManager::instance()->window(), "CTimerManager::closeTimer");
        // The goods pages are open too and tell when they close.
        CSpuManager* spu = CSpuManager::instance();
        spu->showShopWindow();
        spu->showGoodsBox();
        CloseProbe shop(spu->shopWindow(), "CSpuManager::closeShopWindow");
        CloseProbe box(spu->goodsBox(), "CSpuManager::closeGoodsBox");
        CloseProbe picker(CRandomSelectionManager::instance()->window(),
                          "CRandomSelectionManager::closeRandomSelection");
        // The student bar's mirror runs and tells when it is hidden.
        CStudentToolsWidget* bar = w->studentToolsWidget();
        if (bar) bar->startTimer(30);
        CloseProbe mirror(bar ? bar->timerBox() : nullptr, "student bar's timer hidden", {},
                          QEvent::Hide);
        if (row.role == Role::Teacher) {
            answers->showQuestionSetting(globalRect(w), QuestionCategory::SINGLE, w);
            answers->showAnswerResult(globalRect(w), AnswerState::ANSWERING, w);
        } else {
            w->showAnswerPanel(true, 1);
            w->showPublishPanel(true, 1);
            w->showPanelBar(true, PanelType::ANSWER_PANEL, QStringLiteral("t"));
        }
        // The bar still shows the question running as the result closes,
        // and is back to idle once the tools are closed.
        CPaletteWidget* palette = w->paletteWidget();
        if (palette) palette->onFormAnswerStatusChanged(AnswerState::ANSWERING);
        const auto answering = [palette] {
            return palette && palette->formAnswerStatus() == AnswerState::ANSWERING
                       ? QStringLiteral("palette still answering")
                       : QString();
        };
        // So is the little blackboard.
        CBlackBoardManager::instance()->showBlackBoard(1, 0, w);
        CloseProbe board(CBlackBoardManager::instance()->blackBoard(), "little blackboard closed");
        // And the group room creator.
        CGroupRoomManager::instance()->showGroupRoomCreator(w, 3, {});
        CloseProbe creator(CGroupRoomManager::instance()->groupRoomCreator(),
                           "group room creator closed");
        CloseProbe closes[] = {
            {CCompetitiveAnswerManager::instance()->window(), "competitive answer closed"},
            {answers->questionSetting(), "question setting closed"},
            {answers->answerResult(), "answer result closed", answering},
            {answers->answerPanel(), "answer panel closed"},
            {answers->publishPanel(), "published panel closed"},
            {answers->panelBar(), "panel bar closed"}};
        CKtVoCore::instance()->m_currentQuestion.questionSeq = 3;
        closedLines().clear();
        // The list's hands-up list is open and tells when it closes.
        CStudentListWidget* list = w->studentListWidget();
        if (list) list->onBtHandsUpListClicked();
        CloseProbe hands(list ? list->handsUpList() : nullptr, "hands-up list closed");
        w->closeLessonTools();
        if (list) EXPECT_EQ(list->handsUpList(), nullptr);
        EXPECT_EQ(CTimerManager::instance()->window(), nullptr);
        EXPECT_EQ(spu->shopWindow(), nullptr);
        EXPECT_EQ(spu->goodsBox(), nullptr);
        EXPECT_EQ(blackBoard(), "none");
        QStringList seen;
        for (const QString& call : closedLines())
            for (const QString& name : row.order)
                if (call == name || call.startsWith(name + ' ')) seen.append(name);
        EXPECT_EQ(seen, row.order);
        if (row.role == Role::Teacher) {
            EXPECT_EQ(palette->formAnswerStatus(), AnswerState::IDLE);
            EXPECT_EQ(palette->toolPanel()->answerState(), 1);
            EXPECT_EQ(CKtVoCore::instance()->m_currentQuestion.questionSeq, -1);
            // The setting is gone, the result only hidden.
            EXPECT_EQ(answers->questionSetting(), nullptr);
            ASSERT_TRUE(answers->answerResult());
            EXPECT_FALSE(answers->isAnswerResultVisible());
        } else {
            EXPECT_FALSE(answers->answerPanel() || answers->publishPanel() ||
                         answers->panelBar());
        }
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

TEST_F(Events, ADroppedHeadBecomesAStageRequest) {
    CAulinMainWindow* w = makeWindow(Role::Tutor, Lesson::Small, false);
    QSignalSpy stepUps{CTableMicController::instance(), &CTableMicController::sigUserStepUp};
    const struct {
        bool onWall;
        VoClientGlobal::StepUpType type;
    } rows[] = {{false, VoClientGlobal::TABLE}, {true, VoClientGlobal::WALL}};
    for (const auto& r : rows) {
        stepUps.clear();
        emit w->dragDropWidget()->sigHeadDropped(QStringLiteral("u-5"), r.onWall, QRect(40, 60, 8, 6));
        ASSERT_EQ(stepUps.size(), 1) << r.onWall;
        EXPECT_EQ(stepUps[0][0].value<VoClientGlobal::StepUpType>(), r.type);
        EXPECT_EQ(stepUps[0][1].toString(), QStringLiteral("u-5"));
        EXPECT_EQ(stepUps[0][2].toInt(), -1);
        EXPECT_EQ(stepUps[0][3].toRect(), QRect(40, 60, 8, 6));
    }
}
