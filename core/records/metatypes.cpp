/*
 * Makes the records usable as arguments of queued signals, which Qt stores and looks up by type
 * name.
 */
#include "records/metatypes.h"

#include "records/courseinfo.h"
#include "records/ktglobal.h"
#include "records/ktuserinfo.h"

#include <QList>
#include <QMetaType>

namespace KtVoCore {

void registerRecordMetaTypes() {
    qRegisterMetaType<KtUserInfo>("KtUserInfo");
    qRegisterMetaType<KtGlobal::MediaType>("KtGlobal::MediaType");
    qRegisterMetaType<KtGlobal::NetworkState>("KtGlobal::NetworkState");
    qRegisterMetaType<KtGlobal::SubscribeType>("KtGlobal::SubscribeType");
    // List types need their own registration; registering the element type does not cover them.
    qRegisterMetaType<QList<KtUserInfo>>("QList<KtUserInfo>");
    qRegisterMetaType<QList<StudentGroup>>("QList<StudentGroup>");
    qRegisterMetaType<DeviceState>("DeviceState");
}

}  // namespace KtVoCore
