// The sound layer over a PulseAudio server: one context on a threaded main
// loop for lists, volumes and device events; each stream a blocking
// connection of its own on its own thread.
#include <pulse/pulseaudio.h>
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "rtcsdk_sound.h"

namespace KtSound {

namespace {

// Bounds the wait in connect() alone; the waits in run() and open() end by the state of what they
// wait for.
constexpr int kConnectTimeoutMs = 3000;
// The unit of both directions: at 48000 Hz, one channel of 16 bits, 10 ms is 480 frames or 960
// bytes.
constexpr int kPulseChunkMs = 10;

// Adding half the divisor rounds to the nearest level: half of PA_VOLUME_NORM (32768 of 65536)
// gives 128. The product is taken in 64 bits because 32 would overflow, and a device amplified
// beyond the norm is reported as 255.
int toLevel(pa_volume_t v) {
    return static_cast<int>(std::min<uint64_t>(255, (uint64_t(v) * 255 + PA_VOLUME_NORM / 2) /
                                                        PA_VOLUME_NORM));
}

// Clamps before the cast, so a negative level can't wrap into a huge volume. The rounding matches
// toLevel(): 128 becomes 32897, which reads back as 128.
pa_volume_t fromLevel(int level) {
    return static_cast<pa_volume_t>((uint64_t(std::clamp(level, 0, 255)) * PA_VOLUME_NORM + 127) /
                                    255);
}

std::string pulseError(int code) {
    return std::string(pa_strerror(code));
}

// Takes a source's samples on the main loop's thread as they come. Latency
// is asked small: a source left at its own choice sends seconds at once.
class PulseCapture final : public CaptureStream {
public:
    // The loop is borrowed, so this stream must be destroyed before the PulseSystem that owns it.
    // Nothing reaches the sink until open() has connected the stream.
    PulseCapture(pa_threaded_mainloop* loop, SampleSink sink, StreamEnd end)
        : m_loop(loop), m_sink(std::move(sink)), m_end(std::move(end)) {}
    // Both callbacks are taken off before the disconnect; otherwise the change of state it causes
    // would reach stateChanged() and be told as a lost device. The loop may not be locked from its
    // own thread, so a stream must not be destroyed inside its own sink or end callback. After an
    // open() that made no stream there is nothing to undo.
    ~PulseCapture() override {
        pa_threaded_mainloop_lock(m_loop);
        if (m_stream) {
            pa_stream_set_read_callback(m_stream, nullptr, nullptr);
            pa_stream_set_state_callback(m_stream, nullptr, nullptr);
            pa_stream_disconnect(m_stream);
            pa_stream_unref(m_stream);
        }
        pa_threaded_mainloop_unlock(m_loop);
    }

