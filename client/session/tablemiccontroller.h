#pragma once

#include <QMetaType>
#include <QObject>
#include <QRect>
#include <QString>

namespace VoClientGlobal {
// Kind of a stage request. Registered under "VoClientGlobal::StepUpType" for
// queued connections.
enum StepUpType {
    TABLE = 0,            // one student onto the stage
    WALL = 1,             // one student onto the wall at the rectangle
    GROUP_TABLE = 2,      // a whole group onto the stage
    GROUP_NEXT = 3,       // the list's group step-up, automatic on-stage off
    TABLE_TO_WALL = 4,    // a stage tile dragged onto the wall
    GROUP_OFF_TABLE = 5,  // a whole group off the stage
    WALL_TO_TABLE = 6,    // a wall tile dragged back onto the stage
    GROUP_AUTO = 7,       // the list's group step-up, automatic on-stage on
    PK_SEAT = 8,          // a student into a video-PK seat (only this controller)
};
}  // namespace VoClientGlobal

Q_DECLARE_METATYPE(VoClientGlobal::StepUpType)

// The one gate every stage, wall and voice request of the client passes: it
// weighs the request against the video PK (refusals are centre tips of the
// classroom window) and turns a single step-up while the PK is ready into a
// PK seat request. Stage requests that pass leave as signals, which teacher
// and tutor windows connect queued; voices and PK removals are sent here.
// Main thread only.
class CTableMicController : public QObject {
    Q_OBJECT

public:
    static CTableMicController* instance();

    // `rect` in global coordinates: the drop target, empty for a button.
    // `groupSeq` is read only by the group requests.
    void userStepUp(VoClientGlobal::StepUpType type, const QString& userId, int groupSeq,
                    const QRect& rect);
    void userStepDown(const QString& userId);
    // A whole group when `userId` is empty and `groupSeq` is 0 or more.
    void openRTVoice(const QString& userId, int groupSeq);
    // Never refused for the PK.
    void closeRTVoice(const QString& userId);

signals:
    void sigUserStepUp(VoClientGlobal::StepUpType type, QString userId, int groupSeq, QRect rect);
    void sigUserStepDown(QString userId);

private:
    CTableMicController();
};
