#include "cspumanager.h"

#include "standincalls.h"

namespace {
constexpr const char* kClass = "CSpuManager";
}

CSpuManager* CSpuManager::instance() {
    static CSpuManager manager;
    return &manager;
}

void CSpuManager::setSpuList(const QList<int>& goodsIds) {
    QStringList ids;
    for (int id : goodsIds) ids.append(QString::number(id));
    StandinCalls::stub(kClass, "setSpuList", ids);
    m_goodsIds = goodsIds;
}
void CSpuManager::switchSpuTool(bool on, const QRect& area) {
    StandinCalls::stub(kClass, "switchSpuTool", on, area);
}
void CSpuManager::showSpuSetting(const QRect& buttonRect) {
    StandinCalls::stub(kClass, "showSpuSetting", buttonRect);
}
void CSpuManager::closeSpuSetting() {
    StandinCalls::stub(kClass, "closeSpuSetting");
}
void CSpuManager::showGoodsBox() {
    StandinCalls::stub(kClass, "showGoodsBox");
}
void CSpuManager::closeGoodsBox() {
    StandinCalls::stub(kClass, "closeGoodsBox");
}
void CSpuManager::setSpuWindowOpen(bool open) {
    StandinCalls::stub(kClass, "setSpuWindowOpen", open);
}
void CSpuManager::showShopWindow() {
    StandinCalls::stub(kClass, "showShopWindow");
}
void CSpuManager::closeShopWindow() {
    StandinCalls::stub(kClass, "closeShopWindow");
}
