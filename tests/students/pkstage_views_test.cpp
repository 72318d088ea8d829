// The video PK stage's views over classrooms of each role: the preparing and
// running centre strip, the clock on the signalling clock, a seated
// student's full-window view, the one-seat group and the fold of a group.
#include "studentstest.h"

#include "canswermachinemanager.h"
#include "canswerpanel.h"
#include "ccoursewarewidget.h"
#include "core/csocketcontrol.h"
#include "cpkprogresswidget.h"
#include "cvsdispatcher.h"
#include "cvsgrouppanel.h"
#include "cvsmemberseat.h"
#include "elidedlabel.h"
#include "specifystylebutton.h"

#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPointer>
#include <QPushButton>

using namespace StudentsTest;

namespace {

// Checks where a stage's widgets lie, which of them show and how long they live, in classrooms of
// each role. A test builds the classroom, then the stage, seats users and switches the phase with
// applyState: true prepares, false runs and makes the progress bar. Members are seated before the
// phase is set, because a student's running view depends on whether that student is seated.
// Expected positions combine metrics() of the current classroom with fixed sizes. Time is driven
// by hand, through the server time, the bar's timer slot and the animation's current time, so no
// test waits.
class PkStageViews : public StudentsFixture {};
// A second suite on the same fixture, for the groups' own layout, their fold and the lifetime of
// the stage's widgets.
class PkStageLayout : public StudentsFixture {};

// The classroom's own student. A group holding this id gives the running stage its full-window
// view; other ids do not.
const QString kSelf = QStringLiteral("s-1");

QList<PKUserExtraInfo> users(const QStringList& ids) {
    QList<PKUserExtraInfo> out;
    for (const QString& id : ids) out << pkUser(id);
    return out;
}

// Counts the stacking changes of a widget (raise and lower send one each).
class ZOrderCounter : public QObject {
public:
    // Qt drops an event filter when the filter object is destroyed, so a counter may live on the
    // stack beside a widget that outlives it.
    explicit ZOrderCounter(QWidget* watched) { watched->installEventFilter(this); }
    int count = 0;

protected:
    // Returns false so that the event still reaches the widget; the counter only watches.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ZOrderChange) ++count;
        return false;
    }
};

// Qt keeps sibling widgets in stacking order in the parent's child list, so a higher index lies
// nearer the front. The result can be compared only between widgets of the same parent. The
// const_cast is there because the list holds non-const pointers.
int stackIndex(const QWidget* w) {
    return w->parentWidget()->children().indexOf(const_cast<QWidget*>(w));
}

}  // namespace

