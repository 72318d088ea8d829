// The device sink: QAudioOutput in pull mode on a thread of its own, fed from
// a ring the worker writes into. The worker never touches a Qt object of the
// sink's thread; it only takes the ring's lock for a copy.
#include <QAudioDeviceInfo>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QIODevice>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "mediacore_sink.h"

Q_LOGGING_CATEGORY(lcMediaSink, "ktvo.mediacore.sink")

namespace KtMedia {
namespace Internal {
namespace {

constexpr int64_t kCapacityUs = 500000;

// Bytes between the worker and the device, with a fixed capacity.
struct Ring {
    std::mutex mutex;
    std::vector<char> data;
    // Index of the oldest byte. The valid bytes are the `size` ones from here on, wrapping at
    // data.size().
    size_t head = 0;
    size_t size = 0;

    // Takes what fits and never overwrites unread bytes. With a capacity of 10, head 8 and size 1,
    // pushing 3 bytes fills indexes 9, 0 and 1.
    size_t push(const char* src, size_t bytes) {
        std::lock_guard<std::mutex> lock(mutex);
        const size_t take = std::min(bytes, data.size() - size);
        for (size_t i = 0; i < take; ++i) data[(head + size + i) % data.size()] = src[i];
        size += take;
        return take;
    }
    // The modulo divides by the capacity, so `data` must have been sized before the first pop;
    // start() does that before the device exists.
    size_t pop(char* dst, size_t bytes) {
        std::lock_guard<std::mutex> lock(mutex);
        const size_t take = std::min(bytes, size);
        for (size_t i = 0; i < take; ++i) dst[i] = data[(head + i) % data.size()];
        head = (head + take) % data.size();
        size -= take;
        return take;
    }
    size_t used() {
        std::lock_guard<std::mutex> lock(mutex);
        return size;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex);
        head = 0;
        size = 0;
    }
};

// The read side of the ring, which QAudioOutput pulls from on the sink's thread. The ring is
// borrowed and must outlive this object.
class RingDevice final : public QIODevice {
public:
    explicit RingDevice(Ring* ring) : m_ring(ring) { open(QIODevice::ReadOnly); }
    qint64 bytesAvailable() const override {
        return qint64(m_ring->used()) + QIODevice::bytesAvailable();
    }
    bool isSequential() const override { return true; }

protected:
    // An empty ring gives 0 rather than -1, so running dry is not reported as an error or the end
    // of the stream.
    qint64 readData(char* data, qint64 maxSize) override {
        return qint64(m_ring->pop(data, size_t(std::max<qint64>(0, maxSize))));
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    Ring* m_ring;
};

class QtSink final : public AudioSink {
public:
    explicit QtSink(const QAudioDeviceInfo& device) : m_deviceInfo(device) {}
    // The thread has to be stopped before the members go, as a QThread must not be destroyed while
    // it runs.
    ~QtSink() override { shutDown(); }

    bool start(AudioFormat& format) override {
        QAudioFormat wanted;
        wanted.setSampleRate(format.sampleRate);
        wanted.setChannelCount(format.channels);
        wanted.setSampleSize(16);
        wanted.setCodec(QStringLiteral("audio/pcm"));
        wanted.setByteOrder(QAudioFormat::LittleEndian);
        wanted.setSampleType(QAudioFormat::SignedInt);
        // The nearest format may differ in sample type too, so it is checked again below; just the
        // rate and the channel count may change for the caller.
        if (!m_deviceInfo.isFormatSupported(wanted)) wanted = m_deviceInfo.nearestFormat(wanted);
        if (wanted.sampleSize() != 16 || wanted.sampleType() != QAudioFormat::SignedInt ||
            wanted.byteOrder() != QAudioFormat::LittleEndian || wanted.channelCount() < 1 ||
            wanted.sampleRate() < 8000) {
            qCWarning(lcMediaSink) << "the output device takes no 16-bit format near"
                                   << format.sampleRate << format.channels;
            return false;
        }
        format.sampleRate = wanted.sampleRate();
        format.channels = wanted.channelCount();
        m_format = format;
        // Sized before the thread starts, so no lock is needed. 48000 Hz stereo gives 96000 bytes;
        // the product before the division, 96 billion, needs the 64-bit type.
        m_ring.data.assign(size_t(int64_t(format.bytesPerSecond()) * kCapacityUs / 1000000), 0);

        m_thread.setObjectName(QStringLiteral("ktvo-audio-sink"));
        m_thread.start();
        threadStarted();
        // Set before the output is tried, so that when it fails and start() returns false,
        // shutDown() still ends the thread and frees the objects.
        m_running = true;
        m_context = new QObject;
        m_context->moveToThread(&m_thread);
        bool ok = false;
        // The Qt objects are created inside the lambda so that they belong to m_thread and its
        // event loop drives them. The blocking call also keeps the reference to `ok` valid.
        QMetaObject::invokeMethod(
            m_context,
            [this, wanted, &ok] {
                m_device = new RingDevice(&m_ring);
                m_output = new QAudioOutput(m_deviceInfo, wanted);
                // A tenth of a second, 19200 bytes at 48000 Hz stereo. This is asked for on top of
                // what the ring holds.
                m_output->setBufferSize(m_format.bytesPerSecond() / 10);
                m_output->start(m_device);
                ok = m_output->error() == QAudio::NoError;
                m_timer = new QTimer;
                // The worker can't ask the output itself, so it reads a count refreshed about
                // every 10 ms.
                m_timer->setInterval(10);
                QObject::connect(m_timer, &QTimer::timeout, [this] { sampleDevice(); });
                m_timer->start();
                sampleDevice();
            },
            Qt::BlockingQueuedConnection);
        if (!ok) qCWarning(lcMediaSink) << "the audio output did not start";
        return ok;
    }

