/*
 * One shared object takes the requests to close or release players and answers each with a log
 * line. No player is held here, so the calls may come in any order and be repeated.
 */
#include "cmediaplayermanager.h"

#include <QDebug>

CMediaPlayerManager* CMediaPlayerManager::instance() {
    static CMediaPlayerManager object;
    return &object;
}

void CMediaPlayerManager::closeMicroVideo() {
    qInfo().noquote() << "stand-in: CMediaPlayerManager::closeMicroVideo";
}

void CMediaPlayerManager::releaseVideoPlayer() {
    qInfo().noquote() << "stand-in: CMediaPlayerManager::releaseVideoPlayer";
}

void CMediaPlayerManager::closeClassPlayers() {
    qInfo().noquote() << "stand-in: CMediaPlayerManager::closeClassPlayers";
}

void CMediaPlayerManager::closeAiVideo() {
    qInfo().noquote() << "stand-in: CMediaPlayerManager::closeAiVideo";
}