    // Main loop locked.
    bool open(pa_context* context, const std::string& id, const pa_sample_spec& spec,
              std::string* why) {
        // Set before the stream is connected, since readable() divides by it. `why` is written
        // without a null test on the failing paths, so the caller has to give one.
        m_channels = spec.channels;
        m_stream = pa_stream_new(context, "microphone", &spec, nullptr);
        if (!m_stream) {
            *why = "device \"" + id + "\": " + pulseError(pa_context_errno(context));
            return false;
        }
        // Set before connecting, so no change of state is missed. With the lock held here, they
        // run only while the wait below lets it go.
        pa_stream_set_state_callback(m_stream, &PulseCapture::stateChanged, this);
        pa_stream_set_read_callback(m_stream, &PulseCapture::readable, this);
        pa_buffer_attr attr;
        // Minus one leaves a field to the server. The target length, prebuffer and minimum request
        // concern playback only; fragsize is the one that shapes a recording.
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.tlength = attr.prebuf = attr.minreq = static_cast<uint32_t>(-1);
        attr.fragsize = static_cast<uint32_t>(pa_usec_to_bytes(kPulseChunkMs * 1000, &spec));
        // With ADJUST_LATENCY the server fits the source's latency to the fragment size. With
        // DONT_MOVE it doesn't carry the stream over to another source when this one goes, so the
        // loss shows up as a failed stream in stateChanged().
        const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY |
                                                          PA_STREAM_DONT_MOVE);
        // An empty id passes null, which is the server's default source.
        if (pa_stream_connect_record(m_stream, id.empty() ? nullptr : id.c_str(), &attr, flags) < 0) {
            *why = "device \"" + id + "\": " + pulseError(pa_context_errno(context));
            return false;
        }
        // The state is read before each wait, so a stream that is already ready or failed doesn't
        // wait for a signal that has gone by. The wait releases the loop's lock, and since the
        // signal is shared with other waiters, each waking has to look again.
        for (;;) {
            const pa_stream_state_t state = pa_stream_get_state(m_stream);
            if (state == PA_STREAM_READY) return true;
            if (!PA_STREAM_IS_GOOD(state)) {
                *why = "device \"" + id + "\": " + pulseError(pa_context_errno(context));
                return false;
            }
            pa_threaded_mainloop_wait(m_loop);
        }
    }

private:
    // Runs on the loop's thread with its lock held. A failure before the stream was ever ready is
    // not passed to m_end, because open() is still waiting and returns it itself; m_ended keeps a
    // later one from being told twice.
    static void stateChanged(pa_stream* s, void* self) {
        auto* c = static_cast<PulseCapture*>(self);
        const pa_stream_state_t state = pa_stream_get_state(s);
        // Gone after it was ready: its device went away, or the server.
        if (c->m_ready && !PA_STREAM_IS_GOOD(state) && c->m_end && !c->m_ended) {
            c->m_ended = true;
            c->m_end("the sound server ended the recording");
        }
        if (state == PA_STREAM_READY) c->m_ready = true;
        // Sent on every change, good or bad: this is what wakes open().
        pa_threaded_mainloop_signal(c->m_loop, 0);
    }
    static void readable(pa_stream* s, size_t, void* self) {
        auto* c = static_cast<PulseCapture*>(self);
        const void* data = nullptr;
        size_t bytes = 0;
        // Peeking leaves the fragment in the buffer and dropping removes it, so each turn must do
        // both to move on. The loop empties all that has gathered, not just one fragment.
        while (pa_stream_readable_size(s) > 0 && pa_stream_peek(s, &data, &bytes) == 0) {
            // Nothing was peeked, so this has to leave before the drop, which is an error without
            // a fragment.
            if (bytes == 0) break;
            // A hole gives no data: silence of its length.
            const int frames = int(bytes / sizeof(int16_t) / size_t(c->m_channels));
            // The samples lie in the stream's own buffer and are gone after the drop: the sink
            // must be done with them, or have copied them, when it returns.
            if (data && c->m_sink) {
                c->m_sink(static_cast<const int16_t*>(data), frames);
            } else if (c->m_sink) {
                // A hole of 960 bytes on two channels becomes 480 zero samples, told as 240
                // frames. Keeping the time this way stops later sound from moving forward.
                c->m_silence.assign(bytes / sizeof(int16_t), 0);
                c->m_sink(c->m_silence.data(), frames);
            }
            pa_stream_drop(s);
        }
    }

