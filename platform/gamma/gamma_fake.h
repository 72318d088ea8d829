/*
 * Implements the gamma interfaces over one FakeDisplay in memory, which the platform, its contexts
 * and its libraries share by shared_ptr. A test sets the switches there, runs the code that uses
 * the interfaces, then reads the ramp and the counters. Sharing keeps the display alive until the
 * last object is gone, so destructors can still count their release.
 */
#pragma once

// A display for tests: keeps one ramp, counts what was asked of it, and fails
// where a test tells it to. Header only, so any test binary can use it.

#include "gamma.h"

#include <memory>

namespace KtVoGamma {

struct FakeDisplay {
    // What the fake answers.
    bool hasScreen = true;
    bool libraryLoads = true;
    // Clearing either of these makes the library report a null address and the matching call
    // return 0 without being counted.
    bool hasGetFunction = true;
    bool hasSetFunction = true;
    // A refused call is still counted, but it copies no ramp.
    bool refuseGet = false;
    bool refuseSet = false;

    // The display's ramp; starts as the full-range identity.
    Ramp current = identity();

    // What was asked of it.
    int getCalls = 0;
    int setCalls = 0;
    int screensTaken = 0;
    int screensReleased = 0;
    int librariesLoaded = 0;
    int librariesFreed = 0;

    static Ramp identity() {
        Ramp ramp;
        // The factor 257 spreads 8-bit levels over the full 16-bit range: 0 gives 0, 128 gives
        // 32896 and 255 gives 65535.
        for (int i = 0; i < kRampLevels; ++i)
            ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<std::uint16_t>(i * 257);
        return ramp;
    }
};

class FakeScreenContext final : public ScreenContext {
public:
    explicit FakeScreenContext(std::shared_ptr<FakeDisplay> display)
        : m_display(std::move(display)) {
        ++m_display->screensTaken;
    }
    ~FakeScreenContext() override { ++m_display->screensReleased; }

    FakeDisplay* display() const { return m_display.get(); }

private:
    std::shared_ptr<FakeDisplay> m_display;
};

class FakeGammaLibrary final : public GammaLibrary {
public:
    explicit FakeGammaLibrary(std::shared_ptr<FakeDisplay> display)
        : m_display(std::move(display)) {
        ++m_display->librariesLoaded;
    }
    ~FakeGammaLibrary() override { ++m_display->librariesFreed; }

    const void* getFunction() const override {
        // The counter's address serves just as a non-null pointer; it is no function and must not
        // be called.
        return m_display->hasGetFunction ? &m_display->getCalls : nullptr;
    }
    const void* setFunction() const override {
        return m_display->hasSetFunction ? &m_display->setCalls : nullptr;
    }

    int getRamp(ScreenContext& screen, Ramp& ramp) override {
        FakeDisplay* display = owner(screen);
        if (!display || !m_display->hasGetFunction) return 0;
        ++display->getCalls;
        if (display->refuseGet) return 0;
        ramp = display->current;
        return 1;
    }
    int setRamp(ScreenContext& screen, const Ramp& ramp) override {
        FakeDisplay* display = owner(screen);
        if (!display || !m_display->hasSetFunction) return 0;
        ++display->setCalls;
        if (display->refuseSet) return 0;
        display->current = ramp;
        return 1;
    }

private:
    // Accepts a context only when it is a fake one on the same FakeDisplay as this library. A
    // context from a second fake display gives null, and so a result of 0.
    FakeDisplay* owner(ScreenContext& screen) const {
        auto* fake = dynamic_cast<FakeScreenContext*>(&screen);
        return fake && fake->display() == m_display.get() ? fake->display() : nullptr;
    }

    std::shared_ptr<FakeDisplay> m_display;
};

class FakeGammaPlatform final : public GammaPlatform {
public:
    explicit FakeGammaPlatform(std::shared_ptr<FakeDisplay> display)
        : m_display(std::move(display)) {}

    std::unique_ptr<ScreenContext> screenContext() override {
        // Nothing is counted here, so screensTaken stays equal to the number of contexts really
        // made.
        if (!m_display->hasScreen) return nullptr;
        return std::make_unique<FakeScreenContext>(m_display);
    }
    std::unique_ptr<GammaLibrary> loadLibrary() override {
        if (!m_display->libraryLoads) return nullptr;
        return std::make_unique<FakeGammaLibrary>(m_display);
    }

private:
    std::shared_ptr<FakeDisplay> m_display;
};

}  // namespace KtVoGamma
