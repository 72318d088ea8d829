#include "session/gammaramp.h"

#include "gamma.h"

#include <QDebug>

#include <algorithm>
#include <optional>

namespace {

KtVoCore::Internal::GammaPlatformFactory& platformFactory() {
    static KtVoCore::Internal::GammaPlatformFactory factory;
    return factory;
}

// The display's ramp from before the mode went on; one display per process.
std::optional<KtVoGamma::Ramp>& savedRamp() {
    static std::optional<KtVoGamma::Ramp> ramp;
    return ramp;
}

std::unique_ptr<KtVoGamma::GammaPlatform> createPlatform() {
    if (platformFactory()) return platformFactory()();
    return KtVoGamma::createPlatform();
}

// Entry i of each channel = min(factor * i, 65535).
KtVoGamma::Ramp uniformRamp(quint32 factor) {
    KtVoGamma::Ramp ramp;
    for (int i = 0; i < KtVoGamma::kRampLevels; ++i) {
        const auto value =
            static_cast<std::uint16_t>(std::min<quint64>(quint64(factor) * i, 65535));
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = value;
    }
    return ramp;
}

// The ramp that leaves the picture unchanged.
KtVoGamma::Ramp identityRamp() {
    return uniformRamp(256);
}

// A ramp worth loading back: no channel is flat. Some X servers report an
// unset ramp of zeros, and loading that would black out the screen.
bool isRestorable(const KtVoGamma::Ramp& ramp) {
    for (const auto* channel : {&ramp.red, &ramp.green, &ramp.blue}) {
        const auto [low, high] = std::minmax_element(channel->begin(), channel->end());
        if (*low == *high) return false;
    }
    return true;
}

// About 70 per cent of full brightness, the same on all three channels.
constexpr quint32 kEyeProtectionLevel = 50;

}  // namespace

namespace KtVoCore {
namespace Internal {

void setGammaPlatformFactoryForTests(GammaPlatformFactory factory) {
    platformFactory() = std::move(factory);
}

std::unique_ptr<KtVoGamma::GammaPlatform> createSystemGammaPlatformForTests() {
    return KtVoGamma::createPlatform();
}

void resetSavedGammaRampForTests() {
    savedRamp().reset();
}

}  // namespace Internal
}  // namespace KtVoCore

CGammaRamp::CGammaRamp() : m_platform(createPlatform()) {}

CGammaRamp::~CGammaRamp() {
    unload();
}

bool CGammaRamp::load() {
    unload();
    m_library = m_platform ? m_platform->loadLibrary() : nullptr;
    if (!m_library) {
        qDebug() << "LoadLibrary is null";
        return false;
    }
    m_getFunction = m_library->getFunction();
    m_setFunction = m_library->setFunction();
    if (!m_getFunction || !m_setFunction) {
        qDebug() << "GetProcAddress is null-" << m_getFunction << m_setFunction;
        unload();
        return false;
    }
    return true;
}

void CGammaRamp::unload() {
    m_library.reset();
    m_getFunction = nullptr;
    m_setFunction = nullptr;
}

bool CGammaRamp::isLoaded() {
    if (!m_library) load();
    return m_getFunction && m_setFunction;
}

int CGammaRamp::setGammaRamp(KtVoGamma::ScreenContext* context, const KtVoGamma::Ramp& ramp) {
    if (!isLoaded() || !context) return 0;
    return m_library->setRamp(*context, ramp);
}

int CGammaRamp::getGammaRamp(KtVoGamma::ScreenContext* context, KtVoGamma::Ramp& ramp) {
    if (!isLoaded() || !context) return 0;
    return m_library->getRamp(*context, ramp);
}

int CGammaRamp::setBrightness(KtVoGamma::ScreenContext* context, quint16 level) {
    const KtVoGamma::Ramp ramp = uniformRamp(quint32(level) + 128);
    if (context) return setGammaRamp(context, ramp);
    std::unique_ptr<KtVoGamma::ScreenContext> screen =
        m_platform ? m_platform->screenContext() : nullptr;
    return setGammaRamp(screen.get(), ramp);
}

bool CGammaRamp::setEyeProtection(bool on) {
    std::unique_ptr<KtVoGamma::ScreenContext> screen =
        m_platform ? m_platform->screenContext() : nullptr;
    if (!screen) {
        qDebug() << "GetDC is null";
        return false;
    }
    // The library's own log line names the cause.
    if (!isLoaded()) return false;
    // Going on keeps the display's own ramp (its calibration) for the way back.
    std::optional<KtVoGamma::Ramp> previous;
    KtVoGamma::Ramp ramp;
    if (on) {
        KtVoGamma::Ramp current;
        if (getGammaRamp(screen.get(), current) == 1 && isRestorable(current))
            previous = current;
        else
            qDebug() << "eye protection: no usable gamma ramp read, the identity ramp will restore "
                        "the display";
        ramp = uniformRamp(kEyeProtectionLevel + 128);
    } else {
        ramp = savedRamp() ? *savedRamp() : identityRamp();
    }
    const bool loaded = setGammaRamp(screen.get(), ramp) == 1;
    if (!loaded) {
        qDebug() << "eye protection: the display did not take the gamma ramp, mode" << on;
        return false;
    }
    if (on)
        savedRamp() = previous;
    else
        savedRamp().reset();
    return true;
}
