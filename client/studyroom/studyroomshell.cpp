// The interaction-scene screenshot and the start of the old-file clean-up.
#include "studyroomshell.h"

#include "aliossuploadmanager.h"
#include "recordfilehandle.h"
#include "session/ktvocore.h"
#include "voclientglobal.h"
#include "voclientshell.h"

#include <QDebug>
#include <QThread>
#include <QWidget>

namespace VoClientGlobal {

void uploadInteractSceneScreenshot(int sceneType, const QString& activityId) {
    QWidget* main = qobject_cast<QWidget*>(CKtVoCore::instance()->mainWindow());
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

void installInteractSceneUpload() { setInteractSceneUpload(&uploadInteractSceneScreenshot); }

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
