#include "webpanelstest.h"

#include "tablemiccontroller.h"

#include "aliossuploadmanager.h"
#include "browser.h"
#include "cdevicecheckopener.h"
#include "ccompetitiveanswermanager.h"
#include "cgrouproommanager.h"
#include "testgrouproom.h"
#include "cktvowebview.h"
#include "cmediaplayermanager.h"
#include "core/csocketcontrol.h"
#include "core/signalpayloads.h"
#include "coursewareplayers.h"
#include "crandomselectionmanager.h"
#include "cspecificredpackets.h"
#include "cspumanager.h"
#include "cstudyroommanager.h"
#include "internal/webviewlibrary.h"
#include "log/logargtext.h"
#include "session/ktvocore.h"
#include "sessionserver.h"
#include "studyroomshell.h"
#include "tablemiccontroller.h"
#include "trackedevents.h"
#include "trackreporter.h"
#include "uploadpixmaptask.h"
#include "voclientglobal.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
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

void resetEmotionSession() {
    CKtVoCore* core = CKtVoCore::instance();
    core->m_appConfig.urls.apiUrl.clear();
    core->m_chatEmotionSeries.clear();
    core->m_mineChatEmotions.clear();
    core->m_chatEmotionState = 0;
}

void useWebView() {
    PageSinkRecorder::uninstall();
    KtVoWebView::Internal::resetLibraryForTests();
    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
}

bool servePages(KtVoTest::HttpService& http, std::string& error) {
    if (!http.start()) {
        error = http.errorString().toStdString();
        return false;
    }
    const struct {
        const char* file;
        const char* path;
    } pages[] = {{"chat.html", "/room/chat"},
                 {"room.html", "/room"},
                 {"goods.html", "/room/shopwindow"},
                 {"goods.html", "/room/goodsbox"},
                 {"workorder.html", "/workorder"}};
    for (const auto& p : pages) {
        QFile page(KtVoTest::sourceDir() + "/tests/webpanels/pages/" + p.file);
        if (!page.open(QIODevice::ReadOnly)) {
            error = "no test page at " + page.fileName().toStdString();
            return false;
        }
        if (!http.addRule(KtVoTest::HttpMatch().path(p.path),
                          KtVoTest::HttpReply(200)
                              .contentType("text/html; charset=utf-8")
                              .body(page.readAll()))) {
            error = std::string("no rule for ") + p.path;
            return false;
        }
    }
    // These are the client's own pages: the bridge serves its address, as it
    // serves the configured page addresses.
    cef::setAllowedHosts({http.baseUrl()});
    return true;
}

QString orderedJson(const QString& json) {
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    return doc.isNull() ? json : QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
}

QStringList orderedTexts(const QVector<SinkCall>& calls) {
    QStringList out;
    for (SinkCall c : calls) {
        c.data = orderedJson(c.data);
        out << c.text();
    }
    return out;
}

QStringList reportsWith(const QStringList& reports, const QString& prefix) {
    QStringList out;
    for (const QString& r : reports)
        if (r.startsWith(prefix)) out << r.mid(prefix.size());
    return out;
}

QString xDisplayMissing() {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return QStringLiteral("no DISPLAY: no X server");
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return QStringLiteral("runs on xcb only");
    if (!QFontDatabase().families().contains(QStringLiteral("Noto Sans CJK SC")))
        return QStringLiteral("the CJK font (fonts-noto-cjk) is missing");
    return QString();
}

void PageFixture::SetUp() {
    PageSinkRecorder::install();
    // The session floor's handlers, as the start-up registers them.
    CDeviceCheckOpener::install();
    CoursewarePlayers::install();
    UploadPixmapTask::install();
    VoClientGlobal::installInteractSceneUpload();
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
}

void PageFixture::TearDown() {
    m_window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CKtVoCore::instance()->m_mainWindow = nullptr;
    CKtVoCore::instance()->m_screenshotImages.clear();
    VoClientGlobal::setUseQtScale(true);
    PageSinkRecorder::uninstall();
}

