#pragma once

#include <QLabel>
#include <QPixmap>

// A label whose picture turns between 0 and 180 degrees, 10 degrees every
// 10 ms, scaled to a set size while it turns. Main thread only.
class CRotatableButton : public QLabel {
    Q_OBJECT

public:
    explicit CRotatableButton(QWidget* parent = nullptr);
    ~CRotatableButton() override;

    // Shows the picture unturned and unscaled.
    void setPixmapPath(const QString& path);
    void setPixmapSize(int width, int height);
    // true turns towards 180 degrees, false back towards 0.
    void setRotateForward(bool forward);
    bool isRotateForward() const { return m_forward; }
    void startRotate();
    void stopRotate();

    int angle() const { return m_angle; }
    bool isRotating() const { return m_timerId != 0; }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    QPixmap m_pixmap;
    int m_pixmapWidth = 0;
    int m_pixmapHeight = 0;
    int m_timerId = 0;
    bool m_forward = false;
    int m_angle = 0;
};
