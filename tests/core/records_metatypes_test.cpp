/*
 * Proves that the records can be sent as arguments of queued signals between threads. One test
 * checks that registerRecordMetaTypes() makes seven types known under the names used in signal
 * signatures. The other puts a RecordSender on a worker thread, has it emit three signals and runs
 * the main thread's events until a RecordReceiver has got them. Registration has to come before
 * the connections, because a queued connection made with SIGNAL and SLOT looks up its argument
 * types by name.
 */
#include <gtest/gtest.h>

#include "records/courseinfo.h"
#include "records/ktglobal.h"
#include "records/ktuserinfo.h"
#include "records/metatypes.h"
#include "records_testutil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaType>
#include <QObject>
#include <QThread>
#include <functional>
#include <memory>
#include <vector>

using RecordsTest::expectSameMembers;
using RecordsTest::fillUser;

// Emits the records from whatever thread it lives on.
class RecordSender : public QObject {
    Q_OBJECT

public:
    // Filled by the test before the object moves to the worker and read there by fire(), so no
    // lock is needed as long as nobody writes to them after the start.
    QList<KtUserInfo> users;
    QList<StudentGroup> groups;
    DeviceState device;
    QThread* emittedOn = nullptr;

public slots:
    // Must be a slot or otherwise invokable, since the test calls it by name through invokeMethod.
    // It emits exactly three signals, the number the test waits for.
    void fire() {
        emittedOn = QThread::currentThread();
        emit sigUsers(users, KtGlobal::SubscribeType::USER_LIST);
        emit sigMedia(KtGlobal::MediaType::MIC_V2, KtGlobal::NetworkState::VERY_BAD);
        emit sigGroups(groups, device);
    }

signals:
    void sigUsers(QList<KtUserInfo> users, KtGlobal::SubscribeType type);
    void sigMedia(KtGlobal::MediaType media, KtGlobal::NetworkState state);
    void sigGroups(QList<StudentGroup> groups, DeviceState device);
};

// Stays on the thread that created it and stores what arrives. Q_OBJECT in a .cpp is the reason
// the generated .moc is included at the end.
class RecordReceiver : public QObject {
    Q_OBJECT

public:
    int calls = 0;
    bool wrongThread = false;
    QList<KtUserInfo> users;
    // The starting values of type, media and state differ from those sent, so a delivery that
    // stored nothing cannot pass.
    KtGlobal::SubscribeType type = KtGlobal::SubscribeType::VIDEO;
    KtGlobal::MediaType media = KtGlobal::MediaType::VIDEO;
    KtGlobal::NetworkState state = KtGlobal::NetworkState::UNKNOWN;
    QList<StudentGroup> groups;
    DeviceState device;

public slots:
    void onUsers(QList<KtUserInfo> u, KtGlobal::SubscribeType t) {
        note();
        users = u;
        type = t;
    }
    void onMedia(KtGlobal::MediaType m, KtGlobal::NetworkState s) {
        note();
        media = m;
        state = s;
    }
    void onGroups(QList<StudentGroup> g, DeviceState d) {
        note();
        groups = g;
        device = d;
    }

private:
    // Counts a delivery and remembers a wrong thread for good: one later call on the right thread
    // does not reset the flag.
    void note() {
        ++calls;
        wrongThread = wrongThread || QThread::currentThread() != thread();
    }
};

namespace {

// Queued slots run only while this thread handles events, so sleeping here would never let them
// arrive. Each pass handles events for up to 20 ms until done() holds or the time is up.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asks once more, so a delivery handled in the last pass before the timeout still counts.
    return done();
}

}  // namespace

TEST(RecordMetaTypesTest, RegisteredUnderTheirExactNames) {
    KtVoCore::registerRecordMetaTypes();
    KtVoCore::registerRecordMetaTypes();  // a second call is harmless

    // Look the names up before anything here touches the types by template,
    // which would register them on its own.
    const char* const names[] = {"KtUserInfo",
                                 "KtGlobal::MediaType",
                                 "KtGlobal::NetworkState",
                                 "KtGlobal::SubscribeType",
                                 "QList<KtUserInfo>",
                                 "QList<StudentGroup>",
                                 "DeviceState"};
    std::vector<int> byName;
    for (const char* name : names) byName.push_back(QMetaType::type(name));

    // Same order as names, because the loop below compares the two by index.
    const int ids[] = {qMetaTypeId<KtUserInfo>(),
                       qMetaTypeId<KtGlobal::MediaType>(),
                       qMetaTypeId<KtGlobal::NetworkState>(),
                       qMetaTypeId<KtGlobal::SubscribeType>(),
                       qMetaTypeId<QList<KtUserInfo>>(),
                       qMetaTypeId<QList<StudentGroup>>(),
                       qMetaTypeId<DeviceState>()};
    for (size_t i = 0; i < byName.size(); ++i) {
        // Rules out the unknown id first, which tells a missing registration from a name bound to
        // another type.
        EXPECT_NE(byName[i], int(QMetaType::UnknownType)) << names[i];
        EXPECT_EQ(byName[i], ids[i]) << names[i];
        EXPECT_STREQ(QMetaType::typeName(ids[i]), names[i]);
    }
    // The two enumerations that share VIDEO keep their own numbers.
    EXPECT_EQ(int(KtGlobal::MediaType::VIDEO), 1);
    EXPECT_EQ(int(KtGlobal::SubscribeType::VIDEO), 1);
    // Equal numbers must not merge the types: both VIDEO values are 1, yet each enumeration has
    // its own id.
    EXPECT_NE(qMetaTypeId<KtGlobal::MediaType>(), qMetaTypeId<KtGlobal::SubscribeType>());
}

