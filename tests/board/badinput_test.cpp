// Bad input, one table: pictures that are missing, empty, no image, a
// folder, a GIF that does not load; records with numbers that are not
// finite or a negative font size. Each case logs one line, leaves the item
// empty or fails the record, and nothing crashes.
#include "annotationrecords.h"
#include "boardtest.h"
#include "ktvotest.h"
#include "logcapture.h"
#include "wbd_graphics_line_item.h"
#include "wbd_graphics_pixmap_item.h"
#include "wbd_graphics_text_item.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGraphicsScene>

#include <functional>

namespace {

// The returned path is ready to read: the local QFile is destroyed on return, which flushes and
// closes it. A file of the same name from an earlier call is overwritten.
QString fileWith(const QString& name, const QByteArray& bytes) {
    const QString path = KtVoTest::tempRoot() + QLatin1Char('/') + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// Runs a record through memory: `write` fills a byte array, the item's own operator>> reads it
// back, and the result is true only if the stream is still Ok. The item belongs to the caller, who
// can check afterwards what a failed read left in it.
template <typename Item>
bool readRecord(const std::function<void(QDataStream&)>& write, Item& item) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    write(out);
    // Must be set before the read; it is the same 800 by 600 rectangle the rows write as `from`.
    item.setData(AnnotationRecords::kSceneRectKey, QRectF(0, 0, 800, 600));
    QDataStream in(bytes);
    in >> item;
    // A record that is too short fails here as well, so the status alone does not prove the
    // intended cause; the row's log text does.
    return in.status() == QDataStream::Ok;
}

}  // namespace

TEST(AnnotationBadInput, OneLineAndAnEmptyItemOrAFailedRecord) {
    const QRectF from(0, 0, 800, 600);
    struct Row {
        const char* name;
        std::function<bool()> run;  // true when the item stayed empty or the record failed
        const char* logged;
    } rows[] = {
        {"missing picture",
         [] {
             wbd_graphics_pixmap_item item(800, 600);
             item.setImagePath(KtVoTest::tempRoot() + QStringLiteral("/nothing.png"));
             return item.picture().isNull() && item.data(0).isNull() &&
                    item.boundingRect().isEmpty();
         },
         "no file at"},
        {"empty picture file",
         [] {
             // The file exists but has no bytes, so the expected message differs from the missing
             // one.
             wbd_graphics_pixmap_item item(800, 600);
             item.setImagePath(fileWith(QStringLiteral("empty.png"), QByteArray()));
             return item.picture().isNull() && item.boundingRect().isEmpty();
         },
         "not an image"},
        {"text in a picture file",
         [] {
             wbd_graphics_pixmap_item item(800, 600);
             item.setImagePath(fileWith(QStringLiteral("words.png"), "not a picture at all"));
             return item.picture().isNull() && item.boundingRect().isEmpty();
         },
         "not an image"},
        {"a folder",
         [] {
             wbd_graphics_pixmap_item item(800, 600);
             // The folder carries a picture's suffix, so its name alone does not give it away.
             QDir().mkpath(KtVoTest::tempRoot() + QStringLiteral("/shots.png"));
             item.setImagePath(KtVoTest::tempRoot() + QStringLiteral("/shots.png"));
             return item.picture().isNull();
         },
         "not a file"},
        {"GIF that does not load",
         [] {
             wbd_graphics_pixmap_item item(800, 600);
             // Seven bytes: a valid GIF signature, then a screen descriptor cut off after its
             // first byte.
             item.setImagePath(fileWith(QStringLiteral("broken.gif"), "GIF89a\x01"));
             // Lets the event loop run, so that anything delivered late still counts in the checks
             // and the log.
             KtVoTest::runEventsFor(50);
             return !item.isAnimated() && item.picture().isNull();
         },
         "does not load"},
        {"line at a NaN position",
         [&] {
             wbd_graphics_line_item item;
             // The id precedes the NaN in the stream, so a null id shows that values read before
             // the bad one were not kept.
             return !readRecord(
                        [&](QDataStream& s) {
                            s << QStringLiteral("{l}") << QPointF(qQNaN(), 1) << QLineF(0, 0, 1, 1)
                              << QPen() << from;
                        },
                        item) &&
                    item.itemId().isNull();
         },
         "not finite"},
        {"line to infinity",
         [&] {
             wbd_graphics_line_item item;
             return !readRecord(
                 [&](QDataStream& s) {
                     // Only the line's end is infinite; the position is finite, unlike the row
                     // above.
                     s << QStringLiteral("{l}") << QPointF(1, 1) << QLineF(0, 0, qInf(), 1)
                       << QPen() << from;
                 },
                 item);
         },
         "not finite"},
        {"text of negative font size",
         [&] {
             wbd_graphics_text_item item;
             QFont font(QStringLiteral("A"));
             font.setPointSize(10);
             QByteArray fontBytes, negative;
             QDataStream fontOut(&fontBytes, QIODevice::WriteOnly);
             fontOut << font;
             QDataStream sizeOut(&negative, QIODevice::WriteOnly);
             // Must be a double: it streams as 8 bytes, an int as 4.
             sizeOut << -10.0;
             // QFont refuses sizes of zero or below, so the streamed bytes are patched. Offset 10
             // is 4 bytes of length, 2 for "A" and 4 for the empty style name; another family name
             // or stream version can move it.
             fontBytes.replace(10, 8, negative);  // the point size, after "A" and no style name
             return !readRecord(
                        [&](QDataStream& s) {
                            s << from << QStringLiteral("{t}") << QPointF(1, 1);
                            // Raw, because streaming the array with << would put its length in
                            // front and shift the font's fields.
                            s.writeRawData(fontBytes.constData(), fontBytes.size());
                            s << QColor(Qt::red) << 0.1 << QStringLiteral("text");
                        },
                        item) &&
                    item.toPlainText().isEmpty();
         },
         "font size"},
    };
    for (const Row& r : rows) {
        // A new capture for each row, made before `run`, keeps one row's lines out of the next.
        KtVoTest::LogCapture log;
        EXPECT_TRUE(r.run()) << r.name;
        const QStringList lines = log.lines().filter(QStringLiteral("annotation"));
        EXPECT_EQ(lines.size(), 1) << r.name << ": " << log.text().toStdString();
        EXPECT_TRUE(log.contains(QLatin1String(r.logged))) << r.name << ": "
                                                           << log.text().toStdString();
    }
}
