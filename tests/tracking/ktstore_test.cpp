// The event queue: front and back insertion, removal of exactly the carried
// records, and the retry rule with its drop line.
#include "ktstore.h"

#include "logcapture.h"
#include "tracking_testutil.h"

using namespace TrackingTest;

namespace {

TrackEvent event(int counter, const QString& eid) {
    TrackEvent e;
    e.setCounter(counter);
    e.setEid(eid);
    e.setCtid(QString("ctid-%1").arg(counter));
    e.detail().event_code = eid;
    return e;
}

QStringList eids(const KtStore& store) {
    QStringList out;
    for (const TrackEventNode& n : queued(store)) out.append(n.event.eid());
    return out;
}

}  // namespace

TEST(KtStore, FrontAndBackInsertion) {
    KtStore store;
    store.addEvent(event(1, "a"), false);
    store.addEvent(event(2, "b"), false);
    store.addEvent(event(3, "now"), true);
    store.addEvent(event(4, "c"), false);
    store.addEvent(event(5, "sooner"), true);
    EXPECT_EQ(eids(store), (QStringList{"sooner", "now", "a", "b", "c"}));
    const QList<TrackEventNode> nodes = queued(store);
    ASSERT_EQ(nodes.size(), 5);
    EXPECT_EQ(nodes.at(0).rowId, 5);
    // Taking copies leaves the queue as it was.
    EXPECT_EQ(queued(store).size(), 5);
    QList<TrackEventNode> none;
    KtStore().takeAll(none);
    EXPECT_TRUE(none.isEmpty());
}

TEST(KtStore, SuccessRemovesExactlyTheCarriedRecords) {
    KtStore store;
    store.addEvent(event(1, "a"), false);
    store.addEvent(event(2, "b"), false);
    QList<int> carried;
    for (const TrackEventNode& n : queued(store)) carried.append(n.rowId);
    store.addEvent(event(3, "while posting"), false);
    store.clearNodesByIds(carried, true);
    EXPECT_EQ(eids(store), (QStringList{"while posting"}));
    // An id that is not queued changes nothing.
    store.clearNodesByIds({1, 99}, false);
    ASSERT_EQ(queued(store).size(), 1);
    EXPECT_EQ(queued(store).at(0).event.retryCount(), 1);
}

TEST(KtStore, SecondFailureDropsTheRecordWithItsIds) {
    KtStore store;
    store.addEvent(event(1, "lgi"), false);
    store.addEvent(event(2, "lgo"), false);
    KtVoTest::LogCapture log;

    store.clearNodesByIds({1, 2}, false);
    QList<TrackEventNode> nodes = queued(store);
    ASSERT_EQ(nodes.size(), 2);
    for (const TrackEventNode& n : nodes) EXPECT_EQ(n.event.retryCount(), 2);
    EXPECT_EQ(log.count("KtStore clearNodeDataById"), 0);

    store.clearNodesByIds({2}, false);
    EXPECT_EQ(eids(store), (QStringList{"lgi"}));
    const QStringList drops = log.lines().filter(
        "KtStore clearNodeDataById, track request failed even http retrans, and event info:");
    ASSERT_EQ(drops.size(), 1);
    EXPECT_TRUE(drops.at(0).contains("ctid-2"));
    EXPECT_TRUE(drops.at(0).contains("lgo"));

    // A success after one failure still removes it, silently.
    store.clearNodesByIds({1}, true);
    EXPECT_TRUE(queued(store).isEmpty());
    EXPECT_EQ(log.count("KtStore clearNodeDataById"), 1);
}

TEST(KtStore, ConcurrentAddsAndClearsKeepEveryRecordOnce) {
    KtStore store;
    const int perThread = 500;
    std::thread producer([&] {
        for (int i = 0; i < perThread; ++i) store.addEvent(event(i + 1, "main"), i % 7 == 0);
    });
    std::thread sender([&] {
        for (int round = 0; round < 200; ++round) {
            QList<int> ids;
            for (const TrackEventNode& n : queued(store)) ids.append(n.rowId);
            store.clearNodesByIds(ids, round % 2 == 0);
        }
    });
    producer.join();
    sender.join();
    QList<int> ids;
    for (const TrackEventNode& n : queued(store)) ids.append(n.rowId);
    const QSet<int> unique(ids.begin(), ids.end());
    EXPECT_EQ(unique.size(), ids.size());
}
