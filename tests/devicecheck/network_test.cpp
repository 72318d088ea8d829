// The network check: the fixed variant's eleven probes through their answer
// slot with chosen stamps and clock, and against the loopback service; the
// echo variant's last-mile delay from the bridge's statistics.
#include "devicechecktest.h"
#include "shellutils.h"

#include <QJsonArray>
#include <QJsonObject>

#include <limits>

namespace {

using namespace DeviceCheckTest;
using Access = ProClassDetectionTestAccess;
using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;

// One probe answer: the URL's "timestamp" item (null: none) and the clock
// when it arrives, as the delay it makes for kProbeStamp.
struct Answer {
    const char* stamp;
    // One-way delay: play() moves the clock by twice this. A negative value turns the clock back,
    // and 0 makes the answer arrive in the same millisecond its probe left.
    qint64 delayMs;
};

// The usable stamp. Rows that need an unusable one spell out their own text or pass null.
constexpr const char* kStampText = "1700000000";

// Only the stamp is sure to be usable. The delay can still make the answer a lost one, as good(0)
// and good(-100) do in the table below.
Answer good(qint64 delayMs) {
    return {kStampText, delayMs};
}

// Returns a plain list, so a row can append lost answers with << after the good ones.
QList<Answer> delays(std::initializer_list<qint64> ms) {
    QList<Answer> out;
    for (qint64 d : ms) out << good(d);
    return out;
}

// Drives the network check by hand. play() feeds answers straight to the engine's series, report()
// reads what the engine would send, and probeRequests() counts what really reached the loopback
// service.
class DetectionNetwork : public DeviceCheckFixture {
protected:
    // Plays the answers into a fresh fixed-variant check, the warm-up first:
    // each comes twice its delay after its probe left, and the next probe
    // leaves as it is handled.
    void play(const Answer& warmUp, const QList<Answer>& counted) {
        // The clock must stand at kStampMs before the start, because the first probe leaves during
        // it and its send time is taken from this clock.
        setNowMs(kStampMs);
        engine->startDetection(DetectionType::NETWORK);
        Access::holdStill(*engine);
        QList<Answer> all{warmUp};
        all << counted;
        for (const Answer& a : all) {
            // The clock runs on from the previous answer, which is also when this probe left. A
            // warm-up of 10 and a first delay of 300 arrive at +20 and +620 ms, so the second trip
            // is 600 ms and its half 300.
            setNowMs(currentEpochMsecs() + 2 * a.delayMs);
            // The series is fetched anew for each answer. The engine drops it with the eleventh,
            // so a longer list would hand a null series to answerProbe().
            answerProbe(Access::series(*engine), probeRequest(a.stamp));
        }
    }
    // Reads one value as the engine reports it. A key the engine did not fill gives an empty text,
    // which differs from a reported "0".
    QString report(const char* key) {
        QMap<QString, QString> params;
        engine->fillReportParams(params);
        return params.value(QString::fromLatin1(key));
    }
    // Counts by path, so requests for anything else, such as the credentials, stay out of the
    // number.
    int probeRequests() {
        int n = 0;
        for (const QJsonValue& r : service.requests())
            if (r.toObject().value("path").toString() == probePath()) ++n;
        return n;
    }
};

// The grade rests on two figures from answers 1 to 10: how many are lost, and the average of those
// that are not. Being offline overrides both, while the reported delay still shows what was
// collected.
TEST_F(DetectionNetwork, ElevenAnswersDecideTheFixedVariant) {
    struct Row {
        const char* what;
        Answer warmUp;
        QList<Answer> counted;  // answers 1 to 10
        bool online;
        DetectionResult result;
        // Expected even where the grade is bad or offline, since the average is reported whatever
        // the result.
        const char* delay;  // "network_delay"
    };
    // For rows in which something other than the delays has to decide the result.
    const QList<Answer> tenAt100 = delays({100, 100, 100, 100, 100, 100, 100, 100, 100, 100});
    // The first two rows sit on either side of the limit: five times 300 and five times 500
    // average 400, one more on each gives 401. The third sums to 1762, and 176.2 is cut to 176.
    // Lost answers leave the divisor too: eight delays of 100 give 800 / 8 = 100, not 80. Two lost
    // of ten still pass, three do not.
    const Row rows[] = {
        {"ten averaging 400", good(10), delays({300, 500, 300, 500, 300, 500, 300, 500, 300, 500}),
         true, DetectionResult::WELL, "400"},
        {"ten averaging 401", good(10), delays({301, 501, 301, 501, 301, 501, 301, 501, 301, 501}),
         true, DetectionResult::BAD_NETWORK, "401"},
        {"a fraction is cut", good(10), delays({176, 176, 176, 176, 176, 177, 177, 176, 176, 176}),
         true, DetectionResult::WELL, "176"},
        {"eight delays: 20 % lost", good(10),
         delays({100, 100, 100, 100, 100, 100, 100, 100}) << good(0) << good(0), true,
         DetectionResult::WELL, "100"},
        {"seven delays: 30 % lost", good(10),
         delays({100, 100, 100, 100, 100, 100, 100}) << good(0) << good(0) << good(0), true,
         DetectionResult::BAD_NETWORK, "100"},
        {"none collected", good(10),
         QList<Answer>{good(0), good(0), good(0), good(0), good(0), good(0), good(0), good(0),
                       good(0), good(0)},
         true, DetectionResult::BAD_NETWORK, "0"},
        {"the first answer never counts", good(90000), tenAt100, true, DetectionResult::WELL,
         "100"},
        {"no stamp, text, the future, beyond the range: lost", good(10),
         delays({100, 100, 100, 100, 100, 100}) << Answer{nullptr, 100} << Answer{"abc", 100}
                                                << good(-100) << Answer{"99999999999", 100},
         true, DetectionResult::BAD_NETWORK, "100"},
        {"two lost of them", good(10),
         delays({100, 100, 100, 100, 100, 100, 100, 100})
             << Answer{nullptr, 100} << Answer{"-5", 100},
         true, DetectionResult::WELL, "100"},
        {"offline, with good delays", good(10), tenAt100, false, DetectionResult::NO_NETWORK,
         "100"},
        {"offline, with none", good(10),
         QList<Answer>() << good(0) << good(0) << good(0) << good(0) << good(0) << good(0)
                         << good(0) << good(0) << good(0) << good(0),
         false, DetectionResult::NO_NETWORK, "0"},
    };
    // The series may see only the answers played below. An answer from the service would count as
    // one of the eleven and shift the rest.
    holdProbes();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // With fewer answers the check would stay undecided, and with more play() would run past
        // the end of the series.
        ASSERT_EQ(row.counted.size(), 10);
        setOnline(row.online);
        makeEngine(false, false);
        EngineSignals sig(engine.get());
        LogCapture log;
        play(row.warmUp, row.counted);
        EXPECT_EQ(engine->getDetectionResult(DetectionType::NETWORK), row.result);
        // Comparing the whole list also shows that the check finished once and that no other
        // recorded signal came with it. The 5 is the network check's type.
        EXPECT_EQ(
            sig.texts,
            QStringList{
                QStringLiteral("finished(5,%1)").arg(CProClassDetection::resultName(row.result))});
        EXPECT_EQ(report("network_delay"), row.delay);
        // The count is back at 0 after the decision, so a rerun starts with its own warm-up.
        EXPECT_EQ(Access::probeCount(*engine), 0);
        EXPECT_TRUE(log.contains("detection network finished,result:"));
        // Later answers belong to no run.
        EXPECT_EQ(Access::series(*engine), nullptr);
        // Calls the slot directly, as a late answer would, now that no series exists. It must
        // neither finish the check again nor raise the count.
        engine->onNetworkDetect(probeRequest(kStampText), KtVoCore::Response());
        EXPECT_EQ(sig.texts.size(), 1);
        EXPECT_EQ(Access::probeCount(*engine), 0);
    }
}

