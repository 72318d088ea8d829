// The home page's messages: the plain channel, the callback channel and the
// window's answers.
#include "api/ktnetworkrequest.h"
#include "cmediaplayermanager.h"
#include "cuploadermanager.h"
#include "ktmessagebox.h"
#include "log/logexcerpt.h"
#include "log/voclientcore.h"
#include "net/logredaction.h"
#include "progressboard.h"
#include "session/ktvocore.h"
#include "uifeatures.h"
#include "voclientglobal.h"
#include "vowindow.h"
#include "vowindowjson.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace {

const QString kPlainMethod = QStringLiteral("sendMessageToQt");
// Used in both directions: it is the method expected on incoming callback messages and the one
// sendOnCallbackChannel answers with.
const QString kCallbackMethod = QStringLiteral("aulin_socket");
const QString kJsMethod = QStringLiteral("sendMessageToJs");

using VoWindowJson::compact;

QString indented(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

// The login data for the log: without the password and the token.
QString loginDataForLog(const QString& data) {
    // Text that is not a JSON object becomes an empty object here, so malformed login data is
    // logged as "{}" and its raw text stays out of the log.
    QJsonObject object = QJsonDocument::fromJson(data.toUtf8()).object();
    object.remove(QStringLiteral("password"));
    object.remove(QStringLiteral("accessToken"));
    return KtVoCore::logExcerpt(compact(object));
}

}  // namespace

// Callers cannot tell a malformed text from "{}": both give an empty map, whose lookups then read
// as an empty string, 0 or false. Where that difference matters, as in handleOpenPlayer, the text
// is parsed separately.
QVariantMap CVoWindow::parseJsonMap(const QString& data) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(data.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return QVariantMap();
    return doc.object().toVariantMap();
}

// Pushes a message on the plain channel. Without a page it is dropped, not queued.
void CVoWindow::sendToJs(const QString& action, const QString& data) {
    if (m_webView) m_webView->sendMessageToJs(kJsMethod, action, data);
}

// Answers with the callback id only for actions that onReceivedWebViewMessageWithCallback has
// recorded. After the page has asked "isUploading", an answer under that name carries the id; for
// an action not recorded, the id is dropped and the message goes out as a plain push.
void CVoWindow::sendOnCallbackChannel(const QString& action, const QString& data,
                                      const QString& callbackId) {
    if (!m_webView) return;
    if (m_callbackActions.contains(action))
        m_webView->sendMessageToJsWithCallback(kCallbackMethod, action, data, callbackId);
    else
        m_webView->sendMessageToJs(kCallbackMethod, action, data);
}

