// The help centre's device info page and its rows: the rows' states, the
// seven checks against the work-order requirement, the online-help button,
// the outcome event, one whole run over the real samplers, pings and update
// check, and a second run while a slow ping of the first is still out.
#include "helptest.h"

#include "helpchecks.h"
#include "widgettest.h"

#include <QElapsedTimer>
#include <QMovie>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTimer>

#include <functional>
#include <limits>
#include <vector>

namespace {

using namespace DeviceCheckTest;
using Feed = std::function<void(FormDeviceInfo&)>;

// Each helper wraps one call of a page slot in a Feed, so a table or a loop can hold figures from
// different sources and apply them to whichever page is open. The text is captured as a bare
// pointer and read when the feed runs, so it must outlive the Feed; string literals do.
Feed cpu(const char* text) {
    return [=](FormDeviceInfo& p) { p.onUpdateCPUInfo(QString::fromLatin1(text)); };
}
Feed memory(const char* text) {
    return [=](FormDeviceInfo& p) { p.onUpdateMemInfo(QString::fromLatin1(text)); };
}
Feed net(double ms) {
    return [=](FormDeviceInfo& p) { p.getNetworkDelay(ms); };
}
Feed serviceDelay(double ms) {
    return [=](FormDeviceInfo& p) { p.getServiceDelay(ms); };
}
// One flag sets both arguments, which are always opposites here: update(true) calls the slot with
// (true, false), update(false) with (false, true).
Feed update(bool found) {
    return [=](FormDeviceInfo& p) { p.onCheckUpdateResult(found, !found); };
}

// The row texts below are compared whole with the tip a row shows, so a change of wording on the
// page has to be made here as well, letter for letter.
const char kCpuOk[] = "your CPU is ok, goto lesson";
const char kCpuAdvice[] = "Please close other applications or change to a better device.";
const char kMemOk[] = "your memory is good, goto lesson";
const char kMemAdvice[] = "Please close other applications, or reopen the application.";
// Expected on the service row as well as the network row when the delay is within its limit; the
// two rows differ in their advice for a Bad one.
const char kNetOk[] = "your nerwork is good, goto lesson";
const char kNetAdvice[] = "Please turn off other devices.";
const char kServiceAdvice[] = "Please check the network.";
const char kVersionOk[] = "your exe version normal.";
const char kVersionAdvice[] = "Your current client version is lower, please update.";

// What one row should look like after one feed. The strings are bare pointers, so text built at
// run time needs an owner that outlives the entry. Tests that let the page fill its own rows leave
// the feed empty; calling an empty std::function throws, so such entries go to expectShown()
// alone.
struct Shown {
    const char* what;
    HelpRow row;
    Feed feed;
    const char* value;
    const char* verdict;
    bool good;
    const char* tip;
};

// Checks the five parts of a row's state with non-fatal expectations, so one wrong row reports all
// its differences and the rest of a table still runs. The config and what texts are there to name
// the case in a failure message.
void expectShown(const FormDeviceInfo& page, const Shown& s, const char* config) {
    const RowState state = rowState(*HelpAccess::rows(page).at(s.row));
    const std::string where = std::string(config) + ": " + s.what;
    // The expected texts are decoded as UTF-8 rather than Latin-1 because one configured
    // suggestion is Chinese.
    EXPECT_EQ(state.value, QString::fromUtf8(s.value)) << where;
    EXPECT_EQ(state.verdict, QString::fromUtf8(s.verdict)) << where;
    EXPECT_EQ(state.good, s.good) << where;
    EXPECT_EQ(state.tip, QString::fromUtf8(s.tip)) << where;
    EXPECT_FALSE(state.loading) << where;
}

// ---- The row -------------------------------------------------------------------------

TEST(HelpListItem, LoadingStopsAndStartsAgain) {
    CHelpListItem row(QStringLiteral("CPU Utilization"));
    EXPECT_GE(row.minimumWidth(), 500);
    EXPECT_EQ(row.minimumHeight(), 45);
    EXPECT_EQ(row.maximumHeight(), 45);
    EXPECT_EQ(row.findChild<QLabel*>(QStringLiteral("name_label"))->text(), "CPU Utilization");
    CLoadingLabel* loading = HelpAccess::loading(row);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->movieFile(), ":/res/images/device_detect/loading.gif");
    ASSERT_NE(loading->animation(), nullptr);
    // Nothing has called startLoading() yet: a new row is loading from its construction.
    EXPECT_EQ(loading->animation()->state(), QMovie::Running);
    row.setIcon(QStringLiteral(":/res/images/help_center/test_cpu.png"));
    EXPECT_EQ(HelpAccess::icon(row)->styleSheet(),
              "QLabel#icon_label{border-image:url(:/res/images/help_center/test_cpu.png);}");

