#pragma once

#include "ktvocore_global.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace KtVoCore {

// The largest picture from outside (a server's, a skin's) that is ever
// decoded: as many pixels as 4096 x 4096, more than any screen shows (a
// wide screen's shot included), and no side over 16384. A decoded picture
// takes its width times its height times four bytes, whatever its file's
// size: 64 MiB at most.
constexpr qint64 kMaxPicturePixels = qint64(4096) * 4096;
constexpr int kMaxPictureSide = 16384;

// Pictures from outside are read one way: their header first, and one that
// names no size or is over those bounds is refused before a pixel is
// decoded (a null image, and `why` says what was wrong). A picture larger
// than `shown` (in the widget's own pixels; the screen's ratio is applied)
// is scaled while it is decoded to the least size that still covers it, so
// the caller's own fitting or cropping keeps every pixel it shows.
KTVOCORE_EXPORT QImage readPicture(const QByteArray& bytes, const QSize& shown = QSize(),
                                   QString* why = nullptr);
KTVOCORE_EXPORT QImage readPictureFile(const QString& path, const QSize& shown = QSize(),
                                       QString* why = nullptr);
// The size in a picture file's header, or an invalid size when the file is
// no picture or one that readPictureFile would refuse (`why` says which).
KTVOCORE_EXPORT QSize pictureFileSize(const QString& path, QString* why = nullptr);
// For a file that others (a style sheet, an icon) will decode: false (with
// `why`) when it is a picture that readPictureFile would refuse. A file that
// is no picture at all passes, since nothing can decode it.
KTVOCORE_EXPORT bool pictureFileFits(const QString& path, QString* why = nullptr);

}  // namespace KtVoCore
