// The lecturer tile's mirror and beauty buttons: the RTC engine stand-in
// mirrors, the loopback HTTP service receives "defaultMirrorEnabled", a
// failure is logged without the access token; the OpenGL version text
// decides between the beauty panel and the warning (one process per version,
// since the client reads the version once).
#include "api/ktnetworkrequest.h"
#include "ccameradisplaywidget.h"
#include "cfacebeauty.h"
#include "cktagoracontrol.h"
#include "glinfo.h"
#include "httpservice.h"
#include "ktmessagebox.h"
#include "ktvotest.h"
#include "logcapture.h"
#include "rtcsdk_testcontrol.h"
#include "session/ktvocore.h"
#include "tilestest.h"
#include "trackedevents.h"
#include "trackreporter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>

#include <iterator>
#include <memory>

using namespace TilesTest;

namespace {

const char* const kToken = "tok-mirror-4747";
const char* const kPath = "/vo-lec/teacherProperties/setCommonTeacherProperties";

class TileMirrorBeauty : public ::testing::Test {
protected:
    void SetUp() override {
        resetCore();
        setSelf(QStringLiteral("TEACHER"));
        CKtVoCore* core = CKtVoCore::instance();
        core->m_courseInfo.teacher = user(QStringLiteral("t1"), QStringLiteral("T"));
        core->m_appConfig.videoMirrorEnabled = false;
        core->m_appConfig.beautyEnabled = true;
        core->m_loginInfo.accessToken = QLatin1String(kToken);
        CTrackReporter::instance()->init(QStringLiteral("vo-test"), QString());
        CTrackReporter::instance()->stop();
        KtVoTest::takeTrackedIds();
        m_window = std::make_unique<TestClassroomWindow>();
        m_window->resize(1366, 728);
        core->m_mainWindow = m_window.get();
    }
    void TearDown() override {
        m_tile.reset();
        m_window.reset();
        CKtAgoraControl::instance()->quit();
        KtRtcTest::waitForEngineThreads(KtVoTest::scaledMs(10000));
        KtRtcTest::reset();
        m_request.reset();
        drain();
        KtVoTest::takeTrackedIds();
        CKtVoCore::instance()->m_loginInfo.accessToken.clear();
        resetCore();
    }
    bool startHttp() {
        m_http = std::make_unique<KtVoTest::HttpService>();
        if (!m_http->start()) return false;
        CKtVoCore::instance()->m_appConfig.urls.apiUrl = m_http->baseUrl();
        m_request = std::make_unique<CKtNetworkRequest>();
        return true;
    }
    CCameraDisplayWidget* lecturerTile() {
        m_tile = std::make_unique<CCameraDisplayWidget>(0, 0, KtUserInfo(), m_window.get(),
                                                        m_window.get());
        return m_tile.get();
    }
    // The mirror values the service received, in order.
    QList<int> mirrorValues(int expected) {
        QList<int> values;
        KtVoTest::waitFor(
            [&] {
                values.clear();
                for (const QJsonValue& v : m_http->requests()) {
                    const QJsonObject r = v.toObject();
                    if (r.value("path").toString() != QLatin1String(kPath)) continue;
                    const QJsonObject body =
                        QJsonDocument::fromJson(r.value("body").toString().toUtf8()).object();
                    if (body.value("propertiesKey").toArray() != QJsonArray{"defaultMirrorEnabled"})
                        continue;
                    values << body.value("value").toArray().at(0).toInt(-1);
                }
                return values.size() >= expected;
            },
            10000);
        return values;
    }

    std::unique_ptr<TestClassroomWindow> m_window;
    std::unique_ptr<CCameraDisplayWidget> m_tile;
    std::unique_ptr<KtVoTest::HttpService> m_http;
    std::unique_ptr<CKtNetworkRequest> m_request;
};

CfaceBeauty* onlyPanel(QWidget* parent, int* count = nullptr) {
    const QList<CfaceBeauty*> panels = parent->findChildren<CfaceBeauty*>();
    if (count) *count = panels.size();
    return panels.size() == 1 ? panels.first() : nullptr;
}

QList<CKtMessageBox*> boxes() {
    QList<CKtMessageBox*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<CKtMessageBox*>(w))
            if (box->isVisible()) out << box;
    return out;
}

}  // namespace

