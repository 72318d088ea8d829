#pragma once

#include <QObject>
#include <QPixmap>

// The turning routine of the rotating pictures.
class CRotatableTool : public QObject {
    Q_OBJECT

public:
    CRotatableTool();
    ~CRotatableTool() override;

    // Replaces `pixmap` by itself turned counter-clockwise by `angle` degrees
    // about its centre, on a transparent picture of the same size.
    static void rotatePixmap(QPixmap& pixmap, int angle);
};
