/*
 * Shows applicants as rows with a name and an agree button, and turns a click into a request to
 * the server. A row only emits the user id it holds; the list's slot then checks the free seats
 * and either sends the request or shows a toast. Agreeing leaves the list's own records alone, so
 * a row goes when removeInfos is called with its id.
 */
#include "cstudentnamelistwidget.h"

#include "cgrouproommanager.h"
#include "cgrouproomstudentiteminfo.h"
#include "core/csocketcontrol.h"
#include "elidedlabel.h"
#include "toastlabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOption>

CStudentNameItem::CStudentNameItem(QWidget* parent) : QWidget(parent) {
    initUI();
    initStyle();
}

CStudentNameItem::~CStudentNameItem() = default;

void CStudentNameItem::initUI() {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    m_nameLabel = new CElidedLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_nameLabel->setElideMargin(16);
    m_nameLabel->setText(QStringLiteral("姓名"));
    m_agreeButton = new QPushButton(QStringLiteral("同意"), this);
    m_agreeButton->setObjectName(QStringLiteral("agreeButton"));
    m_agreeButton->setFlat(true);
    m_agreeButton->setFocusPolicy(Qt::NoFocus);
    m_agreeButton->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_nameLabel, 0, Qt::AlignVCenter);
    layout->addWidget(m_agreeButton, 0, Qt::AlignVCenter);
    connect(m_agreeButton, &QPushButton::clicked, this, &CStudentNameItem::onBtAgreedClicked);
}

void CStudentNameItem::initStyle() {
    setStyleSheet(QStringLiteral(
        "CStudentNameItem{background:rgba(0, 0, 0, 0.2);border-radius:4px;}"
        "CStudentNameItem QLabel#nameLabel{font-size:12px;font-family:\"Microsoft YaHei\";"
        "font-weight:400;color:rgb(255, 255, 255, 0.8);}"
        "CStudentNameItem QPushButton#agreeButton{min-width:30px;max-width:30px;min-height:20px;"
        "max-height:20px;font-size:12px;font-family:\"Microsoft YaHei\";font-weight:400;"
        "color:rgba(29, 145, 252, 1);}"));
}

void CStudentNameItem::setItemInfo(const StudentNameItemInfo& info) {
    // Keeps the whole record, since a later click reports its userId; a second call therefore
    // changes both the name shown and the id sent.
    m_info = info;
    updateName();
}

void CStudentNameItem::updateName() {
    if (m_nameLabel) m_nameLabel->setText(m_info.username);
}

void CStudentNameItem::onBtAgreedClicked() {
    emit sigAgreedStudent(m_info.userId);
}

void CStudentNameItem::paintEvent(QPaintEvent* event) {
    // Qt does not draw a style sheet background by itself for a QWidget subclass, so the rounded
    // box of initStyle depends on this call.
    GroupRoom::paintStyleSheet(this);
    QWidget::paintEvent(event);
}

CStudentNameListWidget::CStudentNameListWidget(QWidget* parent) : CIconStyleListWidget(parent) {
    GroupRoom::styleListBar(verticalScrollBar(), true);
    if (QScrollBar* bar = verticalScrollBar()) {
        connect(bar, &QScrollBar::valueChanged, this,
                &CStudentNameListWidget::onVerticalScrollBarValueChanged);
    }
}

CStudentNameListWidget::~CStudentNameListWidget() = default;

void CStudentNameListWidget::updateScrollBarStyle() {
    GroupRoom::styleListBar(verticalScrollBar());
}

void CStudentNameListWidget::onVerticalScrollBarValueChanged(int value) {
    CIconStyleListWidget::onVerticalScrollBarValueChanged(value);
}

void CStudentNameListWidget::appendInfos(const QList<StudentNameItemInfo>& infos) {
    m_infos.append(infos);
    refreshList(scrollPosition());
}

void CStudentNameListWidget::removeInfos(const QStringList& userIds) {
    for (const QString& id : userIds) {
        // Stopping at the first hit leaves later duplicates: from A, B, A the ids {A} leave B, A,
        // and {A, A} leave only B. An unknown id removes nothing.
        for (int i = 0; i < m_infos.size(); ++i) {
            if (m_infos.at(i).userId == id) {
                m_infos.removeAt(i);
                break;
            }
        }
    }
    refreshList(scrollPosition());
}

void CStudentNameListWidget::initItemWidget(CStudentNameItem* item) {
    // Call once per row: a second connect to the same item would run the slot twice for each
    // click.
    if (item)
        connect(item, &CStudentNameItem::sigAgreedStudent, this,
                &CStudentNameListWidget::onAgreedStudentJoin);
}

void CStudentNameListWidget::onAgreedStudentJoin(const QString& userId) {
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    if (rooms->getFreeSeatCount() == 0) {
        // The free seats are read, never reserved: the server's events fill them.
        if (QWidget* owner = parentWidget()) {
            QRect area = owner->geometry();
            // setTop moves only the upper edge. An owner at 0,0 of 300 by 400 gives top 215 and
            // height 185, so the toast is placed by the lower half.
            area.setTop(area.height() / 2 + 15);
            CToastLabel::showToastAboveRect(QStringLiteral("小组教室已满员，请移出学生后再添加"), owner,
                                            area, 2000, QString());
        }
    } else if (CSocketControl* socket = CSocketControl::instance()) {
        socket->agreeJoinDrillRoom(rooms->getDrillRoomId(), {userId});
    }
    // Reached on every click, also when the room was full and nothing was sent.
    GroupRoom::track("zbj_xzjs_tyxsjr");
}
