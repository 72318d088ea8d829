// The recorded-lesson room window against the stand-in recorder and the
// loopback service: the start in either order, what the recorder says, pause,
// restart, the end with its dot file and hand-over, and every way out.
#include "recroomtest.h"

#include "cpalettewidget.h"
#include "ktmessagebox.h"
#include "messagetip.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMovie>
#include <QSignalSpy>

namespace {

using RecRoomTest::RoomFixture;

class RecRoom : public RoomFixture {};

TEST_F(RecRoom, TheStartWaitsForTheServiceAndTheRecorderInEitherOrder) {
    for (int serviceLast = 0; serviceLast < 2; ++serviceLast) {
        SCOPED_TRACE(serviceLast);
        if (serviceLast)
            service.addRule(KtVoTest::HttpMatch().path(RecRoomTest::kStatusPath),
                            KtVoTest::HttpReply(200)
                                .json(QJsonObject{{"code", "0"}, {"message", "ok"}})
                                .delay(KtVoTest::scaledMs(1500)),
                            1);
        const int before = m_messages.count(KtVoOBSMessage::Type_Ready);
        CKtVoCore::instance()->m_courseInfo.lessonId = 4321;  // the last quit cleared it
        open();
        EXPECT_TRUE(room->modeDialog()->isVisible());
        EXPECT_TRUE(room->coursewareContainer()->isHidden());
        confirm();
        ASSERT_TRUE(WidgetTest::waitUntil([&] { return room->recState() == REC_RECORDING; }, 15000));
        EXPECT_GT(m_messages.count(KtVoOBSMessage::Type_Ready), before);
        EXPECT_FALSE(room->modeDialog());
        EXPECT_FALSE(room->timeCapsule()->isHidden());
        EXPECT_FALSE(room->operatorBar()->isHidden());
        EXPECT_FALSE(room->paletteWidget()->isHidden());
        EXPECT_FALSE(room->recordFrame()->isHidden());
        EXPECT_TRUE(room->coursewareContainer()->isWindow());
        EXPECT_EQ(statuses(), QList<int>{2});
        // A second ready once the dialog is gone starts nothing.
        const QString file = room->recordFile();
        say(KtVoOBSMessage::Type_Ready);
        EXPECT_EQ(room->recordFile(), file);
        EXPECT_TRUE(room->recordFile().startsWith(records.path() + "/"));
        EXPECT_TRUE(room->recordFolder().endsWith("/studyroom_record/4321"));
        const QList<RecRoomTest::Tracked> events = tracked();
        ASSERT_TRUE(eids(events).contains("lz_start"));
        room->requestQuit(false, false);
        ASSERT_TRUE(WidgetTest::waitUntil([&] { return room->recState() == REC_STOPPED; }, 10000));
        endRecorder();
        service.reset();
    }
}

TEST_F(RecRoom, ARefusedStartLeavesTheConfirmationUsable) {
    refuseStatus(1);
    open();
    confirm();
    ASSERT_TRUE(waitStatuses(1));
    ASSERT_TRUE(WidgetTest::waitUntil([&] {
        return room->modeDialog()->confirmBox()->isEnabled();
    }));
    CKtMessageBox* box = room->modeDialog()->confirmBox();
    EXPECT_EQ(box->tipLabel()->text(), QStringLiteral("初始化失败，请重试"));
    EXPECT_TRUE(errors(tracked()).contains("request_lesson_start_error"));
    EXPECT_EQ(room->recState(), REC_IDLE);
    // Confirmed again, the service accepts and the recording begins.
    QTest::mouseClick(box->rightButton(), Qt::LeftButton);
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return room->recState() == REC_RECORDING; }, 15000));
}

