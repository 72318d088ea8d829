// Three row tiles and a wall tile on the shared X server, each showing the
// frame its user's video delivered.
#include "stagetest.h"

#include "cimagewidget.h"
#include "widgettest.h"

#include <QColor>
#include <QImage>
#include <QPainter>

using namespace ClassroomTest;

namespace {

class StageSyncXvfb : public StageFixture {};

// A frame as the media bridge hands it over: the user's colour with a
// lighter band, so that a flat fill would not pass for it.
QImage frame(const QColor& colour) {
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(colour);
    QPainter p(&image);
    p.fillRect(QRect(0, 0, 320, 20), colour.lighter(150));
    return image;
}

bool near(QRgb a, const QColor& b) {
    return qAbs(qRed(a) - b.red()) < 40 && qAbs(qGreen(a) - b.green()) < 40 &&
           qAbs(qBlue(a) - b.blue()) < 40;
}

}  // namespace

TEST_F(StageSyncXvfb, RowAndWallTilesShowTheirFrames) {
    KTVO_ON_X_DISPLAY();
    CKtVoCore::instance()->initAppTheme();
    CAulinMainWindow* w = stageWindow(Role::Teacher);
    w->updateStudentCameras({user("A", "table"), user("B", "table"), user("C", "table"),
                             user("D", "wall", 0, 0, 0.55f, 0.35f, 0.3f, 0.3f)},
                            false, true);
    const struct {
        const char* id;
        QColor colour;
    } users[] = {{"A", QColor(200, 40, 40)},
                 {"B", QColor(40, 170, 60)},
                 {"C", QColor(40, 60, 200)},
                 {"D", QColor(220, 180, 30)}};
    w->show();
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return w->isVisible(); }));
    for (const auto& u : users) {
        CCameraDisplayWidget* tile = w->findStudentCamera(QString::fromLatin1(u.id));
        ASSERT_NE(tile, nullptr);
        tile->renderVideoFrame(tile->userId(), frame(u.colour));
        // Another user's frame leaves the picture alone.
        tile->renderVideoFrame(QStringLiteral("someone else"), frame(Qt::white));
    }
    WidgetTest::flushEvents();
    const QImage shot = w->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const qreal ratio = w->devicePixelRatioF();
    for (const auto& u : users) {
        SCOPED_TRACE(u.id);
        CCameraDisplayWidget* tile = w->findStudentCamera(QString::fromLatin1(u.id));
        EXPECT_TRUE(tile->isVisible());
        // The middle of the tile, above its name bar.
        const QPoint middle = tile->geometry().center() - QPoint(0, tile->height() / 6);
        EXPECT_TRUE(near(shot.pixel(middle * ratio), u.colour))
            << QColor(shot.pixel(middle * ratio)).name().toStdString();
    }
    // The row stands above the courseware, the wall tile on it.
    CCameraDisplayWidget* d = w->findStudentCamera(QStringLiteral("D"));
    EXPECT_TRUE(w->coursewareWidget()->geometry().contains(d->geometry().center()));
    for (const char* id : {"A", "B", "C"})
        EXPECT_LT(w->findStudentCamera(QString::fromLatin1(id))->y(), w->coursewareWidget()->y());
    WidgetTest::keepScreenshot(shot, QStringLiteral("classroom_stage_row_and_wall"));
}
