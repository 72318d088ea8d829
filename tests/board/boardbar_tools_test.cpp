// The board tool bar's left and right groups in a teacher's classroom: the
// ten tools (their messages, buttons, looks and tracking), the option panels
// on hover, the Tool Bar popup with its placement, busy look and answer
// states, the guide page and the resource library button.
#include "boardbartest.h"

#include "canswermachinemanager.h"
#include "ccirclepanel.h"
#include "cclearpanel.h"
#include "ccoordinatepanel.h"
#include "ccoursepanel.h"
#include "ceraserpanel.h"
#include "cgrouproommanager.h"
#include "cguidepagewidget.h"
#include "clinepanel.h"
#include "cmultisourcebutton.h"
#include "cpalettebutton.h"
#include "cpenpanel.h"
#include "cpolygonpanel.h"
#include "croundbutton.h"
#include "cstudyroommanager.h"
#include "ctextpanel.h"
#include "ctipsbutton.h"
#include "ctoolpanel.h"
#include "cvideopkmanager.h"
#include "imagebutton.h"
#include "quizenums.h"
#include "records/studyroomrecords.h"
#include "session/ktvocore.h"

#include <QApplication>
#include <QEvent>
#include <QSignalSpy>

#include <functional>

using namespace BoardBarTest;
using ClassroomTest::Role;

