// The reporter end to end: what callers and web pages report reaches the
// loopback tracker in the expected shape and order; media timings by an
// injected clock; the crash report from a thread of its own.
#include "trackreporter.h"

#include "emitter.h"
#include "tracking_testutil.h"

using namespace TrackingTest;
using KtVoTest::HttpService;

namespace {

// Runs a real reporter against a loopback tracker. The base fixture must go first in SetUp, since
// its reset clears the tracker address that is set here afterwards.
class Reporter : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // service that didn't start.
        ASSERT_TRUE(m_service.start()) << m_service.errorString().toStdString();
        CKtVoCore::instance()->m_appConfig.urls.trackerUrl = m_service.url("/tracker/recordBatch");
        CKtVoCore::instance()->m_loginInfo.role = "TEACHER";
        // The media timing rows use 12345 as the own user's id; any other id counts as another
        // user.
        CKtVoCore::instance()->m_loginInfo.selfUser.userId = "12345";
    }
    void TearDown() override {
        // The reporter and its sender go before the base class drains the store and resets the
        // session state they read.
        m_reporter.reset();
        CoreFixture::TearDown();
    }

    // Initialised, and its sender through its first empty cycle.
    CTrackReporter& ready() {
        m_reporter = std::make_unique<CTrackReporter>();
        m_reporter->init("10001", "");
        // An event tracked during the first cycle could be posted by itself. Past that cycle, the
        // tests can expect several events in one body or still find them in the queue.
        EXPECT_TRUE(waitFor([&] { return m_reporter->emitter()->completedCycles() >= 1; }, ceilingMs()));
        return *m_reporter;
    }
    // Flushes and joins the events of all posts in the order they arrived, so callers needn't know
    // how many posts the events were spread over.
    QJsonArray flushed() {
        m_reporter->flush();
        QJsonArray all;
        for (const QJsonArray& body : bodies(m_service))
            for (const QJsonValue& v : body) all.append(v);
        return all;
    }
    static QJsonObject ep(const QJsonValue& event) { return parseObject(event.toObject().value("ep").toString()); }

    HttpService m_service;
    // Declared after the service and so destroyed before it, which keeps the tracker alive as long
    // as the reporter.
    std::unique_ptr<CTrackReporter> m_reporter;
};

}  // namespace

TEST_F(Reporter, EventsBeforeInitAreDropped) {
    // Made without init() and used directly: each call must return quietly, flush() and stop()
    // included, though there is no emitter.
    CTrackReporter r;
    r.track("open_app", "0090");
    r.trackWithParams("rprp", {{"success", "json_int|1"}}, "0090");
    r.trackWebEvent("{\"eventId\":\"web\",\"immediately\":true}");
    r.trackMediaTiming(7, 0);
    r.flush();
    r.stop();
    EXPECT_TRUE(queued(KtStore::instance()).isEmpty());
    EXPECT_EQ(r.emitter(), nullptr);
}

TEST_F(Reporter, CallsCarryIdKindProductAndParameters) {
    CTrackReporter& r = ready();
    r.track("zbj_xzjs_kslx", "0000");
    r.trackWithParams("xw_ls_zdst",
                      {{"autoPlaying", "jsonbool|true"}, {"open", "jsonbool|false"}, {"countTimeConf", "json_int|30"}},
                      "0090");
    const QJsonArray events = flushed();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(field(events, "eid"), (QStringList{"zbj_xzjs_kslx", "xw_ls_zdst"}));
    EXPECT_EQ(field(events, "aid"), (QStringList{"10001", "10001"}));
    EXPECT_EQ(ep(events.at(0)).value("event_large_type"), "0000");
    EXPECT_EQ(ep(events.at(1)).value("event_large_type"), "0090");
    EXPECT_EQ(ep(events.at(0)).value("event_param"), "{}");
    // The tagged texts arrive as real JSON types, for example "json_int|30" as the number 30.
    EXPECT_EQ(parseObject(ep(events.at(1)).value("event_param").toString()),
              (QJsonObject{{"autoPlaying", true}, {"open", false}, {"countTimeConf", 30}}));
}

