// The media library's hourly log. Its stream and threshold are process-wide,
// so each set-up runs in a fresh process of its own.
#include "shelltest.h"
#include "voclientglobal.h"

extern "C" {
#include <libavutil/log.h>
#include <libavutil/version.h>
}

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>

#include <thread>
#include <vector>

namespace {

// Checks the FFmpeg log from the text of one line up to what av_log calls leave on disk after
// initFFmpegLog. The first test passes a fixed time to the two functions that build lines and
// paths. The others put a folder and a level into the tuning file, or leave them out to get the
// defaults, then run the set-up, log through av_log and read the hour's file back. The tuning has
// to be written before the set-up that is meant to see it.
QString tuningFile() {
    return KtVoTest::programDir() + QStringLiteral("/config/qtavconfig.ini");
}

void setTuning(const QString& key, const QString& value) {
    // The local settings object writes its changes out when it is destroyed, so the value is in
    // the file once this function returns.
    QSettings s(tuningFile(), QSettings::IniFormat);
    s.setValue(key, value);
}

// The log file of this hour (or of the next one, when the hour turned).
QString hourlyFile(const QString& folder, const QDateTime& before) {
    // The caller takes the time ahead of the set-up. If that was 10:59:59 and the file was opened
    // at 11:00:00, the name ending in _10 does not exist and the one ending in _11 is used.
    const QString now = VoClientGlobal::ffmpegLogFilePath(folder, before);
    if (QFile::exists(now)) return now;
    return VoClientGlobal::ffmpegLogFilePath(folder, QDateTime::currentDateTime());
}

QStringList linesOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    // A text that ends in a newline splits into one piece too many: "a\nb\n" gives "a", "b" and
    // "". Just that last piece is dropped, so a stray blank line inside the log still counts.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// A logging object of the library's shape: a pointer to its class first.
const AVClass* decoderClass() {
    // A function-local static is initialised once even when several threads arrive together, and
    // it outlives the contexts that point to it.
    static const AVClass cls = [] {
        AVClass c{};
        c.class_name = "h264";
        c.item_name = av_default_item_name;
        c.version = LIBAVUTIL_VERSION_INT;
        return c;
    }();
    return &cls;
}
struct FakeContext {
    // Must stay the first member: av_log takes the start of the object for the AVClass pointer and
    // gets the name "h264" through it.
    const AVClass* cls = decoderClass();
};

// The set-up of each test: the working folder is the test's root.
void enterTestFolder() {
    ASSERT_TRUE(QDir::setCurrent(KtVoTest::tempRoot()));
}

}  // namespace