QWidget* PageFixture::freshWindow() {
    m_window.reset();
    reports.clear();
    m_window = std::make_unique<QWidget>();
    m_window->resize(800, 700);
    m_window->move(40, 30);
    raised.clear();
    return m_window.get();
}

QStringList PageFixture::trace() const {
    QStringList out;
    if (PageSinkRecorder* s = sink()) out << s->texts();
    out << raised;
    out << redPacketPopups();
    return out;
}

QStringList PageFixture::redPacketPopups() {
    QStringList out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<CSpecificRedPackets*>(w))
            out << QStringLiteral("CSpecificRedPackets %1 %2 %3,%4")
                       .arg(p->userId(), p->userName())
                       .arg(p->pos().x())
                       .arg(p->pos().y());
    return out;
}

bool PageFixture::listenToPage() {
    auto* view = pageWidget() ? pageWidget()->findChild<CKtVoWebView*>() : nullptr;
    if (!view) return false;
    QObject::connect(view, &CKtVoWebView::sigReceivedWebViewMessage,
                     [this](const QString&, const QString& action, const QString& data) {
                         if (action == "heard" || action == "answered")
                             reports << action + '|' + data;
                     });
    return true;
}

void PageFixture::clearTrace() {
    if (PageSinkRecorder* s = sink()) s->clear();
    raised.clear();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<CSpecificRedPackets*>(w)) delete p;
}

void GoodsFixture::TearDown() {
    CSpuManager* spu = CSpuManager::instance();
    spu->switchSpuTool(false, QRect());
    spu->closeShopWindow();
    spu->setSpuList({});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_main.reset();
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    PageFixture::TearDown();
}

void ChatFixture::TearDown() {
    m_chat = nullptr;
    PageFixture::TearDown();
}

CChatWidget* ChatFixture::makeChat(bool socketEnabled, const QString& url) {
    m_chat = nullptr;
    QWidget* window = freshWindow();
    m_chat = new CChatWidget(300, 600, socketEnabled, url, window);
    m_chat->move(480, 60);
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
    // The page's stage requests leave the stage control as its signals.
    CTableMicController* stage = CTableMicController::instance();
    QObject::connect(stage, &CTableMicController::sigUserStepUp, m_chat,
                     [this](VoClientGlobal::StepUpType type, const QString& id, int groupSeq,
                            const QRect& rect) {
                         raised << QStringLiteral("CTableMicController::sigUserStepUp|%1|%2|%3|%4")
                                       .arg(int(type))
                                       .arg(id)
                                       .arg(groupSeq)
                                       .arg(KtVoCore::logArgText(rect));
                     });
    QObject::connect(stage, &CTableMicController::sigUserStepDown, m_chat,
                     [this](const QString& id) {
                         raised << QStringLiteral("CTableMicController::sigUserStepDown|") + id;
                     });
    return m_chat;
}

void CoursewareFixture::resetSession() {
    CKtVoCore* core = CKtVoCore::instance();
    core->m_courseWareInfo = CourseWareInfo();
    core->m_answerStatistics = StudentAnswerStaticInfo();
    core->m_classroomExam = ClassroomExamInfo();
    core->m_courseInfo.courseMark = CourseInfo().courseMark;
    core->m_appConfig.serverConfig.setWhiteboardNoCb(true);
    setSelf(QStringLiteral("TEACHER"));
    CStudyRoomManager::instance()->reset();
    KtVoTest::resetGroupRoom();
    CRandomSelectionManager::instance()->closeRandomSelection();
    CCompetitiveAnswerManager::instance()->closeCompetitiveAnswer();
}

