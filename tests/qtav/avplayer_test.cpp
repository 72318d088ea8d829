// The AvPlayer widget through the engine's journal and the widget's signals:
// start-up, play and its settings, the guarded seeks, the stop handling, the
// statuses and where they are set, stalls, errors and the renderer checks.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSignalSpy>

#include <mutex>
#include <thread>

#include "avplayer.h"
#include "config.h"
#include "httpservice.h"
#include "ktvotest.h"
#include "logcapture.h"
#include "mediatest.h"
#include "qtav_testcontrol.h"
#include "qtav_videodecoder.h"
#include "qtav_videorenderer.h"
#include "qtavtest.h"
#include "session/ktvocore.h"
#include "trackreporter.h"

using MediaTest::media;
using MediaTest::waitFor;
using QtAV::TestControl::journal;

namespace {

class AvPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        QtAVTest::resetSettings();
        setWindow(0);
    }
    void TearDown() override {
        m_player.reset();
        QtAVTest::resetSettings();
        setWindow(0);
    }
    static void setWindow(int seconds) {
        CKtVoCore::instance()->m_appConfig.serverConfig.setSeekTimeWin(seconds);
    }
    // A widget whose engine exists (the event loop has run once).
    AvPlayer& ready() {
        m_player = std::make_unique<AvPlayer>(nullptr, 0);
        EXPECT_EQ(m_player->engine(), nullptr);
        EXPECT_TRUE(waitFor([&] { return m_player->engine() != nullptr; }));
        QtAV::TestControl::clearJournal(m_player->engine());
        return *m_player;
    }
    // The duration as the engine would announce it.
    static void announceDuration(AvPlayer& p, qint64 ms) {
        QMetaObject::invokeMethod(p.engine(), "durationChanged", Qt::DirectConnection,
                                  Q_ARG(qint64, ms));
    }
    static QStringList calls(AvPlayer& p, const QString& prefix) {
        return journal(p.engine())
            .filter(QRegularExpression("^" + QRegularExpression::escape(prefix)));
    }
    static QString file(const std::string& path) { return QString::fromStdString(path); }

    std::unique_ptr<AvPlayer> m_player;
};

}  // namespace

TEST_F(AvPlayerTest, EmptyNameChangesNothing) {
    m_player = std::make_unique<AvPlayer>(nullptr, 0);
    m_player->play(QString());
    ASSERT_TRUE(waitFor([&] { return m_player->engine() != nullptr; }));
    m_player->play(QString(""));
    EXPECT_TRUE(m_player->file().isEmpty());
    EXPECT_EQ(m_player->status(), 0);
    EXPECT_TRUE(calls(*m_player, "play(").isEmpty());
    EXPECT_TRUE(calls(*m_player, "stop(").isEmpty());
}

TEST_F(AvPlayerTest, PlaysBeforeReadyKeepOnlyTheLast) {
    m_player = std::make_unique<AvPlayer>(nullptr, 0);
    QSignalSpy readySpy(m_player.get(), &AvPlayer::ready);
    m_player->play(file(media().missing));
    m_player->play(file(media().mjpeg));
    EXPECT_EQ(m_player->status(), 0);
    ASSERT_TRUE(waitFor([&] { return readySpy.count() == 1; }));
    EXPECT_EQ(calls(*m_player, "play("), QStringList{"play(" + file(media().mjpeg) + ")"});
    // Loading, or started already: the engine's start may come in with the
    // same round of events as the ready.
    const int status = m_player->status();
    EXPECT_TRUE(status == 1 || status == 2) << status;
    QCoreApplication::processEvents();
    EXPECT_EQ(calls(*m_player, "play(").size(), 1);
}

