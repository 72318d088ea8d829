// Strokes of the annotation scene beside plain Qt items, in the same run:
// one stroke of 5,000 points and 50 such strokes. "Build" makes the items
// and adds them to a scene, ours the pen item, the plain side a
// QGraphicsPathItem, both with the same path (smoothCurvePath of the
// points); "Repaint" renders a 1280 x 720 view of the scene into an image.
//
// The annotation scene as the screenshot tool holds it: 200 strokes of 1,000
// points and 20 pictures in a 1280 x 720 view. "SceneRedraw" renders it
// whole into an image; "EraserPress" is one eraser press through the scene
// (its hit test of the strokes' bounding rectangles and the delete) with the
// stroke put back; "MosaicDrag" drags the annotation view's mosaic 1,000
// pixels over a 1920 x 1080 picture. Their peers: a plain scene of path and
// pixmap items rendered the same way, its items(rect) hit test of the
// bounding rectangles and delete, and a plain block fill on an image, each
// 16 x 16 block from the drag point less 8 the mean of its pixels, read in
// place. Before timing each pair is checked to come to the same result (the
// same items and bounds, the same stroke erased, the same mosaic picture); a
// disagreement ends the run with exit code 1. Bars 1.5x: repaint, scene
// redraw, eraser press and mosaic drag. A summary gives the medians, the
// ratios, the bars and the machine's load. --quick: one short run of each.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QDir>
#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QThread>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "benchcommon.h"
#include "scrawlview.h"
#include "smoothcurve.h"
#include "wbd_graphics_pen_item.h"
#include "wbd_graphics_pixmap_item.h"
#include "wbd_graphics_scene.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kPoints = 5000;
constexpr double kBar = 1.5;

// A hand's stroke: a random walk of small steps that turns slowly, kept
// inside the view; each stroke has its own seed.
const QList<QPointF>& stroke(int index) {
    static std::map<int, QList<QPointF>> strokes;
    auto it = strokes.find(index);
    if (it != strokes.end()) return it->second;
    QRandomGenerator random(quint32(1000 + index));
    QList<QPointF> points;
    QPointF p(random.bounded(kWidth - 200.0) + 100, random.bounded(kHeight - 200.0) + 100);
    double heading = random.bounded(6.28);
    for (int i = 0; i < kPoints; ++i) {
        heading += random.bounded(0.6) - 0.3;
        p += QPointF(std::cos(heading), std::sin(heading)) * (1.5 + random.bounded(2.0));
        if (p.x() < 10 || p.x() > kWidth - 10) heading = 3.14159 - heading;
        if (p.y() < 10 || p.y() > kHeight - 10) heading = -heading;
        p.setX(qBound(10.0, p.x(), kWidth - 10.0));
        p.setY(qBound(10.0, p.y(), kHeight - 10.0));
        points << p;
    }
    return strokes.emplace(index, points).first->second;
}

QPen strokePen() { return QPen(QBrush(QColor(229, 57, 53)), 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin); }

// The plain stroke: a path item hit by the same rectangle as ours (the
// stroke's bounds, two pen widths around), not by its stroked outline.
class RectHitPathItem : public QGraphicsPathItem {
public:
    explicit RectHitPathItem(const QPainterPath& path) : QGraphicsPathItem(path) {}
    QPainterPath shape() const override {
        const qreal w = pen().widthF();
        QPainterPath hit;
        hit.addRect(path().boundingRect().adjusted(-2 * w, -2 * w, 2 * w, 2 * w));
        return hit;
    }
    QRectF boundingRect() const override { return shape().controlPointRect(); }
};

QGraphicsPathItem* plainStroke(const QPainterPath& path) {
    auto* item = new RectHitPathItem(path);
    item->setPen(strokePen());
    return item;
}

// A scene of `count` strokes, ours or plain.
void fill(QGraphicsScene& scene, int count, bool ours) {
    for (int i = 0; i < count; ++i) {
        if (ours) {
            auto* item = new wbd_graphics_pen_item;
            item->setPen(strokePen());
            item->setPath(smoothCurvePath(stroke(i)));
            scene.addItem(item);
        } else {
            scene.addItem(plainStroke(smoothCurvePath(stroke(i))));
        }
    }
}

void build(benchmark::State& state, bool ours) {
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) stroke(i);  // the points are input, not work
    for (auto _ : state) {
        QGraphicsScene scene(0, 0, kWidth, kHeight);
        fill(scene, count, ours);
        benchmark::DoNotOptimize(scene.itemsBoundingRect());
        state.PauseTiming();
        scene.clear();
        state.ResumeTiming();
    }
}

