/*
 * Shows one sticker and turns mouse events into signals, leaving every decision to the receiver.
 * The owner sets the asset first and then calls updateIcon, since setting it alone does not change
 * the picture. Hovering is watched on the icon label through an event filter, while clicks are
 * handled by the widget itself. The check mark and the frame are switched from outside.
 */
#include "cstikerbt.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>
#include <QVBoxLayout>

CStikerBt::CStikerBt(QWidget* parent) : QWidget(parent) {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_iconLabel = new QLabel(this);
    m_iconLabel->setObjectName(QStringLiteral("label"));
    m_iconLabel->setFixedSize(50, 50);
    m_iconLabel->setAlignment(Qt::AlignCenter);
    m_iconLabel->setStyleSheet(
        QStringLiteral("QLabel#label{background:rgba(255,255,255,0.1);border-radius:4px;}"));
    m_iconLabel->installEventFilter(this);
    layout->addWidget(m_iconLabel);

    m_checkedLabel = new QLabel(this);
    m_checkedLabel->setObjectName(QStringLiteral("checkedLabel"));
    m_checkedLabel->setFixedSize(12, 12);
    // The mark is not in the layout but placed by hand over the icon's top right corner: 37 + 12 =
    // 49 of 50 pixels.
    m_checkedLabel->move(37, 0);
    // The explicit border:none keeps out the border of the QWidget rule that the panel sets on the
    // selected button, which child widgets inherit.
    m_checkedLabel->setStyleSheet(
        QStringLiteral("QLabel#checkedLabel{background:transparent;border:none;}"));
    m_checkedLabel->setPixmap(QPixmap(QStringLiteral(":res/images/beauty/checkedBt.png")));
    m_checkedLabel->hide();
}

CStikerBt::~CStikerBt() = default;

void CStikerBt::updateIcon() {
    const QPixmap picture(m_info.pngPath);
    if (picture.isNull()) {
        // A missing or unreadable picture clears the icon, so no earlier sticker's image remains.
        m_iconLabel->setPixmap(QPixmap());
        return;
    }
    m_iconLabel->setPixmap(
        picture.scaled(m_iconLabel->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void CStikerBt::showCheckMark() {
    m_checkedLabel->show();
    m_checkedLabel->raise();
}

void CStikerBt::hideCheckMark() {
    m_checkedLabel->hide();
}

bool CStikerBt::isCheckMarkShown() const {
    // isHidden asks for the mark's own state; isVisible would also be false while the page or
    // popup is hidden.
    return !m_checkedLabel->isHidden();
}

bool CStikerBt::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_iconLabel) {
        if (event->type() == QEvent::Enter) {
            // A sticker without an animation previews its still picture.
            emit sigShowMovie(m_info.gifPath.isEmpty() ? m_info.pngPath : m_info.gifPath);
            event->accept();
            return true;
        }
        if (event->type() == QEvent::Leave) {
            emit sigHideMovie();
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CStikerBt::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit sigBtClicked(m_info.name);
    QWidget::mouseReleaseEvent(event);
}

void CStikerBt::paintEvent(QPaintEvent* event) {
    // A custom widget must draw PE_Widget itself for the style sheet's background and selection
    // border to appear.
    QStyleOption option;
    option.initFrom(this);
    {
        QPainter painter(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    }
    QWidget::paintEvent(event);
}
