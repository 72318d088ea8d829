/*
 * Builds a frameless tool window with a title strip above a chat area, and toggles that area at
 * each left press. The window installs an event filter on itself to catch the press; the toggle
 * reads the arrow's rotate flag, then brings the chat height, the area's visibility and the window
 * size into line with it. Screenshot replies from the network singleton go straight to the chat
 * widget, which is made once and kept through every fold.
 */
#include "formworkorderchat.h"

#include "api/ktnetworkrequest.h"
#include "cworkorderchatwidget.h"
#include "helppageparts.h"
#include "rotatablebutton.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
const int kStripHeight = 30;  // the classroom reserves this much for the strip

const char kChatFrameStyle[] =
    "FormWorkOrderChat{background:rgb(239,76,79);}"
    "QLabel#title_label{min-height:23px;max-height:23px;font-size:15px;font-weight:bold;"
    "color:white;font-family:\"Microsoft YaHei\";}"
    "QLabel#expand_button{min-width:16px;max-width:16px;min-height:16px;max-height:16px;"
    "margin-top:2px;border:none;}"
    "QFrame#work_order_area{border:none;}";
}  // namespace

FormWorkOrderChat::FormWorkOrderChat(const WorkOrderChatInfo& info, const QSize& size,
                                     QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool), m_chatInfo(info), m_size(size) {
    // Only the width is fixed; the height stays free so that adjustSize can shrink and grow the
    // window at each toggle.
    setFixedWidth(size.width());
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    // Must come before the connection below, which takes the m_chatWidget made here as its
    // receiver.
    initUi();
    setStyleSheet(QLatin1String(kChatFrameStyle));
    if (CKtNetworkRequest* api = CKtNetworkRequest::instance())
        connect(api, &CKtNetworkRequest::sigScreenShotAck, m_chatWidget,
                &CWorkOrderChatWidget::onScreenShotAck);
}

// The page's browser goes before the frame does.
FormWorkOrderChat::~FormWorkOrderChat() {
    // The children are deleted later, by the QWidget destructor, so the chat widget still exists
    // while this body runs.
    if (m_chatWidget) m_chatWidget->releaseWebView();
}

void FormWorkOrderChat::initUi() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 5, 0, 5);
    layout->setSpacing(3);

    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(16, 0, 10, 0);
    titleRow->setSpacing(0);
    auto* title = new QLabel(tr("Online Help"), this);
    title->setObjectName(QStringLiteral("title_label"));
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titleRow->addWidget(title, 0, Qt::AlignLeft | Qt::AlignVCenter);
    titleRow->addStretch();
    m_expandButton = new CRotatableButton(this);
    m_expandButton->setObjectName(QStringLiteral("expand_button"));
    m_expandButton->setPixmapPath(QStringLiteral(":/res/images/uibase/arrow_expand.png"));
    m_expandButton->setPixmapSize(16, 16);
    // Together with the hidden area below this is the folded start state. The two must agree,
    // because the first press reads only this flag.
    m_expandButton->setRotateForward(false);
    m_expandButton->setCursor(Qt::PointingHandCursor);
    titleRow->addWidget(m_expandButton, 0, Qt::AlignRight | Qt::AlignVCenter);

    m_workOrderArea = new QFrame(this);
    m_workOrderArea->setObjectName(QStringLiteral("work_order_area"));
    m_workOrderArea->hide();
    auto* areaLayout = new QHBoxLayout(m_workOrderArea);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->setSpacing(0);
    // The chat page gets the height that the strip leaves: a size of 360 by 600 gives it 360 by
    // 570.
    m_chatWidget = new CWorkOrderChatWidget(
        m_chatInfo, QSize(m_size.width(), m_size.height() - kStripHeight), m_workOrderArea);
    m_chatWidget->setObjectName(QStringLiteral("chat_area"));
    areaLayout->addWidget(m_chatWidget, 0, Qt::AlignTop | Qt::AlignLeft);

    layout->addLayout(titleRow);
    layout->addWidget(m_workOrderArea);
    // A press that a child such as the title label ignores is passed up to the window by Qt, so it
    // is caught by this filter too.
    installEventFilter(this);
}

bool FormWorkOrderChat::eventFilter(QObject* watched, QEvent* event) {
    // The type is tested before the cast, since only then is the event known to be a QMouseEvent.
    if (watched != this || event->type() != QEvent::MouseButtonPress ||
        static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return QWidget::eventFilter(watched, event);
    // The arrow's direction is the state: forward means open.
    const bool was = m_expandButton->isRotateForward();
    // Emitted before anything changes, so a directly connected slot still finds the window at its
    // old size.
    emit sigExpandWorkOrderChat(was);
    // With a height of 600, folding sets 0 and opening sets 570 again.
    m_chatWidget->setFixedHeight(was ? 0 : m_size.height() - kStripHeight);
    m_workOrderArea->setVisible(!was);
    m_expandButton->setRotateForward(!was);
    m_expandButton->startRotate();
    // Comes after the height and the visibility are set, because the new window size is computed
    // from the layout as it then stands.
    adjustSize();
    return true;
}

void FormWorkOrderChat::paintEvent(QPaintEvent*) {
    HelpPageParts::paintStyledBackground(this);
}
