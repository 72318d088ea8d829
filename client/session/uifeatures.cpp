#include "uifeatures.h"

#include "api/ktnetworkrequest.h"
#include "aulinbasewindow.h"
#include "cktagoracontrol.h"
#include "cmediaplayermanager.h"
#include "devicecheckforms.h"
#include "screenshot.h"
#include "session/ktvocore.h"
#include "trackreporter.h"
#include "uploadpixmaptask.h"
#include "voclientglobal.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>

namespace {

std::function<QString()>& micSource() {
    static std::function<QString()> source;
    return source;
}

QJsonObject parseObject(const QString& text, bool* ok) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    *ok = error.error == QJsonParseError::NoError && doc.isObject();
    return doc.object();
}

CAulinBaseWindow* classroomWindow() {
    return qobject_cast<CAulinBaseWindow*>(CKtVoCore::instance()->mainWindow());
}

}  // namespace

Uifeatures* Uifeatures::instance() {
    static Uifeatures hub;
    return &hub;
}

void Uifeatures::setMicDeviceSource(std::function<QString()> source) {
    micSource() = std::move(source);
}

QString Uifeatures::currentMicDevice() const {
    if (micSource()) return micSource()();
    return CKtAgoraControl::instance()->getCurDeviceID(KtGlobal::MediaType::MIC);
}

void Uifeatures::resetForTests() {
    delete m_formDeviceDetect.data();
    m_formDeviceDetect = nullptr;
    delete m_deviceDetectWidget.data();
    m_deviceDetectWidget = nullptr;
    m_micDeviceId.clear();
    CKtVoCore::instance()->m_videoFrameProcessing = 1;
}

KtUserInfo* Uifeatures::findOnTableUser(const QString& userId) {
    if (userId.isEmpty()) return nullptr;
    for (KtUserInfo& user : CKtVoCore::instance()->m_courseInfo.onTableUsers)
        if (user.userId.compare(userId, Qt::CaseInsensitive) == 0) return &user;
    return nullptr;
}

bool Uifeatures::isUserOnTable(const QString& userId) {
    const KtUserInfo* user = findOnTableUser(userId);
    return user && user->onTable;
}

bool Uifeatures::isUserOnMic(const QString& userId) {
    const KtUserInfo* user = findOnTableUser(userId);
    return user && user->onRtVoice;
}

void Uifeatures::updateUserMediaState(const QString& userId, bool onTable, bool onMic) {
    if (KtUserInfo* user = findOnTableUser(userId)) {
        user->onTable = onTable;
        user->onRtVoice = onMic;
        return;
    }
    KtUserInfo user;
    user.userId = userId;
    user.onTable = onTable;
    user.onRtVoice = onMic;
    CKtVoCore::instance()->m_courseInfo.onTableUsers.append(user);
}

void Uifeatures::onHandleSysMenu(QString type, bool flag) {
    if (type.compare(QLatin1String("deviceTest"), Qt::CaseInsensitive) == 0)
        openDeviceDetection(flag);
    // "about" is known and needs nothing here; other actions are not ours.
}

void Uifeatures::openDeviceDetection(bool inClassroom) {
    CKtVoCore* core = CKtVoCore::instance();
    QWidget* parent = qobject_cast<QWidget*>(inClassroom ? core->mainWindow() : core->voWindow());
    if (!parent) return;
    if (core->m_appConfig.serverConfig.getUseNewDeviceDetection()) {
        if (!m_deviceDetectWidget) {
            m_deviceDetectWidget = new CDeviceDetectWidget(0, inClassroom, parent);
            connect(m_deviceDetectWidget, &CDeviceDetectWidget::sigCloseDeviceDetect, this,
                    &Uifeatures::onDeviceDetectionClosed, Qt::QueuedConnection);
        }
        m_deviceDetectWidget->show();
    } else {
        if (!m_formDeviceDetect) {
            m_formDeviceDetect = new FormDeviceDetect(inClassroom, parent);
            connect(m_formDeviceDetect, &FormDeviceDetect::sigCloseDeviceDetect, this,
                    &Uifeatures::onDeviceDetectionClosed);
        }
        m_formDeviceDetect->move(
            parent->x() + (parent->width() - m_formDeviceDetect->width()) / 2,
            parent->y() + (parent->height() - m_formDeviceDetect->height()) / 2);
        m_formDeviceDetect->show();
        QCoreApplication::processEvents();
        m_formDeviceDetect->startDetect();
    }
    m_micDeviceId = currentMicDevice();
    core->m_videoFrameProcessing = 0;
}

void Uifeatures::onDeviceDetectionClosed() {
    const QString mic = currentMicDevice();
    if (!mic.isEmpty() && mic != m_micDeviceId) emit sigCurMicDeviceIdChanged();
    emit sigCloseDeviceDetectDlg();
    if (m_formDeviceDetect) {
        // Its close signal may still be on the stack: let it unwind first.
        m_formDeviceDetect->hide();
        m_formDeviceDetect->deleteLater();
        m_formDeviceDetect = nullptr;
    }
    if (m_deviceDetectWidget) {
        m_deviceDetectWidget->deleteLater();
        m_deviceDetectWidget = nullptr;
    }
    CKtVoCore::instance()->m_videoFrameProcessing = 1;
    CTabletManager::instance()->updateSettings();
}

