#pragma once

#include "cdevicecheckopener.h"
#include "cmediaplayermanager.h"
#include "coursewareplayers.h"
#include "cuploadermanager.h"
#include "devicecheckforms.h"
#include "ktmessagebox.h"
#include "ktvotest.h"
#include "lessonrecordings.h"
#include "logcapture.h"
#include "mediaplayersdk_testcontrol.h"
#include "playerstest.h"
#include "net/networkdetection.h"
#include "session/ktvocore.h"
#include "uifeatures.h"
#include "uploadpixmaptask.h"
#include "voclientglobal.h"
#include "vowindow.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVector>

#include <memory>
#include <string>

// Helpers of the home window suites: a recording page in place of the web
// view, recorded tracking events and observer notifications, a fixed clock
// and scale, and a session reset before every case.
namespace HomeTest {

// The device check the hub opens.
inline CDeviceCheckOpener* checkOpener() { return CDeviceCheckOpener::instance(); }

// Recordings for lessons ("<id>/<type>") in the record folder, and the
// upload manager's lists read again from it.
inline void recordLessons(const QStringList& lessons) {
    const QString recordDir = VoClientGlobal::getRecordDir();
    for (const QString& lesson : lessons)
        KtVoTest::makeLessonRecording(recordDir, lesson.section('/', 0, 0), lesson.section('/', 1));
    CUploaderManager::instance()->loadLessonFiles(recordDir);
}

// Until a player was asked `prefix` (the windows' back ends run on threads of
// their own).
inline bool waitForPlayerCall(const std::string& prefix) {
    return KtVoTest::waitFor([&] { return !PlayersTest::calls(prefix).empty(); }, 10000);
}

struct Sent {
    QString method;
    QString action;
    QString data;
    QString callbackId;
    bool withCallback = false;
};

struct Tracked {
    QString id;
    QMap<QString, QString> params;
    QString kind;
};

// Records what the window sends to its page; a plain widget stands for it.
class RecordingPage : public VoHomePage {
public:
    RecordingPage(const QString& url, QWidget* parent, const CKtVoWebViewConfig& config)
        : m_view(new QWidget(parent)), m_config(config) {
        m_urls.append(url);
        ++pagesMade();
        lastPage() = this;
    }
    ~RecordingPage() override {
        if (lastPage() == this) lastPage() = nullptr;
        delete m_view;
    }
    QWidget* view() override { return m_view; }
    void setUrl(const QString& url) override { m_urls.append(url); }
    void reload() override { ++m_reloads; }
    void setZoomFactor(double factor) override { m_zoom = factor; }
    void sendMessageToJs(const QString& method, const QString& action,
                         const QString& data) override {
        m_sent.append({method, action, data, QString(), false});
    }
    void sendMessageToJsWithCallback(const QString& method, const QString& action,
                                     const QString& data, const QString& callbackId) override {
        m_sent.append({method, action, data, callbackId, true});
    }

    QVector<Sent> sent() const { return m_sent; }
    QVector<Sent> sentAction(const QString& action) const {
        QVector<Sent> out;
        for (const Sent& s : m_sent)
            if (s.action == action) out.append(s);
        return out;
    }
    void clearSent() { m_sent.clear(); }
    QStringList urls() const { return m_urls; }
    int reloads() const { return m_reloads; }
    double zoom() const { return m_zoom; }
    const CKtVoWebViewConfig& config() const { return m_config; }

    static int& pagesMade() {
        static int n = 0;
        return n;
    }
    static RecordingPage*& lastPage() {
        static RecordingPage* p = nullptr;
        return p;
    }

private:
    QWidget* m_view;
    CKtVoWebViewConfig m_config;
    QVector<Sent> m_sent;
    QStringList m_urls;
    int m_reloads = 0;
    double m_zoom = 0;
};

class HomeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        CKtVoCore* core = CKtVoCore::instance();
        core->m_loginInfo = LoginInfo();
        core->m_loginInfo.role = QStringLiteral("TEACHER");
        core->m_courseInfo = CourseInfo();
        core->m_courseWareInfo = CourseWareInfo();
        core->m_appConfig.version = QStringLiteral("3.2.1");
        core->m_appConfig.urls.loginUrl = QStringLiteral("http://127.0.0.1:9/login");
        core->m_appConfig.urls.homeUrl = QStringLiteral("http://127.0.0.1:9/home");
        core->m_appConfig.urls.replayUrl = QStringLiteral("http://127.0.0.1:9/replay");
        ServerAppConfig& server = core->m_appConfig.serverConfig;
        server.setOpenWebOptimize(true);
        server.setUseNewDeviceDetection(false);
        server.setAutoDeviceDetectionLimit(10080);
        server.setSelectDeviceDetectionLimit(1440);
        core->m_videoFrameProcessing = 1;
        core->m_mainWindow = nullptr;
        CNetworkDetection* detection = CNetworkDetection::instance();
        detection->pauseDetection(true);
        detection->setCurNetworkStatus(true);
        PlayersTest::resetAll();
        CUploaderManager::instance()->loadLessonFiles(VoClientGlobal::getRecordDir());
        RecordingPage::pagesMade() = 0;

