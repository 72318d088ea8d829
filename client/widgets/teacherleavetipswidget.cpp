#include "teacherleavetipswidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

CTeacherLeaveTipsWidget::CTeacherLeaveTipsWidget(QWidget* parent)
    : QWidget(parent), m_parent(parent) {
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_TranslucentBackground);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QWidget(this);
    inner->setFixedHeight(30);
    inner->setStyleSheet(
        QStringLiteral("QWidget{border-radius:15px;background-color:rgba(117,181,254,0.95);}"));
    outer->addWidget(inner);

    auto* innerLayout = new QHBoxLayout(inner);
    innerLayout->setContentsMargins(5, 5, 5, 5);
    m_textLabel = new QLabel(inner);
    m_textLabel->setStyleSheet(
        QStringLiteral("QLabel{background:transparent;font-size:14px;color:#ffffff;}"));
    innerLayout->addWidget(m_textLabel);
}

CTeacherLeaveTipsWidget::~CTeacherLeaveTipsWidget() = default;

void CTeacherLeaveTipsWidget::setText(const QString& text) {
    m_textLabel->setText(text);
    // The pill takes its new width at once; the owner centres it right after.
    m_textLabel->parentWidget()->updateGeometry();
    adjustSize();
}

void CTeacherLeaveTipsWidget::hideLater() {
    QTimer::singleShot(3000, this, &QObject::deleteLater);
}

void CTeacherLeaveTipsWidget::onMainWindowPosChange(int mainGlobalPosX, int mainGlobalPosY) {
    // The owner places the pill; nothing follows the main window here.
    Q_UNUSED(mainGlobalPosX);
    Q_UNUSED(mainGlobalPosY);
}
