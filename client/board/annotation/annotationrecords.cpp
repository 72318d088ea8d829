#include "annotationrecords.h"

#include "recordprobe.h"
#include "wbd_graphics_line_item.h"
#include "wbd_graphics_pen_item.h"
#include "wbd_graphics_pixmap_item.h"
#include "wbd_graphics_shape_item.h"
#include "wbd_graphics_text_item.h"

#include <QFont>
#include <QGraphicsScene>
#include <QLineF>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QtDebug>

#include <cmath>

namespace AnnotationRecords {

namespace {

bool finiteAbove0(qreal v) { return std::isfinite(v) && v > 0; }

qreal factor(qreal sending, qreal receiving) {
    return finiteAbove0(sending) && finiteAbove0(receiving) ? receiving / sending : 1;
}

bool finite(qreal v) { return std::isfinite(v); }
bool finite(const QPointF& p) { return finite(p.x()) && finite(p.y()); }
bool finite(const QRectF& r) { return finite(r.topLeft()) && finite(r.width()) && finite(r.height()); }
bool finite(const QLineF& l) { return finite(l.p1()) && finite(l.p2()); }

// Reads one record field by field: each field is measured or checked, the
// first that fails marks the stream and ends the record.
class RecordReader {
public:
    RecordReader(QDataStream& s, const char* kind) : m_s(s), m_kind(kind) {
        if (m_s.status() != QDataStream::Ok) fail(QStringLiteral("the stream failed before it"));
    }

    template <typename T>
    RecordReader& number(T& value) {
        if (!m_ok) return *this;
        m_s >> value;
        return checked(finite(value), QStringLiteral("a number is not finite"));
    }
    RecordReader& string(QString& value) { return measured(value, &Internal::StreamProbe::string); }
    RecordReader& font(QFont& value) { return measured(value, &Internal::StreamProbe::font); }
    RecordReader& color(QColor& value) { return measured(value, &Internal::StreamProbe::colour); }
    RecordReader& pen(QPen& value) { return measured(value, &Internal::StreamProbe::pen); }
    RecordReader& path(QPainterPath& value) { return measured(value, &Internal::StreamProbe::path); }
    // A value computed from the record (a scaled position) must stay finite too.
    template <typename T>
    RecordReader& result(const T& value) {
        if (!m_ok) return *this;
        return checked(finite(value), QStringLiteral("a scaled value is not finite"));
    }

    bool ok() const { return m_ok; }

private:
    // Qt reads the value only once the probe has measured it in the bytes left.
    template <typename T>
    RecordReader& measured(T& value, bool (Internal::StreamProbe::*probeValue)()) {
        if (!m_ok) return *this;
        Internal::StreamProbe probe(m_s);
        if (!(probe.*probeValue)()) return fail(probe.reason());
        m_s >> value;
        return checked(true, QString());
    }
    RecordReader& checked(bool sound, const QString& reason) {
        if (m_s.status() != QDataStream::Ok)
            return fail(m_s.status() == QDataStream::ReadPastEnd ? QStringLiteral("cut short")
                                                                 : QStringLiteral("damaged"));
        return sound ? *this : fail(reason);
    }
    RecordReader& fail(const QString& reason) {
        if (!m_ok) return *this;
        m_ok = false;
        if (m_s.status() == QDataStream::Ok) m_s.setStatus(QDataStream::ReadCorruptData);
        qWarning().noquote() << "annotation record: the" << m_kind << "record fails:" << reason;
        return *this;
    }

    QDataStream& m_s;
    const char* m_kind;
    bool m_ok = true;
};

QRectF sendingRect(const QGraphicsItem& item) {
    return item.scene() ? item.scene()->sceneRect() : QRectF();
}

Scale receivingScale(const QGraphicsItem& item, const QRectF& sending) {
    return recordScale(sending, item.data(kSceneRectKey).toRectF());
}

QPointF scaled(const QPointF& p, const Scale& k) { return QPointF(p.x() * k.sx, p.y() * k.sy); }

}  // namespace

Scale recordScale(const QRectF& sending, const QRectF& receiving) {
    return {factor(sending.width(), receiving.width()),
            factor(sending.height(), receiving.height())};
}

}  // namespace AnnotationRecords

using AnnotationRecords::RecordReader;
using AnnotationRecords::Scale;

QDataStream& operator<<(QDataStream& s, const wbd_graphics_text_item& item) {
    s << AnnotationRecords::sendingRect(item) << item.itemId() << item.pos() << item.font()
      << item.defaultTextColor() << item.zValue() << item.toPlainText();
    return s;
}

