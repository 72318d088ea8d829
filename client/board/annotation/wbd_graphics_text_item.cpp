/*
 * Switches a movable text item between reading and editing: a double click turns the text editor
 * on, and losing focus turns it off before lostFocus is emitted.
 */
#include "wbd_graphics_text_item.h"

#include <QGraphicsSceneContextMenuEvent>

wbd_graphics_text_item::wbd_graphics_text_item(QGraphicsItem* parent) : QGraphicsTextItem(parent) {
    setFlag(ItemIsMovable);
    setFlag(ItemIsSelectable);
}

void wbd_graphics_text_item::contextMenuEvent(QGraphicsSceneContextMenuEvent* event) {
    // Accepting the event without calling the base class keeps the text editor's standard menu
    // from opening.
    event->accept();
}

void wbd_graphics_text_item::focusOutEvent(QFocusEvent* event) {
    setTextInteractionFlags(Qt::NoTextInteraction);
    QGraphicsTextItem::focusOutEvent(event);
    emit lostFocus(this);
}

void wbd_graphics_text_item::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) {
    if (textInteractionFlags() == Qt::NoTextInteraction)
        setTextInteractionFlags(Qt::TextEditorInteraction);
    QGraphicsTextItem::mouseDoubleClickEvent(event);
}
