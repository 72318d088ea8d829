#pragma once

// Not a public header: the display gamma behind the eye-protection mode.

#include "ktvocore_global.h"

#include <QtGlobal>

#include <functional>
#include <memory>

namespace KtVoGamma {
class GammaLibrary;
class GammaPlatform;
class ScreenContext;
struct Ramp;
}  // namespace KtVoGamma

namespace KtVoCore {
namespace Internal {

using GammaPlatformFactory = std::function<std::unique_ptr<KtVoGamma::GammaPlatform>()>;

// Tests put a fake display in place of the platform's; an empty factory
// brings the platform's back. Main thread only.
KTVOCORE_EXPORT void setGammaPlatformFactoryForTests(GammaPlatformFactory factory);

// The platform's own display, for tests that check it on a real X server.
KTVOCORE_EXPORT std::unique_ptr<KtVoGamma::GammaPlatform> createSystemGammaPlatformForTests();

// Forgets the ramp kept for the switch back (tests start from a clean display).
KTVOCORE_EXPORT void resetSavedGammaRampForTests();

}  // namespace Internal
}  // namespace KtVoCore

// Binds the display's gamma functions for one switch and loads ramps through
// them. Made on the stack; the library is freed when it goes.
class CGammaRamp {
public:
    CGammaRamp();
    ~CGammaRamp();
    CGammaRamp(const CGammaRamp&) = delete;
    CGammaRamp& operator=(const CGammaRamp&) = delete;

    // Unloads first, then binds the library and its two functions.
    bool load();
    void unload();
    // Loads on first use; true when both functions are bound.
    bool isLoaded();

    // The bound function's answer (1 success), or 0 when nothing is bound or
    // there is no context.
    int setGammaRamp(KtVoGamma::ScreenContext* context, const KtVoGamma::Ramp& ramp);
    int getGammaRamp(KtVoGamma::ScreenContext* context, KtVoGamma::Ramp& ramp);

    // A uniform ramp for a brightness level; a null context is the whole screen.
    int setBrightness(KtVoGamma::ScreenContext* context, quint16 level);

    // On: keeps the display's ramp, then loads the dimmed one. Off: loads the
    // kept ramp again, or the identity when none was kept.
    bool setEyeProtection(bool on);

private:
    std::unique_ptr<KtVoGamma::GammaPlatform> m_platform;
    std::unique_ptr<KtVoGamma::GammaLibrary> m_library;
    const void* m_getFunction = nullptr;
    const void* m_setFunction = nullptr;
};
