// The "apng" image plug-in as the client uses it: QMovie and QImageReader on
// animations made by the ffmpeg program, hand-assembled ones for disposal
// and blend, and files that must be refused.
#include "apngbuilder.h"
#include "apngdocument.h"
#include "apnghandler.h"
#include "ktvoapng.h"
#include "ktvotest.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMovie>
#include <QSignalSpy>
#include <QStandardPaths>

#include <functional>

KTVO_IMPORT_APNG_PLUGIN()

using ApngBuild::Chunk;

namespace {

bool haveFfmpeg() {
    return !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty();
}

// Runs ffmpeg with `args` and the output `name` in the test's folder.
QString ffmpeg(const QString& name, const QStringList& args) {
    const QString path = KtVoTest::tempRoot() + QLatin1Char('/') + name;
    const KtVoTest::ChildResult r = KtVoTest::runProgram(
        QStringLiteral("ffmpeg"),
        QStringList{"-hide_banner", "-loglevel", "error", "-y"} + args + QStringList{path},
        QProcessEnvironment::systemEnvironment(), 60000);
    // An ASSERT cannot stand in a function that returns a value, so a failed run is recorded here
    // and the path is returned all the same; the caller may then meet a missing file.
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return path;
}

// A test picture that changes only in part from frame to frame, so the
// encoder writes sub-rectangles with its own dispose and blend choices.
// "alpha": the right half translucent; "pal8": a palette, where the encoder
// also picks "previous" disposal.
QStringList source(const QString& size, int rate, int frames, const QString& pixels) {
    QStringList args{"-f", "lavfi", "-i",
                     QStringLiteral("testsrc=size=%1:rate=%2").arg(size).arg(rate)};
    // "alpha" is no ffmpeg pixel format, so it is replaced by rgba plus a filter. In a picture 64
    // pixels wide, columns 0 to 31 get alpha 255 and columns 32 to 63 get 90.
    if (pixels == "alpha")
        args << "-vf"
             << "format=rgba,geq=r='r(X,Y)':g='g(X,Y)':b='b(X,Y)':a='if(lt(X,W/2),255,90)'";
    args << "-frames:v" << QString::number(frames) << "-pix_fmt"
         << (pixels == "alpha" ? "rgba" : pixels);
    return args;
}

QString makeApng(const QString& name, const QString& size, int rate, int frames, int plays,
                 const QString& pixels = "rgba") {
    return ffmpeg(name, source(size, rate, frames, pixels) +
                            QStringList{"-plays", QString::number(plays), "-f", "apng"});
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QImage solid(int w, int h, const QColor& c) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(c);
    return img;
}

// Every frame a reader gives for the bytes, with the handler's own counts.
struct ReadOut {
    // Start values that stand for "not asked yet": a loop count of -1 already means endless, hence
    // -2.
    int imageCount = -1;
    int loopCount = -2;
    QVector<QImage> frames;
    QVector<int> delays;
    // Set when canRead() promised a frame and read() then gave none. It stays false for a file
    // refused from the start, which shows as no frames and a count of 0.
    bool failedRead = false;
};

ReadOut readAll(const QByteArray& bytes, const QByteArray& format = "apng") {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    ReadOut out;
    out.imageCount = reader.imageCount();
    out.loopCount = reader.loopCount();
    // A hostile count must not keep the loop going: the reader's own end stops it.
    for (int i = 0; i < 2000 && reader.canRead(); ++i) {
        QImage img = reader.read();
        if (img.isNull()) {
            out.failedRead = true;
            break;
        }
        out.frames.append(img.convertToFormat(QImage::Format_ARGB32));
        // Asked after read(), this is how long the frame just read stays on show.
        out.delays.append(reader.nextImageDelay());
    }
    return out;
}

// Opaque pixels must match exactly; translucent ones pass through a
// premultiplied canvas, which rounds their colour by a step or two.
bool samePixels(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32),
                 y = b.convertToFormat(QImage::Format_ARGB32);
    if (x.size() != y.size()) return false;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            if (qAlpha(p[col]) != qAlpha(q[col])) return false;
            // Example: red 200 at alpha 90 is stored premultiplied as 71 and comes back as 201.
            // Opaque pixels lose nothing that way, so they get no slack; alpha itself is compared
            // exactly in both cases.
            const int slack = qAlpha(p[col]) == 255 ? 0 : 2;
            if (qAbs(qRed(p[col]) - qRed(q[col])) > slack ||
                qAbs(qGreen(p[col]) - qGreen(q[col])) > slack ||
                qAbs(qBlue(p[col]) - qBlue(q[col])) > slack)
                return false;
        }
    }
    return true;
}

}  // namespace

TEST(ApngPlugin, RegisteredUnderItsName) {
    EXPECT_TRUE(QImageReader::supportedImageFormats().contains("apng"));
}

