// The capture overlay beside a plain widget, in the same run. "Overlay" sends
// one pointer move to the overlay while its first selection is dragged (the
// selection, its handles and size label, and the magnifier with its readout)
// and renders it into an image; "Plain" renders a QWidget that paints the
// same picture, a dim layer over it and the selection's rectangle with
// QPainter. Before timing both are moved to the same pointer place and must
// hold the same selection (exit code 1 when not). A summary gives the
// medians, the ratio with its bar (1.5x) and the load. --quick: one short
// run of each.
#include <benchmark/benchmark.h>

#include "benchcommon.h"
#include "ckscreenshot.h"
#include "screenshotrect.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr double kBar = 1.5;

// A desktop-like picture: bands of colour and a grid of lines.
const QPixmap& desktop() {
    static const QPixmap picture = [] {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        QPainter p(&image);
        for (int i = 0; i < 12; ++i)
            p.fillRect(i * kWidth / 12, 0, kWidth / 12 + 1, kHeight,
                       QColor::fromHsv(i * 30, 120, 220));
        p.setPen(QColor(30, 30, 30));
        for (int x = 0; x < kWidth; x += 40) p.drawLine(x, 0, x, kHeight);
        for (int y = 0; y < kHeight; y += 40) p.drawLine(0, y, kWidth, y);
        return QPixmap::fromImage(image);
    }();
    return picture;
}

void send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button,
          Qt::MouseButtons held) {
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

class Plain : public QWidget {
public:
    QRect selection;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawPixmap(0, 0, desktop());
        p.fillRect(rect(), QColor(0, 0, 0, 102));
        p.drawPixmap(selection, desktop(), selection);
        p.setPen(QPen(QColor(0x6D, 0xC0, 0xE0), 2));
        p.drawRect(selection);
    }
};

void BM_OverlayRepaint(benchmark::State& state) {
    CKTScreenShot overlay(desktop(), QRect(0, 0, kWidth, kHeight), 1.0);
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    send(&overlay, QEvent::MouseButtonPress, {300, 200}, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        const QPoint at(900 + step % 200, 600 + step % 100);
        ++step;
        send(&overlay, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        overlay.render(&canvas);
        benchmark::DoNotOptimize(canvas.bits());
    }
}

void BM_PlainRepaint(benchmark::State& state) {
    Plain plain;
    plain.resize(kWidth, kHeight);
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        plain.selection = QRect(QPoint(300, 200), QPoint(900 + step % 200, 600 + step % 100));
        ++step;
        plain.render(&canvas);
        benchmark::DoNotOptimize(canvas.bits());
    }
}

// Both sides after the same press and move: the same selection.
void checkAgreement() {
    CKTScreenShot overlay(desktop(), QRect(0, 0, kWidth, kHeight), 1.0);
    send(&overlay, QEvent::MouseButtonPress, {300, 200}, Qt::LeftButton, Qt::LeftButton);
    send(&overlay, QEvent::MouseMove, {950, 640}, Qt::NoButton, Qt::LeftButton);
    Plain plain;
    plain.selection = QRect(QPoint(300, 200), QPoint(950, 640));
    const QRect ours = overlay.selection() ? overlay.selection()->rect() : QRect();
    KtVoBench::agree(ours.topLeft() == plain.selection.topLeft() &&
                         std::abs(ours.right() - plain.selection.right()) <= 1 &&
                         std::abs(ours.bottom() - plain.selection.bottom()) <= 1,
                     "the overlay's selection differs from the plain one");
}

BENCHMARK(BM_OverlayRepaint)->Unit(benchmark::kMillisecond)->Repetitions(KtVoBench::repetitions(5))->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainRepaint)->Unit(benchmark::kMillisecond)->Repetitions(KtVoBench::repetitions(5))->ReportAggregatesOnly(true);

std::string load() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly)) return "unknown";
    return file.readAll().trimmed().split(' ').mid(0, 3).join(' ').toStdString();
}

class Summary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                m_median[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double ours = m_median["BM_OverlayRepaint"];
        const double theirs = m_median["BM_PlainRepaint"];
        if (theirs <= 0) return;
        const double r = ours / theirs;
        std::printf("repaint, one pointer move: overlay %.2f ms, plain widget %.2f ms, ratio %.2f\n", ours,
                    theirs, r);
        KtVoBench::printBar("repaint, one pointer move", r, kBar, true);
    }

private:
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
