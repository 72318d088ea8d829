// Writes the seed records of the annotation fuzz target into a folder: one
// record of each kind through the real writers, a few with a dashed or a
// gradient pen, a curved path or a font with families, and one in little
// endian with single-precision numbers; a saved scene of them all, and draw
// actions of every type (written as JSON here, fed in the fuzz target's
// tagged form).
//
//   KtVoAnnotation_fuzz_seeds <folder>
#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QFile>
#include <QGraphicsScene>
#include <QLinearGradient>

#include <cstdio>
#include <functional>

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

// The file begins with the two bytes the fuzz target takes off its input, kind and options, and
// the record follows from the third byte on. The stream must be set up by the same option bits as
// there (1 little endian, 2 single precision) before write() runs, or the target would read the
// record with other settings than it was written with.
bool seed(const QDir& dir, const QString& name, int kind, int options,
          const std::function<void(QDataStream&)>& write) {
    QByteArray bytes;
    bytes.append(char(kind)).append(char(options));
    QByteArray record;
    QDataStream s(&record, QIODevice::WriteOnly);
    if (options & 1) s.setByteOrder(QDataStream::LittleEndian);
    if (options & 2) s.setFloatingPointPrecision(QDataStream::SinglePrecision);
    write(s);
    QFile file(dir.filePath(name));
    // A short write counts as failure too: a 100-byte record has to report 102 bytes written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes + record) == bytes.size() + record.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    // Qt picks its platform plugin while QApplication is constructed, so the variable has to be
    // set before that; this lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(dir.path())) return 1;
    // Declared after the application, so it is destroyed, with the items it still owns, while the
    // application exists.
    QGraphicsScene scene(0, 0, 800, 600);

    auto* text = new wbd_graphics_text_item;
    text->setItemId(QStringLiteral("{text}"));
    // Explicit families give the list at the end of a font record something to hold in stream
    // versions that write one.
    QFont font(QStringLiteral("Sans"));
    font.setFamilies({QStringLiteral("Sans"), QStringLiteral("Serif")});
    text->setFont(font);
    text->setPlainText(QStringLiteral("note"));
    scene.addItem(text);
    auto* picture = new wbd_graphics_pixmap_item(800, 600);
    picture->setItemId(QStringLiteral("{picture}"));
    picture->setRect(QRectF(0, 0, 40, 30));
    scene.addItem(picture);
    auto* stroke = new wbd_graphics_pen_item;
    stroke->setItemId(QStringLiteral("{stroke}"));
    // Dash lengths count in pen widths: at width 3 the pattern 2, 3 draws 6 units and leaves 9
    // free.
    QPen dashed(Qt::red, 3, Qt::CustomDashLine);
    dashed.setDashPattern({2, 3});
    stroke->setPen(dashed);
    // Five elements: the move to (1,1), the curve with its two data elements, and the line. Their
    // kinds are 0, 2, 3, 3, 1.
    QPainterPath path(QPointF(1, 1));
    path.cubicTo(5, 9, 9, 2, 14, 14);
    path.lineTo(20, 3);
    stroke->setPath(path);
    scene.addItem(stroke);
    auto* line = new wbd_graphics_line_item;
    line->setItemId(QStringLiteral("{line}"));
    // A pen made from a gradient brush takes a record through the gradient part of the brush
    // format, with two stops here.
    QLinearGradient gradient(0, 0, 1, 1);
    gradient.setColorAt(0, Qt::red);
    gradient.setColorAt(1, Qt::blue);
    line->setPen(QPen(QBrush(gradient), 2));
    line->setLine(0, 0, 30, 40);
    scene.addItem(line);
    auto* rect = new wbd_graphics_rect_item;
    rect->setItemId(QStringLiteral("{rect}"));
    rect->setRect(QRectF(0, 0, 50, 20));
    scene.addItem(rect);
    auto* ellipse = new wbd_graphics_ellipse_item;
    ellipse->setItemId(QStringLiteral("{ellipse}"));
    ellipse->setRect(QRectF(0, 0, 20, 50));
    scene.addItem(ellipse);

    // The &= does not short-circuit, so a seed that fails does not keep the later ones from being
    // written; it still shows in the exit code.
    bool ok = true;
    // 0 is big endian with doubles, 3 sets both option bits. Six kinds in two settings give twelve
    // files, such as "text" and "text-le-single".
    for (int options : {0, 3}) {
        const QString tail = options ? QStringLiteral("-le-single") : QString();
        ok &= seed(dir, "text" + tail, 0, options, [&](QDataStream& s) { s << *text; });
        ok &= seed(dir, "picture" + tail, 1, options, [&](QDataStream& s) { s << *picture; });
        ok &= seed(dir, "stroke" + tail, 2, options, [&](QDataStream& s) { s << *stroke; });
        ok &= seed(dir, "line" + tail, 3, options, [&](QDataStream& s) { s << *line; });
        ok &= seed(dir, "rect" + tail, 4, options, [&](QDataStream& s) { s << *rect; });
        ok &= seed(dir, "ellipse" + tail, 5, options, [&](QDataStream& s) { s << *ellipse; });
    }
    wbd_graphics_scene saved;
    saved.setSceneSize(QSizeF(800, 600));
    // items() returns a list of its own, so taking items out of the scene does not disturb the
    // loop. This has to come after the single records; removeItem() gives up ownership before the
    // item goes to the other scene. The picture stays behind and is deleted with the first one.
    for (QGraphicsItem* item : scene.items()) {
        if (item == picture) continue;  // its file is not there when restored
        scene.removeItem(item);
        saved.addTopItem(item);
    }
    ok &= seed(dir, "scene", 6, 0, [&](QDataStream& s) { s << saved; });
    // The ids {r}, {t}, {l}, {s} and {p} are those of the items the fuzz target puts in its scene
    // before it applies actions. When adding to these, keep a map to 9 entries and a list to 5:
    // decode() takes the counts modulo 10 and 6, so a map of 10 would read back as empty. The
    // first map of type 10 data already has 9.
    const char* actions[] = {
        R"([{"type":0,"width":1000,"height":500,"typedata":{"color":"#123456","width":3},)"
        R"("data":[{"x":10,"y":20,"itemid":"{n}"},{"x":30,"y":40},{"x":60,"y":10}]}])",
        R"({"type":1,"width":1000,"height":500,"data":[{"x":10,"y":10}]})",
        R"([{"type":3,"width":800,"height":600,"data":[{"x":40,"y":60,"text":"hi",)"
        R"("color":"#ff0000","font":"Sans,12,-1,5,50,0,0,0,0,0","itemid":"{t}"}]},)"
        R"({"type":4,"width":800,"height":600,"data":[{"x":4,"y":6,"text":"ho","itemid":"{t}"}]}])",
        R"({"type":6,"width":800,"height":600,"data":[{"x":1,"y":2,"itemid":"{r}"},{"x":3,"y":4,"itemid":"{p}"}]})",
        R"({"type":7,"data":[{"itemid":"{s}"},{"itemid":"{l}"}]})",
        R"({"type":8,"width":800,"height":600,"data":[{"x":1,"y":2,"width":300,"height":100,"itemid":"{p}"},{"itemid":"{r}"}]})",
        R"({"type":9,"width":800,"height":600,"data":[],"slider":0.5})",
        R"([{"type":10,"width":800,"height":600,"data":[{"x":5,"y":5,"x1":0,"y1":0,"x2":40,"y2":30,)"
        R"("color":"#00ff00","penWidth":2,"itemid":"{nl}"}]},)"
        R"({"type":11,"width":800,"height":600,"data":[{"x":5,"y":5,"width":40,"height":30,)"
        R"("color":"#0000ff","penWidth":2,"itemid":"{nr}"}]},)"
        R"({"type":12,"width":800,"height":600,"data":[{"x":5,"y":5,"width":40,"height":30,)"
        R"("color":"#0000ff","penWidth":2,"itemid":"{ne}"}]},{"type":2}])",
    };
    int n = 0;
    for (const char* action : actions)
        ok &= seed(dir, QStringLiteral("action%1").arg(n++), 7, 0,
                   [&](QDataStream& s) {
                       const QVariant parsed = QJsonDocument::fromJson(action).toVariant();
                       QList<QVariantMap> maps;
                       // A single object becomes a list of one action, an array a list of its
                       // elements in order.
                       if (parsed.userType() == QMetaType::QVariantMap) maps.append(parsed.toMap());
                       for (const QVariant& m : parsed.toList()) maps.append(m.toMap());
                       const QByteArray bytes = DrawActionBytes::encode(maps);
                       // Raw, because operator<< would put a length before the bytes, and decode()
                       // would take that length for the start of the first map.
                       s.writeRawData(bytes.constData(), bytes.size());
                   });
    // 0 when all seeds were written, 1 when a file or the folder failed, 2 for wrong arguments.
    return ok ? 0 : 1;
}
