#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

// What the device information report needs of the machine: the processor's
// name, the installed memory and the hardware address that identifies it.
namespace KtVoPlatform {
namespace SysInfo {

// The name of the first processor as the system gives it; empty when the
// system does not say.
QString processorName();

// Total physical memory in bytes; 0 when the system does not say.
quint64 totalMemoryBytes();

// One network interface as the adapter choice sees it.
struct Interface {
    bool up = false;
    bool running = false;
    bool loopback = false;
    QString hardwareAddress;  // hexadecimal pairs separated by colons
};

// The interfaces in the order the system lists them.
QList<Interface> interfaces();

// The hardware address of the first interface that is up and running and is
// not the loopback; empty when none qualifies or that one has no address.
QString deviceHardwareAddress();

// Pieces of the bodies, exposed for tests.
QString parseProcessorName(const QByteArray& cpuinfo);
// "MemTotal:" of a meminfo text in bytes; 0 when absent or unreadable.
quint64 parseMemTotal(const QByteArray& meminfo);
QString chooseHardwareAddress(const QList<Interface>& interfaces);

// Test seams (sysinfo_fake.cpp); nothing sets them in the client.
void setCpuInfoFile(const QString& path);  // empty: /proc/cpuinfo
QString cpuInfoFile();
void setMemInfoFile(const QString& path);  // empty: sysinfo(2), else /proc/meminfo
QString memInfoFile();
// Null: the system's interfaces; otherwise a copy of the list is used.
void setInterfacesOverride(const QList<Interface>* list);
bool interfacesOverride(QList<Interface>* list);

}  // namespace SysInfo
}  // namespace KtVoPlatform
