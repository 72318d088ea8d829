/*
 * The constructor makes the mask first and passes it to QWidget as the parent, so the mask owns
 * the dialog and deleting the mask deletes both. The caller's parent becomes the mask's, not the
 * dialog's.
 */
#include "commondialog.h"

#include "maskwidget.h"

#include <QGraphicsDropShadowEffect>
#include <QVBoxLayout>

CommonDialog::CommonDialog(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(new CMaskWidget(parent, 0),
              flags | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint) {
    if (auto* mask = qobject_cast<CMaskWidget*>(parentWidget())) mask->setContentWidget(this);
    setAttribute(Qt::WA_TranslucentBackground);

    m_contentWidget = new QWidget(this);
    m_contentWidget->setObjectName(QStringLiteral("client_content"));
    auto* shadow = new QGraphicsDropShadowEffect(m_contentWidget);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(QStringLiteral("#515151")));
    shadow->setBlurRadius(10);
    m_contentWidget->setGraphicsEffect(shadow);

    auto* layout = new QVBoxLayout(this);
    // The margin leaves room for the shadow's 10 px blur, which the window's edge would otherwise
    // cut off.
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(0);
    layout->addWidget(m_contentWidget);
}

CommonDialog::~CommonDialog() = default;
