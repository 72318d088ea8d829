// The sender thread against a loopback tracker: batching, the immediate lane,
// the retry rule over the wire, flush and stop, and the identity it sends.
#include "emitter.h"

#include "logcapture.h"
#include "md5digest.h"
#include "sysinfo.h"
#include "trackpayload.h"
#include "tracking_testutil.h"

#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>

#include <memory>

using namespace TrackingTest;
using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;
using KtVoTest::HttpService;

namespace {

const int kLong = 600000;  // a wait the test never sits out

class EmitterTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        ASSERT_TRUE(m_service.start()) << m_service.errorString().toStdString();
    }
    void TearDown() override {
        m_emitter.reset();
        CoreFixture::TearDown();
    }

    Emitter& make(const QString& endpoint, int idleMs, int afterPostMs, int postingDisabled = 0) {
        m_emitter = std::make_unique<Emitter>(endpoint.toStdString(), postingDisabled, 20, 5000, 52000, &m_store);
        m_emitter->setCycleWaits(idleMs, afterPostMs);
        return *m_emitter;
    }
    // Started and through its first (empty) cycle, so it now waits.
    Emitter& started(const QString& endpoint, int idleMs, int afterPostMs) {
        Emitter& e = make(endpoint, idleMs, afterPostMs);
        e.start();
        EXPECT_TRUE(waitFor([&] { return e.completedCycles() >= 1; }, ceilingMs()));
        return e;
    }
    void add(const QString& eid) {
        TrackEvent e;
        e.setEid(eid);
        m_emitter->add(e);
    }
    QString track() const { return m_service.url("/tracker/recordBatch"); }

    HttpService m_service;
    KtStore m_store;
    std::unique_ptr<Emitter> m_emitter;
};

}  // namespace

// The one real-time case of the 5-second wait.
TEST_F(EmitterTest, EventsQueuedDuringTheWaitGoOutTogetherAfterIt) {
    Emitter& e = started(track(), 5000, 2000);
    const qint64 waitBegan = steadyMs();
    add("lgi");
    add("lgo");
    ASSERT_TRUE(m_service.waitForRequests(1, 5000 + ceilingMs()));
    const qint64 posted = steadyMs();
    EXPECT_GE(posted - waitBegan, 4750 - 20);

    const QJsonObject req = m_service.requests().at(0).toObject();
    EXPECT_EQ(req.value("method").toString(), "POST");
    EXPECT_EQ(req.value("path").toString(), "/tracker/recordBatch");
    EXPECT_EQ(HttpService::header(req, "Content-Type"), "application/json");
    const QJsonArray body = parseArray(req.value("body").toString());
    ASSERT_EQ(body.size(), 2);
    EXPECT_EQ(field(body, "eid"), (QStringList{"lgi", "lgo"}));
    EXPECT_EQ(body.at(1).toObject().value("counter").toInt(), body.at(0).toObject().value("counter").toInt() + 1);
    ASSERT_TRUE(waitFor([&] { return queued(m_store).isEmpty(); }, ceilingMs()));
    e.stop();
}

TEST_F(EmitterTest, ImmediateEventLeadsAndSkipsTheWait) {
    started(track(), kLong, kLong);
    for (int i = 0; i < 10; ++i) add(QString("queued-%1").arg(i));
    TrackEvent now;
    now.setEid("appCrash");
    m_emitter->addImmediately(now);
    ASSERT_TRUE(m_service.waitForRequests(1, ceilingMs(3000)));
    const QJsonArray body = bodies(m_service).at(0);
    ASSERT_EQ(body.size(), 11);
    const QStringList eids = field(body, "eid");
    EXPECT_EQ(eids.first(), "appCrash");
    for (int i = 0; i < 10; ++i) EXPECT_EQ(eids.at(i + 1), QString("queued-%1").arg(i));
}

