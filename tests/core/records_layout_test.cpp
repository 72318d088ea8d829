/*
 * Pins the numeric values of the KtGlobal enumerations at compile time and the member lists of the
 * lesson and configuration records at run time. A changed enumeration number stops the build
 * through static_assert, while a changed record makes an exactLayout expectation fail in one of
 * the two tests. Neither part runs any behaviour of the records. An intended change to an
 * enumeration or a record has to be repeated here, and whatever depends on the old numbers or
 * positions has to follow.
 */
#include <gtest/gtest.h>

#include "records/configrecords.h"
#include "records/courseinfo.h"
#include "records/ktglobal.h"
#include "records/ktuserinfo.h"
#include "records_domain_util.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

using RecordsDomainTest::exactLayout;
using RecordsDomainTest::m;

// The numbers travel in queued signals and are compared with literals in the
// other libraries; a renumbered value breaks them silently.
namespace {
// Turns an enumerator into its number. The explicit cast is needed for scoped enumerations, which
// do not convert to int by themselves, and constexpr lets the result stand inside static_assert.
template <typename E>
constexpr int n(E e) {
    return static_cast<int>(e);
}
}  // namespace

using namespace KtGlobal;
// The numbers start at 1 and are not continuous: SPEAKER is 4 and AUDIO_MIXING is 6. Code must not
// loop over the range or use a value as an array index without allowing for that.
static_assert(n(MediaType::VIDEO) == 1 && n(MediaType::MIC) == 2 && n(MediaType::MIC_V2) == 3 &&
                  n(MediaType::SPEAKER) == 4 && n(MediaType::AUDIO_MIXING) == 6,
              "MediaType");
// Unlike MediaType, this one starts at 0, so a zero-initialised state reads as UNKNOWN. The known
// states grow from worse to better, VERY_BAD 1 to GOOD 3, and comparing them by size depends on
// that order.
static_assert(n(NetworkState::UNKNOWN) == 0 && n(NetworkState::VERY_BAD) == 1 &&
                  n(NetworkState::BAD) == 2 && n(NetworkState::GOOD) == 3,
              "NetworkState");
// VIDEO is 1 here as in MediaType, but AUDIO is 2 where MediaType has MIC. A bare number therefore
// means nothing without its type.
static_assert(n(SubscribeType::VIDEO) == 1 && n(SubscribeType::AUDIO) == 2 &&
                  n(SubscribeType::USER_LIST) == 3 && n(SubscribeType::LECTURER) == 4,
              "SubscribeType");
// Runs from 0 to 14 without a gap and then jumps to PLAY_EFFECT at 19. A new enumerator placed in
// the middle without an explicit value would shift those after it that have none either, and this
// check would stop the build.
static_assert(n(MediaAction::MIXING_START) == 0 && n(MediaAction::MIXING_PAUSE) == 1 &&
                  n(MediaAction::MIXING_RESUME) == 2 && n(MediaAction::MIXING_STOP) == 3 &&
                  n(MediaAction::MIXING_SEEK) == 4 && n(MediaAction::MIXING_VOLUME) == 5 &&
                  n(MediaAction::SET_MIC_DEVICE) == 6 && n(MediaAction::SET_SPEAKER_DEVICE) == 7 &&
                  n(MediaAction::SET_CAMERA_DEVICE) == 8 &&
                  n(MediaAction::START_SPEAKER_TEST) == 9 &&
                  n(MediaAction::STOP_SPEAKER_TEST) == 10 && n(MediaAction::START_MIC_TEST) == 11 &&
                  n(MediaAction::STOP_MIC_TEST) == 12 &&
                  n(MediaAction::LOCAL_VIDEO_ON_SET_FLAG) == 13 &&
                  n(MediaAction::LOCAL_VIDEO_ON_CLEAR_FLAG) == 14 &&
                  n(MediaAction::PLAY_EFFECT) == 19,
              "MediaAction");
// RT_VOICE is 0, so a zero value is a real control type here and cannot serve as "not set".
static_assert(n(OperationControlType::RT_VOICE) == 0 &&
                  n(OperationControlType::STUDENT_LIST) == 1 &&
                  n(OperationControlType::STUDENT_GROUP) == 2 &&
                  n(OperationControlType::USER_ITEM) == 3 &&
                  n(OperationControlType::NON_TUTOR) == 4,
              "OperationControlType");
// AppTheme stores its themeColor as a plain int, so the compiler does not check that number
// against this enumeration.
static_assert(n(ThemeColor::BLACK) == 0 && n(ThemeColor::PINK) == 1 && n(ThemeColor::BLUE) == 2 &&
                  n(ThemeColor::PURPLE) == 3 && n(ThemeColor::GROUP) == 4 &&
                  n(ThemeColor::SKIN) == 5,
              "ThemeColor");
// The size matters beside the values: a smaller underlying type would keep all the numbers above
// and still shift the members that follow such a value in a record.
static_assert(sizeof(MediaType) == sizeof(int) && sizeof(ThemeColor) == sizeof(int), "int-based");

