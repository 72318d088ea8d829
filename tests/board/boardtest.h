#pragma once

#include <QColor>
#include <QGraphicsScene>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>

#include <cstddef>
#include <string>

// Helpers of the board suites: mouse and key input as a view delivers it to
// a scene, pictures made at test time, and the largest allocation of a step.
namespace BoardTest {

// "(x, y)", for messages.
std::string text(const QPointF& p);

// Scene mouse events at a scene point (press, move with buttons held, release).
void press(QGraphicsScene* scene, const QPointF& at, Qt::MouseButton button = Qt::LeftButton);
void move(QGraphicsScene* scene, const QPointF& at, Qt::MouseButtons buttons = Qt::LeftButton);
void release(QGraphicsScene* scene, const QPointF& at, Qt::MouseButton button = Qt::LeftButton);
// A press, move, release drag from `from` to `to`.
void drag(QGraphicsScene* scene, const QPointF& from, const QPointF& to);
// Press, release, double click, as a double click arrives; its last release
// is left to the caller.
void doubleClick(QGraphicsScene* scene, const QPointF& at);
// The pointer over `at` with no button down.
void hover(QGraphicsScene* scene, const QPointF& at);
// Makes the scene active, as a shown view's window would (focus needs it).
void activate(QGraphicsScene* scene);

// A w x h PNG of one colour at `path`; a strip of equal slices side by side,
// one colour each. The path, or empty when it could not be written.
QString writePng(const QString& path, int w, int h, const QColor& colour);
QString writeStrip(const QString& path, const QList<QColor>& slices, int sliceWidth, int height);
// A two-frame GIF of w x h drawn by the ffmpeg program; false without it.
bool writeGif(const QString& path, int w, int h);
bool haveFfmpeg();

// The largest single allocation of any thread while it lives, where the
// sanitizer's allocator hooks are there (else `measured()` is false).
class LargestAllocation {
public:
    LargestAllocation();
    ~LargestAllocation();
    static bool measured();
    size_t bytes() const;
};

}  // namespace BoardTest
