// The player manager's queue through a scripted back end: ids, the producer's
// coalescing, the gates, release order on the GUI thread, removals, and the
// deletions that bypass the queue.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>

#include "cktvoplayer.h"
#include "cktvoplayermanager.h"
#include "cktvoplayermgrobj.h"
#include "cktvoqtavplayer.h"
#include "ktvotest.h"
#include "logcapture.h"
#include "playersaitest.h"

using PlayersAiTest::ScriptedBackEnds;
using PlayersAiTest::waitFor;
using PlayersAiTest::ScriptedInnerPlayer;
using Action = CKtVoPlayer::VoPlayerAction;

namespace {

// Waits without running this thread's events, so released commands pile up
// in the GUI queue; bounded by a generous ceiling.
bool pollUntil(const std::function<bool()>& done, int ceilingMs = 10000) {
    // The ceiling is scaled in the same way as the suite's other waits. The condition is tested
    // before the clock, so it gets at least one chance.
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(KtVoTest::scaledMs(ceilingMs));
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Runs what is already queued for this thread, including deferred deletes.
void drainEvents() {
    // Handlers and deletions can post further events, hence several rounds. Deferred deletes are
    // sent explicitly because processEvents() can leave them waiting.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Builds a queue record by hand for tests that drive a worker object directly, without the
// manager. Only Play gets a URL. The back end may stay null where no pass will ask for its state.
VoPlayerActionData record(int id, Action action, qint64 time = 0,
                          CKtVoInnerPlayer* player = nullptr) {
    VoPlayerActionData d;
    d.playerId = id;
    d.player = player;
    d.action = action;
    d.time = time;
    if (action == CKtVoPlayer::Play) d.url = QStringLiteral("a.mp4");
    return d;
}

// Writes a queue as text for comparison. A time of 0 is left out, so a Play at 0 followed by a
// Seek at 7000 reads "Play Seek7000".
QString shape(const QVector<VoPlayerActionData>& queue) {
    QStringList parts;
    for (const VoPlayerActionData& d : queue)
        parts << CKtVoPlayer::actionName(d.action) + (d.time ? QString::number(d.time) : "");
    return parts.join(' ');
}

// Tells whether the worker has an entry for the id at all. A processed removal takes the entry
// away, so tests wait for its absence to learn that the worker has handled a deletion.
bool hasQueue(int id) {
    CKtVoPlayerMgrObj* worker = CKtVoPlayerManager::instance()->worker();
    return worker && worker->queues().contains(id);
}

// True for an entry with no records and also for a missing one, since value() then gives an empty
// list. Use hasQueue() where that difference matters.
bool queueEmpty(int id) {
    CKtVoPlayerMgrObj* worker = CKtVoPlayerManager::instance()->worker();
    return worker && worker->queues().value(id).isEmpty();
}

// Resets on both sides, so ids start from 0 in each case and no player or worker thread carries
// over into the next one.
class AiPlayerQueue : public ::testing::Test {
protected:
    void SetUp() override { PlayersAiTest::resetManager(); }
    void TearDown() override { PlayersAiTest::resetManager(); }
};

}  // namespace

// Deleting is asynchronous: the worker handles the removal, then the GUI thread drops the player.
// Id 1 is free only after that, so the next player gets 1 rather than 3.
TEST_F(AiPlayerQueue, IdsAreTheLowestFree) {
    ScriptedBackEnds backEnds;
    CKtVoPlayerManager* m = CKtVoPlayerManager::instance();
    CKtVoPlayer* p0 = m->createPlayer(0, "u0", nullptr);
    CKtVoPlayer* p1 = m->createPlayer(1, "u1", nullptr);
    CKtVoPlayer* p2 = m->createPlayer(0, "u2", nullptr);
    EXPECT_EQ(p0->getPlayerId(), 0);
    EXPECT_EQ(p1->getPlayerId(), 1);
    EXPECT_EQ(p2->getPlayerId(), 2);
    m->deletePlayer(p1);
    EXPECT_EQ(m->players().size(), 3);  // the removal is queued
    ASSERT_TRUE(waitFor([&] { return m->players().size() == 2; }));
    EXPECT_EQ(m->createPlayer(0, "u3", nullptr)->getPlayerId(), 1);
    // A null player and an unknown id are both ignored, and players 0, 1 and 2 remain.
    m->deletePlayer(nullptr);
    m->deletePlayer_Async(42);
    EXPECT_EQ(m->players().size(), 3);
}

// The player object exists and takes an id even when no back end could be made. Commands sent to
// it leave no trace: no queue entry, no URL, and a requested state still at 0. The complaint is
// logged once, at creation, and not again per command.
TEST_F(AiPlayerQueue, UnsupportedTypeGivesAPlayerWithoutBackEnd) {
    KtVoTest::LogCapture log;
    CKtVoPlayerManager* m = CKtVoPlayerManager::instance();
    CKtVoPlayer* p = m->createPlayer(2, "u", nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->innerPlayer(), nullptr);
    p->play("a.mp4", 5000);
    p->pause();
    p->stop();
    p->seek(9000);
    p->setMute(true);
    p->setPlayerVisible(true);
    p->resizePlayer(10, 10);
    EXPECT_EQ(log.count("player type(2) is NOT supported"), 1);
    EXPECT_EQ(p->getRequestedState(), 0);
    EXPECT_TRUE(p->getUrl().isEmpty());
    EXPECT_FALSE(hasQueue(p->getPlayerId()));
}

// Checks how the producer merges records before anything consumes them. Each row lists what is
// sent for one player and the queue that must remain.
TEST_F(AiPlayerQueue, ProducerKeepsTheNewestCommand) {
    struct Row {
        std::vector<std::pair<Action, qint64>> sent;
        QString queue;
    };
    // A new record replaces whatever waits, with one exception: a Seek is appended when a lone
    // Play is waiting. So Play, Seek 7000 gives two records, but a further Seek 9000 finds two
    // waiting and leaves "Seek9000" alone. Remove replaces everything.
    const Row rows[] = {
        {{{CKtVoPlayer::Play, 0}}, "Play"},
        {{{CKtVoPlayer::Play, 0}, {CKtVoPlayer::Seek, 7000}}, "Play Seek7000"},
        {{{CKtVoPlayer::Seek, 7000}, {CKtVoPlayer::Seek, 9000}}, "Seek9000"},
        {{{CKtVoPlayer::Stop, 0}, {CKtVoPlayer::Play, 0}}, "Play"},
        {{{CKtVoPlayer::Play, 0}, {CKtVoPlayer::Seek, 7000}, {CKtVoPlayer::Seek, 9000}},
         "Seek9000"},
        {{{CKtVoPlayer::Mute, 0}, {CKtVoPlayer::Pause, 0}}, "Pause"},
        {{{CKtVoPlayer::Play, 0}, {CKtVoPlayer::Remove, 0}}, "Remove"},
        {{{CKtVoPlayer::Play, 0}, {CKtVoPlayer::Seek, 7000}, {CKtVoPlayer::Remove, 0}}, "Remove"},
        {{{CKtVoPlayer::Seek, 7000}, {CKtVoPlayer::Remove, 0}}, "Remove"},
    };
    for (const Row& row : rows) {
        // A fresh worker per row, with no thread and no pass run, so the queue shows the
        // producer's work alone.
        CKtVoPlayerMgrObj worker;
        for (const auto& sent : row.sent) {
            VoPlayerActionData d = record(3, sent.first, sent.second);
            worker.producePlayerAction(d);
        }
        EXPECT_EQ(shape(worker.queues().value(3)), row.queue) << row.queue.toStdString();
        EXPECT_EQ(worker.queues().size(), 1);
    }
}

// Runs every listed action against every listed state, one pass each, and compares the result with
// the gate rule computed below.
TEST_F(AiPlayerQueue, GatesReleaseByState) {
    const int states[] = {0, 1, 2, 5, 6};
    const Action actions[] = {CKtVoPlayer::Play, CKtVoPlayer::Pause, CKtVoPlayer::Stop,
                              CKtVoPlayer::Seek, CKtVoPlayer::Mute};
    auto journal = std::make_shared<PlayersAiTest::Journal>();
    for (Action action : actions) {
        for (int state : states) {
            // A Seek needs state 2 or 5; the other actions pass from 1 to 5. At state 1, for
            // example, a Play is released while a Seek stays. States 0 and 6 hold all five
            // actions.
            const bool expected = action == CKtVoPlayer::Seek ? (state == 2 || state == 5)
                                                              : (state >= 1 && state <= 5);
            ScriptedInnerPlayer back(journal, state);
            CKtVoPlayerMgrObj worker;
            // The spy lives on the thread that calls runPass(), so it has recorded the signal by
            // the time the pass returns and no event loop is needed.
            QSignalSpy exec(&worker, &CKtVoPlayerMgrObj::QexecSignal);
            VoPlayerActionData d = record(0, action, 5000, &back);
            worker.producePlayerAction(d);
            worker.runPass();
            const std::string what =
                CKtVoPlayer::actionName(action).toStdString() + " at " + std::to_string(state);
            EXPECT_EQ(exec.count(), expected ? 1 : 0) << what;
            // A held record must stay queued for the next pass, and a released one must leave the
            // queue. Otherwise commands would be lost or run twice.
            EXPECT_EQ(worker.queues().value(0).isEmpty(), expected) << what;
            if (expected && exec.count() == 1) {
                const auto sent = exec.at(0).at(0).value<VoPlayerActionData>();
                EXPECT_EQ(sent.action, action);
                EXPECT_EQ(sent.player, &back);
            }
        }
    }
}

// Drives the worker pass by pass on this thread, which makes the number of state reads and
// releases exact.
TEST_F(AiPlayerQueue, HeldRecordIsRetriedUntilReplacedAndRemoveEndsThePass) {
    auto journal = std::make_shared<PlayersAiTest::Journal>();
    ScriptedInnerPlayer held(journal, 0);
    ScriptedInnerPlayer ready(journal, 2);
    CKtVoPlayerMgrObj worker;
    QSignalSpy exec(&worker, &CKtVoPlayerMgrObj::QexecSignal);
    QSignalSpy removed(&worker, &CKtVoPlayerMgrObj::QremovedSignal);

    VoPlayerActionData play = record(1, CKtVoPlayer::Play, 0, &held);
    worker.producePlayerAction(play);
    // State 0 holds the Play. Each pass asks the back end once and leaves the record where it is.
    for (int pass = 1; pass <= 3; ++pass) {
        worker.runPass();
        EXPECT_EQ(journal->count("getState"), pass);
    }
    EXPECT_EQ(exec.count(), 0);
    VoPlayerActionData stop = record(1, CKtVoPlayer::Stop, 0, &held);
    // The Stop replaces the waiting Play, so once the state becomes 1 exactly one record comes
    // out, and it is the Stop.
    worker.producePlayerAction(stop);
    held.state = 1;
    worker.runPass();
    ASSERT_EQ(exec.count(), 1);
    EXPECT_EQ(exec.at(0).at(0).value<VoPlayerActionData>().action, CKtVoPlayer::Stop);

    // One record per player and pass: Play, then its Seek.
    VoPlayerActionData play2 = record(2, CKtVoPlayer::Play, 0, &ready);
    // Queued behind a lone Play, this Seek is kept as a second record. State 2 admits both, so
    // only the limit of one record per pass separates them.
    VoPlayerActionData seek2 = record(2, CKtVoPlayer::Seek, 8000, &ready);
    worker.producePlayerAction(play2);
    worker.producePlayerAction(seek2);
    // Id 0 is removed first; id 2 waits for the next pass.
    VoPlayerActionData remove0 = record(0, CKtVoPlayer::Remove);
    worker.producePlayerAction(remove0);
    // From here the counts concern id 2 alone: 0 after the pass that removes id 0, then 1 for the
    // Play, then 2 for the Seek.
    exec.clear();
    worker.runPass();
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(exec.count(), 0);
    EXPECT_FALSE(worker.queues().contains(0));
    worker.runPass();
    ASSERT_EQ(exec.count(), 1);
    EXPECT_EQ(exec.at(0).at(0).value<VoPlayerActionData>().action, CKtVoPlayer::Play);
    worker.runPass();
    ASSERT_EQ(exec.count(), 2);
    EXPECT_EQ(exec.at(1).at(0).value<VoPlayerActionData>().time, 8000);
}

// Uses the manager with its real worker thread. waitFor() lets the GUI thread run its events,
// while pollUntil() blocks them; choosing between the two decides whether released commands can
// run yet.
TEST_F(AiPlayerQueue, ReleasedCommandsRunOnTheGuiThreadInReleaseOrder) {
    ScriptedBackEnds backEnds;
    CKtVoPlayerManager* m = CKtVoPlayerManager::instance();
    CKtVoPlayer* p0 = m->createPlayer(0, "u0", nullptr);
    // Must be read straight after createPlayer(), because the next creation overwrites it.
    ScriptedInnerPlayer* b0 = backEnds.last;
    CKtVoPlayer* p1 = m->createPlayer(0, "u1", nullptr);
    ScriptedInnerPlayer* b1 = backEnds.last;
    auto& journal = *backEnds.journal;

    // Nothing queued by a seek to 0 or a play without a URL.
    p0->seek(0);
    p0->play(QString(), 5000);
    EXPECT_FALSE(hasQueue(0));
    EXPECT_EQ(p0->getRequestedState(), 0);

    // The seek waits until the back end has a medium.
    p0->play("a.mp4", 7000);
    // The requested state changes in the call itself, before the worker has released anything.
    EXPECT_EQ(p0->getRequestedState(), 2);
    ASSERT_TRUE(waitFor([&] { return journal.commands().contains("play(a.mp4)"); }));
    // Several state reads show that the worker keeps returning to the queue while the state is 1,
    // where a Seek is held.
    EXPECT_TRUE(pollUntil([&] { return journal.count("getState") >= 4; }));
    EXPECT_FALSE(journal.commands().contains("seek(7000)"));
    // State 2 opens the gate for the waiting Seek; nothing has to be sent again.
    b0->state = 2;
    ASSERT_TRUE(waitFor([&] { return journal.commands().contains("seek(7000)"); }));

    // Released records pile up while this thread is busy; they then run in
    // the order the worker released them.
    journal.clear();
    // The queues must be empty before the tap is connected, or an older record could slip into the
    // recorded order.
    ASSERT_TRUE(pollUntil([&] { return queueEmpty(0) && queueEmpty(1); }));
    std::mutex releasedMutex;
    QStringList releasedOrder;
    // A direct connection runs the lambda on the emitting worker thread, at the moment of release
    // and before the GUI thread sees the record. That gives the reference order, and is why the
    // list needs a mutex.
    QMetaObject::Connection tap = QObject::connect(
        m->worker(), &CKtVoPlayerMgrObj::QexecSignal, m->worker(),
        [&](VoPlayerActionData d) {
            std::lock_guard<std::mutex> lock(releasedMutex);
            releasedOrder << QStringLiteral("%1:mute(%2)").arg(d.playerId).arg(d.mute ? 1 : 0);
        },
        Qt::DirectConnection);
    // Each round mutes one player and unmutes the other, and i % 3 decides who is called first.
    // Opposite values make a swapped order visible, since the journal carries no player id. Round
    // 0 sends mute(1) to p1 and mute(0) to p0.
    for (int i = 0; i < 12; ++i) {
        (i % 3 == 0 ? p1 : p0)->setMute(i % 2 == 0);
        (i % 3 == 0 ? p0 : p1)->setMute(i % 2 != 0);
        // Both records must be released before the next round; a new mute would replace one still
        // waiting, and fewer than 24 would come out.
        ASSERT_TRUE(pollUntil([&] { return queueEmpty(0) && queueEmpty(1); }));
    }
    QObject::disconnect(tap);
    // The GUI thread has run no events since the first round, so all the released mutes are
    // carried out here.
    drainEvents();
    QStringList ran;
    for (const PlayersAiTest::Call& c : journal.calls())
        if (c.what.startsWith("mute")) ran << c.what;
    QStringList expected;
    {
        std::lock_guard<std::mutex> lock(releasedMutex);
        // Cuts off the player id to match the journal's form: "0:mute(1)" becomes "mute(1)".
        for (const QString& r : releasedOrder) expected << r.section(':', 1);
    }
    EXPECT_EQ(expected.size(), 24);
    EXPECT_EQ(ran, expected);
    (void)b1;

    // A removal runs after every command released before it.
    journal.clear();
    p1->setMute(false);
    // Without this wait the removal would replace the mute in the queue and the mute would never
    // run.
    ASSERT_TRUE(pollUntil([&] { return queueEmpty(1); }));
    m->deletePlayer(p1);
    // The entry's absence means the worker has passed the removal on, yet the player still exists
    // because this thread has not run its events.
    ASSERT_TRUE(pollUntil([&] { return !hasQueue(1); }));
    EXPECT_EQ(journal.commands(), QStringList());  // nothing ran yet
    ASSERT_TRUE(waitFor([&] { return !m->players().contains(1); }));
    EXPECT_EQ(journal.commands(), QStringList({"mute(0)", "destroyed"}));

    // Commands on the GUI thread, states read on the worker only.
    const std::thread::id gui = std::this_thread::get_id();
    bool stateOnWorker = false;
    // The journal was cleared before the last mute, so this covers that mute, its state check and
    // the destruction.
    for (const PlayersAiTest::Call& c : journal.calls()) {
        if (c.what == "getState") {
            EXPECT_NE(c.thread, gui);
            stateOnWorker = true;
        } else {
            EXPECT_EQ(c.thread, gui) << c.what.toStdString();
        }
    }
    EXPECT_TRUE(stateOnWorker);
}

// Puts three players in three different stages before clearing: a Play held in the queue, a mute
// released but not run, and a removal passed on but not carried out.
TEST_F(AiPlayerQueue, ClearPlayersDropsQueuedAndReleasedRecords) {
    ScriptedBackEnds backEnds;
    CKtVoPlayerManager* m = CKtVoPlayerManager::instance();
    CKtVoPlayer* held = m->createPlayer(0, "held", nullptr);
    backEnds.last->state = 0;
    CKtVoPlayer* released = m->createPlayer(0, "released", nullptr);
    CKtVoPlayer* removed = m->createPlayer(0, "removed", nullptr);
    auto& journal = *backEnds.journal;

    held->play("held.mp4", 0);
    released->setMute(true);
    m->deletePlayer(removed);
    // Released and removed, but not carried out: this thread has not run.
    ASSERT_TRUE(pollUntil([&] { return queueEmpty(1) && !hasQueue(2); }));
    // Clearing happens at once on this thread: the players, their back ends and the queues are
    // gone when the call returns.
    m->clearPlayers();
    EXPECT_TRUE(m->players().isEmpty());
    EXPECT_EQ(journal.count("destroyed"), 3);
    EXPECT_TRUE(m->worker()->queues().isEmpty());

    // A player made now reuses id 2's slot neighbours; stale records and the
    // stale removal must not reach it.
    CKtVoPlayer* fresh0 = m->createPlayer(0, "fresh0", nullptr);
    CKtVoPlayer* fresh1 = m->createPlayer(0, "fresh1", nullptr);
    CKtVoPlayer* fresh2 = m->createPlayer(0, "fresh2", nullptr);
    // Same id as the player whose removal was still under way, so a removal matched by id alone
    // would delete the new player.
    EXPECT_EQ(fresh2->getPlayerId(), 2);
    // Leftovers from before the clear would be delivered here. All three new players must survive,
    // with no old mute or play reaching a back end.
    drainEvents();
    EXPECT_EQ(m->players().size(), 3);
    EXPECT_EQ(journal.commands().filter("mute").size(), 0);
    EXPECT_EQ(journal.commands().filter("play").size(), 0);
    (void)fresh0;
    (void)fresh1;

    // TestCase_2 takes the same road.
    KtVoTest::LogCapture log;
    m->TestCase_2();
    EXPECT_TRUE(m->players().isEmpty());
    EXPECT_EQ(log.count("CKtVoPlayerManager::TestCase_2 BEGIN " + QString(50, '-')), 1);
    EXPECT_EQ(log.count("CKtVoPlayerManager::TestCase_2 running success"), 1);
    EXPECT_EQ(log.count("CKtVoPlayerManager::TestCase_2 END " + QString(50, '-')), 1);
}

// Players and back ends are top-level widgets; a sweep over the windows may
// delete either before the manager does.
TEST_F(AiPlayerQueue, PlayersDeletedFromOutsideAreForgotten) {
    ScriptedBackEnds backEnds;
    CKtVoPlayerManager* m = CKtVoPlayerManager::instance();
    auto& journal = *backEnds.journal;

    // The back end goes first, then its player: each is deleted once.
    CKtVoPlayer* first = m->createPlayer(0, "first", nullptr);
    backEnds.last->state = 0;  // holds the play in the queue
    first->play("first.mp4", 0);
    ASSERT_TRUE(hasQueue(0));
    // Deleting the back end must clear the player's pointer to it and drop the queue, because the
    // held Play refers to that object and the worker would ask it for its state again.
    delete backEnds.last;
    EXPECT_EQ(first->innerPlayer(), nullptr);
    EXPECT_FALSE(hasQueue(0));
    first->play("again.mp4", 0);  // no back end: nothing is queued
    EXPECT_FALSE(hasQueue(0));
    delete first;
    EXPECT_FALSE(m->players().contains(0));

    // A player deleted while its removal waits: the removal finds nothing.
    CKtVoPlayer* second = m->createPlayer(0, "second", nullptr);
    // Id 0 is free again as soon as the first player is deleted directly; no queued removal is
    // involved.
    EXPECT_EQ(second->getPlayerId(), 0);
    m->deletePlayer(second);
    delete second;
    EXPECT_TRUE(m->players().isEmpty());
    drainEvents();
    // One entry per back end: the first was deleted by itself, the second went with its player.
    // Deleting the first player added nothing.
    EXPECT_EQ(journal.count("destroyed"), 2);

    // A clear after an outside delete deletes only what is left.
    CKtVoPlayer* third = m->createPlayer(0, "third", nullptr);
    m->createPlayer(0, "fourth", nullptr);
    delete third;
    m->clearPlayers();
    EXPECT_TRUE(m->players().isEmpty());
    // The third back end went with its player and the fourth in the clear, which makes four in
    // all.
    EXPECT_EQ(journal.count("destroyed"), 4);
}

// Mixes the cases by using different periods: state 2 every third time, a start position every
// fourth, and events run only every tenth. Removals therefore meet queues that are full, partly
// released or already empty.
TEST_F(AiPlayerQueue, TwoHundredCreatePlayDeleteCycles) {
    ScriptedBackEnds backEnds;
    CKtVoPlayerManager* m = CKtVoPlayerManager::instance();
    for (int i = 0; i < 200; ++i) {
        CKtVoPlayer* p = m->createPlayer(i % 2, QString::number(i), nullptr);
        backEnds.last->state = i % 3 == 0 ? 2 : 1;
        p->play(QStringLiteral("v%1.mp4").arg(i), i % 4 == 0 ? 9000 : 0);
        p->setMute(i % 2 == 0);
        // Depending on how far the worker has got, the removal replaces waiting commands or
        // follows released ones. Either way the player must go.
        m->deletePlayer(p);
        if (i % 10 == 0) QCoreApplication::processEvents();
    }
    ASSERT_TRUE(waitFor([&] { return m->players().isEmpty(); }, 30000));
    // An exact count: a back end deleted twice or left behind would change it.
    EXPECT_EQ(backEnds.journal->count("destroyed"), 200);
    EXPECT_TRUE(m->worker()->queues().isEmpty());
}

TEST_F(AiPlayerQueue, DeveloperCasesOne4To6) {
    ScriptedBackEnds backEnds;
    CKtVoPlayerManager* m = CKtVoPlayerManager::instance();
    {
        KtVoTest::LogCapture log;
        m->TestCase_1();
        EXPECT_EQ(log.count("CKtVoPlayerManager::TestCase_1 BEGIN " + QString(50, '-')), 1);
        EXPECT_EQ(log.count("CKtVoPlayerManager::TestCase_1 END " + QString(50, '-')), 1);
        EXPECT_EQ(log.count("CKtVoPlayerManager::TestCase_1 mPlayerMap.size: 3"), 1);
        ASSERT_TRUE(waitFor([&] { return m->players().size() == 2; }));
        // Runs the test case's pending checks now. The map has to be down to 2 first, because the
        // check logs the size it finds.
        m->runTestChecksNow();
        EXPECT_EQ(log.count("CKtVoPlayerManager::TestCase_1 mPlayerMap.size: 2"), 1);
        EXPECT_EQ(log.count("CKtVoPlayerManager::TestCase_1 running success"), 1);
        m->clearPlayers();
    }
    // Holds a test case, its name as it appears in the log, and the journal entry that must turn
    // up after its checks have run.
    struct Row {
        void (CKtVoPlayerManager::*testCase)();
        const char* name;
        QString after;
    };
    const Row rows[] = {
        // stop is replaced by the removal queued right after it
        {&CKtVoPlayerManager::TestCase_4, "TestCase_4", "destroyed"},
        {&CKtVoPlayerManager::TestCase_5, "TestCase_5", "seek(1800000)"},
        {&CKtVoPlayerManager::TestCase_6, "TestCase_6", "mute(1)"},
    };
    m->setTestSamples("one.mp4", "two.mp4");
    for (const Row& row : rows) {
        KtVoTest::LogCapture log;
        // All rows share one journal, so an entry from the row before could satisfy this row's
        // waits.
        backEnds.journal->clear();
        (m->*row.testCase)();
        // Set once the test case has made its player. The Seek of TestCase_5 needs state 2 to be
        // released.
        backEnds.last->state = 2;
        // Resizing and showing are in the journal before this thread has run any events, so they
        // reach the back end directly and not through the queue.
        EXPECT_EQ(backEnds.journal->commands().mid(0, 2),
                  QStringList({"resize(500,300)", "visible(1)"}));
        // The play has to run before the checks send more commands, since a later command could
        // replace it while it is still queued.
        ASSERT_TRUE(
            waitFor([&] { return backEnds.journal->commands().contains("play(two.mp4)"); }));
        m->runTestChecksNow();
        ASSERT_TRUE(waitFor([&] { return backEnds.journal->commands().contains(row.after); }))
            << row.name;
        EXPECT_EQ(log.count(QString("CKtVoPlayerManager::%1 running success").arg(row.name)), 1);
        m->clearPlayers();
        m->runTestChecksNow();  // nothing left
    }
}

// A child process quits its event loop with players alive: the worker stops
// and the players go at aboutToQuit.
TEST_F(AiPlayerQueue, QuitWithPlayersAlive) {
    // The test runs in two processes. The parent skips this branch and starts the same test again
    // in the "quit" role; the child comes in here and reports through its output.
    if (KtVoTest::childRole() == "quit") {
        ScriptedBackEnds backEnds;
        CKtVoPlayerManager* m = CKtVoPlayerManager::instance();
        for (int i = 0; i < 3; ++i) {
            CKtVoPlayer* p = m->createPlayer(0, QString::number(i), nullptr);
            backEnds.last->state = 0;  // every command stays queued
            p->play("a.mp4", 9000);
        }
        // A guarded pointer, because the thread object may be deleted during the quit. Null and
        // finished are both accepted below.
        QPointer<QThread> thread = m->workerThread();
        QTimer::singleShot(100, qApp, &QCoreApplication::quit);
        QApplication::exec();
        // Looked at after the event loop has returned: the players, worker and thread must all be
        // gone and each back end destroyed once.
        const bool ok = m->players().isEmpty() && !m->worker() && !m->workerThread() &&
                        backEnds.journal->count("destroyed") == 3 &&
                        (thread.isNull() || thread->isFinished());
        std::printf("%s\n", ok ? "CHILD-OK" : "CHILD-BAD");
        std::fflush(stdout);
        return;
    }
    const KtVoTest::ChildResult child =
        KtVoTest::runChild("AiPlayerQueue.QuitWithPlayersAlive", "quit");
    // The child has to finish by itself; a worker thread that did not stop could keep it from
    // exiting.
    ASSERT_TRUE(child.finished) << child.err.toStdString();
    EXPECT_EQ(child.exitCode, 0) << child.err.toStdString();
    EXPECT_TRUE(child.out.contains("CHILD-OK")) << child.out.toStdString();
}

// A stop asked before the consumer loop starts still ends it (the manager's
// teardown can come before the worker thread has run its first pass).
TEST_F(AiPlayerQueue, StopBeforeTheLoopStartsEndsIt) {
    auto journal = std::make_shared<PlayersAiTest::Journal>();
    ScriptedInnerPlayer back(journal, 1);
    CKtVoPlayerMgrObj worker;
    QSignalSpy exec(&worker, &CKtVoPlayerMgrObj::QexecSignal);
    VoPlayerActionData play = record(0, CKtVoPlayer::Play, 0, &back);
    worker.producePlayerAction(play);
    // The loop is then called on this same thread, so a forgotten stop request would keep the test
    // from returning.
    worker.stopExec();
    worker.consumePlayerActions();  // returns after one pass
    EXPECT_FALSE(worker.isRunning());
    // The stop does not skip the first pass: state 1 admits the Play, and it is released once.
    EXPECT_EQ(exec.count(), 1);
}
