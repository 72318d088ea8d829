/*
 * Puts a panel with a soft, evenly spread shadow inside a window, which owns everything built
 * here.
 */
#include "shadowedpanel.h"

#include <QColor>
#include <QGraphicsDropShadowEffect>
#include <QVBoxLayout>
#include <QWidget>

namespace ShadowedPanel {

// The window must not have a layout yet, because a widget accepts only one.
QWidget* build(QWidget* window, int blur) {
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    outer->setSpacing(0);
    auto* panel = new QWidget(window);
    panel->setObjectName(QStringLiteral("main_widget"));
    auto* shadow = new QGraphicsDropShadowEffect(panel);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(0, 0, 0, 50));
    shadow->setBlurRadius(blur);
    // The effect draws the panel together with its children, and the panel owns it.
    panel->setGraphicsEffect(shadow);
    outer->addWidget(panel);
    return panel;
}

}  // namespace ShadowedPanel