TEST_F(EmitterTest, FailedEventIsPostedTwiceThenDropped) {
    struct Row {
        const char* name;
        QString endpoint;
        bool served;  // the tracker sees the bodies
    };
    const Row rows[] = {
        {"500", m_service.url("/500"), true},
        {"404", m_service.url("/404"), true},
        {"204", m_service.url("/204"), true},
        {"closed port", closedPortUrl(), false},
        {"empty endpoint", QString(), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(m_service.reset());
        m_service.addRule(HttpMatch().path("/500"), HttpReply(500));
        m_service.addRule(HttpMatch().path("/404"), HttpReply(404));
        m_service.addRule(HttpMatch().path("/204"), HttpReply(204).body(""));
        KtVoTest::LogCapture log;
        make(row.endpoint, kLong, 50);
        add("lz_start");
        add("lz_end");
        const QList<TrackEventNode> sent = queued(m_store);
        m_emitter->start();
        ASSERT_TRUE(waitFor([&] { return queued(m_store).isEmpty(); }, ceilingMs()));
        m_emitter->stop();

        // Two events of one millisecond share their ctid; the counter tells them apart.
        for (const TrackEventNode& node : sent) {
            const QStringList drops = log.lines().filter("track request failed even http retrans");
            EXPECT_EQ(drops.filter(node.event.ctid() + " " + node.event.eid()).size(), 1) << log.text().toStdString();
            if (!row.served) continue;
            int inBodies = 0;
            for (const QJsonArray& body : bodies(m_service))
                inBodies += field(body, "counter").count(QString::number(node.event.counter()));
            EXPECT_EQ(inBodies, 2);
        }
        if (row.served) {
            EXPECT_EQ(m_service.stats().total, 2);
        }
    }
}

TEST_F(EmitterTest, PostingDisabledKeepsEverythingQueued) {
    make(track(), 20, 20, 1).start();
    add("a");
    add("b");
    ASSERT_TRUE(waitFor([&] { return m_emitter->completedCycles() >= 5; }, ceilingMs()));
    m_emitter->stop();
    EXPECT_EQ(m_service.stats().total, 0);
    const QList<TrackEventNode> left = queued(m_store);
    ASSERT_EQ(left.size(), 2);
    for (const TrackEventNode& n : left) EXPECT_EQ(n.event.retryCount(), 1);
}

TEST_F(EmitterTest, FlushPostsThenEndsTheSender) {
    Emitter& e = started(track(), kLong, kLong);
    add("xw_ls_zdst");
    add("rprp");
    const qint64 start = steadyMs();
    e.flush();
    EXPECT_LT(steadyMs() - start, ceilingMs(5000));
    // Posted before flush returned, and the sender is gone.
    EXPECT_EQ(m_service.stats().total, 1);
    EXPECT_EQ(field(bodies(m_service).at(0), "eid"), (QStringList{"xw_ls_zdst", "rprp"}));
    EXPECT_FALSE(e.isRunning());
    EXPECT_TRUE(queued(m_store).isEmpty());

    // Stopped: later events are filled and queued, never sent; flush and stop
    // do nothing more.
    add("late");
    e.flush();
    e.stop();
    EXPECT_EQ(queued(m_store).size(), 1);
    EXPECT_EQ(m_service.stats().total, 1);
}

TEST_F(EmitterTest, StopDuringAPostReturnsAfterIt) {
    ASSERT_TRUE(m_service.addRule(HttpMatch().path("/slow"), HttpReply(200).delay(1500)));
    Emitter& e = started(m_service.url("/slow"), kLong, kLong);
    TrackEvent event;
    event.setEid("lz_finished");
    e.addImmediately(event);
    ASSERT_TRUE(m_service.waitForStats([](const HttpService::Stats& s) { return s.inFlight == 1; }, ceilingMs()));
    e.stop();
    const QJsonArray got = m_service.requests();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got.at(0).toObject().value("state").toString(), "replied");
    EXPECT_TRUE(queued(m_store).isEmpty());
    EXPECT_FALSE(e.isRunning());
}

TEST_F(EmitterTest, RestartedSenderPostsWhatWasQueuedMeanwhile) {
    Emitter& e = started(track(), kLong, kLong);
    e.stop();
    add("while stopped");
    e.start();
    e.flush();
    ASSERT_EQ(m_service.stats().total, 1);
    EXPECT_EQ(field(bodies(m_service).at(0), "eid"), QStringList{"while stopped"});
}

