// Custom configuration, the local override, the skin check, the recorder
// settings and the device-check decision.
#include "hometest.h"

#include "logcapture.h"
#include "net/request.h"
#include "net/response.h"
#include "shellutils.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSettings>
#include <QSignalSpy>

#include <limits>

using namespace HomeTest;

namespace {

// Runs the home window's configuration, skin, recorder and device-check code and reads the outcome
// back from files, signals and live widgets. The tests set the shared core's login, course and
// server settings first, then call the window, which works from that state. Settings files are
// often written inside a block of their own, because QSettings is sure to have written its values
// once it is destroyed, and the window must find them on disk. The fixture's m_now is the current
// time in seconds, while the stored time of the last device check is in minutes.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the folder and replaces what the file held. A failed ASSERT_TRUE returns from this
// helper alone, so the calling test carries on.
void writeAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Builds one entry as the server sends it. The type of `data` decides how it is used: an object
// becomes settings, a string becomes text. The default empty write type adds to what is there,
// while "DELETE" starts the file anew.
QJsonObject entry(const char* base, const char* file, const QJsonValue& data,
                  const char* writeType = "") {
    return QJsonObject{
        {"basePath", base}, {"filePath", file}, {"data", data}, {"writeType", writeType}};
}

}  // namespace

class HomeConfig : public HomeFixture {
protected:
    QString userDir() { return CKtVoCore::instance()->getUserConfigDir(); }
};

TEST_F(HomeConfig, DeleteAndObjectLeavesOnlyThatGroupAndKey) {
    const QString path = userDir() + "/a/settings.ini";
    writeAll(path, "[old]\nkey=1\n");
    // "DELETE" removes [old] before writing. "flat" holds a number and not an object of keys, so
    // it names no group and is left out: grp/k is the one key that remains.
    window()->applyConfigEntry(entry("LOCAL_CONFIG_PATH", "a/settings.ini",
                                     QJsonObject{{"grp", QJsonObject{{"k", "v"}}}, {"flat", 3}},
                                     "DELETE"));
    QSettings s(path, QSettings::IniFormat);
    EXPECT_EQ(s.allKeys(), QStringList{"grp/k"});
    EXPECT_EQ(s.value("grp/k").toString(), "v");
}

TEST_F(HomeConfig, TextIsAppendedToTheExistingFile) {
    const QString path = CKtVoCore::instance()->getExeConfigDir() + "/notes.txt";
    writeAll(path, "first\n");
    window()->applyConfigEntry(entry("EXE_CONFIG_PATH", "notes.txt", "second\n"));
    EXPECT_EQ(readAll(path), "first\nsecond\n");
}

TEST_F(HomeConfig, PathsThatLeaveTheBaseFolderChangeNothing) {
    // A file next to the user folder, exactly where "../x" would lead.
    const QString outside = QFileInfo(userDir()).absolutePath() + "/x";
    writeAll(outside, "keep");
    // "sub/../../x" goes one folder down and two up, so it ends at the same outside file as
    // "../x". The backslash form must not get through either, and "" and "." name the base folder
    // itself, not a file in it.
    const char* paths[] = {"../x", "sub/../../x", "..\\x", "/tmp/abs.ini", "", "."};
    for (const char* p : paths) {
        // Both kinds of data are tried, text with "DELETE" and then an object, as they are written
        // in different ways.
        window()->applyConfigEntry(entry("LOCAL_CONFIG_PATH", p, "added", "DELETE"));
        window()->applyConfigEntry(
            entry("LOCAL_CONFIG_PATH", p, QJsonObject{{"g", QJsonObject{{"k", 1}}}}));
        EXPECT_EQ(readAll(outside), "keep") << p;
    }
    EXPECT_FALSE(QFile::exists("/tmp/abs.ini"));
}

