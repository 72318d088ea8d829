// Colour themes and downloaded skins of the classroom.
#include "session/ktvocore.h"

#include "log/logexcerpt.h"
#include "net/picturereader.h"
#include "session/skinconfig.h"
#include "session/stylecolour.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QSettings>

#include <optional>

namespace {

using KtGlobal::ThemeColor;

const QString kThemeKey = QStringLiteral("config/theme");
const QString kThemeIdKey = QStringLiteral("config/themeId");

struct BuiltInTheme {
    bool darkStyle;
    const char* backgroundImg;
    const char* chatBackgroundImg;  // null: cleared
    const char* colors[4];
    const char* iconPrefix;
    bool hasSkinIcon;
};

// Indexed by ThemeColor, BLACK to GROUP.
const BuiltInTheme kBuiltInThemes[] = {
    {true,
     ":res/images/background/bg_container.png",
     nullptr,
     {"#333333", "#282828", "#5F6067", "#3D3D3D"},
     "black",
     true},
    {false,
     ":res/images/background/bg_container_rainbow.png",
     ":res/images/background/bg_windmill.png",
     {"#FFC4DF", "#FFA6D0", "#FF8BC1", "#FFC7E1"},
     "pink",
     true},
    {false,
     ":res/images/background/bg_container_space.png",
     ":res/images/background/bg_space.png",
     {"#BFE0FF", "#A1CFFF", "#72B6FF", "#8A99FF"},
     "blue",
     true},
    {false,
     ":res/images/background/bg_container_purple.png",
     ":res/images/background/bg_purple.png",
     {"#B5BDFF", "#A3AEFF", "#8A99FF", "#CAD1FF"},
     "purple",
     true},
    {true,
     ":/res/images/background/bg_container_group.png",
     ":res/images/background/bg_group.png",
     {"#353A5E", "#292E55", "#8187B3", "#3E446E"},
     "group",
     false},
};

struct StyleSet {
    const char* textColor;
    const char* textColorMedium;
    const char* textColorLight;
    const char* lineColor;
    const char* panelColor;
    const char* maskColor;
    const char* borderColor;
    const char* teacherBackgroundImg;
    const char* studentBackgroundImg;
    const char* noNetworkImg;
    const char* socketFailedImg;
    const char* timeImg;
    const char* rankLoadingImg;
    const char* outlineButtonQss;
    const char* filledButtonQss;
};

const char kOutlineButtonQss[] =
    "QPushButton{border:1px solid #EF4C4F;border-radius:22px;font-size:16px;color:#EF4C4F;}";

const StyleSet kDarkSet = {
    "rgb(255, 255, 255)",
    "rgba(255, 255, 255, 0.5)",
    "rgba(255, 255, 255, 0.2)",
    "rgba(255, 255, 255, 0.1)",
    "rgba(255, 255, 255, 0.5)",
    "rgba(0, 0, 0, 0.3)",
    "rgba(255, 255, 255, 0.2)",
    ":res/images/background/bg_teacher_dark.png",
    ":res/images/background/bg_student_dark.png",
    ":res/images/message/nonetwork_dark.png",
    ":res/images/message/socketfailed_dark.png",
    ":res/images/message/time_dark.png",
    ":res/images/rank_show/rank_loading_dark.png",
    kOutlineButtonQss,
    "QPushButton{border:0px solid #EF4C4F;border-radius:22px;background-color:#EF4C4F;"
    "font-size:16px;color:#FFFFFF;}",
};

const StyleSet kLightSet = {
    "rgba(0, 0, 0, 0.8)",
    "rgba(0, 0, 0, 0.5)",
    "rgba(0, 0, 0, 0.2)",
    "rgba(0, 0, 0, 0.1)",
    "rgba(255, 255, 255, 0.8)",
    "rgba(0, 0, 0, 0.1)",
    "rgba(0, 0, 0, 0.2)",
    ":res/images/background/bg_teacher_light.png",
    ":res/images/background/bg_student_light.png",
    ":res/images/message/nonetwork_light.png",
    ":res/images/message/socketfailed_light.png",
    ":res/images/message/time_light.png",
    ":res/images/rank_show/rank_loading_light.png",
    kOutlineButtonQss,
    "QPushButton{border:0px solid #EF4C4F;border-radius:22px;background-color:#EF4C4F;"
    "font-size:16px;color:rgba(255,255,255,0.8);}",
};

QString toolIcon(const char* prefix, const char* name) {
    return QStringLiteral(":res/images/student_tool/%1_%2.png")
        .arg(QLatin1String(prefix), QLatin1String(name));
}

void applyBuiltInTheme(AppTheme& t) {
    const bool known =
        t.themeColor >= int(ThemeColor::BLACK) && t.themeColor <= int(ThemeColor::GROUP);
    const BuiltInTheme& b = kBuiltInThemes[known ? t.themeColor : int(ThemeColor::BLACK)];
    t.darkStyle = b.darkStyle;
    t.backgroundImg = QLatin1String(b.backgroundImg);
    if (b.chatBackgroundImg)
        t.chatBackgroundImg = QLatin1String(b.chatBackgroundImg);
    else
        t.chatBackgroundImg.clear();
    t.color1 = QLatin1String(b.colors[0]);
    t.color2 = QLatin1String(b.colors[1]);
    t.color3 = QLatin1String(b.colors[2]);
    t.color4 = QLatin1String(b.colors[3]);
    t.eyeProtectionIcon = toolIcon(b.iconPrefix, "eye_protect");
    t.eyeProtectionCheckedIcon = toolIcon(b.iconPrefix, "eye_protect_checked");
    if (b.hasSkinIcon)
        t.skinIcon = toolIcon(b.iconPrefix, "skin");
    else
        t.skinIcon.clear();
    t.raiseHandIcon = toolIcon(b.iconPrefix, "hand");
    t.raiseHandUpIcon = toolIcon(b.iconPrefix, "hand_up");
    t.markIcon = toolIcon(b.iconPrefix, "mark");
    t.screenshotIcon = toolIcon(b.iconPrefix, "grab");
}

void applyStyleSet(AppTheme& t, const StyleSet& s) {
    t.textColor = QLatin1String(s.textColor);
    t.textColorMedium = QLatin1String(s.textColorMedium);
    t.textColorLight = QLatin1String(s.textColorLight);
    t.lineColor = QLatin1String(s.lineColor);
    t.panelColor = QLatin1String(s.panelColor);
    t.maskColor = QLatin1String(s.maskColor);
    t.borderColor = QLatin1String(s.borderColor);
    t.teacherBackgroundImg = QLatin1String(s.teacherBackgroundImg);
    t.studentBackgroundImg = QLatin1String(s.studentBackgroundImg);
    t.noNetworkImg = QLatin1String(s.noNetworkImg);
    t.socketFailedImg = QLatin1String(s.socketFailedImg);
    t.timeImg = QLatin1String(s.timeImg);
    t.rankLoadingImg = QLatin1String(s.rankLoadingImg);
    t.outlineButtonQss = QLatin1String(s.outlineButtonQss);
    t.filledButtonQss = QLatin1String(s.filledButtonQss);
}

// An integer of the per-user file; a value that is not one keeps the default.
int savedInteger(QSettings& settings, const QString& key, int defaultValue) {
    const QVariant value = settings.value(key);
    if (!value.isValid()) return defaultValue;
    bool ok = false;
    const int number = value.toInt(&ok);
    if (ok) return number;
    qWarning().noquote() << "theme:" << key << "is not an integer:" << value.toString();
    return defaultValue;
}

// A file of a skin, named by its config.json. The name must stay inside the
// skin's own folder: no separators, no "..", nothing absolute, and no link
// that leads out; a picture that is there must be small enough to decode.
// The path is the folder followed by the name, or nothing when the
// name is refused. An empty name gives the bare folder.
std::optional<QString> skinFile(const QString& folder, const QString& name) {
    if (name.isEmpty()) return folder;
    const bool plainName = !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
                           !name.contains(QLatin1String("..")) && !QDir::isAbsolutePath(name);
    const QString base = QDir::cleanPath(folder);
    const QString path = folder + name;
    bool inside = plainName && QDir::cleanPath(path).startsWith(base + QLatin1Char('/'));
    if (inside) {
        const QFileInfo target(path);
        if (target.exists()) {
            const QString realBase = QFileInfo(base).canonicalFilePath();
            inside = !realBase.isEmpty() &&
                     target.canonicalFilePath().startsWith(realBase + QLatin1Char('/'));
        }
    }
    if (!inside) {
        qWarning().noquote() << "skin: file name refused, it leaves the skin folder:" << name
                             << "in" << folder;
        return std::nullopt;
    }
    // Every file a skin names is a picture that style sheets decode whole,
    // at every start while the skin is saved: its header decides first.
    QString why;
    if (QFileInfo::exists(path) && !KtVoCore::pictureFileFits(path, &why)) {
        qWarning().noquote() << "skin: picture refused:" << name << "in" << folder << ":" << why;
        return std::nullopt;
    }
    return path;
}

// The skin-folder path for a text member; an absent or refused name leaves it.
void setSkinPath(const QJsonObject& root, const char* key, const QString& folder, QString& member) {
    const QJsonValue value = root.value(QLatin1String(key));
    if (value.isUndefined()) return;
    if (!value.isString()) {
        qWarning().noquote() << "skin: key" << key << "is not a text, ignored";
        return;
    }
    if (const auto path = skinFile(folder, value.toString())) member = *path;
}

// An icon of "skinIcon": a missing or refused name gives the bare folder.
QString skinIconPath(const QJsonObject& icon, const char* key, const QString& folder) {
    const QString name = icon.value(QLatin1String(key)).toString();
    return skinFile(folder, name).value_or(folder);
}

void applySkinIcons(const QJsonArray& icons, const QString& folder, AppTheme& t) {
    for (const QJsonValue& element : icons) {
        const QJsonObject icon = element.toObject();
        const QString code = icon.value(QLatin1String("code")).toString();
        if (code == QLatin1String("eyeProtection")) {
            t.eyeProtectionIcon = skinIconPath(icon, "normal", folder);
            t.eyeProtectionCheckedIcon = skinIconPath(icon, "select", folder);
        } else if (code == QLatin1String("peeling")) {
            t.skinIcon = skinIconPath(icon, "normal", folder);
        } else if (code == QLatin1String("raiseHand")) {
            t.raiseHandIcon = skinIconPath(icon, "normal", folder);
            t.raiseHandUpIcon = skinIconPath(icon, "select", folder);
        } else if (code == QLatin1String("mark")) {
            t.markIcon = skinIconPath(icon, "normal", folder);
        } else if (code == QLatin1String("screenshots")) {
            t.screenshotIcon = skinIconPath(icon, "normal", folder);
        }
    }
}

}  // namespace

