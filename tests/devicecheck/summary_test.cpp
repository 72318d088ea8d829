// The summary of the automatic check: its lines, pictures and buttons, the
// countdown, "调试并修复" and "重新检测", the last-check setting and the
// completion event; closing the window.
#include "windowtest.h"

#include "maskwidget.h"
#include "session/ktvocore.h"
#include "unprivileged.h"
#include "widgettest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

using namespace DeviceCheckTest;
using T = DetectionType;
using R = DetectionResult;

constexpr qint64 kSummaryNowMs = 1700000123456;  // minute 28333335
// Any minute other than the current one would do: it shows whether the window has written the
// setting.
constexpr qint64 kOldMinute = 28000000;
const char kLastCheck[] = "user_data/lastAutoDeviceDetectionTime";

// Runs the automatic check to its summary and reads the result from the screen, the settings file
// and the tracked events. The lines are found by their position, so a change of layout needs the
// columns here changed too.
class DeviceCheckSummary : public WindowFixture {
protected:
    // The settings file has to exist beforehand, as the window does not create a missing one. The
    // old value reaches the file when the local QSettings object is destroyed at the end.
    void SetUp() override {
        WindowFixture::SetUp();
        setNowMs(kSummaryNowMs);
        m_settings = CKtVoCore::instance()->getLocalSettingsFilePath();
        QDir().mkpath(QFileInfo(m_settings).path());
        QSettings s(m_settings, QSettings::IniFormat);
        s.setValue(kLastCheck, kOldMinute);
    }
    // Opens the file anew for each reading. The -1 stands for a missing entry and cannot be
    // mistaken for a stored minute.
    static qint64 storedMinute(const QString& path) {
        QSettings s(path, QSettings::IniFormat);
        return s.value(kLastCheck, -1).toLongLong();
    }
    // Null while no summary is shown. The helpers below that search it without a check need one on
    // screen.
    QWidget* summary() const { return WindowAccess::allResult(*window); }
    // The lines' texts and status styles, top to bottom.
    QStringList lineTexts() const { return labelsAt(236, false); }
    // The status pictures stand in the column at x = 200, the texts at x = 236.
    QStringList statusStyles() const { return labelsAt(200, true); }
    // Takes the summary's own labels in one column. The lower bound on y leaves out the heading,
    // and sorting by y gives the order on screen whatever order the labels were created in.
    QStringList labelsAt(int x, bool styles) const {
        QList<QLabel*> labels;
        for (QLabel* l : summary()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            if (l->x() == x && l->y() >= 60) labels << l;
        std::sort(labels.begin(), labels.end(),
                  [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
        QStringList out;
        for (QLabel* l : labels) out << (styles ? l->styleSheet() : l->text());
        return out;
    }
    // Counts the links to a solution. A summary has one for each failed line and none when all is
    // well.
    int links() const {
        int n = 0;
        for (QPushButton* b : summary()->findChildren<QPushButton*>())
            if (b->text() == "点击查看解决方案") ++n;
        return n;
    }
    // Null means either no such button or no summary, so a case that expects a button to be
    // missing first makes sure of the summary.
    QPushButton* summaryButton(const char* name) const {
        return summary() ? summary()->findChild<QPushButton*>(name) : nullptr;
    }
    // The completion events so far, each as its parameters.
    QList<QMap<QString, QString>> completions() {
        // Taking the events removes them from the recorder, hence the two members that collect
        // them. An event is missing from m_seen until this method has been called after it.
        const QList<TrackEvent> events = takeTrackEvents();
        m_seen << eventIds(events);
        for (const TrackEvent& e : events)
            if (e.eid() == "stu_pre_class_detect_complete") {
                EXPECT_EQ(e.detail().event_large_type, "0090");
                m_completions << e.params();
            }
        return m_completions;
    }
    // The complete style sheet of a status label, as the cases compare whole texts.
    static QString status(const char* picture) {
        return QStringLiteral("QLabel{border-image:url(:res1/images1/devicedetect/%1);}")
            .arg(QLatin1String(picture));
    }

    QString m_settings;
    QStringList m_seen;
    // Grows with each call of completions(). A case that opens several windows clears it between
    // them.
    QList<QMap<QString, QString>> m_completions;
};

// What the engine puts into a completion event. The window itself adds only "result".
const QStringList kEngineKeys{"detection_type",     "is_zuvevozg",        "result_performance",
                              "result_mic",         "result_loudspeaker", "result_camera",
                              "result_handwriting", "result_network",     "free_ram",
                              "max_mic_volume",     "network_delay",      "max_cpu_ratio"};

TEST_F(DeviceCheckSummary, TeacherAllWellCountsDownAndCloses) {
    open(true);
    // An empty map lets every check pass. A case names just the types that should end differently.
    runToSummary({});
    ASSERT_TRUE(summary());
    // Centred in a height of 480: 240 - 165 = 75 from the top.
    EXPECT_EQ(summary()->geometry(), QRect(100, 480 / 2 - 165, 600, 330));
    EXPECT_EQ(lineTexts(), (QStringList{"设备性能: 良好", "麦克风: 正常", "扬声器: 正常",
                                        "摄像头: 正常", "手写板: 正常", "网络环境: 良好"}));
    // The size comes first, because the loop below would pass on an empty list.
    EXPECT_EQ(statusStyles().size(), 6);
    for (const QString& style : statusStyles()) EXPECT_EQ(style, status("detect_pass.png"));
    EXPECT_EQ(links(), 0);
    auto* title = summary()->findChild<QLabel*>("allResultTitle");
    EXPECT_EQ(title->text(), "正常，满足上课条件");
    EXPECT_TRUE(title->styleSheet().contains("color: #44D27D;"));
    EXPECT_TRUE(summary()
                    ->findChild<QLabel*>("allResultPicture")
                    ->styleSheet()
                    .contains("detect_pass_big.png"));
    EXPECT_EQ(summaryButton("allResultFix"), nullptr);
    ASSERT_TRUE(summaryButton("allResultAgain"));
    QPushButton* enter = WindowAccess::enter(*window);
    ASSERT_TRUE(enter);
    // The countdown begins at 5 as the summary appears, before the first tick.
    EXPECT_EQ(enter->text(), "进入课堂(5s)");
    EXPECT_TRUE(WindowAccess::enterTimer(*window)->isActive());
    EXPECT_EQ(WindowAccess::enterTimer(*window)->interval(), 1000);
    // Whole minutes, cut at each division: 1700000123456 ms gives 1700000123 s and then minute
    // 28333335.
    EXPECT_EQ(storedMinute(m_settings), kSummaryNowMs / 1000 / 60);

    const QList<QMap<QString, QString>> done = completions();
    ASSERT_EQ(done.size(), 1);
    QStringList keys = kEngineKeys;
    keys << "result";
    // QMap returns its keys in ascending order, so the expected list is sorted to match. Comparing
    // whole lists finds an extra key as well as a missing one.
    keys.sort();
    EXPECT_EQ(done.first().keys(), keys);
    EXPECT_EQ(done.first().value("result"), "success");
    EXPECT_EQ(done.first().value("detection_type"), "echo");
    EXPECT_EQ(done.first().value("result_network"), "well");

    // The countdown, a second at a time through its slot.
    for (const char* text : {"进入课堂(4s)", "进入课堂(3s)", "进入课堂(2s)", "进入课堂(1s)"}) {
        // Calls the slot itself rather than waiting. No events run in between, so the real timer
        // cannot add a tick.
        window->onEnterTimeout();
        EXPECT_EQ(enter->text(), text);
        EXPECT_EQ(closedSignals, 0);
    }
    // The fifth tick brings 0 and closes the window. The four before it only change the text.
    window->onEnterTimeout();
    EXPECT_EQ(enter->text(), "进入课堂(0s)");
    EXPECT_EQ(closedSignals, 1);
    EXPECT_FALSE(WindowAccess::enterTimer(*window)->isActive());
    EXPECT_EQ(WindowAccess::engine(*window), nullptr);
    // Nothing more once closed.
    window->onEnterTimeout();
    QTest::mouseClick(enter, Qt::LeftButton);
    EXPECT_EQ(closedSignals, 1);
}

// A summary with failures lists only those, has no countdown and always reports "fail". The repair
// button and the stored time depend on which checks failed.
TEST_F(DeviceCheckSummary, FailuresListedAndOnlyFailedDevicesRepeated) {
    struct Row {
        const char* what;
        Role role;
        QString limits;  // empty: the fixture's
        QMap<T, R> results;
        QStringList lines;
        QStringList statuses;
        // True only when a device such as the microphone failed. Performance and network have
        // nothing to be repeated this way.
        bool fix;
        // Whether the time of the last check is stored. A failed device keeps the old one, while
        // failures of performance or network do not.
        bool written;
    };
    // Used by the teacher's row alone, the one whose processor and memory check has to fail.
    const QJsonObject tight{{"cpu", 50}, {"ram", 500}, {"delay", 10000}};
    const QString tightLimits = QString::fromUtf8(
        QJsonDocument(QJsonObject{{"teacherLimit", QJsonObject{{"proClass", tight}}}})
            .toJson(QJsonDocument::Compact));
    const Row rows[] = {
        {"student: the microphone unseen, the network slow",
         Role::Student,
         QString(),
         {{T::MIC, R::PROBLEM}, {T::NETWORK, R::BAD_NETWORK}},
         {"麦克风: 异常", "网络环境: 卡顿"},
         {status("detect_error.png"), status("detect_bad.png")},
         true,
         false},
        {"teacher: processor and memory",
         Role::Teacher,
         tightLimits,
         {{T::PERFORMANCE, R::PROBLEM_CPU_RAM}},
         {"设备性能: CPU占用高，内存低"},
         {status("detect_error.png")},
         false,
         true},
        {"tutor: only the network, offline",
         Role::Tutor,
         QString(),
         {{T::NETWORK, R::NO_NETWORK}},
         {"网络环境: 无网络"},
         {status("detect_error.png")},
         false,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        setRole(row.role);
        setLimits(row.limits.isEmpty() ? safeLimits : row.limits);
        {
            // An earlier row may have stored the new time. The inner block destroys the QSettings
            // object, and so writes the old value back, before the window opens.
            QSettings s(m_settings, QSettings::IniFormat);
            s.setValue(kLastCheck, kOldMinute);
        }
        // Without this the count of one completion per row would include the rows before.
        m_completions.clear();
        open(true);
        runToSummary(row.results);
        ASSERT_TRUE(summary());
        EXPECT_EQ(lineTexts(), row.lines);
        EXPECT_EQ(statusStyles(), row.statuses);
        EXPECT_EQ(links(), row.lines.size());
        auto* title = summary()->findChild<QLabel*>("allResultTitle");
        EXPECT_EQ(title->text(), "以下检测异常，可能会影响上课体验");
        EXPECT_TRUE(title->styleSheet().contains("color: #333333;"));
        EXPECT_EQ(WindowAccess::enter(*window)->text(), "进入课堂");
        // Either no timer was made or it is idle. Both mean that the window waits for the user.
        EXPECT_TRUE(!WindowAccess::enterTimer(*window) ||
                    !WindowAccess::enterTimer(*window)->isActive());
        EXPECT_EQ(summaryButton("allResultFix") != nullptr, row.fix);
        EXPECT_EQ(storedMinute(m_settings), row.written ? kSummaryNowMs / 1000 / 60 : kOldMinute);
        ASSERT_EQ(completions().size(), 1);
        EXPECT_EQ(m_completions.first().value("result"), "fail");
        closeWindow();
    }

    // "调试并修复" for the student: the microphone alone runs again.
    setRole(Role::Student);
    setLimits(safeLimits);
    m_completions.clear();
    open(true);
    runToSummary({{T::MIC, R::PROBLEM}, {T::NETWORK, R::BAD_NETWORK}});
    ASSERT_TRUE(summaryButton("allResultFix"));
    EXPECT_EQ(summaryButton("allResultFix")->text(), "调试并修复");
    QTest::mouseClick(summaryButton("allResultFix"), Qt::LeftButton);
    EXPECT_EQ(summary(), nullptr);
    // The mask must go with the summary, or it would cover the check that is starting.
    EXPECT_FALSE(WindowAccess::resultMask(*window)->isVisible());
    EXPECT_EQ(WindowAccess::current(*window), T::MIC);
    EXPECT_EQ(detection()->getDetectionResult(T::MIC), R::DETECTING);
    // The microphone is already running, and nothing waits behind it: the failed network check is
    // not queued again.
    EXPECT_TRUE(WindowAccess::queue(*window).isEmpty());
    EXPECT_FALSE(WindowAccess::resultLabel(*WindowAccess::button(*window, T::MIC))->isVisible());
    // Only the repeated check loses its old mark. The network keeps both its mark and its result.
    EXPECT_TRUE(WindowAccess::resultLabel(*WindowAccess::button(*window, T::NETWORK))->isVisible());
    EXPECT_EQ(detection()->getDetectionResult(T::NETWORK), R::BAD_NETWORK);
    answer(true);
    ASSERT_TRUE(summary());
    // The network line comes from the kept result, as that check did not run again.
    EXPECT_EQ(lineTexts(), QStringList{"网络环境: 卡顿"});
    EXPECT_EQ(summaryButton("allResultFix"), nullptr);
    // No judged device failed this time.
    EXPECT_EQ(storedMinute(m_settings), kSummaryNowMs / 1000 / 60);
    ASSERT_EQ(completions().size(), 2);
    EXPECT_EQ(m_completions.last().value("result"), "fail");
    EXPECT_EQ(m_completions.last().value("result_mic"), "well");
    // The repair is not tracked as a repeat. m_seen is never cleared, so this covers all windows
    // of the case.
    EXPECT_FALSE(m_seen.contains("stu_pre_class_detect_repeat"));
    // The enter button closes at once.
    QTest::mouseClick(WindowAccess::enter(*window), Qt::LeftButton);
    EXPECT_EQ(closedSignals, 1);
}

TEST_F(DeviceCheckSummary, AgainRepeatsEverythingAndReportsTwice) {
    open(true);
    runToSummary({{T::CAMERA, R::PROBLEM}});
    ASSERT_TRUE(summaryButton("allResultAgain"));
    EXPECT_EQ(summaryButton("allResultAgain")->text(), "重新检测");
    ASSERT_EQ(completions().size(), 1);
    QTest::mouseClick(summaryButton("allResultAgain"), Qt::LeftButton);
    // Still 0, because the events of the click have not been taken yet. The call on the next line
    // brings them in.
    EXPECT_EQ(m_seen.count("stu_pre_class_detect_repeat"), 0);
    completions();
    EXPECT_EQ(m_seen.count("stu_pre_class_detect_repeat"), 1);
    EXPECT_EQ(summary(), nullptr);
    EXPECT_EQ(WindowAccess::current(*window), T::PERFORMANCE);
    EXPECT_EQ(detection()->getDetectionResult(T::PERFORMANCE), R::DETECTING);
    for (T t : allTypes()) {
        EXPECT_FALSE(WindowAccess::resultLabel(*WindowAccess::button(*window, t))->isVisible())
            << static_cast<int>(t);
        // The full repeat clears every earlier result, unlike the repair, which leaves the other
        // checks alone.
        if (t != T::PERFORMANCE) EXPECT_EQ(detection()->getDetectionResult(t), R::DEFAULT);
    }
    // Six types, less the one that is already running.
    EXPECT_EQ(WindowAccess::queue(*window).size(), 5);
    // This time all is well: the countdown starts from 5.
    runToSummary({});
    ASSERT_TRUE(summary());
    EXPECT_EQ(WindowAccess::enter(*window)->text(), "进入课堂(5s)");
    // A countdown must start at 5 here too, although the first summary had none.
    EXPECT_EQ(WindowAccess::countdown(*window), 5);
    EXPECT_TRUE(WindowAccess::enterTimer(*window)->isActive());
    ASSERT_EQ(completions().size(), 2);
    // The two runs report separately, and the second leaves the first one's event as it was.
    EXPECT_EQ(m_completions.first().value("result"), "fail");
    EXPECT_EQ(m_completions.last().value("result"), "success");
}

TEST_F(DeviceCheckSummary, NoSettingsFileIsCreated) {
    // Removes the file that SetUp() wrote. The check must still reach its summary and only log
    // that the time was not stored.
    QFile::remove(m_settings);
    LogCapture log;
    open(true);
    runToSummary({});
    ASSERT_TRUE(summary());
    EXPECT_FALSE(QFileInfo::exists(m_settings));
    EXPECT_TRUE(log.contains("no settings file " + m_settings));
}

// Permission bits stop nothing for root: as root the case runs as another user.
TEST_F(DeviceCheckSummary, AReadOnlySettingsFileKeepsItsValue) {
    QString why;
    // GTEST_SKIP returns from the case, so the first branch does not run on into the second. After
    // Done the work has been carried out elsewhere and must not be repeated here.
    switch (KtVoTest::runUnprivileged(&why)) {
        case KtVoTest::Unprivileged::Unavailable:
            GTEST_SKIP() << why.toStdString();
        case KtVoTest::Unprivileged::Done:
            return;
        case KtVoTest::Unprivileged::RunHere:
            break;
    }
    // Reading stays allowed, so that the stored value can still be compared at the end.
    ASSERT_TRUE(QFile::setPermissions(m_settings, QFile::ReadOwner | QFile::ReadOther));
    LogCapture log;
    open(true);
    runToSummary({});
    ASSERT_TRUE(summary());
    EXPECT_TRUE(log.contains(m_settings + " is read-only")) << log.text().toStdString();
    EXPECT_EQ(storedMinute(m_settings), kOldMinute);
    QFile::setPermissions(m_settings, QFile::ReadOwner | QFile::WriteOwner);
}

// The one real-time case: the window closes by itself 5 s after the summary.
TEST_F(DeviceCheckSummary, AllWellClosesFiveSecondsLater) {
    open(true);
    // Every check but the last one; the countdown starts as that one ends, so
    // the clock starts before it (not once the summary has been seen).
    for (int step = 0; step < 12 && WindowAccess::current(*window) != T::NETWORK; ++step) {
        // Performance ends by its measurement, the devices in between by the user's answer.
        if (WindowAccess::current(*window) == T::PERFORMANCE)
            finishMeasured(R::WELL);
        else
            answer(true);
        // A fatal failure inside a helper only leaves that helper, so the case has to stop itself.
        ASSERT_FALSE(HasFatalFailure());
    }
    ASSERT_EQ(WindowAccess::current(*window), T::NETWORK);
    ASSERT_EQ(summary(), nullptr);
    QElapsedTimer clock;
    clock.start();
    finishMeasured(R::WELL);
    ASSERT_TRUE(summary());
    ASSERT_TRUE(summary()->isVisible());
    // Needs the running event loop, as the real timer ticks here. The upper limit leaves room for
    // a slow machine.
    ASSERT_TRUE(waitFor([this] { return closedSignals == 1; }, 9000));
    // Five ticks of a second each. The 100 ms of slack allow for timers that fire slightly early.
    EXPECT_GE(clock.elapsed(), 4900);
    EXPECT_EQ(WindowAccess::enter(*window)->text(), "进入课堂(0s)");
}

TEST_F(DeviceCheckSummary, ClosingRestoresTheMediaEngineBeforeTheOwnerHears) {
    open(true);
    QStringList atSignal;
    bool engineGone = false;
    // Records the state at the moment of the signal. Checked afterwards, the order of restoring
    // and telling the owner could no longer be seen.
    QObject::connect(window, &CDeviceDetectWidget::sigCloseDeviceDetect, [&] {
        atSignal = calls({"stopEchoTest", "adjustPlaybackSignalVolume"});
        engineGone = WindowAccess::engine(*window) == nullptr;
        window->deleteLater();  // as the owners do
    });
    // Drops the calls made while opening, so the list holds only what closing causes.
    KtRtcTest::clearJournal();
    auto* close = window->findChild<QPushButton*>("closeButton");
    ASSERT_TRUE(close);
    EXPECT_EQ(close->geometry(), QRect(760 - 32, 16, 16, 16));
    EXPECT_EQ(close->text(), QString(QChar(0xE653)));
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(closedSignals, 1);
    EXPECT_TRUE(engineGone);
    EXPECT_EQ(atSignal, (QStringList{"stopEchoTest()", "adjustPlaybackSignalVolume(100)"}));
    // The owner asked for deletion inside the signal, yet the window must outlive the click that
    // is still being handled.
    ASSERT_TRUE(window);
    EXPECT_TRUE(qobject_cast<CMaskWidget*>(window->parentWidget()));
    // Carries out the deferred deletion. The window and the mask around it both have to be gone
    // after it.
    WidgetTest::flushEvents();
    EXPECT_FALSE(window);
    EXPECT_EQ(WidgetTest::liveWidgets<CDeviceDetectWidget>(), 0);
    EXPECT_TRUE(host->findChildren<CMaskWidget*>().isEmpty());
}

// Closing from outside must take the same path as the button: the engine goes, and the owner hears
// of it exactly once.
TEST_F(DeviceCheckSummary, AClosedWindowTellsItsOwnerOnce) {
    open(false);
    auto* mask = qobject_cast<CMaskWidget*>(window->parentWidget());
    ASSERT_TRUE(mask);
    EXPECT_TRUE(mask->isVisible());
    EXPECT_EQ(mask->contentWidget(), window.data());
    // From outside, as a window manager would: the owner still hears of it.
    window->close();
    EXPECT_EQ(closedSignals, 1);
    EXPECT_EQ(WindowAccess::engine(*window), nullptr);
    // The closed window still exists until events run, so its button can be clicked, but no second
    // signal may follow.
    window->findChild<QPushButton*>("closeButton")->click();
    EXPECT_EQ(closedSignals, 1);
    WidgetTest::flushEvents();
    EXPECT_FALSE(window);
    EXPECT_TRUE(host->findChildren<CMaskWidget*>().isEmpty());
}

}  // namespace
