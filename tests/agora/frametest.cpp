/*
 * Puts counting stubs in place of the beauty library and builds the frames that tests feed to the
 * observers. install() swaps the whole table behind beautyCalls() and uninstall() puts the
 * library's back; in between, the stubs report through BeautyRecorder's static counters and obey
 * its switches. The frame buffers own their pixels in vectors and give the frame raw pointers into
 * them, so a buffer must outlive every use of its frame.
 */
#include "frametest.h"

#include <QPainter>

#include <cstring>

namespace AgoraTest {

std::atomic<int> BeautyRecorder::creates{0};
std::atomic<int> BeautyRecorder::yuvRenders{0};
std::atomic<int> BeautyRecorder::rgbaRenders{0};
std::atomic<int> BeautyRecorder::backgroundRenders{0};
std::atomic<bool> BeautyRecorder::selfDeveloped{false};
std::atomic<bool> BeautyRecorder::backgroundFails{false};
QString BeautyRecorder::backgroundName;
QColor BeautyRecorder::backgroundColour(0, 200, 0);

namespace {

void create() {
    ++BeautyRecorder::creates;
}

void renderYuv(VideoFrame&) {
    ++BeautyRecorder::yuvRenders;
}

void renderRgba(void*, int, int) {
    ++BeautyRecorder::rgbaRenders;
}

bool renderBackground(QImage& out, void* rgba, int width, int height) {
    // Counted before the switch is read, so a failed attempt counts too and leaves `out`
    // untouched.
    ++BeautyRecorder::backgroundRenders;
    if (BeautyRecorder::backgroundFails) return false;
    // Wraps the caller's pixels without copying them; rows are taken as tightly packed, 4 bytes a
    // pixel.
    QImage in(static_cast<const uchar*>(rgba), width, height, width * 4, QImage::Format_RGBA8888);
    out = QImage(width, height, QImage::Format_RGBA8888);
    out.fill(BeautyRecorder::backgroundColour);
    QPainter painter(&out);
    // For 320x240 this is the 160x120 rectangle at (80,60), the same area that paintCentre()
    // fills.
    const QRect person(width / 4, height / 4, width / 2, height / 2);
    painter.drawImage(person, in, person);
    return true;
}

bool recordSelfDeveloped() {
    return BeautyRecorder::selfDeveloped;
}

QString recordBackgroundName() {
    return BeautyRecorder::backgroundName;
}

}  // namespace

// Set the switches and the background name after this call, because it resets them.
// backgroundColour is not reset and keeps its last value.
void BeautyRecorder::install() {
    creates = 0;
    yuvRenders = 0;
    rgbaRenders = 0;
    backgroundRenders = 0;
    selfDeveloped = false;
    backgroundFails = false;
    backgroundName.clear();
    beautyCalls() = {create,           renderYuv,           renderRgba,
                     renderBackground, recordSelfDeveloped, recordBackgroundName};
}

void BeautyRecorder::uninstall() {
    beautyCalls() = BeautyCalls::library();
}

I420Buffer::I420Buffer(int width, int height, int padding, uchar luma) {
    // Rounded up so that odd sizes keep their last column and row: 5x3 luma has 3x2 chroma.
    const int cw = (width + 1) / 2;
    const int ch = (height + 1) / 2;
    frame.type = agora::media::IVideoFrameObserver::FRAME_TYPE_YUV420;
    frame.width = width;
    frame.height = height;
    // Padding is added to each plane's stride in full: 320 wide with 16 gives 336 for luma and 176
    // for chroma.
    frame.yStride = width + padding;
    frame.uStride = cw + padding;
    frame.vStride = cw + padding;
    y.assign(static_cast<size_t>(frame.yStride) * height, luma);
    u.assign(static_cast<size_t>(frame.uStride) * ch, 128);
    v.assign(static_cast<size_t>(frame.vStride) * ch, 128);
    // The vectors must not be resized from here on. A copied buffer's frame would still point into
    // the source's planes.
    frame.yBuffer = y.data();
    frame.uBuffer = u.data();
    frame.vBuffer = v.data();
}

void I420Buffer::paintCentre(uchar inner, uchar outer) {
    for (int r = 0; r < frame.height; ++r)
        for (int c = 0; c < frame.width; ++c) {
            // With a width of 320 the centre is columns 80 to 239. Padding bytes past the width
            // are not painted.
            const bool centre = c >= frame.width / 4 && c < frame.width * 3 / 4 &&
                                r >= frame.height / 4 && r < frame.height * 3 / 4;
            y[static_cast<size_t>(r) * frame.yStride + c] = centre ? inner : outer;
        }
}

uchar I420Buffer::lumaAt(int x, int yy) const {
    return y[static_cast<size_t>(yy) * frame.yStride + x];
}

RgbaBuffer::RgbaBuffer(int width, int height, QRgb fill) {
    frame.type = agora::media::IVideoFrameObserver::FRAME_TYPE_RGBA;
    frame.width = width;
    frame.height = height;
    frame.yStride = width * 4;
    pixels.resize(static_cast<size_t>(width) * height * 4);
    for (int i = 0; i < width * height; ++i) setPixel(i % width, i / width, fill);
    frame.yBuffer = pixels.data();
}

void RgbaBuffer::setPixel(int x, int y, QRgb c) {
    // Reads frame.width, so the constructor sets it before filling. With a width of 4, pixel (1,1)
    // starts at byte 20.
    uchar* p = &pixels[(static_cast<size_t>(y) * frame.width + x) * 4];
    p[0] = qRed(c);
    p[1] = qGreen(c);
    p[2] = qBlue(c);
    p[3] = qAlpha(c);
}

QImage colourBars(int width, int height) {
    static const QRgb bars[] = {qRgb(235, 235, 235), qRgb(235, 235, 16), qRgb(16, 235, 235),
                                qRgb(16, 235, 16),   qRgb(235, 16, 235), qRgb(235, 16, 16),
                                qRgb(16, 16, 235),   qRgb(16, 16, 16)};
    QImage image(width, height, QImage::Format_RGBA8888);
    // The eight bars span 64 pixels and then repeat: x = 20 falls in bar 2, x = 70 in bar 0 again.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, bars[(x / 8) % 8]);
    return image;
}

QStringList images(const SignalLog& log) {
    return log.texts({QStringLiteral("image")});
}

}  // namespace AgoraTest
