#include "tipswidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

CTipsWidget::CTipsWidget(QWidget* parent, bool transparentForMouse,
                         const QString& backgroundColor, const QString& textColor,
                         int cornerRadius, bool closeOnDeactivate)
    : CArrowWidget(0, BOTTOM_CENTER, parent, closeOnDeactivate, transparentForMouse) {
    m_radius = static_cast<qint16>(cornerRadius);
    m_fillColor = QColor(backgroundColor);
    m_mainWidget->setStyleSheet(QStringLiteral("QWidget{border-radius:%1px;background-color:%2;}")
                                    .arg(cornerRadius)
                                    .arg(backgroundColor));
    setWindowOpacity(0.8);
    auto* layout = new QHBoxLayout(m_mainWidget);
    layout->setContentsMargins(10, 10, 10, 10);
    m_textLabel = new QLabel(m_mainWidget);
    m_textLabel->setStyleSheet(
        QStringLiteral("QLabel{font-size:12px;font-weight:500;color:%1;}").arg(textColor));
    layout->addWidget(m_textLabel);
}

CTipsWidget::~CTipsWidget() = default;

void CTipsWidget::setText(const QString& text) {
    if (m_textLabel) m_textLabel->setText(text);
}

void CTipsWidget::setTextAlignment(Qt::Alignment alignment) {
    if (m_textLabel) m_textLabel->setAlignment(alignment);
}

void CTipsWidget::closeLater(int msec) {
    if (!m_closeTimer) {
        m_closeTimer = new QTimer(this);
        connect(m_closeTimer, &QTimer::timeout, this, &QWidget::close);
    }
    m_closeTimer->stop();
    m_closeTimer->setInterval(msec);
    m_closeTimer->setSingleShot(true);
    m_closeTimer->start();
}