void repaint(benchmark::State& state, bool ours) {
    QGraphicsScene scene(0, 0, kWidth, kHeight);
    fill(scene, int(state.range(0)), ours);
    QGraphicsView view(&scene);
    view.resize(kWidth, kHeight);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        view.render(&painter, QRectF(0, 0, kWidth, kHeight), QRect(0, 0, kWidth, kHeight));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_PenItemBuild(benchmark::State& state) { build(state, true); }
void BM_PlainPathBuild(benchmark::State& state) { build(state, false); }
void BM_PenItemRepaint(benchmark::State& state) { repaint(state, true); }
void BM_PlainPathRepaint(benchmark::State& state) { repaint(state, false); }

#define KTVO_STROKES(bm)                                                                           \
    BENCHMARK(bm)                                                                                  \
        ->Arg(1)                                                                                   \
        ->Arg(KtVoBench::quickFromEnvironment() ? 1 : 50)                                          \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Repetitions(KtVoBench::repetitions(5))                                                   \
        ->ReportAggregatesOnly(true)
KTVO_STROKES(BM_PenItemBuild);
KTVO_STROKES(BM_PlainPathBuild);
KTVO_STROKES(BM_PenItemRepaint);
KTVO_STROKES(BM_PlainPathRepaint);

// ---- The annotation scene ----------------------------------------------------

constexpr int kSceneStrokes = 200;
constexpr int kStrokePoints = 1000;
constexpr int kPictures = 20;

const QPainterPath& sceneStroke(int index) {
    static std::map<int, QPainterPath> paths;
    auto it = paths.find(index);
    if (it != paths.end()) return it->second;
    return paths.emplace(index, smoothCurvePath(stroke(index).mid(0, kStrokePoints))).first->second;
}

const QString& picturePath() {
    static const QString path = [] {
        const QString file = QDir::temp().filePath(QStringLiteral("ktvo-annotation-bench.png"));
        QImage image(160, 120, QImage::Format_ARGB32);
        image.fill(QColor(40, 140, 200));
        QPainter painter(&image);
        painter.fillRect(20, 20, 60, 40, QColor(240, 200, 40));
        painter.end();
        image.save(file, "PNG");
        return file;
    }();
    return path;
}

QPointF picturePlace(int i) { return QPointF(40 + (i % 5) * 240, 40 + (i / 5) * 160); }

void fillAnnotation(wbd_graphics_scene& scene) {
    for (int i = 0; i < kPictures; ++i) {
        auto* item = new wbd_graphics_pixmap_item(kWidth, kHeight);
        item->setImagePath(picturePath());
        item->setPos(picturePlace(i));
        scene.addTopItem(item);
    }
    for (int i = 0; i < kSceneStrokes; ++i) {
        auto* item = new wbd_graphics_pen_item;
        item->setPen(strokePen());
        item->setPath(sceneStroke(i));
        scene.addTopItem(item);
    }
}

void fillPlain(QGraphicsScene& scene) {
    const QPixmap pixmap(picturePath());
    for (int i = 0; i < kPictures; ++i) scene.addPixmap(pixmap)->setPos(picturePlace(i));
    for (int i = 0; i < kSceneStrokes; ++i) scene.addItem(plainStroke(sceneStroke(i)));
}

void render(QGraphicsView& view, QImage& image) {
    image.fill(Qt::white);
    QPainter painter(&image);
    view.render(&painter, QRectF(0, 0, kWidth, kHeight), QRect(0, 0, kWidth, kHeight));
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
}

template <typename Scene>
void redraw(benchmark::State& state, Scene& scene) {
    QGraphicsView view(&scene);
    view.resize(kWidth, kHeight);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) render(view, image);
}

void BM_SceneRedraw(benchmark::State& state) {
    wbd_graphics_scene scene;
    scene.setSceneSize(QSizeF(kWidth, kHeight));
    fillAnnotation(scene);
    redraw(state, scene);
}

void BM_PlainSceneRedraw(benchmark::State& state) {
    QGraphicsScene scene(0, 0, kWidth, kHeight);
    fillPlain(scene);
    redraw(state, scene);
}

void sendMouse(QGraphicsScene* scene, QEvent::Type type, const QPointF& at, Qt::MouseButtons held) {
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(at);
    event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
    event.setButtons(held);
    QCoreApplication::sendEvent(scene, &event);
}

// A press on the first point of the topmost stroke; the stroke goes and is
// put back on top with the same path.
void BM_EraserPress(benchmark::State& state) {
    wbd_graphics_scene scene;
    scene.setSceneSize(QSizeF(kWidth, kHeight));
    fillAnnotation(scene);
    scene.setEraserTool();
    const int top = kSceneStrokes - 1;
    const QPointF at = stroke(top).first() - QPointF(4, 4);
    // Counted outside the loop, as the plain side checks nothing it has to
    // sort for: a press that took nothing leaves one stroke more at the end.
    const int before = scene.items().size();
    for (auto _ : state) {
        sendMouse(&scene, QEvent::GraphicsSceneMousePress, at, Qt::LeftButton);
        sendMouse(&scene, QEvent::GraphicsSceneMouseRelease, at, Qt::NoButton);
        auto* item = new wbd_graphics_pen_item;
        item->setPen(strokePen());
        item->setPath(sceneStroke(top));
        scene.addTopItem(item);
    }
    if (scene.items().size() != before) state.SkipWithError("the eraser took nothing");
}

