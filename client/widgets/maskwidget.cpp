/*
 * Dims a host window beneath a content widget. An event filter on the content drives the mask:
 * Show and Hide are copied, and Move places it again. The rectangle comes from setMaskGeometry()
 * if valid, otherwise from the host window, and paintEvent() fills it with one colour.
 */
#include "maskwidget.h"

#include "kitgeometry.h"
#include "session/ktvocore.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

CMaskWidget::CMaskWidget(QWidget* parent, int option) : QWidget(parent) {
    Q_UNUSED(option);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_TranslucentBackground);
    // close() deletes the mask, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setMaskColor(QColor(0, 0, 0, 255), 0.7);
}

CMaskWidget::~CMaskWidget() = default;

// Call this before the content is shown: the mask reacts to the Show event and does not check
// whether the content is visible already.
void CMaskWidget::setContentWidget(QWidget* content) {
    if (!content) return;
    content->installEventFilter(this);
    m_contentWidget = content;
    // Queued: the mask goes once the destruction is over, not in its middle.
    connect(content, &QObject::destroyed, this, &QWidget::close, Qt::QueuedConnection);
}

void CMaskWidget::setMaskColor(const QColor& color, double opacity) {
    if (!color.isValid()) return;
    m_maskColor = color;
    // The opacity applies to the whole window and multiplies with the colour's own alpha: an alpha
    // of 0.5 at opacity 0.7 dims by about 0.35.
    setWindowOpacity(opacity);
    update();
}

void CMaskWidget::setMaskGeometry(const QRect& rect) {
    m_maskGeometry = rect;
    // While hidden, storing is enough, because showEvent() places the mask.
    if (isVisible()) setGeometry(rect);
}

QWidget* CMaskWidget::hostWidget() const {
    if (auto* main = qobject_cast<QWidget*>(CKtVoCore::instance()->mainWindow())) return main;
    if (QWidget* parent = parentWidget()) return parent;
    return QApplication::activeWindow();
}

void CMaskWidget::updateMaskGeometry() {
    QWidget* h = hostWidget();
    if (!h) return;
    // A host without this property gives an invalid QVariant, which reads as 0, so no inset.
    const int margin = h->property("windowShadowMargin").toInt();
    const QRect r = m_maskGeometry.isValid() ? m_maskGeometry : h->geometry();
    setGeometry(KitGeometry::maskRect(r, margin));
}

bool CMaskWidget::event(QEvent* event) { return QWidget::event(event); }

bool CMaskWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_contentWidget.data()) {
        switch (event->type()) {
        case QEvent::Show:
            show();
            // Made after the content, the mask would cover it where no window
            // manager keeps a dialog above its owner.
            if (m_contentWidget->isWindow()) m_contentWidget->raise();
            break;
        case QEvent::Hide:
            hide();
            break;
        case QEvent::Move:
            updateMaskGeometry();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CMaskWidget::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), m_maskColor);
}

// Placing at each show catches up with a host that moved while the mask was hidden.
void CMaskWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateMaskGeometry();
}
