#pragma once

#include <QGraphicsOpacityEffect>
#include <QPixmap>
#include <QPoint>
#include <QSize>

// The opacity effect of a small widget whose look changes seldom (the group
// rows' buttons): the picture of the widget it draws with the opacity is
// kept and drawn again until the widget changes, instead of being rendered
// anew on every paint of the area around it (each of those renders prepared
// and painted the widget off screen). It is a QGraphicsOpacityEffect and
// draws the same pixels; it lets its picture go on any event that may change
// the widget's look, and on invalidate() for what comes without one (a new
// text of a button).
class CCachedOpacityEffect : public QGraphicsOpacityEffect {
    Q_OBJECT

public:
    // Sets itself as `widget`'s effect.
    CCachedOpacityEffect(QWidget* widget, qreal opacity);

    void invalidate();
    bool hasPicture() const { return !m_picture.isNull(); }

protected:
    void draw(QPainter* painter) override;
    void sourceChanged(ChangeFlags flags) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject* object);

    QWidget* m_widget = nullptr;
    QPixmap m_picture;
    // Where the picture stands from the widget's origin on the device.
    QPoint m_offset;
    QSize m_size;
};
