/*
 * Builds a bubble around one label whose layout keeps a 10 px margin, so the text decides the
 * size.
 */
#include "cpromptswidget.h"

#include <QHBoxLayout>
#include <QLabel>

CPromptsWidget::CPromptsWidget(QWidget* parent) : CArrowWidget(0, BOTTOM_CENTER, parent) {
    m_radius = 4;
    m_fillColor = QColor(255, 255, 255);
    mainWidget()->setStyleSheet(
        QStringLiteral("QWidget{border-radius:4px;background-color:rgb(255, 255, 255);}"));
    auto* layout = new QHBoxLayout(mainWidget());
    layout->setContentsMargins(10, 10, 10, 10);
    m_text = new QLabel(mainWidget());
    m_text->setObjectName(QStringLiteral("prompt_text"));
    m_text->setStyleSheet(QStringLiteral("QLabel{font-size:14px;color:gray;}"));
    layout->addWidget(m_text);
}

void CPromptsWidget::setText(const QString& text) {
    m_text->setText(text);
    // No size is fixed, so the bubble has to be fitted again after each change of text.
    adjustSize();
}