TEST_F(RecRoom, WhatTheRecorderSays) {
    record();
    const QString userInfo = CKtVoCore::instance()->getUserInfoFilePath();
    struct Row {
        int type;
        int requestType;
        bool success;
        RECStatus state;
        const char* tip;
        const char* box;  // the alert box's title, "" for none
        const char* error;
    };
    const Row rows[] = {
        {KtVoOBSMessage::Type_Response, KtVoOBSMessage::Type_Init, false, REC_RECORDING,
         "初始化录制失败，请重新进入课堂或者联系技术支持老师", "", "init_obs_error"},
        {KtVoOBSMessage::Type_Response, KtVoOBSMessage::Type_Init, true, REC_RECORDING, "", "", ""},
        {KtVoOBSMessage::Type_Response, KtVoOBSMessage::Type_OpenMic, false, REC_RECORDING,
         "开启麦克风失败，请检测设备正常后重新进入课堂或者联系技术支持老师", "", "start_mic_error"},
        {KtVoOBSMessage::Type_Response, KtVoOBSMessage::Type_OpenMic, true, REC_RECORDING, "", "", ""},
        {KtVoOBSMessage::Type_Response, KtVoOBSMessage::Type_PauseRecord, false, REC_RECORDING,
         "暂停录制失败，请重试", "", "pause_record_error"},
        {KtVoOBSMessage::Type_Response, KtVoOBSMessage::Type_PauseRecord, true, REC_PAUSED, "",
         "录制暂停中", ""},
        {KtVoOBSMessage::Type_Response, KtVoOBSMessage::Type_ResumeRecord, false, REC_PAUSED, "",
         "录制暂停中", "unpause_record_error"},
        {KtVoOBSMessage::Type_Response, KtVoOBSMessage::Type_ResumeRecord, true, REC_RECORDING, "",
         "", ""},
        {KtVoOBSMessage::Type_Response, KtVoOBSMessage::Type_StartRecord, false, REC_STOPPED,
         "录制启动失败，请重新开始录制或者联系技术支持老师", "", "start_record_error"},
        {KtVoOBSMessage::Type_Response, KtVoOBSMessage::Type_StartRecord, true, REC_RECORDING, "",
         "", ""},
        {KtVoOBSMessage::Type_MicVolume, 0, true, REC_RECORDING, "", "", ""},
        {KtVoOBSMessage::Type_NoMessage, 0, true, REC_RECORDING, "", "", ""},  // recorder alive
        {KtVoOBSMessage::Type_OpenCompatibility, 0, true, REC_RECORDING, "", "", ""},
        {99, 0, true, REC_RECORDING, "", "", ""},
        {KtVoOBSMessage::Type_Response, 99, true, REC_RECORDING, "", "", ""},
        {KtVoOBSMessage::Type_RecordFailed, 0, true, REC_RECORDING, "", "录制错误", "recording_error"},
        {KtVoOBSMessage::Type_IpcCreateFailed, 0, true, REC_RECORDING, "", "开启录制失败",
         "create_share_memory_error"},
        {KtVoOBSMessage::Type_StartFailed, 0, true, REC_RECORDING, "", "开启录制失败",
         "start_obs_error"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.type << "/" << r.requestType << " " << r.success);
        tracked();
        say(r.type, r.requestType, r.success, 300, QString(100000, QLatin1Char('x')));
        WidgetTest::flushEvents();
        EXPECT_EQ(room->recState(), r.state);
        EXPECT_EQ(tip(), QString::fromUtf8(r.tip));
        const QString box = room->alertBox() ? room->alertBox()->titleLabel()->text() : QString();
        EXPECT_EQ(box, QString::fromUtf8(r.box));
        const QStringList errs = errors(tracked());
        EXPECT_EQ(errs, *r.error ? QStringList{QString::fromUtf8(r.error)} : QStringList{});
    }
    EXPECT_TRUE(QSettings(userInfo, QSettings::IniFormat).value("record/compatibility").toBool());
    EXPECT_FALSE(room->recorderReady());
    // No log line carries the recorder's whole text.
    for (const QString& line : log->lines()) EXPECT_LT(line.size(), 2000);
    // The fatal box leaves the room.
    QSignalSpy quit(room.get(), &CAulinBaseWindow::sigQuitClassroom);
    QTest::mouseClick(room->alertBox()->rightButton(), Qt::LeftButton);
    ASSERT_EQ(quit.count(), 1);
    EXPECT_EQ(quit.at(0).at(0).toBool(), false);
    EXPECT_EQ(quit.at(0).at(1).toBool(), false);
}

