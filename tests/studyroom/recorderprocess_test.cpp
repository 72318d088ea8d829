// Recorder process control with the built stand-in recorder in the test's
// program folder: start, requests and their answers, quit, the direct quit,
// which processes count as ours, and the stand-in's test-mode scripts.
#include "cktvoobsmanager.h"
#include "harmlessprocess.h"
#include "logcapture.h"
#include "recordertest.h"
#include "session/ktvocore.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QSettings>
#include <QTimer>

#include <memory>

using RecorderTest::Collector;
using RecorderTest::Peer;

namespace {

using RecorderTest::kRecorderExe;
using ProcessFixture = RecorderTest::ProcessFixture;

using RecorderProcess = ProcessFixture;
using RecorderScripted = ProcessFixture;

// "type/requestType/success" of each message, for a failure's message.
QString describe(const Collector& messages) {
    QStringList parts;
    for (const KtVoOBSMessage& m : messages.all)
        parts << QStringLiteral("%1/%2/%3").arg(m.type).arg(m.requestType).arg(m.success);
    return parts.join(QLatin1Char(' '));
}

}  // namespace

TEST_F(RecorderProcess, ReadyThenAnAnswerToEachRequestOnTheGuiThread) {
    ASSERT_FALSE(RecorderTest::installRecorder().isEmpty());
    {
        QSettings s(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
        s.setValue(QStringLiteral("record/compatibility"), 1);
        s.setValue(QStringLiteral("record/mic_denoise"), false);
        s.setValue(QStringLiteral("record/video_fps"), 25);
    }
    KtVoTest::LogCapture log;
    ASSERT_TRUE(startAndWaitReady());
    EXPECT_TRUE(control()->manager()->isStarted());
    EXPECT_TRUE(control()->isProcessRunning(kRecorderExe));
    EXPECT_EQ(log.count(QStringLiteral("start record exe: ")), 1);

    control()->initRecorder(77);
    {
        QSettings s(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
        s.setValue(QStringLiteral("record/mic_denoise"), true);
        s.setValue(QStringLiteral("record/video_fps"), 0);
    }
    control()->initRecorder(78);
    control()->setPreviewWindow(320, 240, 79);
    const QString file = KtVoTest::tempRoot() + QStringLiteral("/2024-01-01/lesson.mp4");
    // The recordings really are made: their folder is there.
    QDir().mkpath(QFileInfo(file).absolutePath());
    control()->startRecord(file);
    control()->stopRecord();
    control()->pauseRecord();
    control()->resumeRecord();
    control()->startPush(QStringLiteral("rtmp://127.0.0.1/live/room?auth=push-secret"), file);
    control()->setMicDevice(QStringLiteral("mic-1"));
    control()->openMic();
    const QVector<int> expected{6, 6, 7, 9, 10, 11, 12, 13, 18, 15};
    ASSERT_TRUE(KtVoTest::waitFor([&] { return responseTypes().size() >= expected.size(); }, 20000))
        << responseTypes().size();
    EXPECT_EQ(responseTypes(), expected);
    for (const KtVoOBSMessage& r : m_messages.ofType(KtVoOBSMessage::Type_Response)) {
        EXPECT_TRUE(r.success) << r.requestType;
        EXPECT_EQ(r.text1, QStringLiteral("ok"));
    }
    ASSERT_TRUE(m_messages.waitFor(KtVoOBSMessage::Type_MicVolume, 2));
    for (const KtVoOBSMessage& v : m_messages.ofType(KtVoOBSMessage::Type_MicVolume))
        EXPECT_LE(v.value1, 255u);
    EXPECT_TRUE(m_messages.allOnGuiThread);
    EXPECT_EQ(m_messages.count(KtVoOBSMessage::Type_Ready), 1);

    const QString recorder = RecorderTest::recorderLog();
    EXPECT_TRUE(recorder.contains(
        QStringLiteral("init: window 77 compatibility 1 denoise 0 options fps=25")));
    EXPECT_TRUE(recorder.contains(
        QStringLiteral("init: window 78 compatibility 1 denoise 1 options null")));
    EXPECT_TRUE(recorder.contains(QStringLiteral("preview: window 79 size 320 x 240")));
    EXPECT_TRUE(recorder.contains(file));
    EXPECT_FALSE(recorder.contains(QStringLiteral("push-secret")));

    ASSERT_TRUE(quitAndWaitGone());
    EXPECT_TRUE(KtVoTest::waitFor(
        [] { return RecorderTest::recorderLog().contains(QStringLiteral("recorder ends with 0")); },
        5000));
    EXPECT_EQ(RecorderTest::recorderLogCount(QStringLiteral("quit asked; leaving")), 1);
}

TEST_F(RecorderProcess, NoProgramOrOneThatCannotRunGivesOneStartFailureAndNoThreads) {
    struct Row {
        const char* what;
        bool fileThere;
        const char* text;
        const char* log;
    } rows[] = {
        {"no program", false, "record exe not exists", "record exe not exists:"},
        {"a file that cannot run", true, "record exe start failed", "record exe start failed"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        if (r.fileThere) {
            QFile file(RecorderTest::recorderInProgramDir());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("not a program");
        }
        m_messages.all.clear();
        KtVoTest::LogCapture log;
        control()->startRecorder();
        KtVoTest::runEventsFor(300);
        ASSERT_EQ(m_messages.all.size(), 1);
        EXPECT_EQ(m_messages.all.first().type, KtVoOBSMessage::Type_StartFailed);
        EXPECT_EQ(m_messages.all.first().text1, QString::fromLatin1(r.text));
        EXPECT_EQ(log.count(QString::fromLatin1(r.log)), 1);
        EXPECT_FALSE(control()->manager()->isStarted());
        EXPECT_EQ(RecorderTest::threadCount(), m_threads);
        // Requests without a link go nowhere.
        control()->openMic();
        KtVoTest::runEventsFor(100);
        EXPECT_EQ(m_messages.all.size(), 1);
    }
}

TEST_F(RecorderProcess, AStartEndsOurRunningRecorderAndNoOtherProgram) {
    ASSERT_FALSE(RecorderTest::installRecorder().isEmpty());
    QProcess earlier;
    ASSERT_TRUE(RecorderTest::startRecorderDirectly(&earlier));
    KtVoTest::HarmlessProcesses elsewhere(KtVoTest::tempRoot() + QStringLiteral("/elsewhere"),
                                          QStringLiteral("KtVoRecord"));
    ASSERT_TRUE(elsewhere.ready());
    QProcess* other = elsewhere.start();
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(KtVoTest::waitFor([] { return control()->isProcessRunning(kRecorderExe); }, 5000));

    ASSERT_TRUE(startAndWaitReady());
    ASSERT_TRUE(ended(&earlier));
    EXPECT_EQ(earlier.exitStatus(), QProcess::CrashExit) << "ended by the start";
    EXPECT_EQ(other->state(), QProcess::Running);
    KtVoTest::runEventsFor(500);
    EXPECT_EQ(m_messages.count(KtVoOBSMessage::Type_Ready), 1) << "only the new recorder's";

    // The same-named program elsewhere is not counted as ours.
    ASSERT_TRUE(quitAndWaitGone());
    EXPECT_EQ(other->state(), QProcess::Running);
    EXPECT_FALSE(control()->isProcessRunning(kRecorderExe));
}

TEST_F(RecorderProcess, ProbeCountsOnlyTheCopyInTheProgramFolder) {
    KtVoTest::HarmlessProcesses ours(KtVoTest::programDir(), QStringLiteral("KtVoRecord"));
    KtVoTest::HarmlessProcesses elsewhere(KtVoTest::tempRoot() + QStringLiteral("/other"),
                                          QStringLiteral("KtVoRecord"));
    ASSERT_TRUE(ours.ready() && elsewhere.ready());
    ASSERT_NE(elsewhere.start(), nullptr);
    EXPECT_FALSE(control()->isProcessRunning(kRecorderExe)) << "another folder's copy";
    ASSERT_NE(ours.start(), nullptr);
    const struct Row {
        QString query;
        bool running;
    } rows[] = {
        {"KtVoRecord.exe", true},  {"KtVoRecord", true},       {"KtVoRecord.EXE", true},
        {"ktvorecord.exe", false}, {"KtVoRecordx.exe", false}, {"../program/KtVoRecord", false},
        {".exe", false},           {QString(), false}};
    for (const Row& row : rows)
        EXPECT_EQ(control()->isProcessRunning(row.query), row.running) << row.query.toStdString();
    EXPECT_TRUE(control()->manager()->killRecordProcess());
    EXPECT_TRUE(KtVoTest::waitFor([] { return !control()->isProcessRunning(kRecorderExe); }, 5000));
}

// The one case that times the quit delay. A start while a quit waits gets a
// recorder and a link of its own: with a link running at the quit, that link
// still ends at its time (its recorder took the quit) and the start follows;
// with none, the quit's end leaves the start's link alone.
TEST_F(RecorderProcess, AStartDuringTheQuitDelayGetsARecorderOfItsOwn) {
    ASSERT_FALSE(RecorderTest::installRecorder().isEmpty());
    const struct Row {
        const char* what;
        bool linkAtTheQuit;
    } rows[] = {{"a link running at the quit", true}, {"no link at the quit", false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        m_messages.all.clear();
        const int left = RecorderTest::recorderLogCount(QStringLiteral("quit asked; leaving"));
        if (r.linkAtTheQuit) ASSERT_TRUE(startAndWaitReady());
        KtVoTest::LogCapture log;
        QElapsedTimer since;
        since.start();
        control()->quitRecorder();
        control()->startRecorder();
        EXPECT_EQ(log.count(QStringLiteral("start record exe;init: true")), r.linkAtTheQuit ? 1 : 0);
        EXPECT_TRUE(control()->manager()->isStarted());
        ASSERT_TRUE(KtVoTest::waitFor(
            [&] { return log.count(QStringLiteral("quit record exe")) > 0; }, 5000));
        EXPECT_GE(since.elapsed(), 950);
        EXPECT_EQ(log.count(QStringLiteral("quit record exe;init: true")), r.linkAtTheQuit ? 1 : 0);

        const int readies = r.linkAtTheQuit ? 2 : 1;
        ASSERT_TRUE(m_messages.waitFor(KtVoOBSMessage::Type_Ready, readies))
            << describe(m_messages).toStdString();
        KtVoTest::runEventsFor(300);
        EXPECT_TRUE(control()->manager()->isStarted());
        EXPECT_EQ(m_messages.count(KtVoOBSMessage::Type_Ready), readies);
        const int answered = m_messages.count(KtVoOBSMessage::Type_Response);
        control()->openMic();
        EXPECT_TRUE(m_messages.waitFor(KtVoOBSMessage::Type_Response, answered + 1))
            << describe(m_messages).toStdString();
        EXPECT_EQ(RecorderTest::recorderLogCount(QStringLiteral("quit asked; leaving")) - left,
                  r.linkAtTheQuit ? 1 : 0);
        ASSERT_TRUE(quitAndWaitGone());
    }
}

TEST_F(RecorderProcess, DirectQuitEndsARecorderOfAnEarlierRun) {
    ASSERT_FALSE(RecorderTest::installRecorder().isEmpty());
    QProcess earlier;
    ASSERT_TRUE(RecorderTest::startRecorderDirectly(&earlier));
    ASSERT_TRUE(KtVoTest::waitFor(
        [] { return RecorderTest::recorderLog().contains(QStringLiteral("blocks up")); }, 5000));
    control()->simpleSendQuitOBSEvent();
    ASSERT_TRUE(ended(&earlier));
    EXPECT_EQ(earlier.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(earlier.exitCode(), 0);
    EXPECT_EQ(RecorderTest::recorderLogCount(QStringLiteral("quit asked; leaving")), 1);
}

TEST_F(RecorderProcess, ALeftoverBlockNeverPassesOnItsOldMessages) {
    ASSERT_FALSE(RecorderTest::installRecorder().isEmpty());
    // What a crashed recorder leaves: its block, with a ready of its time.
    Peer leftover(RecordLink::kRecorderBlockKey);
    ASSERT_TRUE(leftover.create(64 * 1024)) << leftover.errorString().toStdString();
    KtVoRecorder::Message old;
    old.type = KtVoOBSMessage::Type_Ready;
    old.seq = 4242;
    old.createdSecs = QDateTime::currentSecsSinceEpoch() - 100;
    leftover.put(old);
    ASSERT_TRUE(startAndWaitReady());
    KtVoTest::runEventsFor(600);
    ASSERT_EQ(m_messages.count(KtVoOBSMessage::Type_Ready), 1);
    EXPECT_NE(m_messages.ofType(KtVoOBSMessage::Type_Ready).first().seq, 4242u)
        << "the new recorder's, not the old one";
    ASSERT_TRUE(quitAndWaitGone());
}

TEST_F(RecorderProcess, StartAndStopAgainLeaveNoThreadWhileTheGuiKeepsTicking) {
    ASSERT_FALSE(RecorderTest::installRecorder().isEmpty());
    int ticks = 0;
    QTimer gui;
    gui.setInterval(10);
    QObject::connect(&gui, &QTimer::timeout, [&ticks] { ++ticks; });
    gui.start();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const int readyBefore = m_messages.count(KtVoOBSMessage::Type_Ready);
        control()->startRecorder();
        ASSERT_TRUE(m_messages.waitFor(KtVoOBSMessage::Type_Ready, readyBefore + 1));
        ticks = 0;
        QElapsedTimer sending;
        sending.start();
        const int answered = m_messages.count(KtVoOBSMessage::Type_Response);
        for (int i = 0; i < 5; ++i) control()->setMicDevice(QStringLiteral("mic-%1").arg(i));
        ASSERT_TRUE(m_messages.waitFor(KtVoOBSMessage::Type_Response, answered + 5));
        // The link sleeps only on its own threads.
        EXPECT_GE(ticks, int(sending.elapsed() / 10 / 4)) << ticks << " in " << sending.elapsed();
        ASSERT_TRUE(quitAndWaitGone());
    }
}

TEST_F(RecorderScripted, EachScriptedBehaviourReachesTheClient) {
    ASSERT_FALSE(RecorderTest::installRecorder().isEmpty());
    struct Row {
        const char* what;
        const char* script;
        void (*requests)(CKtVoOBSControl*);
        bool (*seen)(const Collector&, const QString& clientLog);
    } rows[] = {
        {"a failing request", "fail 9",
         [](CKtVoOBSControl* c) { c->startRecord(QStringLiteral("/r/a.mp4")); },
         [](const Collector& m, const QString&) {
             const auto r = m.ofType(KtVoOBSMessage::Type_Response);
             return r.size() == 1 && !r[0].success && r[0].requestType == 9 &&
                    r[0].text1 == QStringLiteral("request failed");
         }},
        {"a late answer comes after a later one", "delay 6 800",
         [](CKtVoOBSControl* c) {
             c->initRecorder(1);
             c->setPreviewWindow(1, 1, 1);
         },
         [](const Collector& m, const QString&) {
             const auto r = m.ofType(KtVoOBSMessage::Type_Response);
             return r.size() == 2 && r[0].requestType == 7 && r[1].requestType == 6;
         }},
        {"messages of its own", "send 23\nsend 21\nsend 20", [](CKtVoOBSControl*) {},
         [](const Collector& m, const QString&) {
             return m.count(KtVoOBSMessage::Type_OpenCompatibility) == 1 &&
                    m.count(KtVoOBSMessage::Type_RecordFailed) == 1 &&
                    m.count(KtVoOBSMessage::Type_PushFailed) == 1;
         }},
        {"an unread request is reported once", "unread", [](CKtVoOBSControl* c) { c->openMic(); },
         [](const Collector& m, const QString&) {
             const auto r = m.ofType(KtVoOBSMessage::Type_Response);
             return r.size() == 1 && !r[0].success && r[0].requestType == 15;
         }},
        {"a bad length word", "badlength -1", [](CKtVoOBSControl*) {},
         [](const Collector& m, const QString& log) {
             return m.count(KtVoOBSMessage::Type_NoMessage) == 1 &&
                    m.count(KtVoOBSMessage::Type_Ready) == 0 &&
                    log.count(QStringLiteral("RecordIPCReadThread length word out of range: -1")) ==
                        1;
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const bool unread = QByteArray(r.script) == "unread";
        RecordLink::Timings t = RecordLink::timings();
        // Whole seconds: a limit of 1 could end within a few milliseconds.
        t.unreadLimitSecs = unread ? 2 : 9;
        t.emptyPollLimit = 20;  // a second of silence
        RecordLink::setTimingsForTests(t);
        m_messages.all.clear();
        useScript(QString::fromLatin1(r.script));
        KtVoTest::LogCapture log;
        control()->startRecorder();
        ASSERT_TRUE(control()->manager()->isStarted());
        r.requests(control());
        EXPECT_TRUE(KtVoTest::waitFor([&] { return r.seen(m_messages, log.text()); }, 8000))
            << describe(m_messages).toStdString() << "\n"
            << log.text().toStdString();
        // A stand-in that never reads cannot hear the quit: it is ended.
        ASSERT_TRUE(quitAndWaitGone(unread));
    }
}

TEST_F(RecorderScripted, ASilentRecorderStillCountsUntilItEnds) {
    ASSERT_FALSE(RecorderTest::installRecorder().isEmpty());
    setTimings([](RecordLink::Timings* t) { t->emptyPollLimit = 10; });
    useScript(QStringLiteral("silent\nexitafter 2500 0"));
    control()->startRecorder();
    ASSERT_TRUE(m_messages.waitFor(KtVoOBSMessage::Type_NoMessage));
    EXPECT_TRUE(control()->isProcessRunning(kRecorderExe)) << "quiet, not gone";
    EXPECT_EQ(m_messages.count(KtVoOBSMessage::Type_Ready), 0);
    EXPECT_TRUE(KtVoTest::waitFor([] { return !control()->isProcessRunning(kRecorderExe); }, 10000))
        << "gone after its scripted end";
    EXPECT_TRUE(RecorderTest::recorderLog().contains(QStringLiteral("script: end after 2500 ms")));
}

// Told to quit, a recorder goes quiet and leaves: a silence that falls in the
// quit's delay is no fault to show (the classroom would say the recorder died).
TEST_F(RecorderScripted, ASilenceWhileTheLinkEndsIsNotPassedOn) {
    ASSERT_FALSE(RecorderTest::installRecorder().isEmpty());
    setTimings([](RecordLink::Timings* t) {
        t->emptyPollLimit = 5;  // a second of silence
        t->quitDelayMs = 3000;
    });
    useScript(QStringLiteral("silent"));
    KtVoTest::LogCapture log;
    control()->startRecorder();
    ASSERT_TRUE(control()->manager()->isStarted());
    EXPECT_FALSE(control()->isLinkEnding());
    control()->quitRecorder();
    EXPECT_TRUE(control()->isLinkEnding());
    ASSERT_TRUE(KtVoTest::waitFor([] { return !control()->manager()->isStarted(); }, 10000));
    EXPECT_FALSE(control()->isLinkEnding());
    EXPECT_EQ(m_messages.count(KtVoOBSMessage::Type_NoMessage), 0) << describe(m_messages).toStdString();
    EXPECT_TRUE(log.text().contains(QStringLiteral("recorder silent while its link ends")))
        << log.text().toStdString();
    control()->manager()->killRecordProcess();
    EXPECT_TRUE(KtVoTest::waitFor([] { return !control()->isProcessRunning(kRecorderExe); }, 10000));
}

TEST_F(RecorderScripted, AnEndAtAStepAndAnEndWithoutAClient) {
    ASSERT_FALSE(RecorderTest::installRecorder().isEmpty());
    useScript(QStringLiteral("exit 9 3"));
    ASSERT_TRUE(startAndWaitReady());
    control()->startRecord(QStringLiteral("/r/b.mp4"));
    EXPECT_TRUE(
        KtVoTest::waitFor([] { return !control()->isProcessRunning(kRecorderExe); }, 10000));
    EXPECT_TRUE(RecorderTest::recorderLog().contains(QStringLiteral("script: end on type 9")));
    EXPECT_EQ(m_messages.count(KtVoOBSMessage::Type_Response), 0);
    control()->manager()->finishThreads();

    // Nobody writes to it: it leaves by itself, and its block goes with it.
    QProcess alone;
    ASSERT_TRUE(RecorderTest::startRecorderDirectly(&alone, QStringLiteral("idle 700")));
    ASSERT_TRUE(ended(&alone));
    EXPECT_EQ(alone.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(alone.exitCode(), 0);
    EXPECT_TRUE(RecorderTest::recorderLog().contains(
        QStringLiteral("no client message for 700 ms; leaving")));
    Peer gone(RecordLink::kRecorderBlockKey);
    EXPECT_FALSE(gone.attach());
}

TEST_F(RecorderScripted, TheStandInRefusesDamagedMessagesWithALogLine) {
    ASSERT_FALSE(RecorderTest::installRecorder().isEmpty());
    QProcess recorder;
    ASSERT_TRUE(RecorderTest::startRecorderDirectly(&recorder));
    Peer client(RecordLink::kClientBlockKey);
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] {
            return RecorderTest::recorderLog().contains(QStringLiteral("blocks up")) &&
                   client.attach();
        },
        5000));
    KtVoOBSMessage init;
    init.type = KtVoOBSMessage::Type_Init;
    init.value1 = 5;
    const QByteArray good = init.toBytes();
    QByteArray odd = good;
    odd[40] = '\x03';  // first text count 0xFFFFFF03: odd
    QByteArray shortText = good;
    shortText.replace(37, 4, QByteArray::fromHex("00000010"));
    KtVoOBSMessage unknown;
    unknown.type = 99;
    const QByteArray rows[] = {good.left(20), good + "x", odd, shortText, unknown.toBytes(), good};
    for (const QByteArray& bytes : rows) {
        client.put(bytes);
        ASSERT_TRUE(KtVoTest::waitFor([&] { return client.length() == 0; }, 5000)) << "consumed";
    }
    client.setLength(-1);
    KtVoTest::runEventsFor(600);
    EXPECT_EQ(client.length(), -1) << "left in place";
    const QString log = RecorderTest::recorderLog();
    EXPECT_EQ(log.count(QStringLiteral("unreadable message of")), 4) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("unknown message type 99")), 1);
    EXPECT_EQ(log.count(QStringLiteral("init: window 5 compatibility 0 denoise 0 options null")),
              1);
    EXPECT_EQ(log.count(QStringLiteral("client block length word out of range: -1")), 1);
    client.put(KtVoRecorder::encode([] {
        KtVoRecorder::Message quit;
        quit.type = KtVoOBSMessage::Type_Quit;
        return quit;
    }()));
    ASSERT_TRUE(ended(&recorder));
    EXPECT_EQ(recorder.exitCode(), 0);
}
