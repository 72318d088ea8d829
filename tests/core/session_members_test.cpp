#include <gtest/gtest.h>

#include "records_domain_util.h"
#include "session/ktvocore.h"

#include <QObject>
#include <QPointer>

#include <cstddef>
#include <memory>
#include <type_traits>

using RecordsDomainTest::alignUp;
using RecordsDomainTest::m;

static_assert(!std::is_copy_constructible<CKtVoCore>::value, "one session per process");
static_assert(!std::is_default_constructible<CKtVoCore>::value, "made by instance() only");

namespace {

// The members, in the given order, are exactly the data members after the
// QObject base: each starts where the previous one ends (plus its alignment)
// and nothing but tail padding follows the last.
template <typename... Ts>
::testing::AssertionResult exactSessionLayout(Ts CKtVoCore::*... members) {
    const CKtVoCore* core = CKtVoCore::instance();
    const char* base = reinterpret_cast<const char*>(core);
    const std::size_t offsets[] = {
        std::size_t(reinterpret_cast<const char*>(std::addressof(core->*members)) - base)...};
    const std::size_t sizes[] = {sizeof(Ts)...};
    const std::size_t aligns[] = {alignof(Ts)...};
    std::size_t end = sizeof(QObject);
    for (std::size_t i = 0; i < sizeof...(Ts); ++i) {
        const std::size_t want = alignUp(end, aligns[i]);
        if (offsets[i] != want) {
            return ::testing::AssertionFailure()
                   << "member #" << (i + 1) << " at offset " << offsets[i] << ", expected " << want;
        }
        end = offsets[i] + sizes[i];
    }
    if (alignUp(end, alignof(CKtVoCore)) != sizeof(CKtVoCore)) {
        return ::testing::AssertionFailure() << "CKtVoCore is " << sizeof(CKtVoCore)
                                             << " bytes, the listed members end at " << end;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

// Every library reads and writes these members of the one session directly:
// the forty members keep their order and types, the classroom's two follow
// them, and no other member sits among or after them.
TEST(SessionSingleton, PublicMembersAreTheFortyAndTheClassroomsTwoInTheirOrder) {
    EXPECT_TRUE(exactSessionLayout(
        m<AppConfig>(&CKtVoCore::m_appConfig), m<UIMessage>(&CKtVoCore::m_uiMessage),
        m<UIWebView>(&CKtVoCore::m_uiWebView), m<LoginInfo>(&CKtVoCore::m_loginInfo),
        m<CourseInfo>(&CKtVoCore::m_courseInfo), m<QPointer<QObject>>(&CKtVoCore::m_mainWindow),
        m<QPointer<QObject>>(&CKtVoCore::m_voWindow), m<DeviceRequire>(&CKtVoCore::m_deviceRequire),
        m<QVector<CommonQuestion>>(&CKtVoCore::m_commonQuestions),
        m<QVector<ChatEmotion>>(&CKtVoCore::m_chatEmotionSeries),
        m<QList<ChatEmotion>>(&CKtVoCore::m_mineChatEmotions),
        m<int>(&CKtVoCore::m_chatEmotionState),
        m<QVector<MicroLecture>>(&CKtVoCore::m_studyRoomData),
        m<QList<ConfirmCategoryInfo>>(&CKtVoCore::m_confirmCategories),
        m<QList<PatternData>>(&CKtVoCore::m_workOrderPatterns),
        m<CourseWareInfo>(&CKtVoCore::m_courseWareInfo),
        m<CurrentQuestionInfo>(&CKtVoCore::m_currentQuestion),
        m<StudentAnswerStaticInfo>(&CKtVoCore::m_answerStatistics),
        m<ClassroomExamInfo>(&CKtVoCore::m_classroomExam),
        m<CurrentBlankCorrectInfo>(&CKtVoCore::m_blankCorrect),
        m<DeviceName>(&CKtVoCore::m_deviceName),
        m<QList<ScreenshotImageInfo>>(&CKtVoCore::m_screenshotImages),
        m<TrackInfo>(&CKtVoCore::m_trackInfo), m<qint64>(&CKtVoCore::m_liveProgressBase),
        m<QString>(&CKtVoCore::m_liveVideoUrl), m<AiTips>(&CKtVoCore::m_aiTips),
        m<LittleBlackBoard>(&CKtVoCore::m_flexibleBlackboard),
        m<networkDetectInfo>(&CKtVoCore::m_networkDetectInfo),
        m<int>(&CKtVoCore::m_videoFrameProcessing),
        m<DrillRoomActivityInfo>(&CKtVoCore::m_drillRoomActivity),
        m<QList<StudentGroup>>(&CKtVoCore::m_studentGroups),
        m<int>(&CKtVoCore::m_groupStudentCapacity),
        m<wrongAnswerInfo>(&CKtVoCore::m_wrongAnswerInfo), m<bool>(&CKtVoCore::m_questionAnswered),
        m<bool>(&CKtVoCore::m_eyeProtection), m<bool>(&CKtVoCore::m_useCefSelfRendering),
        m<bool>(&CKtVoCore::m_inDrillRoom), m<bool>(&CKtVoCore::m_inSelfStudyRoom),
        m<bool>(&CKtVoCore::m_inSelfStudyRoomExam), m<bool>(&CKtVoCore::m_selfStudyRoomUIOpen),
        m<QList<VirtualCommodity>>(&CKtVoCore::m_virtualCommodities),
        m<CurrentStudyRoomInfo>(&CKtVoCore::m_currentStudyRoom)));
}