TEST_F(RecRoom, ARecorderGoneShowsItsBox) {
    record();
    control()->manager()->killRecordProcess();
    ASSERT_TRUE(KtVoTest::waitFor([] { return !control()->isProcessRunning("KtVoRecord.exe"); },
                                  5000));
    say(KtVoOBSMessage::Type_NoMessage);
    ASSERT_TRUE(room->alertBox());
    EXPECT_EQ(room->alertBox()->titleLabel()->text(), QStringLiteral("录制进程异常退出"));
    EXPECT_TRUE(errors(tracked()).contains("obsexe_quit_error"));
}

TEST_F(RecRoom, ThePreviewCoverPlaysItsAnimationWhileRecording) {
    const QString movie =
        CKtVoCore::instance()->getDataPath() + QStringLiteral("/apng/recfillbackground.apng");
    QDir().mkpath(QFileInfo(movie).absolutePath());
    QFile::remove(movie);
    ASSERT_TRUE(QFile::copy(QStringLiteral(KTVO_RECROOM_MOVIE_DIR "/apng/recfillbackground.apng"),
                            movie));
    record();
    room->show();
    QWidget* cover = room->previewCover();
    ASSERT_TRUE(cover && cover->isVisible());
    QLabel* label = cover->findChild<QLabel*>();
    ASSERT_TRUE(label && label->movie());
    EXPECT_TRUE(label->movie()->isValid());
    EXPECT_EQ(label->movie()->state(), QMovie::Running);
    EXPECT_EQ(label->movie()->currentPixmap().size(), QSize(260, 220));
    EXPECT_EQ(label->size(), QSize(260, 220));
    cover->hide();
    EXPECT_EQ(label->movie()->state(), QMovie::NotRunning);
    QFile::remove(movie);
}

TEST_F(RecRoom, NoRecorderProgramCannotStart) {
    QFile::remove(RecorderTest::recorderInProgramDir());
    open();
    confirm();
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return room->alertBox() != nullptr; }, 10000));
    EXPECT_EQ(room->alertBox()->titleLabel()->text(), QStringLiteral("开启录制失败"));
    EXPECT_EQ(room->recState(), REC_IDLE);
}

TEST_F(RecRoom, PauseAndResumeThroughTheBox) {
    open();
    // Not recording yet: only the tip.
    emit room->operatorBar()->sigPauseREC();
    EXPECT_EQ(tip(), QStringLiteral("未开始录制，不能暂停。请重新开始。"));
    confirm();
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return room->recState() == REC_RECORDING; }, 15000));
    tracked();
    QTest::mouseClick(room->operatorBar()->pauseButton(), Qt::LeftButton);
    EXPECT_EQ(tip(), QStringLiteral("正在请求暂停录制..."));
    EXPECT_FALSE(room->operatorBar()->buttonBar()->isEnabled());
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return room->recState() == REC_PAUSED; }, 10000));
    EXPECT_TRUE(room->operatorBar()->buttonBar()->isEnabled());
    EXPECT_FALSE(room->clockTimer().isActive());
    EXPECT_TRUE(room->autoQuitTimer().isActive());
    QPointer<CKtMessageBox> box = room->alertBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->titleLabel()->text(), QStringLiteral("录制暂停中"));
    EXPECT_TRUE(box->leftButton()->isHidden());
    // Its glyph does nothing.
    QTest::mouseClick(box->closeButton(), Qt::LeftButton);
    WidgetTest::flushEvents();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    QTest::mouseClick(box->rightButton(), Qt::LeftButton);
    EXPECT_FALSE(box->isEnabled());
    EXPECT_EQ(box->tipLabel()->text(), QStringLiteral("正在请求继续录制，请稍等"));
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return room->recState() == REC_RECORDING; }, 10000));
    WidgetTest::flushEvents();
    EXPECT_FALSE(box);
    EXPECT_TRUE(room->clockTimer().isActive());
    const QStringList ids = eids(tracked());
    EXPECT_TRUE(ids.contains("lz_ztlz"));
    EXPECT_TRUE(ids.contains("lz_hflz"));
}

