/*
 * Builds a transparent scroll area around two nested widgets: an inner one that the area resizes
 * with its viewport, and inside it the content widget whose layout takes the owner's items. The
 * constructor does all the work, and scrolling itself is left to QScrollArea.
 */
#include "scrollwidget.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QVBoxLayout>

namespace {

// The 3px radius is half the 6px width, which rounds the handle's ends. Transparent pages hide the
// track, and zero-height lines remove the arrow buttons.
const QStringList kVerticalBar = {
    "QScrollBar:vertical{border-style:solid;border-width: 0px;width:6px;background:transparent;}",
    "QScrollBar::handle:vertical{padding:0px 0px 0px 0px;margin:0px 0px 0px 0px;"
    "border-style:solid;border-width: 0px;border-radius: 3px;width:6px;height:66px;"
    "background:rgba(45,60,78,0.14);}",
    "QScrollBar::handle:vertical:hover{background:#bababa;}",
    "QScrollBar::add-page:vertical{background:transparent;}",
    "QScrollBar::sub-page:vertical{background:transparent;}",
    "QScrollBar::add-line:vertical {height: 0px;}",
    "QScrollBar::sub-line:vertical {height: 0px;}",
};

const QStringList kHorizontalBar = {
    "QScrollBar:horizontal{border-style:solid;border-width: 0px;height:6px;"
    "background-color:transparent;}",
    "QScrollBar::handle:horizontal{padding:0px 0px 0px 0px;margin:0px 0px 0px 0px;"
    "border-style:solid;border-width: 0px;border-radius: 3px;height:6px;width:66px;"
    "background:rgba(45,60,78,0.14);}",
    "QScrollBar::handle:horizontal:hover{background:#bababa;}",
    "QScrollBar::add-page:horizontal{background:transparent;}",
    "QScrollBar::sub-page:horizontal{background:transparent;}",
    "QScrollBar::add-line:horizontal {width: 0px;}",
    "QScrollBar::sub-line:horizontal {width: 0px;}",
};

const QString kRuleGap(12, QLatin1Char(' '));

}  // namespace

CScrollWidget::CScrollWidget(QWidget* parent) : QWidget(parent) {
    setStyleSheet(QStringLiteral("QWidget{background:transparent;}"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setStyleSheet(QStringLiteral("QScrollArea{border-style:solid;border-width: 0px;}"));
    layout->addWidget(m_scrollArea);
    m_scrollArea->verticalScrollBar()->setStyleSheet(kVerticalBar.join(kRuleGap));
    m_scrollArea->horizontalScrollBar()->setStyleSheet(kHorizontalBar.join(kRuleGap));

    auto* inner = new QWidget(m_scrollArea);
    auto* innerLayout = new QVBoxLayout(inner);
    innerLayout->setContentsMargins(0, 0, 0, 0);
    m_contentWidget = new QWidget(inner);
    innerLayout->addWidget(m_contentWidget);
    // Takes the spare height when the items are shorter than the viewport; without it the content
    // widget would be stretched over the whole height.
    innerLayout->addStretch(1);
    m_contentLayout = new QVBoxLayout(m_contentWidget);
    // The layouts are in place by now, since setWidget needs them to size and show the widget. The
    // area takes ownership of it.
    m_scrollArea->setWidget(inner);
    // Without this the inner widget would keep its own size and not follow the viewport.
    m_scrollArea->setWidgetResizable(true);
}

CScrollWidget::~CScrollWidget() = default;
