#include "uploadpixmaptask.h"

#include "api/ktnetworkrequest.h"
#include "log/logexcerpt.h"
#include "net/logredaction.h"
#include "session/ktvocore.h"
#include "shellutils.h"
#include "toastmessage.h"
#include "uifeatures.h"

#include <QDebug>
#include <QJsonValue>
#include <QWidget>

void UploadPixmapTask::install() {
    Uifeatures::setWorkOrderScreenshotUpload([](const QPixmap& picture) {
        auto* task = new UploadPixmapTask(picture, nullptr);
        task->start();
    });
}

UploadPixmapTask::UploadPixmapTask(const QPixmap& pixmap, QObject* parent)
    : KtVoCore::Task(0, true, 0, parent), m_pixmap(pixmap) {}

void UploadPixmapTask::run() {
    const QString base64 = pixmapToBase64Png(m_pixmap);
    if (base64.isEmpty()) {
        qWarning().noquote() << "UploadPixmapTask::startImpl" << " base64 data is null.";
        emit failed(0, QStringLiteral("base64 data is null"));
        return;
    }
    CKtNetworkRequest* network = CKtNetworkRequest::instance();
    if (!network) {
        qWarning().noquote() << "UploadPixmapTask::startImpl: no service requests yet";
        emit failed(0, QStringLiteral("no service requests"));
        return;
    }
    network->uploadScreenShot(
        QStringLiteral("data:image/png;base64,") + base64, this,
        SLOT(uploadScreenShotFinished(KtVoCore::Request, KtVoCore::Response)));
}

void UploadPixmapTask::uploadScreenShotFinished(const KtVoCore::Request& request,
                                                const KtVoCore::Response& response) {
    const QString url = KtVoCore::redactAccessToken(request.url());
    if (response.code() == KtVoCore::Response::Timeout) {
        qWarning().noquote() << "UploadPixmapTask::uploadScreenShotFinished" << url
                             << "error : 请求超时";
        CToastMessage::showToast(tr("failed to upload screenshot(request timeout)"),
                                 CToastMessage::FAILURE,
                                 qobject_cast<QWidget*>(CKtVoCore::instance()->mainWindow()),
                                 3000);
    } else if (response.code() != 0) {
        qWarning().noquote() << "UploadPixmapTask::uploadScreenShotFinished" << url
                             << "error : " << KtVoCore::logExcerpt(response.message());
    }
    if (response.code() != 0) {
        emit failed(response.code(), response.message());
        return;
    }
    const QJsonValue data = response.data();
    CKtNetworkRequest* network = CKtNetworkRequest::instance();
    if (network && data.isString() && !data.toString().isEmpty())
        network->saveScreenShot(data.toString());
    else
        qWarning().noquote() << "UploadPixmapTask::uploadScreenShotFinished: no saved address";
    emit finished();
}
