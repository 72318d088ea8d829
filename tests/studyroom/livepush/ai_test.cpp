// The AI-lesson recording from the teacher's window in a session on the npm
// Socket.IO server: the file the media bridge writes, "resume_live_record"
// at both ends, the offsets in "record.ini" and the acknowledgements that
// rewrite them, and two recordings within one second.
#include "cktagoracontrol.h"
#include "core/csocketcontrol.h"
#include "livora_testcontrol.h"
#include "pushfixture.h"
#include "recordnames.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

using namespace LivePushTest;

namespace {

class LivePushAi : public PushFixture {
protected:
    qint64 offset(const char* key) const {
        QSettings ini(push()->aiRecordDir() + QStringLiteral("/record.ini"), QSettings::IniFormat);
        ini.beginGroup(push()->aiRecordFileName());
        return ini.value(QLatin1String(key)).toLongLong();
    }
    // Between a server time less the local time after, and less the one before.
    static bool within(qint64 value, qint64 serverMs, qint64 localBefore, qint64 localAfter) {
        return value >= serverMs - localAfter && value <= serverMs - localBefore;
    }
};

constexpr qint64 kAckTs = 1900000000000;

}  // namespace

TEST_F(LivePushAi, AStartAndAStopWithTheServerAndTheOffsetFile) {
    makeWindow(ClassroomTest::Role::Teacher, ClassroomTest::Lesson::Ai, true, true);
    ASSERT_TRUE(server.command(
        QStringLiteral(R"({"cmd":"ack","event":"resume_live_record","args":[{"success":true,"data":{"ts":%1}}]})")
            .arg(kAckTs)
            .toStdString()));
    KtLivoraTest::reset();
    CSocketControl* socket = CSocketControl::instance();
    socket->updateServerTime(quint64(QDateTime::currentMSecsSinceEpoch()) + 3600000);
    const size_t mark = serverMark();
    const qint64 serverBefore = qint64(socket->getServerTime());
    const qint64 localBefore = QDateTime::currentMSecsSinceEpoch();
    push()->startAiLessonRecord();
    const qint64 localAfter = QDateTime::currentMSecsSinceEpoch();
    const qint64 serverAfter = qint64(socket->getServerTime());

    // <record dir>/<today>/ai_record/<lesson>/<start time>.flv, from the media bridge.
    const QString folder = m_recordDir + QLatin1Char('/') +
                           QDateTime::fromMSecsSinceEpoch(localBefore).toString(QStringLiteral("yyyy-MM-dd")) +
                           QStringLiteral("/ai_record/4242");
    EXPECT_EQ(push()->aiRecordDir(), folder);
    const QString name = push()->aiRecordFileName();
    EXPECT_TRUE(name.endsWith(QLatin1String(".flv")));
    EXPECT_LE(qAbs(RecordNames::timeOfName(name).toMSecsSinceEpoch() - localBefore), 2000);
    EXPECT_EQ(push()->aiRecordPath(), QDir::toNativeSeparators(folder + QLatin1Char('/') + name));
    EXPECT_TRUE(QFileInfo::exists(push()->aiRecordPath()));
    EXPECT_EQ(KtLivoraTest::counts().plugins, 1);
    EXPECT_EQ(KtLivoraTest::counts().lastPath, push()->aiRecordPath().toStdString());

    // Both offsets at once: the server's clock less the local one.
    for (const char* key : {"offset_start_time", "offset_end_time"}) {
        EXPECT_GE(offset(key), serverBefore - localAfter) << key;
        EXPECT_LE(offset(key), serverAfter - localBefore) << key;
    }

    // The server hears it, and its answer's time becomes the start offset.
    ASSERT_TRUE(waitServerEvent("resume_live_record", mark));
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] { return within(offset("offset_start_time"), kAckTs, localBefore, QDateTime::currentMSecsSinceEpoch()); },
        5000));
    // The end's answer, and a start answer that is no number (taken as 0).
    qint64 before = QDateTime::currentMSecsSinceEpoch();
    inject(SignalEventType::SUSPEND_LIVE_RECORD_ACK, QStringLiteral("123"));
    inject(SignalEventType::RESUME_LIVE_RECORD_ACK, QStringLiteral("1900x"));
    qint64 after = QDateTime::currentMSecsSinceEpoch();
    EXPECT_TRUE(within(offset("offset_end_time"), 123, before, after));
    EXPECT_TRUE(within(offset("offset_start_time"), 0, before, after));

    // The stop ends the media bridge's recording and tells the server again.
    const size_t stopMark = serverMark();
    KtVoTest::LogCapture log;
    push()->stopAiLessonRecord();
    EXPECT_EQ(log.count(QStringLiteral("==stopAiLessonRecord")), 1);
    EXPECT_EQ(KtLivoraTest::counts().plugins, 0);
    EXPECT_EQ(KtLivoraTest::counts().released, 1);
    EXPECT_TRUE(waitServerEvent("resume_live_record", stopMark));
}

TEST_F(LivePushAi, AStopAndAStartWithinASecondLeaveTwoFiles) {
    holderWindow();
    push()->startAiLessonRecord();
    const QString first = push()->aiRecordPath();
    push()->stopAiLessonRecord();
    push()->startAiLessonRecord();
    const QString second = push()->aiRecordPath();
    push()->stopAiLessonRecord();
    EXPECT_NE(first, second);
    EXPECT_TRUE(QFileInfo::exists(first));
    EXPECT_TRUE(QFileInfo::exists(second));
    const QDateTime one = RecordNames::timeOfName(QFileInfo(first).fileName());
    const QDateTime two = RecordNames::timeOfName(QFileInfo(second).fileName());
    ASSERT_TRUE(one.isValid());
    ASSERT_TRUE(two.isValid());
    EXPECT_GE(one.secsTo(two), 1);
    EXPECT_LE(one.secsTo(two), 2);
    // Each recording has its own group.
    QSettings ini(push()->aiRecordDir() + QStringLiteral("/record.ini"), QSettings::IniFormat);
    EXPECT_TRUE(ini.childGroups().contains(QFileInfo(first).fileName()));
    EXPECT_TRUE(ini.childGroups().contains(QFileInfo(second).fileName()));
}

TEST_F(LivePushAi, OffsetsWithoutARecordingOrBeyond64BitsAreDroppedWithALine) {
    holderWindow();
    KtVoTest::LogCapture log;
    push()->writeRecordStartOffset(1700000000000);
    EXPECT_EQ(log.count(QStringLiteral("dropped: no AI recording yet")), 1);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("record.ini")));
    push()->startAiLessonRecord();
    const qint64 written = offset("offset_end_time");
    push()->writeRecordEndOffset(quint64(1) << 63);
    EXPECT_EQ(log.count(QStringLiteral("is beyond 64 bits")), 1);
    EXPECT_EQ(offset("offset_end_time"), written);
    // A folder that cannot be written: logged, the recording still starts.
    push()->stopAiLessonRecord();
    QSettings user(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    user.setValue(QStringLiteral("config/record_dir"), QStringLiteral("/proc"));
    user.sync();
    KtLivoraTest::reset();
    push()->startAiLessonRecord();
    EXPECT_GE(log.count(QStringLiteral("==mkpath failed==")), 1);
    EXPECT_GE(log.count(QStringLiteral("not written:")), 1);
    EXPECT_EQ(KtLivoraTest::counts().starts, 1);
    push()->stopAiLessonRecord();
}
