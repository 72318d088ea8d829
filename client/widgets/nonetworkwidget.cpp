#include "nonetworkwidget.h"

#include "voclientglobal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

CNoNetworkWidget::CNoNetworkWidget(QWidget* parent) : QWidget(parent) {
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setStyleSheet(QStringLiteral("QWidget{background-color:rgb(255,255,255);}"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget(this);
    content->setFixedSize(250, 270);
    layout->addWidget(content);

    auto* picture = new QLabel(content);
    picture->setGeometry(5, 0, 240, 190);
    picture->setStyleSheet(
        QStringLiteral("QLabel{background:transparent;border-image:url(:res/images/message/"
                       "nonetwork_light.png);}"));

    m_textLabel = new QLabel(content);
    m_textLabel->setGeometry(0, 200, 250, 25);
    m_textLabel->setStyleSheet(
        QStringLiteral("QLabel{background:transparent;font-size:15px;color:#000000;}"));
    m_textLabel->setAlignment(Qt::AlignCenter);
    m_textLabel->setText(QStringLiteral("网络异常"));

    m_refreshButton = new QPushButton(content);
    m_refreshButton->setGeometry(content->width() / 2 - 55, 235, 110, 35);
    m_refreshButton->setStyleSheet(QStringLiteral(
        "QPushButton{border:1px solid rgba(239,76,79,1);border-radius:18px;font-size:16px;"
        "color:rgba(239,76,79,1);}"));
    m_refreshButton->setCursor(Qt::PointingHandCursor);
    m_refreshButton->setText(QStringLiteral("刷新重试"));
    connect(m_refreshButton, &QPushButton::clicked, this, &CNoNetworkWidget::sigRefresh);

    m_closeButton = new QPushButton(this);
    m_closeButton->setStyleSheet(
        QStringLiteral("QPushButton{border:none;background:transparent;color:grey;}"));
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setCursor(Qt::PointingHandCursor);
    VoClientGlobal::loadIconFont();
    m_closeButton->setFont(VoClientGlobal::iconFont(14));
    m_closeButton->setText(QString(QChar(0xE68A)));
    connect(m_closeButton, &QPushButton::clicked, this, &CNoNetworkWidget::sigClose);

    adjustSize();
    m_closeButton->setGeometry(width() - 45, 25, 20, 20);
}

CNoNetworkWidget::~CNoNetworkWidget() = default;

void CNoNetworkWidget::setText(const QString& text) {
    m_textLabel->setText(text);
}

void CNoNetworkWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_pressOffset = event->globalPos() - frameGeometry().topLeft();
        if (m_pressOffset.y() < m_dragBand) m_dragging = true;
    }
    QWidget::mousePressEvent(event);
}

void CNoNetworkWidget::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) && m_pressOffset.y() < m_dragBand &&
        m_pressOffset.y() != -1 && m_dragging)
        emit sigPosChanged(event->globalPos() - m_pressOffset);
    QWidget::mouseMoveEvent(event);
}

void CNoNetworkWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void CNoNetworkWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_closeButton->setGeometry(width() - 45, 25, 20, 20);
}
