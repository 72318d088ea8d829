#include <gtest/gtest.h>

#include "records/serverappconfig.h"

#include <QMetaProperty>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace {

// One row per property: the member it writes (through a reader of the
// member itself, not the getter), its starting value, a value to write,
// and whether it is the Mac form whose setter does nothing.
struct PropertyRow {
    const char* name;
    const char* typeName;
    QVariant initial;
    QVariant written;
    std::function<QVariant(const ServerAppConfig&)> member;
    bool macForm;
};

const QVariant kUrlUnchecked;  // the default address is a deployment setting

std::vector<PropertyRow> propertyTable() {
    using C = const ServerAppConfig&;
    return {
        {"uploadTeacherLogs", "bool", true, false,
         [](C c) { return QVariant(c.uploadTeacherLogs); }, false},
        {"uploadStudentLogs", "bool", true, false,
         [](C c) { return QVariant(c.uploadStudentLogs); }, false},
        {"openBlackBoard", "bool", true, false, [](C c) { return QVariant(c.openBlackBoard); },
         false},
        {"openBeautyWin", "bool", true, false, [](C c) { return QVariant(c.openBeautyWin); },
         false},
        {"openBeautyMac", "bool", true, false, [](C c) { return QVariant(c.openBeautyWin); }, true},
        {"whiteboardNoCb", "bool", true, false, [](C c) { return QVariant(c.whiteboardNoCb); },
         false},
        {"netJudgeGreyPoly", "bool", true, false, [](C c) { return QVariant(c.netJudgeGreyPoly); },
         false},
        {"netJudgeUseRtcStatsV2", "bool", true, false,
         [](C c) { return QVariant(c.netJudgeUseRtcStatsV2); }, false},
        {"openAiPlayerWinV2", "bool", true, false, [](C c) { return QVariant(c.openAiPlayerWin); },
         false},
        {"openAiPlayerMacV2", "bool", true, false, [](C c) { return QVariant(c.openAiPlayerWin); },
         true},
        {"seekTimeWin", "int", 0, 30, [](C c) { return QVariant(c.seekTimeWin); }, false},
        {"seekTimeMac", "int", 0, 31, [](C c) { return QVariant(c.seekTimeWin); }, true},
        {"maxSeekCountWin", "int", 0, 7, [](C c) { return QVariant(c.maxSeekCountWin); }, false},
        {"maxSeekCountMac", "int", 0, 8, [](C c) { return QVariant(c.maxSeekCountWin); }, true},
        {"videoPlayerModeGL", "bool", false, true,
         [](C c) { return QVariant(c.videoPlayerModeGL); }, false},
        {"openBackgroudWin", "bool", false, true, [](C c) { return QVariant(c.openBackgroudWin); },
         false},
        {"openBackgroudMac", "bool", false, true, [](C c) { return QVariant(c.openBackgroudWin); },
         true},
        {"openVideoPK", "bool", true, false, [](C c) { return QVariant(c.openVideoPK); }, false},
        {"myGroupAswRankTime", "int", 5, 9, [](C c) { return QVariant(c.myGroupAswRankTime); },
         false},
        {"groupsAswRankTime", "int", 15, 25, [](C c) { return QVariant(c.groupsAswRankTime); },
         false},
        {"openWebOptimize", "bool", true, false, [](C c) { return QVariant(c.openWebOptimize); },
         false},
        {"whiteboardMsgOptimize", "bool", false, true,
         [](C c) { return QVariant(c.whiteboardMsgOptimize); }, false},
        {"doubleValueTest", "double", 0.0, 2.5, [](C c) { return QVariant(c.doubleValueTest); },
         false},
        {"userCustomConfigUrl", "QString", kUrlUnchecked, QString("http://127.0.0.1/cfg"),
         [](C c) { return QVariant(c.userCustomConfigUrl); }, false},
        {"useNewDeviceDetection", "bool", false, true,
         [](C c) { return QVariant(c.useNewDeviceDetection); }, false},
        {"autoDeviceDetectionLimit", "int", 10080, 60,
         [](C c) { return QVariant(c.autoDeviceDetectionLimit); }, false},
        {"selectDeviceDetectionLimit", "int", 1440, 61,
         [](C c) { return QVariant(c.selectDeviceDetectionLimit); }, false},
        {"AiPlayerType", "int", 0, 1, [](C c) { return QVariant(c.AiPlayerType); }, false},
        {"deviceDetectionLimit", "QString", QString(), QString("{\"teacherLimit\":{}}"),
         [](C c) { return QVariant(c.deviceDetectionLimit); }, false},
        {"agoraPlayerUseSoftwareDecoding", "bool", false, true,
         [](C c) { return QVariant(c.agoraPlayerUseSoftwareDecoding); }, false},
    };
}

