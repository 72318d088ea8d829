// Feeds any bytes to the annotation record readers. The first byte picks the
// kind (text, picture, stroke, line, rectangle, ellipse; 6 a whole scene's
// saved stream; 7 draw actions in the tagged form of drawactionbytes.h, to
// a scene that holds an item of each kind), the second the stream's byte order
// and precision; the rest is the input. A record that reads must leave a
// sound item: its geometry and hit area are asked for; a scene is saved again.
// The sanitizers and the fuzzer's memory limits do the checking.
#include <cstddef>
#include <cstdint>

#include <QApplication>
#include <QByteArray>
#include <QDataStream>
#include <QLoggingCategory>
#include <QVariantList>

#include "annotationrecords.h"
#include "drawactionbytes.h"
#include "wbd_graphics_ellipse_item.h"
#include "wbd_graphics_line_item.h"
#include "wbd_graphics_pen_item.h"
#include "wbd_graphics_pixmap_item.h"
#include "wbd_graphics_rect_item.h"
#include "wbd_graphics_scene.h"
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

// Every item asked for its geometry, then the scene saved.
void checkScene(const wbd_graphics_scene& scene) {
    for (const QGraphicsItem* item : scene.items()) {
        (void)item->sceneBoundingRect();
        (void)item->shape().boundingRect();
    }
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << scene;
}

void restoreScene(QDataStream& s) {
    wbd_graphics_scene scene;
    scene.setSceneSize(QSizeF(800, 600));
    s >> scene;
    checkScene(scene);
}

void applyActions(const QByteArray& bytes) {
    const QList<QVariantMap> actions = DrawActionBytes::decode(bytes);
    if (actions.isEmpty()) return;
    wbd_graphics_scene scene;
    scene.setSceneSize(QSizeF(800, 600));
    auto* rect = new wbd_graphics_rect_item;
    rect->setItemId(QStringLiteral("{r}"));
    rect->setRect(QRectF(0, 0, 40, 30));
    scene.addTopItem(rect);
    auto* text = new wbd_graphics_text_item;
    text->setItemId(QStringLiteral("{t}"));
    text->setPlainText(QStringLiteral("t"));
    scene.addTopItem(text);
    auto* line = new wbd_graphics_line_item;
    line->setItemId(QStringLiteral("{l}"));
    line->setLine(0, 0, 20, 20);
    scene.addItem(line);
    auto* stroke = new wbd_graphics_pen_item;
    stroke->setItemId(QStringLiteral("{s}"));
    QPainterPath path(QPointF(1, 1));
    path.lineTo(30, 30);
    stroke->setPath(path);
    scene.addTopItem(stroke);
    auto* picture = new wbd_graphics_pixmap_item(800, 600);
    picture->setItemId(QStringLiteral("{p}"));
    picture->setRect(QRectF(0, 0, 40, 30));
    scene.addTopItem(picture);
    for (const QVariantMap& action : actions) scene.receiveDrawAction(action);
    checkScene(scene);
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
    const int kind = data[0] % 8;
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
    case 5: {
        wbd_graphics_ellipse_item item;
        readOne(item, s);
        break;
    }
    case 6: restoreScene(s); break;
    default: applyActions(bytes); break;
    }
    return 0;
}