void Uifeatures::onWorkOrderChatRequest(WorkOrderChatRequestType type, QString data) {
    if (type == WorkOrderChatRequestType::SCREEN_SHOT) {
        CAulinBaseWindow* window = classroomWindow();
        if (!window) return;
        auto* task = new UploadPixmapTask(ScreenShot::grabWidget(window), nullptr);
        task->start();
    } else if (type == WorkOrderChatRequestType::CLOSE_CHAT) {
        WorkOrderChatInfo info;
        info.ticketId = data.isEmpty() ? 1 : data.toInt();
        emit sigSetWorkOrderChatVisible(false, info);
        showFeedbackResult(data);
    }
}

void Uifeatures::showFeedbackResult(const QString& data) {
    CAulinBaseWindow* window = classroomWindow();
    if (!window) return;
    bool ok = true;
    const int ticketId = data.isEmpty() ? 1 : data.toInt(&ok);
    // The page's value goes on as it reads; one that is no int matches no ticket.
    if (!ok) qWarning().noquote() << "Uifeatures::showFeedbackResult: ticket id is no int:" << data.left(40);
    auto* form = new FormFeedbackResult(ticketId, window);
    if (CKtNetworkRequest* api = CKtNetworkRequest::instance()) api->getUnconfirmTicket();
    if (window->isMinimized()) {
        window->showNormal();
        window->activateWindow();
    }
    const QPoint topLeft = window->mapToGlobal(QPoint(0, 0));
    form->move(topLeft.x() + (window->width() - form->width()) / 2,
               topLeft.y() + (window->height() - form->height()) / 2);
    form->show();
}

void Uifeatures::onCoursewareOpenPlayer(QString strValue, QWidget* widget) {
    bool ok = false;
    const QJsonObject object = parseObject(strValue, &ok);
    if (!ok || !widget) return;
    MediaInfo media;
    media.mediaId = object.value("mediaId").toString();
    media.mediaUrl = object.value("mediaUrl").toString();
    media.mediaName = object.value("mediaName").toString();
    const QString mode = object.value("mode").toString();
    const QString type = object.value("type").toString();
    if (type.compare(QLatin1String("video"), Qt::CaseInsensitive) == 0)
        media.spareNumber = 2;
    else if (type.compare(QLatin1String("audio"), Qt::CaseInsensitive) == 0)
        media.spareNumber = 1;
    const QRect area = VoClientGlobal::globalRect(widget);

    CKtVoCore* core = CKtVoCore::instance();
    if (object.contains("pageNo") &&
        object.value("pageNo").toInt() + 1 != core->m_courseWareInfo.orxInfo.page)
        return;
    CMediaPlayerManager* players = CMediaPlayerManager::instance();
    const bool audio = players->isAudioMedia(media);
    if (core->isClassroomExamStarted() && !audio) return;
    if (core->isInSelfStudyRoom() && !core->inDrillRoom()) return;
    if (core->m_courseWareInfo.whiteboardType != 0) return;
    CAulinBaseWindow* window = classroomWindow();
    QWidget* toolParent = window ? window->getToolParent() : nullptr;
    if (mode.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0)
        players->autoOpenMedia(media, area, toolParent);
    else
        players->openMedia(media, area, toolParent);
    if (window) window->lowerToolWindows();
    CTrackReporter::instance()->track(
        audio ? QStringLiteral("open_player_audio_orx") : QStringLiteral("open_player_video_orx"),
        QStringLiteral("0000"));
}

void Uifeatures::onCoursewareClosePlayer(QString) {
    CMediaPlayerManager::instance()->closeCoursewarePlayers();
}

void Uifeatures::onCoursewareStartMicroLessonPlayer(QString strValue, QWidget* widget) {
    bool ok = false;
    const QJsonObject object = parseObject(strValue, &ok);
    if (!ok || !widget) return;
    const QJsonObject video = object.value("curVideoInfo").toObject();
    MediaInfo media;
    media.mediaId = QString::number(video.value("videoId").toVariant().toLongLong());
    media.mediaUrl = video.value("videoUrl").toString();
    media.mediaName = video.value("videoName").toString();
    const qint64 viewTime = video.value("curViewTime").toVariant().toLongLong();
    const qint64 duration = video.value("videoDuration").toVariant().toLongLong();
    media.mediaProgress = viewTime;
    media.mediaProgressMillis = viewTime * 1000;
    if (viewTime >= duration) {
        media.mediaProgress = 0;
        media.mediaProgressMillis = 0;
    }
    media.paused = false;
    CAulinBaseWindow* window = classroomWindow();
    const QRect limit = window ? VoClientGlobal::globalRect(window) : QRect();
    CMediaPlayerManager* players = CMediaPlayerManager::instance();
    players->openMicroVideo(media, VoClientGlobal::globalRect(widget), limit, window);
    players->setMicroVideoFlag(object.value("existExamTask").toBool());
    if (window) window->lowerToolWindows();
}

void Uifeatures::onCoursewareEndMicroLessonPlayer() {
    CMediaPlayerManager::instance()->closeMicroVideo();
}
