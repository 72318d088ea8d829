/*
 * Shows the chat emotion popup: a tab bar over either the default emotions or the user's own, with
 * a loading page and a reload page stacked beside them. Each requestMineEmotion asks the server
 * for the owned emotions, and the default ones are built from the list held in CKtVoCore until a
 * reload fetches them anew. Replies are stored in the core first and the widgets then refilled
 * from it. setLoadingState picks the visible page, so it has to run after the items are rebuilt.
 * The chosen tab is also kept in the core.
 */
#include "cchatemotionpanel.h"

#include "api/ktnetworkrequest.h"
#include "loadingwidget.h"
#include "log/logexcerpt.h"
#include "net/logredaction.h"
#include "reloadwidget.h"
#include "session/ktvocore.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDebug>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// Columns of the default grid. rebuildDefaultItems derives row and column from it, and
// buildDefaultArea gives the stretch to the column after the last.
constexpr int kColumns = 6;

// CEmotionItem is a type selector, matched against the class name Qt's meta-object reports, so
// renaming that class means changing these rules as well.
const char kItemStyle[] =
    "CEmotionItem{background:transparent;border:none;}"
    "CEmotionItem:hover{background:rgba(0,0,0,0.1);border-radius:4px;border:none;}"
    "CEmotionItem:pressed{background:rgba(0,0,0,0.2);border-radius:4px;border:none;}"
    "CEmotionItem QLabel#emotionLabel{min-height:17px;max-height:20px;background:transparent;"
    "border:none;font-family:\"Microsoft YaHei\";color:rgba(0,0,0,0.5);font-size:12px;"
    "font-weight:400;}";

// updateTheme fills %1 with the widget class and %2 with the theme's text colour. The class prefix
// keeps the rule to the tip label inside that one widget.
const char kTipRule[] =
    "%1 QLabel#tipLabel{background:transparent;border:none;font-family:\"Microsoft YaHei\";"
    "color:%2;font-size:12px;font-weight:400;}";

}  // namespace

// The 448 by 348 window is the 440 by 340 body plus the 4 px margin on every side. That margin is
// where the shadow, with its blur radius of 4, is drawn; without it the shadow would be cut off.
CChatEmotionPanel::CChatEmotionPanel(QWidget* parent) : QWidget(parent) {
    setFixedSize(448, 348);
    setStyleSheet(QStringLiteral("background:transparent;border:none;"));
    // As a Qt::Popup the panel closes when the user clicks outside it.
    setWindowFlags(Qt::FramelessWindowHint | Qt::Popup | Qt::NoDropShadowWindowHint);
    // Needed for the rounded corners and the shadow margin to show what lies behind the window.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(0);

    m_mainWidget = new QWidget(this);
    m_mainWidget->setObjectName(QStringLiteral("mainWidget"));
    m_mainWidget->setStyleSheet(QStringLiteral(
        "QWidget#mainWidget{min-width:440px;max-width:440px;min-height:340px;max-height:340px;"
        "background-color:#FFFFFF;border-radius:8px;border:none;}"));
    auto* shadow = new QGraphicsDropShadowEffect(m_mainWidget);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(0, 0, 0, 50));
    shadow->setBlurRadius(4);
    m_mainWidget->setGraphicsEffect(shadow);
    outer->addWidget(m_mainWidget);
    m_stack = new QStackedLayout(m_mainWidget);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(0);

    m_contentPage = new QWidget(m_mainWidget);
    m_contentPage->setStyleSheet(QStringLiteral("QWidget{background:transparent;}"));
    // buildTabBar sets up the connection to onSwitchEmotion, which uses the default area, the list
    // and the tip, so all of them must exist before control returns to the event loop.
    QWidget* tabBar = buildTabBar();
    buildDefaultArea();
    buildMineList();
    buildMineEmptyTip();
    auto* content = new QVBoxLayout(m_contentPage);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    content->addWidget(tabBar);
    // The three bodies share one column below the tab bar. onSwitchEmotion leaves one of them
    // visible, and that one gets the remaining height.
    content->addWidget(m_defaultArea);
    content->addWidget(m_mineList);
    content->addWidget(m_mineEmptyTip);

    m_reloadWidget = new CReloadWidget(m_mainWidget);
    m_reloadWidget->setButtonStyleSheet(QString());
    m_reloadWidget->setTipText(tr("No Emotion, please click to reload."));
    // One line across the body: a wrapped tip in the column keeps one line's height.
    m_reloadWidget->tipLabel()->setMinimumWidth(400);
    connect(m_reloadWidget, &CReloadWidget::sigReload, this, &CChatEmotionPanel::onReload);

    m_loadingWidget = new CLoadingWidget(m_mainWidget);
    m_loadingWidget->setObjectName(QStringLiteral("loadingWidget"));
    m_loadingWidget->setLoadingFile(QStringLiteral(":/res/images/uifeatrue/loading.gif"));
    m_loadingWidget->setLoadingSize(24, 24);
    m_loadingWidget->setTipText(tr("Emoticon loading ..."));
    m_loadingWidget->setStyleSheet(QStringLiteral("QLabel{background:transparent;border:none;}"));

    // The order of adding gives the indexes: content 0, reload 1, loading 2. setCurrentIndex is
    // called with ContentPage, ReloadPage and LoadingPage, so those values must follow this order.
    m_stack->addWidget(m_contentPage);
    m_stack->addWidget(m_reloadWidget);
    m_stack->addWidget(m_loadingWidget);
    // The loading page stays up until the first setLoadingState(true).
    m_stack->setCurrentIndex(LoadingPage);
    // Styles both the reload and the loading widget, so it has to come after both are created.
    updateTheme();
}

