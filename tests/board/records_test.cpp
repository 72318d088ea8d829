// The saved records of the annotation items: a round trip of every recorded
// field of the six kinds, the rescaling into a scene of another size, and
// one table of damaged records (cut at every byte, counts that cannot fit,
// numbers that are not finite, values Qt could not read back sound). A
// damaged record fails the stream, leaves the item as it was, logs one line
// and makes no allocation beyond a small multiple of its size.
#include "annotationrecords.h"
#include "boardtest.h"
#include "ktvotest.h"
#include "logcapture.h"
#include "wbd_graphics_ellipse_item.h"
#include "wbd_graphics_line_item.h"
#include "wbd_graphics_pen_item.h"
#include "wbd_graphics_pixmap_item.h"
#include "wbd_graphics_rect_item.h"
#include "wbd_graphics_text_item.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QGraphicsScene>
#include <QLinearGradient>
#include <QtMath>

#include <functional>
#include <limits>
#include <memory>

using AnnotationRecords::kSceneRectKey;

namespace {

// The record takes the sending rectangle from the scene the item is in when it is written, so the
// tests add the item to `sending`, and set that scene's size, before they call this.
template <typename Item>
QByteArray recordOf(const Item& item) {
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s << item;
    return bytes;
}

// Reads `bytes` into `item` made for a scene of `receiving`; true when the
// stream is still sound.
template <typename Item>
bool readInto(const QByteArray& bytes, Item& item, const QRectF& receiving) {
    // The item is in no scene here, so the receiving rectangle has to reach the reader through
    // this data key, and before the stream operator runs: the reader works out its scale factors
    // from it.
    item.setData(kSceneRectKey, receiving);
    QDataStream s(bytes);
    s >> item;
    return s.status() == QDataStream::Ok;
}

// Lays a record out field by field instead of through an item, so a test can write values and
// counts that no real item would produce. The stream settings are the defaults, as in readInto(),
// so a real number takes 8 bytes on both sides.
QByteArray written(const std::function<void(QDataStream&)>& write) {
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    write(s);
    return bytes;
}

// The type of the argument decides the width: bytesOf(qint32(-3)) gives 4 bytes, bytesOf(0.5)
// gives 8. A count therefore has to be cast before it is passed.
template <typename T>
QByteArray bytesOf(const T& value) {
    return written([&](QDataStream& s) { s << value; });
}

// Overwrites four bytes in QDataStream's default big-endian order: 0x7ffffffe becomes 7f ff ff fe.
// The argument is a copy, so the sound record stays usable for other rows. `at` + 3 must lie
// inside the bytes.
QByteArray withU32(QByteArray bytes, int at, quint32 value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = char(value >> (24 - 8 * i));
    return bytes;
}

// Replaces eight bytes by eight, so the fields behind the number keep their offsets and the number
// is the one thing damaged.
QByteArray withReal(QByteArray bytes, int at, double value) {
    const QByteArray real = bytesOf(value);
    bytes.replace(at, real.size(), real);
    return bytes;
}

class ItemRecords : public ::testing::Test {
protected:
    void SetUp() override { sending.setSceneRect(0, 0, 800, 600); }
    // The scene owns the items handed to addItem() and deletes them here. The items that are read
    // back live on the test's stack and are never added, so nothing is deleted twice.
    void TearDown() override { sending.clear(); }

    // Each call writes the PNG again under the same path. The file has to exist while a picture
    // record is read, because the record holds the path and not the pixels.
    QString picturePath() {
        return BoardTest::writePng(KtVoTest::tempRoot() + QStringLiteral("/shot.png"), 120, 90,
                                   Qt::darkGreen);
    }

    QGraphicsScene sending;
};

}  // namespace

