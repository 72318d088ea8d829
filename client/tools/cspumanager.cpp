#include "cspumanager.h"

#include "cspugoodsboxwidget.h"
#include "cspusettingwidget.h"
#include "cspushopwindowwidget.h"
#include "csputoolwidget.h"
#include "limitmoveposwidget.h"
#include "session/ktvocore.h"
#include "toolcontrolwidget.h"
#include "trackreporter.h"
#include "webviewrectobservermanager.h"

#include <QCursor>
#include <QStringList>
#include <QWidget>

namespace {
constexpr int kShopWidth = 650;
constexpr int kShopHeight = 560;
constexpr int kBoxWidth = 420;
constexpr int kBoxHeight = 390;
constexpr int kPopupMargin = 10;

QWidget* mainWidget() {
    return qobject_cast<QWidget*>(CKtVoCore::instance()->mainWindow());
}

const UrlSelector& urls() {
    return CKtVoCore::instance()->m_appConfig.urls;
}
}  // namespace

namespace SpuPlacement {

QRect toolLimit(const QRect& area, const QSize& button) {
    return QRect(area.left() - button.width() / 2, area.top(), button.width(), area.height());
}

QPoint toolPos(const QRect& area, const QSize& button) {
    return QPoint(area.left() - button.width() / 2, area.top() + area.height() - button.height());
}

QPoint boxAnchor(const QPoint& buttonTopLeft, const QSize& button) {
    return QPoint(buttonTopLeft.x() + button.width() - 5, buttonTopLeft.y() + button.height() / 2);
}

QPoint boxPos(const QPoint& anchor, const QSize& box, const QRect& area) {
    const int half = box.height() / 2;
    int y = anchor.y() - half;
    if (y < area.top()) y = area.top();
    if (anchor.y() + half > area.bottom()) y = area.bottom() - box.height();
    return QPoint(anchor.x(), y);
}

int popupX(const QRect& button, int popupWidth, int mainRight) {
    int x = button.left() - (popupWidth - button.width()) / 2;
    if (mainRight >= 0 && mainRight < x + popupWidth && mainRight - popupWidth - kPopupMargin > 0)
        x = mainRight - popupWidth - kPopupMargin;
    return x;
}

}  // namespace SpuPlacement

CSpuManager* CSpuManager::instance() {
    static CSpuManager manager;
    return &manager;
}

CSpuManager::CSpuManager() {
    CWebViewRectObserverManager::instance()->addObserver(this);
}

CSpuManager::~CSpuManager() {
    CWebViewRectObserverManager::instance()->removeObserver(this);
}

CSpuManager::ToolButton* CSpuManager::spuTool() const {
    return static_cast<ToolButton*>(m_spuTool.data());
}

CSpuManager::SettingPopup* CSpuManager::spuSetting() const {
    return static_cast<SettingPopup*>(m_spuSetting.data());
}

CSpuShopWindowWidget* CSpuManager::shopWindow() const {
    return m_shopWindow.data();
}

CSpuGoodsBoxWidget* CSpuManager::goodsBox() const {
    return m_goodsBox.data();
}

void CSpuManager::setSpuList(const QList<int>& goodsIds) {
    m_goodsIds = goodsIds;
    if (m_goodsBox) m_goodsBox->updateGoodsBoxData();
    if (SettingPopup* popup = spuSetting()) popup->updateSpuCount();
}

QString CSpuManager::spuListJson() const {
    QStringList ids;
    ids.reserve(m_goodsIds.size());
    for (int id : m_goodsIds) ids.append(QString::number(id));
    return QLatin1Char('[') + ids.join(QLatin1Char(',')) + QLatin1Char(']');
}

void CSpuManager::switchSpuTool(bool on, const QRect& area) {
    m_switchOn = on;
    onWebViewRectChanged(area);
    if (on && !m_spuTool) {
        auto* button = new ToolButton(mainWidget());
        button->setMoveAreaHeight(button->height());
        m_spuTool = button;
        placeSpuTool();
    }
    if (on) createGoodsBox();
    if (ToolButton* button = spuTool()) button->setVisible(m_switchOn);
    if (!on) closeGoodsBox();
}

void CSpuManager::setSpuWindowOpen(bool open) {
    switchSpuTool(open, m_area);
}