TEST_F(PkStageViews, CentreStripByClientAndPhase) {
    enum class Client { Teacher, StudentSeated, StudentNotSeated, Tutor };
    // Full means that both groups have all their seats taken, open that one seat on the left is
    // still free. The running phase is tried with full groups.
    enum class Phase { PreparingFull, PreparingOpen, Running };
    struct Row {
        const char* name;
        Client client;
        Phase phase;
        bool logo, close;
        const char* command;  // null: hidden
        // The button starts 12 pixels right of the middle while the close button shows, and 57
        // pixels left of it once the PK runs and the close button is gone.
        int commandShift;     // x relative to the middle of the strip
        const char* status;   // null: hidden
        bool fullView;
    } rows[] = {
        {"teacher, preparing, full", Client::Teacher, Phase::PreparingFull, true, true, "开始PK",
         12, nullptr, false},
        {"teacher, preparing, open", Client::Teacher, Phase::PreparingOpen, true, true, "开始PK",
         12, nullptr, false},
        {"teacher, running", Client::Teacher, Phase::Running, false, false, "结束PK", -57, nullptr,
         false},
        {"seated student, preparing, full", Client::StudentSeated, Phase::PreparingFull, true,
         false, nullptr, 0, "等待老师开启对战", false},
        {"seated student, preparing, open", Client::StudentSeated, Phase::PreparingOpen, true,
         false, nullptr, 0, "开启PK模式，等待老师挑选对战成员", false},
        {"seated student, running", Client::StudentSeated, Phase::Running, false, false, nullptr, 0,
         nullptr, true},
        {"student, preparing, full", Client::StudentNotSeated, Phase::PreparingFull, true, false,
         nullptr, 0, "等待老师开启对战", false},
        {"student, preparing, open", Client::StudentNotSeated, Phase::PreparingOpen, true, false,
         nullptr, 0, "开启PK模式，等待老师挑选对战成员", false},
        {"student, running", Client::StudentNotSeated, Phase::Running, false, false, nullptr, 0,
         nullptr, false},
        {"tutor, preparing, full", Client::Tutor, Phase::PreparingFull, true, false, nullptr, 0,
         "等待老师开启对战", false},
        {"tutor, preparing, open", Client::Tutor, Phase::PreparingOpen, true, false, nullptr, 0,
         "开启PK模式，等待老师挑选对战成员", false},
        {"tutor, running", Client::Tutor, Phase::Running, false, false, nullptr, 0, nullptr, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both student clients get the same role. What sets them apart is the id seated first on
        // the left.
        const Role role = row.client == Client::Teacher ? Role::Teacher
                          : row.client == Client::Tutor ? Role::Tutor
                                                        : Role::Student;
        classroom(role);
        CVSDispatcher* stage = makeStage(2);
        ASSERT_TRUE(stage->hasStage());
        const QString first = row.client == Client::StudentSeated ? kSelf : QStringLiteral("a");
        QStringList left = {first};
        // Each group has two seats, so leaving out b keeps one free and turns the status text to
        // the one about choosing members.
        if (row.phase != Phase::PreparingOpen) left << QStringLiteral("b");
        stage->setMembers(users(left), users({QStringLiteral("c"), QStringLiteral("d")}));
        stage->applyState(row.phase != Phase::Running);

        const int middle = stage->centerWidget()->width() / 2;
        EXPECT_EQ(stage->centerWidget()->geometry(),
                  QRect(metrics().boardLeft, metrics().contentTop3, metrics().boardWidth,
                        metrics().tilesTop - metrics().contentTop3));
        EXPECT_EQ(!stage->logoLabel()->isHidden(), row.logo);
        EXPECT_EQ(!stage->closeButton()->isHidden(), row.close);
        EXPECT_EQ(!stage->commandButton()->isHidden(), row.command != nullptr);
        if (row.command) {
            EXPECT_EQ(stage->commandButton()->text(), QString::fromUtf8(row.command));
            EXPECT_EQ(stage->commandButton()->x(), middle + row.commandShift);
        }
        EXPECT_EQ(!stage->statusLabel()->isHidden(), row.status != nullptr);
        if (row.status) EXPECT_EQ(stage->statusLabel()->text(), QString::fromUtf8(row.status));
        // The bar belongs to the running phase, so the preparing rows end here.
        if (row.phase != Phase::Running) {
            EXPECT_FALSE(stage->progressWidget());
            continue;
        }
        ASSERT_TRUE(stage->progressWidget());
        EXPECT_EQ(bool(stage->studentBackground()), row.fullView);
        // In the full view the bar takes the courseware's width instead, which the test of that
        // view checks.
        if (!row.fullView)
            EXPECT_EQ(stage->progressWidget()->geometry(),
                      QRect((stage->centerWidget()->width() - 471) / 2, 0, 471, 60));
        // The background of the full view covers the window, so the bar has to lie on it;
        // elsewhere it sits in the centre strip.
        EXPECT_EQ(stage->progressWidget()->parentWidget(),
                  row.fullView ? stage->studentBackground() : stage->centerWidget());
    }
}

TEST_F(PkStageViews, ClockCountsOnTheSignallingClock) {
    classroom(Role::Teacher);
    CVSDispatcher* stage = makeStage(1);
    CSocketControl* socket = CSocketControl::instance();
    const qint64 now = 1700000000000;
    // Set before any bar is made. Elapsed time is measured against this clock, and a bar that read
    // the machine's own clock would show some other time.
    socket->updateServerTime(quint64(now));

    // Without a begin time nothing runs.
    stage->applyState(false);
    ASSERT_TRUE(stage->progressWidget());
    EXPECT_FALSE(stage->progressWidget()->timer().isActive());
    EXPECT_EQ(stage->progressWidget()->timeLabel()->text(), QStringLiteral("00:00"));

    // A begin 65 s before the signalling clock.
    stage->setBeginTime(now - 65000, now);
    EXPECT_EQ(stage->beginTime(), now - 65000);
    stage->applyState(false);
    const QPointer<CPkProgressWidget> bar = stage->progressWidget();
    EXPECT_TRUE(bar->timer().isActive());
    EXPECT_EQ(bar->timeLabel()->text(), QStringLiteral("01:05"));
    // The slot is called by hand, so one tick adds one second without waiting for the timer.
    bar->onTimerTimeout();
    EXPECT_EQ(bar->timeLabel()->text(), QStringLiteral("01:06"));

    // A new begin restarts the same clock.
    stage->setBeginTime(now - 3605000, now);
    EXPECT_EQ(stage->progressWidget(), bar);
    EXPECT_EQ(bar->timeLabel()->text(), QStringLiteral("01:00:05"));

    // The running view again makes a new bar, on the stored begin.
    stage->applyState(false);
    flush();
    EXPECT_FALSE(bar);
    ASSERT_TRUE(stage->progressWidget());
    EXPECT_EQ(stage->progressWidget()->timeLabel()->text(), QStringLiteral("01:00:05"));
    // A replaced bar that was left behind would show up here as a second child.
    EXPECT_EQ(stage->centerWidget()->findChildren<CPkProgressWidget*>().size(), 1);
}

TEST_F(PkStageViews, SeatedStudentGetsTheFullWindowView) {
    struct Row {
        QSize screen;
        int pkType;
        // The picture is scaled to cover the window and centred, so it overhangs on one axis. At
        // 1024 by 768 the height decides: 1366 wide, x = (1024 - 1366) / 2 = -171. At 1600 by 800
        // the width decides: 900 high, y = (800 - 900) / 2 = -50.
        QRect picture;
    } rows[] = {
        {QSize(1024, 768), 1, QRect(-171, 0, 1366, 768)},
        {QSize(1024, 768), 2, QRect(-171, 0, 1366, 768)},
        {QSize(1600, 800), 1, QRect(0, -50, 1600, 900)},
        {QSize(1600, 800), 3, QRect(0, -50, 1600, 900)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QStringLiteral("%1x%2, type %3")
                         .arg(row.screen.width())
                         .arg(row.screen.height())
                         .arg(row.pkType)
                         .toStdString());
        CAulinMainWindow* w = classroom(Role::Student, row.screen);
        // Fatal, because the picture rectangles in the table hold for exactly this window size.
        ASSERT_EQ(w->size(), row.screen);
        // Read anew for each row, after the classroom is built, since the window size changes
        // between rows.
        const UIMessage ui = metrics();
        // An answer panel is already open when the PK starts, so the full view has to deal with
        // its place in the stack.
        CAnswerMachineManager::instance()->showAnswerPanel(
            QRect(w->mapToGlobal(QPoint()), w->size()), 1, w);
        QWidget* answers = CAnswerMachineManager::instance()->answerPanel();
        ASSERT_TRUE(answers);
        ZOrderCounter raised(answers);
        auto* help = qobject_cast<CSpecifyStyleButton*>(w->helpButton());
        ASSERT_TRUE(help);
        // The button must be active beforehand, or finding it inactive at the end would prove
        // nothing.
        ASSERT_TRUE(help->isActive());

        CVSDispatcher* stage = makeStage(row.pkType);
        QList<PKUserExtraInfo> left = {pkUser(kSelf)};
        // Fills the rest of the left group, such as l1 and l2 for type 3. The right gets one user,
        // so larger groups are also laid out with free seats.
        for (int i = 1; i < row.pkType; ++i) left << pkUser(QStringLiteral("l%1").arg(i));
        stage->setMembers(left, {pkUser(QStringLiteral("r"))});
        stage->applyState(false);

        // The background covers the window, centred.
        QWidget* background = stage->studentBackground();
        ASSERT_TRUE(background);
        EXPECT_EQ(background->parentWidget(), w);
        EXPECT_EQ(background->geometry(), w->rect());
        EXPECT_EQ(stage->studentBackgroundPicture()->geometry(), row.picture);
        EXPECT_TRUE(stage->studentBackgroundPicture()->styleSheet().contains(
            QLatin1String("res1/images1/pk/studentpkbg.png")));

        // The courseware on the window, centred at the tiles' top, above the background.
        QWidget* area = w->coursewareWidget();
        ASSERT_TRUE(area);
        EXPECT_EQ(area->parentWidget(), w);
        EXPECT_FALSE(area->isHidden());
        EXPECT_EQ(area->pos(), QPoint((w->width() - area->width()) / 2, ui.tilesTop));
        EXPECT_GT(stackIndex(area), stackIndex(background));
        // Stack positions compare only between siblings, so the title bar is checked only when it
        // is a direct child of the window.
        if (w->titleBar()->parentWidget() == w)
            EXPECT_GT(stackIndex(w->titleBar()), stackIndex(background));

        // The bar on the background, as wide as the courseware, in the band.
        CPkProgressWidget* bar = stage->progressWidget();
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->parentWidget(), background);
        // The bar is 80 high and centred in the band between contentTop3 and the tiles' top, with
        // half of the height left over above it.
        EXPECT_EQ(bar->geometry(), QRect((w->width() - area->width()) / 2,
                                         ui.contentTop3 + (ui.tilesTop - ui.contentTop3 - 80) / 2,
                                         area->width(), 80));

        // The groups beside the courseware, over the background.
        const QRect r = area->geometry();
        CVSGroupPanel* l = stage->panel(true);
        CVSGroupPanel* rp = stage->panel(false);
        // A one-seat group is centred on the courseware's height. Larger groups start higher, at
        // contentTop3, because their header stands above the seats.
        const int y = row.pkType == 1 ? r.center().y() - l->height() / 2 : ui.contentTop3;
        // The gap on the left is r.left() wide, and the panel is centred in it.
        EXPECT_EQ(l->pos(), QPoint((r.left() - l->width()) / 2, y));
        EXPECT_EQ(rp->pos(),
                  QPoint(r.right() + (w->width() - r.right() - rp->width() + 1) / 2 + 1, y));
        EXPECT_LE(l->geometry().right(), r.left());
        EXPECT_GE(rp->x(), r.right());
        EXPECT_GT(stackIndex(l), stackIndex(background));
        EXPECT_GT(stackIndex(rp), stackIndex(background));
        EXPECT_GT(stackIndex(stage->centerWidget()), stackIndex(background));

        // The running view's layout in the groups' light colours.
        const int a = ui.tileWidth;
        const int h = ui.tileHeight;
        if (row.pkType == 1) {
            // With one seat the header moves below the tile: 8 pixels of space and 73 of header
            // make the panel h + 81 high.
            EXPECT_EQ(l->header()->geometry(), QRect(0, h + 8, a, 73));
            EXPECT_EQ(l->size(), QSize(a, h + 81));
            EXPECT_EQ(l->coinLabel()->geometry(), QRect(72, 10, 40, 20));
        } else {
            EXPECT_EQ(l->header()->height(), 111);
            // The strip with the fold button is not offered in the full-window view.
            EXPECT_TRUE(l->bottomWidget()->isHidden());
            // The panel starts at contentTop3, so this offset puts the top of the seats area at
            // the tiles' top, level with the courseware.
            EXPECT_EQ(l->seatsWidget()->y(), ui.tilesTop - ui.contentTop3);
            EXPECT_EQ(l->seats().at(0)->pos(), QPoint(12, 16));
            // The width is the tile and 12 pixels on each side. Below the header come 16 pixels,
            // the seats and 16 between each pair, so three seats add 16 + 3 * h + 32.
            EXPECT_EQ(l->size(), QSize(a + 24, ui.tilesTop - ui.contentTop3 + 16 + row.pkType * h +
                                                   (row.pkType - 1) * 16));
            EXPECT_TRUE(l->nameLabel()->styleSheet().contains(QLatin1String("#46A6FF")));
            EXPECT_TRUE(rp->nameLabel()->styleSheet().contains(QLatin1String("#B83DFF")));
        }
        EXPECT_TRUE(l->header()->styleSheet().contains(QLatin1String("#75BDFF")));
        EXPECT_TRUE(rp->seatsWidget()->styleSheet().contains(QLatin1String("#D489FF")));
        // The natural size must follow the view's layout, as it stands for the size of an open
        // group.
        EXPECT_EQ(l->naturalSize(), l->size());

        EXPECT_FALSE(help->isActive());
        // A lower bound and not an exact number, since building the view may restack the answer
        // panel more than once.
        EXPECT_GE(raised.count, 1);
        // The manager is shared by all rows, so the panel is closed before the next row builds
        // another window.
        CAnswerMachineManager::instance()->closeAnswerPanel();
        flush();
    }
}

