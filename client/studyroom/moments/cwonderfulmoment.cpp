#include "cwonderfulmoment.h"

#include "aliossuploadmanager.h"
#include "api/ktnetworkrequest.h"
#include "aulinbasewindow.h"
#include "ccameradisplaywidget.h"
#include "core/csocketcontrol.h"
#include "session/ktvocore.h"
#include "trackreporter.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QPointer>
#include <QWidget>

namespace {

const QString kOnTable = QStringLiteral("ON_TABLE");
const QString kOnWall = QStringLiteral("ON_WALL");
const QString kPraise = QStringLiteral("PRAISE");

QString trackingEventOf(const QString& type) {
    if (type == kOnTable) return QStringLiteral("on_table_auto_screen");
    if (type == kOnWall) return QStringLiteral("on_wall_auto_screen");
    if (type == kPraise) return QStringLiteral("thumbs_up_auto_screen");
    return QString();
}

}  // namespace

CWonderfulMoment::CWonderfulMoment(QObject* classroomWindow) : QObject(classroomWindow) {
    if (CKtNetworkRequest* api = CKtNetworkRequest::instance())
        connect(api, &CKtNetworkRequest::sigSaveReportScreenShotFinished, this,
                &CWonderfulMoment::onSaveReportScreenShotFinished);
    else
        qInfo() << "wonderful moment: no service API, saved pictures are not counted";
    // Makes the upload manager, which asks for its credentials at once.
    connect(CAliOSSUploadManager::instance(), &CAliOSSUploadManager::sigUploadFinished, this,
            &CWonderfulMoment::onOSSImageUploadFinished);
}

QList<CCameraDisplayWidget*> CWonderfulMoment::cameraTiles() const {
    QList<CCameraDisplayWidget*> tiles;
    if (auto* window = qobject_cast<CAulinBaseWindow*>(parent()))
        for (CCameraDisplayWidget* tile : window->cameraTiles())
            if (tile) tiles.append(tile);
    return tiles;
}

void CWonderfulMoment::onStudentFirstImageDisplay(VoClientGlobal::StepUpType, const QString&) {
    const QList<CCameraDisplayWidget*> tiles = cameraTiles();
    if (tiles.isEmpty()) return;
    WonderfulMomentEvent onTable{kOnTable, {}, {}};
    WonderfulMomentEvent onWall{kOnWall, {}, {}};
    bool allShowing = true;
    for (CCameraDisplayWidget* tile : tiles) {
        if (!tile->isAutoScreenshotTaken() &&
            (tile->positionKind() == 0 || tile->positionKind() == 1)) {
            WonderfulMomentEvent& event = tile->positionKind() == 0 ? onTable : onWall;
            event.userIds.append(tile->userId());
            event.userNames.append(tile->userName());
        }
        allShowing = allShowing && tile->isFirstImageShown();
    }
    // A tile counts once: after this moment it adds nobody to later ones.
    if (allShowing)
        for (CCameraDisplayWidget* tile : tiles) tile->setAutoScreenshotTaken(true);
    captureMoment({onTable, onWall});
}

void CWonderfulMoment::captureMoment(const PraiseInfo& praise) {
    WonderfulMomentEvent event{kPraise, {}, {}};
    for (const PraiseUserInfo& user : praise.praiseInfos) event.userIds.append(user.userId);
    captureMoment(QList<WonderfulMomentEvent>{event});
}

void CWonderfulMoment::captureMoment(const QList<WonderfulMomentEvent>& events) {
    if (events.isEmpty()) return;
    bool wanted = false;
    for (const WonderfulMomentEvent& event : events) {
        if (!wanted) wanted = needsCapture(event.type, event.userIds);
        const QString tracking = trackingEventOf(event.type);
        if (!event.userIds.isEmpty() && !tracking.isEmpty())
            CTrackReporter::instance()->track(tracking, QStringLiteral("0090"));
    }
    CKtVoCore* core = CKtVoCore::instance();
    const QList<CCameraDisplayWidget*> tiles = cameraTiles();
    if (!wanted || !core->isSelfTeacher() || !core->isSelfClassHolder() || tiles.isEmpty()) return;
    for (CCameraDisplayWidget* tile : tiles)
        if (!tile->isFirstImageShown()) return;

    const QString path = VoClientGlobal::grabWindowImage(qobject_cast<QWidget*>(parent()));
    qDebug() << "==grabWindowImage filePath" << path;
    if (path.isEmpty()) return;
    m_pending.insert(path, events);
    OSSUploadInfo info;
    info.uploadType = OSSUploadInfo::UploadType_WonderfulMoment;
    info.filePath = path;
    CAliOSSUploadManager::instance()->addUpload(info);
}

bool CWonderfulMoment::needsCapture(const QString& shotType, const QStringList& userIds) const {
    for (const QString& id : userIds) {
        const auto student = m_savedCounts.constFind(id);
        if (student == m_savedCounts.constEnd()) return true;
        const auto saved = student->constFind(shotType);
        if (saved == student->constEnd() || *saved < kMaxSavedPerKind) return true;
    }
    return false;
}

int CWonderfulMoment::savedCount(const QString& userId, const QString& shotType) const {
    return m_savedCounts.value(userId).value(shotType, 0);
}

void CWonderfulMoment::onOSSImageUploadFinished(OSSUploadInfo info) {
    switch (info.uploadType) {
        case OSSUploadInfo::UploadType_WonderfulMoment: {
            const auto found = m_pending.constFind(info.filePath);
            if (found == m_pending.constEnd()) return;
            const QList<WonderfulMomentEvent> events = found.value();
            m_pending.remove(info.filePath);
            CKtNetworkRequest* api = CKtNetworkRequest::instance();
            if (!api) {
                qWarning() << "wonderful moment: no service API, the picture is not reported";
                return;
            }
            // The address as it comes, also when the upload found no file.
            for (const WonderfulMomentEvent& event : events)
                api->requestSaveReportScreenShot(event.type, info.url, event.userIds,
                                                 event.userNames);
            return;
        }
        case OSSUploadInfo::UploadType_Answer:
        case OSSUploadInfo::UploadType_AnswerOrx: {
            const bool orx = info.uploadType == OSSUploadInfo::UploadType_AnswerOrx;
            qDebug().noquote() << (orx ? "==screenImage UploadType_AnswerOrx:"
                                       : "==screenImage UploadType_Answer:")
                               << info.url << info.activityId;
            if (info.activityId.isEmpty()) return;
            CSocketControl::instance()->sendScreenImage(
                info.url, info.activityId,
                orx ? QStringLiteral("ORX_EXAM") : QStringLiteral("QUESTION_MACHINE"));
            return;
        }
        default:
            return;
    }
}

void CWonderfulMoment::onSaveReportScreenShotFinished(const QString& shotType,
                                                      const QStringList& studentIds) {
    for (const QString& id : studentIds) m_savedCounts[id][shotType] += 1;
}