// The lesson's companions and the layout records, member by member: other
// libraries reach them inside the session's instances, so a member added,
// dropped, moved or retyped breaks them.
TEST(RecordLayout, LessonCompanionsHoldExactlyTheirMembers) {
    // roomId and uid are both int, so swapping them would leave the record's size and types
    // unchanged. Their order in this list is what tells them apart.
    EXPECT_TRUE(exactLayout<RtcRoomInfo>(
        m<int>(&RtcRoomInfo::roomId), m<int>(&RtcRoomInfo::uid), m<QString>(&RtcRoomInfo::appId),
        m<QString>(&RtcRoomInfo::token), m<QString>(&RtcRoomInfo::reservedText)));
    EXPECT_TRUE(exactLayout<LivePushInfo>(
        m<QString>(&LivePushInfo::liveSupplier), m<QString>(&LivePushInfo::livepushUrl),
        m<QString>(&LivePushInfo::pushUrlOverride), m<QList<QString>>(&LivePushInfo::resolveIps)));
    // rtcLecturerUid is a qint64, whereas RtcRoomInfo::uid is an int. Assigning the wider one to
    // the narrower loses the upper bits of a large value.
    EXPECT_TRUE(exactLayout<AiLessonLiveMeta>(
        m<qint64>(&AiLessonLiveMeta::rtcLecturerUid), m<QString>(&AiLessonLiveMeta::recordDegree),
        m<QString>(&AiLessonLiveMeta::liveVideoUrl), m<qint64>(&AiLessonLiveMeta::liveProgress)));
    // Three bools take three bytes with no padding between them, so audio, video and network sit
    // at offsets 0, 1 and 2.
    EXPECT_TRUE(exactLayout<DeviceState>(m<bool>(&DeviceState::audio), m<bool>(&DeviceState::video),
                                         m<bool>(&DeviceState::network)));
    EXPECT_TRUE(
        exactLayout<StuStatusStatistics>(m<QStringList>(&StuStatusStatistics::onTableUserIds),
                                         m<QStringList>(&StuStatusStatistics::rtVoiceUserIds)));
    EXPECT_TRUE(exactLayout<KtSimpleUserInfo>(
        m<bool>(&KtSimpleUserInfo::onTable), m<bool>(&KtSimpleUserInfo::onRtVoice),
        m<bool>(&KtSimpleUserInfo::robot), m<QString>(&KtSimpleUserInfo::userId),
        m<QString>(&KtSimpleUserInfo::name), m<QString>(&KtSimpleUserInfo::avatar)));
    // The three bools fill offsets 0 to 2, and the int seq is aligned to offset 4. A fourth bool
    // after onChat would slip into the padding byte without changing the size, so a check of the
    // size alone would miss it. students holds pointers, so a copied group refers to the same
    // users.
    EXPECT_TRUE(exactLayout<StudentGroup>(
        m<bool>(&StudentGroup::onMic), m<bool>(&StudentGroup::onVideo),
        m<bool>(&StudentGroup::onChat), m<int>(&StudentGroup::seq),
        m<int>(&StudentGroup::spareNumber), m<QString>(&StudentGroup::name),
        m<QString>(&StudentGroup::aliasName), m<QList<KtUserInfo*>>(&StudentGroup::students)));
}

