#pragma once

#include <QObject>
#include <QRect>
#include <QString>

// Stage and microphone control of the classroom: the one place that turns a
// request to put a student on stage into the step-up signal the classroom
// window acts on. Main thread only.
class CTableMicController : public QObject {
    Q_OBJECT

public:
    static CTableMicController* instance();

    // `target` is in global coordinates: the drop point (type 0) or the small
    // panel the student should appear in (type 1).
    void userStepUp(int type, const QString& userId, int flag, const QRect& target);

signals:
    void sigUserStepUp(int type, QString userId, int flag, QRect target);

private:
    CTableMicController() = default;
};