QStringList CoursewareFixture::changed() {
    CKtVoCore* core = CKtVoCore::instance();
    const CourseWareInfo& ware = core->m_courseWareInfo;
    const StudentAnswerStaticInfo& stats = core->m_answerStatistics;
    const ClassroomExamInfo& exam = core->m_classroomExam;
    const CStudyRoomManager* rooms = CStudyRoomManager::instance();
    QStringList out;
    auto text = [&out](const char* name, const QString& value) {
        if (!value.isEmpty()) out << QLatin1String(name) + '=' + value;
    };
    auto flag = [&out](const char* name, bool on) {
        if (on) out << QLatin1String(name) + QStringLiteral("=1");
    };
    if (ware.orxInfo.pageNo != 1) out << QStringLiteral("pageTotal=%1").arg(ware.orxInfo.pageNo);
    flag("courseInfoRequested", ware.resourceQueryPending);
    flag("answerReady", ware.answerReady);
    text("answer", ware.orxAnswerData);
    text("orxQuestionId", ware.pendingQuestionType);
    flag("orxQuestionShot", ware.questionTypePending);
    flag("answered", stats.orxQuestion);
    flag("closedAfterAnswer", stats.orxQuestionClosed);
    if (stats.answerStage != 1) out << QStringLiteral("questionTypeId=%1").arg(stats.answerStage);
    text("questionId", stats.questionId);
    text("rightAnswer", stats.rightAnswerText);
    text("ownAnswer", stats.ownAnswerText);
    if (exam.status != -1) out << QStringLiteral("examStatus=%1").arg(exam.status);
    flag("examViewing", exam.onReOpen);
    flag("doorExaming", CGroupRoomManager::instance()->isDoorExaming());
    flag("microLesson", rooms->isStudentInMicroLesson());
    flag("inExam", rooms->isStudentInExam());
    if (rooms->currentStudyRoomId() != -1) {
        const CurrentStudyRoomInfo room = rooms->currentStudyRoomInfo();
        out << QStringLiteral("room=%1 %2 %3")
                   .arg(room.studyRoomId)
                   .arg(room.status, room.uiStatus);
    }
    if (core->isSelfStudent()) out << QStringLiteral("student");
    if (core->isSmallLesson()) out << QStringLiteral("smallClass");
    return out;
}

void BlackBoardFixture::resetSession() {
    CBlackBoardManager::instance()->deleteBlackBoard();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CKtVoCore* core = CKtVoCore::instance();
    core->m_courseInfo = CourseInfo();
    core->m_classroomExam = ClassroomExamInfo();
    setSelf(QStringLiteral("TEACHER"));
}

void BlackBoardFixture::setRECRoom() {
    CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    course.courseMark = 4;
    course.grindingScenario = 4;
}

void BlackBoardFixture::SetUp() {
    PageFixture::SetUp();
    resetSession();
}

void BlackBoardFixture::TearDown() {
    resetSession();
    PageFixture::TearDown();
}

QWidget* BlackBoardFixture::classroom() {
    QWidget* window = freshWindow();
    CKtVoCore::instance()->m_mainWindow = window;
    window->show();
    return window;
}

CBlackBoardManager::Window* BlackBoardFixture::openBoard(int seq, int page) {
    QWidget* window = m_window ? m_window.get() : classroom();
    CBlackBoardManager::instance()->showBlackBoard(seq, page, window);
    return CBlackBoardManager::instance()->blackBoard();
}

QList<OSSUploadInfo> pendingUploads() {
    CUploadThread* worker = CAliOSSUploadManager::instance()->uploadThread()->worker();
    QList<OSSUploadInfo> pending;
    QMetaObject::invokeMethod(
        worker, [&pending, worker] { pending = worker->pendingUploads(); },
        Qt::BlockingQueuedConnection);
    return pending;
}

void CoursewareFixture::SetUp() {
    PageFixture::SetUp();
    resetSession();
    // The page raises the learning-platform answer's end on the facade; the
    // session's own codes are not the page's.
    m_answerDone = QObject::connect(
        CSocketControl::instance(), &CSocketControl::sigSignalResponse,
        [this](SignalEventType code, const QString& text, int value, void* payload) {
            if (code != SignalEventType::ORX_DO_ANSWER_DONE) return;
            raised << QStringLiteral("sigSignalResponse|%1|%2|%3|%4")
                          .arg(static_cast<int>(code))
                          .arg(text)
                          .arg(value)
                          .arg(payload ? "payload" : "null");
        });
}