TEST_F(Reporter, ImmediateWebEventGoesFirst) {
    CTrackReporter& r = ready();
    r.track("lgi", "0090");
    r.track("lgo", "0090");
    r.trackWebEvent("{\"eventId\":\"web_now\",\"eventLargeType\":\"0100\",\"immediately\":true}");
    // No flush is called here, so the sender has to post by itself within the ceiling.
    ASSERT_TRUE(m_service.waitForRequests(1, ceilingMs(3000)));
    const QJsonArray body = bodies(m_service).at(0);
    // The web event was tracked third but leads the body, while the two waiting events keep their
    // order behind it.
    EXPECT_EQ(field(body, "eid"), (QStringList{"web_now", "lgi", "lgo"}));
    EXPECT_EQ(field(body, "aid"), (QStringList{"10001", "10001", "10001"}));
    EXPECT_EQ(ep(body.at(0)).value("event_large_type"), "0100");
}

TEST_F(Reporter, WebEventKeysAndTheirTypes) {
    // These session ids are what an event falls back on when the page gives no usable ones; they
    // differ from "c1" and "l1" so that the source can be told.
    CKtVoCore::instance()->m_courseInfo.classId = 31;
    CKtVoCore::instance()->m_courseInfo.lessonId = 41;
    struct Row {
        const char* json;
        QMap<QString, QString> detail;  // members of "ep" to compare; "-name": absent
    };
    // Members count only when they are texts: in w2 the number 5 and true are passed over for the
    // session's 31 and 41, and in w7 an object and the number 90 leave "{}" and an empty kind. An
    // extra field needs both its key and its value, so w3 and w4 add nothing.
    const Row rows[] = {
        {R"({"eventId":"w1","eventParam":"{\"tab\":2}","eventLargeType":"0090","parentEventId":"p1",
             "classId":"c1","lessonId":"l1"})",
         {{"event_code", "w1"}, {"event_param", "{\"tab\":2}"}, {"event_large_type", "0090"},
          {"parent_event_id", "p1"}, {"class_id", "c1"}, {"lesson_id", "l1"}}},
        {R"({"eventId":"w2","classId":5,"lessonId":true})", {{"class_id", "31"}, {"lesson_id", "41"}}},
        {R"({"eventId":"w3","extentionKey":"source"})", {{"-source", ""}}},
        {R"({"eventId":"w4","extentionValue":"banner"})", {{"-source", ""}}},
        {R"({"eventId":"w5","extentionKey":"source","extentionValue":"banner"})", {{"source", "banner"}}},
        {R"({"eventId":"w6","extentionKey":"role","extentionValue":"observer"})", {{"role", "observer"}}},
        {R"({"eventId":"w7","eventParam":{"tab":2},"eventLargeType":90})",
         {{"event_param", "{}"}, {"event_large_type", ""}}},
    };
    CTrackReporter& r = ready();
    for (const Row& row : rows) r.trackWebEvent(row.json);
    // Not an object, or not JSON at all: nothing.
    for (const char* bad : {"", "[1,2]", "\"text\"", "{broken", "null"}) r.trackWebEvent(bad);
    const QJsonArray events = flushed();
    // Seven rows give seven events and the five bad texts none. Stopping here on a mismatch also
    // keeps rows[i] within the table.
    ASSERT_EQ(events.size(), int(std::size(rows)));
    for (int i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(rows[i].json);
        const QJsonObject d = ep(events.at(i));
        for (auto it = rows[i].detail.cbegin(); it != rows[i].detail.cend(); ++it) {
            // Absence needs a check of its own, because toString() gives an empty text for a
            // missing member as well. "-source" looks for "source".
            if (it.key().startsWith('-'))
                EXPECT_FALSE(d.contains(it.key().mid(1)));
            else
                EXPECT_EQ(d.value(it.key()).toString(), it.value()) << it.key().toStdString();
        }
        EXPECT_EQ(events.at(i).toObject().value("role"), "teacher");
    }
}