// ffmpeg-made animations: the frame count, delays and loop count the reader
// reports, and every frame equal to the picture ffmpeg was given.
struct MadeCase {
    const char* name;
    const char* size;
    int rate;
    int frames;
    int plays;
    const char* pixels;
    // 1000 / rate: 25 frames a second make 40 ms.
    int delayMs;
    // Qt counts the repeats after the first run, the file counts the runs: 1, 2 and 3 plays give
    // 0, 1 and 2, while endless, 0 in the file, is -1.
    int loopCount;
};

class ApngMade : public ::testing::TestWithParam<MadeCase> {
protected:
    void SetUp() override {
        if (!haveFfmpeg()) GTEST_SKIP() << "no ffmpeg program";
    }
};

TEST_P(ApngMade, CountsDelaysLoopsAndPixels) {
    const MadeCase& c = GetParam();
    const QString path = makeApng(QStringLiteral("%1.apng").arg(c.name), c.size, c.rate, c.frames,
                                  c.plays, c.pixels);
    // The same frames as still pictures, for the pixel comparison.
    const QString stills = KtVoTest::tempRoot() + QStringLiteral("/%1").arg(c.name);
    ASSERT_TRUE(QDir().mkpath(stills));
    // arg() replaces only the lowest-numbered marker, here %1, so %03d reaches ffmpeg as its own
    // frame counter. A second arg() on this string would take %03 for a marker.
    ffmpeg(QStringLiteral("%1/f%03d.png").arg(c.name), source(c.size, c.rate, c.frames, c.pixels));

    const ReadOut out = readAll(readFile(path));
    EXPECT_EQ(out.imageCount, c.frames);
    EXPECT_EQ(out.loopCount, c.loopCount);
    EXPECT_FALSE(out.failedRead);
    // Has to be ASSERT: the loop reads frames and delays by index up to c.frames.
    ASSERT_EQ(out.frames.size(), c.frames);
    for (int i = 0; i < c.frames; ++i) {
        EXPECT_EQ(out.delays.at(i), c.delayMs) << "frame " << i;
        // ffmpeg numbers the stills from 1 and pads to three digits, so frame 0 is compared with
        // f001.png.
        const QImage still(stills + QStringLiteral("/f%1.png").arg(i + 1, 3, 10, QLatin1Char('0')));
        ASSERT_FALSE(still.isNull());
        EXPECT_TRUE(samePixels(out.frames.at(i), still)) << "frame " << i;
    }

    QMovie movie(path, "apng");
    EXPECT_TRUE(movie.isValid());
    EXPECT_EQ(movie.frameCount(), c.frames);
    EXPECT_EQ(movie.loopCount(), c.loopCount);
}

INSTANTIATE_TEST_SUITE_P(Files, ApngMade,
                         ::testing::Values(MadeCase{"once", "64x48", 10, 5, 1, "rgba", 100, 0},
                                           MadeCase{"twice", "80x60", 25, 8, 2, "rgb24", 40, 1},
                                           MadeCase{"forever", "32x32", 4, 3, 0, "rgba", 250, -1},
                                           MadeCase{"alpha", "64x48", 20, 6, 3, "alpha", 50, 2},
                                           MadeCase{"palette", "32x32", 10, 6, 1, "pal8", 100, 0}),
                         [](const ::testing::TestParamInfo<MadeCase>& info) {
                             return std::string(info.param.name);
                         });

// QMovie plays the file's count of times and says finished once.
class ApngMovie : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveFfmpeg()) GTEST_SKIP() << "no ffmpeg program";
    }
};

TEST_F(ApngMovie, PlaysOnceOrTwiceThenOneFinished) {
    for (int plays : {1, 2}) {
        SCOPED_TRACE(plays);
        const QString path =
            makeApng(QStringLiteral("plays%1.apng").arg(plays), "48x32", 50, 4, plays);
        QMovie movie(path);  // found by its suffix
        // Connected before start(), which shows the first frame at once; a later spy would miss
        // it.
        QSignalSpy finished(&movie, &QMovie::finished);
        QSignalSpy frames(&movie, &QMovie::frameChanged);
        movie.start();
        ASSERT_TRUE(KtVoTest::waitFor([&] { return finished.count() > 0; }, 10000));
        EXPECT_EQ(frames.count(), 4 * plays);
        EXPECT_EQ(movie.state(), QMovie::NotRunning);
        // Four more frame times: nothing plays on, nothing finishes again.
        KtVoTest::waitFor([] { return false; }, 4 * 20);
        // The condition of the wait above is never true, so it lasts its full 80 ms, four frames
        // of 20 ms each. A movie still running would have raised the counts by then.
        EXPECT_EQ(finished.count(), 1);
        EXPECT_EQ(frames.count(), 4 * plays);
    }
}

TEST_F(ApngMovie, ZeroPlaysLoopsOn) {
    const QString path = makeApng("loop.apng", "48x32", 50, 3, 0);
    QMovie movie(path, "apng");
    QSignalSpy finished(&movie, &QMovie::finished);
    QSignalSpy frames(&movie, &QMovie::frameChanged);
    movie.start();
    // Eight pictures from a three-frame file need two full runs and part of a third, so the movie
    // has started over twice by then.
    ASSERT_TRUE(KtVoTest::waitFor([&] { return frames.count() >= 8; }, 10000));
    EXPECT_EQ(movie.state(), QMovie::Running);
    EXPECT_EQ(finished.count(), 0);
    movie.stop();
}

