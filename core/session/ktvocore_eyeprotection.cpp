// Eye-protection mode: the whole screen dimmed through the display gamma.
#include "session/gammaramp.h"
#include "session/ktvocore.h"

bool CKtVoCore::setEyeProtectionMode(bool on) {
    if (on == m_eyeProtection) return false;
    CGammaRamp gamma;
    if (!gamma.setEyeProtection(on)) return false;
    m_eyeProtection = on;
    return true;
}

bool CKtVoCore::isEyeProtectionModeEnabled() {
    return m_eyeProtection;
}
