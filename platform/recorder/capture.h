#pragma once

#include "mediawriter.h"

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace KtVoRecorder {

// The capture thread: reads the window of the last init (or paints the test
// pattern when there is none to read) at its frame rate, paints the preview
// window at most ten times a second and feeds the recording while one is
// attached and not paused. Its settings are made from the recorder's thread.
class Capture {
public:
    // Told on the capture thread: a message type (push or record failed)
    // and why.
    using Report = std::function<void(qint32 type, const QString& why)>;

    explicit Capture(Report report);
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    void setSource(quint32 window, int fps);
    // A window of 0 ends the preview.
    void setPreview(quint32 window, int width, int height);

    // The recording fed from now on; its time starts at 0.
    void attach(std::unique_ptr<MediaWriter> writer);
    // Takes the recording back; no frame reaches it after this returns.
    std::unique_ptr<MediaWriter> detach();
    bool recording() const;

    // The paused span is left out of the recorded time.
    void pause();
    void resume();

    static constexpr int kDefaultFps = 15;
    static constexpr int kPatternWidth = 640;
    static constexpr int kPatternHeight = 360;

private:
    using Clock = std::chrono::steady_clock;

    void ensureRunning();
    void run();
    int64_t recordedMs() const;  // under m_mutex

    Report m_report;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    bool m_quit = false;

    quint32 m_window = 0;
    int m_fps = kDefaultFps;
    quint32 m_previewWindow = 0;
    int m_previewWidth = 0;
    int m_previewHeight = 0;

    std::unique_ptr<MediaWriter> m_writer;
    bool m_paused = false;
    int64_t m_recordedBeforeMs = 0;
    Clock::time_point m_resumedAt;
};

}  // namespace KtVoRecorder
