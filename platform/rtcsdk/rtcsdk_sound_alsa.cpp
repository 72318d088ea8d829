// The sound layer over ALSA's cards, for machines where no sound server
// runs: each PCM device of each card, opened through the plug layer so any
// rate and channel count is taken. No device events, no device volumes.
#include <alsa/asoundlib.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "rtcsdk_sound.h"

namespace KtSound {

namespace {

// Length of one capture read, which also bounds how long a running capture takes to notice a stop.
constexpr int kAlsaChunkMs = 10;
// The buffering asked of ALSA, in microseconds: 100000 is 100 ms, or ten capture chunks.
constexpr unsigned kLatencyUs = 100000;

std::string alsaError(int code) {
    return snd_strerror(code);
}

// Opens without waiting for a busy device, then blocks on reads and writes.
snd_pcm_t* openPcm(const std::string& id, snd_pcm_stream_t stream, int rate, int channels,
                   std::string* why) {
    snd_pcm_t* pcm = nullptr;
    // In the default mode opening a busy device could wait for its release; with this flag it
    // fails at once and the caller gets the reason.
    int r = snd_pcm_open(&pcm, id.c_str(), stream, SND_PCM_NONBLOCK);
    if (r < 0) {
        if (why) *why = "device \"" + id + "\": " + alsaError(r);
        return nullptr;
    }
    // Back to blocking mode, or reads and writes would return "try again" instead of waiting for
    // the device.
    snd_pcm_nonblock(pcm, 0);
    // The 1 after the rate allows ALSA to resample, so a rate the card lacks need not be refused.
    r = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
                           static_cast<unsigned>(channels), static_cast<unsigned>(rate), 1,
                           kLatencyUs);
    if (r < 0) {
        if (why) *why = "device \"" + id + "\" refused the format: " + alsaError(r);
        snd_pcm_close(pcm);
        return nullptr;
    }
    return pcm;
}

// Owns the open PCM and a thread that reads it chunk by chunk into the sink. The sink and the end
// callback run on that thread, so neither may destroy the stream, whose destructor joins it.
class AlsaCapture final : public CaptureStream {
public:
    AlsaCapture(snd_pcm_t* pcm, int rate, int channels, SampleSink sink, StreamEnd end)
        : m_pcm(pcm), m_channels(channels), m_frames(std::max(1, rate * kAlsaChunkMs / 1000)),
          m_sink(std::move(sink)), m_end(std::move(end)) {
        m_thread = std::thread([this] { run(); });
    }
    ~AlsaCapture() override {
        m_stop = true;
        // The thread may still be inside a read, so the PCM is closed only after it has ended.
        if (m_thread.joinable()) m_thread.join();
        snd_pcm_close(m_pcm);
    }

private:
    void run() {
        // One frame holds a sample per channel: 480 stereo frames need 960 values.
        std::vector<int16_t> chunk(size_t(m_frames) * m_channels);
        while (!m_stop) {
            snd_pcm_sframes_t n = snd_pcm_readi(m_pcm, chunk.data(), snd_pcm_uframes_t(m_frames));
            // An overrun, a suspend or an interrupted call can be recovered, which gives 0:
            // nothing is delivered and the loop reads again. Other errors come back negative and
            // end the stream.
            if (n < 0) n = snd_pcm_recover(m_pcm, int(n), 1);
            if (n < 0) {
                // Reached at most once, as the thread returns right after. A stop from the
                // destructor leaves through the loop condition without this call.
                if (m_end) m_end("the recording stopped: " + alsaError(int(n)));
                return;
            }
            // The count is in frames and may be less than a full chunk. The next read overwrites
            // the buffer, so a sink must copy what it wants to keep.
            if (n > 0 && m_sink) m_sink(chunk.data(), int(n));
        }
    }

