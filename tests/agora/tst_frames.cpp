// The frame observers: the capture path (beauty, background, recording,
// preview rule) and the render path (converters, pool, rotation), with a
// recorder in place of the beauty library.
#include "frametest.h"

#include <QElapsedTimer>

#include <mutex>

#include "logcapture.h"
#include "session/ktvocore.h"

using namespace AgoraTest;
using Frame = agora::media::IVideoFrameObserver::VideoFrame;

namespace {

// Every own or remote picture with its pixels, as it was emitted.
class Pictures : public QObject {
public:
    // The direct connection runs the lambda on whichever thread emits, which may be a capture or
    // render thread of the engine; hence the mutex around both lists. Both are appended under one
    // lock, so the last uid belongs to the last picture.
    Pictures() {
        connect(
            CKtAgoraControl::instance(), &CKtAgoraControl::sigAgoraImageRender, this,
            [this](uint uid, const QImage& image) {
                QMutexLocker lock(&m_mutex);
                m_uids << uid;
                m_images << image;
            },
            Qt::DirectConnection);
    }
    int count() const {
        QMutexLocker lock(&m_mutex);
        return m_images.size();
    }
    // The QImage is returned by value, so the caller can read its pixels after the lock is
    // released. With no picture yet it is a null image, and lastUid() gives 0.
    QImage last() const {
        QMutexLocker lock(&m_mutex);
        return m_images.isEmpty() ? QImage() : m_images.last();
    }
    uint lastUid() const {
        QMutexLocker lock(&m_mutex);
        return m_uids.isEmpty() ? 0 : m_uids.last();
    }

private:
    mutable QMutex m_mutex;
    QList<uint> m_uids;
    QList<QImage> m_images;
};

class FrameObservers : public BridgeTest {
protected:
    // The switches the cases change live in the core, which outlives a case.
    struct Switches {
        bool beauty;
        bool beautyWin;
        bool backgroundWin;
        int processing;
    };
    // The switches are saved before anything here changes them, and TearDown writes them back.
    // virtualBackgroundEnabled is not saved: it is set to false at both ends. Cases therefore
    // start with frame processing allowed by the core, but with no background.
    void SetUp() override {
        BridgeTest::SetUp();
        const AppConfig& c = CKtVoCore::instance()->m_appConfig;
        m_switches = {c.beautyEnabled, c.serverConfig.openBeautyWin,
                      c.serverConfig.openBackgroudWin,
                      CKtVoCore::instance()->m_videoFrameProcessing};
        BeautyRecorder::install();
        AgoraFrameTestAccess::resetObserver();
        CKtVoCore::instance()->m_appConfig.virtualBackgroundEnabled = false;
        CKtVoCore::instance()->m_videoFrameProcessing = 1;
    }
    void TearDown() override {
        BridgeTest::TearDown();
        BeautyRecorder::uninstall();
        AgoraFrameTestAccess::resetObserver();
        AppConfig& c = CKtVoCore::instance()->m_appConfig;
        c.virtualBackgroundEnabled = false;
        c.beautyEnabled = m_switches.beauty;
        c.serverConfig.openBeautyWin = m_switches.beautyWin;
        c.serverConfig.openBackgroudWin = m_switches.backgroundWin;
        CKtVoCore::instance()->m_videoFrameProcessing = m_switches.processing;
    }
    Switches m_switches{};
    static CVideoFrameObserver& video() { return AgoraFrameTestAccess::video(); }
    // Puts the capture path into the background branch directly, without the set-up that
    // onHandleTransForm() runs, so a case can feed single frames to the observer without joining a
    // room.
    static void backgroundOn() {
        AgoraFrameTestAccess::setProcessFrames(true);
        CKtVoCore::instance()->m_appConfig.virtualBackgroundEnabled = true;
        BeautyRecorder::selfDeveloped = true;
    }
    // A member, so it is connected when the fixture is constructed, before SetUp runs, and it
    // starts empty for each case.
    Pictures pictures;
};

}  // namespace