void CKtVoCore::initAppTheme() {
    int color = int(ThemeColor::BLACK);
    int id = -1;
    // Teachers, tutors and AI lessons always start dark.
    if (isSelfStudent() && !isAiLesson()) {
        QSettings user(getUserInfoFilePath(), QSettings::IniFormat);
        color = savedInteger(user, kThemeKey, int(ThemeColor::BLACK));
        id = savedInteger(user, kThemeIdKey, -1);
    }
    changeAppTheme(static_cast<ThemeColor>(color), id, true);
}

void CKtVoCore::changeAppTheme(KtGlobal::ThemeColor color, int themeId, bool force) {
    AppTheme& t = m_appConfig.appTheme;
    if (!force && t.themeColor == int(color) && t.themeId == themeId) return;

    t.themeColor = int(color);
    t.themeId = themeId;
    if (color == ThemeColor::SKIN) {
        if (!readSkinInfo(t)) {
            qWarning().noquote() << "theme: skin" << themeId
                                 << "cannot be used, back to the black theme";
            t.themeColor = int(ThemeColor::BLACK);
            t.themeId = -1;
        }
    } else {
        t.themeId = -1;
    }

    if (t.themeColor != int(ThemeColor::SKIN)) applyBuiltInTheme(t);

    t.backgroundSize = QSize(0, 0);
    if (!t.chatBackgroundImg.isEmpty()) {
        // The header tells the size: the picture itself is not decoded here.
        const QSize picture = KtVoCore::pictureFileSize(t.chatBackgroundImg);
        if (picture.isValid()) t.backgroundSize = picture;
    }

    applyStyleSet(t, t.darkStyle ? kDarkSet : kLightSet);

    // The group theme belongs to a group room and is never kept.
    if (t.themeColor != int(ThemeColor::GROUP)) {
        QSettings user(getUserInfoFilePath(), QSettings::IniFormat);
        user.setValue(kThemeKey, t.themeColor);
        user.setValue(kThemeIdKey, t.themeId);
        user.sync();
        if (user.status() != QSettings::NoError)
            qWarning().noquote() << "theme: cannot save the theme to" << user.fileName();
    }

    emit sigAppThemeColorChanged();
}