QStringList ownPropertyNames(const QMetaObject& mo) {
    QStringList names;
    for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i)
        names << QString::fromLatin1(mo.property(i).name());
    return names;
}

}  // namespace

// The names are the server's configuration keys and the fill walks them in
// this order, so both are fixed.
TEST(ServerAppConfigTest, PropertiesAreTheServerKeysInOrder) {
    const QStringList expected{"uploadTeacherLogs",
                               "uploadStudentLogs",
                               "openBlackBoard",
                               "openBeautyWin",
                               "openBeautyMac",
                               "whiteboardNoCb",
                               "netJudgeGreyPoly",
                               "netJudgeUseRtcStatsV2",
                               "openAiPlayerWinV2",
                               "openAiPlayerMacV2",
                               "seekTimeWin",
                               "seekTimeMac",
                               "maxSeekCountWin",
                               "maxSeekCountMac",
                               "videoPlayerModeGL",
                               "openBackgroudWin",
                               "openBackgroudMac",
                               "openVideoPK",
                               "myGroupAswRankTime",
                               "groupsAswRankTime",
                               "openWebOptimize",
                               "whiteboardMsgOptimize",
                               "doubleValueTest",
                               "userCustomConfigUrl",
                               "useNewDeviceDetection",
                               "autoDeviceDetectionLimit",
                               "selectDeviceDetectionLimit",
                               "AiPlayerType",
                               "deviceDetectionLimit",
                               "agoraPlayerUseSoftwareDecoding"};
    EXPECT_EQ(ownPropertyNames(ServerAppConfig::staticMetaObject), expected);

    QStringList tableNames;
    for (const PropertyRow& row : propertyTable()) tableNames << row.name;
    EXPECT_EQ(tableNames, expected);
}

TEST(ServerAppConfigTest, PropertiesHaveMemberTypesAndNoNotify) {
    const QMetaObject& mo = ServerAppConfig::staticMetaObject;
    for (const PropertyRow& row : propertyTable()) {
        const QMetaProperty p = mo.property(mo.indexOfProperty(row.name));
        ASSERT_TRUE(p.isValid()) << row.name;
        EXPECT_STREQ(p.typeName(), row.typeName) << row.name;
        EXPECT_TRUE(p.isReadable()) << row.name;
        EXPECT_TRUE(p.isWritable()) << row.name;
        EXPECT_FALSE(p.hasNotifySignal()) << row.name;
    }
    // The class adds no signals or slots of its own.
    EXPECT_EQ(mo.methodCount(), mo.methodOffset());
}

// Each property reads its own member, starting from the server-side defaults.
TEST(ServerAppConfigTest, FreshObjectReadsDefaultsThroughProperties) {
    ServerAppConfig config;
    EXPECT_EQ(config.parent(), nullptr);
    for (const PropertyRow& row : propertyTable()) {
        const QVariant read = config.property(row.name);
        EXPECT_EQ(read, row.member(config)) << row.name;
        if (row.initial.isValid()) {
            EXPECT_EQ(read, row.initial) << row.name;
        }
    }
    EXPECT_FALSE(config.userCustomConfigUrl.isEmpty());
}

// Writing a Win or plain property by name stores it in its member and nowhere
// else; writing a Mac form stores nothing, and the Mac getter follows Win.
TEST(ServerAppConfigTest, WritesByNameHitTheirMemberAndMacFormsAreIgnored) {
    const std::vector<PropertyRow> table = propertyTable();
    for (const PropertyRow& row : table) {
        ServerAppConfig config;
        std::vector<QVariant> before;
        for (const PropertyRow& r : table) before.push_back(r.member(config));

        EXPECT_TRUE(config.setProperty(row.name, row.written)) << row.name;

        for (size_t i = 0; i < table.size(); ++i) {
            const PropertyRow& other = table[i];
            const QVariant now = other.member(config);
            const bool sharesMember =
                !row.macForm && other.macForm &&
                QByteArray(other.name).replace("Mac", "Win") == QByteArray(row.name);
            if (other.name == row.name || sharesMember) {
                const QVariant expected = row.macForm ? before[i] : row.written;
                EXPECT_EQ(now, expected) << "writing " << row.name << ", reading " << other.name;
                EXPECT_EQ(config.property(other.name), expected)
                    << "writing " << row.name << ", reading " << other.name;
            } else {
                EXPECT_EQ(now, before[i]) << "writing " << row.name << " changed " << other.name;
            }
        }
    }
}

