/*
 * Shows the group room's seats in three columns over a themed background picture. Both seat
 * methods pass their list through GroupRoom::checkedSeats before it reaches the seat list: one
 * sets the list, the other updates it. The theme is applied once in the constructor and again on
 * each updateTheme call, which also sizes the picture.
 */
#include "cstudentgrouproomwidget.h"

#include "cstudentseatlistwidget.h"
#include "session/ktvocore.h"

#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

#include <cmath>

CStudentGroupRoomWidget::CStudentGroupRoomWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    initUI();
    updateTheme();
}

CStudentGroupRoomWidget::~CStudentGroupRoomWidget() = default;

void CStudentGroupRoomWidget::initUI() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Behind the seats and outside the layout: only the theme sizes it.
    m_bgImageWidget = new QWidget(this);
    m_bgImageWidget->setObjectName(QStringLiteral("bgimage_widget"));
    // Siblings stack in creation order, so the seat list must be created after the background to
    // lie above it.
    m_seatList = new CStudentSeatListWidget(this);
    m_seatList->setObjectName(QStringLiteral("studentSeatListWidget"));
    m_seatList->setContentMargins(10, 10, 5, 10);
    m_seatList->setColumnCount(3);
    m_seatList->setItemSize(QSize(100, 120));
    m_seatList->setRowSpacing(5);
    layout->addWidget(m_seatList);
}

void CStudentGroupRoomWidget::setSeatList(const QList<CGroupRoomStudentItemInfo>& seats) {
    if (m_seatList) m_seatList->setInfoList(GroupRoom::checkedSeats(seats));
}

void CStudentGroupRoomWidget::updateSeatList(const QList<CGroupRoomStudentItemInfo>& seats) {
    if (m_seatList) m_seatList->updateInfoList(GroupRoom::checkedSeats(seats));
}

// The picture is fitted to the widget's width at the time of the call, so a new width takes effect
// only with the next call.
void CStudentGroupRoomWidget::updateTheme() {
    const AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
    setStyleSheet(QStringLiteral("CStudentGroupRoomWidget{background:%1; border:none;}").arg(theme.color2));
    if (m_bgImageWidget) {
        m_bgImageWidget->setStyleSheet(
            QStringLiteral("QWidget#bgimage_widget{border-image:url(%1);}").arg(theme.chatBackgroundImg));
        const QSize picture = theme.backgroundSize;
        // An empty size would mean dividing by zero; the background then keeps its geometry.
        if (!picture.isEmpty()) {
            // Keeps the proportions: a 600 by 800 picture in a widget 300 wide becomes 300 * 800 /
            // 600 = 400 high.
            const int height = static_cast<int>(
                std::lround(double(width()) * picture.height() / picture.width()));
            m_bgImageWidget->setGeometry(0, 0, width(), height);
        }
    }
    if (m_seatList) m_seatList->updateTheme();
}

// A QWidget subclass does not draw its own style sheet background by default, so it is painted
// here.
void CStudentGroupRoomWidget::paintEvent(QPaintEvent*) {
    GroupRoom::paintStyleSheet(this);
}
