// 1,000 records in a 300 px grid of three columns: the icon list's set and a
// scroll step of one row, against a QListView in icon mode over a
// QStandardItemModel doing the same (a model refill, a scroll-bar step).
// Compare the pairs' times: the scroll step (argument 1, painted) has a bar of
// 2x; argument 0 is the placing alone, without painting.
#include "iconstylelistwidget.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QStandardItemModel>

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

BENCHMARK(BM_IconListSet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModelSet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IconListScrollStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModelScrollStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