void CoursewareFixture::TearDown() {
    m_courseware = nullptr;
    // The players a page opened go with its case.
    CMediaPlayerManager::instance()->closeClassPlayers();
    CMediaPlayerManager::instance()->closeMicroVideo();
    PageFixture::TearDown();
    QObject::disconnect(m_answerDone);
    resetSession();
}

CCoursewareWidget* CoursewareFixture::makeCourseware(bool whiteboardChannel) {
    m_courseware = nullptr;
    QWidget* window = freshWindow();
    m_courseware = new CCoursewareWidget(640, 360, whiteboardChannel, window);
    m_courseware->move(20, 50);
    CCoursewareWidget* w = m_courseware;
    auto note = [this](const QString& text) { raised << text; };
    QObject::connect(w, &CCoursewareWidget::sigOrxPageNoGet,
                     [note](int n) { note(QStringLiteral("sigOrxPageNoGet|%1").arg(n)); });
    QObject::connect(w, &CCoursewareWidget::sigPptSwitchPage,
                     [note](int n) { note(QStringLiteral("sigPptSwitchPage|%1").arg(n)); });
    QObject::connect(w, &CCoursewareWidget::sigGetCurrentPalettMsg,
                     [note] { note(QStringLiteral("sigGetCurrentPalettMsg")); });
    QObject::connect(w, &CCoursewareWidget::sigLoadEnd,
                     [note](bool ok) { note(QStringLiteral("sigLoadEnd|%1").arg(ok)); });
    QObject::connect(w, &CCoursewareWidget::sigClassroomExamStatusChanged,
                     [note] { note(QStringLiteral("sigClassroomExamStatusChanged")); });
    QObject::connect(w, &CCoursewareWidget::sigClassroomExamAction,
                     [note](const QString& action, const QString& id) {
                         note(QStringLiteral("sigClassroomExamAction|%1|%2").arg(action, id));
                     });
    QObject::connect(w, &CCoursewareWidget::sigLoadDefaultCourse,
                     [note] { note(QStringLiteral("sigLoadDefaultCourse")); });
    QObject::connect(w, &CCoursewareWidget::sigSelfStudyRoomStatusChanged, [note](bool in) {
        note(QStringLiteral("sigSelfStudyRoomStatusChanged|%1").arg(in));
    });
    QObject::connect(w, &CCoursewareWidget::sigCloseAnswerRank,
                     [note] { note(QStringLiteral("sigCloseAnswerRank")); });
    QObject::connect(w, &CCoursewareWidget::sigTokenExpired,
                     [note] { note(QStringLiteral("sigTokenExpired")); });
    return m_courseware;
}

std::vector<std::string> receivedEvents(const KtVoSioTest::NodeServer& server, size_t from) {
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

bool waitReceivedEvent(const KtVoSioTest::NodeServer& server, const std::string& name, size_t from,
                       int ms) {
    return KtVoTest::waitFor(
        [&] {
            const auto records = server.records();
            for (size_t i = from; i < records.size(); ++i)
                if (records[i].ev() == "event" && records[i].str("name") == name) return true;
            return false;
        },
        ms);
}

void openPageSession(KtVoSioTest::NodeServer& server) {
    // What the session raises on its own is freed: nothing in these suites
    // takes it.
    QObject::connect(CSocketControl::instance(), &CSocketControl::sigSignalResponse,
                     [](SignalEventType code, const QString&, int, void* payload) {
                         deleteSignalPayload(code, payload);
                     });
    std::string error;
    ASSERT_TRUE(KtVoTest::openSession(server, KtVoSioTest::ServerOptions(), 4242, error)) << error;
}

void sendSentinel() {
    CSocketControl::instance()->whiteboardDataWhithCallback("sentinel", "[]", QString());
}

bool browserGone() {
    return KtVoTest::waitFor([] { return cef::uninitializeCef(); }, 30000);
}

void closePageSession(KtVoSioTest::NodeServer& server) {
    KtVoTest::closeSession(server);
    QObject::disconnect(CSocketControl::instance(), &CSocketControl::sigSignalResponse, nullptr,
                        nullptr);
}

}  // namespace WebPanelsTest