    // No argument is a good stop.
    row.stopLoading();
    // The outcome is read from the label's style sheet, which names the picture: ok.png after a
    // good stop, error.png after stopLoading(false).
    EXPECT_TRUE(loading->styleSheet().contains("ok.png"));
    // isVisibleTo() asks whether the label would show if the row did, so the check works although
    // the row itself is never shown.
    EXPECT_FALSE(loading->isVisibleTo(&row));
    row.stopLoading(false);
    EXPECT_TRUE(loading->styleSheet().contains("error.png"));

    // Fills every text and turns the flag to Bad, so that the startLoading() below has something
    // to clear in each of them.
    row.setValueText(QStringLiteral("93.10%"));
    row.setResultText(QStringLiteral("Bad"));
    row.setTipText(QStringLiteral("<b>advice</b>"));
    row.setGood(false);
    RowState s = rowState(row);
    EXPECT_FALSE(s.good);
    // The flag is also kept as a dynamic property named "good" on the result label, and the two
    // must change together.
    EXPECT_FALSE(HelpAccess::result(row)->property("good").toBool());
    // Text from outside never reads as markup.
    EXPECT_EQ(HelpAccess::tip(row)->textFormat(), Qt::PlainText);

    row.startLoading();
    s = rowState(row);
    EXPECT_TRUE(s.value.isEmpty() && s.verdict.isEmpty() && s.tip.isEmpty());
    // Loading resets the flag to good, so a Bad from the previous check does not colour the next
    // one before its figure arrives.
    EXPECT_TRUE(s.good);
    EXPECT_TRUE(HelpAccess::result(row)->property("good").toBool());
    EXPECT_TRUE(s.loading);
    EXPECT_EQ(loading->animation()->state(), QMovie::Running);
}

// ---- The rule of each check ----------------------------------------------------------

class HelpChecksRules : public HelpFixture {};

