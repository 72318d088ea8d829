#include "cspumanager.h"

#include "standincalls.h"

namespace {
constexpr const char* kSpuManagerClass = "CSpuManager";
}

CSpuManager* CSpuManager::instance() {
    static CSpuManager manager;
    return &manager;
}

void CSpuManager::setSpuList(const QList<int>& goodsIds) {
    QStringList ids;
    for (int id : goodsIds) ids.append(QString::number(id));
    StandinCalls::stub(kSpuManagerClass, "setSpuList", ids);
    m_goodsIds = goodsIds;
}
void CSpuManager::switchSpuTool(bool on, const QRect& area) {
    StandinCalls::stub(kSpuManagerClass, "switchSpuTool", on, area);
}
void CSpuManager::showSpuSetting(const QRect& buttonRect) {
    StandinCalls::stub(kSpuManagerClass, "showSpuSetting", buttonRect);
}
void CSpuManager::closeSpuSetting() {
    StandinCalls::stub(kSpuManagerClass, "closeSpuSetting");
}
void CSpuManager::showGoodsBox() {
    StandinCalls::stub(kSpuManagerClass, "showGoodsBox");
}
void CSpuManager::closeGoodsBox() {
    StandinCalls::stub(kSpuManagerClass, "closeGoodsBox");
}
void CSpuManager::setSpuWindowOpen(bool open) {
    StandinCalls::stub(kSpuManagerClass, "setSpuWindowOpen", open);
}
void CSpuManager::showShopWindow() {
    StandinCalls::stub(kSpuManagerClass, "showShopWindow");
}
void CSpuManager::closeShopWindow() {
    StandinCalls::stub(kSpuManagerClass, "closeShopWindow");
}
