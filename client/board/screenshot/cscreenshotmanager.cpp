/*
 * Takes a chat picture from the capture overlay to a finished chat message. The overlay's close
 * leads to a saved PNG and a queued upload; the finished upload is matched by its local path to a
 * record in CKtVoCore's picture list, which receives the address. A student's picture then waits
 * under its request id for the check reply, while other users' pictures go straight to the signal
 * with the message text. The same object keeps the picture viewer alive and holds teacher switches
 * until they are acknowledged.
 */
#include "cscreenshotmanager.h"

#include "aliossuploadmanager.h"
#include "aulinbasewindow.h"
#include "ckscreenshot.h"
#include "core/csocketcontrol.h"
#include "imagetool.h"
#include "api/ktnetworkrequest.h"
#include "net/logredaction.h"
#include "session/ktvocore.h"
#include "toastmessage.h"
#include "voclientglobal.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

namespace {
// Entry in the user's INI file, read by the constructor and written by setScreenshotDir; both have
// to use the same key or a chosen folder is forgotten at the next start.
const char kDirKey[] = "user_data/screen_shot_dir";
constexpr int kToastMs = 3000;
constexpr int kRestoreDelayMs = 30;

void toast(const QString& text, int type) {
    CToastMessage::showToast(text, type, CScreenShotManager::classroomWindow(), kToastMs);
}

// A scan reply is a JSON object whose "code" is the service's code text.
bool isScanReply(const QByteArray& body) {
    // Malformed text yields a null document, so the isObject test turns away broken JSON as well
    // as arrays.
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject()) return false;
    const QJsonValue code = doc.object().value(QLatin1String("code"));
    bool ok = false;
    // toString gives an empty string for a value that is not a string, so {"code":0} fails here,
    // {"code":"0"} passes and {"code":"abc"} fails.
    code.toString().toInt(&ok);
    return code.isString() && ok;
}

// A function-local static exists from the first call on, whatever the order of static
// initialisation. The reference lets setOverlayFactory replace the stored function in place.
CScreenShotManager::OverlayFactory& overlayFactory() {
    static CScreenShotManager::OverlayFactory factory;
    return factory;
}

// Also used to put one object inside another as a string value, which the receiver has to parse a
// second time.
QString compact(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}
}  // namespace

// The cast gives null both for a missing main window and for one that is not a widget, so callers
// must be ready for null.
QWidget* CScreenShotManager::classroomWindow() {
    return qobject_cast<QWidget*>(CKtVoCore::instance()->mainWindow());
}

// The first call builds the object, and the constructor asks CKtVoCore for the user's INI path, so
// that path has to be settled before anyone calls this.
CScreenShotManager* CScreenShotManager::instance() {
    static CScreenShotManager manager;
    return &manager;
}

