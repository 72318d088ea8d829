#pragma once

#include <QGraphicsTextItem>
#include <QString>

// An editable text of the annotation scene: editing starts with a double
// click (or when the scene turns it on) and ends when the item loses focus,
// which it announces with lostFocus. It offers no context menu.
class wbd_graphics_text_item : public QGraphicsTextItem {
    Q_OBJECT

public:
    enum { Type = UserType + 2 };

    explicit wbd_graphics_text_item(QGraphicsItem* parent = nullptr);

    int type() const override { return Type; }
    QString itemId() const { return m_itemId; }
    void setItemId(const QString& id) { m_itemId = id; }

signals:
    void lostFocus(wbd_graphics_text_item* item);
    // Declared for receivers; nothing emits it.
    void selectedChange(QGraphicsItem* item);

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QString m_itemId = QLatin1String("");
};