TEST_F(FrameObservers, InvalidCapturedFramesAreUnchangedAndUncounted) {
    AgoraFrameTestAccess::setProcessFrames(true);
    video().setPreviewSelf(true);
    struct Row {
        const char* name;
        int width;
        int height;
        bool nullPlane;
    } rows[] = {{"width 0", 0, 8, false}, {"height -1", 8, -1, false}, {"null plane", 8, 8, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The buffer is a real 8x8 picture and only the frame's header is spoiled, so b.y can
        // still be compared after the call, even in the row with the null plane pointer.
        I420Buffer b(8, 8);
        b.frame.width = row.width;
        b.frame.height = row.height;
        if (row.nullPlane) b.frame.yBuffer = nullptr;
        const std::vector<uchar> before = b.y;
        EXPECT_TRUE(video().onCaptureVideoFrame(b.frame));
        EXPECT_EQ(b.y, before);
        // A refused frame must not advance the counter, which the main-thread check and the
        // first-frames rule depend on. The call still returns true, as for a good frame.
        EXPECT_EQ(AgoraFrameTestAccess::captureCount(), 0);
        EXPECT_EQ(BeautyRecorder::yuvRenders, 0);
        EXPECT_EQ(pictures.count(), 0);
        I420Buffer r(8, 8);
        r.frame.width = row.width;
        r.frame.height = row.height;
        if (row.nullPlane) r.frame.yBuffer = nullptr;
        EXPECT_TRUE(video().onRenderVideoFrame(9, r.frame));
        // A bad size must not leave a converter entry behind in the pool of the render path.
        EXPECT_EQ(AgoraFrameTestAccess::poolSizes(), 0);
    }
}

TEST_F(FrameObservers, SetupFrameProcessingTable) {
    // The two results are independent of each other. Processing needs a non-student, the beauty
    // window and beauty itself; the virtual background needs a non-student, the background switch
    // and a non-empty name. So "beauty off keeps the background" gives false and true, while a
    // student gets neither.
    struct Row {
        const char* name;
        bool student;
        bool beautyWin;
        bool beauty;
        bool backgroundWin;
        const char* background;
        bool processing;
        bool virtualBackground;
    } rows[] = {
        {"teacher with everything on", false, true, true, true, "forest", true, true},
        {"teacher without a background name", false, true, true, true, "", true, false},
        {"background switch off", false, true, true, false, "forest", true, false},
        {"beauty off keeps the background", false, true, false, true, "forest", false, true},
        {"beauty window off", false, false, true, true, "forest", false, true},
        {"teacher with everything off", false, false, false, false, "", false, false},
        {"student with everything on", true, true, true, true, "forest", false, false},
        {"student with beauty only", true, true, true, false, "", false, false},
    };
    CKtVoCore* core = CKtVoCore::instance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        core->m_loginInfo.role =
            row.student ? QStringLiteral("STUDENT") : QStringLiteral("TEACHER");
        core->m_appConfig.serverConfig.openBeautyWin = row.beautyWin;
        core->m_appConfig.beautyEnabled = row.beauty;
        core->m_appConfig.serverConfig.openBackgroudWin = row.backgroundWin;
        BeautyRecorder::backgroundName = QString::fromLatin1(row.background);
        BeautyRecorder::creates = 0;
        // Left over from an earlier set-up: always cleared first.
        core->m_appConfig.virtualBackgroundEnabled = true;
        AgoraFrameTestAccess::setProcessFrames(true);
        facade()->onHandleTransForm();
        EXPECT_EQ(AgoraFrameTestAccess::processFrames(), row.processing);
        EXPECT_EQ(core->m_appConfig.virtualBackgroundEnabled, row.virtualBackground);
        // The beauty object is made only when processing comes out on, and once per set-up; the
        // count is set back to 0 for each row.
        EXPECT_EQ(BeautyRecorder::creates, row.processing ? 1 : 0);
    }
}

