// A process that ends by exit() while the camera's frames flow, as the
// toolkit ends the client when its X server dies: the engine is released,
// its threads ended, before the frame observers they call are freed.
#include <atomic>
#include <cstdlib>

#include "agoratest.h"

using namespace AgoraTest;

namespace {

constexpr int kExitCode = 7;
constexpr int kNotReleased = 9;
constexpr int kNoFrames = 10;

std::atomic<bool> g_checkAtExit{false};

// Registered before anything of the bridge exists, so at exit it runs once
// the bridge's own objects are gone: the engine must have been released.
void engineReleasedAtExit() {
    if (!g_checkAtExit) return;
    for (const KtRtcTest::JournalEntry& e : KtRtcTest::journal())
        if (!e.callback && e.name == "release") return;
    std::_Exit(kNotReleased);
}
const bool g_registered = std::atexit(engineReleasedAtExit) == 0;

class ExitWhileCapturing : public BridgeTest {};

// Without the release a frame of the capture thread reaches the freed
// observer (the address checker's report) or the engine lives on to the end
// (kNotReleased).
TEST_F(ExitWhileCapturing, TheEngineEndsBeforeItsObservers) {
    ASSERT_TRUE(g_registered);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            joinAndWait(room(7010, 557));
            facade()->setPreviewSelf(true);
            if (!recorded.waitForText(QStringLiteral("image(557,320x240)"), scaled(10000)))
                std::_Exit(kNoFrames);
            g_checkAtExit = true;
            std::exit(kExitCode);
        },
        ::testing::ExitedWithCode(kExitCode), "");
}

}  // namespace
