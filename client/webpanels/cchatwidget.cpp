#include "cchatwidget.h"

#include "core/csocketcontrol.h"
#include "cscreenshotmanager.h"
#include "cspecificredpackets.h"
#include "ipagesink.h"
#include "net/logredaction.h"
#include "session/ktvocore.h"
#include "tablemiccontroller.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QUuid>
#include <QVariantMap>

namespace {

constexpr const char* kOwner = "CChatWidget";

const QString kStageAndVoice = QStringLiteral("stuOnTableAndMic");
const QString kPicChatSwitch = QStringLiteral("stu_pic_chat_switch");
const QString kScreenshotDo = QStringLiteral("chatScreenShot_do");

// Chat events that change what the page shows but are no new message.
bool isHousekeeping(const QString& eventName) {
    static const QStringList kEvents{QStringLiteral("update_reputation"),
                                     QStringLiteral("remove_chat_message"),
                                     QStringLiteral("off_chat"),
                                     QStringLiteral("on_chat"),
                                     QStringLiteral("stu_pic_chat_switch"),
                                     QStringLiteral("refresh_virtual_commodity")};
    return kEvents.contains(eventName);
}

}  // namespace

CChatWidget::CChatWidget(int width, int height, bool socketEnabled, QWidget* parent)
    : CChatWidget(width, height, socketEnabled, QString(), parent) {}

CChatWidget::CChatWidget(int width, int height, bool socketEnabled, const QString& url,
                         QWidget* parent)
    : QWidget(parent), m_socketEnabled(socketEnabled) {
    initWebView(width, height, url);
}

// No acknowledgement or event may reach a page that is going.
CChatWidget::~CChatWidget() {
    disconnect();
    if (m_webView) QObject::disconnect(m_webView, nullptr, this, nullptr);
    if (m_socketEnabled) {
        QObject::disconnect(CSocketControl::instance(), nullptr, this, nullptr);
        QObject::disconnect(CScreenShotManager::instance(), nullptr, this, nullptr);
    }
}

void CChatWidget::initWebView(int width, int height, const QString& url) {
    // Sized, not fixed: the classroom places the panel in its right column.
    resize(width, height);
    CKtVoWebViewConfig config;
    config.holdCoverUntilShown = true;
    m_webView = createPageSink(url, this, config);
    m_webView->view()->setGeometry(0, 0, width, height);

    PageBridge::connectPage(m_webView.data(), this);

    if (m_socketEnabled) {
        // Direct: the facade raises these on this thread, in the order the
        // server's messages came, with the session state they announce.
        CSocketControl* socket = CSocketControl::instance();
        CScreenShotManager* shots = CScreenShotManager::instance();
        connect(socket, &CSocketControl::sigChatMessageAck, this,
                &CChatWidget::onReceivedChatMessageAck);
        connect(socket, &CSocketControl::sigChatMessageEvent, this,
                &CChatWidget::onReceivedChatMessageEvent);
        connect(shots, &CScreenShotManager::sigStartScreenshot, this,
                &CChatWidget::onStartScreenshot);
        connect(shots, &CScreenShotManager::sigScreenshotFinished, this,
                &CChatWidget::onUploadImageFinished);
        connect(socket, &CSocketControl::sigScreenshot, this, &CChatWidget::onScreenshot);
        connect(this, &CChatWidget::sigReceivedUserSendRedPacketMessage, this,
                &CChatWidget::onReceivedUserSendRedPacketMessage);
        connect(socket, &CSocketControl::sigUserConnectStatusEvent, this,
                &CChatWidget::onUserConnectStatusEvent);
        connect(socket, &CSocketControl::sigUserCurrentStatusChanged, this,
                &CChatWidget::sendOnTableAndMicToJs);
    }

    m_webView->view()->show();
    updateTheme();
}

const std::vector<PageBridge::Action<CChatWidget>>& CChatWidget::pageActions() {
    using PageBridge::Duty;
    using PageBridge::Value;
    constexpr Qt::CaseSensitivity exact = Qt::CaseSensitive;
    // clang-format off
    static const std::vector<PageBridge::Action<CChatWidget>> kActions = {
        {"onLoadSuccess", exact, {}, Duty::LoginInfo, nullptr},
        {"track", exact, {}, Duty::Track, nullptr},
        {"chatScreenShot", exact, {{"showAulin", Value::Flag}, {"role", Value::Text}},
         Duty::None, &CChatWidget::onChatScreenShot},
        {"previewImage", exact, {{"imgUrl", Value::Text}},
         Duty::None, &CChatWidget::onPreviewImage},
        {"reSendImage", exact, {{"id", Value::Text}, {"imageUrl", Value::Text}},
         Duty::None, &CChatWidget::onReSendImage},
        {"toastMsg", exact, {}, Duty::Toast, nullptr},
        {"showUpdateTipsinClass", exact, {}, Duty::None, &CChatWidget::onShowUpdateTips},
        {"userPraise", exact, {{"id", Value::Text}}, Duty::None, &CChatWidget::onUserPraise},
        {"userSendRedPacket", exact,
         {{"id", Value::Text}, {"userName", Value::Text}, {"posX", Value::Number},
          {"posY", Value::Number}},
         Duty::None, &CChatWidget::onUserSendRedPacket},
        {"stuOnTable", exact, {{"id", Value::Text}, {"onTable", Value::Flag}},
         Duty::None, &CChatWidget::onStuOnTable},
        {"stuOnMic", exact, {{"id", Value::Text}, {"onMic", Value::Flag}},
         Duty::None, &CChatWidget::onStuOnMic},
        {"showEmojiPanel", exact, {}, Duty::None, &CChatWidget::onShowEmojiPanel},
        // "ALL" carries no user.
        {"offChatAck", exact, {{"type", Value::Text}, {"userId", Value::Text, true}},
         Duty::None, &CChatWidget::onOffChatAck},
        {"onChatAck", exact, {{"type", Value::Text}, {"userId", Value::Text, true}},
         Duty::None, &CChatWidget::onOnChatAck},
    };
    // clang-format on
    return kActions;
}

