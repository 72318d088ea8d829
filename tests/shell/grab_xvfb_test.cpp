// Grabs into the grab folder on a real X display: by window id, the fall-back
// to the screen area when the window cannot be grabbed by its id, and the
// lesson mark that deletes a refused grab.
#include "api/ktnetworkrequest.h"
#include "httpservice.h"
#include "ktvotest.h"
#include "logcapture.h"
#include "records/courseinfo.h"
#include "screenshot.h"
#include "session/ktvocore.h"
#include "voclientglobal.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>

namespace {

QStringList grabbedFiles() {
    return QDir(VoClientGlobal::grabWindowDir()).entryList(QDir::Files);
}

// "MMddhhmmsszzz.png" of a local time no earlier than `before` (same year).
void expectStampedName(const QString& path, const QDateTime& before) {
    const QFileInfo info(path);
    EXPECT_EQ(info.absolutePath(), VoClientGlobal::grabWindowDir());
    ASSERT_TRUE(QRegularExpression(QStringLiteral("^\\d{13}\\.png$")).match(info.fileName()).hasMatch())
        << info.fileName().toStdString();
    QDateTime stamp = QDateTime::fromString(QString::number(before.date().year()) + info.completeBaseName(),
                                            QStringLiteral("yyyyMMddhhmmsszzz"));
    ASSERT_TRUE(stamp.isValid()) << info.fileName().toStdString();
    EXPECT_GE(stamp.msecsTo(QDateTime::currentDateTime()), 0);
    EXPECT_GE(before.msecsTo(stamp), 0);
}

}  // namespace

TEST(ShellGrabXvfb, GrabWritesAStampedPngOfTheWindow) {
    KTVO_ON_X_DISPLAY();
    std::unique_ptr<QWidget> window(WidgetTest::showWindow(QRect(40, 40, 320, 200), QStringLiteral("#3366CC")));
    WidgetTest::flushEvents();
    const QDateTime before = QDateTime::currentDateTime();
    const QString path = VoClientGlobal::grabWindowImage(window.get());
    ASSERT_FALSE(path.isEmpty());
    expectStampedName(path, before);
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(320, 200));
    EXPECT_EQ(WidgetTest::colourAt(image, QPoint(160, 100)), "#3366CC");
    EXPECT_EQ(grabbedFiles().size(), 1);
}

TEST(ShellGrabXvfb, AWindowNotGrabbableByItsIdFallsBackToTheScreenArea) {
    KTVO_ON_X_DISPLAY();
    std::unique_ptr<QWidget> below(WidgetTest::showWindow(QRect(60, 60, 240, 160), QStringLiteral("#CC3333")));
    std::unique_ptr<QWidget> window(WidgetTest::showWindow(QRect(60, 60, 240, 160), QStringLiteral("#3333CC")));
    WidgetTest::flushEvents();
    // Another client destroys the window: its id no longer names anything X
    // can copy from, while Qt still holds it.
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(x));
    // Qt may not have sent the window to the server yet: a destroy that
    // came first would leave it to be made and mapped afterwards.
    const auto id = static_cast<xcb_window_t>(window->winId());
    ASSERT_TRUE(WidgetTest::waitUntil([&] {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, id), nullptr), &std::free);
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    })) << "the window was never mapped";
    // Checked: the server has done it before this client goes (requests
    // still unread when a client hangs up may never run).
    xcb_generic_error_t* destroyError = xcb_request_check(x, xcb_destroy_window_checked(x, id));
    EXPECT_EQ(destroyError, nullptr) << "destroy failed: " << int(destroyError->error_code);
    std::free(destroyError);
    xcb_disconnect(x);
    std::string seen;
    ASSERT_TRUE(WidgetTest::waitUntil([&] {
        const QImage screen = ScreenShot::grabScreenRect(QRect(60, 60, 240, 160)).toImage();
        seen = screen.isNull() ? "no picture" : WidgetTest::colourAt(screen, QPoint(120, 80));
        return seen == "#CC3333";
    })) << "the screen shows " << seen;

    KtVoTest::LogCapture log;
    const QString path = VoClientGlobal::grabWindowImage(window.get());
    ASSERT_FALSE(path.isEmpty()) << log.text().toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("screen->grabWindow screen 0 begin"))) << log.text().toStdString();
    const QImage image(path);
    EXPECT_EQ(image.size(), QSize(240, 160));
    // What the screen shows there now: the window below.
    EXPECT_EQ(WidgetTest::colourAt(image, QPoint(120, 80)), "#CC3333");
}

