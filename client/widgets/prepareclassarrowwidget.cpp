#include "prepareclassarrowwidget.h"

#include "voclientglobal.h"

#include <QEvent>
#include <QLabel>

CPrepareClassArrowWidget::CPrepareClassArrowWidget(QWidget* parent)
    : CArrowWidget(4, TOP_RIGHT, parent) {
    m_radius = 4;
    m_fillColor = QColor(255, 255, 255, 255);
    setFixedSize(120, 40);
    mainWidget()->setStyleSheet(
        QStringLiteral("QWidget{border-radius:4px;background-color:rgb(255, 255, 255);}"));

    m_textLabel = new QLabel(mainWidget());
    m_textLabel->setGeometry(25, 3, 90, 20);
    m_textLabel->setStyleSheet(QStringLiteral("QLabel{font-size:12px;color:rgba(0,0,0,0.5);}"));
    m_textLabel->setText(QStringLiteral("点击准备上课"));

    m_markLabel = new QLabel(mainWidget());
    m_markLabel->setGeometry(5, 2, 20, 20);
    VoClientGlobal::loadIconFont();
    m_markLabel->setFont(VoClientGlobal::iconFont(14));
    m_markLabel->setText(QString(QChar(0xE66D)));
    m_markLabel->setStyleSheet(QStringLiteral("QLabel{color:#FF0000;}"));
}

CPrepareClassArrowWidget::~CPrepareClassArrowWidget() = default;

void CPrepareClassArrowWidget::setTargetWidget(QObject* target) {
    if (!target || target == m_target) return;
    m_target = target;
    target->installEventFilter(this);
}

void CPrepareClassArrowWidget::showNearTarget() {
    if (auto* target = qobject_cast<QWidget*>(m_target.data())) {
        const QPoint topLeft = target->mapToGlobal(QPoint(0, 0));
        move(topLeft + QPoint(target->width() - width() + 5, target->height() - 5));
    }
    show();
}

bool CPrepareClassArrowWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_target && event->type() == QEvent::Move) showNearTarget();
    return CArrowWidget::eventFilter(watched, event);
}
