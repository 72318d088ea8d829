// Built-in colour themes, the rules for applying and saving a theme, and the
// theme restored at start.
#include "theme_fixture.h"

#include "records/ktglobal.h"

#include <QJsonArray>

namespace {

using KtGlobal::ThemeColor;

const char kDarkFilled[] =
    "QPushButton{border:0px solid "
    "#EF4C4F;border-radius:22px;background-color:#EF4C4F;font-size:16px;"
    "color:#FFFFFF;}";
const char kLightFilled[] =
    "QPushButton{border:0px solid "
    "#EF4C4F;border-radius:22px;background-color:#EF4C4F;font-size:16px;"
    "color:rgba(255,255,255,0.8);}";
const char kOutline[] =
    "QPushButton{border:1px solid #EF4C4F;border-radius:22px;font-size:16px;color:#EF4C4F;}";

struct BuiltInRow {
    int color;
    int storedColor;  // what the record and the file keep
    bool dark;
    const char* background;
    const char* chatBackground;
    const char* colors[4];
    const char* prefix;
    bool skinIcon;
};

const BuiltInRow kBuiltIn[] = {
    {0,
     0,
     true,
     ":res/images/background/bg_container.png",
     "",
     {"#333333", "#282828", "#5F6067", "#3D3D3D"},
     "black",
     true},
    {1,
     1,
     false,
     ":res/images/background/bg_container_rainbow.png",
     ":res/images/background/bg_windmill.png",
     {"#FFC4DF", "#FFA6D0", "#FF8BC1", "#FFC7E1"},
     "pink",
     true},
    {2,
     2,
     false,
     ":res/images/background/bg_container_space.png",
     ":res/images/background/bg_space.png",
     {"#BFE0FF", "#A1CFFF", "#72B6FF", "#8A99FF"},
     "blue",
     true},
    {3,
     3,
     false,
     ":res/images/background/bg_container_purple.png",
     ":res/images/background/bg_purple.png",
     {"#B5BDFF", "#A3AEFF", "#8A99FF", "#CAD1FF"},
     "purple",
     true},
    {4,
     4,
     true,
     ":/res/images/background/bg_container_group.png",
     ":res/images/background/bg_group.png",
     {"#353A5E", "#292E55", "#8187B3", "#3E446E"},
     "group",
     false},
    // Unknown values draw the black theme but keep their number.
    {9,
     9,
     true,
     ":res/images/background/bg_container.png",
     "",
     {"#333333", "#282828", "#5F6067", "#3D3D3D"},
     "black",
     true},
    {-3,
     -3,
     true,
     ":res/images/background/bg_container.png",
     "",
     {"#333333", "#282828", "#5F6067", "#3D3D3D"},
     "black",
     true},
};

QString icon(const char* prefix, const char* name) {
    return QStringLiteral(":res/images/student_tool/%1_%2.png").arg(prefix, name);
}

using ThemeChangeTest = ThemeFixture;

TEST_F(ThemeChangeTest, BuiltInThemesFillTheRecord) {
    for (const BuiltInRow& row : kBuiltIn) {
        SCOPED_TRACE(row.color);
        save("config/theme", 77);
        save("config/themeId", 77);
        theme().chatBackgroundImg = QStringLiteral("left over");
        const int before = signalCount;
        core->changeAppTheme(static_cast<ThemeColor>(row.color), 12, true);
        const AppTheme& t = theme();
        EXPECT_EQ(signalCount, before + 1);
        EXPECT_EQ(t.themeColor, row.storedColor);
        EXPECT_EQ(t.themeId, -1);
        EXPECT_EQ(t.darkStyle, row.dark);
        EXPECT_EQ(t.backgroundImg, row.background);
        EXPECT_EQ(t.chatBackgroundImg, row.chatBackground);
        EXPECT_EQ(t.backgroundSize, QSize(0, 0));  // the pictures belong to the client
        EXPECT_EQ(QStringList({t.color1, t.color2, t.color3, t.color4}),
                  QStringList({row.colors[0], row.colors[1], row.colors[2], row.colors[3]}));
        EXPECT_EQ(t.eyeProtectionIcon, icon(row.prefix, "eye_protect"));
        EXPECT_EQ(t.eyeProtectionCheckedIcon, icon(row.prefix, "eye_protect_checked"));
        EXPECT_EQ(t.skinIcon, row.skinIcon ? icon(row.prefix, "skin") : QString());
        EXPECT_EQ(t.raiseHandIcon, icon(row.prefix, "hand"));
        EXPECT_EQ(t.raiseHandUpIcon, icon(row.prefix, "hand_up"));
        EXPECT_EQ(t.markIcon, icon(row.prefix, "mark"));
        EXPECT_EQ(t.screenshotIcon, icon(row.prefix, "grab"));

        // The set of the theme's darkness.
        const char* tone = row.dark ? "dark" : "light";
        EXPECT_EQ(t.textColor, row.dark ? "rgb(255, 255, 255)" : "rgba(0, 0, 0, 0.8)");
        EXPECT_EQ(t.panelColor, row.dark ? "rgba(255, 255, 255, 0.5)" : "rgba(255, 255, 255, 0.8)");
        EXPECT_EQ(t.maskColor, row.dark ? "rgba(0, 0, 0, 0.3)" : "rgba(0, 0, 0, 0.1)");
        EXPECT_EQ(t.teacherBackgroundImg,
                  QStringLiteral(":res/images/background/bg_teacher_%1.png").arg(tone));
        EXPECT_EQ(t.noNetworkImg, QStringLiteral(":res/images/message/nonetwork_%1.png").arg(tone));
        EXPECT_EQ(t.rankLoadingImg,
                  QStringLiteral(":res/images/rank_show/rank_loading_%1.png").arg(tone));
        EXPECT_EQ(t.outlineButtonQss, kOutline);
        EXPECT_EQ(t.filledButtonQss, row.dark ? kDarkFilled : kLightFilled);

        // Saved as integers, except the group theme, which leaves the file alone.
        const bool group = row.color == 4;
        EXPECT_EQ(saved("config/theme").toInt(), group ? 77 : row.storedColor);
        EXPECT_EQ(saved("config/themeId").toInt(), group ? 77 : -1);
    }
}

TEST_F(ThemeChangeTest, BothDarknessSetsAreComplete) {
    core->changeAppTheme(ThemeColor::BLACK, -1, true);
    const AppTheme dark = theme();
    EXPECT_EQ(dark.textColorMedium, "rgba(255, 255, 255, 0.5)");
    EXPECT_EQ(dark.textColorLight, "rgba(255, 255, 255, 0.2)");
    EXPECT_EQ(dark.lineColor, "rgba(255, 255, 255, 0.1)");
    EXPECT_EQ(dark.borderColor, "rgba(255, 255, 255, 0.2)");
    EXPECT_EQ(dark.studentBackgroundImg, ":res/images/background/bg_student_dark.png");
    EXPECT_EQ(dark.socketFailedImg, ":res/images/message/socketfailed_dark.png");
    EXPECT_EQ(dark.timeImg, ":res/images/message/time_dark.png");

    core->changeAppTheme(ThemeColor::BLUE, -1, true);
    const AppTheme light = theme();
    EXPECT_EQ(light.textColorMedium, "rgba(0, 0, 0, 0.5)");
    EXPECT_EQ(light.textColorLight, "rgba(0, 0, 0, 0.2)");
    EXPECT_EQ(light.lineColor, "rgba(0, 0, 0, 0.1)");
    EXPECT_EQ(light.borderColor, "rgba(0, 0, 0, 0.2)");
    EXPECT_EQ(light.studentBackgroundImg, ":res/images/background/bg_student_light.png");
    EXPECT_EQ(light.socketFailedImg, ":res/images/message/socketfailed_light.png");
    EXPECT_EQ(light.timeImg, ":res/images/message/time_light.png");
}

// Each step: a call, then the signals it raised, the record and the file.
TEST_F(ThemeChangeTest, ChangeRulesStepByStep) {
    struct Step {
        const char* what;
        ThemeColor color;
        int id;
        bool force;
        int signalsRaised;
        int recordColor;
        int recordId;
        int savedColor;  // -9: as before the step
        int savedId;
    };
    const Step steps[] = {
        {"first pink", ThemeColor::PINK, -1, false, 1, 1, -1, 1, -1},
        {"same colour and id", ThemeColor::PINK, -1, false, 0, 1, -1, -9, -9},
        {"same, forced", ThemeColor::PINK, -1, true, 1, 1, -1, 1, -1},
        // The id of a built-in theme is never kept, so it always differs.
        {"pink with id 7", ThemeColor::PINK, 7, false, 1, 1, -1, 1, -1},
        {"pink with id 7 again", ThemeColor::PINK, 7, false, 1, 1, -1, 1, -1},
        {"group", ThemeColor::GROUP, -1, false, 1, 4, -1, -9, -9},
        {"group again", ThemeColor::GROUP, -1, false, 0, 4, -1, -9, -9},
        {"blue", ThemeColor::BLUE, -1, false, 1, 2, -1, 2, -1},
        // A skin that is not there falls back to black, and that is saved.
        {"missing skin", ThemeColor::SKIN, 42, false, 1, 0, -1, 0, -1},
        {"black, as the fallback left it", ThemeColor::BLACK, -1, false, 0, 0, -1, -9, -9},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        save("config/theme", -9);
        save("config/themeId", -9);
        const int before = signalCount;
        core->changeAppTheme(step.color, step.id, step.force);
        EXPECT_EQ(signalCount - before, step.signalsRaised);
        EXPECT_EQ(theme().themeColor, step.recordColor);
        EXPECT_EQ(theme().themeId, step.recordId);
        EXPECT_EQ(saved("config/theme").toInt(), step.savedColor);
        EXPECT_EQ(saved("config/themeId").toInt(), step.savedId);
    }
}

TEST_F(ThemeChangeTest, SignalComesAfterTheRecordAndTheFile) {
    QObject receiver;
    int seenColor = -1;
    QVariant seenSaved;
    QObject::connect(core, &CKtVoCore::sigAppThemeColorChanged, &receiver, [&] {
        seenColor = theme().themeColor;
        seenSaved = saved("config/theme");
    });
    core->changeAppTheme(ThemeColor::PURPLE, -1, true);
    EXPECT_EQ(seenColor, 3);
    EXPECT_EQ(seenSaved.toInt(), 3);
}

TEST_F(ThemeChangeTest, InitRestoresTheSavedThemeOnlyForStudentsOutsideAiLessons) {
    // A valid skin 5 to come back to.
    writeSkin(5, QJsonObject{{"id", 5}, {"darkStyle", false}});
    struct Row {
        const char* what;
        const char* clientRole;
        const char* ownRole;
        int playType;
        QVariant savedColor;
        QVariant savedId;
        int color;
        int id;
    };
    const Row rows[] = {
        {"student, pink", "STUDENT", "", 0, 1, -1, 1, -1},
        {"student, skin", "STUDENT", "STUDENT", 0, 5, 5, 5, 5},
        {"student, missing skin", "STUDENT", "", 0, 5, 6, 0, -1},
        {"student, nothing saved", "STUDENT", "", 0, QVariant(), QVariant(), 0, -1},
        {"student, garbage", "STUDENT", "", 0, "pink", "x", 0, -1},
        {"student, AI lesson", "STUDENT", "", 1, 2, -1, 0, -1},
        {"teacher client", "TEACHER", "", 0, 2, -1, 0, -1},
        {"tutor on a student client", "STUDENT", "TUTOR", 0, 2, -1, 0, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        {
            QSettings user(core->getUserInfoFilePath(), QSettings::IniFormat);
            user.remove("config/theme");
            user.remove("config/themeId");
            if (row.savedColor.isValid()) user.setValue("config/theme", row.savedColor);
            if (row.savedId.isValid()) user.setValue("config/themeId", row.savedId);
        }
        core->m_loginInfo.role = row.clientRole;
        core->m_loginInfo.selfUser.role = row.ownRole;
        core->m_courseInfo.playType = row.playType;
        theme() = AppTheme();
        const int before = signalCount;
        core->initAppTheme();
        EXPECT_EQ(signalCount - before, 1);  // forced, even when nothing changes
        EXPECT_EQ(theme().themeColor, row.color);
        EXPECT_EQ(theme().themeId, row.id);
        EXPECT_EQ(saved("config/theme").toInt(), row.color);
        EXPECT_EQ(saved("config/themeId").toInt(), row.id);
    }
}

}  // namespace
