// What the student list's pairs measure besides the list itself, on the same
// 1,000 users in 170 groups of a teacher's client:
// - the timer's own floor: a PauseTiming/ResumeTiming pair with nothing
//   between, which the list's merge and replace pay on every iteration and
//   the model's side does not;
// - the merge of one changed group with its incoming records made 64 at a
//   time, so the pause is paid once per 64 merges, against the model's row
//   update;
// - one user's stage change during the lesson, where the head shows its
//   state glyph (before the lesson a teacher's heads show none), against the
//   model's setData.
#include "cstudentlistwidget.h"
#include "session/ktvocore.h"

#include <QApplication>
#include <QListView>
#include <QStandardItemModel>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kUsers = 1000;
constexpr int kGroups = 170;
constexpr int kBatch = 64;

// Posted work (layouts, repaint requests) is done inside the iteration.
void settle() {
    QCoreApplication::sendPostedEvents();
}

void setProgress(const QString& progress) {
    CKtVoCore::instance()->m_courseInfo.progress = progress;
}

QList<StudentGroup> makeGroups() {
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
        user->name = QStringLiteral("学生%1").arg(i);
        user->online = i % 3 != 0;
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
        list->setUserGroups(makeGroups());
    }
};

struct ModelSide {
    QStandardItemModel model;
    QListView view;
    ModelSide() {
        view.resize(280, 600);
        view.setModel(&model);
        view.show();
        for (int i = 0; i < kUsers; ++i) {
            auto* item = new QStandardItem(QStringLiteral("学生%1").arg(i));
            item->setData(QString::number(10000 + i), Qt::UserRole);
            item->setData(i % 3 != 0, Qt::UserRole + 1);
            model.appendRow(item);
        }
    }
};

void BM_TimerPauseResume(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        state.ResumeTiming();
    }
}

void BM_ListMergeOneGroupBatched(benchmark::State& state) {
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

void BM_ListStageChangeInLesson(benchmark::State& state) {
    setProgress(QStringLiteral("IN_LESSON"));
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
    setProgress(QStringLiteral("PRE_LESSON"));
}

void BM_ModelStageChange(benchmark::State& state) {
    ModelSide side;
    bool on = false;
    for (auto _ : state) {
        side.model.item(1)->setData(on = !on, Qt::UserRole + 2);
        settle();
    }
}

BENCHMARK(BM_TimerPauseResume)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListMergeOneGroupBatched)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModelUpdateOneGroup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListStageChangeInLesson)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModelStageChange)->Unit(benchmark::kMicrosecond);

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
