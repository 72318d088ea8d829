#include "cktagoracontrol.h"

#include "cagoramediamanager.h"
#include "records/metatypes.h"

#include <QCoreApplication>

namespace {

CAgoraMediaManager* manager() {
    return CAgoraMediaManager::instance();
}

}  // namespace

CKtAgoraControl* CKtAgoraControl::instance() {
    static CKtAgoraControl control;
    return &control;
}

// Receivers on other threads get the signals queued: the enum arguments must
// be known meta-types by then. The object belongs to the main thread even
// when another thread happens to ask for it first.
CKtAgoraControl::CKtAgoraControl() : QObject(nullptr) {
    KtVoCore::registerRecordMetaTypes();
    if (QCoreApplication* app = QCoreApplication::instance()) moveToThread(app->thread());
}

CKtAgoraControl::~CKtAgoraControl() = default;

bool CKtAgoraControl::initAgoraSDK(const QString& appId, bool strict) {
    return manager()->InitAgoraSDK(appId, strict);
}

bool CKtAgoraControl::isInitialized() {
    return manager()->isInitialized();
}

void CKtAgoraControl::quit() {
    manager()->quit(false);
}

void CKtAgoraControl::joinChannel(RtcRoomInfo room) {
    manager()->joinChannel(room);
    emit sigJoinChannelToMediaPlayer();
}

void CKtAgoraControl::leaveChannel() {
    manager()->leaveChannel();
}

bool CKtAgoraControl::isInChannel() {
    return manager()->isInChannel();
}

QString CKtAgoraControl::getLogFileName() {
    return manager()->getLogFileName();
}

void CKtAgoraControl::startStudyRoomLocalVideo(uint uid) {
    manager()->startStudyRoomLocalVideo(uid);
    emit sigJoinChannelToMediaPlayer();
}

void CKtAgoraControl::setLocalVideoView(void* pView) {
    manager()->setLocalVideoView(pView);
}

void CKtAgoraControl::setRemoteVideoView(uint uid, void* pView) {
    manager()->setRemoteVideoView(uid, pView);
}

void CKtAgoraControl::enableLocalVideo(bool enabled) {
    manager()->enableLocalVideo(enabled);
}

void CKtAgoraControl::setPreviewSelf(bool preview) {
    manager()->setPreviewSelf(preview);
}

void CKtAgoraControl::setVideoMirror(bool mirror) {
    manager()->setVideoMirror(mirror);
}

void CKtAgoraControl::setLoopbackEnable(bool enabled) {
    manager()->setLoopbackEnable(enabled);
}

bool CKtAgoraControl::isLoopbackEnable() {
    return manager()->isLoopbackEnable();
}

bool CKtAgoraControl::isBroadCastRole() const {
    return manager()->isBroadCastRole();
}

void CKtAgoraControl::onOpenScreenCapture(int x, int y, int width, int height) {
    manager()->onOpenScreenCapture(x, y, width, height);
}

void CKtAgoraControl::onHandleTransForm() {
    manager()->setupFrameProcessing();
}

void CKtAgoraControl::resetRenderDataCache() {
    manager()->resetRenderDataCache();
}

void CKtAgoraControl::startLivora(const QString& path) {
    manager()->startLivora(path);
}

void CKtAgoraControl::stopLivora() {
    manager()->stopLivora();
}

void CKtAgoraControl::subscribeControl(KtGlobal::SubscribeType type, QList<KtUserInfo> users) {
    manager()->subscribeControl(type, users);
}

void CKtAgoraControl::tempSwitchBroadcaster() {
    manager()->tempSwitchBroadcaster();
}

void CKtAgoraControl::recoveryBeforeRole() {
    manager()->recoveryBeforeRole();
}

bool CKtAgoraControl::startVideoEchoTest(const QString& token, const QString& channel) {
    return manager()->startVideoEchoTest(token, channel);
}