TEST_F(FrameObservers, TheSentFrameCarriesTheBackground) {
    CKtVoCore* core = CKtVoCore::instance();
    core->m_appConfig.serverConfig.openBeautyWin = true;
    core->m_appConfig.beautyEnabled = true;
    core->m_appConfig.serverConfig.openBackgroudWin = true;
    BeautyRecorder::backgroundName = QStringLiteral("forest");
    BeautyRecorder::selfDeveloped = true;
    // The engine set-up runs the frame-processing set-up.
    joinAndWait(room(7002, 555));
    ASSERT_TRUE(AgoraFrameTestAccess::processFrames());
    // The capture thread may already have taken the mirror back by now: the
    // engine's journal shows the join turned it on (mirror mode 1, last).
    bool mirrored = false;
    for (const QString& call : engineCalls({"setVideoEncoderConfiguration"}))
        mirrored = mirrored || call.endsWith(",1)");
    ASSERT_TRUE(mirrored) << "the join mirrors the own video";
    // Waiting for three frames gives the capture thread time to pass through the whole path before
    // its results are read.
    ASSERT_TRUE(waitFor([] { return KtRtcTest::sentFrameCount() >= 3; }, 10000));
    EXPECT_TRUE(recorded.waitForText(QStringLiteral("image(555,320x240)")));
    EXPECT_FALSE(AgoraFrameTestAccess::encoderMirror()) << "the frame already carries the mirror";
    EXPECT_GE(BeautyRecorder::rgbaRenders, 1);
    // The composite is beautified as RGBA, so the I420 beauty step must not run on the same frame
    // as well.
    EXPECT_EQ(BeautyRecorder::yuvRenders, 0);

    KtRtcTest::SentFrame sent;
    ASSERT_TRUE(KtRtcTest::lastSentFrame(sent));
    ASSERT_EQ(sent.width, 320);
    ASSERT_EQ(sent.height, 240);
    // I420 stores a full luma plane and two quarter-size chroma planes: 76800 + 19200 + 19200 =
    // 115200 bytes. The plane offsets used below follow from this: u starts at 76800, v another
    // 160 * 120 bytes later.
    ASSERT_EQ(sent.data.size(), size_t(320 * 240 * 3 / 2));
    // Outside the person every pixel is the background's colour.
    const uchar* y = sent.data.data();
    const uchar* u = y + 320 * 240;
    const uchar green = y[0];
    // The points lie near the edges, clear of the person in the middle. Luma is indexed by row
    // times width, so (10, 200) reads byte 200 * 320 + 10 = 64010.
    for (const QPoint& p : {QPoint(0, 0), QPoint(319, 0), QPoint(10, 200), QPoint(300, 230)})
        EXPECT_NEAR(y[p.y() * 320 + p.x()], green, 2) << p.x() << "," << p.y();
    // Neutral chroma is 128, so a blue-difference value under 110 means a colour clearly poor in
    // blue.
    EXPECT_LT(u[0], 110) << "green has little blue";
    // The person is the camera's picture, not the background.
    PvYuv2Image probe;
    QImage picture;
    ConvertData d;
    d.data[0] = const_cast<uchar*>(y);
    d.data[1] = const_cast<uchar*>(u);
    d.data[2] = const_cast<uchar*>(u + 160 * 120);
    d.width = 320;
    d.height = 240;
    ASSERT_TRUE(probe.convertYuvData(d, picture, 0, 0));
    int differing = 0;
    // Samples 10 rows by 14 columns, 140 pixels, around the centre. The background is about green
    // 200 with red 0, so a pixel off by more than 40 in green, or with red above 40, comes from
    // the camera. One such pixel is enough, since the test picture's own colours may resemble the
    // background in places.
    for (int py = 70; py < 170; py += 10)
        for (int px = 90; px < 230; px += 10)
            if (qAbs(qGreen(picture.pixel(px, py)) - 200) > 40 || qRed(picture.pixel(px, py)) > 40)
                ++differing;
    EXPECT_GT(differing, 0) << "the centre is all background";
}