TEST_F(PkStageLayout, OneSeatGroupHasNoNameNoFoldAndTotalsBesideTheSeat) {
    classroom(Role::Teacher);
    CVSDispatcher* stage = makeStage(1);
    const int a = metrics().tileWidth;
    const int h = metrics().tileHeight;
    for (bool left : {true, false}) {
        SCOPED_TRACE(left ? "left" : "right");
        CVSGroupPanel* panel = stage->panel(left);
        EXPECT_EQ(panel->seatCount(), 1);
        EXPECT_TRUE(panel->nameLabel()->isHidden());
        EXPECT_TRUE(panel->bottomWidget()->isHidden());
        // Beside the tile there is a column 48 pixels wide for the totals, and the panel is no
        // higher than the tile.
        EXPECT_EQ(panel->size(), QSize(a + 48, h));
        // The column lies on the outer side of the board, at x 0 for the left group and behind the
        // tile for the right one, so the seats face the middle.
        EXPECT_EQ(panel->header()->geometry(), QRect(left ? 0 : a, 0, 48, h));
        EXPECT_EQ(panel->seatsWidget()->geometry(), QRect(left ? 48 : 0, 0, a, h));
        EXPECT_EQ(panel->coinIcon()->pos(), QPoint(14, 14));
        EXPECT_EQ(panel->coinLabel()->geometry(), QRect(0, 35, 48, 16));
        EXPECT_EQ(panel->thumbIcon()->pos(), QPoint(14, h - 46));
        EXPECT_EQ(panel->thumbLabel()->geometry(), QRect(0, h - 26, 48, 16));
        EXPECT_EQ(panel->coinIcon()->text(), QString(QChar(0xE74A)));
        EXPECT_EQ(panel->thumbIcon()->text(), QString(QChar(0xE705)));
        // Nothing folds.
        panel->onBtStretch(true);
        EXPECT_FALSE(panel->stretchAnimation());
    }
    EXPECT_EQ(stage->panel(true)->pos(), QPoint(metrics().boardLeft, metrics().contentTop3));
    // The right group ends flush with the board's right edge, so its own width, a + 48, is taken
    // off.
    EXPECT_EQ(stage->panel(false)->pos(),
              QPoint(metrics().boardLeft + metrics().boardWidth - (a + 48), metrics().contentTop3));
}

