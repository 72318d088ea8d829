#include "webpanelstest.h"

#include "core/csocketcontrol.h"
#include "core/signalpayloads.h"
#include "internal/webviewlibrary.h"
#include "session/ktvocore.h"
#include "sessionserver.h"
#include "standincalls.h"
#include "trackedevents.h"
#include "trackreporter.h"
#include "voclientglobal.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QPoint>
#include <QWebEngineProfile>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace WebPanelsTest {

void setSelf(const QString& role) {
    CKtVoCore* core = CKtVoCore::instance();
    core->m_loginInfo.role = role == QLatin1String("STUDENT") ? role : QStringLiteral("TEACHER");
    core->m_loginInfo.selfUser.role = role;
}

void useWebView() {
    PageSinkRecorder::uninstall();
    KtVoWebView::Internal::resetLibraryForTests();
    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
}

bool serveChatPage(KtVoTest::HttpService& http, std::string& error) {
    QFile page(KtVoTest::sourceDir() + "/tests/webpanels/pages/chat.html");
    if (!page.open(QIODevice::ReadOnly)) {
        error = "no test page at " + page.fileName().toStdString();
        return false;
    }
    if (!http.start()) {
        error = http.errorString().toStdString();
        return false;
    }
    return http.addRule(
        KtVoTest::HttpMatch().path("/room/chat"),
        KtVoTest::HttpReply(200).contentType("text/html; charset=utf-8").body(page.readAll()));
}

void ChatFixture::SetUp() {
    PageSinkRecorder::install();
    CKtVoCore* core = CKtVoCore::instance();
    core->m_loginInfo = LoginInfo();
    core->m_courseInfo = CourseInfo();
    core->m_screenshotImages.clear();
    core->m_appConfig.appTheme.themeColor = 0;
    core->m_mainWindow = nullptr;
    setSelf(QStringLiteral("TEACHER"));
    VoClientGlobal::setUseQtScale(true);
    CTrackReporter::instance()->init(QStringLiteral("vo-test"), QString());
    CTrackReporter::instance()->stop();  // queued only, never sent
    KtVoTest::takeTrackedIds();
    StandinCalls::clear();
}

void ChatFixture::TearDown() {
    m_window.reset();
    m_chat = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CKtVoCore::instance()->m_mainWindow = nullptr;
    CKtVoCore::instance()->m_screenshotImages.clear();
    VoClientGlobal::setUseQtScale(true);
    PageSinkRecorder::uninstall();
}

CChatWidget* ChatFixture::makeChat(bool socketEnabled, const QString& url) {
    m_window.reset();
    m_window = std::make_unique<QWidget>();
    m_window->resize(800, 700);
    m_window->move(40, 30);
    m_chat = new CChatWidget(300, 600, socketEnabled, url, m_window.get());
    m_chat->move(480, 60);
    raised.clear();
    QObject::connect(m_chat, &CChatWidget::sigReceivedChatMessage,
                     [this] { raised << QStringLiteral("sigReceivedChatMessage"); });
    QObject::connect(m_chat, &CChatWidget::sigReceivedCheckUpdateMessage,
                     [this] { raised << QStringLiteral("sigReceivedCheckUpdateMessage"); });
    QObject::connect(m_chat, &CChatWidget::sigReceivedUserPraiseMessage, [this](const QString& id) {
        raised << QStringLiteral("sigReceivedUserPraiseMessage|") + id;
    });
    QObject::connect(m_chat, &CChatWidget::sigReceivedUserSendRedPacketMessage,
                     [this](const QString& id, const QString& name, QPoint pos) {
                         raised << QStringLiteral("sigReceivedUserSendRedPacketMessage|%1|%2|%3,%4")
                                       .arg(id, name)
                                       .arg(pos.x())
                                       .arg(pos.y());
                     });
    QObject::connect(m_chat, &CChatWidget::sigReceivedShowEmojiPanel, [this](bool show) {
        raised << QStringLiteral("sigReceivedShowEmojiPanel|%1").arg(show);
    });
    QObject::connect(
        m_chat, &CChatWidget::sigReceivedProhibitChatAck,
        [this](bool all, const QString& id, bool on) {
            raised
                << QStringLiteral("sigReceivedProhibitChatAck|%1|%2|%3").arg(all).arg(id).arg(on);
        });
    return m_chat;
}

QStringList ChatFixture::standins(const QString& prefix) {
    return StandinCalls::matching(prefix);
}

QStringList ChatFixture::trace() const {
    QStringList out;
    if (PageSinkRecorder* s = sink()) out << s->texts();
    out << raised;
    out << StandinCalls::all();
    return out;
}

void ChatFixture::clearTrace() {
    if (PageSinkRecorder* s = sink()) s->clear();
    raised.clear();
    StandinCalls::clear();
}

void ChatSessionFixture::SetUp() {
    ChatFixture::SetUp();
    // What the session raises on its own is freed: nothing in these suites
    // takes it.
    QObject::connect(CSocketControl::instance(), &CSocketControl::sigSignalResponse,
                     [](SignalEventType code, const QString&, int, void* payload) {
                         deleteSignalPayload(code, payload);
                     });
    std::string error;
    ASSERT_TRUE(KtVoTest::openSession(server, KtVoSioTest::ServerOptions(), 4242, error)) << error;
}

void ChatSessionFixture::TearDown() {
    ChatFixture::TearDown();
    KtVoTest::closeSession(server);
    QObject::disconnect(CSocketControl::instance(), &CSocketControl::sigSignalResponse, nullptr,
                        nullptr);
}

std::vector<std::string> ChatSessionFixture::received(size_t from) const {
    std::vector<std::string> out;
    const auto records = server.records();
    for (size_t i = from; i < records.size(); ++i) {
        if (records[i].ev() != "event") continue;
        rapidjson::StringBuffer text;
        rapidjson::Writer<rapidjson::StringBuffer> writer(text);
        if (const rapidjson::Value* args = records[i].get("args")) args->Accept(writer);
        // Keys in order: the client's message objects need not keep the page's.
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text.GetString()));
        out.push_back(records[i].str("name") + (records[i].flag("ack") ? " (ack) " : " ") +
                      doc.toJson(QJsonDocument::Compact).toStdString());
    }
    return out;
}

bool ChatSessionFixture::waitReceived(const std::string& name, size_t from, int ms) const {
    return KtVoTest::waitFor(
        [&] {
            const auto records = server.records();
            for (size_t i = from; i < records.size(); ++i)
                if (records[i].ev() == "event" && records[i].str("name") == name) return true;
            return false;
        },
        ms);
}

bool ChatSessionFixture::serverEmit(const std::string& event, const std::string& argsJson) {
    return server.command(R"({"cmd":"emit","event":")" + event + R"(","args":)" + argsJson + "}");
}

}  // namespace WebPanelsTest
