// The student list of a teacher's client, painted, at 1,000 and 10,000
// students (six to a group), against a QStandardItemModel and a plain
// QAbstractListModel, each shown in a QListView, doing the same updates:
//  - a 60 px scroll step of the list's scroll bar;
//  - a full replace of every student (the model: a refill, a reset);
//  - one user's stage change (the model: setData on his row);
//  - the merge of one changed group on screen (the model: setData on its rows).
// Every side lives in its own top-level window of the offscreen platform,
// exposed and painting into its backing store, and processes its events
// after each update, so each time holds the paint. Before timing, each pair
// is checked to have come to the same state (the same names in the same
// order, the same stage flag, the same scroll place); a disagreement ends
// the run with exit code 1.
// The search by name: one and three letters over 1,000 names, from
// startSearchThread to the results applied (wall time) and the main thread's
// part of it, against a case-insensitive QSortFilterProxyModel over the same
// names, measured the same two ways.
// Bars, per size: the scroll step at most 3x the QStandardItemModel view's,
// the full replace at most 2x its refill. --quick: one short run of each.
#include "benchcommon.h"
#include "cstudentgroupwidget.h"
#include "cstudentheaditem.h"
#include "cstudentlistwidget.h"
#include "session/ktvocore.h"

#include <QAbstractListModel>
#include <QFile>
#include <QApplication>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QWindow>

#include <ctime>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPerGroup = 6;
constexpr int kScrollStep = 60;

int groupsFor(int users) {
    return (users + kPerGroup - 1) / kPerGroup;
}

QString nameOf(int i, int stamp) {
    return QStringLiteral("学生%1").arg(i + stamp);
}

QString idOf(int i) {
    return QString::number(100000 + i);
}

// Student i sits in group i / 6, so the groups' order is the students'.
QList<StudentGroup> makeGroups(int users, int stamp) {
    QList<StudentGroup> groups;
    const int count = groupsFor(users);
    for (int g = 0; g < count; ++g) {
        StudentGroup group;
        group.seq = g;
        group.name = QStringLiteral("第%1组").arg(g + 1);
        groups.append(group);
    }
    for (int i = 0; i < users; ++i) {
        auto* user = new KtUserInfo;
        user->userId = idOf(i);
        user->name = nameOf(i, stamp);
        user->online = (i + stamp) % 3 != 0;
        groups[i / kPerGroup].students.append(user);
    }
    return groups;
}

// Group `seq` again, its names and online states changed.
QList<StudentGroup> changedGroup(int seq, int stamp) {
    StudentGroup group;
    group.seq = seq;
    group.name = QStringLiteral("第%1组").arg(seq + 1);
    for (int i = seq * kPerGroup; i < (seq + 1) * kPerGroup; ++i) {
        auto* user = new KtUserInfo;
        user->userId = idOf(i);
        user->name = nameOf(i, stamp);
        user->online = stamp % 2 == 0;
        group.students.append(user);
    }
    return {group};
}

// Posted work, window events and the paints they ask for, done.
void settle() {
    QCoreApplication::processEvents();
}