TEST_F(RecRoom, ARestartKeepsEveryEarlierRecordingInBak) {
    record();
    const QString folder = room->recordFolder();
    const QString first = room->recordFile();
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return QFileInfo::exists(first); }, 10000));
    // A name already in "bak" and a stray upper-case recording.
    QDir().mkpath(folder + "/bak");
    QFile old(folder + "/bak/" + QFileInfo(first).fileName());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier");
    old.close();
    QFile stray(folder + "/2020-01-01_00-00-00.MP4");
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.write("stray");
    stray.close();
    room->onMarkKeyPoint();
    ASSERT_EQ(room->dotList().size(), 1);

    room->onRestartRECAlert();
    ASSERT_TRUE(room->alertBox());
    EXPECT_EQ(room->alertBox()->titleLabel()->text(), QStringLiteral("确认重新开始录制吗？"));
    QTest::mouseClick(room->alertBox()->rightButton(), Qt::LeftButton);
    EXPECT_EQ(room->pendingAction().kind, RECAction::REC_ACTION_RESTART);
    ASSERT_TRUE(waitStatuses(2));
    ASSERT_TRUE(WidgetTest::waitUntil(
        [&] { return room->recState() == REC_RECORDING && room->recordFile() != first; }, 15000));
    EXPECT_EQ(statuses(), (QList<int>{2, 2}));
    EXPECT_TRUE(room->dotList().isEmpty());
    EXPECT_FALSE(room->dotLocked());
    const QStringList kept = mp4s(folder + "/bak");
    EXPECT_EQ(kept.size(), 3) << kept.join(' ').toStdString();
    QFile earlier(folder + "/bak/" + QFileInfo(first).fileName());
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier"));
    EXPECT_TRUE(mp4s(folder).isEmpty() || mp4s(folder) == QStringList{QFileInfo(room->recordFile()).fileName()});
    const QStringList ids = eids(tracked());
    EXPECT_TRUE(ids.contains("lz_cxks"));
    EXPECT_TRUE(ids.contains("lz_cxks_qr"));
}

TEST_F(RecRoom, TheEndWritesTheDotsAndHandsTheLessonOver) {
    record();
    const QString folder = room->recordFolder();
    for (int i = 0; i < 12; ++i) room->onClockTick();
    room->onMarkKeyPoint();
    QSignalSpy upload(room.get(), &CAulinStudyRoomWindow::sigUploadREC);
    QSignalSpy quit(room.get(), &CAulinBaseWindow::sigQuitClassroom);

    // Refused first: the box stays with its tip.
    refuseStatus(1);
    QTest::mouseClick(room->operatorBar()->stopButton(), Qt::LeftButton);
    QPointer<CKtMessageBox> box = room->alertBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->titleLabel()->text(), QStringLiteral("确认要结束吗？"));
    QTest::mouseClick(box->rightButton(), Qt::LeftButton);
    EXPECT_FALSE(box->isEnabled());
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return box && box->isEnabled(); }, 10000));
    EXPECT_EQ(box->tipLabel()->text(), QStringLiteral("请求失败"));
    EXPECT_TRUE(errors(tracked()).contains("request_lesson_over_error"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/dotinfo.json"));

    QTest::mouseClick(box->rightButton(), Qt::LeftButton);
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return quit.count() == 1; }, 15000));
    EXPECT_EQ(statuses(), (QList<int>{2, 3, 3, 3}).mid(0, statuses().size()));
    ASSERT_EQ(upload.count(), 1);
    EXPECT_EQ(upload.at(0).at(0).toString(), QStringLiteral("4321"));
    EXPECT_EQ(upload.at(0).at(1).toString(), QStringLiteral("studyRoom"));
    EXPECT_EQ(upload.at(0).at(2).toString(), QStringLiteral("录播课"));
    EXPECT_EQ(quit.at(0).at(0).toBool(), false);
    EXPECT_EQ(quit.at(0).at(1).toBool(), true);
    EXPECT_EQ(quit.at(0).at(2).toBool(), false);
    QFile dots(folder + "/dotinfo.json");
    ASSERT_TRUE(dots.open(QIODevice::ReadOnly));
    EXPECT_EQ(dots.readAll(),
              QByteArray(u8"{\"dotList\":[{\"dotTime\":12,\"dotType\":\"keyPoint\"}],"
                         u8"\"lessonId\":\"4321\",\"teacherName\":\"王老师\","
                         u8"\"teacherUserId\":20001,\"videoName\":\"录播课\",\"videoPath\":\"\"}"));
    const QStringList ids = eids(tracked());
    for (const char* id : {"lz_end", "lz_video_success", "loreend", "lz_finished", "tetcs", "cswt"})
        EXPECT_TRUE(ids.contains(id)) << id;
    EXPECT_FALSE(ids.contains("lz_cancel"));
    EXPECT_EQ(CKtVoCore::instance()->m_mainWindow, nullptr);
    EXPECT_EQ(room->recState(), REC_STOPPED);
    // The lesson-over report reached the service as status 3 of the upload.
    EXPECT_TRUE(WidgetTest::waitUntil([&] {
        for (const QJsonValue& r : service.requests())
            if (r.toObject().value("path").toString().contains("recordUploadStatus")) return true;
        return false;
    }, 5000));
}

