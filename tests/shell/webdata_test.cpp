// The loginInfo JSON of the pages, the page tips and the request-failure toasts.
#include "messagetip.h"
#include "session/ktvocore.h"
#include "toastmessage.h"
#include "voclientglobal.h"
#include "voclientshell.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QWidget>

#include <memory>

namespace {

// The fixture for what VoClientGlobal hands to web pages and shows on their behalf. These
// functions read the process-wide CKtVoCore, so SetUp saves the parts it touches and fills them
// with known values, tests change them further, and TearDown puts them back.
class WebData : public ::testing::Test {
protected:
    void SetUp() override {
        CKtVoCore* core = CKtVoCore::instance();
        // These are copies by value, so the changes made through the reference below do not reach
        // them.
        m_savedLogin = core->m_loginInfo;
        m_savedCourse = core->m_courseInfo;
        m_savedOrx = core->m_courseWareInfo.orxUrl;
        m_savedTheme = core->m_appConfig.appTheme;
        LoginInfo& login = core->m_loginInfo;
        login.mobile = QStringLiteral("13800000000");
        // The same password also stands in clientRoleText, so a leak by either way shows up when
        // the JSON is searched for it.
        login.password = QStringLiteral("s3cret-pw");
        login.role = QStringLiteral("STUDENT");
        login.rememberPassword = true;
        // One password is at the top level and one is nested; the tests expect the first to be
        // removed for ordinary pages and the second to stay.
        login.selfUser.clientRoleText =
            QStringLiteral(R"({"uid":"u1","password":"s3cret-pw","nested":{"password":"kept"}})");
        core->m_courseInfo.enterParams = QStringLiteral(R"({"lessonId":5})");
        core->m_courseInfo.progress = QStringLiteral("IN_LESSON");
        // With no orxUrl the JSON has no course_info, which ValuesTypesAndSortedKeys relies on.
        core->m_courseWareInfo.orxUrl.clear();
        core->m_appConfig.appTheme.themeColor = 0;
    }
    void TearDown() override {
        CKtVoCore* core = CKtVoCore::instance();
        core->m_loginInfo = m_savedLogin;
        core->m_courseInfo = m_savedCourse;
        core->m_courseWareInfo.orxUrl = m_savedOrx;
        core->m_appConfig.appTheme = m_savedTheme;
        // The main window of a tip or toast test belongs to the test body and is already destroyed
        // here, so the core must not keep its address.
        core->m_mainWindow = nullptr;
    }
    // Text that does not parse becomes an empty object, so a broken answer fails the value checks
    // of the caller.
    static QJsonObject json(bool maximize, bool withPassword) {
        return QJsonDocument::fromJson(VoClientGlobal::loginInfoJson(maximize, withPassword).toUtf8()).object();
    }

    LoginInfo m_savedLogin;
    CourseInfo m_savedCourse;
    QString m_savedOrx;
    AppTheme m_savedTheme;
};

// Tips that are hidden but still children are left out, so the result is what a user would see.
QList<CMessageTip*> visibleTips(QWidget* main) {
    QList<CMessageTip*> shown;
    for (CMessageTip* tip : main->findChildren<CMessageTip*>())
        if (tip->isVisible()) shown.append(tip);
    return shown;
}

}  // namespace

// The flag governs two places: loginPassword and the password inside userInfo. Both must follow
// it, while the other user values stay the same.
TEST_F(WebData, PasswordOnlyForTheLoginPage) {
    struct Row {
        const char* caller;
        bool withPassword;
        const char* password;
        bool userInfoHasPassword;
    } rows[] = {{"login page", true, "s3cret-pw", true}, {"any other page", false, "", false}};
    for (const Row& r : rows) {
        const QJsonObject o = json(false, r.withPassword);
        // Without the password the key is still there with an empty string; a missing key would be
        // an undefined value and not equal.
        EXPECT_EQ(o.value("loginPassword"), QJsonValue(QString::fromUtf8(r.password))) << r.caller;
        EXPECT_EQ(o.value("bRememberPW"), QJsonValue(true)) << r.caller;
        // userInfo is a string that itself holds JSON, so it needs a second parse.
        const QJsonObject user = QJsonDocument::fromJson(o.value("userInfo").toString().toUtf8()).object();
        EXPECT_EQ(user.contains("password"), r.userInfoHasPassword) << r.caller;
        EXPECT_EQ(user.value("uid"), QJsonValue("u1")) << r.caller;
        EXPECT_EQ(user.value("nested").toObject().value("password"), QJsonValue("kept")) << r.caller;
    }
    // The default of other pieces' callers is the page without the password.
    EXPECT_FALSE(VoClientGlobal::loginInfoJson(true).contains(QStringLiteral("s3cret-pw")));
}