namespace {

class BoardBarTools : public BarFixture {};

void enter(QWidget* w) {
    QEvent e(QEvent::Enter);
    QApplication::sendEvent(w, &e);
}

void leave(QWidget* w) {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

// What a panel sends when it is asked for its message (select false).
QString askedOf(QWidget* panel, const std::function<void()>& ask) {
    QSignalSpy spy(panel, SIGNAL(PaletteEventChanged(QString, bool)));
    ask();
    return spy.isEmpty() ? QString() : spy.first().first().toString();
}

}  // namespace

// Each tool's button: its message (the bar's own, or its panel's byte for
// byte), the current button with the selected look, and the tracking event.
TEST_F(BoardBarTools, EachToolSendsItsMessageTakesTheButtonAndIsTracked) {
    CPaletteWidget* b = openBar();
    ASSERT_NE(b, nullptr);
    // Before any choice: the pen, selected, nothing sent.
    EXPECT_EQ(b->paletteType(), CPaletteWidget::Pen);
    EXPECT_EQ(b->currentToolButton(), b->toolButton(CPaletteWidget::Pen));
    EXPECT_TRUE(takePalette().isEmpty());
    struct Row {
        int type;
        std::function<QString()> body;  // what the panel itself sends when asked
        const char* tracked;
    } rows[] = {
        {CPaletteWidget::Pointer, [] { return QStringLiteral("{\n    \"type\": \"point\"\n}\n"); },
         "racho"},
        {CPaletteWidget::Select,
         [] { return QStringLiteral("{\n    \"type\": \"select_shape\"\n}\n"); }, "radra"},
        {CPaletteWidget::Pen,
         [b] { return askedOf(b->penPanel(), [b] { b->penPanel()->GenPaletteMessage(false); }); },
         "radw"},
        {CPaletteWidget::Eraser,
         [b] {
             return askedOf(b->eraserPanel(), [b] {
                 b->eraserPanel()->GenPaletteMessage(b->eraserPanel()->radius(), false);
             });
         },
         "raru"},
        {CPaletteWidget::Polygon,
         [b] {
             return askedOf(b->polygonPanel(), [b] { b->polygonPanel()->GenPaletteMessage(false); });
         },
         "rapg"},
        {CPaletteWidget::Circle,
         [b] {
             return askedOf(b->circlePanel(), [b] { b->circlePanel()->GenPaletteMessage(false); });
         },
         "raci"},
        {CPaletteWidget::Line,
         [b] { return askedOf(b->linePanel(), [b] { b->linePanel()->GenPaletteMessage(false); }); },
         "ral"},
        {CPaletteWidget::Coordinate,
         [b] {
             return askedOf(b->coordinatePanel(),
                            [b] { b->coordinatePanel()->GenPaletteMessage(false); });
         },
         "raco"},
        {CPaletteWidget::Text,
         [b] { return askedOf(b->textPanel(), [b] { b->textPanel()->GenPaletteMessage(false); }); },
         "ratt"},
        // The clear tool's own button sends the empty object and is not tracked.
        {CPaletteWidget::Clear, [] { return QStringLiteral("{\n}\n"); }, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        clearTracked();
        b->toolButton(row.type)->click();
        const QList<Sent> sent = takePalette();
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent.first().event, QStringLiteral("PALETTE_EVENT"));
        const QString expected = row.body();
        takePalette();  // the panel's own answer to the ask above
        EXPECT_EQ(sent.first().body, expected);
        EXPECT_EQ(b->paletteType(), row.type);
        EXPECT_EQ(b->currentToolButton(), b->toolButton(row.type));
        for (int t = CPaletteWidget::Pointer; t <= CPaletteWidget::Clear; ++t)
            EXPECT_EQ(b->toolButton(t)->styleSheet(), CPaletteWidget::toolButtonSheet(t == row.type))
                << t;
        EXPECT_EQ(trackedIds(), row.tracked ? QStringList{QLatin1String(row.tracked)}
                                            : QStringList());
    }
}

// Leaving a coloured tool blanks its indicator; a colourless one has none
// to blank, and the next tool shows its panel's colour.
TEST_F(BoardBarTools, ColourIndicatorsFollowTheTools) {
    CPaletteWidget* b = openBar();
    auto* pen = qobject_cast<CPaletteButton*>(b->toolButton(CPaletteWidget::Pen));
    ASSERT_NE(pen, nullptr);
    pen->click();
    EXPECT_EQ(pen->color(), b->penPanel()->curColor());
    b->toolButton(CPaletteWidget::Pointer)->click();
    EXPECT_EQ(pen->color(), QStringLiteral("transparent"));
    pen->click();
    EXPECT_EQ(pen->color(), b->penPanel()->curColor());
    // A colour picked in the current tool's panel paints its button.
    b->penPanel()->setCurColor(QStringLiteral("#123456"));
    emit b->penPanel()->ColorChanged(QStringLiteral("#123456"));
    EXPECT_EQ(pen->color(), QStringLiteral("#123456"));
    // The pointer has no indicator: a colour then changes nothing.
    b->toolButton(CPaletteWidget::Pointer)->click();
    b->OnColorChanged(QStringLiteral("#00FF00"));
    EXPECT_EQ(pen->color(), QStringLiteral("transparent"));
}

// A choice inside a panel makes its tool current without a tracking event;
// the shape and line buttons then show the chosen kind's glyph.
TEST_F(BoardBarTools, APanelsChoiceMakesItsToolCurrentUntracked) {
    CPaletteWidget* b = openBar();
    struct Row {
        const char* what;
        std::function<void()> choose;
        int type;
        ushort glyph;  // of the tool's button afterwards, 0: its own
    } rows[] = {
        {"eraser size", [b] { b->eraserPanel()->sizeButton(1)->click(); }, CPaletteWidget::Eraser,
         0},
        {"triangle", [b] { b->circlePanel()->shapeButton(3)->click(); }, CPaletteWidget::Circle,
         0xE63E},
        {"foci ellipse", [b] { b->circlePanel()->shapeButton(5)->click(); },
         CPaletteWidget::Circle, 0xE637},
        {"arrow line", [b] { b->linePanel()->lineButton(2)->click(); }, CPaletteWidget::Line,
         0xE636},
        {"dashed line", [b] { b->linePanel()->lineButton(3)->click(); }, CPaletteWidget::Line,
         0xE644},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        b->toolButton(CPaletteWidget::Pointer)->click();
        takePalette();
        clearTracked();
        row.choose();
        const QList<Sent> sent = takePalette();
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_EQ(sent.last().event, QStringLiteral("PALETTE_EVENT"));
        EXPECT_EQ(b->paletteType(), row.type);
        EXPECT_EQ(b->currentToolButton(), b->toolButton(row.type));
        EXPECT_EQ(b->currentToolButton()->styleSheet(), CPaletteWidget::toolButtonSheet(true));
        EXPECT_FALSE(trackedIds().contains(QStringLiteral("raci")));
        EXPECT_FALSE(trackedIds().contains(QStringLiteral("ral")));
        EXPECT_FALSE(trackedIds().contains(QStringLiteral("raru")));
        if (row.glyph) EXPECT_EQ(b->toolButton(row.type)->text(), QString(QChar(row.glyph)));
    }
    // A kind outside the panel's table leaves the glyph as it was.
    b->circlePanel()->setEclipseType(9);
    b->toolButton(CPaletteWidget::Circle)->click();
    EXPECT_EQ(b->toolButton(CPaletteWidget::Circle)->text(), QString(QChar(0xE637)));
}

// The page's request for the current tool gets its message again, with no
// tracking event and no change of look.
TEST_F(BoardBarTools, TheCurrentMessageIsSentAgainOnRequest) {
    CPaletteWidget* b = openBar();
    for (int type : {int(CPaletteWidget::Pointer), int(CPaletteWidget::Eraser),
                     int(CPaletteWidget::Pen), int(CPaletteWidget::Clear)}) {
        SCOPED_TRACE(type);
        b->toolButton(type)->click();
        const QList<Sent> chosen = takePalette();
        ASSERT_EQ(chosen.size(), 1);
        clearTracked();
        b->onGetCurrentPaletteMsg();
        const QList<Sent> again = takePalette();
        ASSERT_EQ(again.size(), 1);
        // The clear tool's request asks its panel for the clear action.
        if (type != CPaletteWidget::Clear) EXPECT_EQ(again.first().body, chosen.first().body);
        EXPECT_TRUE(trackedIds().isEmpty());
        EXPECT_EQ(b->currentToolButton(), b->toolButton(type));
    }
}

// Option panels open while the pointer rests on their tool: from the button
// into the panel they stay, leaving both hides them 200 ms later, another
// tool's button hides them at once; hovering chooses nothing.
TEST_F(BoardBarTools, PanelsFollowTheHover) {
    CPaletteWidget* b = openBar();
    QWidget* penButton = b->toolButton(CPaletteWidget::Pen);
    QWidget* pen = b->penPanel();
    QTimer* hide = b->panelHideTimer();
    b->toolButton(CPaletteWidget::Pointer)->click();
    takePalette();

    enter(penButton);
    ASSERT_TRUE(pen->isVisible());
    EXPECT_EQ(b->shownPanel(), pen);
    const QPoint anchor = penButton->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(pen->pos(), QPoint(anchor.x(), anchor.y() - pen->height()));
    // Into the panel: the Leave's timer is stopped by the panel's Enter.
    leave(penButton);
    EXPECT_TRUE(hide->isActive());
    EXPECT_EQ(hide->interval(), 200);
    enter(pen);
    EXPECT_FALSE(hide->isActive());
    EXPECT_TRUE(pen->isVisible());
    // Out of both: hidden when the timer fires.
    leave(pen);
    ASSERT_TRUE(hide->isActive());
    hide->start(0);
    EXPECT_TRUE(KtVoTest::waitFor([pen] { return pen->isHidden(); }, KtVoTest::scaledMs(2000)));

    // The shape button over an open pen panel: the pen's goes at once.
    enter(penButton);
    ASSERT_TRUE(pen->isVisible());
    leave(penButton);
    enter(b->toolButton(CPaletteWidget::Circle));
    EXPECT_TRUE(pen->isHidden());
    EXPECT_TRUE(b->circlePanel()->isVisible());
    EXPECT_FALSE(hide->isActive());
    EXPECT_EQ(b->shownPanel(), b->circlePanel());
    // Hovering chose nothing and sent nothing.
    EXPECT_EQ(b->paletteType(), CPaletteWidget::Pointer);
    EXPECT_TRUE(takePalette().isEmpty());
    // The pointer, select and eraser... the two without panels open none.
    leave(b->toolButton(CPaletteWidget::Circle));
    enter(b->toolButton(CPaletteWidget::Select));
    EXPECT_TRUE(hide->isActive());
}

// The Tool Bar popup opens 6 px above its button (5 px to its left), and
// stays there when its content grows.
TEST_F(BoardBarTools, ThePopupOpensAboveItsButton) {
    CPaletteWidget* b = openBar();
    CToolPanel* popup = b->toolPanel();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->parent(), b);
    EXPECT_TRUE(popup->isHidden());
    const auto expected = [b, popup] {
        const QPoint at = b->toolBarButton()->mapToGlobal(QPoint(0, 0));
        return QPoint(at.x() - 5, at.y() - popup->height() - 6);
    };
    KtVoTest::LogCapture log;
    b->toolBarButton()->click();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->pos(), expected());
    // Where each shown button of the popup is, once (the demo's driver
    // clicks there).
    int shown = 0;
    for (int type = CToolPanel::Roster; type <= CToolPanel::VideoPK; ++type) {
        QWidget* button = popup->button(type);
        if (!button || !popup->isButtonShown(type)) continue;
        ++shown;
        const QPoint at = button->mapToGlobal(QPoint(0, 0));
        EXPECT_EQ(log.count(QStringLiteral("tool panel button %1 at %2,%3 %4x%5")
                                .arg(type)
                                .arg(at.x())
                                .arg(at.y())
                                .arg(button->width())
                                .arg(button->height())),
                  1)
            << type << log.text().toStdString();
    }
    EXPECT_GT(shown, 0);
    EXPECT_EQ(log.count(QStringLiteral("tool panel button ")), shown);
    popup->setFixedHeight(popup->height() + 40);
    deliver();
    EXPECT_EQ(popup->pos(), expected());
    b->closeToolPanel();
    EXPECT_TRUE(popup->isHidden());
    {
        // The tools' places follow the bar, one line each.
        KtVoTest::LogCapture moved;
        b->move(b->pos() + QPoint(0, 3));
        const QPoint pen = b->toolButton(CPaletteWidget::Pen)->mapToGlobal(QPoint(0, 0));
        EXPECT_EQ(moved.count(QStringLiteral("palette tool 3 at %1,%2 ").arg(pen.x()).arg(pen.y())),
                  1)
            << moved.text().toStdString();
        EXPECT_EQ(moved.count(QStringLiteral("palette tool ")), 10);
        b->move(b->pos());
        EXPECT_EQ(moved.count(QStringLiteral("palette tool ")), 10);
    }
    // Its relays: the timer and the competitive answer.
    QSignalSpy timer(b, &CPaletteWidget::sigUserTimer);
    emit popup->sigUserTimer();
    EXPECT_EQ(timer.size(), 1);
}

