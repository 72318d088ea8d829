/*
 * Holds one in-memory set of switches and limits behind plain accessors. Values start from the
 * member initialisers in the class, except the custom configuration folder, which the constructor
 * fills in. Writes by property name go through Qt's meta-object into the setters here, and callers
 * read the current value through the getters. The setters store what they are given without range
 * checks and emit no signal, so a caller that keeps a copy has to read again after a later write.
 */
#include "records/serverappconfig.h"

#include <utility>

namespace {

// Folder of the per-user custom configuration files in object storage; the
// server's configuration reply names the real one for each deployment.
const char kDefaultUserCustomConfigUrl[] = "https://user-config.ktvo.example/custom";

}  // namespace

// The null parent means no QObject tree deletes this object, so its creator must manage its
// lifetime. The folder is set here because its constant is visible in this source file alone; the
// remaining defaults sit beside their members.
ServerAppConfig::ServerAppConfig()
    : QObject(nullptr), userCustomConfigUrl(QString::fromLatin1(kDefaultUserCustomConfigUrl)) {}

ServerAppConfig::~ServerAppConfig() = default;

bool ServerAppConfig::getUploadTeacherLogs() const {
    return uploadTeacherLogs;
}
bool ServerAppConfig::getUploadStudentLogs() const {
    return uploadStudentLogs;
}
bool ServerAppConfig::getOpenBlackBoard() const {
    return openBlackBoard;
}
bool ServerAppConfig::getOpenBeautyWin() const {
    return openBeautyWin;
}
// Reads the Win field, so after setOpenBeautyWin(false) this is false too, whatever
// setOpenBeautyMac was given.
bool ServerAppConfig::getOpenBeautyMac() const {
    return openBeautyWin;
}
bool ServerAppConfig::getWhiteboardNoCb() const {
    return whiteboardNoCb;
}
bool ServerAppConfig::getNetJudgeGreyPoly() const {
    return netJudgeGreyPoly;
}
bool ServerAppConfig::getNetJudgeUseRtcStatsV2() const {
    return netJudgeUseRtcStatsV2;
}
// Reached by name as openAiPlayerWinV2; a property lookup under the member's own name does not
// find this getter.
bool ServerAppConfig::getOpenAiPlayerWin() const {
    return openAiPlayerWin;
}
bool ServerAppConfig::getOpenAiPlayerMac() const {
    return openAiPlayerWin;
}
int ServerAppConfig::getSeekTimeWin() const {
    return seekTimeWin;
}
// With seekTimeWin at 30 both seek-time getters return 30.
int ServerAppConfig::getSeekTimeMac() const {
    return seekTimeWin;
}
int ServerAppConfig::getMaxSeekCountWin() const {
    return maxSeekCountWin;
}
int ServerAppConfig::getMaxSeekCountMac() const {
    return maxSeekCountWin;
}
bool ServerAppConfig::getVideoPlayerModeGL() const {
    return videoPlayerModeGL;
}
bool ServerAppConfig::getOpenBackgroudWin() const {
    return openBackgroudWin;
}
bool ServerAppConfig::getOpenBackgroudMac() const {
    return openBackgroudWin;
}
bool ServerAppConfig::getOpenVideoPK() const {
    return openVideoPK;
}
int ServerAppConfig::getMyGroupAswRankTime() const {
    return myGroupAswRankTime;
}
int ServerAppConfig::getGroupsAswRankTime() const {
    return groupsAswRankTime;
}
bool ServerAppConfig::getOpenWebOptimize() const {
    return openWebOptimize;
}
bool ServerAppConfig::getWhiteboardMsgOptimize() const {
    return whiteboardMsgOptimize;
}
double ServerAppConfig::getDoubleValueTest() const {
    return doubleValueTest;
}
// The returned QString shares its data with the member until one of them changes, so the call is
// cheap and a later set does not alter the caller's string.
QString ServerAppConfig::getUserCustomConfigUrl() const {
    return userCustomConfigUrl;
}
bool ServerAppConfig::getUseNewDeviceDetection() const {
    return useNewDeviceDetection;
}
int ServerAppConfig::getAutoDeviceDetectionLimit() const {
    return autoDeviceDetectionLimit;
}
int ServerAppConfig::getSelectDeviceDetectionLimit() const {
    return selectDeviceDetectionLimit;
}
int ServerAppConfig::getAiPlayerType() const {
    return AiPlayerType;
}
// Independent of the two int limits: nothing here parses this text or derives one from the other.
// It is empty until set.
QString ServerAppConfig::getDeviceDetectionLimit() const {
    return deviceDetectionLimit;
}
bool ServerAppConfig::getAgoraPlayerUseSoftwareDecoding() const {
    return agoraPlayerUseSoftwareDecoding;
}

