/*
 * Connection setup runs through init(), which asks the wrapper for the first device, checks its
 * type, registers the event callback and opens the connection through connectOpen(). The
 * m_initialized flag makes later init() calls return early, so reconnect() clears it before
 * starting over. When no device is counted, the callback is still registered under a placeholder
 * type, and a later device-changed event with status 0 queues reconnect(), which runs the whole
 * search again.
 */
#include "crobotpenhandler.h"

#include "session/ktvocore.h"
#include "robotpen.h"

#include <QSettings>
#include <QtDebug>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

// No wrapper drives more tablets than this; a larger count is a broken answer.
constexpr int kMaxDeviceCount = 16;
// The callback stays under this type while no device is found, so a tablet
// plugged in later is reported.
constexpr int kNoDeviceType = 37;
constexpr auto kCloseWait = std::chrono::milliseconds(100);

// Values of an event record's first byte. The second byte carries the status of kDeviceChanged,
// the third the mode of kSearchMode.
enum EventCode : unsigned char {
    kOnlineStatus = 19,
    kDeviceChange = 20,
    kDeviceChanged = 21,
    kSearchMode = 70,
};

RobotPen::IRobotUsbWrapper* wrapper() {
    return GetInstance();
}

}  // namespace

CRobotPenHandler* CRobotPenHandler::instance() {
    static CRobotPenHandler handler;
    return &handler;
}

CRobotPenHandler::CRobotPenHandler() = default;

// Runs at program exit, since the handler is a function-local static. DestroyInstance() comes last
// because the wrapper is still needed to close an open connection.
CRobotPenHandler::~CRobotPenHandler() {
    if (RobotPen::IRobotUsbWrapper* w = wrapper()) {
        if (w->isConnectionOpen()) w->closeConnection();
    }
    DestroyInstance();
}

void CRobotPenHandler::connect() {
    init();
    // After close() the flag is still set, so init() returns early and this call is what reopens
    // the connection.
    if (m_initialized) connectOpen();
}

void CRobotPenHandler::init() {
    qInfo().noquote() << "[RobotPen] Init begin";
    if (m_initialized) {
        qInfo().noquote() << "[RobotPen] is already Init ";
        return;
    }
    RobotPen::IRobotUsbWrapper* w = wrapper();
    if (!w) {
        qWarning().noquote() << "[RobotPen] no wrapper object";
        return;
    }
    const int count = w->GetDeviceCount();
    if (count > kMaxDeviceCount)
        qWarning().noquote() << QStringLiteral("[RobotPen] GetDeviceCount = %1 out of range").arg(count);
    // A count of 0, a negative count and one such as 17 all end here as "no device"; only 1 to 16
    // go on.
    if (count <= 0 || count > kMaxDeviceCount) {
        m_initialized = false;
        w->setEventCallback(kNoDeviceType, &CRobotPenHandler::onRobotPenEvent, this);
        qInfo().noquote() << "[RobotPen] GetDeviceCount = 0, not find Device";
        return;
    }
    RobotPen::UsbInfo usb{};
    if (!w->GetDeviceInfo(0, &usb)) {
        qWarning().noquote() << "[RobotPen] GetDeviceInfo UsbInfo error";
        m_initialized = false;
        return;
    }
    RobotPen::DeviceInfo device{};
    if (!w->GetDeviceInfo(0, &device)) {
        qWarning().noquote() << "[RobotPen] GetDeviceInfo UsbInfo error";
        m_initialized = false;
        return;
    }
    int32_t type = 0;
    // Copying the bytes avoids reading an int32_t through a pointer that may be misaligned inside
    // the byte array.
    std::memcpy(&type, device.bytes + RobotPen::kDeviceTypeOffset, sizeof type);
    if (type == 0) {
        qWarning().noquote() << "[RobotPen] Init failed : device type unknow";
        m_initialized = false;
        return;
    }
    if (type < 0 || type > RobotPen::kLastDeviceType) {
        qWarning().noquote() << QStringLiteral("[RobotPen] Init failed : device type %1 out of range")
                                    .arg(type);
        m_initialized = false;
        return;
    }
    w->selectDeviceType(type);
    // Registered before the connection opens, so events raised during opening already have a
    // receiver.
    w->setEventCallback(type, &CRobotPenHandler::onRobotPenEvent, this);
    connectOpen();
    m_initialized = true;
    qInfo().noquote() << "[RobotPen] Init success";
}