TEST_F(HomeConfig, EntriesWithoutDataOrWithAnotherBaseAreSkipped) {
    ServerAppConfig& server = CKtVoCore::instance()->m_appConfig.serverConfig;
    // A known base, but no "data" at all.
    window()->applyConfigEntry(QJsonObject{{"basePath", "SERVER_CONFIG"}});
    window()->applyConfigEntry(entry("OTHER", "f.ini", QJsonObject{{"seekTimeWin", 9}}));
    EXPECT_NE(server.getSeekTimeWin(), 9);
    // The same data with a known base does arrive, which shows that the 9 was missing above
    // because of the base and not because of the key.
    window()->applyConfigEntry(entry("SERVER_CONFIG", "", QJsonObject{{"seekTimeWin", 9}}));
    EXPECT_EQ(server.getSeekTimeWin(), 9);
}

TEST_F(HomeConfig, TheLocalGroupWinsAlsoAfterAFailedRequest) {
    {
        // The block ends before the window is called, so the value is in the file by then.
        QSettings s(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
        s.setValue("server_config/maxSeekCountWin", 7);
    }
    ServerAppConfig& server = CKtVoCore::instance()->m_appConfig.serverConfig;
    // The reply names one key that the local group also holds and one that it doesn't: 3 has to
    // give way to the local 7, while 44 stays.
    const QJsonObject reply{{"configs", QJsonArray{entry("SERVER_CONFIG", "",
                                                         QJsonObject{{"maxSeekCountWin", 3},
                                                                     {"groupsAswRankTime", 44}})}}};
    window()->applyCustomConfig(true, QJsonDocument(reply).toJson());
    EXPECT_EQ(server.getMaxSeekCountWin(), 7);
    EXPECT_EQ(server.getGroupsAswRankTime(), 44);

    // Set away from 7 first; otherwise the value left by the call before would pass even if
    // nothing were applied.
    server.setMaxSeekCountWin(1);
    window()->applyCustomConfig(false, QByteArray());
    EXPECT_EQ(server.getMaxSeekCountWin(), 7);
    server.setMaxSeekCountWin(1);
    // Reported as a success but not readable as JSON: the local group is applied all the same.
    window()->applyCustomConfig(true, "not json");
    EXPECT_EQ(server.getMaxSeekCountWin(), 7);
}

TEST_F(HomeConfig, SkinCheckFallsBackOnlyWhenTheChosenSkinIsNoLongerOffered) {
    // The fallback needs all of these at once: theme 5, a real themeId, response code 0 and a list
    // without that id. With id 12, an offered 13 or an empty list falls back; id -1, theme 2 or
    // code 500 leaves the theme alone even though the list is empty.
    struct Row {
        int theme;
        int themeId;
        int responseCode;
        QJsonArray offered;
        bool fallback;
    } rows[] = {
        {5, 12, 0, QJsonArray{QJsonObject{{"goodsId", 12}}}, false},
        {5, 12, 0, QJsonArray{QJsonObject{{"goodsId", 13}}}, true},
        {5, 12, 0, QJsonArray{}, true},
        {5, -1, 0, QJsonArray{}, false},
        {2, 12, 0, QJsonArray{}, false},
        {5, 12, 500, QJsonArray{}, false},
    };
    for (const Row& row : rows) {
        CKtVoCore* core = CKtVoCore::instance();
        // Starts at 2 in each row, so a 0 afterwards can only be the fallback.
        core->m_appConfig.appTheme.themeColor = 2;
        {
            QSettings s(core->getUserInfoFilePath(), QSettings::IniFormat);
            s.setValue("config/theme", row.theme);
            s.setValue("config/themeId", row.themeId);
        }
        KtVoCore::Response response(row.responseCode, "m");
        response.setData(row.offered);
        window()->onCheckSkinPermission(KtVoCore::Request("http://127.0.0.1/skin"), response);
        EXPECT_EQ(core->m_appConfig.appTheme.themeColor == 0, row.fallback)
            << row.theme << " " << row.themeId << " " << row.responseCode;
    }
}

TEST_F(HomeConfig, RecorderFileByRoleAndRoom) {
    CKtVoCore* core = CKtVoCore::instance();
    const QString path = userDir() + "/obsrecord_class.ini";
    // A student never touches it.
    core->m_loginInfo.selfUser.role = QStringLiteral("STUDENT");
    // The same two values make a teacher's file further down, so here it is the role alone that
    // prevents it.
    core->m_courseInfo.courseMark = 4;
    core->m_courseInfo.grindingScenario = 4;
    window()->writeClassRecordConfig();
    EXPECT_FALSE(QFile::exists(path));
    // Outside a recorded-lesson room: nothing without a file.
    core->m_loginInfo.selfUser.role = QStringLiteral("TEACHER");
    core->m_courseInfo.courseMark = 0;
    window()->writeClassRecordConfig();
    EXPECT_FALSE(QFile::exists(path));
    // In the room: defaults, a present value kept.
    core->m_courseInfo.courseMark = 4;
    // fps is there beforehand, to show that the defaults fill in what is missing and don't
    // overwrite it.
    writeAll(path, "[AppConfig]\nfps=30\n");
    window()->writeClassRecordConfig();
    {
        QSettings s(path, QSettings::IniFormat);
        EXPECT_EQ(s.value("AppConfig/record_class_type").toInt(), 1);
        EXPECT_EQ(s.value("AppConfig/fps").toInt(), 30);
        EXPECT_EQ(s.value("Profile_Default/preset").toString(), "veryfast");
        EXPECT_EQ(s.value("Profile_Default/bitrate").toInt(), 1000);
        // Counts every key in the file, including the fps that was already there.
        EXPECT_EQ(s.allKeys().size(), 13);
    }
    // Another lesson of a teacher: only the type back to 0.
    core->m_courseInfo.courseMark = 0;
    // The file exists now, so unlike the first call outside the room this one does write: the type
    // goes from 1 to 0, and fps stays.
    window()->writeClassRecordConfig();
    QSettings s(path, QSettings::IniFormat);
    EXPECT_EQ(s.value("AppConfig/record_class_type").toInt(), 0);
    EXPECT_EQ(s.value("AppConfig/fps").toInt(), 30);
}

TEST_F(HomeConfig, DeviceCheckDecisionByTheLastCheck) {
    // Prompt: "直接上课" enters; PromptToCheck: "去检测" opens the check.
    enum Outcome { Enter, Prompt, PromptToCheck, Check };
    // The smallest value stands for "nothing stored". It is below 0 too, so the check for a time
    // still to come has to exclude it by name.
    constexpr qint64 kNothing = std::numeric_limits<qint64>::min();
    struct Row {
        // When false, the lesson opens whatever the age, as in the row with 100000 minutes.
        bool useNew;
        qint64 minutesAgo;  // kNothing: nothing stored; below 0: still to come
        Outcome outcome;
    } rows[] = {
        {false, 100000, Enter},  {true, 30, Enter},       {true, 2 * 1440, Prompt},
        {true, 8 * 1440, Check}, {true, kNothing, Check}, {true, -600, Check},
        // The limits themselves (1440 and 10080 minutes) are not yet past.
        {true, 1440, Enter},     {true, 1441, Prompt},    {true, 10080, PromptToCheck},
        {true, 10081, Check},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.minutesAgo);
        CKtVoCore* core = CKtVoCore::instance();
        // The ages in the table are chosen around these two limits, so other defaults would make
        // its outcomes meaningless. Past 1440 minutes the user is asked, and past 10080 the check
        // opens by itself: 1441 prompts, 10081 checks.
        ASSERT_EQ(core->m_appConfig.serverConfig.getSelectDeviceDetectionLimit(), 1440);
        ASSERT_EQ(core->m_appConfig.serverConfig.getAutoDeviceDetectionLimit(), 10080);
        core->m_appConfig.serverConfig.setUseNewDeviceDetection(row.useNew);
        {
            QSettings local(core->getLocalSettingsFilePath(), QSettings::IniFormat);
            if (row.minutesAgo == kNothing)
                local.remove("user_data/lastAutoDeviceDetectionTime");
            else
                local.setValue("user_data/lastAutoDeviceDetectionTime",
                               m_now / 60 - row.minutesAgo);
        }
        // Made anew for each row, so its count starts at 0.
        QSignalSpy enter(window(), &CVoWindow::sigEnterAulin);
        // Later counts are compared with this one and not with 0, so widgets alive before the row
        // don't matter.
        const int checksBefore = WidgetTest::liveWidgets<CDeviceDetectWidget>();
        KtVoTest::LogCapture log;
        window()->checkDeviceBeforeEnter();
        const auto prompts = boxes("deviceCheckPrompt");
        // A time still to come is no check at all.
        EXPECT_EQ(log.contains("counted as none"),
                  row.minutesAgo < 0 && row.minutesAgo != kNothing);
        switch (row.outcome) {
            case Enter:
                EXPECT_EQ(enter.count(), 1);
                EXPECT_TRUE(prompts.isEmpty());
                EXPECT_EQ(WidgetTest::liveWidgets<CDeviceDetectWidget>(), checksBefore);
                break;
            case Prompt:
                EXPECT_EQ(enter.count(), 0);
                ASSERT_EQ(prompts.size(), 1);
                EXPECT_EQ(WidgetTest::liveWidgets<CDeviceDetectWidget>(), checksBefore);
                // The left button enters the lesson without a check.
                emit prompts[0]->sigBtLeftClicked();
                EXPECT_EQ(enter.count(), 1);
                prompts[0]->deleteLater();
                break;
            case PromptToCheck: {
                ASSERT_EQ(prompts.size(), 1);
                // The right button opens the check instead, and the lesson has to wait for it.
                emit prompts[0]->sigBtRightClicked();
                EXPECT_EQ(enter.count(), 0) << "the check comes first";
                ASSERT_EQ(WidgetTest::liveWidgets<CDeviceDetectWidget>(), checksBefore + 1);
                auto checks = window()->findChildren<CDeviceDetectWidget*>();
                ASSERT_FALSE(checks.isEmpty());
                // Closing the check opens the lesson even though no step of it was finished.
                checks.last()->close();
                EXPECT_EQ(enter.count(), 1);
                prompts[0]->deleteLater();
                WidgetTest::flushEvents();
                EXPECT_EQ(WidgetTest::liveWidgets<CDeviceDetectWidget>(), checksBefore);
                break;
            }
            case Check: {
                EXPECT_EQ(enter.count(), 0);
                // An assertion, since without an open check there is nothing to close below.
                ASSERT_EQ(WidgetTest::liveWidgets<CDeviceDetectWidget>(), checksBefore + 1);
                // The automatic check, over the echo test, before a lesson.
                EXPECT_TRUE(
                    log.contains("ProClassDetection: start proclass datection:bEchoTest "
                                 "true bZuvevozg:false"));
                auto checks = window()->findChildren<CDeviceDetectWidget*>();
                ASSERT_FALSE(checks.isEmpty());
                checks.last()->close();
                EXPECT_EQ(enter.count(), 1);
                WidgetTest::flushEvents();
                EXPECT_EQ(WidgetTest::liveWidgets<CDeviceDetectWidget>(), checksBefore);
                break;
            }
        }
        // Carries out the deleteLater() calls, so that the next row doesn't find this row's
        // prompt.
        WidgetTest::flushEvents();
    }
}