CChatEmotionPanel::~CChatEmotionPanel() {
    disconnect();
    // The items are deleted here by hand, each disconnected first so that its destruction sends
    // nothing to a panel that is itself going.
    for (CEmotionItem* item : m_defaultItems) {
        item->disconnect();
        delete item;
    }
    m_defaultItems.clear();
    // Taken out of the stack and unparented first, since a child would be destroyed along with the
    // panel. deleteLater then waits for the event loop, so a signal handler of this widget that is
    // still running can finish.
    if (m_reloadWidget) {
        m_reloadWidget->disconnect();
        m_stack->removeWidget(m_reloadWidget);
        m_reloadWidget->setParent(nullptr);
        m_reloadWidget->deleteLater();
    }
}

// The tab that starts checked comes from the core's m_chatEmotionState, 1 for the user's own and
// anything else for the default. setChecked does not raise buttonClicked, so the matching body is
// not shown here; the first LayoutRequest does that through event().
QWidget* CChatEmotionPanel::buildTabBar() {
    auto* bar = new QWidget(m_contentPage);
    bar->setFixedHeight(50);
    bar->setStyleSheet(
        QStringLiteral("QWidget{background-color:rgba(0,0,0,0.05);border-top-left-radius:8px;"
                       "border-top-right-radius:8px;border:none;}"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(15, 0, 0, 0);
    layout->setSpacing(10);
    const QString tabStyle = QStringLiteral(
        "QPushButton{background:transparent;padding-top:10px;color:rgba(51,51,51,0.5);"
        "font-size:14px;font-weight:400;}QPushButton:checked{color:rgba(0,0,0,0.8);"
        "font-size:16px;}");
    m_defaultTab = new QPushButton(QStringLiteral("默认"), bar);
    m_mineTab = new QPushButton(QStringLiteral("我的"), bar);
    // Exclusive, so a click on the checked tab cannot uncheck it and one tab stays checked.
    m_tabGroup = new QButtonGroup(this);
    m_tabGroup->setExclusive(true);
    for (QPushButton* tab : {m_defaultTab, m_mineTab}) {
        tab->setCheckable(true);
        tab->setFocusPolicy(Qt::NoFocus);
        tab->setStyleSheet(tabStyle);
        layout->addWidget(tab);
        m_tabGroup->addButton(tab);
    }
    layout->addStretch();
    (CKtVoCore::instance()->m_chatEmotionState == 1 ? m_mineTab : m_defaultTab)->setChecked(true);
    // Not part of the layout: onSwitchEmotion places it by hand under the checked tab.
    m_tabIndicator = new QLabel(bar);
    m_tabIndicator->setFixedSize(20, 2);
    m_tabIndicator->setStyleSheet(QStringLiteral("QLabel{background-color:#545454;}"));
    connect(m_tabGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &CChatEmotionPanel::onSwitchEmotion);
    return bar;
}

void CChatEmotionPanel::buildDefaultArea() {
    m_defaultArea = new QScrollArea(m_contentPage);
    m_defaultArea->setObjectName(QStringLiteral("emotionArea"));
    m_defaultArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_defaultArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_defaultArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_defaultArea->setContextMenuPolicy(Qt::NoContextMenu);
    // A scroll bar has a context menu of its own, so the area's policy alone would not suppress
    // it.
    m_defaultArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_defaultArea->setFrameShape(QFrame::NoFrame);
    m_defaultArea->viewport()->setStyleSheet(QStringLiteral("background:transparent;"));
    // The view follows the area's width, which is what gives the grid's stretch column spare room
    // to absorb.
    m_defaultArea->setWidgetResizable(true);
    m_defaultArea->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical{width:8px;background:transparent;border:none;}"
                       "QScrollBar::handle:vertical{width:6px;background:rgba(255,255,255,0.2);"
                       "border-radius:2px;}"
                       "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"));
    auto* view = new QWidget(m_defaultArea);
    view->setObjectName(QStringLiteral("emotionView"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_defaultGrid = new QGridLayout();
    m_defaultGrid->setContentsMargins(10, 10, 10, 10);
    m_defaultGrid->setHorizontalSpacing(0);
    m_defaultGrid->setVerticalSpacing(14);
    // Column 6 holds no item and takes the spare width, which keeps the six real columns packed to
    // the left.
    m_defaultGrid->setColumnStretch(kColumns, 1);
    layout->addLayout(m_defaultGrid);
    // Takes the spare height, so a few rows stay at the top and do not spread over the area.
    layout->addStretch();
    m_defaultArea->setWidget(view);
}

void CChatEmotionPanel::buildMineList() {
    m_mineList = new CChatEmotionList(m_contentPage);
    m_mineList->setItemMargins(18, 20, 18, 20);
    m_mineList->setItemSize(QSize(88, 107));
    // Four cells of 88 px use 352 of the body's 440 px; the margins, the gaps between cells and
    // the 5 px scroll bar have to fit in the other 88.
    m_mineList->setColumns(4);
    m_mineList->setRowSpacing(20);
    // The list's own connection places the rows as its bar moves.
    m_mineList->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical{width:5px;background:transparent;border:none;}"
                       "QScrollBar::handle:vertical{min-height:50px;background:rgba(0,0,0,0.2);"
                       "border-radius:2px;}"
                       "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"));
    // Stays hidden until onSwitchEmotion finds the Mine tab chosen and at least one emotion owned.
    m_mineList->hide();
}