void waitExposed(QWidget& window) {
    window.show();
    for (int i = 0; i < 200 && !(window.windowHandle() && window.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    settle();
}

struct ListSide {
    QWidget host;
    CStudentListWidget* list = nullptr;
    explicit ListSide(int users) {
        host.resize(280, 600);
        list = new CStudentListWidget(280, 600, &host);
        list->setUserGroups(makeGroups(users, 0));
        waitExposed(host);
    }
    QScrollBar* bar() const { return list->scrollArea()->verticalScrollBar(); }
    // The names of the students whose heads show, row by row.
    QStringList shownNames() const {
        QStringList names;
        for (CStudentGroupWidget* row : list->groupRows()) {
            if (!row->isVisibleTo(list->contentWidget())) continue;
            for (CStudentHeadItem* head : row->items())
                if (head->isVisibleTo(row) && head->userInfo()) names << head->userInfo()->name;
        }
        return names;
    }
};

// A QStandardItemModel in a QListView: one item per student.
struct StandardSide {
    QStandardItemModel model;
    QListView view;
    explicit StandardSide(int users) {
        view.resize(280, 600);
        view.setUniformItemSizes(true);
        view.setModel(&model);
        fill(users, 0);
        waitExposed(view);
    }
    void fill(int users, int stamp) {
        model.clear();
        for (int i = 0; i < users; ++i) {
            auto* item = new QStandardItem(nameOf(i, stamp));
            item->setData(idOf(i), Qt::UserRole);
            item->setData((i + stamp) % 3 != 0, Qt::UserRole + 1);
            model.appendRow(item);
        }
    }
};

// The same in a plain list model over a vector.
class PlainModel : public QAbstractListModel {
public:
    struct Row {
        QString id, name;
        bool online = false, onTable = false;
    };
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= int(m_rows.size())) return QVariant();
        const Row& r = m_rows[size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole: return r.name;
        case Qt::UserRole: return r.id;
        case Qt::UserRole + 1: return r.online;
        case Qt::UserRole + 2: return r.onTable;
        default: return QVariant();
        }
    }
    void reset(std::vector<Row> rows) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    void setRow(int i, const Row& r) {
        m_rows[size_t(i)] = r;
        emit dataChanged(index(i), index(i));
    }
    const Row& row(int i) const { return m_rows[size_t(i)]; }

private:
    std::vector<Row> m_rows;
};

std::vector<PlainModel::Row> plainRows(int users, int stamp) {
    std::vector<PlainModel::Row> rows(static_cast<size_t>(users));
    for (int i = 0; i < users; ++i) rows[size_t(i)] = {idOf(i), nameOf(i, stamp), (i + stamp) % 3 != 0, false};
    return rows;
}

struct PlainSide {
    PlainModel model;
    QListView view;
    explicit PlainSide(int users) {
        view.resize(280, 600);
        view.setUniformItemSizes(true);
        view.setModel(&model);
        model.reset(plainRows(users, 0));
        waitExposed(view);
    }
};

// Down a step, back to the top at the end: each round scrolls from the same place.
void stepOnce(QScrollBar* bar) {
    const int next = bar->value() + kScrollStep;
    bar->setValue(next > bar->maximum() ? 0 : next);
}

// A group whose row shows, and a user in it: the second row's.
constexpr int kShownGroup = 1;
int shownUser() {
    return kShownGroup * kPerGroup + 2;
}

// ---- Same state on both sides --------------------------------------------

void checkScroll(int users) {
    ListSide list(users);
    StandardSide standard(users);
    PlainSide plain(users);
    for (int i = 0; i < 7; ++i) {
        stepOnce(list.bar());
        stepOnce(standard.view.verticalScrollBar());
        stepOnce(plain.view.verticalScrollBar());
        settle();
    }
    const QString what = "scroll step " + QString::number(users) + ": ";
    KtVoBench::agree(list.bar()->value() == 7 * kScrollStep &&
                         standard.view.verticalScrollBar()->value() == 7 * kScrollStep &&
                         plain.view.verticalScrollBar()->value() == 7 * kScrollStep,
                     (what + "the three bars stand elsewhere").toStdString());
    // The list shows the groups that meet its view at that place, in order.
    const int first = 7 * kScrollStep / CStudentGroupWidget::groupHeight();
    const QStringList names = list.shownNames();
    KtVoBench::agree(!names.isEmpty() && names.first() == nameOf(first * kPerGroup, 0),
                     (what + "the list shows " + (names.isEmpty() ? QString("nothing") : names.first()) +
                      " first")
                         .toStdString());
    for (int k = 0; k < names.size() && k < 12; ++k)
        KtVoBench::agree(names.at(k) == nameOf(first * kPerGroup + k, 0), (what + "row order").toStdString());
}

