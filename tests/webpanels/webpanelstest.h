#pragma once

// The seam of the web-panel suites: a page widget (the chat, the courseware
// page) over the sink recorder, the session left as a fresh process has it,
// what the widget raised as texts, and a session with the real signalling
// facade against the npm Socket.IO server (scripted per case).
#include "blackboardstate.h"
#include "cblackboardmanager.h"
#include "cchatwidget.h"
#include "ccoursewarewidget.h"
#include "cscreenshotmanager.h"
#include "httpservice.h"
#include "ktvotest.h"
#include "logcapture.h"
#include "ossuploadinfo.h"
#include "pagesinkrecorder.h"
#include "sio_harness.h"
#include "voclientglobal.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QPointer>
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

// The emotion lists, the panel's last tab and the service address as a
// fresh process has them.
void resetEmotionSession();

// From now on page widgets get the real web view, with the library as a
// fresh process has it and a browser profile kept in memory.
void useWebView();
// Starts the loopback HTTP service with the lesson chat test page at
// "/room/chat", the courseware test page at "/room" and the goods test page
// at "/room/shopwindow" and "/room/goodsbox", the work-order chat test page
// at "/workorder"; false, with `error`, when it cannot.
bool servePages(KtVoTest::HttpService& http, std::string& error);

// What every page suite compares: the page widget's recorder, what the
// widget raised as texts; the session as a fresh
// process has it.
class PageFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The page widget of the case.
    virtual QWidget* pageWidget() const = 0;
    PageSinkRecorder* sink() const { return PageSinkRecorder::of(pageWidget()); }
    // A window of its own for the next page widget, replacing the last one.
    QWidget* freshWindow();
    // What the widget raised, as "signal|arguments" in order.
    QStringList raised;
    // The one-student red-packet popups open now, as "CSpecificRedPackets id
    // name x,y" (global); clearTrace() closes them.
    static QStringList redPacketPopups();
    // Sink calls, signals and open red-packet popups since
    // the last clearTrace().
    QStringList trace() const;
    void clearTrace();
    // With the real web view: what its test page reports of what reached it
    // goes to `reports` ("heard|…", "answered|…"); false without a view.
    bool listenToPage();
    QStringList reports;

    std::unique_ptr<QWidget> m_window;
};

class ChatFixture : public PageFixture {
protected:
    void TearDown() override;
    QWidget* pageWidget() const override { return m_chat; }

    // A chat widget inside a window of its own, replacing the last one.
    CChatWidget* makeChat(bool socketEnabled = true, const QString& url = QString());
    CChatWidget* chat() const { return m_chat; }

    CChatWidget* m_chat = nullptr;
};

class CoursewareFixture : public PageFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    QWidget* pageWidget() const override { return m_courseware; }

    // A courseware page of 640 x 360 at (20, 50) inside a window of its own,
    // replacing the last one; what it raises, and the facade's
    // ORX_DO_ANSWER_DONE, go to `raised`.
    CCoursewareWidget* makeCourseware(bool whiteboardChannel = false);
    CCoursewareWidget* courseware() const { return m_courseware; }
    // The page's state in the session as a fresh process has it: question,
    // door exam, page total, study room, group rooms, own role and lesson.
    static void resetSession();
    // What of that state differs from a fresh session, as "name=value" in a
    // fixed order.
    static QStringList changed();

    CCoursewareWidget* m_courseware = nullptr;
    QMetaObject::Connection m_answerDone;
};

// The goods shop's page windows (the shop window, the goods box) on a main
// window of the case's own (m_main, the windows' parent); the manager's
// windows, switch and list and the browser handlers go with the case.
class GoodsFixture : public PageFixture {
protected:
    void TearDown() override;
    QWidget* pageWidget() const override { return m_page.data(); }

    QPointer<QWidget> m_page;
    std::unique_ptr<QWidget> m_main;
};

// The little blackboard: the manager's window in a classroom window of its
// own that the session holds; each case starts with no board anywhere.
class BlackBoardFixture : public PageFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    QWidget* pageWidget() const override { return CBlackBoardManager::instance()->blackBoard(); }

    // A shown window of 800 x 700 at (40, 30), the session's classroom.
    QWidget* classroom();
    // The board shown by the manager in the classroom.
    CBlackBoardManager::Window* openBoard(int seq, int page);
    // The session's board, role, lesson and exam as a fresh process has them.
    static void resetSession();
    // A recorded-lesson room's lesson.
    static void setRECRoom();
};

