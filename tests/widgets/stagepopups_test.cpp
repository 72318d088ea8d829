// The stage rotation pop-up (interval bounds, signals, tracking of every
// shown state) and the sign-on chart.
#include "autoontablepopupwidget.h"
#include "ktstore.h"
#include "session/ktvocore.h"
#include "signonpopupwidget.h"
#include "trackreporter.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

using WidgetTest::flushEvents;

namespace {

// Tracking events go to the process's store; each case starts and ends empty.
class RotationPopup : public ::testing::Test {
protected:
    // The reporter and the store are shared by the whole process, so leftovers of earlier tests
    // are cleared here; otherwise the event counts below would be off.
    void SetUp() override {
        CTrackReporter::instance()->init(QStringLiteral("vo-test"), QString());
        CTrackReporter::instance()->stop();  // queued only, never sent
        clearStore();
    }
    void TearDown() override {
        clearStore();
        flushEvents();
    }
    static QList<TrackEventNode> events() {
        QList<TrackEventNode> nodes;
        KtStore::instance().takeAll(nodes);
        return nodes;
    }
    static void clearStore() {
        // Removes exactly the rows just read, by their ids, and does not count on the reading
        // itself to empty the store.
        QList<int> ids;
        for (const TrackEventNode& n : events()) ids << n.rowId;
        KtStore::instance().clearNodesByIds(ids, true);
    }
};

}  // namespace

// The step is 5 and the limits are 15 and 100. From 17, minus would give 12 and is held at 15,
// while plus gives 22, so values are not snapped to multiples of 5. A press at a limit changes
// nothing but still emits the signal once.
TEST_F(RotationPopup, IntervalStaysWithinBoundsAndSignalsEveryPress) {
    struct Row {
        int start;
        bool plus;
        int after;
    } rows[] = {
        {15, false, 15}, {100, true, 100}, {17, false, 15}, {17, true, 22}, {50, false, 45}};
    for (const Row& r : rows) {
        CAutoOnTablePopupWidget popup(false, r.start);
        QSignalSpy times(&popup, &CAutoOnTablePopupWidget::sigSetAutoOnTableTime);
        (r.plus ? popup.plusButton() : popup.minusButton())->click();
        EXPECT_EQ(popup.interval(), r.after) << r.start;
        EXPECT_EQ(popup.valueLabel()->text(), QStringLiteral("%1秒").arg(r.after));
        ASSERT_EQ(times.size(), 1) << r.start;
        EXPECT_EQ(times[0][0].toInt(), r.after);
    }
}

TEST_F(RotationPopup, OpeningAndTheSwitchAreTrackedWithTypedParameters) {
    // On the heap, because the pop-up deletes itself once the switch is used; the QPointer shows
    // when that has happened.
    auto* popup = new CAutoOnTablePopupWidget(false, 30);
    QPointer<CAutoOnTablePopupWidget> guard(popup);
    QSignalSpy open(popup, &CAutoOnTablePopupWidget::sigSetAutoOnTableOpen);
    popup->show();
    flushEvents();
    QList<TrackEventNode> nodes = events();
    ASSERT_EQ(nodes.size(), 1);
    // Refers into nodes, so it must not be used after nodes is filled again further down.
    const TrackEvent& first = nodes[0].event;
    EXPECT_EQ(first.eid(), QStringLiteral("xw_ls_zdst"));
    EXPECT_EQ(first.detail().event_large_type, QStringLiteral("0090"));
    // Parameters are strings with their type in front, as in "json_int|30" for the number 30.
    EXPECT_EQ(first.params().value("autoPlaying"), QStringLiteral("jsonbool|false"));
    EXPECT_EQ(first.params().value("open"), QStringLiteral("jsonbool|false"));
    EXPECT_EQ(first.params().value("countTimeConf"), QStringLiteral("json_int|30"));
    EXPECT_TRUE(popup->offKnob()->isVisibleTo(popup));
    EXPECT_FALSE(popup->onKnob()->isVisibleTo(popup));

    popup->plusButton()->click();  // the interval is reported with the next state
    popup->switchButton()->click();
    nodes = events();
    ASSERT_EQ(nodes.size(), 2);
    // The last event carries the state after both clicks: the switch is on and the interval is 30
    // + 5 = 35.
    EXPECT_EQ(nodes[1].event.params().value("open"), QStringLiteral("jsonbool|true"));
    EXPECT_EQ(nodes[1].event.params().value("countTimeConf"), QStringLiteral("json_int|35"));
    ASSERT_EQ(open.size(), 1);
    EXPECT_TRUE(open[0][0].toBool());
    // The deletion only takes effect when events are processed, so the guard is checked
    // afterwards. From here on popup must not be used.
    flushEvents();
    EXPECT_TRUE(guard.isNull()) << "the switch closes the pop-up";
}

// The bars share a height of 60: 7 of 10 gives 42 and the other 3 give 18. An empty share still
// shows 2 px, also with no students at all. With 12 signed on of 10, the bar stops at 60 and the
// unsigned count at 0 instead of -2.
TEST(SignOnPopup, BarsAndCountsFromTheLesson) {
    struct Row {
        int students;
        int signedOn;
        int signedHeight, unsignedHeight;
        int signedCount, unsignedCount;
    } rows[] = {
        {10, 7, 42, 18, 7, 3}, {0, 0, 2, 2, 0, 0}, {10, 12, 60, 2, 12, 0}, {3, 0, 2, 60, 0, 3}};
    for (const Row& r : rows) {
        // The process-wide lesson data, set before the pop-up is built because nothing is passed
        // to it afterwards.
        CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
        course.stuCount = r.students;
        course.signOnCount = r.signedOn;
        CSignOnPopupWidget popup;
        EXPECT_EQ(popup.signedBar()->height(), r.signedHeight) << r.students << "/" << r.signedOn;
        EXPECT_EQ(popup.unsignedBar()->height(), r.unsignedHeight)
            << r.students << "/" << r.signedOn;
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. Both bars stand on
        // y = 135 whatever their height.
        EXPECT_EQ(popup.signedBar()->geometry().bottom() + 1, 135);
        EXPECT_EQ(popup.unsignedBar()->geometry().bottom() + 1, 135);
        EXPECT_EQ(popup.signedCount()->text(), QStringLiteral("%1人").arg(r.signedCount));
        EXPECT_EQ(popup.unsignedCount()->text(), QStringLiteral("%1人").arg(r.unsignedCount));
        // The label starts 20 px above the top of its bar: at 135 - 42 - 20 = 73 for a height of
        // 42.
        EXPECT_EQ(popup.signedCount()->y(), 135 - r.signedHeight - 20);
    }
    // Puts the shared data back to its defaults for the tests that run later.
    CKtVoCore::instance()->m_courseInfo = CourseInfo();
}
