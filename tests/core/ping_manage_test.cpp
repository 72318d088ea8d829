// Batches of CPingManage against the fake ping program.
#include "net/netprobesettings.h"
#include "net/pingmanage.h"
#include "ping_fake.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMetaType>
#include <QPointer>

#include <algorithm>
#include <memory>

using PingTest::FakePing;
using PingTest::waitUntil;

namespace {

// Runs batches of hosts through a CPingManage and checks the list it reports, the host it calls
// best and the processes it leaves behind. The fake ping program acts out each host: a reply with
// a chosen time, a loss, or a process that never ends. Batches must be connected before startPing,
// since an empty batch is reported inside that call. In the results, state 2 means the program ran
// to its end, 1 that it was still silent at its time limit, and 0 that it never ran; a delay of -1
// means no time was measured.
const QString kA = QStringLiteral("a.test");
const QString kB = QStringLiteral("b.test");
const QString kC = QStringLiteral("c.test");

// Records every batch a manager reports and the best result seen inside the slot.
struct Batches {
    explicit Batches(CPingManage* manager) {
        QObject::connect(manager, &CPingManage::sigAllPingFinished, manager,
                         [this, manager](const QList<PingResultData>& results) {
                             lists.append(results);
                             // Read here because the manager drops its results once the batch has
                             // been reported; asked later, getBestData returns an empty record.
                             best.append(manager->getBestData());
                         });
    }
    QList<QList<PingResultData>> lists;
    // Same index as lists: best[0] belongs to the batch in lists[0].
    QList<PingResultData> best;
};

// "a.test,b.test": readable in a failure message.
std::string joined(const QStringList& list) {
    return list.join(',').toStdString();
}

// Keeps the order of the results, so comparing the string also checks the order of arrival.
std::string hostsOf(const QList<PingResultData>& results) {
    QStringList hosts;
    for (const PingResultData& r : results) hosts << r.host;
    return joined(hosts);
}

TEST(PingManage, ResultsInOrderOfArrivalAndTheFastestIsBest) {
    FakePing fake;
    // The time field and the real delay are set apart on purpose: a.test arrives first with 30 ms,
    // b.test about two seconds later with the better 12 ms.
    fake.reply(kA, QStringLiteral("time=30 ms"), 0.2);
    fake.reply(kB, QStringLiteral("time=12 ms"), 2.0);
    fake.hang(kC);
    CPingManage manager(nullptr);
    Batches batches(&manager);

    QElapsedTimer clock;
    clock.start();
    // Started in the reverse of the expected order, so a list in starting order would not pass.
    manager.startPing({kC, kB, kA});
    ASSERT_TRUE(waitUntil([&] { return !batches.lists.isEmpty(); }, 20000));
    // The batch is reported when its last host is settled, so the hanging c.test sets its length.
    EXPECT_GE(clock.elapsed(), 9500) << "the silent host was given up before its time limit";

    const QList<PingResultData> results = batches.lists.first();
    ASSERT_EQ(hostsOf(results), joined({kA, kB, kC}));
    EXPECT_EQ(results[0].state, 2);
    EXPECT_EQ(results[0].delayMs, 30);
    EXPECT_EQ(results[1].state, 2);
    EXPECT_EQ(results[1].delayMs, 12);
    // A host that hit the limit still has its entry, with state 1 and no time.
    EXPECT_EQ(results[2].state, 1);
    EXPECT_EQ(results[2].delayMs, -1);
    EXPECT_EQ(batches.best.first().host.toStdString(), kB.toStdString());
    EXPECT_EQ(batches.best.first().delayMs, 12);

    // The silent program ends with the batch; the results are gone afterwards.
    EXPECT_TRUE(waitUntil([&] { return !PingTest::processExists(fake.pid(kC)); }, 5000));
    EXPECT_EQ(manager.getBestData().state, 0);
    EXPECT_EQ(manager.getBestData().delayMs, -1);
}

TEST(PingManage, EqualTimesKeepTheEarlierArrival) {
    FakePing fake;
    // b.test is named second but answers first. With both at 12 ms the later a.test must not
    // replace it, so a new best has to be strictly faster.
    fake.reply(kA, QStringLiteral("time=12 ms"), 2.0);
    fake.reply(kB, QStringLiteral("time=12 ms"), 0.1);
    CPingManage manager(nullptr);
    Batches batches(&manager);
    manager.startPing({kA, kB});
    ASSERT_TRUE(waitUntil([&] { return !batches.lists.isEmpty(); }, 15000));
    EXPECT_EQ(hostsOf(batches.lists.first()), joined({kB, kA}));
    EXPECT_EQ(batches.best.first().host.toStdString(), kB.toStdString());
}

// Fractions are cut off, not rounded: 12.9 becomes 12 and 0.042 becomes 0, while "time<1ms" counts
// as 1. A lost or unknown host still has state 2, because the program ran and gave its answer.
TEST(PingManage, OutcomesOfOneHost) {
    FakePing fake;
    struct Row {
        QString host;
        int state;
        int delayMs;
    };
    fake.lost(QStringLiteral("lost.test"));
    fake.reply(QStringLiteral("below.test"), QStringLiteral("time<1ms"));
    fake.reply(QStringLiteral("fraction.test"), QStringLiteral("time=12.9 ms"));
    fake.reply(QStringLiteral("zero.test"), QStringLiteral("time=0.042 ms"));
    const QList<Row> rows = {
        {QStringLiteral("lost.test"), 2, -1},
        {QStringLiteral("unknown.test"), 2, -1},  // "Name or service not known"
        {QStringLiteral("below.test"), 2, 1},
        {QStringLiteral("fraction.test"), 2, 12},
        {QStringLiteral("zero.test"), 2, 0},
        // Never handed to the program: option-like, spaces, shell text, too long.
        {QStringLiteral("-W"), 0, -1},
        {QStringLiteral("a.test -c 9"), 0, -1},
        {QStringLiteral("$(touch pwned)"), 0, -1},
        {QStringLiteral("a.test;id"), 0, -1},
        {QString(300, QLatin1Char('a')), 0, -1},
    };
    QList<QString> hosts;
    for (const Row& row : rows) hosts << row.host;

    CPingManage manager(nullptr);
    Batches batches(&manager);
    manager.startPing(hosts);
    ASSERT_TRUE(waitUntil([&] { return !batches.lists.isEmpty(); }, 15000));
    const QList<PingResultData> results = batches.lists.first();
    // Hosts that are refused also get an entry, so the list is as long as the input.
    ASSERT_EQ(results.size(), rows.size());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.host.left(40).toStdString());
        // The hosts run side by side and arrive in no fixed order, so each is looked up by name.
        const auto it = std::find_if(results.begin(), results.end(),
                                     [&](const PingResultData& r) { return r.host == row.host; });
        ASSERT_NE(it, results.end());
        EXPECT_EQ(it->state, row.state);
        EXPECT_EQ(it->delayMs, row.delayMs);
    }
    // A delay of 0 is a real time and wins over 1, while the -1 of lost or refused hosts must not
    // win although it is the smaller number.
    EXPECT_EQ(batches.best.first().host.toStdString(), "zero.test");
    QStringList reached = fake.calledHosts();
    // The order of the calls depends on which process writes first.
    reached.sort();
    // Five of the ten hosts reached the program.
    EXPECT_EQ(joined(reached), "below.test,fraction.test,lost.test,unknown.test,zero.test");
    // The part before "|" is LC_ALL. With the C locale, the output that is read for the time does
    // not change with the user's language.
    for (const QString& call : fake.calls())
        EXPECT_TRUE(call.startsWith(QStringLiteral("C|-n -c 1 -W 4 "))) << call.toStdString();
}

