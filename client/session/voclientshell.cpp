// Page tips, request-failure toasts and the entry to the interaction-scene
// upload.
#include "voclientshell.h"

#include "globalmessagetipmanage.h"
#include "messagetip.h"
#include "session/ktvocore.h"
#include "toastmessage.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QWidget>

namespace VoClientGlobal {

namespace {

// Null when the session has no main window; callers have to allow for that.
QWidget* classroomMainWindow() {
    return qobject_cast<QWidget*>(CKtVoCore::instance()->mainWindow());
}

std::function<void(int, const QString&)>& interactSceneUpload() {
    static std::function<void(int, const QString&)> upload;
    return upload;
}

// Case is ignored, and an unknown or missing type counts as INFO.
int tipTypeOf(const QString& msgType) {
    if (msgType.compare(QLatin1String("Error"), Qt::CaseInsensitive) == 0) return CMessageTip::ERROR;
    if (msgType.compare(QLatin1String("Success"), Qt::CaseInsensitive) == 0) return CMessageTip::SUCCESS;
    if (msgType.compare(QLatin1String("Wrong"), Qt::CaseInsensitive) == 0) return CMessageTip::WRONG;
    return CMessageTip::INFO;
}

}  // namespace

void showWebToast(const QString& text) {
    QVariantMap request;
    if (!parseJsonObject(text, request)) return;
    const QString msgText = request.value(QStringLiteral("msgText")).toString();
    if (msgText.isEmpty()) return;
    const QString msgPos = request.value(QStringLiteral("msgPos")).toString();
    const int tipType = tipTypeOf(request.value(QStringLiteral("msgType")).toString());
    QWidget* main = classroomMainWindow();
    if (!main) return;

    const int h = main->height();
    CGlobalMessageTipManage* manager = CGlobalMessageTipManage::instance();
    CMessageTip* tip = nullptr;
    // The top position, kept for any msgPos other than Center or Bottom. In a window 800 high,
    // Center gives 800 / 2 - 15 = 385 and Bottom gives 800 - 75 = 725.
    int offset = 15;
    if (msgPos.compare(QLatin1String("Center"), Qt::CaseInsensitive) == 0) {
        // Centre tips are fetched through a different manager call than top and bottom ones, so
        // the position has to be known before the tip is requested.
        tip = manager->messageTip(main, tipType);
        offset = h / 2 - 15;
    } else {
        tip = manager->secondMessageTip(main, tipType);
        if (msgPos.compare(QLatin1String("Bottom"), Qt::CaseInsensitive) == 0) offset = h - 75;
    }
    if (!tip) return;
    tip->setTopOffset(offset);
    tip->showTip(msgText, main, true, tipType, QString());
}

void showRequestError(int code, const QString& message) {
    if (code == 0) return;
    QString text;
    // For these three codes the fixed text wins and `message` is ignored; any other nonzero code
    // shows `message` as it was passed.
    switch (code) {
    case 10000: text = QStringLiteral("请求失败，服务器错误"); break;
    case 10001: text = QStringLiteral("请求超时"); break;
    case 10002: text = QStringLiteral("请求失败，请检测网络"); break;
    default: text = message;
    }
    // Unlike showWebToast, this goes ahead without a classroom main window and then passes null
    // for it.
    CToastMessage::showToast(text, CToastMessage::FAILURE, classroomMainWindow(), 3000, QString());
}

void interactSceneScreenshotForWeixin(int sceneType, const QString& activityId) {
    // An empty std::function throws when called, so a request made before registration has to stop
    // here.
    if (!interactSceneUpload()) {
        qWarning() << "interactSceneScreenshotForWeixin: no upload registered";
        return;
    }
    interactSceneUpload()(sceneType, activityId);
}

void setInteractSceneUpload(std::function<void(int sceneType, const QString& activityId)> upload) {
    // The latest registration replaces the earlier one; passing an empty function returns the
    // entry to its log-only state.
    interactSceneUpload() = std::move(upload);
}

}  // namespace VoClientGlobal