TEST_F(ApngMovie, RefusedFileNeverPlays) {
    const QByteArray good = readFile(makeApng("good.apng", "48x32", 10, 3, 1));
    QFile cut(KtVoTest::tempRoot() + "/cut.apng");
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // A PNG ends in the 12-byte IEND chunk. Taking off 20 bytes removes it and 8 bytes of the
    // chunk before, so the first frames are still whole and the file must be refused nevertheless.
    cut.write(good.left(good.size() - 20));
    cut.close();
    // Named by suffix or by format, the file stays ours (Qt's PNG reader
    // would show its first picture) and gives no frame.
    for (const QByteArray& format : {QByteArray(), QByteArray("apng")}) {
        QMovie movie(cut.fileName(), format);
        QSignalSpy frames(&movie, &QMovie::frameChanged);
        QSignalSpy errors(&movie, &QMovie::error);
        QSignalSpy finished(&movie, &QMovie::finished);
        EXPECT_EQ(movie.format(), QByteArray("apng"));
        EXPECT_EQ(movie.frameCount(), 0);
        movie.start();
        EXPECT_EQ(movie.state(), QMovie::NotRunning);
        EXPECT_EQ(frames.count(), 0);
        // A refused file reports one error and still one finished, so code that waits for finished
        // before it goes on is not left hanging.
        EXPECT_EQ(errors.count(), 1);
        EXPECT_EQ(finished.count(), 1);
        EXPECT_FALSE(movie.isValid());
    }
}

// Hand-assembled frames on a 4x4 canvas: opaque red over all of it, then
// half-transparent blue at (1,1) 2x2 with the row's dispose and blend, then a
// green dot at (0,0) that shows what the disposal left.
struct ComposeCase {
    const char* name;
    // Codes as the file stores them, named by the cases below: dispose 0 is none, 1 background, 2
    // previous; blend 0 is source, 1 over.
    quint8 dispose;
    quint8 blend;
    QColor afterDraw;     // (1,1) in the second frame
    QColor afterDispose;  // (1,1) in the third frame
};

class ApngCompose : public ::testing::TestWithParam<ComposeCase> {};

bool near(const QColor& a, const QColor& b) {
    return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 &&
           qAbs(a.blue() - b.blue()) <= 2 && qAbs(a.alpha() - b.alpha()) <= 2;
}

std::string str(const QColor& c) {
    return QStringLiteral("%1,%2,%3,%4")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(c.alpha())
        .toStdString();
}

TEST_P(ApngCompose, DisposeAndBlend) {
    const ComposeCase& c = GetParam();
    QVector<ApngBuild::Frame> frames(3);
    // The second frame covers columns and rows 1 to 2. So (1,1) shows its blend and disposal,
    // while (0,0) and (3,3) lie outside and must keep the red of the first frame until something
    // is drawn there.
    frames[0].picture = solid(4, 4, QColor(255, 0, 0));
    frames[1].picture = solid(2, 2, QColor(0, 0, 255, 128));
    frames[1].at = QPoint(1, 1);
    frames[1].dispose = c.dispose;
    frames[1].blend = c.blend;
    frames[2].picture = solid(1, 1, QColor(0, 255, 0));
    const ReadOut out = readAll(ApngBuild::animation(QSize(4, 4), frames, 1));
    ASSERT_EQ(out.frames.size(), 3);
    EXPECT_TRUE(near(out.frames[1].pixelColor(1, 1), c.afterDraw))
        << str(out.frames[1].pixelColor(1, 1));
    EXPECT_TRUE(near(out.frames[1].pixelColor(0, 0), QColor(255, 0, 0)));
    // A frame's disposal takes effect before the next one is drawn, so it is seen in the third
    // picture and not in the second. The green dot does not touch (1,1).
    EXPECT_TRUE(near(out.frames[2].pixelColor(1, 1), c.afterDispose))
        << str(out.frames[2].pixelColor(1, 1));
    EXPECT_TRUE(near(out.frames[2].pixelColor(0, 0), QColor(0, 255, 0)));
    EXPECT_TRUE(near(out.frames[2].pixelColor(3, 3), QColor(255, 0, 0)));
}

// Over works out as red 255 * (255 - 128) / 255 = 127 plus blue 128 on an opaque pixel, giving
// (127,0,128); source replaces the pixel, alpha too. After disposal, none keeps what was drawn,
// background leaves transparent black and previous brings back the red.
INSTANTIATE_TEST_SUITE_P(
    Ops, ApngCompose,
    ::testing::Values(
        ComposeCase{"NoneSource", 0, 0, QColor(0, 0, 255, 128), QColor(0, 0, 255, 128)},
        ComposeCase{"NoneOver", 0, 1, QColor(127, 0, 128), QColor(127, 0, 128)},
        ComposeCase{"BackgroundSource", 1, 0, QColor(0, 0, 255, 128), QColor(0, 0, 0, 0)},
        ComposeCase{"BackgroundOver", 1, 1, QColor(127, 0, 128), QColor(0, 0, 0, 0)},
        ComposeCase{"PreviousSource", 2, 0, QColor(0, 0, 255, 128), QColor(255, 0, 0)},
        ComposeCase{"PreviousOver", 2, 1, QColor(127, 0, 128), QColor(255, 0, 0)}),
    [](const ::testing::TestParamInfo<ComposeCase>& info) { return std::string(info.param.name); });

