// Pen tablets: the manager and both handlers over our RobotPen library (its
// test control and journal) and our Hanvon library loaded from the program
// folder (its test control resolved from the same loaded file), the Hanvon
// window reached through posted registered messages.
#include "agoratest.h"
#include "logcapture.h"

#include "chanvonpenhandler.h"
#include "crobotpenhandler.h"
#include "devicecheckforms.h"
#include "kttablet_codes.h"
#include "robotpen_testcontrol.h"
#include "session/ktvocore.h"
#include "winmsg.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLibrary>
#include <QSettings>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

// The handlers' insides the tests set back between cases.
struct TabletTestAccess {
    // Both handlers are singletons that live for the whole run, so what one case leaves in them is
    // what the next case finds unless it is put back.
    static CRobotPenHandler* robot() { return CRobotPenHandler::instance(); }
    static CHanvonPenHandler* hanvon() { return CHanvonPenHandler::instance(); }
    // Stays true until the main thread has dealt with the end of the attempt, which can be a
    // little after KTOpen itself has returned on the opening thread.
    static bool attemptRunning() { return bool(hanvon()->m_attempt); }
    // Set when a new open is asked for while an attempt is still running. It is one flag, not a
    // queue, so several asks lead to a single further open.
    static bool pending() { return hanvon()->m_pending; }
    static bool libraryLoaded() { return bool(hanvon()->m_library); }
    // The name is static and outlives the case that changed it, so reset puts KTTablet back. Set
    // it before loadLibrary or connect runs, as they read it when they load.
    static void setLibraryName(const QString& name) { CHanvonPenHandler::s_libraryName = name; }
    // No device found, nothing loaded, no attempt: the state of a fresh start.
    static void reset() {
        // With this cleared the next connect runs the whole init again, device count included,
        // instead of just opening the connection.
        robot()->m_initialized = false;
        CHanvonPenHandler* h = hanvon();
        // The end of an attempt is handled on the main thread, so events are processed while
        // waiting. The steps below take the thread and the library away and must not run under a
        // live attempt.
        AgoraTest::waitFor([h] {
            QCoreApplication::processEvents();
            return !h->m_attempt;
        });
        // An ask left over from the last case would otherwise start an open in the next one and
        // upset its call counts.
        h->m_pending = false;
        // Joined before the object goes, since destroying a joinable std::thread terminates the
        // program, and before the unload, since the thread runs code of that library.
        if (h->m_openThread && h->m_openThread->joinable()) h->m_openThread->join();
        h->m_openThread.reset();
        if (h->m_library) h->m_library->unload();
        h->m_library.reset();
        // Both pointers lead into the library just unloaded, so they are cleared together with it.
        h->m_KTOpenFunc = h->m_KTCloseFunc = nullptr;
        // A close with this value in place answers -10, which the student case relies on.
        h->m_openResult = -2;
        setLibraryName(QStringLiteral("KTTablet"));
    }
};

namespace {

using AgoraTest::drainEvents;
using AgoraTest::scaled;
using AgoraTest::waitFor;
using KtVoTest::LogCapture;

// Our Hanvon library's test control, from the very file the handler loads.
struct KtControl {
    // The pointers stay null until get() resolves them by name; a name the library does not export
    // leaves its pointer null too.
    void (*setOpen)(int, int) = nullptr;
    void (*hold)(bool) = nullptr;
    int (*openCalls)() = nullptr;
    int (*openEnded)() = nullptr;
    int (*closeCalls)() = nullptr;
    void (*lastOpenCode)(char*, int) = nullptr;
    void (*lastCloseCode)(char*, int) = nullptr;
    void (*setCloseResult)(int) = nullptr;
    void (*reset)() = nullptr;
    QLibrary* library = nullptr;

