/*
 * Shows a picture as the background of a graphics view and lets an annotation scene work on top of
 * it. setTool passes most tools to the scene, while the mosaic is handled here: an event filter on
 * the scene follows the mouse and paintMosaic changes the picture's own pixels. The two results
 * stay apart, so image() carries the mosaic but not the scene's items. setImage makes scene points
 * and picture pixels coincide, which the mosaic relies on.
 */
#include "scrawlview.h"

#include "wbd_graphics_scene.h"

#include <QEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const QColor kMarkColour(QStringLiteral("#CD3131"));
constexpr int kMarkWidth = 2;
// Half a mosaic block, so that the block is centred on the pointer.
constexpr int kMosaicReach = 8;
}  // namespace

ScrawlView::ScrawlView(QWidget* parent) : QWidget(parent) {
    // Creates the view that the lines below use.
    setupUi();
    m_scene = new wbd_graphics_scene(this);
    m_scene->setSceneRect(0, 0, m_graphicsView->width(), m_graphicsView->height());
    // The filter sees the scene's mouse events before the scene does.
    m_scene->installEventFilter(this);
    m_graphicsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_graphicsView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_graphicsView->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    m_graphicsView->setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
    m_graphicsView->setStyleSheet(QStringLiteral("QGraphicsView{border:0px}"));
    m_graphicsView->setScene(m_scene);
    m_graphicsView->setCursor(Qt::CrossCursor);
}

void ScrawlView::setupUi() {
    if (objectName().isEmpty()) setObjectName(QStringLiteral("ScrawlView"));
    resize(400, 300);
    setWindowTitle(tr("Form"));
    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(0);
    m_verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_graphicsView = new QGraphicsView(this);
    m_graphicsView->setObjectName(QStringLiteral("graphicsView"));
    m_verticalLayout->addWidget(m_graphicsView);
    QMetaObject::connectSlotsByName(this);
}

void ScrawlView::setImage(const QImage& image) {
    // A second picture is ignored until clear() has dropped the first.
    if (!m_image.isNull()) return;
    // 32-bit pixels, so the mosaic writes colours as they are.
    m_image = image.convertToFormat(QImage::Format_ARGB32);
    // Holds the widget to the picture's size; in a larger view the background brush would repeat
    // the picture.
    setFixedSize(m_image.size());
    // Starting at (0,0) in the picture's size makes a scene position a pixel position.
    m_scene->setSceneRect(0, 0, m_image.width(), m_image.height());
    m_graphicsView->setBackgroundBrush(QBrush(m_image));
}

void ScrawlView::setTool(int code) {
    switch (code) {
    case MoveTool: m_scene->setSelectTool(); break;
    case RectTool: m_scene->setShapeTool(wbd_graphics_scene::Rect, kMarkWidth, kMarkColour); break;
    case EllipseTool:
        m_scene->setShapeTool(wbd_graphics_scene::Ellipse, kMarkWidth, kMarkColour);
        break;
    case ArrowTool: m_scene->setShapeTool(wbd_graphics_scene::Arrow, kMarkWidth, kMarkColour); break;
    case MosaicTool: m_scene->clearTool(); break;
    case TextTool: {
        QFont font(QStringLiteral("微软雅黑"));
        font.setPixelSize(14);
        m_scene->setTextTool(font, kMarkColour);
        break;
    }
    // An unknown code leaves both the scene's tool and the mosaic switch as they were.
    default: return;
    }
    // Reached by every known code, so choosing another tool also ends the mosaic.
    m_mosaicOn = code == MosaicTool;
}

void ScrawlView::clear() {
    // A null picture is what lets setImage take the next one, and it also stops the mosaic in
    // eventFilter.
    m_image = QImage();
    m_scene->deleteAllItems();
}

void ScrawlView::paintMosaic(QImage& image, const QPoint& origin, const QRect& bounds) {
    const QRect area = bounds.intersected(image.rect());
    if (!area.contains(origin)) return;
    // Columns from the origin while they start inside, each cut at the
    // bottom: the block clipped to the area.
    const QRect block = QRect(origin, QSize(kMosaicBlock, kMosaicBlock)).intersected(area);
    // The loops read and write pixels as QRgb words, which these three formats allow. The caller's
    // image itself changes format otherwise; setImage has already converted the view's picture.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32 &&
        image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32);
    // One detach for the block, not one per line. Red and blue of a line
    // are summed in one word: a line's blues (16 at most, 4,080 together)
    // never carry into the red half.
    uchar* bits = image.bits();
    const int stride = image.bytesPerLine();
    const int left = block.left();
    const int width = block.width();
    quint64 red = 0, green = 0, blue = 0;
    for (int y = block.top(); y <= block.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(bits + qptrdiff(y) * stride) + left;
        quint32 redBlue = 0, lineGreen = 0;
        for (int x = 0; x < width; ++x) {
            redBlue += line[x] & 0x00ff00ffu;
            lineGreen += (line[x] >> 8) & 0xffu;
        }
        // The upper half holds the reds, the lower the blues. Pixels 0xFF102030 and 0xFF304050 add
        // up to 0x00400080: red 64 and blue 128, so means of 32 and 64.
        red += redBlue >> 16;
        blue += redBlue & 0xffffu;
        green += lineGreen;
    }
    // Never zero, since the origin lies in the area. At (95,40) in a 100 by 50 picture, with
    // bounds covering it, the block is 5 by 10 and n is 50.
    const quint64 n = quint64(width) * quint64(block.height());
    // Full opacity makes the same word right for the premultiplied format too, where opaque
    // channels are stored unchanged.
    const QRgb colour = qRgba(int(red / n), int(green / n), int(blue / n), 255);
    // A second pass, because the mean is known only after the whole block has been read.
    for (int y = block.top(); y <= block.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(bits + qptrdiff(y) * stride) + left;
        std::fill(line, line + width, colour);
    }
}

bool ScrawlView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_scene) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    // Followed whatever the tool, so the flag is right when the mosaic is switched on.
    case QEvent::GraphicsSceneMousePress: m_mousePressed = true; break;
    case QEvent::GraphicsSceneMouseRelease: m_mousePressed = false; break;
    case QEvent::GraphicsSceneMouseMove:
        if (m_mosaicOn && m_mousePressed && !m_image.isNull()) {
            const QPoint p = static_cast<QGraphicsSceneMouseEvent*>(event)->scenePos().toPoint();
            QPoint origin = p;
            // Each axis shifts only if it stays in the picture: x = 20 starts the block at 12,
            // while x = 5 stays at 5, as paintMosaic would reject an origin of -3.
            if (p.x() - kMosaicReach >= 0) origin.rx() -= kMosaicReach;
            if (p.y() - kMosaicReach >= 0) origin.ry() -= kMosaicReach;
            // The view lets go of the picture first, so it is painted in place
            // rather than copied whole on every move.
            m_graphicsView->setBackgroundBrush(QBrush());
            paintMosaic(m_image, origin, rect());
            m_graphicsView->setBackgroundBrush(QBrush(m_image));
        }
        break;
    default: break;
    }
    // Never swallows a scene event, so the scene's own tools still get it.
    return false;
}
