// 1,000 users in 170 groups on a teacher's client: one user's stage change,
// the list's merge of one changed group and a second replace, against a
// QStandardItemModel shown in a QListView doing the same (setData on a row,
// a row update, a reset). Compare the pairs' times.
// The search by name: one and three letters over the 1,000 names, from
// startSearchThread to the results applied (wall time) and the main thread's
// part of it (its CPU time; it sleeps while the search thread works), the
// paint that follows left out on both sides, against
// a case-insensitive QSortFilterProxyModel::setFilterFixedString over a
// QStandardItemModel of the same names, measured the same two ways.
// Beside them, what the pairs measure besides the list itself: the timer's
// own PauseTiming/ResumeTiming floor, which the list's merge and replace pay
// on every iteration and the model's side does not; the merge with its
// incoming records made 64 at a time (the pause paid once per 64 merges);
// and the stage change during the lesson, where the head shows its state
// glyph (before the lesson a teacher's heads show none); and the one call a
// stage change cannot do without, the new glyph as the group's step-up
// button's own text, alone on the same button.
#include "cstudentgroupwidget.h"
#include "cstudentlistwidget.h"
#include "ctipsbutton.h"
#include "session/ktvocore.h"

#include <QApplication>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include <ctime>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kUsers = 1000;

// Each side's posted work (layouts, polish, repaint requests) is done inside
// its iteration, as the event loop would: left queued it would pile up and
// slow every later post down.
void settle() {
    QCoreApplication::sendPostedEvents();
}
constexpr int kGroups = 170;

QList<StudentGroup> makeGroups(int stamp) {
    QList<StudentGroup> groups;
    for (int g = 0; g < kGroups; ++g) {
        StudentGroup group;
        group.seq = g;
        group.name = QStringLiteral("第%1组").arg(g + 1);
        groups.append(group);
    }
    for (int i = 0; i < kUsers; ++i) {
        auto* user = new KtUserInfo;
        user->userId = QString::number(10000 + i);
        user->name = QStringLiteral("学生%1").arg(i + stamp);
        user->online = (i + stamp) % 3 != 0;
        groups[i % kGroups].students.append(user);
    }
    return groups;
}

QList<StudentGroup> oneChangedGroup(int stamp) {
    StudentGroup group;
    group.seq = 7;
    group.name = QStringLiteral("第8组");
    for (int i = 7; i < kUsers; i += kGroups) {
        auto* user = new KtUserInfo;
        user->userId = QString::number(10000 + i);
        user->name = QStringLiteral("学生%1").arg(i + stamp);
        user->online = stamp % 2 == 0;
        group.students.append(user);
    }
    return {group};
}

struct ListSide {
    QWidget host;
    CStudentListWidget* list = nullptr;
    ListSide() {
        host.resize(280, 600);
        list = new CStudentListWidget(280, 600, &host);
        host.show();
        list->setUserGroups(makeGroups(0));
    }
};

struct ModelSide {
    QStandardItemModel model;
    QListView view;
    ModelSide() {
        view.resize(280, 600);
        view.setModel(&model);
        view.show();
        fill(0);
    }
    void fill(int stamp) {
        model.clear();
        for (int i = 0; i < kUsers; ++i) {
            auto* item = new QStandardItem(QStringLiteral("学生%1").arg(i + stamp));
            item->setData(QString::number(10000 + i), Qt::UserRole);
            item->setData((i + stamp) % 3 != 0, Qt::UserRole + 1);
            model.appendRow(item);
        }
    }
};

void BM_ListMergeOneGroup(benchmark::State& state) {
    ListSide side;
    int stamp = 0;
    for (auto _ : state) {
        // The records come parsed from the server; only the merge is timed.
        state.PauseTiming();
        QList<StudentGroup> incoming = oneChangedGroup(++stamp);
        state.ResumeTiming();
        side.list->updateGroups(incoming);
        settle();
    }
}

void BM_ModelUpdateOneGroup(benchmark::State& state) {
    ModelSide side;
    int stamp = 0;
    for (auto _ : state) {
        ++stamp;
        for (int i = 7; i < kUsers; i += kGroups) {
            QStandardItem* item = side.model.item(i);
            item->setData(QStringLiteral("学生%1").arg(i + stamp), Qt::DisplayRole);
            item->setData(stamp % 2 == 0, Qt::UserRole + 1);
        }
        settle();
    }
}

void BM_ListStageChange(benchmark::State& state) {
    ListSide side;
    bool on = false;
    // A user whose group has a row on screen.
    const QString id = QString::number(10000 + 1);
    for (auto _ : state) {
        side.list->setUserOnTable(id, on = !on);
        settle();
    }
}

void BM_ModelStageChange(benchmark::State& state) {
    ModelSide side;
    bool on = false;
    for (auto _ : state) {
        side.model.item(1)->setData(on = !on, Qt::UserRole + 2);
        settle();
    }
}

