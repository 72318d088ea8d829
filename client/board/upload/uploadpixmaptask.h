#pragma once

#include <QObject>
#include <QPixmap>

// Stand-in of the support-chat screenshot upload until the board and
// screenshot area replaces it: logs the picture's size when started and
// deletes itself.
class UploadPixmapTask : public QObject {
    Q_OBJECT

public:
    UploadPixmapTask(const QPixmap& pixmap, QObject* parent = nullptr);
    void start();

private:
    QPixmap m_pixmap;
};
