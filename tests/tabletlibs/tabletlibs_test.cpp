// Our pen-tablet libraries as a client sees them.
#include "kttablet.h"
#include "kttablet_codes.h"
#include "kttablet_testcontrol.h"
#include "robotpen_testcontrol.h"
#include "winmsg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>

namespace {

TEST(TabletWindowMessages, NamesGetStableIdsAndWindowsServeTheirThread) {
    const unsigned a = WinMsg::registerWindowMessage("first");
    const unsigned b = WinMsg::registerWindowMessage("second");
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(WinMsg::registerWindowMessage("first"), a);

    EXPECT_FALSE(WinMsg::postMessage("nobody", a, 1));
    std::promise<std::thread::id> served;
    std::atomic<intptr_t> last{0};
    std::atomic<int> count{0};
    std::thread owner([&] {
        ASSERT_TRUE(WinMsg::createWindow("cls", [&](unsigned message, intptr_t lParam) {
            if (message != a) return;
            last = lParam;
            if (++count == 1) served.set_value(std::this_thread::get_id());
        }));
        WinMsg::runMessageLoop("cls");
    });
    const auto ownerId = owner.get_id();
    // Posted from this thread, served on the window's own.
    while (!WinMsg::postMessage("cls", a, 255)) std::this_thread::yield();
    EXPECT_EQ(served.get_future().get(), ownerId);
    EXPECT_FALSE(WinMsg::createWindow("cls", [](unsigned, intptr_t) {}));
    WinMsg::quit("cls");
    owner.join();
    EXPECT_EQ(last.load(), 255);
    EXPECT_FALSE(WinMsg::postMessage("cls", a, 1));
}

TEST(TabletWindowMessages, AQuitBeforeTheLoopIsKept) {
    WinMsg::quit("early");
    std::thread owner([] {
        WinMsg::createWindow("early", [](unsigned, intptr_t) {});
        WinMsg::runMessageLoop("early");
    });
    owner.join();  // ends at once
    SUCCEED();
}

TEST(TabletHanvonLibrary, OpensOnlyOnItsCodeAndHoldsWhenTold) {
    KTTest_reset();
    EXPECT_EQ(KTOpen(KtTabletCodes::kOpenCode), KtTabletCodes::kNoDevice);
    KTTest_setOpen(0, 0);
    EXPECT_EQ(KTOpen(KtTabletCodes::kOpenCode), 0);
    EXPECT_EQ(KTOpen("not-ours"), KtTabletCodes::kBadCode);
    EXPECT_EQ(KTOpen(nullptr), KtTabletCodes::kBadCode);
    EXPECT_EQ(KTClose(KtTabletCodes::kOpenCode), KtTabletCodes::kBadCode);
    EXPECT_EQ(KTClose(KtTabletCodes::kCloseCode), 0);
    EXPECT_EQ(KTTest_openCalls(), 4);
    EXPECT_EQ(KTTest_closeCalls(), 2);
    char code[8];  // a short buffer stays terminated
    KTTest_lastCloseCode(code, sizeof code);
    EXPECT_STREQ(code, "2B9D6E1");

    KTTest_hold(true);
    auto opened = std::async(std::launch::async, [] { return KTOpen(KtTabletCodes::kOpenCode); });
    EXPECT_EQ(opened.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    KTTest_hold(false);
    EXPECT_EQ(opened.get(), 0);
    KTTest_reset();
}

TEST(TabletRobotPenLibrary, AnswersJournalAndEventThread) {
    RobotPenTest::reset();
    RobotPen::IRobotUsbWrapper* w = GetInstance();
    ASSERT_EQ(w, GetInstance());
    EXPECT_EQ(w->GetDeviceCount(), 0);
    RobotPen::UsbInfo usb;
    EXPECT_FALSE(w->GetDeviceInfo(0, &usb));  // no device to ask
    RobotPenTest::Knobs k;
    k.deviceCount = 1;
    k.deviceType = 5;
    k.connectOpenResult = 0;
    RobotPenTest::setKnobs(k);
    RobotPen::DeviceInfo info;
    ASSERT_TRUE(w->GetDeviceInfo(0, &info));
    int32_t type = 0;
    std::memcpy(&type, info.bytes + RobotPen::kDeviceTypeOffset, sizeof type);
    EXPECT_EQ(type, 5);
    EXPECT_FALSE(w->GetDeviceInfo(1, &info));
    EXPECT_EQ(w->ConnectOpen(), 0);
    EXPECT_TRUE(w->isConnectionOpen());
    w->setScale(1.0);
    EXPECT_EQ(w->closeConnection(), 0);
    EXPECT_FALSE(w->isConnectionOpen());

    EXPECT_FALSE(RobotPenTest::fireEvent({19}));  // nobody registered
    static std::thread::id seen;
    static int size = 0;
    w->setEventCallback(5, [](const unsigned char*, int n, void*) {
        seen = std::this_thread::get_id();
        size = n;
    }, nullptr);
    EXPECT_EQ(RobotPenTest::callbackType(), 5);
    ASSERT_TRUE(RobotPenTest::fireEvent(std::vector<unsigned char>(62, 0)));
    EXPECT_NE(seen, std::this_thread::get_id());
    EXPECT_EQ(size, 62);
    const auto journal = RobotPenTest::journal();
    ASSERT_GE(journal.size(), 3u);
    EXPECT_EQ(journal[0], "GetDeviceCount()");
    EXPECT_EQ(journal[1], "GetUsbInfo(0)");
    EXPECT_NE(std::find(journal.begin(), journal.end(), "setScale(1)"), journal.end());
    RobotPenTest::reset();
}

}  // namespace
