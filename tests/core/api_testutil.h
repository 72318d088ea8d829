#pragma once

// Helpers of the service-API tests: a fixture with the loopback service, a
// fresh CKtNetworkRequest and the session pointed at the service; receivers
// of direct replies; a log capture.
#include <gtest/gtest.h>

#include "api/ktnetworkrequest.h"
#include "httpservice.h"
#include "ktvotest.h"
#include "session/ktvocore.h"
#include "session_testutil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkReply>
#include <QObject>
#include <QPair>
#include <QPointer>

#include "logcapture.h"
#include <QStringList>

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

namespace ApiTest {

using LogCapture = KtVoTest::LogCapture;

// Records every emission of one signal with its arguments.
template <typename... Args>
class SignalRecorder {
public:
    template <typename Sender, typename Signal>
    SignalRecorder(Sender* sender, Signal signal) {
        m_connection = QObject::connect(sender, signal, [this](Args... args) {
            calls.emplace_back(std::decay_t<Args>(args)...);
        });
    }
    ~SignalRecorder() { QObject::disconnect(m_connection); }
    SignalRecorder(const SignalRecorder&) = delete;
    SignalRecorder& operator=(const SignalRecorder&) = delete;

    int count() const { return int(calls.size()); }
    std::vector<std::tuple<std::decay_t<Args>...>> calls;

private:
    QMetaObject::Connection m_connection;
};

// Puts the server switches back to their built-in values.
inline void resetServerConfig() {
    ServerAppConfig& config = CKtVoCore::instance()->m_appConfig.serverConfig;
    ServerAppConfig fresh;
    const QMetaObject* meta = config.metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        p.write(&config, p.read(&fresh));
    }
}

// Receives the finished reply of a direct request, as the caller's slot does.
class ReplyReceiver : public QObject {
    Q_OBJECT
public:
    int calls = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;

public slots:
    void onReply() {
        auto* reply = qobject_cast<QNetworkReply*>(sender());
        ++calls;
        if (!reply) return;
        error = reply->error();
        body = reply->readAll();
        reply->deleteLater();
    }
};

inline QJsonObject parseObject(const QString& text) {
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// The query of a recorded request as name/value pairs, in order.
inline QList<QPair<QString, QString>> queryItems(const QJsonObject& request) {
    QList<QPair<QString, QString>> out;
    for (const QJsonValue& v : request["query_items"].toArray())
        out.append({v.toArray().at(0).toString(), v.toArray().at(1).toString()});
    return out;
}

class ApiFixture : public ::testing::Test {
protected:
    static constexpr const char* kToken = "tok+en/secret=1&x";

    void SetUp() override {
        SessionTest::resetCore();
        resetServerConfig();
        CKtVoCore* c = CKtVoCore::instance();
        c->m_aiTips = AiTips();
        c->m_workOrderPatterns.clear();
        // The lists the answer slots fill: no test may see an earlier test's.
        c->m_deviceRequire = DeviceRequire();
        c->m_commonQuestions.clear();
        c->m_chatEmotionSeries.clear();
        c->m_mineChatEmotions.clear();
        c->m_confirmCategories.clear();
        ASSERT_TRUE(service.start()) << service.errorString().toStdString();
        c->m_appConfig.urls.apiUrl = service.url("/vo-api");
        c->m_appConfig.urls.buyCourseUrl = service.url("/buy/course");
        c->m_appConfig.version = "1.1.12";
        c->m_appConfig.demandVersion = "2.4";
        c->m_loginInfo.role = "TEACHER";
        c->m_loginInfo.accessToken = kToken;
        c->m_loginInfo.accountNumber = "acc-7";
        c->m_loginInfo.mobile = "13800000000";
        c->m_loginInfo.uuid = "win-fixed-uuid";
        c->m_loginInfo.selfUser.userId = "12345";
        api = std::make_unique<CKtNetworkRequest>();
    }

    void TearDown() override {
        api.reset();
        service.stop();
        resetServerConfig();
        SessionTest::resetCore();
    }

    CKtVoCore* core() { return CKtVoCore::instance(); }
    ServerAppConfig& serverConfig() { return core()->m_appConfig.serverConfig; }

    // The one logged request, after waiting for it.
    QJsonObject onlyRequest() {
        EXPECT_TRUE(service.waitForRequests(1));
        const QJsonArray all = service.requests();
        EXPECT_EQ(all.size(), 1);
        return all.isEmpty() ? QJsonObject() : all.at(0).toObject();
    }

    // Lets the event loop run for a while (for things that must not happen).
    static void settle(int ms) {
        KtVoTest::HttpService::waitUntil([] { return false; }, ms);
    }

    KtVoTest::HttpService service;
    std::unique_ptr<CKtNetworkRequest> api;
};

}  // namespace ApiTest
