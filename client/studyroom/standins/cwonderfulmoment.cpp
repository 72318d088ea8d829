#include "cwonderfulmoment.h"

#include "standincalls.h"

#include <QStringList>
#include <QWidget>

CWonderfulMoment::CWonderfulMoment(QWidget* parent) : QObject(parent) {}

void CWonderfulMoment::captureMoment(const PraiseInfo& praise) {
    QStringList ids;
    for (const PraiseUserInfo& user : praise.praiseInfos) ids.append(user.userId);
    StandinCalls::stub("CWonderfulMoment", "captureMoment", praise.type, ids);
}

void CWonderfulMoment::onStudentFirstImageDisplay(VoClientGlobal::StepUpType type,
                                                  const QString& userId) {
    StandinCalls::stub("CWonderfulMoment", "onStudentFirstImageDisplay", type, userId);
}
