#pragma once

// Helpers of the tracking tests: time ceilings, a sender-like worker thread,
// the session state the emitter reads, and the bodies a loopback tracker got.
#include <gtest/gtest.h>

#include "httpservice.h"
#include "ktvotest.h"
#include "ktstore.h"
#include "session/ktvocore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTcpServer>

#include <chrono>
#include <functional>
#include <thread>

namespace TrackingTest {

// A generous ceiling for something that should happen at once.
inline int ceilingMs(int ms = 10000) { return KtVoTest::scaledMs(ms); }

inline qint64 steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Runs work on a thread of its own, as the tracking sender does, and joins it.
inline void onWorker(const std::function<void()>& work) {
    std::thread worker(work);
    worker.join();
}

// Polls without an event loop, up to the ceiling.
inline bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    const qint64 end = steadyMs() + timeoutMs;
    while (!done()) {
        if (steadyMs() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

inline QList<TrackEventNode> queued(const KtStore& store) {
    QList<TrackEventNode> nodes;
    store.takeAll(nodes);
    return nodes;
}

inline void drain(KtStore& store) {
    QList<int> ids;
    for (const TrackEventNode& n : queued(store)) ids.append(n.rowId);
    store.clearNodesByIds(ids, true);
}

inline void resetCore() {
    CKtVoCore* c = CKtVoCore::instance();
    c->m_loginInfo = LoginInfo();
    c->m_courseInfo = CourseInfo();
    c->m_trackInfo = TrackInfo();
    c->m_appConfig.version = QStringLiteral("1.1.12");
    c->m_appConfig.urls.trackerUrl.clear();
    c->m_appConfig.trackChannelCode = QStringLiteral("10000");
    c->m_appConfig.trackStudentSource = QStringLiteral("1000");
    c->m_appConfig.trackTeacherSource = QStringLiteral("2000");
}

// Session state for the fields every event carries; the test's own store
// and the process store start and end empty.
class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resetCore();
        drain(KtStore::instance());
    }
    void TearDown() override {
        drain(KtStore::instance());
        resetCore();
    }
};

// A tracker address on the loopback that nothing listens on.
inline QString closedPortUrl() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QString("http://127.0.0.1:%1/track").arg(port);
}

inline QJsonArray parseArray(const QString& text) {
    return QJsonDocument::fromJson(text.toUtf8()).array();
}

inline QJsonObject parseObject(const QString& text) {
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// The JSON arrays the tracker got, in order.
inline QList<QJsonArray> bodies(KtVoTest::HttpService& service) {
    QList<QJsonArray> out;
    for (const QJsonValue& r : service.requests()) out.append(parseArray(r.toObject().value("body").toString()));
    return out;
}

inline QStringList field(const QJsonArray& body, const QString& key) {
    QStringList out;
    for (const QJsonValue& v : body) out.append(v.toObject().value(key).toVariant().toString());
    return out;
}

}  // namespace TrackingTest