// Dispatches the plain channel by action name. Data is JSON for some actions and bare text for
// others, so each branch or handler parses its own. An unknown action does nothing beyond the log
// line.
void CVoWindow::onReceivedWebViewMessage(const QString& method, const QString& action,
                                         const QString& data) {
    // Everything here comes from the page: the log gets bounded excerpts.
    qInfo() << "receiveMessage:" << KtVoCore::logExcerpt(method) << KtVoCore::logExcerpt(action);
    // Login data holds the password and the token, so it is held back here; handleLogin logs a
    // copy without them.
    if (action != QLatin1String("loginSuccess")) qInfo().noquote() << KtVoCore::logExcerpt(data);
    // Tested after the logging, so messages for other methods still leave a trace.
    if (method != kPlainMethod) return;

    if (action == QLatin1String("onLoadSuccess")) {
        qInfo() << "onLoadSuccess::::";
        // The page asks for its state by reporting that it has loaded; sending earlier could reach
        // a page that is not yet listening.
        sendLoginInfo();
    } else if (action == QLatin1String("track")) {
        m_services.trackWebEvent(data);
    } else if (action == QLatin1String("loginSuccess")) {
        handleLogin(data);
    } else if (action == QLatin1String("close")) {
        onQuitApp();
    } else if (action == QLatin1String("minimize")) {
        showMinimized();
    } else if (action == QLatin1String("maximize")) {
        toggleMaximize();
    } else if (action == QLatin1String("onDragAreaMouseDown")) {
        onDragAreaMouseDown();
    } else if (action == QLatin1String("enterAulin")) {
        handleEnterAulin(data);
    } else if (action == QLatin1String("getOrxUrl")) {
    } else if (action == QLatin1String("refreshWeb")) {
        // The page's refresh request counts only while the server configuration switches it on.
        if (CKtVoCore::instance()->m_appConfig.serverConfig.getOpenWebOptimize() && m_webView)
            m_webView->reload();
    } else if (action == QLatin1String("logout")) {
        backToLoginPage();
        if (m_uploadBoard) m_uploadBoard->hide();
    } else if (action == QLatin1String("openUrlWithBrowser")) {
        handleOpenUrl(data);
    } else if (action == QLatin1String("openSetting")) {
        // "about" in any letter case opens the dialog through a signal. Other types go to the
        // system menu handler, including the empty string that a missing type or malformed data
        // gives.
        const QString type = parseJsonMap(data).value("type").toString();
        if (type.compare(QLatin1String("about"), Qt::CaseInsensitive) == 0)
            emit sigOpenAboutDialog();
        else
            Uifeatures::instance()->onHandleSysMenu(type, false);
    } else if (action == QLatin1String("replay")) {
        openReplay(data);
    } else if (action == QLatin1String("eyeshield")) {
        // Only the exact text "1" switches the mode on; "0", "true" and empty data all switch it
        // off.
        const bool on = data == QLatin1String("1");
        qInfo() << "eyeshield:" << KtVoCore::logExcerpt(data);
        CKtVoCore::instance()->setEyeProtectionMode(on);
    } else if (action == QLatin1String("openPlayer")) {
        handleOpenPlayer(data);
    } else if (action == QLatin1String("closePlayer")) {
        CMediaPlayerManager::instance()->closeToolPlayers();
    } else if (action == QLatin1String("confirm")) {
        handleConfirm(data);
    } else if (action == QLatin1String("uploadLessonId")) {
        handleUploadLessonId(data);
    } else if (action == QLatin1String("fileDownload")) {
        downloadFile(data);
    } else if (action == QLatin1String("dragrect")) {
    } else if (action == QLatin1String("formatDetect")) {
        formatDetect(data);
    }
}

// Handles requests that expect an answer tied to callbackId. The last argument is ignored.
void CVoWindow::onReceivedWebViewMessageWithCallback(const QString& method, const QString& action,
                                                     const QString& data, const QString& callbackId,
                                                     const int&) {
    qInfo().noquote() << "receiveMessage callback:" << KtVoCore::logExcerpt(method)
                      << KtVoCore::logExcerpt(action) << KtVoCore::logExcerpt(data);
    if (method != kCallbackMethod) return;
    if (action == QLatin1String("pingUrl")) {
        // pingUrl takes the callback id along itself and returns before the action is recorded
        // below. An empty address gets no ping and no answer from here.
        const QString url = parseJsonMap(data).value("url").toString();
        if (!url.isEmpty()) pingUrl(url, callbackId);
        return;
    }
    // Recorded before the work starts, because an answer may be sent from within the calls below,
    // and sendOnCallbackChannel would not yet know the action. The test keeps each name in the
    // list once.
    if (!m_callbackActions.contains(action)) m_callbackActions.append(action);
    if (action == QLatin1String("abnormalReplayLesson")) {
        CUploaderManager::instance()->doCheckAbnormalLesson(data, callbackId);
    } else if (action == QLatin1String("isUploading")) {
        // The board knows whether uploads are running. Without a board the answer is given at
        // once: not uploading.
        if (m_uploadBoard)
            m_uploadBoard->reportIsUploading(callbackId);
        else
            onReportIsUploading(QString(), false, callbackId);
    }
}

void CVoWindow::sendLoginInfo() {
    sendToJs(QStringLiteral("loginInfo"), VoClientGlobal::loginInfoJson(m_maximized, m_loginPage));
}