// Sender and receiver have the same size, so both scale factors are 1 and the fields can be
// compared for equality, without a tolerance.
TEST_F(ItemRecords, SameSizeRoundTripKeepsEveryField) {
    const QRectF same(0, 0, 800, 600);
    QFont font(QStringLiteral("Noto Sans"));
    // A fractional size shows a loss that a whole number would hide, should the size pass through
    // an integer.
    font.setPointSizeF(17.5);
    font.setBold(true);
    // Colour, alpha, width, style, cap and join all differ from QPen's defaults, so a field
    // dropped from the record cannot come back equal by chance.
    const QPen pen(QBrush(QColor(10, 20, 30, 200)), 3.5, Qt::DashLine, Qt::RoundCap,
                   Qt::MiterJoin);

    auto* text = new wbd_graphics_text_item;
    text->setItemId(QStringLiteral("{text}"));
    text->setPos(12.5, 34);
    text->setFont(font);
    text->setDefaultTextColor(QColor(200, 10, 10));
    text->setZValue(0.7);
    // Covers characters outside Latin-1 and a line break, both of which must survive as plain
    // text.
    text->setPlainText(QStringLiteral("两行\nlines"));
    sending.addItem(text);
    wbd_graphics_text_item textBack;
    ASSERT_TRUE(readInto(recordOf(*text), textBack, same));
    EXPECT_EQ(textBack.itemId(), text->itemId());
    EXPECT_EQ(textBack.pos(), text->pos());
    EXPECT_EQ(textBack.font(), text->font());
    EXPECT_EQ(textBack.defaultTextColor(), text->defaultTextColor());
    EXPECT_EQ(textBack.zValue(), text->zValue());
    EXPECT_EQ(textBack.toPlainText(), text->toPlainText());

    auto* picture = new wbd_graphics_pixmap_item(800, 600);
    picture->setImagePath(picturePath());
    picture->setItemId(QStringLiteral("{picture}"));
    picture->setExtraText(QStringLiteral("https://example.invalid/shot.png"));
    // The rectangle is twice the 120 x 90 of the image file, so a reader that took its size from
    // the image would fail the boundingRect() comparison below.
    picture->setRect(QRectF(0, 0, 240, 180));
    picture->setPos(40, 50);
    picture->setZValue(0.2);
    sending.addItem(picture);
    wbd_graphics_pixmap_item pictureBack(800, 600);
    ASSERT_TRUE(readInto(recordOf(*picture), pictureBack, same));
    EXPECT_EQ(pictureBack.itemId(), picture->itemId());
    EXPECT_EQ(pictureBack.imagePath(), picture->imagePath());
    EXPECT_EQ(pictureBack.extraText(), picture->extraText());
    EXPECT_EQ(pictureBack.boundingRect(), picture->boundingRect());
    EXPECT_EQ(pictureBack.pos(), picture->pos());
    EXPECT_EQ(pictureBack.zValue(), picture->zValue());
    // The image is loaded again from the recorded path during the read; equal paths alone would
    // not show that.
    EXPECT_FALSE(pictureBack.picture().isNull());

    auto* stroke = new wbd_graphics_pen_item;
    stroke->setItemId(QStringLiteral("{stroke}"));
    stroke->setPos(5, 6);
    stroke->setPen(pen);
    QPainterPath path(QPointF(1, 2));
    // A cubic curve is stored as three path elements, one curve element and two data elements.
    // With the starting move and the line below, the path holds each kind of element QPainterPath
    // has.
    path.cubicTo(10, 20, 30, 5, 40, 40);
    path.lineTo(50, 10);
    stroke->setPath(path);
    stroke->setZValue(0.3);
    sending.addItem(stroke);
    wbd_graphics_pen_item strokeBack;
    ASSERT_TRUE(readInto(recordOf(*stroke), strokeBack, same));
    EXPECT_EQ(strokeBack.itemId(), stroke->itemId());
    EXPECT_EQ(strokeBack.pos(), stroke->pos());
    EXPECT_EQ(strokeBack.pen(), stroke->pen());
    EXPECT_EQ(strokeBack.path(), stroke->path());
    EXPECT_EQ(strokeBack.zValue(), stroke->zValue());
    // A stroke is resized through the item's scale and not through its points, so the factor 1 has
    // to show here as well as in the unchanged path.
    EXPECT_EQ(strokeBack.scale(), 1.0);

    auto* line = new wbd_graphics_line_item;
    line->setItemId(QStringLiteral("{line}"));
    line->setPos(100, 200);
    line->setLine(0, 0, 30, 40);
    line->setPen(pen);
    sending.addItem(line);
    wbd_graphics_line_item lineBack;
    ASSERT_TRUE(readInto(recordOf(*line), lineBack, same));
    EXPECT_EQ(lineBack.itemId(), line->itemId());
    // The line has no parent item, so its scene position is its own position, (100, 200).
    EXPECT_EQ(lineBack.pos(), line->scenePos());
    EXPECT_EQ(lineBack.line(), line->line());
    EXPECT_EQ(lineBack.pen(), line->pen());

    auto* rect = new wbd_graphics_rect_item;
    auto* ellipse = new wbd_graphics_ellipse_item;
    // The casts give both list entries one type, which the loop needs. Both shapes get the same
    // values, so a single set of expectations serves them after the read.
    for (wbd_graphics_shape_item* shape : {static_cast<wbd_graphics_shape_item*>(rect),
                                           static_cast<wbd_graphics_shape_item*>(ellipse)}) {
        shape->setItemId(QStringLiteral("{shape}"));
        shape->setPos(70, 80);
        shape->setRect(QRectF(0, 0, 90, 45));
        shape->setPen(pen);
        sending.addItem(shape);
    }
    wbd_graphics_rect_item rectBack;
    wbd_graphics_ellipse_item ellipseBack;
    ASSERT_TRUE(readInto(recordOf(*rect), rectBack, same));
    ASSERT_TRUE(readInto(recordOf(*ellipse), ellipseBack, same));
    for (const wbd_graphics_shape_item* back :
         {static_cast<const wbd_graphics_shape_item*>(&rectBack),
          static_cast<const wbd_graphics_shape_item*>(&ellipseBack)}) {
        EXPECT_EQ(back->itemId(), QStringLiteral("{shape}"));
        EXPECT_EQ(back->pos(), QPointF(70, 80));
        EXPECT_EQ(back->boundingRect(), QRectF(0, 0, 90, 45));
        // referenceSize() is in whole pixels while the rectangle is in reals; 90 x 45 converts
        // without rounding.
        EXPECT_EQ(back->referenceSize(), QSize(90, 45));
        EXPECT_EQ(back->pen(), pen);
    }
}

