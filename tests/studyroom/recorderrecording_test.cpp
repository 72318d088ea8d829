// The stand-in recorder's recordings, driven through the client's control:
// H.264 and AAC into the MP4 file, the paused span left out, a stop that
// answers once the file is whole, the push as FLV to a file address, and the
// failures of the file and of the push. Without a window to read it records
// its test pattern.
#include "logcapture.h"
#include "recordedmedia.h"
#include "recordertest.h"
#include "session/ktvocore.h"
#include "../rtcsdk/soundcheck.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSettings>
#include <QTcpServer>

namespace {

class RecorderRecording : public RecorderTest::ProcessFixture {
protected:
    void SetUp() override {
        ProcessFixture::SetUp();
        m_folder = KtVoTest::tempRoot() + QStringLiteral("/records");
        QDir().mkpath(m_folder);
        QSettings s(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
        s.setValue(QStringLiteral("record/video_fps"), 10);
    }

    // Ready, and an init without a window: the test pattern at 10 frames a second.
    bool startWithoutWindow() {
        if (RecorderTest::installRecorder().isEmpty() || !startAndWaitReady()) return false;
        control()->initRecorder(0);
        return waitAnswer(KtVoOBSMessage::Type_Init);
    }
    // The `n`th answer to requests of `type`, once it is in.
    bool waitAnswer(int type, int n = 1) {
        return KtVoTest::waitFor([&] { return answers(type).size() >= n; }, 15000);
    }
    QVector<KtVoOBSMessage> answers(int type) const {
        QVector<KtVoOBSMessage> found;
        for (const KtVoOBSMessage& m : m_messages.ofType(KtVoOBSMessage::Type_Response))
            if (m.requestType == type) found.append(m);
        return found;
    }
    QString file(const char* name) const { return m_folder + QLatin1Char('/') + QLatin1String(name); }

    QString m_folder;
};

constexpr double kSlackSeconds = 0.5;

}  // namespace

TEST_F(RecorderRecording, ThePausedSpanIsLeftOutAndTheStopAnswersOnceTheFileIsWhole) {
    ASSERT_TRUE(startWithoutWindow());
    const QString path = file("paused.mp4");
    // Each step takes effect between its request and its answer: the file
    // holds at least the time from the start's and the resume's answers to
    // the pause's and the stop's requests, at most the time from their
    // requests to those answers (on a loaded machine the answers come late).
    QElapsedTimer clock;
    clock.start();
    const qint64 startAsked = clock.elapsed();
    control()->startRecord(path);
    ASSERT_TRUE(waitAnswer(KtVoOBSMessage::Type_StartRecord));
    const qint64 startAnswered = clock.elapsed();
    EXPECT_TRUE(answers(KtVoOBSMessage::Type_StartRecord).first().success);
    KtVoTest::runEventsFor(1000);
    const qint64 pauseAsked = clock.elapsed();
    control()->pauseRecord();
    ASSERT_TRUE(waitAnswer(KtVoOBSMessage::Type_PauseRecord));
    const qint64 pauseAnswered = clock.elapsed();
    KtVoTest::runEventsFor(1200);
    const qint64 resumeAsked = clock.elapsed();
    control()->resumeRecord();
    ASSERT_TRUE(waitAnswer(KtVoOBSMessage::Type_ResumeRecord));
    const qint64 resumeAnswered = clock.elapsed();
    KtVoTest::runEventsFor(1000);
    const qint64 stopAsked = clock.elapsed();
    control()->stopRecord();
    ASSERT_TRUE(waitAnswer(KtVoOBSMessage::Type_StopRecord));
    const qint64 stopAnswered = clock.elapsed();
    const double least = ((pauseAsked - startAnswered) + (stopAsked - resumeAnswered)) / 1000.0;
    const double most = ((pauseAnswered - startAsked) + (stopAnswered - resumeAsked)) / 1000.0;
    EXPECT_TRUE(answers(KtVoOBSMessage::Type_StopRecord).first().success);

    // Read at once: the answer came after the file was finished.
    const RecordedMedia::Probe media = RecordedMedia::probe(path);
    ASSERT_TRUE(media.read) << media.error.toStdString();
    EXPECT_EQ(media.video, QStringLiteral("h264"));
    EXPECT_EQ(media.audio, QStringLiteral("aac"));
    EXPECT_EQ(media.width, 640);
    EXPECT_EQ(media.height, 360);
    EXPECT_GE(media.seconds, least - kSlackSeconds);
    EXPECT_LE(media.seconds, most + kSlackSeconds);
    EXPECT_GT(RecordedMedia::distinctPictures(path), 1);
    EXPECT_EQ(m_messages.count(KtVoOBSMessage::Type_RecordFailed), 0);
    ASSERT_TRUE(quitAndWaitGone());
}

TEST_F(RecorderRecording, APushToAFileAddressIsTheSameStreamAndAQuitFinishesBoth) {
    ASSERT_TRUE(startWithoutWindow());
    const QString path = file("window.mp4");
    const QString pushed = file("pushed.flv");
    control()->startPush(QStringLiteral("file:") + pushed + QStringLiteral("?sign=abc"), path);
    ASSERT_TRUE(waitAnswer(KtVoOBSMessage::Type_StartPush));
    EXPECT_TRUE(answers(KtVoOBSMessage::Type_StartPush).first().success);
    KtVoTest::runEventsFor(1500);
    // No stop: the quit itself finishes the recording before the recorder leaves.
    ASSERT_TRUE(quitAndWaitGone());
    // A file address names the file with its query.
    const QString pushedFile = pushed + QStringLiteral("?sign=abc");
    const RecordedMedia::Probe record = RecordedMedia::probe(path);
    const RecordedMedia::Probe push = RecordedMedia::probe(pushedFile);
    ASSERT_TRUE(record.read) << record.error.toStdString();
    ASSERT_TRUE(push.read) << push.error.toStdString();
    for (const RecordedMedia::Probe& p : {record, push}) {
        EXPECT_EQ(p.video, QStringLiteral("h264"));
        EXPECT_EQ(p.audio, QStringLiteral("aac"));
        EXPECT_EQ(p.width, 640);
        EXPECT_EQ(p.height, 360);
    }
    EXPECT_GT(record.seconds, 1.0);
    EXPECT_NEAR(push.seconds, record.seconds, kSlackSeconds);
    EXPECT_EQ(m_messages.count(KtVoOBSMessage::Type_PushFailed), 0);
    EXPECT_TRUE(RecorderTest::recorderLog().contains(QStringLiteral("recorder ends with 0")));
    EXPECT_FALSE(RecorderTest::recorderLog().contains(QStringLiteral("sign=")));
}

TEST_F(RecorderRecording, FailuresOfTheFileAndOfThePushAreMessagesOfTheirOwn) {
    // A port nobody listens on.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    struct Row {
        const char* what;
        QString push;  // null: a plain recording
        QString path;
        int failure;   // the message type that follows
        bool answered; // the start's answer
    };
    const Row rows[] = {
        {"push of another scheme", QStringLiteral("http://127.0.0.1:9/live/s?sign=abc"),
         file("http.mp4"), KtVoOBSMessage::Type_PushFailed, true},
        {"push to a closed port",
         QStringLiteral("rtmp://127.0.0.1:%1/live/s?sign=abc").arg(closedPort), file("closed.mp4"),
         KtVoOBSMessage::Type_PushFailed, true},
        {"record file in a folder that cannot be made", QString(),
         QStringLiteral("/proc/ktvo-no-such/record.mp4"), KtVoOBSMessage::Type_RecordFailed, false},
        {"relative record path", QString(), QStringLiteral("relative.mp4"),
         KtVoOBSMessage::Type_RecordFailed, false},
        {"record path through ..", QString(), m_folder + QStringLiteral("/../up.mp4"),
         KtVoOBSMessage::Type_RecordFailed, false},
    };
    ASSERT_TRUE(startWithoutWindow());
    KtVoTest::LogCapture log;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const int type = r.push.isNull() ? KtVoOBSMessage::Type_StartRecord
                                         : KtVoOBSMessage::Type_StartPush;
        const int before = answers(type).size();
        const int failures = m_messages.count(r.failure);
        if (r.push.isNull())
            control()->startRecord(r.path);
        else
            control()->startPush(r.push, r.path);
        ASSERT_TRUE(waitAnswer(type, before + 1));
        EXPECT_EQ(answers(type).last().success, r.answered);
        ASSERT_TRUE(m_messages.waitFor(r.failure, failures + 1));
        const KtVoOBSMessage failure = m_messages.ofType(r.failure).last();
        EXPECT_FALSE(failure.text1.isEmpty());
        if (!r.answered) continue;
        // The recording goes on without its push, and ends whole.
        KtVoTest::runEventsFor(500);
        const int stops = answers(KtVoOBSMessage::Type_StopRecord).size();
        control()->stopRecord();
        ASSERT_TRUE(waitAnswer(KtVoOBSMessage::Type_StopRecord, stops + 1));
        EXPECT_TRUE(answers(KtVoOBSMessage::Type_StopRecord).last().success);
        EXPECT_EQ(RecordedMedia::probe(r.path).video, QStringLiteral("h264"));
    }
    EXPECT_FALSE(QFileInfo::exists(KtVoTest::programDir() + QStringLiteral("/relative.mp4")));
    EXPECT_FALSE(QFileInfo::exists(KtVoTest::tempRoot() + QStringLiteral("/up.mp4")));
    EXPECT_FALSE(log.contains(QStringLiteral("sign=")));
    EXPECT_FALSE(RecorderTest::recorderLog().contains(QStringLiteral("sign=")));
    ASSERT_TRUE(quitAndWaitGone());
}