// Pins how a configured limit is read: a whole number above 0 that fits an int is taken, anything
// else gives the caller's default. An absent, empty or "0" entry falls back silently, while a
// malformed one ("80.5", "-5", "abc", or a number too large) is also logged. 2147483647 is the
// largest int and is still accepted.
TEST_F(HelpChecksRules, ThresholdTextsAndTheirDefaults) {
    struct Row {
        const char* text;  // null: no entry
        int expected;
        bool logged;
    } rows[] = {
        {nullptr, 350, false},      {"", 350, false},          {"120", 120, false},
        {"0", 350, false},          {"80.5", 350, true},       {"-5", 350, true},
        {"99999999999", 350, true}, {"abc", 350, true},        {"2147483647", 2147483647, false},
    };
    for (const Row& r : rows) {
        // The first of the pair is the limit and the second the advice text. A null text pointer
        // becomes a null QString, which stands for a missing entry.
        setRequirement({{"netDelay", {r.text ? QString::fromLatin1(r.text) : QString(), QString()}}});
        // A fresh capture for each row, started after the requirement is set, so a message from an
        // earlier row cannot satisfy this one.
        LogCapture log;
        EXPECT_EQ(HelpChecks::threshold(QStringLiteral("netDelay"), 350), r.expected)
            << (r.text ? r.text : "(none)");
        EXPECT_EQ(log.contains("threshold"), r.logged) << (r.text ? r.text : "(none)");
    }
    // The CPU limit stays 0 when not configured: any load above 0 is Bad.
    setRequirement({});
    // A figure equal to the limit passes, so 0.00 against 0 is Good and 0.01 is the first Bad one.
    EXPECT_TRUE(HelpChecks::cpuUtility(QStringLiteral("0.00")));
    EXPECT_FALSE(HelpChecks::cpuUtility(QStringLiteral("0.01")));
    // Texts that hold no usable figure must fail. "nan" and "inf" are in the list because common
    // number parsers accept them as numbers, so a check for a failed conversion alone might let
    // them by.
    for (const char* text : {"abc", "", "nan", "inf"}) {
        EXPECT_FALSE(HelpChecks::cpuUtility(QString::fromLatin1(text))) << text;
        EXPECT_FALSE(HelpChecks::memoryOccupancy(QString::fromLatin1(text))) << text;
    }
    // Every ordered comparison with NaN is false. A rule written as "Bad when above the limit"
    // would pass it, so the rule has to ask for "at or below the limit" or test for NaN itself.
    EXPECT_FALSE(HelpChecks::netDelay(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(HelpChecks::systemVersion());
    // The argument tells whether an update was found, so true is the failing case.
    EXPECT_TRUE(HelpChecks::clientVersion(false));
    EXPECT_FALSE(HelpChecks::clientVersion(true));
}

TEST_F(HelpChecksRules, PingTargetsFromTheProgramSettingsOrTheDefaults) {
    EXPECT_EQ(HelpChecks::webHost(), webHost());
    // A host that is set is used as it stands; the null strings further down bring the fallback
    // into play.
    setProgramSetting(QStringLiteral("network_url/help_service_host"), QStringLiteral("svc.test"));
    EXPECT_EQ(HelpChecks::serviceHost(), "svc.test");
    // Unset: the network detection's public host and the service address's host.
    setProgramSetting(QStringLiteral("network_url/help_web_host"), QString());
    setProgramSetting(QStringLiteral("network_url/help_service_host"), QString());
    EXPECT_EQ(HelpChecks::webHost(), "127.0.0.1");
    EXPECT_EQ(HelpChecks::serviceHost(), "127.0.0.1");
}

// ---- The page ------------------------------------------------------------------------

class HelpDeviceInfo : public HelpFixture {
protected:
    // A run whose sources are held still after its first two verdicts.
    FormDeviceInfo* heldRun() {
        FormDeviceInfo* page = openDeviceInfo();
        page->startCheck();
        // An EXPECT and not an ASSERT, since GoogleTest's fatal assertions can be used only in
        // functions that return void. A run that failed to start is reported here and the caller
        // goes on with the page.
        EXPECT_TRUE(waitRunStarted(*page));
        // Has to follow the wait: the microphone and system verdicts are in by then, and from here
        // on the other rows change through the figures a test feeds, not through live samples.
        HelpAccess::holdStill(*page);
        return page;
    }
};

TEST_F(HelpDeviceInfo, RowsByConfigurationAndFigure) {
    // Three limits that cannot be used as an int. The rows that go with them expect the same
    // results as with no limit configured: 0 for the CPU, 40 for memory and 350 ms for both
    // delays.
    const QPair<QString, QString> fraction{"80.5", ""};
    const QPair<QString, QString> negative{"-5", ""};
    const QPair<QString, QString> huge{"99999999999", ""};
    struct Config {
        const char* what;
        QMap<QString, QPair<QString, QString>> requirement;
        std::vector<Shown> rows;
    };
    // Each configuration pairs a requirement with figures on both sides of its limits. With no
    // limits, 350 ms is Good and 351 ms Bad; with a service limit of 200, 200 is Good and 200.5
    // Bad, so the fraction counts. Delays are shown with six significant digits, which turns
    // 23.456789 into "23.4568ms", while CPU and memory texts are shown as fed with a unit added. A
    // configured suggestion replaces the built-in advice on a Bad row; a Good row keeps its own
    // text.
    const std::vector<Config> configs = {
        {"none",
         {},
         {
             {"any load is Bad", CpuRow, cpu("12.50"), "12.50%", "Bad", false, kCpuAdvice},
             {"no-number load", CpuRow, cpu("abc"), "abc%", "Bad", false, kCpuAdvice},
             {"350 ms", NetRow, net(350), "350ms", "Good", true, kNetOk},
             {"351 ms", NetRow, net(351), "351ms", "Bad", false, kNetAdvice},
             {"six digits", NetRow, net(23.456789), "23.4568ms", "Good", true, kNetOk},
             {"service 350 ms", ServiceRow, serviceDelay(350), "350ms", "Good", true, kNetOk},
             {"service 351 ms", ServiceRow, serviceDelay(351), "351ms", "Bad", false, kServiceAdvice},
             {"no ping reply", ServiceRow, serviceDelay(800), "800ms", "Bad", false, kServiceAdvice},
             {"39.99 GiB", MemRow, memory("39.99"), "39.99G", "Good", true, kMemOk},
             {"40.00 GiB", MemRow, memory("40.00"), "40.00G", "Good", true, kMemOk},
             {"40.01 GiB", MemRow, memory("40.01"), "40.01G", "Bad", false, kMemAdvice},
             {"no-number memory", MemRow, memory("abc"), "abcG", "Bad", false, kMemAdvice},
             {"update found", VersionRow, update(true), "1.1.12", "Bad", false, kVersionAdvice},
             {"no update", VersionRow, update(false), "1.1.12", "Good", true, kVersionOk},
         }},
        {"thresholds",
         {{"cpuUtility", {"80", ""}},
          {"memoryOccupancy", {"8", ""}},
          {"netDelay", {"100", ""}},
          {"serverDelay", {"200", QString()}}},
         {
             {"load at the limit", CpuRow, cpu("80.00"), "80.00%", "Good", true, kCpuOk},
             {"load above it", CpuRow, cpu("80.01"), "80.01%", "Bad", false, kCpuAdvice},
             {"memory at the limit", MemRow, memory("8.00"), "8.00G", "Good", true, kMemOk},
             {"memory above it", MemRow, memory("8.01"), "8.01G", "Bad", false, kMemAdvice},
             {"delay at the limit", NetRow, net(100), "100ms", "Good", true, kNetOk},
             {"delay above it", NetRow, net(101), "101ms", "Bad", false, kNetAdvice},
             {"service at the limit", ServiceRow, serviceDelay(200), "200ms", "Good", true, kNetOk},
             {"service above it", ServiceRow, serviceDelay(200.5), "200.5ms", "Bad", false,
              kServiceAdvice},
         }},
        {"80.5",
         {{"cpuUtility", fraction}, {"memoryOccupancy", fraction}, {"netDelay", fraction},
          {"serverDelay", fraction}},
         {
             {"load", CpuRow, cpu("0.01"), "0.01%", "Bad", false, kCpuAdvice},
             {"40.00 GiB", MemRow, memory("40.00"), "40.00G", "Good", true, kMemOk},
             {"40.01 GiB", MemRow, memory("40.01"), "40.01G", "Bad", false, kMemAdvice},
             {"350 ms", NetRow, net(350), "350ms", "Good", true, kNetOk},
             {"351 ms", ServiceRow, serviceDelay(351), "351ms", "Bad", false, kServiceAdvice},
         }},
        {"-5",
         {{"cpuUtility", negative}, {"memoryOccupancy", negative}, {"netDelay", negative},
          {"serverDelay", negative}},
         {
             {"load", CpuRow, cpu("0.01"), "0.01%", "Bad", false, kCpuAdvice},
             {"40.00 GiB", MemRow, memory("40.00"), "40.00G", "Good", true, kMemOk},
             {"350 ms", NetRow, net(350), "350ms", "Good", true, kNetOk},
             {"351 ms", NetRow, net(351), "351ms", "Bad", false, kNetAdvice},
         }},
        {"beyond int",
         {{"memoryOccupancy", huge}, {"serverDelay", huge}},
         {
             {"40.01 GiB", MemRow, memory("40.01"), "40.01G", "Bad", false, kMemAdvice},
             {"351 ms", ServiceRow, serviceDelay(351), "351ms", "Bad", false, kServiceAdvice},
         }},
        {"suggestions",
         {{"cpuUtility", {QString(), "关闭其他程序"}},
          {"memoryOccupancy", {QString(), "mem advice"}},
          {"netDelay", {QString(), "net advice"}},
          {"serverDelay", {QString(), "<img src=x>"}},
          {"cltVersion", {QString(), "update advice"}}},
         {
             {"load", CpuRow, cpu("1.00"), "1.00%", "Bad", false, "关闭其他程序"},
             {"memory", MemRow, memory("40.01"), "40.01G", "Bad", false, "mem advice"},
             {"delay", NetRow, net(351), "351ms", "Bad", false, "net advice"},
             {"good delay", NetRow, net(20), "20ms", "Good", true, kNetOk},
             {"service", ServiceRow, serviceDelay(351), "351ms", "Bad", false, "<img src=x>"},
             {"update found", VersionRow, update(true), "1.1.12", "Bad", false, "update advice"},
             {"no update", VersionRow, update(false), "1.1.12", "Good", true, kVersionOk},
         }},
    };
    for (const Config& c : configs) {
        // Set before the page is opened, so the whole run sees one requirement. Each configuration
        // gets its own page and no verdict carries over.
        setRequirement(c.requirement);
        FormDeviceInfo* page = heldRun();
        for (const Shown& s : c.rows) {
            // Entries of one configuration share a page, so several feeds may hit the same row in
            // turn. Each is checked before the next, and the later one must replace value,
            // verdict, flag and tip.
            s.feed(*page);
            expectShown(*page, s, c.what);
            // The figure kept is the value shown; the version keeps none.
            const QString key = QStringList{"cpuUtility", "memoryOccupancy", "netDelay",
                                            "serverDelay", "MICRO", "sysVersion",
                                            "cltVersion"}.at(s.row);
            // For the version row the expected value is a null string, which is also what value()
            // returns for a key that is not there.
            EXPECT_EQ(HelpAccess::figures(*page).value(key),
                      s.row == VersionRow ? QString() : QString::fromUtf8(s.value))
                << c.what << ": " << s.what;
        }
    }
}

TEST_F(HelpDeviceInfo, MicrophoneAndSystemRowsComeAtOnce) {
    FormDeviceInfo* page = openDeviceInfo();
    // Rows of a page that has not started a run are loading already.
    for (CHelpListItem* row : HelpAccess::rows(*page)) EXPECT_TRUE(rowState(*row).loading);
    page->startCheck();
    ASSERT_TRUE(waitRunStarted(*page));
    // Stops the other sources before the rows are read; otherwise a fast sample could finish a row
    // that is expected to be loading below.
    HelpAccess::holdStill(*page);
    expectShown(*page,
                {"microphone", MicRow, {}, "Desk Microphone", "Good", true,
                 "your microphone is good, goto lesson"},
                "devices");
    // Shown keeps only a pointer, so the converted name is held in a local variable for as long as
    // the entry uses it.
    const QByteArray product = QSysInfo::prettyProductName().toUtf8();
    expectShown(*page,
                {"system", OsRow, {}, product.constData(), "Good", true,
                 "your system version normal."},
                "devices");
    // The rest still load.
    for (HelpRow r : {CpuRow, MemRow, NetRow, ServiceRow, VersionRow})
        EXPECT_TRUE(rowState(*HelpAccess::rows(*page).at(r)).loading) << r;

    // Without a microphone the verdict word stands as the value.
    ASSERT_TRUE(dropMicrophones());
    // The same page is started again rather than a new one opened, which shows that a run looks
    // the devices up afresh.
    page->startCheck();
    ASSERT_TRUE(waitRunStarted(*page));
    HelpAccess::holdStill(*page);
    // The word moves to the value and the verdict text stays empty, unlike the other failing rows,
    // which show a figure and "Bad" beside it.
    expectShown(*page,
                {"no microphone", MicRow, {}, "Bad", "", false,
                 "your microphone connection is not good. Please try again."},
                "devices");
    // The word is also kept as the microphone's figure; the outcome event reports it as the "mic"
    // parameter.
    EXPECT_EQ(HelpAccess::figures(*page).value("MICRO"), "Bad");
    EXPECT_FALSE(HelpAccess::verdicts(*page).value("MICRO"));
}

// Teacher and tutor get the online-help button, the student a back button instead. The button
// unlocks on the number of verdicts, not on their result.
TEST_F(HelpDeviceInfo, OnlineHelpWaitsForTheSeventhVerdict) {
    for (Role role : {Role::Teacher, Role::Tutor}) {
        SCOPED_TRACE(roleName(role));
        setRole(role);
        FormDeviceInfo* page = openDeviceInfo();
        QPushButton* online = HelpAccess::onlineHelp(*page);
        ASSERT_NE(online, nullptr);
        EXPECT_EQ(online->text(), "Online");
        EXPECT_FALSE(page->findChild<QPushButton*>(QStringLiteral("back_button"))->isVisibleTo(page));
        EXPECT_FALSE(online->isEnabled());
        EXPECT_EQ(online->cursor().shape(), Qt::ForbiddenCursor);
        page->startCheck();
        ASSERT_TRUE(waitRunStarted(*page));
        HelpAccess::holdStill(*page);
        // These four, with the microphone and system verdicts already in, make six. The button and
        // its cursor are checked after each one, so unlocking at any earlier count is caught.
        for (const Feed& f : {cpu("0.00"), memory("8.00"), net(20), serviceDelay(30)}) {
            f(*page);
            EXPECT_FALSE(online->isEnabled());
            EXPECT_EQ(online->cursor().shape(), Qt::ForbiddenCursor);
        }
        EXPECT_EQ(HelpAccess::verdicts(*page).size(), 6);
        // The version verdict is the seventh and unlocks the button within the same call, with no
        // event loop run in between.
        update(false)(*page);
        EXPECT_TRUE(online->isEnabled());
        EXPECT_EQ(online->cursor().shape(), Qt::PointingHandCursor);
        // A new run starts locked again.
        page->startCheck();
        // Checked straight after startCheck() returns: the lock must not wait for the new run's
        // first verdict.
        EXPECT_FALSE(online->isEnabled());
        EXPECT_EQ(online->cursor().shape(), Qt::ForbiddenCursor);
        ASSERT_TRUE(waitRunStarted(*page));
    }

    setRole(Role::Student);
    FormDeviceInfo* page = openDeviceInfo();
    // For a student the button is not created at all, rather than hidden, so code that uses it has
    // to allow for null.
    EXPECT_EQ(HelpAccess::onlineHelp(*page), nullptr);
    EXPECT_EQ(page->findChild<QPushButton*>(QStringLiteral("online_help")), nullptr);
    EXPECT_TRUE(page->findChild<QPushButton*>(QStringLiteral("back_button"))->isVisibleTo(page));
    // Only the page's direct children are searched, so a label of the same name deeper in a row
    // cannot be picked up instead.
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("tip_label"), Qt::FindDirectChildrenOnly)
                  ->text(),
              "You can also try to re-enter the classroom");
}