        VoWindowServices services;
        services.createPage = [](const QString& url, QWidget* parent,
                                 const CKtVoWebViewConfig& config) -> VoHomePage* {
            return new RecordingPage(url, parent, config);
        };
        services.track = [this](const QString& id, const QMap<QString, QString>& params,
                                const QString& kind) {
            m_tracked.append({id, params, kind});
        };
        services.trackWebEvent = [this](const QString& json) { m_webEvents.append(json); };
        services.windowRectChanged = [this](const QRect& r) { m_rects.append(r); };
        services.openBrowser = [this](const QUrl& url) { m_opened.append(url); };
        services.nowSeconds = [this] { return m_now; };
        services.dpiScale = [this] { return m_scale; };
        CVoWindow::setServices(services);
        // The hub's handlers, as the start-up registers them.
        CDeviceCheckOpener::install();
        CoursewarePlayers::install();
        UploadPixmapTask::install();
        CDeviceCheckOpener::setMicDeviceSource([this] { return m_mic; });
    }

    void TearDown() override {
        // The player windows end their back ends' threads before the next case.
        CMediaPlayerManager* players = CMediaPlayerManager::instance();
        players->closeClassPlayers();
        players->closeToolPlayers();
        players->closeMicroVideo();
        players->cancelPendingClose();
        EXPECT_TRUE(KtVoTest::waitFor(
            [] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return KtMediaPlayerTest::livePlayers() == 0;
            },
            10000));
        EXPECT_TRUE(KtMediaPlayerTest::waitForThreads(KtVoTest::scaledMs(10000)));
        m_window.reset();
        CDeviceCheckOpener::instance()->resetForTests();
        CDeviceCheckOpener::setMicDeviceSource(nullptr);
        CVoWindow::resetServices();
        for (QWidget* w : QApplication::topLevelWidgets()) delete w;
        WidgetTest::flushEvents();
        CKtVoCore::instance()->m_voWindow = nullptr;
        CKtVoCore::instance()->m_mainWindow = nullptr;
    }

    CVoWindow* window() {
        if (!m_window) m_window = std::make_unique<CVoWindow>();
        return m_window.get();
    }
    RecordingPage* page() { return static_cast<RecordingPage*>(window()->page()); }

    void plain(const QString& action, const QString& data = QString()) {
        window()->onReceivedWebViewMessage(QStringLiteral("sendMessageToQt"), action, data);
    }
    void callback(const QString& action, const QString& data, const QString& id) {
        window()->onReceivedWebViewMessageWithCallback(QStringLiteral("aulin_socket"), action, data,
                                                       id, 0);
    }

    // Top-level message boxes of the window that are on show.
    QList<CKtMessageBox*> boxes(const QString& objectName = QString()) const {
        QList<CKtMessageBox*> out;
        for (QWidget* w : QApplication::allWidgets()) {
            auto* box = qobject_cast<CKtMessageBox*>(w);
            if (box && box->isVisible() &&
                (objectName.isEmpty() || box->objectName() == objectName))
                out.append(box);
        }
        return out;
    }

    QStringList trackedIds() const {
        QStringList ids;
        for (const Tracked& t : m_tracked) ids.append(t.id);
        return ids;
    }

    static QUrlQuery queryOf(const QString& url) { return QUrlQuery(QUrl(url).query()); }

    std::unique_ptr<CVoWindow> m_window;
    QVector<Tracked> m_tracked;
    QStringList m_webEvents;
    QVector<QRect> m_rects;
    QVector<QUrl> m_opened;
    qint64 m_now = 1700000000;
    double m_scale = 0.5;
    QString m_mic;
};

}  // namespace HomeTest