    static KtControl& get() {
        // The lambda runs once, on the first call, and later calls share the same resolved set.
        static KtControl c = [] {
            KtControl k;
            // Kept loaded for the whole run, so its state outlives the handler's unloads.
            k.library = new QLibrary(
                QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("KTTablet")));
            QLibrary* lib = k.library;
            // After a failed load the set goes back with its pointers null, so ok() is false and
            // SetUp can say what is wrong.
            if (!lib->load()) return k;
            // resolve returns an untyped function pointer, so the signature in the cast must match
            // the exported function; the compiler cannot check it.
            k.setOpen = reinterpret_cast<void (*)(int, int)>(lib->resolve("KTTest_setOpen"));
            k.hold = reinterpret_cast<void (*)(bool)>(lib->resolve("KTTest_hold"));
            k.openCalls = reinterpret_cast<int (*)()>(lib->resolve("KTTest_openCalls"));
            k.openEnded = reinterpret_cast<int (*)()>(lib->resolve("KTTest_openEnded"));
            k.closeCalls = reinterpret_cast<int (*)()>(lib->resolve("KTTest_closeCalls"));
            k.lastOpenCode = reinterpret_cast<void (*)(char*, int)>(lib->resolve("KTTest_lastOpenCode"));
            k.lastCloseCode =
                reinterpret_cast<void (*)(char*, int)>(lib->resolve("KTTest_lastCloseCode"));
            k.setCloseResult = reinterpret_cast<void (*)(int)>(lib->resolve("KTTest_setCloseResult"));
            k.reset = reinterpret_cast<void (*)()>(lib->resolve("KTTest_reset"));
            return k;
        }();
        return c;
    }
    bool ok() const { return reset && setOpen && hold && openCalls && lastOpenCode; }
    // The library writes into the caller's array and is told its size, 64. Returning a std::string
    // copies the text out before the array goes out of scope.
    std::string openCode() const {
        char text[64];
        lastOpenCode(text, sizeof text);
        return text;
    }
    std::string closeCode() const {
        char text[64];
        lastCloseCode(text, sizeof text);
        return text;
    }
};

// Windows gives the same id to everyone who registers the same string, so the test reaches the
// handler through the name without sharing a number with it.
unsigned tabletMessage() {
    return WinMsg::registerWindowMessage("HanvonKelmar1dui1_2017");
}

// The window is found by its name, so the result also tells whether it exists yet; the student
// case polls it for that. Of the values posted here, 255 asks for an open and 254 does nothing.
bool postFromTablet(intptr_t lParam) {
    return WinMsg::postMessage("ktHanvonTablet", tabletMessage(), lParam);
}

// Compares the whole entry, arguments included: "setReportMode(1)" would not count a
// "setReportMode(0)".
size_t countOf(const std::vector<std::string>& journal, const std::string& call) {
    return size_t(std::count(journal.begin(), journal.end(), call));
}

class Tablets : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(KtControl::get().ok()) << "our Hanvon library beside the test program";
        // The handlers go first: this waits out a running attempt and joins its thread, so a late
        // open cannot be counted after the library's counters are reset below.
        TabletTestAccess::reset();
        KtControl::get().reset();
        RobotPenTest::reset();
        // The temporary QSettings is destroyed at the end of the statement, which writes the
        // emptied file, so a switch set by an earlier case is gone.
        QSettings(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat).clear();
    }
    void TearDown() override {
        // Must come before the reset: a case that stopped while KTOpen was held would leave its
        // thread blocked, and the join in reset would not return.
        KtControl::get().hold(false);
        TabletTestAccess::reset();
        RobotPenTest::reset();
    }
    // Until the Hanvon attempt (or attempts) started so far has ended on the main thread.
    static bool attemptsEnded(int calls) {
        // Both halves are needed. The library counts the end of an open on the opening thread,
        // before the main thread has cleared m_attempt; and with calls = 2 the moment between two
        // attempts must not pass for the end. On a timeout the result is false.
        return waitFor([calls] {
            QCoreApplication::processEvents();
            return KtControl::get().openEnded() >= calls && !TabletTestAccess::attemptRunning();
        });
    }
    // Starts from default knobs, so calling this also undoes knobs set earlier in the case.
    static void setFakeDevice(int32_t type, int count = 1) {
        RobotPenTest::Knobs k;
        k.deviceCount = count;
        k.deviceType = type;
        RobotPenTest::setKnobs(k);
    }
    KtControl& kt = KtControl::get();
};

