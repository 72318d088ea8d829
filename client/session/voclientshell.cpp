// Page tips, request-failure toasts, the interaction-scene screenshot and the
// start of the old-file clean-up.
#include "voclientshell.h"

#include "aliossuploadmanager.h"
#include "globalmessagetipmanage.h"
#include "messagetip.h"
#include "recordfilehandle.h"
#include "session/ktvocore.h"
#include "toastmessage.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QThread>
#include <QWidget>

namespace VoClientGlobal {

namespace {

QWidget* classroomMainWindow() {
    return qobject_cast<QWidget*>(CKtVoCore::instance()->mainWindow());
}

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
    int offset = 15;
    if (msgPos.compare(QLatin1String("Center"), Qt::CaseInsensitive) == 0) {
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
    switch (code) {
    case 10000: text = QStringLiteral("请求失败，服务器错误"); break;
    case 10001: text = QStringLiteral("请求超时"); break;
    case 10002: text = QStringLiteral("请求失败，请检测网络"); break;
    default: text = message;
    }
    CToastMessage::showToast(text, CToastMessage::FAILURE, classroomMainWindow(), 3000, QString());
}

void interactSceneScreenshotForWeixin(int sceneType, const QString& activityId) {
    QWidget* main = classroomMainWindow();
    if (!main) {
        qDebug() << "interactSceneScreenshotForWeixin mainWidget is null";
        return;
    }
    const QString path = grabWindowImage(main);
    if (path.isEmpty()) {
        qDebug() << "interactSceneScreenshotForWeixin grabWindowImage failed";
        return;
    }
    OSSUploadInfo info;
    info.uploadType = sceneType;
    info.filePath = path;
    info.activityId = activityId;
    CAliOSSUploadManager::instance()->addUpload(info);
}

void startRecordFileCleanup() {
    auto* thread = new QThread;
    auto* handle = new CRecordFileHandle(nullptr);
    handle->moveToThread(thread);
    QObject::connect(thread, &QThread::started, handle, &CRecordFileHandle::clean);
    // One pass: the thread ends once the clean-up is done and takes both
    // objects with it.
    QObject::connect(thread, &QThread::started, thread, &QThread::quit, Qt::DirectConnection);
    QObject::connect(thread, &QThread::finished, handle, &QObject::deleteLater);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::InheritPriority);
}

}  // namespace VoClientGlobal
