// Linux bodies of the system's version numbers: the kernel's release from
// uname(2); there is no version resource of a kernel file.
#include "sysinfo_probes.h"

#include <QList>

#include <sys/utsname.h>

namespace KtVoPlatform {
namespace SysInfo {

VersionNumbers parseKernelRelease(const QByteArray& release) {
    // "6.1.0-18-amd64", "5.15.0", "6.18": the leading dotted numbers.
    VersionNumbers v;
    int* parts[] = {&v.major, &v.minor, &v.build};
    int index = 0;
    int value = 0;
    bool inNumber = false;
    for (const char c : release) {
        if (c >= '0' && c <= '9') {
            if (value > 100000000) break;  // not a version any more
            value = value * 10 + (c - '0');
            inNumber = true;
            continue;
        }
        if (!inNumber) break;
        *parts[index++] = value;
        value = 0;
        inNumber = false;
        if (c != '.' || index == 3) return v;
    }
    if (inNumber && index < 3) *parts[index] = value;
    return v;
}

VersionNumbers kernelVersion() {
    VersionNumbers v;
    if (kernelVersionOverride(&v)) return v;
    struct utsname name {};
    if (::uname(&name) != 0) return v;
    return parseKernelRelease(QByteArray(name.release));
}

VersionNumbers kernelFileVersion() {
    VersionNumbers v;
    kernelFileVersionOverride(&v);
    return v;
}

}  // namespace SysInfo
}  // namespace KtVoPlatform
