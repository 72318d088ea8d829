// The automatic screenshots on the shared X server: with every tile showing
// its first frame the window is grabbed once and queued as a wonderful
// moment, the tiles count once; a praise that asks for a moment takes one.
#include "momentfixture.h"

#include "cbriefcoveredmsgwidget.h"
#include "praiseflights.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPointer>

using namespace MomentTest;

namespace {

class WonderfulMomentXvfb : public MomentFixture {
protected:
    // The jobs queued since `before` (a count of pending jobs).
    static QList<OSSUploadInfo> queuedSince(int before) {
        return UploadQueueTest::pendingUploads().mid(before);
    }
};

}  // namespace

TEST_F(WonderfulMomentXvfb, AllTilesShowingTakeOneGrabAndCountOnce) {
    KTVO_ON_X_DISPLAY();
    CAulinMainWindow* w = windowWithTiles(ClassroomTest::Role::Teacher, {"A", "B", "wD"});
    w->show();
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return w->isVisible(); }));
    showFrames({"A", "B", "wD"});
    WidgetTest::flushEvents();
    const int before = UploadQueueTest::pendingUploads().size();
    clearTracked();
    moment()->onStudentFirstImageDisplay(VoClientGlobal::TABLE, QStringLiteral("B"));

    EXPECT_EQ(trackedIds(), (QStringList{"on_table_auto_screen", "on_wall_auto_screen"}));
    const QList<OSSUploadInfo> queued = queuedSince(before);
    ASSERT_EQ(queued.size(), 1);
    EXPECT_EQ(queued.first().uploadType, int(OSSUploadInfo::UploadType_WonderfulMoment));
    const QString path = queued.first().filePath;
    const QImage picture(path);
    EXPECT_EQ(picture.size(), w->size() * w->devicePixelRatioF()) << path.toStdString();
    const QList<WonderfulMomentEvent> events = moment()->pendingPictures().value(path);
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].type, QStringLiteral("ON_TABLE"));
    EXPECT_EQ(events[0].userIds, (QStringList{"A", "B"}));
    EXPECT_EQ(events[0].userNames, (QStringList{"A", "B"}));
    EXPECT_EQ(events[1].type, QStringLiteral("ON_WALL"));
    EXPECT_EQ(events[1].userIds, QStringList{"wD"});
    for (CCameraDisplayWidget* tile : w->studentCameras()) EXPECT_TRUE(tile->isAutoScreenshotTaken());

    // Later first images add nobody counted already: nothing to report.
    clearTracked();
    moment()->onStudentFirstImageDisplay(VoClientGlobal::WALL, QStringLiteral("wD"));
    EXPECT_TRUE(trackedIds().isEmpty());
    EXPECT_EQ(queuedSince(before).size(), 1);

    // A new student on the row is the next moment's only one.
    w->updateStudentCameras({user("A", "table"), user("B", "table"), user("E", "table"),
                             user("wD", "wall", 0, 0, 0.6f, 0.3f, 0.2f, 0.2f)},
                            false, true);
    showFrames({"E"});
    WidgetTest::flushEvents();
    clearTracked();
    moment()->onStudentFirstImageDisplay(VoClientGlobal::TABLE, QStringLiteral("E"));
    EXPECT_EQ(trackedIds(), QStringList{"on_table_auto_screen"});
    ASSERT_EQ(queuedSince(before).size(), 2);
    const QList<WonderfulMomentEvent> next =
        moment()->pendingPictures().value(queuedSince(before).at(1).filePath);
    ASSERT_EQ(next.size(), 2);
    EXPECT_EQ(next[0].userIds, QStringList{"E"});
    EXPECT_TRUE(next[1].userIds.isEmpty());
    WidgetTest::keepScreenshot(picture, QStringLiteral("wonderful_moment_grab"));
}

TEST_F(WonderfulMomentXvfb, APraiseAskingForAMomentTakesAPicture) {
    KTVO_ON_X_DISPLAY();
    CAulinMainWindow* w = windowWithTiles(ClassroomTest::Role::Teacher, {"s-4", "s-5"});
    w->show();
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return w->isVisible(); }));
    showFrames({"s-4", "s-5"});
    WidgetTest::flushEvents();
    const int before = UploadQueueTest::pendingUploads().size();
    PraiseFlightTarget target;
    target.point = w->mapToGlobal(QPoint(100, 100));
    target.userId = QStringLiteral("s-4");
    QPointer<CBriefCoveredMsgWidget> overlay(PraiseFlights::start(
        w, w->mapToGlobal(QPoint(10, 10)), QStringLiteral("THUMB_UP"), {target}, true));
    ASSERT_FALSE(overlay.isNull());
    QObject::connect(overlay.data(), QOverload<bool>::of(&CBriefCoveredMsgWidget::sigEndPraiseAnimation),
                     w, &CAulinMainWindow::onUpdateUserPraise);
    clearTracked();
    emit overlay->sigEndPraiseAnimation(true);

    EXPECT_EQ(trackedIds(), QStringList{"thumbs_up_auto_screen"});
    const QList<OSSUploadInfo> queued = queuedSince(before);
    ASSERT_EQ(queued.size(), 1);
    EXPECT_EQ(queued.first().uploadType, int(OSSUploadInfo::UploadType_WonderfulMoment));
    EXPECT_FALSE(QImage(queued.first().filePath).isNull());
    const QList<WonderfulMomentEvent> events = moment()->pendingPictures().value(queued.first().filePath);
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].type, QStringLiteral("PRAISE"));
    EXPECT_EQ(events[0].userIds, QStringList{"s-4"});
    EXPECT_TRUE(events[0].userNames.isEmpty());
}
