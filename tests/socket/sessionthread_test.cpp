// The hand-over of the handlers' results to the thread that owns CKtVoCore:
// a receiver connected queued finds each handler's write in place when its
// code arrives, and a stream of writing events runs beside the main thread's
// own use of the same records (the ThreadSanitizer stage runs this too).
#include "socket_testutil.h"

#include "core/sessionthread.h"
#include "session/ktvocore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <thread>

using namespace KtVoSocketTest;
using E = SignalEventType;

namespace {

// Connects `seen` to the signal a row watches, queued as the classroom or
// direct as a web page; `context` lives on the main thread.
using Watch = std::function<QMetaObject::Connection(QObject* context, Qt::ConnectionType type,
                                                    std::function<void()> seen)>;

// Makes a watch for one code. Nothing is connected until the returned function is called, so the
// same row can be connected once queued and once direct. Other codes on the signal are ignored.
Watch onCode(E code) {
    return [code](QObject* context, Qt::ConnectionType type, std::function<void()> seen) {
        // With `context` as receiver, a queued call runs on the thread that context lives on, and
        // the connection ends when the context is destroyed.
        return QObject::connect(
            CSocketControl::instance(), &CSocketControl::sigSignalResponse, context,
            [code, seen](E c, QString, int, void*) {
                if (c == code) seen();
            },
            type);
    };
}

// The same for handlers that report through a signal of their own. The arguments are dropped,
// since a row reads the result from the core and not from the signal.
template <class... A>
Watch onSignal(void (CSocketControl::*signal)(A...)) {
    return [signal](QObject* context, Qt::ConnectionType type, std::function<void()> seen) {
        return QObject::connect(
            CSocketControl::instance(), signal, context, [seen](A...) { seen(); }, type);
    };
}

// Connects to the server before each test and offers the helpers the rows are built from: canned()
// sets an answer, snapshot() does so for the activity request, and sent() waits until a request
// has reached the server.
class SessionThread : public SocketSessionTest {
protected:
    void SetUp() override {
        SocketSessionTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so it has to be asked
        // for here before connecting.
        if (HasFatalFailure()) return;
        connectTo();
    }
    // The core is a single instance that outlives the test. The lesson progress, the user's role
    // and the blackboard switch are changed by rows and would otherwise carry over into the next
    // test.
    void TearDown() override {
        CKtVoCore* core = CKtVoCore::instance();
        core->m_courseInfo.progress.clear();
        core->m_loginInfo.selfUser.role = lesson.role;
        core->m_appConfig.serverConfig.setOpenBlackBoard(savedBlackBoard);
        SocketSessionTest::TearDown();
    }
    // Sets the server's answer to `event`, so it has to be called before the request goes out.
    // `argsJson` is pasted in as it stands and must be a complete JSON array. The ASSERT leaves
    // just this helper: the calling row goes on and then fails in its own wait as well.
    void canned(const std::string& event, const std::string& argsJson) {
        ASSERT_TRUE(
            server.command(R"({"cmd":"ack","event":")" + event + R"(","args":)" + argsJson + "}"));
    }
    // The snapshot answer with one part.
    void snapshot(const std::string& part) {
        // `part` is a bare key with its value, without outer braces:
        // "currSignOn":{"signOnCount":17} becomes
        // [{"success":true,"data":{"currSignOn":{"signOnCount":17}}}].
        canned("current_activity", R"([{"success":true,"data":{)" + part + "}}]");
        control()->currentActivity();
    }
    // A request, and the server's record of it, before anything that follows.
    void sent(const std::string& event, const std::function<void()>& request) {
        // Counted before the request, so an older record of the same event cannot end the wait.
        const size_t records = server.recordCount();
        request();
        ASSERT_TRUE(waitServerEvent(event, records)) << event;
    }

    // Initialised when the fixture is constructed, before SetUp and any row can change the switch.
    bool savedBlackBoard = CKtVoCore::instance()->m_appConfig.serverConfig.getOpenBlackBoard();
};

}  // namespace

