/*
 * Drives one device check window through its checks for the tests. SetUp prepares the service's
 * answers, the limits, an empty event store and the host before open() puts a window on that host.
 * From there finishMeasured() ends a performance or network check through the engine, and answer()
 * ends the others with a click; runToSummary() picks between the two by the window's current type
 * until the summary shows. These helpers read the window's state directly, so open() has to come
 * first.
 */
#include "windowtest.h"

#include "ktstore.h"
#include "ktvoapng.h"
#include "trackreporter.h"
#include "widgettest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

// The window's ring is an APNG animation.
KTVO_IMPORT_APNG_PLUGIN()

namespace DeviceCheckTest {

using Access = ProClassDetectionTestAccess;

QList<DetectionType> allTypes() {
    return {DetectionType::PERFORMANCE, DetectionType::MIC,         DetectionType::LOUDSPEAKER,
            DetectionType::CAMERA,      DetectionType::HANDWRITING, DetectionType::NETWORK};
}

QList<TrackEvent> takeTrackEvents() {
    QList<TrackEventNode> nodes;
    KtStore::instance().takeAll(nodes);
    QList<int> rows;
    QList<TrackEvent> events;
    for (const TrackEventNode& n : nodes) {
        rows << n.rowId;
        events << n.event;
    }
    // Deletes by the row ids just read, so the next call returns only events queued since this
    // one.
    KtStore::instance().clearNodesByIds(rows, true);
    return events;
}

QStringList eventIds(const QList<TrackEvent>& events) {
    QStringList ids;
    for (const TrackEvent& e : events) ids << e.eid();
    return ids;
}

void WindowFixture::SetUp() {
    DeviceCheckFixture::SetUp();
    installTestSound();
    answerCredentials(goodCredentials());
    // Probes stay out: only the tests end the network check.
    ASSERT_TRUE(service.addRule(KtVoTest::HttpMatch().path(probePath()),
                                KtVoTest::HttpReply(200).hold(), -1));
    // Limits no reading can break: the tests decide the measured checks.
    const QJsonObject block{{"cpu", 100}, {"ram", 0}, {"delay", 10000}};
    // The same block serves both class kinds and both roles, so a test may change role without
    // setting limits again.
    const QJsonObject role{{"proClass", block}, {"zuvevozg", block}};
    safeLimits =
        QString::fromUtf8(QJsonDocument(QJsonObject{{"teacherLimit", role}, {"studentLimit", role}})
                              .toJson(QJsonDocument::Compact));
    setLimits(safeLimits);
    // Queued only, never sent.
    CTrackReporter::instance()->init(QStringLiteral("vo-test"), QString());
    CTrackReporter::instance()->stop();
    takeTrackEvents();
    host = std::make_unique<QWidget>();
    host->setGeometry(40, 40, 1000, 640);
    host->show();
}

void WindowFixture::TearDown() {
    // The window goes before its host. After closeWindow() the QPointer is already null and the
    // delete does nothing.
    delete window;
    window = nullptr;
    WidgetTest::flushEvents();
    host.reset();
    WidgetTest::flushEvents();
    // Drained only after the window is gone, so that events it queued while closing do not reach
    // the next test.
    takeTrackEvents();
    DeviceCheckFixture::TearDown();
}

CDeviceDetectWidget* WindowFixture::open(bool automatic, bool inLesson, bool ready) {
    delete window;
    closedSignals = 0;
    window = new CDeviceDetectWidget(automatic, inLesson, host.get());
    // The lambda holds this fixture and lives as long as the window, so the window must not
    // outlive the fixture.
    QObject::connect(window, &CDeviceDetectWidget::sigCloseDeviceDetect,
                     [this] { ++closedSignals; });
    window->show();
    if (ready) {
        // Initialised, and the window has started the performance check
        // (however long the engine's start takes on a busy machine).
        EXPECT_TRUE(waitFor(
            [this] {
                return detection() && detection()->getDetectionResult(DetectionType::PERFORMANCE) ==
                                          DetectionResult::DETECTING;
            },
            30000));
        // A wait that timed out fails the test but runs on, so the engine may still be null here.
        if (detection()) Access::holdStill(*detection());
    }
    return window;
}

void WindowFixture::closeWindow() {
    if (!window) return;
    window->deleteLater();
    WidgetTest::flushEvents();
}

void WindowFixture::finishMeasured(DetectionResult result) {
    CProClassDetection* e = detection();
    ASSERT_NE(e, nullptr);
    // Taken before the timeout slot runs, since the window then moves on to its next check; the
    // result is asked for this type.
    const DetectionType t = WindowAccess::current(*window);
    Access::holdStill(*e);
    if (t == DetectionType::PERFORMANCE) {
        // Readings go in before the timeout slot, which judges them. Under safeLimits a delay of
        // 50000 is over 10000, but 99.5 stays below cpu 100 and 0.01 above ram 0, so CPU and RAM
        // failures need other limits set first.
        if (result == DetectionResult::CPU_HIGH || result == DetectionResult::PROBLEM_CPU_RAM)
            e->onCPUTotalUsage(99.5);
        if (result == DetectionResult::RAM_LOW || result == DetectionResult::PROBLEM_CPU_RAM)
            e->onUpdateMemInfo(QStringLiteral("0.01"));
        e->onDetectionCPUTimeout();
    } else if (t == DetectionType::NETWORK) {
        if (result == DetectionResult::BAD_NETWORK) e->onLastmileDelay(50000);
        if (result == DetectionResult::NO_NETWORK) setOnline(false);
        e->onDetectionNetworkTimeout();
        setOnline(true);
    } else {
        FAIL() << "no measured check runs: " << static_cast<int>(t);
    }
    EXPECT_EQ(e->getDetectionResult(t), result) << static_cast<int>(t);
    drainEvents();
}

void WindowFixture::clickCheck(DetectionType t) {
    QTest::mouseClick(WindowAccess::button(*window, t), Qt::LeftButton);
}

void WindowFixture::answer(bool works) {
    QPushButton* button = works ? WindowAccess::well(*window) : WindowAccess::problem(*window);
    ASSERT_TRUE(button->isVisible()) << button->text().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

// Types missing from the map count as WELL. With MIC as PROBLEM and NETWORK as BAD_NETWORK,
// performance ends well, the microphone gets the problem click and the network a slow delay. It
// may start midway through the checks.
void WindowFixture::runToSummary(const QMap<DetectionType, DetectionResult>& results) {
    for (int step = 0; step < 12; ++step) {
        QWidget* summary = WindowAccess::allResult(*window);
        if (summary && summary->isVisible()) return;
        const DetectionType t = WindowAccess::current(*window);
        const DetectionResult r = results.value(t, DetectionResult::WELL);
        if (t == DetectionType::PERFORMANCE || t == DetectionType::NETWORK)
            finishMeasured(r);
        else
            answer(r == DetectionResult::WELL);
        // A fatal assertion leaves only the helper it is in, so the loop has to stop itself.
        if (::testing::Test::HasFatalFailure()) return;
    }
    ADD_FAILURE() << "no summary after twelve steps";
}

QStringList WindowFixture::runningTexts() const {
    const bool judged = WindowAccess::judgeRow(*window)->isVisible();
    return {WindowAccess::title(*window)->text(), WindowAccess::subtitle(*window)->text(),
            judged ? WindowAccess::well(*window)->text() : QString(),
            judged ? WindowAccess::problem(*window)->text() : QString()};
}

}  // namespace DeviceCheckTest
