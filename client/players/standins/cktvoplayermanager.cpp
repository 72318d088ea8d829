/*
 * Creates and deletes player widgets for the application through one shared manager, logging each
 * request before acting on it.
 */
#include "cktvoplayermanager.h"

#include "cktvoplayer.h"
#include "standincalls.h"

namespace {
constexpr const char* kClass = "CKtVoPlayerManager";
}

CKtVoPlayerManager* CKtVoPlayerManager::instance() {
    static CKtVoPlayerManager manager;
    return &manager;
}

CKtVoPlayer* CKtVoPlayerManager::createPlayer(int backEnd, QString userId, QWidget* parent) {
    StandinCalls::stub(kClass, "createPlayer", backEnd, userId, parent);
    // A refused back end has been logged already.
    if (backEnd != 0 && backEnd != 1) return nullptr;
    return new CKtVoPlayer(backEnd, userId, parent);
}

void CKtVoPlayerManager::deletePlayer(CKtVoPlayer* player) {
    StandinCalls::stub(kClass, "deletePlayer", player);
    // Deletion waits for the event loop.
    if (player) player->deleteLater();
}