TEST_F(AvPlayerTest, SeekValueGuards) {
    struct Row {
        int window;
        qint64 duration;
        qint64 first;
        qint64 second;
        bool secondDone;
    };
    const Row rows[] = {
        {5, 10000, 5000, 8000, false},   // forward inside the window
        {5, 10000, 5000, 2000, true},    // backward
        {5, 20000, 5000, 10000, false},  // the window's edge belongs to it
        {5, 20000, 5000, 10001, true},   // forward past the window
        {0, 10000, 5000, 5001, true},    // no window
        {5, 10000, 5000, 10001, false},  // past the duration
        {5, 10000, 5000, 0, false},
    };
    for (const Row& row : rows) {
        AvPlayer& p = ready();
        setWindow(row.window);
        p.seekValue(row.first);
        EXPECT_TRUE(calls(p, "seek(").isEmpty()) << "duration 0 refuses every seek";
        announceDuration(p, row.duration);
        ASSERT_EQ(p.duration(), row.duration);
        p.seekValue(row.first);
        p.seekValue(row.second);
        QStringList expected{"setSeekType(1)", QString("seek(%1)").arg(row.first)};
        if (row.secondDone) expected << "setSeekType(1)" << QString("seek(%1)").arg(row.second);
        EXPECT_EQ(journal(p.engine()), expected) << row.window << " " << row.second;
        EXPECT_EQ(p.lastSeekValue(), row.secondDone ? row.second : row.first);
        EXPECT_EQ(p.seekTarget(), row.secondDone ? row.second : row.first);
    }
}

TEST_F(AvPlayerTest, NonPositiveDurationsKeepTheLastOne) {
    AvPlayer& p = ready();
    announceDuration(p, 4200);
    announceDuration(p, 0);
    announceDuration(p, -5);
    EXPECT_EQ(p.duration(), 4200);
}

TEST_F(AvPlayerTest, PlayAppliesTheSettingsInOrder) {
    AvPlayer& p = ready();
    Config& c = Config::instance();
    c.setForceFrameRate(12.5);
    c.setAbortOnTimeout(false);
    c.setTimeout(2.5);
    c.setBufferValue(7);
    c.setAvformatOptionsEnabled(true);
    c.setAvformatExtra("rw_timeout=5");
    p.setRepeateMax(2);
    QtAV::TestControl::clearJournal(p.engine());
    const QString name = file(media().mjpeg);
    p.play(name);
    EXPECT_EQ(p.status(), 1);
    EXPECT_EQ(
        journal(p.engine()),
        (QStringList{"stop()", "setFrameRate(12.5)", "setInterruptOnTimeout(false)",
                     "setInterruptTimeout(2500)", "setBufferMode(2)", "setBufferValue(7)",
                     "setRepeat(2)",
                     "setOptionsForFormat(analyzeduration=5000000,probesize=5000000,rw_timeout=5)",
                     "play(" + name + ")"}));
    EXPECT_EQ(p.lastSeekValue(), 0);
    // Disabled options are not applied.
    c.setAvformatOptionsEnabled(false);
    QtAV::TestControl::clearJournal(p.engine());
    p.play(name);
    EXPECT_TRUE(calls(p, "setOptionsForFormat").isEmpty());
}

TEST_F(AvPlayerTest, SettingChangesReachTheEngine) {
    AvPlayer& p = ready();
    Config::instance().setForceFrameRate(30);
    Config::instance().setBufferValue(99);
    EXPECT_EQ(journal(p.engine()), (QStringList{"setFrameRate(30)", "setBufferValue(99)"}));
}

TEST_F(AvPlayerTest, SeekRecordsItsTargetThenTheReachedPosition) {
    AvPlayer& p = ready();
    QSignalSpy started(&p, &AvPlayer::sigAvPlayerStarted);
    p.play(file(media().mp4));
    ASSERT_TRUE(waitFor([&] { return started.count() == 1; }));
    p.OnPaused();
    ASSERT_TRUE(waitFor([&] { return p.isPaused(); }));
    QSignalSpy finished(p.engine(), &QtAV::AVPlayer::seekFinished);
    p.seek(1500);
    EXPECT_EQ(p.lastSeekValue(), 1500);
    EXPECT_EQ(calls(p, "pause("), QStringList{"pause(true,true)"});
    ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));
    EXPECT_EQ(p.lastSeekValue(), int(p.engine()->position()));
    EXPECT_NEAR(p.lastSeekValue(), 1500, 40);
    EXPECT_EQ(calls(p, "setSeekType("), QStringList{"setSeekType(0)"});
}