// Each row plants a value the handler must replace, makes the server trigger that handler, and
// reads the core at the moment the watched signal arrives. The planted value differs from the
// expected one, so a signal that comes before the write is caught.
TEST_F(SessionThread, AQueuedReceiverFindsEachHandlersWriteInPlace) {
    CKtVoCore* core = CKtVoCore::instance();
    // Takes qint64 so that the int and bool members convert too; true reads as "1".
    const auto number = [](qint64 n) { return QString::number(n); };
    struct Row {
        const char* handler;
        std::function<void()> prepare;  // a value the handler must replace
        std::function<void()> trigger;
        Watch watch;
        std::function<QString()> read;
        QString expect;
    };
    // The core keeps its state from row to row, so a row has to prepare what it depends on itself.
    // The expected text is what the handler leaves behind, which need not be what was sent: the
    // question snapshot carries seq 9, yet questionSeq goes from 5 to -1.
    const Row rows[] = {
        {"update_stu_count", [&] { core->m_courseInfo.stuCount = -7; },
         [&] { serverEmit("update_stu_count", R"({"stuCount":31})"); }, onCode(E::UPDATE_STU_COUNT),
         [&] { return number(core->m_courseInfo.stuCount); }, "31"},
        // "sign_on" raises nothing: the code after it finds the count.
        {"sign_on", [&] { core->m_courseInfo.signOnCount = -7; },
         [&] {
             serverEmit("sign_on", R"({"signOnCount":12})");
             serverEmit("update_stu_count", R"({"stuCount":1})");
         },
         onCode(E::UPDATE_STU_COUNT), [&] { return number(core->m_courseInfo.signOnCount); }, "12"},
        {"push_addr ack", [&] { core->m_courseInfo.livePush = LivePushInfo(); },
         [&] {
             canned(
                 "push_addr",
                 R"([{"success":true,"data":{"liveSupplier":"s","livepushUrl":"rtmp://p","resolveIPS":["10.0.0.1"]}}])");
             control()->pushAddr();
         },
         onCode(E::PUSH_ADDR_ACK),
         [&] {
             // Joining the fields with bars compares them all in one text, so a handler that has
             // written only some of them fails as well.
             const LivePushInfo& p = core->m_courseInfo.livePush;
             return p.liveSupplier + '|' + p.livepushUrl + '|' +
                    QStringList(p.resolveIps).join(',');
         },
         "s|rtmp://p|10.0.0.1"},
        {"current_whiteboard_data ack",
         [&] {
             core->m_loginInfo.selfUser.role = QStringLiteral("TEACHER");
             core->m_courseInfo.progress = QStringLiteral("IN_LESSON");
             core->m_courseWareInfo.clear();
         },
         [&] {
             canned(
                 "current_whiteboard_data",
                 R"([{"success":true,"data":{"currentLoad":"draftboard","sliderCurrentPage":{"draftboard":4}}}])");
             control()->currWhiteboardData();
         },
         onSignal(&CSocketControl::sigGetSliderPangeNum),
         [&] {
             // Page 4 in the answer is expected as pageNo 5, one higher, and the load "draftboard"
             // as type 2.
             return number(core->m_courseWareInfo.whiteboardType) + '|' +
                    number(core->m_courseWareInfo.pageNo);
         },
         "2|5"},
        {"open_rt_voice ack",
         [&] { core->m_courseInfo.stuStatus.rtVoiceUserIds = QStringList{QStringLiteral("m1")}; },
         [&] {
             // m1 is planted in the voice list and named in the answer's appletUserIds. Afterwards
             // the list must hold the requested u9 alone, so the handler has to add one user and
             // remove the other.
             canned("open_rt_voice", R"([{"success":true,"data":{"appletUserIds":["m1"]}}])");
             control()->openRTVoice(QStringLiteral("u9"), 0);
         },
         onCode(E::OPEN_RT_VOICE_ACK),
         [&] { return core->m_courseInfo.stuStatus.rtVoiceUserIds.join(','); }, "u9"},
        {"media_status_updated",
         [&] {
             // The event finds its video by fileId, so an entry with id 5 must exist beforehand.
             // The row reads it with value(0), which yields a default video instead of failing if
             // the list were empty.
             CourseWareVideo video;
             video.id = 5;
             core->m_courseWareInfo.videos = {video};
         },
         [&] { serverEmit("media_status_updated", R"([{"fileId":5,"status":2}])"); },
         onSignal(&CSocketControl::sigCourseVideoStatusChanged),
         [&] { return number(core->m_courseWareInfo.videos.value(0).status); }, "2"},
        {"chat screenshot ack",
         [&] {
             // The planted image has the id that is passed along with the request; once the answer
             // is in, it must be gone and the list's size 0.
             ScreenshotImageInfo image;
             image.imageId = QStringLiteral("img1");
             core->m_screenshotImages = {image};
         },
         [&] {
             canned("chat_screenshot", R"([{"success":true,"data":{}}])");
             control()->chatScreenshotWhithCallback(QStringLiteral("chat_screenshot"),
                                                    QStringLiteral("[{}]"), QStringLiteral("img1"));
         },
         onSignal(&CSocketControl::sigScreenshot),
         [&] { return number(core->m_screenshotImages.size()); }, "0"},
        {"open_flexible_blackboard ack", [&] { core->m_flexibleBlackboard = LittleBlackBoard(); },
         [&] {
             canned("open_flexible_blackboard",
                    R"([{"success":true,"data":{"seq":8,"pageNum":2}}])");
             control()->openFlexibleBlackboard(8);
         },
         onCode(E::OPEN_FLEXIBLE_BLACKBOARD_ACK),
         [&] {
             // The answer says nothing of `opened`; the handler has to set it on success, hence
             // the final 1 in "8|2|1".
             const LittleBlackBoard& b = core->m_flexibleBlackboard;
             return number(b.seq) + '|' + number(b.pageNum) + '|' + number(b.opened);
         },
         "8|2|1"},
        {"current_activity ack: sign-on", [&] { core->m_courseInfo.signOnCount = -7; },
         [&] { snapshot(R"("currSignOn":{"signOnCount":17})"); }, onCode(E::CURRENT_SIGN_ON),
         [&] { return number(core->m_courseInfo.signOnCount); }, "17"},
        {"current_activity ack: voice",
         [&] {
             core->m_loginInfo.selfUser.role = QStringLiteral("TEACHER");
             // Starts from an empty voice list, so v1 can come from nowhere but the snapshot.
             core->m_courseInfo.stuStatus.clear();
         },
         [&] { snapshot(R"("currRTVoice":{"rtVoiceUserInfos":[{"userId":"v1"}]})"); },
         onCode(E::OPEN_RT_VOICE),
         [&] { return core->m_courseInfo.stuStatus.rtVoiceUserIds.join(','); }, "v1"},
        {"current_activity ack: question", [&] { core->m_currentQuestion.questionSeq = 5; },
         [&] { snapshot(R"("currQuestion":{"seq":9})"); }, onCode(E::CURRENT_QUESTION),
         [&] { return number(core->m_currentQuestion.questionSeq); }, "-1"},
        {"current_activity ack: exam", [&] { core->m_classroomExam.clear(); },
         [&] { snapshot(R"("currDoorExam":{"examId":6,"status":"START"})"); },
         onSignal(&CSocketControl::sigClassroomExamStatusChanged),
         [&] {
             // The status text "START" is stored as the number 1.
             return number(core->m_classroomExam.examId) + '|' +
                    number(core->m_classroomExam.status);
         },
         "6|1"},
        {"current_activity ack: little blackboard",
         [&] {
             // Switched on for this row; TearDown puts the saved setting back.
             core->m_appConfig.serverConfig.setOpenBlackBoard(true);
             core->m_flexibleBlackboard = LittleBlackBoard();
         },
         [&] {
             snapshot(
                 R"("currFlexibleBlackboard":{"flexibleBlackboardInfos":[{"seq":3,"pageNum":1,"opened":true}]})");
         },
         onCode(E::CURRENT_FLEXIBLE_BLACKBOARD),
         [&] {
             const LittleBlackBoard& b = core->m_flexibleBlackboard;
             return number(b.seq) + '|' + number(b.pageNum) + '|' + number(b.opened);
         },
         "3|1|1"},
        {"current_activity ack: drill room",
         [&] { core->m_drillRoomActivity = DrillRoomActivityInfo(); },
         [&] { snapshot(R"("currDrillRoom":{"roomRealm":"R1","inDrillRoom":true})"); },
         onCode(E::CURRENT_DRILL_ROOM), [&] { return core->m_drillRoomActivity.roomRealm; }, "R1"},
        {"imitation_live_meta ack",
         [&] {
             // Planted as 77 to show the reset: the handler must set the base to 0, while the
             // answer's progress 9 goes to aiLiveMeta.
             core->m_liveProgressBase = 77;
             core->m_liveVideoUrl = QStringLiteral("old");
         },
         [&] {
             canned("imitation_live_meta",
                    R"([{"success":true,"data":{"liveVideoUrl":"http://v","liveProgress":9}}])");
             control()->imitationLiveMeta();
         },
         onCode(E::IMITATION_LIVE_META_ACK),
         [&] {
             return core->m_liveVideoUrl + '|' + number(core->m_liveProgressBase) + '|' +
                    number(core->m_courseInfo.aiLiveMeta.liveProgress);
         },
         "http://v|0|9"},
        {"init_connect ack", [&] { core->m_courseInfo.progress = QStringLiteral("old"); },
         [&] {
             canned(
                 "init_connect",
                 R"([{"success":true,"data":{"progress":"IN_LESSON","realmStage":"LESSON_STARTED","holderName":"H"}}])");
             control()->initConnect(false);
         },
         onCode(E::INIT_CONNECT_RESULT),
         [&] {
             const CourseInfo& c = core->m_courseInfo;
             return c.progress + '|' + c.realmStage + '|' + c.holderName;
         },
         "IN_LESSON|LESSON_STARTED|H"},
        {"single init_connect ack", [&] { core->m_courseInfo.showStartBtn = false; },
         [&] {
             canned("init_connect", R"([{"success":true,"data":{"showStartBtn":true}}])");
             control()->singleRequestInitConnect();
         },
         onCode(E::SINGLE_REQUEST_INIT_CONNECT_ACK),
         [&] { return number(core->m_courseInfo.showStartBtn); }, "1"},
        {"current_user_connect ack",
         [&] {
             core->m_courseInfo.teacher = KtUserInfo();
             core->m_courseInfo.stuCount = -7;
         },
         [&] {
             canned(
                 "current_user_connect",
                 R"([{"success":true,"data":{"teacher":{"userId":"T1"},"tutors":[{"userId":"t1"}],"totalPage":3,"stuCount":40}}])");
             control()->getCurrentUserConnect(true);
         },
         onCode(E::CURRENT_USER_CONNECT_ACK),
         [&] {
             // The answer has a list of tutors but the core a single one, so the first entry, t1,
             // is expected there.
             const CourseInfo& c = core->m_courseInfo;
             return c.teacher.userId + '|' + c.tutor.userId + '|' + number(c.totalPage) + '|' +
                    number(c.stuCount);
         },
         "T1|t1|3|40"},
        {"refresh current_user_connect ack", [&] { core->m_courseInfo.totalPage = -7; },
         [&] {
             canned("current_user_connect", R"([{"success":true,"data":{"totalPage":7}}])");
             control()->refreshCurrentUserConnect(true);
         },
         onCode(E::REFRESH_CURRENT_USER_CONNECT_ACK),
         [&] { return number(core->m_courseInfo.totalPage); }, "7"},
        {"rtc_room_param ack", [&] { core->m_courseInfo.rtcRoom = RtcRoomInfo(); },
         [&] {
             canned("rtc_room_param",
                    R"([{"success":true,"data":{"roomId":55,"uid":9,"appId":"a","token":"tk"}}])");
             control()->getRtcRoomParam();
         },
         onCode(E::RTC_ROOM_PARAM_ACK),
         [&] {
             const RtcRoomInfo& r = core->m_courseInfo.rtcRoom;
             return number(r.roomId) + '|' + number(r.uid) + '|' + r.appId + '|' + r.token;
         },
         "55|9|a|tk"},
        // A refusal that only writes: the code after it finds the lesson closed.
        {"lecturer_status ack", [&] { core->m_courseInfo.progress = QStringLiteral("IN_LESSON"); },
         [&] {
             canned("lecturer_status", R"([{"success":false,"msg":"lesson_destroyed"}])");
             // Waits for the server's record of the request before the event is emitted. Otherwise
             // the event could overtake the refusal, and its code would find the lesson still
             // open.
             sent("lecturer_status", [&] { control()->lecturerStatus(); });
             serverEmit("update_stu_count", R"({"stuCount":1})");
         },
         onCode(E::UPDATE_STU_COUNT), [&] { return core->m_courseInfo.progress; }, "CLOSE_LESSON"},
        {"start_question", [&] { core->m_wrongAnswerInfo.normOptions = {QStringLiteral("old")}; },
         [&] {
             serverEmit("start_question",
                        R"({"seq":3,"category":"SINGLE","questionInfos":[{"normOptions":["C"]}]})");
         },
         onCode(E::START_QUESTION),
         [&] { return QStringList(core->m_wrongAnswerInfo.normOptions).join(','); }, "C"},
    };
    // The queued receiver reads when its event comes; the direct one at the
    // emission itself, so the write must come before the code also within
    // the hand-over.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.handler);
        row.prepare();
        // Created on the main thread, so queued calls to it run when this thread pumps its events.
        QObject receiver;
        // Plain members with no lock: this holds only while both receivers run on this thread. A
        // direct receiver runs on whichever thread emits the signal.
        struct Seen {
            bool seen = false;
            QString value;
        } queued, direct;
        // Keeps the value from the first signal alone. A later one of the same kind could read a
        // state that was completed afterwards and hide an early emission.
        auto reader = [&row](Seen& s) {
            return [&row, &s] {
                if (s.seen) return;
                s.seen = true;
                s.value = row.read();
            };
        };
        // Both connections are made before the trigger, so neither can miss the signal.
        const QMetaObject::Connection connections[] = {
            row.watch(&receiver, Qt::QueuedConnection, reader(queued)),
            row.watch(&receiver, Qt::DirectConnection, reader(direct)),
        };
        row.trigger();
        // An EXPECT, so that after a timeout the row still compares its values and disconnects.
        // The 10 seconds are an upper limit; the wait ends as soon as both have seen the signal.
        EXPECT_TRUE(pumpUntil([&] { return queued.seen && direct.seen; }, 10000ms));
        EXPECT_EQ(queued.value, row.expect);
        EXPECT_EQ(direct.value, row.expect);
        // The receiver is declared before the two Seen values and therefore outlives them.
        // Disconnecting here keeps a late signal from writing through references to values that
        // are gone.
        for (const QMetaObject::Connection& c : connections) QObject::disconnect(c);
    }
}

// The main thread works on the lesson records in a loop while the server sends
// 10,000 events that write them; the final values are the last event's.
class SessionThreadStress : public SessionThread {
protected:
    // Set in the constructor, which runs before SetUp, so the option is in place by the time the
    // base fixture is set up.
    SessionThreadStress() { serverOptions.quiet = true; }
};

// A second thread makes the server emit while this one runs the event loop and changes
// neighbouring members of the same records. A write made on another thread would meet these
// accesses unprotected. At the end, the final values and the order of all codes are checked.
TEST_F(SessionThreadStress, TenThousandWritingEventsBesideTheMainThread) {
    constexpr int kEvents = 10000;
    CKtVoCore* core = CKtVoCore::instance();
    CourseWareVideo video;
    // The id must match the fileId in the events, or no status would be written.
    video.id = 1;
    core->m_courseWareInfo.videos = {video};
    // The events send numbers from 0 up, so -1 cannot be mistaken for one of their values.
    core->m_courseInfo.stuCount = -1;
    core->m_courseInfo.signOnCount = -1;
    const size_t mark = recorder->size();

    std::atomic<bool> sent{false};
    std::atomic<int> failures{0};
    // Event i carries the number i, and i % 4 picks its kind: 0 is a student count, 1 a sign-on
    // count, 2 a video status and 3 a question. The thread shares just the two atomics with the
    // main thread, besides the calls to serverEmit.
    std::thread sender([&] {
        for (int i = 0; i < kEvents; ++i) {
            const std::string n = std::to_string(i);
            bool ok = false;
            switch (i % 4) {
                case 0:
                    ok = serverEmit("update_stu_count", R"({"stuCount":)" + n + "}");
                    break;
                case 1:
                    ok = serverEmit("sign_on", R"({"signOnCount":)" + n + "}");
                    break;
                case 2:
                    ok = serverEmit("media_status_updated", R"([{"fileId":1,"status":)" + n + "}]");
                    break;
                default:
                    ok = serverEmit("start_question", R"({"seq":)" + n +
                                                          R"(,"questionInfos":[{"normOptions":[")" +
                                                          n + R"("]}]})");
            }
            if (!ok) ++failures;
        }
        // Set after the last event has gone out; the final check asks for it along with the
        // values.
        sent = true;
    });

    // The last event of each kind.
    const QString lastQuiz = QString::number(kEvents - 1);
    // With 10,000 events the last four are numbered 9996 to 9999, one of each kind in the order of
    // the switch. This depends on kEvents being divisible by 4; another count would shift which
    // kind ends on which number.
    auto finished = [&] {
        const CourseInfo& course = core->m_courseInfo;
        return sent && course.stuCount == kEvents - 4 && course.signOnCount == kEvents - 3 &&
               core->m_courseWareInfo.videos.value(0).status == kEvents - 2 &&
               core->m_wrongAnswerInfo.normOptions == QList<QString>{lastQuiz};
    };
    int rounds = 0;
    QTimer tick;  // wakes the wait below now and then
    // Waiting for more events can block for good once the last one is handled. The timer's events
    // let the loop look at the deadline and the failure count again.
    tick.start(5);
    const auto deadline = std::chrono::steady_clock::now() + 300s;
    while (!finished() && std::chrono::steady_clock::now() < deadline && failures == 0) {
        // What the classroom does meanwhile: other members of the same records.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ++rounds;
        CourseInfo& course = core->m_courseInfo;
        // Reads two members the handlers write and writes one next to them, in the same record.
        course.holderName = QString::number(course.stuCount + course.signOnCount);
        course.stuStatus.updateOnTableUserList(QString::number(rounds % 8), rounds % 2 == 0);
        CourseWareVideo extra;
        extra.id = 1000 + rounds;
        // Appending and removing may move the list's storage while status events write to its
        // first entry. Video 1 stays at index 0, and the extra ids start above 1000, so no event
        // matches them.
        core->m_courseWareInfo.videos.append(extra);
        core->m_courseWareInfo.videos.removeLast();
        core->m_wrongAnswerInfo.questionSeq = rounds;
        // Copying a QList shares its data until one side changes, so the next question replaces
        // options whose storage is also held by the copy.
        core->m_wrongAnswerInfo.submittedOptions = core->m_wrongAnswerInfo.normOptions;
    }
    // Joined before the ASSERTs, because they return from the test and destroying a thread that is
    // still joinable ends the program. After an early exit from the loop this waits until the
    // sender has tried all its events.
    sender.join();
    ASSERT_EQ(failures.load(), 0);
    ASSERT_TRUE(finished()) << "stuCount " << core->m_courseInfo.stuCount << ", signOnCount "
                            << core->m_courseInfo.signOnCount << ", status "
                            << core->m_courseWareInfo.videos.value(0).status;
    EXPECT_GT(rounds, 0);
    // Every code, in arrival order: count, quiz, count, quiz, ...
    const auto entries = recorder->entries();
    // Two of the four kinds raise a code, the student count and the question, so 10,000 events
    // give 5,000 entries.
    ASSERT_EQ(entries.size() - mark, static_cast<size_t>(kEvents / 2));
    for (size_t i = mark; i < entries.size(); ++i) {
        // Position among this test's codes, from 0: even ones are counts, odd ones questions.
        const int k = static_cast<int>(i - mark);
        if (k % 2 == 0) {
            ASSERT_EQ(entries[i].code, E::UPDATE_STU_COUNT) << k;
        } else {
            ASSERT_EQ(entries[i].code, E::START_QUESTION) << k;
            // Two codes stand for four events, so the question at position k was event 2k + 1: k =
            // 1 is event 3 and k = 4999 is event 9999. The payload is looked up by the recorder's
            // own index i, not by k.
            ASSERT_EQ(recorder->payload<QuestionInfo>(i)->seq, 2 * k + 1) << k;
        }
    }
}
