#pragma once

#include <QRect>
#include <QSize>
#include <QSizeF>

// Where a frame of `frame` size is drawn in a widget of `widget` size: as large
// as fits with its aspect kept, centred, the rest left as equal black bars.
inline QRect letterBoxRect(const QSizeF& widget, const QSizeF& frame) {
    const double W = widget.width();
    const double H = widget.height();
    const double w = frame.width();
    const double h = frame.height();
    if (W / H > w / h) {
        const int margin = int(W - H * w / h);
        return QRect(margin / 2, 0, int(W) - margin, int(H));
    }
    const int margin = int(H - W * h / w);
    return QRect(0, margin / 2, int(W), int(H) - margin);
}
