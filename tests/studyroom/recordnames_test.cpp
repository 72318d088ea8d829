// The push address rewritten for the fastest host, the names of the lesson
// recordings, the offsets beside AI recordings, and a recording's times in
// server time for its upload, with the files that are not ours.
#include "cobspushcontrol.h"
#include "ktvotest.h"
#include "logcapture.h"
#include "recordnames.h"
#include "session/ktvocore.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <limits>

namespace {

QDateTime g_born;
QDateTime bornAt(const QString&) {
    return g_born;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

class RecordFiles : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = KtVoTest::tempRoot() + QStringLiteral("/records/2024-03-05/ai_record/4242");
        QDir().mkpath(m_folder);
        QSettings s(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
        s.setValue(QStringLiteral("config/record_dir"), KtVoTest::tempRoot() + QStringLiteral("/records"));
    }
    void TearDown() override { RecordNames::setBirthTimeReaderForTests(nullptr); }
    QString path(const QString& name) const { return m_folder + QLatin1Char('/') + name; }

    QString m_folder;
};

using RecordOffsets = RecordFiles;
using RecordFileTime = RecordFiles;

}  // namespace

TEST(PushHost, TheFastestHostGoesIntoTheAddressBySupplier) {
    struct Row {
        const char* what;
        const char* supplier;
        const char* url;
        int state;
        int delay;
        const char* host;
        const char* rewritten;  // null: the rewritten address stays as it was
    };
    const char* url = "rtmp://push.example/live/s?k=v";
    const Row rows[] = {
        {"tencent", "TENCENT", url, 2, 35, "10.0.0.5",
         "rtmp://10.0.0.5/live/s?k=v&txHost=push.example"},
        {"aliyun", "ALIYUN", url, 2, 35, "10.0.0.5", "rtmp://10.0.0.5/push.example/live/s?k=v"},
        {"no delay is still an answer", "TENCENT", url, 2, 0, "10.0.0.5",
         "rtmp://10.0.0.5/live/s?k=v&txHost=push.example"},
        {"every occurrence, case kept", "TENCENT", "rtmp://push.example/push.example/s?k=PUSH.EXAMPLE", 2,
         35, "10.0.0.5", "rtmp://10.0.0.5/10.0.0.5/s?k=PUSH.EXAMPLE&txHost=push.example"},
        {"no scheme mark", "TENCENT", "push.example/live/s", 2, 35, "10.0.0.5", nullptr},
        {"nothing after the host", "ALIYUN", "rtmp://push.example", 2, 35, "10.0.0.5", nullptr},
        {"empty current host", "TENCENT", "rtmp:///live/s", 2, 35, "10.0.0.5", nullptr},
        {"not answered", "TENCENT", url, 1, 35, "10.0.0.5", nullptr},
        {"no delay", "TENCENT", url, 2, -1, "10.0.0.5", nullptr},
        {"no best host", "TENCENT", url, 2, 35, "", nullptr},
        {"the same host", "ALIYUN", url, 2, 35, "push.example", nullptr},
        {"another supplier", "OTHER", url, 2, 35, "10.0.0.5", nullptr},
    };
    LivePushInfo& push = CKtVoCore::instance()->m_courseInfo.livePush;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        push.liveSupplier = QString::fromLatin1(r.supplier);
        push.livepushUrl = QString::fromLatin1(r.url);
        push.pushUrlOverride = QStringLiteral("as before");
        PingResultData best;
        best.state = r.state;
        best.delayMs = r.delay;
        best.host = QString::fromLatin1(r.host);
        CObsPushControl::instance()->applyBestPushHost(best);
        EXPECT_EQ(push.pushUrlOverride.toStdString(), r.rewritten ? r.rewritten : "as before");
        EXPECT_EQ(push.livepushUrl, QString::fromLatin1(r.url)) << "the server's address stays";
    }
}

TEST_F(RecordOffsets, ANameTakenOnDiskMovesItsTimeOnAndKeepsTheFormat) {
    const QDateTime start(QDate(2024, 3, 5), QTime(10, 20, 30));
    EXPECT_EQ(RecordNames::freeFileName(m_folder, start, QStringLiteral(".flv")),
              QStringLiteral("2024-03-05_10-20-30.flv"));
    writeFile(path(QStringLiteral("2024-03-05_10-20-30.flv")), "first");
    writeFile(path(QStringLiteral("2024-03-05_10-20-31.flv")), "second");
    KtVoTest::LogCapture log;
    const QString name = RecordNames::freeFileName(m_folder, start, QStringLiteral(".flv"));
    EXPECT_EQ(name, QStringLiteral("2024-03-05_10-20-32.flv"));
    EXPECT_EQ(RecordNames::timeOfName(name), start.addSecs(2));
    EXPECT_EQ(log.count(QStringLiteral("==record name taken")), 1);
    EXPECT_FALSE(RecordNames::timeOfName(QStringLiteral("lesson.flv")).isValid());
}

