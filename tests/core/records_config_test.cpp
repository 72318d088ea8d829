#include <gtest/gtest.h>

#include "records/configrecords.h"
#include "records/courseinfo.h"

#include <functional>
#include <initializer_list>
#include <type_traits>

// Which records copy and move is part of what the libraries rely on.
static_assert(!std::is_copy_constructible<AppConfig>::value, "AppConfig is never copied");
static_assert(!std::is_copy_assignable<AppConfig>::value, "AppConfig is never copied");
static_assert(!std::is_copy_constructible<ServerAppConfig>::value, "one instance only");
static_assert(std::is_nothrow_move_constructible<UrlSelector>::value, "");
static_assert(std::is_nothrow_move_assignable<networkDetectInfo>::value, "");
static_assert(std::is_nothrow_move_assignable<AppTheme>::value, "");
static_assert(std::is_copy_assignable<LoginInfo>::value &&
                  std::is_move_assignable<LoginInfo>::value,
              "");
static_assert(std::is_copy_constructible<CourseInfo>::value, "");
// Records of numbers and flags alone copy bitwise.
static_assert(std::is_trivially_copyable<DeviceState>::value, "");
static_assert(std::is_trivially_copyable<UIMessage>::value, "");
static_assert(std::is_trivially_copyable<UIWebView>::value, "");
static_assert(std::is_trivially_destructible<DeviceState>::value, "");
// Widths: 27 and 8 signed 16-bit values.
static_assert(sizeof(UIMessage) == 27 * sizeof(qint16), "");
static_assert(sizeof(UIWebView) == 8 * sizeof(qint16), "");
static_assert(std::is_same<decltype(UIMessage::boardWidth), qint16>::value, "");
static_assert(std::is_same<decltype(AppConfig::stuApplyLessonId), unsigned int>::value, "");
static_assert(std::is_same<decltype(KtUserInfo::scaleLeft), float>::value, "");
static_assert(std::is_same<decltype(KtUserInfo::spareNumber), qint64>::value, "");
static_assert(std::is_same<decltype(KtUserInfo::liveProgress), qint64>::value, "");
static_assert(std::is_same<decltype(AiLessonLiveMeta::rtcLecturerUid), qint64>::value, "");
static_assert(std::is_same<decltype(StudentGroup::students), QList<KtUserInfo*>>::value, "");

TEST(AppThemeTest, BackImageQssPicksTheDrawingByFlag) {
    struct Row {
        const char* url;
        bool drawn;
        const char* expected;
    };
    const Row rows[] = {
        {":/res/bg.png", true, "background-image:url(:/res/bg.png)"},
        {":/res/bg.png", false, "border-image:url(:/res/bg.png)"},
        {"", true, "background-image:url()"},
        // A path holding a placeholder is put in as it is.
        {"C:/skins/%1/a b.png", false, "border-image:url(C:/skins/%1/a b.png)"},
    };
    AppTheme theme;
    theme.backgroundImg = "unused";
    theme.backgroundType = false;
    for (const Row& row : rows)
        EXPECT_EQ(theme.backImageQSS(QString::fromUtf8(row.url), row.drawn), row.expected)
            << row.url;
}

// The session keeps these inside itself and other libraries copy them out.
TEST(ConfigRecordsTest, CopiesAndMovesCarryNestedUser) {
    LoginInfo login;
    login.rememberPassword = true;
    login.role = "TEACHER";
    login.accessToken = "token";
    login.deviceId = "0123456789abcdef0123456789abcdef";
    login.selfUser.userId = "self";
    login.selfUser.role = "TUTOR";
    QObject owner;
    login.selfUser.setParent(&owner);

    LoginInfo copy(login);
    EXPECT_EQ(copy.selfUser.userId, "self");
    EXPECT_EQ(copy.selfUser.role, "TUTOR");
    EXPECT_EQ(copy.selfUser.parent(), nullptr);
    EXPECT_TRUE(copy.rememberPassword);

    LoginInfo moved(std::move(copy));
    EXPECT_EQ(moved.accessToken, "token");
    EXPECT_EQ(moved.selfUser.userId, "self");

    LoginInfo target;
    target = login;
    EXPECT_EQ(target.deviceId, login.deviceId);
    EXPECT_EQ(target.selfUser.parent(), nullptr);  // assignment keeps the target's object
    login.selfUser.setParent(nullptr);

    AppTheme theme;
    theme.themeColor = 5;
    theme.themeId = 12;
    theme.color1 = "#ff0000";
    AppTheme themeCopy = theme;
    AppTheme themeMoved = std::move(themeCopy);
    EXPECT_EQ(themeMoved.themeId, 12);
    EXPECT_EQ(themeMoved.color1, "#ff0000");

    UrlSelector urls;
    urls.apiUrl = "http://127.0.0.1/api";
    UrlSelector urlsCopy;
    urlsCopy = urls;
    EXPECT_EQ(urlsCopy.apiUrl, urls.apiUrl);
}

