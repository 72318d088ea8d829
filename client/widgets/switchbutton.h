#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

// An on/off switch: a rounded track with a round handle that slides one
// pixel every 10 ms when the state flips. Setters only store; the look
// follows at the next repaint, the handle's place at the next resize.
// Main thread only.
class CSwitchButton : public QWidget {
    Q_OBJECT

public:
    explicit CSwitchButton(QWidget* parent = nullptr);
    ~CSwitchButton() override;

    void setTrackSize(double width, double height);
    void setTrackWidth(double width);
    void setTrackHeight(double height);
    void setSpace(double space);
    void setBgColorOff(const QColor& color);
    void setBgColorOn(const QColor& color);
    void setBgColorDisabled(const QColor& color);
    void setHandleColorOff(const QColor& color);
    void setHandleColorOn(const QColor& color);
    void setHandleColorDisabled(const QColor& color);
    // Changes the state without moving the handle.
    void setChecked(bool checked);
    // Off: a click only reports the state and the owner calls toggle.
    void setAutoToggle(bool autoToggle);
    // Flips and slides a switch that does not toggle itself; no signal.
    void toggle();

    bool isChecked() const { return m_checked; }
    bool autoToggle() const { return m_autoToggle; }
    double handleX() const { return m_handleX; }
    bool isSliding() const { return m_timer.isActive(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void toggled(bool checked);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void onTimeout();

private:
    bool m_checked = false;
    bool m_autoToggle = true;
    QColor m_bgColorOff{40, 40, 40, 255};
    QColor m_bgColorOn{40, 40, 40, 255};
    QColor m_bgColorDisabled{0, 0, 0, 25};
    QColor m_handleColorOff{127, 127, 127, 255};
    QColor m_handleColorOn{127, 127, 127, 255};
    QColor m_handleColorDisabled{0, 0, 0, 25};
    double m_handleX = 0;
    double m_trackWidth = 0;
    double m_trackHeight = 0;
    double m_space = 1.0;
    QTimer m_timer;
};