TEST_F(PkStageLayout, GroupsOfTwoAndThreeAndTheirFold) {
    classroom(Role::Teacher);
    // The fixed sizes below are worked out for a tile of 150 by 112, so another tile size stops
    // the test at once.
    ASSERT_EQ(metrics().tileWidth, 150);
    ASSERT_EQ(metrics().tileHeight, 112);
    struct Row {
        int pkType;
        // The width is 150 + 2 * 12 = 174. Two seats need 96 for the header, 14 of margin, 112 +
        // 16 + 112 for the seats and 60 for the button strip, 410 in all. A third seat adds 112 +
        // 16 and gives 538.
        QSize natural;
    } rows[] = {{2, QSize(174, 410)}, {3, QSize(174, 538)}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pkType);
        CVSDispatcher* stage = makeStage(row.pkType);
        stage->setGroupNames(QStringLiteral("A组"), QStringLiteral("B组"));
        CVSGroupPanel* panel = stage->panel(false);
        EXPECT_EQ(panel->nameLabel()->text(), QStringLiteral("B组"));
        EXPECT_EQ(panel->nameLabel()->geometry(), QRect(12, 0, 150, 45));
        EXPECT_EQ(panel->coinLabel()->geometry(), QRect(32, 80, 40, 16));
        EXPECT_EQ(panel->thumbIcon()->pos(), QPoint(112, 59));
        EXPECT_EQ(panel->seats().at(1)->pos(), QPoint(12, 14 + 112 + 16));
        EXPECT_EQ(panel->size(), row.natural);
        EXPECT_EQ(panel->naturalSize(), row.natural);
        EXPECT_EQ(panel->bottomWidget()->geometry(), QRect(0, row.natural.height() - 60, 174, 60));
        QPushButton* button = panel->stretchButton();
        // Whole-number division drops the halves: 131 / 2 = 65 and 17 / 2 = 8.
        EXPECT_EQ(button->pos(), QPoint((174 - 43) / 2, (60 - 43) / 2));
        EXPECT_EQ(button->text(), QString(QChar(0xE618)));

        // Fold: the button waits for the end of the animation.
        button->click();
        // Held in a QPointer, because the animation is expected to be deleted after its end.
        QPointer<QParallelAnimationGroup> fold = panel->stretchAnimation();
        ASSERT_TRUE(fold);
        // A disabled button keeps a second click from starting another animation while this one
        // runs.
        EXPECT_FALSE(button->isEnabled());
        // Jumping to the full duration ends the animation at once, with the changes that wait for
        // its end.
        fold->setCurrentTime(fold->totalDuration());
        // What remains is the header with the button strip directly under it.
        EXPECT_EQ(panel->size(), QSize(174, 96 + 60));
        EXPECT_EQ(panel->bottomWidget()->pos(), QPoint(0, 96));
        EXPECT_TRUE(panel->seatsWidget()->isHidden());
        EXPECT_EQ(button->text(), QString(QChar(0xE746)));
        EXPECT_TRUE(button->isEnabled());
        flush();
        EXPECT_FALSE(fold);

        // Open again: the seats show at once, the size comes back at the end.
        button->click();
        // The earlier animation is gone, so the second click must have made a new one.
        fold = panel->stretchAnimation();
        ASSERT_TRUE(fold);
        EXPECT_FALSE(panel->seatsWidget()->isHidden());
        EXPECT_FALSE(button->isEnabled());
        fold->setCurrentTime(fold->totalDuration());
        EXPECT_EQ(panel->size(), row.natural);
        EXPECT_EQ(panel->bottomWidget()->pos(), QPoint(0, row.natural.height() - 60));
        EXPECT_EQ(button->text(), QString(QChar(0xE618)));
        EXPECT_TRUE(button->isEnabled());
        flush();
        EXPECT_FALSE(fold);
    }
}