    pa_threaded_mainloop* const m_loop;
    SampleSink m_sink;
    StreamEnd m_end;
    pa_stream* m_stream = nullptr;
    int m_channels = 1;
    // This flag and the next are used only in stateChanged(), on the loop's thread, and need no
    // lock of their own.
    bool m_ready = false;
    bool m_ended = false;
    std::vector<int16_t> m_silence;
};

// Owns a simple connection that is already open. The destructor frees it without draining, so
// samples still buffered at the server may go unheard.
class PulsePlayback final : public PlaybackStream {
public:
    PulsePlayback(pa_simple* s, int channels) : m_stream(s), m_channels(channels) {}
    ~PulsePlayback() override { pa_simple_free(m_stream); }
    bool write(const int16_t* samples, int frames, std::string* why) override {
        int error = 0;
        // The call blocks until the samples are handed over, which paces the writing thread once
        // the buffer is full. It counts bytes: 480 frames on two channels are 1920.
        if (pa_simple_write(m_stream, samples, size_t(frames) * m_channels * sizeof(int16_t),
                            &error) < 0) {
            if (why) *why = "the sound server refused the samples: " + pulseError(error);
            return false;
        }
        return true;
    }

private:
    pa_simple* const m_stream;
    const int m_channels;
};

// Two locks are in play. The main loop's lock covers the context, its operations and
// m_lastSuccess; m_notifyMutex covers the event count, the quit flag and the callback.
// subscribed() takes the second while the loop holds the first, so code holding m_notifyMutex must
// never ask for the loop's lock.
class PulseSystem final : public SoundSystem {
public:
    // The order matters. The notifier is joined while the loop still runs, as its callback may be
    // waiting in list(). Stopping the loop ends its thread, so the context can then be taken down
    // without the lock, and the loop goes last because the context was built on its API. Copes
    // with a connect() that stopped halfway; must not run inside the watch callback, which would
    // join its own thread.
    ~PulseSystem() override {
        {
            std::lock_guard<std::mutex> lock(m_notifyMutex);
            m_quit = true;
        }
        m_notify.notify_all();
        if (m_notifier.joinable()) m_notifier.join();
        if (m_loop) pa_threaded_mainloop_stop(m_loop);
        if (m_context) {
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
        }
        if (m_loop) pa_threaded_mainloop_free(m_loop);
    }

