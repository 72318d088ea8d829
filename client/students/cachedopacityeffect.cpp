/*
 * Draws a widget at partial opacity from a kept picture. Event filters on the widget and its
 * direct children, sourceChanged and invalidate all drop the picture, and the next draw renders it
 * again.
 */
#include "cachedopacityeffect.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

CCachedOpacityEffect::CCachedOpacityEffect(QWidget* widget, qreal opacity)
    : QGraphicsOpacityEffect(widget), m_widget(widget) {
    setOpacity(opacity);
    watch(widget);
    // Only direct children are watched here; deeper ones get no filter.
    for (QObject* child : widget->children()) watch(child);
    widget->setGraphicsEffect(this);
}

void CCachedOpacityEffect::watch(QObject* object) {
    if (object && object->isWidgetType()) object->installEventFilter(this);
}

void CCachedOpacityEffect::invalidate() {
    m_picture = QPixmap();
    // Dropping the picture alone would leave the old look on screen until something else caused a
    // paint.
    update();
}

void CCachedOpacityEffect::sourceChanged(ChangeFlags flags) {
    m_picture = QPixmap();
    QGraphicsOpacityEffect::sourceChanged(flags);
}

bool CCachedOpacityEffect::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    // Moves and paints of the area around change nothing of the picture.
    case QEvent::Move:
    case QEvent::Paint:
    case QEvent::UpdateRequest:
    case QEvent::Timer:
    case QEvent::ToolTip:
    case QEvent::MouseMove:
    case QEvent::HoverMove:
        break;
    case QEvent::ChildAdded:
        if (watched == m_widget) watch(static_cast<QChildEvent*>(event)->child());
        m_picture = QPixmap();
        break;
    default:
        m_picture = QPixmap();
        break;
    }
    return QGraphicsOpacityEffect::eventFilter(watched, event);
}

void CCachedOpacityEffect::draw(QPainter* painter) {
    // Only where the widget is painted at whole pixels, as widgets are.
    const QTransform device = painter->deviceTransform();
    const bool plain = device.type() <= QTransform::TxTranslate && device.dx() == qRound(device.dx()) &&
                       device.dy() == qRound(device.dy());
    // Scaled, rotated or fractional positions, and opacities at either end, go to the base class
    // and leave the kept picture alone.
    if (!plain || opacity() >= 1.0 || opacity() <= 0.0 || !m_widget) {
        QGraphicsOpacityEffect::draw(painter);
        return;
    }
    const QPoint origin(qRound(device.dx()), qRound(device.dy()));
    if (m_picture.isNull() || m_size != m_widget->size()) {
        QPoint offset;
        m_picture = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
        if (m_picture.isNull()) return;
        // Stored relative to the widget, so a move needs no new picture: taken at 50,40 with
        // offset 50,40 it keeps 0,0 and is drawn at 80,40 after a move there.
        m_offset = offset - origin;
        m_size = m_widget->size();
    }
    painter->save();
    painter->setOpacity(opacity());
    // The position is already in device pixels; the painter's own translation would be added a
    // second time.
    painter->setWorldTransform(QTransform());
    painter->drawPixmap(origin + m_offset, m_picture);
    painter->restore();
}
