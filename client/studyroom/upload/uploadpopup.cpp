#include "uploadpopup.h"

#include <QColor>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPushButton>

UploadPopup::UploadPopup(int width, int height, QWidget* parent)
    : QWidget(parent), m_width(width), m_height(height) {
    m_panel = makeShadowFrame(this, width, height,
                              Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint);

    m_titleLabel = new QLabel(m_panel);
    m_titleLabel->setWordWrap(true);
    m_titleLabel->setAlignment(Qt::AlignTop | Qt::AlignCenter);
    m_titleLabel->setStyleSheet(QStringLiteral(
        "QLabel{background-color:white;font-family:PingFangSC-Medium,PingFang SC;font-size:20px;"
        "font-weight:500;color:rgba(51,51,51,1);line-height:30px;}"));
    layoutTitle();

    m_leftButton = new QPushButton(m_panel);
    m_leftButton->setGeometry(70, height - 70, 110, 40);
    m_leftButton->setStyleSheet(QStringLiteral(
        "QPushButton{background:rgba(255,255,255,1);border-radius:6px;border:1px solid "
        "rgba(254,184,185,1);border:1px solid rgba(254,184,185,1);font-family:MicrosoftYaHei;"
        "font-size:16px;color:rgba(239,76,79,1);line-height:16px;}"));
    m_rightButton = new QPushButton(m_panel);
    m_rightButton->setGeometry(width - 180, height - 70, 110, 40);
    m_rightButton->setStyleSheet(QStringLiteral(
        "QPushButton{background:rgba(239,76,79,1);border-radius:4px;font-family:MicrosoftYaHei;"
        "font-size:16px;color:rgba(255,255,255,1);line-height:16px;}"));
    for (QPushButton* button : {m_leftButton, m_rightButton}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
    }
    connect(m_leftButton, &QPushButton::clicked, this, &UploadPopup::sigLeftBtClicked);
    connect(m_rightButton, &QPushButton::clicked, this, &UploadPopup::sigRightBtClicked);
}

QWidget* UploadPopup::makeShadowFrame(QWidget* window, int width, int height,
                                      Qt::WindowFlags flags) {
    window->setFixedSize(width + 20, height + 20);
    window->setWindowFlags(flags);
    window->setAttribute(Qt::WA_TranslucentBackground);
    auto* panel = new QWidget(window);
    panel->setObjectName(QStringLiteral("MainWidget"));
    panel->setGeometry(10, 10, width, height);
    panel->setStyleSheet(
        QStringLiteral("QWidget#MainWidget{border-radius:10px;background-color:rgb(255,255,255);}"));
    auto* shadow = new QGraphicsDropShadowEffect(panel);
    shadow->setBlurRadius(10);
    shadow->setColor(QColor(QStringLiteral("#515151")));
    shadow->setOffset(0, 0);
    panel->setGraphicsEffect(shadow);
    return panel;
}

void UploadPopup::layoutTitle() {
    const int lines = (m_height - 120) / 30;
    m_titleLabel->setGeometry(20, 30, m_width - 40, qMax(0, lines) * 30);
}
