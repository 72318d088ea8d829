#include "cclasssortlistwidget.h"

#include "core/csocketcontrol.h"
#include "elidedlabel.h"
#include "rankformat.h"
#include "session/ktvocore.h"
#include "studentheadwidget.h"
#include "trackreporter.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

enum Tab { kGroupTab = 0, kSelfClassTab = 1, kAllTab = 2 };

const AppTheme& theme() {
    return CKtVoCore::instance()->m_appConfig.appTheme;
}

bool rankOpen() {
    const QString& progress = CKtVoCore::instance()->m_courseInfo.progress;
    return progress == QLatin1String("IN_LESSON") || progress == QLatin1String("AFTER_LESSON");
}

// The first entry that is the own one, or -1; an empty own id matches none.
int ownIndex(const RankInfo& rank) {
    const QString& own = rank.myRankInfo.userId;
    if (own.isEmpty()) return -1;
    for (int j = 0; j < rank.rankUsers.size(); ++j)
        if (rank.rankUsers.at(j).userId == own) return j;
    return -1;
}

}  // namespace

// ---------------------------------------------------------------- row

CClassSortListItem::CClassSortListItem(QWidget* parent) : QWidget(parent) {
    setFixedHeight(50);
    initUI();
    applyStyle();
}

void CClassSortListItem::initUI() {
    auto* rowLayout = new QHBoxLayout(this);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    m_backgroundWidget = new QWidget(this);
    m_backgroundWidget->setObjectName(QStringLiteral("background_widget"));
    m_backgroundWidget->setAttribute(Qt::WA_StyledBackground);
    rowLayout->addWidget(m_backgroundWidget);

    const Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    auto* layout = new QHBoxLayout(m_backgroundWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_lbNum = new QLabel(m_backgroundWidget);
    m_lbNum->setObjectName(QStringLiteral("num_label"));
    m_lbNum->setFixedSize(40, 26);
    m_lbNum->setAlignment(Qt::AlignCenter);
    m_lbNumIcon = new QLabel(m_lbNum);
    m_lbNumIcon->setObjectName(QStringLiteral("num_icon_label"));
    m_lbNumIcon->setGeometry(7, 0, 26, 26);
    m_lbNumIcon->hide();
    layout->addWidget(m_lbNum, 0, align);
    m_head = new CStudentHeadWidget(m_backgroundWidget);
    m_head->setFixedSize(50, 50);
    layout->addWidget(m_head, 0, align);
    layout->addSpacing(6);
    m_lbName = new CElidedLabel(m_backgroundWidget);
    m_lbName->setObjectName(QStringLiteral("name_label"));
    m_lbName->setFixedWidth(96);
    m_lbName->setFont(QFont(QStringLiteral("Microsoft YaHei"), 14));
    m_lbName->setContextMenuPolicy(Qt::NoContextMenu);
    layout->addWidget(m_lbName, 0, align);
    layout->addSpacing(20);
    layout->addStretch();
    auto* coin = new QLabel(m_backgroundWidget);
    coin->setObjectName(QStringLiteral("coin_label"));
    coin->setFixedSize(14, 14);
    coin->setScaledContents(true);
    coin->setPixmap(QPixmap(QStringLiteral(":res/images/coin.png")));
    layout->addWidget(coin, 0, align);
    layout->addSpacing(2);
    m_lbCoinCount = new QLabel(m_backgroundWidget);
    m_lbCoinCount->setObjectName(QStringLiteral("coin_count_label"));
    m_lbCoinCount->setFixedWidth(36);
    layout->addWidget(m_lbCoinCount, 0, align);
    layout->addSpacing(8);
    auto* praise = new QLabel(m_backgroundWidget);
    praise->setObjectName(QStringLiteral("praise_label"));
    praise->setFixedSize(14, 14);
    praise->setScaledContents(true);
    praise->setPixmap(QPixmap(QStringLiteral(":res/images/praise.png")));
    layout->addWidget(praise, 0, align);
    layout->addSpacing(2);
    m_lbPraiseCount = new QLabel(m_backgroundWidget);
    m_lbPraiseCount->setObjectName(QStringLiteral("praise_count_label"));
    m_lbPraiseCount->setFixedWidth(36);
    layout->addWidget(m_lbPraiseCount, 0, align);
}

void CClassSortListItem::applyStyle() {
    const AppTheme& t = theme();
    const QString background = m_isSelfItem
        ? QStringLiteral("QWidget#background_widget{background:%1;}").arg(t.color3)
        : QStringLiteral("QWidget#background_widget{background:transparent;}"
                         "QWidget#background_widget[signed=true]{background:%1;}")
              .arg(t.color3);
    const QString text =
        QStringLiteral("color:%1;font-size:14px;font-family:Arial;font-weight:500;"
                       "line-height:20px;")
            .arg(t.textColor);
    const QString medal = QStringLiteral(
        "QLabel#num_icon_label{min-width:26px;max-width:26px;min-height:26px;max-height:26px;}"
        "QLabel#num_icon_label[signed=\"1\"]{border-image:url(:res/images/rank_show/gold_medal.png);}"
        "QLabel#num_icon_label[signed=\"2\"]{border-image:url(:res/images/rank_show/silver_medal.png);}"
        "QLabel#num_icon_label[signed=\"3\"]{border-image:url(:res/images/rank_show/bronze_medal.png);}"
        "QLabel#num_icon_label[signed=\"11\"]{border-image:url(:res/images/rank_show/group_gold_medal.png);}"
        "QLabel#num_icon_label[signed=\"12\"]{border-image:url(:res/images/rank_show/group_silver_medal.png);}"
        "QLabel#num_icon_label[signed=\"13\"]{border-image:url(:res/images/rank_show/group_bronze_medal.png);}");
    setStyleSheet(QStringLiteral("CClassSortListItem{background:transparent;}") + background +
                  QStringLiteral("QLabel#num_label,QLabel#coin_count_label,"
                                 "QLabel#praise_count_label{%1}QLabel#name_label{color:%2;}")
                      .arg(text, t.textColor) +
                  medal);
}

void CClassSortListItem::setRankUserInfo(const RankUserInfo& info, bool isGroup) {
    if (isGroup) {
        m_head->hide();
    } else {
        m_head->show();
        m_head->setHead(info.userAvatar, true, false);
        QString frame;
        for (const VirtualCommodity& commodity : CKtVoCore::instance()->m_virtualCommodities) {
            if (commodity.userId == info.userId) {
                frame = commodity.portraitWidgetImg;
                break;
            }
        }
        m_head->setFrameUrl(frame);
    }
    setRankNo(info.rankNo, isGroup);
    m_lbName->setText(info.userName);
    setCoinCount(info.coinCount);
    setPraiseCount(info.praisedCount);
}

void CClassSortListItem::setRankNo(int rankNo, bool isGroup) {
    if (rankNo >= 1 && rankNo <= 3) {
        m_lbNum->setText(QString());
        m_lbNumIcon->setProperty("signed", rankNo + (isGroup ? 10 : 0));
        RankFormat::repolish(m_lbNumIcon);
        m_lbNumIcon->show();
    } else {
        m_lbNum->setText(QString::number(rankNo));
        m_lbNumIcon->hide();
    }
}

void CClassSortListItem::setCoinCount(int count) {
    m_lbCoinCount->setText(RankFormat::countText(count));
}

void CClassSortListItem::setPraiseCount(int count) {
    m_lbPraiseCount->setText(RankFormat::countText(count));
}

void CClassSortListItem::setSigned(bool isSigned) {
    m_head->setSelf(isSigned);
    if (isSigned == m_signed && m_styleApplied) return;
    m_signed = isSigned;
    m_styleApplied = true;
    m_backgroundWidget->setProperty("signed", isSigned);
    RankFormat::repolish(m_backgroundWidget);
}

void CClassSortListItem::setSelfItem(bool isSelf) {
    m_isSelfItem = isSelf;
    applyStyle();
}

// ---------------------------------------------------------------- panel

CClassSortListWidget::CClassSortListWidget(QWidget* parent) : QWidget(parent) {
    initUI();
    initStyleSheet();
    setRankPageState(0);
}

void CClassSortListWidget::initUI() {
    CKtVoCore* core = CKtVoCore::instance();
    const bool big = core->isBigLesson();
    const bool small = core->isSmallLesson();

    m_cover = new QWidget(this);
    m_cover->setObjectName(QStringLiteral("cover"));
    m_cover->setAttribute(Qt::WA_StyledBackground);
    m_cover->lower();
    m_cover->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    if (big || small) {
        auto* tabRow = new QHBoxLayout;
        tabRow->setContentsMargins(0, 0, 0, 0);
        tabRow->addStretch();
        m_tabBar = new QWidget(this);
        m_tabBar->setObjectName(QStringLiteral("tab_bar"));
        m_tabBar->setAttribute(Qt::WA_StyledBackground);
        m_tabBar->setFixedHeight(30);
        auto* tabs = new QHBoxLayout(m_tabBar);
        tabs->setContentsMargins(3, 3, 3, 3);
        tabs->setSpacing(0);
        m_tabGroup = new QButtonGroup(this);
        const QString texts[3] = {QStringLiteral("小组排行"), QStringLiteral("本班排行"),
                                  QStringLiteral("全部排行")};
        for (int id = 0; id < 3; ++id) {
            auto* button = new QPushButton(texts[id], m_tabBar);
            button->setObjectName(QStringLiteral("tab_button"));
            button->setFlat(true);
            button->setCheckable(true);
            button->setFixedSize(88, 24);
            button->setFocusPolicy(Qt::NoFocus);
            button->setCursor(Qt::PointingHandCursor);
            button->setChecked(id == m_currentTab);
            if (id == kSelfClassTab) button->setVisible(big);
            if (id == kGroupTab) button->setVisible(small);
            m_tabGroup->addButton(button, id);
            tabs->addWidget(button);
        }
        connect(m_tabGroup, &QButtonGroup::idClicked, this, &CClassSortListWidget::onTabIdClicked);
        tabRow->addWidget(m_tabBar);
        tabRow->addStretch();
        layout->addLayout(tabRow);
    }

    m_stackedLayout = new QStackedLayout;
    auto* loadPage = new QWidget(this);
    loadPage->setObjectName(QStringLiteral("load_widget"));
    auto* loadLayout = new QVBoxLayout(loadPage);
    loadLayout->setContentsMargins(0, 0, 0, 0);
    loadLayout->addStretch();
    m_lbLoadPicture = new QLabel(loadPage);
    m_lbLoadPicture->setObjectName(QStringLiteral("load_picture"));
    m_lbLoadText = new QLabel(loadPage);
    m_lbLoadText->setObjectName(QStringLiteral("load_text"));
    m_lbLoadText->setAlignment(Qt::AlignCenter);
    m_lbLoadHint = new QLabel(QStringLiteral("上课积极主动排名更靠前哦"), loadPage);
    m_lbLoadHint->setObjectName(QStringLiteral("load_hint"));
    m_lbLoadHint->setAlignment(Qt::AlignCenter);
    m_lbLoadHint->setVisible(!core->isSelfTeacher());
    loadLayout->addWidget(m_lbLoadPicture, 0, Qt::AlignHCenter);
    loadLayout->addWidget(m_lbLoadText, 0, Qt::AlignHCenter);
    loadLayout->addWidget(m_lbLoadHint, 0, Qt::AlignHCenter);
    loadLayout->addSpacing(150);
    loadLayout->addStretch();
    m_stackedLayout->addWidget(loadPage);

    m_contentArea = new QScrollArea(this);
    m_contentArea->setObjectName(QStringLiteral("content_area"));
    m_contentArea->setFrameShape(QFrame::NoFrame);
    m_contentArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_contentArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_contentArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_contentArea->setContextMenuPolicy(Qt::NoContextMenu);
    m_contentArea->viewport()->setAutoFillBackground(false);
    m_contentArea->setWidgetResizable(true);
    m_contentArea->verticalScrollBar()->setSingleStep(kRowHeight);
    m_areaWidget = new QWidget;
    m_areaWidget->setObjectName(QStringLiteral("area_widget"));
    m_contentArea->setWidget(m_areaWidget);
    connect(m_contentArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &CClassSortListWidget::onVerticalScrollBarValueChanged);
    m_contentArea->installEventFilter(this);
    m_stackedLayout->addWidget(m_contentArea);
    layout->addLayout(m_stackedLayout);

    if (core->isSelfStudent()) {
        m_selfItem = new CClassSortListItem(this);
        m_selfItem->setSelfItem(true);
        m_selfItem->hide();
        layout->addWidget(m_selfItem);
    }
}

void CClassSortListWidget::initStyleSheet() {
    const AppTheme& t = theme();
    setStyleSheet(
        QStringLiteral(
            "CClassSortListWidget{background:%1;}"
            "QWidget#cover{border-image:url(%2);}"
            "QScrollArea#content_area,QWidget#area_widget,QWidget#load_widget"
            "{background:transparent;border:none;}"
            "QScrollBar:vertical{width:5px;background:transparent;border:none;}"
            "QScrollBar::handle:vertical{min-height:50px;max-height:50px;border-radius:2px;"
            "background:%3;}"
            "QScrollBar::handle:vertical:hover{background:%3;}"
            "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"
            "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}"
            "QLabel#load_picture{min-width:156px;max-width:156px;min-height:136px;"
            "max-height:136px;border-image:url(%4);}"
            "QLabel#load_text{min-height:20px;max-height:20px;font-size:14px;font-weight:500;"
            "color:%5;}"
            "QLabel#load_hint{min-height:17px;max-height:17px;font-size:12px;font-weight:500;"
            "color:%6;}"
            "QWidget#tab_bar{background:%7;border-radius:4px;}"
            "QPushButton#tab_button{background:transparent;border:none;border-radius:4px;"
            "font-size:12px;font-weight:500;color:%6;}"
            "QPushButton#tab_button:checked{background:%8;color:%5;}")
            .arg(t.color2, t.chatBackgroundImg, t.borderColor, t.rankLoadingImg, t.textColor,
                 t.textColorMedium, t.maskColor, t.panelColor));
    if (!t.backgroundSize.isEmpty()) {
        const int w = width();
        m_cover->setGeometry(
            0, 0, w,
            qRound(double(w) * t.backgroundSize.height() / t.backgroundSize.width()));
    }
}

void CClassSortListWidget::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

bool CClassSortListWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_contentArea && event->type() == QEvent::Resize) refreshRows();
    return QWidget::eventFilter(watched, event);
}