TEST(ApngFrames, FirstFramePreviousDisposalClears) {
    QVector<ApngBuild::Frame> frames(2);
    frames[0].picture = solid(4, 4, QColor(255, 0, 0));
    // There is no earlier picture to go back to, so "previous" on the first frame acts like
    // "background": the red goes, and the canvas is transparent under the second frame.
    frames[0].dispose = 2;
    frames[1].picture = solid(1, 1, QColor(0, 255, 0));
    frames[1].at = QPoint(3, 3);
    const ReadOut out = readAll(ApngBuild::animation(QSize(4, 4), frames, 1));
    ASSERT_EQ(out.frames.size(), 2);
    EXPECT_EQ(out.frames[1].pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(out.frames[1].pixelColor(3, 3), QColor(0, 255, 0));
}

TEST(ApngFrames, DelaysFromNumeratorAndDenominator) {
    struct Row {
        quint16 num, den;
        int ms;
    };
    // A denominator of 0 counts as 100, so 3/0 is 3/100 s or 30 ms. Results are rounded to the
    // nearest: 2/3 s is 666.7 ms and gives 667. A numerator of 0 stays 0 ms and is not raised to a
    // minimum, and the longest delay here, 65535 s, still fits an int as milliseconds.
    const Row rows[] = {{1, 10, 100}, {3, 0, 30},           {0, 1, 0},   {1, 3, 333},
                        {2, 3, 667},  {65535, 1, 65535000}, {7, 1000, 7}};
    QVector<ApngBuild::Frame> frames;
    for (const Row& r : rows) {
        ApngBuild::Frame f;
        f.picture = solid(2, 2, Qt::blue);
        f.delayNum = r.num;
        f.delayDen = r.den;
        frames.append(f);
    }
    const ReadOut out = readAll(ApngBuild::animation(QSize(2, 2), frames, 0));
    ASSERT_EQ(out.delays.size(), int(std::size(rows)));
    for (int i = 0; i < out.delays.size(); ++i)
        EXPECT_EQ(out.delays[i], rows[i].ms) << rows[i].num << "/" << rows[i].den;
    EXPECT_EQ(out.loopCount, -1);
}

TEST(ApngFrames, DefaultPictureOutsideTheAnimation) {
    QVector<ApngBuild::Frame> frames(2);
    frames[0].picture = solid(3, 3, Qt::green);
    frames[1].picture = solid(3, 3, Qt::blue);
    // The last argument puts a red picture into the file, the one that viewers without animation
    // show. It is not a frame: the count stays 2 and reading begins with green.
    const ReadOut out = readAll(ApngBuild::animation(QSize(3, 3), frames, 1, solid(3, 3, Qt::red)));
    EXPECT_EQ(out.imageCount, 2);
    ASSERT_EQ(out.frames.size(), 2);
    EXPECT_EQ(out.frames[0].pixelColor(1, 1), QColor(Qt::green));
    EXPECT_EQ(out.frames[1].pixelColor(1, 1), QColor(Qt::blue));
}

TEST(ApngFrames, StillPngIsOneFrameAndStaysWithQtWhenUnnamed) {
    const QByteArray still = ApngBuild::stillPng(solid(5, 3, Qt::yellow));
    const ReadOut out = readAll(still);
    EXPECT_EQ(out.imageCount, 1);
    EXPECT_EQ(out.loopCount, 0);
    ASSERT_EQ(out.frames.size(), 1);
    EXPECT_EQ(out.frames[0].pixelColor(4, 2), QColor(Qt::yellow));

    // Told no format, a still picture goes to Qt's own reader, an animation to ours.
    QBuffer plain;
    plain.setData(still);
    plain.open(QIODevice::ReadOnly);
    // No format is given and a QBuffer has no suffix, so the choice can rest only on the bytes.
    QImageReader byContent(&plain);
    EXPECT_EQ(byContent.format(), QByteArray("png"));

    QVector<ApngBuild::Frame> frames(2);
    frames[0].picture = solid(2, 2, Qt::red);
    frames[1].picture = solid(2, 2, Qt::blue);
    QBuffer animated;
    animated.setData(ApngBuild::animation(QSize(2, 2), frames, 1));
    animated.open(QIODevice::ReadOnly);
    QImageReader byContent2(&animated);
    EXPECT_EQ(byContent2.format(), QByteArray("apng"));
    EXPECT_EQ(byContent2.imageCount(), 2);
}

TEST(ApngFrames, JumpsRebuildFromTheStart) {
    QVector<ApngBuild::Frame> frames(3);
    frames[0].picture = solid(3, 1, Qt::red);
    frames[1].picture = solid(1, 1, Qt::green);
    frames[1].at = QPoint(1, 0);
    frames[2].picture = solid(1, 1, Qt::blue);
    frames[2].at = QPoint(2, 0);
    QBuffer buffer;
    buffer.setData(ApngBuild::animation(QSize(3, 1), frames, 1));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "apng");
    // The first two frames were never read, yet the third picture must hold the green dot of the
    // second: a jump has to draw the frames before its target.
    ASSERT_TRUE(reader.jumpToImage(2));
    QImage third = reader.read();
    EXPECT_EQ(third.pixelColor(1, 0), QColor(Qt::green));
    EXPECT_EQ(third.pixelColor(2, 0), QColor(Qt::blue));
    // Going back must drop the later frames: had the canvas been kept, (1,0) would still be green.
    ASSERT_TRUE(reader.jumpToImage(0));
    EXPECT_EQ(reader.read().pixelColor(1, 0), QColor(Qt::red));
    EXPECT_FALSE(reader.jumpToImage(3));
}

