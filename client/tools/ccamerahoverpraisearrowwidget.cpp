#include "ccamerahoverpraisearrowwidget.h"

#include "cpraiseitem.h"

#include <QHBoxLayout>
#include <QPushButton>

CCameraHoverPraiseArrowWidget::CCameraHoverPraiseArrowWidget(QWidget* parent)
    : CArrowWidget(0, TOP_CENTER, parent, true) {
    m_radius = 4;
    m_fillColor = QColor(69, 69, 69);
    // Closing on deactivation only hides the menu; the tile keeps it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(202, 63);
    QWidget* content = mainWidget() ? mainWidget() : this;
    content->setStyleSheet(
        QStringLiteral("QWidget{border-radius:4px;background-color:rgb(69, 69, 69);}"));
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->setSpacing(14);
    for (int kind = 0; kind < 4; ++kind) {
        auto* item = new CPraiseItem(content, kind);
        connect(item, &CPraiseItem::sigPraise, this,
                [this](const QString& key) { emit sigPraise(key); });
        layout->addWidget(item);
        m_items.append(item);
    }
    layout->addStretch();
}

QList<QPushButton*> CCameraHoverPraiseArrowWidget::giftButtons() const {
    QList<QPushButton*> buttons;
    for (CPraiseItem* item : m_items) buttons.append(item->giftButton());
    return buttons;
}
