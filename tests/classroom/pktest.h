#pragma once

// The video PK as the classroom and student-area suites set it up: its
// participants as the server lists them, the manager standing in a state
// with seated groups, and the seat of a user.
#include "cvideopkmanager.h"
#include "cvsdispatcher.h"
#include "cvsgrouppanel.h"
#include "cvsmemberseat.h"
#include "records/grouprecords.h"

#include <QList>
#include <QString>

namespace PkTest {

// A PK participant of the server's user lists.
inline PKUserExtraInfo pkUser(const QString& id, int joinTime = 0, bool online = true) {
    PKUserExtraInfo user;
    user.userId = id;
    user.name = QStringLiteral("name of ") + id;
    user.online = online;
    user.onMic = true;
    user.onVideo = true;
    user.joinTime = joinTime;
    return user;
}

inline QList<PKUserExtraInfo> pkUsers(std::initializer_list<const char*> ids) {
    QList<PKUserExtraInfo> users;
    for (const char* id : ids) users.append(pkUser(QString::fromLatin1(id)));
    return users;
}

// The manager in `state` with PK `pkId` of `type` a side, its stage over
// the current main window and these users seated.
inline CVideoPKManager* pkIn(int state, const QList<PKUserExtraInfo>& left = {},
                             const QList<PKUserExtraInfo>& right = {}, int type = 1, int pkId = 9) {
    CVideoPKManager* pk = CVideoPKManager::instance();
    pk->resetPK();
    pk->setPKId(pkId);
    pk->setPKType(type);
    pk->setPKState(state);
    if (state == CVideoPKManager::READY || state == CVideoPKManager::RUNNING) {
        pk->createDispatcher();
        pk->setGroupMembers(left, right);
    }
    return pk;
}

// The seat a user sits in, or null.
inline CVSMemberSeat* pkSeat(const QString& userId) {
    CVSDispatcher* stage = CVideoPKManager::instance()->dispatcher();
    if (!stage) return nullptr;
    for (bool left : {true, false})
        if (CVSGroupPanel* panel = stage->panel(left))
            for (CVSMemberSeat* seat : panel->seats())
                if (seat->userId() == userId) return seat;
    return nullptr;
}

}  // namespace PkTest
