// A student tile's actions for the teacher or tutor: the hover tool a click
// opens (step down, praise, red packet), the praise menu of the counter with
// its gifts and their tracking, and the counter's thumb pulse.
#include "ccameradisplaywidget.h"
#include "ccamerahoverpraisearrowwidget.h"
#include "ccamerahovertoolarrowwidget.h"
#include "cpraiseitem.h"
#include "cprisebtn.h"
#include "cspecificredpackets.h"
#include "ktvotest.h"
#include "session/ktvocore.h"
#include "tablemiccontroller.h"
#include "tilestest.h"
#include "trackedevents.h"
#include "trackreporter.h"

#include <gtest/gtest.h>

#include <QAnimationDriver>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace TilesTest;

namespace {

class TileActions : public ::testing::Test {
protected:
    void SetUp() override {
        resetCore();
        CTrackReporter::instance()->init(QStringLiteral("vo-test"), QString());
        CTrackReporter::instance()->stop();  // queued only, never sent
        // Drops ids queued by earlier code, so a case compares just its own.
        KtVoTest::takeTrackedIds();
    }
    // The tile goes before drain so that whatever its destruction posted runs while the case's
    // session state still stands; ids tracked on the way are then thrown away.
    void TearDown() override {
        m_tile.reset();
        drain();
        KtVoTest::takeTrackedIds();
        resetCore();
    }
    // Takes the place of the previous tile, so a pointer from an earlier call dangles afterwards.
    // The new tile is built before the old one is destroyed, and for a moment both exist. The
    // offset of (100, 100) keeps local and global positions apart, which the popup checks rely on.
    CCameraDisplayWidget* tile(int positionKind, const KtUserInfo& u) {
        m_tile = std::make_unique<CCameraDisplayWidget>(1, positionKind, u, nullptr);
        m_tile->move(100, 100);
        m_tile->show();
        return m_tile.get();
    }
    std::unique_ptr<CCameraDisplayWidget> m_tile;
};

}  // namespace

// The role alone does not decide: a tutor passes before the lesson and fails during it, and a
// teacher fails on an offline student. The tool is fetched before the click because it exists
// while hidden; that lets the rows that must not open check a real object.
TEST_F(TileActions, AClickOpensTheHoverToolOnlyForWhoMayActOnAnOnlineStudent) {
    struct Row {
        const char* role;
        const char* progress;
        const char* stage;
        bool online;
        bool opens;
    };
    const Row rows[] = {
        {"TEACHER", "IN_LESSON", "LESSON_STARTED", true, true},
        {"TEACHER", "IN_LESSON", "LESSON_STARTED", false, false},
        {"TUTOR", "PRE_LESSON", "LESSON_STARTED", true, true},
        // A tutor during the lesson does not hold the class.
        {"TUTOR", "IN_LESSON", "LESSON_STARTED", true, false},
        {"STUDENT", "IN_LESSON", "LESSON_STARTED", true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.role) + " " + row.progress + (row.online ? "" : " offline"));
        setSelf(QString::fromLatin1(row.role), QString::fromLatin1(row.progress),
                QString::fromLatin1(row.stage));
        CCameraDisplayWidget* t =
            tile(0, user(QStringLiteral("s1"), QStringLiteral("S"), row.online));
        CCameraHoverToolArrowWidget* tool = t->hoverTool();
        ASSERT_TRUE(tool);
        QTest::mouseClick(t, Qt::LeftButton, Qt::NoModifier, QPoint(75, 50));
        EXPECT_EQ(tool->isVisible(), row.opens);
        // A row tile is 150 x 112, so the tool hangs from its lower edge, centred on x 75: one 100
        // wide would start at local x 25. mapToGlobal is needed since the tool's position is a
        // screen position.
        if (row.opens)
            EXPECT_EQ(tool->pos(), t->mapToGlobal(QPoint(75 - tool->width() / 2, 112)));
    }
}

