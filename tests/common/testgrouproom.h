#pragma once

#include "applyconfirmmessage.h"
#include "cgrouproomcreatorwidget.h"
#include "cgrouproommanager.h"
#include "cmanagerstudentwidget.h"
#include "connecttippanel.h"
#include "limitmoveposwidget.h"
#include "toolcontrolwidget.h"

#include <QMap>
#include <QSharedPointer>

namespace KtVoTest {

// Back to no room between tests through the manager's own operations: the
// room forgotten, its windows closed, the flags it keeps across rooms
// cleared.
inline void resetGroupRoom() {
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    rooms->closeGroupRoomCreator();
    rooms->closeConnectTipPanel();
    rooms->closeApplyConfirmMessage();
    rooms->clearDrillRoom();
    rooms->setApplyStatus(false);
    rooms->setAutoJoin(false);
    rooms->setDoorExaming(false);
    rooms->clearStudyModuleStatus();
    QMap<QString, bool> none;
    for (const QString& id : rooms->getExamCommittedSet()) none.insert(id, false);
    rooms->updateExamCommittedList(none);
}

// The teacher's choice in the creator (user id to name), as the creator
// hands it to the manager when the room opens; the creator is closed again.
inline void chooseInCreator(QWidget* parent, const QMap<QString, QString>& chosen) {
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    QList<QSharedPointer<GRCStuInfo>> records;
    for (auto it = chosen.cbegin(); it != chosen.cend(); ++it) {
        auto record = QSharedPointer<GRCStuInfo>::create();
        record->uid = it.key();
        record->name = it.value();
        record->online = true;
        records.append(record);
    }
    rooms->showGroupRoomCreator(parent, 12, records);
    emit rooms->groupRoomCreator()->sigSelectedUidList(chosen);
    rooms->closeGroupRoomCreator();
}

}  // namespace KtVoTest