void CClassSortListWidget::selectTab(int id) {
    m_currentTab = id;
    if (m_tabGroup)
        if (QAbstractButton* button = m_tabGroup->button(id)) button->setChecked(true);
}

void CClassSortListWidget::resetTab() {
    CKtVoCore* core = CKtVoCore::instance();
    if (m_tabBar) selectTab(core->isSmallLesson() ? kGroupTab
                            : core->isBigLesson()  ? kSelfClassTab
                                                   : kAllTab);
    requestRank();
}

void CClassSortListWidget::requestRank() {
    if (!rankOpen()) {
        setRankPageState(0);
        return;
    }
    setRankPageState(1);
    if (m_currentTab == kGroupTab)
        CSocketControl::instance()->rankGroupShow();
    else
        CSocketControl::instance()->rankShow(m_currentTab == kSelfClassTab);
}

bool CClassSortListWidget::updateRankInfo(const RankInfo& rank, int tab) {
    if (tab != m_currentTab) return false;
    m_rankInfo = rank;
    m_areaWidget->setFixedHeight(
        int(qMin<qint64>(qint64(rank.rankUsers.size()) * kRowHeight, QWIDGETSIZE_MAX)));
    if (m_selfItem) {
        m_selfItem->setRankUserInfo(rank.myRankInfo, m_currentTab == kGroupTab);
        m_selfItem->setSigned(true);
    }
    QScrollBar* bar = m_contentArea->verticalScrollBar();
    const QSignalBlocker block(bar);
    bar->setValue(0);
    onVerticalScrollBarValueChanged(0);
    return true;
}