    snd_pcm_t* const m_pcm;
    const int m_channels;
    const int m_frames;
    SampleSink m_sink;
    StreamEnd m_end;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Has no thread of its own: write() blocks its caller, and the PCM is closed with the object.
class AlsaPlayback final : public PlaybackStream {
public:
    AlsaPlayback(snd_pcm_t* pcm, int channels) : m_pcm(pcm), m_channels(channels) {}
    ~AlsaPlayback() override {
        // Discards what is still queued, so destruction does not wait for it to play out.
        snd_pcm_drop(m_pcm);
        snd_pcm_close(m_pcm);
    }
    bool write(const int16_t* samples, int frames, std::string* why) override {
        while (frames > 0) {
            snd_pcm_sframes_t n = snd_pcm_writei(m_pcm, samples, snd_pcm_uframes_t(frames));
            // After a recovered underrun n is 0, so nothing is counted as written and the same
            // samples are tried again.
            if (n < 0) n = snd_pcm_recover(m_pcm, int(n), 1);
            if (n < 0) {
                if (why) *why = "the device refused the samples: " + alsaError(int(n));
                return false;
            }
            frames -= int(n);
            // The device may take only part. If it takes 300 of 480 stereo frames, 180 remain and
            // the pointer moves on by 600 samples.
            samples += n * m_channels;
        }
        return true;
    }

private:
    snd_pcm_t* const m_pcm;
    const int m_channels;
};

class AlsaSystem final : public SoundSystem {
public:
    const char* backend() const override { return "alsa"; }

    // Asks ALSA afresh on each call. A card that cannot be opened or queried is skipped, and the
    // others are still listed.
    DeviceList list(Direction direction) override {
        DeviceList out;
        const snd_pcm_stream_t stream =
            direction == Direction::Capture ? SND_PCM_STREAM_CAPTURE : SND_PCM_STREAM_PLAYBACK;
        // Starting at -1 asks for the first card, and ALSA sets -1 again after the last; the
        // device loop below works the same way.
        int card = -1;
        while (snd_card_next(&card) == 0 && card >= 0) {
            snd_ctl_t* ctl = nullptr;
            if (snd_ctl_open(&ctl, ("hw:" + std::to_string(card)).c_str(), 0) < 0) continue;
            snd_ctl_card_info_t* info;
            snd_ctl_card_info_alloca(&info);
            if (snd_ctl_card_info(ctl, info) < 0) {
                snd_ctl_close(ctl);
                continue;
            }
            const std::string cardId = snd_ctl_card_info_get_id(info);
            const std::string cardName = snd_ctl_card_info_get_name(info);
            int device = -1;
            while (snd_ctl_pcm_next_device(ctl, &device) == 0 && device >= 0) {
                snd_pcm_info_t* pcm;
                snd_pcm_info_alloca(&pcm);
                snd_pcm_info_set_device(pcm, static_cast<unsigned>(device));
                snd_pcm_info_set_subdevice(pcm, 0);
                snd_pcm_info_set_stream(pcm, stream);
                if (snd_ctl_pcm_info(ctl, pcm) < 0) continue;  // not of this direction
                // Built from the card's id and not its number, so the device keeps its name if the
                // cards are numbered differently later.
                out.devices.push_back({"plughw:CARD=" + cardId + ",DEV=" + std::to_string(device),
                                       cardName + ": " + snd_pcm_info_get_name(pcm)});
            }
            snd_ctl_close(ctl);
        }
        // The first device found serves as the default; with no devices the default id stays
        // empty.
        if (!out.devices.empty()) out.defaultId = out.devices.front().id;
        return out;
    }

    void watch(std::function<void()>) override {}
    // False tells the caller there is no volume here; the two output values are left untouched.
    bool volume(Direction, const std::string&, int*, bool*) override { return false; }
    bool setVolume(Direction, const std::string&, int) override { return false; }
    bool setMute(Direction, const std::string&, bool) override { return false; }

    std::unique_ptr<CaptureStream> capture(const std::string& id, int rate, int channels,
                                           SampleSink sink, StreamEnd end,
                                           std::string* why) override {
        snd_pcm_t* pcm = openPcm(id, SND_PCM_STREAM_CAPTURE, rate, channels, why);
        if (!pcm) return nullptr;
        // The stream takes over the open PCM and closes it in its destructor; playback() hands its
        // PCM over in the same way.
        return std::make_unique<AlsaCapture>(pcm, rate, channels, std::move(sink), std::move(end));
    }
    std::unique_ptr<PlaybackStream> playback(const std::string& id, int rate, int channels,
                                             std::string* why) override {
        snd_pcm_t* pcm = openPcm(id, SND_PCM_STREAM_PLAYBACK, rate, channels, why);
        if (!pcm) return nullptr;
        return std::make_unique<AlsaPlayback>(pcm, channels);
    }
};

}  // namespace

std::unique_ptr<SoundSystem> openAlsa() {
    return std::make_unique<AlsaSystem>();
}

}  // namespace KtSound