// Malformed files, each from one sound three-frame file by one change; none
// may give a frame, crash or leave the sanitizers anything to say.
namespace {

QByteArray makeBaseline() {
    // The second frame is 2x2 at (2,2) and so touches the right and bottom edges of the 4x4
    // canvas; the edge cases in the table push it out by one. The frames hold 16 + 4 + 1 = 21
    // pixels, which DocumentLimits counts on.
    QVector<ApngBuild::Frame> frames(3);
    frames[0].picture = solid(4, 4, Qt::red);
    frames[1].picture = solid(2, 2, Qt::green);
    frames[1].at = QPoint(2, 2);
    frames[2].picture = solid(1, 1, Qt::blue);
    return ApngBuild::animation(QSize(4, 4), frames, 1);
}

QByteArray baseline() {
    // Built once. Callers get a copy that shares the bytes until it is written to, so an edit does
    // not reach the next caller.
    static const QByteArray bytes = makeBaseline();
    return bytes;
}

int indexOf(const QVector<Chunk>& c, const char* type, int nth = 0) {
    // nth counts from 0 and goes down only on a matching type, as && stops before nth-- otherwise.
    // With nth 1 the first match sees 1 and is passed over; the second sees 0 and is returned.
    for (int i = 0; i < c.size(); ++i)
        if (c[i].type == type && nth-- == 0) return i;
    // The edits use the result as an index without a check, so they may ask only for chunks the
    // baseline has.
    return -1;
}

using ChunkEdit = std::function<void(QVector<Chunk>&)>;
using ByteEdit = std::function<void(QByteArray&)>;

QByteArray edited(const ChunkEdit& edit) {
    // join() writes lengths and checksums that fit the edited chunks, so the parser gets as far as
    // the edit; BrokenImageDataStopsAtThatFrame depends on that. Sequence numbers stay as they
    // were.
    QVector<Chunk> c = ApngBuild::split(baseline());
    edit(c);
    return ApngBuild::join(c);
}

// The same with sequence numbers written afresh in file order, so the edit
// itself is what the reader meets, not a sequence gap.
QByteArray renumbered(const ChunkEdit& edit, const QImage& hiddenDefault = QImage()) {
    QVector<ApngBuild::Frame> frames(3);
    frames[0].picture = solid(4, 4, Qt::red);
    frames[1].picture = solid(2, 2, Qt::green);
    frames[1].at = QPoint(2, 2);
    frames[2].picture = solid(1, 1, Qt::blue);
    QVector<Chunk> c =
        ApngBuild::split(ApngBuild::animation(QSize(4, 4), frames, 1, hiddenDefault));
    // The edit runs first, then the numbers are dealt out. Removing the first fdAT leaves 0, 1, 3,
    // 4, which becomes 0, 1, 2, 3; through edited() the file could be refused for the gap instead
    // of the missing data. Both chunk types hold the number in their first four bytes.
    edit(c);
    quint32 seq = 0;
    for (Chunk& chunk : c)
        if (chunk.type == "fcTL" || chunk.type == "fdAT") ApngBuild::setBe32(chunk.data, 0, seq++);
    return ApngBuild::join(c);
}

QByteArray rawEdited(const ByteEdit& edit) {
    // For damage below the chunk level, such as a wrong checksum or length, which join() would
    // repair.
    QByteArray b = baseline();
    edit(b);
    return b;
}

struct BadCase {
    const char* name;
    QByteArray bytes;
};

}  // namespace

TEST(ApngMalformed, BaselineReads) {
    // If the baseline itself were refused, the rows of the table would pass without testing their
    // edits.
    const ReadOut out = readAll(baseline());
    EXPECT_EQ(out.imageCount, 3);
    EXPECT_EQ(out.frames.size(), 3);
    const QVector<Chunk> c = ApngBuild::split(baseline());
    EXPECT_EQ(indexOf(c, "fdAT", 1),
              indexOf(c, "fdAT") + 2);  // the table below relies on the layout
}

