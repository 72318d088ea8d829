#pragma once

#include "ktvocore_global.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

// Not a public header: what the device information report reads of the
// machine, and the seams through which tests give it fixture files and a
// fixed list of network interfaces.
namespace KtVoCore {
namespace Internal {

// The processor name; empty when the system does not say.
KTVOCORE_EXPORT QString deviceProcessorName();
// The installed memory as the report writes it: gigabytes with two decimals
// followed by "G".
KTVOCORE_EXPORT QString deviceMemoryText();
KTVOCORE_EXPORT QString formatInstalledMemory(quint64 bytes);
// The hardware address of the first interface that is up, running and not
// the loopback; the session's user uuid when there is none or it is empty.
KTVOCORE_EXPORT QString deviceIdentifier();

// Parsers of the system files, for tests.
KTVOCORE_EXPORT QString parseCpuInfoForTests(const QByteArray& cpuinfo);
KTVOCORE_EXPORT quint64 parseMemInfoForTests(const QByteArray& meminfo);

// Fixture files in place of /proc/cpuinfo and the system's memory figure;
// empty paths restore the system's.
KTVOCORE_EXPORT void setSystemInfoFilesForTests(const QString& cpuinfo, const QString& meminfo);

struct KTVOCORE_EXPORT TestNetworkInterface {
    bool up = false;
    bool running = false;
    bool loopback = false;
    QString hardwareAddress;
};
// A fixed interface list in system order; null restores the system's.
KTVOCORE_EXPORT void setNetworkInterfacesForTests(const QList<TestNetworkInterface>* list);

}  // namespace Internal
}  // namespace KtVoCore