// The Tool Bar button shows that the classroom is busy: 65 to 74 wide with
// its animation, else 45 to 54 without.
TEST_F(BoardBarTools, TheToolBarButtonShowsABusyClassroom) {
    CPaletteWidget* b = openBar();
    CImageButton* button = b->toolBarButton();
    EXPECT_EQ(button->minimumWidth(), 51);
    EXPECT_EQ(button->maximumWidth(), 60);
    CKtVoCore* core = CKtVoCore::instance();
    struct Row {
        const char* what;
        std::function<void()> set;
        std::function<void()> reset;
        bool busy;
    } rows[] = {
        {"idle", [] {}, [] {}, false},
        {"exam running", [core] { core->m_classroomExam.status = 1; },
         [core] { core->m_classroomExam.status = -1; }, true},
        {"exam ready", [core] { core->m_classroomExam.status = 0; },
         [core] { core->m_classroomExam.status = -1; }, false},
        {"answering", [b] { b->onFormAnswerStatusChanged(AnswerState::ANSWERING); },
         [b] { b->onFormAnswerStatusChanged(AnswerState::IDLE); }, true},
        {"drill room", [] { CGroupRoomManager::instance()->setInDrillRoom(true); },
         [] { CGroupRoomManager::instance()->setInDrillRoom(false); }, true},
        {"study room",
         [] {
             CurrentStudyRoomInfo room;
             room.studyRoomId = 8;
             room.status = QStringLiteral("START");
             CStudyRoomManager::instance()->applyStudyRoomInfo(&room);
         },
         [] { CStudyRoomManager::instance()->reset(); }, true},
        {"pk", [] { CVideoPKManager::instance()->setPKState(CVideoPKManager::READY); },
         [] { CVideoPKManager::instance()->resetPK(); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.set();
        b->updateToolBarButton();
        EXPECT_EQ(button->height(), 26);
        EXPECT_EQ(button->minimumWidth(), row.busy ? 65 : 45);
        EXPECT_EQ(button->maximumWidth(), row.busy ? 74 : 54);
        ASSERT_NE(button->imageLabel(), nullptr);
        EXPECT_EQ(!button->imageLabel()->isHidden(), row.busy);
        row.reset();
    }
    b->updateToolBarButton();
    EXPECT_EQ(button->maximumWidth(), 54);
}

// Answer states as the bar keeps them: results without a question are not
// taken, the popup follows; the answer tool asked while the result window of
// a running question shows gets the toast instead.
TEST_F(BoardBarTools, AnswerStatesAndTheAnsweringToast) {
    CPaletteWidget* b = openBar();
    CToolPanel* popup = b->toolPanel();
    EXPECT_EQ(b->formAnswerStatus(), AnswerState::IDLE);
    b->onFormAnswerStatusChanged(AnswerState::ENDED);
    EXPECT_EQ(b->formAnswerStatus(), AnswerState::IDLE);
    b->onFormAnswerStatusChanged(AnswerState::ANSWERING);
    EXPECT_EQ(popup->answerState(), 2);
    b->onFormAnswerStatusChanged(AnswerState::ENDED);
    EXPECT_EQ(b->formAnswerStatus(), AnswerState::ENDED);
    EXPECT_EQ(popup->answerState(), 3);
    // The property's writer tells its own handler.
    QSignalSpy changed(b, &CPaletteWidget::FormAnswerStatusChanged);
    b->setFormAnswerStatus(AnswerState::ANSWERING);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(popup->answerState(), 2);

    QSignalSpy asked(b, &CPaletteWidget::sigShowFromAnswer);
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    clearToasts();
    answers->showAnswerResult(window()->globalWindowRect(), AnswerState::ANSWERING, window());
    ASSERT_TRUE(answers->isAnswerResultVisible());
    emit popup->sigShowFromAnswer();
    EXPECT_EQ(asked.size(), 0);
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("当前正在答题中")});
    answers->closeAnswerResult();
    emit popup->sigShowFromAnswer();
    EXPECT_EQ(asked.size(), 1);
    b->onFormAnswerStatusChanged(AnswerState::IDLE);
    answers->showAnswerResult(window()->globalWindowRect(), AnswerState::ENDED, window());
    emit popup->sigShowFromAnswer();
    EXPECT_EQ(asked.size(), 2);
    answers->closeAnswerResult();
    // Turned off and on again with the state the bar keeps.
    b->updateAnswerToolState(false);
    EXPECT_FALSE(popup->button(CToolPanel::AnswerTool)->isEnabled());
    EXPECT_FALSE(popup->button(CToolPanel::Roster)->isEnabled());
    b->onUpdateAnswerBtnStatus();
    EXPECT_TRUE(popup->button(CToolPanel::AnswerTool)->isEnabled());
}

