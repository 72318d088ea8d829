#pragma once

#include <QList>
#include <QRect>

// Stand-in of the goods (shop) manager until the teacher tools area replaces
// it: keeps the goods ids and logs each request; no shop page opens.
class CSpuManager {
public:
    static CSpuManager* instance();

    bool isSpuListEmpty() const { return m_goodsIds.isEmpty(); }
    void setSpuList(const QList<int>& goodsIds);
    void switchSpuTool(bool on, const QRect& area);
    // The popup would sit beside this button rectangle (global).
    void showSpuSetting(const QRect& buttonRect);
    void closeSpuSetting();
    void showGoodsBox();
    void closeGoodsBox();
    void setSpuWindowOpen(bool open);
    void showShopWindow();
    void closeShopWindow();

private:
    QList<int> m_goodsIds;
};
