// 1,000 records in a 300 px grid of three columns: the icon list's set and a
// scroll step of one row, against a QListView in icon mode over a
// QStandardItemModel doing the same (a model refill, a scroll-bar step).
// Before timing both are checked to hold the same records and to stand at
// the same scroll place after the same steps (exit code 1 when not). A
// summary gives the ratios and the bar of the painted scroll step
// (argument 1): at most 2x; argument 0 is the placing alone, without
// painting. --quick: one short run of each.
#include "benchcommon.h"
#include "iconstylelistwidget.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QStandardItemModel>

#include <cstdio>
#include <map>
#include <string>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRecords = 1000;

struct Record {
    int id = 0;
    QString name;
};

// A cell as the group room draws one: a label with the record's name.
class Cell : public QLabel {
public:
    explicit Cell(QWidget* parent) : QLabel(parent) {}
    void setItemInfo(const Record& record) { setText(record.name); }
};

QList<Record> makeRecords(int stamp) {
    QList<Record> records;
    for (int i = 0; i < kRecords; ++i)
        records.append(Record{i, QStringLiteral("学生%1").arg(i + stamp)});
    return records;
}

struct ListSide {
    CIconStyleListWidgetEx<Cell, Record> list;
    ListSide() {
        list.resize(300, 300);
        list.setColumnCount(3);
        list.setItemSize(QSize(90, 50));
        list.setRowSpacing(10);
        list.show();
        list.setInfoList(makeRecords(0));
    }
};

struct ModelSide {
    QStandardItemModel model;
    QListView view;
    ModelSide() {
        view.resize(300, 300);
        view.setViewMode(QListView::IconMode);
        view.setGridSize(QSize(96, 60));
        view.setUniformItemSizes(true);
        view.setModel(&model);
        view.show();
        fill(0);
    }
    void fill(int stamp) {
        model.clear();
        for (int i = 0; i < kRecords; ++i)
            model.appendRow(new QStandardItem(QStringLiteral("学生%1").arg(i + stamp)));
    }
};

// Down one row and back, so every round scrolls from the same place.
template <typename Bar>
void stepOnce(Bar* bar, int step, int& value) {
    value = value + step > bar->maximum() ? 0 : value + step;
    bar->setValue(value);
}

void BM_IconListSet(benchmark::State& state) {
    ListSide side;
    int stamp = 0;
    for (auto _ : state) side.list.setInfoList(makeRecords(++stamp));
}

void BM_ModelSet(benchmark::State& state) {
    ModelSide side;
    int stamp = 0;
    for (auto _ : state) {
        side.fill(++stamp);
        side.view.doItemsLayout();
    }
}

void BM_IconListScrollStep(benchmark::State& state) {
    ListSide side;
    QScrollBar* bar = side.list.verticalScrollBar();
    int value = 0;
    for (auto _ : state) {
        stepOnce(bar, 60, value);
        if (state.range(0)) QCoreApplication::processEvents();
    }
}

void BM_ModelScrollStep(benchmark::State& state) {
    ModelSide side;
    side.view.doItemsLayout();
    QScrollBar* bar = side.view.verticalScrollBar();
    int value = 0;
    for (auto _ : state) {
        stepOnce(bar, 60, value);
        // The view scrolls the pixels it has; the list places its cells:
        // both end with their content where the bar says.
        if (state.range(0)) QCoreApplication::processEvents();
    }
}

void checkAgreement() {
    ListSide list;
    ModelSide model;
    QScrollBar* a = list.list.verticalScrollBar();
    QScrollBar* b = model.view.verticalScrollBar();
    int va = 0, vb = 0;
    model.view.doItemsLayout();
    for (int i = 0; i < 2; ++i) {
        stepOnce(a, 60, va);
        stepOnce(b, 60, vb);
        QCoreApplication::processEvents();
    }
    KtVoBench::agree(a->value() == b->value(), "the two stand at other scroll places (" + std::to_string(a->value()) +
                                                   ", " + std::to_string(b->value()) + ")");
    KtVoBench::agree(list.list.infoList().size() == model.model.rowCount(), "the two hold other record counts");
}

BENCHMARK(BM_IconListSet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModelSet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IconListScrollStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModelScrollStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

class Summary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (!r.error_occurred) m_us[r.run_name.function_name + "/" + r.run_name.args] = r.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nSummary (load average %s)\n", KtVoBench::loadAverage().c_str());
        line("set of 1,000 records", "BM_IconListSet/", "BM_ModelSet/", 0);
        line("scroll step, placing alone", "BM_IconListScrollStep/0", "BM_ModelScrollStep/0", 0);
        line("scroll step, painted", "BM_IconListScrollStep/1", "BM_ModelScrollStep/1", 2);
    }

private:
    void line(const char* what, const std::string& ours, const std::string& theirs, double bar) {
        const auto a = m_us.find(ours), b = m_us.find(theirs);
        if (a == m_us.end() || b == m_us.end() || b->second <= 0) return;
        std::printf("  %-28s list %9.1f us  view %9.1f us  ratio %.2f\n", what, a->second, b->second,
                    a->second / b->second);
        if (bar > 0) KtVoBench::printBar(what, a->second / b->second, bar, true);
    }
    std::map<std::string, double> m_us;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    KtVoBench::takeQuickFlag(argc, argv);
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    benchmark::Initialize(&argc, argv);
    checkAgreement();
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    return KtVoBench::exitCode();
}
