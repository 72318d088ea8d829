#pragma once

#include <QDataStream>
#include <QRectF>

class wbd_graphics_line_item;
class wbd_graphics_pen_item;
class wbd_graphics_pixmap_item;
class wbd_graphics_shape_item;
class wbd_graphics_text_item;

// The saved records of the annotation items, in the version of the stream
// they are written to. A reader fills a freshly made item and rescales it to
// the receiving scene, whose rectangle the scene stores in the item's data
// under kSceneRectKey before reading.
//
// A record that is cut short, damaged or holds a number that is not finite
// fails: the stream's status is no longer Ok (the scene drops the item), the
// item keeps what it had and one line is logged. Counts and lengths inside a
// record are measured against the bytes left before Qt reads them, so a
// damaged record never makes room for more than it holds.
namespace AnnotationRecords {

constexpr int kSceneRectKey = 256;

// The factors from the sending to the receiving scene, axis by axis; 1 on an
// axis where either width (height) is not above 0.
struct Scale {
    qreal sx = 1;
    qreal sy = 1;
};
Scale recordScale(const QRectF& sending, const QRectF& receiving);

}  // namespace AnnotationRecords

QDataStream& operator<<(QDataStream& s, const wbd_graphics_text_item& item);
QDataStream& operator>>(QDataStream& s, wbd_graphics_text_item& item);
QDataStream& operator<<(QDataStream& s, const wbd_graphics_pixmap_item& item);
QDataStream& operator>>(QDataStream& s, wbd_graphics_pixmap_item& item);
QDataStream& operator<<(QDataStream& s, const wbd_graphics_pen_item& item);
QDataStream& operator>>(QDataStream& s, wbd_graphics_pen_item& item);
QDataStream& operator<<(QDataStream& s, const wbd_graphics_line_item& item);
QDataStream& operator>>(QDataStream& s, wbd_graphics_line_item& item);
// Rectangles and ellipses share one record; arrows have none.
QDataStream& operator<<(QDataStream& s, const wbd_graphics_shape_item& item);
QDataStream& operator>>(QDataStream& s, wbd_graphics_shape_item& item);