// JSON text with its keys in order, for comparing what two writers wrote;
// anything else as it is.
QString orderedJson(const QString& json);
// Sink call texts with their data so ordered.
QStringList orderedTexts(const QVector<SinkCall>& calls);

// What a page reported of what reached it ("heard|<event>|<data>",
// "answered|<event>|<data>"), the rest after the prefix.
QStringList reportsWith(const QStringList& reports, const QString& prefix);

// Why the X display suites cannot run here (no X server, not on xcb, no CJK
// font), or empty.
QString xDisplayMissing();

// The image jobs waiting on the upload thread, read on that thread.
QList<OSSUploadInfo> pendingUploads();

// The events (name, "(ack)" when it asked for one, arguments as compact JSON
// with keys in order) the server received from record `from` on.
std::vector<std::string> receivedEvents(const KtVoSioTest::NodeServer& server, size_t from);
bool waitReceivedEvent(const KtVoSioTest::NodeServer& server, const std::string& name, size_t from,
                       int ms);
// A session of lesson 4242 on the server, whose own answer payloads are
// freed; and its end.
void openPageSession(KtVoSioTest::NodeServer& server);
void closePageSession(KtVoSioTest::NodeServer& server);
// A relayed event "sentinel" without arguments.
void sendSentinel();
// Waits until the browser library has let every browser go.
bool browserGone();

// A page fixture tied to a live session: the real facade against the npm
// server, scripted per case.
template <class Page>
class SessionFixture : public Page {
protected:
    void SetUp() override {
        Page::SetUp();
        openPageSession(server);
    }
    void TearDown() override {
        Page::TearDown();
        closePageSession(server);
    }

    bool command(const std::string& json) { return server.command(json); }
    std::vector<std::string> received(size_t from = 0) const {
        return receivedEvents(server, from);
    }
    size_t mark() const { return server.recordCount(); }
    // Waits until the server received an event of that name from `from` on.
    bool waitReceived(const std::string& name, size_t from = 0, int ms = 5000) const {
        return waitReceivedEvent(server, name, from, ms);
    }
    bool serverEmit(const std::string& event, const std::string& argsJson) {
        return server.command(R"({"cmd":"emit","event":")" + event + R"(","args":)" + argsJson +
                              "}");
    }
    // A call the test makes itself: once it is at the server, every call the
    // page made before it is there too.
    void sentinel() {
        const size_t from = mark();
        sendSentinel();
        ASSERT_TRUE(waitReceived("sentinel", from));
    }
    std::vector<std::string> receivedBeforeSentinel(size_t from) const {
        std::vector<std::string> out = received(from);
        if (!out.empty() && out.back().rfind("sentinel", 0) == 0) out.pop_back();
        return out;
    }

    KtVoSioTest::NodeServer server;
};

// A page fixture with the real web view and QtWebEngine (offscreen), the
// test pages on the loopback HTTP service (servePages) and a live session.
template <class Page>
class WebEngineFixture : public SessionFixture<Page> {
protected:
    void SetUp() override {
        SessionFixture<Page>::SetUp();
        useWebView();
        std::string error;
        ASSERT_TRUE(servePages(http, error)) << error;
    }
    void TearDown() override {
        SessionFixture<Page>::TearDown();
        EXPECT_TRUE(browserGone()) << "a browser outlived its test";
    }

    KtVoTest::HttpService http;
};

// The same on the shared X display, without a session; skipped where the
// display cannot serve (xDisplayMissing).
template <class Page>
class XDisplayFixture : public Page {
protected:
    void SetUp() override {
        Page::SetUp();
        const QString missing = xDisplayMissing();
        if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
        useWebView();
        std::string error;
        ASSERT_TRUE(servePages(http, error)) << error;
    }
    void TearDown() override {
        Page::TearDown();
        EXPECT_TRUE(browserGone()) << "a browser outlived its test";
    }

    KtVoTest::HttpService http;
};

// The chat, and the courseware page, tied to a live session.
using ChatSessionFixture = SessionFixture<ChatFixture>;
using CoursewareSessionFixture = SessionFixture<CoursewareFixture>;
using BlackBoardSessionFixture = SessionFixture<BlackBoardFixture>;

}  // namespace WebPanelsTest