TEST_F(TileMirrorBeauty, MirrorFlipsTheEngineAndStoresTheDefault) {
    ASSERT_TRUE(startHttp()) << m_http->errorString().toStdString();
    ASSERT_TRUE(CKtAgoraControl::instance()->initAgoraSDK(QString::fromLatin1(kAppId), true));
    CCameraDisplayWidget* tile = lecturerTile();
    QPushButton* mirror = tile->mirrorButton();
    ASSERT_TRUE(mirror);
    EXPECT_FALSE(mirror->isChecked());
    EXPECT_EQ(mirror->text(), QString(QChar(0xE72C)));

    mirror->click();
    EXPECT_EQ(mirror->text(), QString(QChar(0xE72D)));
    EXPECT_TRUE(CKtVoCore::instance()->m_appConfig.videoMirrorEnabled);
    EXPECT_EQ(KtRtcTest::state().encoder.mirrorMode, agora::rtc::VIDEO_MIRROR_MODE_ENABLED);
    EXPECT_EQ(mirrorValues(1), QList<int>{1});

    mirror->click();
    EXPECT_EQ(mirror->text(), QString(QChar(0xE72C)));
    EXPECT_FALSE(CKtVoCore::instance()->m_appConfig.videoMirrorEnabled);
    EXPECT_EQ(KtRtcTest::state().encoder.mirrorMode, agora::rtc::VIDEO_MIRROR_MODE_DISABLED);
    EXPECT_EQ(mirrorValues(2), (QList<int>{1, 0}));
    EXPECT_EQ(KtVoTest::takeTrackedIds(),
              (QStringList{"classroom_open_video_mirror", "classroom_close_video_mirror"}));
}

TEST_F(TileMirrorBeauty, AFailedDefaultIsLoggedWithoutTheTokenAndTheMirrorStays) {
    ASSERT_TRUE(startHttp()) << m_http->errorString().toStdString();
    m_http->addRule(KtVoTest::HttpMatch().path(QLatin1String(kPath)),
                    KtVoTest::HttpReply(500).json(QJsonObject{{"message", "broken"}}));
    ASSERT_TRUE(CKtAgoraControl::instance()->initAgoraSDK(QString::fromLatin1(kAppId), true));
    CCameraDisplayWidget* tile = lecturerTile();
    KtVoTest::LogCapture log;
    tile->mirrorButton()->click();
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] { return log.contains("CCameraDisplayWidget::onEnableMirrorRequestFinished"); },
        10000));
    const QString line =
        log.lines().filter("CCameraDisplayWidget::onEnableMirrorRequestFinished").first();
    EXPECT_TRUE(line.contains(QLatin1String(kPath))) << line.toStdString();
    EXPECT_TRUE(line.contains("error : ")) << line.toStdString();
    EXPECT_FALSE(log.text().contains(QLatin1String(kToken)));
    EXPECT_TRUE(tile->mirrorButton()->isChecked());
    EXPECT_TRUE(CKtVoCore::instance()->m_appConfig.videoMirrorEnabled);
    EXPECT_EQ(KtRtcTest::state().encoder.mirrorMode, agora::rtc::VIDEO_MIRROR_MODE_ENABLED);
}

TEST_F(TileMirrorBeauty, TheOpenGLVersionDecidesBetweenPanelAndWarning) {
    struct Row {
        const char* version;
        bool panel;
        bool keyPresent;
    };
    const Row rows[] = {
        {"3.2.0", false, true},
        {"3.2.0", false, false},
        // Compared as text: 10.0 counts as old.
        {"10.0", false, true},
        {"3.2.1", true, true},
        {"4.5 (Compatibility Profile) Mesa 22.3.6", true, false},
    };
    // Each row in a fresh process, the rows side by side.
    QList<KtVoTest::ChildSpec> children;
    for (const Row& row : rows) {
        QProcessEnvironment env;
        env.insert(QStringLiteral("KTVO_GL_VERSION"), QString::fromLatin1(row.version));
        env.insert(QStringLiteral("KTVO_EXPECT_PANEL"), row.panel ? "1" : "0");
        env.insert(QStringLiteral("KTVO_BEAUTY_KEY"), row.keyPresent ? "1" : "0");
        children.append({QStringLiteral("TileMirrorBeauty.DISABLED_OneVersion"),
                         QStringLiteral("gl"), env});
    }
    const QList<KtVoTest::ChildResult> results = KtVoTest::runChildren(children, 60000);
    ASSERT_EQ(results.size(), int(std::size(rows)));
    for (int i = 0; i < results.size(); ++i) {
        const Row& row = rows[i];
        const KtVoTest::ChildResult& c = results[i];
        SCOPED_TRACE(row.version);
        EXPECT_EQ(c.exitCode, 0) << c.out.toStdString() << c.err.toStdString();
        EXPECT_TRUE(c.out.contains("[  PASSED  ] 1 test")) << c.out.toStdString();
    }
}

