#pragma once

#include "ktvocore_global.h"
#include "records/ktuserinfo.h"
#include "records/serverappconfig.h"

#include <QSize>
#include <QString>

#include <atomic>

// Service addresses (settings group "network_url").
struct KTVOCORE_EXPORT UrlSelector {
    UrlSelector();
    UrlSelector(const UrlSelector& other);
    UrlSelector(UrlSelector&& other) noexcept;
    ~UrlSelector();
    UrlSelector& operator=(const UrlSelector& other);
    UrlSelector& operator=(UrlSelector&& other) noexcept;

    QString socketIoUrl;
    QString appConfigUrl;
    QString buyCourseUrl;
    QString loginUrl;
    QString homeUrl;
    QString roomUrl;
    QString chatUrl;
    QString littleBlackBoardUrl;
    QString apiUrl;
    QString replayUrl;
    QString workOrderChatUrl;
    QString trackerUrl;
    QString checkUpdateUrl;
    QString shopWindowUrl;
    QString goodsBoxUrl;
};

// The current colour theme or skin of the classroom.
struct KTVOCORE_EXPORT AppTheme {
    AppTheme();
    AppTheme(const AppTheme& other);
    AppTheme(AppTheme&& other) noexcept;
    ~AppTheme();
    AppTheme& operator=(const AppTheme& other);
    AppTheme& operator=(AppTheme&& other) noexcept;

    // Style-sheet fragment for a background picture: drawn as is when
    // backgroundType is true, stretched otherwise.
    QString backImageQSS(QString url, bool backgroundType) const;

    int themeColor = 0;  // a KtGlobal::ThemeColor value
    int themeId = -1;    // skin id; -1 for the built-in themes
    bool darkStyle = true;
    QString backgroundImg;
    bool backgroundType = true;
    QString chatBackgroundImg;
    QString chatBackgroundImgUrl;
    QSize backgroundSize;
    QString color1;
    QString color2;
    QString color3;
    QString color4;
    QString eyeProtectionIcon;
    QString eyeProtectionCheckedIcon;
    QString skinIcon;
    QString raiseHandIcon;
    QString raiseHandUpIcon;
    QString markIcon;
    QString screenshotIcon;
    QString textColor;
    QString textColorMedium;
    QString textColorLight;
    QString lineColor;
    QString panelColor;
    QString maskColor;
    QString borderColor;
    QString teacherBackgroundImg;
    QString studentBackgroundImg;
    QString noNetworkImg;
    QString socketFailedImg;
    QString timeImg;
    QString rankLoadingImg;
    QString outlineButtonQss;
    QString filledButtonQss;
};

// Program and per-user configuration of the session.
struct KTVOCORE_EXPORT AppConfig {
    AppConfig();
    ~AppConfig();

    bool windowed = true;
    bool praiseEffectEnabled = false;
    bool videoMirrorEnabled = true;
    bool answerAutoForbidChat = true;
    bool orxAnswerAutoForbidChat = true;
    bool goodsShopEnabled = false;
    bool beautyEnabled = false;
    // Written on the main thread (background page, media bridge), read by the
    // capture thread for every frame.
    std::atomic<bool> virtualBackgroundEnabled{false};
    bool showGuidePage = true;
    bool showSelfStudyTip = true;
    bool showPkTip = true;
    bool hideWebLoading = false;
    bool testVerifyImageFailure = false;
    bool stuApplyIn = false;
    bool obsLogOpen = false;
    unsigned int stuApplyLessonId = 0;
    QString stuApplyDrillRoomId;
    unsigned int studyRoomAutoQuitTime = 0;
    QString version;
    QString demandVersion;
    QString environment;
    QString sessionTimeStamp;
    UrlSelector urls;
    AppTheme appTheme;
    ServerAppConfig serverConfig;
    // Fixed ids of event tracking, given by the deployment; placeholders here.
    QString trackProductId = QStringLiteral("10000");     // five digits
    QString trackChannelCode = QStringLiteral("10000");   // five digits
    QString trackStudentSource = QStringLiteral("1000");  // four digits
    QString trackTeacherSource = QStringLiteral("2000");  // four digits
    // Application id of the real-time engine when no room names one (device
    // check, study room); "app_config/rtc_fallback_app_id".
    QString rtcFallbackAppId;

private:
    Q_DISABLE_COPY(AppConfig)
};

// Addresses of the detection hosts; written only by a host look-up.
struct KTVOCORE_EXPORT networkDetectInfo {
    networkDetectInfo();
    networkDetectInfo(const networkDetectInfo& other);
    networkDetectInfo(networkDetectInfo&& other) noexcept;
    ~networkDetectInfo();
    networkDetectInfo& operator=(const networkDetectInfo& other);
    networkDetectInfo& operator=(networkDetectInfo&& other) noexcept;

    QString imageHostAddress;
    QString searchHostAddress;
};

// Login state of the session.
struct KTVOCORE_EXPORT LoginInfo {
    LoginInfo();
    LoginInfo(const LoginInfo& other);
    LoginInfo(LoginInfo&& other);
    ~LoginInfo();
    LoginInfo& operator=(const LoginInfo& other);
    LoginInfo& operator=(LoginInfo&& other);

    bool rememberPassword = false;
    bool useConfigLoginForTest = false;
    QString mobile;
    QString role;
    QString loginType;
    QString password;  // plain text in memory only
    QString reserved5;
    QString accessToken;
    QString accountNumber;
    QString deviceId;
    QString uuid;
    KtUserInfo selfUser;
};

// Classroom layout metrics; copied element by element.
struct KTVOCORE_EXPORT UIMessage {
    UIMessage();

    qint16 windowWidth = 1366;
    qint16 windowHeight = 728;
    qint16 titleBarHeight = 40;
    qint16 toolBarHeight = 50;
    qint16 margin = 8;
    qint16 tileSpacing = 8;
    qint16 reserved6 = 0;
    qint16 contentTop = 48;
    qint16 sideInset = 30;
    qint16 tileRowHeight = 104;
    qint16 tileWidth = 150;
    qint16 tileHeight = 112;
    qint16 smallPanelWidth = 200;
    qint16 smallPanelHeight = 150;
    qint16 largePanelWidth = 200;
    qint16 largePanelHeight = 150;
    qint16 rightPanelWidth = 340;
    qint16 rightPanelTileHeight = 255;
    qint16 sideInset2 = 38;
    qint16 contentTop2 = 48;
    qint16 boardLeft = 4;
    qint16 boardTop = 48;
    qint16 tilesTop = 152;
    qint16 boardWidth = 821;
    qint16 boardHeight = 462;
    qint16 boardRight = 830;
    qint16 contentTop3 = 48;
};

// Sizes of the home window.
struct KTVOCORE_EXPORT UIWebView {
    UIWebView();

    qint16 loginWidth = 340;
    qint16 loginHeight = 470;
    qint16 loginWidth2 = 340;
    qint16 loginHeight2 = 470;
    qint16 homeWidth = 1366;
    qint16 homeHeight = 700;
    qint16 homeWidth2 = 1366;
    qint16 homeHeight2 = 700;
};