// The signals carry one bool, true as long as no recorded verdict is a failure. With nothing
// recorded it is therefore true as well, as the first of the three back clicks shows.
TEST_F(HelpDeviceInfo, ClicksCarryWhetherEveryVerdictPassed) {
    setRole(Role::Student);
    FormDeviceInfo* page = openDeviceInfo();
    QSignalSpy back(page, &FormDeviceInfo::sigGotoCommonQuestion);
    QSignalSpy closed(page, &FormDeviceInfo::sigClose);
    auto* backButton = page->findChild<QPushButton*>(QStringLiteral("back_button"));
    backButton->click();
    page->startCheck();
    ASSERT_TRUE(waitRunStarted(*page));
    HelpAccess::holdStill(*page);
    backButton->click();
    cpu("99.00")(*page);
    backButton->click();
    page->findChild<QPushButton*>(QStringLiteral("close_button"))->click();
    ASSERT_EQ(back.count(), 3);
    EXPECT_TRUE(back.at(0).at(0).toBool()) << "before any verdict";
    EXPECT_TRUE(back.at(1).at(0).toBool()) << "microphone and system passed";
    EXPECT_FALSE(back.at(2).at(0).toBool()) << "after a Bad one";
    EXPECT_EQ(closed.count(), 1);

    setRole(Role::Teacher);
    page = openDeviceInfo();
    QSignalSpy online(page, &FormDeviceInfo::sigGotoOnlineHelp);
    page->startCheck();
    ASSERT_TRUE(waitRunStarted(*page));
    HelpAccess::holdStill(*page);
    // Set while the run is already under way but before the CPU figure is fed. Under the unset
    // limit of 0 the 10.00 would be Bad, and the first click would carry false.
    setRequirement({{"cpuUtility", {"80", ""}}});
    for (const Feed& f : {cpu("10.00"), memory("8.00"), net(20), serviceDelay(30), update(false)})
        f(*page);
    HelpAccess::onlineHelp(*page)->click();
    // A figure that arrives after the seventh verdict replaces the earlier one for its key: 20 ms
    // was Good, 351 ms is above the default 350. The count stays at seven, so the button can still
    // be clicked, and the second signal carries false.
    net(351)(*page);
    HelpAccess::onlineHelp(*page)->click();
    ASSERT_EQ(online.count(), 2);
    EXPECT_TRUE(online.at(0).at(0).toBool());
    EXPECT_FALSE(online.at(1).at(0).toBool());
}