TEST(ApngMalformed, TableIsRefused) {
    // Offsets in the raw rows: 8 bytes of signature and 25 of IHDR put the length of the second
    // chunk at 33. IEND takes the last 12 bytes, so size - 13 is the last checksum byte of the
    // chunk before it. Other rows edit chunk data: acTL has the frame count at 0 and the plays at
    // 4; fcTL has the sequence number at 0, width at 4, x at 12, y at 16, dispose at 24 and blend
    // at 25.
    const BadCase cases[] = {
        {"crc", rawEdited([](QByteArray& b) { b[b.size() - 13] = char(b[b.size() - 13] ^ 1); })},
        {"length past the end",
         rawEdited([](QByteArray& b) { ApngBuild::setBe32(b, 33, 0x7ffffff0u); })},
        {"length over 2^31",
         rawEdited([](QByteArray& b) { ApngBuild::setBe32(b, 33, 0x80000010u); })},
        {"no IEND", edited([](QVector<Chunk>& c) { c.removeLast(); })},
        {"not a PNG", rawEdited([](QByteArray& b) { b[1] = 'Q'; })},
        {"IHDR not first", edited([](QVector<Chunk>& c) { c.move(1, 0); })},
        {"two IHDR", edited([](QVector<Chunk>& c) { c.insert(1, c[0]); })},
        {"IHDR short", edited([](QVector<Chunk>& c) { c[0].data.chop(1); })},
        {"width 0", edited([](QVector<Chunk>& c) { ApngBuild::setBe32(c[0].data, 0, 0); })},
        {"width over the limit",
         edited([](QVector<Chunk>& c) { ApngBuild::setBe32(c[0].data, 0, 5000); })},
        {"interlace 2", edited([](QVector<Chunk>& c) { c[0].data[12] = 2; })},
        {"bad type", edited([](QVector<Chunk>& c) { c[1].type = "ac1L"; })},
        {"no acTL", edited([](QVector<Chunk>& c) { c.remove(indexOf(c, "acTL")); })},
        {"two acTL", edited([](QVector<Chunk>& c) { c.insert(1, c[indexOf(c, "acTL")]); })},
        {"acTL after IDAT",
         renumbered([](QVector<Chunk>& c) { c.move(indexOf(c, "acTL"), indexOf(c, "IDAT")); },
                    solid(4, 4, Qt::gray))},
        {"zero frames",
         edited([](QVector<Chunk>& c) { ApngBuild::setBe32(c[indexOf(c, "acTL")].data, 0, 0); })},
        {"fewer frames announced",
         edited([](QVector<Chunk>& c) { ApngBuild::setBe32(c[indexOf(c, "acTL")].data, 0, 2); })},
        {"more frames announced",
         edited([](QVector<Chunk>& c) { ApngBuild::setBe32(c[indexOf(c, "acTL")].data, 0, 4); })},
        {"frames over the limit", edited([](QVector<Chunk>& c) {
             ApngBuild::setBe32(c[indexOf(c, "acTL")].data, 0, 100000);
         })},
        {"plays over 2^31", edited([](QVector<Chunk>& c) {
             ApngBuild::setBe32(c[indexOf(c, "acTL")].data, 4, 0x80000000u);
         })},
        {"fcTL short", edited([](QVector<Chunk>& c) { c[indexOf(c, "fcTL", 1)].data.chop(1); })},
        {"first sequence 1",
         edited([](QVector<Chunk>& c) { ApngBuild::setBe32(c[indexOf(c, "fcTL")].data, 0, 1); })},
        {"fcTL sequence repeated", edited([](QVector<Chunk>& c) {
             ApngBuild::setBe32(c[indexOf(c, "fcTL", 1)].data, 0, 0);
         })},
        {"fdAT sequence skips",
         edited([](QVector<Chunk>& c) { ApngBuild::setBe32(c[indexOf(c, "fdAT")].data, 0, 5); })},
        {"frames reordered", edited([](QVector<Chunk>& c) {
             // From a on, the order is fcTL and fdAT of the second frame, then those of the third.
             // The two moves put the last pair in front with each frame still complete, so the
             // sequence numbers give it away: 3 comes where 1 is due.
             const int a = indexOf(c, "fcTL", 1);
             c.move(a + 2, a);
             c.move(a + 3, a + 1);
         })},
        {"frame past the right edge", edited([](QVector<Chunk>& c) {
             // The frame is 2 wide on a canvas of 4: x = 2 just fits, x = 3 would end at 5.
             ApngBuild::setBe32(c[indexOf(c, "fcTL", 1)].data, 12, 3);
         })},
        {"frame past the bottom", edited([](QVector<Chunk>& c) {
             ApngBuild::setBe32(c[indexOf(c, "fcTL", 1)].data, 16, 3);
         })},
        {"offset wraps", edited([](QVector<Chunk>& c) {
             // 0xfffffffe + 2 is 0 in 32 bits, so a plain 32-bit sum of offset and width would
             // look as if it fitted.
             ApngBuild::setBe32(c[indexOf(c, "fcTL", 1)].data, 12, 0xfffffffeu);
         })},
        {"frame width 0", edited([](QVector<Chunk>& c) {
             ApngBuild::setBe32(c[indexOf(c, "fcTL", 1)].data, 4, 0);
         })},
        {"frame huge", edited([](QVector<Chunk>& c) {
             ApngBuild::setBe32(c[indexOf(c, "fcTL", 1)].data, 4, 0xffffffffu);
         })},
        {"first frame not the canvas",
         edited([](QVector<Chunk>& c) { ApngBuild::setBe32(c[indexOf(c, "fcTL")].data, 4, 3); })},
        {"dispose 3", edited([](QVector<Chunk>& c) { c[indexOf(c, "fcTL", 1)].data[24] = 3; })},
        {"blend 2", edited([](QVector<Chunk>& c) { c[indexOf(c, "fcTL", 1)].data[25] = 2; })},
        {"frame without data", renumbered([](QVector<Chunk>& c) { c.remove(indexOf(c, "fdAT")); })},
        {"last frame without data",
         renumbered([](QVector<Chunk>& c) { c.remove(indexOf(c, "fdAT", 1)); })},
        {"fdAT without payload",
         edited([](QVector<Chunk>& c) { c[indexOf(c, "fdAT")].data.truncate(4); })},
        {"fdAT before IDAT", renumbered([](QVector<Chunk>& c) {
             const int idat = indexOf(c, "IDAT");
             c.move(indexOf(c, "fdAT"), idat);
         })},
        {"first frame without its IDAT",
         edited([](QVector<Chunk>& c) { c.remove(indexOf(c, "IDAT")); })},
        {"IDAT split by another chunk", edited([](QVector<Chunk>& c) {
             const int idat = indexOf(c, "IDAT");
             // PNG wants the IDAT chunks in one unbroken run. The tEXt put between the two is
             // itself well-formed; its length is given because the text holds a zero byte.
             c.insert(idat + 1, {"tEXt", QByteArray("a\0b", 3)});
             c.insert(idat + 2, c[idat]);
         })},
        {"fdAT where the default picture is the first frame", renumbered([](QVector<Chunk>& c) {
             const int idat = indexOf(c, "IDAT");
             c.insert(idat + 1, {"fdAT", ApngBuild::be32(0) + c[idat].data});
         })},
        {"no IDAT at all", renumbered([](QVector<Chunk>& c) { c.remove(indexOf(c, "IDAT")); },
                                      solid(4, 4, Qt::gray))},
        {"fdAT as IDAT of a later frame", edited([](QVector<Chunk>& c) {
             Chunk& d = c[indexOf(c, "fdAT")];
             d.type = "IDAT";
             d.data.remove(0, 4);
         })},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadOut out = readAll(c.bytes);
        // All or nothing: even a defect in the last chunk leaves no frame readable, not the sound
        // ones before it either.
        EXPECT_EQ(out.imageCount, 0);
        EXPECT_TRUE(out.frames.isEmpty());
    }
}

