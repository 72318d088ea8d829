#pragma once

// For test binaries that link the core: the process-wide network detection
// with its probes on the loopback, and its status set by hand.
#include "net/netprobesettings.h"
#include "net/networkdetection.h"

#include <QString>

namespace KtVoTest {

// Before the detection is first made (once per process): whenever a case
// resumes it, its probes stay on 127.0.0.1.
inline void keepNetworkProbesOnLoopback() {
    static const bool done = [] {
        KtVoCore::Internal::NetworkProbeSettings probes;
        probes.searchHost = QStringLiteral("127.0.0.1");
        probes.imageHost = QStringLiteral("127.0.0.1");
        probes.confirmationUrl = QStringLiteral("http://127.0.0.1:9/");
        KtVoCore::Internal::setNetworkProbeSettingsForTests(&probes);
        return true;
    }();
    (void)done;
}

// The detection paused, so the status stays as set.
inline void setNetworkOnline(bool online) {
    CNetworkDetection* detection = CNetworkDetection::instance();
    detection->pauseDetection(true);
    detection->setCurNetworkStatus(online);
}

}  // namespace KtVoTest
