/*
 * Loads a still picture or plays an animation and passes both through takePicture, which stores
 * the pixels and refits the item. For an animation, each frameChanged signal of the movie leads
 * there.
 */
#include "wbd_graphics_pixmap_item.h"

#include "annotationgeometry.h"

#include <QFile>
#include <QFileInfo>
#include <QMovie>
#include <QMutexLocker>
#include <QPixmap>
#include <QtDebug>

wbd_graphics_pixmap_item::wbd_graphics_pixmap_item(qreal areaWidth, qreal areaHeight,
                                                   QObject* parent)
    : wbd_graphics_abstract_item(areaWidth, areaHeight, parent) {
    setFlag(ItemIsMovable);
    setFlag(ItemIsSelectable);
    setFlag(ItemIsFocusable);
    m_movie = new QMovie;
    m_movie->setCacheMode(QMovie::CacheNone);
    connect(m_movie, &QMovie::frameChanged, this, &wbd_graphics_pixmap_item::onFrameChanged);
    // A file that starts like a GIF but breaks off fails only once it plays.
    connect(m_movie, &QMovie::error, this, [this] {
        qWarning() << "annotation picture: the animation does not load:" << m_imagePath
                   << m_movie->lastErrorString();
    });
}

wbd_graphics_pixmap_item::~wbd_graphics_pixmap_item() {
    // The movie has no parent and is freed here; stopping it first keeps further frames from an
    // item being destroyed.
    m_movie->stop();
    delete m_movie;
}

bool wbd_graphics_pixmap_item::isAnimated() const {
    return m_movie->state() == QMovie::Running;
}

void wbd_graphics_pixmap_item::setImagePath(const QString& path) {
    // Kept even when the checks below fail, so imagePath still tells what was asked for.
    m_imagePath = path;
    if (!QFile::exists(path)) {
        qWarning() << "annotation picture: no file at" << path;
        return;
    }
    setData(0, path);
    // A folder, a device or a pipe is no picture, and reading one may never end.
    if (!QFileInfo(path).isFile()) {
        qWarning() << "annotation picture: not a file:" << path;
        return;
    }
    const QString suffix = QFileInfo(path).suffix();
    // Just these two spellings start the movie; a file ending in "Gif" goes to the still loader.
    if (suffix == QLatin1String("gif") || suffix == QLatin1String("GIF")) {
        // Ends an earlier animation before the movie is given another file.
        m_movie->stop();
        m_movie->setFileName(path);
        if (!m_movie->isValid()) {
            qWarning() << "annotation picture: the animation does not load:" << path
                       << m_movie->lastErrorString();
            return;
        }
        m_movie->start();
        return;
    }
    const QPixmap picture(path);
    // A null picture is reported but still handed on, so it replaces the one shown before.
    if (picture.isNull()) qWarning() << "annotation picture: not an image:" << path;
    takePicture(picture);
}

void wbd_graphics_pixmap_item::onFrameChanged(int) {
    QMutexLocker lock(&m_mutex);
    takePicture(QPixmap::fromImage(m_movie->currentImage()));
}

void wbd_graphics_pixmap_item::takePicture(const QPixmap& picture) {
    setPicture(picture);
    const QSize natural = picture.size();
    // Refits from the picture's own size, so a size the user dragged is replaced when the next
    // frame arrives.
    setPictureSize(QSizeF(natural), QSizeF(AnnotationGeometry::pictureMinimum(natural)));
    update();
}
