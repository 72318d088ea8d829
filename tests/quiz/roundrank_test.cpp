// The round ranking panel: sizes by group count, replacement, the close time
// from the server configuration, placement in both forms, rows, folding and
// bad input.
#include "quiztest.h"

#include "canswerrankmanager.h"
#include "canswerrankpanel.h"
#include "elidedlabel.h"
#include "logcapture.h"
#include "session/ktvocore.h"
#include "ccoursewarewidget.h"
#include "voclientglobal.h"
#include "webviewrectobservermanager.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

using namespace QuizTest;
using ClassroomTest::Lesson;
using ClassroomTest::Role;

namespace {

// `self` is a zero-based index, so groups(3, 1) marks the second group as the own one, and the
// default -1 marks none. Ranks and sequence numbers count from 1 while coins count from 0: the
// third group has rank 3 and 2 coins. With n = 0 the list stays empty.
AnswerRankInfo groups(int n, int self = -1) {
    AnswerRankInfo info;
    for (int i = 0; i < n; ++i) {
        GroupAnswerRankInfo g;
        g.rankNo = i + 1;
        g.groupSeq = i + 1;
        g.groupName = QStringLiteral("group %1").arg(i + 1);
        g.percent = 50;
        g.coinCount = i;
        g.myGroup = i == self;
        info.rankGroups.append(g);
    }
    return info;
}

CAnswerRankManager* rankManager() {
    return CAnswerRankManager::instance();
}

QWidget* detail(QWidget* panel) {
    return panel->findChild<QWidget*>(QStringLiteral("pk_rank_detail_widget"));
}

// The lookup has no object name and returns a QTimer found below the panel. It stands for the
// close timer as long as no other timer in the panel is found before it.
QTimer* closeTimer(QWidget* panel) {
    return panel->findChild<QTimer*>();
}

}  // namespace

// Runs the ranking as a student of a small lesson, with an owner window of fixed geometry so that
// the placements can be computed. The manager is a shared instance that outlives a test, so
// tear-down has to close whatever panel a test left open.
class RoundRank : public QuizFixture {
protected:
    void SetUp() override {
        QuizFixture::SetUp();
        setSession(Role::Student, Lesson::Small);
        // A top-level window: the fixture deletes it with the others.
        m_owner = new QWidget;
        m_owner->setGeometry(200, 150, 1000, 700);
        m_owner->show();
    }
    void TearDown() override {
        // The panel is closed while its owner window still exists, and the flush lets queued
        // deletions run before the base fixture clears up.
        rankManager()->closeAnswerRank();
        flush();
        // The tests write the close time and the self-rendering flag straight into the shared
        // core. Resetting them here also covers a test that an ASSERT ended early.
        CKtVoCore::instance()->m_appConfig.serverConfig.groupsAswRankTime = 15;
        CKtVoCore::instance()->m_useCefSelfRendering = false;
        QuizFixture::TearDown();
    }
    QWidget* m_owner = nullptr;
};

