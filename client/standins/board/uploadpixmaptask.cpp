/*
 * Records the pixmap's size as a start call; nothing is uploaded.
 */
#include "uploadpixmaptask.h"

#include "standincalls.h"

UploadPixmapTask::UploadPixmapTask(const QPixmap& pixmap, QObject* parent)
    : QObject(parent), m_pixmap(pixmap) {}

void UploadPixmapTask::start() {
    StandinCalls::record(QStringLiteral("UploadPixmapTask::start %1x%2")
                             .arg(m_pixmap.width())
                             .arg(m_pixmap.height()));
    // Deletion waits for the event loop, so the task must be on the heap and not be used after
    // start.
    deleteLater();
}