TEST_F(FrameObservers, BackgroundOnAFrameReplacesAllButThePerson) {
    ASSERT_TRUE(facade()->initAgoraSDK(QString::fromLatin1(kAppId), true));
    backgroundOn();
    video().setSelfUid(555);
    // The encoder mirror starts switched on, so finding it off at the end shows that the capture
    // path turned it off while sending the composite.
    AgoraFrameTestAccess::setMirrors(true, true);
    I420Buffer b(320, 240);
    // Paints the middle with luma 200 and leaves 40 around it. After the call the middle must
    // still be near 200, while the corner must have moved more than 30 away from 40.
    b.paintCentre(200, 40);
    ASSERT_TRUE(video().onCaptureVideoFrame(b.frame));
    EXPECT_EQ(BeautyRecorder::backgroundRenders, 1);
    EXPECT_EQ(BeautyRecorder::rgbaRenders, 1);
    EXPECT_EQ(BeautyRecorder::yuvRenders, 0);
    EXPECT_NEAR(b.lumaAt(160, 120), 200, 3);
    EXPECT_NEAR(b.lumaAt(100, 70), 200, 3);
    EXPECT_GT(qAbs(b.lumaAt(10, 10) - 40), 30);
    EXPECT_LT(b.u[0], 110);
    // The own picture is emitted although no preview was asked for: a frame that got its
    // background is shown regardless.
    ASSERT_EQ(pictures.count(), 1);
    EXPECT_EQ(pictures.lastUid(), 555u);
    EXPECT_EQ(pictures.last().size(), QSize(320, 240));
    EXPECT_FALSE(AgoraFrameTestAccess::encoderMirror());

    // A failing background step falls back to plain beauty.
    BeautyRecorder::backgroundFails = true;
    I420Buffer c(320, 240);
    ASSERT_TRUE(video().onCaptureVideoFrame(c.frame));
    // The count was 0 after the first frame, so this 1 belongs to the second frame alone. The
    // picture count stays at 1, because a frame without its background falls under the preview
    // rule and no preview is wanted.
    EXPECT_EQ(BeautyRecorder::yuvRenders, 1);
    EXPECT_EQ(pictures.count(), 1);
}

TEST_F(FrameObservers, PaddedStridesGetPlainBeautyThenThePreviewRule) {
    backgroundOn();
    I420Buffer b(64, 48, 16);
    b.paintCentre(200, 40);
    const std::vector<uchar> before = b.y;
    ASSERT_TRUE(video().onCaptureVideoFrame(b.frame));
    // The background step does run, but its result is not used for a frame with padded rows. Plain
    // beauty follows, and the unchanged luma shows that no composite was copied back.
    EXPECT_EQ(BeautyRecorder::backgroundRenders, 1);
    EXPECT_EQ(BeautyRecorder::yuvRenders, 1);
    EXPECT_EQ(b.y, before);
    EXPECT_EQ(pictures.count(), 0) << "no preview wanted";

    video().setPreviewSelf(true);
    ASSERT_TRUE(video().onCaptureVideoFrame(b.frame));
    ASSERT_EQ(pictures.count(), 1);
    const QImage p = pictures.last();
    EXPECT_EQ(p.size(), QSize(64, 48));
    // The preview is the unchanged camera picture, read through the padding.
    EXPECT_NEAR(qGray(p.pixel(32, 24)), 220, 25);
    EXPECT_LT(qGray(p.pixel(2, 2)), 60);

    // Processing off or the core's switch off: nothing touches the frame.
    BeautyRecorder::yuvRenders = 0;
    // The core's switch alone must stop the beauty step: the background and the observer's own
    // processing flag are still on from the start of the case.
    CKtVoCore::instance()->m_videoFrameProcessing = 0;
    ASSERT_TRUE(video().onCaptureVideoFrame(b.frame));
    EXPECT_EQ(BeautyRecorder::yuvRenders, 0);
}

TEST_F(FrameObservers, RgbaCapturedFrames) {
    backgroundOn();
    video().setSelfUid(7);
    RgbaBuffer b(64, 48, qRgba(200, 10, 10, 255));
    ASSERT_TRUE(video().onCaptureVideoFrame(b.frame));
    EXPECT_EQ(BeautyRecorder::backgroundRenders, 1);
    EXPECT_EQ(BeautyRecorder::rgbaRenders, 1);
    // The background's picture was copied over the frame.
    EXPECT_EQ(b.pixels[0], 0);
    EXPECT_EQ(b.pixels[1], 200);
    // Four bytes per pixel, so the red byte of pixel (32, 24) is at (24 * 64 + 32) * 4 = 6272. It
    // keeps the frame's 200, where the background would have left 0.
    EXPECT_EQ(b.pixels[(24 * 64 + 32) * 4], 200) << "the person stays";
    EXPECT_EQ(pictures.count(), 0);

    // Preview with the mirror: the picture is a mirrored copy.
    CKtVoCore::instance()->m_appConfig.virtualBackgroundEnabled = false;
    AgoraFrameTestAccess::setMirrors(true, false);
    video().setPreviewSelf(true);
    RgbaBuffer m(64, 48, qRgba(10, 10, 10, 255));
    // One marked pixel shows the direction: mirrored in a picture 64 wide, x 0 becomes 63, and the
    // plain 10 takes its old place.
    m.setPixel(0, 0, qRgba(250, 0, 0, 255));
    ASSERT_TRUE(video().onCaptureVideoFrame(m.frame));
    ASSERT_EQ(pictures.count(), 1);
    EXPECT_EQ(pictures.lastUid(), 7u);
    EXPECT_EQ(qRed(pictures.last().pixel(63, 0)), 250);
    EXPECT_EQ(qRed(pictures.last().pixel(0, 0)), 10);
}