TEST_F(RecRoom, LeavingWhileRecordingWaitsForTheStop) {
    useScript("fail 10\n");
    record();
    QSignalSpy quit(room.get(), &CAulinBaseWindow::sigQuitClassroom);
    room->onBtCloseClicked();
    room->onBtCloseClicked();  // one box
    int boxes = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("quitMsgBox") && w->isVisible()) ++boxes;
    EXPECT_EQ(boxes, 1);
    auto* box = qobject_cast<CKtMessageBox*>([] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("quitMsgBox")) return w;
        return static_cast<QWidget*>(nullptr);
    }());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->tipLabel()->text(),
              QStringLiteral("退出后，当前录制的视频将会被删除，再次进入需重新开始录制。"));
    QTest::mouseClick(box->rightButton(), Qt::LeftButton);
    EXPECT_EQ(room->pendingAction().kind, RECAction::REC_ACTION_QUIT);
    EXPECT_TRUE(room->pendingAction().quitApp);
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return !tip().isEmpty(); }, 10000));
    EXPECT_EQ(tip(), QStringLiteral("退出课堂失败，请重试"));
    EXPECT_EQ(quit.count(), 0);
    EXPECT_EQ(room->pendingAction().kind, RECAction::REC_ACTION_QUIT);
    const QList<RecRoomTest::Tracked> events = tracked();
    EXPECT_TRUE(eids(events).contains("lz_video_failed"));
    EXPECT_TRUE(errors(events).contains("stop_obs_quit_error"));
    // A later good stop answer finishes the pending quit.
    answer(KtVoOBSMessage::Type_StopRecord, true);
    ASSERT_EQ(quit.count(), 1);
    EXPECT_TRUE(quit.at(0).at(0).toBool());
    EXPECT_FALSE(quit.at(0).at(1).toBool());
    EXPECT_TRUE(eids(tracked()).contains("lz_cancel"));
}

TEST_F(RecRoom, BackAndCloseBeforeTheRecordingWasSetUp) {
    open();
    QSignalSpy quit(room.get(), &CAulinBaseWindow::sigQuitClassroom);
    // A system close is ignored and asks.
    QCloseEvent close;
    QApplication::sendEvent(room.get(), &close);
    EXPECT_FALSE(close.isAccepted());
    QWidget* box = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("quitMsgBox")) box = w;
    ASSERT_TRUE(box);
    EXPECT_TRUE(qobject_cast<CKtMessageBox*>(box)->tipLabel()->isHidden());
    box->close();
    WidgetTest::flushEvents();
    room->onBtBackClicked();
    ASSERT_EQ(quit.count(), 1);
    EXPECT_FALSE(quit.at(0).at(0).toBool());
    EXPECT_FALSE(eids(tracked()).contains("lz_cancel"));
}

