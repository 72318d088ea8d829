// Strokes of the annotation scene beside plain Qt items, in the same run:
// one stroke of 5,000 points and 50 such strokes. "Build" makes the items
// (our pen item takes its spline from smoothCurvePath; the plain path item
// takes line segments through the same points) and adds them to a scene;
// "Repaint" renders a 1280 x 720 view of the scene into an image. A summary
// gives the medians, the ratios (the repaint's bar is 1.5x the plain one)
// and the machine's load before and after the run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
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

#include "smoothcurve.h"
#include "wbd_graphics_pen_item.h"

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
    }
    bool barMet() const { return m_barMet; }

private:
    void ratio(const std::string& what, const std::string& ours, const std::string& theirs,
               double bar) {
        if (!m_median.count(ours) || !m_median.count(theirs) || m_median[theirs] <= 0) return;
        const double r = m_median[ours] / m_median[theirs];
        std::printf("%s: pen item %.2f ms, plain path item %.2f ms, ratio %.2f", what.c_str(),
                    m_median[ours], m_median[theirs], r);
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