TEST_F(FrameObservers, EveryFortyFifthFrameChecksTheMainThread) {
    int frame = 0;
    QList<int> signalled;
    QObject context;
    // The connection is direct, so the lambda runs inside onCaptureVideoFrame() and reads the
    // number of the frame being handled. A queued one would run after the loop, if at all, and see
    // 101.
    QObject::connect(
        facade(), &CKtAgoraControl::sigCheckMainThreadRun, &context, [&] { signalled << frame; },
        Qt::DirectConnection);
    for (frame = 1; frame <= 100; ++frame) {
        // The frames must be valid, since a refused frame is not counted. Of 100 frames the 45th
        // and 90th signal; the next would be the 135th.
        I420Buffer b(16, 16);
        video().onCaptureVideoFrame(b.frame);
    }
    EXPECT_EQ(signalled, (QList<int>{45, 90}));
}

TEST_F(FrameObservers, OnStageWithoutPreviewShowsTheFirst74Frames) {
    AgoraFrameTestAccess::setSelfVideoOn(true);
    // Ten frames move the counter on first, so the reset has something to undo. Without a working
    // reset the run below would end at frame 64 instead of 74.
    for (int i = 0; i < 10; ++i) {
        I420Buffer b(16, 16);
        video().onCaptureVideoFrame(b.frame);
    }
    facade()->resetRenderDataCache();
    EXPECT_EQ(AgoraFrameTestAccess::captureCount(), 0);
    const int earlier = pictures.count();
    QList<int> shown;
    for (int n = 1; n <= 80; ++n) {
        const int before = pictures.count();
        I420Buffer b(16, 16);
        video().onCaptureVideoFrame(b.frame);
        // The picture arrives on this thread before the call returns, so a higher count belongs to
        // frame n.
        if (pictures.count() > before) shown << n;
    }
    // The list holds rising frame numbers without repeats. With 74 entries from 1 to 74 there can
    // be no gap, so the three checks together prove an unbroken run.
    ASSERT_EQ(shown.size(), 74);
    EXPECT_EQ(shown.first(), 1);
    EXPECT_EQ(shown.last(), 74);
    // Off stage nothing is shown at all.
    AgoraFrameTestAccess::setSelfVideoOn(false);
    // The counter is past the limit by now. Resetting it leaves the stage switch as the one reason
    // why the next frame is not shown.
    facade()->resetRenderDataCache();
    I420Buffer b(16, 16);
    video().onCaptureVideoFrame(b.frame);
    EXPECT_EQ(pictures.count(), earlier + 74);
}

TEST_F(FrameObservers, ARemoteFrameOfANewSizeIsDroppedTheNextEmitted) {
    KtVoTest::LogCapture log;
    I420Buffer b(320, 180);
    // The first frame of an unknown size only gets its converters made and is dropped, yet the
    // call returns true. The next frame of that size finds them ready and is emitted.
    ASSERT_TRUE(video().onRenderVideoFrame(42, b.frame));
    EXPECT_EQ(pictures.count(), 0);
    EXPECT_TRUE(log.contains(QStringLiteral("convert image: 320 180")));
    ASSERT_TRUE(video().onRenderVideoFrame(42, b.frame));
    ASSERT_EQ(pictures.count(), 1);
    EXPECT_EQ(pictures.lastUid(), 42u);
    EXPECT_EQ(pictures.last().size(), QSize(320, 180));
    EXPECT_EQ(AgoraFrameTestAccess::poolSizes(), 1);
    // The message is written when the size is first met, so a second one would mean that the
    // converters were made again.
    EXPECT_EQ(log.count(QStringLiteral("convert image:")), 1);
    // The fixed size needs no pool entry and drops nothing.
    I420Buffer s(176, 132);
    ASSERT_TRUE(video().onRenderVideoFrame(43, s.frame));
    EXPECT_EQ(pictures.count(), 2);
    EXPECT_EQ(AgoraFrameTestAccess::poolSizes(), 1);
}