// A click on one of its buttons hides the tool, so it is opened afresh for the next action. Both
// tile kinds run the same steps and differ in what is tracked.
TEST_F(TileActions, HoverToolButtonsStepDownPraiseAndSendARedPacket) {
    setSelf(QStringLiteral("TEACHER"));
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        KtUserInfo u = user(QStringLiteral("s1"), QStringLiteral("小明"));
        CCameraDisplayWidget* t = tile(kind, u);
        QSignalSpy downs(CTableMicController::instance(), &CTableMicController::sigUserStepDown);
        QSignalSpy praise(t, &CCameraDisplayWidget::sigUserPraise);
        CCameraHoverToolArrowWidget* tool = t->hoverTool();

        auto open = [&] {
            QTest::mouseClick(t, Qt::LeftButton, Qt::NoModifier, QPoint(60, 40));
            ASSERT_TRUE(tool->isVisible());
        };
        open();
        tool->stepDownButton()->click();
        EXPECT_FALSE(tool->isVisible());
        ASSERT_EQ(downs.count(), 1);
        EXPECT_EQ(downs.at(0).at(0).toString(), "s1");

        open();
        tool->praiseButton()->click();
        EXPECT_FALSE(tool->isVisible());
        ASSERT_EQ(praise.count(), 1);
        // The list compares the whole signal at once, with the user id first and the gift key
        // last: praise from the tool is a THUMB_UP.
        EXPECT_EQ(praise.at(0),
                  (QList<QVariant>{"s1", -1, "2", QPoint(0, 0), QStringLiteral("THUMB_UP")}));

        open();
        ASSERT_TRUE(tool->redPacketButton());
        tool->redPacketButton()->click();
        EXPECT_FALSE(tool->isVisible());
        const QList<CSpecificRedPackets*> popups = t->findChildren<CSpecificRedPackets*>();
        ASSERT_EQ(popups.size(), 1);
        CSpecificRedPackets* popup = popups.at(0);
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(popup->userId(), QStringLiteral("s1"));
        EXPECT_EQ(popup->userName(), QStringLiteral("奖励小明"));
        // At the tile's bottom-left, bounded by the main window (none here).
        const QPoint bottomLeft = t->mapToGlobal(QPoint(0, t->height()));
        QRect bounds;
        if (auto* window = qobject_cast<QWidget*>(CKtVoCore::instance()->mainWindow()))
            bounds = window->geometry();
        EXPECT_EQ(popup->pos(), CSpecificRedPackets::popupPosition(bottomLeft, popup->size(), bounds));
        delete popup;

        // A press on a wall tile is tracked too.
        const QStringList press = kind == 1 ? QStringList{"rhww"} : QStringList();
        // Three openings mean three presses: a wall tile yields six ids, with rhww before each
        // action's id, and a row tile yields three. Taking them empties the queue for the next
        // kind.
        EXPECT_EQ(KtVoTest::takeTrackedIds(),
                  press + QStringList{"roto"} + press + QStringList{"tabinediza"} + press +
                      QStringList{kind == 1 ? "zbj_sqxs_fhb" : "zbj_stxs_fhb"});
    }
}

TEST_F(TileActions, PraiseMenuGiftsAreTrackedByThePositionText) {
    struct Row {
        const char* gift;
        const char* position;
        const char* tracked;  // empty: nothing
    };
    const Row rows[] = {
        {"FLOWER", "table", "tea_zbj_stkjdz_xh"},   {"FLOWER", "wall", "tea_zbj_sqkjdz_xh"},
        {"THUMB_UP", "table", "tea_zbj_stkjdz_dmz"}, {"THUMB_UP", "wall", "tea_zbj_sqkjdz_dmz"},
        {"CROWN", "table", "tea_zbj_stkjdz_hg"},    {"CROWN", "wall", "tea_zbj_sqkjdz_hg"},
        {"CANDY", "table", "tea_zbj_stkjdz_bbt"},   {"CANDY", "wall", "tea_zbj_sqkjdz_bbt"},
        {"CANDY", "", ""},
    };
    setSelf(QStringLiteral("TEACHER"));
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.gift) + " on " + row.position);
        KtUserInfo u = user(QStringLiteral("s2"), QStringLiteral("S"));
        u.position = QString::fromLatin1(row.position);
        // The record decides, not where the tile sits: always a row tile here.
        CCameraDisplayWidget* t = tile(0, u);
        QSignalSpy praise(t, &CCameraDisplayWidget::sigUserPraise);
        t->praiseButton()->click();
        CCameraHoverPraiseArrowWidget* menu = t->praisePopup();
        ASSERT_TRUE(menu->isVisible());
        EXPECT_EQ(menu->pos(),
                  t->praiseButton()->mapToGlobal(QPoint(39 - menu->width() / 2, 24)));
        QPushButton* button = nullptr;
        for (CPraiseItem* item : menu->items())
            if (item->giftKey() == QLatin1String(row.gift)) button = item->giftButton();
        ASSERT_TRUE(button);
        button->click();
        EXPECT_FALSE(menu->isVisible());
        ASSERT_EQ(praise.count(), 1);
        EXPECT_EQ(praise.at(0), (QList<QVariant>{"s2", -1, "2", QPoint(0, 0),
                                                 QString::fromLatin1(row.gift)}));
        // The comparison is exact, so it also shows that opening the menu tracks nothing by
        // itself.
        const QStringList tracked = KtVoTest::takeTrackedIds();
        // Looks at the first character: an empty text starts with its terminating zero, which
        // selects the branch expecting no id.
        if (*row.tracked)
            EXPECT_EQ(tracked, QStringList{row.tracked});
        else
            EXPECT_TRUE(tracked.isEmpty()) << tracked.join(',').toStdString();
    }
}

