#pragma once

#include "wbd_graphics_abstract_item.h"

#include <QMutex>
#include <QString>

class QMovie;

// A picture of the annotation scene, loaded from a file: a still picture, or
// an animated GIF played by a movie that keeps no frame cache. Every frame
// fits and centres the item afresh.
class wbd_graphics_pixmap_item : public wbd_graphics_abstract_item {
    Q_OBJECT

public:
    enum { Type = UserType + 3 };

    wbd_graphics_pixmap_item(qreal areaWidth, qreal areaHeight, QObject* parent = nullptr);
    ~wbd_graphics_pixmap_item() override;

    int type() const override { return Type; }

    void setImagePath(const QString& path);
    QString imagePath() const { return m_imagePath; }
    QString extraText() const { return m_extraText; }
    void setExtraText(const QString& text) { m_extraText = text; }

    // Whether the movie plays the picture (read by the tests).
    bool isAnimated() const;

public slots:
    void onFrameChanged(int frame);

private:
    // The picture, its minimum size and the fit, then a repaint.
    void takePicture(const QPixmap& picture);

    QString m_imagePath;
    QString m_extraText;
    QMovie* m_movie = nullptr;
    QMutex m_mutex;
};
