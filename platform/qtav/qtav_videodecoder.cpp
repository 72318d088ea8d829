#include "qtav_videodecoder.h"

#include <QByteArray>

#include <cstring>
#include <mutex>
#include <vector>

#include "qtav_testcontrol.h"

namespace QtAV {

// A fixed id, so ids kept by callers stay valid between builds.
const VideoDecoderId VideoDecoderId_FFmpeg = 0x31D2FD;

namespace {

class FFmpegDecoder : public VideoDecoder {
public:
    VideoDecoderId id() const override { return VideoDecoderId_FFmpeg; }
    QString name() const override { return QStringLiteral("FFmpeg"); }
    QString description() const override {
        return QStringLiteral("FFmpeg software decoding of the media core");
    }
};

struct Entry {
    VideoDecoderId id;
    QByteArray name;
    std::function<VideoDecoder*()> create;
};

// The built-in decoder, then those the test control added. Guarded, since an
// engine reads the registry when it is made, on whichever thread that is.
struct Registry {
    std::mutex mutex;
    std::vector<Entry> entries{
        {VideoDecoderId_FFmpeg, "FFmpeg", []() -> VideoDecoder* { return new FFmpegDecoder; }}};
    VideoDecoderId nextId = 0x7E0001;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

VideoDecoderId VideoDecoder::id(const char* name) {
    if (!name) return 0;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (const Entry& e : r.entries)
        if (std::strcmp(e.name.constData(), name) == 0) return e.id;
    return 0;
}

const char* VideoDecoder::name(VideoDecoderId id) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Entries are only appended or dropped by the test control between cases,
    // so the name's storage outlives the callers that read it.
    for (const Entry& e : r.entries)
        if (e.id == id) return e.name.constData();
    return nullptr;
}

QVector<VideoDecoderId> VideoDecoder::registered() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    QVector<VideoDecoderId> ids;
    for (const Entry& e : r.entries) ids.append(e.id);
    return ids;
}

VideoDecoder* VideoDecoder::create(VideoDecoderId id) {
    std::function<VideoDecoder*()> make;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        for (const Entry& e : r.entries)
            if (e.id == id) make = e.create;
    }
    return make ? make() : nullptr;
}

namespace TestControl {

VideoDecoderId registerDecoder(const QByteArray& name, std::function<VideoDecoder*()> create) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (const Entry& e : r.entries)
        if (e.name == name) return 0;
    const VideoDecoderId id = r.nextId++;
    r.entries.push_back({id, name, std::move(create)});
    return id;
}

void unregisterExtraDecoders() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.entries.erase(r.entries.begin() + 1, r.entries.end());
}

}  // namespace TestControl
}  // namespace QtAV