// The failed skin check's line names the request without its token.
TEST_F(HomeConfig, SkinCheckFailureLogsNoToken) {
    KtVoTest::LogCapture log;
    // The reply's message is 100000 characters long, so the limit of 4000 below holds only if the
    // logged line is cut.
    window()->onCheckSkinPermission(
        KtVoCore::Request("http://127.0.0.1/skin?access_token=s3cret"),
        KtVoCore::Response(5, QString(100000, 'e')));
    // Makes sure that the line was written at all; an empty log would pass the next check for the
    // wrong reason.
    EXPECT_TRUE(log.contains("onCheckSkinPermission"));
    EXPECT_FALSE(log.text().contains("s3cret"));
    EXPECT_LT(log.text().size(), 4000);
}

namespace {
// Kept outside the test because the clock lambda captures nothing and so cannot read the fixture's
// m_now.
qint64 g_homeNowMs = 0;
}  // namespace

TEST_F(HomeConfig, AFinishedDeviceCheckPutsTheNextOneOff) {
    CKtVoCore* core = CKtVoCore::instance();
    core->m_appConfig.serverConfig.setUseNewDeviceDetection(true);
    const QString path = core->getLocalSettingsFilePath();
    {
        QSettings local(path, QSettings::IniFormat);
        // With no time stored, asking to enter opens the check directly, without a prompt.
        local.remove("user_data/lastAutoDeviceDetectionTime");
        local.setValue("user_data/kept", 1);  // the file exists
    }
    // The check's clock is the window's.
    g_homeNowMs = m_now * 1000;
    setEpochMsecsClockForTests([] { return g_homeNowMs; });
    QSignalSpy enter(window(), &CVoWindow::sigEnterAulin);
    window()->checkDeviceBeforeEnter();
    const auto checks = window()->findChildren<CDeviceDetectWidget*>();
    ASSERT_EQ(checks.size(), 1);
    CDeviceDetectWidget* check = checks.first();
    // Straight through to the summary: the measured checks pass over, every
    // device the user judges works.
    check->onDetectionFinished(DetectionType::PERFORMANCE, DetectionResult::DEFAULT);
    // One press for each of the four devices that the user judges; the network step comes after
    // them.
    for (int i = 0; i < 4; ++i) check->onBtSelectWellClicked();
    check->onDetectionFinished(DetectionType::NETWORK, DetectionResult::DEFAULT);
    {
        QSettings local(path, QSettings::IniFormat);
        // The time is stored on reaching the summary, before the check is closed, and in whole
        // minutes.
        EXPECT_EQ(local.value("user_data/lastAutoDeviceDetectionTime").toLongLong(), m_now / 60);
    }
    // Finishing the steps doesn't open the lesson yet; closing the check does.
    EXPECT_EQ(enter.count(), 0);
    check->close();
    EXPECT_EQ(enter.count(), 1);
    WidgetTest::flushEvents();
    // A minute later the next check is not due: the lesson opens at once.
    m_now += 60;
    // One minute is far below the limit of 1440, so neither a prompt nor a check appears.
    window()->checkDeviceBeforeEnter();
    EXPECT_EQ(enter.count(), 2);
    EXPECT_TRUE(boxes("deviceCheckPrompt").isEmpty());
    EXPECT_TRUE(window()->findChildren<CDeviceDetectWidget*>().isEmpty());
    // The clock outlives the test, so it has to be put back; otherwise later tests would see a
    // time that stands still.
    setEpochMsecsClockForTests(nullptr);
}

