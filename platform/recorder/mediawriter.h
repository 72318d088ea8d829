#pragma once

#include "frame.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;
struct SwrContext;
struct AVAudioFifo;

namespace KtVoRecorder {

// One recording: H.264 video of the pictures and AAC of the sound it is
// given into an MP4 file, and the same packets as FLV to a push address.
// Opened on one thread, fed on another after, finished after that: one
// thread at a time.
class MediaWriter {
public:
    MediaWriter();
    ~MediaWriter();
    MediaWriter(const MediaWriter&) = delete;
    MediaWriter& operator=(const MediaWriter&) = delete;

    // The file to record into (FLV when its name ends in ".flv", else MP4);
    // false with the reason when it cannot be made.
    bool openFile(const QString& path, QString* error);
    // The push address ("rtmp:" or "file:" only); false with the reason.
    // The recording goes on without it.
    bool openPush(const QString& url, int timeoutMs, QString* error);

    // A frame at `ms` of recorded time (only rising times are taken). The
    // first frame fixes the picture size (rounded down to even); later ones
    // are scaled to it.
    void addFrame(const Frame& frame, int64_t ms, int fps);
    // The same from planes of an FFmpeg pixel format (AVPixelFormat).
    void addPicture(const uint8_t* const planes[], const int strides[], int pixelFormat,
                    int width, int height, int64_t ms, int fps);

    // Sound that follows the sound given before it: interleaved 16-bit
    // samples of any rate and channel count. Sound before the first frame
    // is dropped: the recording starts with its picture.
    void addAudio(const int16_t* samples, int frames, int rate, int channels);
    // Without a sound source the track holds silence up to the picture's time.
    void setSilentUntilPicture(bool silent) { m_silentFill = silent; }
    // A recording without one picture leaves its (empty) file where callers
    // look for the file by name; otherwise it is removed.
    void setKeepEmptyFile(bool keep) { m_keepEmpty = keep; }

    // Flushes both encoders and closes the outputs; false with the reason
    // when the file is not a whole recording.
    bool finish(QString* error);

    // A failure of the file or of the push since the last call (each told once).
    bool takeRecordFailure(QString* error);
    bool takePushFailure(QString* error);

    // Ends a blocking network call at once (any thread).
    void abortNetwork() { m_abort = true; }

    int width() const { return m_width; }
    int height() const { return m_height; }

    // FFmpeg's own warnings into this program's log, once per process.
    static void routeLibraryLog();

    // Log form of an address: scheme, host and path, never its query.
    static QString loggable(const QString& url);

private:
    struct Output;

    bool openOutput(Output* out, const char* format, const QByteArray& target,
                    const char* protocols, QString* error);
    void armDeadline(const Output* out);
    bool startEncoders(int width, int height, int fps, QString* error);
    bool startOutput(Output* out, QString* error);
    void encodeVideo(AVFrame* frame);
    void encodeAudio(AVFrame* frame);
    void encodeQueuedAudio(bool flush);
    void fillSilence(int64_t untilMs);
    void drain(AVCodecContext* codec, bool video);
    void write(AVPacket* packet, bool video);
    void failOutput(Output* out, const QString& why);
    void closeOutput(Output* out, bool trailer);

    static int interrupted(void* self);

    std::unique_ptr<Output> m_file;
    std::unique_ptr<Output> m_push;
    AVCodecContext* m_video = nullptr;
    AVCodecContext* m_audio = nullptr;
    AVFrame* m_picture = nullptr;
    AVFrame* m_sound = nullptr;
    AVPacket* m_packet = nullptr;
    SwsContext* m_scaler = nullptr;
    SwrContext* m_resampler = nullptr;
    AVAudioFifo* m_fifo = nullptr;
    int m_inRate = 0;
    int m_inChannels = 0;
    bool m_silentFill = true;
    bool m_keepEmpty = false;
    int m_width = 0;
    int m_height = 0;
    int64_t m_lastVideoMs = -1;
    int64_t m_soundSamples = 0;  // encoded so far
    bool m_started = false;
    bool m_encoderFailed = false;
    QString m_recordFailure;
    QString m_pushFailure;
    std::atomic<bool> m_abort{false};
    std::atomic<int64_t> m_deadlineMs{0};
    int m_networkTimeoutMs = 5000;
};

}  // namespace KtVoRecorder
