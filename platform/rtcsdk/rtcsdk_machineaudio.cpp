/*
 * Turns a sound file into samples for a speaker and buffers a microphone's samples for two
 * readers. Each class does its device work on its own thread, started in the constructor and
 * joined in the destructor, with an atomic stop flag that also silences failure reports during
 * teardown. Captured samples arrive through a callback and are copied into two queues under one
 * mutex; level metering and reading each drain their own queue. Playback first decodes the file
 * whole, then opens the device and writes short chunks, asking for the gain before each one.
 */
#include "rtcsdk_machineaudio.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>
#include <vector>

#include "rtcsdk_codes.h"

using namespace agora::rtc;

namespace KtRtcInternal {

namespace {

// Decoded files are converted to this rate and to kPlayChannels, and run() opens the speaker with
// the same two values, so playback needs no further conversion.
constexpr int kPlayRate = 48000;
constexpr int kPlayChannels = 2;
// 48000 / 50 = 960 frames. This is also how often run() looks at the stop flag and the gain.
constexpr int kChunkFrames = kPlayRate / 50;  // 20 ms
// Counted per channel: ten minutes, or 28,800,000 frames. decodeFile multiplies by the channel
// count before comparing it with the interleaved size, which bounds the memory a file can take.
constexpr int64_t kMaxFileSamples = int64_t(kPlayRate) * 600;

// The whole file as interleaved stereo at the play rate; only local files.
bool decodeFile(const std::string& path, std::vector<int16_t>* out, std::string* why) {
    AVFormatContext* input = nullptr;
    AVDictionary* options = nullptr;
    // The whitelist also covers what the file itself refers to, so a playlist that names a network
    // address cannot make the demuxer fetch it.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    // The prefix makes the path a plain file name even when it contains a colon that would
    // otherwise read as a protocol.
    int r = avformat_open_input(&input, ("file:" + path).c_str(), nullptr, &options);
    // The open call leaves unused options in the dictionary, which stays ours to free whether or
    // not the open succeeded.
    av_dict_free(&options);
    if (r < 0) {
        *why = path + ": cannot be opened";
        return false;
    }
    AVCodecContext* codec = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    bool ok = false;
    // A lambda, so that each early return still reaches the one cleanup sequence after it. The
    // FFmpeg free functions there accept pointers that are still null.
    [&] {
        if (avformat_find_stream_info(input, nullptr) < 0 || !packet || !frame) {
            *why = path + ": no streams";
            return;
        }
        const int stream = av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (stream < 0) {
            *why = path + ": no audio";
            return;
        }
        const AVCodec* decoder = avcodec_find_decoder(input->streams[stream]->codecpar->codec_id);
        codec = decoder ? avcodec_alloc_context3(decoder) : nullptr;
        if (!codec || avcodec_parameters_to_context(codec, input->streams[stream]->codecpar) < 0 ||
            avcodec_open2(codec, decoder, nullptr) < 0) {
            *why = path + ": no decoder for its audio";
            return;
        }
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        bool draining = false;
        for (;;) {
            if (!draining) {
                r = av_read_frame(input, packet);
                if (r < 0) {
                    draining = true;
                    // A null packet tells the decoder that the input has ended, so it hands out
                    // the frames it still holds.
                    avcodec_send_packet(codec, nullptr);
                } else {
                    if (packet->stream_index == stream) avcodec_send_packet(codec, packet);
                    av_packet_unref(packet);
                }
            }
            int got;
            // The decoder is emptied after each packet, so it has room for the next one.
            while ((got = avcodec_receive_frame(codec, frame)) == 0) {
                // Built from the first decoded frame rather than from the stream header, since the
                // real sample format and layout are certain only then.
                if (!swr) {
                    if (swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, kPlayRate,
                                            &frame->ch_layout, AVSampleFormat(frame->format),
                                            frame->sample_rate, 0, nullptr) < 0 ||
                        swr_init(swr) < 0) {
                        *why = path + ": its audio cannot be converted";
                        return;
                    }
                }
                // An upper bound, not the exact count: the output grows by it, is converted in
                // place, then shrinks to the frames really written. A negative result counts as
                // none.
                const int room = swr_get_out_samples(swr, frame->nb_samples);
                const size_t at = out->size();
                out->resize(at + size_t(std::max(0, room)) * kPlayChannels);
                uint8_t* dst = reinterpret_cast<uint8_t*>(out->data() + at);
                const int n = swr_convert(swr, &dst, room, const_cast<const uint8_t**>(frame->extended_data),
                                          frame->nb_samples);
                out->resize(at + size_t(std::max(0, n)) * kPlayChannels);
                av_frame_unref(frame);
                if (int64_t(out->size()) > kMaxFileSamples * kPlayChannels) {
                    *why = path + ": longer than a sound test plays";
                    return;
                }
            }
            // While draining, anything but EAGAIN means the decoder is empty or has failed. Before
            // that, the loop goes on with the next packet, so one damaged packet does not end the
            // decoding.
            if (draining && got != AVERROR(EAGAIN)) break;
        }
        ok = !out->empty();
        if (!ok) *why = path + ": no samples decoded";
    }();
    swr_free(&swr);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&input);
    return ok;
}

}  // namespace

// ---- Microphone -----------------------------------------------------------------------

