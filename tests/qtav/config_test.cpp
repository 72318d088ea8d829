// Config: defaults, the file's keys and rules, the immediate saves, reset,
// the demuxer options, the old-data move; and the decoder name conversions.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>

#include "config.h"
#include "config_p.h"
#include "decoderconfigpage.h"
#include "ktvotest.h"
#include "logcapture.h"
#include "qtav_videodecoder.h"
#include "qtavtest.h"

using namespace QtAVTest;

namespace {

// Checks the settings object against its real file. Config is one process-wide instance, so the
// fixture calls resetSettings before and after each test to keep values from carrying over. The
// tests either write ini text and reload, or call setters and save, and then compare properties,
// signals, log lines and file text. The later OldData fixture works apart from Config: it points
// HOME to a temporary folder, plants old files and runs ConfigDetail::moveOldData on them. The
// last test converts decoder names to ids and back.
class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override { resetSettings(); }
    // Needed after the test as well, because tests without this fixture read the same instance:
    // the decoder names test expects the default priority list.
    void TearDown() override { resetSettings(); }
    Config& c = Config::instance();
};

// Starts from the application's default font, so only the size of 20 and the bold weight are fixed
// and the family may differ between machines.
QFont defaultFont() {
    QFont f;
    f.setPointSize(20);
    f.setBold(true);
    return f;
}

}  // namespace

TEST_F(ConfigTest, NoFileGivesEveryDefault) {
    // Adjacent literals join into one string with real line breaks, so the shader text is compared
    // to the character, including its indentation.
    const QString mirror =
        "// horizontal mirror effect\nvec4 sample2d(sampler2D tex, vec2 pos, int p) {\n"
        "    return texture(tex, vec2(1.0-pos.x, pos.y));\n}";
    const QString negate =
        "//negate color effect\ngl_FragColor.rgb = vec3(1.0-gl_FragColor.r, "
        "1.0-gl_FragColor.g, 1.0-gl_FragColor.b);";
    const std::vector<std::pair<const char*, QVariant>> rows = {
        {"logLevel", QString()},
        {"language", "system"},
        {"lastFile", QString()},
        {"timeout", 30.0},
        {"abortOnTimeout", true},
        {"forceFrameRate", 0.0},
        {"decoderPriorityNames", QStringList{"HW", "FFmpeg"}},
        {"zeroCopy", true},
        {"captureDir", QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)},
        {"captureFormat", "png"},
        {"captureQuality", 100},
        {"subtitleEnabled", true},
        {"subtitleAutoLoad", true},
        {"subtitleEngines", QStringList{"FFmpeg", "LibASS"}},
        {"subtitleDelay", 0.0},
        {"subtitleFont", defaultFont()},
        {"subtitleColor", QColor(Qt::white)},
        {"subtitleOutlineColor", QColor(Qt::blue)},
        {"subtitleOutline", true},
        {"subtitleBottomMargin", 8},
        {"assFontFile", QString()},
        {"assFontFileForced", false},
        {"assFontsDir", QString()},
        {"previewEnabled", true},
        {"previewWidth", 160},
        {"previewHeight", 90},
        {"avformatOptionsEnabled", false},
        {"avioDirect", false},
        {"probeSize", 5000000u},
        {"analyzeDuration", 5000000},
        {"avformatExtra", QString()},
        {"avfilterVideoEnable", true},
        {"avfilterVideoOptions", QString()},
        {"avfilterAudioEnable", true},
        {"avfilterAudioOptions", QString()},
        {"EGL", false},
        {"openGLType", int(Config::OpenGLES)},
        {"ANGLEPlatform", "d3d9"},
        {"userShaderEnabled", false},
        {"intermediateFBO", false},
        {"fragHeader", QString()},
        {"fragSample", mirror},
        {"fragPostProcess", negate},
        {"bufferValue", -1},
    };
    // A leftover file would make the rows test loaded values instead of defaults.
    ASSERT_FALSE(QFile::exists(settingsFile()));
    // The captureDir row compares against the same folder lookup and would also match if both
    // sides were empty, so an empty path is ruled out here.
    EXPECT_FALSE(c.captureDir().isEmpty());
    for (const auto& row : rows) {
        QVariant got = c.property(row.first);
        // A property that is not held as a plain int, as an enum can be, is converted when its row
        // expects an int. The probeSize row holds an unsigned value and is therefore compared as
        // it comes.
        if (row.second.type() == QVariant::Int && got.userType() != QMetaType::Int)
            got.convert(QMetaType::Int);
        EXPECT_EQ(got, row.second) << row.first << " = " << got.toString().toStdString();
    }
    EXPECT_TRUE(c.history().isEmpty());
}

