#pragma once

#include "core/records/praiseinfo.h"
#include "tablemiccontroller.h"

#include <QObject>
#include <QString>

class QWidget;

// Stand-in of the classroom pictures (stage, wall and praise moments) until
// the study room area replaces it: logs what it would capture; it takes no
// screenshot and uploads nothing.
class CWonderfulMoment : public QObject {
    Q_OBJECT

public:
    explicit CWonderfulMoment(QWidget* parent = nullptr);

    // A record of the type "PRAISE" with the praised users.
    void captureMoment(const PraiseInfo& praise);

public slots:
    void onStudentFirstImageDisplay(VoClientGlobal::StepUpType type, const QString& userId);
};