MicrophoneFeed::MicrophoneFeed(KtSound::SoundSystem* sound, std::string id, int rate,
                               DeviceFailed failed)
    : m_sound(sound), m_id(std::move(id)), m_rate(rate), m_failed(std::move(failed)) {
    // Started in the constructor's body, when the members the thread uses are initialised. The
    // mutex is not held during capture(), because samples() may already be called before it
    // returns.
    m_opener = std::thread([this] {
        std::string why;
        auto stream = m_sound->capture(
            m_id, m_rate, 1, [this](const int16_t* pcm, int frames) { samples(pcm, frames); },
            [this](const std::string& reason) {
                // A stream that ends because the feed is being destroyed is not a failure, hence
                // the look at m_stop.
                if (!m_stop && m_failed) m_failed(KT_LOCAL_STREAM_ERROR_NO_DEVICE, reason);
            },
            &why);
        if (!stream) {
            // This runs on the opener thread, so the handler must not destroy the feed: the
            // destructor joins this very thread.
            if (!m_stop && m_failed) m_failed(KT_LOCAL_STREAM_ERROR_CAPTURE, why);
            return;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stream = std::move(stream);
    });
}

MicrophoneFeed::~MicrophoneFeed() {
    m_stop = true;
    // Joined before the stream is taken; otherwise the opener could store a new stream after the
    // destructor had looked. The wait lasts as long as a capture() call under way.
    if (m_opener.joinable()) m_opener.join();
    std::unique_ptr<KtSound::CaptureStream> stream;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        stream = std::move(m_stream);
    }
    stream.reset();  // its thread calls samples(), which takes the lock
}

void MicrophoneFeed::samples(const int16_t* pcm, int frames) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Up to three seconds wait for their reader (some sources send two at
    // once); a reader that stopped reading keeps only the newest.
    const size_t keep = size_t(m_rate) * 3;
    // Both queues get the same samples, because read() and takePeak() consume them at their own
    // pace and neither may take sound from the other.
    for (auto* fifo : {&m_fifo, &m_meter}) {
        fifo->insert(fifo->end(), pcm, pcm + frames);
        if (fifo->size() > keep) fifo->erase(fifo->begin(), fifo->end() - keep);
    }
}

int MicrophoneFeed::takePeak(int ms) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // At 48000 Hz, 200 ms asks for 9600 samples. At least one is asked for, and a shorter queue
    // gives what it has; an empty one yields a peak of 0.
    const size_t n = std::min(m_meter.size(), size_t(std::max(1, m_rate * ms / 1000)));
    int peak = 0;
    // Widened to int before abs, since the magnitude of -32768 does not fit in 16 bits.
    for (size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(int(m_meter[i])));
    m_meter.erase(m_meter.begin(), m_meter.begin() + n);
    // Rounds to the nearest step: a peak of 16384 gives 128. The cap guards the top of the range,
    // where a sample of -32768 is larger than the divisor.
    return std::min(255, (peak * 255 + 16383) / 32767);
}

void MicrophoneFeed::read(int16_t* out, int count) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // With count 480 and 100 samples queued, 380 zeros come first and then the 100 samples.
    const int have = std::min<int>(count, int(m_fifo.size()));
    // A short fifo gives silence first, so what follows keeps its place in time.
    std::fill(out, out + (count - have), int16_t(0));
    std::copy(m_fifo.begin(), m_fifo.begin() + have, out + (count - have));
    m_fifo.erase(m_fifo.begin(), m_fifo.begin() + have);
}

// ---- Speaker ---------------------------------------------------------------------------

SpeakerPlayer::SpeakerPlayer(KtSound::SoundSystem* sound, std::string id, std::string file,
                             int plays, std::function<double()> gain, DeviceFailed failed)
    : m_sound(sound), m_id(std::move(id)), m_file(std::move(file)), m_plays(plays),
      m_gain(std::move(gain)), m_failed(std::move(failed)) {
    m_thread = std::thread([this] { run(); });
}

SpeakerPlayer::~SpeakerPlayer() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
}

// Body of the player thread. Each way out sets m_finished, after any failure has been reported.
// The failure handler runs here, so it must not destroy the player.
void SpeakerPlayer::run() {
    std::vector<int16_t> pcm;
    std::string why;
    // Decoded before the device is opened, so an unusable file never occupies the speaker. Success
    // also means at least one frame, which the loop below relies on to advance.
    if (!decodeFile(m_file, &pcm, &why)) {
        if (m_failed) m_failed(KT_LOCAL_STREAM_ERROR_CAPTURE, why);
        m_finished = true;
        return;
    }
    auto stream = m_sound->playback(m_id, kPlayRate, kPlayChannels, &why);
    if (!stream) {
        if (m_failed) m_failed(KT_LOCAL_STREAM_ERROR_NO_DEVICE, why);
        m_finished = true;
        return;
    }
    const size_t frames = pcm.size() / kPlayChannels;
    std::vector<int16_t> chunk;
    size_t at = 0;
    int played = 0;
    while (!m_stop) {
        if (at >= frames) {
            // With m_plays 2, the first end makes played 1 and the file restarts; the second makes
            // it 2 and the loop ends. A negative value skips the count and repeats until stopped.
            if (m_plays >= 0 && ++played >= m_plays) break;
            at = 0;
        }
        // The last chunk of a pass may be short: 1000 frames are written as 960 and then 40.
        const size_t n = std::min<size_t>(kChunkFrames, frames - at);
        // Called on this thread, so the function must be fit for use off its owner's thread. A
        // missing one means full volume, and the clamp keeps the scaled samples within 16 bits.
        const double gain = m_gain ? std::clamp(m_gain(), 0.0, 1.0) : 1.0;
        chunk.assign(pcm.begin() + at * kPlayChannels, pcm.begin() + (at + n) * kPlayChannels);
        if (gain < 1.0)
            for (int16_t& s : chunk) s = int16_t(std::lround(s * gain));
        if (!stream->write(chunk.data(), int(n), &why)) {
            if (!m_stop && m_failed) m_failed(KT_LOCAL_STREAM_ERROR_NO_DEVICE, why);
            break;
        }
        at += n;
    }
    m_finished = true;
}

}  // namespace KtRtcInternal
