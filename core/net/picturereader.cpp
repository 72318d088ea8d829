#include "net/picturereader.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QtMath>

namespace KtVoCore {

namespace {

void tell(QString* why, const QString& text) {
    if (why) *why = text;
}

// The header's size, or an invalid one (with the reason) when it is refused.
QSize checkedSize(QImageReader& reader, QString* why) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Where Qt offers it, its own decoders stop at the same bound.
    reader.setAllocationLimit(int(kMaxPicturePixels * 4 / (1024 * 1024)) + 1);
#endif
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        tell(why, QStringLiteral("no picture size in its header (%1)").arg(reader.errorString()));
        return QSize();
    }
    if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide ||
        qint64(size.width()) * size.height() > kMaxPicturePixels) {
        tell(why, QStringLiteral("the picture is %1 x %2, over %3 pixels or a side over %4")
                      .arg(size.width())
                      .arg(size.height())
                      .arg(kMaxPicturePixels)
                      .arg(kMaxPictureSide));
        return QSize();
    }
    return size;
}

QImage read(QImageReader& reader, const QSize& shown, QString* why) {
    const QSize size = checkedSize(reader, why);
    if (!size.isValid()) return QImage();
    if (shown.isValid() && !shown.isEmpty()) {
        const qreal ratio = qGuiApp ? qMax<qreal>(1, qGuiApp->devicePixelRatio()) : 1;
        const QSize wanted(qCeil(shown.width() * ratio), qCeil(shown.height() * ratio));
        const QSize covering = size.scaled(wanted, Qt::KeepAspectRatioByExpanding);
        // Only ever smaller: a small picture stays as it came.
        if (covering.width() < size.width() && covering.height() < size.height())
            reader.setScaledSize(covering);
    }
    const QImage image = reader.read();
    if (image.isNull()) tell(why, QStringLiteral("the picture does not decode (%1)").arg(reader.errorString()));
    return image;
}

}  // namespace

QImage readPicture(const QByteArray& bytes, const QSize& shown, QString* why) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return read(reader, shown, why);
}

QImage readPictureFile(const QString& path, const QSize& shown, QString* why) {
    QImageReader reader(path);
    return read(reader, shown, why);
}

QSize pictureFileSize(const QString& path, QString* why) {
    QImageReader reader(path);
    return checkedSize(reader, why);
}

bool pictureFileFits(const QString& path, QString* why) {
    QImageReader reader(path);
    if (!reader.canRead()) return true;
    return checkedSize(reader, why).isValid();
}

}  // namespace KtVoCore