// Takes over the login from the page: fills the shared login state, saves it, asks for the user's
// configuration and schedules the home page. The fields come first because saving and the role
// checks further down work on that state.
void CVoWindow::handleLogin(const QString& data) {
    qInfo().noquote() << "loginSuccess:" << loginDataForLog(data);
    const QVariantMap map = parseJsonMap(data);
    // The message has two levels: the token, password, mobile and cachePwd are at the top, the
    // user's own fields in the nested "data" object. If that object is missing, the user fields
    // become empty strings and the login still goes on.
    const QVariantMap user = map.value("data").toMap();
    CKtVoCore* core = CKtVoCore::instance();
    LoginInfo& login = core->m_loginInfo;
    login.accessToken = map.value("accessToken").toString();
    login.selfUser.userId = user.value("uid").toString();
    login.uuid = login.selfUser.userId;
    login.selfUser.name = user.value("nickname").toString();
    login.selfUser.role = user.value("userType").toString();
    login.selfUser.roleName = user.value("roleName").toString();
    // Keeps the whole message as received, password and token included, so it needs the same care
    // in logs as those fields.
    login.selfUser.clientRoleText = data;
    login.rememberPassword = map.value("cachePwd").toBool();
    login.mobile = map.value("mobile").toString();
    login.accountNumber = user.value("accountNumber").toString();
    login.password = map.value("password").toString();

    track(QStringLiteral("lgi"));
    core->saveUserLoginData();

    CKtNetworkRequest* api = CKtNetworkRequest::instance();
    if (api) {
        // The reply arrives later in onGetOSSUserCustomConfigFinished. Nothing below waits for it,
        // so the home page may load before the configuration is applied.
        api->getOSSUserCustomConfig(this, SLOT(onGetOSSUserCustomConfigFinished()));
        if (core->isSelfTeacher() || core->isSelfTutor()) api->queryCommonTeacherProperties();
    } else {
        // Without the service the local override still has the last word.
        qWarning() << "CVoWindow: no service API, custom configuration not asked";
        applyCustomConfig(false, QByteArray());
    }
    m_draggable = false;
    // The delay lets this handler return to the page before the page is replaced. With the window
    // as context, the timer does nothing if the window is gone by then.
    QTimer::singleShot(500, this, &CVoWindow::navigateToHomePage);
    if (api) api->pushDeviceInfo(DeviceInfo(), DeviceInfo(), DeviceInfo());
}

// Copies the lesson's parameters into the shared course state, then prepares the recorder and
// decides on the device check. sigEnterAulin is not emitted here but at the end of that decision,
// possibly after the user has answered a prompt.
void CVoWindow::handleEnterAulin(const QString& data) {
    const QVariantMap map = parseJsonMap(data);
    CKtVoCore* core = CKtVoCore::instance();
    CourseInfo& course = core->m_courseInfo;
    // Passing through unsigned keeps the 32 bits of a large id: 3000000000 is stored as
    // -1294967296.
    course.classId = int(map.value("classId").toUInt());
    course.lessonId = map.value("lessonId").toInt();
    course.prodId = map.value("prodId").toString();
    course.lessonName = map.value("lessonName").toString();
    course.enterParams = data;
    course.aiLessonNeedUpload = map.value("aiLessonNeedUpload").toBool();
    course.playType = map.value("playType").toInt();
    course.classType = map.value("classType").toInt();
    course.courseMark = map.value("courseMark").toInt();
    course.grindingScenario = map.value("grindingScenario").toInt();
    course.isGrindingScenario = map.value("isGrindingScenario").toBool();
    // Both stages are reset on each entry, so that the state of an earlier lesson does not carry
    // over.
    course.progress = QStringLiteral("PRE_LESSON");
    course.realmStage = QStringLiteral("LESSON_NOT_START");

    // The role changes before the isSelfStudent tests here and in writeClassRecordConfig. Nothing
    // in this method puts it back.
    if (course.isGrindingScenario) core->m_loginInfo.selfUser.role = QStringLiteral("TEACHER");
    if (m_uploadBoard) {
        m_uploadBoard->hide();
        CUploaderManager::instance()->onUploadBoardResumeUpload();
    }
    if (core->isSelfStudent() && !core->isAiLesson()) {
        // The answer comes later and does not hold up the entry. The slot is matched by its text
        // at run time, so renaming it or changing its arguments still compiles but breaks the
        // connection.
        if (CKtNetworkRequest* api = CKtNetworkRequest::instance())
            api->getSkinInfo(this,
                             SLOT(onCheckSkinPermission(KtVoCore::Request, KtVoCore::Response)));
    }
    qInfo() << "CKtVoCore: " << course.classId;
    VoClientGlobal::saveDumpInfo();
    VoClientCore::startLogsReport();
    track(QStringLiteral("isAiRecord"),
          {{QStringLiteral("isAiRecord"), course.aiLessonNeedUpload
                                              ? QStringLiteral("isAiRecord = yes")
                                              : QStringLiteral("isAiRecord = no")}});
    // Must come before the device check, which may emit sigEnterAulin at once: the recorder's file
    // has to be ready by then.
    writeClassRecordConfig();
    checkDeviceBeforeEnter();
}

