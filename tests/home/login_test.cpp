// Login and lesson entry: the core's records, the log, tracking, the custom
// configuration request and the home page that follows.
#include "hometest.h"

#include "api/ktnetworkrequest.h"
#include "httpservice.h"
#include "progressboard.h"
#include "voclientglobal.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>

using namespace HomeTest;

namespace {

const char* kLogin = R"({"accessToken":"tok-SECRET","cachePwd":true,"mobile":"13800000000",
  "password":"pw-SECRET","data":{"uid":"u-42","nickname":"Nick","userType":"TUTOR",
  "roleName":"Tutor","accountNumber":"acc-9"}})";

}  // namespace

class HomeLogin : public HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        ASSERT_TRUE(m_service.start()) << m_service.errorString().toStdString();
        m_service.addRule(KtVoTest::HttpMatch().pathPrefix("/custom"),
                          KtVoTest::HttpReply(200).json(QJsonObject{{"configs", QJsonArray()}}));
        m_service.addRule(KtVoTest::HttpMatch(),
                          KtVoTest::HttpReply(200).json(QJsonObject{{"code", 0}}));
        CKtVoCore* core = CKtVoCore::instance();
        core->m_appConfig.serverConfig.setUserCustomConfigUrl(m_service.url("/custom"));
        core->m_appConfig.urls.apiUrl = m_service.url("/api");
        m_api = new CKtNetworkRequest(nullptr);
    }
    void TearDown() override {
        HomeFixture::TearDown();
        delete m_api;
    }
    KtVoTest::HttpService m_service;
    CKtNetworkRequest* m_api = nullptr;
};

TEST_F(HomeLogin, LoginFillsTheCoreLogsNoSecretsAsksTheConfigurationAndLoadsTheHomePage) {
    window();
    const QString uuid = CKtVoCore::instance()->getUserUuid();
    KtVoTest::LogCapture log;
    QElapsedTimer sinceLogin;
    sinceLogin.start();
    plain("loginSuccess", QString::fromUtf8(kLogin));

    const LoginInfo& login = CKtVoCore::instance()->m_loginInfo;
    EXPECT_EQ(login.accessToken, "tok-SECRET");
    EXPECT_EQ(login.selfUser.userId, "u-42");
    EXPECT_EQ(login.uuid, "u-42");
    EXPECT_EQ(login.selfUser.name, "Nick");
    EXPECT_EQ(login.selfUser.role, "TUTOR");
    EXPECT_EQ(login.selfUser.roleName, "Tutor");
    EXPECT_EQ(login.selfUser.clientRoleText, QString::fromUtf8(kLogin));
    EXPECT_TRUE(login.rememberPassword);
    EXPECT_EQ(login.mobile, "13800000000");
    EXPECT_EQ(login.accountNumber, "acc-9");
    EXPECT_EQ(login.password, "pw-SECRET");
    EXPECT_FALSE(log.text().contains("SECRET")) << log.text().toStdString();
    EXPECT_TRUE(log.contains("u-42"));
    EXPECT_EQ(trackedIds(), QStringList{"lgi"});
    EXPECT_FALSE(window()->isDraggable());

    ASSERT_TRUE(WidgetTest::waitUntil(
        [&] {
            for (const QJsonValue& r : m_service.requests())
                if (r.toObject().value("path").toString().startsWith("/custom/u-42")) return true;
            return false;
        },
        10000));

    const int pagesBefore = RecordingPage::pagesMade();
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return !window()->isLoginPage(); }, 3000));
    EXPECT_GE(sinceLogin.elapsed(), 475);
    EXPECT_EQ(RecordingPage::pagesMade(), pagesBefore + 1);
    const QString home = page()->urls().first();
    EXPECT_TRUE(
        home.startsWith("http://127.0.0.1:9/home?role=TEACHER&version=3.2.1&platform=QT&t="));
    EXPECT_EQ(queryOf(home).queryItemValue("uuid"), uuid);
    EXPECT_GE(queryOf(home).queryItemValue("t").toLongLong(),
              QDateTime::currentMSecsSinceEpoch() - 60000);
    EXPECT_TRUE(window()->isDraggable());
    const int m = window()->shadowMargin();
    EXPECT_EQ(window()->size(), QSize(683 + 2 * m, 350 + 2 * m));
}

