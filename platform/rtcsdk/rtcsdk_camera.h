#pragma once

// Cameras of the machine: the V4L2 capture nodes of a device folder, and the
// capture of a camera (or any FFmpeg input named by format and address) on a
// thread of its own, scaled to the size the engine sends.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "rtcsdk_testcontrol.h"

namespace KtRtcInternal {

// What the real probe found at a node (see KtRtcTest::CameraProbe).
KtRtcTest::CameraProbeResult probeV4l2(const std::string& path);

// The capture nodes ("video*") of `dir` in name order, as devices whose id is
// the node's path and whose input is FFmpeg's v4l2 at that path. Every node
// left out is named in `skipped` with the reason.
std::vector<KtRtcTest::Device> listCameras(const std::string& dir,
                                           const KtRtcTest::CameraProbe& probe,
                                           std::vector<std::string>* skipped);

// Calls `changed` on its own thread when a "video*" node comes or goes in `dir`.
class FolderWatch {
public:
    FolderWatch(const std::string& dir, std::function<void()> changed);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

private:
    void run();
    int m_inotify = -1;
    int m_wake[2] = {-1, -1};
    std::function<void()> m_changed;
    std::thread m_thread;
};

// One opened input: its reading thread keeps the newest picture as tight
// I420 of the asked size. A fault (cannot open, no frame in time, gone) is
// told once through `failed` on that thread, with an error of
// KT_LOCAL_STREAM_ERROR and the reason.
class CameraCapture {
public:
    using Failed = std::function<void(int error, const std::string& why)>;

    CameraCapture(std::string format, std::string address, int width, int height, int fps,
                  Failed failed);
    ~CameraCapture();  // stops the reading at once and waits for its thread
    CameraCapture(const CameraCapture&) = delete;
    CameraCapture& operator=(const CameraCapture&) = delete;

    // A copy of the newest picture (false while none came yet).
    bool latest(std::vector<uint8_t>& i420) const;
    int width() const { return m_width; }
    int height() const { return m_height; }

    // The interrupt check of FFmpeg's blocking calls.
    bool shouldStop() const;

private:
    void run();
    bool capture(std::string* why, int* error);

    const std::string m_format;
    const std::string m_address;
    const int m_width;
    const int m_height;
    const int m_fps;
    Failed m_failed;

    std::atomic<bool> m_stop{false};
    std::atomic<int64_t> m_deadlineUs{0};
    mutable std::mutex m_mutex;
    std::vector<uint8_t> m_picture;
    uint64_t m_serial = 0;
    std::thread m_thread;
};

// I420 (tight planes) to RGBA rows of the same size.
void i420ToRgba(const uint8_t* i420, int width, int height, uint8_t* rgba);

}  // namespace KtRtcInternal