void BM_PlainEraserPress(benchmark::State& state) {
    QGraphicsScene scene(0, 0, kWidth, kHeight);
    fillPlain(scene);
    const int top = kSceneStrokes - 1;
    const QPointF at = stroke(top).first() - QPointF(4, 4);
    for (auto _ : state) {
        // The strokes' bounding rectangles, as the annotation scene tests them.
        const QList<QGraphicsItem*> hit = scene.items(QRectF(at, QSizeF(wbd_graphics_scene::kEraserSide,
                                                                        wbd_graphics_scene::kEraserSide)),
                                                      Qt::IntersectsItemBoundingRect, Qt::DescendingOrder);
        QGraphicsItem* gone = nullptr;
        for (QGraphicsItem* item : hit)
            if (item->type() == QGraphicsPathItem::Type) {
                gone = item;
                break;
            }
        if (!gone) {
            state.SkipWithError("the hit test found no stroke");
            break;
        }
        const qreal z = gone->zValue();
        scene.removeItem(gone);
        delete gone;
        QGraphicsPathItem* again = plainStroke(sceneStroke(top));
        again->setZValue(z);
        scene.addItem(again);
    }
}

constexpr int kDrag = 1000;
QPointF dragPoint(int i) { return QPointF(400 + i, 300 + (i % 40)); }

QImage mosaicPicture() {
    QImage image(1920, 1080, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) line[x] = qRgb(x % 256, y % 256, (x + y) % 256);
    }
    return image;
}

void BM_MosaicDrag(benchmark::State& state) {
    const QImage picture = mosaicPicture();
    for (auto _ : state) {
        state.PauseTiming();
        ScrawlView view;
        // A picture of its own, as the overlay's cut is: the first block
        // does not copy it.
        view.setImage(picture.copy());
        view.setTool(ScrawlView::MosaicTool);
        state.ResumeTiming();
        sendMouse(view.scene(), QEvent::GraphicsSceneMousePress, dragPoint(0), Qt::LeftButton);
        for (int i = 0; i < kDrag; ++i)
            sendMouse(view.scene(), QEvent::GraphicsSceneMouseMove, dragPoint(i), Qt::LeftButton);
        sendMouse(view.scene(), QEvent::GraphicsSceneMouseRelease, dragPoint(kDrag - 1), Qt::NoButton);
        benchmark::DoNotOptimize(view.image().constBits());
    }
}

// The plain drag: each block's mean read in place, the block filled with it.
void plainMosaic(QImage& image) {
    QPainter painter(&image);
    for (int i = 0; i < kDrag; ++i) {
        const QRect block = QRect((dragPoint(i) - QPointF(8, 8)).toPoint(), QSize(16, 16)).intersected(image.rect());
        qint64 red = 0, green = 0, blue = 0;
        for (int y = block.top(); y <= block.bottom(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = block.left(); x <= block.right(); ++x) {
                red += qRed(line[x]);
                green += qGreen(line[x]);
                blue += qBlue(line[x]);
            }
        }
        const qint64 n = qint64(block.width()) * block.height();
        painter.fillRect(block, QColor(int(red / n), int(green / n), int(blue / n)));
    }
}

QImage oursMosaic(const QImage& picture) {
    ScrawlView view;
    view.setImage(picture.copy());
    view.setTool(ScrawlView::MosaicTool);
    sendMouse(view.scene(), QEvent::GraphicsSceneMousePress, dragPoint(0), Qt::LeftButton);
    for (int i = 0; i < kDrag; ++i)
        sendMouse(view.scene(), QEvent::GraphicsSceneMouseMove, dragPoint(i), Qt::LeftButton);
    sendMouse(view.scene(), QEvent::GraphicsSceneMouseRelease, dragPoint(kDrag - 1), Qt::NoButton);
    return view.image();
}

