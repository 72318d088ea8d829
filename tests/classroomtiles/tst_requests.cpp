// What the tile's microphone and camera buttons send: the events the
// loopback Socket.IO server receives, the own mute on the RTC engine
// stand-in, the AI-recording signal and the usage events tracked.
#include "ccameradisplaywidget.h"
#include "cimagewidget.h"
#include "cktagoracontrol.h"
#include "core/csocketcontrol.h"
#include "core/socketquittype.h"
#include "ktvotest.h"
#include "rtcsdk_testcontrol.h"
#include "session/ktvocore.h"
#include "sessionserver.h"
#include "sio_harness.h"
#include "sioevents.h"
#include "tilestest.h"
#include "trackedevents.h"
#include "trackreporter.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

using namespace TilesTest;

namespace {

struct Sent {
    QString name;
    QJsonObject arg;
};

QStringList tracked() {
    return KtVoTest::takeTrackedIds();
}

}  // namespace

class TileRequests : public ::testing::Test {
protected:
    void SetUp() override {
        resetCore();
        CTrackReporter::instance()->init(QStringLiteral("vo-test"), QString());
        CTrackReporter::instance()->stop();  // queued only, never sent
        tracked();
        std::string error;
        ASSERT_TRUE(KtVoTest::openSession(m_server, KtVoSioTest::ServerOptions(), 4747, error))
            << error;
    }
    void TearDown() override {
        CKtAgoraControl::instance()->quit();
        EXPECT_TRUE(KtRtcTest::waitForEngineThreads(KtVoTest::scaledMs(10000)));
        KtVoTest::closeSession(m_server);
        drain();
        KtRtcTest::reset();
        tracked();
        resetCore();
    }
    // Events of those names the server received since `from`, waiting until
    // `n` of them are there.
    std::vector<Sent> waitSent(const QStringList& names, size_t n, size_t from) {
        std::vector<Sent> out;
        KtVoTest::waitFor(
            [&] {
                out.clear();
                for (const KtVoTest::SioEvent& event :
                     KtVoTest::sioEvents(m_server.records(), from)) {
                    const QJsonArray array = event.array();
                    if (array.isEmpty() || !names.contains(array.at(0).toString())) continue;
                    out.push_back({array.at(0).toString(), array.at(1).toObject()});
                }
                return out.size() >= n;
            },
            5000);
        return out;
    }
    size_t mark() const { return m_server.recordCount(); }

    KtVoSioTest::NodeServer m_server;
};

TEST_F(TileRequests, StudentTileMicrophoneAsksTheServerForThatUser) {
    const QStringList names{"off_user_mic", "on_user_mic", "off_user_mic#2.3.0",
                            "on_user_mic#2.3.0"};
    struct Row {
        int positionKind;
        const char* offEvent;
        const char* onEvent;
    };
    for (const Row& row : {Row{0, "rotofm", "rotonm"}, Row{1, "rowofm", "rowonm"}}) {
        SCOPED_TRACE(row.positionKind);
        setSelf(QStringLiteral("TEACHER"));
        CCameraDisplayWidget tile(1, row.positionKind,
                                  user(QStringLiteral("s1"), QStringLiteral("S")), nullptr);
        QSignalSpy changes(&tile, &CCameraDisplayWidget::sigMicStateChange);
        const size_t from = mark();
        ASSERT_FALSE(tile.micButton()->isChecked());
        tile.micButton()->click();  // off
        EXPECT_FALSE(tile.userInfo().onMic);
        tile.micButton()->click();  // on again
        EXPECT_TRUE(tile.userInfo().onMic);
        const auto sent = waitSent(names, 2, from);
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0].name, "off_user_mic");
        EXPECT_EQ(sent[1].name, "on_user_mic");
        EXPECT_EQ(sent[0].arg.value("userIds").toArray(), QJsonArray{"s1"});
        EXPECT_EQ(changes.count(), 2);
        EXPECT_EQ(tracked(), (QStringList{row.offEvent, row.onEvent}));

        // The server's own report wins over the button afterwards.
        tile.setDeviceMuted(static_cast<int>(KtGlobal::MediaType::MIC), true);
        EXPECT_TRUE(tile.micButton()->isChecked());
        tile.turnOnMic();
        EXPECT_FALSE(tile.micButton()->isChecked());
        tile.turnOnMic();           // already on: nothing sent
        tile.micButton()->click();  // off: the next request is this one
        const auto all = waitSent(names, 4, from);
        ASSERT_EQ(all.size(), 4u);
        EXPECT_EQ(all[2].name, "on_user_mic");
        EXPECT_EQ(all[3].name, "off_user_mic");
        tracked();
    }
}