QDataStream& operator>>(QDataStream& s, wbd_graphics_text_item& item) {
    QRectF sending;
    QString id, text;
    QPointF pos;
    QFont font;
    QColor colour;
    double z = 0;
    RecordReader r(s, "text");
    r.number(sending).string(id).number(pos).font(font).color(colour).number(z).string(text);
    const Scale k = AnnotationRecords::receivingScale(item, sending);
    const QPointF at = AnnotationRecords::scaled(pos, k);
    if (!r.result(at).ok()) return s;
    item.setItemId(id);
    item.setPos(at);
    item.setFont(font);
    item.setDefaultTextColor(colour);
    item.setZValue(z);
    item.setPlainText(text);
    return s;
}

QDataStream& operator<<(QDataStream& s, const wbd_graphics_pixmap_item& item) {
    const QRectF rect = item.boundingRect();
    s << AnnotationRecords::sendingRect(item) << item.itemId() << rect << item.imagePath()
      << item.extraText() << item.zValue()
      << QPointF(rect.x() + item.x(), rect.y() + item.y());
    return s;
}

QDataStream& operator>>(QDataStream& s, wbd_graphics_pixmap_item& item) {
    QRectF sending, rect;
    QString id, path, extra;
    double z = 0;
    QPointF corner;
    RecordReader r(s, "picture");
    r.number(sending).string(id).number(rect).string(path).string(extra).number(z).number(corner);
    const Scale k = AnnotationRecords::receivingScale(item, sending);
    const QRectF size(rect.x(), rect.y(), rect.width() * k.sx, rect.height() * k.sy);
    const QPointF at = AnnotationRecords::scaled(corner, k);
    if (!r.result(size).result(at).ok()) return s;
    item.setItemId(id);
    item.setImagePath(path);
    item.setRect(size);
    item.setZValue(z);
    item.setPos(at);
    item.setExtraText(extra);
    return s;
}

QDataStream& operator<<(QDataStream& s, const wbd_graphics_pen_item& item) {
    s << AnnotationRecords::sendingRect(item) << item.itemId() << item.pos() << item.pen()
      << item.path() << item.zValue();
    return s;
}

QDataStream& operator>>(QDataStream& s, wbd_graphics_pen_item& item) {
    QRectF sending;
    QString id;
    QPointF pos;
    QPen pen;
    QPainterPath path;
    double z = 0;
    RecordReader r(s, "stroke");
    r.number(sending).string(id).number(pos).pen(pen).path(path).number(z);
    if (!r.ok()) return s;
    const Scale k = AnnotationRecords::receivingScale(item, sending);
    item.setItemId(id);
    item.setPos(pos);
    item.setPen(pen);
    item.setPath(path);
    item.setZValue(z);
    item.setScale(k.sx);
    return s;
}

QDataStream& operator<<(QDataStream& s, const wbd_graphics_line_item& item) {
    s << item.itemId() << item.scenePos() << item.line() << item.pen()
      << AnnotationRecords::sendingRect(item);
    return s;
}

QDataStream& operator>>(QDataStream& s, wbd_graphics_line_item& item) {
    QString id;
    QPointF pos;
    QLineF line;
    QPen pen;
    QRectF sending;
    RecordReader r(s, "line");
    r.string(id).number(pos).number(line).pen(pen).number(sending);
    const Scale k = AnnotationRecords::receivingScale(item, sending);
    const QPointF at = AnnotationRecords::scaled(pos, k);
    const QLineF ends(AnnotationRecords::scaled(line.p1(), k),
                      AnnotationRecords::scaled(line.p2(), k));
    if (!r.result(at).result(ends).ok()) return s;
    item.setItemId(id);
    item.setPos(at);
    item.setPen(pen);
    item.setLine(ends);
    return s;
}

QDataStream& operator<<(QDataStream& s, const wbd_graphics_shape_item& item) {
    s << item.itemId() << item.scenePos() << item.boundingRect() << item.pen()
      << AnnotationRecords::sendingRect(item);
    return s;
}

QDataStream& operator>>(QDataStream& s, wbd_graphics_shape_item& item) {
    QString id;
    QPointF pos;
    QRectF rect, sending;
    QPen pen;
    RecordReader r(s, "shape");
    r.string(id).number(pos).number(rect).pen(pen).number(sending);
    const Scale k = AnnotationRecords::receivingScale(item, sending);
    const QPointF at = AnnotationRecords::scaled(pos, k);
    const QRectF size(rect.x(), rect.y(), rect.width() * k.sx, rect.height() * k.sy);
    if (!r.result(at).result(size).ok()) return s;
    item.setItemId(id);
    item.setPos(at);
    item.setPen(pen);
    item.setRect(size);
    return s;
}