void checkReplace(int users) {
    ListSide list(users);
    StandardSide standard(users);
    PlainSide plain(users);
    list.list->setUserGroups(makeGroups(users, 5));
    standard.fill(users, 5);
    plain.model.reset(plainRows(users, 5));
    settle();
    QList<KtUserInfo*> all;
    list.list->getAllUsers(all);
    bool same = all.size() == users && standard.model.rowCount() == users && plain.model.rowCount() == users;
    for (int i = 0; same && i < users; ++i)
        same = all.at(i)->name == standard.model.item(i)->text() && all.at(i)->name == plain.model.row(i).name &&
               all.at(i)->online == standard.model.item(i)->data(Qt::UserRole + 1).toBool();
    KtVoBench::agree(same, "full replace " + std::to_string(users) + ": other students");
    KtVoBench::agree(list.shownNames().value(0) == nameOf(0, 5), "full replace: the list shows old names");
}

void checkStageAndMerge(int users) {
    ListSide list(users);
    StandardSide standard(users);
    PlainSide plain(users);
    const QString id = idOf(shownUser());
    list.list->setUserOnTable(id, true);
    standard.model.item(shownUser())->setData(true, Qt::UserRole + 2);
    PlainModel::Row row = plain.model.row(shownUser());
    row.onTable = true;
    plain.model.setRow(shownUser(), row);
    settle();
    const KtUserInfo* user = list.list->findUser(id);
    KtVoBench::agree(user && user->onTable == standard.model.item(shownUser())->data(Qt::UserRole + 2).toBool() &&
                         user->onTable == plain.model.row(shownUser()).onTable,
                     "stage change " + std::to_string(users));
    // The merge brings the group's records anew.
    QList<StudentGroup> incoming = changedGroup(kShownGroup, 3);
    list.list->updateGroups(incoming);
    for (int i = kShownGroup * kPerGroup; i < (kShownGroup + 1) * kPerGroup; ++i) {
        standard.model.item(i)->setData(nameOf(i, 3), Qt::DisplayRole);
        PlainModel::Row r = plain.model.row(i);
        r.name = nameOf(i, 3);
        plain.model.setRow(i, r);
    }
    settle();
    const QStringList names = list.shownNames();
    bool same = true;
    for (int i = kShownGroup * kPerGroup; i < (kShownGroup + 1) * kPerGroup; ++i)
        same = same && names.contains(nameOf(i, 3)) && standard.model.item(i)->text() == nameOf(i, 3) &&
               plain.model.row(i).name == nameOf(i, 3);
    KtVoBench::agree(same, "merge of a shown group " + std::to_string(users));
}

// ---- Timed ---------------------------------------------------------------

void BM_ListScrollStep(benchmark::State& state) {
    ListSide side(int(state.range(0)));
    for (auto _ : state) {
        stepOnce(side.bar());
        settle();
    }
}

void BM_StandardScrollStep(benchmark::State& state) {
    StandardSide side(int(state.range(0)));
    for (auto _ : state) {
        stepOnce(side.view.verticalScrollBar());
        settle();
    }
}

void BM_PlainScrollStep(benchmark::State& state) {
    PlainSide side(int(state.range(0)));
    for (auto _ : state) {
        stepOnce(side.view.verticalScrollBar());
        settle();
    }
}

void BM_ListReplace(benchmark::State& state) {
    const int users = int(state.range(0));
    ListSide side(users);
    int stamp = 0;
    for (auto _ : state) {
        // The records come parsed from the server; only the replace is timed.
        state.PauseTiming();
        const QList<StudentGroup> groups = makeGroups(users, ++stamp);
        state.ResumeTiming();
        side.list->setUserGroups(groups);
        settle();
    }
}

void BM_StandardReplace(benchmark::State& state) {
    const int users = int(state.range(0));
    StandardSide side(users);
    int stamp = 0;
    for (auto _ : state) {
        side.fill(users, ++stamp);
        settle();
    }
}

void BM_PlainReplace(benchmark::State& state) {
    const int users = int(state.range(0));
    PlainSide side(users);
    int stamp = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<PlainModel::Row> rows = plainRows(users, ++stamp);
        state.ResumeTiming();
        side.model.reset(std::move(rows));
        settle();
    }
}