TEST(ApngMalformed, BrokenImageDataStopsAtThatFrame) {
    // Sound chunks whose compressed data is noise: the count stands, the frame fails.
    const QByteArray bytes = edited([](QVector<Chunk>& c) {
        // The second fdAT belongs to the third frame. Its first four bytes are the sequence number
        // and stay, so the sequence check still passes and the failure comes from decoding.
        QByteArray& d = c[indexOf(c, "fdAT", 1)].data;
        for (int i = 4; i < d.size(); ++i) d[i] = char(0x5a ^ i);
    });
    const ReadOut out = readAll(bytes);
    EXPECT_EQ(out.imageCount, 3);
    // Parsing accepts such data, so the damage shows only when the frame is reached: two good
    // frames, then a null one.
    EXPECT_EQ(out.frames.size(), 2);
    EXPECT_TRUE(out.failedRead);
}

TEST(ApngMalformed, EveryTruncationIsRefused) {
    // Every cut through the parser, every ninth also through a reader.
    const QByteArray good = baseline();
    // n stops one short of the full size, so even a file without its very last byte is refused.
    for (int n = 0; n < good.size(); ++n) {
        KtVoApngDocument doc;
        ASSERT_FALSE(doc.parse(good.left(n))) << n << " of " << good.size() << " bytes";
        ASSERT_EQ(doc.frameCount(), 0) << n;
        if (n % 9 != 0) continue;
        const ReadOut out = readAll(good.left(n));
        ASSERT_TRUE(out.frames.isEmpty()) << n;
        ASSERT_EQ(out.imageCount, 0) << n;
    }
}

TEST(ApngMalformed, TruncatedFfmpegFileIsRefused) {
    if (!haveFfmpeg()) GTEST_SKIP() << "no ffmpeg program";
    const QByteArray good = readFile(makeApng("cut.apng", "64x48", 10, 6, 1));
    ASSERT_EQ(readAll(good).frames.size(), 6);
    for (int n = 0; n < good.size(); n += 97) {
        const ReadOut out = readAll(good.left(n));
        ASSERT_TRUE(out.frames.isEmpty()) << n;
    }
}

