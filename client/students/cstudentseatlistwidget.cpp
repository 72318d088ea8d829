/*
 * Shows seats as small fixed-size tiles in a scrolling list. Each tile keeps a copy of its record
 * and shows it through three parts: a head, a seat picture and a name label. Whether the seat is
 * taken travels as a dynamic "seat" property, which the tile's own style sheet matches to pick
 * picture and text colour. The list leaves the tiles' upkeep to its template base and adds scroll
 * bar styling and theme changes.
 */
#include "cstudentseatlistwidget.h"

#include "elidedlabel.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>

namespace {

// Qt does not match property selectors again when a dynamic property changes. Dropping and
// reapplying the style makes the [seat=...] rules take effect.
void repolish(QWidget* w) {
    w->style()->unpolish(w);
    w->style()->polish(w);
    w->update();
}

}  // namespace

CStudentSeatListItem::CStudentSeatListItem(QWidget* parent) : QWidget(parent) {
    setFixedSize(100, 120);
    setAttribute(Qt::WA_TranslucentBackground);
    initUI();
    initStyle();
}

CStudentSeatListItem::~CStudentSeatListItem() = default;

void CStudentSeatListItem::initUI() {
    m_headItem = new CGroupRoomStudentItem(this);
    m_headItem->setFixedSize(50, 60);
    m_headItem->setNameVisible(false);
    m_bgImageWidget = new QWidget(this);
    m_bgImageWidget->setObjectName(QStringLiteral("bgImageWidget"));
    m_bgImageWidget->setFixedSize(66, 36);
    // Both styled parts start as not taken, so they match a rule before the first setItemInfo.
    m_bgImageWidget->setProperty("seat", false);
    m_seatNameLabel = new CElidedLabel(this);
    m_seatNameLabel->setObjectName(QStringLiteral("seatNameLabel"));
    m_seatNameLabel->setFixedSize(66, 25);
    m_seatNameLabel->setAlignment(Qt::AlignCenter);
    m_seatNameLabel->setWordWrap(false);
    m_seatNameLabel->setElideMargin(3);
    m_seatNameLabel->setProperty("seat", false);
    placeParts();
}

// The label rule is one template filled twice: plain white for a taken seat, white at 30% for a
// free one.
void CStudentSeatListItem::initStyle() {
    const QString label = QStringLiteral(
        "CStudentSeatListItem QLabel#seatNameLabel[seat=%1]{background:transparent;border:none;"
        "font-family:\"Microsoft YaHei\";font-size:11px;font-weight:500;color:%2;}");
    setStyleSheet(
        QStringLiteral("CStudentSeatListItem{background:transparent;border:none;}"
                       "CStudentSeatListItem QWidget#bgImageWidget[seat=false]{background:transparent;"
                       "border-image:url(:/res/images/grouproom/not_seat.png);border:none;}"
                       "CStudentSeatListItem QWidget#bgImageWidget[seat=true]{background:transparent;"
                       "border-image:url(:/res/images/grouproom/on_seat.png);border:none;}") +
        label.arg(QStringLiteral("true"), QStringLiteral("rgb(255, 255, 255)")) +
        label.arg(QStringLiteral("false"), QStringLiteral("rgba(255, 255, 255, 0.3)")));
}

void CStudentSeatListItem::setItemInfo(const CGroupRoomStudentItemInfo& info) {
    m_info = info;
    if (!m_headItem) return;
    if (m_info.occupied)
        m_headItem->setUserInfo(m_info.user);
    else
        m_headItem->setEmptySeat(m_info.seatName);
    if (m_bgImageWidget) {
        m_bgImageWidget->setProperty("seat", m_info.occupied);
        repolish(m_bgImageWidget);
    }
    // The name is read through user, so a record without one leaves the label as it was.
    if (!m_seatNameLabel || !m_info.user) return;
    const QString text = m_info.occupied ? m_info.user->name : m_info.seatName;
    // An empty name leaves the last one standing rather than a blank seat.
    if (!text.isEmpty()) {
        // blockSignals returns the earlier state; putting that back, rather than false, keeps a
        // block set by a caller.
        const bool blocked = m_seatNameLabel->blockSignals(true);
        m_seatNameLabel->setText(text);
        m_seatNameLabel->blockSignals(blocked);
    }
    m_seatNameLabel->setProperty("seat", m_info.occupied);
    repolish(m_seatNameLabel);
}

void CStudentSeatListItem::updateTheme() {
    if (m_headItem) m_headItem->updateTheme();
}

// With the 100 by 120 tile, the head sits at 25,10 and ends at y 70. The picture starts at 60 - 15
// = 45 and ends at 81, where the label begins (60 + 36 - 15). Head and picture overlap by 25
// pixels, so the picture is lowered behind the head.
void CStudentSeatListItem::placeParts() {
    const int headHeight = m_headItem ? m_headItem->height() : 0;
    if (m_headItem) m_headItem->move((width() - m_headItem->width()) / 2, 10);
    if (m_headItem && m_bgImageWidget) {
        m_bgImageWidget->move((width() - 66) / 2, headHeight - 15);
        m_bgImageWidget->lower();
    }
    if (m_headItem && m_bgImageWidget && m_seatNameLabel)
        m_seatNameLabel->move((width() - 66) / 2, headHeight + m_bgImageWidget->height() - 15);
}

void CStudentSeatListItem::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeParts();
}

// A QWidget subclass does not draw its style sheet background by itself, so painting it is done
// here.
void CStudentSeatListItem::paintEvent(QPaintEvent*) {
    GroupRoom::paintStyleSheet(this);
}

CStudentSeatListWidget::CStudentSeatListWidget(QWidget* parent) : CIconStyleListWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    GroupRoom::styleListBar(verticalScrollBar(), true);
    if (QScrollBar* bar = verticalScrollBar()) {
        connect(bar, &QScrollBar::valueChanged, this,
                &CStudentSeatListWidget::onVerticalScrollBarValueChanged);
    }
}

CStudentSeatListWidget::~CStudentSeatListWidget() = default;

void CStudentSeatListWidget::updateScrollBarStyle() {
    GroupRoom::styleListBar(verticalScrollBar());
}

void CStudentSeatListWidget::onVerticalScrollBarValueChanged(int value) {
    CIconStyleListWidget::onVerticalScrollBarValueChanged(value);
}

// Passing the current scroll position keeps the view from jumping when the seats are replaced.
void CStudentSeatListWidget::updateInfoList(const QList<CGroupRoomStudentItemInfo>& infos) {
    setInfoListAt(infos, scrollPosition());
}

void CStudentSeatListWidget::updateTheme() {
    updateScrollBarStyle();
    for (CStudentSeatListItem* item : m_items) item->updateTheme();
}