TEST_F(TileRequests, TeachersLecturerTileSendsTheTeachersPairAndMutesTheEngine) {
    setSelf(QStringLiteral("TEACHER"));
    CKtVoCore::instance()->m_courseInfo.teacher = user(QStringLiteral("t1"), QStringLiteral("T"));
    ASSERT_TRUE(CKtAgoraControl::instance()->initAgoraSDK(QString::fromLatin1(kAppId), true));
    CCameraDisplayWidget tile(0, 0, KtUserInfo(), nullptr);
    QSignalSpy record(&tile, &CCameraDisplayWidget::sigStartOrStopAiRecord);
    const QStringList names{"off_teacher_mic", "on_teacher_mic", "off_teacher_video",
                            "on_teacher_video"};
    const size_t from = mark();

    tile.micButton()->click();
    EXPECT_TRUE(KtRtcTest::deviceState(KtRtcTest::DeviceKind::Recording).mute);
    tile.micButton()->click();
    EXPECT_FALSE(KtRtcTest::deviceState(KtRtcTest::DeviceKind::Recording).mute);
    ASSERT_TRUE(tile.cameraButton());
    tile.cameraButton()->click();
    EXPECT_TRUE(tile.frameView()->isHidden());
    EXPECT_TRUE(tile.userInfo().onVideo);  // the tile's record keeps its flag
    tile.cameraButton()->click();
    EXPECT_FALSE(tile.frameView()->isHidden());

    const auto sent = waitSent(names, 4, from);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].name, "off_teacher_mic");
    EXPECT_EQ(sent[1].name, "on_teacher_mic");
    EXPECT_EQ(sent[2].name, "off_teacher_video");
    EXPECT_EQ(sent[3].name, "on_teacher_video");
    ASSERT_EQ(record.count(), 2);
    EXPECT_FALSE(record.at(0).at(0).toBool());
    EXPECT_TRUE(record.at(1).at(0).toBool());
    EXPECT_EQ(tracked(), (QStringList{"rtoffmic", "rtonmi", "rtoffv", "rtonv"}));
}

TEST_F(TileRequests, TutorsLecturerTileLeavesTheEngineAndTheRecordingAlone) {
    setSelf(QStringLiteral("TUTOR"), QStringLiteral("PRE_LESSON"));
    CKtVoCore::instance()->m_courseInfo.tutor = user(QStringLiteral("u1"), QStringLiteral("U"));
    ASSERT_TRUE(CKtAgoraControl::instance()->initAgoraSDK(QString::fromLatin1(kAppId), true));
    CCameraDisplayWidget tile(0, 0, KtUserInfo(), nullptr);
    QSignalSpy record(&tile, &CCameraDisplayWidget::sigStartOrStopAiRecord);
    const size_t from = mark();
    tile.micButton()->click();
    tile.cameraButton()->click();
    const auto sent = waitSent({"off_teacher_mic", "off_teacher_video"}, 2, from);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_FALSE(KtRtcTest::deviceState(KtRtcTest::DeviceKind::Recording).mute);
    EXPECT_EQ(record.count(), 0);
}
