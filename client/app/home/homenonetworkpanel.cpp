/*
 * Builds a frameless white tool window with one text and two buttons, and turns clicks and drags
 * into signals for the owner to act on.
 */
#include "homenonetworkpanel.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

HomeNoNetworkPanel::HomeNoNetworkPanel(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName("noNetworkPanel");
    setStyleSheet("QWidget#noNetworkPanel{background-color:rgb(255,255,255);}");
    auto* layout = new QVBoxLayout(this);
    m_text = new QLabel(this);
    m_text->setAlignment(Qt::AlignCenter);
    auto* refresh = new QPushButton(QStringLiteral("刷新"), this);
    refresh->setObjectName("refreshButton");
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName("closeButton");
    layout->addStretch();
    layout->addWidget(m_text);
    layout->addWidget(refresh, 0, Qt::AlignHCenter);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    layout->addStretch();
    connect(refresh, &QPushButton::clicked, this, &HomeNoNetworkPanel::sigRefresh);
    connect(close, &QPushButton::clicked, this, &HomeNoNetworkPanel::sigClose);
}

void HomeNoNetworkPanel::setText(const QString& text) {
    m_text->setText(text);
}

QString HomeNoNetworkPanel::text() const {
    return m_text->text();
}

void HomeNoNetworkPanel::mousePressEvent(QMouseEvent* event) {
    // Keeps the grab point relative to the panel's corner. With the panel at (100,100), a press at
    // global (130,110) stores (30,10), and a move to (150,140) emits (120,130).
    m_pressOffset = event->globalPos() - pos();
}

void HomeNoNetworkPanel::mouseMoveEvent(QMouseEvent* event) {
    // The panel doesn't move itself; it only proposes the new corner, so the owner can move its
    // own window along or refuse.
    if (event->buttons() & Qt::LeftButton) emit sigPosChanged(event->globalPos() - m_pressOffset);
}