// One probe of a series, sent at `sentMs` and answered at `answeredMs`: the
// delay the series gives its answer.
int seriesDelay(const char* stamp, qint64 sentMs, qint64 answeredMs, bool sent = true) {
    // A series on its own, without an engine, so that only its sending and its delay calculation
    // are at work.
    CProbeSeries series;
    // Stays -1 if the answer never comes through the signal, which keeps that case apart from 0,
    // the delay of a lost probe.
    int delay = -1;
    QObject::connect(&series, &CProbeSeries::sigAnswer,
                     [&](const KtVoCore::Request& request, const KtVoCore::Response&) {
                         // Asked inside the signal, while the clock still shows the time of
                         // arrival, as the result depends on that moment.
                         delay = series.delayOf(request);
                     });
    DeviceCheckFixture::setNowMs(sentMs);
    // Without this call the series has no send time to measure from, which is the "no probe of
    // this series" case.
    if (sent) EXPECT_TRUE(series.send());
    DeviceCheckFixture::setNowMs(answeredMs);
    DeviceCheckFixture::answerProbe(&series, DeviceCheckFixture::probeRequest(stamp));
    return delay;
}

// Every kind of lost probe yields the same delay of 0, so the log text is what tells the reasons
// apart.
TEST_F(DetectionNetwork, LostProbesAreLoggedWithTheirReason) {
    holdProbes();
    // Half of this trip is 2147483648 ms, one more than an int holds. The cast comes before the
    // addition, which would otherwise overflow.
    const qint64 beyondInt = 2 * (qint64(std::numeric_limits<int>::max()) + 1);
    const struct {
        const char* stamp;
        // Added to the send time as it is, so -2 has the answer arrive before its probe left.
        qint64 roundTripMs;
        bool sent;
        const char* logged;
    } rows[] = {
        {nullptr, 200, true, "without a usable timestamp"},
        {"abc", 200, true, "without a usable timestamp"},
        {"-5", 200, true, "without a usable timestamp"},
        {"99999999999", 200, true, "without a usable timestamp"},
        {kStampText, -2, true, "the clock went back"},
        {kStampText, beyondInt, true, "out of range"},
        {kStampText, 200, false, "no probe of this series"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.logged);
        LogCapture log;
        // The stamp and the trip reach the series separately: a bad stamp loses the probe although
        // 200 ms would be a fine trip, and a bad trip loses it although the stamp is usable.
        EXPECT_EQ(seriesDelay(row.stamp, kStampMs, kStampMs + row.roundTripMs, row.sent), 0);
        EXPECT_TRUE(log.contains(row.logged)) << log.text().toStdString();
    }
}