void ServerAppConfig::setUploadTeacherLogs(bool value) {
    uploadTeacherLogs = value;
}
void ServerAppConfig::setUploadStudentLogs(bool value) {
    uploadStudentLogs = value;
}
void ServerAppConfig::setOpenBlackBoard(bool value) {
    openBlackBoard = value;
}
void ServerAppConfig::setOpenBeautyWin(bool value) {
    openBeautyWin = value;
}
// The empty body is still needed, because the Mac property names it as its WRITE function. Since
// nothing is stored, a source with Win true and Mac false ends at true whichever key is applied
// first.
void ServerAppConfig::setOpenBeautyMac(bool) {}
void ServerAppConfig::setWhiteboardNoCb(bool value) {
    whiteboardNoCb = value;
}
void ServerAppConfig::setNetJudgeGreyPoly(bool value) {
    netJudgeGreyPoly = value;
}
void ServerAppConfig::setNetJudgeUseRtcStatsV2(bool value) {
    netJudgeUseRtcStatsV2 = value;
}
void ServerAppConfig::setOpenAiPlayerWin(bool value) {
    openAiPlayerWin = value;
}
void ServerAppConfig::setOpenAiPlayerMac(bool) {}
void ServerAppConfig::setSeekTimeWin(int value) {
    seekTimeWin = value;
}
// Win 20 followed by Mac 40 leaves 20 in both getters.
void ServerAppConfig::setSeekTimeMac(int) {}
void ServerAppConfig::setMaxSeekCountWin(int value) {
    maxSeekCountWin = value;
}
void ServerAppConfig::setMaxSeekCountMac(int) {}
void ServerAppConfig::setVideoPlayerModeGL(bool value) {
    videoPlayerModeGL = value;
}
void ServerAppConfig::setOpenBackgroudWin(bool value) {
    openBackgroudWin = value;
}
void ServerAppConfig::setOpenBackgroudMac(bool) {}
void ServerAppConfig::setOpenVideoPK(bool value) {
    openVideoPK = value;
}
void ServerAppConfig::setMyGroupAswRankTime(int value) {
    myGroupAswRankTime = value;
}
void ServerAppConfig::setGroupsAswRankTime(int value) {
    groupsAswRankTime = value;
}
void ServerAppConfig::setOpenWebOptimize(bool value) {
    openWebOptimize = value;
}
void ServerAppConfig::setWhiteboardMsgOptimize(bool value) {
    whiteboardMsgOptimize = value;
}
void ServerAppConfig::setDoubleValueTest(double value) {
    doubleValueTest = value;
}
// Takes the string by value and moves it in, so a temporary costs no extra copy. An empty string
// is stored as it is and replaces the default folder; there is no fallback here.
void ServerAppConfig::setUserCustomConfigUrl(QString value) {
    userCustomConfigUrl = std::move(value);
}
void ServerAppConfig::setUseNewDeviceDetection(bool value) {
    useNewDeviceDetection = value;
}
// Zero and negative values are stored unchanged, so a reader has to cope with them.
void ServerAppConfig::setAutoDeviceDetectionLimit(int value) {
    autoDeviceDetectionLimit = value;
}
void ServerAppConfig::setSelectDeviceDetectionLimit(int value) {
    selectDeviceDetectionLimit = value;
}
void ServerAppConfig::setAiPlayerType(int value) {
    AiPlayerType = value;
}
void ServerAppConfig::setDeviceDetectionLimit(QString value) {
    deviceDetectionLimit = std::move(value);
}
void ServerAppConfig::setAgoraPlayerUseSoftwareDecoding(bool value) {
    agoraPlayerUseSoftwareDecoding = value;
}
