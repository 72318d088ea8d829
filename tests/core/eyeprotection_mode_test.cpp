// Eye-protection mode against a fake display.
#include <gtest/gtest.h>

#include "../../platform/gamma/gamma_fake.h"
#include "session/gammaramp.h"
#include "session/ktvocore.h"
#include "theme_logcapture.h"

#include <cmath>
#include <memory>

namespace {

using KtVoGamma::FakeDisplay;
using KtVoGamma::Ramp;

// A straight ramp of factor * level, capped at the 16-bit maximum. 178 ends at 178 * 255 = 45390
// and 256 at 65280; the cap first matters at 258, where 258 * 255 = 65790.
Ramp uniform(int factor) {
    Ramp ramp;
    for (int i = 0; i < KtVoGamma::kRampLevels; ++i)
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = std::uint16_t(std::min(factor * i, 65535));
    return ramp;
}

// A calibrated display: a gamma curve, a little different per channel.
Ramp calibrated() {
    // The channels differ in exponent, and blue also in its top value, so a ramp with channels
    // swapped or copied from one another would not compare equal.
    Ramp ramp;
    for (int i = 0; i < KtVoGamma::kRampLevels; ++i) {
        const double x = i / 255.0;
        ramp.red[i] = std::uint16_t(std::lround(65535 * std::pow(x, 0.9)));
        ramp.green[i] = std::uint16_t(std::lround(65535 * std::pow(x, 1.0)));
        ramp.blue[i] = std::uint16_t(std::lround(60000 * std::pow(x, 1.1)));
    }
    return ramp;
}

// Test and tested code share one FakeDisplay: the code reaches it through the platform factory,
// the test reads its ramp and counters directly.
class EyeProtectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        display = std::make_shared<FakeDisplay>();
        // A local copy, so that the factory holds the display itself and not the fixture, which
        // goes away after each test.
        auto shared = display;
        KtVoCore::Internal::setGammaPlatformFactoryForTests(
            [shared] { return std::make_unique<KtVoGamma::FakeGammaPlatform>(shared); });
        // The saved ramp lives outside the fixture; left in place, a ramp from an earlier test
        // could be restored in this one.
        KtVoCore::Internal::resetSavedGammaRampForTests();
        // Set directly, because setEyeProtectionMode(false) is refused when the mode is already
        // off and drives the display when it is on.
        core->m_eyeProtection = false;
    }
    void TearDown() override {
        KtVoCore::Internal::setGammaPlatformFactoryForTests({});
        KtVoCore::Internal::resetSavedGammaRampForTests();
        core->m_eyeProtection = false;
    }

    // Every context and library taken for a switch is given back.
    void expectReleased() const {
        // Comparing the pairs, not fixed numbers, lets this hold after any number of switches,
        // including those that stopped halfway.
        EXPECT_EQ(display->screensTaken, display->screensReleased);
        EXPECT_EQ(display->librariesLoaded, display->librariesFreed);
    }

    CKtVoCore* core = CKtVoCore::instance();
    std::shared_ptr<FakeDisplay> display;
};

TEST_F(EyeProtectionTest, OnDimsAllThreeChannelsToSeventyPerCent) {
    ASSERT_TRUE(core->setEyeProtectionMode(true));
    EXPECT_TRUE(core->isEyeProtectionModeEnabled());
    EXPECT_TRUE(core->m_eyeProtection);
    const Ramp& r = display->current;
    for (int i = 0; i < KtVoGamma::kRampLevels; ++i) {
        ASSERT_EQ(r.red[i], 178 * i) << i;
        ASSERT_EQ(r.green[i], 178 * i) << i;
        ASSERT_EQ(r.blue[i], 178 * i) << i;
    }
    // 178 * 255 = 45390. A factor of 178 out of 256 is about 0.695, the seventy per cent of the
    // test's name.
    EXPECT_EQ(r.red[255], 45390);
    EXPECT_EQ(display->setCalls, 1);
    EXPECT_EQ(display->screensTaken, 1);
    expectReleased();
}

TEST_F(EyeProtectionTest, SwitchToTheCurrentStateIsRefusedWithoutTouchingTheDisplay) {
    // Off while off.
    EXPECT_FALSE(core->setEyeProtectionMode(false));
    EXPECT_EQ(display->screensTaken, 0);
    EXPECT_EQ(display->librariesLoaded, 0);

    ASSERT_TRUE(core->setEyeProtectionMode(true));
    // A copy by value: the checks below need the counters and the ramp as they were before the
    // refused call.
    const FakeDisplay before = *display;
    // On while on.
    EXPECT_FALSE(core->setEyeProtectionMode(true));
    EXPECT_TRUE(core->isEyeProtectionModeEnabled());
    EXPECT_EQ(display->screensTaken, before.screensTaken);
    EXPECT_EQ(display->librariesLoaded, before.librariesLoaded);
    EXPECT_EQ(display->getCalls, before.getCalls);
    EXPECT_EQ(display->setCalls, before.setCalls);
    EXPECT_EQ(display->current, before.current);
}

TEST_F(EyeProtectionTest, OffRestoresTheRampTheDisplayHadBefore) {
    display->current = calibrated();
    ASSERT_TRUE(core->setEyeProtectionMode(true));
    // The dimmed ramp replaces the calibration; it is not the calibrated curve scaled down.
    EXPECT_EQ(display->current, uniform(178));
    ASSERT_TRUE(core->setEyeProtectionMode(false));
    EXPECT_FALSE(core->isEyeProtectionModeEnabled());
    EXPECT_EQ(display->current, calibrated());

    // The next round reads the ramp anew, not the old one.
    display->current = uniform(200);
    ASSERT_TRUE(core->setEyeProtectionMode(true));
    ASSERT_TRUE(core->setEyeProtectionMode(false));
    // A ramp still kept from the first round would bring back calibrated() here.
    EXPECT_EQ(display->current, uniform(200));
    expectReleased();
}