// Half the round trip by the millisecond, wherever in its second the probe
// left: the URL's stamp has whole seconds, and a probe sent late in one
// measured from it reads up to half a second slow (on loopback the check
// then graded a 5 ms network bad).
TEST_F(DetectionNetwork, TheDelayIsHalfTheRoundTripByTheMillisecond) {
    holdProbes();
    // Odd trips are cut: 3 ms gives 1, 2001 ms gives 1000, and 1 ms gives 0. In the second row,
    // measuring from the whole second would give (900 + 40) / 2 = 470 instead of 20.
    const struct {
        qint64 sentInSecondMs;
        qint64 roundTripMs;
        int delay;
    } rows[] = {{0, 500, 250}, {900, 40, 20}, {999, 3, 1}, {400, 1, 0}, {999, 2001, 1000}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.sentInSecondMs);
        const qint64 sent = kStampMs + row.sentInSecondMs;
        // The stamp text is the same for every row, since it cannot show the milliseconds. The
        // right delay can therefore come only from the send time the series keeps itself.
        EXPECT_EQ(seriesDelay(kStampText, sent, sent + row.roundTripMs), row.delay);
    }
}

// The delays of an unfinished series are not judged: 900 ms is far above the limit, yet the
// window's end gives "well" and reports 0.
TEST_F(DetectionNetwork, AWindowThatEndsFirstDecidesWithoutTheProbes) {
    holdProbes();
    makeEngine(false, false);
    EngineSignals sig(engine.get());
    setNowMs(kStampMs);
    engine->startDetection(DetectionType::NETWORK);
    Access::holdStill(*engine);
    // The warm-up and three counted answers, so some delays have been collected when the window
    // ends.
    for (int i = 0; i < 4; ++i) {
        setNowMs(currentEpochMsecs() + 2 * 900);
        answerProbe(Access::series(*engine), probeRequest(kStampText));
    }
    engine->onDetectionNetworkTimeout();
    EXPECT_EQ(sig.texts, QStringList{"finished(5,well)"});
    EXPECT_EQ(report("network_delay"), "0");
}

