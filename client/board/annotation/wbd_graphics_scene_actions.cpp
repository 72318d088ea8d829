// The annotation scene's draw actions: the writers that describe a change
// for a peer and the reader that applies a peer's, scaled to this scene.
#include "wbd_graphics_scene.h"

#include "smoothcurve.h"
#include "wbd_graphics_ellipse_item.h"
#include "wbd_graphics_line_item.h"
#include "wbd_graphics_pen_item.h"
#include "wbd_graphics_pixmap_item.h"
#include "wbd_graphics_rect_item.h"
#include "wbd_graphics_text_item.h"

#include <QDebug>

#include <cmath>

namespace {

// These strings are the wire format shared by the writers and the reader, so changing one also
// breaks peers that still use the old spelling. "width" has three meanings by place: the sender's
// scene width at the top level, the pen width inside "typedata", and the item's width inside an
// element of "data".
const QString kType = QStringLiteral("type");
const QString kId = QStringLiteral("id");
const QString kPageKey = QStringLiteral("page");
const QString kWidth = QStringLiteral("width");
const QString kHeight = QStringLiteral("height");
const QString kData = QStringLiteral("data");
const QString kTypeData = QStringLiteral("typedata");
const QString kSlider = QStringLiteral("slider");
const QString kX = QStringLiteral("x");
const QString kY = QStringLiteral("y");
const QString kPos = QStringLiteral("pos");
const QString kItemId = QStringLiteral("itemid");
const QString kText = QStringLiteral("text");
const QString kColor = QStringLiteral("color");
const QString kFont = QStringLiteral("font");
const QString kPenWidth = QStringLiteral("penWidth");

bool isNumber(const QVariant& v) {
    switch (v.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

// Reads a received action, refusing at the first value of the wrong type:
// the action is then dropped whole, with one line naming its type.
struct ActionReader {
    // Kept for the log line; -1 stands until the action's type has been read.
    int type = -1;
    // Factors from the sender's scene to this one. They stay 1 for types that scales() excludes,
    // and drawActionScale() fills them before any point is read.
    qreal sx = 1;
    qreal sy = 1;
    QString fault;

    // Keeps the first reason, the one nearest the cause, and returns false so that a check can
    // fail and report in one return statement.
    bool fail(const QString& why) {
        if (fault.isEmpty()) fault = why;
        return false;
    }

    // A finite number; a missing key reads as 0.
    bool number(const QVariantMap& m, const QString& key, double* out) {
        const auto found = m.constFind(key);
        if (found == m.constEnd()) {
            *out = 0;
            return true;
        }
        // The type is tested before converting, since a failed conversion would look like a valid
        // 0.
        if (!isNumber(found.value())) return fail(QStringLiteral("\"%1\" is no number").arg(key));
        *out = found.value().toDouble();
        if (!std::isfinite(*out)) return fail(QStringLiteral("\"%1\" is not finite").arg(key));
        return true;
    }

    // A whole number from 0 up, such as a pen width.
    bool width(const QVariantMap& m, const QString& key, int* out) {
        double v = 0;
        if (!number(m, key, &v)) return false;
        // The upper bound keeps the conversion to int defined. A fraction is cut off rather than
        // refused: 2.7 becomes 2.
        if (v < 0 || v > 1e6) return fail(QStringLiteral("\"%1\" is out of range").arg(key));
        *out = int(v);
        return true;
    }

    // A number scaled by a factor, still finite.
    bool scaled(const QVariantMap& m, const QString& key, qreal factor, qreal* out) {
        double v = 0;
        if (!number(m, key, &v)) return false;
        *out = v * factor;
        // Two finite numbers can still overflow when multiplied: 1e308 times a factor of 10 is
        // infinite, and such a coordinate must not reach an item.
        if (!std::isfinite(*out)) return fail(QStringLiteral("\"%1\" scales beyond range").arg(key));
        return true;
    }

    // Reads "x" and "y" and scales each by its own axis: with sx 0.5 and sy 2, (100, 30) becomes
    // (50, 60). The output is written once both have passed, so a failure leaves it as it was.
    bool point(const QVariantMap& m, QPointF* out) {
        qreal x = 0, y = 0;
        if (!scaled(m, kX, sx, &x) || !scaled(m, kY, sy, &y)) return false;
        *out = QPointF(x, y);
        return true;
    }

    // A missing key succeeds with empty text, so an absent "itemid" reads as an empty id; a value
    // of another type fails.
    bool text(const QVariantMap& m, const QString& key, QString* out) {
        const auto found = m.constFind(key);
        if (found == m.constEnd()) {
            out->clear();
            return true;
        }
        if (found.value().userType() != QMetaType::QString)
            return fail(QStringLiteral("\"%1\" is no text").arg(key));
        *out = found.value().toString();
        return true;
    }

    // A colour as a value or by its name.
    bool colour(const QVariantMap& m, const QString& key, QColor* out) {
        // A missing key succeeds with an invalid QColor. The validity test further down applies to
        // values that were sent, so absent and unreadable colours are treated differently.
        const auto found = m.constFind(key);
        if (found == m.constEnd()) {
            *out = QColor();
            return true;
        }
        const QVariant& v = found.value();
        // Both forms occur: the stroke writer sends a name, while the text and shape writers send
        // a QColor value.
        if (v.userType() == QMetaType::QColor) *out = v.value<QColor>();
        else if (v.userType() == QMetaType::QString) out->setNamedColor(v.toString());
        else return fail(QStringLiteral("\"%1\" is no colour").arg(key));
        if (!out->isValid()) return fail(QStringLiteral("\"%1\" names no colour").arg(key));
        return true;
    }

    // A font as a value or in its text form.
    bool font(const QVariantMap& m, const QString& key, QFont* out) {
        // A missing key succeeds with the default font. Text must be in the form that
        // QFont::fromString() parses, and its failure refuses the action.
        const auto found = m.constFind(key);
        if (found == m.constEnd()) {
            *out = QFont();
            return true;
        }
        const QVariant& v = found.value();
        if (v.userType() == QMetaType::QFont) *out = v.value<QFont>();
        else if (v.userType() != QMetaType::QString || !out->fromString(v.toString()))
            return fail(QStringLiteral("\"%1\" is no font").arg(key));
        return true;
    }

    // "data" as a list of maps; missing reads as empty.
    bool elements(const QVariantMap& m, QList<QVariantMap>* out) {
        const auto found = m.constFind(kData);
        // Success here leaves the list untouched, so the caller passes an empty one;
        // applyDrawAction() then ignores the action for having no elements.
        if (found == m.constEnd()) return true;
        if (found.value().userType() != QMetaType::QVariantList)
            return fail(QStringLiteral("\"data\" is no list"));
        for (const QVariant& e : found.value().toList()) {
            if (e.userType() != QMetaType::QVariantMap)
                return fail(QStringLiteral("an element of \"data\" is no map"));
            out->append(e.toMap());
        }
        return true;
    }
};

// The types that place or size items and so need the sender's size.
bool scales(int type) {
    // A clear, a delete or a slider value carries no coordinates, so these are applied even
    // without "width" and "height". The other types are refused without them.
    return type != wbd_graphics_scene::ClearAction && type != wbd_graphics_scene::DeleteAction &&
           type != wbd_graphics_scene::SliderAction;
}

// The kinds that move, delete and resize actions may address by id. A new item kind has to be
// added here before a peer can act on it.
const QList<int>& movableKinds() {
    static const QList<int> kinds = {wbd_graphics_pen_item::Type,    wbd_graphics_text_item::Type,
                                     wbd_graphics_pixmap_item::Type, wbd_graphics_line_item::Type,
                                     wbd_graphics_rect_item::Type,   wbd_graphics_ellipse_item::Type};
    return kinds;
}

}  // namespace

// ---- Writers ---------------------------------------------------------------------

QVariantMap wbd_graphics_scene::actionHead(int type, bool sized) const {
    // The fields common to the actions: type, scene id and page. With `sized` it also adds this
    // scene's size, which the receiver divides into its own to get its factors. Coordinates
    // therefore travel unscaled, in the sender's units.
    QVariantMap m{{kType, type}, {kId, m_id}, {kPageKey, kPage}};
    if (sized) {
        m.insert(kWidth, sceneRect().width());
        m.insert(kHeight, sceneRect().height());
    }
    return m;
}

// Sends the points gathered in m_actionData together with the pen's colour and width. The reader
// builds one new stroke from the list, so it has to hold the whole stroke in drawing order.
void wbd_graphics_scene::sendStrokeAction() {
    QVariantMap m = actionHead(StrokeAction, true);
    m.insert(kTypeData, QVariantMap{{kColor, m_penColor.name()}, {kWidth, m_penWidth}});
    m.insert(kData, m_actionData);
    // The map already holds its own copy of the list, so clearing here doesn't empty the action.
    // It also means a slot run by the emit finds the buffer ready for new points.
    m_actionData.clear();
    emit newPaintAction(m);
}

void wbd_graphics_scene::sendEraseAction(const QPointF& p) {
    // The point is put in the same buffer that strokes use, which is emptied again once the action
    // has been emitted.
    m_actionData.append(QVariantMap{{kX, p.x()}, {kY, p.y()}});
    QVariantMap m = actionHead(EraseAction, true);
    m.insert(kData, m_actionData);
    emit newPaintAction(m);
    m_actionData.clear();
}

void wbd_graphics_scene::sendClearAction() { emit newPaintAction(actionHead(ClearAction, false)); }

// The reader expects each element of `ids` to be a map with an "itemid" entry; a list of plain
// strings would be refused whole.
void wbd_graphics_scene::sendDeleteAction(const QVariantList& ids) {
    QVariantMap m = actionHead(DeleteAction, false);
    m.insert(kData, ids);
    emit newPaintAction(m);
}

void wbd_graphics_scene::sendTextAction(wbd_graphics_text_item* item, int mode) {
    if (!item) return;
    QVariantMap m = actionHead(0, true);
    // The head is built with a placeholder type, which is taken out so that `mode` decides: 0
    // sends a new text, 1 an update. With another mode the action has no type, and
    // applyDrawAction() drops it.
    m.remove(kType);
    if (mode == 0) m.insert(kType, TextAction);
    else if (mode == 1) m.insert(kType, TextUpdateAction);
    const QPointF pos = item->pos();
    m.insert(kData, QVariantList{QVariantMap{{kX, pos.x()},
                                             {kY, pos.y()},
                                             {kPos, pos},
                                             {kText, item->toPlainText()},
                                             {kColor, item->defaultTextColor()},
                                             {kFont, item->font()},
                                             {kItemId, item->itemId()}}});
    emit newPaintAction(m);
}

// Describes the shape held in m_lineItem or m_shapeItem, chosen by m_shapeKind. A type of -1 lies
// below StrokeAction, so the receiving side returns false without logging.
void wbd_graphics_scene::sendShapeAction() {
    QGraphicsItem* item = nullptr;
    int type = -1;
    if (m_shapeKind == Line) {
        item = m_lineItem;
        type = LineAction;
    } else if (m_shapeKind == Rect || m_shapeKind == Ellipse) {
        item = m_shapeItem;
        type = m_shapeKind == Rect ? RectAction : EllipseAction;
    }
    // Arrows (and a shape not drawn) travel as nothing a receiver applies.
    if (!item) type = -1;
    QVariantMap m = actionHead(type, true);
    const QPointF pos = item ? item->scenePos() : QPointF();
    const QRectF bounds = item ? item->boundingRect() : QRectF();
    QVariantMap e{{kX, pos.x()},
                  {kY, pos.y()},
                  {kPos, pos},
                  {kWidth, bounds.width()},
                  {kHeight, bounds.height()},
                  {kColor, m_shapeColor},
                  {kPenWidth, m_shapeWidth},
                  {kItemId, itemIdOf(item)}};
    // The end points are in the line's own coordinates, relative to the position sent as "x" and
    // "y". The reader sets both, so adding the position to them here would shift the line twice.
    if (type == LineAction) {
        const QLineF line = m_lineItem->line();
        e.insert(QStringLiteral("x1"), line.x1());
        e.insert(QStringLiteral("y1"), line.y1());
        e.insert(QStringLiteral("x2"), line.x2());
        e.insert(QStringLiteral("y2"), line.y2());
    }
    m.insert(kData, QVariantList{e});
    emit newPaintAction(m);
}

void wbd_graphics_scene::sendMoveAction() {
    QVariantList data;
    // Sends one element per entry of m_selectionPositions, in ascending id order because the map
    // is sorted by key. The positions are the recorded ones, so they must be brought up to date
    // before this call. An empty map gives an empty list, which the reader ignores.
    for (auto it = m_selectionPositions.cbegin(); it != m_selectionPositions.cend(); ++it)
        data.append(QVariantMap{
            {kX, it.value().x()}, {kY, it.value().y()}, {kPos, it.value()}, {kItemId, it.key()}});
    QVariantMap m = actionHead(MoveAction, true);
    m.insert(kData, data);
    emit newPaintAction(m);
}

// Takes the new position and size from the caller and sends them unscaled; the receiver multiplies
// x and width by its horizontal factor, y and height by its vertical one.
void wbd_graphics_scene::sendResizeAction(const QString& id, const QPointF& pos, const QRectF& rect) {
    QVariantMap m = actionHead(ResizeAction, true);
    m.insert(kData, QVariantList{QVariantMap{{kX, pos.x()},
                                             {kY, pos.y()},
                                             {kPos, pos},
                                             {kWidth, rect.width()},
                                             {kHeight, rect.height()},
                                             {kItemId, id}}});
    emit newPaintAction(m);
}

void wbd_graphics_scene::sendSliderAction(double value) {
    QVariantMap m = actionHead(SliderAction, true);
    // The value travels under "slider", beside an empty "data" list. The reader handles this type
    // before it looks at "data", so the empty list doesn't cause the action to be ignored.
    m.insert(kData, QVariantList());
    m.insert(kSlider, value);
    emit newPaintAction(m);
}

// ---- Reader ----------------------------------------------------------------------

bool wbd_graphics_scene::drawActionScale(const QVariantMap& m, const QSizeF& own, qreal* sx,
                                         qreal* sy) {
    const QVariant w = m.value(kWidth);
    const QVariant h = m.value(kHeight);
    if (!isNumber(w) || !isNumber(h)) return false;
    const double width = w.toDouble();
    const double height = h.toDouble();
    // Written as a negated comparison so that NaN fails too; `width <= 0` would let it through.
    if (!(width > 0) || !(height > 0)) return false;
    *sx = own.width() / width;
    *sy = own.height() / height;
    // A tiny sender size can overflow the division, so the factors are checked as well. For
    // example, a sender of 800 by 600 and an own size of 400 by 300 give 0.5 and 0.5. The outputs
    // are meaningful when this returns true.
    return std::isfinite(*sx) && std::isfinite(*sy);
}

QGraphicsItem* wbd_graphics_scene::findItem(const QString& id, const QList<int>& kinds) const {
    // Walks from the topmost item down, so if two items share an id, the upper one is found.
    // Callers may cast the result when they pass a single kind, as the text action does.
    for (QGraphicsItem* item : items(Qt::DescendingOrder))
        if (kinds.contains(item->type()) && itemIdOf(item) == id) return item;
    return nullptr;
}

void wbd_graphics_scene::receiveDrawAction(QVariantMap m) {
    // A received stroke would take over the one being drawn.
    if (m_state == Stroking || m_state == Erasing) m_pendingActions.append(m);
    else applyDrawAction(m);
}

void wbd_graphics_scene::applyHeldActions() {
    // The queue is copied and emptied before anything is applied, so an action queued meanwhile
    // neither disturbs this loop nor gets lost in the clear. Held actions run in the order they
    // arrived, and go straight to applyDrawAction() without the state check of
    // receiveDrawAction().
    const QList<QVariantMap> held = m_pendingActions;
    m_pendingActions.clear();
    for (const QVariantMap& m : held) applyDrawAction(m);
}

bool wbd_graphics_scene::applyDrawAction(const QVariantMap& m) {
    ActionReader r;
    const QVariant typeValue = m.value(kType);
    // Refuses fractions, NaN (which differs from its own floor) and infinity (caught by the
    // bound), so the conversion to int below is exact.
    if (!isNumber(typeValue) || typeValue.toDouble() != std::floor(typeValue.toDouble()) ||
        std::abs(typeValue.toDouble()) > 1e6) {
        qWarning().noquote() << "draw action: no type, the action is dropped";
        return false;
    }
    r.type = typeValue.toInt();
    // Logs the reader's stored fault and returns false. In `return r.fail(...), refuse();` the
    // comma runs fail() first, so the reason is in place when refuse() prints it.
    const auto refuse = [&r]() {
        qWarning().noquote() << "draw action of type" << r.type << "dropped:" << r.fault;
        return false;
    };
    // Relies on the enum's values running from StrokeAction to EllipseAction. Unknown types are
    // ignored without a log line, as is the -1 sent for arrows.
    if (r.type < StrokeAction || r.type > EllipseAction || r.type == NoAction) return false;
    if (scales(r.type) && !drawActionScale(m, sceneRect().size(), &r.sx, &r.sy))
        return r.fail(QStringLiteral("\"width\" or \"height\" is missing or not above 0")), refuse();

    if (r.type == ClearAction) {
        deleteAllItems();
        return true;
    }
    if (r.type == SliderAction) {
        double value = 0;
        if (!r.number(m, kSlider, &value)) return refuse();
        emit sliderChanged(value);
        return true;
    }
    QList<QVariantMap> data;
    if (!r.elements(m, &data)) return refuse();
    // An empty list is ignored rather than reported. Past this point data.first() is valid, which
    // the cases below depend on.
    if (data.isEmpty()) return false;
    const QVariantMap& first = data.first();

    switch (r.type) {
    case StrokeAction: {
        QVariantMap typeData;
        const auto td = m.constFind(kTypeData);
        if (td != m.constEnd()) {
            if (td.value().userType() != QMetaType::QVariantMap)
                return r.fail(QStringLiteral("\"typedata\" is no map")), refuse();
            typeData = td.value().toMap();
        }
        QColor colour;
        int width = 0;
        QString id;
        if (!r.colour(typeData, kColor, &colour) || !r.width(typeData, kWidth, &width) ||
            !r.text(first, kItemId, &id))
            return refuse();
        // All points are read before the item is created, so a bad one in the middle of the list
        // leaves the scene unchanged.
        QList<QPointF> points;
        for (const QVariantMap& e : data) {
            QPointF p;
            if (!r.point(e, &p)) return refuse();
            points.append(p);
        }
        // Here the received stroke replaces m_path and m_strokeItem, the members a local stroke
        // also uses; this is why receiveDrawAction() holds actions back while one is being drawn.
        m_path = QPainterPath(points.first());
        m_path.lineTo(points.first());
        m_strokeItem = new wbd_graphics_pen_item;
        m_strokeItem->setItemId(id);
        m_strokeItem->setPen(drawPen(colour, width));
        m_strokeItem->setPath(m_path);
        addItem(m_strokeItem);
        stackOnTop(m_strokeItem);
        // The one-point path set above is replaced by the curve through all the scaled points.
        m_strokeItem->setPath(smoothCurvePath(points));
        return true;
    }
    case EraseAction: {
        QPointF p;
        if (!r.point(first, &p)) return refuse();
        eraseAt(p);
        return true;
    }
    case TextAction:
    case TextUpdateAction: {
        QPointF p;
        QString text, id;
        QColor colour;
        QFont font;
        if (!r.point(first, &p) || !r.text(first, kText, &text) || !r.text(first, kItemId, &id) ||
            !r.colour(first, kColor, &colour) || !r.font(first, kFont, &font))
            return refuse();
        // The cast is sound because the search is limited to text items. A text action whose id
        // already exists changes that item instead of adding a second one, so receiving it twice
        // leaves one text; an update needs the item to exist.
        auto* item = static_cast<wbd_graphics_text_item*>(findItem(id, {wbd_graphics_text_item::Type}));
        if (!item && r.type == TextUpdateAction)
            return r.fail(QStringLiteral("no text item has the id %1").arg(id)), refuse();
        const bool created = !item;
        if (created) {
            item = new wbd_graphics_text_item;
            watchTextItem(item);
            // A text created by a peer starts neither movable nor focusable. An existing item
            // keeps its flags, since this block is skipped for it.
            item->setFlag(QGraphicsItem::ItemIsMovable, false);
            item->setFlag(QGraphicsItem::ItemIsFocusable, false);
            item->setTextInteractionFlags(Qt::TextEditorInteraction);
            item->setItemId(id);
        }
        item->setPos(p);
        item->setFont(font);
        item->setDefaultTextColor(colour);
        item->setPlainText(text);
        // A new item joins the scene after its content is set; from then on the scene owns it. An
        // updated item keeps its place in the stack.
        if (created) {
            addItem(item);
            stackOnTop(item);
        }
        return true;
    }
    case MoveAction: {
        // Moves are collected first and applied after every element has passed. If the third of
        // five ids is unknown, none of the items moves.
        QList<QPair<QGraphicsItem*, QPointF>> moves;
        for (const QVariantMap& e : data) {
            QPointF p;
            QString id;
            if (!r.point(e, &p) || !r.text(e, kItemId, &id)) return refuse();
            QGraphicsItem* item = findItem(id, movableKinds());
            if (!item) return r.fail(QStringLiteral("no item has the id %1").arg(id)), refuse();
            moves.append({item, p});
        }
        for (const auto& move : moves) move.first->setPos(move.second);
        return true;
    }
    case DeleteAction: {
        QList<QGraphicsItem*> gone;
        for (const QVariantMap& e : data) {
            QString id;
            if (!r.text(e, kItemId, &id)) return refuse();
            QGraphicsItem* item = findItem(id, movableKinds());
            if (!item) return r.fail(QStringLiteral("no item has the id %1").arg(id)), refuse();
            // The same id listed twice finds the same item, as nothing has been deleted yet.
            // Without this test the second pass below would destroy a freed pointer.
            if (!gone.contains(item)) gone.append(item);
        }
        for (QGraphicsItem* item : gone) destroyItem(item);
        return true;
    }
    case ResizeAction: {
        // Position and size come from the first element and apply to each item listed; the later
        // elements contribute their ids alone.
        QPointF p;
        qreal w = 0, h = 0;
        if (!r.point(first, &p) || !r.scaled(first, kWidth, r.sx, &w) ||
            !r.scaled(first, kHeight, r.sy, &h))
            return refuse();
        QList<QGraphicsItem*> sized;
        for (const QVariantMap& e : data) {
            QString id;
            if (!r.text(e, kItemId, &id)) return refuse();
            QGraphicsItem* item = findItem(id, movableKinds());
            if (!item) return r.fail(QStringLiteral("no item has the id %1").arg(id)), refuse();
            sized.append(item);
        }
        for (QGraphicsItem* item : sized) {
            if (item->type() == wbd_graphics_pixmap_item::Type) {
                // The rectangle starts at the item's own origin, with the place given by setPos().
                // Putting the position in the rectangle too would count it twice.
                static_cast<wbd_graphics_pixmap_item*>(item)->setRect(QRectF(0, 0, w, h));
                item->setPos(p);
            } else if (item->type() == wbd_graphics_rect_item::Type ||
                       item->type() == wbd_graphics_ellipse_item::Type) {
                static_cast<wbd_graphics_shape_item*>(item)->setRect(QRectF(0, 0, w, h));
                item->setPos(p);
            }
        }
        return true;
    }
    case LineAction: {
        QPointF p;
        qreal x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        QColor colour;
        int penWidth = 0;
        QString id;
        // The end points are scaled per axis just like the position: with factors 0.5 and 2, a
        // line to (40, 10) ends at (20, 20), so its angle can change when the two scenes differ in
        // proportion.
        if (!r.point(first, &p) || !r.scaled(first, QStringLiteral("x1"), r.sx, &x1) ||
            !r.scaled(first, QStringLiteral("y1"), r.sy, &y1) ||
            !r.scaled(first, QStringLiteral("x2"), r.sx, &x2) ||
            !r.scaled(first, QStringLiteral("y2"), r.sy, &y2) || !r.colour(first, kColor, &colour) ||
            !r.width(first, kPenWidth, &penWidth) || !r.text(first, kItemId, &id))
            return refuse();
        auto* line = new wbd_graphics_line_item;
        line->setItemId(id);
        line->setPos(p);
        line->setLine(QLineF(x1, y1, x2, y2));
        line->setPen(drawPen(colour, penWidth));
        addItem(line);
        return true;
    }
    case RectAction:
    case EllipseAction: {
        QPointF p;
        qreal w = 0, h = 0;
        QColor colour;
        int penWidth = 0;
        QString id;
        if (!r.point(first, &p) || !r.scaled(first, kWidth, r.sx, &w) ||
            !r.scaled(first, kHeight, r.sy, &h) || !r.colour(first, kColor, &colour) ||
            !r.width(first, kPenWidth, &penWidth) || !r.text(first, kItemId, &id))
            return refuse();
        // Rectangles and ellipses share a base class, so the type decides the class created and
        // the rest of the setup is common. Everything was read before this allocation, so a
        // refusal has nothing to free.
        wbd_graphics_shape_item* shape = r.type == RectAction
                                             ? static_cast<wbd_graphics_shape_item*>(new wbd_graphics_rect_item)
                                             : new wbd_graphics_ellipse_item;
        shape->setItemId(id);
        shape->setPos(p);
        shape->setRect(QRectF(0, 0, w, h));
        shape->setPen(drawPen(colour, penWidth));
        addTopItem(shape);
        return true;
    }
    default: return false;
    }
}