TEST(ShellGrabXvfb, NoWidgetNoFile) {
    KTVO_ON_X_DISPLAY();
    KtVoTest::LogCapture log;
    EXPECT_TRUE(VoClientGlobal::grabWindowImage(nullptr).isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("grab window error: mainWindow is null")));
    EXPECT_TRUE(grabbedFiles().isEmpty());
}

TEST(ShellGrabXvfb, MarkKeepsTheGrabForTheRequestOrDeletesARefusedOne) {
    KTVO_ON_X_DISPLAY();
    std::unique_ptr<QWidget> window(WidgetTest::showWindow(QRect(40, 40, 200, 120), QStringLiteral("#33AA33")));
    CourseInfo course;
    course.lessonId = 77;

    // No service API object: refused, and the picture is gone.
    KtVoTest::LogCapture log;
    EXPECT_FALSE(VoClientGlobal::addMark(window.get(), course, 12));
    EXPECT_TRUE(log.contains(QStringLiteral("add mark error: request addTag failed")));
    EXPECT_TRUE(grabbedFiles().isEmpty());
    EXPECT_FALSE(VoClientGlobal::addMark(nullptr, course, 12));

    // Accepted: the picture stays for the request, which reaches the service.
    KtVoTest::HttpService service;
    ASSERT_TRUE(service.start()) << service.errorString().toStdString();
    CKtVoCore::instance()->m_appConfig.urls.apiUrl = service.baseUrl();
    auto api = std::make_unique<CKtNetworkRequest>(nullptr);
    EXPECT_TRUE(VoClientGlobal::addMark(window.get(), course, 12));
    EXPECT_EQ(grabbedFiles().size(), 1);
    ASSERT_TRUE(service.waitForRequests(1, WidgetTest::scaled(10000)));
    const QJsonObject request = service.requests().first().toObject();
    EXPECT_EQ(request.value("path").toString(), QStringLiteral("/vo-lec/preClass/tag/add"));
}

TEST(ShellGrabXvfb, ScreenAndWidgetGrabs) {
    KTVO_ON_X_DISPLAY();
    std::unique_ptr<QWidget> window(WidgetTest::showWindow(QRect(100, 80, 300, 200), QStringLiteral("#AA8800")));
    WidgetTest::flushEvents();
    const QPixmap area = ScreenShot::grabScreenRect(QRect(100, 80, 300, 200));
    ASSERT_FALSE(area.isNull());
    EXPECT_EQ(area.size(), QSize(300, 200));
    EXPECT_EQ(WidgetTest::colourAt(area.toImage(), QPoint(150, 100)), "#AA8800");
    EXPECT_EQ(ScreenShot::grabAvailableScreen().size(), QGuiApplication::primaryScreen()->availableGeometry().size());
    EXPECT_EQ(ScreenShot::grabWidget(window.get()).size(), QSize(300, 200));
    EXPECT_EQ(ScreenShot::grabWidgetRect(window.get(), QRect(10, 10, 50, 40)).size(), QSize(50, 40));
    EXPECT_TRUE(ScreenShot::grabWidget(nullptr).isNull());
    EXPECT_TRUE(ScreenShot::grabWidgetRect(nullptr, QRect(0, 0, 5, 5)).isNull());
}
