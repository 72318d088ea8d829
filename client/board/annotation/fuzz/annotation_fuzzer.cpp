// Feeds any bytes to the annotation record readers. The first byte picks the
// kind (text, picture, stroke, line, rectangle, ellipse), the second the
// stream's byte order and precision; the rest is the record. A record that
// reads must leave a sound item: its geometry and hit area are asked for.
// The sanitizers and the fuzzer's memory limits do the checking.
#include <cstddef>
#include <cstdint>

#include <QApplication>
#include <QByteArray>
#include <QDataStream>
#include <QLoggingCategory>

#include "annotationrecords.h"
#include "wbd_graphics_ellipse_item.h"
#include "wbd_graphics_line_item.h"
#include "wbd_graphics_pen_item.h"
#include "wbd_graphics_pixmap_item.h"
#include "wbd_graphics_rect_item.h"
#include "wbd_graphics_text_item.h"

namespace {

template <typename Item>
void readOne(Item& item, QDataStream& s) {
    item.setData(AnnotationRecords::kSceneRectKey, QRectF(0, 0, 800, 600));
    s >> item;
    if (s.status() != QDataStream::Ok) return;
    const QRectF bounds = item.boundingRect();
    const QRectF hit = item.shape().boundingRect();
    if (bounds.isNull() && hit.isNull()) return;
    (void)item.sceneBoundingRect();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Every failed record logs a line; the run would drown in them.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static int argc = 1;
    static char name[] = "KtVoAnnotation_fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    // The font database and the text layout set themselves up once, on first
    // use: here, not inside the first input, whose leak check would count them.
    wbd_graphics_text_item warm;
    warm.setPlainText(QStringLiteral("warm"));
    (void)warm.boundingRect();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int kind = data[0] % 6;
    const int options = data[1];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 2), int(size - 2));
    QDataStream s(bytes);
    if (options & 1) s.setByteOrder(QDataStream::LittleEndian);
    if (options & 2) s.setFloatingPointPrecision(QDataStream::SinglePrecision);
    switch (kind) {
    case 0: {
        wbd_graphics_text_item item;
        readOne(item, s);
        break;
    }
    case 1: {
        wbd_graphics_pixmap_item item(800, 600);
        readOne(item, s);
        break;
    }
    case 2: {
        wbd_graphics_pen_item item;
        readOne(item, s);
        break;
    }
    case 3: {
        wbd_graphics_line_item item;
        readOne(item, s);
        break;
    }
    case 4: {
        wbd_graphics_rect_item item;
        readOne(item, s);
        break;
    }
    default: {
        wbd_graphics_ellipse_item item;
        readOne(item, s);
        break;
    }
    }
    return 0;
}
