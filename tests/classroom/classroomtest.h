#pragma once

// The seam of the classroom suites: a live classroom window by role and lesson
// kind over the npm Socket.IO server (one per suite, reset and scripted per
// case), the RTC engine
// stand-in and, where asked, the loopback HTTP service as the service API;
// events injected through the window's queued slot; finders for tracking
// events, toasts, boxes and the cover. Page widgets get the sink recorder in
// place of a browser.
#include "api/ktnetworkrequest.h"
#include "aulinmainwindow.h"
#include "core/signaleventtype.h"
#include "coveredmsgwidget.h"
#include "httpservice.h"
#include "ktvotest.h"
#include "logcapture.h"
#include "../webpanels/pagesinkrecorder.h"
#include "sio_harness.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class CKtMessageBox;
class CKtNetworkRequest;

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{' << l.join(QStringLiteral(", ")).toStdString() << '}';
}

namespace ClassroomTest {

enum class Role { Teacher, Tutor, Student };
enum class Lesson { Small, Big, Ai };

// The client's Chinese translation installed while it lives (the areas'
// suites read the texts a user sees).
class ChineseTexts {
public:
    ChineseTexts();
    ~ChineseTexts();
    ChineseTexts(const ChineseTexts&) = delete;
    ChineseTexts& operator=(const ChineseTexts&) = delete;
    bool loaded() const { return m_loaded; }

private:
    QTranslator m_zh;
    bool m_loaded = false;
};

struct Tracked {
    QString id;
    QMap<QString, QString> params;
    QString kind;  // the event's kind code, "0090" or "0000"
};

class ClassroomFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    static void TearDownTestSuite();

    // The suite's server as it is started (a suite may want other options).
    virtual KtVoSioTest::ServerOptions serverOptions() const { return KtVoSioTest::ServerOptions(); }

    // The session as a user of that role in a lesson of that kind enters it.
    void setSession(Role role, Lesson lesson);
    // Network detection as the window will read it.
    static void setNetwork(bool online);
    // A new window (the old one goes first); with connect, waits until the
    // namespace is connected and the window saw it.
    CAulinMainWindow* makeWindow(Role role = Role::Teacher, Lesson lesson = Lesson::Small,
                                 bool network = true, bool connect = false);
    void dropWindow();
    // Run by makeWindow after the session is set, before the window is made
    // (layout metrics, lesson state a case needs at build time).
    std::function<void()> beforeWindow;
    CAulinMainWindow* window() const { return m_window.get(); }

    // The event as the signalling library delivers it: queued to the slot.
    void inject(SignalEventType code, const QString& text = QString(), int value = 0,
                void* payload = nullptr);
    // A payload of the type the library binds to the code, or null for none.
    static void* newPayload(SignalEventType code);
    // How often the window freed a payload of each code.
    int freedCount(SignalEventType code) const;
    int freedTotal() const;

    // The service API on the loopback HTTP service.
    bool startHttp();

    // Finders.
    QList<Tracked> tracked() const;
    QStringList trackedIds() const;
    int trackedCount(const QString& id) const;
    QMap<QString, QString> trackedParams(const QString& id) const;  // of the last one
    static void clearTracked();
    static QStringList toasts();
    static QList<CKtMessageBox*> boxes(const QString& objectName = QString());
    static QString boxContent(CKtMessageBox* box);
    CCoveredMsgWidget* cover() const;
    // What the window's chat and courseware pages were sent.
    WebPanelsTest::PageSinkRecorder* chatPage() const;
    WebPanelsTest::PageSinkRecorder* coursewarePage() const;
    // The courseware page's pushes ("sendMessageToJs") as "action data".
    QStringList coursewarePushes() const;
    // The kind on show, or -1 without a visible cover.
    int coverKind() const;
    // The little blackboard as its manager holds it: "none", or "shown" or
    // "hidden" with the window's seq, page and parent class, then "opened"
    // while the manager counts it shown.
    static QString blackBoard();
    // The session's board as "seq page opened".
    static QString sessionBoard();

    // The server's side.
    std::vector<KtVoSioTest::Record> syncedRecords() const;
    int serverConnections() const;                                 // Socket.IO connections so far
    std::vector<std::string> serverEvents(size_t from = 0) const;  // event names in order
    std::vector<std::string> quitReasons(size_t from = 0) const;
    // The first argument of each request of that name, in order, as compact
    // JSON (empty for a request without one).
    std::vector<std::string> eventArgs(const std::string& name, size_t from = 0) const;
    // The board commands of the "whiteboard_data" requests, in order, each its
    // first argument as compact JSON.
    std::vector<std::string> boardCommands(size_t from = 0) const;
    size_t serverMark() const { return syncedRecords().size(); }
    bool waitServerEvent(const std::string& name, size_t from = 0, int ceilingMs = 5000);
    bool waitConnected(int ceilingMs = 10000);
    // The server emits an event with these arguments (a JSON array text).
    bool serverEmit(const std::string& event, const std::string& argsJson = "[]");
    // Ends the session without a reason, waiting until it is closed.
    void closeSession();

    // Runs the event loop for about ms (time-outs only; never a bound of a test).
    static void pump(int ms);

    // The suite's server: started by its first case, reset for each next one.
    static KtVoSioTest::NodeServer& suiteServer();
    KtVoSioTest::NodeServer& server = suiteServer();
    std::unique_ptr<KtVoTest::HttpService> http;
    std::unique_ptr<CKtNetworkRequest> request;
    std::unique_ptr<CAulinMainWindow> m_window;
    std::map<int, int> m_freed;
};

}  // namespace ClassroomTest