// The whole run over real requests: the warm-up and ten counted probes, none sent before the one
// ahead of it was answered.
TEST_F(DetectionNetwork, ElevenProbesOneAfterAnother) {
    makeEngine(false, false);
    EngineSignals sig(engine.get());
    engine->startDetection(DetectionType::NETWORK);
    // With the window's timer stopped, only the eleventh answer can finish the check, however slow
    // the machine is.
    Access::networkTimer(*engine)->stop();
    ASSERT_TRUE(waitFor([&] { return !sig.texts.isEmpty(); }, 15000));
    // Gives a twelfth probe or a second finish time to show up before the counts are checked.
    KtVoTest::runEventsFor(200);
    EXPECT_EQ(sig.texts.size(), 1);
    EXPECT_EQ(probeRequests(), 11);
    const KtVoTest::HttpService::Stats stats = service.stats();
    // Two probes out together would compete with each other and distort the delays.
    EXPECT_EQ(stats.maxInFlight, 1);
    for (const QJsonValue& r : service.requests()) {
        const QJsonObject request = r.toObject();
        EXPECT_EQ(request.value("method").toString(), "GET");
        EXPECT_TRUE(request.value("query").toString().contains("timestamp="));
    }
}

TEST_F(DetectionNetwork, AProbeHeldPastTheWindowNeverCountsInTheRerun) {
    // The first two probes are answered at once and the third is held by the next rule, so the
    // window can end with exactly one probe out.
    ASSERT_TRUE(
        service.addRule(HttpMatch().path(probePath()), HttpReply(200).json(QJsonObject()), 2));
    ASSERT_TRUE(service.addRule(HttpMatch().path(probePath()),
                                HttpReply(200).json(QJsonObject()).hold(), 1));
    makeEngine(false, false);
    EngineSignals sig(engine.get());
    engine->startDetection(DetectionType::NETWORK);
    Access::networkTimer(*engine)->stop();
    ASSERT_TRUE(service.waitForRequests(3));
    // The window ends with the third probe out: the series goes with it.
    engine->onDetectionNetworkTimeout();
    EXPECT_EQ(sig.texts, QStringList{"finished(5,well)"});
    // Waits until the service has seen the old connection close. Otherwise the held probe could
    // overlap the rerun's first one and raise maxInFlight to 2.
    ASSERT_TRUE(service.waitForStats([](const KtVoTest::HttpService::Stats& s) {
        return s.clientClosed == 1 && s.inFlight == 0;
    }));

    engine->startDetection(DetectionType::NETWORK);
    Access::networkTimer(*engine)->stop();
    // Released only after the rerun has begun, the moment at which a stale answer could be taken
    // for one of its own.
    ASSERT_TRUE(service.release());
    ASSERT_TRUE(waitFor([&] { return sig.texts.size() == 2; }, 15000));
    KtVoTest::runEventsFor(300);
    EXPECT_EQ(sig.texts.size(), 2);
    // Three from the first run and a full eleven from the second: nothing from the first was
    // carried over to shorten it.
    EXPECT_EQ(probeRequests(), 3 + 11);
    EXPECT_EQ(service.stats().maxInFlight, 1);
}