// ---- Operations ---------------------------------------------------------------

void CChatWidget::loadUrl(const QString& url) {
    if (m_webView) m_webView->loadUrl(url);
}

void CChatWidget::setLoaded() {}

void CChatWidget::releaseWebView() {
    if (m_webView) m_webView->releaseWebView();
}

void CChatWidget::fitWebViewToSize() {
    if (m_webView) m_webView->view()->setGeometry(0, 0, width(), height());
    PageBridge::logPlace(this, "chat");
}

void CChatWidget::onBtRefreshClicked() {
    if (m_webView) m_webView->reload();
}

void CChatWidget::updateTheme() {
    if (!m_webView) return;
    m_webView->appThemeColorChanged();
    QVariantMap theme;
    VoClientGlobal::getThemeInfo(theme);
    if (!theme.isEmpty()) PageBridge::push(m_webView, theme.firstKey(), PageBridge::toJson(theme));
}

void CChatWidget::sendLessonStateToJs() {
    if (!m_webView) return;
    const CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    PageBridge::push(
        m_webView, QStringLiteral("lessonStateChange"),
        PageBridge::toJson({{QStringLiteral("lesson_progress"), course.progress},
                            {QStringLiteral("lesson_real_stage"), course.realmStage}}));
}

void CChatWidget::sendChatTabActiveToJs() {
    if (!m_webView) return;
    PageBridge::push(m_webView, QStringLiteral("chatTabActive"),
                     PageBridge::toJson({{QStringLiteral("chat"), QStringLiteral("message")}}));
}

void CChatWidget::sendOnTableAndMicToJs(bool asCallback, const QString& msgUuid) {
    if (!m_webView) return;
    const StuStatusStatistics status = CKtVoCore::instance()->m_courseInfo.stuStatus;
    const QString lists = PageBridge::toJson({{QStringLiteral("onTable"), status.onTableUserIds},
                                              {QStringLiteral("onMic"), status.rtVoiceUserIds}});
    if (asCallback)
        m_webView->sendMessageToJsWithCallback(PageBridge::kSocket, kStageAndVoice, lists, msgUuid);
    else
        PageBridge::push(m_webView, QStringLiteral("updateStuOnTableAndMic"), lists);
}

// ---- The page's messages --------------------------------------------------------

void CChatWidget::onReceivedWebViewMessage(const QString& method, const QString& action,
                                           const QString& data) {
    if (method == PageBridge::kToQt) {
        PageBridge::runAction(*this, pageActions(), kOwner, m_webView, action, data);
    } else if (method == PageBridge::kSocket) {
        if (!m_socketEnabled || !PageBridge::acceptRelay(kOwner, action, data)) return;
        CSocketControl::instance()->chatMessageWhithCallback(action, data, QString());
    } else {
        PageBridge::reject(kOwner, action, QStringLiteral("no such method: ") + method.left(200),
                           data);
    }
}

void CChatWidget::onReceivedWebViewMessageWithCallback(const QString& method, const QString& action,
                                                       const QString& data, const QString& msgUuid,
                                                       const int&) {
    if (method != PageBridge::kSocket) {
        PageBridge::reject(kOwner, action,
                           QStringLiteral("no such method with a callback: ") + method.left(200),
                           data);
        return;
    }
    if (action == kStageAndVoice) {
        sendOnTableAndMicToJs(true, msgUuid);
        return;
    }
    if (!PageBridge::acceptRelay(kOwner, action, data)) return;
    if (action == kPicChatSwitch)
        CScreenShotManager::instance()->recordPicChatSwitch(data, msgUuid);
    PageBridge::rememberCallbackAction(m_callbackActions, action);
    if (m_socketEnabled)
        CSocketControl::instance()->chatMessageWhithCallback(action, data, msgUuid);
}

void CChatWidget::onLoadEnd(bool bOK) {
    qInfo() << "CChatWidget::onLoadEnd-" << bOK;
    // Qt's own scaling already sizes the page.
    if (m_webView && bOK && !VoClientGlobal::useQtScale())
        m_webView->setZoomFactor(VoClientGlobal::dpiScale());
}