// Taking the password out needs a parsed object. Text that is none cannot be filtered, so ordinary
// pages get an empty string, while the login page gets the text unchanged.
TEST_F(WebData, UserTextThatIsNoObjectGoesAsEmpty) {
    for (const char* text : {"not json", "[1,2]", "\"text\"", ""}) {
        CKtVoCore::instance()->m_loginInfo.selfUser.clientRoleText = QString::fromUtf8(text);
        EXPECT_EQ(json(false, false).value("userInfo"), QJsonValue("")) << text;
        EXPECT_EQ(json(false, true).value("userInfo"), QJsonValue(QString::fromUtf8(text))) << text;
    }
}

TEST_F(WebData, ValuesTypesAndSortedKeys) {
    const QString text = VoClientGlobal::loginInfoJson(true, false);
    const QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).object();
    EXPECT_EQ(o.value("platform"), QJsonValue("QT"));
    EXPECT_EQ(o.value("loginMobile"), QJsonValue("13800000000"));
    EXPECT_EQ(o.value("loginRole"), QJsonValue("STUDENT"));
    // The lesson parameters travel as a string of JSON, not as a nested object.
    EXPECT_EQ(o.value("lessonInfo"), QJsonValue(R"({"lessonId":5})"));
    EXPECT_EQ(o.value("lesson_progress"), QJsonValue("IN_LESSON"));
    EXPECT_EQ(o.value("lesson_real_stage"), QJsonValue("LESSON_NOT_START"));
    EXPECT_EQ(o.value("maximize"), QJsonValue(true));
    EXPECT_TRUE(o.value("version").isString());
    EXPECT_FALSE(o.contains("course_info")) << "no learning-platform courseware";
    // Indented, keys in sorted order.
    EXPECT_TRUE(text.contains(QStringLiteral("\n    \"")));
    // Pages may receive the keys in sorted order, as QJsonObject keeps them; two pairs from
    // different parts of the alphabet stand for the rest.
    EXPECT_LT(text.indexOf("\"bRememberPW\""), text.indexOf("\"demandVersion\""));
    EXPECT_LT(text.indexOf("\"loginRole\""), text.indexOf("\"maximize\""));

    // Setting the address is enough to add course_info, this time as a real object.
    CKtVoCore::instance()->m_courseWareInfo.orxUrl = QStringLiteral("https://orx.example.invalid/c");
    EXPECT_TRUE(json(false, false).value("course_info").isObject());
}

// A page gets either a theme name or the colours of a downloaded skin, never both in these rows.
// Colour 5 selects the skin, and 6, beyond the named ones, falls back to "black".
TEST_F(WebData, ThemeNameOrDownloadedSkin) {
    struct Row {
        int color;
        const char* theme;  // empty: shopTheme
    } rows[] = {{0, "black"}, {1, "pink"}, {2, "blue"}, {3, "purple"}, {4, "grouproom"}, {6, "black"}, {5, ""}};
    AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
    // The skin values are set for all rows, so the rows with a named theme also prove that they
    // are ignored there.
    theme.chatBackgroundImgUrl = QStringLiteral("https://img.example.invalid/bg.png");
    theme.darkStyle = false;
    theme.color1 = QStringLiteral("#111111");
    theme.color4 = QStringLiteral("#444444");
    for (const Row& r : rows) {
        theme.themeColor = r.color;
        const QJsonObject o = json(false, false);
        // The first character of an empty C string is the ending zero, so this is false for the
        // skin row.
        if (*r.theme) {
            EXPECT_EQ(o.value("theme"), QJsonValue(QString::fromUtf8(r.theme))) << r.color;
            EXPECT_FALSE(o.contains("shopTheme")) << r.color;
            continue;
        }
        EXPECT_FALSE(o.contains("theme"));
        const QJsonObject skin = o.value("shopTheme").toObject();
        EXPECT_EQ(skin.value("backgroundImage"), QJsonValue("https://img.example.invalid/bg.png"));
        EXPECT_EQ(skin.value("darkSkin"), QJsonValue(false));
        EXPECT_EQ(skin.value("color1"), QJsonValue("#111111"));
        EXPECT_EQ(skin.value("color4"), QJsonValue("#444444"));
        // The exact size catches an entry lost or added beside the four checked above.
        EXPECT_EQ(skin.size(), 6);
    }
}

// Valid JSON is not enough: arrays and bare numbers are refused like cut or empty text. "{}" is
// accepted, so an empty map does not by itself mean failure.
TEST(WebDataParse, OnlyJsonObjectsParse) {
    struct Row {
        const char* text;
        bool ok;
    } rows[] = {{R"({"a":1})", true}, {"{}", true}, {"[1]", false}, {"1", false}, {"{", false}, {"", false}};
    for (const Row& r : rows) {
        QVariantMap map;
        EXPECT_EQ(VoClientGlobal::parseJsonObject(QString::fromUtf8(r.text), map), r.ok) << r.text;
    }
}

