#include "cvideopkmanager.h"

#include "standincalls.h"

namespace {
constexpr const char* kVideoPKManagerClass = "CVideoPKManager";
}

CVideoPKManager::CVideoPKManager() {
    IVideoPKGate::registerGate(this);
}

CVideoPKManager::~CVideoPKManager() {
    IVideoPKGate::unregisterGate(this);
}

CVideoPKManager* CVideoPKManager::instance() {
    static CVideoPKManager manager;
    return &manager;
}

void CVideoPKManager::setPKId(int id) {
    StandinCalls::stub(kVideoPKManagerClass, "setPKId", id);
    m_pkId = id;
}
void CVideoPKManager::setPKType(int type) {
    StandinCalls::stub(kVideoPKManagerClass, "setPKType", type);
    m_pkType = type;
}
void CVideoPKManager::setPKState(int state) {
    StandinCalls::stub(kVideoPKManagerClass, "setPKState", state);
    m_pkState = state;
}
void CVideoPKManager::updatePKState(const PKBasicInfo&, const QString& state) {
    StandinCalls::stub(kVideoPKManagerClass, "updatePKState", "PKBasicInfo", state);
}

bool CVideoPKManager::isPKMode() const {
    return m_phase != Phase::None;
}
bool CVideoPKManager::isPKInProgress() const {
    return m_phase == Phase::Ready || m_phase == Phase::Begun;
}
bool CVideoPKManager::isPKBegin() const {
    return m_phase == Phase::Begun;
}
bool CVideoPKManager::isPKBeginOrResult() const {
    return m_phase == Phase::Begun || m_phase == Phase::Result;
}
bool CVideoPKManager::isPKResultShown() const {
    return m_phase == Phase::Result;
}

bool CVideoPKManager::findUserSeat(const QString&, QRect& seatRect, QWidget*& seat) const {
    seatRect = QRect();
    seat = nullptr;
    return false;
}

QWidget* CVideoPKManager::getDropSeat(int, int) const {
    return nullptr;
}

void CVideoPKManager::matchDropSeat(const QRect& globalRect) {
    StandinCalls::stub(kVideoPKManagerClass, "matchDropSeat", globalRect);
}

void CVideoPKManager::createDispatcher() {
    StandinCalls::stub(kVideoPKManagerClass, "createDispatcher");
}
void CVideoPKManager::closeDispatcher() {
    StandinCalls::stub(kVideoPKManagerClass, "closeDispatcher");
}
void CVideoPKManager::showPKSelection() {
    StandinCalls::stub(kVideoPKManagerClass, "showPKSelection");
}
void CVideoPKManager::closePKSelection() {
    StandinCalls::stub(kVideoPKManagerClass, "closePKSelection");
}
void CVideoPKManager::startPK(qint64 begin, qint64 end) {
    StandinCalls::stub(kVideoPKManagerClass, "startPK", begin, end);
}
void CVideoPKManager::showPKResult(const QStringList& leftUsers, const QStringList& rightUsers) {
    StandinCalls::stub(kVideoPKManagerClass, "showPKResult", leftUsers, rightUsers);
}
void CVideoPKManager::closePKResult() {
    StandinCalls::stub(kVideoPKManagerClass, "closePKResult");
}
void CVideoPKManager::resetPK() {
    StandinCalls::stub(kVideoPKManagerClass, "resetPK");
}
void CVideoPKManager::updatePKTime(qint64 begin, qint64 end, qint64 serverTime, qint64 first,
                                   qint64 second) {
    StandinCalls::stub(kVideoPKManagerClass, "updatePKTime", begin, end, serverTime, first, second);
}
void CVideoPKManager::updatePKScores() {
    StandinCalls::stub(kVideoPKManagerClass, "updatePKScores");
}
void CVideoPKManager::updatePKScores(const QMap<QString, int>& coins) {
    StandinCalls::stub(kVideoPKManagerClass, "updatePKScores", QStringList(coins.keys()));
}
void CVideoPKManager::refreshPKProgress() {
    StandinCalls::stub(kVideoPKManagerClass, "refreshPKProgress");
}
void CVideoPKManager::setGroupNames(const QString& left, const QString& right) {
    StandinCalls::stub(kVideoPKManagerClass, "setGroupNames", left, right);
}
void CVideoPKManager::setGroupMembers(const QStringList& left, const QStringList& right) {
    StandinCalls::stub(kVideoPKManagerClass, "setGroupMembers", left, right);
}
void CVideoPKManager::updateUserOnline(const QString& userId, bool online) {
    StandinCalls::stub(kVideoPKManagerClass, "updateUserOnline", userId, online);
}
void CVideoPKManager::updateUsersOnline(const QStringList& userIds) {
    StandinCalls::stub(kVideoPKManagerClass, "updateUsersOnline", userIds);
}
void CVideoPKManager::updateUserPraise(const QString& userId, int count) {
    StandinCalls::stub(kVideoPKManagerClass, "updateUserPraise", userId, count);
}
void CVideoPKManager::updateUserMediaState(const QString& userId, int mediaType, bool off) {
    StandinCalls::stub(kVideoPKManagerClass, "updateUserMediaState", userId, mediaType, off);
}
void CVideoPKManager::updateUserVideoFrame(const QString& userId, const QImage& frame) {
    StandinCalls::stub(kVideoPKManagerClass, "updateUserVideoFrame", userId, frame);
}
void CVideoPKManager::updateUserAudioVolume(const QString& userId, int volume) {
    StandinCalls::stub(kVideoPKManagerClass, "updateUserAudioVolume", userId, volume);
}
void CVideoPKManager::setTableCleared(bool cleared) {
    StandinCalls::stub(kVideoPKManagerClass, "setTableCleared", cleared);
}
void CVideoPKManager::setVoiceCleared(bool cleared) {
    StandinCalls::stub(kVideoPKManagerClass, "setVoiceCleared", cleared);
}
void CVideoPKManager::updateTheme() {
    StandinCalls::stub(kVideoPKManagerClass, "updateTheme");
}

void CVideoPKManager::resetStandin() {
    m_pkId = -1;
    m_pkType = 0;
    m_pkState = 0;
    m_phase = Phase::None;
    m_selfInPK = false;
}