TEST_F(RecordOffsets, ADamagedFileIsMovedAsideBeforeItIsWritten) {
    const QString ini = path(QStringLiteral("record.ini"));
    const QByteArray damaged =
        QByteArray("[a]\noffset_start_time=1\n") + QByteArray("\x01\x02\x00", 3) + "junk";
    writeFile(ini, damaged);
    KtVoTest::LogCapture log;
    QString why;
    ASSERT_TRUE(RecordNames::writeOffset(ini, QStringLiteral("2024-03-05_10-20-30.flv"),
                                         RecordNames::kOffsetStartKey, -42, &why))
        << why.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("moved to")), 1);
    QFile aside(ini + QStringLiteral(".damaged"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), damaged);
    RecordNames::Offsets offsets;
    ASSERT_TRUE(RecordNames::readOffsets(ini, QStringLiteral("2024-03-05_10-20-30.flv"), &offsets, &why));
    EXPECT_TRUE(offsets.hasStart);
    EXPECT_EQ(offsets.startOffsetMs, -42);
    EXPECT_FALSE(offsets.hasEnd);

    // A folder that cannot hold the file: false, with the reason.
    EXPECT_FALSE(RecordNames::writeOffset(QStringLiteral("/proc/ktvo-no-such/record.ini"),
                                          QStringLiteral("x.flv"), RecordNames::kOffsetEndKey, 1, &why));
    EXPECT_FALSE(why.isEmpty());
}

TEST_F(RecordFileTime, StartAndEndInServerTime) {
    const QString name = QStringLiteral("2024-03-05_10-20-30.flv");
    const QDateTime named(QDate(2024, 3, 5), QTime(10, 20, 30));
    const QDateTime modified = QDateTime::fromMSecsSinceEpoch(1709630000000);
    const QDateTime born = QDateTime::fromMSecsSinceEpoch(1709620000000);
    const qint64 m = modified.toMSecsSinceEpoch();
    const qint64 b = born.toMSecsSinceEpoch();
    const qint64 n = named.toMSecsSinceEpoch();
    const QByteArray both = "[" + name.toLatin1() +
                            "]\noffset_start_time=1500\noffset_end_time=-2500\n";
    const QByteArray group(10000, 'g');
    struct Row {
        const char* what;
        QString file;
        bool hasBirthTime;
        QByteArray ini;  // empty: no file; "dir": a folder in its place
        bool ok;
        qint64 start;
        qint64 end;
    };
    const Row rows[] = {
        {"birth time, both offsets", name, true, both, true, b + 1500, m - 2500},
        {"no end offset", name, true, "[" + name.toLatin1() + "]\noffset_start_time=7\n", true,
         b + 7, m},
        {"no birth time: the name's time", name, false, both, true, n + 1500, m - 2500},
        {"no birth time, no time in the name", QStringLiteral("lesson.flv"), false,
         "[lesson.flv]\noffset_start_time=1\n", true, m + 1, m},
        {"no offset file", name, true, QByteArray(), true, b, m},
        {"another recording's group only", name, true, "[other.flv]\noffset_start_time=5\n", true,
         b, m},
        {"binary bytes", name, true, QByteArray("\x00\x01\xff\xfe[x]\n\x00", 9), false, 0, 0},
        {"an offset 9e99", name, true, "[" + name.toLatin1() + "]\noffset_start_time=9e99\n",
         false, 0, 0},
        {"an offset beyond 64 bits", name, true,
         "[" + name.toLatin1() + "]\noffset_end_time=99999999999999999999\n", false, 0, 0},
        {"a sum beyond 64 bits", name, true,
         "[" + name.toLatin1() + "]\noffset_start_time=" +
             QByteArray::number(std::numeric_limits<qint64>::max()) + "\n",
         false, 0, 0},
        {"a group of 10,000 characters", name, true,
         "[" + group + "]\na=1\n[" + name.toLatin1() + "]\noffset_start_time=1\n", false, 0, 0},
        {"a folder in its place", name, true, "dir", false, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        QDir(m_folder).removeRecursively();
        QDir().mkpath(m_folder);
        const QString file = path(r.file);
        writeFile(file, "KTLIVORA 1\n");
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
        }
        const QString ini = path(QStringLiteral("record.ini"));
        if (r.ini == "dir")
            QDir().mkpath(ini);
        else if (!r.ini.isEmpty())
            writeFile(ini, r.ini);
        g_born = r.hasBirthTime ? born : QDateTime();
        RecordNames::setBirthTimeReaderForTests(&bornAt);
        qint64 start = 11;
        qint64 end = 22;
        KtVoTest::LogCapture log;
        EXPECT_EQ(getAiRecordFileTime(file, ini, start, end), r.ok);
        if (r.ok) {
            EXPECT_EQ(start, r.start);
            EXPECT_EQ(end, r.end);
            EXPECT_EQ(log.count(QStringLiteral("==getAiRecordFileTime ")), 1);
        } else {
            // Times left as they were, and one line that says why.
            EXPECT_EQ(start, 11);
            EXPECT_EQ(end, 22);
            EXPECT_EQ(log.count(QStringLiteral("==getAiRecordFileTime:")), 1);
        }
    }
    // No recording at all.
    qint64 start = 11;
    qint64 end = 22;
    EXPECT_FALSE(getAiRecordFileTime(path(QStringLiteral("missing.flv")),
                                     path(QStringLiteral("record.ini")), start, end));
    EXPECT_EQ(start, 11);
    EXPECT_EQ(end, 22);
    // The real file system's answer is used without the seam.
    RecordNames::setBirthTimeReaderForTests(nullptr);
    writeFile(path(name), "KTLIVORA 1\n");
    EXPECT_TRUE(getAiRecordFileTime(path(name), path(QStringLiteral("none.ini")), start, end));
}
