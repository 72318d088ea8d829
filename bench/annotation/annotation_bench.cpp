// Strokes of the annotation scene beside plain Qt items, in the same run:
// one stroke of 5,000 points and 50 such strokes. "Build" makes the items
// (our pen item takes its spline from smoothCurvePath; the plain path item
// takes line segments through the same points) and adds them to a scene;
// "Repaint" renders a 1280 x 720 view of the scene into an image. A summary
// gives the medians, the ratios (the repaint's bar is 1.5x the plain one)
// and the machine's load before and after the run.
//
// The annotation scene as the screenshot tool holds it: 200 strokes of 1,000
// points and 20 pictures in a 1280 x 720 view. "SceneRedraw" renders it
// whole into an image; "EraserPress" is one eraser press through the scene
// (its hit test and delete) with the stroke put back; "MosaicDrag" drags
// the annotation view's mosaic 1,000 pixels over a 1920 x 1080 picture.
// Their peers: a plain scene of path and pixmap items rendered the same
// way, its items(rect) hit test and delete, and a plain QPainter block fill
// on an image, each block's colour from the block scaled to one pixel. Bar
// 1.5x each.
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

QPainterPath segments(const QList<QPointF>& points) {
    QPainterPath path(points.first());
    for (int i = 1; i < points.size(); ++i) path.lineTo(points.at(i));
    return path;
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
            auto* item = new QGraphicsPathItem(segments(stroke(i)));
            item->setPen(strokePen());
            scene.addItem(item);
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

#define KTVO_STROKES(bm) \
    BENCHMARK(bm)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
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
    for (int i = 0; i < kSceneStrokes; ++i) scene.addPath(sceneStroke(i), strokePen());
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
    for (auto _ : state) {
        const int before = scene.items().size();
        sendMouse(&scene, QEvent::GraphicsSceneMousePress, at, Qt::LeftButton);
        sendMouse(&scene, QEvent::GraphicsSceneMouseRelease, at, Qt::NoButton);
        if (scene.items().size() != before - 1) state.SkipWithError("the eraser took nothing");
        auto* item = new wbd_graphics_pen_item;
        item->setPen(strokePen());
        item->setPath(sceneStroke(top));
        scene.addTopItem(item);
    }
}

void BM_PlainEraserPress(benchmark::State& state) {
    QGraphicsScene scene(0, 0, kWidth, kHeight);
    fillPlain(scene);
    const int top = kSceneStrokes - 1;
    const QPointF at = stroke(top).first() - QPointF(4, 4);
    for (auto _ : state) {
        const QList<QGraphicsItem*> hit = scene.items(QRectF(at, QSizeF(18, 18)),
                                                      Qt::IntersectsItemShape, Qt::DescendingOrder);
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
        scene.addPath(sceneStroke(top), strokePen())->setZValue(z);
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

void BM_PlainMosaicDrag(benchmark::State& state) {
    const QImage picture = mosaicPicture();
    for (auto _ : state) {
        state.PauseTiming();
        QImage image = picture;
        image.detach();
        state.ResumeTiming();
        QPainter painter(&image);
        for (int i = 0; i < kDrag; ++i) {
            const QRect block = QRect((dragPoint(i) - QPointF(8, 8)).toPoint(), QSize(16, 16))
                                    .intersected(image.rect());
            const QColor mean =
                image.copy(block).scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixelColor(0, 0);
            painter.fillRect(block, mean);
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

#define KTVO_SCENE(bm) \
    BENCHMARK(bm)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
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
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                m_median[r.run_name.function_name + "/" + r.run_name.args] = r.GetAdjustedRealTime();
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
    bool barMet() const { return m_barMet; }

private:
    void ratio(const std::string& what, const std::string& ours, const std::string& theirs,
               double bar) {
        if (!m_median.count(ours) || !m_median.count(theirs) || m_median[theirs] <= 0) return;
        const double r = m_median[ours] / m_median[theirs];
        std::printf("%s: ours %.3f ms, plain %.3f ms, ratio %.2f", what.c_str(), m_median[ours],
                    m_median[theirs], r);
        if (bar > 0) {
            std::printf(" (bar %.1f: %s)", bar, r <= bar ? "met" : "MISSED");
            m_barMet = m_barMet && r <= bar;
        }
        std::printf("\n");
    }
    std::map<std::string, double> m_median;
    bool m_barMet = true;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const std::string before = load();
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    std::printf("load average (1, 5, 15 min): %s before, %s after; %d cores\n", before.c_str(),
                load().c_str(), QThread::idealThreadCount());
    benchmark::Shutdown();
    return summary.barMet() ? 0 : 1;
}