// The old-style connection resolves argument types by name when it queues,
// which is what the registration is for.
TEST(RecordMetaTypesTest, RecordsTravelThroughQueuedSignalsBetweenThreads) {
    KtVoCore::registerRecordMetaTypes();

    // Owns the grouped user for the whole test. The groups carry only its address, so it has to
    // outlive sender, receiver and their copies.
    std::unique_ptr<KtUserInfo> member(new KtUserInfo);
    member->userId = "grouped";

    QThread worker;
    // Created without a parent, since an object with a parent cannot be moved to another thread.
    auto* sender = new RecordSender;
    for (int n = 1; n <= 3; ++n) {
        KtUserInfo u;
        fillUser(u, n);
        sender->users.append(u);
    }
    StudentGroup group;
    group.seq = 2;
    group.name = "G2";
    group.students = {member.get()};
    sender->groups = {group};
    sender->device.video = false;
    sender->moveToThread(&worker);
    // Deletes the sender when the worker finishes, so the test must not use it after quit().
    QObject::connect(&worker, &QThread::finished, sender, &QObject::deleteLater);

    RecordReceiver receiver;
    // These connections are matched as text at run time; a misspelt type returns false instead of
    // failing to compile.
    ASSERT_TRUE(QObject::connect(
        sender, SIGNAL(sigUsers(QList<KtUserInfo>, KtGlobal::SubscribeType)), &receiver,
        SLOT(onUsers(QList<KtUserInfo>, KtGlobal::SubscribeType)), Qt::QueuedConnection));
    ASSERT_TRUE(QObject::connect(
        sender, SIGNAL(sigMedia(KtGlobal::MediaType, KtGlobal::NetworkState)), &receiver,
        SLOT(onMedia(KtGlobal::MediaType, KtGlobal::NetworkState)), Qt::QueuedConnection));
    ASSERT_TRUE(QObject::connect(sender, SIGNAL(sigGroups(QList<StudentGroup>, DeviceState)),
                                 &receiver, SLOT(onGroups(QList<StudentGroup>, DeviceState)),
                                 Qt::QueuedConnection));

    worker.start();
    // The call is queued to the sender's thread and waits there if the worker's event loop has not
    // started yet.
    ASSERT_TRUE(QMetaObject::invokeMethod(sender, "fire", Qt::QueuedConnection));
    const bool arrived = waitFor([&] { return receiver.calls == 3; });
    // The worker is stopped before the result is asserted. Leaving the test early would otherwise
    // destroy a running QThread, which ends the process.
    worker.quit();
    worker.wait(5000);
    ASSERT_TRUE(arrived) << "calls: " << receiver.calls;

    EXPECT_FALSE(receiver.wrongThread);
    EXPECT_EQ(receiver.type, KtGlobal::SubscribeType::USER_LIST);
    EXPECT_EQ(receiver.media, KtGlobal::MediaType::MIC_V2);
    EXPECT_EQ(receiver.state, KtGlobal::NetworkState::VERY_BAD);
    ASSERT_EQ(receiver.users.size(), 3);
    for (int n = 1; n <= 3; ++n) {
        KtUserInfo expected;
        fillUser(expected, n);
        // User n was filled from number n and sits at index n - 1, so the order of the list is
        // checked too.
        expectSameMembers(receiver.users[n - 1], expected);
        EXPECT_EQ(receiver.users[n - 1].parent(), nullptr);
    }
    ASSERT_EQ(receiver.groups.size(), 1);
    EXPECT_EQ(receiver.groups[0].name, "G2");
    // value(0) yields a null pointer for an empty list, so a lost user fails the comparison
    // instead of reading out of range.
    EXPECT_EQ(receiver.groups[0].students.value(0), member.get());  // shared, not copied
    EXPECT_FALSE(receiver.device.video);
    // audio was never set by the test, so this expects the default of DeviceState, true, to
    // survive the trip beside the changed video flag.
    EXPECT_TRUE(receiver.device.audio);
}

#include "records_metatypes_test.moc"