TEST_F(PkStageLayout, StageGoesWithItsOwner) {
    classroom(Role::Teacher);
    CVSDispatcher* stage = makeStage(2);
    // These are children of the window and would live on with it if the stage did not delete them
    // itself; the pointers show whether it does.
    const QPointer<QWidget> centre = stage->centerWidget();
    const QPointer<CVSGroupPanel> left = stage->panel(true);
    const QPointer<CVSGroupPanel> right = stage->panel(false);
    ASSERT_TRUE(centre && left && right);
    EXPECT_EQ(centre->parentWidget(), window());
    EXPECT_EQ(left->parentWidget(), window());
    EXPECT_FALSE(centre->isHidden());
    dropStage();
    EXPECT_FALSE(centre);
    EXPECT_FALSE(left);
    EXPECT_FALSE(right);
}

TEST_F(PkStageLayout, StageOutlivesItsWindow) {
    classroom(Role::Student);
    CVSDispatcher* stage = makeStage(2);
    stage->setMembers({pkUser(QStringLiteral("s-1"))}, {pkUser(QStringLiteral("b"))});
    // A seated student in a running PK gives the stage its full set of widgets, the window-wide
    // background included, before the window goes.
    stage->applyState(false);
    // The picture must exist first, or its null pointer after the window is gone would prove
    // nothing.
    ASSERT_TRUE(stage->studentBackgroundPicture());
    dropWindow();
    flush();
    // The widgets went with the window; the stage answers as an empty one.
    EXPECT_FALSE(stage->hasStage());
    EXPECT_FALSE(stage->panel(true));
    // The getters must answer null and not a dangling pointer. The list names its type because the
    // widgets are of different classes, from which no common type can be deduced.
    for (QObject* gone : std::initializer_list<QObject*>{
             stage->logoLabel(), stage->closeButton(), stage->commandButton(),
             stage->statusLabel(), stage->studentBackgroundPicture()})
        EXPECT_EQ(gone, nullptr);
    // The next classroom window themes the stage the manager still holds.
    stage->updateTheme();
    // The calls from here on must return without touching a deleted widget. setMembers has no
    // seats to fill, so no ids are listed after it.
    stage->applyState(false);
    stage->setMembers({pkUser(QStringLiteral("a"))}, {});
    stage->renderVideoFrame(QStringLiteral("s-1"), frame(Qt::red));
    stage->setAudioVolume(QStringLiteral("s-1"), 100);
    stage->updateTotals();
    EXPECT_TRUE(stage->getUserIds().isEmpty());
    EXPECT_FALSE(stage->isPointInPanels(QPoint(10, 10)));
    bool left = true;
    // Starts at 1, so the 0 expected below has to be written by the call.
    int seat = 1;
    stage->matchDropSeat(QRect(), left, seat);
    EXPECT_EQ(seat, 0);
    // The stage goes last, so its own teardown also runs with its widgets already deleted.
    dropStage();
}