// The guide page goes over the classroom window with two points: the top
// centre and the top-left corner of the Tool Bar button; starting it marks
// the guide as seen. Closing forgets it.
TEST_F(BoardBarTools, TheGuidePageGetsTheButtonsTwoPoints) {
    CPaletteWidget* b = openBar();
    CKtVoCore::instance()->m_appConfig.showGuidePage = true;
    b->showToolBarGuide();
    CGuidePageWidget* guide = b->guidePage();
    ASSERT_NE(guide, nullptr);
    // It stands on its dimming mask over the classroom window.
    EXPECT_EQ(guide->hostWidget(), window());
    EXPECT_EQ(guide->parentWidget()->parentWidget(), window());
    EXPECT_TRUE(guide->isVisible());
    EXPECT_EQ(guide->currentStep(), 1);
    const QPoint topLeft = b->toolBarButton()->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(guide->points(),
              (QVector<QPoint>{topLeft + QPoint(b->toolBarButton()->width() / 2, 0), topLeft}));
    EXPECT_FALSE(CKtVoCore::instance()->m_appConfig.showGuidePage);
    b->showToolBarGuide();  // the same page, started again
    EXPECT_EQ(b->guidePage(), guide);
    b->closeToolBarGuide();
    EXPECT_EQ(b->guidePage(), nullptr);
}