void BM_StepUpButtonText(benchmark::State& state) {
    ListSide side;
    // The row of the user the stage change moves.
    CStudentHeadItem* head = side.list->findStudentItem(QString::number(10000 + 1));
    auto* row = head ? qobject_cast<CStudentGroupWidget*>(head->parentWidget()) : nullptr;
    if (!row || !row->stepUpButton()) {
        state.SkipWithError("no step-up button");
        return;
    }
    const QString up(QChar(0xE659)), down(QChar(0xE65F));
    bool on = false;
    for (auto _ : state) {
        row->stepUpButton()->setText((on = !on) ? down : up);
        settle();
    }
}

void BM_TimerPauseResume(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        state.ResumeTiming();
    }
}

void BM_ListMergeOneGroupBatched(benchmark::State& state) {
    constexpr int kBatch = 64;
    ListSide side;
    std::vector<QList<StudentGroup>> batch;
    int stamp = 0;
    for (auto _ : state) {
        if (batch.empty()) {
            state.PauseTiming();
            for (int i = 0; i < kBatch; ++i) batch.push_back(oneChangedGroup(++stamp));
            state.ResumeTiming();
        }
        side.list->updateGroups(batch.back());
        batch.pop_back();
        settle();
    }
    // Left over records were never handed over.
    for (QList<StudentGroup>& groups : batch)
        for (StudentGroup& group : groups) qDeleteAll(group.students);
}

void BM_ListStageChangeInLesson(benchmark::State& state) {
    CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    const QString progress = course.progress;
    course.progress = QStringLiteral("IN_LESSON");
    {
        ListSide side;
        side.list->updateLessonState();
        settle();
        bool on = false;
        // A user whose group has a row on screen.
        const QString id = QString::number(10000 + 1);
        for (auto _ : state) {
            side.list->setUserOnTable(id, on = !on);
            settle();
        }
    }
    course.progress = progress;
}

void BM_ListReplace(benchmark::State& state) {
    ListSide side;
    int stamp = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QList<StudentGroup> groups = makeGroups(++stamp);
        state.ResumeTiming();
        side.list->setUserGroups(groups);
        settle();
    }
}

void BM_ModelReset(benchmark::State& state) {
    ModelSide side;
    int stamp = 0;
    for (auto _ : state) {
        side.fill(++stamp);
        settle();
    }
}

double mainThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double wallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Two texts of the same length in turn, so no start is skipped as unchanged.
QString searchText(int letters, int stamp) {
    const QString digit = QString::number(1 + stamp % 2);
    return letters == 1 ? digit : QStringLiteral("学生") + digit;
}

void listSearch(benchmark::State& state, double (*clock)()) {
    ListSide side;
    side.list->onStartSearch();
    const int letters = int(state.range(0));
    int stamp = 0;
    for (auto _ : state) {
        const double start = clock();
        side.list->startSearchThread(searchText(letters, ++stamp), false);
        while (!side.list->searchSettled())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Applied: the rows are bound. Their paint, like the view's, is not timed.
        state.SetIterationTime(clock() - start);
        settle();
    }
}

void modelFilter(benchmark::State& state, double (*clock)()) {
    ModelSide side;
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&side.model);
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    side.view.setModel(&proxy);
    const int letters = int(state.range(0));
    int stamp = 0;
    for (auto _ : state) {
        const double start = clock();
        proxy.setFilterFixedString(searchText(letters, ++stamp));
        state.SetIterationTime(clock() - start);
        settle();
    }
}

void BM_ListSearchEndToEnd(benchmark::State& state) { listSearch(state, wallSeconds); }
void BM_ModelFilterEndToEnd(benchmark::State& state) { modelFilter(state, wallSeconds); }
void BM_ListSearchMainThread(benchmark::State& state) { listSearch(state, mainThreadSeconds); }
void BM_ModelFilterMainThread(benchmark::State& state) { modelFilter(state, mainThreadSeconds); }

BENCHMARK(BM_ListStageChange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModelStageChange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListMergeOneGroup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModelUpdateOneGroup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListReplace)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepUpButtonText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TimerPauseResume)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListMergeOneGroupBatched)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListStageChangeInLesson)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModelReset)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListSearchEndToEnd)->Arg(1)->Arg(3)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModelFilterEndToEnd)->Arg(1)->Arg(3)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListSearchMainThread)->Arg(1)->Arg(3)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModelFilterMainThread)->Arg(1)->Arg(3)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A teacher's rows carry their group buttons and device glyphs.
    CKtVoCore::instance()->m_loginInfo.role = QStringLiteral("TEACHER");
    CKtVoCore::instance()->m_loginInfo.selfUser.role = QStringLiteral("TEACHER");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
