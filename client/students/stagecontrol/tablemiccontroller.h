#pragma once

#include <QObject>
#include <QRect>
#include <QString>

namespace VoClientGlobal {
// Kind of a stage request: 0 table, 1 wall at a rectangle, 2, 3 and 7 group on
// stage, 4 move to a wall rectangle, 5 group off stage, 6 wall to table, 8
// video-PK seat. Registered under this name for queued connections.
using StepUpType = int;
}  // namespace VoClientGlobal

// Stage and microphone control of the classroom: the one place that turns a
// request to put a student on or off stage into the signal the classroom
// window acts on. Until the students area lands it refuses nothing (the video
// PK's refusals belong to that area). Main thread only.
class CTableMicController : public QObject {
    Q_OBJECT

public:
    static CTableMicController* instance();

    // `target` is in global coordinates: the drop point (type 0), the small
    // panel the student should appear in (type 1), the wall rectangle (4).
    void userStepUp(VoClientGlobal::StepUpType type, const QString& userId, int flag,
                    const QRect& target);
    void userStepDown(const QString& userId);
    // Logged only until the students area lands.
    void openRTVoice(const QString& userId, int groupSeq);
    void closeRTVoice(const QString& userId);

signals:
    void sigUserStepUp(VoClientGlobal::StepUpType type, QString userId, int flag, QRect target);
    void sigUserStepDown(QString userId);

private:
    CTableMicController();
};
