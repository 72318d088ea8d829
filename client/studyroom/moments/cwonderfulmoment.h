#pragma once

#include "core/records/praiseinfo.h"
#include "ossuploadinfo.h"
#include "tablemiccontroller.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

class CCameraDisplayWidget;

// One moment of the after-lesson report: its kind ("ON_TABLE", "ON_WALL" or
// "PRAISE", also the report's shot type) and the students it shows.
struct WonderfulMomentEvent {
    QString type;
    QStringList userIds;
    QStringList userNames;  // empty for praise
};

// The teacher's automatic screenshots of the classroom window: when students
// come on stage or the wall, or are praised, the window is grabbed and
// uploaded as one picture for all of them, until each student has five saved
// pictures of each kind; every uploaded picture is registered with the report
// service. It also hands the answer pictures' addresses to the signalling
// server. Lives as the classroom window's child, on the main thread.
class CWonderfulMoment : public QObject {
    Q_OBJECT

public:
    static constexpr int kMaxSavedPerKind = 5;

    // classroomWindow: parent, grab target and owner of the camera tiles.
    explicit CWonderfulMoment(QObject* classroomWindow = nullptr);

    void captureMoment(const QList<WonderfulMomentEvent>& events);
    // The praise flights' form: one "PRAISE" moment of the praised users.
    void captureMoment(const PraiseInfo& praise);
    // Whether a picture of that kind would still count for one of the users.
    bool needsCapture(const QString& shotType, const QStringList& userIds) const;

    // Pictures the service has saved of a student and kind (0 without any).
    int savedCount(const QString& userId, const QString& shotType) const;
    // Pictures on their way up, by local path.
    QMap<QString, QList<WonderfulMomentEvent>> pendingPictures() const { return m_pending; }

public slots:
    void onStudentFirstImageDisplay(VoClientGlobal::StepUpType type, const QString& userId);
    void onOSSImageUploadFinished(OSSUploadInfo info);
    void onSaveReportScreenShotFinished(const QString& shotType, const QStringList& studentIds);

private:
    QList<CCameraDisplayWidget*> cameraTiles() const;

    QMap<QString, QList<WonderfulMomentEvent>> m_pending;
    QMap<QString, QMap<QString, int>> m_savedCounts;  // student -> shot type -> saved
};