void CKtAgoraControl::stopVideoEchoTest() {
    manager()->stopVideoEchoTest();
}

void CKtAgoraControl::adjustPlaybackSignalVolume(int volume) {
    manager()->adjustPlaybackSignalVolume(volume);
}

QStringList CKtAgoraControl::getDeviceList(KtGlobal::MediaType type) {
    return manager()->getDeviceList(type);
}

QMap<QString, QString> CKtAgoraControl::getDevicesMap(const KtGlobal::MediaType& type) {
    return manager()->getDevicesMap(type);
}

QString CKtAgoraControl::getCurDeviceID(const KtGlobal::MediaType& type) {
    return manager()->getCurDevice(type);
}

QString CKtAgoraControl::getCurMicName() {
    return manager()->getCurMicName();
}

QString CKtAgoraControl::getCurSpeakerName() {
    return manager()->getCurSpeakerName();
}

QString CKtAgoraControl::getCurCameraName() {
    return manager()->getCurCameraName();
}

void CKtAgoraControl::setCurDevice(const KtGlobal::MediaType& type, const QString& name) {
    manager()->setCurDevice(type, name);
}

void CKtAgoraControl::setCurDeviceWithId(const KtGlobal::MediaType& type, const QString& id) {
    manager()->setCurDeviceWithId(type, id);
}

void CKtAgoraControl::setDeviceMute(KtGlobal::MediaType type, bool mute) {
    manager()->setDeviceMute(type, mute);
}

bool CKtAgoraControl::isDeviceMute(KtGlobal::MediaType type) {
    return manager()->isDeviceMute(type);
}

void CKtAgoraControl::setDeviceVolume(KtGlobal::MediaType type, int volume) {
    manager()->setDeviceVolume(type, volume);
}

int CKtAgoraControl::getDeviceVolume(KtGlobal::MediaType type) {
    return manager()->getDeviceVolume(type);
}

int CKtAgoraControl::getSystemVolume() {
    return manager()->getSystemVolume();
}

void CKtAgoraControl::setSystemVolume(int volume) {
    manager()->setSystemVolume(volume);
}

void CKtAgoraControl::startMicrophoneDetect() {
    manager()->startMicrophoneDetect();
}

void CKtAgoraControl::stopMicroPhoneDetect() {
    manager()->stopMicroPhoneDetect();
}

void CKtAgoraControl::startSpeakerDetect(const QString& soundFile) {
    manager()->startSpeakerDetect(soundFile);
}

void CKtAgoraControl::stopSpeakerDetect() {
    manager()->stopSpeakerDetect();
}

void CKtAgoraControl::startCameraDetect(void* view) {
    manager()->startCameraDetect(view);
}

void CKtAgoraControl::stopCameraDetect() {
    manager()->stopCameraDetect();
}

void CKtAgoraControl::startNetworkTest() {
    manager()->startNetworkTest();
}

void CKtAgoraControl::stopNetworkTest() {
    manager()->stopNetworkTest();
}

void CKtAgoraControl::startNetworkDetect() {
    manager()->startNetworkDetect();
}

void CKtAgoraControl::stopNetworkDetect() {
    manager()->stopNetworkDetect();
}

void CKtAgoraControl::onMediaControl(KtGlobal::MediaAction action, QString strValue, int nValue) {
    manager()->onMediaControl(action, strValue, nValue);
}

void CKtAgoraControl::startAudioMixing(const QString& file, int cycle) {
    manager()->startAudioMixing(file, cycle);
}

int CKtAgoraControl::getDuration(KtGlobal::MediaType type) {
    return manager()->getDuration(type);
}

int CKtAgoraControl::getDuration(KtGlobal::MediaType type, const QString& file) {
    return manager()->getDuration(type, file);
}

int CKtAgoraControl::getCurrentPosition(KtGlobal::MediaType type) {
    return manager()->getCurrentPosition(type);
}