TEST_F(HomeLogin, EnterAulinFillsTheLessonAndEndsWithEnterSignal) {
    CKtVoCore* core = CKtVoCore::instance();
    core->m_loginInfo.selfUser.role = QStringLiteral("TUTOR");
    core->m_loginInfo.selfUser.userId = QStringLiteral("u-1");
    HomeTest::recordLessons({"3/ai"});
    window()->onRecordNormalLesson("3", "ai", "Lesson 3");
    ASSERT_NE(window()->uploadBoard(), nullptr);
    QSignalSpy enter(window(), &CVoWindow::sigEnterAulin);
    KtVoTest::LogCapture log;
    QSignalSpy paused(CUploaderManager::instance(), &CUploaderManager::sigResumeUpload);
    const QString data =
        R"({"classId":"4000000001","lessonId":77,"prodId":"p-5","lessonName":"Maths",
      "aiLessonNeedUpload":true,"playType":2,"classType":3,"courseMark":4,"grindingScenario":4,
      "isGrindingScenario":true})";
    plain("enterAulin", data);

    const CourseInfo& course = core->m_courseInfo;
    EXPECT_EQ(uint(course.classId), 4000000001u);
    EXPECT_EQ(course.lessonId, 77);
    EXPECT_EQ(course.prodId, "p-5");
    EXPECT_EQ(course.lessonName, "Maths");
    EXPECT_EQ(course.enterParams, data);
    EXPECT_TRUE(course.aiLessonNeedUpload);
    EXPECT_EQ(course.playType, 2);
    EXPECT_EQ(course.classType, 3);
    EXPECT_TRUE(course.isGrindingScenario);
    EXPECT_EQ(course.progress, "PRE_LESSON");
    EXPECT_EQ(course.realmStage, "LESSON_NOT_START");
    EXPECT_EQ(core->m_loginInfo.selfUser.role, "TEACHER");
    EXPECT_TRUE(QFile::exists(VoClientGlobal::dumpInfoFilePath()));
    EXPECT_TRUE(log.contains("launch report exe"));  // the log uploader was started
    EXPECT_FALSE(window()->uploadBoard()->isVisible());
    EXPECT_EQ(paused.size(), 1);
    EXPECT_TRUE(log.contains("==onUploadBoardResumeUpload"));
    ASSERT_EQ(m_tracked.size(), 1);
    EXPECT_EQ(m_tracked[0].id, "isAiRecord");
    EXPECT_EQ(m_tracked[0].kind, "0090");
    EXPECT_EQ(m_tracked[0].params.value("isAiRecord"), "isAiRecord = yes");
    // A recorded-lesson room of a teacher: the recorder file is made.
    QSettings recorder(core->getUserConfigDir() + "/obsrecord_class.ini", QSettings::IniFormat);
    EXPECT_EQ(recorder.value("AppConfig/record_class_type").toInt(), 1);
    EXPECT_EQ(enter.count(), 1);
}

TEST_F(HomeLogin, MalformedLessonDataStillEntersWithEmptyFields) {
    CKtVoCore::instance()->m_loginInfo.selfUser.role = QStringLiteral("STUDENT");
    QSignalSpy enter(window(), &CVoWindow::sigEnterAulin);
    plain("enterAulin", "{broken");
    EXPECT_EQ(CKtVoCore::instance()->m_courseInfo.lessonId, 0);
    EXPECT_EQ(m_tracked.value(0).params.value("isAiRecord"), "isAiRecord = no");
    EXPECT_EQ(enter.count(), 1);
}
