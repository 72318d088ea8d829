// The device detect dialog's network page: a run through its answer slot
// with chosen stamps and clock (figures, loss, grade, pictures and flags),
// and against the loopback service (eleven GETs one at a time, a restart
// with a probe held, the page gone with one held).
#include "detectpagestest.h"
#include "shellutils.h"

#include <QJsonObject>

#include <memory>

namespace {

using namespace DeviceCheckTest;
using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;

constexpr const char* kPageStamp = "1700000000";

// One answer: the URL's "timestamp" item (null: none) and the delay the
// clock gives it against kProbeStamp.
struct PageAnswer {
    const char* stamp;
    qint64 delayMs;
};

QList<PageAnswer> pageDelays(std::initializer_list<qint64> ms) {
    QList<PageAnswer> out;
    for (qint64 d : ms) out << PageAnswer{kPageStamp, d};
    return out;
}

class DetectNetworkPage : public PagesFixture {
protected:
    // The answer twice its delay after its probe left (the next one leaves as
    // it is handled); without a run, one that belongs to none.
    void answer(FormNetworkDetect& page, const PageAnswer& a) {
        // The clock moves first because the delay is worked out while the answer is handled. A
        // delay of 20 puts it 40 ms on and the page shows 20ms, half the time the probe was out;
        // -50 sets it 100 ms back, so the answer seems to come before its probe left.
        setNowMs(currentEpochMsecs() + 2 * a.delayMs);
        // Asked anew for each answer: the page has no series once the eleventh is in, and the call
        // then goes straight to the slot.
        if (CProbeSeries* series = PageAccess::series(page))
            answerProbe(series, probeRequest(a.stamp));
        else
            page.onNetworkDetect(probeRequest(a.stamp), KtVoCore::Response());
    }
    QString figures(const FormNetworkDetect& page) const {
        return PageAccess::delay(page)->text() + " " + PageAccess::loss(page)->text();
    }
};

// Answer 1 counts in neither the average nor the loss, so both rest on the ten after it. In the
// first row 999 is left out and 245 / 10 gives 24.5ms. A delay of 0 is lost, not fast: in the
// second row two zeros leave 800 / 8 = 100ms and 2 of 10 lost.
TEST_F(DetectNetworkPage, ElevenAnswersThroughTheSlot) {
    struct Row {
        const char* what;
        QList<PageAnswer> answers;  // answers 1 to 11
        QString figures;        // at the end
        const char* grade;      // "great" or "bad"
        QStringList interim;    // after answers 1, 3, 5, 7 and 9
    };
    const QList<PageAnswer> tens = pageDelays({10, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30});
    // The rows sit on both sides of two limits: 20 % lost is still great and 30 % is bad; an
    // average of 4000 / 10 = 400 is great and 4001 / 10 is bad. In the six digits row seven delays
    // count, 1234 / 7 = 176.2857, shown as 176.286, and the three answers without a stamp make the
    // 30 %.
    const Row rows[] = {
        {"ten delays: their average, no loss", pageDelays({999, 20, 20, 30, 30, 20, 20, 30, 30, 20, 25}),
         "24.5ms 0%", "great",
         {"999ms 0%", "20ms 0%", "30ms 0%", "20ms 0%", "30ms 0%"}},
        {"two lost: 20 %, graded by the average", pageDelays({5, 100, 0, 100, 0, 100, 100, 100, 100, 100, 100}),
         "100ms 20%", "great", {"5ms 0%", "0ms 0%", "0ms 0%", "100ms 0%", "100ms 0%"}},
        {"three lost: 30 %, bad", pageDelays({5, 100, 0, 100, 0, 100, 0, 100, 100, 100, 100}),
         "100ms 30%", "bad", {}},
        {"average 400.0: great", pageDelays({5, 300, 500, 300, 500, 300, 500, 300, 500, 300, 500}),
         "400ms 0%", "great", {}},
        {"average 400.1: bad", pageDelays({5, 300, 500, 300, 500, 300, 500, 300, 500, 300, 501}),
         "400.1ms 0%", "bad", {}},
        {"six digits", pageDelays({5, 176, 176, 177, 176, 176, 176, 177}) << PageAnswer{nullptr, 5}
                                                                      << PageAnswer{nullptr, 5}
                                                                      << PageAnswer{nullptr, 5},
         "176.286ms 30%", "bad", {}},
        {"a whole average", tens, "30ms 0%", "great", {}},
        {"none counted", pageDelays({5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), "-- 100%", "bad", {}},
        {"no stamp, text and the future are lost",
         pageDelays({5, 40, 40, 40, 40, 40, 40, 40}) << PageAnswer{nullptr, 40} << PageAnswer{"abc", 40}
                                                 << PageAnswer{kPageStamp, -50},
         "40ms 30%", "bad", {}},
    };
    holdProbes();  // answers come from the table only
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_EQ(row.answers.size(), 11);
        FormNetworkDetect page;
        EXPECT_EQ(figures(page), "27.91ms 0%");
        EXPECT_EQ(PageAccess::title(page)->text(), "Network");
        PageSignals sig(&page);
        setNowMs(kStampMs);
        page.startDetect();
        EXPECT_EQ(PageAccess::title(page)->text(), "Network Detecting");
        // The page is never shown, so isVisible() would be false either way; isVisibleTo() tells
        // whether the link itself is hidden.
        EXPECT_FALSE(PageAccess::link(page)->isVisibleTo(&page));
        EXPECT_EQ(shownState(PageAccess::loading(page)), "loading");
        QStringList interim;
        for (int i = 0; i < row.answers.size(); ++i) {
            const QString before = figures(page);
            answer(page, row.answers.at(i));
            // i counts from 0, so an even i is answer 1, 3, 5, 7 or 9, which refreshes the labels
            // with its own delay, while the answers between must leave them as they were. The
            // eleventh (i = 10) is in neither branch since it puts up the final average.
            if (i < 10 && i % 2 == 0)
                interim << figures(page);
            else if (i < 10)
                EXPECT_EQ(figures(page), before) << "answer " << i + 1;
        }
        if (!row.interim.isEmpty()) EXPECT_EQ(interim, row.interim);
        EXPECT_EQ(figures(page), row.figures);
        const bool great = QLatin1String(row.grade) == QLatin1String("great");
        // The whole list is compared, so a second grade, a toast or a result ahead of its state
        // would fail here.
        EXPECT_EQ(sig.texts, (QStringList{"state(1)", great ? "state(2)" : "state(3)",
                                          great ? "result(0x01)" : "result(0x02)"}));
        EXPECT_EQ(PageAccess::title(page)->text(), great ? "state great" : "state bad");
        EXPECT_TRUE(PageAccess::link(page)->isVisibleTo(&page));
        EXPECT_EQ(shownState(PageAccess::loading(page)), great ? "ok" : "error");
        EXPECT_EQ(PageAccess::probeCount(page), 0);
        EXPECT_FALSE(PageAccess::series(page));
        // An answer after the grade belongs to no run.
        answer(page, {kPageStamp, 10});
        EXPECT_EQ(sig.texts.size(), 3);
        EXPECT_EQ(figures(page), row.figures);
    }
}

TEST_F(DetectNetworkPage, ElevenProbesOneAtATime) {
    FormNetworkDetect page;
    PageSignals sig(&page);
    page.startDetect();
    ASSERT_TRUE(waitFor([&] { return !sig.only("result").isEmpty(); }, 15000));
    KtVoTest::runEventsFor(200);
    EXPECT_EQ(sig.only("result").size(), 1);
    EXPECT_EQ(probeRequests(), 11);
    EXPECT_EQ(service.stats().maxInFlight, 1);
    for (const QJsonValue& r : service.requests()) {
        EXPECT_EQ(r.toObject().value("method").toString(), "GET");
        EXPECT_TRUE(r.toObject().value("query").toString().contains("timestamp="));
    }
}

TEST_F(DetectNetworkPage, ARestartWithAProbeHeldGradesOnce) {
    // The first two probes are answered at once and the third is held, which leaves the run part
    // way when the restart comes.
    ASSERT_TRUE(
        service.addRule(HttpMatch().path(probePath()), HttpReply(200).json(QJsonObject()), 2));
    ASSERT_TRUE(service.addRule(HttpMatch().path(probePath()),
                                HttpReply(200).json(QJsonObject()).hold(), 1));
    FormNetworkDetect page;
    PageSignals sig(&page);
    page.startDetect();
    ASSERT_TRUE(service.waitForRequests(3));
    // The dialog's redetect with the third probe out: it is dropped.
    page.startDetect();
    // The closed connection has to be seen before the release, or the held reply could still go
    // out to the first run's probe.
    ASSERT_TRUE(service.waitForStats([](const KtVoTest::HttpService::Stats& s) {
        return s.clientClosed == 1;
    }));
    ASSERT_TRUE(service.release());
    ASSERT_TRUE(waitFor([&] { return !sig.only("result").isEmpty(); }, 15000));
    KtVoTest::runEventsFor(300);
    EXPECT_EQ(sig.only("result").size(), 1);
    // Three from the dropped run and a full eleven from the new one: a restart takes over no
    // earlier answers.
    EXPECT_EQ(probeRequests(), 3 + 11);
    EXPECT_EQ(PageAccess::probeCount(page), 0);
}

TEST_F(DetectNetworkPage, APageGoneWithAProbeHeld) {
    ASSERT_TRUE(service.addRule(HttpMatch().path(probePath()),
                                HttpReply(200).json(QJsonObject()).hold(), 1));
    auto page = std::make_unique<FormNetworkDetect>();
    page->startDetect();
    ASSERT_TRUE(service.waitForRequests(1));
    page.reset();
    ASSERT_TRUE(service.waitForStats(
        [](const KtVoTest::HttpService::Stats& s) { return s.clientClosed == 1; }));
    ASSERT_TRUE(service.release());
    // Events run on after the release so that a next probe sent late would show in the count.
    KtVoTest::runEventsFor(200);
    EXPECT_EQ(probeRequests(), 1);
}

}  // namespace