// The factors are receiving size over sending size, one for each axis. The receiving scenes are
// chosen so that the two factors differ, which exposes a reader that swaps them or uses one for
// both.
TEST_F(ItemRecords, RecordsRescaleToTheReceivingScene) {
    sending.setSceneRect(0, 0, 1000, 500);
    auto* line = new wbd_graphics_line_item;
    line->setItemId(QStringLiteral("{line}"));
    line->setPos(200, 100);
    line->setLine(10, 20, 60, 80);
    sending.addItem(line);
    wbd_graphics_line_item lineBack;
    // From 1000 x 500 to 500 x 500 the factors are 0.5 and 1. The position (200, 100) becomes
    // (100, 100), and the line's x values 10 and 60 become 5 and 30 while its y values stay.
    ASSERT_TRUE(readInto(recordOf(*line), lineBack, QRectF(0, 0, 500, 500)));
    EXPECT_EQ(lineBack.pos(), QPointF(100, 100));
    EXPECT_EQ(lineBack.line(), QLineF(5, 20, 30, 80));
    // The pen is not scaled with the geometry.
    EXPECT_EQ(lineBack.pen().widthF(), line->pen().widthF());

    // A stroke read at half the width: half its size, at its own position.
    auto* stroke = new wbd_graphics_pen_item;
    stroke->setItemId(QStringLiteral("{stroke}"));
    stroke->setPos(300, 200);
    stroke->setPen(QPen(Qt::red, 2));
    QPainterPath path(QPointF(0, 0));
    path.lineTo(100, 60);
    stroke->setPath(path);
    sending.addItem(stroke);
    wbd_graphics_pen_item strokeBack;
    ASSERT_TRUE(readInto(recordOf(*stroke), strokeBack, QRectF(0, 0, 500, 500)));
    EXPECT_EQ(strokeBack.pos(), QPointF(300, 200));
    // The item has one scale for both axes, taken from the width: 500 / 1000. The height's factor
    // of 1 does not enter.
    EXPECT_EQ(strokeBack.scale(), 0.5);
    EXPECT_EQ(strokeBack.sceneBoundingRect().size(), stroke->sceneBoundingRect().size() / 2);
    // The item scales about its own origin, which stays at (300, 200). The bounding rectangle's
    // corner need not be at that origin, so its offset from it is halved too.
    EXPECT_EQ(strokeBack.sceneBoundingRect().topLeft(),
              QPointF(300, 200) + stroke->boundingRect().topLeft() / 2);

    // A text keeps its font size; a shape's width and x scale, its y stays.
    auto* text = new wbd_graphics_text_item;
    text->setItemId(QStringLiteral("{text}"));
    QFont font = text->font();
    font.setPointSize(21);
    text->setFont(font);
    text->setPos(400, 300);
    sending.addItem(text);
    wbd_graphics_text_item textBack;
    // Here both axes shrink, by 250 / 1000 = 0.25 and 250 / 500 = 0.5, so (400, 300) lands on
    // (100, 150).
    ASSERT_TRUE(readInto(recordOf(*text), textBack, QRectF(0, 0, 250, 250)));
    EXPECT_EQ(textBack.font().pointSize(), 21);
    EXPECT_EQ(textBack.pos(), QPointF(100, 150));

    auto* rect = new wbd_graphics_rect_item;
    rect->setPos(100, 100);
    rect->setRect(QRectF(0, 0, 200, 100));
    sending.addItem(rect);
    wbd_graphics_rect_item rectBack;
    // The factors are 0.5 and 2: the position (100, 100) becomes (50, 200) and the size 200 x 100
    // becomes 100 x 200.
    ASSERT_TRUE(readInto(recordOf(*rect), rectBack, QRectF(0, 0, 500, 1000)));
    EXPECT_EQ(rectBack.pos(), QPointF(50, 200));
    EXPECT_EQ(rectBack.boundingRect(), QRectF(0, 0, 100, 200));

    auto* picture = new wbd_graphics_pixmap_item(1000, 500);
    picture->setImagePath(picturePath());
    picture->setRect(QRectF(0, 0, 200, 100));
    picture->setPos(400, 100);
    sending.addItem(picture);
    wbd_graphics_pixmap_item pictureBack(500, 500);
    // With 0.5 and 1 the picture turns from 200 x 100 into a square. The rectangle follows both
    // factors, without regard to the image's proportions.
    ASSERT_TRUE(readInto(recordOf(*picture), pictureBack, QRectF(0, 0, 500, 500)));
    EXPECT_EQ(pictureBack.pos(), QPointF(200, 100));
    EXPECT_EQ(pictureBack.boundingRect(), QRectF(0, 0, 100, 100));

    // A sender without a width (or with no scene at all) reads with the factor 1.
    struct Row {
        QRectF sendingRect, receiving;
        qreal sx, sy;
    } rows[] = {
        {{0, 0, 0, 500}, {0, 0, 400, 400}, 1, 0.8},
        {{0, 0, 1000, 0}, {0, 0, 400, 400}, 0.4, 1},
        {{}, {0, 0, 400, 400}, 1, 1},
        {{0, 0, 1000, 500}, {}, 1, 1},
        {{0, 0, -10, 500}, {0, 0, 400, 500}, 1, 1},
    };
    for (const Row& r : rows) {
        // Each axis falls back to 1 on its own. A sending width of 0 gives sx = 1 while sy is
        // still 400 / 500 = 0.8; a negative width counts as none. An empty receiving rectangle
        // gives 1 for both, so an item read outside a scene keeps its recorded size.
        const AnnotationRecords::Scale k = AnnotationRecords::recordScale(r.sendingRect, r.receiving);
        EXPECT_EQ(k.sx, r.sx);
        EXPECT_EQ(k.sy, r.sy);
    }
    // A finite but huge shape reads; its whole-pixel sizes saturate.
    auto* huge = new wbd_graphics_rect_item;
    huge->setRect(QRectF(0, 0, 1e231, 10));
    huge->setPen(QPen(Qt::red, 1e300));
    sending.addItem(huge);
    wbd_graphics_rect_item hugeBack;
    // The scene rectangle was set explicitly, so the huge item does not enlarge it. Passing it as
    // the receiver keeps both factors at 1 and the width at exactly 1e231.
    ASSERT_TRUE(readInto(recordOf(*huge), hugeBack, sending.sceneRect()));
    // Converting a real beyond the int range is undefined in C++, so the width has to be clamped
    // before it becomes a whole pixel count.
    EXPECT_EQ(hugeBack.referenceSize().width(), std::numeric_limits<int>::max());
    EXPECT_EQ(hugeBack.boundingRect().width(), 1e231);
    (void)hugeBack.shape();

    // The height must not be 0 as well: with a null rectangle QGraphicsScene would report the
    // bounds of its items instead.
    sending.setSceneRect(0, 0, 0, 500);
    wbd_graphics_line_item zeroBack;
    // The same line is recorded a second time and now carries the new scene rectangle. With sx = 1
    // and sy = 0.8 its position (200, 100) reads as (200, 80).
    ASSERT_TRUE(readInto(recordOf(*line), zeroBack, QRectF(0, 0, 400, 400)));
    EXPECT_EQ(zeroBack.pos(), QPointF(200, 80));
}