// Nothing usable was read when the mode went on: off loads the identity ramp.
TEST_F(EyeProtectionTest, OffFallsBackToTheIdentityRamp) {
    struct Row {
        const char* name;
        bool refuseGet;
        Ramp before;
    };
    Ramp zeros;  // what some X servers report for a ramp nobody set
    Ramp flatRed = calibrated();
    // One channel stuck at 30000 is enough to reject the whole ramp, though green and blue are
    // still good.
    flatRed.red.fill(30000);
    const Row rows[] = {
        {"read refused", true, calibrated()},
        {"all zeros", false, zeros},
        {"one flat channel", false, flatRed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row has to start with nothing saved, or a ramp from outside the row could be
        // restored and hide the fallback.
        KtVoCore::Internal::resetSavedGammaRampForTests();
        display->refuseGet = row.refuseGet;
        display->current = row.before;
        ASSERT_TRUE(core->setEyeProtectionMode(true));
        // Reading works again before the switch off, so the fallback depends on what was read when
        // the mode went on.
        display->refuseGet = false;
        ASSERT_TRUE(core->setEyeProtectionMode(false));
        // Identity here means level * 256, so the top level is 65280 and not 65535.
        EXPECT_EQ(display->current, uniform(256));
        EXPECT_EQ(display->current.red[255], 65280);
    }
}

enum class Fault { NoScreen, NoLibrary, NoGetFunction, NoSetFunction, SetRefused };

struct FaultRow {
    const char* name;
    Fault fault;
    const char* logLine;
};

// The two missing-function rows share their text, because one message reports both addresses.
const FaultRow kFaults[] = {
    {"no screen", Fault::NoScreen, "GetDC is null"},
    {"no library", Fault::NoLibrary, "LoadLibrary is null"},
    {"no get function", Fault::NoGetFunction, "GetProcAddress is null-"},
    {"no set function", Fault::NoSetFunction, "GetProcAddress is null-"},
    {"ramp refused", Fault::SetRefused, "did not take the gamma ramp"},
};

// With on set, exactly one fault is active: NoLibrary makes libraryLoads false and leaves the
// other four working. With on false all five are cleared, whichever fault is passed.
void inject(FakeDisplay& d, Fault fault, bool on) {
    d.hasScreen = !(on && fault == Fault::NoScreen);
    d.libraryLoads = !(on && fault == Fault::NoLibrary);
    d.hasGetFunction = !(on && fault == Fault::NoGetFunction);
    d.hasSetFunction = !(on && fault == Fault::NoSetFunction);
    d.refuseSet = on && fault == Fault::SetRefused;
}

TEST_F(EyeProtectionTest, FailingSwitchOnKeepsTheFlagAndTheDisplay) {
    for (const FaultRow& row : kFaults) {
        SCOPED_TRACE(row.name);
        display->current = calibrated();
        inject(*display, row.fault, true);
        // A new capture for each row, so that the count of 1 below does not include earlier rows.
        ThemeLogCapture log;
        EXPECT_FALSE(core->setEyeProtectionMode(true));
        EXPECT_FALSE(core->isEyeProtectionModeEnabled());
        EXPECT_EQ(display->current, calibrated());
        EXPECT_EQ(log.count(row.logLine), 1) << log.all().join('\n').toStdString();
        expectReleased();
    }
    // The display works again: the switch goes through.
    inject(*display, Fault::NoScreen, false);
    EXPECT_TRUE(core->setEyeProtectionMode(true));
}

// For each fault the mode goes on with a working display, then the switch off fails, then it is
// tried again with the fault gone. Flag and display must agree at each stage.
TEST_F(EyeProtectionTest, FailingSwitchOffKeepsTheModeAndTheRampToRestore) {
    for (const FaultRow& row : kFaults) {
        SCOPED_TRACE(row.name);
        KtVoCore::Internal::resetSavedGammaRampForTests();
        core->m_eyeProtection = false;
        inject(*display, row.fault, false);
        display->current = calibrated();
        ASSERT_TRUE(core->setEyeProtectionMode(true));

        // Set after the switch on, so the fault hits the way back alone.
        inject(*display, row.fault, true);
        ThemeLogCapture log;
        // This holds for the missing get function too: switching off needs both functions, though
        // it restores a ramp that was saved before.
        EXPECT_FALSE(core->setEyeProtectionMode(false));
        EXPECT_TRUE(core->isEyeProtectionModeEnabled());
        EXPECT_EQ(display->current, uniform(178));
        EXPECT_EQ(log.count(row.logLine), 1);

        inject(*display, row.fault, false);
        ASSERT_TRUE(core->setEyeProtectionMode(false));
        // The failed attempt must neither drop the saved ramp nor replace it with the dimmed one;
        // otherwise this retry would end at uniform(256) or uniform(178).
        EXPECT_EQ(display->current, calibrated());
        expectReleased();
    }
}

TEST_F(EyeProtectionTest, MissingFunctionLogNamesBothAddresses) {
    // Just one of the two functions is missing, so the message has a real address and a null one
    // to show.
    display->hasSetFunction = false;
    ThemeLogCapture log;
    EXPECT_FALSE(core->setEyeProtectionMode(true));
    const QStringList lines = log.all().filter("GetProcAddress is null-");
    ASSERT_EQ(lines.size(), 1);
    // The found function's address, then a null one.
    EXPECT_TRUE(lines.first().contains("0x0")) << lines.first().toStdString();
    // One "0x" for each address: a function that was not found is still printed, not left out.
    EXPECT_EQ(lines.first().count("0x"), 2) << lines.first().toStdString();
}

}  // namespace