    // Until the loop's thread starts, nothing else touches the context, so the first part takes no
    // lock. On failure the parts already made stay in the members for the destructor to free.
    bool connect(std::string* why) {
        m_loop = pa_threaded_mainloop_new();
        if (!m_loop) return fail(why, "no main loop");
        m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "KtVo");
        if (!m_context) return fail(why, "no context");
        pa_context_set_state_callback(m_context, &PulseSystem::stateChanged, this);
        // Never a server started for us: where none runs, ALSA takes over.
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return fail(why, pulseError(pa_context_errno(m_context)));
        if (pa_threaded_mainloop_start(m_loop) < 0) return fail(why, "the main loop did not start");
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kConnectTimeoutMs);
        // Looks every 10 ms instead of waiting for the loop's signal, since that wait takes no
        // time limit and the deadline could not be kept. The lock is let go between looks, or the
        // loop could not make progress.
        for (;;) {
            pa_threaded_mainloop_lock(m_loop);
            const pa_context_state_t state = pa_context_get_state(m_context);
            // Error and server name are read in the same hold of the lock as the state, so they
            // belong together.
            const int error = pa_context_errno(m_context);
            const char* server = pa_context_get_server(m_context);
            if (state == PA_CONTEXT_READY && server) m_server = server;
            pa_threaded_mainloop_unlock(m_loop);
            if (state == PA_CONTEXT_READY) break;
            if (!PA_CONTEXT_IS_GOOD(state)) return fail(why, pulseError(error));
            if (std::chrono::steady_clock::now() > deadline)
                return fail(why, "the sound server did not answer in time");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    const char* backend() const override { return "pulse"; }

    // Two questions fill one Listing: the server's defaults, then the devices. It lives on this
    // stack, which works because run() returns only when the operation is over. A question that
    // can't be sent leaves its part empty; no error is returned.
    DeviceList list(Direction direction) override {
        Listing listing{this, direction == Direction::Capture, {}, {}};
        pa_threaded_mainloop_lock(m_loop);
        run(pa_context_get_server_info(m_context, &PulseSystem::serverInfo, &listing));
        if (listing.capture)
            run(pa_context_get_source_info_list(m_context, &PulseSystem::sourceInfo, &listing));
        else
            run(pa_context_get_sink_info_list(m_context, &PulseSystem::sinkInfo, &listing));
        pa_threaded_mainloop_unlock(m_loop);
        return listing.result;
    }

    // The callback is stored before subscribing, so the first event finds it. A second call
    // replaces it and keeps the thread. It runs on the notifier's thread, since on the loop's own
    // thread a call such as list() would wait for the very loop it is blocking.
    void watch(std::function<void()> changed) override {
        {
            std::lock_guard<std::mutex> lock(m_notifyMutex);
            m_changed = std::move(changed);
        }
        if (!m_notifier.joinable()) m_notifier = std::thread([this] { notifyLoop(); });
        pa_threaded_mainloop_lock(m_loop);
        pa_context_set_subscribe_callback(m_context, &PulseSystem::subscribed, this);
        const auto mask = static_cast<pa_subscription_mask_t>(
            PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SERVER);
        run(pa_context_subscribe(m_context, mask, &PulseSystem::succeeded, this));
        pa_threaded_mainloop_unlock(m_loop);
    }

    // False for a name that gave no device, which includes a sink's monitor, as sourceInfo()
    // leaves those out. The level is the average over the channels.
    bool volume(Direction direction, const std::string& id, int* level, bool* mute) override {
        Listing listing{this, direction == Direction::Capture, {}, {}};
        pa_threaded_mainloop_lock(m_loop);
        readDevice(id, &listing);
        pa_threaded_mainloop_unlock(m_loop);
        if (listing.volumes.empty()) return false;
        if (level) *level = listing.volumes.front().level;
        if (mute) *mute = listing.volumes.front().mute;
        return true;
    }

    // The device is read first because the volume sent needs one entry for each of its channels.
    // All get the same value, so a balance between left and right is evened out.
    bool setVolume(Direction direction, const std::string& id, int level) override {
        Listing listing{this, direction == Direction::Capture, {}, {}};
        pa_threaded_mainloop_lock(m_loop);
        readDevice(id, &listing);
        bool ok = false;
        if (!listing.volumes.empty()) {
            pa_cvolume cv;
            pa_cvolume_set(&cv, static_cast<unsigned>(listing.volumes.front().channels),
                           fromLevel(level));
            ok = listing.capture
                     ? run(pa_context_set_source_volume_by_name(m_context, id.c_str(), &cv,
                                                                &PulseSystem::succeeded, this))
                     : run(pa_context_set_sink_volume_by_name(m_context, id.c_str(), &cv,
                                                              &PulseSystem::succeeded, this));
        }
        // `ok` says only that the operation ended; the server's answer is in m_lastSuccess.
        // Testing `ok` first keeps an older answer from counting when no operation was made.
        ok = ok && m_lastSuccess;
        pa_threaded_mainloop_unlock(m_loop);
        return ok;
    }

    bool setMute(Direction direction, const std::string& id, bool mute) override {
        pa_threaded_mainloop_lock(m_loop);
        const bool ok = direction == Direction::Capture
                            ? run(pa_context_set_source_mute_by_name(
                                  m_context, id.c_str(), mute, &PulseSystem::succeeded, this))
                            : run(pa_context_set_sink_mute_by_name(m_context, id.c_str(), mute,
                                                                   &PulseSystem::succeeded, this));
        const bool done = ok && m_lastSuccess;
        pa_threaded_mainloop_unlock(m_loop);
        return done;
    }

    std::unique_ptr<CaptureStream> capture(const std::string& id, int rate, int channels,
                                           SampleSink sink, StreamEnd end,
                                           std::string* why) override {
        pa_sample_spec spec;
        spec.format = PA_SAMPLE_S16LE;
        spec.rate = static_cast<uint32_t>(rate);
        spec.channels = static_cast<uint8_t>(channels);
        auto stream = std::make_unique<PulseCapture>(m_loop, std::move(sink), std::move(end));
        // The loop is running, so open() needs the lock, and its waits release it. It is unlocked
        // before the failing return, where the stream's destructor takes it again.
        pa_threaded_mainloop_lock(m_loop);
        const bool ok = stream->open(m_context, id, spec, why);
        pa_threaded_mainloop_unlock(m_loop);
        if (!ok) return nullptr;
        return stream;
    }

    std::unique_ptr<PlaybackStream> playback(const std::string& id, int rate, int channels,
                                             std::string* why) override {
        pa_simple* s = openSimple(PA_STREAM_PLAYBACK, id, rate, channels, why);
        if (!s) return nullptr;
        return std::make_unique<PulsePlayback>(s, channels);
    }

private:
    struct Volume {
        int level = 0;
        bool mute = false;
        int channels = 1;
    };
    // The user data of the listing callbacks. devices and volumes grow together in addDevice(), so
    // the same index means the same device in both.
    struct Listing {
        PulseSystem* self;
        bool capture;
        DeviceList result;
        std::vector<Volume> volumes;
    };

    static bool fail(std::string* why, const std::string& text) {
        if (why) *why = text;
        return false;
    }

    // One source or sink into `listing` (main loop locked).
    void readDevice(const std::string& id, Listing* listing) {
        // Ids are the server's own device names, as addDevice() stores them. An unknown one leaves
        // `volumes` empty, which is how the callers notice.
        if (listing->capture)
            run(pa_context_get_source_info_by_name(m_context, id.c_str(), &PulseSystem::sourceInfo,
                                                   listing));
        else
            run(pa_context_get_sink_info_by_name(m_context, id.c_str(), &PulseSystem::sinkInfo,
                                                 listing));
    }

    // Waits (main loop locked) until the operation is done; false without one.
    bool run(pa_operation* op) {
        // No operation means that the request could not be sent. Otherwise the loop waits again
        // after each signal, since any callback may have sent it. True tells only that the
        // operation no longer runs, so callers judge by what its callbacks left.
        if (!op) return false;
        while (pa_operation_get_state(op) == PA_OPERATION_RUNNING) pa_threaded_mainloop_wait(m_loop);
        pa_operation_unref(op);
        return true;
    }

    pa_simple* openSimple(pa_stream_direction_t dir, const std::string& id, int rate, int channels,
                          std::string* why) {
        pa_sample_spec spec;
        spec.format = PA_SAMPLE_S16LE;
        spec.rate = static_cast<uint32_t>(rate);
        spec.channels = static_cast<uint8_t>(channels);
        pa_buffer_attr attr;
        const uint32_t chunk = static_cast<uint32_t>(pa_usec_to_bytes(kPulseChunkMs * 1000, &spec));
        attr.maxlength = static_cast<uint32_t>(-1);
        // Ten chunks, 100 ms, are kept queued for playback: 9600 bytes at 48000 Hz on one channel.
        // More delays the sound, less risks gaps when the writer is late.
        attr.tlength = dir == PA_STREAM_PLAYBACK ? chunk * 10 : static_cast<uint32_t>(-1);
        attr.prebuf = static_cast<uint32_t>(-1);
        attr.minreq = static_cast<uint32_t>(-1);
        attr.fragsize = chunk;
        int error = 0;
        // The server we are connected to, named: a stream never starts one.
        pa_simple* s = pa_simple_new(m_server.empty() ? nullptr : m_server.c_str(), "KtVo", dir,
                                     id.empty() ? nullptr : id.c_str(),
                                     dir == PA_STREAM_RECORD ? "microphone" : "speaker", &spec,
                                     nullptr, &attr, &error);
        if (!s && why) *why = "device \"" + id + "\": " + pulseError(error);
        return s;
    }

    // Counts events rather than keeping a flag, so none is lost: if `seen` is 3 and two more come
    // during the sleep or the callback, m_events is 5 and the next wait passes at once. Quitting
    // is noticed only between rounds, so the destructor may wait for a running callback.
    void notifyLoop() {
        std::unique_lock<std::mutex> lock(m_notifyMutex);
        uint64_t seen = 0;
        for (;;) {
            m_notify.wait(lock, [&] { return m_quit || m_events != seen; });
            if (m_quit) return;
            seen = m_events;
            // Copied under the lock, so watch() can replace the callback while the old one runs.
            // The call itself is made unlocked; otherwise subscribed() would block the loop that
            // the callback may need.
            const auto changed = m_changed;
            lock.unlock();
            // Several events of one change come together: one listing for them.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (changed) changed();
            lock.lock();
        }
    }

    static void stateChanged(pa_context*, void* self) {
        pa_threaded_mainloop_signal(static_cast<PulseSystem*>(self)->m_loop, 0);
    }
    // Stores the answer before the signal, on the loop's thread, so the caller that run() wakes
    // reads it under the same lock.
    static void succeeded(pa_context*, int success, void* self) {
        auto* s = static_cast<PulseSystem*>(self);
        s->m_lastSuccess = success != 0;
        pa_threaded_mainloop_signal(s->m_loop, 0);
    }
    static void subscribed(pa_context*, pa_subscription_event_type_t type, uint32_t, void* self) {
        auto* s = static_cast<PulseSystem*>(self);
        // The type packs what happened and to what. A changed sink, such as a moved volume, is
        // dropped; a removed sink or a changed server is counted.
        const unsigned kind = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
        const unsigned facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
        // A new or gone device, or a new default (a change of the server).
        if (kind == PA_SUBSCRIPTION_EVENT_CHANGE && facility != PA_SUBSCRIPTION_EVENT_SERVER) return;
        {
            std::lock_guard<std::mutex> lock(s->m_notifyMutex);
            ++s->m_events;
        }
        s->m_notify.notify_all();
    }
    static void serverInfo(pa_context*, const pa_server_info* info, void* data) {
        auto* l = static_cast<Listing*>(data);
        if (info) {
            const char* name = l->capture ? info->default_source_name : info->default_sink_name;
            l->result.defaultId = name ? name : "";
        }
        // Signals even when no info came, or run() would not wake to see that the operation has
        // ended.
        pa_threaded_mainloop_signal(l->self->m_loop, 0);
    }
    // Serves sources and sinks alike, as both info types name these fields the same. The name
    // becomes the id that the by-name calls take later.
    template <class Info>
    static void addDevice(Listing* l, const Info* info) {
        const char* description = info->description ? info->description : info->name;
        l->result.devices.push_back({info->name, description ? description : ""});
        l->volumes.push_back(
            {toLevel(pa_cvolume_avg(&info->volume)), info->mute != 0, info->volume.channels});
    }
    static void sourceInfo(pa_context*, const pa_source_info* info, int eol, void* data) {
        auto* l = static_cast<Listing*>(data);
        // A sink's monitor is no microphone.
        if (!eol && info && info->name && info->monitor_of_sink == PA_INVALID_INDEX)
            addDevice(l, info);
        // Called once for each device and a last time with eol set, negative on an error. Only
        // that last call wakes run(); the ones before merely add devices.
        if (eol) pa_threaded_mainloop_signal(l->self->m_loop, 0);
    }
    static void sinkInfo(pa_context*, const pa_sink_info* info, int eol, void* data) {
        auto* l = static_cast<Listing*>(data);
        if (!eol && info && info->name) addDevice(l, info);
        if (eol) pa_threaded_mainloop_signal(l->self->m_loop, 0);
    }

    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    // Written only by connect(), before the object is handed out, so openSimple() reads it without
    // a lock.
    std::string m_server;
    bool m_lastSuccess = false;  // under the main loop's lock

    std::mutex m_notifyMutex;
    std::condition_variable m_notify;
    std::function<void()> m_changed;
    uint64_t m_events = 0;
    bool m_quit = false;
    std::thread m_notifier;
};

}  // namespace

// When connect() fails, the unique_ptr's destructor takes down whatever it had built.
std::unique_ptr<SoundSystem> openPulse(std::string* why) {
    auto system = std::make_unique<PulseSystem>();
    if (!system->connect(why)) return nullptr;
    return system;
}

// `note` is written only on the way to ALSA and stays as it was when PulseAudio answers.
std::unique_ptr<SoundSystem> SoundSystem::open(std::string* note) {
    std::string why;
    if (auto pulse = openPulse(&why)) return pulse;
    if (note) *note = "no sound server (" + why + "): ALSA's cards";
    return openAlsa();
}

// `count` is in samples, so interleaved stereo needs frames times two. Widening to int before
// abs() lets -32768 become 32768. Rounds to nearest: a peak of 16384 gives 128, one of 64 or less
// gives 0, as does an empty buffer.
int peakLevel(const int16_t* samples, int count) {
    int peak = 0;
    for (int i = 0; i < count; ++i) peak = std::max(peak, std::abs(int(samples[i])));
    return std::min(255, (peak * 255 + 16383) / 32767);
}

}  // namespace KtSound