TEST_F(EmitterTest, TwoAddingThreadsNeverShareACounter) {
    Emitter& e = started(track(), 30, 30);
    auto adder = [&](const QString& eid) {
        for (int i = 0; i < 100; ++i) {
            TrackEvent ev;
            ev.setEid(eid);
            if (i % 10 == 0)
                e.addImmediately(ev);
            else
                e.add(ev);
        }
    };
    std::thread other(adder, QString("crash thread"));
    adder("main thread");
    other.join();
    e.flush();
    QList<int> counters;
    for (const QJsonArray& body : bodies(m_service))
        for (const QString& c : field(body, "counter")) counters.append(c.toInt());
    for (const TrackEventNode& n : queued(m_store)) counters.append(n.event.counter());
    std::sort(counters.begin(), counters.end());
    ASSERT_EQ(counters.size(), 200);
    for (int i = 0; i < counters.size(); ++i) EXPECT_EQ(counters.at(i), i + 1);
}

TEST(EmitterIdentity, DeviceIdFromTheCommandText) {
    const QByteArray uuid = "4C4C4544-0034-3510-8052-B4C04F4E4D32";
    struct Row {
        QByteArray output;
        std::string id;
    };
    const Row rows[] = {
        {"UUID                                  \r\r\n" + uuid + "  \r\r\n\r\r\n", uuid.toStdString()},
        {"UUID\n\n   \r\n" + uuid + "   \n\n", uuid.toStdString()},
        {"UUID \r\n 4C4C 4544 \r\n", "4C4C4544"},
        {"Node,UUID\r\n" + uuid, uuid.toStdString()},
        {"UUID\r\n", ""},
        {"", ""},
        {"No Instance(s) Available.\r\n", ""},
        {"UUID\t" + uuid, "\t" + uuid.toStdString()},
        {"UUID " + QByteArray(300, 'A'), std::string(199, 'A')},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.output.toStdString());
        EXPECT_EQ(Emitter::machineUuidFromOutput(row.output), row.id);
    }
}

TEST(EmitterIdentity, MachineIdOrTheDigestFallback) {
    namespace SysInfo = KtVoPlatform::SysInfo;
    const QString file = KtVoTest::tempRoot() + "/machine-id";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("3d1219c7c4c5404aaa1f6d2a48adfda4\n");
    f.close();
    SysInfo::setMachineIdFile(file);
    KtStore store;
    Emitter withId("", 0, 20, 5000, 52000, &store);
    EXPECT_EQ(withId.deviceId(), "3D1219C7-C4C5-404A-AA1F-6D2A48ADFDA4");

    SysInfo::setMachineIdFile(KtVoTest::tempRoot() + "/missing");
    Emitter without("", 0, 20, 5000, 52000, &store);
    SysInfo::setMachineIdFile(QString());
    EXPECT_EQ(without.deviceId(), Md5Digest("virsual_did|" + without.hardwareAddress()).toHexString());
    EXPECT_EQ(without.hardwareAddress(), withId.hardwareAddress());

    // A session id per emitter: 32 lowercase hexadecimal digits.
    const QRegularExpression hex32("^[0-9a-f]{32}$");
    EXPECT_TRUE(hex32.match(QString::fromStdString(withId.sessionId())).hasMatch());
    EXPECT_NE(withId.sessionId(), without.sessionId());
}