TEST_F(AvPlayerTest, AStopWhileRepeatingReappliesOnlyThePriority) {
    AvPlayer& p = ready();
    Config::instance().setAvformatOptionsEnabled(true);
    p.setRepeateMax(1);
    p.play(file(media().mjpeg));  // 1 s, played twice
    QtAV::TestControl::clearJournal(p.engine());
    const QString priority = QString("setPriority(%1)").arg(QtAV::VideoDecoder::id("FFmpeg"));
    ASSERT_TRUE(waitFor([&] { return calls(p, "setPriority").size() == 1; }, 15000));
    EXPECT_EQ(journal(p.engine()), QStringList{priority}) << "first run ended, one repeat left";
    ASSERT_TRUE(waitFor([&] { return journal(p.engine()).size() >= 4; }, 15000));
    EXPECT_EQ(journal(p.engine()),
              (QStringList{priority, priority, "setFrameRate(0)",
                           "setOptionsForFormat(analyzeduration=5000000,probesize=5000000)"}));
}

TEST_F(AvPlayerTest, StatusesAndWhereTheStopNoticesRun) {
    AvPlayer& p = ready();
    std::mutex mutex;
    std::vector<std::pair<int, std::thread::id>> seen;
    auto record = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        seen.emplace_back(p.status(), std::this_thread::get_id());
    };
    QObject::connect(&p, &AvPlayer::sigAvPlayerStarted, record);
    QObject::connect(&p, &AvPlayer::sigAvPlayerStopEnterUnload, record);
    QObject::connect(&p, &AvPlayer::sigAvPlayerStopExitUnload, record);
    QSignalSpy first(&p, &AvPlayer::sigAvPlayerShowFirstFrame);
    p.play(file(media().mjpeg));
    EXPECT_EQ(p.status(), 1);
    ASSERT_TRUE(waitFor(
        [&] {
            std::lock_guard<std::mutex> lock(mutex);
            return seen.size() == 3;
        },
        15000));
    EXPECT_EQ(first.count(), 1);
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(seen[0].first, 2);
    EXPECT_EQ(seen[1].first, 3);
    EXPECT_EQ(seen[2].first, 4);
    EXPECT_EQ(seen[0].second, std::this_thread::get_id());
    EXPECT_NE(seen[1].second, std::this_thread::get_id());
    EXPECT_EQ(seen[1].second, seen[2].second);
    EXPECT_EQ(p.status(), 4);
    EXPECT_EQ(p.duration(), 1000);
    EXPECT_EQ(p.file(), file(media().mjpeg));
}

TEST_F(AvPlayerTest, ANewPlayStopsThePreviousFileFirst) {
    AvPlayer& p = ready();
    QSignalSpy started(&p, &AvPlayer::sigAvPlayerStarted);
    std::atomic<int> exits{0};  // emitted on the engine's thread
    QObject::connect(&p, &AvPlayer::sigAvPlayerStopExitUnload, [&] { ++exits; });
    p.play(file(media().mp4));
    ASSERT_TRUE(waitFor([&] { return started.count() == 1; }));
    p.play(file(media().mjpeg));
    ASSERT_TRUE(waitFor([&] { return started.count() == 2; }));
    EXPECT_GE(exits.load(), 1);
    EXPECT_EQ(p.status(), 2);
    p.stopUnload();
    ASSERT_TRUE(waitFor([&] { return p.status() == 4; }));
}

TEST_F(AvPlayerTest, TwoStallsReportTwoEvents) {
    KtVoTest::HttpService tracker;
    ASSERT_TRUE(tracker.start()) << tracker.errorString().toStdString();
    CKtVoCore::instance()->m_appConfig.urls.trackerUrl = tracker.url("/tracker/recordBatch");
    CTrackReporter* reporter = CTrackReporter::instance();
    reporter->init("10001", "");
    AvPlayer& p = ready();
    KtVoTest::LogCapture log;
    QtAV::TestControl::raiseStatus(p.engine(), QtAV::StalledMedia);
    QtAV::TestControl::raiseStatus(p.engine(), QtAV::BufferedMedia);
    QtAV::TestControl::raiseStatus(p.engine(), QtAV::StalledMedia);
    ASSERT_TRUE(waitFor([&] { return log.count("status changed") == 3; }));
    EXPECT_EQ(log.count("\"Stalled\""), 2);
    reporter->flush();
    ASSERT_TRUE(tracker.waitForRequests(1));
    int stalls = 0;
    for (const QJsonValue& r : tracker.requests()) {
        const QJsonArray body =
            QJsonDocument::fromJson(r.toObject().value("body").toString().toUtf8()).array();
        for (const QJsonValue& e : body)
            if (e.toObject().value("eid").toString() == "player_qtav_stalled") ++stalls;
    }
    EXPECT_EQ(stalls, 2);
    reporter->stop();
}

