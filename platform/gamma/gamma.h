#pragma once

// The display's gamma ramp, as the eye-protection mode needs it: a context of
// the whole screen, and a graphics library bound at run time that reads and
// loads a ramp through it. The Linux body drives the X server's RandR gamma;
// tests use the fake of gamma_fake.h.

#include <array>
#include <cstdint>
#include <memory>

namespace KtVoGamma {

constexpr int kRampLevels = 256;

// One entry per input level 0..255 for each channel.
struct Ramp {
    std::array<std::uint16_t, kRampLevels> red{};
    std::array<std::uint16_t, kRampLevels> green{};
    std::array<std::uint16_t, kRampLevels> blue{};

    bool operator==(const Ramp& other) const {
        return red == other.red && green == other.green && blue == other.blue;
    }
    bool operator!=(const Ramp& other) const { return !(*this == other); }
};

// The drawing context of the whole screen; released when destroyed.
class ScreenContext {
public:
    virtual ~ScreenContext() = default;
};

// The bound gamma functions of the graphics library; the library is freed
// when this is destroyed.
class GammaLibrary {
public:
    virtual ~GammaLibrary() = default;

    // Addresses of the two functions, null when the library lacks one.
    virtual const void* getFunction() const = 0;
    virtual const void* setFunction() const = 0;

    // 1 when the display gave / took the ramp, 0 otherwise. A context that
    // did not come from the same platform gives 0.
    virtual int getRamp(ScreenContext& screen, Ramp& ramp) = 0;
    virtual int setRamp(ScreenContext& screen, const Ramp& ramp) = 0;
};

class GammaPlatform {
public:
    virtual ~GammaPlatform() = default;

    // The whole screen, or null when there is no display.
    virtual std::unique_ptr<ScreenContext> screenContext() = 0;
    // The graphics library with its functions looked up, or null when the
    // library cannot be loaded.
    virtual std::unique_ptr<GammaLibrary> loadLibrary() = 0;
};

// The platform's own display: RandR gamma through libX11 and libXrandr, both
// loaded at run time.
std::unique_ptr<GammaPlatform> createPlatform();

}  // namespace KtVoGamma
