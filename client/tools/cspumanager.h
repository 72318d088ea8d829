#pragma once

#include "webviewrectobserver.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

template <typename T>
class CToolControlWidget;
template <typename T>
class CLimitMovePosWidget;
class CSpuToolWidget;
class CSpuSettingWidget;
class CSpuShopWindowWidget;
class CSpuGoodsBoxWidget;

// Where the goods windows go, as pure functions of global rectangles.
namespace SpuPlacement {
// The strip the goods button may move in: as wide as the button, centred on
// the courseware area's left edge, as tall as the area.
QRect toolLimit(const QRect& area, const QSize& button);
// The button's first place: the bottom of that strip.
QPoint toolPos(const QRect& area, const QSize& button);
// The point the goods box's arrow touches, from the button's global top-left.
QPoint boxAnchor(const QPoint& buttonTopLeft, const QSize& button);
// The box's top-left: beside the anchor, vertically centred on it, kept
// inside the area's top and bottom edges.
QPoint boxPos(const QPoint& anchor, const QSize& box, const QRect& area);
// The popup's x: centred over the button, pulled left to end 10 px inside
// the main window's right edge when it would pass it (unless that is not
// above 0). `mainRight` < 0: no main window.
int popupX(const QRect& button, int popupWidth, int mainRight);
}  // namespace SpuPlacement

// The goods (SPU) the teacher presents: the chosen ids, the goods window's
// switch and its four windows (floating goods button, setting popup, shop
// window page, goods box page). One for the process. Main thread only.
class CSpuManager : public CWebViewRectObserver {
public:
    using ToolButton = CToolControlWidget<CLimitMovePosWidget<CSpuToolWidget>>;
    using SettingPopup = CToolControlWidget<CSpuSettingWidget>;

    static CSpuManager* instance();

    bool isSpuListEmpty() const { return m_goodsIds.isEmpty(); }
    int spuCount() const { return m_goodsIds.size(); }
    const QList<int>& spuList() const { return m_goodsIds; }
    void setSpuList(const QList<int>& goodsIds);
    // "[11,12]"; "[]" when empty. Integers only, so no id reshapes the text.
    QString spuListJson() const;

    void switchSpuTool(bool on, const QRect& area);
    // Switches with the courseware area last given.
    void setSpuWindowOpen(bool open);
    bool isSpuWindowOpen() const { return m_switchOn; }
    void setSpuWindowOpenState(bool open) { m_switchOn = open; }

    // The popup sits above this button rectangle (global).
    void showSpuSetting(const QRect& buttonRect);
    void closeSpuSetting();
    bool isCursorInSpuSetting() const;
    // Run whenever the popup closes: the tool panel that opened it goes too.
    void setSettingClosedHandler(std::function<void()> handler);

    void showShopWindow();
    void closeShopWindow();

    void createGoodsBox();
    void showGoodsBox();
    void hideGoodsBox();
    void closeGoodsBox();
    bool isGoodsBoxVisible() const;

    void placeSpuTool();
    void updateSpuToolLimit();
    void placeGoodsBox();
    QPoint goodsBoxAnchor() const;

    void onWebViewRectChanged(const QRect& rect) override;

    // For the owner's tests and the classroom's reads.
    QRect coursewareRect() const { return m_area; }
    ToolButton* spuTool() const;
    SettingPopup* spuSetting() const;
    CSpuShopWindowWidget* shopWindow() const;
    CSpuGoodsBoxWidget* goodsBox() const;

private:
    CSpuManager();
    ~CSpuManager() override;

    QList<int> m_goodsIds;
    bool m_switchOn = false;
    QRect m_area;
    std::function<void()> m_settingClosed;
    QPointer<QWidget> m_spuTool;
    QPointer<QWidget> m_spuSetting;
    QPointer<CSpuShopWindowWidget> m_shopWindow;
    QPointer<CSpuGoodsBoxWidget> m_goodsBox;
};