CScreenShotManager::CScreenShotManager() {
    QSettings user(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    m_screenshotDir = user.value(QLatin1String(kDirKey)).toString();
    // A missing entry and an empty one are treated alike: the desktop folder is used and written
    // back, so the next start finds a value.
    if (m_screenshotDir.isEmpty()) {
        m_screenshotDir = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        user.setValue(QLatin1String(kDirKey), m_screenshotDir);
    }
    m_restoreTimer = new QTimer(this);
    // Starting a running timer restarts it, so several maximise events in quick succession end in
    // one restore.
    m_restoreTimer->setSingleShot(true);
    m_restoreTimer->setInterval(kRestoreDelayMs);
    connect(m_restoreTimer, &QTimer::timeout, this, &CScreenShotManager::onRestoreImageTool);
    // This connection is made only here, so the socket control must exist at the first instance()
    // call for the switch signal to arrive.
    if (CSocketControl* socket = CSocketControl::instance())
        connect(socket, &CSocketControl::sigStuPicChatSwitch, this,
                &CScreenShotManager::onPicChatSwitch);
}

// Takes effect when the next overlay is made; one that is already open stays as it is.
void CScreenShotManager::setOverlayFactory(OverlayFactory factory) {
    overlayFactory() = std::move(factory);
}

// Both values hold until the next call. The flag is read when the overlay closes, the role when
// the message text is built, so a resend carries the role in force at that moment.
void CScreenShotManager::setScreenshotParams(const QString& role, bool showAulin) {
    m_target = role;
    m_showAulin = showAulin;
}

void CScreenShotManager::setScreenshotDir(const QString& dir) {
    m_screenshotDir = dir;
    QSettings user(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    user.setValue(QLatin1String(kDirKey), dir);
}

void CScreenShotManager::startScreenShot(int mode) {
    if (mode != 1 && mode != 2) {
        qInfo().noquote() << "CScreenShotManager::startScreenShot: mode" << mode << "ignored";
        return;
    }
    // An overlay that is still open is reused and merely raised, so there is one capture and one
    // sig_close connection at a time.
    if (!m_overlay) {
        const OverlayFactory& factory = overlayFactory();
        // An empty std::function tests false and selects the default overlay. Either way the
        // manager owns the result and disposes of it in onDealScreenShot.
        m_overlay = factory ? factory() : new CKTScreenShot(nullptr);
        connect(m_overlay, &CKTScreenShot::sig_close, this, &CScreenShotManager::onDealScreenShot);
        qInfo().noquote() << "CScreenShotManager: the capture overlay opens";
    }
    m_overlay->raise();
    m_overlay->show();
    m_overlay->activateWindow();
}

// Ends a capture for every close code. Only code 0 saves and uploads; a refusal, a null picture or
// a failed save still runs on to the overlay's disposal at the end.
void CScreenShotManager::onDealScreenShot(int code) {
    // A second close signal that arrives before the deferred deletion finds the pointer null and
    // does nothing.
    if (!m_overlay) return;
    if (m_showAulin) {
        if (auto* window = qobject_cast<CAulinBaseWindow*>(classroomWindow())) {
            if (CKtVoCore::instance()->isSelfStudent()) window->show();
            else window->showMaximized();
        }
    }
    QString path;
    if (code == 0) {
        // Asked at confirmation and not at the start, so a switch that arrives during the capture
        // still counts.
        if (!m_picturesAllowed) {
            toast(tr("can't send pictures"), CToastMessage::WARNING);
        } else {
            // Must be fetched while the overlay exists, since the overlay holds the grabbed
            // desktop.
            const QPixmap picture = m_overlay->getCapturePix();
            if (picture.isNull()) {
                qWarning().noquote() << "screen shot get capture failed";
            } else {
                m_lastWidth = picture.width();
                m_lastHeight = picture.height();
                // Without an am/pm marker hh runs from 00 to 23, so the names sort by time. The
                // path is also the key by which the finished upload finds its record.
                path = VoClientGlobal::grabWindowDir() + QLatin1Char('/') +
                       QDateTime::currentDateTime().toString(
                           QStringLiteral("yyyy_MM_dd_hh_mm_ss")) +
                       QStringLiteral(".png");
                if (!picture.save(path)) {
                    qWarning().noquote() << "screen shot save failed" << path;
                    // An empty path tells the block below that there is nothing to announce or
                    // upload.
                    path.clear();
                }
            }
        }
    }
    if (!path.isEmpty()) {
        // Emitted before the upload is queued, so a directly connected receiver can file the
        // record under this path before onOSSImageUploadFinished searches for it.
        emit sigStartScreenshot(path, m_lastWidth, m_lastHeight);
        CAliOSSUploadManager* uploads = CAliOSSUploadManager::instance();
        // Connecting at every capture would run the slot, and so send the message, once per
        // connection.
        if (!m_uploadConnected) {
            connect(uploads, &CAliOSSUploadManager::sigUploadFinished, this,
                    &CScreenShotManager::onOSSImageUploadFinished);
            m_uploadConnected = true;
        }
        OSSUploadInfo job;
        job.uploadType = OSSUploadInfo::UploadType_Screenshot;
        job.filePath = path;
        uploads->addUpload(job);
    }
    qInfo().noquote() << "CScreenShotManager: the capture overlay closes with" << code;
    // This slot runs inside the overlay's own signal, so deleting it at once would destroy the
    // sender under its running code. The pointer is cleared now, so the next start makes a new
    // overlay.
    m_overlay->deleteLater();
    m_overlay = nullptr;
}

void CScreenShotManager::onOSSImageUploadFinished(OSSUploadInfo info) {
    if (info.uploadType != OSSUploadInfo::UploadType_Screenshot) return;
    QList<ScreenshotImageInfo>& records = CKtVoCore::instance()->m_screenshotImages;
    auto it = std::find_if(records.begin(), records.end(), [&](const ScreenshotImageInfo& r) {
        return r.localPath == info.filePath;
    });
    if (it == records.end()) {
        qWarning().noquote() << "CScreenShotManager: an upload without a record:" << info.filePath;
        return;
    }
    // Written through the iterator into the shared list, where resendImage later compares this
    // address.
    it->imageUrl = info.url;
    if (CKtVoCore::instance()->isSelfStudent()) {
        if (info.url.isEmpty()) {
            // Nothing to check and nothing to send.
            qWarning().noquote() << "CScreenShotManager: the upload of" << info.filePath
                                 << "gave no address";
            return;
        }
        CKtNetworkRequest* network = CKtNetworkRequest::instance();
        if (!network) {
            qWarning().noquote() << "CScreenShotManager: no service requests, the picture is not checked";
            return;
        }
        int requestId = 0;
        // The old-style SLOT text leaves out const and &; Qt normalises both signatures, so it
        // matches the slot that takes const references.
        network->verifyImageCompliance(
            it->imageUrl, this,
            SLOT(onVerifyImageCompliance(KtVoCore::Request, KtVoCore::Response)), requestId);
        // Filed after the call returns, so the reply has to come later; one delivered inside the
        // call would find no entry and be dropped. The map keeps a copy, which later changes to
        // the list don't touch.
        m_pendingVerify.insert(requestId, *it);
        return;
    }
    // An empty address is not tested on this branch because sendChatPicture refuses it.
    sendChatPicture(it->imageUrl, it->imageId, it->width, it->height);
}

// Settles one waiting picture. Codes 0 and 1 send it, 10001 reports a rejection through the socket
// control, and any other code puts the service's message in a toast.
void CScreenShotManager::onVerifyImageCompliance(const KtVoCore::Request& request,
                                                 const KtVoCore::Response& response) {
    auto it = m_pendingVerify.find(request.id());
    if (it == m_pendingVerify.end()) return;
    // Copied before the erase, which makes the iterator invalid. Removing the entry at once means
    // a repeated reply for the same id is ignored.
    const ScreenshotImageInfo record = it.value();
    m_pendingVerify.erase(it);
    const QString body = QString::fromUtf8(response.raw());
    qInfo().noquote() << "verify image:" << body.left(500);
    QString error;
    if (body.isEmpty()) {
        error = response.code() == KtVoCore::Response::TransportError
                    ? QStringLiteral("发送失败，请检查网络")
                    : response.message();
    } else {
        // The test setting forces code 10001 for any body that is not empty, and skips the reply's
        // shape check as well.
        const bool testRejects = CKtVoCore::instance()->m_appConfig.testVerifyImageFailure;
        if (!testRejects && !isScanReply(response.raw())) {
            // A body we cannot read is never taken for a pass.
            qWarning().noquote() << "verify image: not a scan reply, the picture is not sent:"
                                 << record.imageId;
            return;
        }
        const int code = testRejects ? 10001 : response.code();
        if (code == 0 || code == 1) {
            sendChatPicture(record.imageUrl, record.imageId, record.width, record.height);
        } else if (code == 10001) {
            // Emits the socket control's own signal, so its listeners get the rejected record in
            // place of a chat message.
            if (CSocketControl* socket = CSocketControl::instance())
                emit socket->sigScreenshot(QStringLiteral("chatScreenShot_done"),
                                           rejectionJson(record));
        } else {
            error = response.message();
        }
    }
    // Still empty after a send or a rejection, so those two end without a toast.
    if (!error.isEmpty()) {
        qWarning().noquote() << "verify image failed:" << KtVoCore::redactAccessToken(request.url())
                             << error;
        toast(error, CToastMessage::FAILURE);
    }
}

// Describes the rejected picture as a chat entry with success and verify false. The role is fixed
// to the student's because only a student's picture is queued for the check.
QString CScreenShotManager::rejectionJson(const ScreenshotImageInfo& record) const {
    const KtUserInfo& self = CKtVoCore::instance()->m_loginInfo.selfUser;
    // Goes into data as JSON text, not as a nested object, and repeats the address and the size
    // given there.
    const QJsonObject special{
        {QStringLiteral("img_size"),
         QJsonObject{{QStringLiteral("height"), record.height},
                     {QStringLiteral("width"), record.width}}},
        {QStringLiteral("imageUrl"), record.imageUrl},
    };
    const QJsonObject data{
        {QStringLiteral("id"), record.imageId},
        {QStringLiteral("imageUrl"), record.imageUrl},
        {QStringLiteral("width"), record.width},
        {QStringLiteral("height"), record.height},
        {QStringLiteral("specialContent"), compact(special)},
        {QStringLiteral("username"), self.name},
        {QStringLiteral("userId"), self.userId},
        {QStringLiteral("tutorId"), self.tutorId},
        {QStringLiteral("role"), QStringLiteral("STUDENT")},
        {QStringLiteral("roleName"), QStringLiteral("学生")},
        {QStringLiteral("removed"), false},
        {QStringLiteral("success"), false},
        {QStringLiteral("verify"), false},
    };
    return compact(QJsonObject{{QStringLiteral("name"), QStringLiteral("chatScreenShot_done")},
                               {QStringLiteral("data"), data}});
}

// For address u, 800 by 600 and target ALL, the array holds an object with content, target ALL and
// type CHAT_SCREENSHOT, followed by the string ALL. content is itself JSON text:
// {"img_size":{"height":600,"width":800},"img_url":"u"}.
QString CScreenShotManager::chatPictureText(const QString& imageUrl, int width, int height,
                                            const QString& target) {
    const QJsonObject content{
        {QStringLiteral("img_url"), imageUrl},
        {QStringLiteral("img_size"),
         QJsonObject{{QStringLiteral("width"), width}, {QStringLiteral("height"), height}}},
    };
    const QJsonObject message{
        {QStringLiteral("content"), compact(content)},
        {QStringLiteral("target"), target},
        {QStringLiteral("type"), QStringLiteral("CHAT_SCREENSHOT")},
    };
    return QString::fromUtf8(
        QJsonDocument(QJsonArray{message, target}).toJson(QJsonDocument::Compact));
}

// The common last step of a direct send, a passed check and a resend. The id travels beside the
// text because the text doesn't contain it.
void CScreenShotManager::sendChatPicture(const QString& imageUrl, const QString& id, int width,
                                         int height) {
    if (imageUrl.isEmpty()) {
        qWarning().noquote() << "CScreenShotManager: no address for the picture" << id;
        return;
    }
    emit sigScreenshotFinished(chatPictureText(imageUrl, width, height, m_target), id);
}

void CScreenShotManager::resendImage(const QString& id, const QString& imageUrl) {
    for (const ScreenshotImageInfo& r : CKtVoCore::instance()->m_screenshotImages) {
        // Both must match. The return follows the send directly, so the loop never continues over
        // a list that a receiver of the signal may have changed.
        if (r.imageId == id && r.imageUrl == imageUrl) {
            sendChatPicture(r.imageUrl, r.imageId, r.width, r.height);
            return;
        }
    }
    qWarning().noquote() << "CScreenShotManager::resendImage: no picture" << id;
}

void CScreenShotManager::showImageTool(const QString& url) {
    // The QPointer turns null when the parent window destroys the viewer, so a new one is made in
    // that case too.
    if (!m_imageTool) m_imageTool = new ImageTool(classroomWindow());
    m_imageTool->loadImage(url);
    // This line runs at every call on the same viewer; the unique connection keeps the slot from
    // running several times per close.
    connect(m_imageTool.data(), &ImageTool::sigScreenshotClose, this,
            &CScreenShotManager::onScreenshotClose, Qt::UniqueConnection);
}

void CScreenShotManager::onPicChatSwitch(bool on) {
    // For anyone but a student the flag keeps its initial true, so the switch never blocks their
    // captures.
    if (CKtVoCore::instance()->isSelfStudent()) m_picturesAllowed = on;
}

// Expects text such as [{"stuPicChatSwitchOn":true}]; elements after the first are ignored.
// Nothing takes effect here, the value only waits under its message id.
void CScreenShotManager::recordPicChatSwitch(const QString& data, const QString& msgUuid) {
    const QJsonDocument doc = QJsonDocument::fromJson(data.toUtf8());
    const QJsonArray array = doc.array();
    if (!doc.isArray() || array.isEmpty() || !array.first().isObject() ||
        !array.first().toObject().contains(QLatin1String("stuPicChatSwitchOn"))) {
        qWarning().noquote() << "CScreenShotManager::recordPicChatSwitch: not a switch message:"
                             << data.left(200);
        return;
    }
    const QJsonValue on = array.first().toObject().value(QLatin1String("stuPicChatSwitchOn"));
    // toBool would quietly turn 1 or "true" into false, so such values are refused instead of
    // being read as off.
    if (!on.isBool()) {
        qWarning().noquote() << "CScreenShotManager::recordPicChatSwitch: the switch is no flag:"
                             << data.left(200);
        return;
    }
    // The time is that of the call, not of its acknowledgement, which lets onPicChatSwitchAck tell
    // an older switch from a newer one.
    m_pendingSwitches.insert(msgUuid, qMakePair(on.toBool(), QDateTime::currentMSecsSinceEpoch()));
}

void CScreenShotManager::onPicChatSwitchAck(const QString& strJson, const QString& msgId) {
    const QJsonDocument doc = QJsonDocument::fromJson(strJson.toUtf8());
    if (!doc.isObject()) {
        qWarning().noquote() << "CScreenShotManager::onPicChatSwitchAck: not a JSON object:"
                             << strJson.left(200);
        return;
    }
    auto it = m_pendingSwitches.find(msgId);
    if (it == m_pendingSwitches.end()) return;
    const QJsonValue successValue = doc.object().value(QLatin1String("success"));
    // Only a value of the wrong type is logged. A missing one passes silently, and both count as
    // false below.
    if (!successValue.isUndefined() && !successValue.isBool())
        qWarning().noquote() << "CScreenShotManager::onPicChatSwitchAck: \"success\" is no flag:"
                             << strJson.left(200);
    const bool success = successValue.toBool(false);
    const bool on = it.value().first;
    const qint64 sentMs = it.value().second;
    // Removed whether the call succeeded or not, so each recorded switch is answered once.
    m_pendingSwitches.erase(it);
    // Keeps late acknowledgements from announcing an outdated state. With switches recorded at
    // 1000 and 2000, an answer to the second sets the mark to 2000; the first one's later answer
    // fails 1000 > 2000 and shows nothing.
    if (success && sentMs > m_lastSwitchMs) {
        // The texts speak of the ban, not of the permission: on means pictures are allowed, so the
        // ban is turned off.
        toast(on ? tr("Turning off students cannot send pictures")
                 : tr("Turning on students cannot send pictures"),
              CToastMessage::NOTICE);
        m_lastSwitchMs = sentMs;
    }
}

// Deletes at once, so the viewer must not be running its own code; its delete signal is therefore
// connected as queued.
void CScreenShotManager::onDeleteImageTool() {
    if (m_imageTool) delete m_imageTool.data();
    m_imageTool = nullptr;
}

// Unlike the minimise slot below, this destroys the viewer, and its picture has to be loaded
// again.
void CScreenShotManager::onImageToolHide() { onDeleteImageTool(); }

// Hides the viewer but keeps its picture, zoom and turn for the restore.
void CScreenShotManager::onwindowMinToImageToolHide() {
    if (m_imageTool) m_imageTool->hideWindow();
}

void CScreenShotManager::onWindowMaxToImageToolShow() { m_restoreTimer->start(); }

void CScreenShotManager::onRestoreImageTool() {
    // The viewer may have been deleted during the timer's delay.
    if (m_imageTool) m_imageTool->showWindow();
}

void CScreenShotManager::onScreenshotClose() {
    if (m_imageTool) m_imageTool->hideWindow();
}

ImageTool* CScreenShotManager::imageTool() const { return m_imageTool.data(); }
