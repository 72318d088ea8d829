#pragma once

// The RobotPen USB tablet library: one wrapper object per process, reached
// through GetInstance.
#include <cstdint>

#if defined(KTVO_ROBOTPEN_BUILDING)
#define KTVO_ROBOTPEN_API __attribute__((visibility("default")))
#else
#define KTVO_ROBOTPEN_API
#endif

namespace RobotPen {

// Records the device queries fill.
constexpr int kUsbInfoSize = 524;
constexpr int kDeviceInfoSize = 264;
constexpr int kDeviceTypeOffset = 260;  // 32-bit device type, 0 = none
// Device types our library knows run 1 to this.
constexpr int kLastDeviceType = 64;
struct UsbInfo {
    unsigned char bytes[kUsbInfoSize];
};
struct DeviceInfo {
    unsigned char bytes[kDeviceInfoSize];
};
// An event record and its size in bytes; the context given at registration.
constexpr int kEventSize = 62;
using EventCallback = void (*)(const unsigned char* record, int size, void* context);

class IRobotUsbWrapper {
public:
    virtual void setEventCallback(int deviceType, EventCallback callback, void* context) = 0;
    virtual int ConnectOpen() = 0;
    virtual int closeConnection() = 0;
    virtual bool isConnectionOpen() = 0;
    virtual int GetDeviceCount() = 0;
    virtual bool GetDeviceInfo(int index, UsbInfo* info) = 0;
    virtual bool GetDeviceInfo(int index, DeviceInfo* info) = 0;
    virtual void selectDeviceType(int deviceType) = 0;
    // Set-up after opening: report mode, scale, filter.
    virtual void setReportMode(int mode) = 0;
    virtual void setScale(double scale) = 0;
    virtual void setFilter(int level) = 0;
    virtual void setHandWriteOptimize(bool on) = 0;
    // 1 after opening, 0 before closing.
    virtual void setActive(int active) = 0;

protected:
    virtual ~IRobotUsbWrapper() = default;
};

}  // namespace RobotPen

extern "C" {
KTVO_ROBOTPEN_API RobotPen::IRobotUsbWrapper* GetInstance();
KTVO_ROBOTPEN_API void DestroyInstance();
}