TEST_F(AvPlayerTest, RendererFailuresShowTheirBoxesAndPlayStillWorks) {
    struct Row {
        QtAV::TestControl::RendererFailure failure;
        QStringList boxes;
    };
    const QString critical = QString("QtAV|Video renderer is not availabe on your platform!|%1")
                                 .arg(int(QMessageBox::Critical));
    const QString warning =
        QString("QtAV|Can not use this renderer|%1").arg(int(QMessageBox::Warning));
    const Row rows[] = {
        {QtAV::TestControl::RendererFailure::CreateFails, {critical}},
        {QtAV::TestControl::RendererFailure::NoWidget, {critical, warning}},
    };
    for (const Row& row : rows) {
        QtAV::TestControl::setRendererFailure(row.failure);
        QtAVTest::BoxCloser closer;
        m_player = std::make_unique<AvPlayer>(nullptr, 0);
        QSignalSpy readySpy(m_player.get(), &AvPlayer::ready);
        ASSERT_TRUE(waitFor([&] { return readySpy.count() == 1; }));
        EXPECT_EQ(closer.seen(), row.boxes);
        EXPECT_EQ(m_player->renderer(), nullptr);
        QSignalSpy started(m_player.get(), &AvPlayer::sigAvPlayerStarted);
        m_player->play(file(media().mjpeg));
        ASSERT_TRUE(waitFor([&] { return started.count() == 1; }));
        m_player.reset();
    }
}

TEST_F(AvPlayerTest, ARendererIsSwappedAndTheOldWidgetGoes) {
    AvPlayer& p = ready();
    ASSERT_NE(p.renderer(), nullptr);
    EXPECT_EQ(p.renderer()->id(), QtAV::VideoRendererId_Widget);
    EXPECT_FALSE(p.renderer()->isPreferredPixelFormatForced());
    QPointer<QWidget> old = p.renderer()->widget();
    EXPECT_TRUE(old->hasMouseTracking());
    QtAV::VideoRenderer* gl = QtAV::VideoRenderer::create(QtAV::VideoRendererId_OpenGLWidget);
    ASSERT_NE(gl, nullptr);
    EXPECT_TRUE(p.setRenderer(gl));
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(p.engine()->renderer(), gl);
    EXPECT_TRUE(gl->isPreferredPixelFormatForced());
    EXPECT_EQ(gl->widget()->parentWidget(), &p);
    EXPECT_FALSE(p.setRenderer(nullptr));
    EXPECT_EQ(QtAV::VideoRenderer::create(QtAV::VideoRendererId_XV), nullptr);
}

TEST_F(AvPlayerTest, EngineErrorsAreForwardedWithTheirText) {
    AvPlayer& p = ready();
    QSignalSpy errors(&p, &AvPlayer::sigAvPlayerError);
    QtAV::TestControl::raiseError(p.engine(), "the stream went away");
    ASSERT_TRUE(waitFor([&] { return errors.count() == 1; }));
    EXPECT_EQ(errors.at(0).at(0).toString(), "the stream went away");
    // A real one: a file that is not there.
    p.play(file(media().missing));
    ASSERT_TRUE(waitFor([&] { return errors.count() == 2; }));
    EXPECT_FALSE(errors.at(1).at(0).toString().isEmpty());
    EXPECT_EQ(p.engine()->mediaStatus(), QtAV::InvalidMedia);
}

TEST_F(AvPlayerTest, StatusSlotHeedsOnlyItsEngine) {
    AvPlayer& p = ready();
    KtVoTest::LogCapture log;
    QObject stranger;
    QObject::connect(&stranger, &QObject::objectNameChanged, &p, &AvPlayer::onMediaStatusChanged);
    stranger.setObjectName("x");
    p.onMediaStatusChanged();
    EXPECT_EQ(log.count("invalid sender() "), 2);
    EXPECT_EQ(log.count("status changed"), 0);
}