TEST(PingManage, ProgramThatCannotStartGivesStateZero) {
    // The directory does not exist either, so the process cannot start at all.
    KtVoCore::Internal::setPingProgramForTests(KtVoTest::tempRoot() + "/no/such/ping");
    CPingManage manager(nullptr);
    Batches batches(&manager);
    manager.startPing({kA});
    ASSERT_TRUE(waitUntil([&] { return !batches.lists.isEmpty(); }, 15000));
    KtVoCore::Internal::setPingProgramForTests(QString());
    ASSERT_EQ(batches.lists.first().size(), 1);
    // State 0, unlike the state 2 of an unknown host, where the program ran and reported the
    // error. The failed start still completes the batch.
    EXPECT_EQ(batches.lists.first().first().state, 0);
    EXPECT_EQ(batches.lists.first().first().delayMs, -1);
    EXPECT_EQ(batches.lists.first().first().host.toStdString(), kA.toStdString());
    EXPECT_EQ(batches.best.first().state, 0);
}

TEST(PingManage, EmptyBatchIsReportedAtOnce) {
    FakePing fake;
    // Empty names are dropped before the batch starts, so a list of two of them is as empty as no
    // list.
    for (const QList<QString>& hosts : {QList<QString>{}, QList<QString>{QString(), QString()}}) {
        CPingManage manager(nullptr);
        Batches batches(&manager);
        manager.startPing(hosts);
        // No event loop has run yet, so the signal must have come from within startPing.
        ASSERT_EQ(batches.lists.size(), 1) << "not reported during startPing";
        EXPECT_TRUE(batches.lists.first().isEmpty());
        EXPECT_EQ(batches.best.first().state, 0);
        EXPECT_EQ(batches.best.first().delayMs, -1);
        EXPECT_TRUE(batches.best.first().host.isEmpty());
        // Not running: a real batch follows.
        fake.reply(kA, QStringLiteral("time=5 ms"));
        // If the empty batch left the manager marked as running, this start would be ignored and
        // the wait below would time out.
        manager.startPing({kA});
        ASSERT_TRUE(waitUntil([&] { return batches.lists.size() == 2; }, 15000));
        EXPECT_EQ(hostsOf(batches.lists.last()), joined({kA}));
    }
}