TEST_F(FrameObservers, SmallFramesWithEveryConverterBusyAreDroppedAfterTwoRounds) {
    // Holding all three locks makes each converter for the fixed small size look busy to the
    // render path.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(AgoraFrameTestAccess::smallConverter(i)->tryLock());
    I420Buffer b(176, 132);
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(video().onRenderVideoFrame(5, b.frame));
    const qint64 spent = timer.elapsed();
    EXPECT_EQ(pictures.count(), 0);
    // The lower bound shows that the frame waited for a converter before it was given up, the
    // upper one that the render thread is not held for long. The upper bound is scaled for slow
    // runs, the lower one is not.
    EXPECT_GE(spent, 95);
    EXPECT_LT(spent, scaled(2000));
    // The middle converter is freed while 0 and 2 stay locked, so the search has to go past a busy
    // one to succeed.
    AgoraFrameTestAccess::smallConverter(1)->unlock();
    ASSERT_TRUE(video().onRenderVideoFrame(5, b.frame));
    EXPECT_EQ(pictures.count(), 1);
    AgoraFrameTestAccess::smallConverter(0)->unlock();
    AgoraFrameTestAccess::smallConverter(2)->unlock();
}

TEST_F(FrameObservers, RemoteRgbaFramesAreRotated) {
    // Rotation is clockwise. The 64x32 picture turned by 90 becomes 32x64 and its top-left pixel
    // moves to the top right, x = 32 - 1 = 31. Angles other than 90, 180 and 270, here 45 and -90,
    // leave the picture as it is.
    struct Row {
        int rotation;
        QSize size;
        QPoint marker;  // where the top-left pixel ends up
    } rows[] = {{0, {64, 32}, {0, 0}},    {90, {32, 64}, {31, 0}}, {180, {64, 32}, {63, 31}},
                {270, {32, 64}, {0, 63}}, {45, {64, 32}, {0, 0}},  {-90, {64, 32}, {0, 0}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rotation);
        RgbaBuffer b(64, 32);
        b.setPixel(0, 0, qRgba(250, 0, 0, 255));
        b.frame.rotation = row.rotation;
        const int before = pictures.count();
        ASSERT_TRUE(video().onRenderVideoFrame(8, b.frame));
        // The first RGBA frame is already emitted; the drop on a new size seen with I420 frames
        // does not apply here.
        ASSERT_EQ(pictures.count(), before + 1);
        const QImage p = pictures.last();
        EXPECT_EQ(p.size(), row.size);
        EXPECT_EQ(qRed(p.pixel(row.marker)), 250);
    }
}

TEST_F(FrameObservers, TwoRemoteSizesOnSeveralRenderThreads) {
    // Three threads serve four users, so calls for different users and sizes can overlap in the
    // observer and compete for the same converters.
    KtRtcTest::changeKnobs([](KtRtcTest::Knobs& k) { k.renderThreads = 3; });
    const struct {
        uint uid;
        int width;
        int height;
    } users[] = {{201, 320, 240}, {202, 640, 360}, {203, 320, 240}, {204, 176, 132}};
    QStringList ids;
    for (const auto& u : users) {
        KtRtcTest::RemoteUser remote;
        remote.uid = u.uid;
        remote.width = u.width;
        remote.height = u.height;
        remote.fps = 30;
        KtRtcTest::addRemoteUser(remote);
        ids << QString::number(u.uid) + QStringLiteral(":mv");
    }
    joinAndWait(room(7003, 100));
    QList<KtUserInfo> list;
    for (const QString& id : ids) {
        KtUserInfo info;
        // Cuts the stream id down to the user id: "201:mv" gives "201".
        info.userId = id.section(QLatin1Char(':'), 0, 0);
        info.onMic = true;
        info.onVideo = true;
        list << info;
    }
    facade()->subscribeControl(KtGlobal::SubscribeType::USER_LIST, list);
    for (const auto& u : users) {
        const QString text =
            QStringLiteral("image(%1,%2x%3)").arg(u.uid).arg(u.width).arg(u.height);
        // The text holds both uid and size, so ten pictures are required of each user separately;
        // a user starved of converters, or given another's size, fails here.
        EXPECT_TRUE(waitFor([&] { return recorded.texts().count(text) >= 10; }, 10000))
            << text.toStdString();
    }
    // Users 201 and 203 share the 320x240 entry, 202 adds 640x360, and the fixed size 176x132 of
    // user 204 takes none.
    EXPECT_EQ(AgoraFrameTestAccess::poolSizes(), 2);
}