void BM_ListStageChange(benchmark::State& state) {
    ListSide side(int(state.range(0)));
    const QString id = idOf(shownUser());
    bool on = false;
    for (auto _ : state) {
        side.list->setUserOnTable(id, on = !on);
        settle();
    }
}

void BM_StandardStageChange(benchmark::State& state) {
    StandardSide side(int(state.range(0)));
    bool on = false;
    for (auto _ : state) {
        side.model.item(shownUser())->setData(on = !on, Qt::UserRole + 2);
        settle();
    }
}

void BM_PlainStageChange(benchmark::State& state) {
    PlainSide side(int(state.range(0)));
    PlainModel::Row row = side.model.row(shownUser());
    for (auto _ : state) {
        row.onTable = !row.onTable;
        side.model.setRow(shownUser(), row);
        settle();
    }
}

void BM_ListMergeShownGroup(benchmark::State& state) {
    ListSide side(int(state.range(0)));
    int stamp = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QList<StudentGroup> incoming = changedGroup(kShownGroup, ++stamp);
        state.ResumeTiming();
        side.list->updateGroups(incoming);
        settle();
    }
}

void BM_StandardMergeShownGroup(benchmark::State& state) {
    StandardSide side(int(state.range(0)));
    int stamp = 0;
    for (auto _ : state) {
        ++stamp;
        for (int i = kShownGroup * kPerGroup; i < (kShownGroup + 1) * kPerGroup; ++i) {
            QStandardItem* item = side.model.item(i);
            item->setData(nameOf(i, stamp), Qt::DisplayRole);
            item->setData(stamp % 2 == 0, Qt::UserRole + 1);
        }
        settle();
    }
}

void BM_PlainMergeShownGroup(benchmark::State& state) {
    PlainSide side(int(state.range(0)));
    int stamp = 0;
    for (auto _ : state) {
        ++stamp;
        for (int i = kShownGroup * kPerGroup; i < (kShownGroup + 1) * kPerGroup; ++i) {
            PlainModel::Row r = side.model.row(i);
            r.name = nameOf(i, stamp);
            r.online = stamp % 2 == 0;
            side.model.setRow(i, r);
        }
        settle();
    }
}

// ---- Search ----------------------------------------------------------------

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

constexpr int kSearchUsers = 1000;