// The server switches inside the configuration belong to nobody else.
TEST(ConfigRecordsTest, ServerConfigHasNoParentInsideAppConfig) {
    AppConfig config;
    EXPECT_EQ(config.serverConfig.parent(), nullptr);
    EXPECT_EQ(config.appTheme.themeId, -1);
    EXPECT_FALSE(config.appTheme.backgroundSize.isValid());
}

namespace {

// Member addresses rise in declaration order; other libraries reach these
// members of the session's instances directly, so the order must hold.
void expectDeclarationOrder(const char* record, std::initializer_list<const void*> members) {
    const void* previous = nullptr;
    int index = 0;
    for (const void* member : members) {
        ++index;
        if (previous) {
            EXPECT_TRUE(std::less<const void*>()(previous, member))
                << record << ": member " << index << " is out of order";
        }
        previous = member;
    }
}

}  // namespace

TEST(ConfigRecordsTest, SessionRecordsKeepTheirMemberOrder) {
    const CourseInfo c;
    expectDeclarationOrder("CourseInfo", {&c.showStartBtn,
                                          &c.showFinishBtn,
                                          &c.showSwitchTutorBtn,
                                          &c.aiLessonNeedUpload,
                                          &c.isGrindingScenario,
                                          &c.flexibleRoom,
                                          &c.stuCount,
                                          &c.signOnCount,
                                          &c.userListState,
                                          &c.totalPage,
                                          &c.playType,
                                          &c.classType,
                                          &c.courseMark,
                                          &c.grindingScenario,
                                          &c.classId,
                                          &c.lessonId,
                                          &c.reserved17,
                                          &c.enterTime,
                                          &c.enterParams,
                                          &c.prodId,
                                          &c.lessonName,
                                          &c.progress,
                                          &c.realmStage,
                                          &c.holderName,
                                          &c.livePush,
                                          &c.rtcRoom,
                                          &c.teacher,
                                          &c.deviceState,
                                          &c.tutor,
                                          &c.tutors,
                                          &c.aiLiveMeta,
                                          &c.onTableUsers,
                                          &c.onWallUsers,
                                          &c.stuStatus});

    const KtUserInfo u;
    expectDeclarationOrder("KtUserInfo", {&u.online,
                                          &u.onMic,
                                          &u.onVideo,
                                          &u.onChat,
                                          &u.onTable,
                                          &u.onRtVoice,
                                          &u.handsUp,
                                          &u.robot,
                                          &u.coinCount,
                                          &u.thumbUp,
                                          &u.groupSeq,
                                          &u.x,
                                          &u.y,
                                          &u.teacherRealmGroupSeq,
                                          &u.tutorRealmGroupSeq,
                                          &u.scaleLeft,
                                          &u.scaleTop,
                                          &u.scaleWidth,
                                          &u.scaleHeight,
                                          &u.deviceState,
                                          &u.position,
                                          &u.userId,
                                          &u.name,
                                          &u.role,
                                          &u.roleName,
                                          &u.avatar,
                                          &u.groupName,
                                          &u.clientRoleText,
                                          &u.tutorId,
                                          &u.sessionId,
                                          &u.teacherRealmGroupName,
                                          &u.tutorRealmGroupName,
                                          &u.ua,
                                          &u.occupyStatus,
                                          &u.spareNumber,
                                          &u.praiseCountMap,
                                          &u.liveVideoUrl,
                                          &u.liveProgress});

    const AppConfig a;
    expectDeclarationOrder("AppConfig", {&a.windowed,
                                         &a.praiseEffectEnabled,
                                         &a.videoMirrorEnabled,
                                         &a.answerAutoForbidChat,
                                         &a.orxAnswerAutoForbidChat,
                                         &a.goodsShopEnabled,
                                         &a.beautyEnabled,
                                         &a.virtualBackgroundEnabled,
                                         &a.showGuidePage,
                                         &a.showSelfStudyTip,
                                         &a.showPkTip,
                                         &a.hideWebLoading,
                                         &a.testVerifyImageFailure,
                                         &a.stuApplyIn,
                                         &a.obsLogOpen,
                                         &a.stuApplyLessonId,
                                         &a.stuApplyDrillRoomId,
                                         &a.studyRoomAutoQuitTime,
                                         &a.version,
                                         &a.demandVersion,
                                         &a.environment,
                                         &a.sessionTimeStamp,
                                         &a.urls,
                                         &a.appTheme,
                                         &a.serverConfig,
                                         &a.trackProductId,
                                         &a.trackChannelCode,
                                         &a.trackStudentSource,
                                         &a.trackTeacherSource,
                                         &a.rtcFallbackAppId});

    const ServerAppConfig& s = a.serverConfig;
    expectDeclarationOrder("ServerAppConfig", {&s.uploadTeacherLogs,
                                               &s.uploadStudentLogs,
                                               &s.openBlackBoard,
                                               &s.openBeautyWin,
                                               &s.whiteboardNoCb,
                                               &s.netJudgeGreyPoly,
                                               &s.netJudgeUseRtcStatsV2,
                                               &s.openAiPlayerWin,
                                               &s.videoPlayerModeGL,
                                               &s.openBackgroudWin,
                                               &s.openVideoPK,
                                               &s.openWebOptimize,
                                               &s.whiteboardMsgOptimize,
                                               &s.useNewDeviceDetection,
                                               &s.agoraPlayerUseSoftwareDecoding,
                                               &s.seekTimeWin,
                                               &s.maxSeekCountWin,
                                               &s.myGroupAswRankTime,
                                               &s.groupsAswRankTime,
                                               &s.autoDeviceDetectionLimit,
                                               &s.selectDeviceDetectionLimit,
                                               &s.AiPlayerType,
                                               &s.doubleValueTest,
                                               &s.userCustomConfigUrl,
                                               &s.deviceDetectionLimit});

    const LoginInfo l;
    expectDeclarationOrder(
        "LoginInfo", {&l.rememberPassword, &l.useConfigLoginForTest, &l.mobile, &l.role,
                      &l.loginType, &l.password, &l.reserved5, &l.accessToken, &l.accountNumber,
                      &l.deviceId, &l.uuid, &l.selfUser});

    const AppTheme t;
    expectDeclarationOrder("AppTheme", {&t.themeColor,
                                        &t.themeId,
                                        &t.darkStyle,
                                        &t.backgroundImg,
                                        &t.backgroundType,
                                        &t.chatBackgroundImg,
                                        &t.chatBackgroundImgUrl,
                                        &t.backgroundSize,
                                        &t.color1,
                                        &t.color2,
                                        &t.color3,
                                        &t.color4,
                                        &t.eyeProtectionIcon,
                                        &t.eyeProtectionCheckedIcon,
                                        &t.skinIcon,
                                        &t.raiseHandIcon,
                                        &t.raiseHandUpIcon,
                                        &t.markIcon,
                                        &t.screenshotIcon,
                                        &t.textColor,
                                        &t.textColorMedium,
                                        &t.textColorLight,
                                        &t.lineColor,
                                        &t.panelColor,
                                        &t.maskColor,
                                        &t.borderColor,
                                        &t.teacherBackgroundImg,
                                        &t.studentBackgroundImg,
                                        &t.noNetworkImg,
                                        &t.socketFailedImg,
                                        &t.timeImg,
                                        &t.rankLoadingImg,
                                        &t.outlineButtonQss,
                                        &t.filledButtonQss});
}