TEST(PingManage, StartDuringABatchIsIgnoredAndDuplicatesArePingedApart) {
    FakePing fake;
    fake.reply(kA, QStringLiteral("time=5 ms"), 0.3);
    fake.reply(kB, QStringLiteral("time=6 ms"));
    CPingManage manager(nullptr);
    Batches batches(&manager);
    // The empty name is dropped but the repeated one is kept: three entries give two pings and two
    // results.
    manager.startPing({kA, QString(), kA});
    // a.test needs 0.3 s, so the first batch is still running and this call is neither queued nor
    // merged into it.
    manager.startPing({kB});
    ASSERT_TRUE(waitUntil([&] { return !batches.lists.isEmpty(); }, 15000));
    // Time for a wrongly started second batch to report itself.
    PingTest::spin(300);
    ASSERT_EQ(batches.lists.size(), 1);
    EXPECT_EQ(hostsOf(batches.lists.first()), joined({kA, kA}));
    EXPECT_EQ(joined(fake.calledHosts()), joined({kA, kA}));

    // The next batch runs normally.
    manager.startPing({kB});
    ASSERT_TRUE(waitUntil([&] { return batches.lists.size() == 2; }, 15000));
    EXPECT_EQ(hostsOf(batches.lists.last()), joined({kB}));
}