void CSpuManager::showSpuSetting(const QRect& buttonRect) {
    if (!m_spuSetting) {
        auto* created = new SettingPopup(mainWidget());
        QObject::connect(created, &CSpuSettingWidget::sigClosed, created, [this] {
            if (m_settingClosed) m_settingClosed();
        });
        m_spuSetting = created;
    }
    SettingPopup* popup = spuSetting();
    popup->setSwitchChecked(m_switchOn);
    popup->show();
    const QWidget* main = mainWidget();
    const int mainRight = main ? main->mapToGlobal(QPoint(main->width(), 0)).x() : -1;
    const int x = SpuPlacement::popupX(buttonRect, popup->width(), mainRight);
    const int y = buttonRect.top() - popup->height() + 3;
    popup->updateSpuCount();
    popup->move(x, y);
}

void CSpuManager::closeSpuSetting() {
    // Closing only hides it: a forgotten popup would stay for the window's life.
    if (SettingPopup* popup = spuSetting()) {
        popup->close();
        popup->deleteLater();
    }
    m_spuSetting.clear();
}

void CSpuManager::setSettingClosedHandler(std::function<void()> handler) {
    m_settingClosed = std::move(handler);
}

bool CSpuManager::isCursorInSpuSetting() const {
    const SettingPopup* popup = spuSetting();
    return popup && popup->frameGeometry().contains(QCursor::pos());
}

void CSpuManager::showShopWindow() {
    const bool existed = !m_shopWindow.isNull();
    if (!existed)
        m_shopWindow =
            new CSpuShopWindowWidget(kShopWidth, kShopHeight, urls().shopWindowUrl, mainWidget());
    m_shopWindow->show();
    const QWidget* main = mainWidget();
    if (main && m_shopWindow->geometry().topLeft() == QPoint(0, 0))
        m_shopWindow->move((main->width() - m_shopWindow->width()) / 2,
                           (main->height() - m_shopWindow->height()) / 2);
    if (existed) m_shopWindow->requestGoodsList();
    CTrackReporter::instance()->track(QStringLiteral("shop_window"), QStringLiteral("0090"));
}

void CSpuManager::closeShopWindow() {
    if (m_shopWindow) m_shopWindow->close();
    m_shopWindow.clear();
}

void CSpuManager::createGoodsBox() {
    if (m_goodsBox) return;
    m_goodsBox = new CSpuGoodsBoxWidget(kBoxWidth, kBoxHeight, urls().goodsBoxUrl, mainWidget());
}

void CSpuManager::showGoodsBox() {
    createGoodsBox();
    m_goodsBox->show();
    placeGoodsBox();
}

void CSpuManager::hideGoodsBox() {
    if (m_goodsBox) m_goodsBox->hide();
}

void CSpuManager::closeGoodsBox() {
    if (m_goodsBox) m_goodsBox->close();
    m_goodsBox.clear();
}

bool CSpuManager::isGoodsBoxVisible() const {
    return m_goodsBox && m_goodsBox->isVisible();
}

void CSpuManager::updateSpuToolLimit() {
    ToolButton* button = spuTool();
    if (!button) return;
    button->setLimitRect(SpuPlacement::toolLimit(m_area, button->size()), true);
}

void CSpuManager::placeSpuTool() {
    ToolButton* button = spuTool();
    if (!button) return;
    updateSpuToolLimit();
    const QPoint global = SpuPlacement::toolPos(m_area, button->size());
    QWidget* parent = button->parentWidget();
    // A tool window with a parent still moves in screen coordinates.
    button->move(parent && !button->isWindow() ? parent->mapFromGlobal(global) : global);
}

QPoint CSpuManager::goodsBoxAnchor() const {
    const ToolButton* button = spuTool();
    if (!button) return QPoint(0, 0);
    return SpuPlacement::boxAnchor(button->mapToGlobal(QPoint(0, 0)), button->size());
}

void CSpuManager::placeGoodsBox() {
    if (!m_goodsBox) return;
    const QPoint anchor = goodsBoxAnchor();
    m_goodsBox->setArrowPoint(anchor);
    m_goodsBox->move(SpuPlacement::boxPos(anchor, m_goodsBox->size(), m_area));
}

void CSpuManager::onWebViewRectChanged(const QRect& rect) {
    m_area = rect;
    updateSpuToolLimit();
    placeGoodsBox();
}