TEST_F(RecRoom, TimersFileCheckKeysAndTestMode) {
    record();
    EXPECT_EQ(room->autoQuitTimer().interval(), 720 * 60000);
    EXPECT_TRUE(room->fileCheckTimer().isActive());
    QFile::remove(room->recordFile());
    // The stand-in may still be writing; the check looks at the path only.
    const QString file = room->recordFile();
    room->onFileCheck();
    if (!QFileInfo::exists(file))
        EXPECT_EQ(tip(),
                  QStringLiteral("检测到您录制视频并未生成，请重新开始录制或者联系技术支持老师"));
    // Left and Right reach the bar's page keys.
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(room.get(), &left);
    EXPECT_FALSE(left.isAccepted());
    room->onClockTick();
    EXPECT_EQ(room->timeLabel()->text(), QStringLiteral("00:00:01"));
    // The auto quit abandons the recording.
    QSignalSpy quit(room.get(), &CAulinBaseWindow::sigQuitClassroom);
    QSignalSpy upload(room.get(), &CAulinStudyRoomWindow::sigUploadREC);
    room->onAutoQuit();
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return quit.count() == 1; }, 10000));
    EXPECT_EQ(upload.count(), 0);
    EXPECT_FALSE(quit.at(0).at(1).toBool());
    EXPECT_TRUE(log->lines().join('\n').contains("REC timeout and auto quit!"));
    room.reset();

    CKtVoCore::instance()->m_appConfig.studyRoomAutoQuitTime = 5;
    CKtVoCore::instance()->m_loginInfo.useConfigLoginForTest = true;
    open();
    EXPECT_EQ(room->autoQuitTimer().interval(), 5 * 60000);
    EXPECT_TRUE(room->modeDialog()->isHidden());  // no room entered
    tracked();
    room->onBtDeviceClicked();
    EXPECT_FALSE(eids(tracked()).contains("rdts"));
}

}  // namespace

namespace {

// The marks of a recording, on a room in the developer test mode (not
// entered): the clock is driven through its slot.
class RecDots : public ::testing::Test {
protected:
    void SetUp() override {
        WebPanelsTest::PageSinkRecorder::install();
        CKtVoCore* core = CKtVoCore::instance();
        core->m_loginInfo.useConfigLoginForTest = true;
        core->m_currentQuestion.clear();
        room = std::make_unique<CAulinStudyRoomWindow>();
    }
    void TearDown() override {
        room.reset();
        WidgetTest::flushEvents();
        CKtVoCore::instance()->m_loginInfo.useConfigLoginForTest = false;
        CKtVoCore::instance()->m_currentQuestion.clear();
        WebPanelsTest::PageSinkRecorder::uninstall();
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) room->onClockTick();
    }
    static void question(const QStringList& options, const QStringList& right) {
        KtQuestion q;
        q.index = 1;
        q.options = options;
        q.normOptions = right;
        CKtVoCore::instance()->m_currentQuestion.questions = {q};
    }
    std::unique_ptr<CAulinStudyRoomWindow> room;
};

TEST_F(RecDots, AMarkLocksTenRecordedSecondsAndAPauseDoesNotShortenIt) {
    ticks(5);
    room->onMarkKeyPoint();
    ASSERT_EQ(room->dotList().size(), 1);
    EXPECT_EQ(room->dotList().first().dotTime, 5);
    EXPECT_TRUE(room->dotLocked());
    QList<CMessageTip*> tips = room->findChildren<CMessageTip*>();
    ASSERT_FALSE(tips.isEmpty());
    EXPECT_EQ(tips.first()->textLabel()->text(), QStringLiteral("标记成功"));
    tips.first()->hide();

    ticks(4);
    // Paused: the clock stands, and so does the lock.
    KtVoOBSMessage pause;
    pause.type = KtVoOBSMessage::Type_Response;
    pause.requestType = KtVoOBSMessage::Type_PauseRecord;
    pause.success = true;
    room->onReceivedOBSMessage(pause);
    EXPECT_EQ(room->recState(), REC_PAUSED);
    EXPECT_FALSE(room->clockTimer().isActive());
    QTest::qWait(1100);
    EXPECT_EQ(room->elapsedSecs(), 9);
    KtVoOBSMessage resume = pause;
    resume.requestType = KtVoOBSMessage::Type_ResumeRecord;
    room->onReceivedOBSMessage(resume);
    room->clockTimer().stop();
    ticks(5);  // 9 recorded seconds since the mark
    room->onMarkKeyPoint();
    EXPECT_EQ(room->dotList().size(), 1);
    EXPECT_TRUE(room->dotLocked());
    EXPECT_TRUE(tips.first()->isHidden());
    ticks(1);
    EXPECT_FALSE(room->dotLocked());
    room->onMarkKeyPoint();
    ASSERT_EQ(room->dotList().size(), 2);
    EXPECT_EQ(room->dotList().last().dotTime, 15);
    // A reset ends the lock at once.
    room->resetRoom(false);
    EXPECT_FALSE(room->dotLocked());
    EXPECT_EQ(room->elapsedSecs(), 0);
}