TEST_F(Tablets, TeacherStartWithoutDevices) {
    LogCapture log;
    CTabletManager::instance()->connectTablets();
    EXPECT_TRUE(log.contains("[RobotPen] Init begin"));
    EXPECT_TRUE(log.contains("[RobotPen] GetDeviceCount = 0, not find Device"));
    // A callback is registered even with no device, under 37 instead of a device type, which is
    // how a pen plugged in later can be noticed.
    EXPECT_EQ(RobotPenTest::callbackType(), 37);
    EXPECT_FALSE(TabletTestAccess::robot()->isInitialized());
    EXPECT_EQ(countOf(RobotPenTest::journal(), "ConnectOpen()"), 0u);

    ASSERT_TRUE(attemptsEnded(1));
    EXPECT_EQ(kt.openCalls(), 1);
    EXPECT_EQ(kt.openCode(), KtTabletCodes::kOpenCode);
    // The open reports from its own thread, so its log line is waited for rather than expected at
    // once.
    EXPECT_TRUE(waitFor([&] {
        return log.contains(QStringLiteral("<CHanvonPenHandler::openThread> m_KTOpenFunc :  nRet:%1")
                                .arg(KtTabletCodes::kNoDevice));
    }));
    EXPECT_FALSE(log.contains("connect suc"));
    EXPECT_EQ(TabletTestAccess::hanvon()->openResult(), KtTabletCodes::kNoDevice);
    // Never opened: KTClose is not called.
    EXPECT_EQ(CTabletManager::instance()->closeTablets(), -10);
    EXPECT_EQ(kt.closeCalls(), 0);
}

TEST_F(Tablets, HanvonLibraryMissingOrWithoutClose) {
    CHanvonPenHandler* h = TabletTestAccess::hanvon();
    {
        LogCapture log;
        TabletTestAccess::setLibraryName(QStringLiteral("KTTabletAbsent"));
        // The library name leads to no file, so loading stops before a symbol is looked up. The
        // connect below loads for itself, fails the same way and starts no thread.
        EXPECT_EQ(h->loadLibrary(), -1);
        EXPECT_TRUE(log.contains("[CHanvonPenHandler::loadLibrary] load KTTablet.dll fail"));
        h->connect();
        EXPECT_FALSE(TabletTestAccess::attemptRunning());
    }
    {
        LogCapture log;
        TabletTestAccess::setLibraryName(QStringLiteral("KTTabletNoClose"));
        // KTOpen resolves but KTClose does not. A library that could be opened but not closed is
        // refused and let go, so connect starts no attempt here either.
        EXPECT_EQ(h->loadLibrary(), -2);
        EXPECT_TRUE(log.contains("[CHanvonPenHandler::loadLibrary] m_KTOpenFunc Ok"));
        EXPECT_TRUE(log.contains("[CHanvonPenHandler::loadLibrary]  m_KTCloseFunc   fail"));
        EXPECT_FALSE(TabletTestAccess::libraryLoaded());
        h->connect();
        EXPECT_FALSE(TabletTestAccess::attemptRunning());
    }
    EXPECT_EQ(kt.openCalls(), 0);
    // Released whole: the next connect loads the library afresh.
    LogCapture log;
    TabletTestAccess::setLibraryName(QStringLiteral("KTTablet"));
    h->connect();
    EXPECT_TRUE(log.contains("[CHanvonPenHandler::loadLibrary]  m_KTCloseFunc   ok"));
    EXPECT_TRUE(TabletTestAccess::libraryLoaded());
    ASSERT_TRUE(attemptsEnded(1));
    EXPECT_EQ(kt.openCalls(), 1);
    EXPECT_EQ(CTabletManager::instance()->closeTablets(), -10);
}