TEST_F(Reporter, MediaTimingsByTheInjectedClock) {
    struct Step {
        int uid;
        int stage;
        qint64 at;
    };
    struct Row {
        const char* name;
        QList<Step> steps;
        QStringList events;  // "eid time uid"
    };
    // Stages 0 and 1 start audio and video, 2 and 3 are their successes, and the time reported is
    // success minus start: 2500 - 1000 = 1500. A start is not used up, so two successes at 10 and
    // 30 after a start at 0 report 10 and 30. A new start replaces the old one: 700 - 500 = 200.
    // The uid is reported unsigned, so -2 becomes 4294967294.
    const Row rows[] = {
        {"success before start", {{7, 2, 1000}}, {}},
        {"audio of another user", {{7, 0, 1000}, {7, 2, 2500}}, {"audio_pull_success 1500 7"}},
        {"audio of the own user", {{12345, 0, 1000}, {12345, 2, 2500}}, {"audio_push_success 1500 12345"}},
        {"video of the own user", {{12345, 1, 0}, {12345, 3, 800}}, {"video_push_success 800 12345"}},
        {"video of another user", {{8, 1, 100}, {8, 3, 350}}, {"video_pull_success 250 8"}},
        {"again from the same start", {{9, 0, 0}, {9, 2, 10}, {9, 2, 30}},
         {"audio_pull_success 10 9", "audio_pull_success 30 9"}},
        {"restarted", {{10, 0, 0}, {10, 0, 500}, {10, 2, 700}}, {"audio_pull_success 200 10"}},
        {"unknown stages", {{11, 0, 0}, {11, 4, 10}, {11, -1, 20}}, {}},
        {"uid beyond int", {{-2, 0, 0}, {-2, 2, 40}}, {"audio_pull_success 40 4294967294"}},
    };
    CTrackReporter& r = ready();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Forgets the starts of earlier rows; user 7 appears in more than one row and must begin
        // without a start each time.
        CKtVoCore::instance()->m_trackInfo = TrackInfo();
        drain(KtStore::instance());
        for (const Step& s : row.steps) {
            r.setClock([&] { return s.at; });
            r.trackMediaTiming(s.uid, s.stage);
        }
        QStringList got;
        // The events are read from the queue and not from the tracker, which works because ready()
        // has let the sender's first cycle pass.
        for (const TrackEventNode& n : queued(KtStore::instance())) {
            const TrackEvent& e = n.event;
            EXPECT_EQ(e.detail().event_large_type, "0090");
            EXPECT_EQ(e.params().keys(), (QStringList{"time", "uid"}));
            got << e.eid() + " " + e.params().value("time") + " " + e.params().value("uid");
        }
        EXPECT_EQ(got, row.events);
    }
    // The map keeps the last times per user, unsigned.
    const AgoraStaticInfo info = CKtVoCore::instance()->m_trackInfo.streamTimes.value(4294967294u);
    // The start at 0 and the success at 40 come from the last row, as the session's times were
    // cleared before it.
    EXPECT_EQ(info.audioStartMs, 0);
    EXPECT_EQ(info.audioSuccessMs, 40);
    r.stop();
}

TEST_F(Reporter, CrashReportFromAnotherThreadIsPostedBeforeFlushReturns) {
    ready();
    m_reporter->track("lgi", "0090");
    // Stays -1 if the thread never gets to its count, so the comparison with 0 can't pass by
    // accident.
    int seenInThread = -1;
    std::thread crash([&] {
        const QString now = QString::number(QDateTime::currentSecsSinceEpoch());
        m_reporter->trackWithParams("appCrash", {{"crashTime", "json_int|" + now}, {"cause", "default"}, {"type", "0"}},
                                    "0090");
        // Called on the crashing thread itself, and it has to deliver the "lgi" queued by the test
        // thread along with the crash event.
        m_reporter->flush();
        // Taken by the tracker (a success clears the store) before flush returned.
        seenInThread = queued(KtStore::instance()).size();
    });
    crash.join();
    EXPECT_EQ(seenInThread, 0);
    QStringList eids;
    for (const QJsonArray& body : bodies(m_service)) eids += field(body, "eid");
    // The ids are joined over all bodies, since the two events may travel in one post or in two.
    EXPECT_EQ(eids, (QStringList{"lgi", "appCrash"}));
    // The flush ended the sender as well, which is why the event tracked next has nobody to send
    // it.
    EXPECT_FALSE(m_reporter->emitter()->isRunning());

    // Stopped for good: later events stay queued.
    m_reporter->track("after", "0090");
    m_reporter->stop();
    // Neither track() nor stop() sends after that flush: the one late event is still in the store.
    EXPECT_EQ(queued(KtStore::instance()).size(), 1);
}
