// Start-up decisions: scale, proxy, render mode, command line, one instance.
#include "clientresources.h"
#include "clientstartup.h"
#include "desktop.h"
#include "ktvotest.h"
#include "net/netprobesettings.h"
#include "startupplan.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QSettings>
#include <QTranslator>

using namespace StartupPlan;

namespace {

bool hasAttribute(const BeforeApplication& plan, Qt::ApplicationAttribute attribute) {
    return plan.attributes.contains(attribute);
}

// Calling an empty std::function throws std::bad_function_call, so a plan made with this one fails
// loudly if it calls the measure.
const std::function<double()> kNoMeasure;

}  // namespace

TEST(StartupPlan, ScaleTextFromMeasuredDpi) {
    const struct {
        double dpi;
        const char* text;
    } rows[] = {{96, "1.0"}, {115, "1.0"}, {120, "1.2"}, {144, "1.2"}, {192, "2.0"}, {288, "2.0"}};
    for (const auto& row : rows)
        EXPECT_EQ(scaleText(row.dpi / 96.0, QString()), row.text) << row.dpi;
}

TEST(StartupPlan, DeviceDpiWinsAndIsUnreadWithoutOwnScaling) {
    DisplaySettings settings;
    settings.deviceDpi = QStringLiteral("1.5");
    int measured = 0;
    // Gives 2.0, unlike the 1.5 of the settings, so the factor checked below shows which source
    // won. The counter tells whether the screen was measured at all.
    const auto measure = [&measured] {
        ++measured;
        return 2.0;
    };
    BeforeApplication plan = planBeforeApplication(settings, 0, true, measure);
    EXPECT_EQ(plan.scaleFactor, "1.5");
    // The client's own factor and Qt's scaling exclude each other: this plan has a factor and no
    // attribute, the next one the attribute and no factor.
    EXPECT_FALSE(hasAttribute(plan, Qt::AA_EnableHighDpiScaling));

    settings.useQtScale = false;
    // Reset so that the last check counts the calls of the second plan alone; the first one may
    // measure.
    measured = 0;
    plan = planBeforeApplication(settings, 0, true, measure);
    EXPECT_TRUE(plan.scaleFactor.isEmpty());
    EXPECT_TRUE(hasAttribute(plan, Qt::AA_EnableHighDpiScaling));
    EXPECT_EQ(measured, 0);
}

// One "1" on either side is enough, and a local "1" wins over a server "0". Other text, such as
// "yes" or nothing, does not count as on.
TEST(StartupPlan, SystemProxyChoice) {
    const struct {
        const char* server;
        const char* local;
        bool use;
    } rows[] = {{"1", "0", false}, {"", "", false}, {"1", "", true},
                {"0", "1", true},  {"", "1", true}, {"yes", "", false}};
    for (const auto& row : rows)
        EXPECT_EQ(useSystemProxy(row.server, row.local), row.use) << row.server << "/" << row.local;
}