// The resource library opens only with documents or media files and while
// no self-study room locks it; one click opens the list once, 10 px above.
TEST_F(BoardBarTools, TheResourceLibraryOpensOnlyWithCourseware) {
    CPaletteWidget* b = openBar();
    QPushButton* library = b->resourceButton();
    CCoursePanel* list = b->coursePanel();
    CourseWareInfo& ware = CKtVoCore::instance()->m_courseWareInfo;
    struct Row {
        int documents;
        int media;
        bool locked;
        bool enabled;
    } rows[] = {{0, 0, false, false}, {1, 0, false, true}, {0, 1, false, true},
                {2, 1, true, false},  {0, 0, true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.documents << " " << row.media << " " << row.locked);
        ware.documents.clear();
        ware.videos.clear();
        for (int i = 0; i < row.documents; ++i)
            ware.documents << document(i ? "d2" : "d1", "课件.pptx", 0, 1, 3);
        for (int i = 0; i < row.media; ++i) ware.videos << media(7, "a.mp3", 3);
        b->setResourceLibraryEnabled(row.locked);
        EXPECT_EQ(library->isEnabled(), row.enabled);
        EXPECT_EQ(library->cursor().shape(),
                  row.enabled ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
        EXPECT_EQ(library->styleSheet(), CPaletteWidget::resourceButtonSheet(row.enabled));
        EXPECT_FALSE(library->isHidden());
    }
    // Told three times, clicked once: the list opens once.
    ware.documents = {document("d1", "课件.pptx", 0, 1, 3)};
    for (int i = 0; i < 3; ++i) b->setResourceLibraryEnabled(false);
    int shows = 0;
    struct Counter : QObject {
        int* n;
        explicit Counter(int* count) : n(count) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Show) ++*n;
            return false;
        }
    } counter(&shows);
    list->installEventFilter(&counter);
    library->click();
    EXPECT_EQ(shows, 1);
    ASSERT_TRUE(list->isVisible());
    const QPoint at = library->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(list->pos(), QPoint(at.x(), at.y() - list->height() - 10));
    list->removeEventFilter(&counter);
    list->hide();
}