TEST_F(Tablets, OpenedHanvonClosesWithTheCloseCode) {
    LogCapture log;
    // Makes KTOpen answer 0, the result taken as opened. The 7 below is an arbitrary close result,
    // chosen to show that closeTablets hands on what KTClose returned.
    kt.setOpen(0, 0);
    kt.setCloseResult(7);
    TabletTestAccess::hanvon()->connect();
    ASSERT_TRUE(attemptsEnded(1));
    EXPECT_TRUE(waitFor([&] { return log.contains("[CHanvonPenHandler::openThread] : connect suc"); }));
    EXPECT_TRUE(log.contains("<CHanvonPenHandler::openThread> m_KTOpenFunc :  nRet:0"));
    EXPECT_EQ(CTabletManager::instance()->closeTablets(), 7);
    EXPECT_EQ(kt.closeCalls(), 1);
    EXPECT_EQ(kt.closeCode(), KtTabletCodes::kCloseCode);
    // The open result stays: a second close calls KTClose again.
    EXPECT_EQ(TabletTestAccess::hanvon()->close(), 7);
}

TEST_F(Tablets, StudentNeverOpensButClosesAtQuit) {
    // A student client does not connect; the device check's close still sets the switch.
    QSettings(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat)
        .setValue("app_config/rebotHandWriteOptimize", 1);
    // Applies the switch with no device and no connection: one call reaches the library, with no
    // count or open before it.
    CTabletManager::instance()->updateSettings();
    EXPECT_EQ(RobotPenTest::journal(), std::vector<std::string>{"setHandWriteOptimize(1)"});

    // Empties the journal so that the exact comparison below sees just the calls made by the
    // close.
    RobotPenTest::reset();
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(CTabletManager::instance()->closeTablets(), -10);
    // The close holds its caller for at least 100 ms, so whoever calls it on the main thread must
    // reckon with the pause.
    EXPECT_GE(clock.elapsed(), 100);
    EXPECT_EQ(RobotPenTest::journal(),
              (std::vector<std::string>{"setActive(0)", "closeConnection()"}));
    EXPECT_FALSE(TabletTestAccess::libraryLoaded());
    EXPECT_EQ(kt.openCalls(), 0);
    // The Hanvon handler is made, with its hidden window.
    EXPECT_TRUE(waitFor([] { return postFromTablet(254); }));
}

TEST_F(Tablets, FakeDeviceOpensTwiceOnTheFirstConnect) {
    LogCapture log;
    setFakeDevice(5);
    TabletTestAccess::robot()->connect();
    // The calls of one successful open, in order. The setting was cleared in SetUp, so the last
    // one carries 0.
    const std::vector<std::string> setUp = {"ConnectOpen()", "setReportMode(1)", "setScale(1)",
                                            "setFilter(1)",  "setActive(1)",     "setHandWriteOptimize(0)"};
    std::vector<std::string> expected = {"GetDeviceCount()", "GetUsbInfo(0)", "GetDeviceInfo(0)",
                                         "selectDeviceType(5)", "setEventCallback(5)"};
    // The same block goes in twice because init opens the connection itself and connect then opens
    // it again: 5 calls to find the device plus 2 times 6 make 17 entries.
    expected.insert(expected.end(), setUp.begin(), setUp.end());
    expected.insert(expected.end(), setUp.begin(), setUp.end());
    EXPECT_EQ(RobotPenTest::journal(), expected);
    EXPECT_EQ(RobotPenTest::callbackType(), 5);
    EXPECT_TRUE(TabletTestAccess::robot()->isInitialized());
    EXPECT_EQ(log.count("[RobotPen] ConnectOpen is success"), 2);
    EXPECT_TRUE(log.contains("[RobotPen] Init success"));

    // Already initialised: one open, after the note.
    RobotPenTest::reset();
    // The reset above also took the fake device away, while the handler still counts as
    // initialised. The second connect therefore asks for no device count and leaves just the six
    // calls of one open.
    setFakeDevice(5);
    TabletTestAccess::robot()->connect();
    EXPECT_TRUE(log.contains("[RobotPen] is already Init "));
    EXPECT_EQ(RobotPenTest::journal(), setUp);
}

