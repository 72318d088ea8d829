#include "robotpen.h"

#include "robotpen_testcontrol.h"

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

std::string number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

class Wrapper final : public RobotPen::IRobotUsbWrapper {
public:
    std::mutex mutex;
    RobotPenTest::Knobs knobs;
    std::vector<std::string> calls;
    RobotPen::EventCallback callback = nullptr;
    void* context = nullptr;
    int callbackType = -1;
    bool open = false;

    void note(const std::string& name, const std::string& args = {}) {
        calls.push_back(name + "(" + args + ")");
    }

    void setEventCallback(int deviceType, RobotPen::EventCallback cb, void* ctx) override {
        std::lock_guard<std::mutex> lock(mutex);
        note("setEventCallback", std::to_string(deviceType));
        callback = cb;
        context = ctx;
        callbackType = deviceType;
    }
    int ConnectOpen() override {
        std::lock_guard<std::mutex> lock(mutex);
        note("ConnectOpen");
        if (knobs.connectOpenResult == 0) open = true;
        return knobs.connectOpenResult;
    }
    int closeConnection() override {
        std::lock_guard<std::mutex> lock(mutex);
        note("closeConnection");
        open = false;
        return knobs.closeResult;
    }
    bool isConnectionOpen() override {
        std::lock_guard<std::mutex> lock(mutex);
        note("isConnectionOpen");
        return open;
    }
    int GetDeviceCount() override {
        std::lock_guard<std::mutex> lock(mutex);
        note("GetDeviceCount");
        return knobs.deviceCount;
    }
    bool GetDeviceInfo(int index, RobotPen::UsbInfo* info) override {
        std::lock_guard<std::mutex> lock(mutex);
        note("GetUsbInfo", std::to_string(index));
        if (!info || !knobs.usbInfoOk || index >= knobs.deviceCount) return false;
        std::memset(info->bytes, 0, sizeof info->bytes);
        return true;
    }
    bool GetDeviceInfo(int index, RobotPen::DeviceInfo* info) override {
        std::lock_guard<std::mutex> lock(mutex);
        note("GetDeviceInfo", std::to_string(index));
        if (!info || !knobs.deviceInfoOk || index >= knobs.deviceCount) return false;
        std::memset(info->bytes, 0, sizeof info->bytes);
        std::memcpy(info->bytes + RobotPen::kDeviceTypeOffset, &knobs.deviceType,
                    sizeof knobs.deviceType);
        return true;
    }
    void selectDeviceType(int deviceType) override {
        std::lock_guard<std::mutex> lock(mutex);
        note("selectDeviceType", std::to_string(deviceType));
    }
    void setReportMode(int mode) override {
        std::lock_guard<std::mutex> lock(mutex);
        note("setReportMode", std::to_string(mode));
    }
    void setScale(double scale) override {
        std::lock_guard<std::mutex> lock(mutex);
        note("setScale", number(scale));
    }
    void setFilter(int level) override {
        std::lock_guard<std::mutex> lock(mutex);
        note("setFilter", std::to_string(level));
    }
    void setHandWriteOptimize(bool on) override {
        std::lock_guard<std::mutex> lock(mutex);
        note("setHandWriteOptimize", on ? "1" : "0");
    }
    void setActive(int active) override {
        std::lock_guard<std::mutex> lock(mutex);
        note("setActive", std::to_string(active));
    }
};

// Never destroyed: the client's handler still closes through it at exit.
Wrapper& wrapper() {
    static Wrapper* w = new Wrapper;
    return *w;
}

}  // namespace

extern "C" {

RobotPen::IRobotUsbWrapper* GetInstance() {
    return &wrapper();
}

void DestroyInstance() {
    std::lock_guard<std::mutex> lock(wrapper().mutex);
    wrapper().note("DestroyInstance");
    wrapper().open = false;
}

}  // extern "C"

namespace RobotPenTest {

void setKnobs(const Knobs& knobs) {
    std::lock_guard<std::mutex> lock(wrapper().mutex);
    wrapper().knobs = knobs;
}

void reset() {
    Wrapper& w = wrapper();
    std::lock_guard<std::mutex> lock(w.mutex);
    w.knobs = Knobs{};
    w.calls.clear();
    w.callback = nullptr;
    w.context = nullptr;
    w.callbackType = -1;
    w.open = false;
}

std::vector<std::string> journal() {
    std::lock_guard<std::mutex> lock(wrapper().mutex);
    return wrapper().calls;
}

int callbackType() {
    std::lock_guard<std::mutex> lock(wrapper().mutex);
    return wrapper().callbackType;
}

bool fireEvent(const std::vector<unsigned char>& record) {
    RobotPen::EventCallback cb;
    void* ctx;
    {
        std::lock_guard<std::mutex> lock(wrapper().mutex);
        cb = wrapper().callback;
        ctx = wrapper().context;
    }
    if (!cb) return false;
    // The device's own thread, as a tablet's reports arrive; the copy lives
    // until the callback has returned.
    std::vector<unsigned char> copy = record;
    std::thread events([&] { cb(copy.data(), int(copy.size()), ctx); });
    events.join();
    return true;
}

}  // namespace RobotPenTest
