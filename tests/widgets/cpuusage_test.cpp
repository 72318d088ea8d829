// The CPU usage label: what a figure shows, the running average with its
// settings value and high-load toast, and the sampler over a /proc/stat
// fixture.
#include "calcthread.h"
#include "cpuusagelabel.h"
#include "ktvotest.h"
#include "session/ktvocore.h"
#include "sysinfo_probes.h"
#include "toastmessage.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

using WidgetTest::flushEvents;

namespace {

// Uses isHidden() because the tests never show the host: isVisible() would be false even for a
// toast on which show() was called.
int visibleToasts(QWidget* host) {
    int n = 0;
    for (CToastMessage* t : host->findChildren<CToastMessage*>()) n += !t->isHidden();
    return n;
}

// QSettings objects on one file share their data within the process, so a value the label has just
// set is seen here. The result is invalid while the key is missing.
QVariant storedAverage() {
    QSettings settings(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    return settings.value(QStringLiteral("user_data/cpu_average_max"));
}

// Sets up the shared CKtVoCore so that a high load warns: a main window to hold the toast, the
// teacher role and the virtual background. TearDown resets those fields, as the core outlives the
// test.
class CpuLabel : public ::testing::Test {
protected:
    void SetUp() override {
        CKtVoCore* core = CKtVoCore::instance();
        QSettings(core->getUserInfoFilePath(), QSettings::IniFormat)
            .remove(QStringLiteral("user_data"));
        host = std::make_unique<QWidget>();
        host->resize(800, 600);
        core->m_mainWindow = host.get();
        core->m_loginInfo.selfUser.role = QStringLiteral("TEACHER");
        core->m_appConfig.virtualBackgroundEnabled = true;
        label = std::make_unique<CPUUsageLabel>();
        label->useExternalData(true);  // figures only from the test
        // Holds `this`, so the label must not outlive the fixture. Tests step `now` to pass time
        // without waiting.
        label->setClock([this] { return now; });
    }
    void TearDown() override {
        // The label goes first, and the core drops its pointer before the host is deleted, so the
        // core is not left pointing at a deleted widget.
        label.reset();
        CKtVoCore* core = CKtVoCore::instance();
        core->m_mainWindow = nullptr;
        core->m_loginInfo = LoginInfo();
        core->m_appConfig.virtualBackgroundEnabled = false;
        host.reset();
        flushEvents();
    }
    void feed(double v, int times) {
        for (int i = 0; i < times; ++i) label->setText(v);
    }

    qint64 now = 1700000000;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<CPUUsageLabel> label;
};

}  // namespace

TEST_F(CpuLabel, FigureTextColourAndWidth) {
    const QColor green(13, 167, 75), orange(245, 166, 34), red(226, 45, 43);
    struct Row {
        double figure;
        const char* text;
        QColor colour;
        int width;
    } rows[] = {
        {-5, "CPU: 0%", green, 64},    {0, "CPU: 0%", green, 64},
        {9, "CPU: 9%", green, 64},     {9.5, "CPU: 10%", green, 71},
        {12.1, "CPU: 13%", green, 71}, {79.9, "CPU: 80%", green, 71},
        {80, "CPU: 80%", orange, 71},  {89.99, "CPU: 90%", orange, 71},
        {90, "CPU: 90%", red, 71},     {99, "CPU: 99%", red, 71},
        {99.2, "CPU: 100%", red, 79},  {150, "CPU: 100%", red, 79},
    };
    for (const Row& r : rows) {
        label->setText(r.figure);
        EXPECT_EQ(label->text(), QString::fromLatin1(r.text)) << r.figure;
        EXPECT_EQ(label->palette().color(QPalette::WindowText), r.colour) << r.figure;
        // The designed width, or the text's where this font draws it wider.
        const QMargins m = label->contentsMargins();
        const int text = label->fontMetrics().horizontalAdvance(label->text()) + m.left() + m.right();
        EXPECT_EQ(label->width(), qMax(r.width, text)) << r.figure;
    }
}

// A font wider than the designed one widens the pill: the whole text fits
// inside its margins, never cut at the left.
TEST_F(CpuLabel, AWiderFontWidensThePillToItsText) {
    label->setStyleSheet(QStringLiteral(
        "QLabel{background-color:rgba(255,255,255,0.1);border-radius:12px;font-size:20px;}"));
    for (double figure : {5.0, 55.0, 100.0}) {
        label->setText(figure);
        const QMargins m = label->contentsMargins();
        EXPECT_GE(label->width(),
                  label->fontMetrics().horizontalAdvance(label->text()) + m.left() + m.right())
            << figure;
        EXPECT_GE(label->width(), figure <= 9 ? 64 : 71) << figure;
    }
}

// A window closes on its fifteenth sample, and only then are the average stored and the toast
// made.
TEST_F(CpuLabel, FifteenHighSamplesStoreTheAverageAndWarnOnce) {
    feed(95, 14);
    EXPECT_FALSE(storedAverage().isValid());
    EXPECT_EQ(visibleToasts(host.get()), 0);
    feed(95, 1);
    EXPECT_EQ(storedAverage().toInt(), 95);
    EXPECT_EQ(label->averageMax(), 95);
    EXPECT_EQ(visibleToasts(host.get()), 1);

    // Ten skipped, fifteen counted: a second high window within 1800 s.
    now += 1800;
    feed(95, 25);
    // This window closes exactly 1800 s after the toast; the wait must be longer than that.
    EXPECT_EQ(host->findChildren<CToastMessage*>().size(), 1);
    // The next one, more than 1800 s after the toast, warns again.
    now += 1;
    feed(95, 25);
    EXPECT_EQ(host->findChildren<CToastMessage*>().size(), 2);
}

TEST_F(CpuLabel, NoToastWithoutTheVirtualBackgroundOrForAStudent) {
    struct Row {
        bool background;
        const char* role;
    } rows[] = {{false, "TEACHER"}, {true, "STUDENT"}};
    for (const Row& r : rows) {
        CKtVoCore::instance()->m_appConfig.virtualBackgroundEnabled = r.background;
        CKtVoCore::instance()->m_loginInfo.selfUser.role = QLatin1String(r.role);
        CPUUsageLabel fresh;
        fresh.useExternalData(true);
        for (int i = 0; i < 15; ++i) fresh.setText(99);
        EXPECT_EQ(host->findChildren<CToastMessage*>().size(), 0) << r.role;
        // Shows that the window did close, so the missing toast comes from the role or the setting
        // and not from too few samples.
        EXPECT_EQ(fresh.averageMax(), 99);
    }
}

// 50 samples would be more than enough for a window if those below 1 counted.
TEST_F(CpuLabel, SamplesBelowOnePercentCloseNoWindow) {
    feed(0.5, 40);
    feed(0, 10);
    EXPECT_FALSE(storedAverage().isValid());
    EXPECT_EQ(label->averageMax(), 0);
}

// Writes fall on windows 1, 10 and 19. The first window takes 15 samples and each later one 25,
// ten skipped and fifteen counted.
TEST_F(CpuLabel, WritesAfterTheFirstAndEveryNinthWindow) {
    // Window 1 (50) is written; windows 2..9 rise but are not; window 10 is.
    feed(50, 15);
    EXPECT_EQ(storedAverage().toInt(), 50);
    for (int window = 2; window <= 9; ++window) feed(60, 25);
    EXPECT_EQ(label->averageMax(), 60);
    EXPECT_EQ(storedAverage().toInt(), 50);
    feed(60, 25);
    EXPECT_EQ(storedAverage().toInt(), 60);
    // The count starts again at 1: windows 11..18 rise unwritten, window 19 is.
    for (int window = 11; window <= 18; ++window) {
        // Gives 71 to 78, a new highest average in each window, so an unchanged stored value means
        // the write was held back.
        feed(60 + window, 25);
        EXPECT_EQ(storedAverage().toInt(), 60) << "window " << window;
    }
    feed(80, 25);
    EXPECT_EQ(storedAverage().toInt(), 80);
}

// calcThread() is null while the label takes outside figures. Hiding stops the thread and its
// timer, and showing starts them again. Both take effect some time after the call, hence the
// waits.
TEST_F(CpuLabel, ExternalDataMeansNoSamplerEvenWhenShownAgain) {
    EXPECT_EQ(label->calcThread(), nullptr);
    label->show();
    label->hide();
    label->show();
    EXPECT_EQ(label->calcThread(), nullptr);
    label->useExternalData(false);
    ASSERT_NE(label->calcThread(), nullptr);
    EXPECT_TRUE(WidgetTest::waitUntil(
        [&] { return label->calcThread()->sampleTimer()->isActive(); }, 5000));
    EXPECT_EQ(label->calcThread()->sampleTimer()->interval(), 2000);
    label->hide();
    EXPECT_TRUE(WidgetTest::waitUntil([&] { return !label->calcThread()->isRunning(); }, 5000));
    EXPECT_FALSE(label->calcThread()->sampleTimer()->isActive());
    label->show();
    EXPECT_TRUE(WidgetTest::waitUntil(
        [&] { return label->calcThread()->sampleTimer()->isActive(); }, 5000));
    // Shown again straight after a hide: sampling comes back all the same.
    label->hide();
    label->show();
    label->show();
    EXPECT_TRUE(WidgetTest::waitUntil(
        [&] { return label->calcThread()->sampleTimer()->isActive(); }, 5000));
    EXPECT_TRUE(label->calcThread()->isRunning());
    label->useExternalData(true);
    EXPECT_EQ(label->calcThread(), nullptr);
}

namespace {

// The previous times and the stat path are shared by the whole process, so both are reset to keep
// one test's figures out of the next.
class CalcThreadSample : public ::testing::Test {
protected:
    void SetUp() override { CCalcThread::resetPreviousTimes(); }
    void TearDown() override {
        KtVoPlatform::SysInfo::setProcStatFile(QString());
        CCalcThread::resetPreviousTimes();
    }
    // An ASSERT here leaves only this function, not the test. The file is closed, and so written
    // out, before the sampler is pointed at it.
    void stat(const char* text) {
        const QString path = KtVoTest::tempRoot() + QStringLiteral("/stat");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        KtVoPlatform::SysInfo::setProcStatFile(path);
    }
};

}  // namespace

TEST_F(CalcThreadSample, LoadFromTheDifferencesAndNoneWithoutTime) {
    CCalcThread sampler(2000);
    QSignalSpy rates(&sampler, &CCalcThread::sigSendCPUUsageRate);
    // user nice system idle iowait irq softirq steal
    stat("cpu  100 0 100 700 100 0 0 0\n");
    // Idle and iowait together are 800 of the 1000, which leaves 20 % busy.
    sampler.calcCPUUsageRate();  // from boot: busy 200 of 1000
    ASSERT_EQ(rates.size(), 1);
    EXPECT_DOUBLE_EQ(rates[0][0].toDouble(), 20.0);

    // The total has grown by 0, which cannot serve as a divisor, so the call has to send nothing.
    sampler.calcCPUUsageRate();  // no time passed: no sample
    EXPECT_EQ(rates.size(), 1);

    // Nice counts as user, irq and softirq as kernel, and iowait as idle. The total grows by 160,
    // of which 100 is busy: 62.5 %.
    stat("cpu  130 10 150 750 110 5 5 0\n");  // +40 user, +60 kernel, +60 idle
    sampler.calcCPUUsageRate();
    ASSERT_EQ(rates.size(), 2);
    EXPECT_NEAR(rates[1][0].toDouble(), 100.0 * 100 / 160, 1e-9);

    // Samplers share the previous times.
    CCalcThread other(2000);
    QSignalSpy otherRates(&other, &CCalcThread::sigSendCPUUsageRate);
    // With previous times of its own this sampler would have sent 300 / 1160, about 25.9 %.
    other.calcCPUUsageRate();
    EXPECT_EQ(otherRates.size(), 0);
}

// The file has no cpu line, so there are no times to read, and the sampler sends nothing rather
// than 0.
TEST_F(CalcThreadSample, UnreadableTimesGiveNoSample) {
    stat("intr 1 2 3\n");
    CCalcThread sampler(2000);
    QSignalSpy rates(&sampler, &CCalcThread::sigSendCPUUsageRate);
    sampler.calcCPUUsageRate();
    EXPECT_EQ(rates.size(), 0);
}

TEST_F(CalcThreadSample, LabelShowsTheSamplersFigure) {
    stat("cpu  400 0 100 400 100 0 0 0\n");  // 50 % since boot
    CPUUsageLabel label;
    ASSERT_NE(label.calcThread(), nullptr);
    // Called directly on the test's thread, and the text is read straight after, so the figure has
    // to reach the label within the call.
    label.calcThread()->calcCPUUsageRate();
    EXPECT_EQ(label.text(), QStringLiteral("CPU: 50%"));
}