TEST_F(Tablets, RobotPenInitFailures) {
    struct Row {
        const char* what;
        // The values in the rows are, in order, device count, whether USB info is given, whether
        // device info is given, device type and the result of ConnectOpen. Those left out keep
        // their defaults.
        RobotPenTest::Knobs knobs;
        const char* logged;
        bool opened;
    };
    const Row rows[] = {
        {"open refused", {1, true, true, 5, 9}, "[RobotPen] ConnectOpen is error", false},
        {"no usb info", {1, false, true, 5}, "[RobotPen] GetDeviceInfo UsbInfo error", false},
        {"no device info", {1, true, false, 5}, "[RobotPen] GetDeviceInfo UsbInfo error", false},
        {"type 0", {1, true, true, 0}, "[RobotPen] Init failed : device type unknow", false},
        // Broken answers of the library.
        {"count -1", {-1}, "[RobotPen] GetDeviceCount = 0, not find Device", false},
        {"count 2^31-1", {2147483647}, "[RobotPen] GetDeviceCount = 2147483647 out of range", false},
        {"type 255", {1, true, true, 255}, "[RobotPen] Init failed : device type 255 out of range", false},
        {"type -3", {1, true, true, -3}, "[RobotPen] Init failed : device type -3 out of range", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RobotPenTest::reset();
        RobotPenTest::setKnobs(row.knobs);
        // An earlier row may have left the handler initialised, and connect would then skip the
        // init this row is about.
        TabletTestAccess::reset();
        LogCapture log;
        TabletTestAccess::robot()->connect();
        EXPECT_TRUE(log.contains(row.logged)) << log.text().toStdString();
        const auto journal = RobotPenTest::journal();
        // Neither a failed init nor a refused open may go on to the settings that follow a
        // successful open, so the first and the last of them must be absent.
        EXPECT_EQ(countOf(journal, "setReportMode(1)"), 0u);
        EXPECT_EQ(countOf(journal, "setHandWriteOptimize(0)"), 0u);
        // An open refused inside init still leaves it initialised, and connect tries once more.
        const bool refused = row.knobs.connectOpenResult != 0;
        EXPECT_EQ(TabletTestAccess::robot()->isInitialized(), refused);
        EXPECT_EQ(countOf(journal, "ConnectOpen()"), refused ? 2u : 0u);
    }
}

TEST_F(Tablets, HandWriteSwitchFollowsTheSetting) {
    struct Row {
        const char* value;  // null: no key
        bool on;
    };
    // Just the value 1 turns the switch on. Another number, text that is no number and an absent
    // key all mean off.
    const Row rows[] = {{"1", true}, {"0", false}, {"2", false}, {"x", false}, {nullptr, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value ? row.value : "absent");
        {
            // The inner block destroys this QSettings, and so writes the file, before
            // updateSettings reads the value.
            QSettings s(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
            s.clear();
            if (row.value) s.setValue("app_config/rebotHandWriteOptimize", row.value);
        }
        RobotPenTest::reset();
        CTabletManager::instance()->updateSettings();
        EXPECT_EQ(RobotPenTest::journal(),
                  std::vector<std::string>{row.on ? "setHandWriteOptimize(1)" : "setHandWriteOptimize(0)"});
    }
}

TEST_F(Tablets, RobotPenEventsFromTheLibraryThread) {
    // Registered under 37 with no device.
    TabletTestAccess::robot()->connect();
    ASSERT_EQ(RobotPenTest::callbackType(), 37);
    struct Row {
        const char* what;
        // The leading bytes of the record; the rest up to size is filled with zeros.
        std::vector<unsigned char> head;
        size_t size;
        QStringList logged;
        bool reconnects;
    };
    // Byte 0 is the kind of event. For 21, byte 1 tells plugged (0) from unplugged (1); for 70,
    // byte 2 tells hand (1) from mouse (0). A record needs at least 62 bytes: 200 is accepted, 61
    // is refused before its kind is looked at.
    const Row rows[] = {
        {"online", {19}, 62, {"[RobotPen] Event: ROBOT_ONLINE_STATUS"}, false},
        {"change", {20}, 62, {"[RobotPen] Event: ROBOT_DEVICE_CHANGE"}, false},
        {"plugged", {21, 0}, 62, {"[RobotPen] Event: ROBOT_DEVICE_CHANGED :0 "}, true},
        {"unplugged",
         {21, 1},
         62,
         {"[RobotPen] ROBOT_PEN_DISCONNECT", "[RobotPen] Event: ROBOT_DEVICE_CHANGED :1 "},
         false},
        {"hand mode", {70, 0, 1}, 62, {"[RobotPen] Event: ROBOT_SEARCH_MODE mode:is DEVICE_HAND"}, false},
        {"mouse mode", {70, 0, 0}, 62, {"[RobotPen] Event: ROBOT_SEARCH_MODE mode:is DEVICE_MOUSE"}, false},
        {"unknown", {99}, 62, {}, false},
        {"longer record", {19}, 200, {"[RobotPen] Event: ROBOT_ONLINE_STATUS"}, false},
        {"short record", {21, 0}, 61, {"[RobotPen] event record of 61 bytes ignored"}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A device of type 5 to find on a reconnect; the reset dropped the callback.
        RobotPenTest::reset();
        setFakeDevice(5);
        // Registered straight with the library, not through connect, so the handler keeps its
        // state and the journal holds this one call.
        GetInstance()->setEventCallback(5, &CRobotPenHandler::onRobotPenEvent, nullptr);
        LogCapture log;
        std::vector<unsigned char> bytes(row.size, 0);
        std::copy(row.head.begin(), row.head.end(), bytes.begin());
        ASSERT_TRUE(RobotPenTest::fireEvent(bytes));
        // Nothing runs on the library's thread but the copy and the log.
        EXPECT_EQ(RobotPenTest::journal(), std::vector<std::string>{"setEventCallback(5)"});
        for (const QString& line : row.logged) EXPECT_TRUE(log.contains(line)) << line.toStdString();
        if (row.logged.isEmpty()) EXPECT_TRUE(log.lines().filter("[RobotPen]").isEmpty());
        // The reconnect was queued to the main thread and runs here. No device had been found
        // before the plugged row, so it does a first init: one device count and two opens.
        drainEvents();
        const auto journal = RobotPenTest::journal();
        EXPECT_EQ(countOf(journal, "GetDeviceCount()"), row.reconnects ? 1u : 0u);
        EXPECT_EQ(countOf(journal, "ConnectOpen()"), row.reconnects ? 2u : 0u);
    }
}

TEST_F(Tablets, TabletMessagesAskForANewOpen) {
    TabletTestAccess::hanvon()->connect();
    ASSERT_TRUE(attemptsEnded(1));
    // 254 and a message of another id do nothing; 255 starts an attempt.
    ASSERT_TRUE(postFromTablet(254));
    ASSERT_TRUE(WinMsg::postMessage("ktHanvonTablet", WinMsg::registerWindowMessage("other"), 255));
    // The predicate is never true, so this waits the full time and gives a message that should be
    // ignored the chance to start an open.
    waitFor([] { return false; }, scaled(150));
    EXPECT_EQ(kt.openCalls(), 1);
    ASSERT_TRUE(postFromTablet(255));
    ASSERT_TRUE(attemptsEnded(2));
    EXPECT_EQ(kt.openCalls(), 2);
}

TEST_F(Tablets, BlockedOpenLeavesTheMainThreadFree) {
    // KTOpen now blocks inside the library. It counts the call on entry, so openCalls reaches 1
    // while the open is still under way.
    kt.hold(true);
    TabletTestAccess::hanvon()->connect();
    ASSERT_TRUE(waitFor([&] { return kt.openCalls() == 1; }));
    ASSERT_TRUE(postFromTablet(255));
    ASSERT_TRUE(postFromTablet(255));
    // Declared before the timer, so it outlives the timer whose lambda counts into it by
    // reference.
    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    // The main thread serves its timer while both asks wait as one.
    ASSERT_TRUE(waitFor([&] { return ticks >= 5 && TabletTestAccess::pending(); }));
    // The two asks have been taken in but have not started a second open beside the blocked one.
    EXPECT_EQ(kt.openCalls(), 1);
    kt.hold(false);
    ASSERT_TRUE(attemptsEnded(2));
    // Leaves time for a third open to show itself: two asks during one attempt must add one open,
    // giving 2 in all and not 3.
    waitFor([] { return false; }, scaled(100));
    EXPECT_EQ(kt.openCalls(), 2);
    EXPECT_FALSE(TabletTestAccess::attemptRunning());
}

}  // namespace

namespace {

// Events from the library's thread, messages from the tablet side and the
// shell's calls, all at once: every init runs whole on the main thread.
TEST_F(Tablets, EventsMessagesAndCallsAtOnce) {
    setFakeDevice(5);
    CTabletManager::instance()->connectTablets();
    std::atomic<bool> stop{false};
    std::thread events([&] {
        // Both records have the full 62 bytes, so they are not ignored as short. The loop
        // alternates them: odd turns send plugged, which asks for a reconnect, and even turns send
        // online, which is just logged.
        std::vector<unsigned char> plugged(62, 0), online(62, 0);
        plugged[0] = 21;
        online[0] = 19;
        for (int i = 0; i < 20 && !stop; ++i) {
            RobotPenTest::fireEvent(i % 2 ? plugged : online);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    std::thread tablet([&] {
        for (int i = 0; i < 20 && !stop; ++i) {
            postFromTablet(255);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    // The main thread makes its own calls and processes events between them, so queued reconnects
    // and tablet messages fall in between the shell's calls.
    for (int i = 0; i < 10; ++i) {
        CTabletManager::instance()->updateSettings();
        TabletTestAccess::hanvon()->connect();
        QCoreApplication::processEvents();
    }
    // The main thread processes no events while it joins, so neither thread may wait for it; what
    // they queued is handled by the drain below.
    events.join();
    tablet.join();
    stop = true;
    drainEvents();
    // Both must be clear: an ask still pending when an attempt ends starts another one.
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return !TabletTestAccess::attemptRunning() && !TabletTestAccess::pending();
    }));
    EXPECT_EQ(kt.openCalls(), kt.openEnded());
    EXPECT_TRUE(TabletTestAccess::robot()->isInitialized());
    // Each init, from its device count on, is the whole sequence, never two interleaved.
    const auto journal = RobotPenTest::journal();
    for (size_t i = 0; i < journal.size(); ++i) {
        if (journal[i] != "GetDeviceCount()") continue;
        // Guards the reads up to i + 5 below; an init cut short at the end of the journal fails
        // here instead of reading past it.
        ASSERT_LT(i + 5, journal.size());
        EXPECT_EQ(journal[i + 1], "GetUsbInfo(0)");
        EXPECT_EQ(journal[i + 2], "GetDeviceInfo(0)");
        EXPECT_EQ(journal[i + 3], "selectDeviceType(5)");
        EXPECT_EQ(journal[i + 4], "setEventCallback(5)");
        EXPECT_EQ(journal[i + 5], "ConnectOpen()");
    }
}

}  // namespace