TEST_F(TileActions, PraiseMenuOpensOnlyForTheClassHolder) {
    struct Row {
        const char* role;
        const char* progress;
        bool opens;
    };
    for (const Row& row : {Row{"TEACHER", "IN_LESSON", true}, Row{"TUTOR", "IN_LESSON", false},
                           Row{"TUTOR", "AFTER_LESSON", true}, Row{"STUDENT", "IN_LESSON", false}}) {
        SCOPED_TRACE(std::string(row.role) + " " + row.progress);
        setSelf(QString::fromLatin1(row.role), QString::fromLatin1(row.progress));
        CCameraDisplayWidget* t = tile(0, user(QStringLiteral("s3"), QStringLiteral("S")));
        // Calls the slot itself, so the check lies in the slot and not in whether the button can
        // be clicked.
        t->onBtPraiseClicked();
        EXPECT_EQ(t->praisePopup()->isVisible(), row.opens);
    }
}

TEST_F(TileActions, EachThumbPulseGrowsAndShrinksAndDeletesItself) {
    // Two quick praises: the second pulse takes over the icon's geometry,
    // and both pairs of animations are gone once the second has shrunk back.
    setSelf(QStringLiteral("TEACHER"));
    CCameraDisplayWidget* t = tile(0, user(QStringLiteral("s4"), QStringLiteral("S")));
    QPushButton* icon = t->praiseButton()->icon();
    ASSERT_TRUE(icon);
    const QPoint c = icon->geometry().center();
    // The resting rectangle about the icon's centre. With c.x at 20 it covers x 14 to 27, and
    // QRect::center gives (14 + 27) / 2 = 20 again, so a pulse does not shift the icon. Grown by 2
    // on each side it covers 12 to 29, whose centre is still 20.
    const QRect r(c.x() - 6, c.y() - 6, 14, 14);
    t->onPraiseIconAnimation();
    ASSERT_EQ(icon->findChildren<QPropertyAnimation*>().size(), 2);
    // 50 ms falls well inside the 300 ms grow half, so the second pulse meets a running one.
    QTest::qWait(50);
    t->onPraiseIconAnimation();
    const QList<QPropertyAnimation*> pulses = icon->findChildren<QPropertyAnimation*>();
    int running = 0;
    for (QPropertyAnimation* a : pulses) {
        EXPECT_EQ(a->propertyName(), QByteArray("geometry"));
        EXPECT_EQ(a->duration(), 300);
        if (a->state() == QAbstractAnimation::Running) {
            ++running;
            EXPECT_EQ(a->startValue().toRect(), r);
            EXPECT_EQ(a->endValue().toRect(), r.adjusted(-2, -2, 2, 2));
        }
    }
    // Qt stops a running animation when another starts on the same property of the same object, so
    // the first grow no longer counts; the second shrink has yet to start.
    EXPECT_EQ(running, 1);
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] { return icon->findChildren<QPropertyAnimation*>().isEmpty(); }, 5000));
    EXPECT_EQ(icon->geometry(), r);
}

namespace {

// The animations' clock, moved on by hand: a half of a pulse is reached
// however slowly the machine runs.
class HandClock : public QAnimationDriver {
public:
    // Installing replaces the default driver for every animation in the process until the
    // destructor uninstalls it, so an instance should live no longer than the test step it serves.
    HandClock() { install(); }
    ~HandClock() override { uninstall(); }
    qint64 elapsed() const override { return m_ms; }
    void moveOn(int ms) {
        // Time goes on in ticks of 10 ms, 15 of them for 150, and a value such as 155 ends at 160.
        // Events run before each tick, so a start or follow-up that was posted takes effect before
        // the time moves.
        for (int done = 0; done < ms; done += 10) {
            QCoreApplication::processEvents();
            m_ms += 10;
            advance();
        }
    }

private:
    qint64 m_ms = 0;
};

}  // namespace

TEST_F(TileActions, ATileThatGoesDuringAPulseLeavesNoEventBehind) {
    // Stepped down while its thumb pulses: the tile goes in the grow or in
    // the shrink half, and nothing of the pulse is delivered afterwards.
    setSelf(QStringLiteral("TEACHER"));
    // 150 is the middle of the grow half (0 to 300), 450 the middle of the shrink half (300 to
    // 600).
    for (const int at : {150, 450}) {
        SCOPED_TRACE(at);
        HandClock clock;
        CCameraDisplayWidget* t = tile(0, user(QStringLiteral("s5"), QStringLiteral("S")));
        QPushButton* icon = t->praiseButton()->icon();
        ASSERT_TRUE(icon);
        t->onPraiseIconAnimation();
        clock.moveOn(at);
        const QList<QPropertyAnimation*> pair = icon->findChildren<QPropertyAnimation*>();
        // At 450 the finished grow animation is still there too, so index 1 is the shrink half;
        // the index relies on the children being listed in creation order.
        ASSERT_EQ(pair.size(), 2);
        // The grow half runs first, the shrink half after it.
        EXPECT_EQ(pair.at(at < 300 ? 0 : 1)->state(), QAbstractAnimation::Running);
        m_tile.reset();
        // Runs the posted events with the icon already gone; the case has to get through this
        // without one of them reaching it.
        drain();
    }
}