// The event goes out once, when the seventh verdict arrives, and its name depends on whether all
// seven passed. In the second row the fed figures are the same good ones, so the missing
// microphone alone turns the pass into a failure.
TEST_F(HelpDeviceInfo, TheOutcomeIsTrackedAtTheSeventhVerdict) {
    const QString product = QSysInfo::prettyProductName();
    struct Row {
        const char* what;
        Role role;
        bool microphone;
        const char* event;
        QMap<QString, QString> params;
    } rows[] = {
        {"all well",
         Role::Teacher,
         true,
         "tdtestpass",
         {{"cpu", "50.00%"},
          {"mem", "8.00G"},
          {"net", "20ms"},
          {"service", "30ms"},
          {"mic", "Desk Microphone"},
          {"os", product}}},
        {"a student without a microphone",
         Role::Student,
         false,
         "tdtestfailure",
         {{"cpu", "50.00%"},
          {"mem", "8.00G"},
          {"net", "20ms"},
          {"service", "30ms"},
          {"mic", "Bad"},
          {"os", product}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        setRole(r.role);
        // Done before the page is opened and the run started, because the microphone is looked up
        // at the start of the run.
        if (!r.microphone) ASSERT_TRUE(dropMicrophones());
        setRequirement({{"cpuUtility", {"80", ""}}});
        FormDeviceInfo* page = openDeviceInfo();
        page->startCheck();
        ASSERT_TRUE(waitRunStarted(*page));
        HelpAccess::holdStill(*page);
        // Drops whatever was recorded while the page opened and the run started, so the counts
        // below belong to the verdicts alone.
        takeTrackEvents();
        for (const Feed& f : {cpu("50.00"), memory("8.00"), net(20), serviceDelay(30)}) f(*page);
        EXPECT_TRUE(takeTrackEvents().isEmpty()) << "six verdicts";
        update(false)(*page);
        const QList<TrackEvent> events = takeTrackEvents();
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events.first().eid(), r.event);
        EXPECT_EQ(events.first().detail().event_large_type, "0090");
        // No parameter for the version: none of its figure is kept.
        EXPECT_EQ(events.first().params(), r.params);
        // Puts the synthetic devices back, since the next row may need the microphone this one
        // dropped.
        ASSERT_TRUE(AgoraTest::useDevices(QString::fromLatin1(kSyntheticDevices)));
    }
}

// The samplers over the platform's files, the fake ping program, the update
// service and the synthetic devices, with nothing held.
TEST_F(HelpDeviceInfo, AWholeRunOverTheRealSources) {
    useSamplerFiles();
    // One host answers and the other does not, so both outcomes of a ping pass through the real
    // path: 23.4 ms is shown as it is, and a lost ping counts as 800 ms, which is above the limit.
    ping->reply(webHost(), QStringLiteral("time=23.4 ms"));
    ping->lost(serviceHost());
    answerUpdate(Update::Found);
    setRequirement({{"cpuUtility", {"80", ""}}});

    FormDeviceInfo* page = openDeviceInfo();
    page->startCheck();
    ASSERT_TRUE(waitRunStarted(*page));
    // The sources finish in no fixed order, so the test waits for the count of verdicts. On a
    // timeout the message lists the keys that did arrive, and the missing one is the check that
    // hung.
    ASSERT_TRUE(waitFor([&] { return HelpAccess::verdicts(*page).size() == 7; }, scaled(15000)))
        << HelpAccess::verdicts(*page).keys().join(',').toStdString();
    // The array below keeps the pointer beyond its own statement, so the bytes must belong to a
    // named variable; a temporary would be gone before the loop reads them.
    const QByteArray product = QSysInfo::prettyProductName().toUtf8();
    const Shown expected[] = {
        {"cpu", CpuRow, {}, "40.00%", "Good", true, kCpuOk},
        {"memory", MemRow, {}, "1.50G", "Good", true, kMemOk},
        {"web host", NetRow, {}, "23.4ms", "Good", true, kNetOk},
        {"service host, no reply", ServiceRow, {}, "800ms", "Bad", false, kServiceAdvice},
        {"microphone", MicRow, {}, "Desk Microphone", "Good", true,
         "your microphone is good, goto lesson"},
        {"system", OsRow, {}, product.constData(), "Good", true, "your system version normal."},
        {"version", VersionRow, {}, "1.1.12", "Bad", false, kVersionAdvice},
    };
    for (const Shown& s : expected) expectShown(*page, s, "whole run");
    // Enabled although the service and version rows are Bad, since all seven verdicts are in.
    EXPECT_TRUE(HelpAccess::onlineHelp(*page)->isEnabled());
    const QStringList hosts = ping->calledHosts();
    EXPECT_TRUE(hosts.contains(webHost()) && hosts.contains(serviceHost())) << hosts.join(' ').toStdString();
    const QList<TrackEvent> events = takeTrackEvents();
    // Exactly one event for the whole run, and a failure because two of the seven checks did not
    // pass.
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.first().eid(), "tdtestfailure");
    EXPECT_EQ(events.first().params().value("net"), "23.4ms");
    EXPECT_EQ(events.first().params().value("service"), "800ms");
}