// One row of the test above, in a process of its own.
TEST_F(TileMirrorBeauty, DISABLED_OneVersion) {
    if (KtVoTest::childRole() != QLatin1String("gl")) GTEST_SKIP();
    const QByteArray version = qgetenv("KTVO_GL_VERSION");
    KtVoPlatform::GlInfo::setVersionOverride(&version);
    const bool panelExpected = qgetenv("KTVO_EXPECT_PANEL") == "1";
    const bool keyPresent = qgetenv("KTVO_BEAUTY_KEY") == "1";
    const QString file = CKtVoCore::instance()->getUserInfoFilePath();
    {
        QSettings settings(file, QSettings::IniFormat);
        settings.clear();
        settings.setValue(QStringLiteral("user_data/other"), 5);
        if (keyPresent) settings.setValue(QStringLiteral("user_data/isBeautyOpen"), true);
    }
    CKtVoCore* core = CKtVoCore::instance();
    CCameraDisplayWidget* tile = lecturerTile();
    QPushButton* beauty = tile->beautyButton();
    ASSERT_TRUE(beauty);
    beauty->click();
    // The panel reports events of its own.
    EXPECT_EQ(KtVoTest::takeTrackedIds().count("zbj_tea_my"), 1);

    QSettings settings(file, QSettings::IniFormat);
    if (!panelExpected) {
        EXPECT_EQ(onlyPanel(m_window.get()), nullptr);
        const QList<CKtMessageBox*> shown = boxes();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.first()->contentLabel()->text(),
                  QStringLiteral("您电脑openGL版本过低, 暂不支持此美颜功能"));
        EXPECT_FALSE(core->m_appConfig.beautyEnabled);
        EXPECT_EQ(settings.contains(QStringLiteral("user_data/isBeautyOpen")), keyPresent);
        if (keyPresent)
            EXPECT_FALSE(settings.value(QStringLiteral("user_data/isBeautyOpen")).toBool());
        EXPECT_EQ(settings.value(QStringLiteral("user_data/other")).toInt(), 5);
        // "继续上课" closes it.
        emit shown.first()->sigBtRightClicked();
        drain();
        EXPECT_TRUE(boxes().isEmpty());
        return;
    }

    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_TRUE(core->m_appConfig.beautyEnabled);
    CfaceBeauty* panel = onlyPanel(m_window.get());
    ASSERT_TRUE(panel);
    EXPECT_EQ(tile->beautyPanel(), panel);
    EXPECT_TRUE(panel->isVisible());
    const UIMessage& ui = core->m_uiMessage;
    const QPoint place(ui.boardRight + 12, tile->height() + ui.contentTop3 + ui.margin);
    EXPECT_EQ(panel->pos(), place);
    // A second click shows the same panel.
    beauty->click();
    int count = 0;
    EXPECT_EQ(onlyPanel(m_window.get(), &count), panel);
    EXPECT_EQ(count, 1);
    // The window hides it; the next click makes a new one at the same place.
    QPointer<CfaceBeauty> old = panel;
    emit m_window->sigHideBeautyPanel();
    drain();
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(tile->beautyPanel(), nullptr);
    beauty->click();
    CfaceBeauty* fresh = onlyPanel(m_window.get(), &count);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(fresh->pos(), place);
    EXPECT_TRUE(fresh->isVisible());
}