// A second ask to enter while the check runs opens no second check, and the
// lesson opens once.
TEST_F(HomeConfig, OneDeviceCheckAtATime) {
    CKtVoCore* core = CKtVoCore::instance();
    core->m_appConfig.serverConfig.setUseNewDeviceDetection(true);
    {
        QSettings local(core->getLocalSettingsFilePath(), QSettings::IniFormat);
        local.remove("user_data/lastAutoDeviceDetectionTime");
    }
    QSignalSpy enter(window(), &CVoWindow::sigEnterAulin);
    window()->checkDeviceBeforeEnter();
    // Capturing starts after the first ask, so the two lines counted below come from the two
    // refused calls, one through each way in.
    KtVoTest::LogCapture log;
    window()->checkDeviceBeforeEnter();
    window()->openDeviceCheck();
    EXPECT_EQ(log.count("a device check is open already"), 2);
    const auto checks = window()->findChildren<CDeviceDetectWidget*>();
    ASSERT_EQ(checks.size(), 1);
    checks.first()->close();
    // Three asks were made, but closing the one check opens the lesson a single time.
    EXPECT_EQ(enter.count(), 1);
    WidgetTest::flushEvents();
    // Closed, the next ask opens a check again.
    window()->checkDeviceBeforeEnter();
    EXPECT_EQ(window()->findChildren<CDeviceDetectWidget*>().size(), 1);
    // Still the one entry from before: the new check is open, and the lesson waits for it.
    EXPECT_EQ(enter.count(), 1);
}