void CVoWindow::handleOpenUrl(const QString& data) {
    // Empty data is the page's own no-op, not worth a line.
    if (data.isEmpty()) return;
    // Data is the address itself here, not JSON. The browser is passed in as a service so that
    // tests can catch the call.
    VoClientGlobal::openPageUrlWithBrowser(data, m_services.openBrowser);
}

void CVoWindow::handleOpenPlayer(const QString& data) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(data.toUtf8(), &error);
    // Stops on text that is not a JSON object, while an empty object goes on with empty fields.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return;
    const QVariantMap map = doc.object().toVariantMap();
    MediaInfo media;
    media.mediaId = map.value("mediaId").toString();
    media.mediaUrl = map.value("mediaUrl").toString();
    // The query part is cut off: "clip.mp4?sign=1" becomes "clip.mp4". An address without "?"
    // stays whole.
    const int query = media.mediaUrl.indexOf('?');
    if (query >= 0) media.mediaUrl = media.mediaUrl.left(query);
    media.mediaName = map.value("mediaName").toString();
    // The page reports positions in its own units: posx 100 at a scale of 1.5 becomes 150 before
    // bounding.
    const double scale = m_services.dpiScale();
    // The page's numbers may be anything: the point stays in range.
    const QPoint pagePoint(VoClientGlobal::boundedPixels(map.value("posx").toDouble() * scale),
                           VoClientGlobal::boundedPixels(map.value("posy").toDouble() * scale));
    // The window's rectangle in screen coordinates. Both players get it, but only the one without
    // a mask also gets the page's point.
    const QRect area(mapToGlobal(QPoint(0, 0)), size());
    if (map.value("mask").toBool())
        CMediaPlayerManager::instance()->openToolMedia(media, area, this);
    else
        CMediaPlayerManager::instance()->openHomeMedia(media, pagePoint, area, this);
}

// Shows the page's question without blocking. The uuid is the page's key for matching the answer,
// so a request without it, or without a text, is ignored and gets no reply.
void CVoWindow::handleConfirm(const QString& data) {
    const QVariantMap map = parseJsonMap(data);
    const QString content = map.value("content").toString();
    const QString uuid = map.value("uuid").toString();
    if (content.isEmpty() || uuid.isEmpty()) return;
    auto* box = new CKtMessageBox(this, true, 0);
    box->setObjectName("pageConfirmBox");
    box->setContent(content);
    // The uuid travels on the box itself, so several boxes can be open at once and each answers
    // for its own question.
    box->setProperty("uuid", uuid);
    // Closing the box counts as cancelling, so the page gets an answer on this path too.
    connect(box, &KtBaseMsgBox::sigCloseClicked, this, &CVoWindow::onWebviewCancel);
    connect(box, &KtBaseMsgBox::sigBtLeftClicked, this, &CVoWindow::onWebviewCancel);
    connect(box, &KtBaseMsgBox::sigBtRightClicked, this, &CVoWindow::onWebviewConfirm);
    box->show();
}

void CVoWindow::onWebviewConfirm() {
    // sender() tells which box was clicked, so this slot has to be reached through a box's signal;
    // a direct call finds no box and sends nothing.
    auto* box = qobject_cast<CKtMessageBox*>(sender());
    if (box) replyConfirm(box->property("uuid").toString(), true);
}

void CVoWindow::onWebviewCancel() {
    auto* box = qobject_cast<CKtMessageBox*>(sender());
    if (box) replyConfirm(box->property("uuid").toString(), false);
}

void CVoWindow::replyConfirm(const QString& uuid, bool ok) {
    // The page receives the uuid it sent and a boolean, for example uuid "a1" with ok true.
    sendToJs(QStringLiteral("confirm"), indented(QJsonObject{{"uuid", uuid}, {"ok", ok}}));
}

// Adds a row to the upload board through the same addUploadRow as other callers, the last argument
// being its log text. Fields missing from the message are passed on as empty strings.
void CVoWindow::handleUploadLessonId(const QString& data) {
    const QVariantMap map = parseJsonMap(data);
    addUploadRow(map.value("id").toString(), map.value("type").toString(),
                 map.value("lessonName").toString(), "== checkLessonIdExist exist");
}