// The one real-time case: the first run's pings take a second.
TEST_F(HelpDeviceInfo, ASecondRunLetsTheSlowPingsOfTheFirstGo) {
    // The last argument delays the reply by that many seconds. The two runs answer with different
    // times, 30 and 31 against 77 and 78, so a recorded figure tells which run it came from.
    ping->reply(webHost(), QStringLiteral("time=30 ms"), 1.0);
    ping->reply(serviceHost(), QStringLiteral("time=31 ms"), 1.0);
    FormDeviceInfo* page = openDeviceInfo();
    page->startCheck();
    ASSERT_TRUE(waitRunStarted(*page));
    // Both pings of the first run must be out before the replies are changed. Otherwise that run
    // could answer with the second run's times, and a late figure would go unnoticed.
    ASSERT_TRUE(waitFor([&] { return ping->calls().size() == 2; }));
    // A QPointer turns null when its object is destroyed, which is how the wait below sees that
    // the old threads are gone and not merely finished.
    const QPointer<QThread> oldNet = HelpAccess::netThread(*page);
    const QPointer<QThread> oldService = HelpAccess::serviceThread(*page);
    ASSERT_TRUE(oldNet && oldService);
    ping->reply(webHost(), QStringLiteral("time=77 ms"));
    ping->reply(serviceHost(), QStringLiteral("time=78 ms"));

    // The main thread keeps serving a short timer while the old pings end.
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 widestGap = 0;
    bool oldFigureSeen = false;
    QTimer tick;
    // Two things are watched on each tick: the longest pause between ticks, which grows when the
    // main thread is blocked, and whether a figure of the first run turns up even for a moment
    // before being overwritten.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        widestGap = std::max(widestGap, clock.elapsed() - last);
        last = clock.elapsed();
        for (const QString& f : HelpAccess::figures(*page))
            if (f == "30ms" || f == "31ms") oldFigureSeen = true;
    });
    clock.start();
    // Started before the second startCheck(), so time spent blocked inside that call counts
    // towards the first gap.
    tick.start(10);
    page->startCheck();
    // Well under the one-second reply, so a start that joined the old ping threads would be
    // expected to go over it.
    EXPECT_LT(clock.elapsed(), 300) << "the second start waited";
    // Read before the event loop runs again: startCheck() itself must clear the rows, not the
    // first new figure.
    for (CHelpListItem* row : HelpAccess::rows(*page)) {
        const RowState s = rowState(*row);
        EXPECT_TRUE(s.loading && s.value.isEmpty() && s.verdict.isEmpty() && s.tip.isEmpty());
    }
    // Even the microphone and system verdicts are absent at this point. They arrive through the
    // event loop after startCheck() has returned, which is why the tests wait for the run to
    // start.
    EXPECT_TRUE(HelpAccess::verdicts(*page).isEmpty());
    ASSERT_TRUE(waitFor([&] { return !oldNet && !oldService; }, scaled(10000)))
        << "the first run's ping threads are left";
    EXPECT_LT(widestGap, 500) << "the main thread waited for a ping";
    ASSERT_TRUE(waitRunStarted(*page));
    // Waits for the figures of the second run, so the old answers have had their chance to arrive
    // before the flag is checked.
    ASSERT_TRUE(waitFor([&] {
        return HelpAccess::figures(*page).value("netDelay") == "77ms" &&
               HelpAccess::figures(*page).value("serverDelay") == "78ms";
    }));
    // The timer's handler reads the page, so it has to stop before the page is deleted.
    tick.stop();
    EXPECT_FALSE(oldFigureSeen) << "a late answer of the first run was recorded";
    // Two pings for each of the two runs: the restart neither repeats the old ones nor skips the
    // new ones.
    EXPECT_EQ(ping->calls().size(), 4);
    // The page gone, its threads go once the loop has run (TearDown waits).
    delete page;
}

}  // namespace