// Covers the records for addresses, window sizes, login and theme. Several of them are long runs
// of a single type, where the compiler would accept two exchanged members without a word.
TEST(RecordLayout, ConfigurationRecordsHoldExactlyTheirMembers) {
    // All fifteen members are QString, so exchanging two of them alters neither the size nor the
    // types; a reader built against the old order would simply pick up the wrong address.
    EXPECT_TRUE(exactLayout<UrlSelector>(
        m<QString>(&UrlSelector::socketIoUrl), m<QString>(&UrlSelector::appConfigUrl),
        m<QString>(&UrlSelector::buyCourseUrl), m<QString>(&UrlSelector::loginUrl),
        m<QString>(&UrlSelector::homeUrl), m<QString>(&UrlSelector::roomUrl),
        m<QString>(&UrlSelector::chatUrl), m<QString>(&UrlSelector::littleBlackBoardUrl),
        m<QString>(&UrlSelector::apiUrl), m<QString>(&UrlSelector::replayUrl),
        m<QString>(&UrlSelector::workOrderChatUrl), m<QString>(&UrlSelector::trackerUrl),
        m<QString>(&UrlSelector::checkUpdateUrl), m<QString>(&UrlSelector::shopWindowUrl),
        m<QString>(&UrlSelector::goodsBoxUrl)));
    EXPECT_TRUE(exactLayout<networkDetectInfo>(m<QString>(&networkDetectInfo::imageHostAddress),
                                               m<QString>(&networkDetectInfo::searchHostAddress)));
    // Eight qint16 values make 16 bytes. A width or height above 32767 does not fit.
    EXPECT_TRUE(exactLayout<UIWebView>(
        m<qint16>(&UIWebView::loginWidth), m<qint16>(&UIWebView::loginHeight),
        m<qint16>(&UIWebView::loginWidth2), m<qint16>(&UIWebView::loginHeight2),
        m<qint16>(&UIWebView::homeWidth), m<qint16>(&UIWebView::homeHeight),
        m<qint16>(&UIWebView::homeWidth2), m<qint16>(&UIWebView::homeHeight2)));
    // There are 27 qint16 members, two bytes apart. reserved6 has six members before it and so
    // sits at byte 12; removing it because it looks idle would move contentTop and all that
    // follows two bytes forward.
    EXPECT_TRUE(exactLayout<UIMessage>(
        m<qint16>(&UIMessage::windowWidth), m<qint16>(&UIMessage::windowHeight),
        m<qint16>(&UIMessage::titleBarHeight), m<qint16>(&UIMessage::toolBarHeight),
        m<qint16>(&UIMessage::margin), m<qint16>(&UIMessage::tileSpacing),
        m<qint16>(&UIMessage::reserved6), m<qint16>(&UIMessage::contentTop),
        m<qint16>(&UIMessage::sideInset), m<qint16>(&UIMessage::tileRowHeight),
        m<qint16>(&UIMessage::tileWidth), m<qint16>(&UIMessage::tileHeight),
        m<qint16>(&UIMessage::smallPanelWidth), m<qint16>(&UIMessage::smallPanelHeight),
        m<qint16>(&UIMessage::largePanelWidth), m<qint16>(&UIMessage::largePanelHeight),
        m<qint16>(&UIMessage::rightPanelWidth), m<qint16>(&UIMessage::rightPanelTileHeight),
        m<qint16>(&UIMessage::sideInset2), m<qint16>(&UIMessage::contentTop2),
        m<qint16>(&UIMessage::boardLeft), m<qint16>(&UIMessage::boardTop),
        m<qint16>(&UIMessage::tilesTop), m<qint16>(&UIMessage::boardWidth),
        m<qint16>(&UIMessage::boardHeight), m<qint16>(&UIMessage::boardRight),
        m<qint16>(&UIMessage::contentTop3)));
    // selfUser is a whole KtUserInfo held by value at the end, so growth of that class enlarges
    // LoginInfo but does not move the members before it. reserved5 keeps its place between
    // password and accessToken for the same reason as any other member: those behind it depend on
    // it.
    EXPECT_TRUE(exactLayout<LoginInfo>(
        m<bool>(&LoginInfo::rememberPassword), m<bool>(&LoginInfo::useConfigLoginForTest),
        m<QString>(&LoginInfo::mobile), m<QString>(&LoginInfo::role),
        m<QString>(&LoginInfo::loginType), m<QString>(&LoginInfo::password),
        m<QString>(&LoginInfo::reserved5), m<QString>(&LoginInfo::accessToken),
        m<QString>(&LoginInfo::accountNumber), m<QString>(&LoginInfo::deviceId),
        m<QString>(&LoginInfo::uuid), m<KtUserInfo>(&LoginInfo::selfUser)));
    // Two ints and a bool come first, followed by padding up to the first QString. backgroundType
    // is a bool between two strings and gets padding of its own, so moving it next to darkStyle
    // would shift the members in between.
    EXPECT_TRUE(exactLayout<AppTheme>(
        m<int>(&AppTheme::themeColor), m<int>(&AppTheme::themeId), m<bool>(&AppTheme::darkStyle),
        m<QString>(&AppTheme::backgroundImg), m<bool>(&AppTheme::backgroundType),
        m<QString>(&AppTheme::chatBackgroundImg), m<QString>(&AppTheme::chatBackgroundImgUrl),
        m<QSize>(&AppTheme::backgroundSize), m<QString>(&AppTheme::color1),
        m<QString>(&AppTheme::color2), m<QString>(&AppTheme::color3), m<QString>(&AppTheme::color4),
        m<QString>(&AppTheme::eyeProtectionIcon), m<QString>(&AppTheme::eyeProtectionCheckedIcon),
        m<QString>(&AppTheme::skinIcon), m<QString>(&AppTheme::raiseHandIcon),
        m<QString>(&AppTheme::raiseHandUpIcon), m<QString>(&AppTheme::markIcon),
        m<QString>(&AppTheme::screenshotIcon), m<QString>(&AppTheme::textColor),
        m<QString>(&AppTheme::textColorMedium), m<QString>(&AppTheme::textColorLight),
        m<QString>(&AppTheme::lineColor), m<QString>(&AppTheme::panelColor),
        m<QString>(&AppTheme::maskColor), m<QString>(&AppTheme::borderColor),
        m<QString>(&AppTheme::teacherBackgroundImg), m<QString>(&AppTheme::studentBackgroundImg),
        m<QString>(&AppTheme::noNetworkImg), m<QString>(&AppTheme::socketFailedImg),
        m<QString>(&AppTheme::timeImg), m<QString>(&AppTheme::rankLoadingImg),
        m<QString>(&AppTheme::outlineButtonQss), m<QString>(&AppTheme::filledButtonQss)));
}