TEST(PingManage, StopEndsTheBatchWithoutLeftovers) {
    FakePing fake;
    fake.hang(kC);
    fake.reply(kA, QStringLiteral("time=5 ms"));
    fake.reply(kB, QStringLiteral("time=6 ms"));
    CPingManage manager(nullptr);
    Batches batches(&manager);
    manager.startPing({kC, kA});
    // Without running the event loop: A's result is then on its way, undelivered.
    QElapsedTimer wait;
    wait.start();
    // Sleeps instead of using waitUntil, which would process events and deliver the result of
    // a.test too early.
    while ((fake.pid(kC) <= 0 || !fake.calledHosts().contains(kA)) && wait.elapsed() < 10000)
        QThread::msleep(10);
    ASSERT_GT(fake.pid(kC), 0);
    // The call is logged before the fake program replies, so this leaves time for a.test to finish
    // and its result to be queued.
    QThread::msleep(300);
    const qint64 pid = fake.pid(kC);

    QElapsedTimer clock;
    clock.start();
    manager.stopPing();
    EXPECT_LT(clock.elapsed(), 5000);
    // stopPing must wait for the child itself, as no events are processed between the call and
    // this check.
    EXPECT_FALSE(PingTest::processExists(pid)) << "stopPing left the ping child running";

    // The first events processed after the stop. An undelivered result of a.test would surface now
    // and must not be counted in this batch.
    manager.startPing({kB});
    ASSERT_TRUE(waitUntil([&] { return !batches.lists.isEmpty(); }, 15000));
    PingTest::spin(300);
    ASSERT_EQ(batches.lists.size(), 1);
    EXPECT_EQ(hostsOf(batches.lists.first()), joined({kB})) << "a stopped batch leaked in";
}

TEST(PingManage, DestroyedDuringABatch) {
    FakePing fake;
    fake.hang(kC);
    // A plain pointer, because the moment of deletion is what is being tested.
    auto* manager = new CPingManage(nullptr);
    manager->startPing({kC});
    ASSERT_TRUE(waitUntil([&] { return fake.pid(kC) > 0; }, 10000));
    const qint64 pid = fake.pid(kC);
    delete manager;
    // The destructor, too, has to end and reap the child before it returns.
    EXPECT_FALSE(PingTest::processExists(pid));
    // Lets any event still queued from the batch arrive after the manager is gone.
    PingTest::spin(100);
}

// The way the classroom uses it: the best host inside the slot, then deleteLater.
TEST(PingManage, ReleasedByTheReceiverInsideTheSlot) {
    FakePing fake;
    fake.reply(kA, QStringLiteral("time=40 ms"));
    fake.reply(kB, QStringLiteral("time=9 ms"));
    QObject owner;
    // Becomes null when the manager is destroyed, which is what the wait below looks for; the
    // owner would delete it only at the end of the test.
    QPointer<CPingManage> manager = new CPingManage(&owner);
    PingResultData best;
    CPingManage* sender = manager.data();
    QObject::connect(sender, &CPingManage::sigAllPingFinished, &owner,
                     [&best, sender](const QList<PingResultData>&) {
                         // Must come before the release and inside the slot, while the results
                         // still exist.
                         best = sender->getBestData();
                         // The manager is still in the middle of emitting, so it may not be
                         // deleted here directly; deleteLater postpones that until control is back
                         // in the event loop.
                         sender->deleteLater();
                     });
    manager->startPing({kA, kB});
    ASSERT_TRUE(waitUntil([&] { return manager.isNull(); }, 15000));
    EXPECT_EQ(best.host.toStdString(), kB.toStdString());
    EXPECT_EQ(best.delayMs, 9);
    EXPECT_EQ(best.state, 2);
}

TEST(PingManage, ResultRecordTravelsByName) {
    CPingManage manager(nullptr);
    // Looking a type up by its name works only once it is registered, and queued signals that
    // carry the record depend on that.
    const int id = QMetaType::type("PingResultData");
    ASSERT_NE(id, QMetaType::UnknownType);
    EXPECT_EQ(id, qMetaTypeId<PingResultData>());

    PingResultData data;
    EXPECT_EQ(data.state, 0);
    EXPECT_EQ(data.delayMs, -1);
    data.state = 2;
    data.delayMs = 7;
    data.host = kA;
    // Taken before init(), to show that resetting the original leaves the copy untouched.
    PingResultData copy(data);
    // Brings back the values of a newly made record, so a reused one carries nothing over from an
    // earlier host.
    data.init();
    EXPECT_EQ(data.state, 0);
    EXPECT_EQ(data.delayMs, -1);
    EXPECT_TRUE(data.host.isEmpty());
    EXPECT_EQ(copy.host.toStdString(), kA.toStdString());
    EXPECT_EQ(copy.delayMs, 7);
}

}  // namespace
