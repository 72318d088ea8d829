#include "cblackboardmanager.h"

#include "standincalls.h"

#include <QWidget>

namespace {
constexpr const char* kBlackBoardManagerClass = "CBlackBoardManager";
}

CBlackBoardManager* CBlackBoardManager::instance() {
    static CBlackBoardManager manager;
    return &manager;
}

void CBlackBoardManager::showBlackBoard(int page, int mode, QWidget* parent) {
    StandinCalls::stub(kBlackBoardManagerClass, "showBlackBoard", page, mode, parent);
}
void CBlackBoardManager::closeBlackBoard() {
    StandinCalls::stub(kBlackBoardManagerClass, "closeBlackBoard");
}
void CBlackBoardManager::closeBlackBoardForExam() {
    StandinCalls::stub(kBlackBoardManagerClass, "closeBlackBoardForExam");
}
void CBlackBoardManager::switchBlackBoard(int page, int mode) {
    StandinCalls::stub(kBlackBoardManagerClass, "switchBlackBoard", page, mode);
}
void CBlackBoardManager::raiseBlackBoard() {
    StandinCalls::stub(kBlackBoardManagerClass, "raiseBlackBoard");
}
void CBlackBoardManager::deleteBlackBoard() {
    StandinCalls::stub(kBlackBoardManagerClass, "deleteBlackBoard");
}
void CBlackBoardManager::openBlackBoard(bool force) {
    StandinCalls::stub(kBlackBoardManagerClass, "openBlackBoard", force);
}
void CBlackBoardManager::openLocalBlackBoard(bool open) {
    StandinCalls::stub(kBlackBoardManagerClass, "openLocalBlackBoard", open);
}
void CBlackBoardManager::switchBlackBoardTool(const QString& eventType, const QString& msg) {
    StandinCalls::stub(kBlackBoardManagerClass, "switchBlackBoardTool", eventType, msg);
}
