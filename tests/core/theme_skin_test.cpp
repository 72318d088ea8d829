// Downloaded skins: a folder under the program's skin path with a config.json.
#include "theme_fixture.h"

#include "records/ktglobal.h"
#include "session/skinconfig.h"
#include "testpictures.h"
#include "theme_logcapture.h"

#include <QImage>
#include <QJsonArray>

namespace {

using KtGlobal::ThemeColor;

// Encodes a picture of one colour in the size asked for. The tests read that size back as
// backgroundSize, and unequal sides such as 37 by 21 would also show width and height being
// swapped.
QByteArray png(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    return KtVoTest::pngOf(image);
}

// A null or undefined value leaves its key out of the entry, and select is null by default. So
// iconEntry("mark", "mark.png") holds just code and normal, which is how the tests build an icon
// without a checked picture.
QJsonObject iconEntry(const char* code, const QJsonValue& normal,
                      const QJsonValue& select = QJsonValue()) {
    QJsonObject entry{{"code", code}};
    if (!normal.isUndefined() && !normal.isNull()) entry["normal"] = normal;
    if (!select.isUndefined() && !select.isNull()) entry["select"] = select;
    return entry;
}

using ThemeSkinTest = ThemeFixture;

// The icon array also holds an unknown code and a bare number, and neither may stop the entries
// around it from being applied. Of the pictures named in the config this test writes only
// chat.png, so the other paths must be set without a look at whether the file exists.
TEST_F(ThemeSkinTest, ValidSkinSetsColoursIconsAndBackgrounds) {
    const int id = 7;
    const QString folder = skinFolder(id);
    writeSkinFile(id, "chat.png", png(37, 21));
    writeSkin(id, QJsonObject{
                      {"id", 7},
                      {"darkStyle", false},
                      {"colorConfig", QJsonObject{{"color1", "#010101"}, {"color3", "#030303"}}},
                      {"skinIcon",
                       QJsonArray{iconEntry("eyeProtection", "eye.png", "eye_on.png"),
                                  iconEntry("peeling", "skin.png", "ignored.png"),
                                  iconEntry("raiseHand", "hand.png"), iconEntry("mark", "mark.png"),
                                  iconEntry("screenshots", "shot.png"),
                                  iconEntry("unknown", "nothing.png"), QJsonValue(3)}},
                      {"backgroundImg", "bg.png"},
                      {"backgroundType", 0},
                      {"chatBackgroundImg", "chat.png"},
                      {"chatBackgroundImgUrl", "https://cdn.invalid/skins/7/chat.png"},
                  });
    core->changeAppTheme(ThemeColor::PINK, -1, true);  // the colours the skin leaves
    // Saved as 1 so that the 5 read back below can only come from the change to the skin.
    save("config/theme", 1);
    // Counting restarts after the forced change to pink, so the single signal expected below
    // belongs to the skin.
    signalCount = 0;

    core->changeAppTheme(ThemeColor::SKIN, id, false);
    const AppTheme& t = theme();
    EXPECT_EQ(signalCount, 1);
    EXPECT_EQ(t.themeColor, 5);
    EXPECT_EQ(t.themeId, 7);
    EXPECT_FALSE(t.darkStyle);
    EXPECT_EQ(t.color1, "#010101");
    EXPECT_EQ(t.color2, "#FFA6D0");  // kept from pink
    EXPECT_EQ(t.color3, "#030303");
    EXPECT_EQ(t.color4, "#FFC7E1");
    EXPECT_EQ(t.eyeProtectionIcon, folder + "eye.png");
    EXPECT_EQ(t.eyeProtectionCheckedIcon, folder + "eye_on.png");
    EXPECT_EQ(t.skinIcon, folder + "skin.png");
    EXPECT_EQ(t.raiseHandIcon, folder + "hand.png");
    EXPECT_EQ(t.raiseHandUpIcon, folder);  // no "select": the bare folder
    EXPECT_EQ(t.markIcon, folder + "mark.png");
    EXPECT_EQ(t.screenshotIcon, folder + "shot.png");
    EXPECT_EQ(t.backgroundImg, folder + "bg.png");
    // The flag says whether the config's number is 0: 0 gives true here, while 2 gives false in
    // the next test.
    EXPECT_TRUE(t.backgroundType);
    EXPECT_EQ(t.chatBackgroundImg, folder + "chat.png");
    EXPECT_EQ(t.chatBackgroundImgUrl, "https://cdn.invalid/skins/7/chat.png");
    // The size comes from the chat background, the one picture this test has put on disk.
    EXPECT_EQ(t.backgroundSize, QSize(37, 21));
    EXPECT_EQ(t.textColor, "rgba(0, 0, 0, 0.8)");  // light set
    EXPECT_EQ(saved("config/theme").toInt(), 5);
    EXPECT_EQ(saved("config/themeId").toInt(), 7);

    // The same skin again without force: nothing happens.
    core->changeAppTheme(ThemeColor::SKIN, id, false);
    EXPECT_EQ(signalCount, 1);
}

TEST_F(ThemeSkinTest, KeysASkinLacksKeepThePreviousTheme) {
    writeSkin(3, QJsonObject{{"id", 3},
                             {"skinIcon", QJsonArray{iconEntry("eyeProtection", "e.png", "s.png")}},
                             {"backgroundType", 2}});
    core->changeAppTheme(ThemeColor::BLUE, -1, true);
    // A copy and not a reference, so the blue values are still there to compare with after the
    // skin is applied.
    const AppTheme blue = theme();
    core->changeAppTheme(ThemeColor::SKIN, 3, false);
    const AppTheme& t = theme();
    EXPECT_EQ(t.themeColor, 5);
    EXPECT_TRUE(t.darkStyle);  // absent: dark
    EXPECT_EQ(t.textColor, "rgb(255, 255, 255)");
    EXPECT_EQ(t.markIcon, blue.markIcon);
    EXPECT_EQ(t.raiseHandIcon, blue.raiseHandIcon);
    EXPECT_EQ(t.backgroundImg, blue.backgroundImg);
    EXPECT_EQ(t.chatBackgroundImg, blue.chatBackgroundImg);
    EXPECT_EQ(t.color1, blue.color1);
    EXPECT_FALSE(t.backgroundType);  // 2 is not 0

    // A skin without "backgroundType" keeps the value.
    writeSkin(4, QJsonObject{{"id", 4}});
    // Goes through without force although a skin is already active, because the id differs. No
    // built-in theme is set in between, so the false expected below is the one skin 3 left behind.
    core->changeAppTheme(ThemeColor::SKIN, 4, false);
    EXPECT_EQ(theme().themeId, 4);
    EXPECT_FALSE(theme().backgroundType);
}

// A skin that can't be used must not leave the old theme standing: the result is the black theme,
// both in memory and in the settings. Otherwise the next start would ask for the same broken skin
// again.
TEST_F(ThemeSkinTest, UnusableSkinFallsBackToBlackAndIsSaved) {
    struct Row {
        const char* what;
        QByteArray config;  // empty: no config.json at all
    };
    // The id must be a number equal to the one asked for, so 8, "9" and 9.5 all fail for skin 9.
    // Most rows carry darkStyle false, which would show in the darkStyle check if a refused config
    // were partly applied. The last row is valid JSON followed by kMaxSkinConfigBytes spaces,
    // which puts it over the cap by the 29 bytes of the object itself, so its size is the only
    // reason to refuse it.
    const Row rows[] = {
        {"no config.json", QByteArray()},
        {"broken JSON", R"({"id": 9, "darkStyle": false,)"},
        {"empty file", " "},
        {"wrong id", R"({"id": 8, "darkStyle": false})"},
        {"no id", R"({"darkStyle": false})"},
        {"id as text", R"({"id": "9", "darkStyle": false})"},
        {"fractional id", R"({"id": 9.5, "darkStyle": false})"},
        {"array root", R"([{"id": 9}])"},
        // A whole skin, but more config.json than any skin needs.
        {"config.json over its cap",
         QByteArray(R"({"id": 9, "darkStyle": false})") +
             QByteArray(int(KtVoCore::kMaxSkinConfigBytes), ' ')},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts from an empty folder, so no row can read a config that an earlier one
        // left.
        QDir(skinFolder(9)).removeRecursively();
        if (!row.config.isEmpty()) writeSkinFile(9, "config.json", row.config);
        // The row before ended in black. Without going back to pink, a fallback that did nothing
        // would look the same as one that worked.
        core->changeAppTheme(ThemeColor::PINK, -1, true);
        save("config/theme", 1);
        // Read after the change to pink, so the difference counts the signals of the skin attempt
        // alone. Trying the skin and falling back must together give one signal, not two.
        const int before = signalCount;
        ThemeLogCapture log;

        core->changeAppTheme(ThemeColor::SKIN, 9, false);
        const AppTheme& t = theme();
        EXPECT_EQ(signalCount - before, 1);
        EXPECT_EQ(t.themeColor, 0);
        EXPECT_EQ(t.themeId, -1);
        EXPECT_TRUE(t.darkStyle);
        EXPECT_EQ(t.color1, "#333333");
        EXPECT_TRUE(t.chatBackgroundImg.isEmpty());
        EXPECT_EQ(t.backgroundSize, QSize(0, 0));
        EXPECT_EQ(saved("config/theme").toInt(), 0);
        EXPECT_EQ(saved("config/themeId").toInt(), -1);
        EXPECT_TRUE(log.contains("skin")) << "the cause is logged";
    }
}

// Refused names fall into two groups: a background keeps the previous theme's picture, while an
// icon becomes the bare folder, the same result as a missing "select". The rest of the skin
// applies in both cases.
TEST_F(ThemeSkinTest, SkinFileNamesCannotLeaveTheSkinFolder) {
    // A real picture outside the skin's folder, one that a name could reach.
    const QString outside = KtVoTest::programDir() + "/Resources/skin/outside.png";
    QDir().mkpath(KtVoTest::programDir() + "/Resources/skin");
    {
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The size 50 by 40 differs from the 12 by 8 of inside.png, so a picture read from outside
        // the folder would be recognisable in backgroundSize.
        file.write(png(50, 40));
    }
    const QString folder = skinFolder(11);
    writeSkinFile(11, "inside.png", png(12, 8));
    // The link has to exist, since a plain name whose file is missing is accepted. Without it the
    // last row would test something else.
    ASSERT_TRUE(QFile::link(outside, folder + "link.png"));

    struct Row {
        const char* what;
        QString name;
    };
    // The rule is stricter than "stays inside the folder": "a..png" and "sub/inside.png" would
    // both stay inside and are refused all the same. In contrast "link.png" is a harmless name,
    // and only following the link shows that the picture lies elsewhere.
    const Row rows[] = {
        {"parent folder", "../outside.png"},
        {"dot dot alone", ".."},
        {"dot dot in the name", "a..png"},
        {"sub folder", "sub/inside.png"},
        {"back slash", "..\\outside.png"},
        {"absolute", outside},
        {"resource", ":res/images/background/bg_space.png"},
        {"the folder itself", "."},
        {"link out of the folder", "link.png"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        writeSkin(11, QJsonObject{
                          {"id", 11},
                          {"backgroundImg", row.name},
                          {"chatBackgroundImg", row.name},
                          {"skinIcon", QJsonArray{iconEntry("mark", row.name, row.name),
                                                  iconEntry("eyeProtection", "e.png", row.name)}}});
        // Needed before each row for two reasons. Skin 11 would otherwise still be active, and
        // asking for it again without force does nothing. The values to compare with must also
        // come from a theme no skin has touched.
        core->changeAppTheme(ThemeColor::PURPLE, -1, true);
        const AppTheme purple = theme();
        ThemeLogCapture log;

        core->changeAppTheme(ThemeColor::SKIN, 11, false);
        const AppTheme& t = theme();
        // The skin still applies; the refused names do not.
        EXPECT_EQ(t.themeColor, 5);
        EXPECT_EQ(t.backgroundImg, purple.backgroundImg);
        EXPECT_EQ(t.chatBackgroundImg, purple.chatBackgroundImg);
        EXPECT_EQ(t.backgroundSize, QSize(0, 0));
        EXPECT_EQ(t.markIcon, folder);
        // No e.png was written here, yet the path is set: a missing file is not a reason to refuse
        // a name.
        EXPECT_EQ(t.eyeProtectionIcon, folder + "e.png");
        EXPECT_EQ(t.eyeProtectionCheckedIcon, folder);
        EXPECT_GE(log.count("refused"), 1);
    }

    // A plain name of the folder is fine, and its picture gives the size.
    writeSkin(11, QJsonObject{{"id", 11}, {"chatBackgroundImg", "inside.png"}});
    // Forced, because skin 11 is still the active theme after the last row and only its config has
    // changed.
    core->changeAppTheme(ThemeColor::SKIN, 11, true);
    EXPECT_EQ(theme().chatBackgroundImg, folder + "inside.png");
    EXPECT_EQ(theme().backgroundSize, QSize(12, 8));
}

TEST_F(ThemeSkinTest, PicturesTooLargeToDecodeAreRefused) {
    // Style sheets decode a skin's pictures whole, at every start it is saved for.
    const QString folder = skinFolder(12);
    // The first picture has 5000 x 4000 = 20 million pixels and the second is made for 30000 x
    // 30000 = 900 million. The third, with 12 x 8 = 96, shows that a picture of ordinary size
    // still passes within the same skin.
    writeSkinFile(12, "huge.png", KtVoTest::monoPng(5000, 4000));
    writeSkinFile(12, "claims.png", KtVoTest::claimedPng(30000, 30000));
    writeSkinFile(12, "fine.png", png(12, 8));
    writeSkin(12, QJsonObject{{"id", 12},
                              {"backgroundImg", "huge.png"},
                              {"chatBackgroundImg", "claims.png"},
                              {"skinIcon", QJsonArray{iconEntry("mark", "huge.png"),
                                                      iconEntry("raiseHand", "fine.png",
                                                                "claims.png")}}});
    core->changeAppTheme(ThemeColor::PURPLE, -1, true);
    const AppTheme purple = theme();
    ThemeLogCapture log;
    core->changeAppTheme(ThemeColor::SKIN, 12, false);
    const AppTheme& t = theme();
    EXPECT_EQ(t.themeColor, 5);
    EXPECT_EQ(t.backgroundImg, purple.backgroundImg);
    EXPECT_EQ(t.chatBackgroundImg, purple.chatBackgroundImg);
    EXPECT_EQ(t.backgroundSize, purple.backgroundSize);
    EXPECT_EQ(t.markIcon, folder);
    EXPECT_EQ(t.raiseHandIcon, folder + "fine.png");
    EXPECT_EQ(t.raiseHandUpIcon, folder);
    // One line per use and not per file: huge.png is named as background and as mark icon,
    // claims.png as chat background and as the raised hand's "select". The mark icon has no
    // "select", and that absence is not logged.
    EXPECT_EQ(log.count("skin: picture refused"), 4);
}

TEST_F(ThemeSkinTest, OnlyColoursAreTakenAsColours) {
    // Each goes into style sheets as "...:%1;": anything but a colour could
    // end the rule and start its own.
    struct Row {
        // Hex colours pass here with 3, 6 or 8 digits, and rgb needs three parts where rgba needs
        // four. The whole text has to match, so a trailing semicolon is refused. So is "#333" with
        // a line feed after it, which a pattern ending in a plain "$" would let through.
        const char* text;
        bool colour;
    } rows[] = {
        {"#abc", true},
        {"#A1b2C3", true},
        {"#80aabbcc", true},
        {"rgb(1, 2, 3)", true},
        {"rgba(255,255,255,0.5)", true},
        {"rgb(10%, 20%, 30.5%)", true},
        {"rgba( 0 , 0 , 0 , .3 )", true},
        {"red", false},
        {"#12345", false},
        {"#abcg", false},
        {"rgb(1, 2)", false},
        {"rgba(1, 2, 3)", false},
        {"rgb(1, 2, 3);", false},
        {"rgb(a, b, c)", false},
        {"#333;}QWidget{background-image:url(/etc/passwd)", false},
        {"red;background-image:url(/dev/zero)", false},
        {"url(/etc/passwd)", false},
        {"#333\n", false},
        {"", false},
    };
    core->changeAppTheme(ThemeColor::PINK, -1, true);
    const AppTheme pink = theme();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const QString text = QString::fromUtf8(r.text);
        writeSkin(13, QJsonObject{{"id", 13},
                                  {"colorConfig", QJsonObject{{"color1", text}, {"color4", text}}}});
        // Puts pink's colours back and makes skin 13 inactive, so the unforced change below takes
        // effect in each row.
        core->changeAppTheme(ThemeColor::PINK, -1, true);
        ThemeLogCapture log;
        core->changeAppTheme(ThemeColor::SKIN, 13, false);
        // A refused colour costs the skin that one colour and not the whole skin.
        EXPECT_EQ(theme().themeColor, 5);
        EXPECT_EQ(theme().color1, r.colour ? text : pink.color1);
        EXPECT_EQ(theme().color4, r.colour ? text : pink.color4);
        EXPECT_EQ(theme().color2, pink.color2);
        // Two because the same text stands under color1 and color4. The absent color2 is not
        // logged.
        EXPECT_EQ(log.count("is no colour"), r.colour ? 0 : 2);
    }
}

// A picture that can't be read differs from one that is too large: its path is kept and only the
// size falls to 0 by 0. The same goes for a name without a file, as with missing.png.
TEST_F(ThemeSkinTest, PictureThatDoesNotLoadLeavesNoSize) {
    writeSkinFile(2, "chat.png", "not a picture");
    writeSkin(2,
              QJsonObject{
                  {"id", 2}, {"chatBackgroundImg", "chat.png"}, {"backgroundImg", "missing.png"}});
    core->changeAppTheme(ThemeColor::SKIN, 2, false);
    EXPECT_EQ(theme().themeColor, 5);
    EXPECT_EQ(theme().chatBackgroundImg, skinFolder(2) + "chat.png");
    EXPECT_EQ(theme().backgroundImg, skinFolder(2) + "missing.png");
    EXPECT_EQ(theme().backgroundSize, QSize(0, 0));
}

// A value of the wrong JSON type counts as absent, key by key: color1 is dropped while color2 in
// the same object is taken. So darkStyle "no" gives the dark default, and the text "0" is not the
// number 0 and leaves backgroundType as pink had it.
TEST_F(ThemeSkinTest, WrongTypesAreIgnored) {
    writeSkin(6, QJsonObject{{"id", 6},
                             {"darkStyle", "no"},
                             {"colorConfig", QJsonObject{{"color1", 5}, {"color2", "#020202"}}},
                             {"backgroundImg", 3},
                             {"backgroundType", "0"},
                             {"chatBackgroundImgUrl", false},
                             {"skinIcon", QJsonObject{{"code", "mark"}}}});
    core->changeAppTheme(ThemeColor::PINK, -1, true);
    const AppTheme pink = theme();
    core->changeAppTheme(ThemeColor::SKIN, 6, false);
    const AppTheme& t = theme();
    EXPECT_EQ(t.themeColor, 5);
    EXPECT_TRUE(t.darkStyle);
    EXPECT_EQ(t.color1, pink.color1);
    EXPECT_EQ(t.color2, "#020202");
    EXPECT_EQ(t.backgroundImg, pink.backgroundImg);
    EXPECT_EQ(t.backgroundType, pink.backgroundType);
    EXPECT_EQ(t.chatBackgroundImgUrl, pink.chatBackgroundImgUrl);
    EXPECT_EQ(t.markIcon, pink.markIcon);
}

}  // namespace