TEST(StartupPlan, RenderModeAndEngineFlags) {
    // The first four columns go into the plan, the last four are expected from it. Without working
    // GL, modes 1 and 2 both fall back to 0 with neither GL attribute set. The GPU flags need
    // engine 1 and the key "1" together: the rows with only one of the two keep mode 2 and
    // software GL.
    const struct {
        int renderMode;
        bool glOk;
        int engine;
        const char* chromeFlags;
        int mode;
        bool gles;
        bool software;
        bool gpuFlags;
    } rows[] = {
        {2, true, 0, "", 2, false, true, false},
        {2, false, 0, "", 0, false, false, false},
        {1, true, 0, "", 1, true, false, false},
        {1, false, 0, "", 0, false, false, false},
        {5, true, 0, "", 5, false, false, false},
        // The browser-library engine keeps its flags and mode whatever the key says.
        {2, true, 0, "1", 2, false, true, false},
        {2, true, 1, "1", 0, false, false, true},
        {2, true, 1, "0", 2, false, true, false},
    };
    for (const auto& row : rows) {
        DisplaySettings settings;
        settings.renderMode = row.renderMode;
        settings.useChromeFlags = row.chromeFlags;
        const BeforeApplication plan =
            planBeforeApplication(settings, row.engine, row.glOk, kNoMeasure);
        SCOPED_TRACE(testing::Message()
                     << "mode " << row.renderMode << " gl " << row.glOk << " engine " << row.engine
                     << " flags " << row.chromeFlags);
        EXPECT_EQ(plan.renderMode, row.mode);
        EXPECT_EQ(hasAttribute(plan, Qt::AA_UseOpenGLES), row.gles);
        EXPECT_EQ(hasAttribute(plan, Qt::AA_UseSoftwareOpenGL), row.software);
        // The gpuFlags column stands for two results that go together: the request to write render
        // mode zero and the long flag list.
        EXPECT_EQ(plan.writeRenderModeZero, row.gpuFlags);
        // The whole flag text is compared, so a GPU flag that slips into another row fails it.
        if (row.gpuFlags)
            EXPECT_EQ(plan.chromiumFlags, gpuFlagList().toLatin1());
        else
            EXPECT_EQ(plan.chromiumFlags, "--no-sandbox");
    }
}

TEST(StartupPlan, DisplaySettingsFileAndDefaults) {
    const QString path = KtVoTest::dataHome() + QStringLiteral("/userinfo.ini");
    // Nothing may have written this file yet: the first read has to show the defaults.
    DisplaySettings missing = readDisplaySettings(path);
    EXPECT_TRUE(missing.useQtScale);
    EXPECT_EQ(missing.cefRenderFps, 0);
    EXPECT_EQ(missing.renderMode, 1);
    EXPECT_TRUE(missing.deviceDpi.isEmpty());
    {
        // The block ends before the file is read again, because QSettings may hold its values back
        // until it is destroyed. The values differ from the defaults checked above, so a key that
        // is not read shows up.
        QSettings s(path, QSettings::IniFormat);
        s.setValue("app_config/use_qt_scale", false);
        s.setValue("app_config/render_mode", 2);
        s.setValue("app_config/cef_render_fps", 45);
        s.setValue("app_config/use_system_proxy_local", "1");
        s.setValue("app_config/device_dpi", "1.5");
    }
    const DisplaySettings read = readDisplaySettings(path);
    EXPECT_FALSE(read.useQtScale);
    EXPECT_EQ(read.renderMode, 2);
    EXPECT_EQ(read.cefRenderFps, 45);
    EXPECT_EQ(read.useSystemProxyLocal, "1");
    EXPECT_EQ(read.deviceDpi, "1.5");
}

TEST(StartupPlan, CommandLine) {
    // One or two dashes work, and the value may follow "=" or be the next word. Values are
    // compared exactly: "Student" is not "student", and is_dump counts only as "1", not "2".
    // Either switch, is_dump or multiple_open, lifts the one-instance rule.
    const struct {
        QStringList args;
        bool student;
        bool crash;
        bool multiple;
        bool singleInstance;
    } rows[] = {
        {{"--client_type=Student"}, false, false, false, true},
        {{"-client_type", "student"}, true, false, false, true},
        {{"--client_type=student", "--bogus", "stray"}, true, false, false, true},
        {{"--is_dump=1"}, false, true, false, false},
        {{"--multiple_open=1"}, false, false, true, false},
        {{"--is_dump=2", "--multiple_open=x"}, false, false, false, true},
        {{"-is_dump", "1", "-multiple_open", "1"}, false, true, true, false},
    };
    for (const auto& row : rows) {
        // The program name goes first, as in the argument list of a real start. The second
        // parameter is the token from the environment, here none.
        const Options o = parseCommandLine(QStringList{"KtVoClient"} + row.args, QString());
        SCOPED_TRACE(row.args.join(' ').toStdString());
        EXPECT_EQ(o.studentClient, row.student);
        EXPECT_EQ(o.crashRestart, row.crash);
        EXPECT_EQ(o.multipleOpen, row.multiple);
        EXPECT_EQ(needsSingleInstance(o), row.singleInstance);
    }
}

