// On the shared X server: a window with a moving picture is recorded and
// pushed by the stand-in recorder to an RTMP receiver (the ffmpeg program on
// the loopback), and the recorder paints its preview window. The client side
// runs as a child on Qt's X platform.
#include "recordedmedia.h"
#include "recordertest.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QTcpServer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// Bands of colour that slide and a dark square that crosses the window.
class MovingPicture : public QWidget {
public:
    MovingPicture() {
        setWindowFlags(Qt::FramelessWindowHint);
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(320, 240);
        m_clock.start();
        connect(&m_timer, &QTimer::timeout, this, [this] { update(); });
        m_timer.start(30);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int t = int(m_clock.elapsed());
        for (int band = 0; band < 8; ++band)
            p.fillRect((band * 40 + t / 10) % 320, 0, 40, 240,
                       QColor::fromHsv((band * 45) % 360, 220, 240));
        p.fillRect((t / 5) % 280, 100, 40, 40, Qt::black);
    }

private:
    QElapsedTimer m_clock;
    QTimer m_timer;
};

bool listening(quint16 port) {
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly)) return false;
    const QByteArray local = QByteArray("0100007F:") + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() > 3 && f.at(1) == local && f.at(3) == "0A") return true;
    }
    return false;
}

class RecorderPushXvfb : public RecorderTest::ProcessFixture {};

}  // namespace

TEST_F(RecorderPushXvfb, AWindowIsRecordedAndPushedToAnRtmpReceiver) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no DISPLAY: no X server";
    QProcessEnvironment env;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const KtVoTest::ChildResult child = KtVoTest::runChild(
        QStringLiteral("RecorderPushXvfb.DISABLED_Child"), QStringLiteral("xvfb"), env, 90000);
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.exitCode, 0) << child.out.toStdString() << child.err.toStdString();
    EXPECT_TRUE(child.out.contains("[  PASSED  ] 1 test")) << child.out.toStdString();
}

TEST_F(RecorderPushXvfb, DISABLED_Child) {
    if (KtVoTest::childRole() != QLatin1String("xvfb")) GTEST_SKIP() << "runs as the child";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_FALSE(RecorderTest::installRecorder().isEmpty());
    MovingPicture window;
    window.move(0, 0);
    window.show();
    QWidget preview;
    preview.setWindowFlags(Qt::FramelessWindowHint);
    preview.setStyleSheet(QStringLiteral("background:#ff00ff;"));
    preview.resize(160, 120);
    preview.move(400, 0);
    preview.show();
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] {
            return window.windowHandle() && window.windowHandle()->isExposed() &&
                   preview.windowHandle() && preview.windowHandle()->isExposed();
        },
        10000));
    // Showing windows starts the platform's own threads: the link's are counted from here.
    m_threads = RecorderTest::threadCount();

    quint16 port = 0;
    {
        QTcpServer free;
        ASSERT_TRUE(free.listen(QHostAddress::LocalHost));
        port = free.serverPort();
    }
    const QString received = KtVoTest::tempRoot() + QStringLiteral("/received.flv");
    QProcess receiver;
    receiver.start(QStringLiteral("/usr/bin/ffmpeg"),
                   {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                    QStringLiteral("-listen"),
                    QStringLiteral("1"), QStringLiteral("-i"),
                    QStringLiteral("rtmp://127.0.0.1:%1/live/s").arg(port), QStringLiteral("-c"),
                    QStringLiteral("copy"), QStringLiteral("-y"), received});
    ASSERT_TRUE(receiver.waitForStarted(KtVoTest::scaledMs(10000)));
    ASSERT_TRUE(KtVoTest::waitFor([&] { return listening(port); }, 10000));

    ASSERT_TRUE(startAndWaitReady());
    const QString record = KtVoTest::tempRoot() + QStringLiteral("/window.mp4");
    control()->initRecorder(uint(window.winId()));
    control()->setPreviewWindow(160, 120, uint(preview.winId()));
    control()->startPush(QStringLiteral("rtmp://127.0.0.1:%1/live/s?sign=abc&t=1").arg(port),
                         record);
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] {
            for (const KtVoOBSMessage& m : m_messages.ofType(KtVoOBSMessage::Type_Response))
                if (m.requestType == KtVoOBSMessage::Type_StartPush) return true;
            return false;
        },
        15000));
    QElapsedTimer pushed;
    pushed.start();
    KtVoTest::runEventsFor(3000);

    // The recorder's preview has the window's picture, not its own background.
    const QImage shot =
        preview.screen()->grabWindow(preview.winId(), 0, 0, 160, 120).toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 4)
        for (int x = 0; x < shot.width(); x += 4) colours.insert(shot.pixel(x, y) | 0xff000000u);
    EXPECT_GT(colours.size(), 4);
    EXPECT_FALSE(colours.contains(qRgb(255, 0, 255)));

    const double seconds = pushed.elapsed() / 1000.0;
    ASSERT_TRUE(quitAndWaitGone());
    ASSERT_TRUE(receiver.state() == QProcess::NotRunning ||
                receiver.waitForFinished(KtVoTest::scaledMs(15000)))
        << receiver.readAllStandardError().toStdString();
    EXPECT_EQ(m_messages.count(KtVoOBSMessage::Type_PushFailed), 0);

    for (const QString& file : {record, received}) {
        SCOPED_TRACE(file.toStdString());
        const RecordedMedia::Probe media = RecordedMedia::probe(file);
        ASSERT_TRUE(media.read) << media.error.toStdString();
        EXPECT_EQ(media.video, QStringLiteral("h264"));
        EXPECT_EQ(media.audio, QStringLiteral("aac"));
        EXPECT_EQ(media.width, 320);
        EXPECT_EQ(media.height, 240);
        EXPECT_NEAR(media.seconds, seconds, 0.5);
        EXPECT_GT(RecordedMedia::distinctPictures(file), 5);
    }
    EXPECT_FALSE(RecorderTest::recorderLog().contains(QStringLiteral("sign=")));
}
