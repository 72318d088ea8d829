/*
 * Sets up a fixed 160 x 70 bubble whose text is given once, in the constructor.
 */
#include "cnodataarrowwidget.h"

#include <QLabel>

CNoDataArrowWidget::CNoDataArrowWidget(QWidget* parent) : CArrowWidget(0, RIGHT_MIDDLE, parent) {
    m_radius = 4;
    m_fillColor = QColor(255, 255, 255);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(160, 70);
    mainWidget()->setStyleSheet(
        QStringLiteral("QWidget{border-radius:4px;background-color:rgb(255, 255, 255);}"));
    m_text = new QLabel(QStringLiteral("本堂课你还未发红包"), mainWidget());
    m_text->setObjectName(QStringLiteral("no_data_text"));
    m_text->setWordWrap(true);
    // Nine characters of 14 px need about 126 px, more than 120, so word wrap breaks the text.
    m_text->setGeometry(20, 10, 120, 50);
    m_text->setStyleSheet(QStringLiteral("QLabel{font-size:14px;color:rgba(0,0,0,0.5);}"));
}
