// The JSON that web pages receive when they have loaded.
#include "voclientglobal.h"
#include "voclientglobal_p.h"

#include "log/logexcerpt.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QUrl>
#include <QVariant>

namespace VoClientGlobal {

namespace Internal {

// Parses and rebuilds the text, so the result is compact JSON whatever the layout of the input.
// Only the outermost object is searched: {"name":"a","password":"b"} becomes {"name":"a"}, while a
// "password" inside a nested object stays.
QString userInfoWithoutPassword(const QString& userInfo) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(userInfo.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return QString();
    QJsonObject object = doc.object();
    object.remove(QStringLiteral("password"));
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

}  // namespace Internal

bool openPageUrlWithBrowser(const QString& data, const std::function<void(const QUrl&)>& open) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(data.toUtf8(), &error);
    // A JSON array is refused as well, since only an object can carry the "url" member read below.
    if (data.isEmpty() || error.error != QJsonParseError::NoError || !doc.isObject()) {
        qWarning() << "openUrlWithBrowser: refused, the data is not a JSON object";
        return false;
    }
    // A missing or non-text "url" gives an empty address, which is not valid and is refused below.
    const QUrl url(doc.object().value(QStringLiteral("url")).toString(), QUrl::TolerantMode);
    // A page may only send the user to a web address: a file or other scheme
    // could start a local program.
    const QString scheme = url.scheme().toLower();
    // An address written without a scheme is refused too; none is added for the page.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        qWarning() << "openUrlWithBrowser: refused, not an http(s) address:"
                   << KtVoCore::logExcerpt(url.toString());
        return false;
    }
    // True means that the address was accepted, even when no opener was passed and nothing opens.
    if (open) open(url);
    return true;
}

QString loginInfoJson(bool maximize, bool withPassword) {
    CKtVoCore* core = CKtVoCore::instance();
    const LoginInfo& login = core->m_loginInfo;
    const CourseInfo& course = core->m_courseInfo;

    // The password reaches only the login page; every other page gets the
    // user text without it.
    QVariantMap map;
    // Without the password this goes through a JSON parse, so a role text that is no JSON object
    // arrives as an empty string; with it the text goes out unchanged.
    map.insert(QStringLiteral("userInfo"),
               withPassword ? login.selfUser.clientRoleText
                            : Internal::userInfoWithoutPassword(login.selfUser.clientRoleText));
    map.insert(QStringLiteral("version"), core->m_appConfig.version);
    map.insert(QStringLiteral("demandVersion"), core->m_appConfig.demandVersion);
    map.insert(QStringLiteral("platform"), QStringLiteral("QT"));
    map.insert(QStringLiteral("loginMobile"), login.mobile);
    // The key is sent in both cases, only its value depends on withPassword.
    map.insert(QStringLiteral("loginPassword"), withPassword ? login.password : QString(""));
    map.insert(QStringLiteral("loginRole"), login.role);
    map.insert(QStringLiteral("bRememberPW"), login.rememberPassword);
    map.insert(QStringLiteral("lessonInfo"), course.enterParams);
    map.insert(QStringLiteral("lesson_progress"), course.progress);
    map.insert(QStringLiteral("lesson_real_stage"), course.realmStage);
    // Adds either "theme" or "shopTheme", never both.
    getThemeInfo(map);
    // A page must expect "course_info" to be absent: it is sent only when the courseware has an
    // orxUrl.
    if (!core->m_courseWareInfo.orxUrl.isEmpty())
        map.insert(QStringLiteral("course_info"), core->GetCourseInfo());
    map.insert(QStringLiteral("maximize"), maximize);
    return QString::fromUtf8(QJsonDocument::fromVariant(QVariant(map)).toJson());
}

// Adds one entry to the caller's map and leaves its other keys alone.
void getThemeInfo(QVariantMap& map) {
    const AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
    // Colour 5 sends its own pictures and colours as a nested map; the other values are sent as a
    // plain name.
    if (theme.themeColor == 5) {
        QVariantMap skin;
        skin.insert(QStringLiteral("backgroundImage"), theme.chatBackgroundImgUrl);
        skin.insert(QStringLiteral("darkSkin"), theme.darkStyle);
        skin.insert(QStringLiteral("color1"), theme.color1);
        skin.insert(QStringLiteral("color2"), theme.color2);
        skin.insert(QStringLiteral("color3"), theme.color3);
        skin.insert(QStringLiteral("color4"), theme.color4);
        map.insert(QStringLiteral("shopTheme"), skin);
        return;
    }
    QString name;
    switch (theme.themeColor) {
    case 1: name = QStringLiteral("pink"); break;
    case 2: name = QStringLiteral("blue"); break;
    case 3: name = QStringLiteral("purple"); break;
    case 4: name = QStringLiteral("grouproom"); break;
    // Also catches numbers outside the list, so 0 or 6 gives "black".
    default: name = QStringLiteral("black");
    }
    map.insert(QStringLiteral("theme"), name);
}

// On failure `result` keeps its former content; on success it is replaced as a whole, not merged.
bool parseJsonObject(const QString& text, QVariantMap& result) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return false;
    result = doc.object().toVariantMap();
    return true;
}

}  // namespace VoClientGlobal