// Sound records are read first, then cut short at each length and patched in single fields. Most
// patches rely on byte offsets in Qt's own format, so a change to a field's order or width has to
// be carried into the offsets below.
TEST_F(ItemRecords, DamagedRecordsFailWithoutAllocatingTheirCounts) {
    // Readers of each kind into a fresh item; true when the record read.
    using Reader = std::function<bool(const QByteArray&)>;
    const QRectF scene(0, 0, 800, 600);
    // A fresh item for each read makes "left as it was" easy to check: after a failure the id must
    // still be the empty one the item was born with. The readers return the verdict, and the
    // caller decides whether failure was expected.
    const Reader readText = [&](const QByteArray& b) {
        wbd_graphics_text_item item;
        const bool ok = readInto(b, item, scene);
        EXPECT_TRUE(ok || item.itemId().isEmpty());
        return ok;
    };
    const Reader readPicture = [&](const QByteArray& b) {
        wbd_graphics_pixmap_item item(800, 600);
        const bool ok = readInto(b, item, scene);
        // isNull() is stricter than isEmpty(): an id assigned as an empty but non-null string
        // would fail here.
        EXPECT_TRUE(ok || item.itemId().isNull());
        return ok;
    };
    const Reader readStroke = [&](const QByteArray& b) {
        wbd_graphics_pen_item item;
        const bool ok = readInto(b, item, scene);
        // The path is checked besides the id because both come before the stacking value. A cut in
        // that last field must not leave a half-filled stroke.
        EXPECT_TRUE(ok || (item.itemId().isEmpty() && item.path().isEmpty()));
        return ok;
    };
    const Reader readLine = [&](const QByteArray& b) {
        wbd_graphics_line_item item;
        const bool ok = readInto(b, item, scene);
        EXPECT_TRUE(ok || (item.itemId().isNull() && item.line().isNull()));
        return ok;
    };
    const Reader readRect = [&](const QByteArray& b) {
        wbd_graphics_rect_item item;
        const bool ok = readInto(b, item, scene);
        EXPECT_TRUE(ok || item.itemId().isNull());
        return ok;
    };
    const Reader readEllipse = [&](const QByteArray& b) {
        wbd_graphics_ellipse_item item;
        return readInto(b, item, scene);
    };

    // Whole records of every kind, each field set.
    QFont font(QStringLiteral("A"));
    font.setPointSize(12);
    // Two families of one letter give the list at the end of the font's bytes a known length,
    // which the families row counts back from.
    font.setFamilies({QStringLiteral("A"), QStringLiteral("B")});
    QPen dashed(Qt::red, 3, Qt::CustomDashLine);
    dashed.setDashPattern({2, 4});
    QPainterPath curve(QPointF(1, 1));
    curve.cubicTo(2, 2, 3, 3, 4, 4);
    curve.lineTo(9, 1);
    const QRectF from(0, 0, 800, 600);
    // The order is the text item's own: sending rectangle, id, position, font, colour, stacking
    // value, text. The first three take 32, 10 and 16 bytes, which the rows below use as offsets.
    const QByteArray textRecord = written([&](QDataStream& s) {
        s << from << QStringLiteral("{t}") << QPointF(1, 2) << font << QColor(Qt::red) << 0.5
          << QStringLiteral("hello");
    });
    const QByteArray pictureRecord = written([&](QDataStream& s) {
        s << from << QStringLiteral("{p}") << QRectF(0, 0, 50, 40) << picturePath()
          << QStringLiteral("x") << 0.5 << QPointF(10, 20);
    });
    // Pen and path come in as raw bytes, so either can be damaged while the other and the fields
    // around them stay sound.
    auto strokeRecord = [&](const QByteArray& pen, const QByteArray& path) {
        return written([&](QDataStream& s) { s << from << QStringLiteral("{s}") << QPointF(3, 4); }) +
               pen + path + bytesOf(0.5);
    };
    const QByteArray dashedPen = bytesOf(dashed);
    const QByteArray curvePath = bytesOf(curve);
    // Lines and shapes put the sending rectangle last, where the other three kinds begin with it,
    // and they record no stacking value.
    auto lineRecord = [&](const QPointF& pos) {
        return written([&](QDataStream& s) {
            s << QStringLiteral("{l}") << pos << QLineF(0, 0, 5, 5) << dashed << from;
        });
    };
    auto shapeRecord = [&](const QRectF& rect) {
        return written([&](QDataStream& s) {
            s << QStringLiteral("{r}") << QPointF(5, 6) << rect << dashed << from;
        });
    };
    struct Whole {
        const char* kind;
        QByteArray bytes;
        Reader read;
    } wholes[] = {
        {"text", textRecord, readText},
        {"picture", pictureRecord, readPicture},
        {"stroke", strokeRecord(dashedPen, curvePath), readStroke},
        {"line", lineRecord(QPointF(7, 8)), readLine},
        {"rectangle", shapeRecord(QRectF(0, 0, 20, 10)), readRect},
        {"ellipse", shapeRecord(QRectF(0, 0, 20, 10)), readEllipse},
    };

    // Pens and paths Qt would read back as asked, and must not.
    const int penBrush = 2 + 1 + 8;           // style, cosmetic, width
    // The 84 bytes of a solid brush are 1 for its style, 11 for its colour and 72 for the nine
    // reals of its transform. The dash count is thus at 11 + 84 + 8 = 103 and the first dash at
    // 107.
    const int penDashes = penBrush + 84 + 8;  // a solid brush, the miter limit
    QLinearGradient gradient(0, 0, 1, 1);
    gradient.setColorAt(0, Qt::red);
    gradient.setColorAt(1, Qt::blue);
    // Inside the brush the stop count comes after 28 bytes: the style (1), the colour (11) and
    // four integers describing the gradient (16).
    const QByteArray gradientPen = bytesOf(QPen(QBrush(gradient), 2));
    QImage texture(2, 2, QImage::Format_ARGB32);
    texture.fill(Qt::red);
    // A texture travels inside the pen as a compressed image, so the record's length does not
    // limit what decoding it would allocate. The reader has to refuse it by the brush style,
    // before the image.
    const QByteArray texturePen = bytesOf(QPen(QBrush(texture), 2));
    // The count is separate from the elements so that the two can disagree. An element takes 20
    // bytes, a kind and two reals. Kinds are 0 for a move, 1 for a line, 2 for a curve and 3 for
    // curve data, so a path whose last element is of kind 2 lacks the two that must follow.
    auto pathOf = [](qint32 count, const QList<std::tuple<qint32, double, double>>& elements,
                     qint32 start, qint32 fill) {
        return written([&](QDataStream& s) {
            s << count;
            for (const auto& [kind, x, y] : elements) s << kind << x << y;
            s << start << fill;
        });
    };
    // The families list closes the font's bytes: a count of 4 bytes, then two names of 6 bytes
    // each (a 4-byte length and one UTF-16 letter). The count is therefore 16 bytes from the end.
    const QByteArray fontBytes = bytesOf(font);
    auto textWithFont = [&](const QByteArray& fontPart) {
        return written([&](QDataStream& s) { s << from << QStringLiteral("{t}") << QPointF(1, 2); }) +
               fontPart + bytesOf(QColor(Qt::red)) + bytesOf(0.5) + bytesOf(QStringLiteral("hi"));
    };
    QFont small(QStringLiteral("A"));  // family "A", no style name: the size at byte 10
    small.setPointSize(9);
    // Six bytes for the family and four for the absent style name put the size at 10.
    const QByteArray smallFont = bytesOf(small);
    // A string starts with its length in bytes, two for each character. An odd length is wrong in
    // itself; 2^31-2 is even, so that row fails just for want of bytes.
    const int idAt = 32;  // after the sending rectangle
    // Each row is meant to break one rule. The row for pen style 15 patches four bytes, so it also
    // clears the cosmetic flag and the first byte of the width. The width 3 becomes a tiny
    // positive number, still valid, and the style stays the reason for the failure.
    struct Crafted {
        const char* name;
        QByteArray bytes;
        Reader read;
    } crafted[] = {
        {"path count 2^31-1 with 100 bytes left",
         strokeRecord(bytesOf(QPen(Qt::red, 3)), bytesOf(qint32(0x7fffffff)) + QByteArray(100, 0)),
         readStroke},
        {"negative path count", strokeRecord(dashedPen, bytesOf(qint32(-3))), readStroke},
        {"path point NaN",
         strokeRecord(dashedPen, pathOf(2, {{0, 0, 0}, {1, qQNaN(), 1}}, 0, 0)), readStroke},
        {"path point infinite",
         strokeRecord(dashedPen, pathOf(2, {{0, 0, 0}, {1, 1, qInf()}}, 0, 0)), readStroke},
        {"path starting with a line",
         strokeRecord(dashedPen, pathOf(2, {{1, 0, 0}, {1, 1, 1}}, 0, 0)), readStroke},
        {"path ending inside a curve",
         strokeRecord(dashedPen, pathOf(2, {{0, 0, 0}, {2, 1, 1}}, 0, 0)), readStroke},
        {"path element of kind 7",
         strokeRecord(dashedPen, pathOf(2, {{0, 0, 0}, {7, 1, 1}}, 0, 0)), readStroke},
        {"path start past its elements",
         strokeRecord(dashedPen, pathOf(2, {{0, 0, 0}, {1, 1, 1}}, 5, 0)), readStroke},
        {"path fill rule 9",
         strokeRecord(dashedPen, pathOf(2, {{0, 0, 0}, {1, 1, 1}}, 0, 9)), readStroke},
        {"pen dash count 2^31-1",
         strokeRecord(withU32(dashedPen, penDashes, 0x7fffffff), curvePath), readStroke},
        {"pen gradient stop count 2^30",
         strokeRecord(withU32(gradientPen, penBrush + 28, 0x40000000), curvePath), readStroke},
        {"pen with a texture", strokeRecord(texturePen, curvePath), readStroke},
        {"pen brush style 99",
         strokeRecord(dashedPen.left(penBrush) + char(99) + dashedPen.mid(penBrush + 1), curvePath),
         readStroke},
        {"pen style 15", strokeRecord(withU32(dashedPen, 0, 0x000f0000), curvePath), readStroke},
        {"pen width negative", strokeRecord(withReal(dashedPen, 3, -2), curvePath), readStroke},
        {"pen width NaN", strokeRecord(withReal(dashedPen, 3, qQNaN()), curvePath), readStroke},
        {"pen dash NaN", strokeRecord(withReal(dashedPen, penDashes + 4, qQNaN()), curvePath),
         readStroke},
        {"text id of 2^31-2 bytes", withU32(textRecord, idAt, 0x7ffffffe), readText},
        {"text id of odd length", withU32(textRecord, idAt, 3), readText},
        {"font families count 2^31-1",
         textWithFont(withU32(fontBytes, fontBytes.size() - 4 - 2 * 6, 0x7fffffff)), readText},
        {"font size negative",
         textWithFont(withReal(smallFont, 10, -5)), readText},
        {"font size NaN", textWithFont(withReal(smallFont, 10, qQNaN())), readText},
        {"text colour of kind 9",
         textWithFont(smallFont).replace(32 + 10 + 16 + smallFont.size(), 1, QByteArray(1, 9)),
         readText},
        {"text position NaN", withReal(textRecord, 32 + 10, qQNaN()), readText},
        {"stacking value infinite",
         written([&](QDataStream& s) {
             s << from << QStringLiteral("{p}") << QRectF(0, 0, 50, 40) << QString() << QString()
               << qInf() << QPointF(10, 20);
         }),
         readPicture},
        {"picture size infinite",
         written([&](QDataStream& s) {
             s << from << QStringLiteral("{p}") << QRectF(0, 0, qInf(), 40) << QString()
               << QString() << 0.5 << QPointF(10, 20);
         }),
         readPicture},
        {"line position NaN", lineRecord(QPointF(qQNaN(), 0)), readLine},
        {"shape size infinite", shapeRecord(QRectF(0, 0, qInf(), 10)), readRect},
        {"shape scaled past the largest number",
         shapeRecord(QRectF(0, 0, 1.5e308, 10)), [&](const QByteArray& b) {
             // This row needs a receiver of its own. The width 1.5e308 is finite as recorded, but
             // 8000 / 800 = 10 takes it past the largest double, about 1.8e308, so the check must
             // also cover the scaled value.
             wbd_graphics_rect_item item;
             return readInto(b, item, QRectF(0, 0, 8000, 600));
         }},
    };

    // The watch itself sees a large allocation.
    if (BoardTest::LargestAllocation::measured()) {
        // Without this control a watch that reported nothing would let the limits below pass
        // unnoticed.
        BoardTest::LargestAllocation watch;
        QByteArray big(1 << 20, 'x');
        EXPECT_GE(watch.bytes(), size_t(1 << 20));
    }

    // Capture starts before the first read, because the number of lines is compared with the
    // number of failures at the end.
    KtVoTest::LogCapture log;
    int failed = 0;
    auto check = [&](const char* name, const QByteArray& bytes, const Reader& read) {
        // The watch must exist before the read to cover it. A record of 200 bytes may ask for at
        // most 65536 + 3200 bytes at once, while a reader that reserved 2^31-1 path elements would
        // ask for gigabytes.
        BoardTest::LargestAllocation largest;
        EXPECT_FALSE(read(bytes)) << name;
        ++failed;
        if (BoardTest::LargestAllocation::measured())
            EXPECT_LE(largest.bytes(), size_t(64 * 1024 + 16 * bytes.size()))
                << name << ": " << largest.bytes() << " bytes for a record of " << bytes.size();
    };
    for (const Whole& w : wholes) {
        // Asserted before the cuts: if the whole record did not read, the failure of its prefixes
        // would prove nothing.
        ASSERT_TRUE(w.read(w.bytes)) << w.kind;
        // Runs from the empty record to one byte short of the whole, so it also shows that the
        // last field is required.
        for (int cut = 0; cut < w.bytes.size(); ++cut) {
            const std::string name = std::string(w.kind) + " cut at " + std::to_string(cut);
            check(name.c_str(), w.bytes.left(cut), w.read);
        }
    }
    for (const Crafted& c : crafted) check(c.name, c.bytes, c.read);
    // One line for each failed record, naming its kind.
    EXPECT_EQ(log.count(QStringLiteral("annotation record: the ")), failed)
        << log.text().left(2000).toStdString();
    // These two messages show that the count and the texture were refused for what they are, and
    // not by an error further on.
    EXPECT_TRUE(log.contains(QStringLiteral("path elements cannot fit")));
    EXPECT_TRUE(log.contains(QStringLiteral("texture brush")));

    // A stream that failed before the record reads nothing more.
    QDataStream broken(textRecord);
    // The bytes are a sound record, so the status set here is the one reason to read nothing.
    broken.setStatus(QDataStream::ReadCorruptData);
    wbd_graphics_text_item item;
    broken >> item;
    EXPECT_TRUE(item.itemId().isEmpty());
    // The earlier error has to remain, so that a caller reading several items in a row still sees
    // it after the last one.
    EXPECT_EQ(broken.status(), QDataStream::ReadCorruptData);
}