// Type and position are read without regard to case. A missing type counts as Info (4) and a
// missing position as Top (15).
TEST_F(WebData, PageTipTypesAndPlaces) {
    auto main = std::make_unique<QWidget>();
    // The odd height pins the whole-number division: the centre is 601 / 2 - 15 = 285 and the
    // bottom 601 - 75 = 526.
    main->setGeometry(0, 0, 1000, 601);
    // A child widget counts as visible only when its parents are shown, so visibleTips needs the
    // window on screen.
    main->show();
    CKtVoCore::instance()->m_mainWindow = main.get();
    struct Row {
        const char* request;
        int type;
        int offset;
    } rows[] = {
        {R"({"msgType":"Error","msgText":"t","msgPos":"Center"})", 2, 601 / 2 - 15},
        {R"({"msgType":"error","msgText":"t","msgPos":"bottom"})", 2, 601 - 75},
        {R"({"msgType":"SUCCESS","msgText":"t","msgPos":"BOTTOM"})", 3, 601 - 75},
        {R"({"msgType":"Wrong","msgText":"t","msgPos":"center"})", 1, 601 / 2 - 15},
        {R"({"msgType":"Info","msgText":"t","msgPos":"Top"})", 4, 15},
        {R"({"msgText":"t"})", 4, 15},
    };
    for (const Row& r : rows) {
        // The tip of the row before would still be visible and spoil the count of one.
        for (CMessageTip* tip : main->findChildren<CMessageTip*>()) tip->hide();
        VoClientGlobal::showWebToast(QString::fromUtf8(r.request));
        const QList<CMessageTip*> shown = visibleTips(main.get());
        ASSERT_EQ(shown.size(), 1) << r.request;
        EXPECT_EQ(shown.first()->tipType(), r.type) << r.request;
        EXPECT_EQ(shown.first()->topOffset(), r.offset) << r.request;
        EXPECT_EQ(shown.first()->textLabel()->text(), QStringLiteral("t")) << r.request;
        // A running timer means the tip goes away without any action of the page.
        EXPECT_TRUE(shown.first()->hideTimer().isActive()) << r.request;
    }
}

TEST_F(WebData, PageTipRequestsThatShowNothing) {
    auto main = std::make_unique<QWidget>();
    main->resize(800, 600);
    // Without this no child could be visible and the test would pass whatever showWebToast did.
    main->show();
    struct Row {
        const char* what;
        const char* request;
        bool withMainWindow;
    } rows[] = {
        {"bad JSON", R"({"msgText":)", true},
        {"not an object", R"(["msgText"])", true},
        {"empty text", R"({"msgType":"Error","msgText":"","msgPos":"Center"})", true},
        {"no text", R"({"msgType":"Error"})", true},
        {"no main window", R"({"msgType":"Error","msgText":"t","msgPos":"Center"})", false},
    };
    for (const Row& r : rows) {
        // The last row repeats a request that is valid in itself, so the missing main window is
        // the one reason for showing nothing; in the other rows the request is the reason.
        CKtVoCore::instance()->m_mainWindow = r.withMainWindow ? main.get() : nullptr;
        VoClientGlobal::showWebToast(QString::fromUtf8(r.request));
        EXPECT_TRUE(visibleTips(main.get()).isEmpty()) << r.what;
    }
}

// Codes 10000 to 10002 have fixed texts that replace the caller's message, other non-zero codes
// show that message, and 0 shows no toast.
TEST_F(WebData, RequestErrorToasts) {
    auto main = std::make_unique<QWidget>();
    main->resize(800, 600);
    main->show();
    CKtVoCore::instance()->m_mainWindow = main.get();
    struct Row {
        int code;
        const char* text;  // empty: no toast
    } rows[] = {
        {10000, "请求失败，服务器错误"}, {10001, "请求超时"}, {10002, "请求失败，请检测网络"},
        {1, "caller's message"},       {4, "caller's message"}, {0, ""},
    };
    for (const Row& r : rows) {
        // A direct delete takes the toast out of the window's children at once, whereas
        // deleteLater would leave it to be counted below. findChildren returned its own list, so
        // deleting during the loop does not disturb it.
        for (CToastMessage* t : main->findChildren<CToastMessage*>()) delete t;
        VoClientGlobal::showRequestError(r.code, QStringLiteral("caller's message"));
        const QList<CToastMessage*> toasts = main->findChildren<CToastMessage*>();
        if (!*r.text) {
            EXPECT_TRUE(toasts.isEmpty()) << r.code;
            continue;
        }
        // An assertion, since first() on an empty list is not allowed.
        ASSERT_EQ(toasts.size(), 1) << r.code;
        EXPECT_EQ(toasts.first()->tipText()->text(), QString::fromUtf8(r.text)) << r.code;
    }
}
