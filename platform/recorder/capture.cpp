/*
 * Runs one worker thread that turns a window, or a moving test pattern, into frames for a preview
 * window and an attached recording, together with microphone sound. Callers on another thread
 * change settings under m_mutex; the loop copies them at the start of each pass and does the slow
 * grabbing, scaling and painting without the lock. It takes the lock again to feed the writer, so
 * pausing and detaching fall between two feeds. Sound arrives through a callback into a queue with
 * its own mutex, which the loop empties once per pass. The thread starts with the first preview or
 * recording, sleeps while there is neither, and ends in the destructor.
 */
#include "capture.h"

#include "recordermessage.h"
#include "rtcsdk_sound.h"
#include "x11window.h"

#include <QDebug>

#include <algorithm>

namespace KtVoRecorder {

namespace {
constexpr auto kPreviewEvery = std::chrono::milliseconds(100);
constexpr int kMicRate = 48000;
// Three seconds of mono sound, 144000 samples.
constexpr size_t kMaxWaitingSamples = kMicRate * 3;
}  // namespace

Capture::Capture(Report report) : m_report(std::move(report)) {}

Capture::~Capture() {
    {
        // Set under the mutex so the thread can't test m_quit, miss the notification and then
        // sleep through the join below.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

// Call with m_mutex held: that keeps two callers from both starting a thread. A new thread blocks
// at its first lock until the caller lets go.
void Capture::ensureRunning() {
    if (!m_thread.joinable()) m_thread = std::thread([this] { run(); });
}

// Needs no wake-up: the loop reads both values at its next pass, and a sleeping loop has no use
// for them yet.
void Capture::setSource(quint32 window, int fps) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_window = window;
    m_fps = fps;
}

void Capture::setPreview(quint32 window, int width, int height) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_previewWindow = window;
        m_previewWidth = width;
        m_previewHeight = height;
        ensureRunning();
    }
    m_wake.notify_all();
}

void Capture::attach(std::unique_ptr<MediaWriter> writer) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_writer = std::move(writer);
        m_paused = false;
        m_recordedBeforeMs = 0;
        m_resumedAt = Clock::now();
        ensureRunning();
    }
    m_wake.notify_all();
}

// Waits for a feed in progress, since the loop holds the same mutex while it uses the writer. The
// move leaves m_writer null, so recording() turns false and the loop may go to sleep.
std::unique_ptr<MediaWriter> Capture::detach() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::move(m_writer);
}

bool Capture::recording() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_writer != nullptr;
}

void Capture::pause() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_paused) return;
    // Must come before m_paused is set: once paused, recordedMs() returns the old total and the
    // span since the last resume would be lost.
    m_recordedBeforeMs = recordedMs();
    m_paused = true;
}

void Capture::resume() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_paused) return;
    m_resumedAt = Clock::now();
    m_paused = false;
}

void Capture::setMicrophone(const std::string& id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_micId = id;
    // Counting choices rather than comparing ids makes the thread reopen the microphone even when
    // the same id is set again, for example after its stream stopped.
    ++m_micChoice;
}

void Capture::onMicSamples(const int16_t* samples, int frames) {
    m_micLevel = std::max(m_micLevel.load(), KtSound::peakLevel(samples, frames));
    std::lock_guard<std::mutex> lock(m_soundMutex);
    m_sound.insert(m_sound.end(), samples, samples + frames);
    // Drops the oldest samples first: with 144000 waiting and 480 new ones, the first 480 go.
    if (m_sound.size() > kMaxWaitingSamples)
        m_sound.erase(m_sound.begin(), m_sound.end() - kMaxWaitingSamples);
}

void Capture::followMicrophone(KtSound::SoundSystem* sound,
                               std::unique_ptr<KtSound::CaptureStream>* mic) {
    std::string id;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_micOpened == m_micChoice) return;
        // Noted before the attempt, so a microphone that fails to open is not tried again, or
        // logged again, at every frame; the next setMicrophone() brings a new try. The mutex is
        // released before the device is opened, which keeps setters from waiting on it.
        m_micOpened = m_micChoice;
        id = m_micId;
    }
    mic->reset();
    m_micLive = false;
    if (id.empty()) id = sound->list(KtSound::Direction::Capture).defaultId;
    if (id.empty()) {
        qWarning() << "capture: no microphone on this machine; the recording's sound is silence";
        return;
    }
    std::string why;
    *mic = sound->capture(
        id, kMicRate, 1, [this](const int16_t* s, int n) { onMicSamples(s, n); },
        [this](const std::string& reason) {
            qWarning().noquote() << "capture: microphone stopped:" << QString::fromStdString(reason);
            m_micLive = false;
        },
        &why);
    if (*mic) {
        m_micLive = true;
        qInfo().noquote() << "capture: microphone" << QString::fromStdString(id) << "via"
                          << sound->backend();
    } else {
        qWarning().noquote() << "capture: microphone not opened:" << QString::fromStdString(why)
                             << "; the recording's sound is silence";
    }
}

