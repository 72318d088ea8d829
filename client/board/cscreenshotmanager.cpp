/*
 * Provides one shared manager object whose three slots do nothing but pass their class and method
 * name to StandinCalls::stub; neither signal is emitted here.
 */
#include "cscreenshotmanager.h"

#include "standincalls.h"

// Built on the first call and kept until the program ends.
CScreenShotManager* CScreenShotManager::instance() {
    static CScreenShotManager manager;
    return &manager;
}

void CScreenShotManager::onwindowMinToImageToolHide() {
    StandinCalls::stub("CScreenShotManager", "onwindowMinToImageToolHide");
}
void CScreenShotManager::onWindowMaxToImageToolShow() {
    StandinCalls::stub("CScreenShotManager", "onWindowMaxToImageToolShow");
}
void CScreenShotManager::onImageToolHide() {
    StandinCalls::stub("CScreenShotManager", "onImageToolHide");
}
