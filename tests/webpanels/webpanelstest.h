#pragma once

// The seam of the web-panel suites: a page widget over the sink recorder,
// the session left as a fresh process has it, what the widget raised as
// texts, and a session with the real signalling facade against the npm
// Socket.IO server (scripted per case).
#include "cchatwidget.h"
#include "cscreenshotmanager.h"
#include "httpservice.h"
#include "ktvotest.h"
#include "logcapture.h"
#include "pagesinkrecorder.h"
#include "sio_harness.h"
#include "voclientglobal.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{' << l.join(QStringLiteral(", ")).toStdString() << '}';
}

namespace WebPanelsTest {

// The session of a user of that role ("TEACHER", "TUTOR", "STUDENT").
void setSelf(const QString& role);

// From now on page widgets get the real web view, with the library as a
// fresh process has it and a browser profile kept in memory.
void useWebView();
// Starts the loopback HTTP service with the lesson chat test page at
// "/room/chat"; false, with `error`, when it cannot.
bool serveChatPage(KtVoTest::HttpService& http, std::string& error);

class ChatFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A chat widget inside a window of its own, replacing the last one.
    CChatWidget* makeChat(bool socketEnabled = true, const QString& url = QString());
    CChatWidget* chat() const { return m_chat; }
    PageSinkRecorder* sink() const { return PageSinkRecorder::of(m_chat); }
    // What the widget raised, as "signal|arguments" in order.
    QStringList raised;
    // The stand-ins' calls of one class ("CScreenShotManager::").
    static QStringList standins(const QString& prefix);
    // Sink calls, signals and stand-in calls since the last clearTrace().
    QStringList trace() const;
    void clearTrace();

    std::unique_ptr<QWidget> m_window;
    CChatWidget* m_chat = nullptr;
};

// The chat tied to a live session: the real facade against the npm server.
class ChatSessionFixture : public ChatFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    bool command(const std::string& json) { return server.command(json); }
    // The event packets (name and arguments as a JSON array text) the server
    // received from record `from` on.
    std::vector<std::string> received(size_t from = 0) const;
    size_t mark() const { return server.recordCount(); }
    // Waits until the server received an event of that name from `from` on.
    bool waitReceived(const std::string& name, size_t from = 0, int ms = 5000) const;
    bool serverEmit(const std::string& event, const std::string& argsJson);

    KtVoSioTest::NodeServer server;
};

}  // namespace WebPanelsTest