TEST(FFmpegLog, LinesAndPathsAtAFixedTime) {
    const QDateTime at(QDate(2021, 3, 4), QTime(10, 15, 2, 371));
    // AV_LOG_WARNING + 1 lies between the named levels warning (24) and info (32), so its level
    // brackets stay empty instead of taking a neighbour's name.
    struct Row {
        int level;
        const char* item;
        const char* line;
    } rows[] = {
        {AV_LOG_WARNING, "h264", "[2021-03-04_10-15-02-371] [warning][FFmpeg:h264] decode slice"},
        {AV_LOG_ERROR, "?", "[2021-03-04_10-15-02-371] [error][FFmpeg:?] decode slice"},
        {AV_LOG_WARNING + 1, "mov", "[2021-03-04_10-15-02-371] [][FFmpeg:mov] decode slice"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(VoClientGlobal::ffmpegLogLine(at, r.level, QString::fromUtf8(r.item), QStringLiteral("decode slice")),
                  QString::fromUtf8(r.line));
    EXPECT_EQ(VoClientGlobal::ffmpegLogFilePath(QStringLiteral("logs/ffmpeg"), at),
              QStringLiteral("logs/ffmpeg/ffmpeg_2021-03-04_10.log"));
    // Kept as is: an empty folder key gives a path at the root.
    EXPECT_EQ(VoClientGlobal::ffmpegLogFilePath(QString(), at), QStringLiteral("/ffmpeg_2021-03-04_10.log"));
}

TEST(FFmpegLog, DefaultsWrittenAndMessagesUpToTheThreshold) {
    KTVO_IN_FRESH_PROCESS();
    enterTestFolder();
    const QDateTime before = QDateTime::currentDateTime();
    VoClientGlobal::initFFmpegLog();
    {
        QSettings s(tuningFile(), QSettings::IniFormat);
        EXPECT_EQ(s.value("ffmpeg_logpath").toString(), QStringLiteral("logs/ffmpeg"));
        EXPECT_EQ(s.value("ffmpeg_loglevel").toString(), QStringLiteral("warning"));
    }
    EXPECT_EQ(VoClientGlobal::ffmpegLogThreshold(), AV_LOG_WARNING);

    FakeContext decoder;
    av_log(&decoder, AV_LOG_WARNING, "missing picture in access unit %d\n", 7);
    av_log(nullptr, AV_LOG_ERROR, "no item\n");
    // In FFmpeg a higher number is less severe: info is 32, above the threshold of 24, so this
    // message is dropped and three lines remain.
    av_log(nullptr, AV_LOG_INFO, "too chatty\n");
    // The text has no newline of its own, yet it has to end up as a complete line.
    av_log(&decoder, AV_LOG_WARNING, "two %s", "parts");
    const QStringList lines = linesOf(hourlyFile(KtVoTest::tempRoot() + "/logs/ffmpeg", before));
    ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
    const QRegularExpression stamp(QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d-\\d{3}\\] "));
    for (const QString& line : lines) EXPECT_TRUE(stamp.match(line).hasMatch()) << line.toStdString();
    EXPECT_TRUE(lines.at(0).endsWith("] [warning][FFmpeg:h264] missing picture in access unit 7"));
    EXPECT_TRUE(lines.at(1).endsWith("] [error][FFmpeg:?] no item"));
    EXPECT_TRUE(lines.at(2).endsWith("] [warning][FFmpeg:h264] two parts"));
}

TEST(FFmpegLog, ALaterSetUpKeepsWritingIntoTheFirstFile) {
    KTVO_IN_FRESH_PROCESS();
    enterTestFolder();
    setTuning("ffmpeg_logpath", "first");
    setTuning("ffmpeg_loglevel", "error");
    const QDateTime before = QDateTime::currentDateTime();
    VoClientGlobal::initFFmpegLog();
    av_log(nullptr, AV_LOG_ERROR, "one\n");

    // The next lesson's set-up: another folder and level.
    setTuning("ffmpeg_logpath", "second");
    setTuning("ffmpeg_loglevel", "info");
    VoClientGlobal::initFFmpegLog();
    // The level follows the second set-up although the file does not, which is why the info
    // message below is written, and into the first folder.
    EXPECT_EQ(VoClientGlobal::ffmpegLogThreshold(), AV_LOG_INFO);
    av_log(nullptr, AV_LOG_INFO, "two\n");
    const QStringList lines = linesOf(hourlyFile(KtVoTest::tempRoot() + "/first", before));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.at(1).endsWith("[info][FFmpeg:?] two"));
    // The list is empty for a missing folder as well, so this holds whether or not the second
    // set-up creates it.
    EXPECT_TRUE(QDir(KtVoTest::tempRoot() + "/second").entryList(QDir::Files).isEmpty());
}

TEST(FFmpegLog, ALevelNameInAnotherCaseIsNotFound) {
    KTVO_IN_FRESH_PROCESS();
    enterTestFolder();
    setTuning("ffmpeg_logpath", "logs");
    setTuning("ffmpeg_loglevel", "Warning");
    const QDateTime before = QDateTime::currentDateTime();
    VoClientGlobal::initFFmpegLog();
    // Unchanged: 0, so only panics are written.
    EXPECT_EQ(VoClientGlobal::ffmpegLogThreshold(), 0);
    av_log(nullptr, AV_LOG_ERROR, "dropped\n");
    // AV_LOG_PANIC is 0 and so still within a threshold of 0, while AV_LOG_ERROR is 16 and falls
    // outside.
    av_log(nullptr, AV_LOG_PANIC, "kept\n");
    const QStringList lines = linesOf(hourlyFile(KtVoTest::tempRoot() + "/logs", before));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().endsWith("[panic][FFmpeg:?] kept"));
}

TEST(FFmpegLog, WholeLinesFromSeveralThreads) {
    KTVO_IN_FRESH_PROCESS();
    enterTestFolder();
    const QDateTime before = QDateTime::currentDateTime();
    VoClientGlobal::initFFmpegLog();
    const int threads = 6, perThread = 300;
    // Long lines make it likelier that two threads' writes would mix if a line were not written as
    // a unit.
    const std::string filler(200, 'x');
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([t, &filler] {
            FakeContext decoder;
            for (int i = 0; i < perThread; ++i)
                av_log(&decoder, AV_LOG_WARNING, "thread %d line %d %s end\n", t, i, filler.c_str());
        });
    // The workers hold a reference to filler and are still writing, so they have to finish before
    // the file is read.
    for (std::thread& w : workers) w.join();
    const QStringList lines = linesOf(hourlyFile(KtVoTest::tempRoot() + "/logs/ffmpeg", before));
    ASSERT_EQ(lines.size(), threads * perThread);
    // The stamp has 23 characters, as in 2021-03-04_10-15-02-371. One digit is enough for the
    // thread because the numbers run from 0 to 5.
    const QRegularExpression whole(QStringLiteral(
        "^\\[[-_0-9]{23}\\] \\[warning\\]\\[FFmpeg:h264\\] thread \\d line \\d+ x{200} end$"));
    // Counting gives one failure with a number instead of up to 1800 separate ones.
    int broken = 0;
    for (const QString& line : lines) broken += whole.match(line).hasMatch() ? 0 : 1;
    EXPECT_EQ(broken, 0);
}