void CClassSortListWidget::refreshRows() {
    onVerticalScrollBarValueChanged(m_contentArea->verticalScrollBar()->value());
}

CClassSortListItem* CClassSortListWidget::createRowWidget() {
    if (m_rowWidgets.size() >= kMaxRowWidgets) return nullptr;
    auto* row = new CClassSortListItem(m_areaWidget);
    m_rowWidgets.append(row);
    return row;
}

void CClassSortListWidget::onVerticalScrollBarValueChanged(int value) {
    const QRect band = m_contentArea->rect().translated(0, value);
    const int width = m_areaWidget->width();
    const bool isGroup = m_currentTab == kGroupTab;
    const int own = ownIndex(m_rankInfo);
    const int count = m_rankInfo.rankUsers.size();
    // Only the slots inside the band can intersect it.
    const int first = qMax(0, band.top() / kRowHeight);
    int used = 0;
    bool ownPlaced = false;
    for (int j = first; j < count && qint64(j) * kRowHeight <= band.bottom(); ++j) {
        const QRect slot(0, j * kRowHeight, width, kRowHeight);
        if (!slot.intersects(band)) continue;
        CClassSortListItem* row =
            used < m_rowWidgets.size() ? m_rowWidgets.at(used) : createRowWidget();
        if (!row) break;
        ++used;
        row->setGeometry(slot.adjusted(0, 10, 0, 0));
        row->show();
        row->setRankUserInfo(m_rankInfo.rankUsers.at(j), isGroup);
        row->setSigned(j == own);
        if (j == own) ownPlaced = true;
    }
    for (int i = used; i < m_rowWidgets.size(); ++i) m_rowWidgets.at(i)->hide();
    if (m_selfItem && m_pageState == 2) m_selfItem->setVisible(!ownPlaced);
}

