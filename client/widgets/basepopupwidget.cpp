#include "basepopupwidget.h"

#include "windowstyle.h"

#include <QEvent>
#include <QHBoxLayout>

namespace {
// All pop-ups share one native window class, so the first one changes it.
bool g_classShadowRemoved = false;
}  // namespace

CBasePopupWidget::CBasePopupWidget(QWidget* parent) : QWidget(parent) {
    // X11 has no class style; each pop-up asks its window for no shadow.
    setWindowFlags(Qt::FramelessWindowHint | Qt::Popup | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    m_mainWidget = new QWidget(this);
    m_mainWidget->setObjectName(QStringLiteral("MainWidget"));
    m_mainWidget->setStyleSheet(
        QStringLiteral("QWidget#MainWidget{border-radius:4px;background-color:rgb(60,62,70);}"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_mainWidget);
}

CBasePopupWidget::~CBasePopupWidget() = default;

bool CBasePopupWidget::classShadowRemoved() { return g_classShadowRemoved; }

bool CBasePopupWidget::event(QEvent* event) {
    if (event->type() == QEvent::WinIdChange && !g_classShadowRemoved) {
        g_classShadowRemoved = true;
        KtVoPlatform::WindowStyle::removeClassDropShadow(static_cast<quintptr>(winId()));
    }
    return QWidget::event(event);
}
