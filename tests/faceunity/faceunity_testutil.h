#pragma once

// Helpers of the beauty library tests. The library keeps one render thread,
// one SDK set-up and one parameters record per process, so most tests run
// their body in a child process of their own.

#include "beautysdk_testing.h"
#include "faceunity.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace FaceUnityTest {

enum class Display { None, X11 };

// In the parent: runs the current test again in a fresh child process and
// checks that it passed; returns false. In that child: returns true, and the
// test body runs. Display::None hides the X display, so no OpenGL context
// can be made; Display::X11 runs the child on the display of DISPLAY. The
// child is `program` when given (a copy of this binary), else this binary.
bool inFreshProcess(Display display, const QString& program = QString());

// The body of a test that needs a real display skips without one; `fresh`
// is the inFreshProcess call that decides where the body runs.
#define FACEUNITY_CHILD_OF(display, fresh)                                               \
    if ((display) == FaceUnityTest::Display::X11 && qEnvironmentVariableIsEmpty("DISPLAY")) \
        GTEST_SKIP() << "needs an X display (DISPLAY unset)";                           \
    if (!(fresh)) return
#define FACEUNITY_CHILD(display) FACEUNITY_CHILD_OF(display, FaceUnityTest::inFreshProcess(display))

int scaledMs(int ms);

// Waits for `done` up to a generous ceiling; true when it came.
bool waitFor(const std::function<bool()>& done, int ceilingMs = 10000);

// The current directory of a test: the asset folders, the fixed bundles and
// the SDK's "logs" folder live below it. Restores the previous one when done.
class Workspace {
public:
    Workspace();
    ~Workspace();
    QString root() const { return m_root; }
    QString path(const QString& relative) const { return m_root + "/" + relative; }
    void writeFile(const QString& relative, const QByteArray& bytes) const;
    // The two fixed bundles of the render thread.
    void writeFixedBundles() const;
    // A sticker folder with a bundle that carries `picture`, and its PNG.
    void addSticker(const QString& name, const QImage& picture) const;
    // A background folder with its PNG (and a bundle when asked).
    void addBackground(const QString& name, bool withBundle = false) const;
    // The per-user "faceunityparams.json".
    void writeParamsFile(const QByteArray& json) const;

private:
    QString m_root;
    QString m_previous;
};

QImage solidPicture(int width, int height, const QColor& colour);
QByteArray pngBytes(const QImage& picture);

// A frame with exactly sized buffers, so a read or write past them is caught.
struct RgbaFrame {
    RgbaFrame(int width, int height, uchar fill = 100);
    int width;
    int height;
    std::vector<uchar> pixels;
    double mean(int channel) const;
};

struct I420Frame {
    I420Frame(int width, int height, int yStride, int uStride, int vStride, uchar luma = 100);
    std::vector<uchar> y, u, v;
    agora::media::IVideoFrameObserver::VideoFrame frame;
    bool operator==(const I420Frame& o) const { return y == o.y && u == o.u && v == o.v; }
};

// Bytes that differ from row to row and column to column.
void fillPattern(std::vector<uchar>& bytes, int seed);

// Collects Qt log messages from every thread while it lives. Unlike the shared
// capture its lock is a std::mutex, which the race checker sees across the
// render thread.
class ThreadLog {
public:
    ThreadLog();
    ~ThreadLog();
    ThreadLog(const ThreadLog&) = delete;
    ThreadLog& operator=(const ThreadLog&) = delete;
    bool contains(const QString& part) const;
    QString text() const;
};

// Journal entries of one call, in order.
QList<KtBeautySdk::JournalEntry> calls(const QString& name);
int callCount(const QString& name);
// Waits until the render thread's context is built (its last set-up call).
bool waitUntilReady();
// FaceUnity::Create, then waitUntilReady.
bool createReady();

// The spy plug-in in the program folder, and the calls it heard.
void installSpyPlugin();
QStringList takeSpyCalls();

}  // namespace FaceUnityTest