TEST_F(DetectionNetwork, AnEngineGoneWithAProbeHeld) {
    ASSERT_TRUE(service.addRule(HttpMatch().path(probePath()),
                                HttpReply(200).json(QJsonObject()).hold(), 1));
    makeEngine(false, false);
    engine->startDetection(DetectionType::NETWORK);
    ASSERT_TRUE(service.waitForRequests(1));
    dropEngine();
    // Destroying the engine must end its request as well, which the service sees as the client
    // closing.
    ASSERT_TRUE(service.waitForStats(
        [](const KtVoTest::HttpService::Stats& s) { return s.clientClosed == 1; }));
    // The answer now has no receiver. Running events afterwards would bring out a callback into
    // the destroyed engine or a follow-up probe.
    ASSERT_TRUE(service.release());
    KtVoTest::runEventsFor(200);
    EXPECT_EQ(probeRequests(), 1);
}

TEST_F(DetectionNetwork, TheEchoVariantJudgesTheLastMileMaximum) {
    // Needed before the engine is made, as it asks for them while it initialises.
    answerCredentials(goodCredentials());
    makeEngine(true, false);
    // Without this the steps below would run the fixed variant and prove nothing about the bridge.
    ASSERT_TRUE(Access::echoInForce(*engine));
    EngineSignals sig(engine.get());
    LogCapture log;
    engine->startDetection(DetectionType::NETWORK);
    Access::holdStill(*engine);
    // The first argument is the last-mile delay, the second the CPU load, which does not matter
    // here.
    ASSERT_TRUE(fireStats(90, 10.0));
    ASSERT_TRUE(fireStats(120, 10.0));
    // The statistics arrive through events, so the window may end only after the second value has
    // been logged.
    ASSERT_TRUE(waitFor([&] { return log.contains("onLastmileDelay:120"); }));
    engine->onDetectionNetworkTimeout();
    EXPECT_EQ(engine->getDetectionResult(DetectionType::NETWORK), DetectionResult::BAD_NETWORK);

    // A second run keeps the first one's maximum.
    engine->startDetection(DetectionType::NETWORK);
    Access::holdStill(*engine);
    // A delay of 50 is below the 120 already seen, so the second run is graded bad by the kept
    // maximum, not by its own reading.
    ASSERT_TRUE(fireStats(50, 10.0));
    ASSERT_TRUE(waitFor([&] { return log.contains("onLastmileDelay:50"); }));
    engine->onDetectionNetworkTimeout();
    EXPECT_EQ(sig.texts, (QStringList{"finished(5,bad_network)", "finished(5,bad_network)"}));
    // The echo variant's delays do not enter this value, which belongs to the probes.
    EXPECT_EQ(report("network_delay"), "0");
    // Stopped, it hears no delay.
    ASSERT_TRUE(fireStats(70, 10.0));
    // That a delay was not heard can be checked only once the pending events have been handled.
    drainEvents();
    EXPECT_FALSE(log.contains("onLastmileDelay:70"));
    EXPECT_TRUE(service.requests().size() == 1);  // the credentials only, no probe

    // Offline wins over the last-mile maximum, which is still the one that gave "bad_network"
    // before.
    setOnline(false);
    engine->startDetection(DetectionType::NETWORK);
    Access::holdStill(*engine);
    engine->onDetectionNetworkTimeout();
    EXPECT_EQ(engine->getDetectionResult(DetectionType::NETWORK), DetectionResult::NO_NETWORK);
}

}  // namespace
