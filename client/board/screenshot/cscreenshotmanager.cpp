#include "cscreenshotmanager.h"

#include "standincalls.h"

namespace {
constexpr const char* kScreenShotManagerClass = "CScreenShotManager";
}

CScreenShotManager* CScreenShotManager::instance() {
    static CScreenShotManager manager;
    return &manager;
}

void CScreenShotManager::setScreenshotParams(const QString& role, bool showAulin) {
    StandinCalls::stub(kScreenShotManagerClass, "setScreenshotParams", role, showAulin);
}
void CScreenShotManager::startScreenShot(int mode) {
    StandinCalls::stub(kScreenShotManagerClass, "startScreenShot", mode);
}
void CScreenShotManager::showImageTool(const QString& url) {
    StandinCalls::stub(kScreenShotManagerClass, "showImageTool", url);
}
void CScreenShotManager::resendImage(const QString& id, const QString& imageUrl) {
    StandinCalls::stub(kScreenShotManagerClass, "resendImage", id, imageUrl);
}
void CScreenShotManager::recordPicChatSwitch(const QString& data, const QString& msgUuid) {
    StandinCalls::stub(kScreenShotManagerClass, "recordPicChatSwitch", data, msgUuid);
}
void CScreenShotManager::onwindowMinToImageToolHide() {
    StandinCalls::stub(kScreenShotManagerClass, "onwindowMinToImageToolHide");
}
void CScreenShotManager::onWindowMaxToImageToolShow() {
    StandinCalls::stub(kScreenShotManagerClass, "onWindowMaxToImageToolShow");
}
void CScreenShotManager::onImageToolHide() {
    StandinCalls::stub(kScreenShotManagerClass, "onImageToolHide");
}
void CScreenShotManager::onPicChatSwitchAck(const QString& strJson, const QString& msgId) {
    StandinCalls::stub(kScreenShotManagerClass, "onPicChatSwitchAck", strJson, msgId);
}