TEST_F(FrameObservers, CapturedFramesOfTheEngineTable) {
    struct Row {
        const char* name;
        int padding;
        bool rgba;
        bool yuvBeauty;       // plain beauty on the I420 frame
        bool backgroundSent;  // the background reached the sent frame
    } rows[] = {
        {"tight I420", 0, false, false, true},
        {"padded I420 gets plain beauty", 16, false, true, false},
        {"RGBA", 0, true, false, true},
    };
    CKtVoCore* core = CKtVoCore::instance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KtRtcTest::changeKnobs([&](KtRtcTest::Knobs& k) {
            k.captureStridePadding = row.padding;
            k.captureRgba = row.rgba;
        });
        // Installed again for each row, which has to clear the render counts: the RGBA row expects
        // no plain beauty straight after the padded row has caused some.
        BeautyRecorder::install();
        BeautyRecorder::backgroundName = QStringLiteral("forest");
        BeautyRecorder::selfDeveloped = true;
        core->m_appConfig.serverConfig.openBeautyWin = true;
        core->m_appConfig.beautyEnabled = true;
        core->m_appConfig.serverConfig.openBackgroudWin = true;
        core->m_appConfig.videoMirrorEnabled = false;
        // Each round waits for the same text, so a picture left over from the previous round would
        // satisfy the wait at once.
        recorded.clear();
        joinAndWait(room(7004, 556));
        facade()->setPreviewSelf(true);
        ASSERT_TRUE(waitFor([] { return KtRtcTest::sentFrameCount() >= 3; }, 10000));
        EXPECT_TRUE(recorded.waitForText(QStringLiteral("image(556,320x240)")));
        EXPECT_GE(BeautyRecorder::backgroundRenders, 1);
        EXPECT_EQ(BeautyRecorder::yuvRenders > 0, row.yuvBeauty);
        // The composite is beautified before its strides are compared.
        EXPECT_GE(BeautyRecorder::rgbaRenders, 1);
        KtRtcTest::SentFrame sent;
        ASSERT_TRUE(KtRtcTest::lastSentFrame(sent));
        // The recorder's background colour in the corners, as I420 it is
        // what the converter makes of it.
        uchar greenPixels[4 * 4];
        for (int i = 0; i < 4; ++i) {
            greenPixels[i * 4] = 0;
            greenPixels[i * 4 + 1] = 200;
            greenPixels[i * 4 + 2] = 0;
            greenPixels[i * 4 + 3] = 255;
        }
        PvYuv2Image probe;
        ConvertData g;
        // The expected luma and chroma come from the converter itself instead of being written
        // down as numbers, so the I420 rows can be compared exactly.
        ASSERT_TRUE(probe.convertRgbaData(greenPixels, 2, 2, g));
        const uchar* y = sent.data.data();
        const uchar* u = y + 320 * 240;
        const uchar* v = u + 160 * 120;
        // An RGBA frame is judged by the colour bytes of its first pixel. An I420 frame is judged
        // by three corners, with the bottom left at 239 * 320 = 76480, and by the first value of
        // each chroma plane. For the padded row the result must be false.
        const bool green = row.rgba ? sent.data[0] == 0 && sent.data[1] == 200 && sent.data[2] == 0
                                    : y[0] == g.data[0][0] && y[319] == g.data[0][0] &&
                                          y[239 * 320] == g.data[0][0] && u[0] == g.data[1][0] &&
                                          v[0] == g.data[2][0];
        EXPECT_EQ(green, row.backgroundSent);
        // The order matters: the engine's threads call the observer, so it may be reset only after
        // quit() and once they have ended. Draining the events keeps late signals of this round
        // out of the next.
        facade()->quit();
        ASSERT_TRUE(KtRtcTest::waitForEngineThreads(scaled(10000)));
        drainEvents();
        AgoraFrameTestAccess::resetObserver();
    }
}

