// Whose remote streams the client receives and whether the own user
// broadcasts, as the classroom asks.
#include "cagoramediamanager.h"

#include <QDebug>

void CAgoraMediaManager::subscribeControl(KtGlobal::SubscribeType type, QList<KtUserInfo> users) {
    qDebug().noquote() << "agora subscribeControl:" << static_cast<int>(type) << users.size();
}
