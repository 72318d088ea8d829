/*
 * Runs a real main window against a test server on the loopback and reads back what the window
 * showed, sent, tracked and freed. SetUp resets the managers that live as long as the process and
 * prepares a session, but makes no window; a case gets one from makeWindow, which first ends the
 * window and connection before it. Events then come in through inject, straight into the window's
 * slot, or through serverEmit, by way of the server. What the window sent is read from the
 * server's records, usually from a mark taken before the action.
 */
#include "classroomtest.h"

#include "../webpanels/blackboardstate.h"

#include "../studyroom/livepushtest.h"
#include "api/ktnetworkrequest.h"
#include "cdevicecheckopener.h"
#include "cktagoracontrol.h"
#include "cktvoplayermanager.h"
#include "clientresources.h"
#include "clientupdate.h"
#include "cmusterrostermanager.h"
#include "core/csocketcontrol.h"
#include "core/signalpayloads.h"
#include "coursewareplayers.h"
#include "crandomselectionmanager.h"
#include "cspumanager.h"
#include "ctimermanager.h"
#include "cvideopkmanager.h"
#include "ktmessagebox.h"
#include "ktstore.h"
#include "networkprobes.h"
#include "rtcsdk_testcontrol.h"
#include "session/ktvocore.h"
#include "studyroomshell.h"
#include "toastmessage.h"
#include "trackreporter.h"
#include "uploadpixmaptask.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <atomic>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QThread>

