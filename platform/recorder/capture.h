#pragma once

#include "mediawriter.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <string>
#include <functional>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace KtSound {
class CaptureStream;
class SoundSystem;
}  // namespace KtSound

namespace KtVoRecorder {

// The capture thread: reads the window of the last init (or paints the test
// pattern when there is none to read) at its frame rate, paints the preview
// window at most ten times a second and feeds the recording, with the
// chosen microphone's sound, while one is attached and not paused. Its
// settings are made from the recorder's thread.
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

    // The paused span is left out of the recorded time, picture and sound.
    void pause();
    void resume();

    // The microphone recorded from now on (the system's default when empty).
    void setMicrophone(const std::string& id);
    // The microphone's peak level, 0 to 255, since the last call.
    int takeMicLevel() { return m_micLevel.exchange(0); }

    static constexpr int kDefaultFps = 15;
    static constexpr int kPatternWidth = 640;
    static constexpr int kPatternHeight = 360;

private:
    using Clock = std::chrono::steady_clock;

    void ensureRunning();
    void run();
    // On the capture thread: (re)opens the microphone when its choice changed.
    void followMicrophone(KtSound::SoundSystem* sound, std::unique_ptr<KtSound::CaptureStream>* mic);
    void onMicSamples(const int16_t* samples, int frames);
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

    std::string m_micId;
    uint64_t m_micChoice = 1;  // a change of m_micId; the thread opens the microphone again
    uint64_t m_micOpened = 0;  // the choice the thread opened (its own)
    std::atomic<int> m_micLevel{0};
    std::atomic<bool> m_micLive{false};
    std::mutex m_soundMutex;
    std::deque<int16_t> m_sound;  // the microphone's samples not yet recorded

    std::unique_ptr<MediaWriter> m_writer;
    bool m_paused = false;
    int64_t m_recordedBeforeMs = 0;
    Clock::time_point m_resumedAt;
};

}  // namespace KtVoRecorder