namespace {

// The same recorder on the private PulseAudio server: its default source is
// the 440 Hz sine, which sends two seconds at a time.
class RecorderRecordingPulse : public RecorderRecording {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            GTEST_SKIP() << "no PULSE_SERVER: runs under CTest's private PulseAudio server";
        RecorderRecording::SetUp();
    }
};

TEST_F(RecorderRecordingPulse, TheRecordingsSoundIsTheMicrophones) {
    ASSERT_TRUE(startWithoutWindow());
    control()->setMicDevice(QStringLiteral("ktvo_sine"));
    ASSERT_TRUE(waitAnswer(KtVoOBSMessage::Type_SetMicDevice));
    const QString path = file("voice.mp4");
    control()->startRecord(path);
    ASSERT_TRUE(waitAnswer(KtVoOBSMessage::Type_StartRecord));
    KtVoTest::runEventsFor(4500);
    control()->stopRecord();
    ASSERT_TRUE(waitAnswer(KtVoOBSMessage::Type_StopRecord));
    EXPECT_TRUE(answers(KtVoOBSMessage::Type_StopRecord).first().success);
    const RecordedMedia::Probe media = RecordedMedia::probe(path);
    ASSERT_TRUE(media.read) << media.error.toStdString();
    EXPECT_EQ(media.audio, QStringLiteral("aac"));
    const std::vector<int16_t> heard = SoundCheck::decodeAudio(path, 44100);
    ASSERT_GT(heard.size(), size_t(44100));
    EXPECT_GT(SoundCheck::peak(heard), 4000);
    EXPECT_NEAR(SoundCheck::toneHz(heard, 44100), 440, 440 * 0.02);
    ASSERT_TRUE(quitAndWaitGone());
}

}  // namespace