// Words the parser does not know, or an option left without its value, are
// no error of the start: the client reads what it knows and starts. --help
// and --version are such words too.
TEST(StartupPlan, UnknownAndMalformedArgumentsChangeNothing) {
    // One start has no options; the other sets all of them but the token and mixes the spellings.
    const QStringList starts[] = {
        {},
        {"--client_type=student", "-is_dump", "1", "--user_id=u1", "-class_id=5",
         "--lesson_id", "6", "-multiple_open=1"},
    };
    const QStringList noises[] = {
        {"--help"},
        {"-help"},
        {"-h"},
        {"--version"},
        {"-v"},
        {"--bogus=1", "-x"},
        {"stray", "words"},
        {"-platform", "offscreen", "-style=fusion", "-reverse"},
        {"--help=all", "-?"},
    };
    for (const QStringList& start : starts) {
        // The expected values come from the same line without noise. Two starts, nine noises and
        // four orders make 72 lines to compare with it.
        const Options plain = parseCommandLine(QStringList{"KtVoClient"} + start, "env-token");
        for (const QStringList& noise : noises) {
            // Before the options, after them, and an option without its value
            // last (the token of a crash restart comes in the environment).
            const QStringList lines[] = {noise + start, start + noise,
                                         start + noise + QStringList{"--lesson_id"},
                                         start + noise + QStringList{"--access_token"}};
            // In the second start the bare --lesson_id at the end follows a complete "--lesson_id
            // 6", and the 6 must survive it. In the same way a bare --access_token must not blank
            // out the token from the environment.
            for (const QStringList& line : lines) {
                SCOPED_TRACE(line.join(' ').toStdString());
                const Options o = parseCommandLine(QStringList{"KtVoClient"} + line, "env-token");
                EXPECT_EQ(o.studentClient, plain.studentClient);
                EXPECT_EQ(o.crashRestart, plain.crashRestart);
                EXPECT_EQ(o.multipleOpen, plain.multipleOpen);
                EXPECT_EQ(o.userId, plain.userId);
                EXPECT_EQ(o.accessToken, plain.accessToken);
                EXPECT_EQ(o.classId, plain.classId);
                EXPECT_EQ(o.lessonId, plain.lessonId);
            }
        }
    }
    // The second start is read whole.
    const Options full = parseCommandLine(QStringList{"KtVoClient"} + starts[1], QString());
    // The loop only compares the parser with itself, so a parser that reads nothing would pass it.
    // These two checks pin the real values.
    EXPECT_TRUE(full.studentClient && full.crashRestart && full.multipleOpen);
    // "u1", "5" and "6" joined give "u156", so one check covers the three ids.
    EXPECT_EQ(full.userId + full.classId + full.lessonId, "u156");
}

TEST(StartupPlan, AccessTokenFromEnvironmentUnlessGiven) {
    const QStringList restart{"KtVoClient", "--is_dump=1", "--user_id=u1", "--class_id=7",
                              "--lesson_id=8"};
    // The token has three cases: from the environment when the line has none, from the line when
    // both have one, and empty when neither does.
    Options o = parseCommandLine(restart, QStringLiteral("env-token"));
    EXPECT_EQ(o.accessToken, "env-token");
    EXPECT_EQ(o.userId, "u1");
    EXPECT_EQ(o.classId, "7");
    EXPECT_EQ(o.lessonId, "8");
    o = parseCommandLine(restart + QStringList{"--access_token=given"},
                         QStringLiteral("env-token"));
    EXPECT_EQ(o.accessToken, "given");
    o = parseCommandLine({"KtVoClient"}, QString());
    // Ids that are not given read "0", not empty text.
    EXPECT_EQ(o.classId, "0");
    EXPECT_EQ(o.lessonId, "0");
    EXPECT_TRUE(o.accessToken.isEmpty());
}