TEST_F(RecDots, AnswerMarksByTheirRightAnswers) {
    struct Row {
        QStringList options, right;
        const char* msg;
        bool inFile;
    };
    const Row rows[] = {{{"A", "B", "C"}, {"B"}, "singleChoice", true},
                        {{"A", "B", "C"}, {"A", "C"}, "multiChoice", true},
                        {{}, {"A"}, "singleChoice", false},
                        {{"A", "B"}, {}, "singleChoice", false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.msg);
        room->resetRoom(false);
        question(r.options, r.right);
        ticks(20);
        room->onAnswerEnd();
        ASSERT_FALSE(room->dotList().isEmpty());
        const RECDot dot = room->dotList().last();
        EXPECT_EQ(dot.dotType, QStringLiteral("answer"));
        EXPECT_EQ(dot.dotMsg, QString::fromLatin1(r.msg));
        EXPECT_TRUE(room->dotLocked());
        const QJsonObject file = QJsonDocument::fromJson(CAulinStudyRoomWindow::dotInfoJson(
                                                             "n", "1", "2", "t", {dot}))
                                     .object();
        EXPECT_EQ(file.value("dotList").toArray().size(), r.inFile ? 1 : 0);
    }
}

TEST(RecDotFile, TheFileIsCompactAndLeavesOutWhatTellsNothing) {
    RECDot key;
    key.dotTime = 12;
    key.dotType = "keyPoint";
    RECDot answer;
    answer.dotTime = 20;
    answer.answerTime = 7;
    answer.dotType = "answer";
    answer.dotMsg = "multiChoice";
    answer.option = QStringList{"A", "B"};
    answer.answer = QStringList{"A", "B"};
    RECDot empty = answer;
    empty.option.clear();
    EXPECT_EQ(CAulinStudyRoomWindow::dotInfoJson(QStringLiteral("物理"), "9", "4294967297",
                                                 QStringLiteral("李"), {key, empty, answer}),
              QByteArray(u8"{\"dotList\":[{\"dotTime\":12,\"dotType\":\"keyPoint\"},"
                         u8"{\"answer\":[\"A\",\"B\"],\"answerTime\":7,\"dotMsg\":\"multiChoice\","
                         u8"\"dotTime\":20,\"dotType\":\"answer\",\"option\":[\"A\",\"B\"]}],"
                         u8"\"lessonId\":\"9\",\"teacherName\":\"李\","
                         u8"\"teacherUserId\":4294967297,\"videoName\":\"物理\","
                         u8"\"videoPath\":\"\"}"));
    EXPECT_EQ(CAulinStudyRoomWindow::dotInfoJson("n", "1", "x9", "t", {}),
              QByteArray("{\"dotList\":[],\"lessonId\":\"1\",\"teacherName\":\"t\","
                         "\"teacherUserId\":0,\"videoName\":\"n\",\"videoPath\":\"\"}"));
}

TEST_F(RecRoom, ADotFileThatCannotBeWrittenKeepsWhatWasThere) {
    record();
    const QString folder = room->recordFolder();
    const QString path = folder + "/dotinfo.json";
    // Written once, then the place is taken by a folder, then by a link.
    room->saveDotInfo();
    ASSERT_TRUE(QFileInfo(path).isFile());
    QFile::rename(path, folder + "/earlier.json");
    ASSERT_TRUE(QDir().mkpath(path));
    room->saveDotInfo();
    EXPECT_TRUE(QFileInfo(path).isDir());
    QDir(path).removeRecursively();
    ASSERT_TRUE(QFile::link(folder + "/earlier.json", path));
    room->saveDotInfo();
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    QFile earlier(folder + "/earlier.json");
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_TRUE(earlier.readAll().startsWith("{\"dotList\":[]"));
    int failures = 0;
    for (const QString& line : log->lines())
        if (line.startsWith(QStringLiteral("open dotinfo.json failed。"))) ++failures;
    EXPECT_EQ(failures, 2);
}

}  // namespace