bool CKtVoCore::readSkinInfo(AppTheme& theme) {
    const QString folder =
        getSkinPath() + QLatin1Char('/') + QString::number(theme.themeId) + QLatin1Char('/');
    QFile file(folder + QStringLiteral("config.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "skin: cannot open" << file.fileName() << ":" << file.errorString();
        return false;
    }
    QByteArray text;
    QString why;
    if (!KtVoCore::readSkinConfig(file, &text, &why)) {
        qWarning().noquote() << "skin:" << file.fileName() << "refused:" << why;
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) {
        qWarning().noquote() << "skin:" << file.fileName()
                             << "is not valid JSON:" << error.errorString() << "at offset"
                             << error.offset;
        return false;
    }
    const QJsonObject root = document.object();
    const QJsonValue id = root.value(QLatin1String("id"));
    if (!id.isDouble() || id.toDouble() != double(theme.themeId)) {
        qWarning().noquote() << "skin:" << file.fileName() << "has the id"
                             << (id.isUndefined() ? QStringLiteral("(none)")
                                                  : id.toVariant().toString())
                             << "instead of" << theme.themeId;
        return false;
    }

    theme.darkStyle = true;
    const QJsonValue dark = root.value(QLatin1String("darkStyle"));
    if (dark.isBool())
        theme.darkStyle = dark.toBool();
    else if (!dark.isUndefined())
        qWarning().noquote() << "skin: darkStyle is not a boolean, the skin stays dark";

    const QJsonObject colors = root.value(QLatin1String("colorConfig")).toObject();
    QString* const colorMembers[] = {&theme.color1, &theme.color2, &theme.color3, &theme.color4};
    for (int i = 0; i < 4; ++i) {
        const QJsonValue value = colors.value(QStringLiteral("color%1").arg(i + 1));
        if (!value.isString()) continue;
        // Pasted into style sheets: a colour, or nothing.
        if (KtVoCore::isStyleColour(value.toString()))
            *colorMembers[i] = value.toString();
        else
            qWarning().noquote() << "skin: color" << i + 1 << "is no colour, ignored:"
                                 << KtVoCore::logExcerpt(value.toString(), 64);
    }

    applySkinIcons(root.value(QLatin1String("skinIcon")).toArray(), folder, theme);

    setSkinPath(root, "backgroundImg", folder, theme.backgroundImg);

    const QJsonValue backgroundType = root.value(QLatin1String("backgroundType"));
    if (backgroundType.isDouble()) theme.backgroundType = backgroundType.toDouble() == 0;

    setSkinPath(root, "chatBackgroundImg", folder, theme.chatBackgroundImg);

    const QJsonValue chatUrl = root.value(QLatin1String("chatBackgroundImgUrl"));
    if (chatUrl.isString()) theme.chatBackgroundImgUrl = chatUrl.toString();
    return true;
}