TEST_F(RoundRank, SizesByGroupCount) {
    // Two to four groups give the low list of 276 px, five or more the full 480 px, and fewer than
    // two open no panel. The panel itself stays 290 x 480 in each case; the detail widget inside
    // it is what changes.
    struct Row {
        int groups;
        QSize list;  // empty: no panel
    } rows[] = {{0, {}}, {1, {}}, {2, {260, 276}}, {4, {260, 276}}, {5, {260, 480}},
                {1000, {260, 480}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.groups);
        // A ranking of one group leaves an open panel alone, so a panel left from an earlier row
        // would spoil the check that none is open.
        rankManager()->closeAnswerRank();
        rankManager()->showAnswerRank(groups(r.groups), QRect(300, 200, 800, 600), m_owner);
        ASSERT_EQ(rankManager()->isAnswerRankOpen(), !r.list.isEmpty());
        if (r.list.isEmpty()) continue;
        QWidget* panel = rankManager()->panel();
        EXPECT_EQ(panel->size(), QSize(290, 480));
        EXPECT_EQ(detail(panel)->size(), r.list);
        auto* scroll = panel->findChild<QScrollArea*>(QStringLiteral("scrool_area"));
        EXPECT_EQ(scroll->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        if (r.groups > 10)  // more rows than the list area holds: they scroll
            EXPECT_GT(scroll->widget()->sizeHint().height(), 480);
        // The rows the panel builds at most.
        EXPECT_EQ(panel->findChildren<CAnswerRankListItem*>().size(),
                  std::min(r.groups, CAnswerRankPanel::kMaxRows));
    }
}

TEST_F(RoundRank, OneGroupLeavesTheOpenPanelAndASecondRankingReplacesIt) {
    rankManager()->showAnswerRank(groups(3), QRect(300, 200, 800, 600), m_owner);
    QPointer<QWidget> first = rankManager()->panel();
    // The interval becomes 100 ms here, so reading 15000 at the end shows that the replacing panel
    // runs a full timer of its own.
    closeTimer(first)->start(100);  // as if most of its time had passed
    rankManager()->showAnswerRank(groups(1), QRect(300, 200, 800, 600), m_owner);
    EXPECT_EQ(rankManager()->panel(), first.data());
    rankManager()->showAnswerRank(groups(2), QRect(300, 200, 800, 600), m_owner);
    // The QPointer turns null when the panel is destroyed, not when it is merely closed; the flush
    // runs a deletion that is still queued.
    flush();
    EXPECT_TRUE(first.isNull());
    ASSERT_TRUE(rankManager()->isAnswerRankOpen());
    EXPECT_EQ(closeTimer(rankManager()->panel())->interval(), 15000);
    EXPECT_TRUE(closeTimer(rankManager()->panel())->isActive());
}

TEST_F(RoundRank, ClosesAfterTheConfiguredTime) {
    // Configured seconds become milliseconds, 7 giving 7000. Zero and negative values fall back to
    // 15 s and log one warning naming the setting, while a valid 15 gives the same interval
    // silently.
    struct Row {
        int seconds;
        int interval;
        bool warned;
    } rows[] = {{7, 7000, false}, {15, 15000, false}, {0, 15000, true}, {-3, 15000, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.seconds);
        CKtVoCore::instance()->m_appConfig.serverConfig.groupsAswRankTime = r.seconds;
        KtVoTest::LogCapture log;
        rankManager()->showAnswerRank(groups(2), QRect(300, 200, 800, 600), m_owner);
        ASSERT_TRUE(rankManager()->isAnswerRankOpen());
        QTimer* timer = closeTimer(rankManager()->panel());
        EXPECT_EQ(timer->interval(), r.interval);
        EXPECT_TRUE(timer->isSingleShot());
        EXPECT_EQ(log.count(QStringLiteral("groupsAswRankTime")), r.warned ? 1 : 0);
        // Folded, it still closes on time.
        rankManager()->panel()->findChild<QPushButton*>(QStringLiteral("switch_button"))->click();
        // Calling the slot by name stands in for a wait of up to 15 s. The name is looked up at
        // run time, so renaming the slot still compiles and shows up here as a panel that stays
        // open.
        QMetaObject::invokeMethod(rankManager()->panel(), "onCloseTimerTimeout");
        flush();
        EXPECT_FALSE(rankManager()->isAnswerRankOpen());
    }
}

TEST_F(RoundRank, PlacedAtTheAreasLeftInBothForms) {
    const QRect area(350, 260, 800, 600);  // global
    for (bool tool : {false, true}) {
        SCOPED_TRACE(tool);
        // The setter keeps self-rendering off; the tool form is set directly.
        CKtVoCore::instance()->m_useCefSelfRendering = tool;
        rankManager()->showAnswerRank(groups(3), area, m_owner);
        QWidget* panel = rankManager()->panel();
        ASSERT_NE(panel, nullptr);
        // With self-rendering on, the panel is a window of its own, otherwise a child widget. Its
        // pos() would mean different things in the two forms, so the placement is compared in
        // global coordinates.
        EXPECT_EQ(panel->isWindow(), tool);
        // Flush with the area's left edge and centred in its height: 260 + (600 - 480) / 2 = 320.
        EXPECT_EQ(globalPos(panel), QPoint(350, 260 + (600 - 480) / 2));
        // The area moving later leaves the panel.
        rankManager()->onWebViewRectChanged(QRect(0, 0, 100, 100));
        EXPECT_EQ(globalPos(panel), QPoint(350, 260 + (600 - 480) / 2));
        rankManager()->closeAnswerRank();
        flush();
    }
}

TEST_F(RoundRank, Rows) {
    // Ranks 1 to 3 show a medal and an empty number; other ranks show the number and hide the
    // medal. Coins are written out up to 9999 and shortened to "+1w+" from 10000. The bar colour
    // goes by the row, not the rank, and row 11 has row 1's colour again. The own group has a
    // taller striped bar in its own colour, or in #282828 at 0 percent.
    struct Row {
        int rank, coins, percent, row;
        bool self;
        QString num, coinText;
        int medal;  // 0: hidden
        QSize bar;
        bool strip;
        QString colour;
    } rows[] = {
        {1, 0, 50, 1, false, "", "+0", 1, {150, 12}, false, "#8567ff"},
        {2, 9999, 50, 2, false, "", "+9999", 2, {150, 12}, false, "#ff8b47"},
        {3, 10000, 50, 3, false, "", "+1w+", 3, {150, 12}, false, "#93d607"},
        {0, -5, 50, 10, false, "0", "+1w+", 0, {150, 12}, false, "#ff6767"},
        {4, 3, 50, 11, false, "4", "+3", 0, {150, 12}, false, "#8567ff"},
        {5, 3, 40, 4, true, "5", "+3", 0, {150, 20}, true, "#f13737"},
        {5, 3, 0, 4, true, "5", "+3", 0, {150, 20}, true, "#282828"},
        {6, 3, 150, 6, false, "6", "+3", 0, {150, 12}, false, "#67beff"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row);
        QWidget host;
        GroupAnswerRankInfo info;
        info.rankNo = r.rank;
        info.coinCount = r.coins;
        info.percent = r.percent;
        info.myGroup = r.self;
        info.groupName = QStringLiteral("team");
        // The item is a child of `host` but lives on the stack. Declared after it, the item is
        // destroyed first and leaves the parent's child list; in the other order the host would
        // delete a stack object.
        CAnswerRankListItem item(&host, r.self);
        // isVisible() is true only when the ancestors are shown too, so without this the medal
        // check would fail for ranks 1 to 3.
        host.show();
        item.setData(info, r.row);
        EXPECT_EQ(item.findChild<QLabel*>(QStringLiteral("num_label"))->text(), r.num);
        EXPECT_EQ(item.findChild<QLabel*>(QStringLiteral("coin_count_label"))->text(), r.coinText);
        auto* medal = item.findChild<QLabel*>(QStringLiteral("num_icon_label"));
        EXPECT_EQ(medal->isVisible(), r.medal != 0);
        if (r.medal) EXPECT_EQ(medal->property("signed").toInt(), r.medal);
        auto* bar = item.findChild<CPkProgressBar*>();
        EXPECT_EQ(bar->size(), r.bar);
        EXPECT_EQ(bar->property("color_strip").toBool(), r.strip);
        EXPECT_EQ(bar->progressColor().name(), r.colour);
        // Percentages are clamped to the bar's range: 150 reads back as 100.
        EXPECT_EQ(bar->value(), qBound(0, r.percent, 100));
        auto* name = item.findChild<CElidedLabel*>(QStringLiteral("name_label"));
        EXPECT_EQ(name->property("is_self").toBool(), r.self);
        EXPECT_EQ(name->font().pixelSize(), r.self ? 16 : 14);
    }
}

TEST_F(RoundRank, FoldingIsTracked) {
    rankManager()->showAnswerRank(groups(3), QRect(300, 200, 800, 600), m_owner);
    QWidget* panel = rankManager()->panel();
    auto* tab = panel->findChild<QPushButton*>(QStringLiteral("switch_button"));
    // The tab's glyph tells the state: 0xE6EE while the list is open, 0xE6F0 while it is folded.
    EXPECT_EQ(tab->text(), QString(QChar(0xE6EE)));
    clearTracked();
    tab->click();
    EXPECT_EQ(trackedParams("stu_zbj_blph_sq").value("show_panel"), QStringLiteral("false"));
    EXPECT_FALSE(detail(panel)->isVisible());
    EXPECT_EQ(tab->text(), QString(QChar(0xE6F0)));
    // Cleared again so that the value read next belongs to the second click.
    clearTracked();
    tab->click();
    EXPECT_EQ(trackedParams("stu_zbj_blph_sq").value("show_panel"), QStringLiteral("true"));
    EXPECT_TRUE(detail(panel)->isVisible());
    EXPECT_EQ(tab->text(), QString(QChar(0xE6EE)));
    // Folding and unfolding leave the close timer running.
    EXPECT_TRUE(closeTimer(panel)->isActive());
}

TEST_F(RoundRank, StripedBarPixels) {
    struct Row {
        int value;
        QColor atLeft;
    } rows[] = {{0, QColor("#282828")}, {60, QColor("#8567FF")}};
    for (const Row& r : rows) {
        CPkProgressBar bar;
        bar.setRange(0, 100);
        bar.setValue(r.value);
        bar.setFixedSize(150, 20);
        bar.setProperty("color_strip", true);
        bar.setBackgroundColor(QColor("#282828"));
        // At 0 the progress colour equals the background, so the sampled pixel is #282828
        // whichever of the two is painted there. At 60 the fill covers about 90 of the 150 px, and
        // x = 4 lies well inside it.
        bar.setProgressColor(r.value ? QColor("#8567FF") : QColor("#282828"));
        const QImage image = bar.grab().toImage();
        // Inside the first stripe-free part near the left, mid-height.
        const QColor left = image.pixelColor(4, 10);
        EXPECT_NEAR(left.red(), r.atLeft.red(), 40);
        EXPECT_NEAR(left.blue(), r.atLeft.blue(), 40);
        // Somewhere along the strip a lighter stripe.
        bool stripe = false;
        // Stops at the first pixel more than 10 lightness levels above the left sample. The empty
        // bar has to pass as well, so the stripes must not depend on the value.
        for (int x = 0; x < 150 && !stripe; ++x)
            stripe = image.pixelColor(x, 10).lightness() > left.lightness() + 10;
        EXPECT_TRUE(stripe);
    }
}

TEST_F(RoundRank, ClassroomStudentsPanelStaysAndClosesOnANewQuestion) {
    CAulinMainWindow* w = studentWindow(Lesson::Small, false);
    w->move(120, 90);
    QCoreApplication::processEvents();
    // The own group comes from the student list; the panel opens on the area.
    auto* rank = new AnswerRankInfo(groups(3));
    inject(SignalEventType::TOOL_QUESTION_RANK, QString(), 0, rank);
    ASSERT_TRUE(rankManager()->isAnswerRankOpen());
    QWidget* panel = rankManager()->panel();
    const QPoint placed = globalPos(panel);
    const QRect area = VoClientGlobal::globalRect(w->coursewareWidget());
    // The same rule as for a panel opened directly: the area's left edge, centred for a height of
    // 480.
    EXPECT_EQ(placed, QPoint(area.x(), area.y() + (area.height() - 480) / 2));
    // The courseware area moving leaves it where it is.
    CWebViewRectObserverManager::instance()->notifyWebViewRectChanged(area.translated(40, 30));
    EXPECT_EQ(globalPos(panel), placed);
    auto* quiz = new QuestionInfo;
    quiz->seq = 5;
    quiz->category = QStringLiteral("SINGLE");
    inject(SignalEventType::START_QUESTION, QString(), 0, quiz);
    EXPECT_FALSE(rankManager()->isAnswerRankOpen());
    // The started question is held in the shared core and would otherwise carry over into the next
    // test.
    CKtVoCore::instance()->m_currentQuestion.clear();
}
