// On the shared X server, in real time: the courseware area is recorded by
// the stand-in recorder for about four seconds with a key point and a one
// second pause, the end is accepted, and the file, the dot file and the live
// preview are what a teacher would get. The client side runs as a child on
// Qt's X platform.
#include "recordedmedia.h"
#include "recroomtest.h"

#include "ccoursewarebtn.h"
#include "cpalettewidget.h"
#include "ktmessagebox.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>

namespace {

class RecRoomXvfb : public RecRoomTest::RoomFixture {
protected:
    void SetUp() override {
        if (KtVoTest::childRole().isEmpty()) {
            RecorderTest::ProcessFixture::SetUp();  // the parent only runs the child
            return;
        }
        RoomFixture::SetUp();
    }
    void TearDown() override {
        if (KtVoTest::childRole().isEmpty()) {
            RecorderTest::ProcessFixture::TearDown();
            return;
        }
        RoomFixture::TearDown();
    }
};

}  // namespace

TEST_F(RecRoomXvfb, TheCoursewareAreaIsRecordedMarkedPausedAndEnded) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no DISPLAY: no X server";
    QProcessEnvironment env;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const KtVoTest::ChildResult child = KtVoTest::runChild(
        QStringLiteral("RecRoomXvfb.DISABLED_Child"), QStringLiteral("xvfb"), env, 120000);
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.exitCode, 0) << child.out.toStdString() << child.err.toStdString();
    EXPECT_TRUE(child.out.contains("[  PASSED  ] 1 test")) << child.out.toStdString();
}

TEST_F(RecRoomXvfb, DISABLED_Child) {
    if (KtVoTest::childRole() != QLatin1String("xvfb")) GTEST_SKIP() << "runs as the child";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    open();
    room->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(room.get()));
    confirm();
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return room->recState() == REC_RECORDING; }, 20000));
    ASSERT_TRUE(room->recordFrame() && room->recordFrame()->isVisible());
    const QSize area = room->coursewareContainer()->size();
    // A page of two colours in the recorded area (the test's page is blank).
    QPixmap page(area);
    page.fill(QColor("#2060D0"));
    {
        QPainter p(&page);
        p.fillRect(0, 0, area.width() / 2, area.height(), QColor("#F0C020"));
    }
    auto* picture = new QLabel(room->coursewareContainer());
    picture->setPixmap(page);
    picture->setGeometry(QRect(QPoint(0, 0), area));
    picture->show();
    picture->raise();
    const QString file = room->recordFile();
    const QString folder = room->recordFolder();

    QTest::qWait(1500);
    room->onMarkKeyPoint();
    ASSERT_EQ(room->dotList().size(), 1);
    const int markedAt = room->dotList().first().dotTime;
    QTest::qWait(700);

    // The preview shows the recorder's painting, not one colour.
    DisplayWidget* display = room->operatorBar()->display();
    const QImage shot =
        display->screen()->grabWindow(display->winId(), 0, 0, display->width(), display->height())
            .toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 4)
        for (int x = 0; x < shot.width(); x += 4) colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 1) << "the preview is one colour";
    WidgetTest::keepScreenshot(room->grab().toImage(), QStringLiteral("rec_room.png"));

    // A second document opened from the course list: two tabs beside the
    // recorded area, under its red frame.
    CourseWareInfo& ware = CKtVoCore::instance()->m_courseWareInfo;
    ware.whiteboardType = 1;
    for (const char* id : {"d1", "d2"}) {
        CourseWareForTeacher d;
        d.lesHash = QString::fromLatin1(id);
        d.name = QStringLiteral("讲义") + d.lesHash;
        d.current = true;
        d.currentTime = ware.documents.size() + 1;
        ware.documents << d;
    }
    emit room->paletteWidget()->CoursewareInfoUpdate();
    WidgetTest::flushEvents();
    ASSERT_EQ(room->coursewareButtons().size(), 2);
    const QWidget* content = room->centralWidget();
    const QRect container(content->mapFromGlobal(room->coursewareContainer()->mapToGlobal(QPoint())),
                          room->coursewareContainer()->size());
    for (CCoursewareBtn* tab : room->coursewareButtons()) {
        EXPECT_TRUE(tab->isVisible());
        EXPECT_TRUE(content->rect().contains(tab->geometry()));
        if (container.left() >= tab->width()) EXPECT_LE(tab->geometry().right(), container.left());
        EXPECT_GT(content->children().indexOf(room->recordFrame()), content->children().indexOf(tab));
    }
    EXPECT_TRUE(room->coursewareButtons().value("d2")->activeFlag());
    WidgetTest::keepScreenshot(room->grab().toImage(), QStringLiteral("rec_room_tabs"));

    QTest::mouseClick(room->operatorBar()->pauseButton(), Qt::LeftButton);
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return room->recState() == REC_PAUSED; }, 10000));
    QTest::qWait(1000);
    ASSERT_TRUE(room->alertBox());
    QTest::mouseClick(room->alertBox()->rightButton(), Qt::LeftButton);
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return room->recState() == REC_RECORDING; }, 10000));
    QTest::qWait(1200);

    QSignalSpy quit(room.get(), &CAulinBaseWindow::sigQuitClassroom);
    QTest::mouseClick(room->operatorBar()->stopButton(), Qt::LeftButton);
    ASSERT_TRUE(room->alertBox());
    QTest::mouseClick(room->alertBox()->rightButton(), Qt::LeftButton);
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return quit.count() == 1; }, 20000));
    EXPECT_TRUE(quit.at(0).at(1).toBool());
    endRecorder();

    const RecordedMedia::Probe media = RecordedMedia::probe(file);
    ASSERT_TRUE(media.read) << media.error.toStdString();
    EXPECT_EQ(media.video, QStringLiteral("h264"));
    // H.264 wants even sizes: the area may lose its odd last pixel.
    EXPECT_NEAR(media.width, area.width(), 1);
    EXPECT_NEAR(media.height, area.height(), 1);
    EXPECT_GT(media.seconds, 2.0);
    EXPECT_LT(media.seconds, 5.0);

    QFile dots(folder + QStringLiteral("/dotinfo.json"));
    ASSERT_TRUE(dots.open(QIODevice::ReadOnly));
    const QJsonObject info = QJsonDocument::fromJson(dots.readAll()).object();
    EXPECT_EQ(info.value("lessonId").toString(), QStringLiteral("4321"));
    EXPECT_EQ(info.value("teacherUserId").toInt(), 20001);
    const QJsonArray list = info.value("dotList").toArray();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.at(0).toObject().value("dotType").toString(), QStringLiteral("keyPoint"));
    EXPECT_EQ(list.at(0).toObject().value("dotTime").toInt(), markedAt);
}