// Total of the finished spans plus the running one. Paused at 4000 ms and resumed ten seconds
// later, it gives 5500 ms when 1500 ms have passed since the resume.
int64_t Capture::recordedMs() const {
    if (m_paused) return m_recordedBeforeMs;
    return m_recordedBeforeMs +
           std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_resumedAt).count();
}

void Capture::run() {
    std::string note;
    const std::unique_ptr<KtSound::SoundSystem> sound = KtSound::SoundSystem::open(&note);
    if (!note.empty()) qInfo().noquote() << "capture:" << QString::fromStdString(note);
    std::unique_ptr<KtSound::CaptureStream> mic;
    std::vector<int16_t> heard;
    X11Window x;
    if (!x.connected()) qInfo().noquote() << "capture: no X display (" + x.error() + "); test pattern";
    Frame frame;
    Frame preview;
    quint32 unreadable = 0;      // the window whose failure was logged
    quint32 unpaintable = 0;     // likewise for the preview
    const Clock::time_point began = Clock::now();
    Clock::time_point next = began;
    Clock::time_point lastPreview;
    for (;;) {
        quint32 window = 0;
        int fps = kDefaultFps;
        quint32 previewWindow = 0;
        int previewWidth = 0;
        int previewHeight = 0;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Nothing to feed: sleep until there is.
            m_wake.wait(lock, [this] { return m_quit || m_writer || m_previewWindow; });
            // Paces the frames. Only m_quit ends this wait early; a new preview or recording waits
            // for the frame's turn.
            m_wake.wait_until(lock, next, [this] { return m_quit; });
            if (m_quit) break;
            window = m_window;
            fps = m_fps;
            previewWindow = m_previewWindow;
            previewWidth = m_previewWidth;
            previewHeight = m_previewHeight;
        }
        followMicrophone(sound.get(), &mic);
        {
            // Held just for the copy, so the sound callback is not kept waiting by grabbing or
            // writing.
            std::lock_guard<std::mutex> lock(m_soundMutex);
            heard.assign(m_sound.begin(), m_sound.end());
            m_sound.clear();
        }
        const Clock::time_point now = Clock::now();
        QString why;
        const bool grabbed = window && x.connected() && x.grab(window, &frame, &why);
        if (!grabbed) {
            // Logs a failing window once instead of at every frame.
            if (window && unreadable != window) {
                qWarning().noquote() << QStringLiteral("capture: window %1 unreadable (%2); test pattern")
                                            .arg(window)
                                            .arg(why.isEmpty() ? x.error() : why);
                unreadable = window;
            }
            paintTestPattern(&frame, kPatternWidth, kPatternHeight,
                             std::chrono::duration_cast<std::chrono::milliseconds>(now - began).count());
        }
        if (previewWindow && x.connected() && now - lastPreview >= kPreviewEvery) {
            // Set before painting, so failed attempts also keep to the preview's pace.
            lastPreview = now;
            preview.resize(previewWidth, previewHeight);
            scaleFrame(frame, &preview);
            if (!x.paint(previewWindow, preview, &why)) {
                if (unpaintable != previewWindow)
                    qWarning().noquote() << "capture: preview not painted:" << why;
                unpaintable = previewWindow;
            } else {
                // A successful paint rearms the warning for a later failure.
                unpaintable = 0;
            }
        }
        QString recordFailure;
        QString pushFailure;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_writer && !m_paused) {
                // Sound heard while paused is dropped with its picture.
                m_writer->setSilentUntilPicture(!m_micLive);
                m_writer->addFrame(frame, recordedMs(), fps);
                m_writer->addAudio(heard.data(), int(heard.size()), kMicRate, 1);
                m_writer->takeRecordFailure(&recordFailure);
                m_writer->takePushFailure(&pushFailure);
            }
        }
        // Reported after the mutex is released: a callback that calls detach() or another locking
        // method here would otherwise deadlock.
        if (!recordFailure.isEmpty()) m_report(RecordFailed, recordFailure);
        if (!pushFailure.isEmpty()) m_report(PushFailed, pushFailure);
        // Steps from the planned time, not from now, so small delays don't add up. At 15 fps a
        // step is 66 ms; qMax keeps a rate of 0 from dividing by zero.
        next += std::chrono::milliseconds(1000 / qMax(1, fps));
        // Behind by more than a frame (a slow grab): keep the pace from now.
        if (next < Clock::now()) next = Clock::now();
    }
    mic.reset();  // before the sound system it came from
}

}  // namespace KtVoRecorder
