#pragma once

// Test control of our RobotPen library: the devices and answers it gives,
// events fired from its own thread, and a journal of the calls made. Tests only.
#include "robotpen.h"

#include <string>
#include <vector>

namespace RobotPenTest {

struct Knobs {
    int deviceCount = 0;
    bool usbInfoOk = true;
    bool deviceInfoOk = true;
    int32_t deviceType = 0;
    int connectOpenResult = 0;
    int closeResult = 0;
};

KTVO_ROBOTPEN_API void setKnobs(const Knobs& knobs);
// Default knobs, an empty journal, no callback, connection closed.
KTVO_ROBOTPEN_API void reset();
// "name(arg,arg)" per call, in order.
KTVO_ROBOTPEN_API std::vector<std::string> journal();
// Hands `size` bytes to the registered callback on the library's event
// thread and returns once it has run; false when none is registered.
KTVO_ROBOTPEN_API bool fireEvent(const std::vector<unsigned char>& record);
// The device type the callback was last registered under (-1: none).
KTVO_ROBOTPEN_API int callbackType();

}  // namespace RobotPenTest
