#pragma once

// The process's image upload manager as the suites reach it: its credential
// request on the loopback, where nothing hands out credentials, so its jobs
// wait; and the jobs waiting, read on the upload thread.
#include "aliossuploadmanager.h"
#include "session/ktvocore.h"

#include <QList>
#include <QMetaObject>

namespace UploadQueueTest {

// The manager, made here when no case made it before: its credential request
// stays on the loopback.
inline CAliOSSUploadManager* manager() {
    static bool made = false;
    if (!made) {
        made = true;
        QString& api = CKtVoCore::instance()->m_appConfig.urls.apiUrl;
        if (!api.startsWith(QLatin1String("http://127.0.0.1:")))
            api = QStringLiteral("http://127.0.0.1:9/vo-api");
    }
    return CAliOSSUploadManager::instance();
}

inline QList<OSSUploadInfo> pendingUploads() {
    CUploadThread* worker = manager()->uploadThread()->worker();
    QList<OSSUploadInfo> pending;
    QMetaObject::invokeMethod(
        worker, [&pending, worker] { pending = worker->pendingUploads(); },
        Qt::BlockingQueuedConnection);
    return pending;
}

}  // namespace UploadQueueTest