void CChatWidget::onChatScreenShot(const Data& data) {
    CScreenShotManager* shots = CScreenShotManager::instance();
    const bool showAulin = data.flag("showAulin");
    shots->setScreenshotParams(data.text("role"), showAulin);
    if (showAulin) {
        CKtVoCore* core = CKtVoCore::instance();
        if (core->isSelfStudent()) {
            if (auto* main = qobject_cast<QWidget*>(core->mainWindow())) main->hide();
        } else {
            emit shots->sigScreenshotMin();
        }
    }
    shots->startScreenShot(1);
}

void CChatWidget::onPreviewImage(const Data& data) {
    const QString url = data.text("imgUrl");
    if (!url.isEmpty()) CScreenShotManager::instance()->showImageTool(url);
}

void CChatWidget::onReSendImage(const Data& data) {
    CScreenShotManager::instance()->resendImage(data.text("id"), data.text("imageUrl"));
}

void CChatWidget::onShowUpdateTips(const Data&) {
    emit sigReceivedCheckUpdateMessage();
}

void CChatWidget::onUserPraise(const Data& data) {
    emit sigReceivedUserPraiseMessage(data.text("id"));
}

void CChatWidget::onUserSendRedPacket(const Data& data) {
    emit sigReceivedUserSendRedPacketMessage(data.text("id"), data.text("userName"),
                                             QPoint(data.number("posX"), data.number("posY")));
}

void CChatWidget::onStuOnTable(const Data& data) {
    CTableMicController* control = CTableMicController::instance();
    if (data.flag("onTable"))
        control->userStepUp(VoClientGlobal::TABLE, data.text("id"), -1, QRect());
    else
        control->userStepDown(data.text("id"));
}

void CChatWidget::onStuOnMic(const Data& data) {
    CTableMicController* control = CTableMicController::instance();
    if (data.flag("onMic"))
        control->openRTVoice(data.text("id"), -1);
    else
        control->closeRTVoice(data.text("id"));
}

void CChatWidget::onShowEmojiPanel(const Data&) {
    emit sigReceivedShowEmojiPanel(true);
}

void CChatWidget::onOffChatAck(const Data& data) {
    prohibitChatAck(data, false);
}

void CChatWidget::onOnChatAck(const Data& data) {
    prohibitChatAck(data, true);
}

void CChatWidget::prohibitChatAck(const Data& data, bool on) {
    const bool all = data.text("type") == QLatin1String("ALL");
    const QString userId = all ? QString() : data.text("userId");
    // A switch for one user names the user; the classroom would mute nobody.
    if (!all && userId.isEmpty() && !data.raw().isEmpty()) {
        PageBridge::reject(kOwner, on ? QStringLiteral("onChatAck") : QStringLiteral("offChatAck"),
                           QStringLiteral("no user for a switch of one user"), data.raw());
        return;
    }
    emit sigReceivedProhibitChatAck(all, userId, on);
}

// ---- Signalling -----------------------------------------------------------------

void CChatWidget::onReceivedChatMessageAck(QString eventName, QString strJson, QString msgId) {
    if (eventName == kPicChatSwitch)
        CScreenShotManager::instance()->onPicChatSwitchAck(strJson, msgId);
    PageBridge::deliverAck(m_webView, m_callbackActions, eventName, strJson, msgId);
}

void CChatWidget::onReceivedChatMessageEvent(QString eventName, QString strJson) {
    PageBridge::push(m_webView, eventName, strJson);
    if (!isHousekeeping(eventName)) emit sigReceivedChatMessage();
}

void CChatWidget::onUserConnectStatusEvent(QString eventName, QString json) {
    if (m_webView) PageBridge::push(m_webView, eventName, json);
}

void CChatWidget::onStartScreenshot(QString filePath, int width, int height) {
    ScreenshotImageInfo info;
    info.imageId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    info.localPath = filePath;
    info.width = width;
    info.height = height;
    CKtVoCore::instance()->m_screenshotImages.append(info);
    const QString json = PageBridge::toJson(
        {{QStringLiteral("name"), kScreenshotDo},
         {QStringLiteral("data"), QVariantMap{{QStringLiteral("id"), info.imageId}}}});
    qInfo().noquote() << "==onStartScreenshot=do" << json << info.imageId;
    PageBridge::push(m_webView, kScreenshotDo, json);
}

void CChatWidget::onUploadImageFinished(QString message, QString id) {
    qInfo().noquote() << "==onUploadImageFinished=send to socket"
                      << KtVoCore::redactAccessToken(message);
    CSocketControl::instance()->chatScreenshotWhithCallback(QStringLiteral("chat_message"), message,
                                                            id);
}

void CChatWidget::onScreenshot(const QString& eventName, const QString& strJson) {
    qInfo().noquote() << "==onScreenshot :" << eventName << KtVoCore::redactAccessToken(strJson);
    PageBridge::push(m_webView, eventName, strJson);
}

void CChatWidget::onReceivedUserSendRedPacketMessage(QString uid, QString userName,
                                                     QPoint chatPos) {
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    CSpecificRedPackets::showPopup(this, uid, userName, topLeft + chatPos, QRect(topLeft, size()));
}