void CRobotPenHandler::connectOpen() {
    qInfo().noquote() << "[RobotPen] Connect begin";
    RobotPen::IRobotUsbWrapper* w = wrapper();
    if (!w || w->ConnectOpen() != 0) {
        qWarning().noquote() << "[RobotPen] ConnectOpen is error";
        return;
    }
    qInfo().noquote() << "[RobotPen] ConnectOpen is success";
    // These settings go out only once ConnectOpen() has returned 0; a failed open leaves the
    // device unconfigured.
    w->setReportMode(1);
    w->setScale(1.0);
    w->setFilter(1);
    w->setActive(1);
    updateSettings();
}

// Blocks the calling thread for the 100 ms wait. Returns -1 when there is no wrapper, otherwise
// whatever closeConnection() reports.
int CRobotPenHandler::close() {
    RobotPen::IRobotUsbWrapper* w = wrapper();
    if (!w) return -1;
    w->setActive(0);
    // The device wants a moment after deactivation before its connection goes.
    std::this_thread::sleep_for(kCloseWait);
    return w->closeConnection();
}

void CRobotPenHandler::updateSettings() {
    QSettings settings(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    // The file is read again on each call. A missing key counts as 0, and only exactly 1 turns the
    // option on, so 2 switches it off.
    const int value = settings.value(QStringLiteral("app_config/rebotHandWriteOptimize"), 0).toInt();
    if (RobotPen::IRobotUsbWrapper* w = wrapper()) w->setHandWriteOptimize(value == 1);
}

void CRobotPenHandler::reconnect() {
    m_initialized = false;
    connect();
}

void CRobotPenHandler::onRobotPenEvent(const unsigned char* record, int size, void*) {
    if (!record || size < RobotPen::kEventSize) {
        qWarning().noquote() << QStringLiteral("[RobotPen] event record of %1 bytes ignored").arg(size);
        return;
    }
    // The switch works on a local copy, so nothing here depends on the library's buffer after this
    // point.
    unsigned char event[RobotPen::kEventSize];
    std::memcpy(event, record, sizeof event);
    CRobotPenHandler* self = instance();
    switch (event[0]) {
    case kOnlineStatus:
        qInfo().noquote() << "[RobotPen] Event: ROBOT_ONLINE_STATUS";
        break;
    case kDeviceChange:
        qInfo().noquote() << "[RobotPen] Event: ROBOT_DEVICE_CHANGE";
        break;
    case kDeviceChanged: {
        const int status = event[1];
        // Only status 0 leads to a reconnect; status 1 is just logged, and other values appear in
        // the common line below.
        if (status == 0) {
            // Connect runs on the main thread only, so a reconnect waits its turn there.
            QMetaObject::invokeMethod(self, "reconnect", Qt::QueuedConnection);
        } else if (status == 1) {
            qInfo().noquote() << "[RobotPen] ROBOT_PEN_DISCONNECT";
        }
        qInfo().noquote() << QStringLiteral("[RobotPen] Event: ROBOT_DEVICE_CHANGED :%1 ").arg(status);
        break;
    }
    case kSearchMode:
        qInfo().noquote() << QStringLiteral("[RobotPen] Event: ROBOT_SEARCH_MODE mode:is %1")
                                 .arg(event[2] ? QStringLiteral("DEVICE_HAND")
                                               : QStringLiteral("DEVICE_MOUSE"));
        break;
    default:
        break;
    }
}
