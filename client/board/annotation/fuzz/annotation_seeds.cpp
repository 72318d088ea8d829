// Writes the seed records of the annotation fuzz target into a folder: one
// record of each kind through the real writers, a few with a dashed or a
// gradient pen, a curved path or a font with families, and one in little
// endian with single-precision numbers.
//
//   KtVoAnnotation_fuzz_seeds <folder>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QLinearGradient>

#include <cstdio>
#include <functional>

#include "annotationrecords.h"
#include "wbd_graphics_ellipse_item.h"
#include "wbd_graphics_line_item.h"
#include "wbd_graphics_pen_item.h"
#include "wbd_graphics_pixmap_item.h"
#include "wbd_graphics_rect_item.h"
#include "wbd_graphics_text_item.h"

namespace {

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
    return file.open(QIODevice::WriteOnly) && file.write(bytes + record) == bytes.size() + record.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(dir.path())) return 1;
    QGraphicsScene scene(0, 0, 800, 600);

    auto* text = new wbd_graphics_text_item;
    text->setItemId(QStringLiteral("{text}"));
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
    QPen dashed(Qt::red, 3, Qt::CustomDashLine);
    dashed.setDashPattern({2, 3});
    stroke->setPen(dashed);
    QPainterPath path(QPointF(1, 1));
    path.cubicTo(5, 9, 9, 2, 14, 14);
    path.lineTo(20, 3);
    stroke->setPath(path);
    scene.addItem(stroke);
    auto* line = new wbd_graphics_line_item;
    line->setItemId(QStringLiteral("{line}"));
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

    bool ok = true;
    for (int options : {0, 3}) {
        const QString tail = options ? QStringLiteral("-le-single") : QString();
        ok &= seed(dir, "text" + tail, 0, options, [&](QDataStream& s) { s << *text; });
        ok &= seed(dir, "picture" + tail, 1, options, [&](QDataStream& s) { s << *picture; });
        ok &= seed(dir, "stroke" + tail, 2, options, [&](QDataStream& s) { s << *stroke; });
        ok &= seed(dir, "line" + tail, 3, options, [&](QDataStream& s) { s << *line; });
        ok &= seed(dir, "rect" + tail, 4, options, [&](QDataStream& s) { s << *rect; });
        ok &= seed(dir, "ellipse" + tail, 5, options, [&](QDataStream& s) { s << *ellipse; });
    }
    return ok ? 0 : 1;
}
