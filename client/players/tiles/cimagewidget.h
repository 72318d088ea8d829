#pragma once

#include <QImage>
#include <QWidget>

// The frame view of a video tile: keeps the last frame scaled once to its
// width and paints it under rounded corners. Main thread only.
class CImageWidget : public QWidget {
    Q_OBJECT

public:
    explicit CImageWidget(QWidget* parent = nullptr);

    // A null frame or one without width keeps the current picture.
    void setImage(const QImage& frame);
    // Resizes, then rescales the stored picture to the new width.
    void resize(int w, int h);

    const QImage& image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};