TEST_F(FrameObservers, AMirroredPreviewTurnsTheEncoderMirrorOn) {
    ASSERT_TRUE(facade()->initAgoraSDK(QString::fromLatin1(kAppId), true));
    // The own video is mirrored but the encoder is not. No background is on, so no composite
    // carries the mirror, and the encoder has to be told once a preview is shown.
    AgoraFrameTestAccess::setMirrors(true, false);
    I420Buffer b(32, 16);
    b.paintCentre(200, 40);
    ASSERT_TRUE(video().onCaptureVideoFrame(b.frame));
    EXPECT_FALSE(AgoraFrameTestAccess::encoderMirror()) << "no preview wanted";
    video().setPreviewSelf(true);
    ASSERT_TRUE(video().onCaptureVideoFrame(b.frame));
    EXPECT_TRUE(AgoraFrameTestAccess::encoderMirror());
    // One picture from two frames: the one captured before the preview was wanted gave none.
    ASSERT_EQ(pictures.count(), 1);
    EXPECT_EQ(pictures.last().size(), QSize(32, 16));
}

namespace {

// The own tile's pictures from a camera whose frames come from an FFmpeg
// input (lavfi's testsrc2, its left half painted green): what a V4L2 camera
// goes through, with pixels to check.
TEST_F(FrameObservers, TheOwnTileShowsAnInputCamerasPictures) {
    const QString ini = KtVoTest::tempRoot() + "/input-camera.ini";
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first section names the camera, the second gives its FFmpeg input under the same key.
    // The file is closed before the engine is pointed to it, so the text is no longer held in a
    // buffer.
    f.write("[video]\ncam-lavfi = Test Source\n[input]\ncam-lavfi = lavfi "
            "testsrc2=size=320x240:rate=15,drawbox=x=0:y=0:w=160:h=240:color=0x20C040:t=fill\n");
    f.close();
    KtRtcTest::changeKnobs([&](KtRtcTest::Knobs& k) { k.deviceFile = ini.toStdString(); });
    CKtVoCore* core = CKtVoCore::instance();
    // Beauty, background and mirror are all off, so the colours and the left-to-right order stay
    // the camera's own; mirrored, the green half would be on the right and the check below would
    // fail.
    core->m_appConfig.beautyEnabled = false;
    core->m_appConfig.serverConfig.openBeautyWin = false;
    core->m_appConfig.serverConfig.openBackgroudWin = false;
    core->m_appConfig.videoMirrorEnabled = false;
    // The engine's capture thread emits while the test reads: a lock the
    // race checker sees (Qt's own is not instrumented).
    std::mutex m;
    QImage own;
    const QMetaObject::Connection c = QObject::connect(
        facade(), &CKtAgoraControl::sigAgoraImageRender, facade(),
        [&](uint uid, const QImage& image) {
            std::lock_guard<std::mutex> lock(m);
            if (uid == 557) own = image;
        },
        Qt::DirectConnection);
    joinAndWait(room(7005, 557));
    facade()->setPreviewSelf(true);
    // Each channel may be off by up to 39, because the painted colour goes through YUV and back
    // before it is read.
    const auto green = [](QRgb c) {
        return qAbs(qRed(c) - 0x20) < 40 && qAbs(qGreen(c) - 0xC0) < 40 && qAbs(qBlue(c) - 0x40) < 40;
    };
    EXPECT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> lock(m);
        // The width is tested first: until a picture arrives own is a null image of width 0, and
        // pixel() must not be asked of it. Of the two points one lies in the green left half, the
        // other in the right.
        return own.width() == 320 && green(own.pixel(40, 120)) && !green(own.pixel(300, 120));
    }, 10000));
    // The lambda refers to the local mutex and image. Disconnecting stops further calls, and the
    // wait for the engine's threads below outlasts one still running, so neither local is used
    // after the case returns.
    QObject::disconnect(c);
    facade()->quit();
    ASSERT_TRUE(KtRtcTest::waitForEngineThreads(scaled(10000)));
    drainEvents();
}

}  // namespace
