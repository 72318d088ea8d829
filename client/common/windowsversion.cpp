/*
 * Finds the running Windows version by reading it from three sources and keeping the greatest.
 * getWindowsVersion() gathers the readings, chooseWindowsVersion() compares them, and the outcome
 * stays in a static for later calls.
 */
#include "windowsversion.h"

#include "registry.h"
#include "sysinfo_probes.h"

#include <QVariant>

#include <tuple>

namespace {

const char kCurrentVersionKey[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

// Reads the value as text first, so numeric and string registry values both work. A missing or
// non-decimal value gives 0, which makes the registry's version compare lower.
int registryNumber(const char* name) {
    bool ok = false;
    const int value = KtVoPlatform::Registry::value(QLatin1String(kCurrentVersionKey),
                                                    QLatin1String(name))
                          .toString()
                          .trimmed()
                          .toInt(&ok, 10);
    return ok ? value : 0;
}

WindowsVersion fromNumbers(const KtVoPlatform::SysInfo::VersionNumbers& v) {
    return WindowsVersion{v.major, v.minor, v.build, v.revision};
}

}  // namespace

bool WindowsVersion::operator<(const WindowsVersion& o) const {
    // The first differing field decides: 10.0.19045.900 is lower than 10.0.22000.1 because the
    // build is compared before the revision.
    return std::tie(major, minor, build, revision) < std::tie(o.major, o.minor, o.build, o.revision);
}

bool WindowsVersion::operator==(const WindowsVersion& o) const {
    return std::tie(major, minor, build, revision) == std::tie(o.major, o.minor, o.build, o.revision);
}

WindowsVersion registryWindowsVersion() {
    WindowsVersion v;
    v.major = registryNumber("CurrentMajorVersionNumber");
    v.minor = registryNumber("CurrentMinorVersionNumber");
    v.revision = registryNumber("UBR");
    v.build = registryNumber("CurrentBuildNumber");
    return v;
}

// The winner is taken whole, fields of different sources are never mixed. On a tie the earlier
// source stays.
WindowsVersion chooseWindowsVersion(const WindowsVersion& registry, const WindowsVersion& kernelCall,
                                    const WindowsVersion& kernelFile) {
    WindowsVersion chosen = registry;
    if (chosen < kernelCall) chosen = kernelCall;
    if (chosen < kernelFile) chosen = kernelFile;
    return chosen;
}

void getWindowsVersion(WindowsVersion* out) {
    if (!out) return;
    static bool computed = false;
    static WindowsVersion cached;
    if (!computed) {
        using namespace KtVoPlatform::SysInfo;
        WindowsVersion kernelCall = fromNumbers(kernelVersion());
        // With revision 0 this source cannot beat a registry version of the same build:
        // 10.0.19045.0 loses to 10.0.19045.900.
        kernelCall.revision = 0;  // the kernel call gives three numbers
        cached = chooseWindowsVersion(registryWindowsVersion(), kernelCall,
                                      fromNumbers(kernelFileVersion()));
        // A separate flag, so even a result of all zeros is not computed again.
        computed = true;
    }
    *out = cached;
}