void CClassSortListWidget::setRankPageState(int state) {
    m_pageState = state;
    if (state == 2) {
        m_stackedLayout->setCurrentIndex(1);
        m_cover->show();
        m_cover->lower();
        refreshRows();
        return;
    }
    if (state == 0)
        m_lbLoadText->setText(CKtVoCore::instance()->isSelfTeacher()
                                  ? QStringLiteral("开始上课后开启排行榜")
                                  : QStringLiteral("主讲老师开始上课后开启排行榜"));
    else
        m_lbLoadText->setText(QStringLiteral("排行榜加载中，请稍后"));
    m_stackedLayout->setCurrentIndex(0);
    m_cover->hide();
    if (m_selfItem) m_selfItem->hide();
}

void CClassSortListWidget::updateTheme() {
    initStyleSheet();
    for (CClassSortListItem* row : qAsConst(m_rowWidgets)) row->applyStyle();
    if (m_selfItem) m_selfItem->applyStyle();
}

void CClassSortListWidget::onTabIdClicked(int id) {
    if (id == m_currentTab) return;
    if (id == kSelfClassTab) onSelfClazzClassSortBt();
    else if (id == kAllTab) onAllClassSortBt();
    else if (id == kGroupTab) onGroupSortBt();
}

namespace {
void trackTab(const char* student, const char* teacher) {
    const bool isStudent = CKtVoCore::instance()->isSelfStudent();
    const char* id = isStudent ? student : teacher;
    if (id) CTrackReporter::instance()->track(QLatin1String(id), QStringLiteral("0090"));
}
}  // namespace

void CClassSortListWidget::onSelfClazzClassSortBt() {
    selectTab(kSelfClassTab);
    requestRank();
    trackTab("rank_tab_bb", nullptr);
}

void CClassSortListWidget::onAllClassSortBt() {
    selectTab(kAllTab);
    requestRank();
    trackTab("rank_tab_qb", "tea_rank_tab_qb");
}

void CClassSortListWidget::onGroupSortBt() {
    selectTab(kGroupTab);
    requestRank();
    trackTab("rank_tab_xz", "tea_rank_tab_xz");
}