namespace ClassroomTest {

using KtVoSioTest::Record;

// The translation lies in the program's resources, so these must be registered before it is
// loaded. The Chinese texts hold for the life of this object; if loading failed, nothing is
// installed and the destructor has nothing to remove.
ChineseTexts::ChineseTexts() {
    KtVoClientResources::init();
    m_loaded = m_zh.load(QStringLiteral(":/res/language/zh.qm"));
    if (m_loaded) QCoreApplication::installTranslator(&m_zh);
}

ChineseTexts::~ChineseTexts() {
    if (m_loaded) QCoreApplication::removeTranslator(&m_zh);
}

void ClassroomFixture::SetUp() {
    // The network detection is made by the first case; whenever a window
    // resumes it (leaving the classroom), its probes stay on the loopback.
    KtVoTest::keepNetworkProbesOnLoopback();
    WebPanelsTest::PageSinkRecorder::install();
    KtVoClientResources::init();
    // As the program does at start: the window's update checks are the real ones.
    IClientUpdateCheck::setMaker(
        [](QObject* parent) -> IClientUpdateCheck* { return new CClientUpdate(parent); });
    // and the session floor's handlers are the features' own.
    CDeviceCheckOpener::install();
    CoursewarePlayers::install();
    UploadPixmapTask::install();
    VoClientGlobal::installInteractSceneUpload();
    KtRtcTest::reset();
    KtRtcTest::changeKnobs([](KtRtcTest::Knobs& k) { k.statsIntervalMs = 0; });
    CKtVoCore* core = CKtVoCore::instance();
    core->init(false);
    // A case without the loopback service still asks nothing of a real host
    // (the image uploads' credentials, asked for once a teacher's window is made).
    core->m_appConfig.urls.apiUrl = QStringLiteral("http://127.0.0.1:9/vo-api");
    CTrackReporter::instance()->init(QStringLiteral("vo-test"), QString());
    CTrackReporter::instance()->stop();  // queued only, never sent
    // The event store is shared by all cases; without this, trackedCount would also count what an
    // earlier case had queued.
    clearTracked();
    // The goods manager lives for the process: each case starts switched off.
    CSpuManager::instance()->setSpuWindowOpenState(false);
    CSpuManager::instance()->setSpuList({});
    // The class tools' managers outlive every window: each case meets new ones.
    CTimerManager::instance()->reset();
    CRandomSelectionManager::instance()->closeRandomSelection();
    CMusterRosterManager::instance()->closeMusterRoster();
    // So is the little blackboard's: no window, the session's board none.
    CBlackBoardManager::instance()->deleteBlackBoard();
    // Recordings go under the case's own folder; each case meets a fresh push.
    LivePushTest::useRecordDir();
    CObsPushControlTestAccess::fresh();

    std::string error;
    // A failed ASSERT ends SetUp and skips the case, but TearDown still runs, so it has to cope
    // with a fixture that is only partly set up.
    ASSERT_TRUE(server.startOrReset(serverOptions(), error)) << error;
    // Quits return at once instead of waiting for a reply.
    ASSERT_TRUE(
        server.command(R"({"cmd":"ack","event":"normal_disconnect","args":[{"success":true}]})"));
    // Comes after the server's start because the session copies server.url(). This is a default:
    // makeWindow sets the session again for its own role and lesson.
    setSession(Role::Teacher, Lesson::Small);
    setNetwork(true);
    CSocketControl::instance();
}

// The order matters. The window goes first, while the players, the socket and the engine it uses
// still exist; then each of those is shut down, and the engine's threads are waited for before the
// leftover widgets and the test engine's state are cleared.
void ClassroomFixture::TearDown() {
    dropWindow();
    CObsPushControlTestAccess::fresh();
    // The PK outlives every window: each case starts without one.
    CVideoPKManager::instance()->resetPK();
    CVideoPKManager::instance()->closePKSelection();
    // The AI tiles' players are top-level widgets that the loop below would
    // delete in any order: they go with their manager first.
    CKtVoPlayerManager::instance()->clearPlayers();
    closeSession();
    request.reset();
    CKtAgoraControl::instance()->quit();
    EXPECT_TRUE(KtRtcTest::waitForEngineThreads(KtVoTest::scaledMs(10000)));
    // One window may own another (a player's view): each is deleted once.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) windows.append(w);
    // A QPointer turns null when its widget dies with its owner, and deleting null does nothing.
    for (const QPointer<QWidget>& w : windows) delete w.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    KtRtcTest::reset();
    clearTracked();
    // The core keeps a plain pointer to the main window, which is gone by now; the next case must
    // not find the old address.
    CKtVoCore::instance()->m_mainWindow = nullptr;
    if (http) http.reset();
}

// One server for all cases of the process, made on first use. SetUp resets it between cases
// instead of starting another, and a suite that follows TearDownTestSuite starts it again through
// startOrReset.
KtVoSioTest::NodeServer& ClassroomFixture::suiteServer() {
    static KtVoSioTest::NodeServer shared;
    return shared;
}

void ClassroomFixture::TearDownTestSuite() {
    suiteServer().stop();
}

// Writes the session a window meets when it is made, so it has to run before the window's
// constructor. Course and track data are replaced whole, while selfUser keeps all fields but role,
// userId and name. The API address is not touched, so one set by startHttp outlives later calls.
void ClassroomFixture::setSession(Role role, Lesson lesson) {
    CKtVoCore* core = CKtVoCore::instance();
    core->m_courseInfo = CourseInfo();
    core->m_trackInfo = TrackInfo();
    core->m_loginInfo.useConfigLoginForTest = false;
    KtUserInfo& self = core->m_loginInfo.selfUser;
    switch (role) {
        case Role::Teacher:
            core->m_loginInfo.role = QStringLiteral("TEACHER");
            self.role = QStringLiteral("TEACHER");
            self.userId = QStringLiteral("t-1");
            break;
        case Role::Tutor:
            // A tutor logs in under the teacher's role; self.role is what tells the two apart.
            core->m_loginInfo.role = QStringLiteral("TEACHER");
            self.role = QStringLiteral("TUTOR");
            self.userId = QStringLiteral("tu-1");
            break;
        case Role::Student:
            core->m_loginInfo.role = QStringLiteral("STUDENT");
            self.role = QStringLiteral("STUDENT");
            self.userId = QStringLiteral("s-1");
            break;
    }
    self.name = QStringLiteral("self");
    CourseInfo& course = core->m_courseInfo;
    course.classId = 77;
    course.lessonId = 4242;
    // The course was replaced with a fresh one above, so an AI lesson differs from the defaults in
    // playType and leaves courseMark and classType as they are.
    switch (lesson) {
        case Lesson::Small:
            course.courseMark = 2;
            course.classType = 2;
            break;
        case Lesson::Big:
            course.courseMark = 0;
            course.classType = 0;
            break;
        case Lesson::Ai:
            course.playType = 1;
            break;
    }
    core->m_loginInfo.accessToken = QStringLiteral("tok-login");
    core->m_loginInfo.deviceId = QStringLiteral("dev-1");
    core->m_appConfig.demandVersion = QStringLiteral("2.3.0");
    core->m_appConfig.urls.socketIoUrl = QString::fromStdString(server.url());
    // Room and chat pages point at the loopback, so a window that opens them asks nothing of a
    // real host.
    core->m_appConfig.urls.roomUrl = QStringLiteral("http://127.0.0.1:9/room");
    core->m_appConfig.urls.chatUrl = QStringLiteral("http://127.0.0.1:9/chat");
}

void ClassroomFixture::setNetwork(bool online) {
    KtVoTest::setNetworkOnline(online);
}

// The old window and its connection go before the session is rewritten, so neither sees the new
// role. With connect set, the call waits until the socket is open; a failed wait marks the case as
// failed, but the window is still returned.
CAulinMainWindow* ClassroomFixture::makeWindow(Role role, Lesson lesson, bool network,
                                               bool connect) {
    dropWindow();
    closeSession();
    setSession(role, lesson);
    setNetwork(network);
    // Cleared after the old window is gone, so payloads it freed on its way out are not counted
    // for the new one.
    m_freed.clear();
    // Runs after the session is set and before the window reads it: the place for a case to change
    // single fields, which setSession would otherwise overwrite.
    if (beforeWindow) beforeWindow();
    m_window = std::make_unique<CAulinMainWindow>();
    // Counts each payload under its code and then really frees it, so a second free of the same
    // payload shows in the count. The lambda holds this, so the window must not outlive the
    // fixture.
    m_window->setPayloadDeleter([this](SignalEventType code, void* data) {
        ++m_freed[static_cast<int>(code)];
        deleteSignalPayload(code, data);
    });
    if (connect) {
        EXPECT_TRUE(waitConnected());
    }
    return m_window.get();
}

void ClassroomFixture::dropWindow() {
    if (!m_window) return;
    // The next window of the case joins afresh. The leave, and every engine callback raised
    // before it, are out before the window goes: Qt 5.15 loses a slot's reference when its
    // receiver dies while the engine's thread is queueing a call to it.
    CKtAgoraControl* agora = CKtAgoraControl::instance();
    agora->leaveChannel();
    KtVoTest::waitFor([agora] { return !agora->isInChannel(); }, 5000);
    // The flag is set on the engine's side, hence atomic. It is shared because the wait may give
    // up after its ceiling and this function return while the callback is still to come; a local
    // variable would be gone by then.
    auto drained = std::make_shared<std::atomic<bool>>(false);
    // This event lines up behind the callbacks raised earlier, so once it has run they have run
    // too. When it cannot be fired, there is nothing to wait for.
    if (KtRtcTest::fireEvent([drained](agora::rtc::IRtcEngineEventHandler&) { *drained = true; }))
        KtVoTest::waitFor([drained] { return drained->load(); }, 5000);
    m_window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The call is queued as a real signal from another thread would be, then delivered at once, so the
// slot has run when inject returns and the case can check directly. Calls queued for the window
// earlier are delivered first. The payload passes to the window. A failed ASSERT here leaves
// inject alone; the case goes on.
void ClassroomFixture::inject(SignalEventType code, const QString& text, int value, void* payload) {
    ASSERT_TRUE(m_window);
    ASSERT_TRUE(QMetaObject::invokeMethod(m_window.get(), "onSignalResponse", Qt::QueuedConnection,
                                          Q_ARG(SignalEventType, code), Q_ARG(QString, text),
                                          Q_ARG(int, value), Q_ARG(void*, payload)));
    QCoreApplication::sendPostedEvents(m_window.get(), QEvent::MetaCall);
}

// Makes an empty payload of the type the library's table names for the code, or null when the code
// carries none. The caller owns it until it is injected.
void* ClassroomFixture::newPayload(SignalEventType code) {
    switch (signalEventPayload(code)) {
        case SignalPayload::None:
            return nullptr;
// Turns each entry of the library's type list into one case of the switch, so a payload type added
// to that list is made here without a change.
#define KTVO_NEW_PAYLOAD(kind, type) \
    case SignalPayload::kind:        \
        return new type();
            KTVO_SIGNAL_PAYLOAD_TYPES(KTVO_NEW_PAYLOAD)
#undef KTVO_NEW_PAYLOAD
    }
    return nullptr;
}

int ClassroomFixture::freedCount(SignalEventType code) const {
    const auto it = m_freed.find(static_cast<int>(code));
    return it == m_freed.end() ? 0 : it->second;
}

int ClassroomFixture::freedTotal() const {
    int n = 0;
    for (const auto& entry : m_freed) n += entry.second;
    return n;
}

// Called by cases that need HTTP replies. The addresses are set before the request object is made;
// if the service does not start, they stay as SetUp left them and no request object is made.
bool ClassroomFixture::startHttp() {
    http = std::make_unique<KtVoTest::HttpService>();
    if (!http->start()) return false;
    CKtVoCore* core = CKtVoCore::instance();
    core->m_appConfig.urls.apiUrl = http->baseUrl();
    core->m_appConfig.urls.appConfigUrl = http->url(QStringLiteral("/appconfig"));
    request = std::make_unique<CKtNetworkRequest>();
    return true;
}

QList<Tracked> ClassroomFixture::tracked() const {
    QList<TrackEventNode> nodes;
    KtStore::instance().takeAll(nodes);
    QList<Tracked> out;
    for (const TrackEventNode& n : nodes)
        out.append({n.event.eid(), n.event.params(), n.event.detail().event_large_type});
    return out;
}

QStringList ClassroomFixture::trackedIds() const {
    QStringList ids;
    for (const Tracked& t : tracked()) ids.append(t.id);
    return ids;
}

int ClassroomFixture::trackedCount(const QString& id) const {
    return trackedIds().count(id);
}

// When several events share the id, the last one in the store's order wins. An empty map can mean
// no such event or one without parameters; trackedCount tells them apart.
QMap<QString, QString> ClassroomFixture::trackedParams(const QString& id) const {
    QMap<QString, QString> params;
    for (const Tracked& t : tracked())
        if (t.id == id) params = t.params;
    return params;
}

// Deletes by the row ids just read, so an event stored between the two calls is kept.
void ClassroomFixture::clearTracked() {
    QList<TrackEventNode> nodes;
    KtStore::instance().takeAll(nodes);
    QList<int> ids;
    for (const TrackEventNode& n : nodes) ids.append(n.rowId);
    KtStore::instance().clearNodesByIds(ids, true);
}

// Looks through all widgets, since a toast may be a child of a window. Hidden toasts count too,
// unlike in boxes(), and Qt promises no order for the list.
QStringList ClassroomFixture::toasts() {
    QStringList out;
    for (QWidget* w : QApplication::allWidgets()) {
        auto* toast = qobject_cast<CToastMessage*>(w);
        if (toast && toast->tipText()) out.append(toast->tipText()->text());
    }
    return out;
}

// An empty name matches every visible box.
QList<CKtMessageBox*> ClassroomFixture::boxes(const QString& objectName) {
    QList<CKtMessageBox*> out;
    for (QWidget* w : QApplication::allWidgets()) {
        auto* box = qobject_cast<CKtMessageBox*>(w);
        if (box && box->isVisible() && (objectName.isEmpty() || box->objectName() == objectName))
            out.append(box);
    }
    return out;
}

QString ClassroomFixture::boxContent(CKtMessageBox* box) {
    QStringList texts;
    // isVisibleTo asks whether the label would show if the box did, so the texts can be read from
    // a box that is not on screen. Labels hidden on purpose and empty ones are left out; two texts
    // come back as "first|second".
    for (QLabel* label : box->findChildren<QLabel*>())
        if (label->isVisibleTo(box) && !label->text().isEmpty()) texts.append(label->text());
    return texts.join(QLatin1Char('|'));
}

QString ClassroomFixture::blackBoard() {
    return WebPanelsTest::blackBoardState();
}

QString ClassroomFixture::sessionBoard() {
    return WebPanelsTest::sessionBoardState();
}

WebPanelsTest::PageSinkRecorder* ClassroomFixture::chatPage() const {
    return m_window ? WebPanelsTest::PageSinkRecorder::of(m_window->chatWidget()) : nullptr;
}

WebPanelsTest::PageSinkRecorder* ClassroomFixture::coursewarePage() const {
    return m_window ? WebPanelsTest::PageSinkRecorder::of(m_window->coursewareWidget()) : nullptr;
}

// Each entry is the action, a space and its data. Without a window or a page the list is empty,
// just as when nothing was pushed.
QStringList ClassroomFixture::coursewarePushes() const {
    QStringList out;
    if (WebPanelsTest::PageSinkRecorder* page = coursewarePage())
        for (const WebPanelsTest::SinkCall& c : page->callsOf(QStringLiteral("sendMessageToJs")))
            if (c.method == QLatin1String("sendMessageToJs")) out << c.action + ' ' + c.data;
    return out;
}

CCoveredMsgWidget* ClassroomFixture::cover() const {
    return m_window ? m_window->coveredMsgWidget() : nullptr;
}

// A hidden cover still has a type, so -1 stands for "none on screen"; use cover()->type() to read
// the type regardless of visibility.
int ClassroomFixture::coverKind() const {
    CCoveredMsgWidget* c = cover();
    return c && c->isVisible() ? c->type() : -1;
}

// Every call costs a round trip to the server, so the readers below take one copy and loop over
// that.
std::vector<Record> ClassroomFixture::syncedRecords() const {
    // A no-op command's round trip makes sure every earlier line was read.
    server.command(R"({"cmd":"ack","event":"","remove":true})");
    return server.records();
}

int ClassroomFixture::serverConnections() const {
    int n = 0;
    for (const Record& r : syncedRecords())
        if (r.ev() == "connect") ++n;
    return n;
}

// The mark counts records of every kind, not events: with from = 5 and 8 records, those at 5, 6
// and 7 are looked at, and the ones that are events give their names. A mark past the end gives an
// empty list.
std::vector<std::string> ClassroomFixture::serverEvents(size_t from) const {
    std::vector<std::string> out;
    const auto all = syncedRecords();
    for (size_t i = from; i < all.size(); ++i)
        if (all[i].ev() == "event") out.push_back(all[i].str("name"));
    return out;
}

// Gives the first argument of each matching event as JSON text, so a string keeps its quotes;
// further arguments are ignored.
std::vector<std::string> ClassroomFixture::eventArgs(const std::string& name, size_t from) const {
    std::vector<std::string> out;
    const auto all = syncedRecords();
    for (size_t i = from; i < all.size(); ++i) {
        if (all[i].ev() != "event" || all[i].str("name") != name) continue;
        const rapidjson::Value* args = all[i].get("args");
        if (!args || !args->IsArray() || args->Empty()) {
            // An event without arguments still gets an entry, so the list has one per event and
            // positions match.
            out.emplace_back();
            continue;
        }
        rapidjson::StringBuffer text;
        rapidjson::Writer<rapidjson::StringBuffer> writer(text);
        (*args)[0].Accept(writer);
        out.emplace_back(text.GetString());
    }
    return out;
}

std::vector<std::string> ClassroomFixture::boardCommands(size_t from) const {
    std::vector<std::string> out;
    // Drops the empty entries eventArgs adds for events without arguments, so positions here may
    // not match the events.
    for (std::string& command : eventArgs("whiteboard_data", from))
        if (!command.empty()) out.push_back(std::move(command));
    return out;
}

std::vector<std::string> ClassroomFixture::quitReasons(size_t from) const {
    std::vector<std::string> out;
    const auto all = syncedRecords();
    for (size_t i = from; i < all.size(); ++i) {
        if (all[i].ev() != "event" || all[i].str("name") != "normal_disconnect") continue;
        const rapidjson::Value* args = all[i].get("args");
        // The reason is taken as the bare string, without the JSON quotes eventArgs would keep. A
        // missing or non-string reason gives an empty entry, so the size is still the number of
        // quits sent.
        if (args && args->IsArray() && !args->Empty() && (*args)[0].IsString())
            out.push_back((*args)[0].GetString());
        else
            out.push_back(std::string());
    }
    return out;
}

// Take the mark before the action: an older event of the same name would otherwise end the wait at
// once.
bool ClassroomFixture::waitServerEvent(const std::string& name, size_t from, int ceilingMs) {
    return KtVoTest::waitFor(
        [&] {
            for (const std::string& e : serverEvents(from))
                if (e == name) return true;
            return false;
        },
        ceilingMs);
}

bool ClassroomFixture::waitConnected(int ceilingMs) {
    return KtVoTest::waitFor(
        [&] {
            // Both sides must agree: the socket may be open before the window has handled the
            // news, and a case that went on then would meet a window that still thinks it is
            // offline.
            return m_window && m_window->socketState() == SOCKET_CONNECTED &&
                   CSocketControl::instance()->isSocketOpened();
        },
        ceilingMs);
}

bool ClassroomFixture::serverEmit(const std::string& event, const std::string& argsJson) {
    // Both texts are pasted in as they are: the event name must need no JSON escaping and argsJson
    // must be valid JSON. serverEmit("x", "[1]") sends {"cmd":"emit","event":"x","args":[1]}.
    return server.command(R"({"cmd":"emit","event":")" + event + R"(","args":)" + argsJson + "}");
}

// Waits for the socket to close and then delivers the signals the closing has queued, so they do
// not arrive in the middle of the next session.
void ClassroomFixture::closeSession() {
    CSocketControl* socket = CSocketControl::instance();
    socket->quit(SocketQuitType::NETWORK_OFFLINE);
    KtVoTest::waitFor([&] { return !socket->isSocketOpened(); }, 5000);
    QCoreApplication::processEvents();
}

// For checks that something did not happen, where there is no condition to wait for. It keeps
// delivering events for at least the given time, and the short sleep leaves other threads room to
// work. With 0 no event is processed.
void ClassroomFixture::pump(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

}  // namespace ClassroomTest
