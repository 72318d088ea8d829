#pragma once

// Helpers of the session tests: a fixture that puts the singleton's lesson and
// login state back to defaults, files of the two settings locations, and child
// processes that run CKtVoCore::init (it runs once per process).
#include <gtest/gtest.h>

#include "ktvotest.h"
#include "session/ktvocore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace SessionTest {

inline CKtVoCore* core() { return CKtVoCore::instance(); }

// Puts back what the in-process tests change, so a plain run of the whole
// binary (one process) behaves like CTest's one process per test.
inline void resetCore() {
    CKtVoCore* c = core();
    c->m_loginInfo = LoginInfo();
    c->m_courseInfo = CourseInfo();
    c->m_courseWareInfo = CourseWareInfo();
    c->m_classroomExam = ClassroomExamInfo();
    c->m_uiMessage = UIMessage();
    c->m_appConfig.windowed = true;
    c->m_appConfig.showGuidePage = true;
    c->m_appConfig.showSelfStudyTip = true;
    c->m_appConfig.showPkTip = true;
    c->m_appConfig.stuApplyIn = false;
    c->m_appConfig.stuApplyLessonId = 0;
    c->m_appConfig.stuApplyDrillRoomId.clear();
    c->m_inDrillRoom = c->m_inSelfStudyRoom = c->m_inSelfStudyRoomExam = false;
    c->m_selfStudyRoomUIOpen = c->m_useCefSelfRendering = false;
}

class SessionFixture : public ::testing::Test {
protected:
    void SetUp() override { resetCore(); }
    void TearDown() override { resetCore(); }
};

inline QString programSettingsFile() { return KtVoTest::programDir() + "/config/setting_core.ini"; }
inline QString userInfoFile() { return KtVoTest::dataHome() + "/KtVoClient/config/userinfo.ini"; }

inline void writeIni(const QString& path, const QMap<QString, QVariant>& values) {
    QSettings s(path, QSettings::IniFormat);
    for (auto it = values.cbegin(); it != values.cend(); ++it) s.setValue(it.key(), it.value());
    s.sync();
    ASSERT_EQ(s.status(), QSettings::NoError);
}

inline void writeRaw(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

inline QString readIniValue(const QString& path, const QString& key) {
    QSettings s(path, QSettings::IniFormat);
    return s.value(key).toString();
}

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a child reports after init: every configuration and login value.
using Dump = QMap<QString, QString>;

inline QString dumpFile() { return KtVoTest::tempRoot() + "/session-dump.ini"; }

inline void writeDump() {
    CKtVoCore* c = core();
    const AppConfig& a = c->m_appConfig;
    const UrlSelector& u = a.urls;
    const LoginInfo& l = c->m_loginInfo;
    auto b = [](bool v) { return QString(v ? "true" : "false"); };
    Dump d{
        {"role", l.role},
        {"loginType", l.loginType},
        {"useConfigLoginForTest", b(l.useConfigLoginForTest)},
        {"mobile", l.mobile},
        {"password", l.password},
        {"rememberPassword", b(l.rememberPassword)},
        {"uuid", l.uuid},
        {"deviceId", l.deviceId},
        {"selfUserId", l.selfUser.userId},
        {"version", a.version},
        {"demandVersion", a.demandVersion},
        {"environment", a.environment},
        {"sessionTimeStamp", a.sessionTimeStamp},
        {"rtcFallbackAppId", a.rtcFallbackAppId},
        {"showGuidePage", b(a.showGuidePage)},
        {"hideWebLoading", b(a.hideWebLoading)},
        {"testVerifyImageFailure", b(a.testVerifyImageFailure)},
        {"showSelfStudyTip", b(a.showSelfStudyTip)},
        {"showPkTip", b(a.showPkTip)},
        {"stuApplyIn", b(a.stuApplyIn)},
        {"stuApplyLessonId", QString::number(a.stuApplyLessonId)},
        {"stuApplyDrillRoomId", a.stuApplyDrillRoomId},
        {"obsLogOpen", b(a.obsLogOpen)},
        {"studyRoomAutoQuitTime", QString::number(a.studyRoomAutoQuitTime)},
        {"beautyEnabled", b(a.beautyEnabled)},
        {"socketIoUrl", u.socketIoUrl},
        {"appConfigUrl", u.appConfigUrl},
        {"buyCourseUrl", u.buyCourseUrl},
        {"loginUrl", u.loginUrl},
        {"homeUrl", u.homeUrl},
        {"roomUrl", u.roomUrl},
        {"chatUrl", u.chatUrl},
        {"littleBlackBoardUrl", u.littleBlackBoardUrl},
        {"apiUrl", u.apiUrl},
        {"replayUrl", u.replayUrl},
        {"workOrderChatUrl", u.workOrderChatUrl},
        {"trackerUrl", u.trackerUrl},
        {"checkUpdateUrl", u.checkUpdateUrl},
        {"shopWindowUrl", u.shopWindowUrl},
        {"goodsBoxUrl", u.goodsBoxUrl},
    };
    QFile::remove(dumpFile());
    QSettings s(dumpFile(), QSettings::IniFormat);
    for (auto it = d.cbegin(); it != d.cend(); ++it) s.setValue("dump/" + it.key(), it.value());
    s.sync();
}

inline Dump readDump() {
    Dump d;
    QSettings s(dumpFile(), QSettings::IniFormat);
    s.beginGroup("dump");
    for (const QString& k : s.childKeys()) d.insert(k, s.value(k).toString());
    return d;
}

// Child side: tokens of the role are "init" (teacher client), "student"
// (init as the student client) and "save" (saveUserLoginData after init).
// Returns true when this process is such a child and has done its work.
inline bool runAsInitChild() {
    const QStringList tokens = KtVoTest::childRole().split(',', Qt::SkipEmptyParts);
    if (!tokens.contains("init")) return false;
    core()->init(tokens.contains("student"));
    if (tokens.contains("save")) core()->saveUserLoginData();
    writeDump();
    return true;
}

// Parent side: runs `test` (the calling test's full name) as a child that
// initialises the session, and returns what it reported.
inline Dump initInChild(const QString& test, bool studentClient, bool saveAfter = false) {
    QFile::remove(dumpFile());
    QString role = "init";
    if (studentClient) role += ",student";
    if (saveAfter) role += ",save";
    const KtVoTest::ChildResult r = KtVoTest::runChild(test, role);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dumpFile()));
    return readDump();
}

inline QString currentTestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return QString("%1.%2").arg(info->test_suite_name(), info->name());
}

}  // namespace SessionTest

// First line of a test that initialises the session in a child process.
#define SESSION_CHILD_ENTRY()                          \
    do {                                               \
        if (SessionTest::runAsInitChild()) return;     \
    } while (0)