TEST_F(EmitterTest, CommonFieldsOfEveryEvent) {
    CKtVoCore* core = CKtVoCore::instance();
    core->m_appConfig.version = "3.2.1";
    core->m_appConfig.trackChannelCode = "54321";
    core->m_appConfig.trackStudentSource = "1111";
    core->m_appConfig.trackTeacherSource = "2222";
    core->m_loginInfo.selfUser.userId = "u-42";
    core->m_courseInfo.lessonId = -1;  // unsigned on the wire
    core->m_courseInfo.classId = 77;

    struct Row {
        const char* loginRole;  // the client's role
        const char* ownRole;    // the own user's role in the lesson
        const char* role;
        const char* vosource;
    };
    const Row rows[] = {
        {"TEACHER", "", "teacher", "2222"},
        {"TEACHER", "TUTOR", "TUTOR", "2222"},
        {"STUDENT", "", "student", "1111"},
        {"TEACHER", "STUDENT", "student", "1111"},
    };
    Emitter& e = make("", kLong, kLong);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.loginRole) + "/" + row.ownRole);
        core->m_loginInfo.role = row.loginRole;
        core->m_loginInfo.selfUser.role = row.ownRole;
        drain(m_store);
        TrackEvent plain;
        plain.setEid("lgi");
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        e.add(plain);
        TrackEvent kept;
        kept.setEid("pptastar");
        kept.detail().vo_biz_type = "0002";
        kept.detail().lesson_id = "l-9";
        kept.detail().class_id = "c-9";
        e.add(kept);
        TrackEvent withParams;
        withParams.setEid("lz_error");
        e.addWithParams(withParams, {{"lessonId", "555"}, {"type", "file_not_exist"}});
        const qint64 after = QDateTime::currentMSecsSinceEpoch();

        const QList<TrackEventNode> nodes = queued(m_store);
        ASSERT_EQ(nodes.size(), 3);
        for (const TrackEventNode& n : nodes) {
            const TrackEvent& ev = n.event;
            const TrackEventDetail& d = ev.detail();
            EXPECT_EQ(n.rowId, ev.counter());
            EXPECT_EQ(ev.csrc(), "pc");
            EXPECT_EQ(ev.appv(), "3.2.1");
            EXPECT_GE(ev.time(), before);
            EXPECT_LE(ev.time(), after);
            EXPECT_EQ(ev.sytime(), ev.time());
            EXPECT_EQ(ev.p_time(), ev.time());
            EXPECT_EQ(ev.did().toStdString(), e.deviceId());
            EXPECT_EQ(ev.sid().toStdString(), e.sessionId());
            EXPECT_EQ(ev.role(), row.role);
            EXPECT_EQ(ev.tt(), 2);
            EXPECT_EQ(ev.tv(), "1.0.1");
            EXPECT_EQ(ev.uid(), "u-42");
            EXPECT_EQ(ev.ctid().toStdString(),
                      Md5Digest(std::to_string(ev.time()) + "|" + e.deviceId()).toHexString());
            EXPECT_EQ(d.event_code, ev.eid());
            EXPECT_EQ(d.is_vo_event, "0000");
            EXPECT_EQ(d.cltVersion, "3.2.1");
            EXPECT_EQ(d.deviceInformation, "windows");
            EXPECT_EQ(d.clientSystemVersion, QSysInfo::prettyProductName());
            EXPECT_EQ(d.push_source_type, "pc");
            EXPECT_EQ(d.vosource, row.vosource);
            EXPECT_EQ(d.device_id.toStdString(), e.hardwareAddress());
            EXPECT_EQ(d.user_id, "u-42");
            EXPECT_EQ(d.channelcode, "54321");
            EXPECT_EQ(d.role, row.role);
        }
        EXPECT_EQ(nodes.at(1).event.counter(), nodes.at(0).event.counter() + 1);
        EXPECT_EQ(nodes.at(0).event.detail().vo_biz_type, "0001");
        EXPECT_EQ(nodes.at(0).event.detail().lesson_id, "4294967295");
        EXPECT_EQ(nodes.at(0).event.detail().class_id, "77");
        EXPECT_EQ(nodes.at(1).event.detail().vo_biz_type, "0002");
        EXPECT_EQ(nodes.at(1).event.detail().lesson_id, "l-9");
        EXPECT_EQ(nodes.at(1).event.detail().class_id, "c-9");
        EXPECT_EQ(nodes.at(2).event.detail().lesson_id, "555");
        EXPECT_EQ(nodes.at(2).event.params(), (QMap<QString, QString>{{"lessonId", "555"}, {"type", "file_not_exist"}}));
    }
}