    size_t write(const uint8_t* data, size_t bytes) override {
        const size_t frameBytes = size_t(m_format.channels) * 2;
        bytes = bytes / frameBytes * frameBytes;
        const bool wasEmpty = m_ring.used() == 0;
        const size_t taken = m_ring.push(reinterpret_cast<const char*>(data), bytes);
        // Signalled just when the ring goes from empty to filled, and queued, so the worker does
        // not wait for the sink's thread.
        if (wasEmpty && taken > 0 && m_running) {
            // A device that ran dry waits for this before it reads again.
            QMetaObject::invokeMethod(
                m_context,
                [this] {
                    if (m_device) emit m_device->readyRead();
                },
                Qt::QueuedConnection);
        }
        return taken;
    }
    // Adds the ring to the last sampled device buffer: 9600 and 19200 bytes at 192000 per second
    // are 150000 us. Since capacityUs() covers the ring alone, the result can exceed it.
    int64_t queuedUs() override {
        const int64_t bytes = int64_t(m_ring.used()) + m_deviceQueued.load();
        return bytes * 1000000 / m_format.bytesPerSecond();
    }
    int64_t capacityUs() const override { return kCapacityUs; }
    void setPaused(bool paused) override {
        // Before start() there is no output to pause, and the request is not remembered.
        if (!m_running) return;
        QMetaObject::invokeMethod(
            m_context,
            [this, paused] {
                if (paused)
                    m_output->suspend();
                else
                    m_output->resume();
            },
            Qt::BlockingQueuedConnection);
    }
    void flush() override {
        // Emptied before the output restarts below, which would otherwise pull the old samples
        // again.
        m_ring.clear();
        if (!m_running) return;
        // The device's own buffer goes too, so a seek is heard at once.
        QMetaObject::invokeMethod(
            m_context,
            [this] {
                // Read before reset(), which loses the suspended state; a seek while paused must
                // stay silent.
                const bool suspended = m_output->state() == QAudio::SuspendedState;
                m_output->reset();
                m_output->start(m_device);
                if (suspended) m_output->suspend();
                // Refreshes the count at once, so queuedUs() does not report the dropped bytes
                // until the next timer tick.
                sampleDevice();
            },
            Qt::BlockingQueuedConnection);
    }
    const char* name() const override { return "qt"; }

private:
    // Runs on the sink's thread, from the timer and after each start of the output. What is not
    // free in the device's buffer counts as still to be played.
    void sampleDevice() {
        if (!m_output) return;
        const int queued = m_output->bufferSize() - m_output->bytesFree();
        m_deviceQueued.store(std::max(0, queued));
    }
    void shutDown() {
        if (!m_running) return;
        QMetaObject::invokeMethod(
            m_context,
            [this] {
                // Deleted on the thread they live on, in this order: the timer stops sampling
                // first, and the output goes before the device it reads from.
                delete m_timer;
                m_timer = nullptr;
                m_output->stop();
                delete m_output;
                m_output = nullptr;
                delete m_device;
                m_device = nullptr;
            },
            Qt::BlockingQueuedConnection);
        // The blocking call above has returned, so the objects are gone before the event loop is
        // told to end.
        m_thread.quit();
        m_thread.wait();
        // Its thread has ended, so it can go from here.
        delete m_context;
        m_context = nullptr;
        threadEnded();
        m_running = false;
    }

    QAudioDeviceInfo m_deviceInfo;
    AudioFormat m_format;
    Ring m_ring;
    QThread m_thread;
    // True from the launch of the thread until shutDown() has joined it; the calls that need
    // m_context test it first.
    bool m_running = false;
    QObject* m_context = nullptr;  // lives on m_thread, like the three below
    RingDevice* m_device = nullptr;
    QAudioOutput* m_output = nullptr;
    QTimer* m_timer = nullptr;
    // Stored by the sink's thread and loaded by the worker, hence atomic.
    std::atomic<int64_t> m_deviceQueued{0};
};

}  // namespace

// Success means a default device exists, not that it takes the format; start() finds that out.
std::unique_ptr<AudioSink> createQtSink() {
    if (!QCoreApplication::instance()) return nullptr;
    const QAudioDeviceInfo device = QAudioDeviceInfo::defaultOutputDevice();
    if (device.isNull()) return nullptr;
    return std::make_unique<QtSink>(device);
}

}  // namespace Internal
}  // namespace KtMedia
