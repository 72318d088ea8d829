#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

class QGraphicsView;
class QVBoxLayout;
class wbd_graphics_scene;

// The annotation view the capture overlay lays over its selection: the cut
// picture as the background of an annotation scene, the scene's tools by
// the capture tool bar's codes, and a mosaic painted into the picture
// itself while that tool is on.
class ScrawlView : public QWidget {
    Q_OBJECT

public:
    // The capture tool bar's codes.
    enum ToolCode { MoveTool = 0, RectTool = 2, EllipseTool = 3, ArrowTool = 4, MosaicTool = 5, TextTool = 6 };
    static constexpr int kMosaicBlock = 16;

    explicit ScrawlView(QWidget* parent = nullptr);

    // Takes the picture only while none is set (until clear()).
    void setImage(const QImage& image);
    void setTool(int code);
    void clear();

    // One mosaic block at `origin`: the points of the 16 x 16 block from it
    // that lie in `bounds` and in the picture, painted in their mean colour
    // (each channel's sum divided by the count, opaque). An origin outside
    // paints nothing.
    static void paintMosaic(QImage& image, const QPoint& origin, const QRect& bounds);

    wbd_graphics_scene* scene() const { return m_scene; }
    QGraphicsView* graphicsView() const { return m_graphicsView; }
    QImage image() const { return m_image; }
    bool isMosaicOn() const { return m_mosaicOn; }
    bool isMousePressed() const { return m_mousePressed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupUi();

    QVBoxLayout* m_verticalLayout = nullptr;
    QGraphicsView* m_graphicsView = nullptr;
    wbd_graphics_scene* m_scene = nullptr;
    QImage m_image;
    bool m_mosaicOn = false;
    bool m_mousePressed = false;
};
