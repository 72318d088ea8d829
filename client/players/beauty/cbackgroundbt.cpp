/*
 * Stacks a frame, a backdrop, the picture, a title and a check mark at fixed places in an 80 by 87
 * px widget. A click on the picture is passed on with the entry's name and path, and the selection
 * is kept only as the visibility of frame and check mark.
 */
#include "cbackgroundbt.h"

#include "cbackgroundimage.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>

CBackGroundBt::CBackGroundBt(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(80, 87);

    // Created bottom to top: each later child is drawn over the earlier ones.
    m_frameLabel = new QLabel(this);
    m_frameLabel->setGeometry(0, 0, 80, 64);
    m_frameLabel->setStyleSheet(QStringLiteral("border:1px solid #EF4C4F;border-radius:4px;"));

    auto* backdrop = new QWidget(this);
    backdrop->setAttribute(Qt::WA_StyledBackground);
    // Inset by 1 px on each side, as is the picture, so the border of the 80 by 64 frame below
    // stays visible.
    backdrop->setGeometry(1, 1, 78, 62);
    backdrop->setStyleSheet(QStringLiteral("background:rgba(255,255,255,0.1);border-radius:4px;"));

    m_image = new CBackGroundImage(this);
    // The size has to be set before setImagePath(), which scales the file to it.
    m_image->setGeometry(1, 1, 78, 62);
    // Name and path are read at the click, so they may be set after construction.
    connect(m_image, &CBackGroundImage::sigClicked, this,
            [this] { emit sigBtClicked(m_name, m_path); });

    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("label"));
    m_titleLabel->setGeometry(0, 64, 80, 23);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setStyleSheet(QStringLiteral(
        "QLabel#label{background:#454545;font-family:'Microsoft YaHei';font-size:12px;"
        "font-weight:400;color:rgba(255,255,255,0.5);line-height:17px;}"));

    m_checkedLabel = new QLabel(this);
    m_checkedLabel->setObjectName(QStringLiteral("checkedLabel"));
    m_checkedLabel->setGeometry(width() - 12, 0, 12, 12);
    m_checkedLabel->setStyleSheet(
        QStringLiteral("QLabel#checkedLabel{background:transparent;border:none;}"));
    m_checkedLabel->setPixmap(QPixmap(QStringLiteral(":res/images/beauty/checkedBt.png")));

    setSelected(false);
}

CBackGroundBt::~CBackGroundBt() = default;

void CBackGroundBt::setImagePath(const QString& path) {
    m_image->setImagePath(path);
}

void CBackGroundBt::setTitle(const QString& title) {
    m_titleLabel->setText(title);
}

void CBackGroundBt::setSelected(bool selected) {
    m_frameLabel->setVisible(selected);
    m_checkedLabel->setVisible(selected);
}

// Asks isHidden() because isVisible() would also be false for a selected entry whose page is not
// on screen.
bool CBackGroundBt::isSelected() const {
    return !m_frameLabel->isHidden();
}

// A QWidget subclass has to draw PE_Widget itself for style sheet backgrounds and borders to
// appear on it.
void CBackGroundBt::paintEvent(QPaintEvent*) {
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