void listSearch(benchmark::State& state, double (*clock)()) {
    ListSide side(kSearchUsers);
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
    StandardSide side(kSearchUsers);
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

void registerAll() {
    const bool quick = KtVoBench::quick();
    auto sized = [quick](const char* name, void (*fn)(benchmark::State&)) {
        auto* b = benchmark::RegisterBenchmark(name, fn)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
        if (quick) b->Iterations(2);
    };
    for (const auto& [name, fn] : std::vector<std::pair<const char*, void (*)(benchmark::State&)>>{
             {"BM_ListScrollStep", BM_ListScrollStep},
             {"BM_StandardScrollStep", BM_StandardScrollStep},
             {"BM_PlainScrollStep", BM_PlainScrollStep},
             {"BM_ListReplace", BM_ListReplace},
             {"BM_StandardReplace", BM_StandardReplace},
             {"BM_PlainReplace", BM_PlainReplace},
             {"BM_ListStageChange", BM_ListStageChange},
             {"BM_StandardStageChange", BM_StandardStageChange},
             {"BM_PlainStageChange", BM_PlainStageChange},
             {"BM_ListMergeShownGroup", BM_ListMergeShownGroup},
             {"BM_StandardMergeShownGroup", BM_StandardMergeShownGroup},
             {"BM_PlainMergeShownGroup", BM_PlainMergeShownGroup}})
        sized(name, fn);
    for (const auto& [name, fn] : std::vector<std::pair<const char*, void (*)(benchmark::State&)>>{
             {"BM_ListSearchEndToEnd", BM_ListSearchEndToEnd},
             {"BM_ModelFilterEndToEnd", BM_ModelFilterEndToEnd},
             {"BM_ListSearchMainThread", BM_ListSearchMainThread},
             {"BM_ModelFilterMainThread", BM_ModelFilterMainThread}}) {
        auto* b = benchmark::RegisterBenchmark(name, fn)->Arg(1)->Arg(3)->UseManualTime()->Unit(benchmark::kMicrosecond);
        if (quick) b->Iterations(2);
    }
}

// Real time per iteration by name and argument; then the ratios and bars.
class Summary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Iteration)
                m_us[r.run_name.function_name + "/" + r.run_name.args] = r.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nSummary (us per update, painted; load average %s)\n", KtVoBench::loadAverage().c_str());
        for (const char* size : {"1000", "10000"}) {
            const std::string n = size;
            ratio("scroll step, " + n, "BM_ListScrollStep/" + n, "BM_StandardScrollStep/" + n, "standard view", 3);
            ratio("scroll step, " + n, "BM_ListScrollStep/" + n, "BM_PlainScrollStep/" + n, "plain model view", 0);
            ratio("full replace, " + n, "BM_ListReplace/" + n, "BM_StandardReplace/" + n, "standard view", 2);
            ratio("full replace, " + n, "BM_ListReplace/" + n, "BM_PlainReplace/" + n, "plain model view", 0);
            ratio("stage change, " + n, "BM_ListStageChange/" + n, "BM_StandardStageChange/" + n, "standard view", 0);
            ratio("stage change, " + n, "BM_ListStageChange/" + n, "BM_PlainStageChange/" + n, "plain model view", 0);
            ratio("merge of a shown group, " + n, "BM_ListMergeShownGroup/" + n, "BM_StandardMergeShownGroup/" + n,
                  "standard view", 0);
            ratio("merge of a shown group, " + n, "BM_ListMergeShownGroup/" + n, "BM_PlainMergeShownGroup/" + n,
                  "plain model view", 0);
        }
        for (const char* letters : {"1", "3"}) {
            const std::string l = letters;
            ratio("search " + l + " letter(s), end to end", "BM_ListSearchEndToEnd/" + l,
                  "BM_ModelFilterEndToEnd/" + l, "proxy filter", 0);
            ratio("search " + l + " letter(s), main thread", "BM_ListSearchMainThread/" + l,
                  "BM_ModelFilterMainThread/" + l, "proxy filter", 0);
        }
        for (const auto& bar : m_bars) KtVoBench::printBar(bar.what, bar.ratio, bar.bar, true);
    }

private:
    struct Bar {
        std::string what;
        double ratio, bar;
    };
    void ratio(const std::string& what, const std::string& ours, const std::string& theirs, const char* peer,
               double bar) {
        const auto a = m_us.find(ours), b = m_us.find(theirs);
        if (a == m_us.end() || b == m_us.end() || b->second <= 0) return;
        const double r = a->second / b->second;
        std::printf("  %-34s list %10.1f  %-16s %10.1f  ratio %.2f\n", what.c_str(), a->second, peer, b->second, r);
        if (bar > 0) m_bars.push_back({what + " vs the " + peer, r, bar});
    }
    std::map<std::string, double> m_us;
    std::vector<Bar> m_bars;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    KtVoBench::takeQuickFlag(argc, argv);
    // The theme is kept in the user's files: a folder of the run's own.
    QTemporaryDir userData;
    qputenv("XDG_DATA_HOME", QFile::encodeName(userData.path()));
    QApplication app(argc, argv);
    // A teacher's rows carry their group buttons and device glyphs; a
    // teacher's client starts in the dark theme, as the classroom shows it.
    CKtVoCore* core = CKtVoCore::instance();
    core->m_loginInfo.role = QStringLiteral("TEACHER");
    core->m_loginInfo.selfUser.role = QStringLiteral("TEACHER");
    core->initAppTheme();
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    benchmark::Initialize(&argc, argv);
    for (int users : {1000, 10000}) {
        checkScroll(users);
        checkReplace(users);
        checkStageAndMerge(users);
    }
    registerAll();
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    return KtVoBench::exitCode();
}