void BM_PlainMosaicDrag(benchmark::State& state) {
    const QImage picture = mosaicPicture();
    for (auto _ : state) {
        state.PauseTiming();
        QImage image = picture;
        image.detach();
        state.ResumeTiming();
        plainMosaic(image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// ---- Same results on both sides ----------------------------------------------

void checkAgreement() {
    {
        QGraphicsScene ours(0, 0, kWidth, kHeight), plain(0, 0, kWidth, kHeight);
        fill(ours, 3, true);
        fill(plain, 3, false);
        const QRectF a = ours.itemsBoundingRect(), b = plain.itemsBoundingRect();
        KtVoBench::agree(ours.items().size() == plain.items().size() &&
                             std::abs(a.left() - b.left()) <= 2 && std::abs(a.top() - b.top()) <= 2 &&
                             std::abs(a.right() - b.right()) <= 2 && std::abs(a.bottom() - b.bottom()) <= 2,
                         "build: other items or bounds");
    }
    {
        wbd_graphics_scene scene;
        scene.setSceneSize(QSizeF(kWidth, kHeight));
        fillAnnotation(scene);
        scene.setEraserTool();
        QGraphicsScene plain(0, 0, kWidth, kHeight);
        fillPlain(plain);
        const int top = kSceneStrokes - 1;
        const QPointF at = stroke(top).first() - QPointF(4, 4);
        const int before = scene.items().size();
        sendMouse(&scene, QEvent::GraphicsSceneMousePress, at, Qt::LeftButton);
        sendMouse(&scene, QEvent::GraphicsSceneMouseRelease, at, Qt::NoButton);
        const QList<QGraphicsItem*> hit =
            plain.items(QRectF(at, QSizeF(wbd_graphics_scene::kEraserSide, wbd_graphics_scene::kEraserSide)),
                        Qt::IntersectsItemBoundingRect, Qt::DescendingOrder);
        const QGraphicsItem* first = nullptr;
        for (QGraphicsItem* item : hit)
            if (item->type() == QGraphicsPathItem::Type) {
                first = item;
                break;
            }
        // Both take the topmost stroke: the last one added.
        KtVoBench::agree(scene.items().size() == before - 1, "eraser: ours took no stroke");
        KtVoBench::agree(first && plain.items(Qt::AscendingOrder).last() == first, "eraser: plain took another");
    }
    {
        const QImage picture = mosaicPicture();
        QImage plain = picture;
        plain.detach();
        plainMosaic(plain);
        KtVoBench::agree(oursMosaic(picture).convertToFormat(QImage::Format_RGB32) ==
                             plain.convertToFormat(QImage::Format_RGB32),
                         "mosaic: other pictures");
    }
}

#define KTVO_SCENE(bm) \
    BENCHMARK(bm)->Unit(benchmark::kMillisecond)->Repetitions(KtVoBench::repetitions(5))->ReportAggregatesOnly(true)
KTVO_SCENE(BM_SceneRedraw);
KTVO_SCENE(BM_PlainSceneRedraw);
KTVO_SCENE(BM_EraserPress);
KTVO_SCENE(BM_PlainEraserPress);
KTVO_SCENE(BM_MosaicDrag);
KTVO_SCENE(BM_PlainMosaicDrag);

std::string load() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly)) return "unknown";
    return file.readAll().trimmed().split(' ').mid(0, 3).join(' ').toStdString();
}

// Medians of the real time, by benchmark name with its argument.
class Summary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // One repetition (--quick) has no aggregates: its single run stands
        // for the median, so the bars print in that mode too.
        for (const Run& r : runs) {
            const std::string name = r.run_name.function_name + "/" + r.run_name.args;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                m_median[name] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration && !r.error_occurred && !m_median.count(name))
                m_median[name] = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* n : {"1", "50"}) {
            const std::string strokes = n;
            ratio("build, " + strokes + " stroke(s)", "BM_PenItemBuild/" + strokes,
                  "BM_PlainPathBuild/" + strokes, 0);
            ratio("repaint, " + strokes + " stroke(s)", "BM_PenItemRepaint/" + strokes,
                  "BM_PlainPathRepaint/" + strokes, kBar);
        }
        ratio("scene redraw, 200 strokes and 20 pictures", "BM_SceneRedraw/", "BM_PlainSceneRedraw/", kBar);
        ratio("eraser press", "BM_EraserPress/", "BM_PlainEraserPress/", kBar);
        ratio("mosaic drag, 1,000 px", "BM_MosaicDrag/", "BM_PlainMosaicDrag/", kBar);
    }

private:
    void ratio(const std::string& what, const std::string& ours, const std::string& theirs,
               double bar) {
        if (!m_median.count(ours) || !m_median.count(theirs) || m_median[theirs] <= 0) return;
        const double r = m_median[ours] / m_median[theirs];
        std::printf("%s: ours %.3f ms, plain %.3f ms, ratio %.2f", what.c_str(), m_median[ours],
                    m_median[theirs], r);
        std::printf("\n");
        if (bar > 0) KtVoBench::printBar(what, r, bar, true);
    }
    std::map<std::string, double> m_median;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    KtVoBench::takeQuickFlag(argc, argv);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    checkAgreement();
    const std::string before = load();
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    std::printf("load average (1, 5, 15 min): %s before, %s after; %d cores\n", before.c_str(),
                load().c_str(), QThread::idealThreadCount());
    benchmark::Shutdown();
    return KtVoBench::exitCode();
}
