/*
 * Drives a graphics scene without a view, makes test pictures, and records the largest allocation
 * of a step. The gesture helpers all go through send(), which keeps the previous point in g_last,
 * so a gesture has to begin with press() and its steps must run in order. The allocation recorder
 * rests on process-wide state that a malloc hook writes and LargestAllocation resets, arms and
 * disarms.
 */
#include "boardtest.h"

#include "ktvotest.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStandardPaths>

#include <atomic>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KTVO_BOARD_ALLOCATOR_HOOKS 1
#endif
#endif
#if defined(KTVO_BOARD_ALLOCATOR_HOOKS)
#include <sanitizer/allocator_interface.h>
#endif

namespace BoardTest {

namespace {

QPointF g_last;

void send(QGraphicsScene* scene, QEvent::Type type, const QPointF& at, Qt::MouseButton button,
          Qt::MouseButtons buttons) {
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(at);
    event.setScreenPos(at.toPoint());
    // The event also tells where the pointer was before. Dragging from (0, 0) to (10, 0) sends
    // moves at (5, 0) and (10, 0), whose last points are (0, 0) and (5, 0).
    event.setLastScenePos(g_last);
    event.setLastScreenPos(g_last.toPoint());
    event.setButton(button);
    event.setButtons(buttons);
    QCoreApplication::sendEvent(scene, &event);
    g_last = at;
}

}  // namespace

std::string text(const QPointF& p) {
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y()).toStdString();
}

void press(QGraphicsScene* scene, const QPointF& at, Qt::MouseButton button) {
    // Drops the point left by an earlier gesture, perhaps in another scene, so that a press
    // carries no distance.
    g_last = at;
    send(scene, QEvent::GraphicsSceneMousePress, at, button, button);
}

void move(QGraphicsScene* scene, const QPointF& at, Qt::MouseButtons buttons) {
    send(scene, QEvent::GraphicsSceneMouseMove, at, Qt::NoButton, buttons);
}

void release(QGraphicsScene* scene, const QPointF& at, Qt::MouseButton button) {
    send(scene, QEvent::GraphicsSceneMouseRelease, at, button, Qt::NoButton);
}

void drag(QGraphicsScene* scene, const QPointF& from, const QPointF& to) {
    press(scene, from);
    move(scene, (from + to) / 2);
    move(scene, to);
    release(scene, to);
}

void doubleClick(QGraphicsScene* scene, const QPointF& at) {
    press(scene, at);
    release(scene, at);
    send(scene, QEvent::GraphicsSceneMouseDoubleClick, at, Qt::LeftButton, Qt::LeftButton);
}

void hover(QGraphicsScene* scene, const QPointF& at) {
    // While no item grabs the mouse, the scene itself turns a move without buttons into hover
    // events for its items.
    send(scene, QEvent::GraphicsSceneMouseMove, at, Qt::NoButton, Qt::NoButton);
}

void activate(QGraphicsScene* scene) {
    QEvent event(QEvent::WindowActivate);
    QCoreApplication::sendEvent(scene, &event);
}

QString writePng(const QString& path, int w, int h, const QColor& colour) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.save(path, "PNG") ? path : QString();
}

QString writeStrip(const QString& path, const QList<QColor>& slices, int sliceWidth, int height) {
    // Three slices of width 20 give an image 60 wide, the second covering x 20 to 39. Unlike
    // writePng, this makes no directories, so the one in the path must exist.
    QImage image(sliceWidth * slices.size(), height, QImage::Format_ARGB32);
    QPainter painter(&image);
    for (int i = 0; i < slices.size(); ++i)
        painter.fillRect(QRect(i * sliceWidth, 0, sliceWidth, height), slices.at(i));
    // The painter has to let go of the image before it is saved.
    painter.end();
    return image.save(path, "PNG") ? path : QString();
}

bool haveFfmpeg() { return !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty(); }

bool writeGif(const QString& path, int w, int h) {
    if (!haveFfmpeg()) return false;
    // Two frames of the test pattern, 100 ms apart; each frame differs.
    const KtVoTest::ChildResult r = KtVoTest::runProgram(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
         QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("testsrc=size=%1x%2:rate=10").arg(w).arg(h), QStringLiteral("-frames:v"),
         QStringLiteral("2"), QStringLiteral("-loop"), QStringLiteral("0"), QStringLiteral("-f"),
         QStringLiteral("gif"), path});
    return r.finished && r.exitCode == 0 && QFileInfo(path).size() > 0;
}

namespace {

// Atomic because the hook runs on whichever thread allocates.
std::atomic<size_t> g_largest{0};
std::atomic<bool> g_armed{false};

#if defined(KTVO_BOARD_ALLOCATOR_HOOKS)
void onMalloc(const volatile void*, size_t size) {
    if (!g_armed.load(std::memory_order_relaxed)) return;
    size_t seen = g_largest.load(std::memory_order_relaxed);
    // A failed exchange reloads `seen`. With 100 seen and a size of 300, another thread storing
    // 500 first makes the exchange fail; `seen` becomes 500 and the loop ends with the larger
    // value kept.
    while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
    }
}
void onFree(const volatile void*) {}

bool installHooks() {
    // The static runs the installation once, however often a recorder is made or measured() asked.
    // The hooks then stay in place, and g_armed alone decides whether sizes count.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
    return installed;
}
#else
bool installHooks() { return false; }
#endif

}  // namespace

LargestAllocation::LargestAllocation() {
    installHooks();
    // Zeroed before arming, so no size counted for this recorder is wiped. The state is shared: a
    // second recorder alive at the same time would reset the first one's figure, and the end of
    // either stops both.
    g_largest = 0;
    g_armed = true;
}

LargestAllocation::~LargestAllocation() { g_armed = false; }

bool LargestAllocation::measured() { return installHooks(); }

// Stays 0 where the hooks are not installed, so a small figure means something only if measured()
// is true.
size_t LargestAllocation::bytes() const { return g_largest.load(); }

}  // namespace BoardTest