TEST(ServerAppConfigTest, MacAndV2RulesOfThePairedSwitches) {
    struct Row {
        const char* write;
        QVariant value;
        std::function<QVariant(const ServerAppConfig&)> win;
        std::function<QVariant(const ServerAppConfig&)> mac;
        QVariant expectWin;
    };
    using C = const ServerAppConfig&;
    const Row rows[] = {
        {"openBeautyMac", false, [](C c) { return QVariant(c.getOpenBeautyWin()); },
         [](C c) { return QVariant(c.getOpenBeautyMac()); }, true},
        {"openBeautyWin", false, [](C c) { return QVariant(c.getOpenBeautyWin()); },
         [](C c) { return QVariant(c.getOpenBeautyMac()); }, false},
        {"openAiPlayerMacV2", false, [](C c) { return QVariant(c.getOpenAiPlayerWin()); },
         [](C c) { return QVariant(c.getOpenAiPlayerMac()); }, true},
        {"openAiPlayerWinV2", false, [](C c) { return QVariant(c.getOpenAiPlayerWin()); },
         [](C c) { return QVariant(c.getOpenAiPlayerMac()); }, false},
        {"openBackgroudMac", true, [](C c) { return QVariant(c.getOpenBackgroudWin()); },
         [](C c) { return QVariant(c.getOpenBackgroudMac()); }, false},
        {"openBackgroudWin", true, [](C c) { return QVariant(c.getOpenBackgroudWin()); },
         [](C c) { return QVariant(c.getOpenBackgroudMac()); }, true},
        {"seekTimeMac", 12, [](C c) { return QVariant(c.getSeekTimeWin()); },
         [](C c) { return QVariant(c.getSeekTimeMac()); }, 0},
        {"seekTimeWin", 12, [](C c) { return QVariant(c.getSeekTimeWin()); },
         [](C c) { return QVariant(c.getSeekTimeMac()); }, 12},
        {"maxSeekCountMac", 3, [](C c) { return QVariant(c.getMaxSeekCountWin()); },
         [](C c) { return QVariant(c.getMaxSeekCountMac()); }, 0},
        {"maxSeekCountWin", 3, [](C c) { return QVariant(c.getMaxSeekCountWin()); },
         [](C c) { return QVariant(c.getMaxSeekCountMac()); }, 3},
    };
    for (const Row& row : rows) {
        ServerAppConfig config;
        ASSERT_TRUE(config.setProperty(row.write, row.value)) << row.write;
        EXPECT_EQ(row.win(config), row.expectWin) << row.write;
        EXPECT_EQ(row.mac(config), row.expectWin) << row.write;
    }

    // The V2 keys are the only names of the AI player switch: the plain name is
    // not a property, so writing it only adds a dynamic property.
    ServerAppConfig config;
    EXPECT_EQ(ServerAppConfig::staticMetaObject.indexOfProperty("openAiPlayerWin"), -1);
    EXPECT_EQ(ServerAppConfig::staticMetaObject.indexOfProperty("openAiPlayerMac"), -1);
    EXPECT_FALSE(config.setProperty("openAiPlayerWin", false));
    EXPECT_TRUE(config.openAiPlayerWin);
    EXPECT_TRUE(config.getOpenAiPlayerWin());
}

// A later source overwrites an earlier one; what it does not name stays.
TEST(ServerAppConfigTest, LaterSourcesOverwriteOnlyWhatTheyName) {
    ServerAppConfig config;
    const QVariantMap reply{{"seekTimeWin", 30},
                            {"openBlackBoard", false},
                            {"userCustomConfigUrl", "http://127.0.0.1/a"}};
    const QVariantMap overrideGroup{{"seekTimeWin", 10}, {"seekTimeMac", 99}};
    const QMetaObject& mo = ServerAppConfig::staticMetaObject;
    for (const QVariantMap& source : {reply, overrideGroup}) {
        for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i) {
            const char* name = mo.property(i).name();
            if (source.contains(name)) config.setProperty(name, source.value(name));
        }
    }
    EXPECT_EQ(config.seekTimeWin, 10);
    EXPECT_FALSE(config.openBlackBoard);
    EXPECT_EQ(config.userCustomConfigUrl, "http://127.0.0.1/a");
    EXPECT_TRUE(config.openVideoPK);
    EXPECT_EQ(config.groupsAswRankTime, 15);
}