TEST_F(AvPlayerTest, SlotsWithoutAnEngineDoNothing) {
    m_player = std::make_unique<AvPlayer>(nullptr, 0);
    AvPlayer& p = *m_player;
    p.togglePlayPause();
    p.OnPlay();
    p.OnPaused();
    p.OnTimerRefresh();
    p.stopUnload();
    p.setMute(true);
    p.seek(100);
    p.OnSeekValue();
    p.setRepeateMax(3);
    p.onUserShaderChanged();
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(p.lastSeekValue(), 0);
    ASSERT_TRUE(waitFor([&] { return p.engine() != nullptr; }));
    EXPECT_EQ(p.engine()->repeat(), 0);  // stored, handed over at play
}

TEST_F(AvPlayerTest, ControlSlotsReachTheEngine) {
    AvPlayer& p = ready();
    p.setMute(true);
    p.onSpinBoxChanged(1.5);
    p.repeatAChanged(QTime(0, 0, 1, 250));
    p.repeatBChanged(QTime(0, 1, 0));
    QAction autoClock;
    autoClock.setCheckable(true);
    autoClock.setData(-1);
    p.changeClockType(&autoClock);
    QAction external;
    external.setCheckable(true);
    external.setData(int(QtAV::AVClock::ExternalClock));
    p.changeClockType(&external);
    EXPECT_TRUE(external.isChecked());
    p.OnTimerRefresh();
    p.togglePlayPause();  // nothing to play yet
    EXPECT_EQ(journal(p.engine()),
              (QStringList{"audio.setMute(true)", "setSpeed(1.5)", "setStartPosition(1250)",
                           "setStopPosition(60000)", "masterClock.setClockAuto(true)",
                           "masterClock.setClockAuto(false)", "masterClock.setClockType(1)",
                           "startNotifyTimer()"}));
    EXPECT_TRUE(p.engine()->audio()->isMute());
}

TEST_F(AvPlayerTest, InputStopsAtTheWidget) {
    QWidget parent;
    struct Counter : QObject {
        int events = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonPress) ++events;
            return false;
        }
    } counter;
    AvPlayer* p = new AvPlayer(&parent, 0);
    parent.installEventFilter(&counter);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(p, &key);
    QApplication::sendEvent(p, &press);
    EXPECT_TRUE(key.isAccepted());
    EXPECT_TRUE(press.isAccepted());
    EXPECT_EQ(counter.events, 0);
    p->setCursor(Qt::WaitCursor);
    // A drag: without a button held Qt hands moves only to tracking widgets.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(p, &move);
    EXPECT_EQ(p->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(p->windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(AvPlayerTest, StartResetsTheRegionAndTakesTheEnginesFile) {
    AvPlayer& p = ready();
    p.renderer()->setRegionOfInterest(QRectF(10, 10, 50, 50));
    QSignalSpy started(&p, &AvPlayer::sigAvPlayerStarted);
    p.play(file(media().mp4));
    ASSERT_TRUE(waitFor([&] { return started.count() == 1; }));
    EXPECT_TRUE(p.renderer()->regionOfInterestRect().isEmpty());
    EXPECT_EQ(p.file(), p.engine()->file());
    // A play(QUrl) hands over the decoded text.
    QtAV::TestControl::clearJournal(p.engine());
    p.play(QUrl("http://127.0.0.1:1/a%20b.mp4"));
    EXPECT_EQ(calls(p, "play("), QStringList{"play(http://127.0.0.1:1/a b.mp4)"});
}

TEST_F(AvPlayerTest, ClosingStopsTheEngine) {
    AvPlayer& p = ready();
    p.show();
    p.close();
    EXPECT_EQ(calls(p, "stop("), QStringList{"stop()"});
}

TEST_F(AvPlayerTest, LogsKeepNoCredentialsOfSignedAddresses) {
    AvPlayer& p = ready();
    KtVoTest::LogCapture log;
    announceDuration(p, 10000);
    p.play("http://teacher:pw123@127.0.0.1:1/lesson.mp4?token=s3cret#t=5");
    p.seekValue(4000);
    ASSERT_TRUE(waitFor([&] { return log.contains("into AvPlayer::seekValue, mtime:"); }));
    EXPECT_TRUE(log.contains("127.0.0.1:1/lesson.mp4"));
    EXPECT_FALSE(log.contains("s3cret")) << log.text().toStdString();
    EXPECT_FALSE(log.contains("pw123")) << log.text().toStdString();
    p.stopUnload();
}