TEST(StartupPlan, XftDpiOfTheDesktop) {
    namespace Desktop = KtVoPlatform::Desktop;
    // A tab or a space may follow the colon, and the last line needs no line end. A missing entry,
    // a value that is no number and a negative one all give 0, so callers have one value to test
    // for "unknown".
    const struct {
        const char* resources;
        double dpi;
    } rows[] = {{"Xft.antialias:\t1\nXft.dpi:\t120\n", 120},
                {"Xft.dpi: 144", 144},
                {"Xcursor.size: 24\n", 0},
                {"Xft.dpi:\tabc\n", 0},
                {"Xft.dpi:\t-5\n", 0},
                {"", 0}};
    for (const auto& row : rows)
        EXPECT_DOUBLE_EQ(Desktop::xftDpiFromResources(row.resources), row.dpi) << row.resources;
    // 144 / 96 gives the scale 1.5. The value set here outlives the test, so it goes back to 0 at
    // the end.
    Desktop::setSystemDpiForTests(144);
    EXPECT_DOUBLE_EQ(Desktop::systemDpiScale(), 1.5);
    Desktop::setSystemDpiForTests(0);
}

TEST(StartupPlan, ProbeTargetsFromTheProgramSettings) {
    using namespace KtVoCore::Internal;
    const NetworkProbeSettings builtIn = builtInNetworkProbeSettings();
    // Needs a program folder without a settings file: the search host must still be the built-in
    // one.
    EXPECT_EQ(networkProbeSettings().searchHost, builtIn.searchHost);
    const QString file = KtVoTest::programDir() + QStringLiteral("/config/setting_core.ini");
    {
        // As above, the block makes QSettings write the file before it is read.
        QSettings s(file, QSettings::IniFormat);
        s.setValue("network_probe/search_host", "127.0.0.1");
        s.setValue("network_probe/confirmation_url", "http://127.0.0.1:9/probe");
    }
    // This second call must see a file written after the first one, so the settings cannot be kept
    // from call to call. The image host has no key in the file and falls back by itself, while its
    // neighbours change.
    const NetworkProbeSettings local = networkProbeSettings();
    EXPECT_EQ(local.searchHost, "127.0.0.1");
    EXPECT_EQ(local.imageHost, builtIn.imageHost);
    EXPECT_EQ(local.confirmationUrl, "http://127.0.0.1:9/probe");
    // Otherwise the loopback hosts would stay in the program folder for the tests after this one.
    QFile::remove(file);
}

// Every window without an icon of its own shows the client's, at each size
// of the installed icon theme.
TEST(ClientLooks, WindowIconAtEveryThemeSize) {
    KtVoClientResources::init();
    const QIcon icon = clientWindowIcon();
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // The pixmap's size alone would not prove much, since QIcon shrinks a larger image when a
        // size is missing. The list of sizes shows that each one is really there.
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
        const QImage image = icon.pixmap(size, size).toImage();
        EXPECT_EQ(image.size(), QSize(size, size)) << size;
        // The red ground of the client's mark at the corner.
        EXPECT_EQ(image.pixelColor(0, 0).name(), "#ef4c4f") << size;
    }
}

// Qt's own texts (standard buttons, file dialogs) and the client's read
// Chinese; the client's entry wins where both have one.
TEST(ClientLooks, QtsAndTheClientsTranslationsAreInstalled) {
    KtVoClientResources::init();
    QTranslator qtTranslator;
    QTranslator translator;
    // Qt asks the translator installed last first, so the client's has to go in after Qt's for its
    // entries to win.
    installTranslators(qtTranslator, translator);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("查找范围："));
    EXPECT_EQ(QCoreApplication::translate("CMicroVideoPlayerWidget", "go question"),
              QStringLiteral("去刷题"));
    EXPECT_EQ(QCoreApplication::translate("QObject", "seven"), QStringLiteral("七"));
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::removeTranslator(&qtTranslator);
    // With both removed the source text returns. This shows that the Chinese came from them, and
    // later tests start without translators.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}
