// The device detect dialog on a real X display, in Chinese: the camera test
// painted by the engine stand-in into the render window over the preview,
// and strokes made with xdotool (a pen moves the system pointer the same
// way) on the tablet page's board. Screenshots in test-output.
#include "chineseonx.h"
#include "detectpagestest.h"

#include "ktvotest.h"
#include "widgettest.h"

#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

namespace {

using namespace DeviceCheckTest;
using WidgetTest::keepScreenshot;

class DetectDialogXvfb : public ChineseOnX<PagesFixture> {};

// How many pixels of the picture differ clearly from white.
int markedPixels(const QImage& picture) {
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 200) ++n;
    return n;
}

bool xdotool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

TEST_F(DetectDialogXvfb, TheCameraTestPaintsThePreviewAndStrokesDrawOnTheBoard) {
    KTVO_ON_X_DISPLAY();
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "no xdotool";
    installTestSound();
    manager().setBroadCastRole(false);
    QWidget host;
    host.setGeometry(20, 20, 900, 640);
    host.show();
    auto* dialog = new FormDeviceDetect(false, &host);
    dialog->move(host.x() + (host.width() - dialog->width()) / 2,
                 host.y() + (host.height() - dialog->height()) / 2);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    dialog->startDetect();
    FormCameraDetect* camera = DetectPagesTestAccess::camera(*dialog);
    QWidget* video = PageAccess::videoWindow(*camera);
    ASSERT_NE(video, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(video));
    // Laid over the preview area, at its place on the screen.
    CImageWidget* area = PageAccess::capture(*camera);
    EXPECT_EQ(video->geometry().topLeft(), area->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(video->size(), area->size());
    QImage preview;
    ASSERT_TRUE(waitFor([&] {
        AgoraTest::drainEvents();
        preview = video->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return markedPixels(preview) > preview.width() * preview.height() / 4;
    }));
    keepScreenshot(preview, QStringLiteral("devicedetect_camera"));

    FormTabletDetect* tablet = DetectPagesTestAccess::tablet(*dialog);
    ASSERT_NE(tablet, nullptr);
    CDrawingBoardWidget* board = PageAccess::board(*tablet);
    const QPoint from = board->mapToGlobal(QPoint(20, 15));
    const QPoint to = board->mapToGlobal(QPoint(220, 40));
    QStringList stroke{"mousemove", QString::number(from.x()), QString::number(from.y()),
                       "mousedown", "1"};
    for (int i = 1; i <= 10; ++i) {
        const QPoint p = from + (to - from) * i / 10;
        stroke << "mousemove" << QString::number(p.x()) << QString::number(p.y());
    }
    stroke << "mouseup" << "1";
    ASSERT_TRUE(xdotool(stroke));
    ASSERT_TRUE(waitFor([&] {
        AgoraTest::drainEvents();
        return !board->shapes().isEmpty() && !board->isDrawing();
    }));
    const QImage drawn = DetectDialogXvfb::shot(board);
    keepScreenshot(DetectDialogXvfb::shot(dialog), QStringLiteral("devicedetect_dialog"));
    EXPECT_GT(markedPixels(drawn.copy(QRect(QPoint(25, 10), QSize(190, 36)))), 40);
    dialog->findChild<QPushButton*>("detected_button")->click();
    delete dialog;
    AgoraTest::drainEvents();
}

}  // namespace