// Sizes past the bounds are refused before anything is decoded.
TEST(ApngOversized, FfmpegMadeCanvasAndFrameCount) {
    if (!haveFfmpeg()) GTEST_SKIP() << "no ffmpeg program";
    // Small in the other measures: 5000x8 is just 40000 pixels and the 1100 frames of 8x8 below
    // are 70400, so side and frame count are what goes past the bounds.
    const ReadOut wide = readAll(readFile(makeApng("wide.apng", "5000x8", 10, 2, 1)));
    EXPECT_EQ(wide.imageCount, 0);
    EXPECT_TRUE(wide.frames.isEmpty());
    const ReadOut many = readAll(readFile(makeApng("many.apng", "8x8", 100, 1100, 1)));
    EXPECT_EQ(many.imageCount, 0);
    EXPECT_TRUE(many.frames.isEmpty());
    // Just under both bounds reads.
    const ReadOut fits = readAll(readFile(makeApng("fits.apng", "4096x8", 100, 2, 1)));
    EXPECT_EQ(fits.frames.size(), 2);
}

TEST(ApngOversized, FileBytesBound) {
    // Past the byte bound the file is not even read in.
    QByteArray huge(64 * 1024 * 1024 + 1, '\0');
    memcpy(huge.data(), baseline().constData(), size_t(baseline().size()));
    const ReadOut out = readAll(huge);
    EXPECT_EQ(out.imageCount, 0);
    EXPECT_TRUE(out.frames.isEmpty());
}

// A stream (no size to ask) is read piecewise up to one byte past the bound.
class StreamBuffer : public QIODevice {
public:
    void setData(const QByteArray& data) { m_data = data; }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override {
        // The base class adds the bytes it has already buffered; left out, the device would seem
        // empty while these wait.
        return m_data.size() - m_at + QIODevice::bytesAvailable();
    }
    qint64 taken() const { return m_at; }

protected:
    qint64 readData(char* out, qint64 max) override {
        const qint64 n = qMin(max, qint64(m_data.size()) - m_at);
        memcpy(out, m_data.constData() + m_at, size_t(n));
        m_at += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_at = 0;
};

TEST(ApngOversized, StreamBytesBound) {
    const QByteArray good = baseline();
    // The bound is inclusive: a file of exactly that many bytes reads, and a bound one byte lower
    // refuses it.
    for (const qint64 bound : {qint64(good.size()) - 1, qint64(good.size())}) {
        StreamBuffer stream;
        stream.setData(good);
        stream.open(QIODevice::ReadOnly);
        KtVoApngLimits limits;
        limits.maxFileBytes = bound;
        KtVoApngHandler handler(limits);
        handler.setDevice(&stream);
        EXPECT_EQ(handler.imageCount(), bound == good.size() ? 3 : 0) << bound;
    }
    // A stream far past the default bound stops being read there.
    QByteArray huge(64 * 1024 * 1024 + 200 * 1024, '\0');
    memcpy(huge.data(), good.constData(), size_t(good.size()));
    StreamBuffer stream;
    stream.setData(huge);
    stream.open(QIODevice::ReadOnly);
    KtVoApngHandler handler;
    handler.setDevice(&stream);
    EXPECT_EQ(handler.imageCount(), 0);
    // Compared with the full size and not with the bound, since read-ahead in QIODevice may take
    // some bytes past it. The surplus of 200 KiB leaves room for that.
    EXPECT_LT(stream.taken(), huge.size());
}

TEST(ApngOversized, DocumentLimits) {
    const QByteArray good = baseline();
    struct Row {
        const char* name;
        KtVoApngLimits limits;
        bool ok;
    };
    // Each of the first five lowers one limit to just under what the baseline needs and leaves the
    // rest at their defaults, so a refusal points to that one limit.
    KtVoApngLimits bytes, side, area, frames, pixels, exact;
    bytes.maxFileBytes = good.size() - 1;
    side.maxSide = 3;
    area.maxCanvasPixels = 15;
    frames.maxFrames = 2;
    pixels.maxTotalFramePixels = 16 + 4;  // the frames hold 16 + 4 + 1
    // Here the limits are set to precisely the need, 4x4 = 16 canvas pixels and 16 + 4 + 1 = 21
    // over the frames: reaching a limit is still allowed.
    exact.maxFileBytes = good.size();
    exact.maxSide = 4;
    exact.maxCanvasPixels = 16;
    exact.maxFrames = 3;
    exact.maxTotalFramePixels = 21;
    const Row rows[] = {{"bytes", bytes, false},   {"side", side, false},
                        {"area", area, false},     {"frames", frames, false},
                        {"pixels", pixels, false}, {"exact", exact, true}};
    for (const Row& r : rows) {
        KtVoApngDocument doc;
        EXPECT_EQ(doc.parse(good, r.limits), r.ok) << r.name;
        EXPECT_EQ(doc.frameCount(), r.ok ? 3 : 0) << r.name;
        EXPECT_EQ(doc.errorString().isEmpty(), r.ok)
            << r.name << " " << doc.errorString().toStdString();
    }
}
