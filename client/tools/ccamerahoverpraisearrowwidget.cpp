#include "ccamerahoverpraisearrowwidget.h"

#include <QHBoxLayout>
#include <QPushButton>

CCameraHoverPraiseArrowWidget::CCameraHoverPraiseArrowWidget(QWidget* parent)
    : CArrowWidget(0, BOTTOM_CENTER, parent) {
    setFixedSize(202, 63);
    auto* layout = new QHBoxLayout(mainWidget());
    layout->setContentsMargins(6, 6, 6, 6);
    for (const char* gift : {"FLOWER", "CANDY", "CROWN", "THUMB_UP"}) {
        auto* button = new QPushButton(QString::fromLatin1(gift), mainWidget());
        connect(button, &QPushButton::clicked, this,
                [this, button] { emit sigPraise(button->text()); });
        layout->addWidget(button);
        m_buttons.append(button);
    }
}
