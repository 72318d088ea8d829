#pragma once

#include <QColor>
#include <QCursor>
#include <QDataStream>
#include <QFont>
#include <QGraphicsScene>
#include <QList>
#include <QMap>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QPointF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class wbd_graphics_line_item;
class wbd_graphics_pen_item;
class wbd_graphics_shape_item;
class wbd_graphics_text_item;

// The scene behind the screenshot's annotation view: it turns the pointer
// into items by the current tool, deletes the selection on Delete, keeps the
// selected items' places, saves and restores its items, and describes its
// changes as draw actions (newPaintAction) and applies a peer's
// (receiveDrawAction). No transport carries the actions yet.
class wbd_graphics_scene : public QGraphicsScene {
    Q_OBJECT

public:
    enum DrawTool { None = -1, Select = 0, Pen = 1, Highlighter = 2, Eraser = 3, Text = 5, Shape = 6 };
    enum ShapeKind { Line = 0, Rect = 1, Ellipse = 2, Arrow = 3 };
    enum DrawState { Idle = 0, Stroking = 2, Erasing = 4, Shaping = 5 };
    enum DrawActionType {
        StrokeAction = 0,
        EraseAction = 1,
        ClearAction = 2,
        TextAction = 3,
        TextUpdateAction = 4,
        NoAction = 5,
        MoveAction = 6,
        DeleteAction = 7,
        ResizeAction = 8,
        SliderAction = 9,
        LineAction = 10,
        RectAction = 11,
        EllipseAction = 12,
    };
    // The side of the eraser's square, whose top-left is the press point.
    static constexpr qreal kEraserSide = 18;
    static constexpr int kPage = 20;

    explicit wbd_graphics_scene(QObject* parent = nullptr);
    ~wbd_graphics_scene() override;

    void setId(const QString& id) { m_id = id; }
    QString id() const { return m_id; }

    void clearTool();
    void setSelectTool();
    void setPenTool(int tool, int width, const QColor& colour);
    void setEraserTool();
    void setShapeTool(int kind, int width, const QColor& colour);
    void setTextTool(const QFont& font, const QColor& colour);

    void addTopItem(QGraphicsItem* item);
    void deleteItem(QGraphicsItem* item);
    void takeItem(QGraphicsItem* item);
    void deleteSelectedItems();
    // Every item removed and deleted (a received clear, the view's clear).
    void deleteAllItems();
    void setSceneSize(const QSizeF& size);
    static QPixmap toolCursorPixmap(int kind, int size, const QColor& colour);
    int savedItemCount() const;
    void watchTextItem(wbd_graphics_text_item* item);

    // The draw-action writers: each emits one newPaintAction.
    void sendStrokeAction();
    void sendEraseAction(const QPointF& p);
    void sendClearAction();
    void sendDeleteAction(const QVariantList& ids);
    void sendTextAction(wbd_graphics_text_item* item, int mode);
    void sendShapeAction();
    void sendMoveAction();
    void sendResizeAction(const QString& id, const QPointF& pos, const QRectF& rect);
    void sendSliderAction(double value);
    // Applies one action; false when it was ignored or refused (logged).
    bool applyDrawAction(const QVariantMap& m);

    // The factors from the sending scene (the action's "width" and
    // "height") to a scene of `own` size; false when either is missing or
    // not above 0, or a factor is not finite.
    static bool drawActionScale(const QVariantMap& m, const QSizeF& own, qreal* sx, qreal* sy);
    // The topmost item of one of `kinds` (type() values) with that id.
    QGraphicsItem* findItem(const QString& id, const QList<int>& kinds) const;
    static QString itemIdOf(const QGraphicsItem* item);
    // The solid pen of strokes, lines and shapes: square caps, bevel joins.
    static QPen drawPen(const QColor& colour, int width);

    // What the writers take (kept by the pointer input).
    void recordStrokeStart(const QPointF& p, const QString& id);
    void recordStrokePoint(const QPointF& p);
    void appendActionData(const QVariantMap& m);
    bool updateSelectionPositions();

    // Read back (the view and the tests).
    int tool() const { return m_tool; }
    int state() const { return m_state; }
    int shapeKind() const { return m_shapeKind; }
    wbd_graphics_pen_item* strokeItem() const { return m_strokeItem; }
    wbd_graphics_shape_item* shapeItem() const { return m_shapeItem; }
    wbd_graphics_line_item* lineItem() const { return m_lineItem; }
    QColor penColor() const { return m_penColor; }
    int penWidth() const { return m_penWidth; }
    QFont textFont() const { return m_textFont; }
    QColor textColor() const { return m_textColor; }
    const QVariantList& actionData() const { return m_actionData; }
    const QList<QVariantMap>& pendingActions() const { return m_pendingActions; }
    const QMap<QString, QPointF>& selectionPositions() const { return m_selectionPositions; }

    friend QDataStream& operator<<(QDataStream& s, const wbd_graphics_scene& scene);
    friend QDataStream& operator>>(QDataStream& s, wbd_graphics_scene& scene);

signals:
    void itemRemove(QGraphicsItem* item);
    void itemAdd(QGraphicsItem* item);
    void selectedFont(QFont font, QColor color);
    void newPaintAction(QVariantMap m);
    void sliderChanged(double value);

public slots:
    void receiveDrawAction(QVariantMap m);

private slots:
    void onSelectionChanged();
    void onEditorLostFocus(wbd_graphics_text_item* item);
    void onClearTextFoucus(wbd_graphics_text_item* item);
    void onChangePixSize(QString id, QRectF rect);
    void onChangeShapeSize(QString id, QRectF rect);
    void onDownPictureFinished(QString path, QString url, QString error);

protected:
    void dragMoveEvent(QGraphicsSceneDragDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // Stacks the item 0.1 above the topmost one (itself included).
    void stackOnTop(QGraphicsItem* item);
    // Items of every kind but pen strokes: hover on or off, and a cursor.
    void setItemsHover(bool accept, const QCursor* cursor);
    void clearTextFocus();
    void beginStroke(const QPointF& p);
    void extendStroke(const QPointF& p);
    void beginShape(const QPointF& p);
    void dragShape(const QPointF& c);
    void createTextItem(QGraphicsSceneMouseEvent* event);
    // Removes and deletes the topmost pen stroke in the eraser's square.
    void eraseAt(const QPointF& p);
    // Removes and deletes one item; the pointers to it are dropped.
    void destroyItem(QGraphicsItem* item);
    void forgetItem(const QGraphicsItem* item);
    void applyHeldActions();
    QVariantMap actionHead(int type, bool sized) const;

    QString m_id;
    int m_tool = Select;
    int m_state = Idle;
    wbd_graphics_pen_item* m_strokeItem = nullptr;
    wbd_graphics_shape_item* m_shapeItem = nullptr;
    wbd_graphics_line_item* m_lineItem = nullptr;
    int m_penWidth = 0;
    QColor m_penColor;
    QColor m_textColor;
    QFont m_textFont;
    int m_shapeKind = Line;
    QColor m_shapeColor;
    int m_shapeWidth = 0;
    QPainterPath m_path;
    QCursor m_cursor{Qt::ArrowCursor};
    QPointF m_lastPoint;
    QList<QPointF> m_strokePoints;
    QVariantList m_actionData;
    QList<QVariantMap> m_pendingActions;
    QMap<QString, QPointF> m_selectionPositions;
    bool m_deselecting = false;
};

QDataStream& operator<<(QDataStream& s, const wbd_graphics_scene& scene);
QDataStream& operator>>(QDataStream& s, wbd_graphics_scene& scene);
