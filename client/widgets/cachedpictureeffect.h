#pragma once

#include <QByteArray>
#include <QGraphicsEffect>
#include <QPixmap>
#include <QPoint>

// Draws a small widget, children and all, from a picture of it that is kept
// while its look stays the same, instead of painting each of them again
// whenever the area around it is repainted (a list row repaints everything
// under any child that changes: a head's ring and picture under its praise
// box, for one). The look is read at every draw from what the widgets
// show: each one's class, place, size, visibility, enabled state, style
// sheet and, for labels, text, picture and alignment; and, once until a
// style, palette, font or parent change, the style sheets of the ancestors.
// Meant for widgets of labels and plain widgets without hover or focus
// looks. With `shared`, widgets that look alike (the heads of a list) share
// one picture. The same pixels as painting the widgets in place, but for a
// rounding of one in the edges' and translucent parts' colours (the picture
// is drawn over the area instead of each widget in turn); where the widget
// is drawn scaled or at a fraction of a pixel, it is painted as usual.
class CCachedPictureEffect : public QGraphicsEffect {
    Q_OBJECT

public:
    // Sets itself as `widget`'s effect.
    CCachedPictureEffect(QWidget* widget, bool shared);

    // Pictures made since the process started (for tests and benchmarks).
    static quint64 picturesMade();

protected:
    void draw(QPainter* painter) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject* object);
    QByteArray look();
    void addContext(QByteArray& key) const;

    QWidget* m_widget = nullptr;
    const bool m_shared;
    QPixmap m_picture;
    QByteArray m_pictureLook;
    // Where the picture stands from the widget's origin on the device.
    QPoint m_offset;
    // The number of the ancestors' and style's part of the look; 0 until
    // made, and again after a change to them.
    quint64 m_context = 0;
};
