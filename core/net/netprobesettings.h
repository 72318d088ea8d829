#pragma once

#include "ktvocore_global.h"

#include <QString>

class CNetworkDetection;

// Not a public header: the targets of the network detection, and the seams
// through which tests point every probe at the loopback or a fake program.
namespace KtVoCore {
namespace Internal {

struct KTVOCORE_EXPORT NetworkProbeSettings {
    QString searchHost;            // a well-known public web site
    QString imageHost;             // the image server of the system
    QString confirmationUrl;       // the public web site over http
    int intervalMs = 2000;         // between two probes
    int connectionCheckMs = 5000;  // limit of the forced connection of isNetworkOnline()
};

// The values built into the library.
KTVOCORE_EXPORT NetworkProbeSettings builtInNetworkProbeSettings();
// What CNetworkDetection::instance() uses: the test override, else the built-in
// values with the "network_probe" group of "config/setting_core.ini" over them.
KTVOCORE_EXPORT NetworkProbeSettings networkProbeSettings();
// Null restores the built-in values; applies to detections created afterwards.
KTVOCORE_EXPORT void setNetworkProbeSettingsForTests(const NetworkProbeSettings* settings);

// Another ping program (empty: the system's); applies to the next probe.
KTVOCORE_EXPORT void setPingProgramForTests(const QString& path);
// -1: ask the system whether an interface is up; 0: none is; 1: one is.
KTVOCORE_EXPORT void setNetworkAliveForTests(int state);

// Detections apart from the process-wide one, for tests.
struct KTVOCORE_EXPORT NetworkDetectionTestAccess {
    // The caller owns the result; it starts probing at once.
    static CNetworkDetection* create(const NetworkProbeSettings& settings);
    static int failCount(const CNetworkDetection* detection);
    static bool isPaused(const CNetworkDetection* detection);
};

}  // namespace Internal
}  // namespace KtVoCore
