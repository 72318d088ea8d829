#include "uploadpixmaptask.h"

#include "standincalls.h"

UploadPixmapTask::UploadPixmapTask(const QPixmap& pixmap, QObject* parent)
    : QObject(parent), m_pixmap(pixmap) {}

void UploadPixmapTask::start() {
    StandinCalls::stub("UploadPixmapTask", "start", m_pixmap.size());
    deleteLater();
}