// Stands in for the list when the Mine tab is chosen and the core holds no owned emotions. The
// stretches above and below centre the picture and text vertically.
void CChatEmotionPanel::buildMineEmptyTip() {
    m_mineEmptyTip = new QWidget(m_contentPage);
    auto* layout = new QVBoxLayout(m_mineEmptyTip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* picture = new QLabel(m_mineEmptyTip);
    picture->setObjectName(QStringLiteral("mineEmptyPicture"));
    picture->setFixedSize(110, 110);
    picture->setStyleSheet(QStringLiteral(
        "QLabel{background:transparent;border-image:url(:/res/images/emotion/mine_empty.png);}"));
    auto* text = new QLabel(QStringLiteral("可以前往星豆商品兑换表情包哦～"), m_mineEmptyTip);
    text->setObjectName(QStringLiteral("mineEmptyText"));
    text->setStyleSheet(
        QStringLiteral("QLabel{background:transparent;font-size:12px;color:rgba(0,0,0,0.5);}"));
    text->setAlignment(Qt::AlignCenter);
    layout->addStretch();
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    layout->addWidget(text, 0, Qt::AlignHCenter);
    layout->addStretch();
    m_mineEmptyTip->hide();
}

// The index follows the order in which the constructor adds the pages.
int CChatEmotionPanel::currentPage() const {
    return m_stack->currentIndex();
}

// ---- Operations -------------------------------------------------------------------

void CChatEmotionPanel::requestMineEmotion() {
    // The demo's driver clicks an emotion from this line, as a person would.
    qInfo().noquote() << QStringLiteral("CChatEmotionPanel shown at %1,%2 %3x%4 with %5 emotions")
                             .arg(x())
                             .arg(y())
                             .arg(width())
                             .arg(height())
                             .arg(CKtVoCore::instance()->m_chatEmotionSeries.size());
    // Asked on every call, so the owned emotions are refreshed even when the default ones are
    // already built. SLOT() turns the signature into text that is matched at run time, so its
    // types must be written as in the slot's declaration.
    CKtNetworkRequest* api = CKtNetworkRequest::instance();
    if (api)
        api->getMineEmotion(
            this, SLOT(onReloadMineEmotion(const KtVoCore::Request&, const KtVoCore::Response&)));
    // Items already built are kept as they are, and the reply alone updates the Mine list. The
    // rest runs while there are no items and fills both tabs from what the core holds, without
    // waiting for the network.
    if (!m_defaultItems.isEmpty()) return;
    setLoadingState(false);
    rebuildDefaultItems();
    m_mineList->setInfoList(CKtVoCore::instance()->m_mineChatEmotions);
    // Judges by m_defaultItems, so it must follow the rebuild. If the core had no valid emotion,
    // this brings up the reload page.
    setLoadingState(true);
}

// The loading page stays until onReloadEmotion runs. With no request object no reply can come, so
// the loading state is ended at once.
void CChatEmotionPanel::onReload() {
    setLoadingState(false);
    if (CKtNetworkRequest* api = CKtNetworkRequest::instance())
        api->getAllEmotion(
            this, SLOT(onReloadEmotion(const KtVoCore::Request&, const KtVoCore::Response&)));
    else
        setLoadingState(true);
}

// True means that the caller must keep its old data. A successful reply without the expected array
// is logged but returns false, so the caller still replaces its list with what the parser makes of
// it.
bool CChatEmotionPanel::replyFailed(const char* where, const KtVoCore::Request& request,
                                    const KtVoCore::Response& response) {
    if (response.code() != KtVoCore::Response::Success) {
        // The token rides in the query.
        qWarning().noquote() << where << KtVoCore::redactAccessToken(request.url()).left(300)
                             << "error : " << KtVoCore::logExcerpt(response.message(), 200);
        return true;
    }
    // toObject() on something that is not an object gives an empty one, so the lookup yields an
    // undefined value and isArray() is false.
    const QJsonValue list = response.data().toObject().value(QStringLiteral("emoticons"));
    if (!response.data().isObject() || !list.isArray())
        qWarning().noquote() << where
                             << "the reply has no \"emoticons\" array; the list is emptied";
    return false;
}

// A failed reply leaves the core's series and the items alone. Either way the loading state ends,
// and with no items left the user is back at the reload page and can try again.
void CChatEmotionPanel::onReloadEmotion(const KtVoCore::Request& request,
                                        const KtVoCore::Response& response) {
    if (!replyFailed("CChatEmotionPanel::onReloadEmotion", request, response)) {
        CKtVoCore::instance()->m_chatEmotionSeries =
            CKtNetworkRequest::parseAllEmotions(response.data());
        rebuildDefaultItems();
    }
    setLoadingState(true);
}

void CChatEmotionPanel::onReloadMineEmotion(const KtVoCore::Request& request,
                                            const KtVoCore::Response& response) {
    if (!replyFailed("CChatEmotionPanel::onReloadMineEmotion", request, response)) {
        CKtVoCore* core = CKtVoCore::instance();
        // Stored before the tab is switched below, because onSwitchEmotion reads the core's list
        // to choose between list and tip. With the Default tab checked that call is skipped, since
        // it would show the Mine body and record it as chosen.
        core->m_mineChatEmotions = CKtNetworkRequest::parseMineEmotions(response.data());
        m_mineList->setInfoList(core->m_mineChatEmotions);
        // The Mine tab shows the list or the tip by what is owned now.
        if (m_mineTab->isChecked()) onSwitchEmotion(m_mineTab);
    }
    setLoadingState(true);
}

// The choice at the end rests on the default items, not on whether the last request succeeded. An
// empty Mine list does not lead to the reload page, as it has its own tip.
void CChatEmotionPanel::setLoadingState(bool finished) {
    if (!finished) {
        m_stack->setCurrentIndex(LoadingPage);
        m_loadingWidget->updateState(LoadingState::Loading);
        return;
    }
    m_loadingWidget->updateState(LoadingState::Hidden);
    m_stack->setCurrentIndex(m_defaultItems.isEmpty() ? ReloadPage : ContentPage);
}

void CChatEmotionPanel::rebuildDefaultItems() {
    // Each item leaves the grid before it is deleted, and the list is cleared afterwards so that
    // no dangling pointer remains in it.
    for (CEmotionItem* item : m_defaultItems) {
        m_defaultGrid->removeWidget(item);
        item->disconnect();
        delete item;
    }
    m_defaultItems.clear();
    int skipped = 0;
    for (const ChatEmotion& emotion : CKtVoCore::instance()->m_chatEmotionSeries) {
        if (!emotion.isValid()) {
            ++skipped;
            continue;
        }
        // The panel is the parent only for now; addWidget below moves the item under the scroll
        // area's view.
        auto* item = new CEmotionItem(this);
        item->setObjectName(QStringLiteral("emotionItem"));
        item->setStyleSheet(QLatin1String(kItemStyle));
        item->setEmotion(emotion);
        m_defaultItems.append(item);
    }
    if (skipped > 0)
        qWarning().noquote() << "CChatEmotionPanel" << skipped
                             << "emotions without id, series or picture are not shown";
    // Item 5 lands in row 0, column 5, item 6 in row 1, column 0 and item 13 in row 2, column 1.
    // Counting over the built items means a skipped emotion leaves no hole.
    for (int i = 0; i < m_defaultItems.size(); ++i)
        m_defaultGrid->addWidget(m_defaultItems.at(i), i / kColumns, i % kColumns);
}

void CChatEmotionPanel::onSwitchEmotion(QAbstractButton* button) {
    // event() passes checkedButton(), which is null when no tab is checked.
    if (!button) return;
    CKtVoCore* core = CKtVoCore::instance();
    if (button == m_defaultTab) {
        m_defaultArea->show();
        m_mineList->hide();
        m_mineEmptyTip->hide();
        core->m_chatEmotionState = 0;
    } else if (button == m_mineTab) {
        m_defaultArea->hide();
        // Decided by the core's list, so m_mineChatEmotions has to be up to date before this runs.
        const bool none = core->m_mineChatEmotions.isEmpty();
        m_mineEmptyTip->setVisible(none);
        m_mineList->setVisible(!none);
        core->m_chatEmotionState = 1;
    } else {
        return;
    }
    // Centres the 20 px line under the tab: a tab at left 15 and 32 px wide gives 15 + 6 = 21.
    // QRect::bottom() is top + height - 1, so for a tab from 0 to 49 the line starts at 49 - 2 + 1
    // = 48 and covers the last two rows.
    const QRect tab = button->geometry();
    m_tabIndicator->move(tab.left() + (tab.width() - m_tabIndicator->width()) / 2,
                         tab.bottom() - m_tabIndicator->height() + 1);
}

// The tabs get their place from the layout, and the checked one has a larger font, so the
// indicator has to be placed again whenever the layout changes. This also applies the starting
// tab, for which no click ever came.
bool CChatEmotionPanel::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest && m_tabGroup)
        onSwitchEmotion(m_tabGroup->checkedButton());
    return QWidget::event(event);
}

void CChatEmotionPanel::updateTheme() {
    // Read at the time of the call, so a later change of theme shows only after this runs again.
    const QString colour = CKtVoCore::instance()->m_appConfig.appTheme.textColor;
    // setStyleSheet replaces the whole sheet, so the base rule and the tip rule have to be joined
    // into one string. The two-argument arg() fills both places in one pass, so a % inside the
    // colour would not be taken for a placeholder.
    m_loadingWidget->setStyleSheet(
        QStringLiteral("CLoadingWidget{background:transparent;border:none;}") +
        QString::fromLatin1(kTipRule).arg(QStringLiteral("CLoadingWidget"), colour));
    m_reloadWidget->setStyleSheet(
        QStringLiteral("CReloadWidget{background:transparent;border:none;}"
                       "CReloadWidget QPushButton#reloadButton{min-width:48px;max-width:48px;"
                       "min-height:48px;max-height:48px;background:transparent;"
                       "border-image:url(:/res/images/refresh_courseware.png);}") +
        QString::fromLatin1(kTipRule).arg(QStringLiteral("CReloadWidget"), colour));
}
