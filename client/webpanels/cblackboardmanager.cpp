#include "cblackboardmanager.h"

#include "standincalls.h"

#include <QWidget>

namespace {
constexpr const char* kClass = "CBlackBoardManager";
}

CBlackBoardManager* CBlackBoardManager::instance() {
    static CBlackBoardManager manager;
    return &manager;
}

void CBlackBoardManager::showBlackBoard(int page, int mode, QWidget* parent) {
    StandinCalls::stub(kClass, "showBlackBoard", page, mode, parent);
}
void CBlackBoardManager::closeBlackBoard() {
    StandinCalls::stub(kClass, "closeBlackBoard");
}
void CBlackBoardManager::closeBlackBoardForExam() {
    StandinCalls::stub(kClass, "closeBlackBoardForExam");
}
void CBlackBoardManager::switchBlackBoard(int page, int mode) {
    StandinCalls::stub(kClass, "switchBlackBoard", page, mode);
}
void CBlackBoardManager::raiseBlackBoard() {
    StandinCalls::stub(kClass, "raiseBlackBoard");
}
void CBlackBoardManager::deleteBlackBoard() {
    StandinCalls::stub(kClass, "deleteBlackBoard");
}
void CBlackBoardManager::openBlackBoard(bool force) {
    StandinCalls::stub(kClass, "openBlackBoard", force);
}
void CBlackBoardManager::openLocalBlackBoard(bool open) {
    StandinCalls::stub(kClass, "openLocalBlackBoard", open);
}