// Keys are written in the table's order; QSettings keeps the file's sections
// and keys sorted by name.
TEST_F(ConfigTest, QuitWritesEveryKeyInItsGroup) {
    c.setCaptureDir("/captures");  // the pictures folder differs between runs
    // The signal is private to QCoreApplication, so it is invoked by name. The direct connection
    // runs it before the call returns, which lets the file be read below while the application
    // keeps running.
    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
    // QSettings puts keys without a group under [General] and writes a further slash in a key as a
    // backslash: decoder/video/priority becomes video\priority under [decoder]. The shader texts
    // are quoted, with their line breaks escaped.
    const QByteArray golden =
        "[General]\n"
        "abort_timeout=true\n"
        "force_fps=0\n"
        "language=system\n"
        "last_file=\n"
        "log=\n"
        "timeout=30\n"
        "\n"
        "[avfilterAudio]\n"
        "enable=true\n"
        "options=\n"
        "\n"
        "[avfilterVideo]\n"
        "enable=true\n"
        "options=\n"
        "\n"
        "[avformat]\n"
        "analyzeduration=5000000\n"
        "avioflags=0\n"
        "enable=false\n"
        "extra=\n"
        "probesize=5000000\n"
        "\n"
        "[buffer]\n"
        "value=-1\n"
        "\n"
        "[capture]\n"
        "dir=/captures\n"
        "format=png\n"
        "quality=100\n"
        "\n"
        "[decoder]\n"
        "video\\priority=HW FFmpeg\n"
        "video\\zeroCopy=true\n"
        "\n"
        "[opengl]\n"
        "angle_platform=d3d9\n"
        "egl=false\n"
        "type=OpenGLES\n"
        "\n"
        "[preview]\n"
        "enabled=true\n"
        "height=90\n"
        "width=160\n"
        "\n"
        "[shader]\n"
        "enable=false\n"
        "fbo=false\n"
        "fragHeader=\n"
        "fragPostProcess=\"//negate color effect\\ngl_FragColor.rgb = vec3(1.0-gl_FragColor.r, "
        "1.0-gl_FragColor.g, 1.0-gl_FragColor.b);\"\n"
        "fragSample=\"// horizontal mirror effect\\nvec4 sample2d(sampler2D tex, vec2 pos, int p) "
        "{\\n    return texture(tex, vec2(1.0-pos.x, pos.y));\\n}\"\n"
        "\n"
        "[subtitle]\n";
    const QByteArray text = readAll(settingsFile());
    // Only the start is compared, because golden stops at the [subtitle] header. The keys after it
    // include serialized values, which are looked for one by one below.
    EXPECT_TRUE(text.startsWith(golden)) << text.toStdString();
    // Fonts and colours in their serialized form, the list in list form, the blank escaped.
    EXPECT_TRUE(text.contains("\nbottom%20margin=8\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\ncolor=@Variant(")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nfont=@Variant(")) << text.toStdString();
    // This is a true list, joined with a comma and a blank. The decoder priority above is a single
    // string with blanks between the names, so the two need different parsing on load.
    EXPECT_TRUE(text.contains("\nengines=FFmpeg, LibASS\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nass\\font_file=\n")) << text.toStdString();
    // Every key of the table, and only those.
    QSettings s(settingsFile(), QSettings::IniFormat);
    // The golden text spells out 32 keys, which leaves 12 for [subtitle]. A new setting has to
    // raise this number here and in the test of the immediate saves.
    EXPECT_EQ(s.allKeys().size(), 44);
}

TEST_F(ConfigTest, StoredTextsLoadByTheirRules) {
    struct Row {
        const char* ini;
        const char* property;
        QVariant expected;
    };
    // Each row holds a whole file, the property to read and its value after loading. Blanks split
    // the priority, and doubled ones leave no empty name. The direct flag is case-sensitive. Enum
    // keys joined by a bar are combined as bits: Desktop is 1 and OpenGLES 2, giving 3, which is
    // also the value of Software. An unknown key gives -1, a width that is no number gives 0, and
    // an empty capture folder falls back to the default one.
    const Row rows[] = {
        {"[decoder]\nvideo\\priority=\" FFmpeg  HW \"\n", "decoderPriorityNames",
         QStringList{"FFmpeg", "HW"}},
        {"[avformat]\navioflags=DIRECT\n", "avioDirect", false},
        {"[avformat]\navioflags=direct\n", "avioDirect", true},
        {"[opengl]\ntype=Desktop\n", "openGLType", int(Config::Desktop)},
        {"[opengl]\ntype=Desktop|OpenGLES\n", "openGLType", 3},
        {"[opengl]\ntype=Metal\n", "openGLType", -1},
        {"[subtitle]\ndelay=1.5\n", "subtitleDelay", 1.5},
        {"[subtitle]\ncolor=not-a-colour\n", "subtitleColor", QColor()},
        {"[preview]\nwidth=wide\n", "previewWidth", 0},
        {"[capture]\ndir=\n", "captureDir",
         QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)},
        {"log=Info\n", "logLevel", "info"},
    };
    for (const Row& row : rows) {
        // Without a reset per row, a value left by the row before could pass for a loaded one.
        resetSettings();
        ASSERT_TRUE(writeText(settingsFile(), row.ini));
        c.reload();
        QVariant got = c.property(row.property);
        if (row.expected.type() == QVariant::Int) got.convert(QMetaType::Int);
        EXPECT_EQ(got, row.expected) << row.ini;
    }
}

// Loading turns the unknown word into -1, and -1 has no key in the enum, so the save has no name
// to write. The word from the file is lost at that point.
TEST_F(ConfigTest, AnUnknownOpenGLTypeIsSavedEmpty) {
    ASSERT_TRUE(writeText(settingsFile(), "[opengl]\ntype=Metal\n"));
    c.reload();
    c.save();
    EXPECT_TRUE(readAll(settingsFile()).contains("\ntype=\n"));
}

// A setter given an equal value has to return before it signals or saves. The missing file at the
// end matters most for the priority and zero-copy setters, which write at once on a real change.
TEST_F(ConfigTest, EqualValuesEmitAndSaveNothing) {
    QSignalSpy changed(&c, &Config::changed);
    QSignalSpy priority(&c, &Config::decoderPriorityNamesChanged);
    KtVoTest::LogCapture log;
    c.setDecoderPriorityNames({"HW", "FFmpeg"});
    c.setZeroCopy(true);
    c.setTimeout(30.0);
    c.setSubtitleFont(defaultFont());
    // A colour built from a name equals the one built from Qt::white, so the comparison goes by
    // value and this counts as unchanged.
    c.setSubtitleColor(QColor("white"));
    c.setCaptureQuality(100);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(priority.count(), 0);
    EXPECT_TRUE(log.contains("decoderPriority not changed"));
    EXPECT_FALSE(QFile::exists(settingsFile()));
}

TEST_F(ConfigTest, ChangesSignalTheirOwnSignalThenChanged) {
    QStringList order;
    // Context object of the three connections. It is declared after the list and so destroyed
    // before it, which cuts the connections. Without it the lambdas would stay attached to the
    // shared Config and append to a dead list in later tests.
    QObject listener;
    QObject::connect(&c, &Config::captureQualityChanged, &listener,
                     [&](int q) { order << QString("quality %1").arg(q); });
    QObject::connect(&c, &Config::avfilterVideoChanged, &listener,
                     [&] { order << "avfilterVideo"; });
    QObject::connect(&c, &Config::changed, &listener, [&] { order << "changed"; });
    c.setCaptureQuality(80);
    // The options and the enable flag share one signal, so these two calls add the same pair to
    // the list twice.
    c.setAvfilterVideoOptions("hflip");
    c.setAvfilterVideoEnable(false);
    c.setProbeSize(42);  // no signal for the demuxer values
    c.setAvformatExtra("");
    // Three signalling changes give three pairs, each with the specific signal first. The probe
    // size really changes, from 5000000 to 42, and still adds nothing.
    EXPECT_EQ(order, (QStringList{"quality 80", "changed", "avfilterVideo", "changed",
                                  "avfilterVideo", "changed"}));
}

TEST_F(ConfigTest, PriorityAndZeroCopyChangesWriteTheWholeFile) {
    // Round 0 changes the priority and round 1 the zero-copy flag, both starting from the defaults
    // with no file.
    for (int which = 0; which < 2; ++which) {
        resetSettings();
        c.setLogLevel("warning");  // in memory only until a save
        EXPECT_FALSE(QFile::exists(settingsFile()));
        if (which == 0)
            c.setDecoderPriorityNames({"FFmpeg"});
        else
            c.setZeroCopy(false);
        QSettings s(settingsFile(), QSettings::IniFormat);
        // The log level was set without a save, so finding it in the file proves that the setter
        // wrote the full set of values and not just its own key.
        EXPECT_EQ(s.value("log").toString(), "warning") << which;
        EXPECT_EQ(s.allKeys().size(), 44) << which;
    }
}

// Loading changes the two values whose setters normally save at once. A save during the load would
// expand this short file to all 44 keys, and the byte comparison at the end would fail.
TEST_F(ConfigTest, NothingIsWrittenWhileLoading) {
    const QByteArray text = "[decoder]\nvideo\\priority=FFmpeg\nvideo\\zeroCopy=false\n";
    ASSERT_TRUE(writeText(settingsFile(), text));
    QSignalSpy priority(&c, &Config::decoderPriorityNamesChanged);
    c.reload();
    // The load still signals: the stored list differs from the default of HW and FFmpeg, so
    // listeners are told once.
    EXPECT_EQ(priority.count(), 1);
    EXPECT_EQ(c.decoderPriorityNames(), QStringList{"FFmpeg"});
    EXPECT_FALSE(c.zeroCopy());
    EXPECT_EQ(readAll(settingsFile()), text);
}

// The text is lowered before it is compared. "Debug" is stored as "debug", and "DEBUG" then equals
// it, so the second call sends no signal.
TEST_F(ConfigTest, LogLevelIsKeptInLowerCase) {
    QSignalSpy spy(&c, &Config::logLevelChanged);
    c.setLogLevel("Debug");
    EXPECT_EQ(c.logLevel(), "debug");
    c.setLogLevel("DEBUG");
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(ConfigTest, SaveAndLoadKeepRealsAndBools) {
    c.setSubtitleDelay(1.5);
    c.setZeroCopy(false);  // saves
    // This and the next two values are set after the immediate save, so they reach the file only
    // through the explicit save below.
    c.setSubtitleColor(QColor(10, 20, 30));
    c.setSubtitleFont(QFont("Serif", 11));
    c.setSubtitleEngines({"LibASS"});
    c.save();
    // These two changes stay in memory. A reload that did nothing would leave 0 and red, so the
    // old values can only come from the file.
    c.setSubtitleDelay(0);
    c.setSubtitleColor(Qt::red);
    c.reload();
    EXPECT_EQ(c.subtitleDelay(), 1.5);
    EXPECT_FALSE(c.zeroCopy());
    // An ini file holds text, so a fresh QSettings returns the word false and not a bool. Loading
    // has to convert it.
    EXPECT_EQ(QSettings(settingsFile(), QSettings::IniFormat).value("decoder/video/zeroCopy"),
              "false");
    EXPECT_EQ(c.subtitleColor(), QColor(10, 20, 30));
    EXPECT_EQ(c.subtitleFont().family(), QFont("Serif", 11).family());
    EXPECT_EQ(c.subtitleEngines(), QStringList{"LibASS"});
}

TEST_F(ConfigTest, DemuxerOptions) {
    // The extra text is split at blanks and then at the equals sign. foo has no value and is
    // dropped, bar stays, and probesize=100 gives way to the value from setProbeSize, so the
    // dedicated settings win over the extra text.
    c.setAvformatExtra("probesize=100 foo bar=1");
    c.setProbeSize(5000000);
    // Zero leaves the key out of the hash altogether.
    c.setAnalyzeDuration(0);
    c.setAvioDirect(true);
    // The hash is filled although avformatOptionsEnabled is still false, so its content does not
    // tell whether the options are switched on.
    const QVariantHash options = c.avformatOptions();
    EXPECT_EQ(options.size(), 3);
    EXPECT_EQ(options.value("probesize").toUInt(), 5000000u);
    // The type also tells the two sources apart: a value taken from the extra text would be a
    // string.
    EXPECT_EQ(options.value("probesize").userType(), int(QMetaType::UInt));
    EXPECT_EQ(options.value("bar").toString(), "1");
    EXPECT_EQ(options.value("avioflags").toString(), "direct");
    EXPECT_FALSE(options.contains("foo"));
    EXPECT_FALSE(options.contains("analyzeduration"));

    // The name a appears twice and ends up with the later value, 3. The entry without a name is
    // kept under an empty key.
    c.setAvformatExtra("a=1=2 a=3 =x");
    c.setProbeSize(0);
    c.setAvioDirect(false);
    c.setAnalyzeDuration(7);
    const QVariantHash later = c.avformatOptions();
    EXPECT_EQ(later.value("a").toString(), "3");
    EXPECT_EQ(later.value("").toString(), "x");
    EXPECT_EQ(later.value("analyzeduration").toInt(), 7);
    EXPECT_FALSE(later.contains("probesize"));
}

// A file that does not exist cannot be removed, and reset treats that as a failure: it warns,
// returns false and stops before loading, so the unsaved language survives.
TEST_F(ConfigTest, ResetWithoutAFileWarnsAndChangesNothing) {
    c.setLanguage("en");
    KtVoTest::LogCapture log;
    EXPECT_FALSE(c.reset());
    EXPECT_TRUE(log.contains("Failed to remove config file: "));
    EXPECT_EQ(c.language(), "en");
}

TEST_F(ConfigTest, ResetLoadsAndSavesTheDefaults) {
    c.setPreviewWidth(320);
    // Gives reset a file to remove. Without it the call would fail as in the test before.
    c.save();
    QSignalSpy spy(&c, &Config::previewWidthChanged);
    // Called by name, which works only while reset is visible to the meta-object system as a slot
    // or invokable method.
    EXPECT_TRUE(QMetaObject::invokeMethod(&c, "reset"));
    EXPECT_EQ(c.previewWidth(), 160);
    EXPECT_EQ(spy.count(), 1);
    // The removed file exists again, now holding the default width of 160 in place of 320.
    QSettings s(settingsFile(), QSettings::IniFormat);
    EXPECT_EQ(s.value("preview/width").toInt(), 160);
}

// Adding, removing and clearing are accepted but leave the list empty, both through the getter and
// through the property.
TEST_F(ConfigTest, HistoryCallsDoNothing) {
    QSignalSpy spy(&c, &Config::historyChanged);
    QSignalSpy changed(&c, &Config::changed);
    const QVariantMap entry{{"url", "a.mp4"}};
    QMetaObject::invokeMethod(&c, "addHistory", Q_ARG(QVariantMap, entry));
    QMetaObject::invokeMethod(&c, "removeHistory", Q_ARG(QString, "a.mp4"));
    QMetaObject::invokeMethod(&c, "clearHistory");
    EXPECT_TRUE(c.history().isEmpty());
    EXPECT_TRUE(c.property("history").toList().isEmpty());
    // Counts cannot be negative, so a sum of 0 means that neither signal was sent.
    EXPECT_EQ(spy.count() + changed.count(), 0);
}

// The name takes part only in the path that defaultConfigFile returns. Saving goes to
// settingsFile() whatever name is set, so renaming the player does not move its settings.
TEST_F(ConfigTest, NameAndDefaultDirLeaveTheFileWhereItIs) {
    Config::setName("player");
    EXPECT_EQ(Config::getName(), "player");
    EXPECT_EQ(Config::defaultDir(),
              QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    EXPECT_EQ(Config::defaultConfigFile(), Config::defaultDir() + "/player.ini");
    c.save();
    EXPECT_TRUE(QFile::exists(settingsFile()));
    EXPECT_FALSE(QFile::exists(Config::defaultConfigFile()));
    // The name is static and would stay set for later tests, so it is cleared by hand.
    Config::setName(QString());
}

TEST(ConfigEnum, OpenGLTypeKeys) {
    const QMetaEnum e = QMetaEnum::fromType<Config::OpenGLType>();
    // The enum is not declared as a flag type, although the loader accepts keys joined by a bar.
    EXPECT_FALSE(e.isFlag());
    EXPECT_EQ(e.keyCount(), 4);
    EXPECT_STREQ(e.valueToKey(0), "Auto");
    EXPECT_STREQ(e.valueToKey(3), "Software");
    EXPECT_EQ(e.keyToValue("Desktop"), 1);
}

// ---- The old data folder ------------------------------------------------------------

namespace {

// Builds a private set of folders below the temporary root: a program folder, a home folder and
// the new places for settings and data. HOME is changed for the whole process, so it is saved
// first and put back afterwards.
class OldData : public ::testing::Test {
protected:
    void SetUp() override {
        m_home = qgetenv("HOME");
        qputenv("HOME", (root() + "/home").toUtf8());
        QDir().mkpath(root() + "/home");
        m_ini = root() + "/program/config/qtavplayer.ini";
        // Looked up only after HOME has changed, because the location can depend on it. An earlier
        // lookup could point into the real home folder.
        m_data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    void TearDown() override { qputenv("HOME", m_home); }
    static QString root() { return KtVoTest::tempRoot(); }
    // The old files in `dir`: settings, playlist, history.
    void fill(const QString& dir) {
        // The old settings file carries the application's name, while the target in m_ini has its
        // own, so moving it can also rename it. A failed ASSERT leaves only this helper, which
        // therefore has to return void.
        ASSERT_TRUE(
            writeText(dir + "/" + QCoreApplication::applicationName() + ".ini", "log=old\n"));
        ASSERT_TRUE(writeText(dir + "/playlist.qds", "playlist"));
        ASSERT_TRUE(writeText(dir + "/history.qds", "history"));
    }
    QByteArray m_home;
    // Target of the settings file, below the program folder. The playlist and history go to m_data
    // instead.
    QString m_ini;
    QString m_data;
};

}  // namespace

TEST_F(OldData, MovesFromEitherOldFolder) {
    const QString appData = root() + "/program/data";
    const QString homeData = root() + "/home/.QtAV";
    // Each round fills one old folder and clears the other as well as both targets. Files left in
    // the other folder could be picked up instead, and a settings file from the first round would
    // stop the second move.
    for (const QString& old : {appData, homeData}) {
        QDir(appData).removeRecursively();
        QDir(homeData).removeRecursively();
        QDir(m_data).removeRecursively();
        QFile::remove(m_ini);
        fill(old);
        ConfigDetail::moveOldData(root() + "/program", m_ini);
        EXPECT_EQ(readAll(m_ini), "log=old\n") << old.toStdString();
        EXPECT_EQ(readAll(m_data + "/playlist.qds"), "playlist");
        EXPECT_EQ(readAll(m_data + "/history.qds"), "history");
        // The old files have to be gone, which tells a move from a copy.
        EXPECT_FALSE(QFile::exists(old + "/playlist.qds"));
        EXPECT_FALSE(QFile::exists(old + "/history.qds"));
        EXPECT_FALSE(QFile::exists(old + "/" + QCoreApplication::applicationName() + ".ini"));
    }
}

// The settings file acts as the mark that there is nothing to take over. Its presence holds back
// the playlist and history too, not just the settings.
TEST_F(OldData, AnExistingSettingsFileStopsTheMove) {
    const QString old = root() + "/home/.QtAV";
    fill(old);
    ASSERT_TRUE(writeText(m_ini, "log=new\n"));
    ConfigDetail::moveOldData(root() + "/program", m_ini);
    EXPECT_EQ(readAll(m_ini), "log=new\n");
    EXPECT_TRUE(QFile::exists(old + "/playlist.qds"));
}

TEST_F(OldData, FailedCopiesWarnAndKeepTheOldFiles) {
    const QString old = root() + "/program/data";
    fill(old);
    // Files already in the new place make both copies fail.
    ASSERT_TRUE(writeText(m_data + "/playlist.qds", "newer"));
    ASSERT_TRUE(writeText(m_data + "/history.qds", "newer"));
    KtVoTest::LogCapture log;
    ConfigDetail::moveOldData(root() + "/program", m_ini);
    EXPECT_TRUE(log.contains("error to move old playlist data"));
    EXPECT_TRUE(log.contains("error to move old history data"));
    // An old file may be removed only after its copy has worked, otherwise the user's list would
    // be lost. The newer file in the target is not overwritten either.
    EXPECT_EQ(readAll(old + "/playlist.qds"), "playlist");
    EXPECT_EQ(readAll(old + "/history.qds"), "history");
    EXPECT_EQ(readAll(m_data + "/playlist.qds"), "newer");
    // The settings are moved independently, so the two failed copies do not hold them back.
    EXPECT_EQ(readAll(m_ini), "log=old\n");
}

// ---- Decoder names ------------------------------------------------------------------

TEST(DecoderNames, UnknownNamesAreDroppedAndDuplicatesStay) {
    const QtAV::VideoDecoderId ffmpeg = QtAV::VideoDecoder::id("FFmpeg");
    // An id of 0 stands for no decoder, and the comparisons below would mean nothing with it.
    ASSERT_NE(ffmpeg, 0);
    // Five names go in and two ids come out, in input order: HW, the empty name and CUDA have no
    // registered decoder.
    EXPECT_EQ(DecoderConfigPage::idsFromNames({"HW", "FFmpeg", "", "CUDA", "FFmpeg"}),
              (QVector<QtAV::VideoDecoderId>{ffmpeg, ffmpeg}));
    // The default list of HW and FFmpeg shrinks to one id, so this line depends on Config being at
    // its defaults.
    EXPECT_EQ(DecoderConfigPage::idsFromNames(Config::instance().decoderPriorityNames()),
              QVector<QtAV::VideoDecoderId>{ffmpeg});
    EXPECT_EQ(DecoderConfigPage::idsToNames({ffmpeg, ffmpeg}), (QStringList{"FFmpeg", "FFmpeg"}));
    // Holds only while no other test in the process has left an extra decoder registered.
    EXPECT_EQ(QtAV::VideoDecoder::registered(), QVector<QtAV::VideoDecoderId>{ffmpeg});
    // The pointer from create belongs to the caller.
    std::unique_ptr<QtAV::VideoDecoder> decoder(QtAV::VideoDecoder::create(ffmpeg));
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->name(), "FFmpeg");
    // An unregistered id gives null for both the decoder and its name, so callers have to check.
    EXPECT_EQ(QtAV::VideoDecoder::create(12345), nullptr);
    EXPECT_EQ(QtAV::VideoDecoder::name(12345), nullptr);
}
